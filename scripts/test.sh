#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build (widget tests run
# offscreen, window-system and end-to-end tests on an Xvfb server started here)
# and the libraries without Qt again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTARNEL_LIBRARY_ONLY=ON -DTARNEL_SANITIZE=ON >/dev/null
cmake --build build-sanitize

# A private X server for the tests that need a real display, on a display
# number the server picks itself among the free ones.
# -noreset: the server must not reset when its last client leaves between tests.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$display_file")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

status=0
(cd build-sanitize && ctest --output-on-failure --parallel "$(nproc)") || status=1
(cd build && ctest --output-on-failure --parallel "$(nproc)") || status=1
exit $status
