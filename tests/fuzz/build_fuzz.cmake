# Builds the fuzz targets (cmake -DFUZZ_BIN=dir -DJOBS=n -P build_fuzz.cmake). A failure of the
# clang build does not stop the main build: it is reported here, the targets are removed, and
# the suite's fuzz tests then fail as not run.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${FUZZ_BIN} -j ${JOBS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(GLOB stale ${FUZZ_BIN}/fuzz_*)
  list(FILTER stale EXCLUDE REGEX "\\.(cmake|txt)$")
  if(stale)
    file(REMOVE ${stale})
  endif()
  message(WARNING "the fuzz targets did not build with clang (see above); their tests will fail")
endif()
