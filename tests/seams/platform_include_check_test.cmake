# The platform include check itself: a check that let a misplaced header
# through, or named the wrong line, would guard nothing. A small tree with
# headers in and out of their places is checked, and the check must name
# exactly the misplaced ones, by file, line and rule.
#
#   cmake -DCHECK=<check_platform_includes.cmake> -DWORK=<scratch folder> -P <this file>

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")

function(source path text)
  file(WRITE "${WORK}/${path}" "${text}")
endfunction()

# In their places: nothing to report.
source(src/data/host_file_posix.cpp "#include <dirent.h>\n#include <sys/stat.h>\n")
source(src/display/sdl/sdl_window.cpp "#include <SDL.h>\n#include <csignal>\n")
source(src/display/sdl/sdl_x11.cpp "#include <SDL_syswm.h>\n#include <X11/Xlib.h>\n")
source(src/display/win32/window.cpp "#include <windows.h>\n#include <wincodec.h>\n")
source(src/display/web/canvas.cpp "#include <emscripten/html5.h>\n")
source(src/errors/process_exit_win32.cpp "#include <Windows.h>\n#include <io.h>\n")
source(tools/quillon_tool/walk_run_posix.cpp "#include <spawn.h>\n#include <sys/wait.h>\n")
source(tests/errors/fault_handlers_posix_test.cpp "#include <signal.h>\n")
source(tests/window/xvfb_session.cpp "#include <unistd.h>\n#include <X11/Xlib.h>\n#include <SDL.h>\n")
source(tests/support/story_fixture.cpp
  "// mkdtemp(pattern) would do, on POSIX\nint fileno_count(int);\nstd::string realpathText;\n")
# Not scanned: the benchmarks are not part of the rule.
source(bench/window_metrics.cpp "#include <unistd.h>\n")

# Out of place. The lines before them hold what CMake's lists treat specially
# (";", "[", "]", "\\"), which must not shift the line numbers.
source(src/display/sdl/sdl_subsystems.cpp
  "#include \"display/sdl/sdl_subsystems.h\"\nint a[2]; // [\nconst char* p = \"C:\\\\\";\n#include <dlfcn.h>\n")
source(src/display/sdl/sdl_window_frame.cpp
  "#include <SDL.h>\n\n#include <SDL_syswm.h>\n#include <SDL2/SDL_syswm.h>\n")
source(src/player/page_cycle.cpp "  #  include \"unistd.h\"\n#include <windows.h>\n")
source(src/data/picture.h "#include <emscripten.h>\n")
source(tools/quillon_tool/play_command.cpp "#include <SDL2/SDL.h>\n#include <X11/keysym.h>\n")
source(tests/support/child_process.cpp
  "#include <csignal>\n#include <signal.h>\n  if (mkdtemp(buffer.data()) == nullptr) {}\n")
source(tests/window/win_test.cpp "#include <winuser.h>\n")
source(tests/tools/graph_test.cpp "  [] { ::setenv(\"PATH\", \"/nonexistent\", 1); };\n")

execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${WORK} -P "${CHECK}"
  RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with misplaced headers:\n${output}${report}")
endif()

set(expected
  "src/data/picture.h:1: Emscripten header <emscripten.h>"
  "src/display/sdl/sdl_subsystems.cpp:4: POSIX header <dlfcn.h>"
  "src/display/sdl/sdl_window_frame.cpp:3: X11 header <SDL_syswm.h>"
  "src/display/sdl/sdl_window_frame.cpp:4: X11 header <SDL2/SDL_syswm.h>"
  "src/player/page_cycle.cpp:1: POSIX header <unistd.h>"
  "src/player/page_cycle.cpp:2: Win32 header <windows.h>"
  "tests/support/child_process.cpp:2: POSIX header <signal.h>"
  "tests/support/child_process.cpp:3: POSIX call mkdtemp()"
  "tests/tools/graph_test.cpp:1: POSIX call setenv()"
  "tests/window/win_test.cpp:1: Win32 header <winuser.h>"
  "tools/quillon_tool/play_command.cpp:1: SDL header <SDL2/SDL.h>"
  "tools/quillon_tool/play_command.cpp:2: X11 header <X11/keysym.h>")

# Each reported line: "file:line: what: allowed only where".
string(REPLACE "\n" ";" report_lines "${report}")
set(reported "")
foreach(line IN LISTS report_lines)
  if(line MATCHES "^([^ :]+:[0-9]+: [^:]+): allowed only (.+)$")
    list(APPEND reported "${CMAKE_MATCH_1}")
    if(NOT CMAKE_MATCH_2 MATCHES "named for|folder")
      message(FATAL_ERROR "the report does not say where the header belongs: ${line}")
    endif()
  endif()
endforeach()
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n  " want "${expected}")
  string(REPLACE ";" "\n  " got "${reported}")
  message(FATAL_ERROR "expected these findings:\n  ${want}\nthe check reported:\n  ${got}\n"
    "whole report:\n${report}")
endif()
if(NOT report MATCHES "12 platform include")
  message(FATAL_ERROR "the summary does not count the findings:\n${report}")
endif()

# The same tree without the misplaced files passes.
foreach(path src/display/sdl/sdl_subsystems.cpp src/display/sdl/sdl_window_frame.cpp
    src/player/page_cycle.cpp src/data/picture.h tools/quillon_tool/play_command.cpp
    tests/support/child_process.cpp tests/window/win_test.cpp tests/tools/graph_test.cpp)
  file(REMOVE "${WORK}/${path}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${WORK} -P "${CHECK}"
  RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the check refused headers in their places:\n${output}${report}")
endif()
file(REMOVE_RECURSE "${WORK}")
