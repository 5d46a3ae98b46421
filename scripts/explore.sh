#!/usr/bin/env bash
# Sets up, builds, and starts Tarnel Explorer on a PGN file: the one named, or
# the shipped sample database.
set -euo pipefail
cd "$(dirname "$0")/.."
file=${1:-}
[ -z "$file" ] || file=$(realpath -- "$file")
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: DISPLAY is not set. Run this from a desktop session, or start" >&2
  echo "a virtual one first, e.g.:  Xvfb :5 & DISPLAY=:5 bash scripts/explore.sh" >&2
  exit 1
fi
exec build/tree/explorer/tarnel-explorer "${file:-build/tree/dataTarnel/book_x_xx.pgn}"
