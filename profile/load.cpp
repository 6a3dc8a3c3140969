#include "load.h"

#include "filebytes.h"
#include "filenames.h"
#include "formats.h"
#include "language.h"
#include "linelist.h"
#include "numbers.h"
#include "pointlines.h"

#include <algorithm>
#include <array>
#include <cmath>

using i18n::N_;
using i18n::Say;
using i18n::Tr;

namespace {

std::string LineNo(int64_t Index) {
    return Say("Zeile {}", Index + 1);
}

// A line as a message quotes it: the first 60 bytes, so that a line of megabytes makes no message of
// megabytes.
std::string Quoted(std::string_view Line) {
    return "\"" + std::string(Line.substr(0, 60)) + (Line.size() > 60 ? "…\"" : "\"");
}

// A message on a file that holds no section: why.
std::string NotRecognised(std::string_view Why) {
    return std::string(Tr("kein Profil erkannt")) + ": " + std::string(Why);
}

// The note on an ISES domain line ("xmin xmax ymin ymax"), skipped.
std::string DomainNote(int64_t Index, std::string_view Line) {
    return Say("ISES: {} \"{}\" ist eine Bereichszeile (xmin xmax ymin ymax) und wurde übersprungen",
               LineNo(Index), Line);
}

EProfileError LineError(const std::string& Text, int64_t Line) {
    EProfileError Error(Text);
    Error.FileLine = Line;
    return Error;
}

// How the characters of a line are read while a layout is guessed and read. Blanks and tabs always
// separate numbers; commas separate them too (Commas), are decimal marks (DecimalCommas), or are part of
// the token (Raw).
enum class TMarks { Raw, Commas, DecimalCommas };

bool IsSeparator(char C, TMarks Marks) {
    return C == ' ' || C == '\t' || (C == ',' && Marks == TMarks::Commas);
}

// A token as a number, "." the decimal mark (or "," under DecimalCommas). Only for guessing the layout:
// a token of more than 400 characters is no coordinate.
bool TokenNumber(std::string_view Token, TMarks Marks, double& Value) {
    if (Token.size() > 400) return false;
    if (Marks == TMarks::DecimalCommas && Token.find(',') != std::string_view::npos) {
        std::string Copy(Token);
        std::replace(Copy.begin(), Copy.end(), ',', '.');
        return TryStrToFloat(Copy, '.', '.', Value) && std::isfinite(Value);
    }
    return TryStrToFloat(Token, '.', '.', Value) && std::isfinite(Value);
}

// Calls Visit(Token) for each token of Line while it returns true.
template <class TVisit> void EachToken(std::string_view Line, TMarks Marks, TVisit Visit) {
    size_t I = 0;
    while (I < Line.size()) {
        while (I < Line.size() && IsSeparator(Line[I], Marks)) ++I;
        if (I == Line.size()) return;
        const size_t Start = I;
        while (I < Line.size() && !IsSeparator(Line[I], Marks)) ++I;
        if (!Visit(Line.substr(Start, I - Start))) return;
    }
}

// A line cut into tokens: how many (up to five are counted), and the values of the leading ones that are
// finite numbers.
struct TShape {
    int Tokens = 0;
    int Numbers = 0; // leading tokens that are numbers, at most four looked at
    std::array<double, 4> Values{};
};

TShape ShapeOf(std::string_view Line, TMarks Marks = TMarks::Raw) {
    TShape S;
    bool Leading = true;
    EachToken(Line, Marks, [&](std::string_view Token) {
        ++S.Tokens;
        double Value = 0;
        if (Leading && S.Numbers < 4 && TokenNumber(Token, Marks, Value))
            S.Values[static_cast<size_t>(S.Numbers++)] = Value;
        else
            Leading = false;
        return S.Tokens < 5;
    });
    return S;
}

bool IsPointLine(std::string_view Line, TMarks Marks = TMarks::Raw) {
    return ShapeOf(Line, Marks).Numbers >= 2;
}

bool IsBlank(std::string_view Line, TMarks Marks = TMarks::Raw) {
    return std::all_of(Line.begin(), Line.end(), [Marks](char C) { return IsSeparator(C, Marks); });
}

// A whole number as Lednicer writes a count: "61." or "61".
bool IsWholeNumber(double V) {
    return V >= 0 && V == std::floor(V);
}

// Lednicer's second line: the point counts of the two surfaces, "61.  61.".
bool IsCountsLine(std::string_view Line, TMarks Marks = TMarks::Raw) {
    const TShape S = ShapeOf(Line, Marks);
    return S.Tokens == 2 && S.Numbers == 2 && IsWholeNumber(S.Values[0]) && IsWholeNumber(S.Values[1]) &&
           S.Values[0] >= 2 && S.Values[1] >= 2;
}

// Two whole numbers each written with a point and no decimals, as Lednicer writes its counts ("1.  1.",
// "61.  0."): counts, or a point of a section given in whole numbers.
bool LooksLikeCounts(std::string_view Line) {
    int Tokens = 0;
    bool Counts = true;
    EachToken(Line, TMarks::Raw, [&](std::string_view Token) {
        ++Tokens;
        Counts = Counts && Token.size() >= 2 && Token.back() == '.' &&
                 std::all_of(Token.begin(), Token.end() - 1, numbers_detail::IsDigitChar);
        return Tokens <= 2;
    });
    return Tokens == 2 && Counts;
}

// An ISES/MSES domain line, "xmin xmax ymin ymax" after the name, unless the line after it holds four
// numbers as well (then every line does: a file of four columns).
bool IsDomainLine(std::string_view Line, std::string_view Next, TMarks Marks = TMarks::Raw) {
    const TShape S = ShapeOf(Line, Marks);
    return S.Tokens == 4 && S.Numbers == 4 && ShapeOf(Next, Marks).Numbers < 4;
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
    int Tokens = 0, CommaNumbers = 0;
    EachToken(Line, TMarks::Raw, [&](std::string_view Token) {
        ++Tokens;
        CommaNumbers += IsCommaNumber(Token);
        return Tokens <= 2;
    });
    return Tokens == 2 && CommaNumbers == 2;
}

// Two numbers, one with a decimal comma and one with a decimal point ("1,5  0.5"): the comma may be a
// decimal mark or a separator, and either reading gives other numbers.
bool IsMixedMarksLine(std::string_view Line) {
    int Tokens = 0, CommaNumbers = 0, PointNumbers = 0;
    EachToken(Line, TMarks::Raw, [&](std::string_view Token) {
        ++Tokens;
        double Value;
        if (IsCommaNumber(Token))
            ++CommaNumbers;
        else if (Token.find('.') != std::string_view::npos && TokenNumber(Token, TMarks::Raw, Value))
            ++PointNumbers;
        return Tokens <= 2;
    });
    return Tokens == 2 && CommaNumbers == 1 && PointNumbers == 1;
}

[[noreturn]] void MixedMarks(std::string_view Line, int64_t Index) {
    throw LineError(Say("{} {} mischt Dezimalkomma und Dezimalpunkt: ob das Komma Dezimalzeichen oder "
                        "Trennzeichen ist, ist nicht eindeutig; bitte einheitlich schreiben",
                        LineNo(Index), Quoted(Line)),
                    Index);
}

// A Wiechers header: "name , highest index".
bool IsWiechersHeader(std::string_view Line) {
    const size_t Sep = Line.rfind(" , ");
    int32_t Count = 0;
    return Sep != std::string_view::npos && TryStrToInt(Line.substr(Sep + 3), Count);
}

// Calls Visit(Index, Line) for the lines of Bytes from line First on, while it returns true.
template <class TVisit> void EachLine(std::string_view Bytes, int64_t First, TVisit Visit) {
    TLineCursor Cursor(Bytes);
    std::string_view Line;
    while (Cursor.Next(Line))
        if (Cursor.Index() - 1 >= First && !Visit(Cursor.Index() - 1, Line)) return;
}

std::string_view LineAt(std::string_view Bytes, int64_t Index) {
    std::string_view Found;
    EachLine(Bytes, Index, [&](int64_t, std::string_view Line) {
        Found = Line;
        return false;
    });
    return Found;
}

// Reads one point line under Marks, as the readers read a line with blanks between the numbers and "." as
// the decimal mark: tabs, and commas that separate, become blanks first; decimal commas become points.
// Only the first two tokens are copied, so a line of megabytes costs no copy of megabytes.
class TPointReader {
public:
    TPointReader(TMarks Marks, double Divisor) : FMarks(Marks), FDivisor(Divisor) {}

