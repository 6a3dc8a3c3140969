// The one way in: which reader a coordinate file goes to, and the layouts people really have that the
// three readers would read wrong (Lednicer, percent, an ISES domain line, decimal commas, a Wiechers
// header that counts short), read right with a note. The window and velmora-convert both load through
// LoadProfile.
#pragma once

#include "profile_unit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a file is read. ByExtension is "Profil laden": ".dat" is Konopka when its second line holds a
// comma, else Selig; ".koo" is Wiechers; any other extension is not read. Auto reads any extension by its
// content. The others name the reader and look at nothing else.
enum class TReadAs { ByExtension, Auto, Selig, Konopka, Wiechers, Lednicer };
// The name velmora-convert's --from takes for each ("auto", "selig", ...), or nullopt.
std::optional<TReadAs> FindReadAs(std::string_view Name);

// The layout the file was read as. None: not read (another extension under ByExtension).
enum class TLayout { None, Selig, Konopka, Wiechers, Lednicer };
std::string_view LayoutName(TLayout Layout);

// Something the user should know about how the file was read: the layout that was recognised and what
// was done about it, in German, naming the line. FirstLine to LastLine (0-based, both included) are the
// file's lines that were skipped or taken as a header, if any.
struct TLoadNote {
    std::string Text;
    int64_t FirstLine = -1;
    int64_t LastLine = -1;
};

struct TLoadResult {
    TLayout Layout = TLayout::None;
    std::vector<TLoadNote> Notes;
};

// Reads the file Path, whose bytes are Bytes (read once by the caller, who may also list them), into the
// cleared Profile, FileName included. Errors as the readers raise them, with the file line where known.
TLoadResult LoadProfile(TProf& Profile, const std::string& Path, std::string_view Bytes,
                        TReadAs How = TReadAs::ByExtension);
// The same for a file on disk.
TLoadResult LoadProfileFile(TProf& Profile, const std::string& Path, TReadAs How = TReadAs::ByExtension);

// A load error as the window and the page show it: a German line that names the file (Name, without its
// folder), then the reader's message, then the file's line where it has one ("bad.dat, Zeile 4").
std::string LoadErrorText(const std::string& Name, const EProfileError& Error);
