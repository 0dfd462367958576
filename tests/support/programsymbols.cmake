# Fails when a program binary carries a symbol of the test support library.
# Called by ctest with NM (the nm tool) and PROGRAMS (program files joined
# by "|").
string(REPLACE "|" ";" programs "${PROGRAMS}")
if(NOT NM OR NOT programs)
    message(FATAL_ERROR "no nm tool or no programs to look at")
endif()
foreach(program ${programs})
    execute_process(COMMAND ${NM} -C ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT symbols MATCHES "main")
        message(FATAL_ERROR "${NM} could not list the symbols of ${program}")
    endif()
    string(REGEX MATCHALL "[^\n]*(FakeSerialPort|velor::sim::SimPort)[^\n]*" found "${symbols}")
    if(found)
        list(LENGTH found count)
        message(FATAL_ERROR "${program} carries ${count} test support symbols")
    endif()
endforeach()
