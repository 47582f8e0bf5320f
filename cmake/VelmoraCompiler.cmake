# Warnings everywhere, ccache when present, sanitizers when asked, and the switches that keep a
# cold build short on a small machine (the ci preset turns them on; see CMakePresets.json).
option(VELMORA_UNITY_BUILD "Compile each app library and test program as unity batches" OFF)
# One batch per target by default: the files of a library share most of their headers, and
# each further batch repeats the whole instantiation of Qt's, nlohmann's and GoogleTest's
# templates (a batch of a whole data library costs about what one of its six-file batches did).
set(VELMORA_UNITY_BATCH_SIZE 0 CACHE STRING "Source files per unity batch (0: all files of a target in one)")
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
