# Runs the game headless under random touches on a fresh profile and fails on anything it finds:
# a crash or non-zero exit, a sanitizer report, a logged error, or a game that never got from the
# home screen into a battle and back.
# Called as: cmake -DCOGSTORM=<exe> -DDATA_DIR=<dir> -DTOUCHES=<n> -DSEED=<s> -P monkey_run.cmake
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(
  COMMAND ${COGSTORM} --headless --monkey ${TOUCHES} --seed ${SEED} --data-dir ${DATA_DIR}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
string(REGEX MATCH "monkey: [^\n]*" summary "${all}")
message(STATUS "${summary}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cogstorm exited with ${code}:\n${all}")
endif()
foreach(finding "AddressSanitizer" "LeakSanitizer" "runtime error" "\\[error\\]")
  string(REGEX MATCHALL "[^\n]*${finding}[^\n]*" lines "${all}")
  if(lines)
    list(JOIN lines "\n" text)
    message(FATAL_ERROR "random touches found:\n${text}")
  endif()
endforeach()
if(NOT summary MATCHES "Home [1-9]" OR NOT summary MATCHES "Battle [1-9]")
  message(FATAL_ERROR "the touches never took the game from home into a battle and back: ${summary}")
endif()
