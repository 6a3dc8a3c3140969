// The reading loop the three coordinate formats share: every point line is normalised (separators to
// blanks, "." to the locale decimal mark), cut into tokens, and its first two tokens become a point.
// A line with fewer than two tokens adds no point; the point of a line that fails to convert is already
// in the list (zero, or with x when y failed), and the error carries the file line.
#pragma once

#include "chunkwriter.h"
#include "errors.h"
#include "filebytes.h"
#include "language.h"
#include "linelist.h"
#include "numbers.h"
#include "profile_unit.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace pointlines {

struct TLineRule {
    bool HasSeparator;     // whether SeparatorToBlank applies
    char SeparatorToBlank; // replaced by a blank before the decimal mark is normalised
    double Divisor;        // 1 for fractions of the chord, 100 for percent
};

// Makes room for Count points at once; a large list is asked for large pages (see AdviseLargeBlock).
inline void ReservePoints(TProf& Profile, size_t Count) {
    Profile.Points.reserve(Count);
    AdviseLargeBlock(Profile.Points.data(), Profile.Points.capacity() * sizeof(Tkoordi));
}

// Reads one point line into Profile the general way, which every line may take.
inline void ReadPointLineGeneral(TProf& Profile, std::string_view Line, const TLineRule& Rule,
                                 int64_t FileLine, std::string& Scratch) {
    const char Decimal = LocaleDecimalSeparator();
    // A line of fewer than two tokens gives no point: told before the line is copied (a line of a
    // gigabyte of NUL bytes is one token). The blanks are those the copy below will have.
    const auto Blank = [&](char C) {
        return C == ' ' || (Rule.HasSeparator && C == Rule.SeparatorToBlank) || (C == '.' && Decimal == ' ');
    };
    const char* P = Line.data();
    const char* const End = P + Line.size();
    while (P != End && Blank(*P)) ++P;
    while (P != End && !Blank(*P)) ++P;
    while (P != End && Blank(*P)) ++P;
    if (P == End) return;
    Scratch.assign(Line);
    for (char& C : Scratch) {
        if (Rule.HasSeparator && C == Rule.SeparatorToBlank)
            C = ' ';
        else if (C == '.')
            C = Decimal;
    }
    std::string_view Tokens[2];
    if (FirstTwoTokens(Scratch, ' ', Tokens) < 2) return;
    Tkoordi& Point = Profile.Points.emplace_back();
    // A coordinate must be a finite number: "inf" and "nan" are refused like any other word.
    const auto Coordinate = [](std::string_view Token) {
        const double Value = StrToFloat(Token);
        if (!std::isfinite(Value)) throw EConvertError(i18n::Say("\"{}\" ist keine gültige Zahl", Token));
        return Value;
    };
    try {
        Point.x = Coordinate(Tokens[0]) / Rule.Divisor;
        Point.y = Coordinate(Tokens[1]) / Rule.Divisor;
    } catch (EProfileError& Error) {
        Error.FileLine = FileLine;
        throw;
    }
}

// Whether the quick way below gives what the general way gives under the current separators: it does
// unless a separator is a character of a plain number or a blank.
inline bool PlainLinesAllowed(const TLineRule& Rule) {
    auto InNumber = [](char C) { return (C >= '0' && C <= '9') || C == '+' || C == '-'; };
    const char Decimal = LocaleDecimalSeparator();
    const char Thousands = LocaleThousandsSeparator();
    return !InNumber(Decimal) && Decimal != ' ' && !InNumber(Thousands) &&
           (!Rule.HasSeparator || (!InNumber(Rule.SeparatorToBlank) && Rule.SeparatorToBlank != '.'));
}

// The quick way for the common line, straight from the file: its first two tokens (cut at blanks and the
// rule's separator) both plain numbers (TryPlainFloat). False, having read nothing, for any other line.
inline bool ReadPlainLine(std::string_view Line, const TLineRule& Rule, double& X, double& Y) {
    const char* P = Line.data();
    const char* const End = P + Line.size();
    auto IsSeparator = [&Rule](char C) {
        return C == ' ' || (Rule.HasSeparator && C == Rule.SeparatorToBlank);
    };
    while (P != End && IsSeparator(*P)) ++P;
    P = ScanPlainFloat(P, End, IsSeparator, X);
    if (!P) return false;
    while (P != End && IsSeparator(*P)) ++P;
    return ScanPlainFloat(P, End, IsSeparator, Y) != nullptr;
}

// Reads one point line into Profile. FileLine is the line's 0-based index in the file, for errors.
inline void ReadPointLine(TProf& Profile, std::string_view Line, const TLineRule& Rule, bool PlainAllowed,
                          int64_t FileLine, std::string& Scratch) {
    double X, Y;
    if (PlainAllowed && ReadPlainLine(Line, Rule, X, Y)) {
        Profile.Points.push_back(Tkoordi{X / Rule.Divisor, Y / Rule.Divisor, 0.0});
        return;
    }
    ReadPointLineGeneral(Profile, Line, Rule, FileLine, Scratch);
}

// Reads every line left in Lines as a point line; the first of them must exist (counted from 0 it is
// line 0 of what is left, hence the index error for 0).
void ReadAllPointLines(TProf& Profile, TLineCursor& Lines, const TLineRule& Rule);

// How a writer puts down one point: both coordinates times Factor with Decimals decimals and "." as the
// decimal mark, Separator between them, CR LF after.
struct TPointFormat {
    double Factor;
    int Decimals;
    std::string_view Separator;
};

// Refuses, before anything is written, a point whose coordinates times Factor are no longer finite (a
// coordinate of 1e307 in percent): it would be written as "Inf", which no reader takes back.
inline void CheckWritable(const std::vector<Tkoordi>& Points, double Factor) {
    for (size_t I = 0; I < Points.size(); ++I)
        if (!std::isfinite(Points[I].x * Factor) || !std::isfinite(Points[I].y * Factor))
            throw EProfileError(i18n::Say(
                "Punkt {} ist in Prozent der Profiltiefe (mal 100) keine endliche Zahl mehr", I + 1));
}

inline void WritePointLines(TSafeFile& File, const std::vector<Tkoordi>& Points, const TPointFormat& Format) {
    // In chunks of some megabytes, formatted on threads of their own where there are many (WriteChunks).
    constexpr size_t ChunkPoints = 65536;
    const size_t Separator = std::min(Format.Separator.size(), TTextBlock::StepRoom / 2);
    WriteChunks(File, (Points.size() + ChunkPoints - 1) / ChunkPoints, [&](size_t Chunk, TTextBlock& Out) {
        const size_t Last = std::min(Points.size(), (Chunk + 1) * ChunkPoints);
        for (size_t I = Chunk * ChunkPoints; I < Last; ++I) {
            char* Pos = Out.Begin();
            Pos = WriteFixed(Pos, Points[I].x * Format.Factor, Format.Decimals, '.');
            std::memcpy(Pos, Format.Separator.data(), Separator);
            Pos = WriteFixed(Pos + Separator, Points[I].y * Format.Factor, Format.Decimals, '.');
            std::memcpy(Pos, "\r\n", 2);
            Out.End(Pos + 2);
        }
    });
}

} // namespace pointlines
