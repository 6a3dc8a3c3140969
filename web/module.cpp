// The page's bridge to the core, compiled to WebAssembly: a file's bytes are read as the window reads them
// ("Profil laden" by extension, "Profil importieren" by content), the section is kept here, and "Speichern
// unter" writes it through the same SaveAs as the desktop into the module's own memory file system, whose
// bytes go back to the page for download. Texts are the window's, in German.
#include "drawing.h"
#include "entries.h"
#include "errors.h"
#include "filebytes.h"
#include "filenames.h"
#include "format.h"
#include "forms.h"
#include "gcode.h"
#include "language.h"
#include "library.h"
#include "linelist.h"
#include "load.h"
#include "naca_sections.h"
#include "numbers.h"
#include "outputs.h"
#include "plan.h"
#include "readouts.h"
#include "ribparts.h"
#include "ribset.h"
#include "setfields.h"
#include "setkeys.h"
#include "sheet.h"
#include "wingreport.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

using emscripten::val;

using i18n::Say;
using i18n::Tr;

namespace {

// The page shows every number with the decimal mark of its language, the comma in German (as it starts)
// and French, the point in English: numbers typed into it are read by the same rule as in a window
// speaking that language ("1.200" asked about in German, "1,200" in English).
[[maybe_unused]] const bool PageSeparators = (UseLanguageSeparators(), true);

TProf Shown; // the section loaded last, as the edits have made it
std::vector<uint32_t> Starts;

// The edits made since the section was loaded, for undo and redo: Done of them are in effect; Clean is
// how many were when the section was loaded or last saved in a coordinate format (none where that state
// was undone and replaced by another edit).
struct TStep {
    std::string Name;
    TProf Before, After;
    std::string Report;
};
std::vector<TStep> Steps;
size_t Done = 0;
std::optional<size_t> Clean = 0;

// A message as the page shows it: the module's own folders, where the page puts the files it is given,
// left out of the paths it names (the user knows the file, not the folder), and bytes of no text
// escaped as the window shows them.
std::string PageMessage(std::string Message) {
    for (const std::string_view Folder : {"/velmora-set/", "/velmora-out/", "/velmora-ribs/"})
        for (size_t At = Message.find(Folder); At != std::string::npos; At = Message.find(Folder, At))
            Message.erase(At, Folder.size());
    return ShownMessage(Message);
}

// A number typed into one of the page's fields, by the window's rule: {value}, or {error} with the
// reason where it reads two ways ("1.200") and empty where it is no number.
val TypedNumberOf(const std::string& Text) {
    val Out = val::object();
    try {
        Out.set("value", TypedNumber(Text));
    } catch (const EAmbiguousNumber& Error) {
        Out.set("error", Error.Message());
    } catch (const EProfileError&) {
        Out.set("error", std::string());
    }
    return Out;
}

// The x and y of every point, one after the other, as a Float64Array of the page's own (a copy).
val PointsOf(const std::vector<Tkoordi>& Line) {
    std::vector<double> Points;
    Points.reserve(2 * Line.size());
    for (const Tkoordi& P : Line) {
        Points.push_back(P.x);
        Points.push_back(P.y);
    }
    return val::global("Float64Array").new_(emscripten::typed_memory_view(Points.size(), Points.data()));
}

val PointsOf(const TProf& Section) {
    return PointsOf(Section.Points);
}

// Several lines, each as PointsOf.
val LinesOf(const std::vector<std::vector<Tkoordi>>& Lines) {
    val Out = val::array();
    for (const std::vector<Tkoordi>& Line : Lines) Out.call<void>("push", PointsOf(Line));
    return Out;
}

// The bytes of Given, a Uint8Array (a file's bytes as the page holds them), or a string, in the core's
// memory: the array copied in one move (Embind would copy it byte by byte).
std::string BytesOf(const val& Given) {
    if (Given.isString()) return Given.as<std::string>();
    const auto Size = Given["length"].as<size_t>();
    std::string Data(Size, '\0');
    if (Size > 0)
        val(emscripten::typed_memory_view(Size, reinterpret_cast<uint8_t*>(Data.data())))
            .call<void>("set", Given);
    return Data;
}

val Bytes(std::string_view Data) {
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(Data.size(), reinterpret_cast<const uint8_t*>(Data.data())));
}

// One of the window's texts ("Bearbeitet: %1"), which the page shows alike, with Value in its place.
std::string WithValue(std::string_view Text, std::string_view Value) {
    std::string Out(Text);
    return Out.replace(Out.find("%1"), 2, Value);
}

// The notes on a file read, in the language of the texts, as the page shows them.
val NotesOf(const TLoadResult& Loaded, const std::string& Name) {
    val Notes = val::array();
    for (const TLoadNote& Note : Loaded.Notes) Notes.call<void>("push", Say("Hinweis: {}", Note.Text));
    if (Loaded.Layout == TLayout::None)
        Notes.call<void>("push",
                         Say("Hinweis: {}", WithValue(Tr("Die Endung \"%1\" liest \"Profil laden\" nicht; "
                                                         "\"Datei / Profil importieren …\" liest die Datei "
                                                         "nach ihrem Inhalt."),
                                                      ExtractFileExt(Name))));
    return Notes;
}

// Reads Data, the file Name's bytes; How: 0 by extension, 1 by content. The result: the caption's count,
// the notes, the lines they grey, the points; or the error with its line as the window reports it.
val StartsOf(std::string_view Data);

val Load(const val& Given, const std::string& Name, int How) {
    const std::string Data = BytesOf(Given);
    val Out = val::object();
    Out.set("starts", StartsOf(Data));
    Shown.Clear();
    Shown.Points.shrink_to_fit();
    Steps.clear();
    Done = 0;
    Clean = 0;
    try {
        const TLoadResult Loaded =
            LoadProfile(Shown, Name, Data, How == 1 ? TReadAs::Auto : TReadAs::ByExtension);
        val Marks = val::array();
        for (const TLoadNote& Note : Loaded.Notes) {
            val Mark = val::array();
            Mark.call<void>("push", static_cast<double>(Note.FirstLine));
            Mark.call<void>("push", static_cast<double>(Note.LastLine));
            Marks.call<void>("push", Mark);
        }
        Out.set("notes", NotesOf(Loaded, Name));
        Out.set("marks", Marks);
        Out.set("name", Shown.Name);
        Out.set("count", Shown.Count());
        Out.set("points", PointsOf(Shown));
    } catch (const EProfileError& Error) {
        Shown.Clear();
        Out.set("error", PageMessage(LoadErrorText(ExtractFileName(Name), Error)));
        Out.set("line", static_cast<double>(Error.FileLine));
    } catch (const std::bad_alloc&) {
        Shown.Clear();
        Out.set("error", std::string(Tr("nicht genug Speicher")));
    }
    return Out;
}

