# The watchdog's own test: the test program PROGRAM (with EMULATOR before it, if set) ends with a
# failure and the watchdog's line when a test hangs and when its end hangs after the last test,
# and runs on unwatched with KESTRA_TEST_WATCHDOG_SECONDS=0.
function(run_probe test seconds timeout)
  set(ENV{KESTRA_TEST_WATCHDOG_SECONDS} ${seconds})
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} --gtest_also_run_disabled_tests --gtest_filter=WatchdogProbe.${test}
    TIMEOUT ${timeout} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(status "${status}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_watchdog_end test line)
  run_probe(${test} 2 60)
  if(NOT status MATCHES "^[0-9]+$" OR status EQUAL 0)
    message(FATAL_ERROR "${test}: the program's status is '${status}', not a failure:\n${output}")
  endif()
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${test}: no line '${line}':\n${output}")
  endif()
endfunction()

expect_watchdog_end(DISABLED_Hangs "WATCHDOG: WatchdogProbe.DISABLED_Hangs has run for more than 2 s")
expect_watchdog_end(DISABLED_HangsAtEnd "WATCHDOG: the test program has not ended 2 s after its last test")

# Off: the hung test still runs when the runner ends it, well past two seconds.
run_probe(DISABLED_Hangs 0 5)
if(status MATCHES "^[0-9]+$" OR output MATCHES "WATCHDOG")
  message(FATAL_ERROR "KESTRA_TEST_WATCHDOG_SECONDS=0: the program ended by itself ('${status}'):\n${output}")
endif()
message(STATUS "the watchdog ends a hung test and a hung end, and stays off at 0")
