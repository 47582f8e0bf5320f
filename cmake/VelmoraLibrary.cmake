# velmora_library(<name> [LIBS <targets...>] [VIEW_LIBS <targets...>])
#
# Makes the static library velmora_<name> from the sources of the current folder and its
# subfolders (a subfolder with a CMakeLists.txt of its own is a library of its own and is skipped).
# Views (files under a views/ folder or named *_view, *_dialog, *_page) go into a second library,
# velmora_<name>_views, that links Qt Widgets, so the holders below stay free of widgets.
# Every library made here is linked into the shared library `app`.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;VIEW_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(logic "")
  set(views "")
  foreach(source IN LISTS sources)
    get_filename_component(dir "${source}" DIRECTORY)
    set(owned TRUE)
    while(dir)
      if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
        set(owned FALSE)
      endif()
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
    if(NOT owned)
      continue()
    endif()
    if(source MATCHES "(^|/)views/" OR source MATCHES "_(view|dialog|page)\\.(cpp|h)$")
      list(APPEND views "${source}")
    else()
      list(APPEND logic "${source}")
    endif()
  endforeach()

  add_library(velmora_${name} STATIC ${logic})
  target_include_directories(velmora_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(velmora_${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VELMORA_APP_LIBRARIES velmora_${name})
  if(views)
    add_library(velmora_${name}_views STATIC ${views})
    target_link_libraries(velmora_${name}_views PUBLIC velmora_${name} Qt6::Widgets ${ARG_VIEW_LIBS})
    set_property(GLOBAL APPEND PROPERTY VELMORA_APP_LIBRARIES velmora_${name}_views)
  endif()
endfunction()
