#!/usr/bin/env python3
"""The folders are layers: every quoted include of a source file names a header of its own folder or of a
folder below it, never one above it nor one beside it; and each layer of the core links in its CMakeLists.txt
(velmora_layer) the layers it stands on here, no other. Run by ctest; prints each include that runs the wrong
way, with its file and line, and each layer that links otherwise, and fails."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Each folder and the folders it may include from (their own, and those listed, with what they list).
LAYERS = {
    "textio": [],
    "profile": ["textio"],
    "drawing": ["profile"],
    "shape": ["profile"],
    "ribs": ["shape", "drawing"],
    "hotwire": ["ribs"],
    "nest": ["ribs"],
    "wing": ["ribs"],
    "naca": ["shape"],
    "library": ["shape"],
    "startup": [],
    # The front ends: each stands on the core, none on another.
    "cli": ["hotwire", "naca", "library", "nest", "wing", "startup"],
    "window": ["hotwire", "naca", "library", "nest", "wing", "startup"],
    "web": ["hotwire", "naca", "library", "nest", "wing"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LAYER = re.compile(r"^velmora_layer\(([^)]*)\)", re.M)


def below(folder):
    seen, todo = set(), [folder]
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(LAYERS[f])
    return seen


def main():
    headers = {}  # header name -> folder that holds it
    for folder in LAYERS:
        for name in os.listdir(os.path.join(ROOT, folder)):
            if name.endswith(".h"):
                if name in headers:
                    print(f"{folder}/{name}: the same header name in {headers[name]}/", file=sys.stderr)
                    return 1
                headers[name] = folder
    wrong = 0
    for folder in LAYERS:
        allowed = below(folder)
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    base = os.path.basename(target)
                    owner = headers.get(base)
                    if "/" in target or (owner is not None and owner not in allowed):
                        print(f"{path}:{number}: includes {target} from {owner or 'elsewhere'}/, "
                              f"which {folder}/ does not stand on", file=sys.stderr)
                        wrong += 1
    # The libraries link as the layers stand: the order above is the build's.
    linked = 0
    for folder in LAYERS:
        cmake = os.path.join(ROOT, folder, "CMakeLists.txt")
        with open(cmake, encoding="utf-8") as f:
            for m in LAYER.finditer(f.read()):
                name, *on = m.group(1).split()
                linked += 1
                if name != folder or sorted(on) != sorted(LAYERS[folder]):
                    print(f"{folder}/CMakeLists.txt: velmora_layer({m.group(1)}), but {folder}/ stands on "
                          f"{', '.join(LAYERS[folder]) or 'nothing'} here", file=sys.stderr)
                    wrong += 1
    print(f"{len(LAYERS)} folders checked, {linked} layers' links, {wrong} the wrong way")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
