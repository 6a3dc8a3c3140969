#include "convert.h"

#include "filebytes.h"
#include "filenames.h"
#include "numbers.h"
#include "profile_unit.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <unistd.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace velmora_convert {

const char* const HelpText =
    "Aufruf: velmora-convert --to FORMAT [--from LESER] [--lines | --polyline | --lwpolyline | --spline]\n"
    "                        [--offset X Y Z] [--scale S] [--units mm|in] [--page a4|a3|letter]\n"
    "                        [--max-pages N]\n"
    "                        [-o AUSGABE | -d ORDNER] EINGABE...\n"
    "\n"
    "Wandelt Profil-Koordinatendateien um. Jede Eingabe wird gelesen wie mit \"Profil laden\":\n"
    ".koo als Wiechers, .dat als Konopka, wenn ihre zweite Zeile ein Komma enthält, sonst als Selig.\n"
    "Lednicer-Dateien, Prozentangaben, eine ISES-Bereichszeile und Dezimalkommas in .dat-Dateien\n"
    "werden erkannt und richtig gelesen; ein Hinweis sagt es.\n"
    "\n"
    "  --to FORMAT       selig, konopka, wiechers, dxf, svg (1:1 für Laser und Plotter),\n"
    "                    pdf (1:1-Schablone zum Drucken) oder csv (Punktliste x,y,z für CAD)\n"
    "  --from LESER      auto (jede Endung, nach dem Inhalt), selig, konopka, wiechers oder lednicer\n"
    "  --lines           DXF aus einzelnen Linien-Segmenten\n"
    "  --polyline        DXF als geschlossene 3D-Polylinie (Voreinstellung)\n"
    "  --lwpolyline      DXF R2000 mit Einheit, eine geschlossene LWPOLYLINE\n"
    "  --spline          DXF R2000 mit Einheit, ein kubischer SPLINE durch alle Punkte\n"
    "  --offset X Y Z    Lage der Profilnase in der Zeichnung (Voreinstellung 0 0 0)\n"
    "  --scale S         Skalierung, die Länge des Profils (Voreinstellung 1)\n"
    "  --units mm|in     Einheit der Zeichnung (Voreinstellung mm)\n"
    "  --page a4|a3|letter  Papier der PDF-Schablone (Voreinstellung a4)\n"
    "  --max-pages N     höchstens N Seiten für eine PDF-Schablone (Voreinstellung 500)\n"
    "  -o AUSGABE        Name der Ausgabe (nur bei einer Eingabe); -o - schreibt sie auf die\n"
    "                    Standardausgabe\n"
    "  -d ORDNER         alle Ausgaben in diesen Ordner, unter dem Namen der Eingabe\n"
    "  --help            diese Hilfe\n"
    "  --version         Programmversion\n"
    "\n"
    "Ohne -o und -d entsteht die Ausgabe neben der Eingabe. Die Endung des Formats wird erzwungen\n"
    "(.DAT, .KOO, .DXF, .SVG, .PDF, .CSV). Zahlen dürfen \".\" oder \",\" als Dezimalzeichen haben.\n"
    "Jede geschriebene Datei wird auf der Standardausgabe genannt, jeder Fehler auf der\n"
    "Standardfehlerausgabe als \"EINGABE:ZEILE: Meldung\" (ohne ZEILE, wo keine bekannt ist),\n"
    "jeder Hinweis als \"EINGABE: Hinweis: Text\".\n"
    "Ein Name mit Steuerzeichen (etwa einem Zeilenumbruch) wird wie in der Shell als $'...'\n"
    "geschrieben, mit \\n, \\t, \\\\, \\' und \\ooo (oktal) für die Sonderzeichen.\n"
    "Eine Eingabe \"-\" ist die Standardeingabe; sie wird nach ihrem Inhalt gelesen und braucht -o.\n"
    "Lässt sich die Standardausgabe nicht mehr schreiben (voll, Leser beendet), werden trotzdem\n"
    "alle Dateien umgewandelt, und der Rückgabewert ist 1. Ist sie bei -o - geschlossen, wird\n"
    "nichts umgewandelt, und der Rückgabewert ist 1.\n"
    "Rückgabewert: 0 alles geschrieben, 1 mindestens eine Datei fehlgeschlagen, 2 falscher Aufruf.\n";

