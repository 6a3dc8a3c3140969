#include "load.h"

#include "filebytes.h"
#include "filenames.h"
#include "formats.h"
#include "linelist.h"
#include "numbers.h"
#include "pointlines.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

std::string LineNo(int64_t Index) {
    return "Zeile " + IntToStr(Index + 1);
}

// A line cut at blanks: how many tokens, and the values of the leading ones that are finite numbers
// with "." as the decimal mark.
struct TShape {
    int Tokens = 0;
    int Numbers = 0; // leading tokens that are numbers, at most four looked at
    std::array<double, 4> Values{};
};

TShape ShapeOf(std::string_view Line) {
    TShape S;
    bool Leading = true;
    size_t I = 0;
    while (I < Line.size()) {
        while (I < Line.size() && (Line[I] == ' ' || Line[I] == '\t')) ++I;
        if (I == Line.size()) break;
        const size_t Start = I;
        while (I < Line.size() && Line[I] != ' ' && Line[I] != '\t') ++I;
        double Value = 0;
        ++S.Tokens;
        if (Leading && S.Numbers < 4 && TryStrToFloat(Line.substr(Start, I - Start), '.', '.', Value) &&
            std::isfinite(Value))
            S.Values[static_cast<size_t>(S.Numbers++)] = Value;
        else
            Leading = false;
    }
    return S;
}

bool IsPointLine(std::string_view Line) {
    return ShapeOf(Line).Numbers >= 2;
}

// The same where commas stand between the numbers.
bool IsPointLineWithCommas(std::string_view Line) {
    std::string Copy(Line);
    std::replace(Copy.begin(), Copy.end(), ',', ' ');
    return IsPointLine(Copy);
}

bool IsBlank(std::string_view Line) {
    return std::all_of(Line.begin(), Line.end(), [](char C) { return C == ' ' || C == '\t'; });
}

// Lednicer's second line: the point counts of the two surfaces, "61.  61.".
bool IsCountsLine(std::string_view Line) {
    const TShape S = ShapeOf(Line);
    if (S.Tokens != 2 || S.Numbers != 2) return false;
    for (int I = 0; I < 2; ++I) {
        const double V = S.Values[static_cast<size_t>(I)];
        if (V < 2 || V > 1e7 || V != std::floor(V)) return false;
    }
    return true;
}

// An ISES/MSES domain line: "xmin xmax ymin ymax" after the name.
bool IsDomainLine(std::string_view Line) {
    const TShape S = ShapeOf(Line);
    return S.Tokens == 4 && S.Numbers == 4;
}

// "1,000000" : digits, one comma, digits.
bool IsCommaNumber(std::string_view Token) {
    if (!Token.empty() && (Token[0] == '+' || Token[0] == '-')) Token.remove_prefix(1);
    const size_t Comma = Token.find(',');
    if (Comma == std::string_view::npos || Comma == 0 || Comma + 1 == Token.size()) return false;
    for (size_t I = 0; I < Token.size(); ++I)
        if (I != Comma && !numbers_detail::IsDigitChar(Token[I])) return false;
    return true;
}

// A point line written with decimal commas: two blank-separated numbers, each with one comma.
bool IsDecimalCommaLine(std::string_view Line) {
    const std::vector<std::string> Tokens = SplitTokens(Line, " \t");
    return Tokens.size() == 2 && IsCommaNumber(Tokens[0]) && IsCommaNumber(Tokens[1]);
}

// A Wiechers header: "name , highest index".
bool IsWiechersHeader(std::string_view Line) {
    const size_t Sep = Line.rfind(" , ");
    int32_t Count = 0;
    return Sep != std::string_view::npos && TryStrToInt(Line.substr(Sep + 3), Count);
}

std::vector<std::string_view> CutLines(std::string_view Bytes) {
    std::vector<std::string_view> Lines;
    Lines.reserve(MaxLines(Bytes));
    TLineCursor Cursor(Bytes);
    std::string_view Line;
    while (Cursor.Next(Line)) Lines.push_back(Line);
    return Lines;
}

