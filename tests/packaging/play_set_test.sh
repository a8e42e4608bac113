#!/usr/bin/env bash
# The play command's packages, installed on a machine that has nothing (apt's
# simulation against an empty package status), pull in none of the test
# tools, and the test set holds every play package. Skips (77) where apt has
# no package lists to simulate with.
# Usage: play_set_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source_dir/scripts/install-deps.sh" --print play >"$work/play"
"$source_dir/scripts/install-deps.sh" --print test >"$work/test"

status=0
while read -r package; do
  if ! grep -qx "$package" "$work/test"; then
    echo "the test set lacks the play package $package"
    status=1
  fi
done <"$work/play"

: >"$work/empty-status"
# shellcheck disable=SC2046 # one package a word
if ! apt-get -s -q -o Dir::State::status="$work/empty-status" install --no-install-recommends \
  $(cat "$work/play") >"$work/simulation" 2>&1; then
  if grep -q "Unable to locate package" "$work/simulation"; then
    echo "apt has no package lists to simulate with; skipped"
    exit 77
  fi
  cat "$work/simulation"
  exit 1
fi
awk '$1 == "Inst" { print $2 }' "$work/simulation" | sort >"$work/installed"
echo "the play command installs $(wc -l <"$work/installed") packages on an empty system"

# What only the tests need, by package name: GoogleTest, Google Benchmark,
# clang and its tools, strace, the X test servers and tools, ImageMagick,
# Graphviz, shellcheck, lintian.
test_only='^(libgtest|libgmock|googletest|libbenchmark|clang|libclang|llvm|strace|xvfb|xdotool|x11-utils|x11-xkb-utils|openbox|dbus-daemon|imagemagick|graphviz|shellcheck|lintian)'
if grep -E "$test_only" "$work/installed"; then
  echo "the play command installs the test packages above"
  status=1
fi
exit "$status"
