#!/usr/bin/env bash
# Times velmora-convert against its peers in one run, on this machine:
#   - a NACA 2412 Selig file of 1,000,000 points to DXF lines and DXF polyline;
#   - the same DXF lines from a short awk program, and from numpy.loadtxt + ezdxf;
#   - cp of the finished DXF file (the floor: the bytes have to be written);
#   - the start: velmora-convert --version against cat /dev/null, each called STARTS times from one loop;
#   - the whole UIUC database (../shared/corpus/uiuc/coord_seligFmt.zip) to DXF and to Wiechers, against
#     copying the same number of output files.
# Prints each time (best of RUNS), the ratios and velmora-convert's peak memory.
#   usage: bench/cli_bench.sh [path/to/velmora-convert]   (default: build/release/cli/velmora-convert)
set -euo pipefail
cd "$(dirname "$0")/.."
convert=${1:-build/release/cli/velmora-convert}
runs=${RUNS:-3}
zip=../shared/corpus/uiuc/coord_seligFmt.zip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[[ -x $convert ]] || { echo "no $convert: build it first (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }

# best of $runs, in seconds, of the command given (its output discarded); every run writes to fresh
# files: "@" in an argument stands for the run's number
best() {
    local best="" t0 t1 t
    for ((i = 0; i < runs; i++)); do
        local args=("${@//@/$i}")
        sync
        t0=$(date +%s.%N)
        "${args[@]}" >/dev/null
        t1=$(date +%s.%N)
        t=$(echo "$t1 - $t0" | bc -l)
        if [[ -z $best ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
    done
    printf '%.3f' "$best"
}
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

python3_=/usr/bin/python3
$python3_ bench/make_naca.py 1000000 "$work/naca2412.dat"
echo "input: 1,000,000 points, $(stat -c %s "$work/naca2412.dat") bytes"

t_lines=$(best "$convert" --to dxf --lines -o "$work/v-lines-@.dxf" "$work/naca2412.dat")
t_poly=$(best "$convert" --to dxf --polyline -o "$work/v-poly-@.dxf" "$work/naca2412.dat")
awk_lines() { awk -f bench/peers_dxf_lines.awk "$work/naca2412.dat" > "$work/awk-$1.dxf"; }
t_awk=$(best awk_lines @)
t_cp=$(best cp "$work/v-lines-0.dxf" "$work/copy-@.dxf")
t_py=$(runs=1; best $python3_ bench/peers_ezdxf.py "$work/naca2412.dat" "$work/ezdxf.dxf")
peak=$( { /usr/bin/time -v "$convert" --to dxf --lines -o "$work/v-lines-peak.dxf" "$work/naca2412.dat" >/dev/null; } 2>&1 |
        awk -F': ' '/Maximum resident set size/ {print $2}')

# Milliseconds per call of the command given, over $starts calls from one loop (best of $runs loops).
starts=${STARTS:-500}
per_call() {
    local best="" t0 t1 t
    for ((i = 0; i < runs; i++)); do
        t0=$(date +%s.%N)
        for ((k = 0; k < starts; k++)); do "$@" >/dev/null; done
        t1=$(date +%s.%N)
        t=$(echo "($t1 - $t0) * 1000 / $starts" | bc -l)
        if [[ -z $best ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
    done
    printf '%.2f' "$best"
}
t_version=$(per_call "$convert" --version)
t_cat=$(per_call cat /dev/null)

echo "DXF lines output: $(stat -c %s "$work/v-lines-0.dxf") bytes"
printf '%-44s %8s s\n' "velmora-convert --to dxf --lines" "$t_lines" \
                        "velmora-convert --to dxf --polyline" "$t_poly" \
                        "awk (mawk/gawk as installed)" "$t_awk" \
                        "numpy.loadtxt + ezdxf (one run)" "$t_py" \
                        "cp of the DXF lines file" "$t_cp"
echo "awk / velmora (lines):       $(ratio "$t_awk" "$t_lines")x"
echo "ezdxf / velmora (lines):     $(ratio "$t_py" "$t_lines")x"
echo "velmora (lines) / cp:        $(ratio "$t_lines" "$t_cp")x"
echo "velmora peak memory (lines): $((peak / 1024)) MB"
printf '%-44s %8s ms per call\n' "velmora-convert --version" "$t_version" "cat /dev/null" "$t_cat"
echo "start above cat:             $(printf '%.2f' "$(echo "$t_version - $t_cat" | bc -l)") ms"

if [[ -f $zip ]]; then
    mkdir -p "$work/db"
    for ((i = 0; i < runs; i++)); do mkdir -p "$work/dxf-$i" "$work/koo-$i"; done
    (cd "$work/db" && cmake -E tar xf "$(realpath "$OLDPWD/$zip")")
    mapfile -t files < <(find "$work/db" -type f | sort)
    n=${#files[@]}
    # Some database files do not read (their own errors): exit status 1 is expected there.
    dbconv() { "$convert" "$@" "${files[@]}" || [[ $? -eq 1 ]]; }
    t_db_dxf=$(best dbconv --to dxf -d "$work/dxf-@")
    t_db_koo=$(best dbconv --to wiechers -d "$work/koo-@")
    written=$(ls "$work/dxf-0" | wc -l)
    t_db_cp=$(best cp -r "$work/dxf-0" "$work/dxf-copy-@")
    echo "database: $n files, $written written as DXF"
    printf '%-44s %8s s  (%s files/s)\n' "velmora-convert --to dxf, whole database" "$t_db_dxf" "$(printf '%.0f' "$(echo "$n / $t_db_dxf" | bc -l)")"
    printf '%-44s %8s s  (%s files/s)\n' "velmora-convert --to wiechers, whole database" "$t_db_koo" "$(printf '%.0f' "$(echo "$n / $t_db_koo" | bc -l)")"
    printf '%-44s %8s s\n' "cp -r of the $written DXF files" "$t_db_cp"
    echo "velmora (database DXF) / cp: $(ratio "$t_db_dxf" "$t_db_cp")x"
else
    echo "no database at $zip: skipped"
fi
