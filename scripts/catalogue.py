#!/usr/bin/python3
"""Compiles the gettext catalogues of i18n/ into C++ for the core (textio/catalogues.h): each language an
array of its entries, sorted by the German text byte by byte, fuzzy and obsolete entries left out. An entry
with a context (msgctxt, where one German word means two things) is keyed by its context, the byte 4 and
its German text, as gettext keys it.

    catalogue.py OUT.cpp EN.po FR.po
"""
import sys


def unquote(text):
    """A .po string's contents (the quotes taken off) as bytes, its escapes resolved."""
    out, i = bytearray(), 0
    raw = text.encode("utf-8")
    escapes = {ord("n"): b"\n", ord("t"): b"\t", ord("r"): b"\r", ord('"'): b'"', ord("\\"): b"\\"}
    while i < len(raw):
        if raw[i] == ord("\\") and i + 1 < len(raw) and raw[i + 1] in escapes:
            out += escapes[raw[i + 1]]
            i += 2
        else:
            out.append(raw[i])
            i += 1
    return bytes(out)


CONTEXT = b"\x04"


def keyed(context, german):
    """The key of a German text in a context (None: none), as the catalogues and the core look it up."""
    return german if context is None else context + CONTEXT + german


def read_po(path):
    """The catalogue's entries, German to translation (b"" where not translated yet), each keyed as keyed()
    keys it; its header, fuzzy and obsolete entries left out."""
    entries, context, msgctxt, msgid, msgstr, field = {}, None, None, None, None, None
    fuzzy = next_fuzzy = False

    def flush():
        if msgid and not fuzzy:
            entries[keyed(context, msgid)] = msgstr or b""

    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("#,") and "fuzzy" in line:
                next_fuzzy = True
            elif line.startswith("#") or not line.strip():
                continue
            elif line.startswith("msgctxt "):
                flush()
                msgid, msgctxt, field = None, unquote(line[9:-1]), "ctxt"
            elif line.startswith("msgid "):
                if field != "ctxt":
                    flush()
                # The context given just before, if any.
                context, msgctxt = (msgctxt if field == "ctxt" else None), None
                msgid, msgstr, field = unquote(line[7:-1]), None, "id"
                fuzzy, next_fuzzy = next_fuzzy, False
            elif line.startswith("msgstr "):
                msgstr, field = unquote(line[8:-1]), "str"
            elif line.startswith('"'):
                if field == "ctxt":
                    msgctxt += unquote(line[1:-1])
                elif field == "id":
                    msgid += unquote(line[1:-1])
                elif field == "str":
                    msgstr += unquote(line[1:-1])
            else:
                sys.exit(f"{path}:{number}: not a line of a catalogue: {line}")
    flush()
    return entries


def literal(data):
    """Bytes as a C++ string literal, every byte outside printable ASCII as an octal escape."""
    out = []
    for b in data:
        if b in (ord('"'), ord("\\")):
            out.append("\\" + chr(b))
        elif 32 <= b < 127 and b != ord("?"):
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def main():
    out, languages = sys.argv[1], {"English": sys.argv[2], "French": sys.argv[3]}
    # A translation whose places are not its German text's would show the wrong parts, or the German text.
    from places import place_fault
    faults = [f"{path}: {german.decode()!r}: {fault}" for path in languages.values()
              for german, translated in read_po(path).items() if (fault := place_fault(german, translated))]
    if faults:
        sys.exit("\n".join(faults))
    text = ['// Made by scripts/catalogue.py from i18n/*.po; not to be edited.', '#include "catalogues.h"', "",
            "namespace i18n {", "", "namespace {", "", "using namespace std::literals;", ""]
    for name, path in languages.items():
        entries = sorted(read_po(path).items())
        text.append(f"const TEntry {name}Entries[] = {{")
        for german, translated in entries:
            text.append(f"    {{{literal(german)}sv, {literal(translated)}sv}},")
        if not entries:
            text.append('    {""sv, ""sv},')
        text.append("};")
        text.append("")
    text += ["} // namespace", ""]
    for name, path in languages.items():
        count = len(read_po(path))
        text.append(f"std::span<const TEntry> {name}() {{")
        text.append(f"    return {{{name}Entries, {count}}};")
        text.append("}")
        text.append("")
    text.append("} // namespace i18n")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
