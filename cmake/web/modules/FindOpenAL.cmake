# OpenAL is emscripten's built-in library on WebAudio.
set(OPENAL_FOUND TRUE)
set(OPENAL_LIBRARY "-lopenal" CACHE STRING "OpenAL for the web build")
set(OPENAL_INCLUDE_DIR "" CACHE PATH "emscripten's AL headers are on the default path")
