/*
 * Turns the command line into one set of options and carries it out: sections converted or
 * measured, or a whole rib set drawn, cut, planned or nested. ParseArguments settles which options
 * go together and throws TUsageError on a wrong call, so the later steps rely on its checks
 * instead of repeating them. ConvertAll then rules out clashing outputs, spreads the inputs over
 * threads and hands on the results in input order, while ConvertRibs works through a rib set in
 * one go. Errors in the data travel as text in a TResult, so one bad input does not stop the
 * others. InLocaleCharset turns finished text into the charset of the user's locale.
 */
#include "convert.h"

#include "language.h"

#include "edits.h"
#include "errors.h"
#include "filebytes.h"
#include "filenames.h"
#include "gcode.h"
#include "library.h"
#include "numbers.h"
#include "outputs.h"
#include "plan.h"
#include "profile_unit.h"
#include "ribparts.h"
#include "ribset.h"
#include "safefile.h"
#include "sheet.h"
#include "sheets.h"
#include "wingreport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <unistd.h>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <sys/stat.h>

using i18n::Say;
using i18n::Tr;

namespace fs = std::filesystem;

namespace velmora_convert {

// The ranges, defaults and allowed combinations told here in words are enforced in ParseArguments;
// a change to one has to be made in the other as well. N_ marks the text for translation without
// translating it here, since a constant is set up before a language can be chosen.
const char* const HelpText = i18n::N_(
    "Aufruf: velmora-convert --to FORMAT [--from LESER] [--lines | --polyline | --lwpolyline | --spline]\n"
    "                        [--offset X Y Z] [--scale S] [--units mm|in] [--page a4|a3|letter]\n"
    "                        [--max-pages N] [BEARBEITUNG...]\n"
    "                        [-o AUSGABE | -d ORDNER] EINGABE...\n"
    "       velmora-convert --info [--json] [--scale S] [--units mm|in] [BEARBEITUNG...] EINGABE...\n"
    "       velmora-convert --naca ZIFFERN [--points N] [--spacing cosine|xfoil] [--te open|closed]\n"
    "                        --to FORMAT [BEARBEITUNG...] -o AUSGABE\n"
    "       velmora-convert --naca ZIFFERN [...] --info [--json]\n"
    "       velmora-convert --ribs RIPPENSATZ.toml --to FORMAT [--lines | --polyline | --lwpolyline |\n"
    "                        --spline] [--page a4|a3|letter] [--max-pages N] -d ORDNER\n"
    "       velmora-convert --ribs RIPPENSATZ.toml --to svg|dxf|pdf [--page a4|a3|letter]\n"
    "                        [--max-pages N] -o AUSGABE\n"
    "       velmora-convert --ribs RIPPENSATZ.toml --plan --to svg|dxf|pdf [--page a4|a3|letter]\n"
    "                        [--max-pages N] -o AUSGABE\n"
    "       velmora-convert --ribs RIPPENSATZ.toml --to gcode -o AUSGABE | -d ORDNER\n"
    "       velmora-convert --ribs RIPPENSATZ.toml --nest --to svg|dxf|pdf -o AUSGABE | -d ORDNER\n"
    "       velmora-convert --ribs RIPPENSATZ.toml --info [--json]\n"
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
    "  --scale S         Skalierung, die Länge des Profils (Voreinstellung 1); mit einer Bearbeitung\n"
    "                    auch für die Koordinatenformate: die Tiefe, bei der die Hinweise Längen nennen\n"
    "  --units mm|in     Einheit der Zeichnung (Voreinstellung mm)\n"
    "  --page a4|a3|letter  Papier der PDF-Schablone (Voreinstellung a4)\n"
    "  --max-pages N     höchstens N Seiten für eine PDF-Schablone (Voreinstellung 500)\n"
    "  -o AUSGABE        Name der Ausgabe (nur bei einer Eingabe); -o - schreibt sie auf die\n"
    "                    Standardausgabe\n"
    "  -d ORDNER         alle Ausgaben in diesen Ordner, unter dem Namen der Eingabe\n"
    "\n"
    "Maße:\n"
    "  --info            statt einer Umwandlung die Maße jedes Profils: Tiefe, größte Dicke und\n"
    "                    Wölbung mit ihrer Stelle, Nasenradius, Hinterkante, Fläche, Punkte je Seite\n"
    "                    (mit --scale auch in der Einheit bei dieser Tiefe)\n"
    "  --json            die Maße als JSON: eine Liste mit einem Objekt je Datei; Längen und Fläche\n"
    "                    als Anteil der Tiefe, der Winkel der Hinterkante in Grad\n"
    "  EINGABE ein Ordner oder ein Zip-Archiv (.zip): mit --info die Maße jeder seiner Dateien,\n"
    "                    jede benannt mit ihrem Pfad im Ordner oder im Archiv (das Archiv wird\n"
    "                    nicht ausgepackt)\n"
    "\n"
    "Bearbeitung, immer in dieser Reihenfolge, gleich in welcher sie angegeben ist (die Eingabe\n"
    "bleibt unverändert; jede Bearbeitung sagt als Hinweis, was sie getan hat):\n"
    "  --normalise       Nase auf (0, 0), Mitte der Hinterkante auf (1, 0), gedreht und skaliert\n"
    "  --thickness P     größte Dicke auf P % der Tiefe, die Wölbungslinie bleibt\n"
    "  --te-thickness L  Hinterkante L dick, in der Einheit der Zeichnung bei der Tiefe --scale\n"
    "  --te-close        Hinterkante schließen\n"
    "  --te-blend P      die Hinterkante über die letzten P % der Tiefe angleichen (Voreinstellung 80)\n"
    "  --repanel N       N Punkte neu verteilen, dicht an Nase und Hinterkante (10 bis 10000000;\n"
    "                    ungerade N: gleich viele Punkte oben und unten, die Nase geteilt)\n"
    "  --flip            umdrehen: Ober- und Unterseite tauschen\n"
    "  --rotate GRAD     um GRAD drehen; positiv hebt die Nase\n"
    "  --pivot P         Drehpunkt auf der Sehne bei P % der Tiefe (Voreinstellung 25)\n"
    "\n"
    "NACA-Profile:\n"
    "  --naca ZIFFERN    statt einer Eingabedatei das NACA-Profil dieser 4 oder 5 Ziffern (etwa 2412,\n"
    "                    23012; die Mittellinien 210 bis 250, mit S-Schlag 221 bis 251), nach den\n"
    "                    Gleichungen der NACA-Berichte: die Dicke senkrecht zur Wölbungslinie\n"
    "  --points N        N Punkte (ungerade, 5 bis 9999999, Voreinstellung 161): (N + 1) / 2 je Seite,\n"
    "                    die Nase geteilt, bei x = (1 - cos(pi k / M)) / 2, M = (N - 1) / 2\n"
    "  --te open|closed  Hinterkante offen (Beiwert -0,1015) oder geschlossen (-0,1036, die Punkte\n"
    "                    auf (1, 0); Voreinstellung)\n"
    "  --spacing xfoil   das Profil, das XFOILs Befehl NACA macht: 245 Punkte, zur Hinterkante\n"
    "                    verdichtet, die Hinterkante offen, die Dicke senkrecht zur Sehne addiert\n"
    "                    (ohne --points und --te; nur die Mittellinien 210 bis 250)\n"
    "  --spacing cosine  die Verteilung der NACA-Berichte (Voreinstellung)\n"
    "\n"
    "Rippensätze:\n"
    "  --ribs DATEI      die Rippen des Rippensatzes DATEI (TOML, siehe README) je in eine Datei in\n"
    "                    ORDNER: rib01, rib02, ... mit der Endung des Formats; die Koordinatenformate\n"
    "                    mit dem Profil der Rippe bei Tiefe 1, die Zeichnungen mit der Rippe in ihrer\n"
    "                    Tiefe, Schränkung und Pfeilung, in der Einheit des Satzes; mit -o alle\n"
    "                    Rippen in einer Datei, eine Ebene je Rippe: svg untereinander, dxf (R2000)\n"
    "                    nebeneinander, pdf auf so wenige Seiten verteilt wie möglich\n"
    "  --to gcode        mit --ribs und -o: G-Code für eine Vierachs-Heißdrahtschneide, die den Kern\n"
    "                    des Halbflügels von der ersten bis zur letzten Rippe aus dem Block schneidet,\n"
    "                    nach der Tabelle [hotwire] des Rippensatzes (AUSGABE.gcode); ein Rippensatz\n"
    "                    aus Abschnitten ([[panel]]) hat einen Kern je Abschnitt: AUSGABE-panel1.gcode,\n"
    "                    ... mit -o, ORDNER/panel1.gcode, ... mit -d\n"
    "  --plan            mit --ribs und -o: statt der Rippen der Bauplan des Halbflügels von oben in\n"
    "                    1:1, jeder Abschnitt flach, wie er auf dem Baubrett liegt: Nasen- und\n"
    "                    Endleiste, jede Rippe als Linie mit ihrer Nummer, die Holme, an jedem Knick\n"
    "                    die V-Form mit der Höhe des Abschnittsendes; svg, dxf (R2000, Ebenen Kanten,\n"
    "                    Rippen, Holme, Beschriftung) oder pdf (auf --page gekachelt)\n"
    "  --nest            mit --ribs: die Rippen auf den Platten der Tabelle [sheet] des Rippensatzes\n"
    "                    verschachtelt, die Faser als feste Regel, der Abstand zwischen den Teilen\n"
    "                    und zum Rand geprüft; mit -d eine Datei je Platte (sheet1, sheet2, ...), mit\n"
    "                    -o alle nebeneinander; svg, dxf (R2000, Ebenen Platte, Schnitt,\n"
    "                    Beschriftung, Hinweis) oder pdf\n"
    "  --info            mit --ribs: statt Dateien die Zahlen des Flügels: Fläche, Spannweite,\n"
    "                    Streckung, MAC und ihre Lage, Neutral- und Schwerpunkt (eine Schätzung\n"
    "                    für den Erstflug), die Werkstoffe des Halbflügels und ihr Gewicht; mit\n"
    "                    --json als ein JSON-Objekt\n"
    "\n"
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
    "Rückgabewert: 0 alles geschrieben, 1 mindestens eine Datei fehlgeschlagen, 2 falscher Aufruf.\n");

namespace {

// Turns the number reader's EProfileError into a TUsageError that names the option, so a bad
// number counts as a wrong call and not as a failed file. It checks the form only; a range, where
// an option has one, is tested by the caller.
double ParseNumber(const std::string& Text, const std::string& Option) {
    try {
        return UserNumber(Text);
    } catch (const EProfileError&) {
        throw TUsageError{Say("ungültige Zahl \"{}\" für {}", Text, Option)};
    }
}

// A page limit's message, with how to raise it.
std::string MoreAllowed(const EPageLimit& Error) {
    // The handlers for EPageLimit stand ahead of those for EProfileError, so that this hint
    // reaches the user.
    return Say("{}; mit --max-pages N mehr erlauben", Error.Message());
}

// The path a conversion will end up writing, worked out without writing it. ConvertAll compares
// these paths to find clashes, so this has to go through the same ChosenName and SaveName steps as
// ConvertSection.
std::string FinalName(const TOptions& Options, const std::string& Input) {
    return SaveName(Options.Target, ChosenName(Options, Input));
}

// All of standard input.
std::string ReadStandardInput() {
    std::string Bytes;
    char Block[65536];
    for (size_t Got; (Got = std::fread(Block, 1, sizeof Block, stdin)) > 0;) Bytes.append(Block, Got);
    // fread returns 0 at the end of the data and on an error alike; only ferror tells a complete
    // input from one that broke off.
    if (std::ferror(stdin)) throw EStreamError(TStream::Reading);
    return Bytes;
}

// Writes Profile as Options say to standard output, through the one save path: into a private folder of
// its own (mkdtemp), whose file's bytes then go out.
void WriteToStandardOutput(const TProf& Profile, const TOptions& Options) {
    // mkdtemp writes the final name over the X's in place, so it gets the string's own buffer, and
    // Template names the real folder afterwards.
    std::string Template = (fs::temp_directory_path() / "velmora-XXXXXX").string();
    if (!::mkdtemp(Template.data())) throw EFCreateError(Template);
    // Removes the folder on each way out, also when saving, reading back or writing throws. The
    // error_code form is used because an exception leaving a destructor would end the program.
    struct TRemove {
        fs::path Folder;
        ~TRemove() {
            std::error_code Ec;
            fs::remove_all(Folder, Ec);
        }
    } Private{Template};
    std::string Saved;
    // The name is passed without an extension, and Saved receives the path really written, which
    // is the one to read back.
    SaveAs(Profile, Options.Target, (Private.Folder / "output").string(), Options.Dxf, Saved);
    const TFileBytes Bytes = ReadFileBlock(Saved);
    // fwrite may do no more than fill the stream's buffer, so a full disk or a closed pipe can
    // show up first at the flush; both are checked before the output counts as written. errno is
    // used at once, while it still belongs to the failed call.
    if (std::fwrite(Bytes.View().data(), 1, Bytes.View().size(), stdout) != Bytes.View().size() ||
        std::fflush(stdout) != 0) {
        throw EStreamError(TStream::Writing, Say("Standardausgabe: {}", ErrnoCause(errno)));
    }
}

// Whether writing Output would replace the existing file Input.
bool SameFile(const std::string& Output, const std::string& Input) {
    // equivalent compares the files themselves, so a link or another spelling of the path is
    // recognised too. An output that does not exist yet, or an error on the way, gives false.
    std::error_code Ec;
    return fs::exists(Output, Ec) && fs::equivalent(Output, Input, Ec);
}

} // namespace

// Works in two passes. The loop reads the arguments in order and checks each value by itself; the
// tests after it look at combinations, which can be judged only once all arguments are known, as
// options may come in any order. The first fault found is thrown. Rib sets, --info and plain
// conversion each have their own run of checks, and the first two return early, so a rule for all
// three has to stand before them or be repeated.
TOptions ParseArguments(const std::vector<std::string>& Args) {
    TOptions O;
    // These remember that an option was given, which O alone cannot show: after "--units mm" the
    // unit is the same as the default. Placed is set by --offset and by --scale, HaveOffset by
    // --offset alone, because some checks allow a scale but no offset.
    bool HaveTarget = false, Placed = false, HaveOffset = false, HaveBlend = false, HavePivot = false,
         HaveUnits = false, HavePage = false, HaveMaxPages = false, HaveFrom = false, OptionsEnded = false,
         HavePoints = false, HaveSpacing = false, HaveTe = false;
    std::vector<std::string> Entities; // the DXF entity options given
    auto Value = [&](size_t& I, const std::string& Option) -> const std::string& {
        if (I + 1 >= Args.size()) throw TUsageError{Say("\"{}\" braucht einen Wert", Option)};
        return Args[++I];
    };
    // An edit is asked once: a second value would silently replace the first.
    static const std::vector<std::string> EditOptions = {"--normalise", "--flip",         "--te-close",
                                                         "--thickness", "--te-thickness", "--te-blend",
                                                         "--repanel",   "--rotate",       "--pivot"};
    std::vector<std::string> EditsGiven;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        // Values are skipped by Value before this test sees them, so "-o --flip" names an output
        // and does not count as an edit. After "--" the names of edits are plain inputs.
        if (!OptionsEnded && std::find(EditOptions.begin(), EditOptions.end(), A) != EditOptions.end()) {
            if (std::find(EditsGiven.begin(), EditsGiven.end(), A) != EditsGiven.end())
                throw TUsageError{Say("\"{}\" ist doppelt angegeben", A)};
            EditsGiven.push_back(A);
        }
        // The order of these tests matters: the empty argument has to be caught before A[0] is
        // looked at, and a lone "-" is standard input, not an option. After "--" everything is an
        // input, even a name that begins with a minus sign.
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
            // G-code is a flag of its own and leaves O.Target as it was, so checks further down
            // ask for GCode before they trust Target. It is assigned at each --to, so in "--to
            // gcode --to svg" the later format clears it.
            O.GCode = F == "gcode";
            if (!Format && !O.GCode)
                throw TUsageError{
                    Say("unbekanntes Format \"{}\" (selig, konopka, wiechers, dxf, svg, pdf oder csv)", F)};
            if (Format) O.Target = Format->Format;
            HaveTarget = true;
        } else if (A == "--from") {
            if (HaveFrom) throw TUsageError{std::string(Tr("\"--from\" ist doppelt angegeben"))};
            HaveFrom = true;
            const std::string& F = Value(I, A);
            const std::optional<TReadAs> From = FindReadAs(F);
            if (!From)
                throw TUsageError{
                    Say("unbekannter Leser \"{}\" (auto, selig, konopka, wiechers oder lednicer)", F)};
            O.From = *From;
        } else if (A == "--lines" || A == "--polyline" || A == "--lwpolyline" || A == "--spline") {
            // The names are kept besides the chosen entity so that the messages below can quote
            // what the user typed.
            Entities.push_back(A);
            O.Dxf.Entity = A == "--lines"        ? TDxfEntity::Lines
                           : A == "--polyline"   ? TDxfEntity::Polyline
                           : A == "--lwpolyline" ? TDxfEntity::LwPolyline
                                                 : TDxfEntity::Spline;
        } else if (A == "--units") {
            const std::string& U = Value(I, A);
            if (U != "mm" && U != "in") throw TUsageError{Say("unbekannte Einheit \"{}\" (mm oder in)", U)};
            O.Dxf.Unit = U == "in" ? TUnit::Inch : TUnit::Millimetre;
            HaveUnits = true;
        } else if (A == "--page") {
            const std::string& P = Value(I, A);
            if (P != "a4" && P != "a3" && P != "letter")
                throw TUsageError{Say("unbekanntes Papierformat \"{}\" (a4, a3 oder letter)", P)};
            O.Dxf.Page = P == "a3" ? TPage::A3 : P == "letter" ? TPage::Letter : TPage::A4;
            HavePage = true;
        } else if (A == "--max-pages") {
            const std::string& N = Value(I, A);
            int32_t Pages = 0;
            // The digit test refuses a sign, a space or a decimal point, so "+5" and "5.0" fail
            // although a number could be read from them. The empty text needs its own test, since
            // find_first_not_of finds nothing wrong with it.
            if (N.empty() || N.find_first_not_of("0123456789") != std::string::npos ||
                !TryStrToInt(N, Pages) || Pages < 1)
                throw TUsageError{
                    Say("ungültige Seitenzahl \"{}\" für --max-pages (eine ganze Zahl ab 1)", N)};
            O.Dxf.MaxPages = Pages;
            HaveMaxPages = true;
        } else if (A == "--ribs") {
            O.Ribs = Value(I, A);
            // An empty O.Ribs means that there is no rib set, so an empty value would silently
            // turn the call into a plain conversion.
            if (O.Ribs.empty()) throw TUsageError{std::string(Tr("\"--ribs\" braucht eine Datei"))};
        } else if (A == "--plan") {
            O.Plan = true;
        } else if (A == "--nest") {
            O.Nest = true;
        } else if (A == "--naca") {
            if (O.Naca) throw TUsageError{std::string(Tr("\"--naca\" ist doppelt angegeben"))};
            try {
                // The designation is part of the call and not of a file, so what is wrong with it
                // is reported as a usage error.
                O.Naca = naca::ReadDesignation(Value(I, A));
            } catch (const EProfileError& E) {
                throw TUsageError{E.Message()};
            }
        } else if (A == "--points") {
            if (HavePoints) throw TUsageError{std::string(Tr("\"--points\" ist doppelt angegeben"))};
            HavePoints = true;
            const std::string& N = Value(I, A);
            int32_t Count = 0;
            // The count has to be odd because both sides share the nose point: 161 points are (161
            // + 1) / 2 = 81 on each side, with the nose counted twice.
            if (N.empty() || N.find_first_not_of("0123456789") != std::string::npos ||
                !TryStrToInt(N, Count) || Count < static_cast<int32_t>(naca::MinPoints) ||
                Count > static_cast<int32_t>(naca::MaxPoints) || Count % 2 == 0)
                throw TUsageError{
                    Say("ungültige Punktzahl \"{}\" für --points (eine ungerade ganze Zahl von {} "
                        "bis {})",
                        N, naca::MinPoints, naca::MaxPoints)};
            O.NacaMake.Points = static_cast<size_t>(Count);
        } else if (A == "--spacing") {
            if (HaveSpacing) throw TUsageError{std::string(Tr("\"--spacing\" ist doppelt angegeben"))};
            HaveSpacing = true;
            const std::string& S = Value(I, A);
            if (S != "cosine" && S != "xfoil")
                throw TUsageError{Say("unbekannte Verteilung \"{}\" für --spacing (cosine oder xfoil)", S)};
            O.NacaMake.Spacing = S == "xfoil" ? naca::TSpacing::Xfoil : naca::TSpacing::Cosine;
        } else if (A == "--te") {
            if (HaveTe) throw TUsageError{std::string(Tr("\"--te\" ist doppelt angegeben"))};
            HaveTe = true;
            const std::string& T = Value(I, A);
            if (T != "open" && T != "closed")
                throw TUsageError{Say("unbekannte Hinterkante \"{}\" für --te (open oder closed)", T)};
            O.NacaMake.Te = T == "open" ? naca::TTrailingEdge::Open : naca::TTrailingEdge::Closed;
        } else if (A == "--info") {
            O.Info = true;
        } else if (A == "--json") {
            O.Json = true;
        } else if (A == "--normalise") {
            O.Edits.Normalise = true;
        } else if (A == "--flip") {
            O.Edits.Flip = true;
        } else if (A == "--te-close") {
            O.Edits.TeClose = true;
        } else if (A == "--thickness") {
            const std::string& T = Value(I, A);
            const double P = ParseNumber(T, A);
            // Written as a negated condition so that NaN, for which each comparison is false, is
            // refused as well.
            if (!(P > 0 && P < 100))
                throw TUsageError{Say("ungültige Dicke \"{}\" für --thickness (über 0 und unter 100 %)", T)};
            // The options take per cent, the edits take fractions of the chord: 12 is kept as
            // 0.12.
            O.Edits.Thickness = P / 100;
        } else if (A == "--te-thickness") {
            const std::string& T = Value(I, A);
            const double L = ParseNumber(T, A);
            // Zero is allowed and still counts as asked for, because TeThickness is an optional:
            // ApplyEdits asks whether it holds a value, not whether the value differs from zero.
            if (L < 0) throw TUsageError{Say("ungültige Dicke \"{}\" für --te-thickness (0 oder mehr)", T)};
            // Kept in the drawing's unit. It becomes a fraction of the chord only in ApplyEdits,
            // since --scale may come later on the command line.
            O.Edits.TeThickness = L;
        } else if (A == "--te-blend") {
            const std::string& T = Value(I, A);
            const double P = ParseNumber(T, A);
            if (!(P > 0 && P <= 100))
                throw TUsageError{Say("ungültige Länge \"{}\" für --te-blend (über 0 bis 100 %)", T)};
            O.Edits.TeBlend = P / 100;
            HaveBlend = true;
        } else if (A == "--repanel") {
            const std::string& N = Value(I, A);
            int32_t Count = 0;
            // Unlike --points this takes even counts too; an odd one shares the nose between the
            // two sides.
            if (N.empty() || N.find_first_not_of("0123456789") != std::string::npos ||
                !TryStrToInt(N, Count) || Count < static_cast<int32_t>(shape::MinRepanel) ||
                Count > static_cast<int32_t>(shape::MaxRepanel))
                throw TUsageError{
                    Say("ungültige Punktzahl \"{}\" für --repanel (eine ganze Zahl von {} bis {})", N,
                        shape::MinRepanel, shape::MaxRepanel)};
            O.Edits.Repanel = static_cast<size_t>(Count);
        } else if (A == "--rotate") {
            O.Edits.Rotate = ParseNumber(Value(I, A), A);
        } else if (A == "--pivot") {
            // Per cent of the chord become a fraction, 25 becoming 0.25. No range is imposed, so
            // the pivot may lie ahead of the nose or behind the trailing edge.
            O.Edits.Pivot = ParseNumber(Value(I, A), A) / 100;
            HavePivot = true;
        } else if (A == "--offset") {
            if (I + 3 >= Args.size()) throw TUsageError{std::string(Tr("\"--offset\" braucht drei Zahlen"))};
            O.Dxf.OffsetX = ParseNumber(Args[++I], A);
            O.Dxf.OffsetY = ParseNumber(Args[++I], A);
            O.Dxf.OffsetZ = ParseNumber(Args[++I], A);
            Placed = HaveOffset = true;
        } else if (A == "--scale") {
            O.Dxf.Scale = ParseNumber(Value(I, A), A);
            // HaveScale is kept in the options because ApplyEdits and InfoText need to know
            // whether a chord was named; Placed serves the checks below.
            Placed = O.HaveScale = true;
        } else if (A == "-o") {
            O.Output = Value(I, A);
            if (O.Output.empty()) throw TUsageError{std::string(Tr("\"-o\" braucht einen Namen"))};
            std::error_code Ec;
            const auto Status = fs::status(O.Output, Ec);
            // A name with a slash at its end is refused even where no such folder exists, as it
            // can only mean a folder. Status was taken with an error_code, so an output that does
            // not exist yet is no error here.
            if (O.Output != "-" &&
                (O.Output.back() == '/' || fs::is_directory(Status) || fs::path(O.Output).filename() == "." ||
                 fs::path(O.Output).filename() == ".."))
                throw TUsageError{
                    Say("\"-o {}\" nennt einen Ordner, keine Datei (für einen Ordner: -d)", O.Output)};
            // An existing output has to be a regular file, which keeps a device or a pipe from
            // being taken for one. status follows links, so a link to a regular file passes.
            if (O.Output != "-" && fs::exists(Status) && !fs::is_regular_file(Status))
                throw TUsageError{
                    Say("\"-o {}\" ist keine gewöhnliche Datei (für die Standardausgabe: -o -)", O.Output)};
        } else if (A == "-d") {
            O.Directory = Value(I, A);
            if (O.Directory.empty()) throw TUsageError{std::string(Tr("\"-d\" braucht einen Ordner"))};
        } else {
            throw TUsageError{Say("unbekannte Option \"{}\"", A)};
        }
    }
    // Asking for help or the version ends the checks of combinations, so "--help" needs no --to
    // and no input. The loop has run to its end by now, so an unknown option next to it is still
    // reported.
    if (O.Help || O.Version) return O;
    // NacaMake holds defaults when these options are absent, so only the flags can tell that one
    // of them was given without a profile to apply it to.
    if (!O.Naca && (HavePoints || HaveSpacing || HaveTe))
        throw TUsageError{
            std::string(Tr("\"--points\", \"--spacing\" und \"--te\" gelten nur mit \"--naca\""))};
    if (O.Naca) {
        if (!O.Inputs.empty() || !O.Ribs.empty() || HaveFrom)
            throw TUsageError{std::string(Tr(
                "mit \"--naca\" ist das NACA-Profil die Eingabe (ohne Eingabedateien, --ribs und --from)"))};
        // This spacing fixes the number of points and the open trailing edge itself, so a value
        // given for either would contradict it.
        if (O.NacaMake.Spacing == naca::TSpacing::Xfoil && (HavePoints || HaveTe))
            throw TUsageError{std::string(
                Tr("\"--spacing xfoil\" macht XFOILs Profil: 245 Punkte, die Hinterkante offen (ohne "
                   "--points und --te)"))};
        if (O.NacaMake.Spacing == naca::TSpacing::Xfoil && O.Naca->Reflexed)
            throw TUsageError{
                Say("NACA {}: XFOIL macht keine Mittellinie mit S-Schlag (nur 210 bis 250)", O.Naca->Digits)};
        if (!O.Directory.empty())
            throw TUsageError{std::string(Tr("\"--naca\" schreibt eine Datei: -o AUSGABE statt -d"))};
        if (!O.Info && O.Output.empty())
            throw TUsageError{std::string(Tr("\"--naca\" braucht \"-o AUSGABE\" (oder --info)"))};
        // The profile stands in for an input file from here on: it makes Inputs hold exactly one
        // entry, which the checks on -o below rely on, and it is the name in messages, for example
        // "NACA 2412". No file of this name is looked for; the code that treats inputs as files
        // asks for O.Naca first.
        O.Inputs.push_back("NACA " + O.Naca->Digits);
    }
    // Both options end in the same step, SetTrailingEdge, closing being a thickness of zero, so
    // together they would ask for two different thicknesses.
    if (O.Edits.TeClose && O.Edits.TeThickness)
        throw TUsageError{std::string(Tr("\"--te-close\" und \"--te-thickness\" schließen einander aus"))};
    if (HaveBlend && !O.Edits.TeClose && !O.Edits.TeThickness)
        throw TUsageError{
            std::string(Tr("\"--te-blend\" gilt nur mit \"--te-thickness\" oder \"--te-close\""))};
    if (HavePivot && !O.Edits.Rotate)
        throw TUsageError{std::string(Tr("\"--pivot\" gilt nur mit \"--rotate\""))};
    // ApplyEdits divides the thickness by the scale, so a missing, zero or negative scale has to
    // be stopped here.
    if (O.Edits.TeThickness && !(O.HaveScale && O.Dxf.Scale > 0))
        throw TUsageError{std::string(
            Tr("\"--te-thickness\" braucht \"--scale\" über 0: die Tiefe, bei der die Dicke gilt"))};
    if (O.Json && !O.Info) throw TUsageError{std::string(Tr("\"--json\" gilt nur mit \"--info\""))};
    // This branch returns at its end, before the checks for plain conversions, which is why those
    // on paper, page limit, folder and DXF entities appear here a second time.
    if (!O.Ribs.empty()) {
        // The wing's numbers: nothing is written.
        if (O.Info) {
            if (HaveTarget || O.Plan || !O.Output.empty() || !O.Directory.empty() || O.Edits.Any() ||
                Placed || HaveUnits || HaveFrom || !O.Inputs.empty() || !Entities.empty() || HavePage ||
                HaveMaxPages)
                throw TUsageError{std::string(
                    Tr("\"--ribs\" mit \"--info\" gibt die Zahlen des Flügels aus und schreibt nichts (ohne "
                       "--to, --plan, -o, -d, weitere Eingabedateien und weitere Optionen)"))};
            return O;
        }
        if (!HaveTarget) throw TUsageError{std::string(Tr("\"--to\" fehlt"))};
        // The rib set gives the unit, and each rib its own chord and place, so the same things
        // from the command line would have to be ignored or would contradict it.
        if (O.Edits.Any() || Placed || HaveUnits || HaveFrom)
            throw TUsageError{
                std::string(Tr("mit \"--ribs\" bestimmt der Rippensatz Tiefe, Lage, Einheit und Profile "
                               "(ohne --info, --scale, --offset, --units, --from und Bearbeitungen)"))};
        if (!O.Inputs.empty())
            throw TUsageError{std::string(Tr("mit \"--ribs\" keine weiteren Eingabedateien"))};
        // GCode and the format are tested before the output, so what remains is a plan as svg, dxf
        // or pdf going to a named file. A plan is one drawing, so a folder alone is not enough.
        if (O.Plan && (O.GCode || !ribs::WholeSetFormat(O.Target) || O.Output.empty() || O.Output == "-" ||
                       !Entities.empty()))
            throw TUsageError{
                std::string(Tr("\"--plan\" schreibt den Bauplan in eine Datei: --to svg, dxf oder pdf und "
                               "-o AUSGABE (ohne -d und DXF-Elemente)"))};
        if (O.Nest && (O.Plan || O.GCode || !ribs::WholeSetFormat(O.Target) || !Entities.empty()))
            throw TUsageError{
                std::string(Tr("\"--nest\" schreibt die Platten als svg, dxf (R2000) oder pdf: --to svg, dxf "
                               "oder pdf (ohne --plan und DXF-Elemente)"))};
        // The last comparison is true when both -o and -d are missing and also when both are
        // given; exactly one of them has to be there. Whether -d suits the set depends on its
        // panels, so ConvertRibs decides that after reading it.
        if (O.GCode && (O.Output == "-" || !Entities.empty() || HavePage || HaveMaxPages ||
                        O.Output.empty() == O.Directory.empty()))
            throw TUsageError{std::string(
                Tr("\"--to gcode\" schreibt den Kern in eine Datei: -o AUSGABE (ein Rippensatz aus "
                   "Abschnitten: eine Datei je Abschnitt, mit -o AUSGABE-panelN.gcode oder -d ORDNER "
                   "panelN.gcode; ohne --page, --max-pages und DXF-Elemente)"))};
        // The coordinate formats hold a single section, so a whole set in one file is left to the
        // formats that WholeSetFormat accepts. G-code is let through because its outputs are
        // cores, not ribs.
        if (!O.Output.empty() && !O.GCode && !ribs::WholeSetFormat(O.Target))
            throw TUsageError{std::string(Tr(
                "den ganzen Rippensatz in einer Datei (-o) gibt es als svg, dxf oder pdf; sonst eine Datei "
                "je Rippe mit -d ORDNER"))};
        if (!O.Output.empty() && !Entities.empty() && O.Dxf.Entity != TDxfEntity::LwPolyline)
            throw TUsageError{Say("den ganzen Rippensatz schreibt DXF als R2000 mit LWPOLYLINE (ohne \"{}\")",
                                  Entities[0])};
        if (!O.Output.empty() && !O.Directory.empty())
            throw TUsageError{std::string(Tr("\"-o\" und \"-d\" schließen einander aus"))};
        if (O.Output.empty() && O.Directory.empty())
            throw TUsageError{std::string(Tr(
                "\"--ribs\" braucht \"-d ORDNER\" (eine Datei je Rippe) oder \"-o DATEI\" (svg, dxf, pdf)"))};
        if (O.Output == "-")
            throw TUsageError{std::string(Tr("\"--ribs\" schreibt nicht auf die Standardausgabe"))};
        // The folder has to exist already; it is not created, so a mistyped name is reported
        // before any work is done.
        if (!O.Directory.empty() && !fs::is_directory(O.Directory))
            throw TUsageError{Say("\"{}\" ist kein Ordner", O.Directory)};
        if (!Entities.empty() && O.Target != TFormat::Dxf)
            throw TUsageError{Say("\"{}\" gilt nur für \"--to dxf\"", Entities[0])};
        if (HavePage && O.Target != TFormat::Pdf)
            throw TUsageError{std::string(Tr("\"--page\" gilt nur für \"--to pdf\""))};
        if (HaveMaxPages && O.Target != TFormat::Pdf)
            throw TUsageError{std::string(Tr("\"--max-pages\" gilt nur für \"--to pdf\""))};
        return O;
    }
    // Returns before the rule that "-" needs -o, so standard input can be measured without naming
    // an output. Edits are allowed, since the measures are taken after them.
    if (O.Info) {
        if (HaveTarget) throw TUsageError{std::string(Tr("\"--info\" und \"--to\" schließen einander aus"))};
        if (!O.Output.empty() || !O.Directory.empty())
            throw TUsageError{std::string(Tr("\"--info\" schreibt keine Datei (ohne -o und -d)"))};
        if (HaveOffset || !Entities.empty() || HavePage || HaveMaxPages)
            throw TUsageError{
                std::string(Tr("\"--info\" gilt nur mit --scale und --units, --from und den Bearbeitungen"))};
        if (O.Inputs.empty()) throw TUsageError{std::string(Tr("keine Eingabedatei"))};
        return O;
    }
    if (!HaveTarget) throw TUsageError{std::string(Tr("\"--to\" fehlt"))};
    if (O.GCode)
        throw TUsageError{
            std::string(Tr("\"--to gcode\" gilt nur mit \"--ribs\": der Kern eines Rippensatzes"))};
    if (O.Plan)
        throw TUsageError{
            std::string(Tr("\"--plan\" gilt nur mit \"--ribs\": der Bauplan eines Rippensatzes"))};
    if (O.Nest)
        throw TUsageError{std::string(
            Tr("\"--nest\" gilt nur mit \"--ribs\": die Rippen eines Rippensatzes auf seinen Platten"))};
    // The formats that have a place and a scale of their own. The others hold bare coordinates,
    // for which --offset means nothing.
    const bool Drawing = O.Target == TFormat::Dxf || O.Target == TFormat::Svg || O.Target == TFormat::Pdf ||
                         O.Target == TFormat::Csv;
    // The same entity given twice is refused as well, since the names are counted and not
    // compared.
    if (Entities.size() > 1)
        throw TUsageError{Say("\"{}\" und \"{}\" schließen einander aus", Entities[0], Entities[1])};
    if (!Entities.empty() && O.Target != TFormat::Dxf)
        throw TUsageError{Say("\"{}\" gilt nur für \"--to dxf\"", Entities[0])};
    // With an edit, --scale is allowed for coordinate formats too, as it gives the chord at which
    // lengths are meant: "--to selig --scale 200 --te-thickness 1" passes, "--to selig --scale
    // 200" alone does not. An --offset is refused for them in either case.
    if ((HaveOffset || (Placed && !O.Edits.Any())) && !Drawing)
        throw TUsageError{
            std::string(Tr("\"--offset\" und \"--scale\" gelten nur für \"--to dxf\", svg, pdf und csv"))};
    // The polyline is the default entity, so "--to dxf --units mm" without an entity option counts
    // as R12 too and is refused below.
    const bool R12 = O.Target == TFormat::Dxf &&
                     (O.Dxf.Entity == TDxfEntity::Lines || O.Dxf.Entity == TDxfEntity::Polyline);
    if (HaveUnits && (!Drawing || R12))
        throw TUsageError{std::string(
            Tr("\"--units\" gilt nur für \"--to dxf\" mit \"--lwpolyline\" oder \"--spline\", svg, pdf "
               "und csv (die R12-Zeichnung von --lines und --polyline kennt keine Einheit)"))};
    if (HavePage && O.Target != TFormat::Pdf)
        throw TUsageError{std::string(Tr("\"--page\" gilt nur für \"--to pdf\""))};
    if (HaveMaxPages && O.Target != TFormat::Pdf)
        throw TUsageError{std::string(Tr("\"--max-pages\" gilt nur für \"--to pdf\""))};
    if (O.Inputs.empty()) throw TUsageError{std::string(Tr("keine Eingabedatei"))};
    if (!O.Output.empty() && !O.Directory.empty())
        throw TUsageError{std::string(Tr("\"-o\" und \"-d\" schließen einander aus"))};
    if (!O.Output.empty() && O.Inputs.size() != 1)
        throw TUsageError{std::string(Tr("\"-o\" geht nur mit genau einer Eingabedatei"))};
    // Standard input has no name to build an output from. Together with the check before it, that
    // -o takes exactly one input, this also means that a conversion call reads standard input once
    // at most.
    if (std::count(O.Inputs.begin(), O.Inputs.end(), "-") > 0 && O.Output.empty())
        throw TUsageError{std::string(Tr("die Standardeingabe \"-\" braucht \"-o\""))};
    if (!O.Directory.empty() && !fs::is_directory(O.Directory))
        throw TUsageError{Say("\"{}\" ist kein Ordner", O.Directory)};
    return O;
}

