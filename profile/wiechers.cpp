// Wiechers .koo: a header "name , highest index", then x and y per line in percent of the chord,
// separated by blanks.
#include "filebytes.h"
#include "filenames.h"
#include "formats.h"
#include "linelist.h"
#include "numbers.h"
#include "pointlines.h"
#include "profile_unit.h"
#include "safefile.h"

#include <algorithm>

void TProf::LoadWiechers(const std::string& FullPath) {
    FileName = ExtractFileName(FullPath);
    formats::ParseWiechers(*this, ReadFileBlock(FullPath).View());
}

void formats::ParseWiechers(TProf& Profile, std::string_view Bytes) {
    TLineCursor Lines(Bytes);
    std::string_view Line;
    if (!Lines.Next(Line)) throw EListError(0);
    const std::vector<std::string> Header = SplitTokensAt(Line, " , ");
    // A header without a name or without a count is reported like any other missing piece.
    if (Header.empty()) throw EListError(0);
    Profile.Name = Header[0];
    if (Header.size() < 2) throw EListError(1);
    int32_t HighestIndex = 0;
    try {
        HighestIndex = StrToInt(Header[1]);
    } catch (EProfileError& Error) {
        Error.FileLine = 0;
        throw;
    }
    pointlines::ReservePoints(
        Profile, std::min<size_t>(MaxLines(Bytes), static_cast<size_t>(std::max(HighestIndex, 0)) + 1));
    const pointlines::TLineRule Rule{false, ' ', 100.0};
    const bool PlainAllowed = pointlines::PlainLinesAllowed(Rule);
    std::string Scratch;
    // The first point line is read even when the count is below 0.
    int64_t I = 0;
    do {
        if (!Lines.Next(Line)) throw EListError(I + 1);
        pointlines::ReadPointLine(Profile, Line, Rule, PlainAllowed, I + 1, Scratch);
    } while (++I <= HighestIndex);
}

void TProf::SaveWiechers(std::string ChosenName, std::string& SavedName) const {
    const std::string Final = ForceExtension(ChosenName, ".KOO");
    TSafeFile File(Final);
    File.WriteLine(Name + " , " + IntToStr(static_cast<int64_t>(Points.size()) - 1));
    pointlines::WritePointLines(File, Points, pointlines::TPointFormat{100.0, 5, "    "});
    File.Commit();
    SavedName = Final;
}
