# Fails when game_session links a service library other than the build constants, or when the
# constants link anything at all.
foreach(lib ${SESSION})
  if(lib MATCHES "^services_" AND NOT lib STREQUAL "services_buildconfig")
    message(FATAL_ERROR "game_session links ${lib}; it may read only services_buildconfig")
  endif()
endforeach()
if(BUILDCONFIG AND NOT BUILDCONFIG MATCHES "NOTFOUND$")
  message(FATAL_ERROR "services_buildconfig links ${BUILDCONFIG}; it must stay a leaf")
endif()
message(STATUS "game_session: ${SESSION}")