// The name before SaveName gives it the format's extension: -o wins, then the folder, else the
// output lies beside the input. With -d out the input wings/a.dat becomes out/a.dat, so inputs of
// the same name from different folders meet in one output; ConvertAll refuses the later one.
std::string ChosenName(const TOptions& Options, const std::string& Input) {
    if (!Options.Output.empty()) return Options.Output;
    if (!Options.Directory.empty()) return (fs::path(Options.Directory) / ExtractFileName(Input)).string();
    return Input;
}

// Applies the edits in a fixed order, whatever the order on the command line, each one working on
// the result of the one before. The order is part of the result: points are redistributed after
// the trailing edge has its final thickness, and turning comes last, so the other edits see the
// section before it is turned. An edit that fails throws and ends the chain; the notes of those
// already done stay in Notes.
void ApplyEdits(TProf& Profile, const TOptions& Options, std::vector<std::string>& Notes) {
    const TEditOptions& E = Options.Edits;
    // With a positive --scale the notes can give lengths in the drawing's unit at that chord;
    // otherwise a default scale is passed. InfoText makes the same choice, so notes and measures
    // speak of the same chord.
    const shape::TReportScale At = Options.HaveScale && Options.Dxf.Scale > 0
                                       ? shape::TReportScale{Options.Dxf.Scale, Options.Dxf.Unit}
                                       : shape::TReportScale{};
    // Puts the option's name before the message, since several edits may be asked for in one call
    // and the message alone would not tell which one failed.
    const auto Run = [&](const char* Option, const auto& Edit) {
        try {
            // The edit has to finish before Profile is replaced, because it reads Profile while it
            // builds the new section. If it throws, neither the assignment nor the note happens.
            shape::TEdited Edited = Edit();
            Profile = std::move(Edited.Section);
            Notes.push_back(std::move(Edited.Report));
        } catch (const EProfileError& Error) {
            throw EProfileError(std::string(Option) + ": " + Error.Message());
        }
    };
    if (E.Normalise) Run("--normalise", [&] { return shape::Normalise(Profile); });
    if (E.Thickness) Run("--thickness", [&] { return shape::SetThickness(Profile, *E.Thickness, At); });
    if (E.TeThickness)
        Run("--te-thickness", [&] {
            // From the drawing's unit to a fraction of the chord: 1 mm at a scale of 200 is 1 /
            // 200 = 0.005. ParseArguments has made sure that the scale is above 0.
            return shape::SetTrailingEdge(Profile, *E.TeThickness / Options.Dxf.Scale, E.TeBlend, At);
        });
    // Closing is the same step with a thickness of zero, and it takes the same blend length.
    if (E.TeClose) Run("--te-close", [&] { return shape::SetTrailingEdge(Profile, 0, E.TeBlend, At); });
    if (E.Repanel) Run("--repanel", [&] { return shape::Repanel(Profile, *E.Repanel, At); });
    if (E.Flip) Run("--flip", [&] { return shape::Flip(Profile); });
    if (E.Rotate) Run("--rotate", [&] { return shape::Rotate(Profile, *E.Rotate, E.Pivot); });
}

