#!/usr/bin/env bash
# The Debian packages each of the two commands needs, installed when missing.
#   scripts/deps.sh build        installs what building and running the program needs ('make run')
#   scripts/deps.sh web          installs what building the page needs ('make web')
#   scripts/deps.sh test         installs all of that, plus what the tests use ('make test'), and generates
#                                the locales the tests run under
#   scripts/deps.sh list build   prints the names of a list, one a line, and installs nothing
#   scripts/deps.sh list web
#   scripts/deps.sh list test
# Each package is installed with --no-install-recommends, so a package is here when the project reads or
# runs something of its own; scripts/check-deps.py, run by the test command, checks every file the builds
# read against these lists, so that a package that only happens to be on this machine cannot hide.
set -euo pipefail

build=(
    make              # the two commands themselves
    cmake             # configures the build
    ninja-build       # the presets' generator
    g++               # compiles; brings libstdc++, libc6-dev and GCC's sanitizer runtimes
    libgtest-dev      # the core's and the converter's tests, built with the program
    libgmock-dev      # GTest's CMake package reads GMock's targets when present: so every machine configures alike
    libbenchmark-dev  # bench/ ('make bench')
    qt6-base-dev      # Qt Core, Gui, Widgets and Test
    qt6-base-dev-tools  # moc, uic, rcc
    qt6-charts-dev    # the profile plot
    libqt6opengl6-dev # Qt Charts' CMake package requires Qt6OpenGL, and qt6-charts-dev does not bring it
    libgl-dev         # Qt Gui's CMake package looks for OpenGL
    qt6-translations-l10n  # the toolkit's own texts (file dialogs, buttons) in the user's language
    libtoml11-dev     # reads the rib-set files (TOML)
    libboost1.81-dev  # Boost.Geometry (header-only): the ribs' cut lines (sheeting offsets, spar notches), in both builds
    libfmt-dev        # {fmt}: numbers written exactly on every platform (header-only here)
    libfast-float-dev # fast_float: numbers read exactly on every platform
    zlib1g-dev        # inflates the zip archives of a library of sections (the page inflates in the browser)
    gettext           # msgfmt checks the languages' catalogues (i18n/*.po) before they are compiled in
    python3           # scripts/catalogue.py compiles them into the core
)
web=(
    "${build[@]}"
    emscripten        # compiles the core to WebAssembly for the page (brings Node.js and the acorn it runs)
    node-jszip        # the page's ZIP archive of a rib set's files (JSZip, with pako)
    esbuild           # bundles JSZip for the browser
)
test=(
    "${web[@]}"
    chromium            # the page's test: a real browser, driven headless by playwright-core (from npm)
    git                 # the formatting check lists the sources with git
    clang-format        # the formatting check
    clang               # the fuzz targets (libFuzzer)
    libclang-rt-14-dev  # clang's sanitizer and libFuzzer runtimes
    llvm                # CMake archives the clang build with llvm-ar where it is installed: so every machine builds alike
    python3             # scripts/check-deps.py, the interop, layer and locale tests
    locales             # localedef and its sources: the locales the tests run under (made below)
    python3-ezdxf       # interop: reads our DXF files
    python3-shapely     # interop: measures how far a repanelled outline lies from the original
    linuxcnc-uspace     # interop: LinuxCNC's G-code interpreter (Python module gcode) reads the hot-wire G-code
    gdal-bin            # interop: ogrinfo reads our DXF files
    librecad            # interop: dxf2pdf renders our DXF files
    poppler-utils       # interop: pdftoppm, pdfinfo and pdftotext read LibreCAD's and our PDF pages
    librsvg2-bin        # interop: rsvg-convert renders our SVG
    inkscape            # interop: inkscape --query-all measures the wing plan's SVG
    xfoil               # interop: loads our Selig files
    dpkg-dev            # the package target: dpkg-shlibdeps computes the package's dependencies
    file                # the package target: CPack's Debian generator runs it on the binaries
    lintian             # the package test: Debian's checks of the package
    desktop-file-utils  # the package test: desktop-file-validate reads the desktop entry
    libglib2.0-bin      # the package test: gio finds the MIME types the package's file declares
    shared-mime-info    # the package test: update-mime-database compiles them
)

list() {
    case "$1" in
        build) printf '%s\n' "${build[@]}" ;;
        web) printf '%s\n' "${web[@]}" ;;
        test) printf '%s\n' "${test[@]}" ;;
        *) echo "usage: $0 list build|web|test" >&2; exit 2 ;;
    esac
}

case "${1:-build}" in
    list) list "${2:-}"; exit 0 ;;
    build | web | test) mapfile -t wanted < <(list "${1:-build}") ;;
    *) echo "usage: $0 build|web|test|list build|web|test" >&2; exit 2 ;;
esac

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales the tests run under (the converter's, the window's and the separators' tests claim them, and
# fail where one cannot be set), generated into the system's archive where the machine lacks them.
# it_IT stands for a language that is none of the program's own.
if [[ ${1:-build} == test ]]; then
    for name in de_DE en_US fr_FR de_CH it_IT; do
        # locale -a writes "de_DE.utf8"
        locale -a 2>/dev/null | grep -qxiE "$name\.utf-?8" && continue
        echo "Generating the locale $name.UTF-8"
        $sudo localedef -i "$name" -f UTF-8 "$name.UTF-8"
    done
    # fr_CA in Latin-1 stands for a locale whose charset is not UTF-8 (the messages in that charset).
    if ! locale -a 2>/dev/null | grep -qxiE 'fr_CA\.iso-?8859-?1'; then
        echo "Generating the locale fr_CA.ISO-8859-1"
        $sudo localedef -i fr_CA -f ISO-8859-1 fr_CA.ISO-8859-1
    fi
fi
