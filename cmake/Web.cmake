# The browser build: the game's own sources compiled to WebAssembly against the libraries that
# scripts/web-deps builds from Debian's source packages, packed with the content, art, sounds and
# fonts that scripts/web stages. Made by `bash scripts/web`; the output is index.html, index.js,
# index.wasm and index.data in the build folder, with the page's manifest, worker and icons.

set(LINEFALL_WEB_DEPS "" CACHE PATH "The prefix of the libraries scripts/web-deps built")
set(LINEFALL_WEB_PACKAGE "" CACHE PATH "What the page packs: content/, assets/, fonts/ (scripts/web)")
if(NOT EXISTS "${LINEFALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "LINEFALL_WEB_DEPS must name the prefix of scripts/web-deps (bash scripts/web does it)")
endif()
if(NOT EXISTS "${LINEFALL_WEB_PACKAGE}/content/project.json")
  message(FATAL_ERROR "LINEFALL_WEB_PACKAGE must name the folder scripts/web stages")
endif()
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Where the game finds what it reads, in the page's file system.
set(LINEFALL_ASSET_DIR /assets)
set(LINEFALL_CONTENT_DIR /content)
set(LINEFALL_FONT /fonts/interface.ttf)
set(LINEFALL_FALLBACK_FONT /fonts/fallback.ttf)
set(LF_ENGINE_GENERATED "${CMAKE_BINARY_DIR}/generated/engine")
configure_file(platform/app/BuildInfo.h.in "${LF_ENGINE_GENERATED}/platform/app/BuildInfo.h" @ONLY)

# The browser's program is one target, so its include folder holds all three layers; the
# desktop build's libraries are what hold each layer to its own.
include(cmake/IncludeRoots.cmake)
lf_include_root(web platform game app)

# The JSON library is header-only: its folder alone, not the host's whole include folder.
find_path(LINEFALL_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/host-include")
file(CREATE_LINK "${LINEFALL_JSON_INCLUDE}/nlohmann" "${CMAKE_BINARY_DIR}/host-include/nlohmann" SYMBOLIC)

# The desktop's SQLite file and its libcurl client stay behind; the rest of the engine and the
# game are the same sources. The house adverts and the cloud services
# are the desktop's own.
file(GLOB_RECURSE LF_WEB_SOURCES CONFIGURE_DEPENDS platform/*.cpp game/*.cpp app/web/*.cpp
  app/sandbox/*.cpp)
list(FILTER LF_WEB_SOURCES EXCLUDE REGEX "/platform/net/Http\\.cpp$|/platform/store/SqliteFile\\.cpp$")
list(APPEND LF_WEB_SOURCES app/Game.cpp
  app/desktop/AdCloseButton.cpp app/desktop/DesktopAdSdk.cpp app/desktop/DesktopCapabilities.cpp
  app/desktop/DesktopCloudServices.cpp app/desktop/DesktopPermissions.cpp
  app/desktop/DrawnAdPresenter.cpp)

# Small over fast: the download is what a phone waits for, and a frame needs little of the engine.
set(LF_WEB_FLAGS -fwasm-exceptions -Oz -flto)
# Its C++ library has coroutines under their experimental name only (see platform/time/Routine.h).
set(LF_WEB_WARNINGS -Wno-deprecated-experimental-coroutine)
file(WRITE "${CMAKE_BINARY_DIR}/library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_executable(linefall ${LF_WEB_SOURCES})
set_target_properties(linefall PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_include_directories(linefall PRIVATE "${LF_ROOT_web}" "${LF_ENGINE_GENERATED}"
  "${CMAKE_BINARY_DIR}/host-include" "${LINEFALL_WEB_DEPS}/include" "${LINEFALL_WEB_DEPS}/include/SDL2")
target_compile_options(linefall PRIVATE ${LINEFALL_WARNINGS} ${LF_WEB_WARNINGS} ${LF_WEB_FLAGS})
# Libraries by path: a -l name makes emcc reach for a port of its own, which it would download.
foreach(lib SDL2_mixer SDL2_image SDL2_ttf freetype SDL2 box2d)
  target_link_libraries(linefall PRIVATE "${LINEFALL_WEB_DEPS}/lib/lib${lib}.a")
endforeach()
set(LF_WEB_EXPORTS _main _malloc _free _linefall_state _linefall_press_point _linefall_world_point _linefall_frame_work _linefall_time
  _linefall_back _linefall_visible _linefall_fixed_step
  _linefall_fetch_done _linefall_store_refused)
list(JOIN LF_WEB_EXPORTS "," LF_WEB_EXPORTS)
target_link_options(linefall PRIVATE ${LF_WEB_FLAGS}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMALLOC=emmalloc -sENVIRONMENT=web
  # What SDL's audio needs from the runtime (read from a file: the names begin with '$', which
  # the shell would expand); this emcc's HTML minifier fails at -O1 and above.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json" -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=${LF_WEB_EXPORTS}" -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  --shell-file "${CMAKE_SOURCE_DIR}/app/web/shell.html"
  --pre-js "${CMAKE_SOURCE_DIR}/app/web/page.js"
  --preload-file "${LINEFALL_WEB_PACKAGE}@/")
set_property(TARGET linefall APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/app/web/shell.html" "${CMAKE_SOURCE_DIR}/app/web/page.js"
  "${LINEFALL_WEB_PACKAGE}/.staged")

# The page's other files: its manifest and its icons (for the browser's tab, a home screen, and
# a maskable one with the paper colour to the edges, whose safe circle holds the whole icon).
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
set(LF_PAGE_FILES "")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/manifest.webmanifest"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest"
          "${CMAKE_BINARY_DIR}/manifest.webmanifest"
  DEPENDS "${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest" VERBATIM)
list(APPEND LF_PAGE_FILES "${CMAKE_BINARY_DIR}/manifest.webmanifest")
set(LF_ICON "${CMAKE_SOURCE_DIR}/app/desktop/linefall.svg")
foreach(size 192 512)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/icon-${size}.png"
    COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${CMAKE_BINARY_DIR}/icon-${size}.png" "${LF_ICON}"
    DEPENDS "${LF_ICON}" VERBATIM)
  list(APPEND LF_PAGE_FILES "${CMAKE_BINARY_DIR}/icon-${size}.png")
endforeach()
# NAME SIZE: the icon at 70 % of the square, centred on paper.
foreach(icon "icon-maskable-512 512" "apple-touch-icon 180")
  separate_arguments(icon)
  list(GET icon 0 name)
  list(GET icon 1 size)
  math(EXPR inner "${size} * 7 / 10")
  math(EXPR margin "(${size} - ${inner}) / 2")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${name}.png"
    COMMAND "${RSVG_CONVERT}" -w ${inner} -h ${inner} --page-width ${size} --page-height ${size}
            --left ${margin} --top ${margin} -b "#F8F4E3" -o "${CMAKE_BINARY_DIR}/${name}.png" "${LF_ICON}"
    DEPENDS "${LF_ICON}" VERBATIM)
  list(APPEND LF_PAGE_FILES "${CMAKE_BINARY_DIR}/${name}.png")
endforeach()
# The offline worker named for this build, and the compressed copies of what is downloaded.
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DWORKER=${CMAKE_SOURCE_DIR}/app/web/sw.js
          -DBROTLI=${BROTLI} -DGZIP=${GZIP} -P "${CMAKE_SOURCE_DIR}/cmake/WebShip.cmake"
  DEPENDS linefall ${LF_PAGE_FILES} "${CMAKE_SOURCE_DIR}/app/web/sw.js"
          "${CMAKE_SOURCE_DIR}/cmake/WebShip.cmake"
  VERBATIM)
add_custom_target(linefall_page ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