// The NACA section of Given ({designation, points, spacing: 0 cosine / 1 XFOIL, te: 0 closed / 1 open},
// the window's dialog's fields, trimmed), made by the core and shown as a file opened is: the result as
// Load's, with the lines of the section's Selig file (the listing shows them, as the window's does) as bytes;
// or the error the window's dialog shows, the section shown before kept.
val Naca(const val& Given) {
    val Out = val::object();
    std::string Field = "designation"; // the field a refusal concerns, for the page to select
    try {
        const naca::TDesignation Designation = naca::ReadDesignation(Given["designation"].as<std::string>());
        naca::TMake How;
        How.Spacing = Given["spacing"].as<int>() == 1 ? naca::TSpacing::Xfoil : naca::TSpacing::Cosine;
        How.Te = Given["te"].as<int>() == 1 ? naca::TTrailingEdge::Open : naca::TTrailingEdge::Closed;
        if (How.Spacing == naca::TSpacing::Cosine) {
            Field = "points";
            const std::string Typed = Given["points"].as<std::string>();
            long long Count = 0;
            const auto [End, Failed] = std::from_chars(Typed.data(), Typed.data() + Typed.size(), Count);
            if (Failed != std::errc() || End != Typed.data() + Typed.size() ||
                Count < static_cast<long long>(naca::MinPoints) ||
                Count > static_cast<long long>(naca::MaxPoints) || Count % 2 == 0)
                throw EProfileError(
                    Say("Fehlerhafte Eingabe im Feld \"{}\": eine ungerade ganze Zahl von {} bis {}",
                        Tr("Punkte"), naca::MinPoints, naca::MaxPoints));
            How.Points = static_cast<size_t>(Count);
        }
        Field = "designation"; // a reflexed mean line XFOIL does not make
        TProf Made = naca::MakeSection(Designation, How);
        const std::string Folder = "/velmora-out";
        std::filesystem::create_directories(Folder);
        std::string Saved;
        Made.SaveSelig(Folder + "/section.dat", Saved);
        const std::string Written = ReadFileBytes(Saved);
        std::remove(Saved.c_str());
        Shown = std::move(Made);
        Shown.FileName = Shown.Name;
        Steps.clear();
        Done = 0;
        Clean = 0;
        Out.set("notes", val::array());
        Out.set("marks", val::array());
        Out.set("name", Shown.Name);
        Out.set("count", Shown.Count());
        Out.set("points", PointsOf(Shown));
        Out.set("bytes", Bytes(Written));
    } catch (const EProfileError& Error) {
        Out.set("error", PageMessage(Error.Message()));
        Out.set("field", Field);
    } catch (const std::bad_alloc&) {
        Out.set("error", std::string(Tr("nicht genug Speicher")));
    }
    return Out;
}

// Where each line of Data starts, as the listing cuts them (CR LF, CR and LF end a line), and where the
// bytes end: Count() + 1 numbers.
val StartsOf(std::string_view Data) {
    Starts.clear();
    TLineCursor Cursor(Data);
    std::string_view Line;
    while (Cursor.Next(Line)) Starts.push_back(static_cast<uint32_t>(Line.data() - Data.data()));
    Starts.push_back(static_cast<uint32_t>(Data.size()));
    return val::global("Uint32Array").new_(emscripten::typed_memory_view(Starts.size(), Starts.data()));
}

val Lines(const val& Data) {
    return StartsOf(BytesOf(Data));
}

// The readouts under the plot for the section whose points are Points (x, y, x, y, …: the section shown,
// as Edits gives them), at the workshop chord Scale in Unit (0 mm, 1 in). The page asks a second module in
// a worker for them, so that a million points are measured while the page answers.
std::string Readouts(const val& Points, double Scale, int Unit) {
    try {
        const std::vector<double> Flat = emscripten::convertJSArrayToNumberVector<double>(Points);
        TProf Section;
        Section.Points.reserve(Flat.size() / 2);
        for (size_t I = 0; I + 1 < Flat.size(); I += 2) Section.Points.push_back({Flat[I], Flat[I + 1]});
        std::string Text;
        for (const std::string& Line : shape::ReadoutLines(
                 shape::Measure(Section), {Scale, Unit == 1 ? TUnit::Inch : TUnit::Millimetre}))
            Text += (Text.empty() ? "" : "  \xC2\xB7  ") + Line;
        return Text;
    } catch (const EProfileError& Error) {
        return Say("Keine Maße: {}", Error.Message());
    } catch (const std::bad_alloc&) {
        return Say("Keine Maße: {}", Tr("nicht genug Speicher"));
    }
}

// The notes on reading Data again (the file the section shown came from), in the language now spoken: the
// section shown and its edits stay as they are.
val LoadNotes(const val& Given, const std::string& Name, int How) {
    try {
        TProf Again;
        return NotesOf(
            LoadProfile(Again, Name, BytesOf(Given), How == 1 ? TReadAs::Auto : TReadAs::ByExtension), Name);
    } catch (const std::exception&) {
        return val::array();
    }
}

// The language of the texts from now on ("de", "en", "fr"; German for any other), and a text in it.
void SetLanguage(const std::string& Code) {
    i18n::SetLanguage(i18n::LanguageOfCode(Code));
    UseLanguageSeparators();
}
std::string Translate(const std::string& German) {
    return std::string(Tr(German));
}
// A text in a context, where the German word means two things ("Tiefe" of a notch: its depth).
std::string TranslateIn(const std::string& Context, const std::string& German) {
    return std::string(i18n::TrC(Context, German));
}

TDrawingOptions Options(const val& O) {
    TDrawingOptions D;
    D.OffsetX = O["offsetX"].as<double>();
    D.OffsetY = O["offsetY"].as<double>();
    D.OffsetZ = O["offsetZ"].as<double>();
    D.Scale = O["scale"].as<double>();
    D.Entity = static_cast<TDxfEntity>(O["entity"].as<int>());
    D.Unit = O["unit"].as<int>() == 1 ? TUnit::Inch : TUnit::Millimetre;
    D.Page = static_cast<TPage>(O["page"].as<int>());
    D.MaxPages = O["maxPages"].as<int>();
    return D;
}

// The message of the error being handled while a file is written, as the converter words it; another
// error goes on.
std::string WriteError() {
    try {
        throw;
    } catch (const EProfileError& Error) {
        return PageMessage(Error.Message());
    } catch (const std::bad_alloc&) {
        return "nicht genug Speicher";
    }
}

// The name a save under Chosen writes, its format's extension forced.
std::string NameFor(const std::string& Format, const std::string& Chosen) {
    const TFormatInfo* Info = FindFormat(Format);
    return Info ? std::filesystem::path(SaveName(Info->Format, Chosen)).filename().string() : Chosen;
}

// The PDF template's pages for the section shown with Options, as the save dialog shows them.
std::string PdfPages(const val& Given) {
    return Shown.Count() == 0 ? std::string("–") : drawing::PagesText(Shown, Options(Given));
}

// Writes the section shown in Format ("selig", …) as a file named Chosen would be, with Options; the result
// is the name written and its bytes, or the error.
val Save(const std::string& Format, const std::string& Chosen, const val& Given) {
    val Out = val::object();
    const TFormatInfo* Info = FindFormat(Format);
    if (!Info || Shown.Count() == 0) {
        Out.set("error", std::string(Tr("kein Profil geladen")));
        return Out;
    }
    const std::string Folder = "/velmora-out";
    std::filesystem::create_directories(Folder);
    std::string Saved;
    try {
        SaveAs(Shown, Info->Format, Folder + "/" + std::filesystem::path(Chosen).filename().string(),
               Options(Given), Saved);
        const std::string Written = ReadFileBytes(Saved);
        Out.set("name", std::filesystem::path(Saved).filename().string());
        Out.set("bytes", Bytes(Written));
        // Saved in a coordinate format, the edited section can be loaded again: nothing is lost by leaving.
        if (Info->Format == TFormat::Selig || Info->Format == TFormat::Konopka ||
            Info->Format == TFormat::Wiechers)
            Clean = Done;
    } catch (...) {
        Out.set("error", WriteError());
    }
    if (!Saved.empty()) std::remove(Saved.c_str());
    return Out;
}

shape::TReportScale ReportScale(double Scale, int Unit) {
    return {Scale, Unit == 1 ? TUnit::Inch : TUnit::Millimetre};
}