    void Read(TProf& Profile, std::string_view Text, int64_t Index) {
        if (Text.find_first_of(",\t") != std::string_view::npos) {
            size_t End = 0;
            int Tokens = 0;
            EachToken(Text, FMarks, [&](std::string_view Token) {
                End = static_cast<size_t>(Token.data() + Token.size() - Text.data());
                return ++Tokens < 2;
            });
            FLine.assign(Text.substr(0, End));
            for (char& C : FLine)
                if (C == '\t' || (C == ',' && FMarks == TMarks::Commas))
                    C = ' ';
                else if (C == ',' && FMarks == TMarks::DecimalCommas)
                    C = '.';
            Text = FLine;
        }
        pointlines::ReadPointLine(Profile, Text, {false, ' ', FDivisor}, FPlainAllowed, Index, FScratch);
    }

private:
    TMarks FMarks;
    double FDivisor;
    std::string FLine, FScratch;
    bool FPlainAllowed = pointlines::PlainLinesAllowed({false, ' ', 1.0});
};

// Reads lines First to Last (excluded) as point lines, each number divided by Divisor; errors name their
// file line.
void ReadPoints(TProf& Profile, std::string_view Bytes, TMarks Marks, int64_t First, int64_t Last,
                double Divisor = 1.0) {
    TPointReader Reader(Marks, Divisor);
    pointlines::ReservePoints(
        Profile, Profile.Points.size() +
                     static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(Last - First, 1 << 24))));
    EachLine(Bytes, First, [&](int64_t I, std::string_view Line) {
        if (I >= Last) return false;
        Reader.Read(Profile, Line, I);
        return true;
    });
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
    // The largest x as the language writes its numbers, as every number a message shows.
    std::string Reach;
    AppendFixed(Reach, MaxX, 3, i18n::DecimalMark());
    Result.Notes.push_back({Say("Prozent: die x-Werte ab {} reichen bis {}; alle Koordinaten als Prozent der "
                                "Profiltiefe gelesen (durch 100 geteilt)",
                                LineNo(FirstDataLine), Reach),
                            -1, -1});
}

