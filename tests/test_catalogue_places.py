#!/usr/bin/python3
"""A catalogue entry whose places are broken stops the catalogue check and the build's compile step alike,
each naming the entry: a place dropped, one added, places renumbered, a place malformed. Places put in
another order, as a language may need, pass.

    test_catalogue_places.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(sys.argv[1])
GERMAN = 'unbekannter Schlüssel \\"{}\\" in {}'
GOOD = 'clé inconnue « {} » dans {}'

BROKEN = {
    "dropped": ('clé inconnue dans {}', "has the places {0}, the German text {0}, {1}"),
    "added": ('clé inconnue « {} » dans {} ({})', "has the places {0}, {1}, {2}, the German text {0}, {1}"),
    "renumbered": ('clé inconnue « {1} » dans {2}', "has the places {1}, {2}, the German text {0}, {1}"),
    "renumbered, mixed": ('clé inconnue « {1} » dans {}',
                          'malformed: numbered places ("{0}") and places in order ("{}") mixed'),
    "malformed, open": ('clé inconnue « {} » dans {', 'malformed: a "{" without its "}"'),
    "malformed, after the last": ('clé inconnue « {} » dans {}{', 'malformed: a "{" without its "}"'),
    "malformed, a closing brace": ('clé inconnue « {} » } dans {}', 'malformed: a "}" without its "{"'),
    "malformed, a word": ('clé inconnue « {key} » dans {}', 'malformed: the place "{key}" is not a number'),
    "another format": ('clé inconnue « {} » dans {:>8}', "has the places {0}, {1:>8}, the German text {0}, {1}"),
}
FINE = {"the same": GOOD, "another order": 'dans {1} : clé inconnue « {0} »'}


def run(*args):
    return subprocess.run([sys.executable, *args], capture_output=True, text=True, check=False)


def tree_with(french, folder):
    """A copy of the catalogues and links to the sources, the French entry of GERMAN as french."""
    for name in os.listdir(SOURCE):
        if name not in ("i18n", "build", ".git"):
            os.symlink(os.path.join(SOURCE, name), os.path.join(folder, name))
    shutil.copytree(os.path.join(SOURCE, "i18n"), os.path.join(folder, "i18n"))
    path = os.path.join(folder, "i18n", "fr.po")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    entry = f'msgid "{GERMAN}"\nmsgstr "{GOOD}"\n'
    assert entry in text, "the French catalogue no longer holds the entry this test breaks"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(entry, f'msgid "{GERMAN}"\nmsgstr "{french}"\n'))
    return path


failures = []
for kind, french in [(k, v[0]) for k, v in BROKEN.items()] + list(FINE.items()):
    with tempfile.TemporaryDirectory() as folder:
        path = tree_with(french, folder)
        check = run(os.path.join(SOURCE, "scripts", "check-catalogues.py"), folder)
        compiled = run(os.path.join(SOURCE, "scripts", "catalogue.py"), os.path.join(folder, "out.cpp"),
                       os.path.join(folder, "i18n", "en.po"), path)
    if kind in FINE:
        if check.returncode != 0 or compiled.returncode != 0:
            failures.append(f"{kind}: refused ({check.stdout}{compiled.stderr})")
        continue
    said = BROKEN[kind][1]
    want_check = f"i18n/fr.po: {GERMAN.replace(chr(92), '')!r}: the translation"
    if check.returncode != 1 or want_check not in check.stdout or said not in check.stdout:
        failures.append(f"{kind}: the catalogue check says (exit {check.returncode}):\n{check.stdout}")
    if compiled.returncode == 0 or said not in compiled.stderr or "fr.po" not in compiled.stderr:
        failures.append(f"{kind}: the compile step says (exit {compiled.returncode}):\n{compiled.stderr}")

for failure in failures:
    print(failure)
print(f"test_catalogue_places: {len(BROKEN) + len(FINE)} catalogues, {len(failures)} failures")
sys.exit(1 if failures else 0)
