#!/usr/bin/env bash
# Runs every fuzz target on its seeds: the ones kept here (fuzz/seeds/<target>/, among them every finding
# once mended), the project's test files and, where it lies beside the project, the shared airfoil corpus
# (its coordinate files and the UIUC database's, extracted from its zip into a temporary folder).
#   usage: fuzz/run.sh [SECONDS] [TARGET...]             a short run: SECONDS (default 20) a target, one
#                                                       process each, as many targets at once as
#                                                       FUZZ_WORKERS (default: every core), the corpus
#                                                       for the readers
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
all=(selig konopka wiechers load numbers forceext roundtrip shape ribset cutline hotwire wing zip nest wingnumbers)
# Every target of fuzz/ is in the list: one left out would never run.
for source in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    if [[ " ${all[*]} " != *" ${name#fuzz_} "* ]]; then
        echo "fuzz/run.sh: $name is not in the list of targets it runs" >&2
        exit 1
    fi
done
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
    # Real zip archives of the corpus's files, a few files each (as a builder zips a series), for the
    # library's reader; kept apart from the readers' seeds.
    zips=$(mktemp -d)
    trap 'rm -rf "$real" "$zips"' EXIT
    n=0
    for folder in "$shared"/selig "$shared"/other "$shared"/lednicer; do
        [[ -d $folder ]] || continue
        mapfile -t files < <(find "$folder" -type f | sort | head -12)
        for ((i = 0; i < ${#files[@]}; i += 3)); do
            n=$((n + 1))
            names=()
            for f in "${files[@]:i:3}"; do names+=("$(basename "$f")"); done
            (cd "$folder" && cmake -E tar cf "$zips/series$n.zip" --format=zip -- "${names[@]}")
        done
    done
    echo "fuzz: the seeds include the $(find "$real" -type f | wc -l) files of $shared and $n zip archives of them"
else
    echo "fuzz: no shared corpus in $shared: the targets start from the kept seeds and the test files"
fi

# A target's options and seeds.
fuzz_args() {
    local t=$1
    seeds=("$root/fuzz/seeds/$t")
    case $t in
        selig|konopka|wiechers|load|nest) seeds+=("$root/tests/data") ;;
    esac
    # The real files for the readers, and in a campaign for every target (the sections' targets read
    # their bytes as points).
    case $t in
        selig|konopka|wiechers|load|nest) [[ -n $real ]] && seeds+=("$real") ;;
        zip) [[ -n $real ]] && seeds+=("$zips") ;;
        *) [[ -n $real && $campaign -eq 1 ]] && seeds+=("$real") ;;
    esac
    options=(-max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
             -seed="${FUZZ_SEED:-0}" -artifact_prefix="$findings/$t-")
    if [[ $campaign -eq 1 ]]; then
        # Forked processes that go on after a finding, each one's input kept.
        options+=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    fi
}

# One target's run, its output in its log, and its exit status in $work/$t.status.
fuzz_one() {
    local t=$1
    fuzz_args "$t"
    local failed=0
    (cd "$work" && "$root/build/asan/fuzz/fuzz_$t" "${options[@]}" "$work/$t" "${seeds[@]}") > "$work/$t.log" 2>&1 ||
        failed=1
    echo $failed > "$work/$t.status"
}

status=0
ran=0
declare -A before
for t in "${targets[@]}"; do
    mkdir -p "$work/$t" "$root/fuzz/seeds/$t"
    rm -f "$work/$t.status"
    before[$t]=$(find "$findings" -name "$t-*" -type f | sort)
done
# A short run has a target on each core at once, each with its own corpus folder, log and findings; a
# campaign gives every core to one target at a time.
if [[ $campaign -eq 1 ]]; then
    for t in "${targets[@]}"; do
        echo "fuzz_$t: ${seconds}s on $workers processes"
        fuzz_one "$t"
    done
else
    running=0
    for t in "${targets[@]}"; do
        if [[ $running -ge $workers ]]; then
            wait -n || true
            running=$((running - 1))
        fi
        echo "fuzz_$t: ${seconds}s"
        fuzz_one "$t" &
        running=$((running + 1))
    done
    wait || true
fi
# Each target's result in the order asked for.
for t in "${targets[@]}"; do
    [[ -f $work/$t.status ]] && ran=$((ran + 1))
    failed=$(cat "$work/$t.status" 2>/dev/null || echo 1)
    found=$(comm -13 <(echo "${before[$t]}") <(find "$findings" -name "$t-*" -type f | sort) | sed '/^$/d')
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
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$t.log" | sed "s/^/  fuzz_$t: /" || true
done
echo "fuzzed $ran targets"
exit $status
