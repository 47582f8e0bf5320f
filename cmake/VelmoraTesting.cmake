# velmora_add_test(<name> SOURCES <files...> LIBS <targets...> [QT])
# One GoogleTest executable, discovered by CTest when the tests run (not at build time).
# QT picks the test main that makes a QApplication on the offscreen platform.
include(GoogleTest)
find_package(GTest REQUIRED)

function(velmora_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE velmora_test_support_qt)
  else()
    target_link_libraries(${name} PRIVATE velmora_test_support)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock)
  # Test files parse the same heavy headers (GoogleTest, Qt) as the app's, so they are batched
  # the same way; the same care for private names applies (see cmake/VelmoraLibrary.cmake).
  velmora_unity_batches(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_SCREENS_DIR=${VELMORA_SCREENS_DIR}")
endfunction()

# Adds every immediate subfolder of the current source folder that has a CMakeLists.txt.
function(velmora_add_subfolders)
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
