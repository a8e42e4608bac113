# Installation layout and the Debian package:
#   cmake -S . -B build-pack -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-pack -j2 && cd build-pack && cpack -G DEB
include(GNUInstallDirs)

set(QUILLON_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QUILLON_DEMO_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quillon/stories/demo)
# The player is a game: Debian keeps those in /usr/games (on the PATH of every
# user); quillon-tool, for authors, goes to the usual bin folder.
set(QUILLON_GAMES_INSTALL_DIR games CACHE STRING "Folder below the prefix for the quillon player")
# The icon is 16 x 16 pixel art: multiples of 16 keep it sharp.
set(QUILLON_ICON_SIZES 16 32 48 64 128 256)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/stories/demo/pages ${PROJECT_SOURCE_DIR}/stories/demo/sprites
        DESTINATION ${QUILLON_DEMO_INSTALL_DIR})

# The package's maintainer, named in its control file, changelog and copyright.
set(QUILLON_PACKAGE_MAINTAINER "Quillon maintainers <maintainers@quillon.invalid>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")
# The Debian revision of the upstream version: 0.1.0-1.
set(QUILLON_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the package")
set(QUILLON_PACKAGE_VERSION "${PROJECT_VERSION}-${QUILLON_PACKAGE_RELEASE}")

# Manual pages and the longer documents are installed compressed, as Debian
# wants them: gzip -9n keeps neither the name nor the time, so the files are
# the same at every build.
find_program(QUILLON_GZIP gzip)
set(QUILLON_COMPRESSED_DIR ${CMAKE_CURRENT_BINARY_DIR}/compressed)
set(QUILLON_COMPRESSED_FILES)
# quillon_compressed(SOURCE NAME): ${QUILLON_COMPRESSED_DIR}/NAME.gz from SOURCE,
# or a plain copy NAME where there is no gzip; sets quillon_compressed_file.
function(quillon_compressed source name)
  set(copy ${QUILLON_COMPRESSED_DIR}/${name})
  if(QUILLON_GZIP)
    add_custom_command(OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      COMMAND ${QUILLON_GZIP} -9nf ${copy}
      DEPENDS ${source}
      COMMENT "Compressing ${name}" VERBATIM)
    set(output ${copy}.gz)
  else()
    configure_file(${source} ${copy} COPYONLY)
    set(output ${copy})
  endif()
  set(QUILLON_COMPRESSED_FILES ${QUILLON_COMPRESSED_FILES} ${output} PARENT_SCOPE)
  set(quillon_compressed_file ${output} PARENT_SCOPE)
endfunction()

# /usr/share/doc/quillon: copyright, the Debian changelog and the guide for
# authors of stories.
configure_file(${QUILLON_PACKAGING_DIR}/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
configure_file(${QUILLON_PACKAGING_DIR}/changelog.Debian.in
               ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# lintian's own exceptions for this package, each with its reason.
install(FILES ${QUILLON_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quillon)
quillon_compressed(${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian changelog.Debian)
install(FILES ${quillon_compressed_file} DESTINATION ${CMAKE_INSTALL_DOCDIR})
quillon_compressed(${PROJECT_SOURCE_DIR}/docs/writing-stories.md writing-stories.md)
install(FILES ${quillon_compressed_file} DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET quillon)
  install(TARGETS quillon RUNTIME DESTINATION ${QUILLON_GAMES_INSTALL_DIR})
  quillon_compressed(${QUILLON_PACKAGING_DIR}/quillon.6 quillon.6)
  install(FILES ${quillon_compressed_file} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # The menu entry names the player and the demo folder by their full paths.
  set(QUILLON_DEMO_FULL_DIR ${CMAKE_INSTALL_FULL_DATADIR}/quillon/stories/demo)
  cmake_path(ABSOLUTE_PATH QUILLON_GAMES_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
             OUTPUT_VARIABLE QUILLON_FULL_PLAYER_DIR)
  configure_file(${QUILLON_PACKAGING_DIR}/quillon.desktop.in quillon.desktop @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillon.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size IN LISTS QUILLON_ICON_SIZES)
    install(FILES ${QUILLON_PACKAGING_DIR}/icons/quillon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME quillon.png)
  endforeach()
endif()

if(TARGET quillon-tool)
  install(TARGETS quillon-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  quillon_compressed(${QUILLON_PACKAGING_DIR}/quillon-tool.1 quillon-tool.1)
  install(FILES ${quillon_compressed_file} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

add_custom_target(quillon-compressed-docs ALL DEPENDS ${QUILLON_COMPRESSED_FILES})

# `cmake --build DIR --target quillon-icons` redraws packaging/icons/ from the
# window icon; look at the pictures before committing them.
if(TARGET quillon_window AND NOT WIN32)
  add_executable(quillon-make-icon EXCLUDE_FROM_ALL ${QUILLON_PACKAGING_DIR}/make_icon.cpp)
  target_compile_options(quillon-make-icon PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(quillon-make-icon PRIVATE quillon_window PkgConfig::PNG)
  set(icon_commands)
  foreach(size IN LISTS QUILLON_ICON_SIZES)
    list(APPEND icon_commands
         COMMAND quillon-make-icon ${size} ${QUILLON_PACKAGING_DIR}/icons/quillon-${size}.png)
  endforeach()
  add_custom_target(quillon-icons ${icon_commands}
                    COMMENT "Drawing the desktop icons into packaging/icons" VERBATIM)
endif()

if(NOT CMAKE_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
  return()
endif()

set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "Quillon")
set(CPACK_PACKAGE_CONTACT "${QUILLON_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLON_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${QUILLON_PACKAGE_RELEASE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for branching picture stories")
# The control file keeps these line breaks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Quillon plays picture stories made of plain-text page files and picture"
       "files in a 320 x 200 window with a 256-colour palette. Keys pick the"
       "choices of each page; Tab shows a map of the visited pages. A demo story"
       "is included, and the menu entry plays it. quillon-tool checks, plays"
       "headless, walks and graphs stories and converts pictures to and from PNG.")
# The installed files name their own folders (the menu entry's Path=), so the
# package installs under the prefix the project was configured with.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# quillon-tool graph draws svg and png with Graphviz's dot.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS graphviz)
find_program(QUILLON_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLON_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libpng16-16, libsdl2-2.0-0, libx11-6, libxkbcommon0")
endif()

include(CPack)
