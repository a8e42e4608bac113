#!/usr/bin/env bash
# Cross-builds Quillon for Windows with MinGW-w64 and tests it under Wine:
# the core test programs (errors, data, display, player) run under Wine, and
# the Linux window tests drive the real quillon.exe under Wine on their own
# Xvfb with XTEST keys, comparing its window with the headless player's
# screens after every key. Wine runs in a fresh folder of its own
# (WINEPREFIX), removed at the end; the user's ~/.wine is never touched.
#
#   scripts/test-windows.sh [WINDOWS_BUILD_FOLDER [LINUX_BUILD_FOLDER]]
#
# The cross build's tests are CTest tests too (ctest --test-dir build-windows,
# one Wine start per test); this script runs each program once, which is
# quicker.
set -euo pipefail
cd "$(dirname "$0")/.."

windows_build=${1:-build-windows}
linux_build=${2:-build}
jobs=$(nproc 2>/dev/null || echo 2)
programs=(quillon_errors_tests quillon_data_tests quillon_display_tests quillon_player_tests
  quillon_tools_tests)
# runInChild replays the current test in a new process on Windows; this test
# deletes its output file before each run, and the replay deletes the
# parent's, so it cannot pass there.
windows_filter='-PictureFolder.SizesComeFromTheNameOrFromSize'

scripts/install-deps.sh

echo "== Windows: cross build =="
# Line tables only (-g1): enough for a backtrace, and much quicker to build.
cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$windows_build" -j"$jobs" --target quillon quillon-tool "${programs[@]}"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quillon-wine.XXXXXX")
export WINEPREFIX
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
echo "== Windows: a Wine folder in $WINEPREFIX =="
scripts/wine-run.sh wineboot --init >/dev/null 2>&1
wineserver -w

status=0
for program in "${programs[@]}"; do
  echo "== Windows: $program under Wine =="
  if ! scripts/wine-run.sh "$windows_build/tests/$program.exe" --gtest_brief=1 \
    --gtest_filter="$windows_filter"; then
    status=1
  fi
done

echo "== Windows: quillon.exe under Wine on Xvfb =="
cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$linux_build" -j"$jobs" --target quillon_window_tests
if ! QUILLON_WINDOWS_EXE="$PWD/$windows_build/quillon.exe" \
  "$linux_build/tests/quillon_window_tests" --gtest_filter='QuillonExeUnderWine.*' --gtest_brief=1; then
  status=1
fi

for program in quillon.exe tools/quillon-tool.exe; do
  echo "== Windows: the DLLs $program imports =="
  x86_64-w64-mingw32-objdump -p "$windows_build/$program" | sed -n 's/^\tDLL Name: //p'
done
exit "$status"
