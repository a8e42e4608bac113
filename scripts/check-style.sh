#!/usr/bin/env bash
# The checks a maintainer expects before any build: every C++ source is as
# clang-format (the project's .clang-format, clang-format 14) writes it, and
# every shell script passes shellcheck. Prints what is wrong and fails.
# Usage: scripts/check-style.sh
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format-14}
status=0

cpp=()
while IFS= read -r -d '' file; do
  cpp+=("$file")
done < <(find src tools tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  sort -z)
for file in packaging/*.cpp; do
  [ -e "$file" ] && cpp+=("$file")
done
echo "clang-format: ${#cpp[@]} C++ files"
if ! "$format" --dry-run --Werror "${cpp[@]}"; then
  echo "clang-format: run $format -i on the files above"
  status=1
fi

# Every file that starts as a shell script, wherever it is; build folders, the
# fuzz corpus and npm's packages hold none of ours.
shell=()
while IFS= read -r -d '' file; do
  if head -n 1 "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then
    shell+=("$file")
  fi
done < <(find . \( -path ./.git -o -path './build*' -o -path ./fuzz/corpus -o -name node_modules \) -prune -o \
  -type f \( -name '*.sh' -o -path './.ci/*' -o ! -name '*.*' \) -print0 | sort -z)
echo "shellcheck: ${#shell[@]} scripts"
if ! shellcheck "${shell[@]}"; then
  status=1
fi

exit "$status"
