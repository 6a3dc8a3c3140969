// The reading loop the three coordinate formats share: every point line is normalised (separators to
// blanks, "." to the locale decimal mark), cut into tokens, and its first two tokens become a point.
// A line with fewer than two tokens adds no point; the point of a line that fails to convert is already
// in the list (zero, or with x when y failed), and the error carries the file line.
#pragma once

#include "errors.h"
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

} // namespace pointlines
