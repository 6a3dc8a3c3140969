/*
 * Builds the messages of the list, file and stream exceptions and prepares messages for display.
 * The German words double as keys for the translation, which is looked up while the exception is
 * being constructed. ErrnoCause supplies system error numbers as words of the same kind. For
 * display, ShownMessage cuts the message, escapes it, shortens long lines that hold escapes, and
 * cuts the result again; both outer cuts go through ShortMessage.
 */
#include "errors.h"

#include "language.h"
#include "numbers.h"

#include <cerrno>

using i18n::Say;
using i18n::Tr;

EListError::EListError(int64_t AIndex)
    : EProfileError(Say("Zeilenindex ({}) außerhalb der Liste", AIndex)), Index(AIndex) {}

EFOpenError::EFOpenError(const std::string& Path)
    : EProfileError(Say("die Datei \"{}\" lässt sich nicht öffnen", Path)) {}

EFOpenError::EFOpenError(const std::string& Path, std::string_view Cause) : EFOpenError(Path) {
    // The delegated constructor has finished by now, so the cause joins a complete message.
    Explain(Cause);
}

EFCreateError::EFCreateError(const std::string& Path)
    : EProfileError(Say("die Datei \"{}\" lässt sich nicht anlegen", Path)) {}

EFCreateError::EFCreateError(const std::string& Path, std::string_view Cause) : EFCreateError(Path) {
    Explain(Cause);
}

EStreamError::EStreamError(TStream Way)
    : EProfileError(Way == TStream::Reading ? Tr("Lesefehler") : Tr("Schreibfehler")) {}

EStreamError::EStreamError(TStream Way, std::string_view Cause) : EStreamError(Way) {
    Explain(Cause);
}

// Take errno right after the failing call, as later calls may overwrite it. Unlisted values, 0
// included, get the general words of the default case.
std::string_view ErrnoCause(int Error) {
    switch (Error) {
    case ENOENT:
        return Tr("der Ordner existiert nicht");
    case ENOTDIR:
        return Tr("ein Teil des Pfades ist kein Ordner");
    case EACCES:
    case EPERM:
        return Tr("keine Berechtigung");
    case ENAMETOOLONG:
        return Tr("der Name ist zu lang");
    case EROFS:
        return Tr("das Dateisystem ist schreibgeschützt");
    case ENOSPC:
        return Tr("der Datenträger ist voll");
    case EDQUOT:
        return Tr("das Speicherkontingent ist erschöpft");
    case EISDIR:
        return Tr("das ist ein Ordner");
    case EMFILE:
    case ENFILE:
        return Tr("zu viele offene Dateien");
    case EFBIG:
        return Tr("die Datei wird zu groß");
    case EIO:
        return Tr("Ein-/Ausgabefehler des Datenträgers");
    case ELOOP:
        return Tr("zu viele Verknüpfungen hintereinander");
    case EPIPE:
        return Tr("der Empfänger hat die Verbindung beendet");
    case EBADF:
        return Tr("sie ist geschlossen");
    default:
        return Tr("Systemfehler");
    }
}

// Limit counts bytes and leaves out the ellipsis, so a cut text can exceed it by the three bytes
// of "…" in UTF-8.
std::string ShortMessage(std::string_view Message, size_t Limit) {
    if (Message.size() <= Limit) return std::string(Message);
    // Message is longer than Limit here, so Message[Cut] exists. With Limit 10 and a three-byte
    // character at bytes 8 to 10, Cut goes from 10 to 8 and the character is dropped whole.
    size_t Cut = Limit;
    // Back to the start of a UTF-8 character (continuation bytes are 10xxxxxx), three bytes at most, so
    // that other text is cut where it is.
    for (int Back = 0; Back < 3 && Cut > 0 && (static_cast<unsigned char>(Message[Cut]) & 0xC0) == 0x80;
         ++Back)
        --Cut;
    return std::string(Message.substr(0, Cut)) + "…";
}

std::string ShownMessage(std::string_view Message) {
    // Cut first: a message may quote a line of a hundred megabytes, which is not escaped whole.
    const std::string Escaped = EscapeNonText(ShortMessage(Message));
    std::string Out;
    Out.reserve(Escaped.size());
    // The <= lets an empty text, or the empty line after a final newline, take one pass; the break
    // at the end of the text ends the loop.
    for (size_t Start = 0; Start <= Escaped.size();) {
        size_t End = Escaped.find('\n', Start);
        if (End == std::string::npos) End = Escaped.size();
        std::string_view Line = std::string_view(Escaped).substr(Start, End - Start);
        // Long lines without an escape stay whole here; only the cut of the full text limits them.
        if (Line.size() > ShownLineLimit && Line.find("\\x") != std::string_view::npos) {
            // Cut at a character: not inside a UTF-8 sequence, nor inside an escape "\xNN".
            size_t Cut = ShownLineLimit;
            while (Cut > 0 && (static_cast<unsigned char>(Line[Cut]) & 0xC0) == 0x80) --Cut;
            // An escape takes four bytes, so one starting one to three bytes before Cut would be
            // split. With Cut 100 and an escape at bytes 98 to 101, Back 2 matches and Cut becomes
            // 98.
            for (size_t Back = 1; Back <= 3 && Back <= Cut; ++Back)
                if (Line.compare(Cut - Back, 2, "\\x") == 0) {
                    Cut -= Back;
                    break;
                }
            Out.append(Line.substr(0, Cut)).append("…");
        } else {
            Out.append(Line);
        }
        if (End == Escaped.size()) break;
        Out += '\n';
        Start = End + 1;
    }
    // Escapes are longer than the bytes they replace, so the text may have outgrown the limit
    // since the first cut.
    return ShortMessage(Out);
}
