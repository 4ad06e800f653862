# Where `cmake --install` puts the programs and their files. The programs keep everything
# they read next to themselves (PELTRANO.INI, the pictures, the help documents, METER.DLL,
# the help viewer and the program manager they start), so an installation keeps them together
# in PELTRANO_PROGRAM_DIR and bin/ holds relative symbolic links to the programs: the
# programs find their own directory through /proc/self/exe, which names the file the link
# leads to. Everything else is where the desktop looks for it under share/.
include(GNUInstallDirs)

set(PELTRANO_PROGRAM_DIR "lib/peltrano" CACHE STRING
  "The directory under the install prefix that holds the programs and their files")
# The desktop's name for the program: its menu entry, icon and AppStream component.
set(PELTRANO_APP_ID org.peltrano.pltdemo)

foreach(dir IN ITEMS PELTRANO_PROGRAM_DIR CMAKE_INSTALL_BINDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} (${${dir}}) must be relative to the install prefix")
  endif()
endforeach()

# peltrano_install_program(TARGET): the program into PELTRANO_PROGRAM_DIR, and a link to it
# in bin/ under its own name.
function(peltrano_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${PELTRANO_PROGRAM_DIR})
  file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${PELTRANO_PROGRAM_DIR}/${target})
  install(CODE "
    set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin_dir}\")
    message(STATUS \"Installing: \${bin_dir}/${target} -> ${link_target}\")
    file(CREATE_LINK \"${link_target}\" \"\${bin_dir}/${target}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin_dir}/${target}\")")
endfunction()