// Where points that run from the nose to the trailing edge jump back to the nose once: both surfaces from
// the nose without counts. 0 when they do not.
size_t SurfaceJump(const std::vector<Tkoordi>& P) {
    if (P.size() < 4) return 0;
    const auto [MinX, MaxX] = XRange(P);
    const double Chord = MaxX - MinX;
    if (!(Chord > 0) || P[0].x - MinX > 0.1 * Chord) return 0;
    size_t Jump = 0;
    for (size_t I = 1; I < P.size(); ++I) {
        if (P[I - 1].x - P[I].x <= 0.5 * Chord) continue;
        if (Jump != 0) return 0; // more than one jump back: not two surfaces
        Jump = I;
    }
    return Jump;
}

// Both surfaces from the nose to the trailing edge, one after the other, without counts, put into Selig
// order.
void MendTwoSurfaces(TProf& Profile, TLoadResult& Result) {
    std::vector<Tkoordi>& P = Profile.Points;
    const size_t Jump = SurfaceJump(P);
    if (Jump == 0) return;
    std::vector<Tkoordi> Ordered(P.rend() - static_cast<std::ptrdiff_t>(Jump), P.rend());
    size_t Lower = Jump;
    if (P[Lower].x == P[0].x && P[Lower].y == P[0].y) ++Lower;
    Ordered.insert(Ordered.end(), P.begin() + static_cast<std::ptrdiff_t>(Lower), P.end());
    P = std::move(Ordered);
    Result.Layout = TLayout::Lednicer;
    Result.Notes.push_back(
        {Say("Lednicer ohne Punktzahlen: die Punkte laufen zweimal von der Nase zur Hinterkante (der zweite "
             "Lauf beginnt mit Punkt {}); in Selig-Reihenfolge gelesen (Hinterkante, Nase, Hinterkante)",
             Jump + 1),
         -1, -1});
}

// A count as a message names it: the number, or the token itself where it is too large for one.
std::string CountText(double Value) {
    return Value <= 1e15 ? IntToStr(static_cast<int64_t>(Value)) : FormatFixed(Value, 0);
}

// The Lednicer layout: the counts of the upper and the lower surface on line CountsLine, then both
// surfaces from the leading to the trailing edge, usually each after a blank line. Read into Selig order:
// upper trailing edge, nose, lower trailing edge, the nose once.
void ReadLednicer(TProf& Profile, std::string_view Bytes, TMarks Marks, int64_t CountsLine, int64_t End,
                  TLoadResult& Result) {
    auto Fail = [&](const std::string& Why) { throw LineError("Lednicer: " + Why, CountsLine); };
    if (CountsLine >= End) Fail(std::string(Tr("keine Zeile mit den Punktzahlen")));
    const std::string_view Counts = LineAt(Bytes, CountsLine);
    const TShape S = ShapeOf(Counts, Marks);
    if (S.Tokens != 2 || S.Numbers != 2 || !IsWholeNumber(S.Values[0]) || !IsWholeNumber(S.Values[1]))
        Fail(Say("{} {} nennt nicht zwei Punktzahlen", LineNo(CountsLine), Quoted(Counts)));

    // The surfaces: runs of non-blank lines.
    std::vector<std::pair<int64_t, int64_t>> Runs; // first line, line count
    EachLine(Bytes, CountsLine + 1, [&](int64_t I, std::string_view Line) {
        if (I >= End) return false;
        if (IsBlank(Line, Marks)) return true;
        if (Runs.empty() || Runs.back().first + Runs.back().second != I)
            Runs.emplace_back(I, 1);
        else
            ++Runs.back().second;
        return true;
    });
    int64_t Total = 0;
    for (const auto& Run : Runs) Total += Run.second;
    const double Upper = S.Values[0], Lower = S.Values[1];
    const std::string Announced =
        Say("{} nennt {} + {} Punkte", LineNo(CountsLine), CountText(Upper), CountText(Lower));
    if (Runs.size() == 2 &&
        (static_cast<double>(Runs[0].second) != Upper || static_cast<double>(Runs[1].second) != Lower))
        Fail(Say("{}, die Datei hat {} + {}", Announced, Runs[0].second, Runs[1].second));
    if (Runs.size() != 2 && static_cast<double>(Total) != Upper + Lower)
        Fail(Say("{}, die Datei hat {} Punktzeilen", Announced, Total));

    TProf Read;
    TPointReader Reader(Marks, 1.0);
    Read.Points.reserve(static_cast<size_t>(Total));
    EachLine(Bytes, CountsLine + 1, [&](int64_t I, std::string_view Line) {
        if (I >= End) return false;
        if (IsBlank(Line, Marks)) return true;
        const size_t Before = Read.Points.size();
        Reader.Read(Read, Line, I);
        if (Read.Points.size() == Before)
            throw LineError(Say("Lednicer: {} {} ist keine Punktzeile", LineNo(I), Quoted(Line)), I);
        return true;
    });
    const auto UpperEnd = Read.Points.begin() + static_cast<std::ptrdiff_t>(Upper);
    Profile.Points.reserve(static_cast<size_t>(Total));
    Profile.Points.insert(Profile.Points.end(), std::make_reverse_iterator(UpperEnd), Read.Points.rend());
    auto LowerBegin = UpperEnd;
    if (LowerBegin != Read.Points.end() && LowerBegin->x == Read.Points.front().x &&
        LowerBegin->y == Read.Points.front().y)
        ++LowerBegin;
    Profile.Points.insert(Profile.Points.end(), LowerBegin, Read.Points.end());
    Result.Layout = TLayout::Lednicer;
    Result.Notes.push_back(
        {Say("Lednicer: {}; Ober- und Unterseite in Selig-Reihenfolge gelesen (Hinterkante, "
             "Nase, Hinterkante)",
             Announced),
         CountsLine, CountsLine});
}

