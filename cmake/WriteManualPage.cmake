# Writes a program's manual page from its usage text:
#   cmake -DPROGRAM=<program> -DNAME=<name> -DSUMMARY=<one line> -DVERSION=<version>
#         -DOUT=<NAME.1> -P WriteManualPage.cmake
# `PROGRAM --help` prints "Usage:", the command lines indented, a blank line and the rest.
# The command lines become the SYNOPSIS and the rest the DESCRIPTION, both kept as printed
# (no filling), so that the columns of the option lists stay as the program shows them.
if(NOT PROGRAM OR NOT NAME OR NOT SUMMARY OR NOT VERSION OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DNAME=... -DSUMMARY=... -DVERSION=... -DOUT=... -P WriteManualPage.cmake")
endif()

execute_process(COMMAND ${PROGRAM} --help
  OUTPUT_VARIABLE usage ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${result}): ${errors}")
endif()
string(FIND "${usage}" "\n\n" end_of_synopsis)
if(NOT usage MATCHES "^Usage:\n" OR end_of_synopsis LESS 0)
  message(FATAL_ERROR "${PROGRAM} --help does not begin with \"Usage:\", its command lines and a blank line")
endif()

# Text that roff shows as it is: backslashes and minus signs escaped, and a line that begins
# with a control character kept from being read as a request.
function(roff_text text out_var)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

string(LENGTH "Usage:\n" head)
math(EXPR synopsis_length "${end_of_synopsis} - ${head}")
string(SUBSTRING "${usage}" ${head} ${synopsis_length} synopsis)
math(EXPR description_start "${end_of_synopsis} + 2")
string(SUBSTRING "${usage}" ${description_start} -1 description)
string(REGEX REPLACE "(^|\n)  " "\\1" synopsis "${synopsis}")
string(REGEX REPLACE "\n+$" "" description "${description}")
roff_text("${synopsis}" synopsis)
roff_text("${description}" description)
roff_text("${SUMMARY}" summary)
string(TOUPPER "${NAME}" title)
roff_text("${NAME}" name)

file(WRITE "${OUT}" ".TH ${title} 1 \"\" \"peltrano ${VERSION}\" \"User Commands\"
.SH NAME
${name} \\- ${summary}
.SH SYNOPSIS
.nf
${synopsis}
.fi
.SH DESCRIPTION
.nf
${description}
.fi
")
