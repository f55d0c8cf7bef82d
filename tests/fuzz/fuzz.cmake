# Fuzzing in the suite: when clang is present, the fuzz targets of this folder are built as a
# project of their own with clang (libFuzzer needs it; the main build may use another compiler)
# into build/fuzz/, and CTest runs each for KORVEX_FUZZ_SECONDS on its committed seed corpus
# (new inputs go to build/fuzz-corpus/<target>/, anything found to build/fuzz-artifacts/).
# Exclude them from a run with `ctest -LE fuzz`.
option(KORVEX_FUZZ "Build the fuzz targets with clang when it is present and run each briefly" ON)
set(KORVEX_FUZZ_SECONDS 20 CACHE STRING "How long CTest runs each fuzz target, in seconds")
find_program(KORVEX_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)

# A clang without its fuzzing and sanitizer run-time libraries (Debian: libclang-rt-*-dev) cannot
# link the targets: it is found out once here rather than by a failed build.
if(KORVEX_FUZZ AND KORVEX_CLANGXX AND NOT DEFINED KORVEX_CLANG_FUZZES)
  set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/fuzz_probe)
  file(WRITE ${probe}.cpp "#include <cstddef>\n#include <cstdint>\n"
                         "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${KORVEX_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe}.cpp -o ${probe}
                  RESULT_VARIABLE probe_rc OUTPUT_QUIET ERROR_QUIET)
  if(probe_rc EQUAL 0)
    set(KORVEX_CLANG_FUZZES ON CACHE INTERNAL "clang links libFuzzer targets")
  else()
    set(KORVEX_CLANG_FUZZES OFF CACHE INTERNAL "clang links libFuzzer targets")
  endif()
endif()

if(KORVEX_FUZZ AND KORVEX_CLANGXX AND NOT KORVEX_CLANG_FUZZES)
  message(STATUS "${KORVEX_CLANGXX} cannot link libFuzzer targets: the fuzz targets are not built")
elseif(KORVEX_FUZZ AND KORVEX_CLANGXX)
  include(ExternalProject)
  set(fuzz_bin ${CMAKE_BINARY_DIR}/fuzz)
  set(fuzz_names datafile dbf dictionary numtext material materials drawing)
  set(byproducts "")
  foreach(n IN LISTS fuzz_names)
    list(APPEND byproducts ${fuzz_bin}/fuzz_${n})
  endforeach()
  ExternalProject_Add(korvex_fuzz
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${fuzz_bin}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KORVEX_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DKORVEX_FUZZ_MODULE_DIR=${KORVEX_OUT_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} -DFUZZ_BIN=${fuzz_bin} -DJOBS=4 -P ${CMAKE_CURRENT_LIST_DIR}/build_fuzz.cmake
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${byproducts})

  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-artifacts)
  foreach(n IN LISTS fuzz_names)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus/${n})
    add_test(NAME fuzz_${n}
             COMMAND ${fuzz_bin}/fuzz_${n} -max_total_time=${KORVEX_FUZZ_SECONDS} -timeout=10
                     -rss_limit_mb=2048 -print_final_stats=1
                     -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-artifacts/${n}-
                     ${CMAKE_BINARY_DIR}/fuzz-corpus/${n} ${CMAKE_CURRENT_LIST_DIR}/corpus/${n})
    math(EXPR fuzz_timeout "${KORVEX_FUZZ_SECONDS} * 3 + 60")
    set_tests_properties(fuzz_${n} PROPERTIES LABELS fuzz TIMEOUT ${fuzz_timeout})
  endforeach()
elseif(KORVEX_FUZZ)
  message(STATUS "clang not found: the fuzz targets are not built (Debian package clang)")
endif()