// After the reader of a format whose numbers are separated by blanks (and commas, under Commas): a note on
// the lines From to Last (excluded) that gave no point although they are not blank, naming the first and
// why. OnlyTabbed: only the lines that a tab between two numbers kept from being a point.
void NoteLinesWithoutPoint(std::string_view Bytes, int64_t From, int64_t Last, const std::string& Format,
                           TMarks Marks, bool OnlyTabbed, size_t Points, TLoadResult& Result) {
    // A point from every line: nothing to look for (the common case, at the cost of counting the lines).
    if (static_cast<int64_t>(Points) >=
        std::min<int64_t>(Last, static_cast<int64_t>(CountLines(Bytes))) - From)
        return;
    int64_t First = -1, Count = 0;
    std::string_view FirstLine;
    EachLine(Bytes, From, [&](int64_t I, std::string_view Line) {
        if (I >= Last) return false;
        // The format's own reading: blanks (and Konopka's commas) separate, tabs do not.
        int Found = 0;
        for (size_t J = 0; J < Line.size() && Found < 2;) {
            const auto Separates = [&](char C) { return C == ' ' || (C == ',' && Marks == TMarks::Commas); };
            while (J < Line.size() && Separates(Line[J])) ++J;
            if (J == Line.size()) break;
            while (J < Line.size() && !Separates(Line[J])) ++J;
            ++Found;
        }
        if (Found >= 2 || IsBlank(Line) || (OnlyTabbed && !IsPointLine(Line, TMarks::Commas))) return true;
        if (First < 0) {
            First = I;
            FirstLine = Line;
        }
        ++Count;
        return true;
    });
    if (First < 0) return;
    const std::string_view Why =
        IsPointLine(FirstLine, TMarks::Commas)
            ? Tr("ein Tabulator trennt die Zahlen, in diesem Format kein Trennzeichen")
        : ShapeOf(FirstLine).Numbers == 1 ? Tr("nur eine Zahl")
                                          : Tr("keine zwei Zahlen");
    Result.Notes.push_back(
        {Count > 1
             ? Say("{}: {} {} gibt keinen Punkt ({}) und wurde übersprungen, ebenso {} weitere Zeilen; "
                   "\"Profil importieren\" liest Tabulatoren als Trennzeichen",
                   Format, LineNo(First), Quoted(FirstLine), Why, Count - 1)
             : Say("{}: {} {} gibt keinen Punkt ({}) und wurde übersprungen; \"Profil importieren\" liest "
                   "Tabulatoren als Trennzeichen",
                   Format, LineNo(First), Quoted(FirstLine), Why),
         First, First});
}

// The Wiechers reader, and notes when the header announces fewer points than the file holds or a line
// among the announced ones gives no point.
void ReadWiechers(TProf& Profile, std::string_view Bytes, TLoadResult& Result) {
    Result.Layout = TLayout::Wiechers;
    formats::ParseWiechers(Profile, Bytes);
    // The reader took the header and the announced lines (one at least); it read the count already.
    std::string Name;
    const int32_t HighestIndex = formats::ParseWiechersHeader(LineAt(Bytes, 0), Name);
    const int64_t Announced = std::max<int64_t>(HighestIndex, 0) + 1;
    NoteLinesWithoutPoint(Bytes, 1, 1 + Announced, "Wiechers", TMarks::Raw, false, Profile.Points.size(),
                          Result);
    int64_t Left = 0, First = -1, Last = -1;
    EachLine(Bytes, 1 + Announced, [&](int64_t I, std::string_view Line) {
        if (!IsPointLine(Line)) return true;
        ++Left;
        if (First < 0) First = I;
        Last = I;
        return true;
    });
    if (Left > 0)
        Result.Notes.push_back(
            {Say("Wiechers: der Kopf in Zeile 1 nennt {} Punkte, die Datei hat {} Punktzeilen "
                 "mehr; sie wurden nicht gelesen ({} bis {})",
                 int64_t{HighestIndex} + 1, Left, LineNo(First), LineNo(Last)),
             First, Last});
}

