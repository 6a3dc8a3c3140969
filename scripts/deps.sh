#!/usr/bin/env bash
# Installs the Debian packages a task needs, and only those that are missing.
#   scripts/deps.sh build   what building and running the program needs
#   scripts/deps.sh test    that, plus what the tests use
set -euo pipefail

build=(cmake ninja-build g++ libgtest-dev libbenchmark-dev
       qt6-base-dev qt6-base-dev-tools qt6-charts-dev libgl-dev)
# the sanitizer and fuzz builds
# and the programs our files are tested against
test=("${build[@]}" clang clang-format libclang-rt-14-dev python3 python3-ezdxf gdal-bin librecad xfoil poppler-utils)

case "${1:-build}" in
    build) wanted=("${build[@]}") ;;
    test) wanted=("${test[@]}") ;;
    *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
