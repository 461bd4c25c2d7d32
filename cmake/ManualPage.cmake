# quillbeck_manual_page(SOURCE): the manual page SOURCE (a section-1 page) with the project's
# version filled in, compressed as Debian keeps manual pages, built with everything and
# installed into man1. Its target is <page>-manual, as quillbeck-cli-manual.
include(GNUInstallDirs)
function(quillbeck_manual_page source)
  get_filename_component(name ${source} NAME)
  get_filename_component(page ${source} NAME_WE)
  set(filled ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${source} ${filled} @ONLY)
  add_custom_command(OUTPUT ${filled}.gz
                     COMMAND gzip -9 -n -c ${filled} > ${filled}.gz
                     DEPENDS ${filled} VERBATIM)
  add_custom_target(${page}-manual ALL DEPENDS ${filled}.gz)
  install(FILES ${filled}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
