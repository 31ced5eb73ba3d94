# Runs the command given after `--` on INPUT, an input that grows without end, and passes only when the replay ended
# it at its memory bound: exit status 125 and the message naming the input, the bound and the resident size reached,
# which must lie below twice the bound (the bound ended it, not the machine's memory).
#   cmake -DINPUT=<file> -DBOUND_MIB=<MiB> -P ExpectMemoryBound.cmake -- <command>...
set(command "")
set(after_separator FALSE)
foreach(i RANGE ${CMAKE_ARGC})
	if(after_separator AND DEFINED CMAKE_ARGV${i})
		list(APPEND command "${CMAKE_ARGV${i}}")
	elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
		set(after_separator TRUE)
	endif()
endforeach()
execute_process(COMMAND ${command} ${INPUT} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCH "orbak_fuzz_replay: memory bound passed \\(([0-9]+) MiB resident, bound ([0-9]+) MiB\\) on ([^\n]*)"
	message "${output}")
set(resident "${CMAKE_MATCH_1}")
set(bound "${CMAKE_MATCH_2}")
set(named "${CMAKE_MATCH_3}")
math(EXPR twice "2 * ${BOUND_MIB}")
if(NOT result EQUAL 125 OR NOT message OR NOT bound EQUAL BOUND_MIB OR NOT named STREQUAL INPUT OR
   NOT resident LESS twice)
	message(FATAL_ERROR "expected the replay to end ${INPUT} at its bound of ${BOUND_MIB} MiB (exit status 125), "
		"got exit status ${result}:\n${output}")
endif()
message(STATUS "${message}")
