# The browser build: the same engine compiled by emscripten into WebAssembly over the web
# back end (src/platform/web/), and the page that plays it: index.html, murov.js,
# murov.wasm and murov.data (the shipped levels, texture pack, sounds, music, episode and
# playthrough demo, packed by emscripten's file packager). scripts/web.sh configures it:
#   emcmake cmake -S . -B build-web -DMUROV_WEB_PREFIX=build-web/libzip \
#                 -DMUROV_WEB_CONTENT=build
# MUROV_WEB_PREFIX holds zlib and libzip built with emcc (scripts/web.sh makes them from
# Debian's source packages); MUROV_WEB_CONTENT is a native build directory whose assets/
# and episodes/ the native tools made. No test or benchmark builds here: the browser
# checks (tests/web/) run the page against the native build.

set(MUROV_WEB_PREFIX "" CACHE PATH "zlib and libzip built with emcc (scripts/web.sh makes them)")
set(MUROV_WEB_CONTENT "" CACHE PATH "A native build directory holding assets/ and episodes/")
if(NOT MUROV_WEB_PREFIX OR NOT EXISTS ${MUROV_WEB_PREFIX}/lib/libzip.a)
  message(FATAL_ERROR "the browser build needs libzip and zlib built with emcc in "
          "-DMUROV_WEB_PREFIX (bash scripts/web.sh makes them)")
endif()
if(NOT MUROV_WEB_CONTENT OR NOT EXISTS ${MUROV_WEB_CONTENT}/assets/map.dat OR
   NOT EXISTS ${MUROV_WEB_CONTENT}/episodes/station.zip)
  message(FATAL_ERROR "the browser build packs the shipped content of a native build: "
          "-DMUROV_WEB_CONTENT names its directory (bash scripts/web.sh builds it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${MUROV_WEB_PREFIX})
set(ZLIB_ROOT ${MUROV_WEB_PREFIX})
set(MUROV_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(MUROV_BENCHMARKS OFF CACHE BOOL "Build the benchmarks" FORCE)

set(MUROV_WEB_SOURCE ${PROJECT_SOURCE_DIR}/src/platform/web)

# murov_web_page(TARGET): links TARGET as the page's program and puts the page beside it.
function(murov_web_page target)
  set(content ${MUROV_WEB_CONTENT})
  set(library ${MUROV_WEB_SOURCE}/murov_web_library.js)
  set(page_setup ${MUROV_WEB_SOURCE}/murov_web_page.js)
  target_link_options(${target} PRIVATE
    # The engine's loop stays a loop: its 1 ms wait unwinds to the browser and comes back.
    # Only direct calls lead to the wait, so calls through pointers need no instrumenting.
    -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_IMPORTS=['murov_web_sleep']"
    -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    # The page starts main itself and learns its exit code from the promise ccall gives.
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall','allocateUTF8']"
    "SHELL:--js-library ${library}" "SHELL:--pre-js ${page_setup}"
    "SHELL:--preload-file ${content}/assets@/assets"
    "SHELL:--preload-file ${content}/episodes@/episodes"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content/demos/playthrough.demo@/demos/playthrough.demo")
  # The data package follows the content: relinked when a shipped file changes.
  file(GLOB_RECURSE shipped CONFIGURE_DEPENDS ${content}/assets/* ${content}/episodes/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${library} ${page_setup}
               ${shipped} ${PROJECT_SOURCE_DIR}/content/demos/playthrough.demo)
  configure_file(${MUROV_WEB_SOURCE}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endfunction()
