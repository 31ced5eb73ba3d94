# The window icon's images (icon group 100), made at build time by our own generator ($GEN/icon/100/<n>.png).
add_executable(orb_gen_window_icon ${CMAKE_SOURCE_DIR}/resources/generators/window_icon.cpp)
target_link_libraries(orb_gen_window_icon PRIVATE PkgConfig::PNG)
set(orb_window_icon_dir ${ORB_RESOURCE_GEN_DIR}/icon/100)
set(orb_window_icon_files "")
foreach(n 16 24 32 48 256)
	list(APPEND orb_window_icon_files ${orb_window_icon_dir}/${n}.png)
endforeach()
add_custom_command(OUTPUT ${orb_window_icon_files}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${orb_window_icon_dir}
	COMMAND orb_gen_window_icon ${orb_window_icon_dir}
	DEPENDS orb_gen_window_icon
	COMMENT "Generating the window icon"
	VERBATIM)
