# Shared build helpers. A module folder's CMakeLists.txt calls
#   ringline_library(engine_core DEPS ...)
# and gets every .cpp of its folder compiled into one library.

set(RINGLINE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
set(RINGLINE_RESOURCES_DIR ${RINGLINE_ROOT}/resources)

# The platform the game's own program is built for (VaroBuildConfig::BUILD_PLATFORM): the desktop
# build by default, the web platform under emscripten. Tools and tests are built for the store build
# the publishing record describes, so they exercise the store's paths.
if(EMSCRIPTEN)
  set(RINGLINE_GAME_PLATFORM_DEFAULT HTML5_WebGL)
else()
  set(RINGLINE_GAME_PLATFORM_DEFAULT Linux_Desktop)
endif()
set(RINGLINE_GAME_BUILD_PLATFORM ${RINGLINE_GAME_PLATFORM_DEFAULT} CACHE STRING
    "VaroPlatformTarget member the ringline program is built for")
set(RINGLINE_STORE_BUILD_PLATFORM STORE_PLATFORM)

# ringline_build_platform(TARGET PLATFORM): defines VaroBuildConfig::BUILD_PLATFORM in the program
# TARGET as the VaroPlatformTarget member PLATFORM (or STORE_PLATFORM). Every program that reads the
# build platform needs exactly one; a program without one fails to link.
function(ringline_build_platform target platform)
  if(platform STREQUAL "STORE_PLATFORM")
    set(RINGLINE_BUILD_PLATFORM_VALUE "VaroBuildConfig::STORE_PLATFORM")
  else()
    set(RINGLINE_BUILD_PLATFORM_VALUE "VaroPlatformTarget::${platform}")
  endif()
  set(source ${CMAKE_BINARY_DIR}/generated/buildplatform/${platform}.cpp)
  configure_file(${RINGLINE_ROOT}/services/buildconfig/BuildPlatform.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${RINGLINE_ROOT})
endfunction()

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
  if(NOT srcs AND NOT ARG_SOURCES)
    message(WARNING "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${RINGLINE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC RINGLINE_RESOURCES_DIR="${RINGLINE_RESOURCES_DIR}")
  ringline_warnings(${name})
endfunction()

# ringline_test(NAME DEPS libs... [BUILD_PLATFORM member]): one GoogleTest program from the .cpp files
# of the calling folder; each test case is its own CTest entry. Built for the store platform unless
# BUILD_PLATFORM says otherwise.
function(ringline_test name)
  cmake_parse_arguments(ARG "" "BUILD_PLATFORM" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs AND NOT ARG_SOURCES)
    message(WARNING "${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT ARG_BUILD_PLATFORM)
    set(ARG_BUILD_PLATFORM ${RINGLINE_STORE_BUILD_PLATFORM})
  endif()
  ringline_build_platform(${name} ${ARG_BUILD_PLATFORM})
  ringline_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;RINGLINE_LOG_QUIET=1")
endfunction()

function(ringline_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs AND NOT ARG_SOURCES)
    message(WARNING "${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  ringline_build_platform(${name} ${RINGLINE_STORE_BUILD_PLATFORM})
  ringline_warnings(${name})
endfunction()
