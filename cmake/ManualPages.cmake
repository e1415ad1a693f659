# Manual pages, filled in with the project's version and compressed as Debian keeps them:
# gzip -9n, so that neither the build's file name nor its time goes into the page.
#   velmora_manual_page(SOURCE.1.in)   makes <name>.1.gz in the current build folder, installs it
#                                      into man1, and adds it to the target velmora_manual_pages
find_program(VELMORA_GZIP gzip REQUIRED)
if(NOT TARGET velmora_manual_pages)
  add_custom_target(velmora_manual_pages ALL)
endif()

function(velmora_manual_page source)
  get_filename_component(_name ${source} NAME_WLE)
  set(_page ${CMAKE_CURRENT_BINARY_DIR}/${_name})
  configure_file(${source} ${_page} @ONLY)
  add_custom_command(
    OUTPUT ${_page}.gz
    COMMAND ${VELMORA_GZIP} -9nc ${_page} > ${_page}.gz
    DEPENDS ${_page}
    VERBATIM)
  add_custom_target(velmora_manual_page_${_name} DEPENDS ${_page}.gz)
  add_dependencies(velmora_manual_pages velmora_manual_page_${_name})
  install(FILES ${_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
