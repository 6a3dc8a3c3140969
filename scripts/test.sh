#!/usr/bin/env bash
# Builds everything and runs every test, each build once:
#   dev   g++: the whole suite (core, converter, window, interop with the outside readers, the package)
#   asan  clang with AddressSanitizer and UndefinedBehaviorSanitizer: the suite but for the interop and
#         package tests (they test other programs' reading of our files, which the dev build has done),
#         then every fuzz target for a short, fixed time, built in the same tree
#   tsan  g++ with ThreadSanitizer: the core's and the converter's tests (their large saves and batches
#         use more than one thread; the window's thread is Qt's)
#   web   Emscripten: the core's tests under Node, the module against the converter, the page in Chromium
# So g++ and clang both build all of it. After each build, scripts/check-deps.py checks that it read
# nothing a fresh machine with the deps lists would lack. Each stage's time is printed at the end.
# Called by 'make test' and by CI.
#   FUZZ_SECONDS=N  seconds per fuzz target (default 20; 0 skips fuzzing); a longer campaign on every core:
#                   fuzz/run.sh --campaign [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Every program the interop test feeds our files to was installed by 'make test': none may be skipped.
export VELMORA_INTEROP_REQUIRED=1

log=$(mktemp)
times=$(mktemp)
fuzzlog=$(mktemp)
trap 'rm -f "$log" "$times" "$fuzzlog"' EXIT
stage_name=""
stage_start=$SECONDS
stage() {
    [[ -n $stage_name ]] && printf '%-60s %5d s\n' "$stage_name" $((SECONDS - stage_start)) >> "$times"
    stage_name=$1
    stage_start=$SECONDS
    [[ -n $stage_name ]] && echo "== $stage_name"
    return 0
}

stage "formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

stage "dev build (g++)"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
scripts/check-deps.py build build/dev
cmake --build --preset dev --target package
stage "dev tests"
ctest --preset dev -j "$jobs" | tee "$log"

stage "sanitizer build (clang, ASan + UBSan, fuzz targets)"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
scripts/check-deps.py test build/asan
stage "sanitizer tests"
ctest --preset asan -j "$jobs" | tee -a "$log"

seconds=${FUZZ_SECONDS:-20}
if [[ $seconds -gt 0 ]]; then
    stage "fuzzing, ${seconds} s per target"
    FUZZ_SEED=${FUZZ_SEED:-20261215} fuzz/run.sh "$seconds" | tee "$fuzzlog"
    # The targets run, as fuzz/run.sh counts them.
    fuzzed=$(sed -n 's/^fuzzed \([0-9]*\) targets$/\1/p' "$fuzzlog")
fi

stage "thread sanitizer build (g++, the core and the converter)"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
scripts/check-deps.py test build/tsan
stage "thread sanitizer tests"
ctest --preset tsan -j "$jobs" | tee -a "$log"

stage "web build (WebAssembly)"
# Emscripten's optimiser runs on Node and needs Debian's acorn, which Node finds there only when told.
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web -j "$jobs"
scripts/check-deps.py test build/web-build
# The browser driver, from npm, at a fixed version; it drives Debian's Chromium and downloads nothing else.
npm install --prefix build/web-build/node-test --no-save --no-package-lock --no-audit --no-fund --loglevel=error \
    playwright-core@1.66.0
stage "web tests: the core under Node, the module against the converter, the page in Chromium"
ctest --test-dir build/web-build --output-on-failure | tee -a "$log"
stage ""

echo "== time by stage"
cat "$times"
printf '%-60s %5d s\n' "all" "$SECONDS"
# One closing line for the runs of the suite and the fuzz targets (a failure has stopped the script).
total=$(grep -oE 'tests failed out of [0-9]+' "$log" | awk '{s += $5} END {print s + 0}')
skipped=$(grep -cE '\(Skipped\)$' "$log" || true)
echo "test: $((total - skipped + ${fuzzed:-0})) passed, 0 failed, $skipped skipped"
