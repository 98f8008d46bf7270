# What keeps the build cheap: a compiler cache shared by every checkout on the machine, and one
# precompiled header of the heavy headers nearly every unit includes.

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

# kovra_precompile(<target> [TESTS]): the common headers, and GoogleTest's for a test executable.
function(kovra_precompile target)
  if(NOT KOVRA_PCH)
    return()
  endif()
  cmake_parse_arguments(arg "TESTS" "" "" ${ARGN})
  set(headers ${kovra_pch_headers})
  if(arg_TESTS)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