// The Konopka reader, and a note on lines that give no point.
void ReadKonopka(TProf& Profile, std::string_view Bytes, TLoadResult& Result) {
    formats::ParseKonopka(Profile, Bytes);
    Result.Layout = TLayout::Konopka;
    NoteLinesWithoutPoint(Bytes, 0, INT64_MAX, "Konopka", TMarks::Commas, true, Profile.Points.size(),
                          Result);
}

// The name a file without a name line gets, as the Konopka reader gives it: the file name up to its first
// ".".
std::string KonopkaName(const TProf& Profile) {
    const size_t Dot = Profile.FileName.find('.');
    return Dot == std::string::npos ? std::string() : Profile.FileName.substr(0, Dot);
}

// Whether the point line Second gives lies in the box of the file's other point lines (from line 2 on),
// widened on each side by its own size: a point of the section (a trailing edge lies at the box's end)
// rather than counts.
bool PointFitsTheRest(std::string_view Bytes, std::string_view Second) {
    const TShape Point = ShapeOf(Second);
    double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    EachLine(Bytes, 2, [&](int64_t, std::string_view Line) {
        const TShape S = ShapeOf(Line);
        if (S.Numbers >= 2) {
            MinX = std::min(MinX, S.Values[0]);
            MaxX = std::max(MaxX, S.Values[0]);
            MinY = std::min(MinY, S.Values[1]);
            MaxY = std::max(MaxY, S.Values[1]);
        }
        return true;
    });
    if (!(MaxX >= MinX)) return false;
    const double Width = MaxX - MinX, Height = MaxY - MinY;
    return Point.Values[0] >= MinX - Width && Point.Values[0] <= MaxX + Width &&
           Point.Values[1] >= MinY - Height && Point.Values[1] <= MaxY + Height;
}

// "Profil laden" for a ".dat" file: the classic choice by the second line, with the mends.
void LoadDat(TProf& Profile, std::string_view Bytes, TLoadResult& Result) {
    TLineCursor Cursor(Bytes);
    std::string_view First, Second, Third;
    if (!Cursor.Next(First)) throw EListError(1);
    if (!Cursor.Next(Second)) {
        // One line: no second line to choose by. A one-point Konopka file, as Velmora writes one, is read;
        // anything else is the classic error.
        if (First.find(',') == std::string_view::npos || !IsPointLine(First, TMarks::Commas))
            throw EListError(1);
        ReadKonopka(Profile, Bytes, Result);
        return;
    }
    Cursor.Next(Third);

    const bool HasComma = Second.find(',') != std::string_view::npos;
    if (HasComma && IsMixedMarksLine(Second)) MixedMarks(Second, 1);
    if (HasComma && !IsDecimalCommaLine(Second)) {
        ReadKonopka(Profile, Bytes, Result);
        return;
    }
    // A Konopka file whose second line has a tab where the others have commas.
    if (!HasComma && First.find(',') != std::string_view::npos && IsPointLine(First, TMarks::Commas) &&
        !IsDecimalCommaLine(First) && Second.find('\t') != std::string_view::npos && IsPointLine(Second)) {
        Profile.Name = KonopkaName(Profile);
        ReadPoints(Profile, Bytes, TMarks::Commas, 0, INT64_MAX, 100.0);
        Result.Layout = TLayout::Konopka;
        Result.Notes.push_back(
            {Say("Konopka: {} {} trennt die Zahlen mit einem Tabulator statt eines Kommas; "
                 "als Konopka-Datei gelesen, der Tabulator als Trennzeichen",
                 LineNo(1), Quoted(Second)),
             1, 1});
        return;
    }
    const bool Counts = !HasComma && IsCountsLine(Second);
    const bool MaybeCounts = !HasComma && !Counts && LooksLikeCounts(Second);
    if (MaybeCounts) {
        // Counts when the file holds them; a point when it lies among the others; else the counts' error.
        TProf Read;
        TLoadResult Lednicer;
        try {
            ReadLednicer(Read, Bytes, TMarks::Commas, 1, INT64_MAX, Lednicer);
            Profile.Name = First;
            Profile.Points = std::move(Read.Points);
            Result = std::move(Lednicer);
            return;
        } catch (const EProfileError&) {
            if (!PointFitsTheRest(Bytes, Second)) throw;
        }
    }
    if (HasComma || Counts || IsDomainLine(Second, Third)) {
        // A mended layout.
        const TMarks Marks = HasComma ? TMarks::DecimalCommas : TMarks::Commas;
        Profile.Name = First;
        if (Counts) {
            ReadLednicer(Profile, Bytes, Marks, 1, INT64_MAX, Result);
            return;
        }
        if (HasComma)
            Result.Notes.push_back({Say("Dezimalkomma: {} \"{}\" hat Kommas als Dezimalzeichen; als "
                                        "Selig-Datei mit \",\" gelesen",
                                        LineNo(1), Second),
                                    -1, -1});
        else
            Result.Notes.push_back({DomainNote(1, Second), 1, 1});
        const int64_t Data = HasComma ? 1 : 2;
        ReadPoints(Profile, Bytes, Marks, Data, INT64_MAX);
        Result.Layout = TLayout::Selig;
        MendPercent(Profile, Result, Data);
        return;
    }
    formats::ParseSelig(Profile, Bytes);
    Result.Layout = TLayout::Selig;
    if (IsPointLine(First))
        Result.Notes.push_back({Say("Selig: {} \"{}\" sieht wie ein Punkt aus und wurde als Name gelesen; "
                                    "\"Profil importieren\" liest sie als Punkt",
                                    LineNo(0), First),
                                0, 0});
    if (const size_t Jump = SurfaceJump(Profile.Points); Jump != 0)
        Result.Notes.push_back(
            {Say("Selig: die Punkte laufen zweimal von der Nase zur Hinterkante (der zweite Lauf beginnt mit "
                 "Punkt {}), wie in einer Lednicer-Datei ohne Punktzahlen; so gelesen verbindet eine Linie "
                 "die "
                 "Hinterkante mit der Nase. \"Profil importieren\" liest die Datei in Selig-Reihenfolge",
                 Jump + 1),
             -1, -1});
    MendPercent(Profile, Result, 1);
}