// Reads lines First to Last (excluded) as point lines with blanks between the numbers and "." as the
// decimal mark; errors name their file line.
void ReadPoints(TProf& Profile, const std::vector<std::string_view>& Lines, int64_t First, int64_t Last) {
    const pointlines::TLineRule Rule{false, ' ', 1.0};
    const bool PlainAllowed = pointlines::PlainLinesAllowed(Rule);
    std::string Scratch;
    for (int64_t I = First; I < Last; ++I)
        pointlines::ReadPointLine(Profile, Lines[static_cast<size_t>(I)], Rule, PlainAllowed, I, Scratch);
}

// The smallest and the largest x of Points, which are not empty.
std::pair<double, double> XRange(const std::vector<Tkoordi>& Points) {
    const auto [Min, Max] = std::minmax_element(Points.begin(), Points.end(),
                                                [](const Tkoordi& A, const Tkoordi& B) { return A.x < B.x; });
    return {Min->x, Max->x};
}

// Coordinates in percent of the chord in a layout meant for fractions: x reaches about 100. Divides them
// by 100 (exactly as the Konopka and Wiechers readers divide) and says so.
void MendPercent(TProf& Profile, TLoadResult& Result, int64_t FirstDataLine) {
    if (Profile.Points.empty()) return;
    const auto [MinX, MaxX] = XRange(Profile.Points);
    if (!(MaxX >= 90 && MaxX <= 110 && MinX >= -10)) return;
    for (Tkoordi& P : Profile.Points) {
        P.x /= 100.0;
        P.y /= 100.0;
    }
    Result.Notes.push_back({"Prozent: die x-Werte ab " + LineNo(FirstDataLine) + " reichen bis " +
                                FormatFixed(MaxX, 3) +
                                "; alle Koordinaten als Prozent der Profiltiefe gelesen (durch 100 geteilt)",
                            -1, -1});
}

// Both surfaces from the nose to the trailing edge, one after the other, without counts: the points
// start at the nose and jump back to it once. Put into Selig order.
void MendTwoSurfaces(TProf& Profile, TLoadResult& Result) {
    std::vector<Tkoordi>& P = Profile.Points;
    if (P.size() < 4) return;
    const auto [MinX, MaxX] = XRange(P);
    const double Chord = MaxX - MinX;
    if (!(Chord > 0) || P[0].x - MinX > 0.1 * Chord) return;
    size_t Jump = 0;
    for (size_t I = 1; I < P.size(); ++I) {
        if (P[I - 1].x - P[I].x <= 0.5 * Chord) continue;
        if (Jump != 0) return; // more than one jump back: not two surfaces
        Jump = I;
    }
    if (Jump == 0) return;
    std::vector<Tkoordi> Ordered(P.rend() - static_cast<std::ptrdiff_t>(Jump), P.rend());
    size_t Lower = Jump;
    if (P[Lower].x == P[0].x && P[Lower].y == P[0].y) ++Lower;
    Ordered.insert(Ordered.end(), P.begin() + static_cast<std::ptrdiff_t>(Lower), P.end());
    P = std::move(Ordered);
    Result.Layout = TLayout::Lednicer;
    Result.Notes.push_back(
        {"Lednicer ohne Punktzahlen: die Punkte laufen zweimal von der Nase zur Hinterkante "
         "(der zweite Lauf beginnt mit Punkt " +
             IntToStr(static_cast<int64_t>(Jump) + 1) +
             "); in Selig-Reihenfolge gelesen (Hinterkante, Nase, Hinterkante)",
         -1, -1});
}

