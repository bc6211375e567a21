# ringline_web_page(): run at the end of the web configuration; sets each library's optimisation
# level and makes the ringline program the page: ringline.js + ringline.wasm + ringline.data, the
# shell web/index.html, and compressed copies of all four (target ringline_web).

set(RINGLINE_WEB_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Page link settings, chosen by measurement (README, "Web build").
set(RINGLINE_WEB_LINK_FLAGS
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sMALLOC=emmalloc -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ENV,FS)

# Every library is compiled for size (-Oz) except these, compiled for speed (-O2): the start's own
# work (building the landscape, the track and the physics' terrain, painting the sprites and the
# driving desk, synthesising the sounds) and the scene's vector maths. At -Oz the small vector
# operators stay calls, which makes that work about twice as slow. The renderer, the menus and the
# rest gained nothing measurable at -O2 and stay small. The web preset leaves the level to this list.
if(NOT DEFINED RINGLINE_WEB_SPEED_TARGETS)
  set(RINGLINE_WEB_SPEED_TARGETS content_world content_track content_railway content_hud engine_terrain
      engine_physics engine_ui engine_audio engine_core game_locomotive ringline_web_bullet)
endif()

# Every target defined in dir and below it.
function(ringline_web_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    ringline_web_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(ringline_web_page)
  if(NOT TARGET ringline)
    return()
  endif()
  ringline_web_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      if(t IN_LIST RINGLINE_WEB_SPEED_TARGETS)
        target_compile_options(${t} PRIVATE -O2)
      else()
        target_compile_options(${t} PRIVATE -Oz)
      endif()
    endif()
  endforeach()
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
  # The page (ringline_web): the shell, and every file of it also brotli- and gzip-compressed.
  find_program(BROTLI brotli REQUIRED)
  find_program(GZIP gzip REQUIRED)
  set(packed)
  foreach(name index.html ringline.js ringline.wasm ringline.data)
    list(APPEND packed ${bin}/${name}.br ${bin}/${name}.gz)
  endforeach()
  add_custom_command(OUTPUT ${bin}/index.html ${packed}
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web/index.html -DBIN=${bin} -DBROTLI=${BROTLI}
            -DGZIP=${GZIP} -P ${RINGLINE_WEB_CMAKE_DIR}/WebPackPage.cmake
    DEPENDS ringline ${CMAKE_SOURCE_DIR}/web/index.html ${RINGLINE_WEB_CMAKE_DIR}/WebPackPage.cmake VERBATIM)
  add_custom_target(ringline_web ALL DEPENDS ${bin}/index.html ${packed})
endfunction()