namespace {

std::string JsonString(std::string_view Text) {
    std::string Out = "\"";
    for (size_t I = 0; I < Text.size();) {
        const auto B = static_cast<unsigned char>(Text[I]);
        const size_t Length = Utf8Length(Text, I);
        // A multi-byte character is copied in one piece; looked at byte by byte, its parts would
        // each be escaped below as if they were Latin-1.
        if (B >= 0x80 && Length > 1) {
            Out.append(Text.substr(I, Length));
            I += Length;
            continue;
        }
        if (B == '"' || B == '\\') {
            Out += '\\';
            Out += static_cast<char>(B);
        } else if (B < 0x20 || B >= 0x7F) {
            // A control character, or a byte that is not UTF-8: read as Latin-1, as old files were written.
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", B);
            Out += Escape;
        } else {
            Out += static_cast<char>(B);
        }
        ++I;
    }
    return Out + "\"";
}

// The shortest text that reads back as the same double; null for what JSON has no number for.
std::string JsonNumber(double Value) {
    // JSON has no way to write infinity or NaN, and printing them as they are would make the whole
    // list unreadable for a parser.
    if (!std::isfinite(Value)) return "null";
    char Text[32];
    // The text is bounded by what WriteShortest returns, not by an end mark in the buffer.
    return std::string(Text, WriteShortest(Text, Value));
}

// One object without a comma or line break at its end, so that InfoLibrary can join several. It
// takes no options: lengths and area stay fractions of the chord even when --scale is given, so a
// reading program gets the same unit each time.
std::string InfoJson(const std::string& Input, const TProf& Profile, const shape::TReadouts& R) {
    const auto At = [](const shape::TAt& A) {
        return "{\"value\": " + JsonNumber(A.Value) + ", \"x\": " + JsonNumber(A.X) + "}";
    };
    return "  {\"file\": " + JsonString(Input) + ", \"name\": " + JsonString(Profile.Name) +
           ", \"points\": " + IntToStr(Profile.Count()) +
           ", \"upper_points\": " + IntToStr(static_cast<int64_t>(R.UpperPoints)) +
           ", \"lower_points\": " + IntToStr(static_cast<int64_t>(R.LowerPoints)) +
           ", \"chord\": " + JsonNumber(R.Chord) + ", \"thickness\": " + At(R.Thickness) +
           ", \"camber\": " + At(R.Camber) + ", \"nose_radius\": " + JsonNumber(R.NoseRadius) +
           ", \"te_thickness\": " + JsonNumber(R.TeThickness) + ", \"te_angle\": " + JsonNumber(R.TeAngle) +
           ", \"area\": " + JsonNumber(R.Area) + "}";
}

std::string InfoText(const std::string& Input, const TProf& Profile, const shape::TReadouts& R,
                     const TOptions& Options) {
    // The file's name and the profile's name may both hold control characters; they are made
    // printable before they reach a terminal.
    std::string Text = ListedName(Input) + ": " + EscapeNonText(Profile.Name) + "\n  " +
                       Say("Punkte {}", Profile.Count()) + "\n";
    const shape::TReportScale At = Options.HaveScale && Options.Dxf.Scale > 0
                                       ? shape::TReportScale{Options.Dxf.Scale, Options.Dxf.Unit}
                                       : shape::TReportScale{};
    for (const std::string& Line : shape::ReadoutLines(R, At)) Text += "  " + Line + "\n";
    return Text;
}

} // namespace

