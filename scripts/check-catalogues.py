#!/usr/bin/python3
"""Every text the program shows is in every catalogue, and every catalogue entry is a text it shows: the
literals given to Tr(...), Say(...) and N_(...) in the C++ sources, and to tr(...) in the page's scripts, against the
msgids of i18n/*.po. A text in a context (msgctxt) is given to TrC(context, text) in C++ and trc(context, text)
in the page's scripts, has its context in the comment of a form's string, and in the attribute
data-tr-context of a page's element. Each missing or unused entry is named with its catalogue; exit 1 where
there is one.

    check-catalogues.py SOURCE_DIR
"""
import os
import re
import sys
from html.parser import HTMLParser
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(__file__))
from catalogue import keyed, read_po  # noqa: E402
from places import place_fault  # noqa: E402

CALL = re.compile(rb"""\b(?:Tr|Say|N_|tr)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+|'(?:[^'\\]|\\.)*')""")
LITERALS = rb"""((?:"(?:[^"\\]|\\.)*"\s*)+|'(?:[^'\\]|\\.)*')"""
CONTEXT_CALL = re.compile(rb"\b(?:TrC|trc)\(\s*" + LITERALS + rb"\s*,\s*" + LITERALS)
PIECE = re.compile(rb"""["]((?:[^"\\]|\\.)*)["]|'((?:[^'\\]|\\.)*)'""")


def literal(source):
    """The text of adjacent literals in a source, joined, C escapes resolved."""
    text = b"".join(a or b for a, b in PIECE.findall(source))
    return text.decode("unicode_escape").encode("latin-1")


def texts(root):
    """The texts of the calls in the sources: adjacent literals joined, C escapes resolved."""
    found = {}
    for folder in ("textio", "profile", "drawing", "shape", "ribs", "hotwire", "nest", "wing", "cli", "naca", "library", "window", "startup", "web",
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
                        context = string.get("comment")
                        found.setdefault(keyed(context and context.encode(), string.text.encode()),
                                         f"{folder}/{name}")
                continue
            if not name.endswith((".cpp", ".h", ".js")):
                continue
            with open(os.path.join(path, name), "rb") as f:
                source = f.read()
            for call in CALL.finditer(source):
                found.setdefault(literal(call.group(1)), f"{folder}/{name}")
            for call in CONTEXT_CALL.finditer(source):
                found.setdefault(keyed(literal(call.group(1)), literal(call.group(2))), f"{folder}/{name}")
    return found


class PageTexts(HTMLParser):
    """The texts of the page a user reads: every text between tags and every title, placeholder and
    aria-label, but inside elements marked translate="no"; those with two letters in a row. A text inside an
    element with data-tr-context is keyed in that context."""

    VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}

    def __init__(self):
        super().__init__()
        self.open, self.texts = [], []  # open: (skipped, context) of each element open

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        skip = attrs.get("translate") == "no" or bool(self.open and self.open[-1][0])
        context = attrs.get("data-tr-context") or (self.open[-1][1] if self.open else None)
        if not skip:
            self.texts += [keyed(context and context.encode(), attrs[a].encode())
                           for a in ("title", "placeholder", "aria-label") if attrs.get(a)]
        if tag not in self.VOID:
            self.open.append((skip, context))

    def handle_endtag(self, tag):
        if tag not in self.VOID and self.open:
            self.open.pop()

    def handle_data(self, data):
        skip, context = self.open[-1] if self.open else (False, None)
        if not skip and re.search(r"[^\W\d_]{2}", data):
            self.texts.append(keyed(context and context.encode(), data.strip().encode()))


def named(key):
    """A catalogue's key as a fault names it: 'Tiefe', or 'Tiefe' (context 'Ausschnitt')."""
    context, _, text = key.rpartition(b"\x04")
    return f"{text.decode()!r}" + (f" (context {context.decode()!r})" if context else "")


def page_texts(root):
    """The texts of web/index.html (PageTexts), by their file."""
    path = os.path.join(root, "web", "index.html")
    if not os.path.exists(path):
        return {}
    parser = PageTexts()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return {text: "web/index.html" for text in parser.texts if text not in (b"Velmora",)}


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
                faults.append(f"i18n/{language}.po: no translation of {named(text)} ({where})")
        for text in sorted(set(entries) - set(shown)):
            faults.append(f"i18n/{language}.po: {named(text)} is shown nowhere")
        for text, translation in sorted(entries.items()):
            if fault := place_fault(text, translation):
                faults.append(f"i18n/{language}.po: {named(text)}: {fault}")
    for fault in faults:
        print(fault)
    print(f"check-catalogues: {len(shown)} texts, {'ok' if not faults else str(len(faults)) + ' faults'}")
    sys.exit(1 if faults else 0)


main()
