#!/usr/bin/env bash
# Installs the Debian packages Quillon needs, if any are missing. Safe to run
# again on a machine that has them.
# Usage: scripts/install-deps.sh [--print] [play|test]
#   play  what building and playing needs: compiler, CMake, pkg-config and
#         the libraries the player and quillon-tool are built on
#   test  (the default) the play set and what the tests, the checks, the
#         sanitizer and fuzzing builds, the benchmarks and the package need
#   --print lists the set's packages, one a line, and installs nothing.
set -euo pipefail

play=(
  cmake g++ make pkg-config
  libpng-dev libsdl2-dev libx11-dev libxkbcommon-dev libcli11-dev nlohmann-json3-dev
)
test_only=(
  libgtest-dev libgmock-dev
  xvfb xdotool x11-utils x11-xkb-utils openbox dbus-daemon
  graphviz imagemagick
  strace
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64
  clang-14 libclang-rt-14-dev libbenchmark-dev
  clang-format-14 clang-tidy-14 shellcheck
  emscripten nodejs chromium
  dpkg-dev file lintian
)

print=false
if [ "${1:-}" = "--print" ]; then
  print=true
  shift
fi
case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test_only[@]}") ;;
  *)
    echo "usage: $0 [--print] [play|test]" >&2
    exit 64
    ;;
esac

if $print; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm comes with some builds of nodejs; Debian's own is a package of its own.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
