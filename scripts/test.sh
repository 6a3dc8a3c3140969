#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite in the dev build, the whole suite again with
# AddressSanitizer and UndefinedBehaviorSanitizer, the core's and the converter's tests with
# ThreadSanitizer, the WebAssembly build's tests (under Node and in headless Chromium), and every fuzz
# target for a short, fixed time. After each build, scripts/check-deps.py
# checks that it read nothing a fresh machine with the deps lists would lack.
# Called by 'make test' and by CI.
#   FUZZ_SECONDS=N  seconds per fuzz target (default 20; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Every program the interop test feeds our files to was installed by 'make test': none may be skipped.
export VELMORA_INTEROP_REQUIRED=1

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== dev build"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
scripts/check-deps.py build build/dev
cmake --build --preset dev --target package
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --preset dev -j "$jobs" | tee "$log"

echo "== sanitizer build (ASan + UBSan)"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
scripts/check-deps.py test build/asan
ctest --preset asan -j "$jobs" | tee -a "$log"

echo "== thread sanitizer build (the core and the converter)"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
scripts/check-deps.py test build/tsan
ctest --preset tsan -j "$jobs" | tee -a "$log"

echo "== web build (WebAssembly): the core's tests under Node, the module against the converter, the page in Chromium"
# Emscripten's optimiser runs on Node and needs Debian's acorn, which Node finds there only when told.
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web -j "$jobs"
scripts/check-deps.py test build/web-build
# The browser driver, from npm, at a fixed version; it drives Debian's Chromium and downloads nothing else.
npm install --prefix build/web-build/node-test --no-save --no-package-lock --no-audit --no-fund --loglevel=error \
    playwright-core@1.66.0
ctest --test-dir build/web-build --output-on-failure | tee -a "$log"

seconds=${FUZZ_SECONDS:-20}
if [[ $seconds -gt 0 ]]; then
    echo "== fuzzing, ${seconds}s per target"
    FUZZ_SEED=${FUZZ_SEED:-20261215} fuzz/run.sh "$seconds"
    scripts/check-deps.py test build/fuzz
    fuzzed=9
fi
# One closing line for the runs of the suite and the fuzz targets (a failure has stopped the script).
total=$(grep -oE 'tests failed out of [0-9]+' "$log" | awk '{s += $5} END {print s + 0}')
skipped=$(grep -cE '\(Skipped\)$' "$log" || true)
echo "test: $((total - skipped + ${fuzzed:-0})) passed, 0 failed, $skipped skipped"
