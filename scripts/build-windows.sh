#!/usr/bin/env bash
# Builds the Windows release on Debian 12: installs the MinGW-w64 cross
# compiler if it is missing, cross-builds quillon.exe and quillon-tool.exe
# (no DLL beyond those of Windows itself) and packs
# quillon-VERSION-windows-x64.zip with the demo story, a README for Windows
# users and the writers' guide.
#
#   scripts/build-windows.sh [BUILD_FOLDER]
#
# The zip is left in the build folder; scripts/test-windows.sh tests the
# build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows-release}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libcli11-dev nlohmann-json3-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target quillon quillon-tool

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="quillon-$version-windows-x64"
stage="$build/$name"
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage/demo"
x86_64-w64-mingw32-strip -o "$stage/quillon.exe" "$build/quillon.exe"
x86_64-w64-mingw32-strip -o "$stage/quillon-tool.exe" "$build/tools/quillon-tool.exe"
cp -r stories/demo/pages stories/demo/sprites "$stage/demo/"
cp packaging/windows/README-windows.txt "$stage/README.txt"
cp docs/writing-stories.md "$stage/"
(cd "$build" && cmake -E tar cf "$name.zip" --format=zip "$name")

for program in quillon quillon-tool; do
  echo "DLLs $program.exe imports:"
  x86_64-w64-mingw32-objdump -p "$stage/$program.exe" | sed -n 's/^\tDLL Name: /  /p'
done
echo "Wrote $build/$name.zip"
