# The layers' faces. A layer's public headers live under src/<layer>/include/<layer>/ and are
# included as "<layer>/name.h"; every other header of the layer is its own, included by bare
# name from its folder, and not on the include path of any other layer. Tests of a layer may
# see its own headers: velmora_use_private_headers(test layer).

# velmora_layer_include_directories(target [folder...]): the public include root of the
# current source folder for the target's users, and the folders of its own headers (the
# source folder itself unless others are named) for the target alone.
function(velmora_layer_include_directories target)
  set(_private ${ARGN})
  if(NOT _private)
    set(_private ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include PRIVATE ${_private})
  set_property(TARGET ${target} PROPERTY VELMORA_PRIVATE_INCLUDE_DIRS ${_private})
endfunction()

# velmora_use_private_headers(target layer...): the given layers' own headers, for their tests
# and for builds that compile a layer's sources again.
function(velmora_use_private_headers target)
  foreach(_layer IN LISTS ARGN)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${_layer},VELMORA_PRIVATE_INCLUDE_DIRS>)
  endforeach()
endfunction()

# velmora_check_no_qt(target...): the layers below the framework build without Qt: none of
# them links a Qt library, directly or through another library, so no Qt header is on their
# include path and any that they include fails to compile.
function(velmora_check_no_qt)
  foreach(_target IN LISTS ARGN)
    set(_seen)
    set(_pending ${_target})
    while(_pending)
      list(POP_FRONT _pending _current)
      if(_current IN_LIST _seen OR NOT TARGET ${_current})
        continue()
      endif()
      list(APPEND _seen ${_current})
      if(_current MATCHES "^Qt[0-9]*::")
        message(FATAL_ERROR "${_target} must not use Qt, but it links ${_current}")
      endif()
      get_target_property(_links ${_current} INTERFACE_LINK_LIBRARIES)
      get_target_property(_type ${_current} TYPE)
      if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_own_links ${_current} LINK_LIBRARIES)
        list(APPEND _links ${_own_links})
      endif()
      foreach(_link IN LISTS _links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
        if(_link AND NOT _link MATCHES "NOTFOUND$")
          list(APPEND _pending ${_link})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