// What the edits' forms propose for the section shown, lengths at the drawings' chord Scale in Unit.
val Proposals(double Scale, int Unit) {
    val Out = val::object();
    try {
        const shape::TProposals P = shape::Proposals(Shown, ReportScale(Scale, Unit));
        Out.set("thickness", P.Thickness);
        Out.set("teThickness", P.TeThickness);
        Out.set("teNow", P.TeNow);
        Out.set("points", P.Points);
        Out.set("angle", P.Angle);
        Out.set("pivot", P.Pivot);
        Out.set("blend", P.Blend);
        Out.set("atChord", drawing::ChordText(Scale, Unit == 1 ? TUnit::Inch : TUnit::Millimetre));
    } catch (const EProfileError& Error) {
        Out.set("error", PageMessage(Error.Message()));
    }
    return Out;
}

// The state of the edits: the section, the one before the last edit (or null), the notes of the edits in
// effect, whether they are saved, and the names of what undo and redo would do ("" where nothing).
val Edits() {
    val Out = val::object();
    Out.set("points", PointsOf(Shown));
    Out.set("count", Shown.Count());
    Out.set("before", Done > 0 ? PointsOf(Steps[Done - 1].Before) : val::null());
    val Notes = val::array();
    for (size_t I = 0; I < Done; ++I)
        Notes.call<void>("push", WithValue(Tr("Bearbeitet: %1"), Steps[I].Report));
    Out.set("notes", Notes);
    Out.set("edited", Clean != Done);
    Out.set("undo", Done > 0 ? Steps[Done - 1].Name : std::string());
    Out.set("redo", Done < Steps.size() ? Steps[Done].Name : std::string());
    return Out;
}

// Runs the edit Name ("Normalisieren", "Hinterkante", "Neu verteilen", "Dicke", "Drehen", "Umdrehen") with
// the texts typed into its form (Fields: thickness, inPercent, blend, points, angle, pivot), lengths at
// the drawings' chord Scale in Unit. The result: an error naming the field (the form stays), or the word
// on an edit that changed nothing, or the edit in effect ("done").
val Edit(const std::string& Name, const val& Fields, double Scale, int Unit) {
    val Out = val::object();
    if (Shown.Count() == 0) {
        Out.set("error", std::string(Tr("kein Profil geladen")));
        return Out;
    }
    const auto Text = [&](const char* Key) {
        return Fields[Key].isUndefined() ? std::string() : Fields[Key].as<std::string>();
    };
    const shape::TReportScale At = ReportScale(Scale, Unit);
    try {
        shape::TEdited Edited;
        if (Name == "Normalisieren")
            Edited = shape::Normalise(Shown);
        else if (Name == "Umdrehen")
            Edited = shape::Flip(Shown);
        else if (Name == "Dicke")
            Edited = shape::ThicknessForm(Shown, Text("thickness"), At);
        else if (Name == "Hinterkante")
            Edited = shape::TrailingEdgeForm(Shown, Text("thickness"), Text("inPercent") == "1",
                                             Text("blend"), At);
        else if (Name == "Neu verteilen")
            Edited = shape::RepanelForm(Shown, Text("points"), At);
        else if (Name == "Drehen")
            Edited = shape::RotateForm(Shown, Text("angle"), Text("pivot"));
        else
            throw EProfileError(Say("unbekannte Bearbeitung \"{}\"", Name));
        const std::vector<Tkoordi>&Old = Shown.Points, &New = Edited.Section.Points;
        if (Old.size() == New.size() &&
            std::memcmp(Old.data(), New.data(), Old.size() * sizeof(Tkoordi)) == 0) {
            Out.set("unchanged", Edited.Report); // nothing to undo
            return Out;
        }
        Steps.resize(Done);
        if (Clean && *Clean > Done) Clean.reset();
        Steps.push_back({Name, Shown, Edited.Section, Edited.Report});
        Shown = std::move(Edited.Section);
        ++Done;
        Out.set("done", true);
    } catch (const EProfileError& Error) {
        Out.set("error", PageMessage(Error.Message()));
    } catch (const std::bad_alloc&) {
        Out.set("error", std::string(Tr("nicht genug Speicher")));
    }
    return Out;
}

// Whether the section shown has edits that are not saved in a coordinate format.
bool Edited() {
    return Clean != Done;
}

// "Rückgängig" and "Wiederholen": whether there was an edit to undo or redo.
bool Undo() {
    if (Done == 0) return false;
    Shown = Steps[--Done].Before;
    return true;
}

bool Redo() {
    if (Done == Steps.size()) return false;
    Shown = Steps[Done++].After;
    return true;
}

// ---- Rib sets ----

const std::string SetFolder = "/velmora-set";
std::string SetName;     // the set's file, else its root's: the name of the files written for it
std::string SetFileName; // the set's own file, where it has one (opened or saved)
ribs::TRibSet OpenSet;
std::vector<ribs::TRib> SetRibs;
std::vector<hotwire::TCut>
    SetCuts; // the open set's foam cores (one per panel), where it has a [hotwire] table
// The open set's ribs nested on its sheets, once asked for (RibSetSheets), or why they cannot be.
std::optional<nest::TNestedSet> SetNested;
std::string NestError;

// Where the set names a section by a path that is not among the files given (a folder on another
// computer), the file of the same name given beside the set.
std::string Beside(const std::string& Path) {
    std::error_code Ec;
    if (std::filesystem::exists(Path, Ec)) return Path;
    const std::string Same = SetFolder + "/" + std::filesystem::path(Path).filename().string();
    return std::filesystem::exists(Same, Ec) ? Same : Path;
}

// The section files given with a set (Files: an array of {name, bytes}) in the set's folder, which holds
// nothing else.
void PutFiles(const val& Files) {
    std::error_code Ec;
    std::filesystem::remove_all(SetFolder, Ec);
    std::filesystem::create_directories(SetFolder);
    for (unsigned I = 0; I < Files["length"].as<unsigned>(); ++I) {
        const val File = Files[I];
        const std::string FileName =
            std::filesystem::path(File["name"].as<std::string>()).filename().string();
        const std::string Content = File["bytes"].as<std::string>();
        std::ofstream(SetFolder + "/" + FileName, std::ios::binary)
            .write(Content.data(), static_cast<std::streamsize>(Content.size()));
    }
}

// The set's entries as the page's dialog shows them: numbers with the language's decimal mark, the
// sections by their file names.
val EntriesOf(const ribs::TRibSet& Set) {
    ribs::TRibEntries E = ribs::EntriesFromSet(Set, LocaleDecimalSeparator());
    val Out = val::object();
    const auto Name = [](const std::string& Path) {
        return Path.empty() ? Path : std::filesystem::path(Path).filename().string();
    };
    Out.set("root", Name(E.Root));
    Out.set("tip", Name(E.Tip));
    // Each field's text by its name, a choice by its place in the list.
    val Fields = val::object();
    const auto Choice = [](bool Second) { return std::string(Second ? "1" : "0"); };
    Fields.set("unit", Choice(E.Unit == TUnit::Inch));
    Fields.set("ribs", std::to_string(E.Count));
    Fields.set("points", std::to_string(E.Points));
    for (const auto& [Entry, Typed] : E.Texts) Fields.set(Entry, Typed);
    Fields.set("le_stock_shape", Choice(E.LeDiamond));
    Fields.set("holes_shape", Choice(E.Holes.Fitted));
    Fields.set("feed_mode", Choice(E.Hotwire.InverseTime));
    Fields.set("axes", Choice(E.Hotwire.Xyza));
    Fields.set("sheet_grain", std::to_string(E.Sheet.Grain));
    Fields.set("sheet_copies", std::to_string(E.Sheet.Copies));
    Fields.set("materials_ribs", std::to_string(E.MaterialsTable.Ribs));
    Fields.set("materials_spars", std::to_string(E.MaterialsTable.Spars));
    Out.set("fields", Fields);
    val Tables = val::object();
    Tables.set("holes", E.Holes.Given);
    Tables.set("tabs", E.Tabs.Given);
    Tables.set("hotwire", E.Hotwire.Given);
    Tables.set("sheet", E.Sheet.Given);
    Tables.set("balance", E.BalanceTable.Given);
    Tables.set("materials", E.MaterialsTable.Given);
    Out.set("tables", Tables);
    val Notches = val::array();
    for (const ribs::TNotchEntries& N : E.Notches) {
        val Notch = val::object();
        Notch.set("at", N.At);
        Notch.set("width", N.Width);
        Notch.set("depth", N.Depth);
        Notch.set("fromNose", N.FromNose);
        Notch.set("top", N.Top);
        Notches.call<void>("push", Notch);
    }
    Out.set("notches", Notches);
    val Panels = val::array();
    for (const ribs::TPanelEntries& P : E.Panels) {
        val Panel = val::object();
        Panel.set("span", P.Span);
        Panel.set("ribs", P.Ribs);
        Panel.set("tip", Name(P.Tip));
        Panel.set("tipChord", P.TipChord);
        Panel.set("elliptic", P.Elliptic);
        Panel.set("sweep", P.Sweep);
        Panel.set("sweepLine", P.SweepLine);
        Panel.set("dihedral", P.Dihedral);
        Panel.set("washout", P.Washout);
        Panel.set("square", P.Square);
        Panels.call<void>("push", Panel);
    }
    Out.set("panels", Panels);
    return Out;
}

