#!/bin/sh
# Installs what is missing, builds the game and plays it: in a window when there is a
# display, otherwise a headless demo. Extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."

./tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target pinball

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/dev/app/pinball "$@"
fi
echo "No display: running the headless demo."
exec ./build/dev/app/pinball --headless --seconds 20 --trace build/demo-trace.jsonl "$@"
