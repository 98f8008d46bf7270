# What keeps the build cheap: a compiler cache shared by every checkout on the machine, one
# precompiled header of the heavy headers nearly every unit includes, and unity batches.

# ccache, when the machine has it. Paths are hashed relative to the checkout, so a second clone of
# the same commit (CI's, beside a developer's) finds the first one's objects.
option(KOVRA_CCACHE "Compile through ccache when it is installed" ON)
find_program(KOVRA_CCACHE_PROGRAM ccache)
if(KOVRA_CCACHE AND KOVRA_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(kovra_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_NOHASHDIR=1 ${KOVRA_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${kovra_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kovra_launcher})
endif()

option(KOVRA_PCH "Precompile the common headers of each target" ON)
set(kovra_pch_headers
    <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <set> <span> <string> <string_view> <unordered_map> <utility> <vector>
    <nlohmann/json.hpp>)

# Unity batches: most of a unit's time is the same headers and the same template instances, so
# compiling sources in batches costs about a third. A source whose file-local names clash with
# another's in its batch is named ALONE and compiled by itself.
option(KOVRA_UNITY "Compile each target's sources in batches" ON)
set(KOVRA_UNITY_BATCH 16 CACHE STRING "Sources in one batch")

# kovra_build_fast(<target> [TESTS] [ALONE <source>...]): the precompiled common headers (and
# GoogleTest's for a test executable) and the batches. Test code is optimised less: its own
# figures follow the same floating-point rules at -O1, and it is compiled far more often than run.
function(kovra_build_fast target)
  cmake_parse_arguments(arg "TESTS" "" "ALONE" ${ARGN})
  if(KOVRA_PCH)
    set(headers ${kovra_pch_headers})
    if(arg_TESTS)
      list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
  if(arg_TESTS AND CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
  if(KOVRA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${KOVRA_UNITY_BATCH})
    if(arg_ALONE)
      set_source_files_properties(${arg_ALONE} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
endfunction()
