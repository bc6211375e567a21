# Toolchain for the web build: emscripten's own, plus the pieces the project's find_package calls need
# there (config files and find modules in cmake/web/) and the libc compat header forced into every
# source. The libraries that must be compiled to wasm are built by WebLibraries.cmake.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(RINGLINE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
list(PREPEND CMAKE_MODULE_PATH ${RINGLINE_WEB_DIR}/modules)
list(APPEND CMAKE_PREFIX_PATH ${RINGLINE_WEB_DIR}/config)
# Config files live outside the emscripten sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)

# Exceptions are caught by the code, so they must work; wasm exceptions are the smallest form that does.
set(RINGLINE_WEB_FLAGS "-fwasm-exceptions -include ${RINGLINE_WEB_DIR}/compat/WebLibcCompat.h")
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "${RINGLINE_WEB_FLAGS} -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
