# Packs the pages of one help document, the folder NAME/ beside NAME.html, into the single file
# NAME.rcc beside it, which the help viewer reads where the folder is not installed: a document
# then installs as three files however many pages and pictures it has.
#   cmake -DBIN=<directory of the documents> -DBOOK=<NAME> -DQRC=<list to write> -DRCC=<rcc> -P PackHelpPages.cmake
if(NOT BIN OR NOT BOOK OR NOT QRC OR NOT RCC)
  message(FATAL_ERROR "usage: cmake -DBIN=<dir> -DBOOK=<NAME> -DQRC=<file> -DRCC=<rcc> -P PackHelpPages.cmake")
endif()

file(GLOB_RECURSE pages RELATIVE ${BIN} ${BIN}/${BOOK}/*)
list(SORT pages)
set(text "<RCC>\n  <qresource prefix=\"/\">\n")
foreach(page IN LISTS pages)
  # Page names are the writer's own (letters, digits, '-', '.', '/'); the XML needs no escapes.
  string(APPEND text "    <file alias=\"${page}\">${BIN}/${page}</file>\n")
endforeach()
string(APPEND text "  </qresource>\n</RCC>\n")
file(WRITE ${QRC} "${text}")

execute_process(COMMAND ${RCC} --binary ${QRC} -o ${BIN}/${BOOK}.rcc RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "packing the pages of ${BOOK} failed: ${result}")
endif()
