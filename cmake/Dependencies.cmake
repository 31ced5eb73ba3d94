# Every third-party library the engine links, gathered in one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The clipboard's own X connection (selection-owner events, images and file lists; libxfixes comes with SDL's) and
# which process owns the selection (libxres).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xfixes xres)
# Keysyms to characters and the locale's Compose table for dead keys (the layer's ToUnicode).
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
# The input method client of imm32 (IBus, with the GLib it runs on).
pkg_check_modules(IBUS REQUIRED IMPORTED_TARGET ibus-1.0)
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
find_library(ANGELSCRIPT_LIBRARY angelscript REQUIRED)
find_package(fmt REQUIRED)
find_package(double-conversion REQUIRED)
find_package(OpenCV REQUIRED COMPONENTS core imgproc objdetect)

add_library(orbak_deps INTERFACE)
target_link_libraries(orbak_deps INTERFACE
	PkgConfig::SDL2 PkgConfig::X11 PkgConfig::XKBCOMMON PkgConfig::IBUS PkgConfig::EPOXY PkgConfig::FREETYPE PkgConfig::HARFBUZZ PkgConfig::ZSTD
	PkgConfig::PNG PkgConfig::TURBOJPEG PkgConfig::WEBP PkgConfig::VORBIS PkgConfig::KISSFFT
	${GIF_LIBRARY} ${ANGELSCRIPT_LIBRARY}
	fmt::fmt double-conversion::double-conversion
	opencv_core opencv_imgproc opencv_objdetect
	Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(orbak_deps SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