// The keys of the rib-set file as the page's fields take them, one object a key in the file's order:
// its table ("" the set's own) and key, its entry's name, its label, the unit its field shows (setUnit:
// the set's), the text a new set's field holds, the hint an empty one shows, its group, its kind, its
// range and its default (in millimetres and in inches); the texts in the language shown.
val RibSetKeys() {
    static const char* const Kinds[] = {"length",  "chord", "lengthFrom0", "offset", "sheeting",
                                        "percent", "angle", "number",      "count",  "choice",
                                        "list",    "path",  "gcode",       "table",  "tables"};
    const auto InLanguage = [](const char* Text) { return *Text ? std::string(Tr(Text)) : std::string(); };
    val Out = val::array();
    for (const ribs::TSetKey& Row : ribs::SetKeys()) {
        val Key = val::object();
        Key.set("table", std::string(Row.Table));
        Key.set("key", std::string(Row.Key));
        Key.set("entry", ribs::EntryName(Row));
        Key.set("label", std::string(ribs::ShownLabel(Row)));
        Key.set("caption", *Row.Caption ? InLanguage(Row.Caption) : std::string(ribs::ShownLabel(Row)));
        Key.set("unit", InLanguage(Row.Unit));
        Key.set("setUnit", std::string_view(Row.Unit) == "Einheit");
        Key.set("start", ribs::StartText(Row.Table, Row.Key));
        Key.set("hint", InLanguage(Row.Hint));
        Key.set("group", InLanguage(Row.Group));
        Key.set("kind", std::string(Kinds[static_cast<size_t>(Row.Kind)]));
        Key.set("typed", ribs::TypedAsText(Row));
        Key.set("min", Row.Min);
        Key.set("max", Row.Max);
        Key.set("default", Row.Default);
        Key.set("inchDefault", Row.InchDefault);
        Out.call<void>("push", Key);
    }
    return Out;
}

// The ribs of the open set while they are made: the page has no thread to spare, so they are made a slice
// of time at a time, between which it draws and answers (and may cancel).
std::optional<ribs::TRibMaker> Maker;
// The steps of the making are its start (the sections read and repanelled), each rib and the core's plan.
// A step is begun in a slice only where, taking as long as the last one, it ends within the slice: a heavy
// one runs alone in its slice, never after others in the same.
double LastStep = 0;    // milliseconds
double StartStep = 0;   // the start's: the plan, of as many points as the sections, is taken as long
bool RibsTaken = false; // all ribs made and in SetRibs; the cores (SetCuts, one per panel) to come
std::vector<std::string> MadeNotes;         // their notes
std::optional<hotwire::TCutMaker> CutMaker; // the core in the making, once the ribs are made

// Whether the open set was made from the dialog's entries: its messages name the entries by their labels,
// not by the set file's keys.
bool SetFromDialog = false;

using TClock = std::chrono::steady_clock;

// Makes ribs of the open set for up to Milliseconds from Start; Out as OpenRibSet gives it once all are made
// (and the core planned), else {pending: true, made, count}. Stepped: a step of this slice is done already.
void MakeSetRibs(val& Out, double Milliseconds, TClock::time_point Start, bool Stepped) {
    const auto Spent = [&] {
        return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
    };
    const auto Begin = [&] { return !Stepped || Spent() + LastStep <= Milliseconds; };
    const auto Step = [&](const auto& Do) {
        const double From = Spent();
        Do();
        LastStep = Spent() - From;
        Stepped = true;
    };
    const auto Pending = [&](size_t Made, size_t Count) {
        Out.set("pending", true);
        Out.set("made", static_cast<double>(Made));
        Out.set("count", static_cast<double>(Count));
    };
    while (!RibsTaken && !Maker->Done() && Begin()) Step([] { Maker->Next(); });
    if (!RibsTaken && !Maker->Done()) return Pending(Maker->Made(), Maker->Count());
    if (!RibsTaken) {
        SetRibs = Maker->Take(MadeNotes);
        RibsTaken = true;
    }
    // The cores one panel at a time, each in its steps (a face's path, the other's, the cut from them), each
    // step taken to take as long as the start (as many points).
    while (OpenSet.Hotwire && SetCuts.size() < hotwire::CutCount(OpenSet)) {
        LastStep = std::max(LastStep, StartStep);
        if (!Begin()) return Pending(SetRibs.size(), SetRibs.size());
        Step([] {
            if (!CutMaker) CutMaker.emplace(OpenSet, SetRibs, SetCuts.size());
            CutMaker->Next();
            if (CutMaker->Done()) {
                SetCuts.push_back(CutMaker->Take());
                CutMaker.reset();
            }
        });
    }
    Maker.reset();
    RibsTaken = false;
    val NoteList = val::array();
    for (const std::string& Note : MadeNotes)
        NoteList.call<void>("push", Say("Hinweis: {}", SetFromDialog ? ribs::InEntryWords(Note) : Note));
    MadeNotes.clear();
    Out.set("notes", NoteList);
    Out.set("ribs", static_cast<double>(SetRibs.size()));
    Out.set("unit", OpenSet.Unit == TUnit::Inch ? 1 : 0);
    // The wing's numbers under the half wing, and the MAC and the balance point on it, as the window shows
    // them.
    const wing::TWingReport Report = wing::Report(OpenSet, SetRibs);
    val Numbers = val::array();
    for (const std::string& Line : wing::ReportLines(Report)) Numbers.call<void>("push", Line);
    Out.set("numbers", Numbers);
    const ribs::TPlanMarks Marks = wing::PlanMarks(Report);
    val Mac = val::object();
    Mac.set("station", Marks.Station);
    Mac.set("leadingEdge", Marks.LeadingEdge);
    Mac.set("length", Marks.Length);
    Mac.set("quarterPoint", Marks.QuarterPoint);
    Mac.set("balancePoint", Marks.BalancePoint);
    Out.set("mac", Mac);
}

