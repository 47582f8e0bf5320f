# velmora_library(<name> [LIBS <targets...>] [VIEW_LIBS <targets...>])
#
# Makes the static library velmora_<name> from the sources of the current folder and its
# subfolders (a subfolder with a CMakeLists.txt of its own is a library of its own and is skipped).
# Views (files under a views/ folder or named *_view, *_dialog, *_page) go into a second library,
# velmora_<name>_views, that links Qt Widgets, so the holders below stay free of widgets.
# Every library made here is linked into the shared library `app`.
# With VELMORA_UNITY_BUILD a library compiles its .cpp files in batches, each one translation
# unit (VELMORA_UNITY_BATCH_SIZE files; 0, the default, puts all of a target's in one): names in
# anonymous namespaces, file-level `static` helpers and `using namespace` of one .cpp are then
# visible to the next files of its batch, so give such helpers names that say what they are for
# (two files of a library with a helper `parse` or a constant `kPadding` collide).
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

  # A folder of views only (shared view pieces) still gets velmora_<name>, as an interface that
  # carries its include folder and LIBS, so its views library is made the same way.
  if(logic)
    add_library(velmora_${name} STATIC ${logic})
    target_include_directories(velmora_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(velmora_${name} PUBLIC ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY VELMORA_APP_LIBRARIES velmora_${name})
    velmora_unity_batches(velmora_${name})
  else()
    add_library(velmora_${name} INTERFACE)
    target_include_directories(velmora_${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(velmora_${name} INTERFACE ${ARG_LIBS})
  endif()
  if(views)
    add_library(velmora_${name}_views STATIC ${views})
    target_link_libraries(velmora_${name}_views PUBLIC velmora_${name} Qt6::Widgets ${ARG_VIEW_LIBS})
    set_property(GLOBAL APPEND PROPERTY VELMORA_APP_LIBRARIES velmora_${name}_views)
    velmora_unity_batches(velmora_${name}_views)
  endif()
endfunction()

function(velmora_unity_batches target)
  if(VELMORA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${VELMORA_UNITY_BATCH_SIZE})
    # GCC takes every file of a batch but the first for a header and warns when a class there
    # uses a type of the anonymous namespace, which is sound in a .cpp file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    velmora_moc_into_batches(${target})
  endif()
endfunction()
