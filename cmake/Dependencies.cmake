# Every third-party library the engine links, gathered in one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The clipboard's own X connection (selection-owner events, images and file lists; libxfixes comes with SDL's) and
# which process owns the selection (libxres).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xfixes xres)
# Keysyms to characters and the locale's Compose table for dead keys (the layer's ToUnicode).
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
# The input method client of imm32 (IBus, with the GLib it runs on): its headers only. libibus is opened at run time,
# so that a system without it runs as one without a daemon; nothing else links GLib.
pkg_check_modules(IBUS REQUIRED IMPORTED_TARGET ibus-1.0)
add_library(orbak_ibus_headers INTERFACE)
get_target_property(ORB_IBUS_INCLUDES PkgConfig::IBUS INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(ORB_IBUS_OPTIONS PkgConfig::IBUS INTERFACE_COMPILE_OPTIONS)
target_include_directories(orbak_ibus_headers SYSTEM INTERFACE ${ORB_IBUS_INCLUDES})
if(ORB_IBUS_OPTIONS)
	target_compile_options(orbak_ibus_headers INTERFACE ${ORB_IBUS_OPTIONS})
endif()
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET ogg vorbis vorbisfile vorbisenc)
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
find_library(GIF_LIBRARY gif REQUIRED)
find_package(fmt REQUIRED)
find_package(double-conversion REQUIRED)
find_package(OpenCV REQUIRED COMPONENTS core imgproc objdetect)

# AngelScript 2.35.1 from Debian's own source package with Debian's patches (tools/install-deps.sh unpacks it),
# then our own patches (third_party/angelscript-patches/, in name order) applied to a copy in the build tree, compiled
# here with NDEBUG: the packaged library keeps its assertions, and one of them ends the program when a type's
# reference count reaches a million (a million live objects of one script class).
set(ORB_ANGELSCRIPT_PACKAGE ${CMAKE_CURRENT_LIST_DIR}/../third_party_src/angelscript)
if(NOT EXISTS ${ORB_ANGELSCRIPT_PACKAGE}/angelscript/include/angelscript.h OR NOT EXISTS ${ORB_ANGELSCRIPT_PACKAGE}/.sha256)
	message(FATAL_ERROR "AngelScript's source is missing: run tools/install-deps.sh")
endif()
file(GLOB ORB_ANGELSCRIPT_PATCHES ${CMAKE_CURRENT_LIST_DIR}/../third_party/angelscript-patches/*.patch)
list(SORT ORB_ANGELSCRIPT_PATCHES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORB_ANGELSCRIPT_PACKAGE}/.ok ${ORB_ANGELSCRIPT_PATCHES}
	${CMAKE_CURRENT_LIST_DIR}/../third_party/angelscript-patches)
file(READ ${ORB_ANGELSCRIPT_PACKAGE}/.ok ORB_ANGELSCRIPT_STAMP)
foreach(patch ${ORB_ANGELSCRIPT_PATCHES})
	file(SHA256 ${patch} sum)
	string(APPEND ORB_ANGELSCRIPT_STAMP "${patch} ${sum}\n")
endforeach()
set(ORB_ANGELSCRIPT_TREE ${PROJECT_BINARY_DIR}/angelscript-patched)
set(ORB_ANGELSCRIPT_DIR ${ORB_ANGELSCRIPT_TREE}/angelscript)
set(stamp "")
if(EXISTS ${ORB_ANGELSCRIPT_TREE}.ok)
	file(READ ${ORB_ANGELSCRIPT_TREE}.ok stamp)
endif()
# Made again only when the unpacked source or a patch changes, so that an unchanged tree keeps its file times.
if(NOT stamp STREQUAL ORB_ANGELSCRIPT_STAMP)
	# A damaged unpacked tree (a file deleted or changed since it was unpacked) is caught before it is used.
	execute_process(COMMAND sha256sum --quiet --strict -c .sha256 WORKING_DIRECTORY ${ORB_ANGELSCRIPT_PACKAGE}
		RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
	if(failed)
		message(FATAL_ERROR "AngelScript's unpacked source differs from its package:\n${out}run tools/install-deps.sh")
	endif()
	file(REMOVE_RECURSE ${ORB_ANGELSCRIPT_TREE} ${ORB_ANGELSCRIPT_TREE}.ok)
	file(MAKE_DIRECTORY ${ORB_ANGELSCRIPT_DIR})
	file(COPY ${ORB_ANGELSCRIPT_PACKAGE}/angelscript/include ${ORB_ANGELSCRIPT_PACKAGE}/angelscript/source
		DESTINATION ${ORB_ANGELSCRIPT_DIR})
	foreach(patch ${ORB_ANGELSCRIPT_PATCHES})
		execute_process(COMMAND patch -p1 --batch --forward --no-backup-if-mismatch -i ${patch}
			WORKING_DIRECTORY ${ORB_ANGELSCRIPT_TREE} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
		if(failed)
			message(FATAL_ERROR "AngelScript patch ${patch} does not apply:\n${out}")
		endif()
	endforeach()
	# The copy keeps the package's file times: a file a removed patch no longer changes would look older than its
	# object, which would keep the patch's code. A remade tree is newer than everything built from the last one.
	file(GLOB_RECURSE remade ${ORB_ANGELSCRIPT_TREE}/*)
	file(TOUCH_NOCREATE ${remade})
	file(WRITE ${ORB_ANGELSCRIPT_TREE}.ok "${ORB_ANGELSCRIPT_STAMP}")
endif()
file(GLOB ORB_ANGELSCRIPT_SOURCES CONFIGURE_DEPENDS ${ORB_ANGELSCRIPT_DIR}/source/*.cpp)
add_library(orbak_angelscript STATIC ${ORB_ANGELSCRIPT_SOURCES})
# Before /usr/include, where a packaged angelscript.h may lie.
target_include_directories(orbak_angelscript SYSTEM PUBLIC ${ORB_ANGELSCRIPT_DIR}/include)
target_compile_definitions(orbak_angelscript PUBLIC AS_USE_NAMESPACE PRIVATE NDEBUG)
# Third-party code: its own warnings are not ours to mend. Sanitizer trees leave it uninstrumented, as the packaged
# library was, except the fuzz tree, which instruments it as it does the engine (tests/fuzz/CMakeLists.txt).
target_compile_options(orbak_angelscript PRIVATE -w)
if(NOT ORBAK_FUZZ)
	target_compile_options(orbak_angelscript PRIVATE -fno-sanitize=all)
endif()
target_link_libraries(orbak_angelscript PUBLIC Threads::Threads)

add_library(orbak_deps INTERFACE)
target_link_libraries(orbak_deps INTERFACE
	PkgConfig::SDL2 PkgConfig::X11 PkgConfig::XKBCOMMON orbak_ibus_headers PkgConfig::EPOXY PkgConfig::FREETYPE PkgConfig::HARFBUZZ PkgConfig::ZSTD
	PkgConfig::PNG PkgConfig::TURBOJPEG PkgConfig::WEBP PkgConfig::VORBIS PkgConfig::KISSFFT
	${GIF_LIBRARY} orbak_angelscript
	fmt::fmt double-conversion::double-conversion
	opencv_core opencv_imgproc opencv_objdetect
	Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(orbak_deps SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
