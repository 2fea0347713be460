#!/bin/bash
# Installs what is missing, builds everything into ./build and runs every test.
# Exits non-zero when the build or any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j2
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error
