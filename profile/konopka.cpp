// Konopka .dat: no name line; x and y per line in percent of the chord, separated by a comma (or blanks).
#include "filebytes.h"
#include "filenames.h"
#include "formats.h"
#include "linelist.h"
#include "pointlines.h"
#include "profile_unit.h"
#include "safefile.h"

void TProf::LoadKonopka(const std::string& FullPath) {
    FileName = ExtractFileName(FullPath);
    formats::ParseKonopka(*this, ReadFileBlock(FullPath).View());
}

void formats::ParseKonopka(TProf& Profile, std::string_view Bytes) {
    // The file carries no name: the file name up to its first "." serves (empty when it has none).
    const size_t Dot = Profile.FileName.find('.');
    Profile.Name = Dot == std::string::npos ? std::string() : Profile.FileName.substr(0, Dot);
    pointlines::ReservePoints(Profile, MaxLines(Bytes));
    TLineCursor Lines(Bytes);
    pointlines::ReadAllPointLines(Profile, Lines, pointlines::TLineRule{true, ',', 100.0});
}

void TProf::SaveKonopka(std::string ChosenName, std::string& SavedName) const {
    const std::string Final = ForceExtension(ChosenName, ".DAT");
    pointlines::CheckWritable(Points, 100.0);
    TSafeFile File(Final);
    pointlines::WritePointLines(File, Points, pointlines::TPointFormat{100.0, 5, ","});
    File.Commit();
    SavedName = Final;
}
