# peltrano_manual_page(TARGET SUMMARY): the manual page of a program, written by the build
# from what `TARGET --help` prints (cmake/WriteManualPage.cmake), so that the page and the
# usage text are one text; installed into share/man/man1/TARGET.1.
function(peltrano_manual_page target summary)
  set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target}
      "-DSUMMARY=${summary}" -DVERSION=${PROJECT_VERSION} -DOUT=${page}
      -P ${PROJECT_SOURCE_DIR}/cmake/WriteManualPage.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/WriteManualPage.cmake
    COMMENT "Writing the manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}-manual-page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