namespace {

double ParseNumber(const std::string& Text, const std::string& Option) {
    try {
        return UserNumber(Text);
    } catch (const EProfileError&) {
        throw TUsageError{"ungültige Zahl \"" + Text + "\" für " + Option};
    }
}

std::string FinalName(const TOptions& Options, const std::string& Input) {
    return SaveName(Options.Target, ChosenName(Options, Input));
}

// All of standard input.
std::string ReadStandardInput() {
    std::string Bytes;
    char Block[65536];
    for (size_t Got; (Got = std::fread(Block, 1, sizeof Block, stdin)) > 0;) Bytes.append(Block, Got);
    if (std::ferror(stdin)) throw EStreamError("Stream read error");
    return Bytes;
}

// Writes Profile as Options say to standard output, through the one save path: into a private folder of
// its own (mkdtemp), whose file's bytes then go out.
void WriteToStandardOutput(const TProf& Profile, const TOptions& Options) {
    std::string Template = (fs::temp_directory_path() / "velmora-XXXXXX").string();
    if (!::mkdtemp(Template.data())) throw EFCreateError(Template);
    struct TRemove {
        fs::path Folder;
        ~TRemove() {
            std::error_code Ec;
            fs::remove_all(Folder, Ec);
        }
    } Private{Template};
    std::string Saved;
    SaveAs(Profile, Options.Target, (Private.Folder / "output").string(), Options.Dxf, Saved);
    const TFileBytes Bytes = ReadFileBlock(Saved);
    if (std::fwrite(Bytes.View().data(), 1, Bytes.View().size(), stdout) != Bytes.View().size() ||
        std::fflush(stdout) != 0) {
        EStreamError Error("Stream write error");
        Error.Explain("Standardausgabe: " + std::string(ErrnoCause(errno)));
        throw Error;
    }
}

// Whether writing Output would replace the existing file Input.
bool SameFile(const std::string& Output, const std::string& Input) {
    std::error_code Ec;
    return fs::exists(Output, Ec) && fs::equivalent(Output, Input, Ec);
}

} // namespace