// Starts making the ribs of the set now open, for a first slice of a tenth of a second.
void StartSetRibs(val& Out) {
    SetNested.reset();
    NestError.clear();
    Maker.reset();
    CutMaker.reset();
    RibsTaken = false;
    MadeNotes.clear();
    SetCuts.clear();
    try {
        const TClock::time_point Start = TClock::now();
        Maker.emplace(OpenSet);
        // A rib is one step, which no slice divides: one whose cut line would hold the page longer than a
        // quarter of a second is refused from its numbers (the desktop makes it, on a worker).
        if (Maker->HeaviestRibWork() > ribs::MaxRibStepWork)
            throw EProfileError(
                Say("Rippe {}: ihre Schnittlinie wäre zu viel Arbeit für einen Schritt der Seite (geschätzt "
                    "über eine Viertelsekunde): weniger Punkte (\"points\"), eine dünnere Beplankung oder "
                    "dünnere Aufleimer, oder den Satz im Programm oder mit velmora-convert machen",
                    Maker->HeaviestRib()));
        LastStep = StartStep = std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
        MakeSetRibs(Out, 100, Start, true);
    } catch (...) {
        Maker.reset();
        throw;
    }
}

// No ribs of the open set, none in the making: Out says why.
void NoRibs(val& Out, const std::string& Why) {
    SetNested.reset();
    NestError.clear();
    Maker.reset();
    CutMaker.reset();
    RibsTaken = false;
    MadeNotes.clear();
    SetRibs.clear();
    SetCuts.clear();
    Out.set("error", Why);
}

// Goes on making the open set's ribs for Milliseconds: the result as OpenRibSet gives it, or pending.
val ContinueRibSet(double Milliseconds) {
    val Out = val::object();
    try {
        if (!Maker) throw EProfileError(Tr("kein Rippensatz in Arbeit"));
        MakeSetRibs(Out, Milliseconds, TClock::now(), false);
    } catch (const EProfileError& Error) {
        NoRibs(Out, PageMessage(SetFromDialog ? ribs::InEntryWords(Error.Message()) : Error.Message()));
    } catch (const std::bad_alloc&) {
        NoRibs(Out, std::string(Tr("nicht genug Speicher")));
    }
    return Out;
}

// Stops making the open set's ribs: none are shown.
val CancelRibSet() {
    val Out = val::object();
    NoRibs(Out, std::string(Tr("die Berechnung wurde abgebrochen")));
    return Out;
}

// The set the dialog's entries describe (Given, as the page holds them: {root, tip, fields: each field's
// text by its name, a choice by its place, tables: whether each table the dialog ticks is ticked, notches:
// [{at, width, depth, fromNose, top}], panels}), its sections among Files, made into ribs; the result as
// OpenRibSet gives it, an error beginning with the label of the entry at fault. SetFile: the name of the
// set's file (opened or saved), empty for a set that has none yet: its drawings are named after the root
// then.
val RibSetFromEntries(const val& Given, const val& Files, const std::string& SetFile) {
    val Out = val::object();
    SetRibs.clear();
    SetCuts.clear();
    try {
        PutFiles(Files);
        ribs::TRibEntries E;
        const auto Text = [&](const std::string& Key) { return Given[Key].as<std::string>(); };
        E.Root = Text("root").empty() ? std::string() : SetFolder + "/" + Text("root");
        E.Tip = Text("tip").empty() ? std::string() : SetFolder + "/" + Text("tip");
        const val Fields = Given["fields"], Tables = Given["tables"];
        const auto Field = [&](const char* Name) { return Fields[Name].as<std::string>(); };
        const auto Count = [&](const char* Name) {
            return static_cast<size_t>(std::max(0.0, std::strtod(Field(Name).c_str(), nullptr)));
        };
        E.Unit = Field("unit") == "1" ? TUnit::Inch : TUnit::Millimetre;
        E.Count = Count("ribs");
        E.Points = Count("points");
        // A key without a field on the page keeps its start.
        for (auto& [Entry, Typed] : E.Texts)
            if (!Fields[Entry].isUndefined()) Typed = Fields[Entry].as<std::string>();
        E.LeDiamond = Field("le_stock_shape") == "1";
        E.Holes.Given = Tables["holes"].as<bool>();
        E.Holes.Fitted = Field("holes_shape") == "1";
        E.Tabs.Given = Tables["tabs"].as<bool>();
        const val Notches = Given["notches"];
        for (unsigned I = 0; I < Notches["length"].as<unsigned>(); ++I) {
            const val N = Notches[I];
            E.Notches.push_back({N["at"].as<std::string>(), N["width"].as<std::string>(),
                                 N["depth"].as<std::string>(), N["fromNose"].as<bool>(),
                                 N["top"].as<bool>()});
        }
        const val Panels = Given["panels"];
        for (unsigned I = 0; !Panels.isUndefined() && I < Panels["length"].as<unsigned>(); ++I) {
            const val P = Panels[I];
            ribs::TPanelEntries Panel;
            Panel.Span = P["span"].as<std::string>();
            Panel.Ribs = P["ribs"].as<std::string>();
            const std::string Tip = P["tip"].as<std::string>();
            Panel.Tip = Tip.empty() ? std::string() : SetFolder + "/" + Tip;
            Panel.TipChord = P["tipChord"].as<std::string>();
            Panel.Elliptic = P["elliptic"].as<bool>();
            Panel.Sweep = P["sweep"].as<std::string>();
            Panel.SweepLine = P["sweepLine"].as<std::string>();
            Panel.Dihedral = P["dihedral"].as<std::string>();
            Panel.Washout = P["washout"].as<std::string>();
            Panel.Square = P["square"].as<bool>();
            E.Panels.push_back(std::move(Panel));
        }
        E.Hotwire.Given = Tables["hotwire"].as<bool>();
        E.Hotwire.InverseTime = Field("feed_mode") == "1";
        E.Hotwire.Xyza = Field("axes") == "1";
        if (!Tables["sheet"].isUndefined()) {
            E.Sheet.Given = Tables["sheet"].as<bool>();
            E.Sheet.Grain = static_cast<int>(Count("sheet_grain"));
            E.Sheet.Copies = Count("sheet_copies");
        }
        if (!Tables["balance"].isUndefined()) E.BalanceTable.Given = Tables["balance"].as<bool>();
        if (!Tables["materials"].isUndefined())
            E.MaterialsTable = {Tables["materials"].as<bool>(), static_cast<int>(Count("materials_ribs")),
                                static_cast<int>(Count("materials_spars"))};
        OpenSet = ribs::SetFromEntries(E, SetFolder);
        SetFromDialog = true;
        SetName = SetFile.empty() ? std::filesystem::path(Text("root")).filename().string() : SetFile;
        SetFileName = SetFile;
        StartSetRibs(Out);
    } catch (const EProfileError& Error) {
        NoRibs(Out, PageMessage(ribs::InEntryWords(Error.Message())));
    } catch (const std::bad_alloc&) {
        NoRibs(Out, std::string(Tr("nicht genug Speicher")));
    }
    return Out;
}

// The open set's foam core for the picture: {root, tip, first, second} (points as x, y, …), the cores'
// extents along the chord, the faces' and the towers' places along the span, and the moves that reach the
// nose and the trailing edge, of the core of Panel (of a set of panels; else the one); null where the set
// has no [hotwire] table.
val RibSetCut(unsigned Panel) {
    if (SetCuts.empty()) return val::null();
    const hotwire::TCut& C = SetCuts[std::min<size_t>(Panel, SetCuts.size() - 1)];
    val Out = val::object();
    const auto Flat = [](const std::vector<Tkoordi>& Points) {
        TProf P;
        P.Points = Points;
        return PointsOf(P);
    };
    Out.set("root", Flat(C.Root));
    Out.set("tip", Flat(C.Tip));
    Out.set("first", Flat(C.First));
    Out.set("second", Flat(C.Second));
    Out.set("rootCore", Flat(C.RootCore));
    Out.set("tipCore", Flat(C.TipCore));
    Out.set("rootFace", C.RootFace);
    Out.set("tipFace", C.TipFace);
    Out.set("towerDistance", C.TowerDistance);
    Out.set("nose", static_cast<double>(C.Nose));
    Out.set("trailingEdge", static_cast<double>(C.TrailingEdge));
    return Out;
}

