# Fuzzing in the suite: when clang is present, the fuzz targets of this folder are built as a
# project of their own with clang (libFuzzer needs it; the main build may use another compiler)
# into build/fuzz/, and CTest runs each for KORVEX_FUZZ_SECONDS on its committed seed corpus
# (new inputs go to build/fuzz-corpus/<target>/, anything found to build/fuzz-artifacts/).
# Exclude them from a run with `ctest -LE fuzz`.
option(KORVEX_FUZZ "Build the fuzz targets with clang when it is present and run each briefly" ON)
set(KORVEX_FUZZ_SECONDS 20 CACHE STRING "How long CTest runs each fuzz target, in seconds")
find_program(KORVEX_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)

if(KORVEX_FUZZ AND KORVEX_CLANGXX)
  include(ExternalProject)
  set(fuzz_bin ${CMAKE_BINARY_DIR}/fuzz)
  set(fuzz_names datafile dbf dictionary numtext material)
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
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_bin} -j 4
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