TOptions ParseArguments(const std::vector<std::string>& Args) {
    TOptions O;
    bool HaveTarget = false, Placed = false, HaveUnits = false, HavePage = false, HaveMaxPages = false,
         HaveFrom = false, OptionsEnded = false;
    std::vector<std::string> Entities; // the DXF entity options given
    auto Value = [&](size_t& I, const std::string& Option) -> const std::string& {
        if (I + 1 >= Args.size()) throw TUsageError{"\"" + Option + "\" braucht einen Wert"};
        return Args[++I];
    };
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (OptionsEnded || A.empty() || A[0] != '-' || A == "-") {
            O.Inputs.push_back(A);
        } else if (A == "--") {
            OptionsEnded = true;
        } else if (A == "--help" || A == "-h") {
            O.Help = true;
        } else if (A == "--version") {
            O.Version = true;
        } else if (A == "--to") {
            const std::string& F = Value(I, A);
            const TFormatInfo* Format = FindFormat(F);
            if (!Format)
                throw TUsageError{"unbekanntes Format \"" + F +
                                  "\" (selig, konopka, wiechers, dxf, svg, pdf oder csv)"};
            O.Target = Format->Format;
            HaveTarget = true;
        } else if (A == "--from") {
            if (HaveFrom) throw TUsageError{"\"--from\" ist doppelt angegeben"};
            HaveFrom = true;
            const std::string& F = Value(I, A);
            const std::optional<TReadAs> From = FindReadAs(F);
            if (!From)
                throw TUsageError{"unbekannter Leser \"" + F +
                                  "\" (auto, selig, konopka, wiechers oder lednicer)"};
            O.From = *From;
        } else if (A == "--lines" || A == "--polyline" || A == "--lwpolyline" || A == "--spline") {
            Entities.push_back(A);
            O.Dxf.Entity = A == "--lines"        ? TDxfEntity::Lines
                           : A == "--polyline"   ? TDxfEntity::Polyline
                           : A == "--lwpolyline" ? TDxfEntity::LwPolyline
                                                 : TDxfEntity::Spline;
        } else if (A == "--units") {
            const std::string& U = Value(I, A);
            if (U != "mm" && U != "in") throw TUsageError{"unbekannte Einheit \"" + U + "\" (mm oder in)"};
            O.Dxf.Unit = U == "in" ? TUnit::Inch : TUnit::Millimetre;
            HaveUnits = true;
        } else if (A == "--page") {
            const std::string& P = Value(I, A);
            if (P != "a4" && P != "a3" && P != "letter")
                throw TUsageError{"unbekanntes Papierformat \"" + P + "\" (a4, a3 oder letter)"};
            O.Dxf.Page = P == "a3" ? TPage::A3 : P == "letter" ? TPage::Letter : TPage::A4;
            HavePage = true;
        } else if (A == "--max-pages") {
            const std::string& N = Value(I, A);
            int32_t Pages = 0;
            if (N.empty() || N.find_first_not_of("0123456789") != std::string::npos ||
                !TryStrToInt(N, Pages) || Pages < 1)
                throw TUsageError{"ungültige Seitenzahl \"" + N +
                                  "\" für --max-pages (eine ganze Zahl ab 1)"};
            O.Dxf.MaxPages = Pages;
            HaveMaxPages = true;
        } else if (A == "--offset") {
            if (I + 3 >= Args.size()) throw TUsageError{"\"--offset\" braucht drei Zahlen"};
            O.Dxf.OffsetX = ParseNumber(Args[++I], A);
            O.Dxf.OffsetY = ParseNumber(Args[++I], A);
            O.Dxf.OffsetZ = ParseNumber(Args[++I], A);
            Placed = true;
        } else if (A == "--scale") {
            O.Dxf.Scale = ParseNumber(Value(I, A), A);
            Placed = true;
        } else if (A == "-o") {
            O.Output = Value(I, A);
            if (O.Output.empty()) throw TUsageError{"\"-o\" braucht einen Namen"};
            std::error_code Ec;
            const auto Status = fs::status(O.Output, Ec);
            if (O.Output != "-" &&
                (O.Output.back() == '/' || fs::is_directory(Status) || fs::path(O.Output).filename() == "." ||
                 fs::path(O.Output).filename() == ".."))
                throw TUsageError{"\"-o " + O.Output +
                                  "\" nennt einen Ordner, keine Datei (für einen Ordner: -d)"};
            if (O.Output != "-" && fs::exists(Status) && !fs::is_regular_file(Status))
                throw TUsageError{"\"-o " + O.Output +
                                  "\" ist keine gewöhnliche Datei (für die Standardausgabe: -o -)"};
        } else if (A == "-d") {
            O.Directory = Value(I, A);
            if (O.Directory.empty()) throw TUsageError{"\"-d\" braucht einen Ordner"};
        } else {
            throw TUsageError{"unbekannte Option \"" + A + "\""};
        }
    }
    if (O.Help || O.Version) return O;
    if (!HaveTarget) throw TUsageError{"\"--to\" fehlt"};
    const bool Drawing = O.Target == TFormat::Dxf || O.Target == TFormat::Svg || O.Target == TFormat::Pdf ||
                         O.Target == TFormat::Csv;
    if (Entities.size() > 1)
        throw TUsageError{"\"" + Entities[0] + "\" und \"" + Entities[1] + "\" schließen einander aus"};
    if (!Entities.empty() && O.Target != TFormat::Dxf)
        throw TUsageError{"\"" + Entities[0] + "\" gilt nur für \"--to dxf\""};
    if (Placed && !Drawing)
        throw TUsageError{"\"--offset\" und \"--scale\" gelten nur für \"--to dxf\", svg, pdf und csv"};
    const bool R12 = O.Target == TFormat::Dxf &&
                     (O.Dxf.Entity == TDxfEntity::Lines || O.Dxf.Entity == TDxfEntity::Polyline);
    if (HaveUnits && (!Drawing || R12))
        throw TUsageError{
            "\"--units\" gilt nur für \"--to dxf\" mit \"--lwpolyline\" oder \"--spline\", svg, pdf "
            "und csv (die R12-Zeichnung von --lines und --polyline kennt keine Einheit)"};
    if (HavePage && O.Target != TFormat::Pdf) throw TUsageError{"\"--page\" gilt nur für \"--to pdf\""};
    if (HaveMaxPages && O.Target != TFormat::Pdf)
        throw TUsageError{"\"--max-pages\" gilt nur für \"--to pdf\""};
    if (O.Inputs.empty()) throw TUsageError{"keine Eingabedatei"};
    if (!O.Output.empty() && !O.Directory.empty())
        throw TUsageError{"\"-o\" und \"-d\" schließen einander aus"};
    if (!O.Output.empty() && O.Inputs.size() != 1)
        throw TUsageError{"\"-o\" geht nur mit genau einer Eingabedatei"};
    if (std::count(O.Inputs.begin(), O.Inputs.end(), "-") > 0 && O.Output.empty())
        throw TUsageError{"die Standardeingabe \"-\" braucht \"-o\""};
    if (!O.Directory.empty() && !fs::is_directory(O.Directory))
        throw TUsageError{"\"" + O.Directory + "\" ist kein Ordner"};
    return O;
}

