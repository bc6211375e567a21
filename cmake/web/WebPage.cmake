# ringline_web_page(): run at the end of the web configuration; makes the ringline program the page's
# ringline.js + ringline.wasm + ringline.data next to the page shell web/index.html.

# Page link settings, chosen by measurement (README, "Web build").
set(RINGLINE_WEB_LINK_FLAGS
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sMALLOC=emmalloc -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ENV,FS)

function(ringline_web_page)
  if(NOT TARGET ringline)
    return()
  endif()
  get_target_property(bin ringline RUNTIME_OUTPUT_DIRECTORY)
  # The font cut to the characters the game draws (Latin-1 and the few symbols its texts use),
  # installed where the engine looks for the full one.
  set(font_full /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(font_cut ${CMAKE_BINARY_DIR}/web-data/DejaVuSans.ttf)
  find_program(PYFTSUBSET pyftsubset REQUIRED)
  add_custom_command(OUTPUT ${font_cut}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-data
    COMMAND ${PYFTSUBSET} ${font_full} --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC,U+2190-2193,U+25B2,U+25BC
            --layout-features= --no-hinting --desubroutinize --output-file=${font_cut}
    DEPENDS ${font_full} VERBATIM)
  add_custom_target(ringline_web_font DEPENDS ${font_cut})
  add_dependencies(ringline ringline_web_font)

  file(GLOB_RECURSE data CONFIGURE_DEPENDS ${RINGLINE_RESOURCES_DIR}/*)
  # Data sits at the same paths as in a native build, so the engine finds it unchanged.
  get_filename_component(res_dir ${RINGLINE_RESOURCES_DIR} ABSOLUTE)
  target_link_options(ringline PRIVATE ${RINGLINE_WEB_LINK_FLAGS}
    "SHELL:--preload-file ${res_dir}@${RINGLINE_RESOURCES_DIR}"
    "SHELL:--preload-file ${font_cut}@${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf")
  set_target_properties(ringline PROPERTIES SUFFIX ".js" LINK_DEPENDS "${data};${font_cut}")
  add_custom_command(OUTPUT ${bin}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${bin}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html VERBATIM)
  add_custom_target(ringline_web_shell DEPENDS ${bin}/index.html)
  add_dependencies(ringline ringline_web_shell)
endfunction()
