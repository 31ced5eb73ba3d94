# Engine shaders: our GLSL translations, each stored behind the graphics layer's 4-byte tag ("OGSL") where
# Direct3D would have compiled byte code, under the engine's shader names ($GEN/shader/<name>).
set(orb_engine_shaders sprite.vs fullscreen_triangle_resolve.vs fullscreen_triangle_draw.vs shape.ps texture.ps
	square_dot.ps round_dot.ps sdf.ps fullscreen_triangle_resolve.ps fullscreen_triangle_draw.ps copy.ps gaussian_blur_9.ps)
file(MAKE_DIRECTORY ${ORB_RESOURCE_GEN_DIR}/shader)
foreach(name ${orb_engine_shaders})
	set(src ${CMAKE_CURRENT_LIST_DIR}/shaders/${name}.glsl)
	set(out ${ORB_RESOURCE_GEN_DIR}/shader/${name})
	add_custom_command(OUTPUT ${out}
		COMMAND ${CMAKE_COMMAND} -DIN=${src} -DOUT=${out} -P ${CMAKE_CURRENT_LIST_DIR}/shaders/tag.cmake
		DEPENDS ${src} ${CMAKE_CURRENT_LIST_DIR}/shaders/tag.cmake
		COMMENT "Tagging shader ${name}"
		VERBATIM)
endforeach()
