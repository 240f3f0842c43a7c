# Runs the include check on upward/, a tree with one fault of each kind beside allowed includes.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -DTABLE=${TABLE} -P ${CHECKER}
  RESULT_VARIABLE result ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes against the layers")
endif()

set(expected
  "src/game/scene.cpp: includes app/app.h, but game/ does not build on app/"
  "src/platform/gl_window.h: includes app/globals.h, but platform/ does not build on app/"
  "src/input/input_system.h: includes SDL.h, a backend's own header"
  "src/input/input_system.h: includes fake_control.h, a backend's own header"
  "src/assets/mesh.cpp: includes audio/sound_system.h, but assets/ does not build on audio/"
  "src/os/window.cpp: includes game/table.h, but os/ does not build on game/"
  "src/audio/sound_system.cpp: includes ../game/table.h, but audio/ does not build on game/"
  "src/os/sdl/sdl_window.cpp: includes desktop/desktop.h, but the sdl room does not build on desktop/")
foreach(line ${expected})
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "not reported: ${line}")
  endif()
endforeach()

# Nothing else: the allowed includes beside the faults stay unreported.
string(REGEX MATCHALL ": includes " reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "${count} faults reported, ${wanted} expected:\n${output}")
endif()