// The Lednicer layout: the counts of the upper and the lower surface on line CountsLine, then both
// surfaces from the leading to the trailing edge, usually each after a blank line. Read into Selig order:
// upper trailing edge, nose, lower trailing edge, the nose once.
void ReadLednicer(TProf& Profile, const std::vector<std::string_view>& Lines, int64_t CountsLine, int64_t End,
                  TLoadResult& Result) {
    auto Fail = [&](const std::string& Why) {
        EProfileError Error("Lednicer: " + Why);
        Error.FileLine = CountsLine;
        throw Error;
    };
    if (CountsLine >= End) Fail("keine Zeile mit den Punktzahlen");
    const std::string_view Counts = Lines[static_cast<size_t>(CountsLine)];
    if (!IsCountsLine(Counts))
        Fail(LineNo(CountsLine) + " \"" + std::string(Counts) + "\" nennt nicht zwei Punktzahlen");
    const TShape S = ShapeOf(Counts);
    const auto Upper = static_cast<int64_t>(S.Values[0]), Lower = static_cast<int64_t>(S.Values[1]);

    // The surfaces: runs of non-blank lines.
    std::vector<std::pair<int64_t, int64_t>> Runs; // first line, line count
    for (int64_t I = CountsLine + 1; I < End; ++I) {
        if (IsBlank(Lines[static_cast<size_t>(I)])) continue;
        if (Runs.empty() || Runs.back().first + Runs.back().second != I)
            Runs.emplace_back(I, 1);
        else
            ++Runs.back().second;
    }
    int64_t Total = 0;
    for (const auto& Run : Runs) Total += Run.second;
    const std::string Announced =
        LineNo(CountsLine) + " nennt " + IntToStr(Upper) + " + " + IntToStr(Lower) + " Punkte";
    if (Runs.size() == 2 && (Runs[0].second != Upper || Runs[1].second != Lower))
        Fail(Announced + ", die Datei hat " + IntToStr(Runs[0].second) + " + " + IntToStr(Runs[1].second));
    if (Runs.size() != 2 && Total != Upper + Lower)
        Fail(Announced + ", die Datei hat " + IntToStr(Total) + " Punktzeilen");

    TProf Read;
    Read.Points.reserve(static_cast<size_t>(Total));
    const pointlines::TLineRule Rule{false, ' ', 1.0};
    std::string Scratch;
    for (const auto& Run : Runs) {
        for (int64_t I = Run.first; I < Run.first + Run.second; ++I) {
            const size_t Before = Read.Points.size();
            pointlines::ReadPointLine(Read, Lines[static_cast<size_t>(I)], Rule, true, I, Scratch);
            if (Read.Points.size() == Before) {
                EProfileError Error("Lednicer: " + LineNo(I) + " \"" +
                                    std::string(Lines[static_cast<size_t>(I)]) + "\" ist keine Punktzeile");
                Error.FileLine = I;
                throw Error;
            }
        }
    }
    const auto UpperEnd = Read.Points.begin() + Upper;
    Profile.Points.reserve(static_cast<size_t>(Total));
    Profile.Points.insert(Profile.Points.end(), std::make_reverse_iterator(UpperEnd), Read.Points.rend());
    auto LowerBegin = UpperEnd;
    if (LowerBegin != Read.Points.end() && LowerBegin->x == Read.Points.front().x &&
        LowerBegin->y == Read.Points.front().y)
        ++LowerBegin;
    Profile.Points.insert(Profile.Points.end(), LowerBegin, Read.Points.end());
    Result.Layout = TLayout::Lednicer;
    Result.Notes.push_back({"Lednicer: " + Announced +
                                "; Ober- und Unterseite in Selig-Reihenfolge gelesen (Hinterkante, Nase, "
                                "Hinterkante)",
                            CountsLine, CountsLine});
}

// The Wiechers reader, and a note when the header announces fewer points than the file holds.
void ReadWiechers(TProf& Profile, std::string_view Bytes, TLoadResult& Result) {
    Result.Layout = TLayout::Wiechers;
    formats::ParseWiechers(Profile, Bytes);
    // The reader took the header and the announced lines (one at least); it read the count already.
    TLineCursor Cursor(Bytes);
    std::string_view Line;
    Cursor.Next(Line);
    std::string Name;
    const int32_t HighestIndex = formats::ParseWiechersHeader(Line, Name);
    for (int64_t I = 0; I <= std::max(HighestIndex, 0) && Cursor.Next(Line);) ++I;
    int64_t Left = 0, First = -1, Last = -1;
    while (Cursor.Next(Line)) {
        if (!IsPointLine(Line)) continue;
        ++Left;
        if (First < 0) First = Cursor.Index() - 1;
        Last = Cursor.Index() - 1;
    }
    if (Left > 0)
        Result.Notes.push_back({"Wiechers: der Kopf in Zeile 1 nennt " + IntToStr(int64_t{HighestIndex} + 1) +
                                    " Punkte, die Datei hat " + IntToStr(Left) +
                                    " Punktzeilen mehr; sie wurden nicht gelesen (" + LineNo(First) +
                                    " bis " + LineNo(Last) + ")",
                                First, Last});
}

