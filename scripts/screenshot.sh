#!/usr/bin/env bash
# Makes docs/screenshot.png: the real main window with a section loaded, rendered offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset dev >/dev/null
cmake --build --preset dev --target velmora_screenshot
QT_QPA_PLATFORM=offscreen ./build/dev/tests/velmora_screenshot tests/data/naca2412.dat docs/screenshot.png
echo "docs/screenshot.png written"
