#!/usr/bin/env bash
# Builds the Debian package as the README describes, has lintian check it
# (any error or warning fails), then installs it, plays from it and removes
# it again, leaving none of its files behind. The install and removal need
# root (sudo otherwise) and are skipped where a quillon package is already
# installed, so that a machine's own copy is never replaced.
# Usage: scripts/check-package.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-pack}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUILLON_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"
rm -f "$build"/quillon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/quillon_*.deb)
deb=${debs[0]}
echo "package: $deb"

echo "== lintian =="
lintian --fail-on error,warning --display-info "$deb"

echo "== install, play, remove =="
if dpkg-query -W -f='${Status}' quillon 2>/dev/null | grep -q "installed"; then
  echo "skipped: a quillon package is installed on this machine"
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
# The package's files, as the removal must leave them: gone.
mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p' | grep -v '/$')
apt_options=(-y -q -o DPkg::Lock::Timeout=120)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install "${apt_options[@]}" "./$deb"
status=0
trap 'DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge "${apt_options[@]}" quillon >/dev/null 2>&1 || true' EXIT

version=$(dpkg-query -W -f='${Version}' quillon)
expected="${version%-*}"
for program in /usr/games/quillon /usr/bin/quillon-tool; do
  printed=$("$program" --version)
  program=${program##*/}
  if [ "$printed" != "$program $expected" ]; then
    echo "$program --version printed '$printed', not '$program $expected'"
    status=1
  fi
done
demo=/usr/share/quillon/stories/demo
/usr/bin/quillon-tool check "$demo"
# The installed demo, played headless by the player's own page cycle from
# the title page to the shore and ended with Escape.
played=$(/usr/bin/quillon-tool play "$demo" --keys ' {Esc}')
echo "$played"
if [ "$(echo "$played" | head -2)" != "$(printf 'page 0: The Keeper'"'"'s Light\npage 1: The Shore')" ]; then
  echo "the installed demo did not play from the title page to the shore"
  status=1
fi

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge "${apt_options[@]}" quillon
trap - EXIT
if dpkg-query -W -f='${Status}' quillon 2>/dev/null | grep -q "installed"; then
  echo "quillon is still installed after its removal"
  status=1
fi
for file in "${files[@]}"; do
  if [ -e "$file" ]; then
    echo "left behind: $file"
    status=1
  fi
done
for folder in /usr/share/quillon /usr/share/doc/quillon; do
  if [ -e "$folder" ]; then
    echo "left behind: $folder"
    status=1
  fi
done
exit "$status"
