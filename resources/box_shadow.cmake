# The box-shadow texture's six levels, made at build time by our own generator ($GEN/texture/box-shadow/<n>.png).
add_executable(orb_gen_box_shadow ${CMAKE_SOURCE_DIR}/resources/generators/box_shadow.cpp)
target_link_libraries(orb_gen_box_shadow PRIVATE PkgConfig::PNG)
set(orb_box_shadow_dir ${ORB_RESOURCE_GEN_DIR}/texture/box-shadow)
set(orb_box_shadow_files "")
foreach(n 256 128 64 32 16 8)
	list(APPEND orb_box_shadow_files ${orb_box_shadow_dir}/${n}.png)
endforeach()
add_custom_command(OUTPUT ${orb_box_shadow_files}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${orb_box_shadow_dir}
	COMMAND orb_gen_box_shadow ${orb_box_shadow_dir}
	DEPENDS orb_gen_box_shadow
	COMMENT "Generating the box-shadow texture levels"
	VERBATIM)