// The exact form of the point lines Velmora writes: digits, a point and Decimals decimals, Separator,
// the same again; a "-" may lead either number.
bool IsWrittenLine(std::string_view Line, int Decimals, std::string_view Separator) {
    size_t I = 0;
    const auto Number = [&] {
        if (I < Line.size() && Line[I] == '-') ++I;
        const size_t Digits = I;
        while (I < Line.size() && numbers_detail::IsDigitChar(Line[I])) ++I;
        if (I == Digits || I == Line.size() || Line[I] != '.') return false;
        const size_t Decimal = ++I;
        while (I < Line.size() && numbers_detail::IsDigitChar(Line[I])) ++I;
        return I - Decimal == static_cast<size_t>(Decimals);
    };
    if (!Number() || Line.substr(I, Separator.size()) != Separator) return false;
    I += Separator.size();
    return Number() && I == Line.size();
}

// A file in the exact form one of Velmora's writers gives it. Its lines say which format it is even where
// the name line alone would mislead (a name that looks like a point or like a Wiechers header, an empty
// name).
enum class TWritten { None, Selig, Konopka, Wiechers };

TWritten WrittenForm(std::string_view Bytes) {
    bool Selig = true, Konopka = true, Wiechers = true;
    int64_t Lines = 0;
    EachLine(Bytes, 0, [&](int64_t I, std::string_view Line) {
        ++Lines;
        Konopka = Konopka && IsWrittenLine(Line, 5, ",");
        if (I > 0) {
            Selig = Selig && IsWrittenLine(Line, 8, " ");
            Wiechers = Wiechers && IsWrittenLine(Line, 5, "    ");
        }
        return Selig || Konopka || Wiechers;
    });
    if (Konopka && Lines >= 1) return TWritten::Konopka;
    if (Lines < 2) return TWritten::None;
    if (Selig) return TWritten::Selig;
    std::string Name;
    int32_t HighestIndex = 0;
    try {
        HighestIndex = formats::ParseWiechersHeader(LineAt(Bytes, 0), Name);
    } catch (const EProfileError&) {
        return TWritten::None;
    }
    return Wiechers && HighestIndex == Lines - 2 ? TWritten::Wiechers : TWritten::None;
}

// How much of a file tells whether it holds text.
constexpr size_t NonTextProbe = 4096;

// Bytes that no text file has (NUL and other control characters) in Head, past its first line: raises the
// error that says so, naming the line. A file's own name line may hold anything; a first line that fills
// the block is no name.
void RefuseBinary(std::string_view Head) {
    // Control characters: none of the blanks, line ends, form feeds or the end-of-file mark of old systems.
    const auto Control = [](char C) {
        const auto B = static_cast<unsigned char>(C);
        return (B < 0x20 && B != '\t' && B != '\n' && B != '\r' && B != '\f' && B != '\v' && B != 0x1A) ||
               B == 0x7F;
    };
    const size_t NameEnd = Head.find_first_of("\r\n");
    // The name line may hold anything a name holds; a first line that fills the block is no name.
    const size_t From = NameEnd == std::string_view::npos ? 0 : NameEnd;
    const auto Bad = std::find_if(Head.begin() + static_cast<std::ptrdiff_t>(From), Head.end(), Control);
    if (Bad != Head.end() && (NameEnd != std::string_view::npos || Head.size() >= 256 || *Bad == '\0')) {
        // The line of the first such byte: the line ends before it.
        const std::string_view Before = Head.substr(0, static_cast<size_t>(Bad - Head.begin()));
        int64_t Line = 0;
        TLineCursor Cursor(Before);
        for (std::string_view Ignored; Cursor.Next(Ignored);) Line = Cursor.Index();
        if (!Before.empty() && Before.back() != '\n' && Before.back() != '\r') --Line;
        throw LineError(NotRecognised(Say("die Datei enthält Binärdaten (das Steuerzeichen {} in {}), keine "
                                          "Koordinaten als Text",
                                          static_cast<unsigned char>(*Bad), LineNo(Line))),
                        Line);
    }
}

