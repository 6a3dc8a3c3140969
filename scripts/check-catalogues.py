#!/usr/bin/python3
"""Every text the program shows is in every catalogue, and every catalogue entry is a text it shows: the
literals given to Tr(...), Say(...) and N_(...) in the C++ sources, and to tr(...) in the page's scripts, against the
msgids of i18n/*.po. Each missing or unused entry is named with its catalogue; exit 1 where there is one.

    check-catalogues.py SOURCE_DIR
"""
import os
import re
import sys
from html.parser import HTMLParser
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(__file__))
from catalogue import read_po  # noqa: E402

CALL = re.compile(rb"""\b(?:Tr|Say|N_|tr)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+|'(?:[^'\\]|\\.)*')""")
PIECE = re.compile(rb"""["]((?:[^"\\]|\\.)*)["]|'((?:[^'\\]|\\.)*)'""")
PLACE = re.compile(rb"\{(\d*)(?::[^}]*)?\}")


def texts(root):
    """The texts of the calls in the sources: adjacent literals joined, C escapes resolved."""
    found = {}
    for folder in ("textio", "profile", "drawing", "shape", "ribs", "hotwire", "cli", "naca", "window", "startup", "web",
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
                text = b"".join(a or b for a, b in PIECE.findall(call.group(1)))
                text = text.decode("unicode_escape").encode("latin-1")
                found.setdefault(text, f"{folder}/{name}")
    return found


class PageTexts(HTMLParser):
    """The texts of the page a user reads: every text between tags and every title, placeholder and
    aria-label, but inside elements marked translate="no"; those with two letters in a row."""

    VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}

    def __init__(self):
        super().__init__()
        self.open, self.texts = [], []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        skip = attrs.get("translate") == "no" or bool(self.open and self.open[-1])
        if not skip:
            self.texts += [attrs[a] for a in ("title", "placeholder", "aria-label") if attrs.get(a)]
        if tag not in self.VOID:
            self.open.append(skip)

    def handle_endtag(self, tag):
        if tag not in self.VOID and self.open:
            self.open.pop()

    def handle_data(self, data):
        if not (self.open and self.open[-1]) and re.search(r"[^\W\d_]{2}", data):
            self.texts.append(data.strip())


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


def page_texts(root):
    """The texts of web/index.html (PageTexts), by their file."""
    path = os.path.join(root, "web", "index.html")
    if not os.path.exists(path):
        return {}
    parser = PageTexts()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return {text.encode(): "web/index.html" for text in parser.texts if text not in ("Velmora",)}


def main():
    root = sys.argv[1]
    shown = texts(root)
    for text, where in page_texts(root).items():
        shown.setdefault(text, where)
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
