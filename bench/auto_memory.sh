#!/usr/bin/env bash
# Peak memory of reading by content (--from auto) against the size of the file, on inputs of about 200 MB:
#   - NUL bytes only, and random bytes (refused as binary after their first kilobytes);
#   - one line of 200 MB of letters (no point in it), and one line of numbers and commas;
#   - a Selig file of 8,000,000 points, and the same with commas between the numbers and tabs.
# Prints, for each, the file's size, the converter's peak resident memory (/usr/bin/time), the ratio and
# the time. The reading by extension of the Selig file is given for comparison.
#   usage: bench/auto_memory.sh [path/to/velmora-convert]   (default: build/release/cli/velmora-convert)
set -euo pipefail
cd "$(dirname "$0")/.."
convert=${1:-build/release/cli/velmora-convert}
[[ -x $convert ]] || { echo "no $convert: build it first (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((200 * 1024 * 1024))

head -c "$size" /dev/zero > "$work/zeros.txt"
head -c "$size" /dev/urandom > "$work/random.txt"
head -c "$size" /dev/zero | tr '\0' 'x' > "$work/letters.txt"
(set +o pipefail; yes '0.5,0.25,' | tr -d '\n' | head -c "$size" > "$work/numbers.txt")
/usr/bin/python3 bench/make_naca.py 8000000 "$work/selig.dat"
sed -e '2,$s/ /,/' "$work/selig.dat" > "$work/commas.txt"
sed -e '2,$s/ /\t/' "$work/selig.dat" > "$work/tabs.txt"

printf '%-28s %12s %12s %7s %8s\n' input bytes "peak RSS" ratio seconds
measure() { # label, file, arguments
    local label=$1 file=$2
    shift 2
    local log=$work/time.log
    local t0 t1
    t0=$(date +%s.%N)
    /usr/bin/time -f '%M' -o "$log" "$convert" "$@" --to selig -o "$work/out" "$file" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    local kb bytes
    kb=$(tail -1 "$log")
    bytes=$(stat -c %s "$file")
    printf '%-28s %12d %12d %7.2f %8.2f\n' "$label" "$bytes" $((kb * 1024)) \
        "$(echo "$kb * 1024 / $bytes" | bc -l)" "$(echo "$t1 - $t0" | bc -l)"
}
measure "NUL bytes, auto" "$work/zeros.txt" --from auto
measure "random bytes, auto" "$work/random.txt" --from auto
measure "one line of letters, auto" "$work/letters.txt" --from auto
measure "one line of numbers, auto" "$work/numbers.txt" --from auto
measure "Selig, auto" "$work/selig.dat" --from auto
measure "Selig, by extension" "$work/selig.dat"
measure "commas, auto" "$work/commas.txt" --from auto
measure "tabs, auto" "$work/tabs.txt" --from auto
