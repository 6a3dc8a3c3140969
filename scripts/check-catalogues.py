#!/usr/bin/python3
"""Every text the program shows is in every catalogue, and every catalogue entry is a text it shows: the
literals given to Tr(...), Say(...) and N_(...) in the C++ sources, and to tr(...) in the page's scripts, against the
msgids of i18n/*.po. Each missing or unused entry is named with its catalogue; exit 1 where there is one.

    check-catalogues.py SOURCE_DIR
"""
import os
import re
import sys
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(__file__))
from catalogue import read_po  # noqa: E402

CALL = re.compile(rb'\b(?:Tr|Say|N_|tr)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)')
PIECE = re.compile(rb'"((?:[^"\\]|\\.)*)"')
PLACE = re.compile(rb"\{(\d*)(?::[^}]*)?\}")


def texts(root):
    """The texts of the calls in the sources: adjacent literals joined, C escapes resolved."""
    found = {}
    for folder in ("textio", "profile", "drawing", "shape", "ribs", "hotwire", "cli", "window", "startup",
                   os.path.join("web", "app")):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if name.endswith(".ui"):
                # A form's texts, but those marked notr="true".
                with open(os.path.join(path, name), encoding="utf-8") as f:
                    form = ElementTree.parse(f)
                for string in form.iter("string"):
                    if string.get("notr") != "true" and string.text:
                        found.setdefault(string.text.encode(), f"{folder}/{name}")
                continue
            if not name.endswith((".cpp", ".h", ".js")):
                continue
            with open(os.path.join(path, name), "rb") as f:
                source = f.read()
            for call in CALL.finditer(source):
                text = b"".join(PIECE.findall(call.group(1)))
                text = text.decode("unicode_escape").encode("latin-1")
                found.setdefault(text, f"{folder}/{name}")
    return found


def places(text):
    """The {fmt} places of a text by their numbers: "{} of {}" and "{1} of {0}" both {0, 1}; and Qt's
    ("%1 of %2"), as "%1"."""
    found, automatic = set(re.findall(rb"%[1-9]", text)), 0
    for field in PLACE.findall(text.replace(b"{{", b"").replace(b"}}", b"")):
        if field:
            found.add(int(field))
        else:
            found.add(automatic)
            automatic += 1
    return found


def main():
    root = sys.argv[1]
    shown = texts(root)
    faults = []
    for language in ("en", "fr"):
        path = os.path.join(root, "i18n", language + ".po")
        entries = read_po(path)
        for text, where in sorted(shown.items()):
            if not entries.get(text):
                faults.append(f"i18n/{language}.po: no translation of {text.decode()!r} ({where})")
        for text in sorted(set(entries) - set(shown)):
            faults.append(f"i18n/{language}.po: {text.decode()!r} is shown nowhere")
        for text, translation in sorted(entries.items()):
            if translation and places(translation) != places(text):
                faults.append(f"i18n/{language}.po: the translation of {text.decode()!r} has the places "
                              f"{sorted(places(translation))}, the German text {sorted(places(text))}")
    for fault in faults:
        print(fault)
    print(f"check-catalogues: {len(shown)} texts, {'ok' if not faults else str(len(faults)) + ' faults'}")
    sys.exit(1 if faults else 0)


main()
