# Warnings everywhere, ccache when present, sanitizers when asked, and the switches that keep a
# cold build short on a small machine (the ci preset turns them on; see CMakePresets.json).
option(VELMORA_UNITY_BUILD "Compile each app library in unity batches of a few files" OFF)
set(VELMORA_UNITY_BATCH_SIZE 6 CACHE STRING "Source files per unity batch of an app library")
option(VELMORA_USE_LLD "Link with lld when the compiler accepts it" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
if(VELMORA_WERROR)
  add_compile_options(-Werror)
endif()

if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The default linker spends most of a test binary's link on debug sections; lld does the same
# work several times faster.
if(VELMORA_USE_LLD AND NOT CMAKE_CROSSCOMPILING)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" VELMORA_HAVE_LLD)
  if(VELMORA_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
