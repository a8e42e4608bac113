# The player for the browser, built with emscripten:
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-web -j2 --target quillon-web
# gives quillon.js and quillon.wasm, which quillon-tool export-web copies next
# to a story's page (scripts/build-web.sh builds and installs them for it).
# The page cycle is one long procedure with a key wait: Asyncify lets it sleep
# in the browser's event loop instead of blocking the page.

# One library per source folder, as on the desktop, with the browser's
# platform files instead of the POSIX ones. PNG files are a tool's business.
function(quillon_web_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(_posix|_win32|_libpng|/png_image|/headless_front_end)\\.cpp$")
  add_library(${name} STATIC ${sources} ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QUILLON_WARNINGS})
endfunction()

quillon_web_library(quillon_errors errors)
quillon_web_library(quillon_display display
  ${QUILLON_GENERATED}/font_cp437_table.cpp ${QUILLON_GENERATED}/cp437_unicode_table.cpp)
target_link_libraries(quillon_display PUBLIC quillon_errors)
quillon_web_library(quillon_data data)
target_link_libraries(quillon_data PUBLIC quillon_display quillon_errors)
quillon_web_library(quillon_player player)
target_link_libraries(quillon_player PUBLIC quillon_data quillon_display quillon_errors)
target_compile_definitions(quillon_player PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")

file(GLOB web_front_end_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/display/web/*.cpp)
add_library(quillon_web_front_end STATIC ${web_front_end_sources})
target_include_directories(quillon_web_front_end PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_compile_options(quillon_web_front_end PRIVATE ${QUILLON_WARNINGS})
target_link_libraries(quillon_web_front_end PUBLIC quillon_display)

add_executable(quillon-web src/player/main/quillon_main_web.cpp)
set_target_properties(quillon-web PROPERTIES OUTPUT_NAME quillon SUFFIX .js)
target_compile_options(quillon-web PRIVATE ${QUILLON_WARNINGS})
target_link_libraries(quillon-web PRIVATE quillon_player quillon_web_front_end)
# The page (src/display/web/page/quillon-page.js) creates the module with the
# story's packed files and hands it the canvas; the files never touch a file
# system, so emscripten's is left out.
target_link_options(quillon-web PRIVATE
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1
  -sEXPORT_NAME=createQuillon
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=stringToUTF8,UTF8ToString)