std::string ChosenName(const TOptions& Options, const std::string& Input) {
    if (!Options.Output.empty()) return Options.Output;
    if (!Options.Directory.empty()) return (fs::path(Options.Directory) / ExtractFileName(Input)).string();
    return Input;
}

TResult ConvertOne(const TOptions& Options, const std::string& Input) {
    TResult R;
    try {
        TProf Prof;
        TLoadResult Loaded;
        if (Input == "-") {
            // Standard input has no name to choose a reader by: it is read by its content.
            const std::string Bytes = ReadStandardInput();
            Loaded = LoadProfile(Prof, "-", Bytes,
                                 Options.From == TReadAs::ByExtension ? TReadAs::Auto : Options.From);
        } else {
            Loaded = LoadProfileFile(Prof, Input, Options.From);
        }
        for (const TLoadNote& Note : Loaded.Notes) R.Notes.push_back(Note.Text);
        if (Loaded.Layout == TLayout::None)
            throw EProfileError("unbekanntes Dateiformat: erwartet wird .dat oder .koo (andere Dateien mit "
                                "--from auto lesen)");
        if (Prof.Count() == 0) throw EProfileError("keine Koordinaten in der Datei");
        if (Options.Output == "-") {
            WriteToStandardOutput(Prof, Options);
            R.Path = "-";
            R.Written = true;
            return R;
        }
        const std::string Chosen = ChosenName(Options, Input);
        if (SameFile(SaveName(Options.Target, Chosen), Input))
            throw EProfileError(
                "die Ausgabe würde die Eingabedatei ersetzen (Ausgabe mit -o oder -d wählen)");
        SaveAs(Prof, Options.Target, Chosen, Options.Dxf, R.Path);
        R.Written = true;
    } catch (const EPageLimit& E) {
        R.Error = E.Message() + "; mit --max-pages N mehr erlauben";
    } catch (const EProfileError& E) {
        // A message may quote a whole line of the input; keep the terminal readable.
        R.Error = ShortMessage(E.Message());
        R.ErrorLine = E.FileLine >= 0 ? E.FileLine + 1 : 0;
    } catch (const std::bad_alloc&) {
        R.Error = "nicht genug Speicher";
    } catch (const std::exception& E) {
        R.Error = E.what();
    }
    return R;
}

std::string ListedName(const std::string& Name) {
    if (std::none_of(Name.begin(), Name.end(),
                     [](char C) { return static_cast<unsigned char>(C) < 0x20 || C == 0x7F; }))
        return Name;
    std::string Quoted = "$'";
    for (const char C : Name) {
        const auto B = static_cast<unsigned char>(C);
        if (C == '\n')
            Quoted += "\\n";
        else if (C == '\t')
            Quoted += "\\t";
        else if (C == '\\' || C == '\'')
            Quoted += std::string("\\") + C;
        else if (B < 0x20 || B == 0x7F)
            Quoted += {'\\', static_cast<char>('0' + (B >> 6)), static_cast<char>('0' + ((B >> 3) & 7)),
                       static_cast<char>('0' + (B & 7))};
        else
            Quoted += C;
    }
    return Quoted + "'";
}