// A copy of Bytes with, from line FirstLine on, every comma made a decimal point (DecimalComma) or a
// blank, and every tab a blank: the same lines at the same places, in the form ReadPoints reads.
std::string Normalised(std::string_view Bytes, int64_t FirstLine, bool DecimalComma) {
    std::string Copy(Bytes);
    TLineCursor Cursor(Bytes);
    std::string_view Line;
    for (int64_t I = 0; I < FirstLine && Cursor.Next(Line);) ++I;
    for (size_t I = Bytes.size() - Cursor.Rest().size(); I < Copy.size(); ++I) {
        if (Copy[I] == ',')
            Copy[I] = DecimalComma ? '.' : ' ';
        else if (Copy[I] == '\t')
            Copy[I] = ' ';
    }
    return Copy;
}

// "Profil laden" for a ".dat" file: the Part's choice by the second line, with the mends.
void LoadDat(TProf& Profile, std::string_view Bytes, TLoadResult& Result) {
    TLineCursor Cursor(Bytes);
    std::string_view First, Second;
    if (!Cursor.Next(First)) throw EListError(1);
    if (!Cursor.Next(Second)) {
        // One line: no second line to choose by. A one-point Konopka file, as Velmora writes one, is read;
        // anything else is the Part's error.
        if (First.find(',') == std::string_view::npos || !IsPointLineWithCommas(First)) throw EListError(1);
        formats::ParseKonopka(Profile, Bytes);
        Result.Layout = TLayout::Konopka;
        return;
    }

    const bool HasComma = Second.find(',') != std::string_view::npos;
    if (HasComma && !IsDecimalCommaLine(Second)) {
        formats::ParseKonopka(Profile, Bytes);
        Result.Layout = TLayout::Konopka;
        return;
    }
    const bool Counts = !HasComma && IsCountsLine(Second);
    if (HasComma || Counts || IsDomainLine(Second)) {
        // A mended layout: the lines in the form ReadPoints reads.
        const std::string Copy = Normalised(Bytes, 1, HasComma);
        const std::vector<std::string_view> Lines = CutLines(Copy);
        const auto End = static_cast<int64_t>(Lines.size());
        Profile.Name = First;
        if (Counts) {
            ReadLednicer(Profile, Lines, 1, End, Result);
            return;
        }
        const std::string Quoted = LineNo(1) + " \"" + std::string(Second) + "\"";
        if (HasComma)
            Result.Notes.push_back({"Dezimalkomma: " + Quoted +
                                        " hat Kommas als Dezimalzeichen; als Selig-Datei mit \",\" gelesen",
                                    -1, -1});
        else
            Result.Notes.push_back(
                {"ISES: " + Quoted + " ist eine Bereichszeile (xmin xmax ymin ymax) und wurde übersprungen",
                 1, 1});
        const int64_t Data = HasComma ? 1 : 2;
        ReadPoints(Profile, Lines, Data, End);
        Result.Layout = TLayout::Selig;
        MendPercent(Profile, Result, Data);
        return;
    }
    formats::ParseSelig(Profile, Bytes);
    Result.Layout = TLayout::Selig;
    if (IsPointLine(First))
        Result.Notes.push_back({"Selig: " + LineNo(0) + " \"" + std::string(First) +
                                    "\" sieht wie ein Punkt aus und wurde als Name gelesen; \"Profil "
                                    "importieren\" liest sie als Punkt",
                                0, 0});
    MendPercent(Profile, Result, 1);
}

