#include "convert.h"

#include "loadchoice.h"
#include "profile_unit.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace velmora_convert {

const char* const HelpText =
    "Aufruf: velmora-convert --to FORMAT [--lines | --polyline] [--offset X Y Z] [--scale S]\n"
    "                        [-o AUSGABE | -d ORDNER] EINGABE...\n"
    "\n"
    "Wandelt Profil-Koordinatendateien um. Jede Eingabe wird gelesen wie mit \"Profil laden\":\n"
    ".koo als Wiechers, .dat als Konopka, wenn ihre zweite Zeile ein Komma enthält, sonst als Selig.\n"
    "\n"
    "  --to FORMAT       selig, konopka, wiechers oder dxf\n"
    "  --lines           DXF aus einzelnen Linien-Segmenten\n"
    "  --polyline        DXF als geschlossene 3D-Polylinie (Voreinstellung)\n"
    "  --offset X Y Z    Lage der Profilnase in der Zeichnung (Voreinstellung 0 0 0)\n"
    "  --scale S         Skalierung, die Länge des Profils (Voreinstellung 1)\n"
    "  -o AUSGABE        Name der Ausgabe (nur bei einer Eingabe)\n"
    "  -d ORDNER         alle Ausgaben in diesen Ordner, unter dem Namen der Eingabe\n"
    "  --help            diese Hilfe\n"
    "  --version         Programmversion\n"
    "\n"
    "Ohne -o und -d entsteht die Ausgabe neben der Eingabe. Die Endung des Formats wird erzwungen\n"
    "(.DAT, .KOO, .DXF). Zahlen dürfen \".\" oder \",\" als Dezimalzeichen haben.\n"
    "Jede geschriebene Datei wird auf der Standardausgabe genannt, jeder Fehler auf der\n"
    "Standardfehlerausgabe als \"EINGABE: Meldung\".\n"
    "Rückgabewert: 0 alles geschrieben, 1 mindestens eine Datei fehlgeschlagen, 2 falscher Aufruf.\n";

namespace {

double ParseNumber(const std::string& Text, const std::string& Option) {
    try {
        return StrToFloat(NormalizeDecimal(NormalizeDecimal(Text, '.'), ','));
    } catch (const EProfileError&) {
        throw TUsageError{"ungültige Zahl \"" + Text + "\" für " + Option};
    }
}

const char* ExtensionOf(TTarget Target) {
    switch (Target) {
    case TTarget::Selig:
    case TTarget::Konopka:
        return ".DAT";
    case TTarget::Wiechers:
        return ".KOO";
    case TTarget::Dxf:
        return ".DXF";
    }
    return "";
}

std::string FinalName(const TOptions& Options, const std::string& Input) {
    return ForceExtension(ChosenName(Options, Input), ExtensionOf(Options.Target));
}

// Whether writing Output would replace the existing file Input.
bool SameFile(const std::string& Output, const std::string& Input) {
    std::error_code Ec;
    return fs::exists(Output, Ec) && fs::equivalent(Output, Input, Ec);
}

} // namespace