// A file that holds no text: a PDF document, UTF-16 text, or bytes that no text file has (NUL and other
// control characters) in its first four kilobytes, past the first line. Raises the error that says so.
void RefuseNonText(std::string_view Bytes) {
    const auto Refuse = [](std::string_view Why) { throw EProfileError(NotRecognised(Why)); };
    if (Bytes.substr(0, 5) == "%PDF-") Refuse(Tr("die Datei ist ein PDF-Dokument, keine Koordinatendatei"));
    const std::string_view Head = Bytes.substr(0, NonTextProbe);
    size_t Nul[2] = {0, 0};
    const size_t Probe = std::min<size_t>(Head.size(), 512);
    for (size_t I = 0; I < Probe; ++I) Nul[I % 2] += Head[I] == '\0';
    const bool Bom = Head.substr(0, 2) == "\xFF\xFE" || Head.substr(0, 2) == "\xFE\xFF";
    if (Bom || (Probe >= 4 && (Nul[0] * 10 >= Probe / 2 * 9 || Nul[1] * 10 >= Probe / 2 * 9) &&
                std::min(Nul[0], Nul[1]) * 10 <= Probe / 2))
        Refuse(Tr("die Datei ist UTF-16-kodiert; bitte als UTF-8 oder ASCII speichern"));
    RefuseBinary(Head);
}

// The note on a file read by content as the Konopka layout.
constexpr const char* KonopkaNote =
    N_("Konopka: keine Namenszeile, Kommas zwischen den Zahlen; als Prozent der "
       "Profiltiefe gelesen (durch 100 geteilt), der Name kommt aus dem "
       "Dateinamen");

