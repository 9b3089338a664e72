# Test: the installed tree serves another project.  Installs the build into a
# staging prefix, moves it (the package descriptions must be relocatable), then
# builds the example host against it twice, through find_package(NuvTimeLines)
# and through pkg-config, and runs both.
#
# cmake -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DCXX= [-DCXX_FLAGS=] [-DLAUNCHER=]
#       -DGENERATOR= -DPKG_CONFIG= -DOBJDUMP= -P InstallTest.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/tmp)
set(staging ${WORK_DIR}/staging)
set(prefix ${WORK_DIR}/prefix)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staging})
file(RENAME ${staging} ${prefix})

# The pieces a consumer needs, and the library's soname.
file(GLOB libraries LIST_DIRECTORIES false ${prefix}/lib*/libnuvtimelines.so.*.*)
list(LENGTH libraries library_count)
if(NOT library_count EQUAL 1)
  message(FATAL_ERROR "expected one versioned library under ${prefix}, found: ${libraries}")
endif()
get_filename_component(libdir ${libraries} DIRECTORY)
foreach(expected
    ${prefix}/include/nuv/NuvAudioTimeLines.h
    ${libdir}/libnuvtimelines.so
    ${libdir}/libnuvtimelines.so.1
    ${libdir}/cmake/NuvTimeLines/NuvTimeLinesConfig.cmake
    ${libdir}/cmake/NuvTimeLines/NuvTimeLinesConfigVersion.cmake
    ${libdir}/pkgconfig/nuvtimelines.pc)
  if(NOT EXISTS ${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
# The hosts, and the demo's sounds where the installed demo looks for them.
foreach(expected ${prefix}/bin/nuvtimeline ${prefix}/bin/nuvtimeline-demo
    ${prefix}/share/nuvtimelines/media/drums.flac ${prefix}/share/nuvtimelines/media/pad.ogg)
  if(NOT EXISTS ${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
# The installed tool runs on the installed library.
run(${prefix}/bin/nuvtimeline info ${prefix}/share/nuvtimelines/media/drums.flac)
run(${OBJDUMP} -p ${libraries})
if(NOT run_output MATCHES "SONAME +libnuvtimelines\\.so\\.1\n")
  message(FATAL_ERROR "the installed library's soname is not libnuvtimelines.so.1:\n${run_output}")
endif()

separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
set(host_source ${SOURCE_DIR}/examples/host/HostExample.cpp)

# 1. CMake package.
set(cmake_build ${WORK_DIR}/with-cmake)
set(configure_args -S ${SOURCE_DIR}/examples/host -B ${cmake_build} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
if(LAUNCHER)
  list(APPEND configure_args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${CMAKE_COMMAND} ${configure_args})
file(STRINGS ${cmake_build}/CMakeCache.txt package_dir REGEX "^NuvTimeLines_DIR:")
if(NOT package_dir MATCHES "=${libdir}/cmake/NuvTimeLines$")
  message(FATAL_ERROR "find_package found another NuvTimeLines: ${package_dir}")
endif()
run(${CMAKE_COMMAND} --build ${cmake_build})
run(${CMAKE_COMMAND} -E env TMPDIR=${WORK_DIR}/tmp ${cmake_build}/timelines-host)

# 2. pkg-config, the way a Makefile would use it.
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${libdir}/pkgconfig ${PKG_CONFIG} --cflags --libs nuvtimelines)
string(STRIP "${run_output}" pc_flags)
# The paths are relative to the .pc file's folder; they must lead into the prefix.
string(REGEX MATCH "-I([^ ]+)" include_flag "${pc_flags}")
file(REAL_PATH "${CMAKE_MATCH_1}" pc_include)
string(REGEX MATCH "-L([^ ]+)" lib_flag "${pc_flags}")
file(REAL_PATH "${CMAKE_MATCH_1}" pc_libdir)
file(REAL_PATH "${prefix}/include" expected_include)
file(REAL_PATH "${libdir}" expected_libdir)
if(NOT pc_include STREQUAL expected_include OR NOT pc_libdir STREQUAL expected_libdir)
  message(FATAL_ERROR "pkg-config names another tree: ${pc_flags}")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
run(${CXX} -std=c++20 ${flags} ${host_source} ${pc_flags} -o ${WORK_DIR}/with-pkg-config)
run(${CMAKE_COMMAND} -E env TMPDIR=${WORK_DIR}/tmp LD_LIBRARY_PATH=${libdir} ${WORK_DIR}/with-pkg-config)

message(STATUS "installed tree at ${prefix} builds and runs a host both ways")

# 3. The Qt component, when the build has it: the README's Qt host against
# NuvTimeLines::qt and against nuvtimelines-qt.pc, each run for a moment on
# Qt's offscreen platform with a project (still running when stopped: it
# loaded the project and entered its event loop).
if(QT)
  foreach(expected ${prefix}/include/nuv/qt/TimeLinesWidget.h ${libdir}/libnuvtimelines-qt.so.1
      ${libdir}/cmake/NuvTimeLines/NuvTimeLinesQtTargets.cmake ${libdir}/pkgconfig/nuvtimelines-qt.pc
      ${prefix}/bin/nuvtimeline-qt)
    if(NOT EXISTS ${expected})
      message(FATAL_ERROR "not installed: ${expected}")
    endif()
  endforeach()
  # The core library's package and .pc stay free of Qt.
  file(READ ${libdir}/cmake/NuvTimeLines/NuvTimeLinesTargets.cmake core_targets)
  file(READ ${libdir}/pkgconfig/nuvtimelines.pc core_pc)
  if(core_targets MATCHES "Qt6" OR core_pc MATCHES "Qt6")
    message(FATAL_ERROR "the core library's package names Qt")
  endif()
  set(project_file ${SOURCE_DIR}/tests/render/projects/five_lines.xml)
  function(run_for_a_moment)
    execute_process(COMMAND timeout 3 ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen TMPDIR=${WORK_DIR}/tmp ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 124)
      string(REPLACE ";" " " command "${ARGN}")
      message(FATAL_ERROR "the Qt host did not keep running (${status}): ${command}\n${out}\n${err}")
    endif()
  endfunction()

  set(qt_build ${WORK_DIR}/qt-with-cmake)
  set(qt_configure_args -S ${SOURCE_DIR}/examples/qt-host -B ${qt_build} -G ${GENERATOR}
      -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
      -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
  if(LAUNCHER)
    list(APPEND qt_configure_args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
  endif()
  run(${CMAKE_COMMAND} ${qt_configure_args})
  run(${CMAKE_COMMAND} --build ${qt_build})
  run_for_a_moment(${qt_build}/timelines-qt-host ${project_file})

  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${libdir}/pkgconfig ${PKG_CONFIG} --cflags --libs nuvtimelines-qt)
  string(STRIP "${run_output}" qt_pc_flags)
  separate_arguments(qt_pc_flags UNIX_COMMAND "${qt_pc_flags}")
  run(${CXX} -std=c++20 -fPIC ${flags} ${SOURCE_DIR}/examples/qt-host/QtHost.cpp ${qt_pc_flags}
      -o ${WORK_DIR}/qt-with-pkg-config)
  run_for_a_moment(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK_DIR}/qt-with-pkg-config ${project_file})
  message(STATUS "the installed Qt component builds and runs the Qt host both ways")
endif()
