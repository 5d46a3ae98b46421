#!/usr/bin/env bash
# Sets up, builds, and starts the board program and the Tarnel program on the
# sample database. The board program ends when the Tarnel program does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: DISPLAY is not set. Run this from a desktop session, or start" >&2
  echo "a virtual one first, e.g.:  Xvfb :5 & DISPLAY=:5 bash scripts/run.sh" >&2
  exit 1
fi
tree=$PWD/build/tree
(cd "$tree/board" && exec ./board) &
board_pid=$!
trap 'kill $board_pid 2>/dev/null || true' EXIT
cd "$tree/Tarnel" && ./Tarnel
