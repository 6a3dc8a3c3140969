#!/usr/bin/env bash
# Runs every fuzz target for SECONDS seconds (default 20) on its seed corpus: the seeds kept here, the
# project's test files and, where it lies beside the project, the shared airfoil corpus.
#   usage: fuzz/run.sh [SECONDS] [TARGET...]
#   FUZZ_SEED=N  the random seed (default: a new one each run; the test command fixes it, so that a
#                short run in CI is repeatable)
# Builds the targets first, in the sanitizer build (preset asan: clang with ASan and UBSan), which the test
# command has built already. Exits non-zero when a target finds a fault; the input that shows it is left
# in build/asan/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(selig konopka wiechers load numbers forceext roundtrip shape ribset cutline hotwire wing)

cmake --preset asan >/dev/null
cmake --build --preset asan --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

work=build/asan/fuzz/work
findings=build/asan/fuzz/findings
mkdir -p "$findings"
shared=../shared/corpus
status=0
for t in "${targets[@]}"; do
    corpus="$work/$t"
    mkdir -p "$corpus"
    seeds=("fuzz/seeds/$t")
    case $t in
        selig|konopka|wiechers|load)
            seeds+=(tests/data)
            [[ -d $shared ]] && seeds+=("$shared/selig" "$shared/lednicer" "$shared/other")
            ;;
    esac
    existing=()
    for s in "${seeds[@]}"; do [[ -d $s ]] && existing+=("$s"); done
    echo "fuzz_$t: ${seconds}s"
    if ! ./build/asan/fuzz/fuzz_$t -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2560 \
            -print_final_stats=1 -seed="${FUZZ_SEED:-0}" -artifact_prefix="$findings/$t-" "$corpus" "${existing[@]}" \
            > "$work/$t.log" 2>&1; then
        echo "fuzz_$t found a fault:"
        tail -40 "$work/$t.log"
        status=1
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$t.log" | sed "s/^/  /"
done
exit $status
