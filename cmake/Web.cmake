# The browser build (configured with emcmake; see scripts/web.sh). The
# libraries the native build finds on the system come from here instead:
# Bullet and SDL2 built for WebAssembly by scripts/web-deps.sh from Debian's
# sources, the header-only glm, nlohmann-json and stb from the system's
# include folder (linked in one by one, never the whole folder), and GL from
# the browser. What the page packs (QR_WEB_PACK: content/, generated/ and
# font/, put together by scripts/web.sh from the shipped content and what the
# native build generates) is only what the game reads.
if(DEFINED ENV{QR_WEB_DEPS})
  set(qr_web_deps_default "$ENV{QR_WEB_DEPS}")
else()
  set(qr_web_deps_default "${CMAKE_SOURCE_DIR}/build/web-deps")
endif()
set(QR_WEB_DEPS "${qr_web_deps_default}" CACHE PATH "WebAssembly libraries' folder (scripts/web-deps.sh)")
set(QR_WEB_PACK "${CMAKE_SOURCE_DIR}/build/web/pack" CACHE PATH "the content the page packs (scripts/web.sh)")
set(qr_web_prefix "${QR_WEB_DEPS}/prefix")
if(NOT EXISTS "${qr_web_prefix}/lib/libSDL2.a" OR NOT EXISTS "${qr_web_prefix}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${qr_web_prefix}: run scripts/web-deps.sh first")
endif()

# In the page: the shipped content under /content, the generated under /generated.
set(QR_CONTENT_DIR "/content")
set(QR_GENERATED_CONTENT_DIR "/generated")

set(qr_web_include "${CMAKE_BINARY_DIR}/web-include")
foreach(lib glm nlohmann stb)
  if(NOT EXISTS "${qr_web_include}/${lib}")
    file(MAKE_DIRECTORY "${qr_web_include}")
    file(CREATE_LINK "/usr/include/${lib}" "${qr_web_include}/${lib}" SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${qr_web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${qr_web_include}")
add_library(Threads::Threads INTERFACE IMPORTED)

# stb: the native build links Debian's libstb, which holds the implementations;
# here they are compiled from the same headers.
file(WRITE "${CMAKE_BINARY_DIR}/web-stb.c"
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
     "#include <stb_vorbis.h>\n")  # its code unless STB_VORBIS_HEADER_ONLY
enable_language(C)
add_library(qr_web_stb STATIC "${CMAKE_BINARY_DIR}/web-stb.c")
target_include_directories(qr_web_stb PUBLIC "${qr_web_include}/stb")
add_library(PkgConfig::STB ALIAS qr_web_stb)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${qr_web_prefix}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${qr_web_prefix}/lib/libBulletDynamics.a"
                      "${qr_web_prefix}/lib/libBulletCollision.a" "${qr_web_prefix}/lib/libLinearMath.a")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE "${qr_web_prefix}/include" "${qr_web_prefix}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${qr_web_prefix}/lib/libSDL2.a")

# GL ES 3 comes with the browser (engine/render/GlApi.h).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

# The browser toolchain's C++ library has coroutines only as the Coroutines TS
# (<experimental/coroutine>, engine/core/Routine.h), and its compiler notes on
# every coroutine that the TS is deprecated. There is nothing to change in the
# game's code for that: the notice alone is turned off, every other warning
# stays (and fails the build, scripts/web.sh builds with QR_WERROR).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# How the game's code and the link are optimised (scripts/web.sh --opt=):
# bench/web.sh measures the download and the frame rate of each.
set(QR_WEB_OPT "-O3" CACHE STRING "browser build optimisation: -O2, -O3, -Os or -Oz")
if(NOT QR_WEB_OPT MATCHES "^-O[23sz]$")
  message(FATAL_ERROR "QR_WEB_OPT wants -O2, -O3, -Os or -Oz, not '${QR_WEB_OPT}'")
endif()
set(CMAKE_CXX_FLAGS_RELEASE "${QR_WEB_OPT} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${QR_WEB_OPT} -DNDEBUG")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
