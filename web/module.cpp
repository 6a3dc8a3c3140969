// The page's bridge to the core, compiled to WebAssembly: a file's bytes are read as the window reads them
// ("Profil laden" by extension, "Profil importieren" by content), the section is kept here, and "Speichern
// unter" writes it through the same SaveAs as the desktop into the module's own memory file system, whose
// bytes go back to the page for download. Texts are the window's, in German.
#include "errors.h"
#include "filebytes.h"
#include "filenames.h"
#include "format.h"
#include "linelist.h"
#include "load.h"
#include "numbers.h"
#include "readouts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using emscripten::val;

namespace {

TProf Shown; // the section loaded last
std::vector<uint32_t> Starts;

val Bytes(std::string_view Data) {
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(Data.size(), reinterpret_cast<const uint8_t*>(Data.data())));
}

// Reads Data, the file Name's bytes; How: 0 by extension, 1 by content. The result: the caption's count,
// the notes, the lines they grey, the points; or the error with its line as the window reports it.
val Load(const std::string& Data, const std::string& Name, int How) {
    val Out = val::object();
    Shown.Clear();
    Shown.Points.shrink_to_fit();
    try {
        const TLoadResult Loaded =
            LoadProfile(Shown, Name, Data, How == 1 ? TReadAs::Auto : TReadAs::ByExtension);
        val Notes = val::array(), Marks = val::array();
        for (const TLoadNote& Note : Loaded.Notes) {
            Notes.call<void>("push", "Hinweis: " + Note.Text);
            val Mark = val::array();
            Mark.call<void>("push", static_cast<double>(Note.FirstLine));
            Mark.call<void>("push", static_cast<double>(Note.LastLine));
            Marks.call<void>("push", Mark);
        }
        if (Loaded.Layout == TLayout::None)
            Notes.call<void>("push",
                             "Hinweis: Die Endung \"" + ExtractFileExt(Name) +
                                 "\" liest \"Profil laden\" nicht; \"Datei / Profil importieren …\" liest "
                                 "die Datei nach ihrem Inhalt.");
        Out.set("notes", Notes);
        Out.set("marks", Marks);
        Out.set("name", Shown.Name);
        Out.set("count", Shown.Count());
        std::vector<double> Points;
        Points.reserve(2 * Shown.Points.size());
        for (const Tkoordi& P : Shown.Points) {
            Points.push_back(P.x);
            Points.push_back(P.y);
        }
        Out.set(
            "points",
            val::global("Float64Array").new_(emscripten::typed_memory_view(Points.size(), Points.data())));
    } catch (const EProfileError& Error) {
        Shown.Clear();
        std::string Text = Error.Message();
        if (Error.FileLine >= 0)
            Text += "\n" + ExtractFileName(Name) + ", Zeile " + IntToStr(Error.FileLine + 1);
        Out.set("error", Text);
        Out.set("line", static_cast<double>(Error.FileLine));
    } catch (const std::bad_alloc&) {
        Shown.Clear();
        Out.set("error", std::string("nicht genug Speicher"));
    }
    return Out;
}

// Where each line of Data starts, as the listing cuts them (CR LF, CR and LF end a line), and where the
// bytes end: Count() + 1 numbers.
val Lines(const std::string& Data) {
    Starts.clear();
    TLineCursor Cursor(Data);
    std::string_view Line;
    while (Cursor.Next(Line)) Starts.push_back(static_cast<uint32_t>(Line.data() - Data.data()));
    Starts.push_back(static_cast<uint32_t>(Data.size()));
    return val::global("Uint32Array").new_(emscripten::typed_memory_view(Starts.size(), Starts.data()));
}

// The readouts under the plot, at the workshop chord Scale in Unit (0 mm, 1 in).
std::string Readouts(double Scale, int Unit) {
    try {
        std::string Text;
        for (const std::string& Line :
             shape::ReadoutLines(shape::Measure(Shown), {Scale, Unit == 1 ? TUnit::Inch : TUnit::Millimetre}))
            Text += (Text.empty() ? "" : "  \xC2\xB7  ") + Line;
        return Text;
    } catch (const EProfileError& Error) {
        return "Keine Maße: " + Error.Message();
    } catch (const std::bad_alloc&) {
        return "Keine Maße: nicht genug Speicher";
    }
}

TDxfOptions Options(const val& O) {
    TDxfOptions D;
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

// The name a save under Chosen writes, its format's extension forced.
std::string NameFor(const std::string& Format, const std::string& Chosen) {
    const TFormatInfo* Info = FindFormat(Format);
    return Info ? std::filesystem::path(SaveName(Info->Format, Chosen)).filename().string() : Chosen;
}

// Writes the section shown in Format ("selig", …) as a file named Chosen would be, with Options; the result
// is the name written and its bytes, or the error.
val Save(const std::string& Format, const std::string& Chosen, const val& Given) {
    val Out = val::object();
    const TFormatInfo* Info = FindFormat(Format);
    if (!Info || Shown.Count() == 0) {
        Out.set("error", std::string("kein Profil geladen"));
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
    } catch (const EPageLimit& Error) {
        Out.set("error", Error.Message());
    } catch (const EProfileError& Error) {
        Out.set("error", ShortMessage(Error.Message()));
    } catch (const std::bad_alloc&) {
        Out.set("error", std::string("nicht genug Speicher"));
    }
    if (!Saved.empty()) std::remove(Saved.c_str());
    return Out;
}

} // namespace

EMSCRIPTEN_BINDINGS(velmora) {
    emscripten::function("load", &Load);
    emscripten::function("lines", &Lines);
    emscripten::function("readouts", &Readouts);
    emscripten::function("nameFor", &NameFor);
    emscripten::function("save", &Save);
}
