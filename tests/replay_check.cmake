# Plays the same seed in two separate processes, each on a fresh profile, and requires both to print
# the same state hash at the end of every battle. Run with
#   cmake -DCOGSTORM=<binary> -DWORK_DIR=<scratch folder> -P replay_check.cmake
if(NOT COGSTORM OR NOT WORK_DIR)
  message(FATAL_ERROR "replay_check: COGSTORM and WORK_DIR must be given")
endif()

foreach(run first second)
  set(data_dir "${WORK_DIR}/${run}")
  file(REMOVE_RECURSE "${data_dir}")
  execute_process(
    COMMAND "${COGSTORM}" --headless --autoplay --seed 20261224 --frames 40000 --data-dir "${data_dir}"
    OUTPUT_VARIABLE out
    ERROR_QUIET
    RESULT_VARIABLE code)
  file(REMOVE_RECURSE "${data_dir}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "replay_check: the ${run} run exited with ${code}")
  endif()
  string(REGEX MATCHALL "state hash [^\n]*" lines "${out}")
  list(LENGTH lines count)
  if(count LESS 2)
    message(FATAL_ERROR "replay_check: the ${run} run printed ${count} state hashes, expected at least 2:\n${out}")
  endif()
  set(lines_${run} "${lines}")
endforeach()

if(NOT lines_first STREQUAL lines_second)
  message(FATAL_ERROR "replay_check: the two runs differ\nfirst:  ${lines_first}\nsecond: ${lines_second}")
endif()
message(STATUS "replay_check: both runs printed ${lines_first}")
