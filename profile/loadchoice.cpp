/*
 * Picks a coordinate reader from a path's extension and, for .dat, from the file's second line.
 * Both choosers go through the same two helpers, so split lines and raw bytes are judged alike.
 * LoadProfileFile reads the file once and hands the bytes it chose by to the parser, while
 * RunReader passes only the path to the profile's own loader.
 */
#include "loadchoice.h"

#include "formats.h"

namespace {

enum class TExtKind { Dat, Koo, Other };

TExtKind ExtensionKind(std::string_view Path) {
    const std::string Ext = UpperCaseAscii(ExtractFileExt(Path));
    if (Ext == ".DAT") return TExtKind::Dat;
    if (Ext == ".KOO") return TExtKind::Koo;
    return TExtKind::Other;
}

TReaderKind DatReader(std::string_view SecondLine) {
    // Decimal commas count too: a second line "1,0 0,0" gives Konopka, "1.0 0.0" gives Selig.
    return SecondLine.find(',') != std::string_view::npos ? TReaderKind::Konopka : TReaderKind::Selig;
}

} // namespace

TReaderKind ChooseReader(std::string_view Path, const TLineList& Lines) {
    switch (ExtensionKind(Path)) {
    case TExtKind::Dat:
        return DatReader(Lines.Line(1));
    case TExtKind::Koo:
        return TReaderKind::Wiechers;
    case TExtKind::Other:
        break;
    }
    return TReaderKind::None;
}

TReaderKind ChooseReaderForBytes(std::string_view Path, std::string_view Bytes) {
    switch (ExtensionKind(Path)) {
    case TExtKind::Dat: {
        TLineCursor Lines(Bytes);
        std::string_view Line;
        if (!Lines.Next(Line) || !Lines.Next(Line)) throw EListError(1);
        return DatReader(Line);
    }
    case TExtKind::Koo:
        return TReaderKind::Wiechers;
    case TExtKind::Other:
        break;
    }
    return TReaderKind::None;
}

void RunReader(TProf& Profile, TReaderKind Kind, const std::string& Path) {
    switch (Kind) {
    case TReaderKind::Selig:
        Profile.LoadSelig(Path);
        break;
    case TReaderKind::Konopka:
        Profile.LoadKonopka(Path);
        break;
    case TReaderKind::Wiechers:
        Profile.LoadWiechers(Path);
        break;
    case TReaderKind::None:
        break;
    }
}

TReaderKind LoadProfileFile(TProf& Profile, const std::string& Path) {
    const TFileBytes Block = ReadFileBlock(Path);
    const std::string_view Bytes = Block.View();
    const TReaderKind Kind = ChooseReaderForBytes(Path, Bytes);
    // Leaving before FileName is set keeps Profile untouched.
    if (Kind == TReaderKind::None) return Kind;
    // Set before parsing, so the new name is already there if the parser throws.
    Profile.FileName = ExtractFileName(Path);
    switch (Kind) {
    case TReaderKind::Selig:
        formats::ParseSelig(Profile, Bytes);
        break;
    case TReaderKind::Konopka:
        formats::ParseKonopka(Profile, Bytes);
        break;
    case TReaderKind::Wiechers:
        formats::ParseWiechers(Profile, Bytes);
        break;
    case TReaderKind::None:
        break;
    }
    return Kind;
}