// The fields of the page's "Rippensatz" dialog, as the window's are made from the rows of the set file's
// keys: {groups: [{title, table, fields: [{name, label, kind, unit, start, hint, min, max, choices: [{word,
// label}]}]}], panelExcludes: [name, …]}, its texts in German (the page translates them as it translates
// its own); kind "path", "choice", "count", "list" or "text"; unit "Einheit" the set's. panelExcludes: the
// fields a planform of panels leaves off.
val RibSetFields() {
    const auto Text = [](std::string_view S) { return std::string(S); };
    val Groups = val::array();
    for (const ribs::TSetGroup& Group : ribs::SetFieldGroups()) {
        val G = val::object();
        G.set("title", std::string(Group.Title));
        G.set("table", Text(Group.Table));
        val Fields = val::array();
        for (const ribs::TSetField& Field : Group.Fields) {
            const ribs::TSetKey& Row = *Field.Row;
            using K = ribs::TKeyKind;
            val F = val::object();
            F.set("name", Field.Name);
            F.set("label", std::string(*Row.Caption ? Row.Caption : Row.Label));
            F.set("kind", std::string(Row.Kind == K::Path     ? "path"
                                      : Row.Kind == K::Choice ? "choice"
                                      : Row.Kind == K::Count  ? "count"
                                      : Row.Kind == K::List   ? "list"
                                                              : "text"));
            F.set("unit", std::string(Row.Unit));
            F.set("start", ribs::StartText(Row.Table, Row.Key));
            F.set("hint", std::string(Row.Hint));
            F.set("min", Row.Min);
            F.set("max", Row.Max);
            val Choices = val::array();
            for (size_t I = 0; Row.Kind == K::Choice && I < Row.Choices.size() && !Row.Choices[I].empty();
                 ++I) {
                val C = val::object();
                C.set("word", Text(Row.Choices[I]));
                C.set("label", std::string(Row.ChoiceLabels[I]));
                Choices.call<void>("push", C);
            }
            F.set("choices", Choices);
            Fields.call<void>("push", F);
        }
        G.set("fields", Fields);
        Groups.call<void>("push", G);
    }
    val Out = val::object();
    Out.set("groups", Groups);
    val Excludes = val::array();
    for (const ribs::TKeyRule& Rule : ribs::KeyRules())
        if (Rule.Table == ribs::settables::Top && Rule.Key == ribs::settables::Panel)
            for (const std::string_view Key : Rule.Against)
                if (!Key.empty()) Excludes.call<void>("push", Text(Key));
    Out.set("panelExcludes", Excludes);
    return Out;
}

// The set now open as its file ("Speichern …"): the sections named by their file names.
val RibSetFile() {
    return Bytes(ribs::RibSetText(OpenSet, SetFolder));
}

// Reads the rib-set file Name (Data) and makes its ribs, the section files it names given with it (Files:
// an array of {name, bytes}), all in one folder of the module's file system, so that the set's paths name
// them. The result: the count of ribs, the notes and the set's unit; or the error with its line.
val OpenRibSet(const std::string& Data, const std::string& Name, const val& Files) {
    val Out = val::object();
    SetRibs.clear();
    SetCuts.clear();
    try {
        PutFiles(Files);
        SetName = std::filesystem::path(Name).filename().string();
        SetFileName = SetName;
        OpenSet = ribs::ParseRibSet(Data, SetFolder, SetName);
        SetFromDialog = false;
        OpenSet.Root = Beside(OpenSet.Root);
        OpenSet.Tip = Beside(OpenSet.Tip);
        for (ribs::TPanel& Panel : OpenSet.Panels) Panel.Tip = Beside(Panel.Tip);
        Out.set("entries", EntriesOf(OpenSet));
        StartSetRibs(Out);
    } catch (const EProfileError& Error) {
        std::string Text = PageMessage(Error.Message());
        if (Error.FileLine >= 0) Text += "\n" + SetName + ", " + Say("Zeile {}", Error.FileLine + 1);
        NoRibs(Out, Text);
        Out.set("line", static_cast<double>(Error.FileLine));
    } catch (const std::bad_alloc&) {
        NoRibs(Out, std::string(Tr("nicht genug Speicher")));
    }
    return Out;
}

// The drawings' options for the set: its unit; paper and page limit as given.
TDrawingOptions SetOptions(const val& Given) {
    TDrawingOptions At = Options(Given);
    At.Unit = OpenSet.Unit;
    return At;
}

// The files written at Paths, for the page to hand to the browser: each {name, bytes}.
val FilesOf(const std::vector<std::string>& Paths) {
    val Files = val::array();
    for (const std::string& Path : Paths) {
        val File = val::object();
        File.set("name", std::filesystem::path(Path).filename().string());
        File.set("bytes", Bytes(ReadFileBytes(Path)));
        Files.call<void>("push", File);
    }
    return Files;
}

// Writes Request of the open set into Folder, its files then handed to Out as {files: [{name, bytes}]} (Out's
// error where it could not be written); Folder empty before and after.
void WriteInto(val& Out, const std::string& Folder, const hotwire::TSetRequest& Request) {
    std::error_code Ec;
    std::filesystem::remove_all(Folder, Ec);
    std::filesystem::create_directories(Folder);
    try {
        const hotwire::TSetWritten Written = hotwire::WriteSet(OpenSet, SetRibs, SetCuts, Request);
        if (!Written.Failed.empty()) {
            try {
                std::rethrow_exception(Written.Failed.front().Error);
            } catch (const EProfileError& Error) {
                throw EProfileError(
                    Say("Rippe {}: {}; nichts geschrieben", Written.Failed.front().Number, Error.Message()));
            }
        }
        Out.set("files", FilesOf(Written.Paths));
    } catch (...) {
        Out.set("error", WriteError());
    }
    std::filesystem::remove_all(Folder, Ec);
}

// The open set's plan ("svg", "dxf" or "pdf") as the converter's --plan writes it, named after the set:
// {files: [{name, bytes}]}; or the error.
val RibSetPlan(const std::string& Format, const val& Given) {
    val Out = val::object();
    const TFormatInfo* Info = FindFormat(Format);
    if (!Info || SetRibs.empty() || !ribs::WholeSetFormat(Info->Format)) {
        Out.set("error", std::string(Tr("kein Rippensatz geöffnet")));
        return Out;
    }
    const std::string Folder = "/velmora-plan";
    const std::string Stem = std::filesystem::path(SetName).stem().string();
    hotwire::TSetRequest Request;
    Request.What = hotwire::TSetOutput::Plan;
    Request.Format = Info->Format;
    Request.Options = SetOptions(Given);
    Request.Title = Say("Bauplan {}", Stem);
    Request.Path = SaveName(Info->Format, Folder + "/" + Stem + "-plan");
    // The wing's numbers on it, as the converter marks them.
    Request.Marks = wing::PlanMarks(wing::Report(OpenSet, SetRibs));
    WriteInto(Out, Folder, Request);
    return Out;
}

