# The browser player that quillon-tool export-web copies next to a story's
# page. emscripten builds it in a build folder of its own (cmake/web_player.cmake);
# the files land beside quillon-tool in quillon-web/ and are installed to
# share/quillon/web/, where export-web finds them, so exporting needs no
# emscripten.
find_program(QUILLON_EMCMAKE emcmake)
# The Windows cross build leaves it out: the Linux build makes the same files.
if(QUILLON_EMCMAKE AND NOT WIN32)
  set(web_default ON)
else()
  set(web_default OFF)
endif()
option(QUILLON_WEB "Build the browser player for quillon-tool export-web (needs emscripten)"
       ${web_default})
if(NOT QUILLON_WEB)
  return()
endif()
if(NOT QUILLON_EMCMAKE)
  message(FATAL_ERROR "QUILLON_WEB needs emscripten's emcmake")
endif()

include(ExternalProject)
include(GNUInstallDirs)
set(web_build ${CMAKE_BINARY_DIR}/web-player)
set(web_stage ${CMAKE_CURRENT_BINARY_DIR}/quillon-web)
set(web_page ${PROJECT_SOURCE_DIR}/src/display/web/page)
# Debian's emcc finds its JavaScript modules (acorn) in Debian's node folder
# even when another node comes first on the PATH.
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
ExternalProject_Add(quillon_web_player
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${web_build}
  CONFIGURE_COMMAND ${web_env} ${QUILLON_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                    -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR> --target quillon-web
  INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory ${web_stage}
  COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/quillon.js <BINARY_DIR>/quillon.wasm
          ${web_page}/quillon-page.js ${web_page}/index.html ${web_stage}
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
add_dependencies(quillon-tool quillon_web_player)

install(FILES ${web_stage}/quillon.js ${web_stage}/quillon.wasm ${web_stage}/quillon-page.js
              ${web_stage}/index.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon/web)