// Any file by its content.
void LoadAuto(TProf& Profile, std::string_view Bytes, TLoadResult& Result) {
    std::vector<std::string_view> Raw = CutLines(Bytes);
    int64_t Start = 0;
    while (Start < static_cast<int64_t>(Raw.size()) && IsBlank(Raw[static_cast<size_t>(Start)])) ++Start;
    if (Start == static_cast<int64_t>(Raw.size()))
        throw EProfileError("kein Profil erkannt: die Datei enthält keinen Text");
    if (Start == 0 && IsWiechersHeader(Raw[0])) {
        ReadWiechers(Profile, Bytes, Result);
        return;
    }
    // The first line that holds numbers tells whether commas are decimal marks or separators.
    int64_t Probe = Start;
    while (Probe < static_cast<int64_t>(Raw.size()) &&
           Raw[static_cast<size_t>(Probe)].find_first_of("0123456789") == std::string_view::npos)
        ++Probe;
    const bool NameFirst = !IsPointLineWithCommas(Raw[static_cast<size_t>(Start)]) &&
                           !IsDecimalCommaLine(Raw[static_cast<size_t>(Start)]);
    if (NameFirst && Probe == Start) ++Probe;
    const bool DecimalComma =
        Probe < static_cast<int64_t>(Raw.size()) && IsDecimalCommaLine(Raw[static_cast<size_t>(Probe)]);
    bool CommaSeparated = false;
    for (int64_t I = Start + (NameFirst ? 1 : 0); I < static_cast<int64_t>(Raw.size()) && !DecimalComma; ++I)
        CommaSeparated = CommaSeparated || Raw[static_cast<size_t>(I)].find(',') != std::string_view::npos;
    const std::string Copy = Normalised(Bytes, Start + (NameFirst ? 1 : 0), DecimalComma);
    const std::vector<std::string_view> Lines = CutLines(Copy);
    const auto Count = static_cast<int64_t>(Lines.size());

    int64_t Data = Start;
    if (NameFirst) {
        Profile.Name = Raw[static_cast<size_t>(Start)];
        Data = Start + 1;
        // Further lines of text before the numbers: a header.
        const int64_t HeaderStart = Data;
        while (Data < Count && !IsPointLine(Lines[static_cast<size_t>(Data)])) ++Data;
        if (Data == Count)
            throw EProfileError("kein Profil erkannt: keine Zeile mit zwei Zahlen nach " + LineNo(Start) +
                                " \"" + std::string(Raw[static_cast<size_t>(Start)]) + "\"");
        if (Data > HeaderStart && !std::all_of(Lines.begin() + HeaderStart, Lines.begin() + Data, IsBlank))
            Result.Notes.push_back({"Kopfzeilen: " + LineNo(HeaderStart) + " bis " + LineNo(Data - 1) +
                                        " nach dem Namen sind keine Punkte und wurden übersprungen",
                                    HeaderStart, Data - 1});
    } else {
        const size_t Dot = Profile.FileName.find('.');
        Profile.Name = Dot == std::string::npos ? Profile.FileName : Profile.FileName.substr(0, Dot);
        Result.Notes.push_back(
            {"ohne Namenszeile: " + LineNo(Start) + " ist schon ein Punkt; der Name kommt aus dem Dateinamen",
             -1, -1});
    }
    // The data end at the first line of text after them.
    int64_t End = Data;
    while (End < Count &&
           (IsBlank(Lines[static_cast<size_t>(End)]) || IsPointLine(Lines[static_cast<size_t>(End)]) ||
            (End == Data && IsCountsLine(Lines[static_cast<size_t>(End)]))))
        ++End;
    if (End < Count && !std::all_of(Lines.begin() + End, Lines.end(), IsBlank))
        Result.Notes.push_back({"Text nach den Daten: ab " + LineNo(End) + " \"" +
                                    std::string(Raw[static_cast<size_t>(End)].substr(0, 60)) +
                                    "\" nicht gelesen",
                                End, Count - 1});

    if (NameFirst && IsCountsLine(Lines[static_cast<size_t>(Data)])) {
        ReadLednicer(Profile, Lines, Data, End, Result);
        return;
    }
    if (NameFirst && IsDomainLine(Lines[static_cast<size_t>(Data)])) {
        Result.Notes.push_back({"ISES: " + LineNo(Data) + " \"" +
                                    std::string(Raw[static_cast<size_t>(Data)]) +
                                    "\" ist eine Bereichszeile (xmin xmax ymin ymax) und wurde übersprungen",
                                Data, Data});
        ++Data;
    }
    ReadPoints(Profile, Lines, Data, End);
    Result.Layout = TLayout::Selig;
    MendTwoSurfaces(Profile, Result);
    if (DecimalComma) Result.Notes.push_back({"Dezimalkomma: Kommas als Dezimalzeichen gelesen", -1, -1});
    const size_t NotesBefore = Result.Notes.size();
    MendPercent(Profile, Result, Data);
    // Commas between numbers given in percent: the Konopka layout.
    if (CommaSeparated && Result.Notes.size() > NotesBefore) {
        Result.Notes.pop_back();
        Result.Layout = TLayout::Konopka;
    }
}

