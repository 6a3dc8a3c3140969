// Which reader a coordinate file goes to: ".koo" is Wiechers; ".dat" is Konopka when its second line holds
// a comma anywhere, else Selig; any other extension has no reader. The window, the command line and the
// tests all decide the same way.
#pragma once

#include "lines.h"
#include "profile_unit.h"

#include <string>
#include <string_view>

enum class TReaderKind { None, Selig, Konopka, Wiechers };

// Decides by the upper-cased extension of Path and, for ".DAT", by line 1 of Lines (the file's own lines).
// Throws EListError(1) for a ".DAT" file of fewer than two lines.
TReaderKind ChooseReader(std::string_view Path, const TLineList& Lines);

// The same decision on a file's bytes. Throws EListError(1) for a ".DAT" file of fewer than two lines.
TReaderKind ChooseReaderForBytes(std::string_view Path, std::string_view Bytes);

// Runs the reader of that kind on Profile (nothing for None).
void RunReader(TProf& Profile, TReaderKind Kind, const std::string& Path);

// The whole load for a file on disk, reading it once: chooses the reader and fills the cleared Profile
// exactly as that reader would. Returns the kind (None: nothing was read into Profile).
TReaderKind LoadProfileFile(TProf& Profile, const std::string& Path);
