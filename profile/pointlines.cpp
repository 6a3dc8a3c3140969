/*
 * Feeds every remaining line to ReadPointLine, checking the separators once before the loop.
 */
#include "pointlines.h"
#include "linelist.h"

namespace pointlines {

void ReadAllPointLines(TProf& Profile, TLineCursor& Lines, const TLineRule& Rule) {
    std::string_view Line;
    if (!Lines.Next(Line)) throw EListError(0);
    std::string Scratch;
    const bool PlainAllowed = PlainLinesAllowed(Rule);
    do {
        // Next has already moved Index() past Line, hence minus one.
        ReadPointLine(Profile, Line, Rule, PlainAllowed, Lines.Index() - 1, Scratch);
    } while (Lines.Next(Line));
}

} // namespace pointlines
