# Writes OUT with the project version and the git description of SOURCE_DIR, rewriting it only when
# either changed, so a build after a new commit recompiles only what includes it.
# Usage: cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P WriteVersion.cmake
set(describe "unknown")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --always --dirty --tags
    OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0 AND NOT out STREQUAL "")
    set(describe "${out}")
  endif()
endif()
set(text "#pragma once\n// Made at build time by cmake/WriteVersion.cmake.\n#define PLAYROOMS_VERSION \"${VERSION}\"\n#define PLAYROOMS_GIT_DESCRIBE \"${describe}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
