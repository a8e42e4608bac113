#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the C++ sources of a
# build's compile database (and the project headers they include), prints
# each finding once and a count by check, and fails when there is any.
# Usage: scripts/tidy.sh [-B build-folder] [source.cpp ...]
#   Without sources, every source of the database (generated ones aside).
#   CLANG_TIDY names another clang-tidy; QUILLON_JOBS the parallel runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=build
if [ "${1:-}" = "-B" ]; then
  build=$2
  shift 2
fi
tidy=${CLANG_TIDY:-clang-tidy-14}
jobs=${QUILLON_JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" >/dev/null
fi

sources=()
if (($# > 0)); then
  for file in "$@"; do
    sources+=("$(realpath "$file")")
  done
else
  # One "file" entry per compile command; the build's generated tables are
  # not ours to tidy.
  while IFS= read -r file; do
    case $file in
      "$root"/src/* | "$root"/tools/* | "$root"/tests/* | "$root"/bench/* | "$root"/fuzz/* | \
        "$root"/packaging/*) sources+=("$file") ;;
    esac
  done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | sort -u)
fi
if ((${#sources[@]} == 0)); then
  echo "no sources to tidy" >&2
  exit 2
fi

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export tidy build reports root
# The database holds GCC's options; clang does not know all of them.
# shellcheck disable=SC2016 # the inner shell expands them
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -n 1 bash -c '
  out="$reports/$(echo "$1" | tr / _).txt"
  "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    --header-filter="^$root/(src|tools|tests|bench|fuzz)/" "$1" >"$out" 2>/dev/null || true' tidy-one

# A header's finding comes once per source that includes it: each is kept once.
findings=$(cat "$reports"/*.txt | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' |
  sed "s|^$root/||" | sort -u || true)
if [ -z "$findings" ]; then
  echo "clang-tidy: no findings in ${#sources[@]} sources"
  exit 0
fi
echo "$findings"
echo
echo "== findings by check =="
echo "$findings" | sed -n 's/.*\[\([^]]*\)\]$/\1/p' | sort | uniq -c | sort -rn
echo "$(echo "$findings" | wc -l) findings in ${#sources[@]} sources"
exit 1