// The entry for a file that could not be measured. It shares the key "file" with InfoJson, so each
// file keeps its place in the list, and a reader can tell the two kinds apart by "error".
// ErrorLine is 0 where no line is known, which becomes null.
std::string InfoError(const std::string& Input, const TResult& Result) {
    return "  {\"file\": " + JsonString(Input) + ", \"error\": " + JsonString(Result.Error) +
           ", \"line\": " + (Result.ErrorLine > 0 ? IntToStr(Result.ErrorLine) : std::string("null")) + "}";
}

// Reads the set once, makes its ribs and then takes one of five ways: nested sheets, cores, plan,
// all ribs in one file or a file for each rib. There is one result for each file written, or one
// for each failure. The notes concern the set as a whole and go to the first result, so each
// return has to leave at least one result in the list.
std::vector<TResult> ConvertRibs(const TOptions& Options) {
    std::vector<TResult> Results;
    std::vector<std::string> Notes;
    try {
        const ribs::TRibSet Set = ribs::ReadRibSet(Options.Ribs);
        // A plan takes the ribs' drawings where they can be made, for the materials in its table, else their
        // sections; the cores only the sections of the ribs they are cut between: a core's two faces make
        // their own cores.
        const wing::TPlanRibs ForPlan = Options.Plan ? wing::RibsForPlan(Set, Notes) : wing::TPlanRibs{};
        const std::vector<ribs::TRib> Ribs =
            Options.Plan
                ? ForPlan.Ribs
                : ribs::MakeRibs(Set, Notes, Options.GCode ? ribs::TMake::Ends : ribs::TMake::Drawings);
        TDrawingOptions At = Options.Dxf; // entity, paper and page limit as asked; the place is the rib's own
        // ParseArguments refuses --units together with --ribs, so the set's own unit is the one
        // that counts.
        At.Unit = Set.Unit;
        const std::string Stem = fs::path(Options.Ribs).stem().string();
        if (Options.Nest) {
            const nest::TNestedSet Nested = nest::NestRibSet(Set, Ribs);
            const std::string Title = Say("Platten {}", Stem);
            const nest::TLayout& L = Nested.Layout;
            for (std::string& Path : nest::WriteSheets(
                     Nested, Options.Target, Title, At,
                     Options.Output.empty() ? std::string() : SaveName(Options.Target, Options.Output),
                     Options.Directory)) {
                TResult R;
                R.Path = std::move(Path);
                R.Written = true;
                Results.push_back(std::move(R));
            }
            for (size_t S = 0; S < L.Sheets; ++S) Notes.push_back(nest::SheetNote(Nested.Parts, L, S));
            // Cover holds a share for each sheet: 0.72 and 0.54 on two sheets give 100 * 1.26 / 2
            // = 63.0 %.
            double Cover = 0;
            for (const double C : L.Cover) Cover += C;
            const std::string Mean = i18n::ShownNumber(100 * Cover / static_cast<double>(L.Sheets), 1);
            // The small amount taken off keeps rounding noise from adding a sheet: a bound of
            // 2.0000000001 gives 2, where a plain ceil would say that at least 3 are needed.
            const auto Least = static_cast<int64_t>(std::ceil(L.LowerBound - 1e-9));
            Notes.push_back(L.Sheets == 1
                                ? Say("1 Platte, {} % bedeckt", Mean)
                                : Say("{} Platten, im Mittel {} % bedeckt; nach der Fläche der Teile "
                                      "mindestens {}",
                                      L.Sheets, Mean, Least));
            Results.front().Notes = std::move(Notes);
            return Results;
        }
        // Stays empty except for G-code. The branches below only fill in the request; the writing
        // happens in one place after them, in WriteSet.
        std::vector<hotwire::TCut> Cuts;
        hotwire::TSetRequest Request;
        Request.Options = At;
        Request.Format = Options.Target;
        Request.SetName = fs::path(Options.Ribs).filename().string();
        if (Options.GCode) {
            // Checked before the cuts are planned, as the planning takes its machine data from
            // this table.
            if (!Set.Hotwire)
                throw EProfileError(Tr("der Rippensatz hat keine Tabelle [hotwire]: Turmabstand, Block, "
                                       "Schnittfuge und Vorschub fehlen"));
            Cuts = hotwire::PlanCuts(Set, Ribs);
            // Known only after the set has been read, which is why ParseArguments lets -d pass for
            // G-code: without panels there is one core, and the names panel1, panel2 would have
            // nothing to count.
            if (Set.Panels.empty() && Options.Output.empty())
                throw EProfileError(Tr("ein Rippensatz ohne Abschnitte hat einen Kern: -o AUSGABE statt -d"));
            // One core, or one per panel: named after -o, or panelN in the folder.
            Request.What = hotwire::TSetOutput::Cores;
            // One path for each cut, in the order of the cuts. P counts from 0, the names from 1,
            // so the first panel goes to panel1.gcode in the folder.
            for (size_t P = 0; P < hotwire::CutCount(Set); ++P)
                Request.CorePaths.push_back(
                    Set.Panels.empty()       ? hotwire::GCodeName(Options.Output)
                    : Options.Output.empty() ? (fs::path(Options.Directory) /
                                                ("panel" + IntToStr(static_cast<int64_t>(P + 1)) + ".gcode"))
                                                   .string()
                                             : hotwire::PanelGCodeName(Options.Output, P + 1));
        } else if (Options.Plan) {
            Request.What = hotwire::TSetOutput::Plan;
            Request.Marks = wing::PlanMarks(wing::Report(Set, ForPlan));
            Request.Title = Say("Bauplan {}", Stem);
            Request.Path = SaveName(Options.Target, Options.Output);
        } else if (!Options.Output.empty()) {
            Request.What = hotwire::TSetOutput::Whole;
            Request.Title = Say("Rippensatz {}", Stem);
            Request.Path = SaveName(Options.Target, Options.Output);
        } else {
            Request.What = hotwire::TSetOutput::EachRib;
            Request.Path = Options.Directory;
        }
        // Either the set is written or it is not: when a rib fails, the result lists the failures
        // and no file is reported as written.
        const hotwire::TSetWritten Written = hotwire::WriteSet(Set, Ribs, Cuts, Request);
        if (!Written.Failed.empty()) {
            // Each rib that could not be written, and that nothing was.
            for (const hotwire::TRibFailure& Failure : Written.Failed) {
                TResult R;
                try {
                    // The failure was kept as an exception; throwing it again is the way to get
                    // its type back, and with it the right message for a page limit.
                    std::rethrow_exception(Failure.Error);
                } catch (const EPageLimit& E) {
                    R.Error = Say("Rippe {}: {}", Failure.Number, MoreAllowed(E));
                } catch (const EProfileError& E) {
                    R.Error = Say("Rippe {}: {}", Failure.Number, ShortMessage(E.Message()));
                }
                Results.push_back(std::move(R));
            }
            // One more result after the failures, without a rib's number, telling that the ribs
            // without a fault were not written either.
            TResult None;
            None.Error = Say("nichts geschrieben: {} von {} Rippen ließen sich nicht schreiben",
                             Written.Failed.size(), Ribs.size());
            Results.push_back(std::move(None));
            Results.front().Notes = std::move(Notes);
            return Results;
        }
        for (const std::string& Path : Written.Paths) {
            TResult R;
            R.Path = Path;
            R.Written = true;
            Results.push_back(std::move(R));
        }
        if (!Written.Older.empty()) {
            std::vector<std::string> Older;
            for (const hotwire::TOlderRib& Rib : Written.Older) Older.push_back(Rib.Name);
            Notes.push_back(ribs::OlderRibsNote(Options.Directory, Older));
        }
    } catch (const EPageLimit& E) {
        TResult R;
        R.Error = MoreAllowed(E);
        // Replaces whatever results had been collected with the one failure.
        Results.assign(1, std::move(R));
    } catch (const EProfileError& E) {
        TResult R;
        R.Error = ShortMessage(E.Message());
        // FileLine counts from 0 and is negative where no line is known; ErrorLine counts from 1
        // and uses 0 for that. The first line, 0, is thus shown as 1.
        R.ErrorLine = E.FileLine >= 0 ? E.FileLine + 1 : 0;
        Results.assign(1, std::move(R));
    } catch (const std::bad_alloc&) {
        TResult R;
        R.Error = Tr("nicht genug Speicher");
        Results.assign(1, std::move(R));
    }
    // After a failure this is the single result left by a handler, so notes gathered before the
    // fault, for instance while reading the set, are still shown.
    Results.front().Notes = std::move(Notes);
    return Results;
}

