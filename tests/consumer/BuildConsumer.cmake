# Configures the consumer project (which adds the engine with add_subdirectory), compiles its source with the
# flags that configuration gives, and links it against the engine libraries of the enclosing build, so that
# nothing of the engine is compiled twice.
#   cmake -DENGINE_DIR=<engine source> -DWORK_DIR=<scratch> -DBUILD_TYPE=<type>
#         -DLIB_orbak_entry=<archive> -DLIB_orbak=<archive> -DLIB_orbak_resources=<archive>
#         -DLIB_orbak_angelscript=<archive> -P BuildConsumer.cmake
function(run what)
	execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out
		ERROR_VARIABLE out)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
	endif()
	set(out "${out}" PARENT_SCOPE)
endfunction()

# The command that makes one output of the consumer's build, as its Ninja file has it.
function(command_of output result)
	run("asking Ninja for the command of ${output}" ${NINJA} -C ${WORK_DIR} -t commands -s ${output})
	string(STRIP "${out}" out)
	set(${result} "${out}" PARENT_SCOPE)
endfunction()

find_program(NINJA ninja REQUIRED)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run("configuring the consumer" ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/project -B ${WORK_DIR} -G Ninja
	-DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DORBAK_DIR=${ENGINE_DIR})

command_of(CMakeFiles/consumer.dir/main.cpp.o compile)
run("compiling the consumer" sh -c "${compile}")

command_of(consumer link)
foreach(lib orbak_entry orbak orbak_resources orbak_angelscript)
	if(NOT EXISTS "${LIB_${lib}}")
		message(FATAL_ERROR "the engine library \"${LIB_${lib}}\" is missing: build the engine first")
	endif()
	string(REPLACE " orbak/lib${lib}.a" " ${LIB_${lib}}" link "${link}")
endforeach()
if(link MATCHES " orbak/lib")
	message(FATAL_ERROR "the consumer links an engine library this script does not know:\n${link}")
endif()
run("linking the consumer" sh -c "${link}")
if(NOT EXISTS ${WORK_DIR}/consumer)
	message(FATAL_ERROR "linking the consumer made no program")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
