# korvex-calc with a failing disk: each step of saving the host result file (write, flush, sync
# of the file, close, rename, sync of the folder) is made to fail in turn by the write-fault
# shim. Every run must exit 1, name the file in "Unable to write to", never claim completion,
# leave no temporary file behind, and leave the old file whole (after a failed folder sync the
# new file is in place, whole).
#   -DPROGRAM=korvex-calc  -DSHIM=shim library  -DFIXTURES=folder of first.korvex_dat
#   -DMODULE_DIR=folder with the catalogues  -DSCRATCH=a folder for the runs (emptied first)
set(steps write flush fsync_file close rename fsync_folder)
set(old "[CalcData]\r\nZ1=9\r\nthe old file=whole\r\n")

# dir: the folder the fault is in; step, skip: the fault; the rest: korvex-calc's arguments.
function(run_with_fault out_rc out_out out_err dir step skip)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_PRELOAD=${SHIM} KORVEX_FAULT_DIR=${dir} KORVEX_FAULT_STEP=${step}
            KORVEX_FAULT_SKIP=${skip} ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1
            ${PROGRAM} ${ARGN}
    WORKING_DIRECTORY ${FIXTURES}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_out} "${out}" PARENT_SCOPE)
  set(${out_err} "${err}" PARENT_SCOPE)
endfunction()

function(check_run what dir step rc out err)
  set(ctx "${what}, ${step} failing\n--- stdout\n${out}\n--- stderr\n${err}")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "exit status ${rc}, expected 1: ${ctx}")
  endif()
  if(NOT err MATCHES "write-fault shim: ${step} of ")
    message(FATAL_ERROR "the fault was never reached: ${ctx}")
  endif()
  if(NOT err MATCHES "Unable to write to [^\n]*/r\\.tas")
    message(FATAL_ERROR "the failure is not reported: ${ctx}")
  endif()
  if(out MATCHES "\"completed\": true" OR NOT out MATCHES "\"completed\": false")
    message(FATAL_ERROR "completion claimed: ${ctx}")
  endif()
  file(GLOB left ${dir}/.kvx* ${dir}/*.tmp)
  if(left)
    message(FATAL_ERROR "temporary files left behind: ${left}: ${ctx}")
  endif()
endfunction()

set(args_geometry geometry first.korvex_dat --module-dir ${MODULE_DIR} --json --host)
set(args_thermal thermal first.korvex_dat --module-dir ${MODULE_DIR} --json --host)

# What a geometry run without faults writes.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/reference)
execute_process(COMMAND ${PROGRAM} ${args_geometry} --result-file ${SCRATCH}/reference/r.tas
                WORKING_DIRECTORY ${FIXTURES} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "korvex-calc without faults: exit ${rc}\n${err}")
endif()
file(READ ${SCRATCH}/reference/r.tas geometry_file HEX)

foreach(step IN LISTS steps)
  # The geometry's own save fails: the file that stood there before stays as it was.
  set(dir ${SCRATCH}/geometry-${step})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/r.tas "${old}")
  file(READ ${dir}/r.tas old_file HEX)
  run_with_fault(rc out err ${dir} ${step} 0 ${args_geometry} --result-file ${dir}/r.tas)
  check_run("geometry" ${dir} ${step} "${rc}" "${out}" "${err}")
  file(READ ${dir}/r.tas now HEX)
  if(step STREQUAL "fsync_folder")
    set(want "${geometry_file}")
  else()
    set(want "${old_file}")
  endif()
  if(NOT now STREQUAL want)
    message(FATAL_ERROR "geometry, ${step} failing: the result file is not whole:\n${now}")
  endif()

  # The thermal chain: the geometry's save goes through, the strength check's rewrite of the
  # initial data fails, and the chain stops there with the geometry's file whole.
  set(dir ${SCRATCH}/thermal-${step})
  file(MAKE_DIRECTORY ${dir})
  run_with_fault(rc out err ${dir} ${step} 1 ${args_thermal} --result-file ${dir}/r.tas)
  check_run("thermal" ${dir} ${step} "${rc}" "${out}" "${err}")
  file(READ ${dir}/r.tas now HEX)
  if(step STREQUAL "fsync_folder")
    # "[CalcData]" CR LF at the start, "[IniData]" CR LF inside, CR LF at the end.
    if(NOT now MATCHES "^5b43616c63446174615d0d0a.*5b496e69446174615d0d0a.*0d0a$")
      message(FATAL_ERROR "thermal, ${step} failing: the result file is not whole:\n${now}")
    endif()
  elseif(NOT now STREQUAL geometry_file)
    message(FATAL_ERROR "thermal, ${step} failing: the geometry's result file is not whole:\n${now}")
  endif()
endforeach()