// Writes the open set as the converter's --ribs does: the whole set in one drawing (Each false: "svg",
// "dxf" or "pdf", named after the set file), or a file per rib (Each true: any format, named "rib01" …).
// The result: the files, each {name, bytes}; or the error.
val SaveRibSetFiles(const std::string& Format, bool Each, const val& Given) {
    val Out = val::object();
    const TFormatInfo* Info = FindFormat(Format);
    if (!Info || SetRibs.empty() || (!Each && !ribs::WholeSetFormat(Info->Format))) {
        Out.set("error", std::string(Tr("kein Rippensatz geöffnet")));
        return Out;
    }
    const std::string Folder = "/velmora-ribs";
    hotwire::TSetRequest Request;
    Request.Format = Info->Format;
    Request.Options = SetOptions(Given);
    if (Each) {
        Request.What = hotwire::TSetOutput::EachRib;
        Request.Path = Folder;
    } else {
        const std::string Stem = std::filesystem::path(SetName).stem().string();
        Request.What = hotwire::TSetOutput::Whole;
        Request.Title = Say("Rippensatz {}", Stem);
        Request.Path = SaveName(Info->Format, Folder + "/" + Stem);
    }
    WriteInto(Out, Folder, Request);
    return Out;
}

// The open set's foam cores as G-code, named as the converter's -o names them after the set: {files: [{name,
// bytes}]}, one, or one per panel ("-panel1", …); or the error.
val RibSetGCode() {
    val Out = val::object();
    if (SetCuts.empty()) {
        Out.set("error", std::string(Tr("kein Schaumkern: die Tabelle [hotwire] fehlt")));
        return Out;
    }
    const std::string Stem = std::filesystem::path(SetName).stem().string();
    hotwire::TSetRequest Request;
    Request.What = hotwire::TSetOutput::Cores;
    Request.SetName = SetFileName;
    const std::string Folder = "/velmora-cores";
    for (size_t P = 0; P < SetCuts.size(); ++P)
        Request.CorePaths.push_back(
            Folder + "/" +
            (OpenSet.Panels.empty() ? hotwire::GCodeName(Stem) : hotwire::PanelGCodeName(Stem, P + 1)));
    WriteInto(Out, Folder, Request);
    return Out;
}

// The open set's ribs nested on the sheets of its [sheet] table, nested once its ribs are made (taking up to
// some seconds, as the converter): {sheets, width, length, cover: [per sheet], parts: [{sheet, rings: [the
// outline, then the holes, as x, y, …]}]} in the set's unit where they are placed; {error} where the ribs
// cannot be nested; null without the table or ribs.
val RibSetSheets() {
    if (!OpenSet.Sheet || SetRibs.empty() || Maker) return val::null();
    val Out = val::object();
    if (!SetNested && NestError.empty()) try {
            SetNested = nest::NestRibSet(OpenSet, SetRibs);
        } catch (const EProfileError& Error) {
            NestError = PageMessage(SetFromDialog ? ribs::InEntryWords(Error.Message()) : Error.Message());
        } catch (const std::bad_alloc&) {
            NestError = std::string(Tr("nicht genug Speicher"));
        }
    if (!SetNested) {
        Out.set("error", NestError);
        return Out;
    }
    const nest::TNestedSet& N = *SetNested;
    Out.set("sheets", static_cast<double>(N.Layout.Sheets));
    Out.set("width", N.Sheet.Width);
    Out.set("length", N.Sheet.Length);
    val Cover = val::array();
    for (const double C : N.Layout.Cover) Cover.call<void>("push", C);
    Out.set("cover", Cover);
    val Parts = val::array();
    for (const nest::TPlaced& P : N.Layout.Placed) {
        const nest::TPart& Part = N.Parts[P.Part];
        val Rings = val::array();
        const auto Ring = [&](const nest::TRing& R) {
            std::vector<double> Flat;
            Flat.reserve(2 * R.size());
            for (const nest::TXY& A : R) {
                const nest::TXY Q = nest::Apply(P.Pose, A);
                Flat.push_back(Q.X);
                Flat.push_back(Q.Y);
            }
            Rings.call<void>(
                "push",
                val::global("Float64Array").new_(emscripten::typed_memory_view(Flat.size(), Flat.data())));
        };
        Ring(Part.Outline);
        for (const nest::TRing& Hole : Part.Holes) Ring(Hole);
        val One = val::object();
        One.set("sheet", static_cast<double>(P.Sheet));
        One.set("rings", Rings);
        Parts.call<void>("push", One);
    }
    Out.set("parts", Parts);
    return Out;
}

// The open set's sheets ("svg", "dxf" or "pdf") as velmora-convert --nest -o writes them, all in one file
// named after the set ("-sheets"): {files: [{name, bytes}]}; or the error.
val RibSetNest(const std::string& Format, const val& Given) {
    val Out = val::object();
    const TFormatInfo* Info = FindFormat(Format);
    const val Sheets = RibSetSheets();
    if (!Info || !ribs::WholeSetFormat(Info->Format) || Sheets.isNull()) {
        Out.set("error",
                std::string(Tr("keine Platten: \"Platten\" ankreuzen und Größe und Abstand angeben")));
        return Out;
    }
    if (!SetNested) return Sheets;
    const std::string Folder = "/velmora-sheets";
    const std::string Stem = std::filesystem::path(SetName).stem().string();
    std::error_code Ec;
    std::filesystem::remove_all(Folder, Ec);
    std::filesystem::create_directories(Folder);
    try {
        Out.set("files", FilesOf(nest::WriteSheets(
                             *SetNested, Info->Format, Say("Platten {}", Stem), SetOptions(Given),
                             SaveName(Info->Format, Folder + "/" + Stem + "-sheets"), {})));
    } catch (...) {
        Out.set("error", WriteError());
    }
    std::filesystem::remove_all(Folder, Ec);
    return Out;
}

// The ribs of the open set for the pictures: each {number, station, chord, outline, border} (points as x,
// y, ...; border empty where the outline is the rib's own), in the set's unit as the drawings place them.
val RibSetRibs() {
    val Out = val::array();
    for (const ribs::TRib& Rib : SetRibs) {
        val R = val::object();
        R.set("number", static_cast<double>(Rib.Number));
        R.set("station", Rib.Station);
        R.set("chord", Rib.Chord);
        R.set("panel", static_cast<double>(Rib.Panel));
        R.set("outline", PointsOf(Rib.Outline));
        R.set("border", PointsOf(Rib.Border));
        R.set("holes", LinesOf(Rib.Holes));
        R.set("tabCuts", LinesOf(Rib.TabCuts));
        Out.call<void>("push", R);
    }
    return Out;
}

// ---- the library of sections ----
// The page reads a zip archive or a folder the user chooses. The core reads the archive's directory and
// checks each file; the browser inflates (DecompressionStream, deflate-raw: this build has no zlib), a
// byte past the size the directory states at most, and hands the bytes back. A folder's files come one
// by one, a file larger than the limit without its bytes.
library::TLimits LibraryLimits;
std::vector<library::TZipEntry> LibraryEntries;
std::string LibraryArchive;
uint64_t LibraryTotal = 0;

val Row(const library::TEntry& E) {
    val Out = val::object();
    Out.set("file", E.File);
    Out.set("read", E.Read);
    Out.set("reading", library::ReadingText(E));
    if (!E.Read) {
        Out.set("error", E.Error);
        Out.set("line", static_cast<double>(E.ErrorLine));
        return Out;
    }
    const shape::TReadouts& R = E.Readouts;
    Out.set("name", E.Name);
    Out.set("points", static_cast<double>(E.Points));
    const auto Set = [&](const char* Key, double Value, int Decimals) {
        Out.set(Key, Value);
        Out.set(std::string(Key) + "Text", shape::ShownNumber(Value * 100, Decimals));
    };
    Set("thickness", R.Thickness.Value, 2);
    Set("thicknessAt", R.Thickness.X, 1);
    Set("camber", R.Camber.Value, 2);
    Set("camberAt", R.Camber.X, 1);
    Set("noseRadius", R.NoseRadius, 2);
    Set("te", R.TeThickness, 2);
    return Out;
}