TOptions ParseArguments(const std::vector<std::string>& Args) {
    TOptions O;
    bool HaveTarget = false, Lines = false, Polyline = false, DxfOnly = false, OptionsEnded = false;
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
            if (F == "selig")
                O.Target = TTarget::Selig;
            else if (F == "konopka")
                O.Target = TTarget::Konopka;
            else if (F == "wiechers")
                O.Target = TTarget::Wiechers;
            else if (F == "dxf")
                O.Target = TTarget::Dxf;
            else
                throw TUsageError{"unbekanntes Format \"" + F + "\" (selig, konopka, wiechers oder dxf)"};
            HaveTarget = true;
        } else if (A == "--lines") {
            Lines = DxfOnly = true;
        } else if (A == "--polyline") {
            Polyline = DxfOnly = true;
        } else if (A == "--offset") {
            if (I + 3 >= Args.size()) throw TUsageError{"\"--offset\" braucht drei Zahlen"};
            O.OffsetX = ParseNumber(Args[++I], A);
            O.OffsetY = ParseNumber(Args[++I], A);
            O.OffsetZ = ParseNumber(Args[++I], A);
            DxfOnly = true;
        } else if (A == "--scale") {
            O.Scale = ParseNumber(Value(I, A), A);
            DxfOnly = true;
        } else if (A == "-o") {
            O.Output = Value(I, A);
            if (O.Output.empty()) throw TUsageError{"\"-o\" braucht einen Namen"};
        } else if (A == "-d") {
            O.Directory = Value(I, A);
            if (O.Directory.empty()) throw TUsageError{"\"-d\" braucht einen Ordner"};
        } else {
            throw TUsageError{"unbekannte Option \"" + A + "\""};
        }
    }
    if (O.Help || O.Version) return O;
    if (!HaveTarget) throw TUsageError{"\"--to\" fehlt"};
    if (Lines && Polyline) throw TUsageError{"\"--lines\" und \"--polyline\" schließen einander aus"};
    if (DxfOnly && O.Target != TTarget::Dxf)
        throw TUsageError{
            "\"--lines\", \"--polyline\", \"--offset\" und \"--scale\" gelten nur für \"--to dxf\""};
    O.Polyline = !Lines;
    if (O.Inputs.empty()) throw TUsageError{"keine Eingabedatei"};
    if (!O.Output.empty() && !O.Directory.empty())
        throw TUsageError{"\"-o\" und \"-d\" schließen einander aus"};
    if (!O.Output.empty() && O.Inputs.size() != 1)
        throw TUsageError{"\"-o\" geht nur mit genau einer Eingabedatei"};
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
        if (LoadProfileFile(Prof, Input) == TReaderKind::None)
            throw EProfileError("unbekanntes Dateiformat: erwartet wird .dat oder .koo");
        if (Prof.Count() == 0) throw EProfileError("keine Koordinaten in der Datei");
        const std::string Chosen = ChosenName(Options, Input);
        if (SameFile(ForceExtension(Chosen, ExtensionOf(Options.Target)), Input))
            throw EProfileError(
                "die Ausgabe würde die Eingabedatei ersetzen (Ausgabe mit -o oder -d wählen)");
        switch (Options.Target) {
        case TTarget::Selig:
            Prof.SaveSelig(Chosen, R.Path);
            break;
        case TTarget::Konopka:
            Prof.SaveKonopka(Chosen, R.Path);
            break;
        case TTarget::Wiechers:
            Prof.SaveWiechers(Chosen, R.Path);
            break;
        case TTarget::Dxf:
            Prof.SaveDXF(Chosen, Options.Polyline, Options.OffsetX, Options.OffsetY, Options.OffsetZ,
                         Options.Scale, R.Path);
            break;
        }
        R.Written = true;
    } catch (const EProfileError& E) {
        // A message may quote a whole line of the input; keep the terminal readable.
        constexpr size_t Limit = 2000;
        const std::string& M = E.Message();
        R.Error = M.size() <= Limit ? M : M.substr(0, Limit) + "…";
    } catch (const std::bad_alloc&) {
        R.Error = "nicht genug Speicher";
    } catch (const std::exception& E) {
        R.Error = E.what();
    }
    return R;
}

std::vector<TResult> ConvertAll(const TOptions& Options, unsigned Workers,
                                const std::function<void(size_t, const TResult&)>& OnDone) {
    const size_t N = Options.Inputs.size();
    std::vector<TResult> Results(N);
    std::vector<char> Skip(N, 0);
    // Two inputs that would be written to the same file: the later one is refused, so that the outcome
    // does not depend on which finishes first.
    std::map<std::string, size_t> Owners;
    for (size_t I = 0; I < N; ++I) {
        std::error_code Ec;
        const std::string Key =
            fs::absolute(FinalName(Options, Options.Inputs[I]), Ec).lexically_normal().string();
        auto [It, New] = Owners.emplace(Key, I);
        if (!New) {
            Results[I].Error = "die Ausgabe \"" + FinalName(Options, Options.Inputs[I]) +
                               "\" wird schon für \"" + Options.Inputs[It->second] + "\" geschrieben";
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
