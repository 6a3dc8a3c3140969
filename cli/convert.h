// velmora-convert: converts coordinate files on the command line with the window's own readers and
// writers. Each input is read as "Profil laden" reads it and written as "Speichern unter" writes it.
#pragma once

#include "format.h"
#include "load.h"
#include "naca_sections.h"

#include <optional>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora_convert {

// The shape edits asked for. They are applied in one order, whatever the order of the options:
// normalise, thickness, trailing edge, repanel, flip, turn.
struct TEditOptions {
    bool Normalise = false;
    std::optional<double> Thickness;   // --thickness, fraction of the chord
    std::optional<double> TeThickness; // --te-thickness, in the drawing's unit at --scale
    bool TeClose = false;
    double TeBlend = 0.8; // --te-blend, fraction of the chord
    std::optional<size_t> Repanel;
    bool Flip = false;
    std::optional<double> Rotate; // degrees, nose up
    double Pivot = 0.25;          // --pivot, fraction of the chord
    bool Any() const { return Normalise || Thickness || TeThickness || TeClose || Repanel || Flip || Rotate; }
};

struct TOptions {
    TFormat Target = TFormat::Selig;
    TDrawingOptions Dxf;
    TReadAs From = TReadAs::ByExtension; // --from; without it each input is read as "Profil laden" reads it
    std::string Output;                  // -o: the output of the single input
    std::string Directory;               // -d: the folder for all outputs
    std::vector<std::string> Inputs;
    std::string Ribs;   // --ribs: the rib-set file whose ribs are written, one file each, into Directory
    bool GCode = false; // --to gcode (with --ribs and -o): the set's core for a four-axis hot-wire cutter
    bool Plan = false;  // --plan (with --ribs and -o): the wing's plan at true size instead of its ribs
    bool Nest = false;  // --nest (with --ribs): the ribs nested onto the sheets of the set's [sheet] table
    TEditOptions Edits;
    bool HaveScale = false; // --scale given: reports state lengths at that chord too
    bool Info = false;      // --info: the readouts instead of a conversion
    bool Json = false;      // --json: the readouts as JSON
    // --naca: the section made to these digits is the one input (named "NACA 2412"), with --points,
    // --spacing and --te saying how
    std::optional<naca::TDesignation> Naca;
    naca::TMake NacaMake;
    bool Help = false, Version = false;
};

// Reads the command line (without the program name). Throws TUsageError with a German message.
struct TUsageError {
    std::string Message;
};
TOptions ParseArguments(const std::vector<std::string>& Args);

// The result of one input: the final path written, or the error message and the input's line it names
// (counted from 1; 0 when it names none); and the notes on how the input was read.
struct TResult {
    bool Written = false;
    std::string Path;
    std::string Error;
    int64_t ErrorLine = 0;
    std::vector<std::string> Notes;
    std::string Info;    // with --info: the readouts' block, or with --json the file's JSON object (a
                         // library's: one for each of its files)
    bool AllRead = true; // a library: every one of its files read
};

// True for an input --info lists as a library: a folder, or a zip archive (".zip").
bool IsLibrary(const std::string& Input);

// A file name as the list of written files shows it: as it is, or, where it holds a control character
// (a line break would split the list), quoted as the shell's $'...' with backslash escapes.
std::string ListedName(const std::string& Name);

// The lines velmora-convert writes on standard error for a result: one "INPUT: Hinweis: TEXT" per note,
// then the error as "INPUT:LINE: message" (or "INPUT: message" where no line is known).
std::string ReportLines(const std::string& Input, const TResult& Result);

// Where the output of Input goes before its extension is forced: Options.Output, Directory plus the input's
// file name, or the input's own path.
std::string ChosenName(const TOptions& Options, const std::string& Input);

// Applies the edits Options ask for to Profile, in their one order, and adds each one's report to Notes.
// A value the section cannot take is an error naming the option.
void ApplyEdits(TProf& Profile, const TOptions& Options, std::vector<std::string>& Notes);

// A failed input's JSON object for --info --json: the file, the error and its line (or null).
std::string InfoError(const std::string& Input, const TResult& Result);

// Writes one file per rib of the set Options.Ribs into Options.Directory ("rib01.DXF", ...): the
// coordinate formats hold the rib's section at unit chord, the drawings the rib at its chord, washout and
// sweep in the set's unit. The first result carries the notes on how the sections were read; a failure of
// the set (its file, a section) is a single result with the error. With Options.Output (svg only) the
// whole set goes into that one file. Never throws.
std::vector<TResult> ConvertRibs(const TOptions& Options);

// Converts one input. Never throws: every failure comes back as the result's message. Under --info a
// folder or a zip archive is a library: each of its files measured as a file of its own is.
TResult ConvertOne(const TOptions& Options, const std::string& Input);

// Converts all inputs, in parallel on up to Workers threads when there are many; OnDone is called for each
// input in input order as soon as it and all before it are done. Returns the results in input order.
std::vector<TResult> ConvertAll(const TOptions& Options, unsigned Workers,
                                const std::function<void(size_t Index, const TResult&)>& OnDone);

extern const char* const HelpText;

// Text (UTF-8, as the program makes it) in the charset of the user's locale (LC_ALL, else LC_CTYPE, else
// LANG), as a terminal of that locale shows it: ISO-8859-1 under "fr_CA.ISO-8859-1", a character it cannot
// hold transliterated ("→" as "->", else "?"). Unchanged under a UTF-8 locale, under C and POSIX (German,
// the reference, in UTF-8) and under a locale the system does not have; bytes that are not UTF-8 (a name as
// the file system gave it) pass as they are.
std::string InLocaleCharset(std::string_view Text);

} // namespace velmora_convert