std::string ReportLines(const std::string& Input, const TResult& Result) {
    std::string Lines;
    for (const std::string& Note : Result.Notes) Lines += Input + ": Hinweis: " + Note + "\n";
    if (!Result.Written) {
        Lines += Input;
        if (Result.ErrorLine > 0) Lines += ":" + IntToStr(Result.ErrorLine);
        Lines += ": " + Result.Error + "\n";
    }
    return Lines;
}

std::vector<TResult> ConvertAll(const TOptions& Options, unsigned Workers,
                                const std::function<void(size_t, const TResult&)>& OnDone) {
    const size_t N = Options.Inputs.size();
    std::vector<TResult> Results(N);
    std::vector<char> Skip(N, 0);
    // Every output is decided before anything is written. Two inputs that would be written to the same
    // file: the later one is refused, so that the outcome does not depend on which finishes first. An
    // output that is one of the batch's inputs, whichever: refused, so that no input is replaced before
    // (or after) it has been read.
    std::map<std::string, size_t> Owners;
    using TIdentity = std::pair<dev_t, ino_t>;
    const auto Identity = [](const std::string& Path) -> std::optional<TIdentity> {
        struct stat Info {};
        if (::stat(Path.c_str(), &Info) != 0) return std::nullopt;
        return TIdentity{Info.st_dev, Info.st_ino};
    };
    std::vector<std::optional<TIdentity>> InputFiles;
    for (const std::string& Input : Options.Inputs) InputFiles.push_back(Identity(Input));
    for (size_t I = 0; I < N && Options.Output != "-"; ++I) {
        const std::string Final = FinalName(Options, Options.Inputs[I]);
        // Its own input is refused by ConvertOne, with the message of a single conversion.
        const std::optional<TIdentity> Output = Identity(Final);
        if (Output && Output != InputFiles[I] &&
            std::find(InputFiles.begin(), InputFiles.end(), Output) != InputFiles.end()) {
            Results[I].Error = "die Ausgabe \"" + Final +
                               "\" ist eine Eingabedatei dieses Aufrufs und wird "
                               "nicht ersetzt (Ausgabe mit -o oder -d wählen)";
            Skip[I] = 1;
            continue;
        }
        std::error_code Ec;
        const std::string Key = fs::absolute(Final, Ec).lexically_normal().string();
        auto [It, New] = Owners.emplace(Key, I);
        if (!New) {
            Results[I].Error = "die Ausgabe \"" + Final + "\" wird schon für \"" +
                               Options.Inputs[It->second] + "\" geschrieben";
            Skip[I] = 1;
        }
    }

    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<char> Done(N, 0);
    size_t Reported = 0;
    auto Report = [&] { // with Lock held: hand on every finished result whose predecessors are all handed on
        while (Reported < N && Done[Reported]) {
            OnDone(Reported, Results[Reported]);
            ++Reported;
        }
    };

    std::atomic<size_t> Next{0};
    auto Work = [&] {
        for (size_t I; (I = Next.fetch_add(1)) < N;) {
            TResult R = Skip[I] ? Results[I] : ConvertOne(Options, Options.Inputs[I]);
            std::lock_guard<std::mutex> Guard(Lock);
            Results[I] = std::move(R);
            Done[I] = 1;
            Report();
        }
    };

    const unsigned Threads = static_cast<unsigned>(std::min<size_t>(std::max(1u, Workers), N));
    if (Threads <= 1) {
        Work();
    } else {
        std::vector<std::thread> Pool;
        for (unsigned T = 0; T < Threads; ++T) Pool.emplace_back(Work);
        for (auto& T : Pool) T.join();
    }
    return Results;
}

} // namespace velmora_convert
