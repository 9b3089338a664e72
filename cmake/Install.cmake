# `cmake --install`: the public headers, the versioned shared library, a CMake
# package (find_package(NuvTimeLines) -> NuvTimeLines::nuvtimelines) and a
# pkg-config file (nuvtimelines.pc).  Both descriptions are relocatable: they
# find the prefix from their own location, so a tree can be installed anywhere.
include(CMakePackageConfigHelpers)

set(NUV_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/NuvTimeLines)
set(NUV_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS nuvtimelines EXPORT NuvTimeLinesTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/nuv
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

install(EXPORT NuvTimeLinesTargets
  NAMESPACE NuvTimeLines::
  DESTINATION ${NUV_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/NuvTimeLinesConfig.cmake.in
  ${CMAKE_BINARY_DIR}/NuvTimeLinesConfig.cmake
  INSTALL_DESTINATION ${NUV_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/NuvTimeLinesConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_BINARY_DIR}/NuvTimeLinesConfig.cmake
  ${CMAKE_BINARY_DIR}/NuvTimeLinesConfigVersion.cmake
  DESTINATION ${NUV_CMAKE_PACKAGE_DIR})

# The .pc file names its prefix relative to its own folder (${pcfiledir}).
if(IS_ABSOLUTE "${NUV_PKGCONFIG_DIR}")
  set(NUV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH NUV_PC_UP "/prefix/${NUV_PKGCONFIG_DIR}" "/prefix")
  string(REGEX REPLACE "/$" "" NUV_PC_UP "${NUV_PC_UP}")
  set(NUV_PC_PREFIX "\${pcfiledir}/${NUV_PC_UP}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/nuvtimelines.pc.in ${CMAKE_BINARY_DIR}/nuvtimelines.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/nuvtimelines.pc DESTINATION ${NUV_PKGCONFIG_DIR})

# The hosts: the command-line tool and the demo, which find the library in
# ../lib beside them, and the demo's sound files under share/, where the
# installed demo looks for them (hosts/sdl/DemoMedia.cpp).  Called once the
# hosts' targets exist.
set(NUV_DEMO_MEDIA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/nuvtimelines/media)
function(nuv_install_hosts)
  file(RELATIVE_PATH libdir_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  foreach(host nuvtimeline nuvtimeline-demo)
    set_target_properties(${host} PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bin}")
  endforeach()
  install(TARGETS nuvtimeline nuvtimeline-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/hosts/sdl/media/
    DESTINATION ${NUV_DEMO_MEDIA_INSTALL_DIR}
    FILES_MATCHING PATTERN "*.flac" PATTERN "*.ogg" PATTERN "*.wav")
endfunction()

# The Qt component, when Qt was found: libnuvtimelines-qt with its header
# <nuv/qt/TimeLinesWidget.h>, the target NuvTimeLines::qt in its own export
# file (read by find_package(NuvTimeLines COMPONENTS Qt)), nuvtimelines-qt.pc
# and the Qt demo.  The core library's files do not mention Qt.  Called by
# hosts/qt once its targets exist.
function(nuv_install_qt)
  # The widget library finds the core library beside it, wherever the tree is.
  set_target_properties(nuvtimelines-qt PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS nuvtimelines-qt EXPORT NuvTimeLinesQtTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/hosts/qt/include/nuv/qt
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nuv
    FILES_MATCHING PATTERN "*.h")
  install(EXPORT NuvTimeLinesQtTargets
    NAMESPACE NuvTimeLines::
    DESTINATION ${NUV_CMAKE_PACKAGE_DIR})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/nuvtimelines-qt.pc.in ${CMAKE_BINARY_DIR}/nuvtimelines-qt.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/nuvtimelines-qt.pc DESTINATION ${NUV_PKGCONFIG_DIR})
  if(TARGET nuvtimeline-qt)
    file(RELATIVE_PATH libdir_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
    set_target_properties(nuvtimeline-qt PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bin}")
    install(TARGETS nuvtimeline-qt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
