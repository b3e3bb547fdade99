# The web page's files around pahpad.html, made at packaging time in the build folder; the
# committed assets stay those the desktop reads.
#   packed/            the web copy of the assets (web/stage_assets.py), packed into pahpad.data
#   video/...          the films, served beside the page and fetched when they play; films.json
#   icon-192/512.png   the app icons, drawn from the logo (tools/web_icons)
#   manifest.webmanifest, sw.js
#                      the installable app and its service worker, whose cache is named after a
#                      digest of this build's files (web/make_offline.py, after every link)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(pahpad_web_page target)
  set(out ${CMAKE_BINARY_DIR})
  set(web ${PROJECT_SOURCE_DIR}/web)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set(packed_stamp ${out}/packed.stamp)
  add_custom_command(OUTPUT ${packed_stamp}
    COMMAND ${Python3_EXECUTABLE} ${web}/stage_assets.py ${PROJECT_SOURCE_DIR}/assets ${out}/packed ${out}
    COMMAND ${CMAKE_COMMAND} -E touch ${packed_stamp}
    DEPENDS ${assets} ${web}/stage_assets.py
    COMMENT "Making the web copy of the assets")
  set(icon_tool ${PROJECT_SOURCE_DIR}/tools/web_icons/make_web_icons.py)
  set(icons ${out}/icon-192.png ${out}/icon-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${Python3_EXECUTABLE} ${icon_tool} ${out}
    DEPENDS ${icon_tool} ${PROJECT_SOURCE_DIR}/tools/loading/make_loading_art.py
    COMMENT "Drawing the web app's icons")
  add_custom_target(${target}_page_files DEPENDS ${packed_stamp} ${icons})
  add_dependencies(${target} ${target}_page_files)

  set(page_sources ${web}/shell.html ${web}/sw.js ${web}/manifest.webmanifest ${web}/make_offline.py)
  # The packed copy is read at link time, and every file the worker keeps goes into the build id
  # written after the link: a change to any of them links the page again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_sources} ${packed_stamp} ${icons})
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--preload-file ${out}/packed@/assets")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${web}/make_offline.py ${web} ${out}
    COMMENT "Writing the web app's manifest and service worker")
endfunction()
