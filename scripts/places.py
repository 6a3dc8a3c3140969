"""The places of a catalogue's texts, as the program fills them: {fmt}'s ("{}", "{1}", "{:.2f}") for Say, Qt's
("%1") for the window's tr. A translation must have the places of its German text, each written as there;
place_fault says what is wrong with one, or None.
"""
import re

QT_PLACE = re.compile(rb"%[1-9]")


def fmt_places(text):
    """The places of a {fmt} text as (argument, how it is written) pairs, automatic ones numbered from 0 as {fmt}
    numbers them; ValueError, saying why, where {fmt} would refuse the text."""
    found, automatic, numbered, i = set(), 0, None, 0
    while i < len(text):
        c = text[i:i + 1]
        if c in (b"{", b"}") and text[i + 1:i + 2] == c:  # "{{" and "}}": the brace itself
            i += 2
            continue
        if c == b"}":
            raise ValueError('a "}" without its "{"')
        if c != b"{":
            i += 1
            continue
        end = text.find(b"}", i)
        if end < 0:
            raise ValueError('a "{" without its "}"')
        field = text[i + 1:end]
        if b"{" in field:
            raise ValueError(f'the place "{{{field.decode()}" has no "}}"')
        argument, _, style = field.partition(b":")
        if argument and not argument.isdigit():
            raise ValueError(f'the place "{{{field.decode()}}}" is not a number')
        if numbered is not None and numbered != bool(argument):
            raise ValueError('numbered places ("{0}") and places in order ("{}") mixed')
        numbered = bool(argument)
        if argument:
            found.add((int(argument), style))
        else:
            found.add((automatic, style))
            automatic += 1
        i = end + 1
    return found


def shown(found):
    return ", ".join("{%d%s}" % (n, ":" + style.decode() if style else "") for n, style in sorted(found))


def place_fault(german, translation):
    """What is wrong with the places of translation against its German text, or None: every place of the
    German text there (a translation may put them in another order, "{1} of rib {0}"), none beside, each with
    its format; none malformed. A German text that is no {fmt} text (a brace of the window's texts) is held
    to Qt's places only."""
    if not translation:
        return None
    if set(QT_PLACE.findall(translation)) != set(QT_PLACE.findall(german)):
        return (f"the translation has the places {sorted(p.decode() for p in set(QT_PLACE.findall(translation)))}, "
                f"the German text {sorted(p.decode() for p in set(QT_PLACE.findall(german)))}")
    try:
        want = fmt_places(german)
    except ValueError:
        return None
    try:
        got = fmt_places(translation)
    except ValueError as error:
        return f"the translation's places are malformed: {error}"
    if got != want:
        return f"the translation has the places {shown(got) or 'none'}, the German text {shown(want) or 'none'}"
    return None