// Any file by its content.
void LoadAuto(TProf& Profile, std::string_view Bytes, TLoadResult& Result) {
    switch (WrittenForm(Bytes)) {
    case TWritten::Selig:
        formats::ParseSelig(Profile, Bytes);
        Result.Layout = TLayout::Selig;
        return;
    case TWritten::Konopka:
        formats::ParseKonopka(Profile, Bytes);
        Result.Layout = TLayout::Konopka;
        Result.Notes.push_back({std::string(Tr(KonopkaNote)), -1, -1});
        return;
    case TWritten::Wiechers:
        ReadWiechers(Profile, Bytes, Result);
        return;
    case TWritten::None:
        break;
    }
    RefuseNonText(Bytes);

    int64_t Start = -1;
    std::string_view StartLine;
    EachLine(Bytes, 0, [&](int64_t I, std::string_view Line) {
        if (IsBlank(Line)) return true;
        Start = I;
        StartLine = Line;
        return false;
    });
    if (Start < 0) throw EProfileError(NotRecognised(Tr("die Datei enthält keinen Text")));
    if (Start == 0 && IsWiechersHeader(StartLine)) {
        ReadWiechers(Profile, Bytes, Result);
        return;
    }
    // The first line that holds numbers tells whether commas are decimal marks or separators.
    const bool NameFirst = !IsPointLine(StartLine, TMarks::Commas) && !IsDecimalCommaLine(StartLine);
    int64_t Probe = -1;
    std::string_view ProbeLine;
    EachLine(Bytes, Start + (NameFirst ? 1 : 0), [&](int64_t I, std::string_view Line) {
        if (Line.find_first_of("0123456789") == std::string_view::npos) return true;
        Probe = I;
        ProbeLine = Line;
        return false;
    });
    if (Probe >= 0 && IsMixedMarksLine(ProbeLine)) MixedMarks(ProbeLine, Probe);
    const bool DecimalComma = Probe >= 0 && IsDecimalCommaLine(ProbeLine);
    const TMarks Marks = DecimalComma ? TMarks::DecimalCommas : TMarks::Commas;

    int64_t Data = Start;
    if (NameFirst) {
        Data = -1;
        // Further lines of text before the numbers: a header.
        bool HeaderText = false;
        EachLine(Bytes, Start + 1, [&](int64_t I, std::string_view Line) {
            if (IsPointLine(Line, Marks)) {
                Data = I;
                return false;
            }
            HeaderText = HeaderText || !IsBlank(Line, Marks);
            return true;
        });
        if (Data < 0)
            throw EProfileError(NotRecognised(
                Say("keine Zeile mit zwei Zahlen nach {} {}", LineNo(Start), Quoted(StartLine))));
        Profile.Name = StartLine;
        if (HeaderText)
            Result.Notes.push_back({Say("Kopfzeilen: {} bis {} nach dem Namen sind keine Punkte und wurden "
                                        "übersprungen",
                                        LineNo(Start + 1), LineNo(Data - 1)),
                                    Start + 1, Data - 1});
    }
    // The data end at the first line of text after them; commas between numbers are noted on the way.
    int64_t End = Data, Count = Data;
    bool CommaSeparated = false, TextAfter = false;
    std::string_view FirstText;
    EachLine(Bytes, Data, [&](int64_t I, std::string_view Line) {
        Count = I + 1;
        if (End == I &&
            (IsBlank(Line, Marks) || IsPointLine(Line, Marks) || (I == Data && IsCountsLine(Line, Marks)))) {
            End = I + 1;
            CommaSeparated = CommaSeparated || (!DecimalComma && Line.find(',') != std::string_view::npos);
            return true;
        }
        if (End == I) FirstText = Line;
        TextAfter = TextAfter || !IsBlank(Line, Marks);
        return true;
    });
    if (TextAfter)
        Result.Notes.push_back(
            {Say("Text nach den Daten: ab {} {} nicht gelesen", LineNo(End), Quoted(FirstText)), End,
             Count - 1});
    const std::string_view DataLine = LineAt(Bytes, Data);
    if (NameFirst && IsCountsLine(DataLine, Marks)) {
        ReadLednicer(Profile, Bytes, Marks, Data, End, Result);
        return;
    }
    if (NameFirst && IsDomainLine(DataLine, LineAt(Bytes, Data + 1), Marks)) {
        Result.Notes.push_back({DomainNote(Data, DataLine), Data, Data});
        ++Data;
    }
    ReadPoints(Profile, Bytes, Marks, Data, End);
    Result.Layout = TLayout::Selig;
    MendTwoSurfaces(Profile, Result);
    if (DecimalComma)
        Result.Notes.push_back({std::string(Tr("Dezimalkomma: Kommas als Dezimalzeichen gelesen")), -1, -1});
    if (!NameFirst) {
        // Without a name line, with commas between the numbers: the Konopka layout, in percent of the chord
        // (values that all stay within 1.5 are fractions all the same).
        double Largest = 0;
        for (const Tkoordi& P : Profile.Points) Largest = std::max({Largest, std::fabs(P.x), std::fabs(P.y)});
        if (CommaSeparated && Largest > 1.5) {
            for (Tkoordi& P : Profile.Points) {
                P.x /= 100.0;
                P.y /= 100.0;
            }
            if (Result.Layout != TLayout::Lednicer) Result.Layout = TLayout::Konopka;
            Profile.Name = KonopkaName(Profile);
            Result.Notes.insert(Result.Notes.begin(), {std::string(Tr(KonopkaNote)), -1, -1});
            return;
        }
        const size_t Dot = Profile.FileName.find('.');
        Profile.Name = Dot == std::string::npos ? Profile.FileName : Profile.FileName.substr(0, Dot);
        Result.Notes.insert(
            Result.Notes.begin(),
            {Say("ohne Namenszeile: {} ist schon ein Punkt; der Name kommt aus dem Dateinamen",
                 LineNo(Start)),
             -1, -1});
    }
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
    if (Error.Message().rfind(Tr("kein Profil erkannt"), 0) == 0) return "";
    if (dynamic_cast<const EConvertError*>(&Error) &&
        Error.Message().find("\xEF\xBB\xBF") != std::string::npos)
        return Tr("vor der Zahl steht eine Byte-Order-Markierung (BOM); bitte ohne BOM speichern");
    if (dynamic_cast<const EListError*>(&Error)) {
        const std::string_view First = LineAt(Bytes, 0);
        if (Wiechers && IsWiechersHeader(First))
            return Tr("der Kopf in Zeile 1 nennt mehr Punkte, als die Datei Zeilen hat");
        if (Wiechers && !Bytes.empty() && First.find(" , ") == std::string_view::npos)
            return Tr("Zeile 1 ist kein Wiechers-Kopf \"Name , höchster Index\"");
        if (static_cast<const EListError&>(Error).Index <= 1)
            return Tr("die Datei ist zu kurz für einen Namen und einen Punkt");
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
            ReadLednicer(Profile, Bytes, TMarks::Commas, 1, INT64_MAX, Result);
            break;
        }
        }
    } catch (EProfileError& Error) {
        // A file that is no text (binary bytes, UTF-16, a PDF): its reason, as reading by content gives it
        // with its line, in place of the error (a number quoting the file's bytes says nothing of why).
        RefuseNonText(Bytes);
        const std::string_view Why = Cause(Error, Bytes, Result.Layout == TLayout::Wiechers);
        if (!Why.empty()) Error.Explain(Why);
        throw;
    }
    return Result;
}

TLoadResult LoadProfileFile(TProf& Profile, const std::string& Path, TReadAs How) {
    // Read by content, a file with binary bytes past its name line is refused from its first block, as it
    // would be from the whole file (none of Velmora's own files has them), before the rest is read: a file
    // of gigabytes of binary bytes costs no more than a small one.
    if (How == TReadAs::Auto) {
        const std::string Head = ReadFileHead(Path, NonTextProbe);
        try {
            RefuseBinary(Head);
        } catch (const EProfileError&) {
            RefuseNonText(Head); // the reason the whole file would give: a PDF, UTF-16 or binary bytes
            throw;
        }
    }
    const TFileBytes Block = ReadFileBlock(Path);
    return LoadProfile(Profile, Path, Block.View(), How);
}

std::string LoadErrorText(const std::string& Name, const EProfileError& Error) {
    std::string Text = Say("Die Datei \"{}\" ließ sich nicht laden:\n{}", Name, Error.Message());
    if (Error.FileLine >= 0) Text += "\n" + Name + ", " + LineNo(Error.FileLine);
    return Text;
}
