# What the browser adds to the one build (CMakeLists.txt), configured with `emcmake cmake`
# (see scripts/build-web): the game over the web backend (the SDL core src/os/sdl with the
# browser host src/os/web), our GL 1.1 layer src/os/kgl over WebGL, the sound layer
# over SDL2_mixer and libopenmpt, all linked statically into kinesis.js + kinesis.wasm.
# KINESIS_WEB_PREFIX holds the third-party libraries (scripts/web-deps);
# KINESIS_WEB_DATA_DIR the veri/ written by the host-built mkdata, preloaded as a package.
# The suites run natively; only the platform contract is built here, as a page of its own
# (tests/contract/web) that tests/web/run.sh runs in headless Chromium.

set(KINESIS_WEB_PREFIX "" CACHE PATH "Third-party libraries built with emscripten")
set(KINESIS_WEB_DATA_DIR "" CACHE PATH "veri/ written by the host build")
if(NOT EXISTS "${KINESIS_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "KINESIS_WEB_PREFIX (${KINESIS_WEB_PREFIX}) has no libSDL2.a: run scripts/web-deps")
endif()
if(NOT EXISTS "${KINESIS_WEB_DATA_DIR}")
  message(FATAL_ERROR "KINESIS_WEB_DATA_DIR (${KINESIS_WEB_DATA_DIR}) is not a directory")
endif()
set(P ${KINESIS_WEB_PREFIX})

# CMake knows no whole-archive link for emcc; wasm-ld takes the usual options.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

add_library(kinesis_web_sdl INTERFACE)
target_include_directories(kinesis_web_sdl INTERFACE ${P}/include/SDL2 ${P}/include)
target_link_libraries(kinesis_web_sdl INTERFACE ${P}/lib/libSDL2.a)

add_library(kinesis_sdl_libs INTERFACE)
target_link_libraries(kinesis_sdl_libs INTERFACE kinesis_web_sdl)
add_library(kinesis_sound_libs INTERFACE)
target_link_libraries(kinesis_sound_libs INTERFACE ${P}/lib/libSDL2_mixer.a ${P}/lib/libopenmpt.a
                      kinesis_web_sdl)
add_library(kinesis_fake_gl_libs INTERFACE)

# GL and GLU are our layer (src/os/kgl); libjpeg from the prefix; no threads in the page.
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_libraries(OpenGL::GL INTERFACE kgl)
add_library(OpenGL::GLU INTERFACE IMPORTED)
target_link_libraries(OpenGL::GLU INTERFACE kgl)
add_library(JPEG::JPEG INTERFACE IMPORTED)
target_include_directories(JPEG::JPEG INTERFACE ${P}/include)
target_link_libraries(JPEG::JPEG INTERFACE ${P}/lib/libjpeg.a)
add_library(Threads::Threads INTERFACE IMPORTED)

# googletest from Debian's source package, without threads (the page has none); the main
# reports the result to the page, which the runner reads.
set(KINESIS_GTEST_SOURCE /usr/src/googletest/googletest)
if(NOT EXISTS ${KINESIS_GTEST_SOURCE}/src/gtest-all.cc)
  message(FATAL_ERROR "no googletest source in ${KINESIS_GTEST_SOURCE} (scripts/install-deps)")
endif()
add_library(kinesis_web_gtest STATIC ${KINESIS_GTEST_SOURCE}/src/gtest-all.cc)
target_include_directories(kinesis_web_gtest SYSTEM PUBLIC ${KINESIS_GTEST_SOURCE}/include
                           PRIVATE ${KINESIS_GTEST_SOURCE})
target_compile_definitions(kinesis_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
add_library(kinesis_web_gtest_main INTERFACE)
target_sources(kinesis_web_gtest_main INTERFACE ${CMAKE_SOURCE_DIR}/tests/contract/web/main.cpp)
target_link_libraries(kinesis_web_gtest_main INTERFACE kinesis_web_gtest)
add_library(GTest::gtest_main ALIAS kinesis_web_gtest_main)

# The SDL core with the browser host (os_web) over our GL layer on WebGL; no test backend.
set(KINESIS_OS_ROOMS common sound kgl sdl web)
set(KINESIS_KGL_ES webgl)
set(KINESIS_DATA_FILE data_file_posix.cpp)

set(KINESIS_REAL_BACKEND web)
set(KINESIS_CONTRACTS web)
set(KINESIS_STAND_IN FALSE)
set(KINESIS_TEST_DATA_DIR ${KINESIS_WEB_DATA_DIR})
set(KINESIS_TEST_OPTIONS "")
# Every other suite runs natively; in this tree they are not built.
file(GLOB_RECURSE KINESIS_TESTS_NOT_HERE RELATIVE ${CMAKE_SOURCE_DIR}/tests
     ${CMAKE_SOURCE_DIR}/tests/*.cpp)
set(KINESIS_PARTS tests/contract)

# No CTest here: the contract page runs in the browser (tests/web/run.sh).
function(kinesis_discover target)
endfunction()

# What the game's page and the contract's page link alike, with each one's own options.
function(kinesis_web_page target)
  # The static data starts above the first 64 KiB, which Windows never maps: a name below
  # that is an atom or a resource number (MAKEINTRESOURCE), never a string.
  target_link_options(${target} PRIVATE -sGLOBAL_BASE=65536 ${ARGN}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFULL_ES2=0
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    --preload-file ${KINESIS_WEB_DATA_DIR}@/veri
    # It also brings in the runtime's $autoResumeAudioContext and $dynCall that SDL's audio
    # needs (the usual -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE does not survive make's quoting).
    --js-library ${CMAKE_SOURCE_DIR}/src/os/web/web_page.js)
  # The data package is written at link time: a changed picture or mesh relinks the page.
  file(GLOB_RECURSE data_files ${KINESIS_WEB_DATA_DIR}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/src/os/web/web_page.js ${data_files})
endfunction()

macro(kinesis_platform_rules)
  # Our GL layer never waits, and a vertex passes through it thousands of times a frame: it
  # is left out of ASYNCIFY's instrumentation (which its indirect calls would bring in).
  set(game_options -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sINVOKE_RUN=0
      "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]"
      -sASYNCIFY_REMOVE=@${CMAKE_SOURCE_DIR}/cmake/web_asyncify_remove.txt)
  set_target_properties(kinesis PROPERTIES SUFFIX ".js")
  target_sources(kinesis PRIVATE ${CMAKE_SOURCE_DIR}/src/os/web/web_no_test_clock.cpp)
  kinesis_web_page(kinesis ${game_options})

  # The game's test page: the same game with the page's test clock (?clock=MS), as
  # page-test/kinesis.js, .wasm and .data; scripts/build-web gives it the player's page.
  # Linked at -O1, as the contract page.
  add_executable(kinesis_test ${KINESIS_ENTRY} ${CMAKE_SOURCE_DIR}/src/os/web/web_test_clock.cpp)
  target_include_directories(kinesis_test PRIVATE ${CMAKE_SOURCE_DIR}/src/os)
  target_link_libraries(kinesis_test PRIVATE ${KINESIS_GAME})
  set_target_properties(kinesis_test PROPERTIES SUFFIX ".js" OUTPUT_NAME kinesis OS_BACKEND os_web
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page-test)
  kinesis_web_page(kinesis_test -O1 ${game_options})
  set_property(TARGET kinesis kinesis_test APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/cmake/web_asyncify_remove.txt)

  # The contract page: contract/contract_web.js beside its contract.html. It runs on load;
  # the cases wait (ASYNCIFY) while the browser delivers their events. Linked at -O1: the
  # objects are optimised as the game's, and the -O3 link of an ASYNCIFY build takes five
  # times as long for a page that runs for seconds.
  set(contract_dir ${CMAKE_BINARY_DIR}/contract)
  set_target_properties(contract_web PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${contract_dir})
  target_sources(contract_web PRIVATE ${CMAKE_SOURCE_DIR}/src/os/web/web_test_clock.cpp)
  kinesis_web_page(contract_web -O1 -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576)
  configure_file(${CMAKE_SOURCE_DIR}/tests/contract/web/contract.html
                 ${contract_dir}/contract.html COPYONLY)
endmacro()
