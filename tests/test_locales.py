#!/usr/bin/env python3
"""The window reads the regional separators through the toolkit, velmora-convert through the C library.
For the locales that matter here (generated into a folder of the test's own where the machine lacks them),
both readings give the same pair, but for the one difference named below; and under every one of them every
command of the converter that writes (each format after each edit, the readouts as JSON, rib sets whole and
a file per rib in every format, foam cores in each G-code dialect) writes the same bytes, says the same and
ends with the same status as under "C", in German (LANGUAGE=de) under each. The converter's runs, some seven
hundred, go on every core at once, each in a folder of its own."""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

PROBE = os.environ["SEPARATORS_PROBE"]
CONVERT = os.environ["VELMORA_CONVERT"]
SOURCE = os.environ["VELMORA_SOURCE"]
JOBS = len(os.sched_getaffinity(0))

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


def locale_fault(env, said=False):
    """Whether (or, with said, why) a program started with env cannot set the locale it names."""
    run = subprocess.run(["locale"], env=env, capture_output=True, text=True)
    fault = run.returncode != 0 or run.stderr.strip() != ""
    return run.stderr.strip() or f"locale exited {run.returncode}" if said else fault


def main():
    failures = []
    work = tempfile.mkdtemp(prefix="velmora-locales-")
    try:
        locales = os.path.join(work, "locales")
        os.mkdir(locales)
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            for done in [pool.submit(subprocess.run, ["localedef", "-i", name, "-f", "UTF-8",
                                                      os.path.join(locales, name + ".UTF-8")],
                                     check=True, capture_output=True) for name in LOCALES]:
                done.result()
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
        # Every format a single file is written in, after every edit (and none).
        formats = [["--to", "selig"], ["--to", "konopka"], ["--to", "wiechers"],
                   ["--to", "dxf", "--lines", "--scale", "1,5", "--offset", "1.5", "2,5", "0"],
                   ["--to", "dxf", "--polyline", "--scale", "200"], ["--to", "dxf", "--lwpolyline", "--scale", "200"],
                   ["--to", "dxf", "--spline", "--scale", "200"], ["--to", "svg", "--scale", "200"],
                   ["--to", "pdf", "--scale", "200"], ["--to", "csv", "--scale", "200", "--units", "in"]]
        edits = [[], ["--normalise"], ["--thickness", "9,5"], ["--te-thickness", "0.5", "--scale", "200"],
                 ["--te-close"], ["--repanel", "61"], ["--flip"], ["--rotate", "2,5", "--pivot", "30"]]
        def without_scale(args):
            at = args.index("--scale") if "--scale" in args else len(args)
            return args[:at] + args[at + 2:]

        # An edit that names the chord (--te-thickness) gives the drawings theirs.
        variants = [["--from", "auto", *(without_scale(f) if "--scale" in e else f), *e] for e in edits for f in formats]
        variants += [["--from", "auto", "--info", "--json", *e] for e in edits]

        # A rib set with sheeting, a notch and a foam core, in each of the G-code's dialects.
        with open(os.path.join(data, "naca2412.dat"), "rb") as f:
            root = f.read()
        sets = os.path.join(work, "sets")
        os.mkdir(sets)
        with open(os.path.join(sets, "root.dat"), "wb") as f:
            f.write(root)
        core = ("root = \"root.dat\"\nunit = \"{unit}\"\nhalf_span = {span}\nribs = 5\nroot_chord = {root}\n"
                "tip_chord = {tip}\nwashout = 1.5\npivot = 25\nsweep = {sweep}\nsheeting_top = {sheet}\n"
                "sheeting_bottom = {sheet}\n[[notch]]\nat = 30\nwidth = {notch}\ndepth = {notch}\nside = \"top\"\n"
                "[hotwire]\ntower_distance = {towers}\nblock_left = {left}\nkerf = {kerf}\nfeed = {feed}\n"
                "feed_mode = \"{mode}\"\naxes = \"{axes}\"\n")
        mm = dict(unit="mm", span=600, root=200, tip=120, sweep=30, sheet=1.5, notch=6, towers=1000, left=200,
                  kerf=1.2, feed=300)
        inch = dict(unit="in", span=24, root=8, tip=5, sweep=1.25, sheet=0.0625, notch=0.25, towers=40, left=8,
                    kerf=0.05, feed=12)
        for name, values, mode, axes in [("xyuv", mm, "units_per_minute", "XYUV"),
                                         ("xyza", mm, "units_per_minute", "XYZA"),
                                         ("inverse", mm, "inverse_time", "XYUV"),
                                         ("inch", inch, "units_per_minute", "XYUV")]:
            with open(os.path.join(sets, name + ".toml"), "w") as f:
                f.write(core.format(mode=mode, axes=axes, **values))
        set_runs = []
        for name in ["xyuv", "xyza", "inverse", "inch"]:
            toml = os.path.join(sets, name + ".toml")
            set_runs.append(["--ribs", toml, "--to", "gcode", "-o", name])
            for whole in ["svg", "dxf", "pdf"]:
                set_runs.append(["--ribs", toml, "--to", whole, "-o", name + "-whole"])
        for each in formats:
            set_runs.append(["--ribs", os.path.join(sets, "xyuv.toml"),
                             *[a for a in each if a not in ("--scale", "200", "--offset", "1.5", "2,5", "0", "1,5", "--units", "in")],
                             "-d", "."])

        def variant(tag, env, v, args):
            out = os.path.join(work, tag, str(v))
            os.makedirs(out)
            into = [] if "--info" in args else ["-d", out]
            run = subprocess.run([CONVERT, *args, *into, *inputs], env=env, capture_output=True, cwd=out)
            outputs = {v: (run.returncode, run.stdout.replace(out.encode(), b"OUT"), run.stderr)}
            for name in sorted(os.listdir(out)):
                with open(os.path.join(out, name), "rb") as f:
                    outputs[(v, name)] = f.read()
            return outputs

        def set_run(tag, env, v, args):
            out = os.path.join(work, tag, "set" + str(v))
            os.makedirs(out)
            run = subprocess.run([CONVERT, *args], env=env, capture_output=True, cwd=out)
            outputs = {("set", v): (run.returncode, run.stdout, run.stderr)}
            for name in sorted(os.listdir(out)):
                with open(os.path.join(out, name), "rb") as f:
                    outputs[("set", v, name)] = f.read()
            return outputs

        def convert(environments):
            """Every command under each environment (tag: env), all at once: what each wrote, said and ended
            with, by tag."""
            with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
                runs = [(tag, pool.submit(variant, tag, env, v, args))
                        for tag, env in environments.items() for v, args in enumerate(variants)]
                runs += [(tag, pool.submit(set_run, tag, env, v, args))
                         for tag, env in environments.items() for v, args in enumerate(set_runs)]
                outputs = {tag: {} for tag in environments}
                for tag, run in runs:
                    outputs[tag].update(run.result())
            return outputs

        environments = {"C": dict(base, LC_ALL="C")}
        for name in [n + ".UTF-8" for n in LOCALES] + ["nl_NL.UTF-8"]:
            environments[name.split(".")[0]] = dict(base, LC_ALL=name, LANGUAGE="de")
        converted = convert(environments)
        reference = converted["C"]
        # Every rib-set command worked under C, and every plain conversion (the edits refuse k.dat's two
        # points): a locale cannot hide a command that fails everywhere.
        failed = sorted(str(k) for k, v in reference.items()
                        if (k in range(len(formats)) or isinstance(k, tuple) and k[0] == "set" and len(k) == 2)
                        and v[0] != 0)
        if failed:
            failures.append(f"C: commands failed: {failed[:5]}")
        for name in [n + ".UTF-8" for n in LOCALES] + ["C", "nl_NL.UTF-8"]:
            # The language held German: this is about the separators (the languages have a test of their own).
            env = dict(base, LC_ALL=name, LANGUAGE="de")
            # Each locale generated above is in force in a program started so; nl_NL is the one left out.
            if locale_fault(env) != (name == "nl_NL.UTF-8"):
                failures.append(f"{name}: " + ("set, though it was to be missing" if name == "nl_NL.UTF-8"
                                               else "cannot be set: " + locale_fault(env, said=True)))
                continue
            got = readings(env)
            want = DIFFERENCES.get(name, {"toolkit": EXPECTED.get(name), "library": EXPECTED.get(name)})
            if got != want:
                failures.append(f"{name}: read as {got}, expected {want}")
            if name != "C":
                outputs = converted[name.split(".")[0]]
                if outputs != reference:
                    differing = sorted(str(k) for k in outputs if outputs.get(k) != reference.get(k))
                    failures.append(f"{name}: the converter wrote other bytes or ended otherwise than under C: "
                                    f"{differing[:5]}")
            print(f"{name}: toolkit {got.get('toolkit')}, C library {got.get('library')}")
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAIL " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