namespace {

// Converts (or measures) the section Load reads, named Input; never throws.
TResult ConvertSection(const TOptions& Options, const std::string& Input,
                       const std::function<TLoadResult(TProf&)>& Load) {
    // The one path for a file, standard input, a NACA profile and an entry of a library: they
    // differ only in Load, so the checks, the edits and the wording of errors are the same for all
    // of them.
    TResult R;
    try {
        TProf Prof;
        const TLoadResult Loaded = Load(Prof);
        // Taken over before the checks that may throw, so the user also learns how a file was read
        // when it is then refused.
        for (const TLoadNote& Note : Loaded.Notes) R.Notes.push_back(Note.Text);
        if (Loaded.Layout == TLayout::None)
            throw EProfileError(
                Tr("unbekanntes Dateiformat: erwartet wird .dat oder .koo (andere Dateien mit "
                   "--from auto lesen)"));
        if (Prof.Count() == 0) throw EProfileError(Tr("keine Koordinaten in der Datei"));
        ApplyEdits(Prof, Options, R.Notes);
        // Comes after the edits, so the measures describe the edited section, and before any
        // output name is formed, so nothing is written.
        if (Options.Info) {
            const shape::TReadouts Readouts = shape::Measure(Prof);
            R.Info =
                Options.Json ? InfoJson(Input, Prof, Readouts) : InfoText(Input, Prof, Readouts, Options);
            R.Written = true;
            return R;
        }
        if (Options.Output == "-") {
            WriteToStandardOutput(Prof, Options);
            R.Path = "-";
            R.Written = true;
            return R;
        }
        const std::string Chosen = ChosenName(Options, Input);
        // Compared under the final name, because the extension that SaveName sets can turn a
        // chosen name into the input's own. A NACA profile has no input file that could be
        // replaced.
        if (!Options.Naca && SameFile(SaveName(Options.Target, Chosen), Input))
            throw EProfileError(
                Tr("die Ausgabe würde die Eingabedatei ersetzen (Ausgabe mit -o oder -d wählen)"));
        // R.Path receives the name really written. Written is set only after SaveAs has returned,
        // so a failed save is reported as an error.
        SaveAs(Prof, Options.Target, Chosen, Options.Dxf, R.Path);
        R.Written = true;
    } catch (const EPageLimit& E) {
        R.Error = MoreAllowed(E);
    } catch (const EProfileError& E) {
        // A message may quote a whole line of the input; keep the terminal readable.
        R.Error = ShortMessage(E.Message());
        R.ErrorLine = E.FileLine >= 0 ? E.FileLine + 1 : 0;
    } catch (const std::bad_alloc&) {
        R.Error = Tr("nicht genug Speicher");
    } catch (const std::exception& E) {
        // Other errors, such as those of the file system library, have to end here as well: an
        // exception leaving a worker thread of ConvertAll would terminate the whole program.
        R.Error = E.what();
    }
    return R;
}

// A folder or a zip archive under --info: each of its files measured as --info measures a file of its own,
// named by its path (the folder's, or inside the archive); the notes on how each was read prefixed with its
// name. Written when the library could be opened; AllRead false where one of its files could not be read.
TResult InfoLibrary(const TOptions& Options, const std::string& Input) {
    // Reached with --info only, so ConvertSection measures each file and returns without writing.
    // A library that cannot be opened is a failed result; one without files gives an empty but
    // successful one.
    TResult R;
    std::unique_ptr<library::TSource> Source;
    try {
        Source = library::Open(Input);
    } catch (const EProfileError& E) {
        R.Error = ShortMessage(E.Message());
        return R;
    }
    R.Notes = Source->Notes();
    // The name alone does not decide: a folder that is called like an archive is still a folder.
    const bool Folder = !library::IsZipName(Input) || fs::is_directory(Input);
    for (size_t I = 0; I < Source->Count(); ++I) {
        const library::TFile File = Source->Read(I);
        // In a folder the name is a path that can be opened as it stands, wings and a.dat giving
        // wings/a.dat, with no second slash if the input ends in one. For an archive it is the
        // path inside it.
        const std::string Name =
            Folder ? (Input.ends_with('/') ? Input : Input + "/") + File.Name : File.Name;
        const TResult One = ConvertSection(Options, Name, [&](TProf& Prof) {
            // Thrown inside the loader on purpose: a file that could not be read then takes the
            // same way as one with bad contents and becomes a failed result under its own name,
            // while the loop goes on.
            if (!File.Error.empty()) throw EProfileError(File.Error);
            return LoadProfile(Prof, Folder ? Name : File.Name, File.Bytes, Options.From);
        });
        for (const std::string& Note : One.Notes) R.Notes.push_back(Name + ": " + Note);
        if (Options.Json) {
            // Each file adds exactly one object, be it measures or an error, so a comma before all
            // but the first is enough.
            if (I > 0) R.Info += ",\n";
            R.Info += One.Written ? One.Info : InfoError(Name, One);
        } else if (One.Written) {
            R.Info += One.Info;
        } else {
            // In text form the failure stands among the measures, at the file's place in the
            // order, since the library as a whole still counts as a success.
            R.Info += ListedName(Name) + (One.ErrorLine > 0 ? ":" + IntToStr(One.ErrorLine) : std::string()) +
                      ": " + ShownMessage(One.Error) + "\n";
        }
        // The only trace of a failed file outside the text itself, because Written is set to true
        // below in any case.
        if (!One.Written) R.AllRead = false;
    }
    R.Written = true;
    return R;
}

} // namespace

