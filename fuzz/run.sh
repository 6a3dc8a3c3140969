#!/usr/bin/env bash
# Runs every fuzz target on its seeds: the ones kept here (fuzz/seeds/<target>/, among them every finding
# once mended), the project's test files and, where it lies beside the project, the shared airfoil corpus
# (its coordinate files and the UIUC database's, extracted from its zip into a temporary folder).
#   usage: fuzz/run.sh [SECONDS] [TARGET...]             a short run: SECONDS (default 20) a target, one
#                                                       process each, the corpus for the readers
#          fuzz/run.sh --campaign [SECONDS] [TARGET...]  a campaign: SECONDS (default 600) a target on
#                                                       FUZZ_WORKERS processes (default: every core), the
#                                                       corpus for every target; a finding does not stop it
#   FUZZ_SEED=N      the random seed (default: a new one each run; the test command fixes it, so that a
#                    short run in CI is repeatable)
#   FUZZ_CORPUS=DIR  the shared corpus (default ../shared/corpus beside the project)
# Builds the targets first, in the sanitizer build (preset asan: clang with ASan and UBSan), which the test
# command has built already. Exits non-zero when a target finds a fault; the input that shows it is left
# in build/asan/fuzz/findings/, and minimised into fuzz/seeds/<target>/, to be kept there with the mend.
# Its last line counts the targets it ran: "fuzzed N targets".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
campaign=0
if [[ ${1:-} == --campaign ]]; then
    campaign=1
    shift
fi
seconds=${1:-$((campaign ? 600 : 20))}
shift || true
targets=("$@")
all=(selig konopka wiechers load numbers forceext roundtrip shape ribset cutline hotwire wing wingnumbers)
[[ ${#targets[@]} -gt 0 ]] || targets=("${all[@]}")
workers=${FUZZ_WORKERS:-$(nproc)}

cmake --preset asan >/dev/null
cmake --build --preset asan --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

work=$root/build/asan/fuzz/work
findings=$root/build/asan/fuzz/findings
mkdir -p "$findings"
# The shared corpus's files, and the UIUC database's, in a folder of this run's own.
shared=${FUZZ_CORPUS:-../shared/corpus}
real=""
if [[ -d $shared ]]; then
    real=$(mktemp -d)
    trap 'rm -rf "$real"' EXIT
    find "$shared" -type f \( -iname '*.dat' -o -iname '*.koo' -o -iname '*.txt' -o -iname '*.af' \) \
        -exec cp --backup=numbered {} "$real/" \;
    if [[ -f $shared/uiuc/coord_seligFmt.zip ]]; then
        mkdir "$real/uiuc"
        (cd "$real/uiuc" && cmake -E tar xf "$(cd "$root" && realpath "$shared/uiuc/coord_seligFmt.zip")")
    fi
    echo "fuzz: the seeds include the $(find "$real" -type f | wc -l) files of $shared"
else
    echo "fuzz: no shared corpus in $shared: the targets start from the kept seeds and the test files"
fi

status=0
ran=0
for t in "${targets[@]}"; do
    corpus="$work/$t"
    mkdir -p "$corpus" "$root/fuzz/seeds/$t"
    seeds=("$root/fuzz/seeds/$t")
    case $t in
        selig|konopka|wiechers|load) seeds+=("$root/tests/data") ;;
    esac
    # The real files for the readers, and in a campaign for every target (the sections' targets read
    # their bytes as points).
    case $t in
        selig|konopka|wiechers|load) [[ -n $real ]] && seeds+=("$real") ;;
        *) [[ -n $real && $campaign -eq 1 ]] && seeds+=("$real") ;;
    esac
    before=$(find "$findings" -name "$t-*" -type f | sort)
    options=(-max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
             -seed="${FUZZ_SEED:-0}" -artifact_prefix="$findings/$t-")
    if [[ $campaign -eq 1 ]]; then
        # Forked processes that go on after a finding, each one's input kept.
        options+=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
        echo "fuzz_$t: ${seconds}s on $workers processes"
    else
        echo "fuzz_$t: ${seconds}s"
    fi
    ran=$((ran + 1))
    failed=0
    (cd "$work" && "$root/build/asan/fuzz/fuzz_$t" "${options[@]}" "$corpus" "${seeds[@]}") > "$work/$t.log" 2>&1 ||
        failed=1
    found=$(comm -13 <(echo "$before") <(find "$findings" -name "$t-*" -type f | sort) | sed '/^$/d')
    if [[ $failed -eq 1 || -n $found ]]; then
        echo "fuzz_$t found a fault:"
        grep -E "ERROR|runtime error|SUMMARY|timeout|Test unit written" "$work/$t.log" | head -20 || tail -40 "$work/$t.log"
        status=1
    fi
    # Each finding minimised (as far as a minute gets) and kept as a seed of its target.
    for f in $found; do
        seed="$root/fuzz/seeds/$t/$(basename "$f" | sed "s/^$t-//")"
        (cd "$work" && "$root/build/asan/fuzz/fuzz_$t" -minimize_crash=1 -max_total_time=60 -timeout=20 \
            -exact_artifact_path="$seed" "$f") > "$work/$t.minimise.log" 2>&1 || true
        [[ -s $seed ]] || cp "$f" "$seed"
        echo "  kept as $seed"
    done
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$t.log" | sed "s/^/  /" || true
done
echo "fuzzed $ran targets"
exit $status
