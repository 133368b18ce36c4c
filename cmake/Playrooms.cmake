# Shared target settings for the project's own code.

# Warnings as errors for our code; third-party headers come in as SYSTEM includes.
function(playrooms_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # -Woverloaded-virtual: clang and GCC 13 warn on it within -Wall already; GCC 12 only when asked.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Woverloaded-virtual)
  if(PLAYROOMS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12's optimiser reports overlaps inside std::string that cannot happen (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Code outside engine/ sees the engine through engine/include only: its own folders (game/,
# services/, app/, tests/) are reached through a folder of links, so no path leads it into an
# engine module's internal headers (engine/<module>/*.h). Engine modules and test programs also
# get the source root privately.
set(PLAYROOMS_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include-roots)
file(MAKE_DIRECTORY ${PLAYROOMS_INCLUDE_ROOTS})
foreach(dir game services app tests)
  if(NOT EXISTS ${PLAYROOMS_INCLUDE_ROOTS}/${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${PLAYROOMS_INCLUDE_ROOTS}/${dir} SYMBOLIC)
  endif()
endforeach()

# A library of one engine module, game subsystem or service: static, or shared where
# PLAYROOMS_SHARED_LIBS is on (the dev builds, so that each test program links the game instead of
# carrying its own copy of it). Shared libraries are listed in PLAYROOMS_LIBRARIES for installing.
# STATIC keeps a library static always: test support links GoogleTest, which must stay one copy.
# Usage: playrooms_library(name [STATIC] SOURCES ... DEPS ...)
function(playrooms_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;DEPS" ${ARGN})
  if(PLAYROOMS_SHARED_LIBS AND NOT ARG_STATIC)
    add_library(${name} SHARED ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY PLAYROOMS_LIBRARIES ${name})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  playrooms_options(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine/include ${PLAYROOMS_INCLUDE_ROOTS})
  file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(where MATCHES "^engine/")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# A GoogleTest executable; its tests are discovered when CTest runs.
# Usage: playrooms_test(name SOURCES ... DEPS ...)
function(playrooms_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  playrooms_options(${name})
  # Engine tests may reach the module internals they test.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock test_main)
  # Semicolons separate list items here, so the three variables are escaped to stay one list.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "PLAYROOMS_CONTENT=${PROJECT_SOURCE_DIR}/content\;PLAYROOMS_SOURCE=${PROJECT_SOURCE_DIR}\;PLAYROOMS_BINARY=${PROJECT_BINARY_DIR}")
endfunction()

# A Google Benchmark program (built with the project, run by hand or by scripts/bench).
function(playrooms_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/bench/BenchRuntime.cpp)
  playrooms_options(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Uses only the headers (include directories and definitions) of imported library targets: the
# libraries themselves are opened at run time (engine/platform/DynamicLibrary.h), so they are not
# linked and a program that never needs them never loads them.
# Usage: playrooms_headers_of(target imported-target...)
function(playrooms_headers_of target)
  foreach(lib ${ARGN})
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
endfunction()
