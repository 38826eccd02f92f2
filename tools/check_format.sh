#!/bin/sh
# Checks that the tracked C++ files are formatted as clang-format (Debian's version, with
# .clang-format) writes them: lists every file that differs and exits 1 if there is any.
#
#   tools/check_format.sh              check every tracked .h/.cpp file
#   tools/check_format.sh FILE...      check only these
#   tools/check_format.sh --fix [FILE...]   reformat them in place instead
#
# CLANG_FORMAT names another clang-format binary.
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}

fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check_format: $format not found (tools/setup.sh installs it)" >&2
  exit 2
fi

list=$(mktemp)
trap 'rm -f "$list"' EXIT
if [ $# -gt 0 ]; then
  printf '%s\n' "$@" >"$list"
else
  git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc' >"$list"
fi

if [ "$fix" -eq 1 ]; then
  tr '\n' '\0' <"$list" | xargs -0 -r "$format" -i --style=file
  echo "check_format: reformatted $(wc -l <"$list") files"
  exit 0
fi

# Files in batches, in parallel; each file that differs is printed as one line.
jobs=$(nproc 2>/dev/null || echo 2)
bad=$(tr '\n' '\0' <"$list" | xargs -0 -r -n 20 -P "$jobs" sh -c \
  'for f; do "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' "$format" | sort)
total=$(wc -l <"$list")
if [ -n "$bad" ]; then
  printf '%s\n' "$bad"
  echo "check_format: $(printf '%s\n' "$bad" | wc -l) of $total files differ from $("$format" --version);" \
    "tools/check_format.sh --fix reformats them" >&2
  exit 1
fi
echo "check_format: $total files formatted"
