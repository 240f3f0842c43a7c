# The Windows build (cross-compiled with mingw-w64; see scripts/build-windows): the game over the
# system's Win32, WGL and DirectInput, the sound layer over SDL2_mixer and libopenmpt, all linked
# statically, and the unit suites compiled for the fake backend, to run under Wine.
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
set(JPEG_STATIC "${KINESIS_WIN_PREFIX}/lib/libjpeg.a")
set(OPENMPT_STATIC "${KINESIS_WIN_PREFIX}/lib/libopenmpt.a")

# One self-contained exe: the C and C++ runtimes and winpthread linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

file(GLOB WIN_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp ${CMAKE_SOURCE_DIR}/src/game/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/input/*.cpp
  ${CMAKE_SOURCE_DIR}/src/assets/*.cpp ${CMAKE_SOURCE_DIR}/src/audio/*.cpp)

# Sound: our FMOD-shaped layer, the same implementation as on Linux.
add_library(win_sound STATIC ${CMAKE_SOURCE_DIR}/src/os/sdl/sdl_sound.cpp
            ${CMAKE_SOURCE_DIR}/src/os/common/fmod_errors.cpp)
target_include_directories(win_sound PUBLIC ${CMAKE_SOURCE_DIR}/src/os/include
                           PRIVATE ${CMAKE_SOURCE_DIR}/src/os)
target_include_directories(win_sound PRIVATE ${KINESIS_WIN_PREFIX}/include)
target_compile_definitions(win_sound PRIVATE LIBOPENMPT_STATIC SDL_MAIN_HANDLED)
target_link_libraries(win_sound PUBLIC SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static
                      ${OPENMPT_STATIC} Threads::Threads)

# The game against the real platform.
add_library(win_game STATIC ${WIN_GAME_SOURCES})
target_include_directories(win_game PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/os/include
                           ${KINESIS_WIN_PREFIX}/include)
target_link_libraries(win_game PUBLIC ${JPEG_STATIC} glu32 opengl32 dinput dxguid winmm gdi32 user32)

add_executable(kinesis WIN32 ${CMAKE_SOURCE_DIR}/src/os/win/kinesis.rc)
target_link_libraries(kinesis PRIVATE win_game win_sound)
# The entry point lies in the game library; the runtime's start-up code asks for it last.
target_link_options(kinesis PRIVATE -Wl,--undefined=WinMain)
set_target_properties(kinesis PROPERTIES OUTPUT_NAME kinesis)

# ---- Unit suites under Wine ----
# The game compiled a second time against our stand-in declarations, with the fake backend's
# clock, input, sound and call log. Its GL needs EGL, which Windows lacks: there the game's
# WGL calls fail, and suites that draw get a real context from the harness.
set(WIN_FAKE_DIR ${CMAKE_SOURCE_DIR}/src/os/fake)
add_library(win_os_fake STATIC ${WIN_FAKE_DIR}/fake_common.cpp ${WIN_FAKE_DIR}/fake_clock.cpp
            ${WIN_FAKE_DIR}/fake_input.cpp ${WIN_FAKE_DIR}/fake_sound.cpp
            ${WIN_FAKE_DIR}/fake_window.cpp ${WIN_FAKE_DIR}/fake_readback.cpp
            ${CMAKE_SOURCE_DIR}/tests/win/fake_no_gl.cpp
            ${CMAKE_SOURCE_DIR}/src/os/common/dinput_formats.cpp
            ${CMAKE_SOURCE_DIR}/src/os/common/fmod_errors.cpp)
target_include_directories(win_os_fake PUBLIC ${CMAKE_SOURCE_DIR}/src/os/include ${WIN_FAKE_DIR}
                           PRIVATE ${CMAKE_SOURCE_DIR}/src/os)
# GL/gl.h would fetch windows.h unless told its calling-convention names; GL/glu.h needs CALLBACK.
target_compile_definitions(win_os_fake PUBLIC KINESIS_STAND_IN_PLATFORM
                           "WINGDIAPI=__declspec(dllimport)" "APIENTRY=__stdcall" "CALLBACK=__stdcall")

add_library(win_game_fake STATIC ${WIN_GAME_SOURCES})
target_include_directories(win_game_fake PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/os/include
                           ${KINESIS_WIN_PREFIX}/include)
target_link_libraries(win_game_fake PUBLIC win_os_fake ${JPEG_STATIC} glu32 opengl32)
# The harness's real GL context, for the suites that capture geometry or read pixels.
add_library(win_test_gl STATIC ${CMAKE_SOURCE_DIR}/tests/win/wgl_bridge.cpp)
target_link_libraries(win_test_gl PUBLIC opengl32 gdi32 user32)
target_link_libraries(win_os_fake PUBLIC win_test_gl)

# The suites run in this directory (as CTest tests) and, as on Linux, find veri/ in it: the
# fake sound layer opens the files it is given, and the contract cases load the game's sounds.
file(CREATE_LINK ${KINESIS_WIN_DATA_DIR} ${CMAKE_BINARY_DIR}/veri SYMBOLIC)

set(WIN_TEST_DEFINES KINESIS_DATA_DIR="${KINESIS_WIN_DATA_DIR}"
    KINESIS_BUILD_DIR="${CMAKE_BINARY_DIR}" KINESIS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# CTest runs every case under Wine in a process of its own (tests/win/wine_run.sh as the exes'
# emulator), in one Wine session that a fixture starts and ends (tests/win/wine_session.sh).
# The cases on the session's display take its lock, one at a time: they share the screen,
# its display mode and the focus. Those without a display run beside them.
# The tree lies in the OUTDIR of scripts/build-windows, whose wineprefix/ and zip the tests use.
enable_testing()
include(GoogleTest)
# No session bus: with none to be found, libdbus would fork an autolaunch child.
set(KINESIS_TEST_ENV "DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null")
get_filename_component(KINESIS_WIN_DIR ${CMAKE_BINARY_DIR} DIRECTORY)
set(WIN_SESSION ${CMAKE_BINARY_DIR}/wine-session)
set(WIN_RUN bash ${CMAKE_SOURCE_DIR}/tests/win/wine_run.sh --windir ${KINESIS_WIN_DIR} --session ${WIN_SESSION})
add_test(NAME win32.wine_session_start
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/wine_session.sh start ${WIN_SESSION} ${KINESIS_WIN_DIR})
add_test(NAME win32.wine_session_stop
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/wine_session.sh stop ${WIN_SESSION} ${KINESIS_WIN_DIR})
set_tests_properties(win32.wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300
                     ENVIRONMENT "${KINESIS_TEST_ENV}")
set_tests_properties(win32.wine_session_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60
                     ENVIRONMENT "${KINESIS_TEST_ENV}")
# kinesis_win_discover(TARGET [NO_DISPLAY] [PREFIX P]): its cases as CTest tests, listed when
# CTest reads the tests (listing needs Wine, which the build does not run).
function(kinesis_win_discover target)
  cmake_parse_arguments(D "NO_DISPLAY" "PREFIX" "" ${ARGN})
  set(emulator ${WIN_RUN})
  set(lock RESOURCE_LOCK wine_display)
  if(D_NO_DISPLAY)
    list(APPEND emulator --no-display)
    set(lock)
  endif()
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_PREFIX "${D_PREFIX}"
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 600
                       PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 ${lock}
                                  ENVIRONMENT "${KINESIS_TEST_ENV}")
endfunction()

set(WIN_TESTS "")
function(kinesis_win_test name)
  cmake_parse_arguments(T "NO_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src/os)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ${WIN_TEST_DEFINES})
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/win/posix_compat.h)
  if(T_NO_DISPLAY)
    kinesis_win_discover(${name} NO_DISPLAY)
  else()
    kinesis_win_discover(${name})
  endif()
  set(WIN_TESTS ${WIN_TESTS} ${name} PARENT_SCOPE)
endfunction()

set(T ${CMAKE_SOURCE_DIR}/tests)
kinesis_win_test(wintest_game SOURCES ${T}/game/physics_test.cpp ${T}/game/table_test.cpp
                 ${T}/game/pointer_images_test.cpp ${T}/game/menu_test.cpp ${T}/game/overlay_test.cpp
                 ${T}/game/scene_test.cpp ${T}/game/free_play_test.cpp LIBS win_game_fake)
kinesis_win_test(wintest_input SOURCES ${T}/input/key_state_test.cpp ${T}/input/key_tables_test.cpp
                 ${T}/input/poll_test.cpp ${T}/input/init_and_failures_test.cpp
                 ${T}/input/dinput_common_test.cpp LIBS win_game_fake)
kinesis_win_test(wintest_platform SOURCES ${T}/platform/frame_timer_test.cpp LIBS win_game_fake)
kinesis_win_test(wintest_assets SOURCES ${T}/assets/mesh_load_test.cpp ${T}/assets/jpeg_decode_test.cpp
                 ${T}/assets/bitmap_font_test.cpp ${T}/assets/jpeg_texture_test.cpp
                 ${T}/assets/mesh_draw_test.cpp LIBS win_game_fake)
kinesis_win_test(wintest_audio SOURCES ${T}/audio/sound_system_test.cpp LIBS win_game_fake)
# The real sound layer over the cross-built SDL2_mixer and libopenmpt, with the real message
# boxes: run with no display, as on Linux, so that a box does not wait for an answer.
kinesis_win_test(wintest_sound NO_DISPLAY SOURCES ${T}/integration/sound_test.cpp ${T}/integration/data_sound_test.cpp
                 LIBS win_game win_sound)
# SDL on Windows keeps its disk-output file open without read sharing until the device
# closes, so these two cannot read the mix while the sound system lives.
file(WRITE ${CMAKE_BINARY_DIR}/win_excluded_tests.cmake
     "set_tests_properties(RealSound.LoopingMusicIsHeardAndAHitIsMixedIn\n"
     "  DataSound.MusicLoopsAndTheHitPlaysThroughTheRealBackend PROPERTIES DISABLED TRUE)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/win_excluded_tests.cmake)
# The platform contract against the real system (tests/contract): the cases the fake and the
# SDL backend run, here with the Windows adapter, as the CTest tests contract.win32.*.
add_executable(contract_win32 ${T}/contract/contract.cpp ${T}/contract/window_contract_test.cpp
               ${T}/contract/gl_clock_contract_test.cpp ${T}/contract/input_contract_test.cpp
               ${T}/contract/sound_contract_test.cpp ${T}/contract/adapter_win32.cpp)
target_include_directories(contract_win32 PRIVATE ${T} ${CMAKE_SOURCE_DIR}/src/os/include)
target_link_libraries(contract_win32 PRIVATE win_sound GTest::gtest_main opengl32 dinput dxguid
                      winmm gdi32 user32)
kinesis_win_discover(contract_win32 PREFIX "contract.win32.")
list(APPEND WIN_TESTS contract_win32)
add_custom_target(win_tests ALL DEPENDS ${WIN_TESTS})

# The zip's game under Wine with real X input, each on an Xvfb of its own, so after the
# session's end (its server keeps the session's display); the two share the prefix, whose
# server each ends before and after, so they take its lock.
foreach(e2e window play)
  add_test(NAME e2e_win32_${e2e} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/e2e.sh ${e2e})
  set_tests_properties(e2e_win32_${e2e} PROPERTIES DEPENDS win32.wine_session_stop TIMEOUT 900
    RESOURCE_LOCK wine_prefix
    ENVIRONMENT "KINESIS_WIN_DIR=${KINESIS_WIN_DIR};KINESIS_SOURCE_DIR=${CMAKE_SOURCE_DIR};${KINESIS_TEST_ENV}")
endforeach()

# A look at the running game from inside the Wine session (window class, size, code page).
add_executable(wintool ${CMAKE_SOURCE_DIR}/tests/win/wintool.cpp)

# The frame benchmark over the real platform (scripts/bench-windows runs it under Wine).
add_executable(win_bench_frame ${CMAKE_SOURCE_DIR}/bench/frame_bench.cpp)
target_include_directories(win_bench_frame BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/bench/win)
target_link_libraries(win_bench_frame PRIVATE win_game win_sound)
target_compile_definitions(win_bench_frame PRIVATE KINESIS_BUILD_DIR="${KINESIS_WIN_DATA_DIR}/..")
