# Embedded engine resources: the files listed in resources/embedded.txt are .incbin'ed into one
# assembly file, with a generated C++ table (upper-case name, first byte, end) over them, in the static
# library `orbak_resources`. Names ending in ".zstdcmp" are zstd-compressed at build time first.
#
# Generated sources: a file resources/<anything>.cmake may add custom commands whose OUTPUT lies under
# ${ORB_RESOURCE_GEN_DIR}; the list names those files as "$GEN/...".

find_program(ORB_ZSTD_PROGRAM zstd)
if(NOT ORB_ZSTD_PROGRAM)
	message(FATAL_ERROR "The zstd command is needed to build the embedded resources: run tools/install-deps.sh")
endif()

set(ORB_RESOURCE_LIST ${CMAKE_CURRENT_SOURCE_DIR}/resources/embedded.txt)
set(ORB_RESOURCE_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/third_party_data CACHE PATH
	"Data fetched by tools/install-deps.sh ($DATA in resources/embedded.txt)")
set(ORB_RESOURCE_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/resources/generated)
set(ORB_RESOURCE_OUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/resources)
# The whole build must stay quick on two cores: above 9 the big colour-emoji font costs seconds for
# well under 1% in size, and the compressed copies are decoded only once per user anyway.
set(ORB_RESOURCE_ZSTD_LEVEL 9)
# Written at configure time for tests: "<engine name>\t<source file>" per entry.
set(ORB_RESOURCE_MANIFEST ${ORB_RESOURCE_OUT_DIR}/manifest.txt)

file(MAKE_DIRECTORY ${ORB_RESOURCE_GEN_DIR})

# A build-time generator (resources/generators/<name>.cpp, libpng) that writes <size>.png for each size into
# ${ORB_RESOURCE_GEN_DIR}/<subdir>.
function(orb_png_generator name subdir comment)
	set(dir ${ORB_RESOURCE_GEN_DIR}/${subdir})
	add_executable(orb_gen_${name} ${CMAKE_CURRENT_SOURCE_DIR}/resources/generators/${name}.cpp)
	target_link_libraries(orb_gen_${name} PRIVATE PkgConfig::PNG)
	set(files "")
	foreach(n ${ARGN})
		list(APPEND files ${dir}/${n}.png)
	endforeach()
	add_custom_command(OUTPUT ${files}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
		COMMAND orb_gen_${name} ${dir}
		DEPENDS orb_gen_${name}
		COMMENT "${comment}"
		VERBATIM)