// A zip archive's directory: {count, entries: [{name, method, offset, packed, size}], notes} with the
// place and size of each file's packed bytes, or {error}. An entry that cannot be read has its error.
val LibraryZip(const std::string& Archive) {
    val Out = val::object();
    LibraryEntries.clear();
    LibraryTotal = 0;
    LibraryArchive = Archive;
    const library::TReadAt Read = [](uint64_t Offset, size_t Count) {
        if (Offset >= LibraryArchive.size()) return std::string();
        return LibraryArchive.substr(static_cast<size_t>(Offset), Count);
    };
    try {
        const library::TZipDirectory D =
            library::ReadZipDirectory(Read, LibraryArchive.size(), LibraryLimits);
        val Entries = val::array();
        for (const library::TZipEntry& E : D.Entries) {
            if (E.Folder()) continue;
            val Entry = val::object();
            Entry.set("name", E.Name);
            Entry.set("method", E.Method);
            Entry.set("packed", static_cast<double>(E.PackedSize));
            Entry.set("size", static_cast<double>(E.Size));
            try {
                Entry.set("offset", static_cast<double>(
                                        library::DataOffset(Read, LibraryArchive.size(), E, LibraryLimits)));
            } catch (const EProfileError& Error) {
                Entry.set("error", Error.Message());
            }
            Entries.call<void>("push", Entry);
            LibraryEntries.push_back(E);
        }
        Out.set("entries", Entries);
        val Notes = val::array();
        if (D.Total > D.Entries.size())
            Notes.call<void>("push",
                             Say("{} hat mehr als {} Dateien: gelistet sind {} von ihnen",
                                 Tr("das Zip-Archiv"), LibraryLimits.MaxFiles, LibraryLimits.MaxFiles));
        Out.set("notes", Notes);
    } catch (const EProfileError& Error) {
        Out.set("error", Error.Message());
    }
    return Out;
}

// File Index of the archive: Bytes as the browser inflated them (Cut: it stopped, having more; Broken: it
// refused the packed bytes), or the entry's Error; measured as the window's library measures it.
val LibraryZipEntry(int Index, const std::string& Bytes, bool Cut, bool Broken, const std::string& Error) {
    const library::TZipEntry& E = LibraryEntries.at(static_cast<size_t>(Index));
    library::TFile File;
    File.Name = E.Name;
    try {
        if (!Error.empty()) throw EProfileError(Error);
        if (Broken) throw library::InflateError();
        if (LibraryTotal + E.Size > LibraryLimits.MaxTotalBytes)
            throw EProfileError(Say("nicht gelesen: die Dateien vor ihr sind zusammen schon {} groß, so viel "
                                    "liest die Bibliothek höchstens",
                                    std::to_string(LibraryLimits.MaxTotalBytes >> 20) + " MiB"));
        library::CheckedBytes(E, Bytes, Cut);
        LibraryTotal += Bytes.size();
        File.Bytes = Bytes;
    } catch (const EProfileError& Failed) {
        File.Error = Failed.Message();
    }
    return Row(library::ReadEntry(File, library::ReadAsFor(File.Name)));
}

// A file of a folder: its Bytes, or, Size over the limit, none; a subfolder (Folder) is listed, not read.
val LibraryFile(const std::string& Name, const std::string& Bytes, double Size, bool Folder) {
    library::TFile File;
    File.Name = Name;
    if (Folder)
        File.Error = library::FolderText();
    else if (Size > static_cast<double>(LibraryLimits.MaxFileBytes))
        File.Error = library::TooLargeText(static_cast<uint64_t>(Size), LibraryLimits);
    else
        File.Bytes = Bytes;
    return Row(library::ReadEntry(File, library::ReadAsFor(Name)));
}

// The overlay of Given ([{name, bytes}], up to eight): {outlines, readouts: [[line...]], largest} in the
// chord frames, or {error}.
val LibraryOverlay(const val& Given, double Scale, int Unit) {
    val Out = val::object();
    try {
        std::vector<TProf> Sections;
        std::vector<std::string> Names;
        const unsigned Count = Given["length"].as<unsigned>();
        if (Count > library::MaxOverlay)
            throw EProfileError(Say("höchstens {} Profile lassen sich überlagern", library::MaxOverlay));
        for (unsigned I = 0; I < Count; ++I) {
            library::TFile File;
            File.Name = Given[I]["name"].as<std::string>();
            File.Bytes = Given[I]["bytes"].as<std::string>();
            TProf P;
            try {
                library::LoadEntry(P, File, library::ReadAsFor(File.Name));
            } catch (const EProfileError& Error) {
                throw EProfileError(LoadErrorText(ExtractFileName(File.Name), Error));
            }
            Sections.push_back(std::move(P));
            Names.push_back(File.Name);
        }
        const library::TOverlay O = library::Overlay(Sections);
        const shape::TReportScale At{Scale, Unit == 1 ? TUnit::Inch : TUnit::Millimetre};
        val Outlines = val::array(), Readouts = val::array();
        for (size_t I = 0; I < O.Outlines.size(); ++I) {
            std::vector<Tkoordi> Line;
            for (const shape::TVec& P : O.Outlines[I]) Line.push_back({P.X, P.Y, 0});
            Outlines.call<void>("push", PointsOf(Line));
            val Lines = val::array();
            for (const std::string& L : shape::ReadoutLines(O.Readouts[I], At)) Lines.call<void>("push", L);
            Readouts.call<void>("push", Lines);
        }
        Out.set("outlines", Outlines);
        Out.set("readouts", Readouts);
        Out.set("largest", library::LargestText(O, Names, At));
    } catch (const EProfileError& Error) {
        Out.set("error", PageMessage(Error.Message()));
    }
    return Out;
}
} // namespace

EMSCRIPTEN_BINDINGS(velmora) {
    emscripten::function("load", &Load);
    emscripten::function("loadNotes", &LoadNotes);
    emscripten::function("naca", &Naca);
    emscripten::function("libraryZip", &LibraryZip);
    emscripten::function("libraryZipEntry", &LibraryZipEntry);
    emscripten::function("libraryFile", &LibraryFile);
    emscripten::function("libraryOverlay", &LibraryOverlay);
    emscripten::function("setLanguage", &SetLanguage);
    emscripten::function("tr", &Translate);
    emscripten::function("trc", &TranslateIn);
    emscripten::function("lines", &Lines);
    emscripten::function("readouts", &Readouts);
    emscripten::function("nameFor", &NameFor);
    emscripten::function("save", &Save);
    emscripten::function("pdfPages", &PdfPages);
    emscripten::function("proposals", &Proposals);
    emscripten::function("edits", &Edits);
    emscripten::function("edit", &Edit);
    emscripten::function("edited", &Edited);
    emscripten::function("undo", &Undo);
    emscripten::function("redo", &Redo);
    emscripten::function("openRibSet", &OpenRibSet);
    emscripten::function("saveRibSet", &SaveRibSetFiles);
    emscripten::function("typedNumber", &TypedNumberOf);
    emscripten::function("ribSetRibs", &RibSetRibs);
    emscripten::function("ribSetFromEntries", &RibSetFromEntries);
    emscripten::function("ribSetKeys", &RibSetKeys);
    emscripten::function("ribSetFile", &RibSetFile);
    emscripten::function("ribSetFields", &RibSetFields);
    emscripten::function("ribSetCut", &RibSetCut);
    emscripten::function("ribSetGCode", &RibSetGCode);
    emscripten::function("ribSetPlan", &RibSetPlan);
    emscripten::function("ribSetSheets", &RibSetSheets);
    emscripten::function("ribSetNest", &RibSetNest);
    emscripten::function("continueRibSet", &ContinueRibSet);
    emscripten::function("cancelRibSet", &CancelRibSet);
}
