#!/usr/bin/env bash
# Benchmark of tarnel-book on a collection of about 1 GB of real games: the
# test games (Latin-1 ones turned into UTF-8) concatenated over and over into
# one UTF-8 file, in a temporary folder that is removed afterwards. Prints a
# plain copy of the same file beside the build, all warm.
#
#   bash tools/tarnel-book/bench/run_bench.sh [MB] [SOURCE_FOLDER] [TARNEL_BOOK]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
megabytes=${1:-1000}
sources=${2:-$here/testdata/sources}
tool=${3:-$here/build/tree/tools/tarnel-book}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
one="$work/one.pgn"
for f in "$sources"/*.pgn; do
  if iconv -f utf-8 -t utf-8 "$f" >/dev/null 2>&1; then cat "$f"; else iconv -f cp1252 -t utf-8 "$f"; fi
done >"$one"
[ -s "$one" ] || { echo "no games in $sources" >&2; exit 1; }
input="$work/collection.pgn"
: >"$input"
while [ "$(stat -c %s "$input")" -lt $((megabytes * 1000000)) ]; do cat "$one" >>"$input"; done
echo "input: $(stat -c %s "$input") bytes"

cat "$input" >/dev/null                       # warm the page cache
measure() {
  local label=$1; shift
  /usr/bin/time -f "$label: %e s wall, %U s user, %S s system, max RSS %M KB" "$@"
}
# Two rounds: the first also pays for the page cache taking up the output.
for round in 1 2; do
  echo "round $round"
  measure "cp         " cp "$input" "$work/copy.pgn"
  rm -f "$work/copy.pgn"
  # dd reads and writes through user space, as the builder does (cp may copy inside the kernel).
  measure "dd bs=1M   " dd if="$input" of="$work/copy.pgn" bs=1M status=none
  rm -f "$work/copy.pgn"
  measure "tarnel-book" "$tool" -q -o "$work/book.pgn" "$input" 2>&1 | grep -E 'MB/s|max RSS'
  measure "--check    " "$tool" --check "$work/book.pgn" | grep -E 'max RSS|games|OK|code'
  rm -f "$work/book.pgn"
done