endfunction()
file(GLOB orb_resource_generators CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/*.cmake)
foreach(gen ${orb_resource_generators})
	include(${gen})
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORB_RESOURCE_LIST})
file(STRINGS ${ORB_RESOURCE_LIST} orb_resource_lines ENCODING UTF-8)

set(orb_asm "")
set(orb_decls "")
set(orb_rows "")
set(orb_manifest "")
set(orb_embedded_files "")
set(orb_missing "")
set(orb_seen "")
set(orb_index 0)
foreach(line IN LISTS orb_resource_lines)
	string(STRIP "${line}" line)
	if(line STREQUAL "" OR line MATCHES "^#")
		continue()
	endif()
	if(NOT line MATCHES "^([^ \t]+)[ \t]+(.+)$")
		message(FATAL_ERROR "resources/embedded.txt: expected \"<engine name> <source>\": ${line}")
	endif()
	set(name "${CMAKE_MATCH_1}")
	set(source "${CMAKE_MATCH_2}")
	if(NOT name MATCHES "^[!-~]+$" OR name MATCHES "^/" OR name MATCHES "[\"\\\\]")
		message(FATAL_ERROR "resources/embedded.txt: bad engine name \"${name}\" (printable ASCII, no leading '/')")
	endif()
	string(TOUPPER "${name}" upper)
	if(upper IN_LIST orb_seen)
		message(FATAL_ERROR "resources/embedded.txt: \"${name}\" is listed twice (names ignore case)")
	endif()
	list(APPEND orb_seen "${upper}")

	set(generated FALSE)
	if(source MATCHES "^\\$DATA/(.*)$")
		set(source "${ORB_RESOURCE_DATA_DIR}/${CMAKE_MATCH_1}")
	elseif(source MATCHES "^\\$GEN/(.*)$")
		set(source "${ORB_RESOURCE_GEN_DIR}/${CMAKE_MATCH_1}")
		set(generated TRUE)
	elseif(NOT IS_ABSOLUTE "${source}")
		set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
	endif()
	if(NOT generated)
		if(NOT EXISTS "${source}")
			list(APPEND orb_missing "${name} <- ${source}")
		endif()
		# A source that disappears later makes the next build re-run this check.
		set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
	endif()

	if(name MATCHES "\\.zstdcmp$")
		set(embedded "${ORB_RESOURCE_OUT_DIR}/${name}")
		get_filename_component(dir "${embedded}" DIRECTORY)
		file(MAKE_DIRECTORY "${dir}")
		# zstd stamps its output with the source's time, hence the touch; the rename keeps an
		# interrupted run from leaving a truncated file that looks up to date.
		add_custom_command(OUTPUT "${embedded}"
			COMMAND ${ORB_ZSTD_PROGRAM} -q -f --no-progress -${ORB_RESOURCE_ZSTD_LEVEL} "${source}" -o "${embedded}.tmp"
			COMMAND ${CMAKE_COMMAND} -E rename "${embedded}.tmp" "${embedded}"
			COMMAND ${CMAKE_COMMAND} -E touch "${embedded}"
			DEPENDS "${source}"
			COMMENT "Compressing resource ${name}"
			VERBATIM)
	else()
		set(embedded "${source}")
	endif()
	list(APPEND orb_embedded_files "${embedded}")

	string(REPLACE "\\" "\\\\" asm_path "${embedded}")
	string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
	set(sym "orb_resource_${orb_index}")
	string(APPEND orb_asm
		"\t.balign 16\n\t.globl ${sym}\n\t.hidden ${sym}\n${sym}:\n\t.incbin \"${asm_path}\"\n"
		"\t.globl ${sym}_end\n\t.hidden ${sym}_end\n${sym}_end:\n")
	string(APPEND orb_decls "\textern const unsigned char ${sym}[], ${sym}_end[];\n")
	string(APPEND orb_rows "\t\t{\"${upper}\", ${sym}, ${sym}_end},\n")
	string(APPEND orb_manifest "${name}\t${source}\n")
	math(EXPR orb_index "${orb_index} + 1")
endforeach()

if(orb_missing)
	list(JOIN orb_missing "\n  " orb_missing_text)
	message(FATAL_ERROR "Sources of embedded resources are missing:\n  ${orb_missing_text}\n"
		"Run tools/install-deps.sh (Debian packages and the pinned npm data in third_party_data/), "
		"then configure again.")
endif()
if(orb_index EQUAL 0)
	message(FATAL_ERROR "resources/embedded.txt lists no resources")
endif()

# file(CONFIGURE) rewrites only on change, so a reconfigure alone rebuilds nothing.
set(ORB_RESOURCE_ASM ${ORB_RESOURCE_OUT_DIR}/orb_resources.S)
set(ORB_RESOURCE_TABLE ${ORB_RESOURCE_OUT_DIR}/orb_resource_table.cpp)
file(CONFIGURE OUTPUT ${ORB_RESOURCE_ASM} @ONLY CONTENT
"/* Generated from resources/embedded.txt. */
\t.section .rodata.orb_resources,\"a\",@progbits
${orb_asm}\t.section .note.GNU-stack,\"\",@progbits
")
file(CONFIGURE OUTPUT ${ORB_RESOURCE_TABLE} @ONLY CONTENT
"// Generated from resources/embedded.txt.
#include \"platform/Resources.hpp\"
#include <iterator>

extern \"C\"
{
#pragma GCC visibility push(hidden)
${orb_decls}#pragma GCC visibility pop
}

namespace orb::detail
{
	extern const EmbeddedTableEntry kEmbeddedResources[] = {
${orb_rows}\t};
	extern const std::size_t kEmbeddedResourceCount = std::size(kEmbeddedResources);
}
")
file(CONFIGURE OUTPUT ${ORB_RESOURCE_MANIFEST} @ONLY CONTENT "${orb_manifest}")

# .incbin is invisible to dependency scanning: name every embedded file explicitly.
set_source_files_properties(${ORB_RESOURCE_ASM} PROPERTIES OBJECT_DEPENDS "${orb_embedded_files}")
add_library(orbak_resources STATIC ${ORB_RESOURCE_ASM} ${ORB_RESOURCE_TABLE})
target_include_directories(orbak_resources PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
