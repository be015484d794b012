# Runs the leak-check probe (PROBE) and checks that the program fails and that
# its report names the leaking case and no other.
execute_process(COMMAND ${PROBE} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0)
    message(FATAL_ERROR "The probe with a leaking case passed:\n${output}${errors}")
endif()
if(NOT errors MATCHES "\\[  LEAKED  \\] LeakCheckProbe\\.LeaksOneBlock")
    message(FATAL_ERROR "The leak was not reported under its case:\n${output}${errors}")
endif()
if(errors MATCHES "\\[  LEAKED  \\] LeakCheckProbe\\.(FreesWhatItTakes|RunsAfterTheLeak)")
    message(FATAL_ERROR "A case that frees what it takes was named:\n${output}${errors}")
endif()