// A short German word on the cause of the errors whose own text does not tell it, or "".
std::string_view Cause(const EProfileError& Error, std::string_view Bytes, bool Wiechers) {
    const auto Byte = [&](size_t I) {
        return I < Bytes.size() ? static_cast<unsigned char>(Bytes[I]) : 256u;
    };
    if ((Byte(0) == 0xFF && Byte(1) == 0xFE) || (Byte(0) == 0xFE && Byte(1) == 0xFF) ||
        (Bytes.size() >= 2 && (Bytes[0] == '\0' || Bytes[1] == '\0')))
        return "die Datei ist UTF-16-kodiert; bitte als UTF-8 oder ASCII speichern";
    if (dynamic_cast<const EConvertError*>(&Error) &&
        Error.Message().find("\xEF\xBB\xBF") != std::string::npos)
        return "vor der Zahl steht eine Byte-Order-Markierung (BOM); bitte ohne BOM speichern";
    if (dynamic_cast<const EListError*>(&Error)) {
        TLineCursor Cursor(Bytes);
        std::string_view First;
        if (Wiechers && Cursor.Next(First) && IsWiechersHeader(First))
            return "der Kopf in Zeile 1 nennt mehr Punkte, als die Datei Zeilen hat";
        if (static_cast<const EListError&>(Error).Index <= 1)
            return "die Datei ist zu kurz für einen Namen und einen Punkt";
    }
    return "";
}

} // namespace

std::optional<TReadAs> FindReadAs(std::string_view Name) {
    static constexpr std::pair<std::string_view, TReadAs> Names[] = {
        {"auto", TReadAs::Auto},         {"selig", TReadAs::Selig},       {"konopka", TReadAs::Konopka},
        {"wiechers", TReadAs::Wiechers}, {"lednicer", TReadAs::Lednicer},
    };
    for (const auto& [Text, How] : Names)
        if (Text == Name) return How;
    return std::nullopt;
}

std::string_view LayoutName(TLayout Layout) {
    switch (Layout) {
    case TLayout::Selig:
        return "Selig";
    case TLayout::Konopka:
        return "Konopka";
    case TLayout::Wiechers:
        return "Wiechers";
    case TLayout::Lednicer:
        return "Lednicer";
    case TLayout::None:
        break;
    }
    return "";
}

TLoadResult LoadProfile(TProf& Profile, const std::string& Path, std::string_view Bytes, TReadAs How) {
    TLoadResult Result;
    const std::string Ext = UpperCaseAscii(ExtractFileExt(Path));
    if (How == TReadAs::ByExtension && Ext != ".DAT" && Ext != ".KOO") return Result;
    Profile.FileName = ExtractFileName(Path);
    try {
        switch (How) {
        case TReadAs::ByExtension:
            if (Ext == ".KOO")
                ReadWiechers(Profile, Bytes, Result);
            else
                LoadDat(Profile, Bytes, Result);
            break;
        case TReadAs::Auto:
            LoadAuto(Profile, Bytes, Result);
            break;
        case TReadAs::Selig:
            formats::ParseSelig(Profile, Bytes);
            Result.Layout = TLayout::Selig;
            break;
        case TReadAs::Konopka:
            formats::ParseKonopka(Profile, Bytes);
            Result.Layout = TLayout::Konopka;
            break;
        case TReadAs::Wiechers:
            Result.Layout = TLayout::Wiechers;
            formats::ParseWiechers(Profile, Bytes);
            break;
        case TReadAs::Lednicer: {
            TLineCursor Cursor(Bytes);
            std::string_view Name;
            if (!Cursor.Next(Name)) throw EListError(0);
            Profile.Name = Name;
            const std::string Copy = Normalised(Bytes, 1, false);
            ReadLednicer(Profile, CutLines(Copy), 1, static_cast<int64_t>(CountLines(Copy)), Result);
            break;
        }
        }
    } catch (EProfileError& Error) {
        const std::string_view Why = Cause(Error, Bytes, Result.Layout == TLayout::Wiechers);
        if (!Why.empty()) Error.Explain(Why);
        throw;
    }
    return Result;
}

TLoadResult LoadProfileFile(TProf& Profile, const std::string& Path, TReadAs How) {
    const TFileBytes Block = ReadFileBlock(Path);
    return LoadProfile(Profile, Path, Block.View(), How);
}
