# Fails naming every public header of the engine that <Orbak.hpp> does not include (directly, or through one of
# the headers it includes from the same folder, such as shapes/Shapes.hpp).
#   cmake -DENGINE_DIR=<engine source> -P PublicHeaders.cmake
# Public: every header under src/ except the platform layer, the script host, the process entry, components
# (C<Name>), component interfaces (IOrbak<Name>), Direct3D wrappers, detail headers and the internal ones below.
set(internal
	audio/AudioFormatCodecs.hpp audio/AudioVoice.hpp audio/MFReaderStream.hpp audio/SoundFontSynth.hpp
	audio/XAudio2Versions.hpp
	foundation/FilesSupport.hpp foundation/FormatTuple.hpp foundation/ResourceLookup.hpp
	graphics/ConstantBuffer.hpp graphics/Renderer2DCommands.hpp graphics/UnitCircle.hpp graphics/Vertex2DBuilder.hpp
	graphics/LineStringPath.hpp graphics/LineStringPieces.hpp
	image/ImageCodecUtil.hpp image/ImageFormatCodecs.hpp image/ImagePaintImage.hpp image/RasterClip.hpp
	image/SpanRasteriser.hpp
	runtime/ApplicationBox.hpp runtime/EngineContext.hpp runtime/LicenseTable.hpp runtime/WinMain.hpp
	scene/SceneFadeOverlay.hpp
	shapes/BoostGeometryModel.hpp shapes/PolygonGeometry.hpp shapes/PolygonTriangles.hpp shapes/ShapeDrawing.hpp
	shapes/Triangulator.hpp
	text/DistanceField.hpp text/FontData.hpp text/FontFace.hpp text/FreeTypeBitmap.hpp text/SDFFontData.hpp
	window/DragSource.hpp window/IMEBridge.hpp window/InputRecords.hpp window/WindowProc.hpp)

set(src ${ENGINE_DIR}/src)
# The quoted includes of a header, as paths below src/.
function(includes_of header result)
	file(STRINGS ${src}/${header} lines REGEX "^#include \"")
	get_filename_component(dir ${header} DIRECTORY)
	set(out "")
	foreach(line ${lines})
		string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" name "${line}")
		if(NOT name MATCHES "/" AND dir)
			set(name ${dir}/${name})
		endif()
		list(APPEND out ${name})
	endforeach()
	set(${result} ${out} PARENT_SCOPE)
endfunction()

includes_of(Orbak.hpp included)
set(all ${included})
foreach(header ${included})
	includes_of(${header} inner)
	get_filename_component(dir ${header} DIRECTORY)
	foreach(name ${inner})
		get_filename_component(innerDir ${name} DIRECTORY)
		if(innerDir STREQUAL dir)
			list(APPEND all ${name})
		endif()
	endforeach()
endforeach()

file(GLOB_RECURSE headers RELATIVE ${src} ${src}/*.hpp)
set(missing "")
foreach(header ${headers})
	get_filename_component(name ${header} NAME)
	if(header STREQUAL "Orbak.hpp" OR header MATCHES "^(platform|script|entry)/" OR name MATCHES "^(C[A-Z]|IOrbak|D3D11)"
		OR name MATCHES "Detail")
		continue()
	endif()
	list(FIND internal ${header} isInternal)
	list(FIND all ${header} isIncluded)
	if(isInternal EQUAL -1 AND isIncluded EQUAL -1)
		list(APPEND missing ${header})
	endif()
endforeach()
if(missing)
	string(REPLACE ";" "\n  " missing "${missing}")
	message(FATAL_ERROR "Orbak.hpp does not include these public headers:\n  ${missing}")
endif()