bool IsLibrary(const std::string& Input) {
    // A missing input is simply no folder, the error being dropped. An archive is known by its
    // name alone, so a missing or damaged one still counts as a library, and the failure comes
    // from opening it.
    std::error_code Error;
    return Input != "-" && (fs::is_directory(Input, Error) || library::IsZipName(Input));
}

TResult ConvertOne(const TOptions& Options, const std::string& Input) {
    // Without --info a folder or an archive is not unpacked into its files; it goes to the
    // ordinary reader like any other input.
    if (Options.Info && !Options.Naca && IsLibrary(Input)) return InfoLibrary(Options, Input);
    return ConvertSection(Options, Input, [&](TProf& Prof) {
        TLoadResult Loaded;
        if (Options.Naca) {
            Prof = naca::MakeSection(*Options.Naca, Options.NacaMake);
            // Nothing was read from a file, but ConvertSection takes a layout of None as an
            // unknown format, so a real layout has to be set here.
            Loaded.Layout = TLayout::Selig;
        } else if (Input == "-") {
            // Standard input has no name to choose a reader by: it is read by its content.
            const std::string Bytes = ReadStandardInput();
            Loaded = LoadProfile(Prof, "-", Bytes,
                                 Options.From == TReadAs::ByExtension ? TReadAs::Auto : Options.From);
        } else {
            Loaded = LoadProfileFile(Prof, Input, Options.From);
        }
        return Loaded;
    });
}

