# Runs `cogstorm simulate` on the first two levels and checks its table, its CSV and its chart, that a
# second run with another number of workers gives the same figures, and that bad input is refused with
# exit code 2 and a line naming it. Run with
#   cmake -DCOGSTORM=<binary> -DWORK_DIR=<scratch folder> -P simulate_check.cmake
if(NOT COGSTORM OR NOT WORK_DIR)
  message(FATAL_ERROR "simulate_check: COGSTORM and WORK_DIR must be given")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(simulate tag jobs)
  execute_process(
    COMMAND "${COGSTORM}" simulate --levels 1-2 --runs 4 --jobs ${jobs} --seed 11
            --chart "${WORK_DIR}/${tag}.png" --csv "${WORK_DIR}/${tag}.csv"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "simulate_check: the ${tag} run exited with ${code}:\n${out}\n${err}")
  endif()
  set(out_${tag} "${out}" PARENT_SCOPE)
endfunction()

simulate(first 2)
set(out "${out_first}")
if(NOT out MATCHES "level +runs +win rate +wave reached +kills +coins +experience +length \\(s\\)\n")
  message(FATAL_ERROR "simulate_check: no table header:\n${out}")
endif()
# One row per level, each of the four runs counted, the win rate a share of them.
foreach(level 1 2)
  if(NOT out MATCHES "\n +${level} +4 +(0|25|50|75|100)\\.0% +[0-9]+\\.[0-9][0-9]/[0-9]+ ")
    message(FATAL_ERROR "simulate_check: no row of four runs for level ${level}:\n${out}")
  endif()
endforeach()
if(out MATCHES "never ended|workers failed")
  message(FATAL_ERROR "simulate_check: a battle went wrong:\n${out}")
endif()

file(STRINGS "${WORK_DIR}/first.csv" csv)
list(LENGTH csv rows)
if(NOT rows EQUAL 3)
  message(FATAL_ERROR "simulate_check: the CSV has ${rows} lines, not a header and two levels:\n${csv}")
endif()
list(GET csv 0 header)
if(NOT header STREQUAL "level,runs,wins,win_rate,waves,mean_wave_reached,mean_kills,mean_coins,mean_experience,mean_seconds,unfinished,failed")
  message(FATAL_ERROR "simulate_check: CSV header '${header}'")
endif()
foreach(level 1 2)
  list(GET csv ${level} row)
  string(REPLACE "," ";" fields "${row}")
  list(GET fields 0 csvLevel)
  list(GET fields 1 runs)
  list(GET fields 2 wins)
  list(GET fields 3 rate)
  list(GET fields 4 waves)
  list(GET fields 5 reached)
  if(NOT csvLevel EQUAL level OR NOT runs EQUAL 4)
    message(FATAL_ERROR "simulate_check: CSV row '${row}' is not level ${level} with four runs")
  endif()
  # The rate is wins out of four, to four places.
  math(EXPR expectedRate "${wins} * 2500")
  string(REPLACE "." "" rateDigits "${rate}")
  if(NOT rateDigits EQUAL expectedRate)
    message(FATAL_ERROR "simulate_check: CSV row '${row}': ${wins} wins of 4 is not a rate of ${rate}")
  endif()
  # A level won every time was reached to its last wave every time.
  if(wins EQUAL 4 AND NOT reached STREQUAL "${waves}.00")
    message(FATAL_ERROR "simulate_check: CSV row '${row}': four wins but a mean wave of ${reached}")
  endif()
  # The table shows the same figures.
  if(NOT out MATCHES "\n +${level} +4 +[0-9.]+% +${reached}/${waves}")
    message(FATAL_ERROR "simulate_check: the table and CSV row '${row}' differ:\n${out}")
  endif()
endforeach()

file(READ "${WORK_DIR}/first.png" magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "simulate_check: the chart is no PNG (it starts ${magic})")
endif()

# The seeds come from the base seed and the run number alone, so four workers at once play the same.
simulate(second 4)
file(READ "${WORK_DIR}/first.csv" csvFirst)
file(READ "${WORK_DIR}/second.csv" csvSecond)
if(NOT csvFirst STREQUAL csvSecond)
  message(FATAL_ERROR "simulate_check: one seed, other results:\n${csvFirst}\n${csvSecond}")
endif()

# Refused input: exit code 2 and a line that says what was wrong.
file(WRITE "${WORK_DIR}/malformed.json" "{\"playerLevel\": 5,")
file(WRITE "${WORK_DIR}/unknown.json" "{\"weapons\": {\"Laser\": 2}}")
# Each case is its arguments, split by '!', then '|' and the words its refusal must contain.
set(refusals
    "--levels!0-3!--runs!4|--levels 0-3: no such range"
    "--levels!5-2!--runs!4|--levels 5-2: no such range"
    "--levels!1-9999!--runs!4|--levels 1-9999: no such range"
    "--levels!one!--runs!4|--levels one: give a range"
    "--levels!1-2!--runs!0|--runs 0: at least one"
    "--levels!1-2!--runs!many|--runs"
    "--levels!1!--runs!1!--profile!${WORK_DIR}/missing.json|missing.json: cannot be read"
    "--levels!1!--runs!1!--profile!${WORK_DIR}/malformed.json|malformed.json: not valid JSON"
    "--levels!1!--runs!1!--profile!${WORK_DIR}/unknown.json|field 'weapons.Laser': no weapon of that name")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" parts "${refusal}")
  list(POP_BACK parts expected)
  string(REPLACE "!" ";" parts "${parts}")
  execute_process(
    COMMAND "${COGSTORM}" simulate ${parts}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code)
  if(NOT code EQUAL 2)
    message(FATAL_ERROR "simulate_check: 'simulate ${parts}' exited with ${code}, not 2:\n${out}\n${err}")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "simulate_check: 'simulate ${parts}' did not say '${expected}':\n${err}")
  endif()
  if(out MATCHES "level +runs")
    message(FATAL_ERROR "simulate_check: 'simulate ${parts}' played anyway:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "simulate_check: the first run printed\n${out_first}")
