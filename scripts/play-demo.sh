#!/usr/bin/env bash
# Installs what playing needs (no test tools), builds the player and plays the
# demo story in a window. Options are passed on to quillon: --scale 2, say.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play
# A folder of its own, without the tests (they need GoogleTest), so that it
# leaves a developer's build folder as it is.
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_TESTS=OFF >/dev/null
cmake --build build-play -j"$(nproc 2>/dev/null || echo 2)" --target quillon
exec build-play/quillon "$@" stories/demo
