# What Linux adds to the one build (CMakeLists.txt): Debian's packages through pkg-config, the
# SDL backend, sanitizer trees, the data directory, the end-to-end and soak tests under Xvfb,
# fuzzing, the install and the Debian package.

# Sanitizer trees (scripts/test-sanitizers): "address" adds AddressSanitizer with leak checking
# and UndefinedBehaviorSanitizer, "thread" ThreadSanitizer. Any report ends the process.
set(KINESIS_SANITIZE "" CACHE STRING "Build everything with sanitizers: address or thread")
if(KINESIS_SANITIZE STREQUAL "address")
  set(KINESIS_SANITIZE_FLAGS -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(KINESIS_SANITIZE STREQUAL "thread")
  set(KINESIS_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(KINESIS_SANITIZE)
  message(FATAL_ERROR "KINESIS_SANITIZE must be address, thread or empty")
endif()
add_compile_options(${KINESIS_SANITIZE_FLAGS})
add_link_options(${KINESIS_SANITIZE_FLAGS})

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(JPEG REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

add_library(kinesis_sdl_libs INTERFACE)
target_link_libraries(kinesis_sdl_libs INTERFACE PkgConfig::SDL2)
add_library(kinesis_sound_libs INTERFACE)
target_link_libraries(kinesis_sound_libs INTERFACE PkgConfig::SDL2 PkgConfig::SDL2_MIXER
                      PkgConfig::OPENMPT)
# The test backend's contexts: EGL pbuffers on Mesa's surfaceless platform.
add_library(kinesis_fake_gl_libs INTERFACE)
target_link_libraries(kinesis_fake_gl_libs INTERFACE PkgConfig::EGL)

# The SDL core with the desktop host (the game's backend, os_sdl), the test backend on EGL,
# and our GL layer natively for its tests (tests/kgl).
set(KINESIS_OS_ROOMS common sound sdl desktop fake kgl)
set(KINESIS_FAKE_GL_CONTEXT fake_gl_egl.cpp)
set(KINESIS_DATA_FILE data_file_posix.cpp)
set(KINESIS_KGL_ES native)

set(KINESIS_REAL_BACKEND sdl)
set(KINESIS_CONTRACTS fake sdl)
set(KINESIS_STAND_IN FALSE)
set(KINESIS_TEST_DATA_DIR ${CMAKE_BINARY_DIR}/veri)
set(KINESIS_TEST_OPTIONS "")
set(KINESIS_TESTS_NOT_HERE "")
set(KINESIS_BENCH_BACKEND fake)
set(KINESIS_BENCH_DATA_PARENT ${CMAKE_BINARY_DIR})

# Fuzzing has sanitizers of its own; the soak run, the benchmarks and the Debian package are
# of the plain build, and the layer check looks at the sources, the same in every tree.
# tests/kgl: our GL 1.1 layer over ES 2 compared with real GL on Mesa.
set(KINESIS_PARTS tools/mkdata tools/visibility tests/e2e tests/soak tests/layers tests/contract
    fuzz bench tests/kgl)
if(KINESIS_SANITIZE)
  list(REMOVE_ITEM KINESIS_PARTS fuzz bench tools/visibility tests/soak tests/layers)
endif()

function(kinesis_discover target)
  cmake_parse_arguments(PARSE_ARGV 1 D "NO_DISPLAY" "PREFIX" "PROPERTIES")
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_PREFIX "${D_PREFIX}"
                       DISCOVERY_TIMEOUT 60
                       PROPERTIES ${D_PROPERTIES} ENVIRONMENT "${KINESIS_TEST_ENV}")
endfunction()

# ---- Installing ----
# P/bin/kinesis is a launcher that changes into P/share/kinesis (where veri/ lies) and starts
# P/libexec/kinesis/kinesis. The launcher finds P from its own place, so the install moves.
macro(kinesis_platform_rules)
  include(GNUInstallDirs)
  foreach(var CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBEXECDIR CMAKE_INSTALL_DATADIR)
    if(IS_ABSOLUTE "${${var}}")
      message(FATAL_ERROR "${var} must be relative to the prefix for a relocatable install")
    endif()
  endforeach()
  file(RELATIVE_PATH KINESIS_BIN_TO_PREFIX "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix")
  set(KINESIS_DATA_DIR "${CMAKE_INSTALL_DATADIR}/kinesis")
  set(KINESIS_GAME_DIR "${CMAKE_INSTALL_LIBEXECDIR}/kinesis")
  configure_file(packaging/kinesis.in ${CMAKE_BINARY_DIR}/packaging/kinesis @ONLY)
  install(TARGETS kinesis RUNTIME DESTINATION ${KINESIS_GAME_DIR})
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/kinesis DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/veri DESTINATION ${KINESIS_DATA_DIR})
  install(FILES packaging/kinesis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/kinesis.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The Debian package (its own install component) and its checks, from the plain build only.
  if(NOT KINESIS_SANITIZE)
    add_subdirectory(packaging)
  endif()
endmacro()
