# Fails when a source under SOURCE_DIR/src includes a header of a layer it does not build on,
# when a game layer includes a backend's own headers (SDL, EGL, src/os's rooms, fake), or
# when a room of src/os includes one of another room it does not build on.
#   cmake -DSOURCE_DIR=<tree> -DTABLE=<layers.cmake> [-DSTAMP=<file>] -P check_layers.cmake
# TABLE sets LAYERS (every folder of src/ that is a layer) and SEES_<layer> (the folders
# that layer may include, itself among them), ROOMS (the folders of src/os) and
# ROOM_SEES_<room> (the rooms it may include, itself among them).
cmake_minimum_required(VERSION 3.25)
include(${TABLE})
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(backend_headers "^(sdl|sound|fake|common|desktop|web|kgl|win)/|^(SDL|EGL)[^/]*[/.]|^fake_|^kgl")
set(faults "")
foreach(layer ${LAYERS})
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${layer}/*.h ${SOURCE_DIR}/src/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      set(named ${header})
      if(header MATCHES "(^|/)\\.\\.?/")
        # A path relative to the including file: the folder it lands in under src/.
        get_filename_component(dir ${file} DIRECTORY)
        get_filename_component(target "${dir}/${header}" ABSOLUTE)
        file(RELATIVE_PATH named ${SOURCE_DIR}/src ${target})
      endif()
      string(REGEX REPLACE "/.*$" "" folder "${named}")
      if(NOT named MATCHES "/")
        set(folder "")
      endif()
      if(folder IN_LIST LAYERS AND NOT folder IN_LIST SEES_${layer})
        string(APPEND faults "${shown}: includes ${header}, but ${layer}/ does not build on ${folder}/\n")
      elseif(NOT layer STREQUAL "os" AND header MATCHES "${backend_headers}")
        string(APPEND faults "${shown}: includes ${header}, a backend's own header\n")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(room ${ROOMS})
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/os/${room}/*.h ${SOURCE_DIR}/src/os/${room}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX REPLACE "/.*$" "" folder "${header}")
      if(header MATCHES "/" AND folder IN_LIST ROOMS AND NOT folder IN_LIST ROOM_SEES_${room})
        string(APPEND faults "${shown}: includes ${header}, but the ${room} room does not build on ${folder}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  # One line each, unwrapped, so that editors can jump to them.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "Includes against the layers (see above); the layers are set in CMakeLists.txt.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
