// Selig .dat: a name line, then x and y per line as fractions of the chord, separated by blanks or tabs.
#include "filebytes.h"
#include "filenames.h"
#include "formats.h"
#include "linelist.h"
#include "pointlines.h"
#include "profile_unit.h"
#include "safefile.h"

void TProf::LoadSelig(const std::string& FullPath) {
    FileName = ExtractFileName(FullPath);
    formats::ParseSelig(*this, ReadFileBlock(FullPath).View());
}

void formats::ParseSelig(TProf& Profile, std::string_view Bytes) {
    pointlines::ReservePoints(Profile, MaxLines(Bytes));
    TLineCursor Lines(Bytes);
    std::string_view Line;
    if (!Lines.Next(Line)) throw EListError(0);
    Profile.Name = Line;
    // The point lines are counted from 0 after the name line.
    pointlines::ReadAllPointLines(Profile, Lines, pointlines::TLineRule{true, '\t', 1.0});
}

void TProf::SaveSelig(std::string ChosenName, std::string& SavedName) const {
    const std::string Final = ForceExtension(ChosenName, ".DAT");
    TSafeFile File(Final);
    File.WriteLine(Name);
    pointlines::WritePointLines(File, Points, pointlines::TPointFormat{1.0, 8, " "});
    File.Commit();
    SavedName = Final;
}
