#!/bin/sh
# Installs what is missing, builds the game and plays it: in a window when there is a
# display, otherwise a headless demo played by the bot. Extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."

./tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target pinball

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/dev/app/pinball "$@"
fi
# The demo: the bot plays ten level outcomes from the first level (its own progress file, so
# the player's is untouched), writes the trace and a picture of the last frame.
echo "No display: the bot plays a headless demo of ten levels."
rm -f build/demo-prefs.sqlite build/demo-prefs.analytics.sqlite
./build/dev/app/pinball --headless --autoplay --levels 10 --prefs build/demo-prefs.sqlite \
  --trace build/demo-trace.jsonl --screenshot build/demo.png "$@"
echo "The trace is in build/demo-trace.jsonl, a picture of the last frame in build/demo.png;"
echo "build/dev/app/pinball analytics --prefs build/demo-prefs.sqlite shows the level outcomes."
