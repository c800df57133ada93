# The browser build, configured by scripts/web.sh with emcmake and SB_WEB_PREFIX: the libraries
# built from Debian's sources for WebAssembly, under the target names the desktop build uses.
if(NOT SB_WEB_PREFIX)
  message(FATAL_ERROR "SB_WEB_PREFIX is not set: configure the browser build through scripts/web.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${SB_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${SB_WEB_PREFIX}")

find_package(SDL2 REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE SDL2_image::SDL2_image-static)
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf-static)
add_library(Threads::Threads INTERFACE IMPORTED)

# Header-only libraries come from their Debian packages; scripts/web.sh links their folders into
# the prefix so that no host include folder is ever searched.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${SB_WEB_PREFIX}/host-include")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${SB_WEB_PREFIX}/host-include")

# Emscripten puts its old SDL 1 headers on the system include path: SDL2's folder and our
# shims for what its libc++ (13) lacks come first, as plain include folders.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/web/compat ${SB_WEB_PREFIX}/include/SDL2)
# emcc defines the old "unix" macro, which is a plain name in our code.
add_compile_options(-Uunix)
# EM_ASM blocks name their arguments $0, $1; the shims in web/compat include the real headers.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-gnu-include-next)
# libc++ 13 enables its coroutine library only for the coroutines TS switch.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts> -Wno-deprecated-experimental-coroutine)

# The game's code throws and catches (JSON and save parsing): exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# sb_web_executable(target): the game as snackbrawl.js + .wasm beside web/index.html, and its files
# (data/, the art and sounds of content/, the game's font) packaged apart into snackbrawl.data +
# snackbrawl-data.js, so changing a picture does not relink the game and the other way round.
function(sb_web_executable target)
  file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.cpp)
  target_sources(${target} PRIVATE ${web_srcs})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    -lidbfs.js
    -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    "-sEXPORTED_FUNCTIONS=['_main','_sb_probe_state','_sb_probe_frame_stats','_sb_probe_add_coins']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    # SDL's audio calls these runtime helpers; a file, as their names start with "$".
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

  # Only what the page loads goes into the served folder.
  if(NOT SB_WEB_OUTPUT)
    set(SB_WEB_OUTPUT ${CMAKE_BINARY_DIR}/site)
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SB_WEB_OUTPUT})
  set(out ${SB_WEB_OUTPUT})
  file(GLOB_RECURSE packaged CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/content/*)
  list(FILTER packaged EXCLUDE REGEX "\\.(cpp|h|py|txt|md)$")
  set(fonts /usr/share/fonts/truetype/lato/Lato-Black.ttf /usr/share/fonts/truetype/lato/Lato-BlackItalic.ttf)
  set(preload --preload "${CMAKE_SOURCE_DIR}/data@/data" "${CMAKE_SOURCE_DIR}/content@/content")
  foreach(f ${fonts})
    list(APPEND preload "${f}@${f}")
  endforeach()
  add_custom_command(OUTPUT ${out}/snackbrawl.data ${out}/snackbrawl-data.js
    COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py snackbrawl.data ${preload}
      --exclude "*.cpp" "*.h" "*.py" "*.txt" "*.md" --js-output=snackbrawl-data.js --no-node
    DEPENDS ${packaged} ${fonts}
    WORKING_DIRECTORY ${out}
    COMMENT "Packaging the game's files for the browser")
  add_custom_command(OUTPUT ${out}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${out}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
  add_custom_target(${target}_page ALL DEPENDS ${out}/snackbrawl.data ${out}/index.html)
endfunction()
