#!/usr/bin/env python3
"""Checks that a build read nothing under /usr that a fresh machine would lack.

    scripts/check-deps.py build|web|test BUILD_DIR...

A machine that has built the project before is no proof that a new one can: packages installed for other
work hide a missing entry in the deps lists. So this looks at what the build really read, and asks which
Debian package owns each of those files:

- the headers of every compiled file (ninja's dependency log),
- the CMake files read when the build was configured (the inputs of the build.ninja rule),
- the files every link read (the linker's dependency files, OUTPUT.ld-deps),
- the programs and files the build commands and the Qt code generators name.

The CMake cache is not read: it also holds what a find step found and nothing used (libGLU, pkg-config).

Each owner must be in what `apt-get install --no-install-recommends` brings for the named list of
scripts/deps.sh on top of Debian's base system (the essential and required packages): the list plus its
hard dependencies, an alternative counting by its first choice, a virtual package by its first provider.
A file under /usr that no package owns (put there by hand) fails as well. Exits 1 and names the package
and the files that need it when anything is missing; prints one line per build directory otherwise.
"""

import glob
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
APT_DEPENDS = ["apt-cache", "depends", "--no-recommends", "--no-suggests", "--no-conflicts", "--no-breaks",
               "--no-replaces", "--no-enhances"]
# Debian 12 has merged /usr: a package may list /lib/x/y while the build names /usr/lib/x/y.
MERGED = ("/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32")


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def listed_packages(kind):
    return run([os.path.join(HERE, "deps.sh"), "list", kind]).split()


def base_packages():
    """What every Debian machine has: the essential and the required packages."""
    out = run(["dpkg-query", "-W", "-f=${Package}\t${Essential}\t${Priority}\n"])
    base = set()
    for line in out.splitlines():
        name, essential, priority = line.split("\t")
        if essential == "yes" or priority == "required":
            base.add(name)
    return base


def strip_arch(name):
    return name.split(":")[0]


def closure(roots):
    """The packages apt installs for roots, following Depends and PreDepends only."""
    seen = set()
    todo = sorted(set(roots))
    while todo:
        seen.update(todo)
        out = run(APT_DEPENDS + todo)
        found = set()
        in_or_group = False  # inside an alternative after its first choice
        virtual = False      # the last dependency was virtual: its first provider follows
        for line in out.splitlines():
            if not line.startswith(" "):
                in_or_group = virtual = False
                continue
            m = re.match(r"^ (\||\s)(Pre)?Depends: (.*)$", line)
            if m:
                alternative_follows = m.group(1) == "|"
                name = m.group(3).strip()
                take = not in_or_group
                in_or_group = alternative_follows
                if not take:
                    virtual = False
                    continue
                if name.startswith("<"):
                    virtual = True
                else:
                    virtual = False
                    found.add(strip_arch(name))
                continue
            if virtual and line.startswith("    "):
                found.add(strip_arch(line.strip()))
                virtual = False
        todo = sorted(found - seen)
    return seen


def owner_index():
    owners = {}
    for lst in glob.glob("/var/lib/dpkg/info/*.list"):
        package = strip_arch(os.path.basename(lst)[: -len(".list")])
        with open(lst, encoding="utf-8", errors="surrogateescape") as f:
            for path in f.read().splitlines():
                owners.setdefault(path, set()).add(package)
    return owners


def spellings(path):
    """The names under which dpkg may know a file: as named, resolved, with or without /usr."""
    names = {os.path.normpath(path), os.path.realpath(path)}
    for name in list(names):
        if name.startswith("/usr/"):
            rest = name[len("/usr"):]
            if rest.startswith(tuple(p + "/" for p in MERGED)):
                names.add(rest)
        elif name.startswith(tuple(p + "/" for p in MERGED)):
            names.add("/usr" + name)
    return names


def ninja(build, *tool):
    return run(["ninja", "-C", build, "-t", *tool])


def usr_paths(text):
    """Absolute paths under /usr in text that name existing files."""
    for token in re.findall(r"/usr/[^\s\"';:,=]+", text):
        token = token.rstrip("\\)")
        if os.path.isfile(token):
            yield token


def files_read(build):
    read = set()
    # Headers of every compiled file, and of moc's runs.
    for line in ninja(build, "deps").splitlines():
        if line.startswith("    "):
            read.add(line.strip())
    # CMake files read while configuring: the inputs of the rule that regenerates build.ninja.
    for line in ninja(build, "query", "build.ninja").splitlines():
        if line.startswith("    ") and line.strip().startswith("/"):
            read.add(line.strip().lstrip("| "))
    # Whatever each link read.
    for depfile in glob.glob(os.path.join(build, "**", "*.ld-deps"), recursive=True):
        with open(depfile, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read().replace("\\\n", " ")
        for token in text.split()[1:]:
            read.add(token)
    # Programs the build runs, libraries linked by full path, the compilers, moc, uic and rcc.
    read.update(usr_paths(ninja(build, "commands")))
    for info in glob.glob(os.path.join(build, "**", "AutogenInfo.json"), recursive=True):
        with open(info, encoding="utf-8") as f:
            read.update(usr_paths(json.dumps(json.load(f))))
    return {p for p in read if p.startswith("/usr/") and os.path.isfile(p)}


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("build", "web", "test"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    kind, builds = sys.argv[1], sys.argv[2:]
    wanted = listed_packages(kind)
    allowed = closure(base_packages() | set(wanted))
    owners = owner_index()
    failed = False
    for build in builds:
        needs = {}      # package outside the list -> files read from it
        unowned = []
        files = files_read(build)
        packages = set()
        for path in sorted(files):
            owning = set()
            for name in spellings(path):
                owning |= owners.get(name, set())
            if not owning:
                unowned.append(path)
            elif owning & allowed:
                packages |= owning & allowed
            else:
                for package in owning:
                    needs.setdefault(package, []).append(path)
        if not needs and not unowned:
            print(f"check-deps: {build}: {len(files)} files read under /usr, from {len(packages)} packages, "
                  f"all installed by the {kind} list")
            continue
        failed = True
        print(f"check-deps: {build} read files that a fresh machine with the {kind} list of scripts/deps.sh "
              f"would not have:")
        for package in sorted(needs):
            paths = needs[package]
            more = f" (and {len(paths) - 3} more)" if len(paths) > 3 else ""
            print(f"  {package}: {', '.join(paths[:3])}{more}")
        for path in unowned:
            print(f"  no package owns {path} (installed by hand?)")
        print(f"  Name the package in the {kind} list of scripts/deps.sh, with the reason it is there.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
