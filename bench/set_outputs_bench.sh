#!/usr/bin/env bash
# Times what a rib set writes, and the converter's peak memory, in one run on this machine:
#   - the whole set in one file (SVG, DXF) against the same ribs as one file per rib, on 100 ribs of
#     100,000 points with sheeting 0.01 (the ribs' cut lines and outlines are the memory both need);
#   - a foam core (--to gcode) of 10 ribs against 10,000, without panels and with two panels;
#   - the plan (--plan) of 40 ribs in two panels at 161 points against 10,000.
# Each line: best of RUNS seconds and the peak resident memory; with a second converter (BASE) the same for
# it, for a before and after on one machine.
#   usage: bench/set_outputs_bench.sh [path/to/velmora-convert [path/to/base/velmora-convert]]
#          (default: build/release/cli/velmora-convert, no base)
#
# Measured on the shared 2-core build machine (RUNS=2, others building beside it), release build against the
# converter before the whole-set drawings streamed and the cores took their end ribs only:
#   RUNS=2 bash bench/set_outputs_bench.sh build/release/cli/velmora-convert BASE/build/release/cli/velmora-convert
#                                                  velmora-convert      base
#   whole set as one SVG, 100 x 100,000 points       7.005 s    493 MB     7.583 s   1258 MB
#   the same ribs as one SVG per rib                 5.937 s    487 MB     5.919 s    487 MB
#   whole set as one DXF, 100 x 100,000 points       7.709 s    487 MB     8.503 s   1187 MB
#   the same ribs as one DXF per rib                 5.947 s    487 MB     5.930 s    487 MB
#   core of 10 ribs                                  0.008 s      7 MB     0.008 s      6 MB
#   core of 10,000 ribs                              0.010 s     11 MB     0.458 s     87 MB
#   cores of two panels, 10 ribs                     0.007 s      7 MB     0.008 s      6 MB
#   cores of two panels, 10,000 ribs                 0.009 s      9 MB     0.233 s     47 MB
#   plan of 40 ribs at 161 points                    0.008 s      6 MB     0.008 s      6 MB
#   plan of 40 ribs at 10,000 points                 0.039 s     25 MB     0.039 s     25 MB
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
convert=$(realpath "${1:-build/release/cli/velmora-convert}")
base=${2:+$(realpath "$2")}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -x $convert ]] || { echo "no $convert: build it first (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }

cd "$work"
cp "$root/tests/data/naca2412.dat" root.dat
hotwire='[hotwire]\ntower_distance = 1000\nblock_left = 100\nkerf = 1\nfeed = 300\n'
printf 'root = "root.dat"\nhalf_span = 1000\nribs = 100\nroot_chord = 200\npoints = 100000\nsheeting_top = 0.01\nsheeting_bottom = 0.01\n' > heavy.toml
for n in 10 10000; do
    printf "root = \"root.dat\"\nhalf_span = 600\nribs = $n\nroot_chord = 200\ntip_chord = 120\nwashout = 2\nsheeting_top = 1.5\n$hotwire" > core$n.toml
    printf "root = \"root.dat\"\nroot_chord = 200\n[[panel]]\nspan = 300\nribs = $((n / 2))\nwashout = 1\n[[panel]]\nspan = 300\nribs = $((n / 2))\ntip_chord = 120\ndihedral = 5\n$hotwire" > panels$n.toml
done
for n in 161 10000; do
    printf "root = \"root.dat\"\nroot_chord = 200\npoints = $n\n[[panel]]\nspan = 300\nribs = 20\nwashout = 1\n[[panel]]\nspan = 300\nribs = 20\ntip_chord = 120\ndihedral = 5\nchord_law = \"elliptic\"\n" > plan$n.toml
done

# "SECONDS s, PEAK MB": best of $runs of the converter with the arguments given; "@" stands for the run.
measure() {
    local program=$1 best="" peak=0 t0 t1 t kb
    shift
    for ((i = 0; i < runs; i++)); do
        local args=("${@//@/$i}")
        rm -rf out-$i && mkdir out-$i
        t0=$(date +%s.%N)
        /usr/bin/time -o peak.txt -f '%M' "$program" "${args[@]}" >/dev/null 2>&1
        kb=$(tail -1 peak.txt)
        t1=$(date +%s.%N)
        t=$(echo "$t1 - $t0" | bc -l)
        if [[ -z $best ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
        (( kb > peak )) && peak=$kb
        rm -rf out-$i
    done
    printf '%7.3f s %6d MB' "$best" "$((peak / 1024))"
}

cases=(
    "whole set as one SVG, 100 x 100,000 points|--ribs heavy.toml --to svg -o out-@/all"
    "the same ribs as one SVG per rib|--ribs heavy.toml --to svg -d out-@"
    "whole set as one DXF, 100 x 100,000 points|--ribs heavy.toml --to dxf -o out-@/all"
    "the same ribs as one DXF per rib|--ribs heavy.toml --to dxf -d out-@"
    "core of 10 ribs|--ribs core10.toml --to gcode -o out-@/core"
    "core of 10,000 ribs|--ribs core10000.toml --to gcode -o out-@/core"
    "cores of two panels, 10 ribs|--ribs panels10.toml --to gcode -d out-@"
    "cores of two panels, 10,000 ribs|--ribs panels10000.toml --to gcode -d out-@"
    "plan of 40 ribs at 161 points|--ribs plan161.toml --plan --to svg -o out-@/plan"
    "plan of 40 ribs at 10,000 points|--ribs plan10000.toml --plan --to svg -o out-@/plan"
)
printf '%-46s %-20s %s\n' "" "velmora-convert" "${base:+base}"
for c in "${cases[@]}"; do
    name=${c%%|*}
    read -r -a args <<< "${c#*|}"
    line=$(measure "$convert" "${args[@]}")
    [[ -n $base ]] && line+="   $(measure "$base" "${args[@]}")"
    printf '%-46s %s\n' "$name" "$line"
done
