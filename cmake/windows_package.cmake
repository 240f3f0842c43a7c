# What the Windows build adds for a player: the exe's icon (rendered here from the SVG) and
# manifest, both embedded through src/os/win/kinesis.rc, and the checks under Wine of the
# zip's exe and of the installer that scripts/build-windows writes beside the zip
# (packaging/windows/pack).
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
if(NOT RSVG_CONVERT OR NOT ICOTOOL)
  message(FATAL_ERROR "rsvg-convert (librsvg2-bin) and icotool (icoutils) make the exe's icon; "
                      "scripts/install-deps installs them")
endif()

set(KINESIS_RES_DIR ${CMAKE_BINARY_DIR}/resources)
set(ico_pngs)
set(ico_args)
foreach(size 16 32 48 256)
  set(png ${KINESIS_RES_DIR}/kinesis-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KINESIS_RES_DIR}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png}
            ${CMAKE_SOURCE_DIR}/packaging/kinesis.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/kinesis.svg
    VERBATIM)
  list(APPEND ico_pngs ${png})
  # The 256 px image is stored as PNG, as Windows expects; the small ones as bitmaps.
  if(size EQUAL 256)
    list(APPEND ico_args --raw=${png})
  else()
    list(APPEND ico_args ${png})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${KINESIS_RES_DIR}/kinesis.ico
  COMMAND ${ICOTOOL} --create --output=${KINESIS_RES_DIR}/kinesis.ico ${ico_args}
  DEPENDS ${ico_pngs}
  COMMENT "Making the exe's icon"
  VERBATIM)

target_sources(kinesis PRIVATE ${KINESIS_RES_DIR}/kinesis.ico)
set_source_files_properties(${KINESIS_ENTRY_win32} PROPERTIES OBJECT_DEPENDS
  "${KINESIS_RES_DIR}/kinesis.ico;${CMAKE_SOURCE_DIR}/src/os/win/kinesis.manifest")
# windres looks up the files the .rc names in its include directories.
target_include_directories(kinesis PRIVATE ${KINESIS_RES_DIR} ${CMAKE_SOURCE_DIR}/src/os/win)

# The resources of the zip's exe, read with wrestool; and the installer under Wine, on an
# Xvfb of its own after the session's end, like the other tests of the zip's game.
add_test(NAME win32.resources COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/resources.sh)
set_tests_properties(win32.resources PROPERTIES TIMEOUT 120
  ENVIRONMENT "KINESIS_WIN_DIR=${KINESIS_WIN_DIR};KINESIS_SOURCE_DIR=${CMAKE_SOURCE_DIR};${KINESIS_TEST_ENV}")
add_test(NAME e2e_win32_installer COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/installer.sh)
# It installs into the prefix the other tests of the zip's game use: it takes the prefix's lock.
set_tests_properties(e2e_win32_installer PROPERTIES DEPENDS win32.wine_session_stop TIMEOUT 900
  RESOURCE_LOCK wine_prefix
  ENVIRONMENT "KINESIS_WIN_DIR=${KINESIS_WIN_DIR};KINESIS_SOURCE_DIR=${CMAKE_SOURCE_DIR};${KINESIS_TEST_ENV}")

# A shortcut read as Explorer reads it, for the installer's test.
add_executable(lnktool ${CMAKE_SOURCE_DIR}/tests/win/lnktool.cpp)
target_link_libraries(lnktool PRIVATE ole32 uuid)
