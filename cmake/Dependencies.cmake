# Third-party libraries, each found through pkg-config and exposed as an
# imported target (PkgConfig::NAME) that any folder may link.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

# Drawing: cairo image surfaces and PangoCairo text.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)

# Audio files: decoding, and conversion of rate and channels.
pkg_check_modules(AVFORMAT REQUIRED IMPORTED_TARGET libavformat)
pkg_check_modules(AVCODEC REQUIRED IMPORTED_TARGET libavcodec)
pkg_check_modules(AVUTIL REQUIRED IMPORTED_TARGET libavutil)
pkg_check_modules(SWRESAMPLE REQUIRED IMPORTED_TARGET libswresample)

# A real window and audio output, for hosts/sdl only: a machine without SDL2
# still builds the library, the tools and the tests.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
if(NOT SDL2_FOUND)
  message(STATUS "SDL2 not found: the SDL host is not built")
endif()

# The Qt widget and the Qt demo, for hosts/qt only: without Qt 6 the rest
# builds as before.
find_package(Qt6 QUIET COMPONENTS Widgets Multimedia Test)
if(NOT Qt6Widgets_FOUND)
  message(STATUS "Qt 6 Widgets not found: the Qt widget and the Qt demo are not built")
endif()
