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

int32_t formats::ParseWiechersHeader(std::string_view Line, std::string& Name) {
    // The count stands after the last " , ", so that a name holding " , " (or none at all) reads back as
    // it was written; a header whose last piece is no count is read as before, by its first two pieces.
    std::vector<std::string> Header = SplitTokensAt(Line, " , ");
    const size_t LastSeparator = Line.rfind(" , ");
    int32_t Count = 0;
    if (LastSeparator != std::string_view::npos && TryStrToInt(Line.substr(LastSeparator + 3), Count))
        Header = {std::string(Line.substr(0, LastSeparator)), std::string(Line.substr(LastSeparator + 3))};
    // A header without a name or without a count is reported like any other missing piece.
    if (Header.empty()) throw EListError(0);
    Name = Header[0];
    if (Header.size() < 2) throw EListError(1);
    try {
        return StrToInt(Header[1]);
    } catch (EProfileError& Error) {
        Error.FileLine = 0;
        throw;
    }
}

void formats::ParseWiechers(TProf& Profile, std::string_view Bytes) {
    TLineCursor Lines(Bytes);
    std::string_view Line;
    if (!Lines.Next(Line)) throw EListError(0);
    const int32_t HighestIndex = formats::ParseWiechersHeader(Line, Profile.Name);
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
    pointlines::CheckWritable(Points, 100.0);
    TSafeFile File(Final);
    File.WriteLine(Name + " , " + IntToStr(static_cast<int64_t>(Points.size()) - 1));
    pointlines::WritePointLines(File, Points, pointlines::TPointFormat{100.0, 5, "    "});
    File.Commit();
    SavedName = Final;
}
