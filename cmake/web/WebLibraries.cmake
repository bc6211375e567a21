# Included right after project() in the web build (CMAKE_PROJECT_INCLUDE): compiles the libraries that
# have no emscripten port (Bullet, Dear ImGui, stb) from the sources scripts/fetch-web-sources.sh
# unpacked, points the project's find calls at them, and at the end of configuration turns the
# ringline program into the page's script, wasm and data package.
if(NOT EMSCRIPTEN)
  return()
endif()

set(RINGLINE_WEB_SRC ${CMAKE_SOURCE_DIR}/build/web-src CACHE PATH "Unpacked Debian sources for the web build")
foreach(pkg bullet imgui)
  if(NOT EXISTS ${RINGLINE_WEB_SRC}/${pkg})
    message(FATAL_ERROR "web build: ${RINGLINE_WEB_SRC}/${pkg} is missing; run scripts/setup.sh --web")
  endif()
endforeach()

# Header-only host libraries, without the rest of the host's /usr/include (its libc would clash).
set(RINGLINE_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${RINGLINE_WEB_HOST_INCLUDE})
foreach(entry glm nlohmann stb tiny_gltf.h)
  if(NOT EXISTS ${RINGLINE_WEB_HOST_INCLUDE}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${RINGLINE_WEB_HOST_INCLUDE}/${entry} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${RINGLINE_WEB_HOST_INCLUDE})

# Headers the web toolchain lacks or has in a form the code cannot use: AL/alext.h, and EGL's native
# display type, an int there and a pointer everywhere else (both are 32 bits in wasm).
set(compat_include ${CMAKE_BINARY_DIR}/compat-include)
file(READ ${EMSCRIPTEN_SYSROOT}/include/EGL/eglplatform.h egl_platform)
string(REPLACE "typedef int EGLNativeDisplayType;" "typedef void* EGLNativeDisplayType;" egl_platform "${egl_platform}")
file(WRITE ${compat_include}/EGL/eglplatform.h "${egl_platform}")
include_directories(SYSTEM ${compat_include} ${CMAKE_CURRENT_LIST_DIR}/compat)

# stb: the implementations the host's libstb carries.
file(WRITE ${CMAKE_BINARY_DIR}/web-stb.c
  "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#define STB_TRUETYPE_IMPLEMENTATION\n"
  "#include <stb_image.h>\n#include <stb_image_write.h>\n#include <stb_truetype.h>\n")
add_library(ringline_web_stb STATIC ${CMAKE_BINARY_DIR}/web-stb.c)
target_include_directories(ringline_web_stb PRIVATE ${RINGLINE_WEB_HOST_INCLUDE}/stb)
set(STB_INCLUDE_DIR ${RINGLINE_WEB_HOST_INCLUDE}/stb CACHE PATH "" FORCE)
set(MODEL_STB_INCLUDE_DIR ${RINGLINE_WEB_HOST_INCLUDE}/stb CACHE PATH "" FORCE)
set(STB_LIBRARY ringline_web_stb CACHE STRING "" FORCE)
set(MODEL_STB_LIBRARY ringline_web_stb CACHE STRING "" FORCE)
set(TINYGLTF_INCLUDE_DIR ${RINGLINE_WEB_HOST_INCLUDE} CACHE PATH "" FORCE)

# Dear ImGui with its WebGL 2 (GLES 3) back end.
set(imgui_dir ${RINGLINE_WEB_SRC}/imgui)
add_library(ringline_web_imgui STATIC
  ${imgui_dir}/imgui.cpp ${imgui_dir}/imgui_draw.cpp ${imgui_dir}/imgui_tables.cpp
  ${imgui_dir}/imgui_widgets.cpp ${imgui_dir}/backends/imgui_impl_opengl3.cpp)
target_include_directories(ringline_web_imgui PUBLIC ${imgui_dir})
set_target_properties(ringline_web_imgui PROPERTIES CXX_STANDARD 20)
set(IMGUI_INCLUDE_DIR ${imgui_dir} CACHE PATH "" FORCE)
set(IMGUI_LIBRARY ringline_web_imgui CACHE STRING "" FORCE)

# Bullet: one unity source per library, as its own build offers them.
set(bullet_dir ${RINGLINE_WEB_SRC}/bullet/src)
add_library(ringline_web_bullet STATIC
  ${bullet_dir}/btBulletDynamicsAll.cpp ${bullet_dir}/btBulletCollisionAll.cpp ${bullet_dir}/btLinearMathAll.cpp)
target_include_directories(ringline_web_bullet SYSTEM PUBLIC ${bullet_dir})
target_compile_options(ringline_web_bullet PRIVATE -w)
set_target_properties(ringline_web_bullet PROPERTIES CXX_STANDARD 20)
# engine/physics asks pkg-config for bullet: give it a description of the wasm library, whose
# library lookup is answered in advance with the target above.
set(pc_dir ${CMAKE_BINARY_DIR}/pkgconfig)
file(WRITE ${pc_dir}/bullet.pc
  "Name: bullet\nDescription: Bullet compiled to wasm\nVersion: 3.24\n"
  "Cflags: -I${bullet_dir}\nLibs: -lringline_web_bullet\n")
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dir})
set(ENV{PKG_CONFIG_PATH} "")
set(pkgcfg_lib_BULLET_ringline_web_bullet ringline_web_bullet CACHE STRING "" FORCE)

include(${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ringline_web_page)
