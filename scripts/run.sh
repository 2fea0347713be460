#!/bin/bash
# Installs what is missing, builds the program into ./build and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target velmora -j2

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built $(pwd)/build/velmora, but there is no desktop session here (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start it from a terminal of a desktop session: $(pwd)/build/velmora" >&2
  exit 1
fi
# A platform left over from the tests would start the window invisibly.
case "${QT_QPA_PLATFORM:-}" in offscreen|minimal) unset QT_QPA_PLATFORM ;; esac
exec ./build/velmora
