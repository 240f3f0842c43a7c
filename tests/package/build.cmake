# Writes the Debian package with CPack from the build directory (the working directory),
# after removing an older one so that no later check looks at a stale package.
file(REMOVE ${DEB})
execute_process(COMMAND ${CPACK} -G DEB RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${result})")
endif()
if(NOT EXISTS ${DEB})
  message(FATAL_ERROR "cpack did not write ${DEB}")
endif()
message(STATUS "wrote ${DEB}")
