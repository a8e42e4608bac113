#!/usr/bin/env bash
# Installs what is missing, checks the sources' format and the shell scripts,
# builds Quillon and runs every test: the normal build, the Debian package
# (lintian, then installed, played and removed), then the whole suite
# under AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded tests
# under ThreadSanitizer, then the Windows build under Wine. Both sanitized
# builds include the window, and the quillon binary that the end-to-end tests
# start is sanitized too.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== clang-format and shellcheck =="
scripts/check-style.sh

jobs=$(nproc 2>/dev/null || echo 2)

# run_suite DIR FILTER TARGETS [cmake options...]; empty FILTER runs every
# test, empty TARGETS builds everything.
run_suite() {
  local dir=$1 filter=$2 targets=$3
  shift 3
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  if [ -n "$targets" ]; then
    # shellcheck disable=SC2086
    cmake --build "$dir" -j"$jobs" --target $targets
  else
    cmake --build "$dir" -j"$jobs"
  fi
  # No test is run twice: a test that fails once has found a fault.
  if [ -n "$filter" ]; then
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" -R "$filter"
  else
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  fi
}

echo "== the browser tests' driver (playwright-core, for Debian's Chromium) =="
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

echo "== normal build, the browser player and its tests in Chromium included =="
run_suite build "" ""
echo "== Debian package: lintian, install, play, remove =="
scripts/check-package.sh
# The browser player is the same code in WebAssembly: the sanitized builds
# leave it out.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer, the window included =="
# Line tables and function names (-g1) are all a sanitizer's report needs, and
# much quicker to build than full debug information.
lean_debug_info=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
run_suite build-asan "" "" -DQUILLON_ASAN=ON -DQUILLON_WEB=OFF "${lean_debug_info[@]}"
echo "== ThreadSanitizer (the programs with threads: ending, display, player, window) =="
tsan_programs="quillon_errors_tests quillon_display_tests quillon_player_tests quillon_window_tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_TSAN=ON -DQUILLON_WEB=OFF \
  "${lean_debug_info[@]}" >/dev/null
# shellcheck disable=SC2086
cmake --build build-tsan -j"$jobs" --target $tsan_programs
# Through ctest, which hands the tests (and the quillon they start) the
# suppressions for the system libraries in tests/sanitizers.
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L '^(errors|display|player|window)$'

echo "== Windows: the MinGW-w64 build under Wine, and quillon.exe driven on Xvfb =="
scripts/test-windows.sh build-windows build

# A short run in the test command keeps CI within its time; fuzz for longer
# with scripts/fuzz.sh SECONDS.
fuzz_seconds=${QUILLON_FUZZ_SECONDS:-20}
echo "== fuzzing: ${fuzz_seconds} s per target =="
scripts/fuzz.sh "$fuzz_seconds"
