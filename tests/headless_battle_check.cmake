# Plays the first level headless with the built-in player twice with one seed, each run in its own
# process on a fresh profile, and requires the same wave lines and summary from both (the wall-time line
# differs from run to run and is left out); then requires levels that do not exist to be refused. Run with
#   cmake -DCOGSTORM=<binary> -DWORK_DIR=<scratch folder> -P headless_battle_check.cmake
if(NOT COGSTORM OR NOT WORK_DIR)
  message(FATAL_ERROR "headless_battle_check: COGSTORM and WORK_DIR must be given")
endif()

foreach(run first second)
  set(data_dir "${WORK_DIR}/${run}")
  file(REMOVE_RECURSE "${data_dir}")
  execute_process(
    COMMAND "${COGSTORM}" --headless --autoplay --level 1 --seed 7 --data-dir "${data_dir}"
    OUTPUT_VARIABLE out
    ERROR_QUIET
    RESULT_VARIABLE code)
  file(REMOVE_RECURSE "${data_dir}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "headless_battle_check: the ${run} run exited with ${code}:\n${out}")
  endif()
  foreach(needed "battle summary: level 1\n" "  result: (win|loss)\n" "  waves: [0-9]+/[0-9]+ reached"
                 "  state hash: [0-9a-f]+\n" "  simulated time: " "\nwall time: ")
    if(NOT out MATCHES "${needed}")
      message(FATAL_ERROR "headless_battle_check: the ${run} run printed no '${needed}':\n${out}")
    endif()
  endforeach()
  # Everything up to the wall time: the wave lines, the summary block and the battle's hash line.
  string(REGEX REPLACE "\nwall time: [^\n]*" "" compared "${out}")
  set(out_${run} "${compared}")
endforeach()

if(NOT out_first STREQUAL out_second)
  message(FATAL_ERROR "headless_battle_check: the two runs differ\nfirst:\n${out_first}\nsecond:\n${out_second}")
endif()

foreach(level 0 999)
  set(data_dir "${WORK_DIR}/refused")
  file(REMOVE_RECURSE "${data_dir}")
  execute_process(
    COMMAND "${COGSTORM}" --headless --autoplay --level ${level} --seed 7 --data-dir "${data_dir}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code)
  file(REMOVE_RECURSE "${data_dir}")
  if(code EQUAL 0)
    message(FATAL_ERROR "headless_battle_check: --level ${level} was not refused:\n${out}")
  endif()
  if(NOT err MATCHES "--level ${level}: no such level")
    message(FATAL_ERROR "headless_battle_check: --level ${level} was refused without naming the flag:\n${err}")
  endif()
  if(out MATCHES "battle summary")
    message(FATAL_ERROR "headless_battle_check: --level ${level} played a battle:\n${out}")
  endif()
endforeach()
message(STATUS "headless_battle_check: both runs printed\n${out_first}")
