# nlohmann-json is header only: the host's headers serve the web build as they are.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${RINGLINE_WEB_HOST_INCLUDE})
endif()
set(nlohmann_json_FOUND TRUE)
