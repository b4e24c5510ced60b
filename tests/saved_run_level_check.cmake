# A run saved on level 9 must not be continued by `--level 2`: the battle of level 2 starts at its
# first wave and the other level's run is deleted with a logged line. The saved run is written into a
# fresh profile with the sqlite3 shell. Run with
#   cmake -DCOGSTORM=<binary> -DSQLITE3=<sqlite3 shell> -DWORK_DIR=<scratch folder> -P saved_run_level_check.cmake
if(NOT COGSTORM OR NOT SQLITE3 OR NOT WORK_DIR)
  message(FATAL_ERROR "saved_run_level_check: COGSTORM, SQLITE3 and WORK_DIR must be given")
endif()

set(data_dir "${WORK_DIR}/profile")
file(REMOVE_RECURSE "${data_dir}")
execute_process(COMMAND "${COGSTORM}" --headless --frames 5 --data-dir "${data_dir}"
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT EXISTS "${data_dir}/profile.db")
  message(FATAL_ERROR "saved_run_level_check: the profile was not made (exit ${code})")
endif()
# Kinds: 0 an integer, 2 a text. Level index 8 is level 9; wave index 3 is its fourth wave.
set(record "{\"waveIndex\":3,\"coins\":0,\"playerPosition\":{\"x\":0,\"y\":0,\"z\":0},\"cardStates\":[]}")
execute_process(
  COMMAND "${SQLITE3}" "${data_dir}/profile.db"
          "INSERT OR REPLACE INTO entries VALUES('GameSaved',0,8); INSERT OR REPLACE INTO entries VALUES('LevelUnlocked',0,9); INSERT OR REPLACE INTO entries VALUES('GameSave',2,'${record}');"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "saved_run_level_check: the saved run could not be written (exit ${code})")
endif()

execute_process(COMMAND "${COGSTORM}" --headless --autoplay --level 2 --seed 7 --data-dir "${data_dir}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "saved_run_level_check: the battle exited with ${code}:\n${out}")
endif()
if(NOT out MATCHES "battle summary: level 2\n")
  message(FATAL_ERROR "saved_run_level_check: level 2 was not played:\n${out}")
endif()
# A continued run would clear wave 4 first.
string(REGEX MATCH "wave [0-9]+/[0-9]+ cleared" first_wave "${out}")
if(first_wave AND NOT first_wave MATCHES "^wave 1/")
  message(FATAL_ERROR "saved_run_level_check: the battle began at '${first_wave}', not at wave 1:\n${out}")
endif()
if(NOT err MATCHES "saved run of level index 8 discarded: level index 1 was started")
  message(FATAL_ERROR "saved_run_level_check: no line tells that the run was discarded:\n${err}")
endif()
execute_process(COMMAND "${SQLITE3}" "${data_dir}/profile.db" "SELECT count(*) FROM entries WHERE key='GameSave';"
                OUTPUT_VARIABLE left OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT left STREQUAL "0")
  message(FATAL_ERROR "saved_run_level_check: the other level's run is still stored")
endif()
file(REMOVE_RECURSE "${data_dir}")
