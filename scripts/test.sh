#!/usr/bin/env bash
# Builds everything and runs every test. Called by 'make test' and by CI.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
