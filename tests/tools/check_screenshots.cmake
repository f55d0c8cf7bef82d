# Runs korvex-screenshots into an empty folder and checks that it wrote exactly the expected
# files, none of them empty.
#   -DPROGRAM=path  -DDIR=folder  -DEXPECTED=a.png|b.pdf|...
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/tmp")
execute_process(COMMAND "${PROGRAM}" "${DIR}/shots" WORKING_DIRECTORY "${DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
file(GLOB written RELATIVE "${DIR}/shots" "${DIR}/shots/*")
list(SORT written)
string(REPLACE "|" ";" want "${EXPECTED}")
list(SORT want)
if(NOT "${written}" STREQUAL "${want}")
  message(FATAL_ERROR "written: ${written}\nexpected: ${want}")
endif()
foreach(f IN LISTS written)
  file(SIZE "${DIR}/shots/${f}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${f} is empty")
  endif()
endforeach()
