#!/usr/bin/env bash
# Installs the Debian packages Quillon needs to build, test and run, if any
# are missing. Safe to run again on a machine that has them.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev
  libpng-dev libsdl2-dev libx11-dev libxkbcommon-dev libcli11-dev nlohmann-json3-dev
  xvfb xdotool x11-utils x11-xkb-utils openbox dbus-daemon
  graphviz imagemagick
  strace
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64
  clang-14 libclang-rt-14-dev libbenchmark-dev
  clang-format-14 clang-tidy-14 shellcheck
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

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