// Makes a name safe to show on one line and to paste into a shell that knows $'...'. A name
// without control characters comes back unchanged, even with spaces or quotes. Bytes from 0x80 up
// are left alone, so UTF-8 names stay readable.
std::string ListedName(const std::string& Name) {
    if (std::none_of(Name.begin(), Name.end(),
                     [](char C) { return static_cast<unsigned char>(C) < 0x20 || C == 0x7F; }))
        return Name;
    std::string Quoted = "$'";
    for (const char C : Name) {
        const auto B = static_cast<unsigned char>(C);
        // Backslash and quote need escaping only inside the quotes, so they are treated here and
        // not in the test above. Other control bytes become three octal digits: 0x1B is 27, giving
        // 0, 3 and 3, so \033. The fixed length keeps a digit that follows in the name from being
        // read as part of the number.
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

// The notes come first, also for a failed input, as they often explain the error after them. An
// input that was written without notes gives an empty text. An ErrorLine of 0 is left out, so the
// form is either "name:12: message" or "name: message".
std::string ReportLines(const std::string& Input, const TResult& Result) {
    std::string Lines;
    for (const std::string& Note : Result.Notes) Lines += Say("{}: Hinweis: {}", Input, Note) + "\n";
    if (!Result.Written) {
        Lines += Input;
        if (Result.ErrorLine > 0) Lines += ":" + IntToStr(Result.ErrorLine);
        Lines += ": " + ShownMessage(Result.Error) + "\n";
    }
    return Lines;
}

// Converts all inputs with at most Workers threads and returns the results in input order. OnDone
// is called once for each input, in input order and one call at a time, but from whichever thread
// closes the gap and with the lock held, so a slow callback holds up the other workers.
std::vector<TResult> ConvertAll(const TOptions& Options, unsigned Workers,
                                const std::function<void(size_t, const TResult&)>& OnDone) {
    const size_t N = Options.Inputs.size();
    std::vector<TResult> Results(N);
    // Filled before the threads start and only read by them, so it needs no lock.
    std::vector<char> Skip(N, 0);
    // Every output is decided before anything is written. Two inputs that would be written to the same
    // file: the later one is refused, so that the outcome does not depend on which finishes first. An
    // output that is one of the batch's inputs, whichever: refused, so that no input is replaced before
    // (or after) it has been read.
    std::map<std::string, size_t> Owners;
    using TIdentity = std::pair<dev_t, ino_t>;
    // Device and inode number name the file itself, and stat follows links, so a link or another
    // spelling counts as the same file. A path that does not exist has no identity.
    const auto Identity = [](const std::string& Path) -> std::optional<TIdentity> {
        struct stat Info {};
        if (::stat(Path.c_str(), &Info) != 0) return std::nullopt;
        return TIdentity{Info.st_dev, Info.st_ino};
    };
    std::vector<std::optional<TIdentity>> InputFiles;
    for (const std::string& Input : Options.Inputs)
        InputFiles.push_back(Options.Naca ? std::nullopt : Identity(Input));
    // With standard output or --info no output file comes about, so there is nothing that could
    // clash.
    for (size_t I = 0; I < N && Options.Output != "-" && !Options.Info; ++I) {
        const std::string Final = FinalName(Options, Options.Inputs[I]);
        // Its own input is refused by ConvertOne, with the message of a single conversion.
        const std::optional<TIdentity> Output = Identity(Final);
        // The first test is needed because two empty optionals compare equal: without it, an
        // output that does not exist yet would match an input that is missing.
        if (Output && Output != InputFiles[I] &&
            std::find(InputFiles.begin(), InputFiles.end(), Output) != InputFiles.end()) {
            Results[I].Error =
                Say("die Ausgabe \"{}\" ist eine Eingabedatei dieses Aufrufs und wird nicht ersetzt "
                    "(Ausgabe mit -o oder -d wählen)",
                    Final);
            Skip[I] = 1;
            continue;
        }
        std::error_code Ec;
        // Unlike the identity above this works for files that do not exist yet. Made absolute and
        // normalised, "a.dat" and "./a.dat" give the same key.
        const std::string Key = fs::absolute(Final, Ec).lexically_normal().string();
        auto [It, New] = Owners.emplace(Key, I);
        // emplace leaves an existing entry as it is, so the first input keeps the name and
        // It->second tells which one that was. An input refused above has not claimed its name.
        if (!New) {
            Results[I].Error = Say("die Ausgabe \"{}\" wird schon für \"{}\" geschrieben", Final,
                                   Options.Inputs[It->second]);
            Skip[I] = 1;
        }
    }

    // Guards Results, Done and Reported once the threads run, and with them the calls of OnDone.
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<char> Done(N, 0);
    size_t Reported = 0;
    auto Report = [&] { // with Lock held: hand on every finished result whose predecessors are all handed on
        // If input 2 finishes first, it waits; when 0 is done, 0 is handed on, and when 1 is done,
        // 1 and 2 follow together.
        while (Reported < N && Done[Reported]) {
            OnDone(Reported, Results[Reported]);
            ++Reported;
        }
    };

    // Each worker takes the next free index, so no input is converted twice, and a large file
    // holds up only the thread that works on it.
    std::atomic<size_t> Next{0};
    auto Work = [&] {
        for (size_t I; (I = Next.fetch_add(1)) < N;) {
            // The conversion runs without the lock, else the threads would wait for each other all
            // the time. A refused input brings its prepared error along and passes through the
            // same reporting, so the order has no gap at which Report would stop.
            TResult R = Skip[I] ? Results[I] : ConvertOne(Options, Options.Inputs[I]);
            std::lock_guard<std::mutex> Guard(Lock);
            Results[I] = std::move(R);
            Done[I] = 1;
            Report();
        }
    };

    // At least one and no more than there are inputs: 0 workers count as 1, and 8 workers for 3
    // inputs give 3 threads. With no inputs this is 0, and the single run below finds nothing to
    // do.
    const unsigned Threads = static_cast<unsigned>(std::min<size_t>(std::max(1u, Workers), N));
    if (Threads <= 1) {
        Work();
    } else {
        std::vector<std::thread> Pool;
        for (unsigned T = 0; T < Threads; ++T) Pool.emplace_back(Work);
        // The threads work on this function's local variables, so all of them have to end before
        // it returns.
        for (auto& T : Pool) T.join();
    }
    return Results;
}

namespace {

// The user's locale (LC_ALL, else LC_CTYPE, else LANG) and its charset, where messages are to be written in
// it; none where they stay UTF-8.
struct TLocaleCharset {
    // Set together with a charset or not at all; an empty Charset is the sign to leave text in
    // UTF-8.
    locale_t Locale = static_cast<locale_t>(nullptr);
    std::string Charset;
};

TLocaleCharset LocaleCharset() {
    const char* Name = nullptr;
    // The first variable that is set and not empty decides, in the order the system itself uses;
    // an empty one counts as not set.
    for (const char* Variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* Value = std::getenv(Variable); Value && *Value) {
            Name = Value;
            break;
        }
    const std::string_view Given = Name ? Name : "";
    // The empty case also covers a null Name, so newlocale below gets a real name. The C and POSIX
    // locales say nothing about the terminal, and text stays UTF-8 for them.
    if (Given.empty() || Given == "C" || Given == "POSIX" || Given.starts_with("C.")) return {};
    // Kept for the program's run: its transliterations are the locale's.
    const locale_t Locale = newlocale(LC_CTYPE_MASK, Name, static_cast<locale_t>(nullptr));
    // The variables may name a locale that is not installed; then there is no charset to ask for,
    // and the text stays as it is.
    if (Locale == static_cast<locale_t>(nullptr)) return {};
    // Copied into a string, because the text returned belongs to the locale, which may be freed
    // just below.
    const std::string Charset = nl_langinfo_l(CODESET, Locale);
    if (Charset == "UTF-8") {
        freelocale(Locale);
        return {};
    }
    return {Locale, Charset};
}

} // namespace

// Converts UTF-8 text for output and has an answer for any input: a character the charset lacks is
// transliterated or becomes "?", and where no conversion can be set up the text comes back
// unchanged.
std::string InLocaleCharset(std::string_view Text) {
    // Worked out at the first call and kept, so a later change of the environment has no effect.
    // The language makes this first setting safe when several threads arrive at once.
    static const TLocaleCharset User = LocaleCharset();
    if (User.Charset.empty()) return std::string(Text);
    // The transliteration follows the locale in force, so the user's one is set for the duration
    // of the call. uselocale changes the calling thread only, and the old locale has to be put
    // back on both ways out.
    const locale_t Was = uselocale(User.Locale);
    const iconv_t Converter = iconv_open((User.Charset + "//TRANSLIT").c_str(), "UTF-8");
    if (Converter == reinterpret_cast<iconv_t>(-1)) {
        uselocale(Was);
        return std::string(Text);
    }
    // iconv takes a pointer to writable characters and moves it along, so it works on a copy.
    std::string Out, Input(Text);
    char* In = Input.data();
    size_t InLeft = Input.size();
    char Buffer[1024];
    const auto Flush = [&](char* To) { Out.append(Buffer, static_cast<size_t>(To - Buffer)); };
    while (InLeft > 0) {
        char* To = Buffer;
        size_t ToLeft = sizeof Buffer;
        const size_t Done = iconv(Converter, &In, &InLeft, &To, &ToLeft);
        Flush(To);
        // A full buffer, E2BIG, is no fault: what fits has been taken over, In and InLeft point at
        // the rest, and the next round goes on from there. Any other failure leaves In at the
        // character that could not be converted.
        if (Done == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character the charset has not even transliterated is a "?"; a byte that is not UTF-8 stays.
            const size_t At = static_cast<size_t>(In - Input.data());
            // EILSEQ is reported both for a valid character the charset lacks and for a broken
            // byte; the length tells them apart. A character of three bytes becomes one "?" and is
            // skipped whole, while a broken or cut-off sequence gives up one byte, copied as it
            // is.
            const size_t Length = errno == EILSEQ ? Utf8Length(Input, At) : 0;
            Out += Length > 0 ? '?' : *In;
            // At least one byte is taken each time; otherwise a broken byte, whose length is 0,
            // would keep the loop running forever.
            In += std::max<size_t>(Length, 1);
            InLeft -= std::max<size_t>(Length, 1);
        }
    }
    char* To = Buffer;
    size_t ToLeft = sizeof Buffer;
    // Without an input iconv writes what is needed to return to the initial state. Charsets that
    // switch between character sets, such as ISO-2022-JP, would otherwise leave the terminal in
    // the wrong one.
    iconv(Converter, nullptr, nullptr, &To, &ToLeft);
    Flush(To);
    iconv_close(Converter);
    uselocale(Was);
    return Out;
}

} // namespace velmora_convert
