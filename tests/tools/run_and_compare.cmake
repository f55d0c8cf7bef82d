# Runs a program as a user would and checks what it did.
#   -DPROGRAM=path       the program
#   -DARGS=a|b|c         its arguments, separated by "|"
#   -DWORKDIR=dir        folder to run it in
#   -DEXIT=n             the exit status it must give
#   -DEXPECTED=file      optional: standard output must equal this file
#   -DOUT_REGEX=re       optional: standard output must match
#   -DERR_REGEX=re       optional: standard error must match
#   -DFILE=path -DFILE_REGEX=re   optional: a file it writes must exist and match
string(REPLACE "|" ";" args "${ARGS}")
if(FILE)
  file(REMOVE "${FILE}")
endif()
execute_process(COMMAND "${PROGRAM}" ${args}
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${rc}" STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit status ${rc}, expected ${EXIT}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
if(EXPECTED)
  file(READ "${EXPECTED}" want)
  if(NOT "${out}" STREQUAL "${want}")
    get_filename_component(name "${EXPECTED}" NAME)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/actual-${name}" "${out}")
    message(FATAL_ERROR "output differs from ${EXPECTED}; actual output in "
                        "${CMAKE_CURRENT_BINARY_DIR}/actual-${name}\n--- stdout\n${out}")
  endif()
endif()
if(OUT_REGEX AND NOT out MATCHES "${OUT_REGEX}")
  message(FATAL_ERROR "stdout does not match ${OUT_REGEX}\n--- stdout\n${out}")
endif()
if(ERR_REGEX AND NOT err MATCHES "${ERR_REGEX}")
  message(FATAL_ERROR "stderr does not match ${ERR_REGEX}\n--- stderr\n${err}")
endif()
if(FILE)
  if(NOT EXISTS "${FILE}")
    message(FATAL_ERROR "${FILE} was not written")
  endif()
  file(READ "${FILE}" written)
  if(FILE_REGEX AND NOT written MATCHES "${FILE_REGEX}")
    message(FATAL_ERROR "${FILE} does not match ${FILE_REGEX}\n${written}")
  endif()
endif()
