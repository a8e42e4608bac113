# Platform code stays behind its seams: a POSIX, X11, SDL, Win32 or
# Emscripten header may only be included where the path names that platform,
# so that a port adds files of its own and touches nothing else.
#
#   cmake -DROOT=<source tree> -P cmake/check_platform_includes.cmake
#
# Scans the C++ files of src/, tools/ and tests/ below ROOT and fails, naming
# the file, the line and the rule, for each header included outside its place.
#
# The rule: a platform's headers belong in a file or folder whose name carries
# the platform's word, delimited by "/", "_" or ".".
#   word   headers                                     for instance
#   posix  unistd.h, fcntl.h, sys/*, dlfcn.h,          host_file_posix.cpp,
#          pthread.h, poll.h, signal.h (not <csignal>), walk_run_posix.cpp,
#          dirent.h, spawn.h, pwd.h ... (and Unix's)   fault_handlers_posix_test.cpp
#   x11    X11/*, xkbcommon/*, xcb/*, SDL_syswm.h      sdl_x11_window.cpp
#          (which brings Xlib in)
#   sdl    SDL.h, SDL_*.h, SDL2/*                      src/display/sdl/
#   win32  windows.h, winuser.h, wincodec.h ... and    *_win32.cpp, src/display/win32/
#          the Windows C runtime's io.h, direct.h ...
#   web    emscripten.h, emscripten/*                  *_web.cpp, src/display/web/
# One folder is a platform's as a whole: tests/window/ (POSIX, X11 and SDL)
# tests the SDL window on X11 under Xvfb and is built only with that window;
# its programs start Xvfb and the player, send signals and talk to the X
# server. Elsewhere a test that is POSIX by nature (fork, signals,
# descriptors) is named so, and the tests' other host calls go through
# tests/support/*_posix.cpp behind portable headers.
#
# POSIX functions that glibc also declares in the standard C headers (mkdtemp
# and setenv in <cstdlib>, fileno in <cstdio>, ...) escape the include rule,
# so calls to them are held to the POSIX rule too.
#
# bench/ and fuzz/ are not scanned: the window benchmark measures the X11
# window under Xvfb, and the fuzz targets build with clang's libFuzzer on
# Linux only.

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_platform_includes.cmake")
endif()

set(scanned_folders src tools tests)

# Header families, matched against the included name in lower case. A header
# belongs to the first family that matches.
set(families x11 posix sdl win32 web)
set(x11_name "X11")
set(x11_headers "^(x11/|xkbcommon/|xcb/|gl/glx\\.h$|(sdl2/)?sdl_syswm\\.h$)")
set(posix_name "POSIX")
set(posix_headers
  "^(sys|netinet|arpa|net|linux|asm)/|^(unistd|fcntl|dlfcn|pthread|poll|signal|dirent|spawn|grp|pwd|termios|sched|semaphore|libgen|glob|fnmatch|netdb|syslog|ftw|wordexp|utime|utmpx?|strings|mqueue|aio|execinfo|link|ucontext|langinfo|nl_types|iconv|regex|wait|malloc|mntent|paths|ifaddrs|err|sysexits)\\.h$")
set(sdl_name "SDL")
set(sdl_headers "^sdl2?/|^sdl[a-z0-9_]*\\.h$")
set(win32_name "Win32")
set(win32_headers
  "^(windows|windowsx|winuser|winbase|wingdi|winerror|winnt|winreg|winsock2?|ws2tcpip|wincodec|wincodecsdk|shlobj|shellapi|shlwapi|shobjidl|objbase|objidl|ole2|oleauto|combaseapi|commctrl|commdlg|mmsystem|mmreg|dwmapi|uxtheme|versionhelpers|synchapi|processthreadsapi|fileapi|handleapi|psapi|dbghelp|tlhelp32|io|direct|process|conio|tchar|wtypes|unknwn|propvarutil|xinput|dsound|mfapi|mfidl|d2d1|dwrite|d3d[0-9]*|dxgi[0-9_]*)\\.h$|^wrl/")
set(web_name "Emscripten")
set(web_headers "^emscripten(\\.h$|/)")

# POSIX calls declared by standard headers (see above). Written so that a
# longer name (a member called fileno_, a function remkdtemp) does not count.
set(posix_calls
  "(^|[^A-Za-z0-9_])(mkdtemp|mkstemps?|setenv|unsetenv|putenv|realpath|popen|pclose|fileno|fdopen)[ \t]*\\(")

# Folders that belong to platforms as a whole, with their families.
set(whole_folders "tests/window/")
set(whole_folder_families_tests/window/ posix x11 sdl)

function(allowed_in path family result)
  string(TOLOWER "${path}" lower)
  if(lower MATCHES "(^|[/_.])${family}([/_.]|$)")
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(folder IN LISTS whole_folders)
    string(LENGTH "${folder}" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL folder AND family IN_LIST whole_folder_families_${folder})
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

function(family_of header result)
  string(TOLOWER "${header}" lower)
  foreach(family IN LISTS families)
    if(lower MATCHES "${${family}_headers}")
      set(${result} ${family} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

set(where_posix "in files or folders named for posix (host_file_posix.cpp, *_posix_test.cpp)")
set(where_x11 "in files or folders named for x11 (sdl_x11_window.cpp)")
set(where_sdl "in files or folders named for sdl (the front end's folder src/display/sdl/)")
set(where_win32 "in files or folders named for win32 (*_win32.cpp, src/display/win32/)")
set(where_web "in files or folders named for web (*_web.cpp, src/display/web/)")
foreach(family posix x11 sdl)
  string(APPEND where_${family} " or in tests/window/")
endforeach()

set(sources "")
foreach(folder IN LISTS scanned_folders)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${ROOT}"
    "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.cc" "${ROOT}/${folder}/*.h"
    "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.inc")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

set(violations 0)
foreach(path IN LISTS sources)
  # Only files that mention a candidate are read line by line.
  file(STRINGS "${ROOT}/${path}" candidates
    REGEX "^[ \t]*#[ \t]*include|mkdtemp|mkstemp|setenv|putenv|realpath|popen|pclose|fileno|fdopen")
  if(NOT candidates)
    continue()
  endif()
  file(READ "${ROOT}/${path}" text)
  # One list element per line: characters that CMake's lists treat specially
  # are taken out first, so that no line is split or joined.
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(family "")
    set(what "")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(header "${CMAKE_MATCH_1}")
      family_of("${header}" family)
      set(what "${${family}_name} header <${header}>")
    elseif(NOT line MATCHES "^[ \t]*//" AND line MATCHES "${posix_calls}")
      set(family posix)
      set(what "POSIX call ${CMAKE_MATCH_2}()")
    endif()
    if(family STREQUAL "")
      continue()
    endif()
    allowed_in("${path}" ${family} allowed)
    if(NOT allowed)
      message("${path}:${number}: ${what}: allowed only ${where_${family}}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources scanned)
list(JOIN scanned_folders ", " folders)
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} platform include(s) outside their place, in ${scanned} files "
    "of ${folders}; the rules are at the top of cmake/check_platform_includes.cmake")
endif()
message(STATUS "platform includes: ${scanned} files of ${folders} keep to their places")
