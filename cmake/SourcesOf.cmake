# velmora_sources_of(OUT target...): the sources of the given targets as full paths, for the
# builds that compile a library's sources again with other settings (a second optimisation
# level, the fuzzers' instrumentation).
function(velmora_sources_of out)
  set(_all)
  foreach(_library IN LISTS ARGN)
    get_target_property(_dir ${_library} SOURCE_DIR)
    get_target_property(_sources ${_library} SOURCES)
    foreach(_source IN LISTS _sources)
      list(APPEND _all ${_dir}/${_source})
    endforeach()
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()
