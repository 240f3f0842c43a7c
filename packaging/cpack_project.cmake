# Read by cpack before it packs: the package's file times are the last commit's, so that two
# builds of one commit give the same .deb (CPack takes them from SOURCE_DATE_EPOCH).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "@CMAKE_SOURCE_DIR@" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result
                  ERROR_QUIET)
  if(result EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  else()
    message(WARNING "no SOURCE_DATE_EPOCH and no git history: the package carries today's times")
  endif()
endif()
