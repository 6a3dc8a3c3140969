#!/usr/bin/env python3
"""The folders are layers: every quoted include of a source file names a header of its own folder or of a
folder below it, never one above it nor one beside it. Run by ctest; prints each include that runs the wrong
way, with its file and line, and fails."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Each folder and the folders it may include from (their own, and those listed, with what they list).
LAYERS = {
    "textio": [],
    "profile": ["textio"],
    "drawing": ["profile"],
    "shape": ["drawing"],
    "ribs": ["shape"],
    "hotwire": ["ribs"],
    "wing": ["ribs"],
    "naca": ["shape"],
    "startup": [],
    # The front ends: each stands on the core, none on another.
    "cli": ["hotwire", "wing", "naca", "startup"],
    "window": ["hotwire", "wing", "naca", "startup"],
    "web": ["hotwire", "wing", "naca"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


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
    print(f"{len(LAYERS)} folders checked, {wrong} includes the wrong way")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
