# What Windows adds to the one build (CMakeLists.txt), cross-compiled with mingw-w64 (see
# scripts/build-windows): the game over the system's Win32, WGL and DirectInput, the sound
# layer over SDL2_mixer and libopenmpt, all linked statically, and the suites under Wine.
# KINESIS_WIN_PREFIX holds the third-party libraries (scripts/win-deps);
# KINESIS_WIN_DATA_DIR the veri/ written by the host-built mkdata.

set(KINESIS_WIN_PREFIX "" CACHE PATH "Cross-built third-party libraries")
set(KINESIS_WIN_DATA_DIR "" CACHE PATH "veri/ written by the host build")
if(NOT EXISTS "${KINESIS_WIN_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "KINESIS_WIN_PREFIX (${KINESIS_WIN_PREFIX}) has no libSDL2.a: run scripts/win-deps")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${KINESIS_WIN_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${KINESIS_WIN_PREFIX}")

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(JPEG REQUIRED)

# One self-contained exe: the C and C++ runtimes and winpthread linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

add_library(kinesis_sound_libs INTERFACE)
target_include_directories(kinesis_sound_libs INTERFACE ${KINESIS_WIN_PREFIX}/include)
target_compile_definitions(kinesis_sound_libs INTERFACE LIBOPENMPT_STATIC SDL_MAIN_HANDLED)
target_link_libraries(kinesis_sound_libs INTERFACE SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static
                      ${KINESIS_WIN_PREFIX}/lib/libopenmpt.a)
# The test backend's contexts: hidden windows of the system's WGL.
add_library(kinesis_fake_gl_libs INTERFACE)
target_link_libraries(kinesis_fake_gl_libs INTERFACE opengl32 gdi32 user32)

# The system itself with the sound layer (os_win32), and the test backend on WGL.
set(KINESIS_OS_ROOMS common sound win fake)
set(KINESIS_FAKE_GL_CONTEXT fake_gl_wgl.cpp)
set(KINESIS_DATA_FILE data_file_windows.cpp)

set(KINESIS_REAL_BACKEND win32)
set(KINESIS_CONTRACTS win32)
set(KINESIS_STAND_IN TRUE)
set(KINESIS_TEST_DATA_DIR ${KINESIS_WIN_DATA_DIR})
# The few POSIX calls the suites use, over the Microsoft C runtime.
set(KINESIS_TEST_OPTIONS -include ${CMAKE_SOURCE_DIR}/tests/win/posix_compat.h)
set(KINESIS_BENCH_BACKEND win32)
set(KINESIS_BENCH_DATA_PARENT ${KINESIS_WIN_DATA_DIR}/..)
# The tests that cannot run here, each with its reason:
set(KINESIS_TESTS_NOT_HERE
  integration/audio_probe_test.cpp  # looks for Linux audio devices, sockets and settings
  integration/input_test.cpp        # SDL's keyboard, mouse and joystick under Xvfb
  integration/window_test.cpp       # SDL video and its X server
  integration/scaled_mode_test.cpp  # SDL's scaled full screen on an X server without the mode
)
# The contract runs here on the system (tests/contract); the data directory comes from the
# host build; the layer check's own test and the Xvfb, package and fuzz tests are Linux's.
set(KINESIS_PARTS tests/contract bench tests/win)

# Every case runs under Wine in a process of its own (tests/win/wine_run.sh as the exes'
# emulator), in one Wine session that a fixture starts and ends (tests/win/wine_session.sh),
# The cases on the session's display take its lock, one at a time: they share the screen, its
# display mode and the focus. Those without a display run beside them. The tree lies in the
# OUTDIR of scripts/build-windows, whose wineprefix/ and zip the tests use.
get_filename_component(KINESIS_WIN_DIR ${CMAKE_BINARY_DIR} DIRECTORY)
set(WIN_SESSION ${CMAKE_BINARY_DIR}/wine-session)
set(WIN_RUN bash ${CMAKE_SOURCE_DIR}/tests/win/wine_run.sh --windir ${KINESIS_WIN_DIR} --session ${WIN_SESSION})

# kinesis_discover(TARGET [PREFIX P] [NO_DISPLAY] [PROPERTIES ...]): its cases, listed when
# CTest reads the tests (listing needs Wine, which the build does not run).
function(kinesis_discover target)
  cmake_parse_arguments(PARSE_ARGV 1 D "NO_DISPLAY" "PREFIX" "PROPERTIES")
  set(emulator ${WIN_RUN})
  set(lock RESOURCE_LOCK wine_display)
  if(D_NO_DISPLAY)
    list(APPEND emulator --no-display)
    set(lock)
  endif()
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_PREFIX "${D_PREFIX}"
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 600
                       PROPERTIES ${D_PROPERTIES} FIXTURES_REQUIRED wine TIMEOUT 300 ${lock}
                                  ENVIRONMENT "${KINESIS_TEST_ENV}")
  set_property(GLOBAL APPEND PROPERTY KINESIS_WIN_TESTS ${target})
endfunction()

macro(kinesis_platform_rules)
  set_target_properties(kinesis PROPERTIES WIN32_EXECUTABLE TRUE)

  # The suites run in the tree (as CTest tests) and, as on Linux, find veri/ in it: the fake
  # sound layer opens the files it is given, and the contract cases load the game's sounds.
  file(CREATE_LINK ${KINESIS_WIN_DATA_DIR} ${CMAKE_BINARY_DIR}/veri SYMBOLIC)
  add_test(NAME win32.wine_session_start
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/wine_session.sh start ${WIN_SESSION} ${KINESIS_WIN_DIR})
  add_test(NAME win32.wine_session_stop
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/wine_session.sh stop ${WIN_SESSION} ${KINESIS_WIN_DIR})
  set_tests_properties(win32.wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300
                       ENVIRONMENT "${KINESIS_TEST_ENV}")
  set_tests_properties(win32.wine_session_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60
                       ENVIRONMENT "${KINESIS_TEST_ENV}")
  # SDL on Windows keeps its disk-output file open without read sharing until the device
  # closes, so these two cannot read the mix while the sound system lives.
  file(WRITE ${CMAKE_BINARY_DIR}/win_excluded_tests.cmake
       "set_tests_properties(integration.RealSound.LoopingMusicIsHeardAndAHitIsMixedIn\n"
       "  integration.DataSound.MusicLoopsAndTheHitPlaysThroughTheRealBackend PROPERTIES DISABLED TRUE)\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/win_excluded_tests.cmake)
  get_property(win_tests GLOBAL PROPERTY KINESIS_WIN_TESTS)
  add_custom_target(win_tests ALL DEPENDS ${win_tests})
  # The exe's icon and manifest, and the checks of the zip's exe and of the installer.
  include(${CMAKE_SOURCE_DIR}/cmake/windows_package.cmake)
endmacro()
