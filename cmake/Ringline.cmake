# Shared build helpers. A module folder's CMakeLists.txt calls
#   ringline_library(engine_core DEPS ...)
# and gets every .cpp of its folder compiled into one library.

set(RINGLINE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
set(RINGLINE_RESOURCES_DIR ${RINGLINE_ROOT}/resources)

function(ringline_add_module_dirs)
  foreach(top ${ARGN})
    file(GLOB children LIST_DIRECTORIES true ${RINGLINE_ROOT}/${top}/*)
    foreach(child ${children})
      if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
        add_subdirectory(${child})
      endif()
    endforeach()
  endforeach()
endfunction()

function(ringline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# ringline_library(NAME [DEPS libs...] [SOURCES extra...])
function(ringline_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${RINGLINE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC RINGLINE_RESOURCES_DIR="${RINGLINE_RESOURCES_DIR}")
  ringline_warnings(${name})
endfunction()

# ringline_test(NAME DEPS libs...): one GoogleTest program from the .cpp files
# of the calling folder; each test case is its own CTest entry.
function(ringline_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  ringline_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;RINGLINE_LOG_QUIET=1")
endfunction()

function(ringline_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  ringline_warnings(${name})
endfunction()
