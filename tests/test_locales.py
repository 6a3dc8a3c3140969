#!/usr/bin/env python3
"""The window reads the regional separators through the toolkit, velmora-convert through the C library.
For the locales that matter here (generated into a folder of the test's own where the machine lacks them),
both readings give the same pair, but for the one difference named below; and under every one of them the
converter writes the same bytes as under "C"."""
import os
import shutil
import subprocess
import sys
import tempfile

PROBE = os.environ["SEPARATORS_PROBE"]
CONVERT = os.environ["VELMORA_CONVERT"]
SOURCE = os.environ["VELMORA_SOURCE"]

LOCALES = ["de_DE", "en_US", "fr_FR", "de_CH"]
# Both readings of de_CH give U+2019 as its digit grouping, no single-byte separator, so both fall back to
# ",". The one difference: a locale named in the environment but not installed on the machine. The C
# library does not know it and stays in "C", as every command-line program on that machine does; the
# toolkit carries its own locale data and takes the name's. The separators only decide how numbers typed
# or read are taken, and the readers take "." and "," alike, so the bytes written stay the same (checked).
DIFFERENCES = {"nl_NL.UTF-8": {"toolkit": (",", "."), "library": (".", ",")}}
EXPECTED = {
    "de_DE.UTF-8": (",", "."),
    "en_US.UTF-8": (".", ","),
    "fr_FR.UTF-8": (",", ","),
    "de_CH.UTF-8": (".", ","),
    "C": (".", ","),
}


def readings(env):
    out = subprocess.run([PROBE], env=env, check=True, capture_output=True, text=True).stdout
    pairs = {}
    for line in out.splitlines():
        who, decimal, thousands = line.split(" ")
        pairs[who] = (decimal, thousands)
    return pairs


def main():
    failures = []
    work = tempfile.mkdtemp(prefix="velmora-locales-")
    try:
        locales = os.path.join(work, "locales")
        os.mkdir(locales)
        for name in LOCALES:
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8", os.path.join(locales, name + ".UTF-8")],
                           check=True, capture_output=True)
        base = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
        base["LOCPATH"] = locales

        # Files in several formats and layouts, one with decimal commas.
        data = os.path.join(work, "in")
        os.mkdir(data)
        shutil.copy(os.path.join(SOURCE, "tests/data/naca2412.dat"), data)
        with open(os.path.join(data, "komma.dat"), "w") as f:
            f.write("Komma\n1,000000 0,001260\n0,500000 0,060000\n0,000000 0,000000\n0,500000 -0,040000\n"
                    "1,000000 -0,001260\n")
        with open(os.path.join(data, "k.dat"), "w") as f:
            f.write("100.5,0.25\n50,-6.125\n")
        inputs = sorted(os.path.join(data, n) for n in os.listdir(data))
        variants = [["--to", "selig"], ["--to", "konopka"], ["--to", "wiechers"],
                    ["--to", "dxf", "--spline", "--scale", "200"], ["--to", "svg", "--scale", "200"],
                    ["--to", "pdf", "--scale", "200"], ["--to", "csv", "--scale", "200"],
                    ["--to", "dxf", "--lines", "--scale", "1,5", "--offset", "1.5", "2,5", "0"]]

        def convert(tag, env):
            outputs = {}
            for v, args in enumerate(variants):
                out = os.path.join(work, tag, str(v))
                os.makedirs(out)
                run = subprocess.run([CONVERT, "--from", "auto", *args, "-d", out, *inputs], env=env,
                                     capture_output=True)
                outputs[v] = (run.returncode, run.stderr)
                for name in sorted(os.listdir(out)):
                    with open(os.path.join(out, name), "rb") as f:
                        outputs[(v, name)] = f.read()
            info = subprocess.run([CONVERT, "--info", "--json", *inputs], env=env, capture_output=True)
            outputs["info"] = info.stdout
            return outputs

        reference = convert("C", dict(base, LC_ALL="C"))
        for name in [n + ".UTF-8" for n in LOCALES] + ["C", "nl_NL.UTF-8"]:
            env = dict(base, LC_ALL=name)
            got = readings(env)
            want = DIFFERENCES.get(name, {"toolkit": EXPECTED.get(name), "library": EXPECTED.get(name)})
            if got != want:
                failures.append(f"{name}: read as {got}, expected {want}")
            if name != "C":
                outputs = convert(name.split(".")[0], env)
                if outputs != reference:
                    differing = sorted(str(k) for k in outputs if outputs.get(k) != reference.get(k))
                    failures.append(f"{name}: the converter wrote other bytes than under C: {differing[:5]}")
            print(f"{name}: toolkit {got.get('toolkit')}, C library {got.get('library')}")
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAIL " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
