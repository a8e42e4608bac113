#!/usr/bin/env bash
# Runs a Windows program under Debian's 64-bit Wine, quietly: the emulator
# that CMake and CTest use for the cross-built programs.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#
# WINEPREFIX names the Wine folder to use; scripts/test-windows.sh makes a
# fresh one in a temporary folder. Without it, one per user is kept in the
# temporary folder, so that the user's own ~/.wine is never touched.
set -euo pipefail
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/quillon-wine-$(id -u)}"
# No Wine Mono or Gecko installer dialogs: the programs need neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
  wine=$(command -v wine64 || command -v wine)
fi
exec "$wine" "$@"
