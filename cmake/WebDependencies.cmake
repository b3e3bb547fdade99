# The web build's libraries: SDL2, Bullet, FreeType and yaml-cpp built with Emscripten from their
# Debian sources by scripts/web-deps into PAHPAD_WEB_PREFIX, GLM and stb copied there. WebGL 2 is
# the GL ES 3 the renderer speaks; the browser decodes video and libcrypto is not needed.
set(PAHPAD_WEB_PREFIX "$ENV{HOME}/.cache/pahpad-web/prefix" CACHE PATH "Prefix of the web build's libraries")
if(NOT EXISTS "${PAHPAD_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "No web libraries under ${PAHPAD_WEB_PREFIX}: run scripts/web-deps first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${PAHPAD_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${PAHPAD_WEB_PREFIX}")

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${PAHPAD_WEB_PREFIX}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${PAHPAD_WEB_PREFIX}/lib/libSDL2.a")

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${PAHPAD_WEB_PREFIX}/include")

add_library(yaml-cpp INTERFACE IMPORTED)
target_include_directories(yaml-cpp SYSTEM INTERFACE "${PAHPAD_WEB_PREFIX}/include")
target_link_libraries(yaml-cpp INTERFACE "${PAHPAD_WEB_PREFIX}/lib/libyaml-cpp.a")

add_library(Freetype::Freetype INTERFACE IMPORTED)
target_include_directories(Freetype::Freetype SYSTEM INTERFACE "${PAHPAD_WEB_PREFIX}/include/freetype2")
target_link_libraries(Freetype::Freetype INTERFACE "${PAHPAD_WEB_PREFIX}/lib/libfreetype.a")

add_library(bullet INTERFACE)
target_include_directories(bullet SYSTEM INTERFACE "${PAHPAD_WEB_PREFIX}/include/bullet")
target_link_libraries(bullet INTERFACE "${PAHPAD_WEB_PREFIX}/lib/libBulletDynamics.a"
                      "${PAHPAD_WEB_PREFIX}/lib/libBulletCollision.a" "${PAHPAD_WEB_PREFIX}/lib/libLinearMath.a")

# WebGL 2 through Emscripten's GL ES 3 headers and library.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")

add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE "${PAHPAD_WEB_PREFIX}/include/stb")

# The digest and the video decoder have web implementations of their own (engine/platform,
# engine/video), so these two stand for nothing here.
add_library(OpenSSL::Crypto INTERFACE IMPORTED)
add_library(PkgConfig::FFMPEG INTERFACE IMPORTED)
