// The reading loop the three coordinate formats share: every point line is normalised (separators to
// blanks, "." to the locale decimal mark), cut into tokens, and its first two tokens become a point.
// A line with fewer than two tokens adds no point; the point of a line that fails to convert is already
// in the list (zero, or with x when y failed), and the error carries the file line.
#pragma once

#include "errors.h"
#include "lines.h"
#include "profile_unit.h"

#include <string>
#include <string_view>

namespace pointlines {

struct TLineRule {
    bool HasSeparator;     // whether SeparatorToBlank applies
    char SeparatorToBlank; // replaced by a blank before the decimal mark is normalised
    double Divisor;        // 1 for fractions of the chord, 100 for percent
};

// Reads one point line into Profile. FileLine is the line's 0-based index in the file, for errors.
inline void ReadPointLine(TProf& Profile, std::string_view Line, const TLineRule& Rule, int64_t FileLine,
                          std::string& Scratch) {
    const char Decimal = LocaleDecimalSeparator();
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
    try {
        Point.x = StrToFloat(Tokens[0]) / Rule.Divisor;
        Point.y = StrToFloat(Tokens[1]) / Rule.Divisor;
    } catch (EProfileError& Error) {
        Error.FileLine = FileLine;
        throw;
    }
}

// Reads every line left in Lines as a point line; the first of them must exist (counted from 0 it is
// line 0 of what is left, hence the index error for 0).
inline void ReadAllPointLines(TProf& Profile, TLineCursor& Lines, const TLineRule& Rule) {
    std::string_view Line;
    if (!Lines.Next(Line)) throw EListError(0);
    std::string Scratch;
    do {
        ReadPointLine(Profile, Line, Rule, Lines.Index() - 1, Scratch);
    } while (Lines.Next(Line));
}

// How a writer puts down one point: both coordinates times Factor with Decimals decimals and "." as the
// decimal mark, Separator between them, CR LF after.
struct TPointFormat {
    double Factor;
    int Decimals;
    std::string_view Separator;
};

inline void WritePointLines(TSafeFile& File, const std::vector<Tkoordi>& Points, const TPointFormat& Format) {
    std::string& Out = File.Buffer();
    for (const Tkoordi& P : Points) {
        AppendFixed(Out, P.x * Format.Factor, Format.Decimals, '.');
        Out.append(Format.Separator);
        AppendFixed(Out, P.y * Format.Factor, Format.Decimals, '.');
        Out.append("\r\n");
        File.MaybeFlush();
    }
}

} // namespace pointlines
