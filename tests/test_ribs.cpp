// Rib sets: the file's keys and its errors (each naming the line and the key), and the ribs made from it
// measured against what the numbers ask for.
#include "edits.h"
#include "entries.h"
#include "language.h"
#include "load.h"
#include "readouts.h"
#include "ribset.h"
#include "setfields.h"
#include "sheet.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>

using testutil::WriteBytes;

namespace {

class RibSet : public testutil::RibSectionsTest {
protected:
    static std::string Repeat(const std::string& Text, int Times) {
        std::string Out;
        for (int I = 0; I < Times; ++I) Out += Text;
        return Out;
    }
    std::string Set(const std::string& Text) {
        WriteBytes(Dir / "set.toml", Text);
        return PathOf("set.toml");
    }
};

const std::string Example = R"(root = "root.dat"      # paths relative to this file
tip = "tip.dat"
unit = "mm"
half_span = 600
ribs = 9
root_chord = 200
tip_chord = 120
washout = 2.0
pivot = 25
sweep = 30
)";

} // namespace

TEST_F(RibSet, ReadsTheKeys) {
    const ribs::TRibSet S = ribs::ReadRibSet(Set(Example));
    EXPECT_EQ(S.Root, PathOf("root.dat"));
    EXPECT_EQ(S.Tip, PathOf("tip.dat"));
    ASSERT_EQ(S.Stations.size(), 9u);
    EXPECT_EQ(S.Stations.front(), 0);
    EXPECT_EQ(S.Stations[4], 300);
    EXPECT_EQ(S.Stations.back(), 600);
    EXPECT_EQ(S.Chords.front(), 200);
    EXPECT_EQ(S.Chords[4], 160);
    EXPECT_EQ(S.Chords.back(), 120);
    EXPECT_EQ(S.Washout, 2);
    EXPECT_EQ(S.Pivot, 0.25);
    EXPECT_EQ(S.Sweep, 30);

    const ribs::TRibSet L = ribs::ReadRibSet(Set(
        "root = \"root.dat\"\nunit = \"in\"\nhalf_span = 24\nstations = [0, 6, 24]\nchords = [8, 7.5, 5]\n"));
    EXPECT_EQ(L.Tip, L.Root);
    EXPECT_EQ(L.Unit, TUnit::Inch);
    EXPECT_EQ(L.Stations, (std::vector<double>{0, 6, 24}));
    EXPECT_EQ(L.Chords, (std::vector<double>{8, 7.5, 5}));
}

TEST_F(RibSet, ErrorsNameTheLineAndTheKey) {
    struct TCase {
        std::string Text;
        int Line; // counted from 1
        const char* Message;
    } Cases[] = {
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\nwashot = 2\n", 5,
         "unbekannter Schlüssel \"washot\""},
        {"half_span = 600\nribs = 3\nroot_chord = 200\n", 1, "der Schlüssel \"root\" fehlt"},
        {"root = \"root.dat\"\nhalf_span = \"600\"\nribs = 3\nroot_chord = 200\n", 2,
         "\"half_span\" muss eine Zahl sein"},
        {"root = \"root.dat\"\nhalf_span = 0\nribs = 3\nroot_chord = 200\n", 2,
         "\"half_span\" muss eine Zahl über 0 sein"},
        {"root = 5\nhalf_span = 6\nribs = 3\nroot_chord = 200\n", 1,
         "\"root\" muss ein Text in Anführungszeichen sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 1\nroot_chord = 200\n", 3,
         "\"ribs\" muss eine ganze Zahl von 2 bis 10000 sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nstations = [0, 600]\nroot_chord = 200\n", 4,
         "\"ribs\" und \"stations\" schließen einander aus"},
        {"root = \"root.dat\"\nhalf_span = 600\nstations = [0, 300, 200]\nroot_chord = 200\n", 3,
         "\"stations\" müssen von 0 bis half_span steigen (Eintrag 3)"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nchords = [200, 100]\n", 4,
         "\"chords\" braucht eine Tiefe je Rippe (3, nicht 2)"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = -1\n", 4,
         "\"root_chord\" muss eine Zahl über 0 sein"},
        {"root = \"root.dat\"\nunit = \"cm\"\nhalf_span = 600\nribs = 3\nroot_chord = 1\n", 2,
         "\"unit\" muss \"mm\" oder \"in\" sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 1\npivot = 120\n", 5,
         "\"pivot\" muss eine Zahl von 0 bis 100 (% der Tiefe) sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 1\n[[notch]]\nat = 30\nfrom_nose = 5\n"
         "width = 1\ndepth = 1\nside = \"top\"\n",
         7, "[[notch]] mit \"at\" und \"from_nose\": nur eins von beiden"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 1\n[[notch]]\nfrom_nose = 0\n"
         "width = 1\ndepth = 1\nside = \"top\"\n",
         6, "\"from_nose\" muss eine Zahl über 0 sein"},
        {"root = \"root.dat\"\nhalf_span = = 600\n", 2, "kein gültiges TOML ("},
        // Refused before the TOML library sees them (its literal strings read past their end on such bytes).
        {"half_span = 6\n'r\xefot = \"x\"\n", 2, "kein gültiges TOML (Bytes, die kein UTF-8 sind)"},
        {"root = \"a\"\n\nx = \"\x01\"\n", 3, "kein gültiges TOML (ein Steuerzeichen, Byte 1)"},
        // Every class of ill-formed UTF-8: an overlong form, a surrogate, a lead byte past U+10FFFF.
        {"'\xE0\x90\x92", 1, "kein gültiges TOML (Bytes, die kein UTF-8 sind)"},
        {"root = \"a\"\nx = \"\xED\xA0\x80\"\n", 2, "kein gültiges TOML (Bytes, die kein UTF-8 sind)"},
        {"root = \"\xF5\x80\x80\x80\"\n", 1, "kein gültiges TOML (Bytes, die kein UTF-8 sind)"},
        // Nested ten thousand deep, which the TOML library would read by recursion until the stack ends.
        {"root = \"a\"\nx = " + std::string(10000, '[') + std::string(10000, ']') + "\n", 2,
         "kein gültiges TOML (Listen oder Tabellen mehr als 64 Ebenen tief ineinander)"},
        {"root = \"a\"\n\ny = " + Repeat("{a=", 5000) + "1" + std::string(5000, '}') + "\n", 3,
         "kein gültiges TOML (Listen oder Tabellen mehr als 64 Ebenen tief ineinander)"},
        // Less deep, or brackets in strings and comments: on to the TOML library and the keys.
        {"root = \"a\"\nx = \"\"\"\n\" # [[[[\n\"\"\"\ny = " + std::string(60, '[') + "1" +
             std::string(60, ']') + "\n",
         2, "unbekannter Schlüssel \"x\""},
        {"tip = \"" + std::string(100, '[') + "\" # " + std::string(100, '{') + "\nz = '''\n" +
             std::string(100, '[') + "'''\n",
         2, "unbekannter Schlüssel \"z\""},
        // Lengths beyond what a set can mean, refused from their numbers before any geometry is made.
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 1e13\n", 4,
         "\"root_chord\" darf höchstens 100000 sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\nsheeting_top = 1e308\n", 5,
         "\"sheeting_top\" darf höchstens 100000 sein"},
        // A sheeting thinner than the cut line's shortest segment left slivers ("teilt die Rippe in 5
        // Teile").
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\nsheeting_top = 1e-9\n", 5,
         "\"sheeting_top\" muss 0 oder mindestens 0.01 (dünner als 0,01 mm schneidet keine Maschine) sein"},
        {"root = \"root.dat\"\nunit = \"in\"\nhalf_span = 24\nribs = 3\nroot_chord = 8\nsheeting_bottom = "
         "0.0003\n",
         6,
         "\"sheeting_bottom\" muss 0 oder mindestens 0.000394 (dünner als 0,01 mm schneidet keine Maschine) "
         "sein"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\n[[notch]]\nat = 30\nwidth = "
         "1e13\n"
         "depth = 1\nside = \"top\"\n",
         7, "\"width\" darf höchstens 100000 sein"},
        // What a set asks in all.
        {"root = \"root.dat\"\nhalf_span = 600\nstations = [0]\nroot_chord = 200\n", 3,
         "\"stations\" braucht 2 bis 10000 Einträge (hier 1)"},
        {"root = \"root.dat\"\nhalf_span = 600\nstations = [" +
             [] {
                 std::string List = "0";
                 for (int I = 1; I < 20000; ++I) List += ", " + std::to_string(I * 0.03);
                 return List;
             }() +
             "]\nroot_chord = 200\n",
         3, "eine Liste mit mehr als 10000 Einträgen"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 10000\nroot_chord = 200\npoints = 100000\n", 5,
         "die Rippen hätten zusammen 1000000000 Punkte, höchstens 10000000 gehen (\"points\" mal Zahl der "
         "Rippen)"},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\n" +
             Repeat("[[notch]]\nat = 30\nwidth = 1\ndepth = 1\nside = \"top\"\n", 101),
         5 + 5 * 100, "mehr als 100 Ausschnitte ([[notch]])"},
        // What would cost the TOML library minutes or gigabytes, refused from the text: keys by the tens of
        // thousands, an inline table of thousands, a string of a hundred megabytes.
        {"root = \"root.dat\"\nhalf_span = 600\n" + Repeat("k = 1\n", 80000), 2001,
         "mehr als 2000 Schlüssel: so viele hat kein Rippensatz"},
        {"root = \"root.dat\"\nx = {" + Repeat("a = 1, ", 9000) + "b = 2}\n", 2,
         "mehr als 2000 Schlüssel: so viele hat kein Rippensatz"},
        {"root = \"" + std::string(100 << 20, 'x') + "\"\n", 1,
         "die Datei ist größer als 1048576 Bytes: zu groß für einen Rippensatz"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Message);
        try {
            ribs::ReadRibSet(Set(C.Text));
            ADD_FAILURE() << "read without an error";
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.FileLine + 1, C.Line);
            EXPECT_EQ(E.Message().rfind(C.Message, 0), 0u) << E.Message();
        }
    }
}

// What the TOML library finds wrong, said in the user's words with its line, in every language: none of
// its programmer's English ("toml::parse_table: invalid line format").
TEST_F(RibSet, TomlMistakesInTheUsersWords) {
    const struct {
        std::string Text;
        int64_t Line;
        const char *German, *English, *French;
    } Cases[] = {
        {"root = \"r.dat\"\nhalf_span = = 600\n", 2,
         "kein gültiges TOML (kein gültiger Wert: eine Zahl mit Dezimalpunkt (12.5), ein Text in "
         "Anführungszeichen, true oder false)",
         "not valid TOML (not a valid value: a number with a decimal point (12.5), a text in quotes, true or "
         "false)",
         "TOML invalide (pas une valeur valide : un nombre avec un point décimal (12.5), un texte entre "
         "guillemets, true ou false)"},
        {"root = \"r.dat\"\nhalf_span = 1,5\n", 2,
         "kein gültiges TOML (nach dem Wert steht noch \",\" (der Dezimalpunkt ist \".\", eine Liste steht "
         "in "
         "[ ]))",
         "not valid TOML (\",\" follows the value (the decimal mark is \".\", a list stands in [ ]))",
         "TOML invalide (« , » suit la valeur (le séparateur décimal est « . », une liste s'écrit entre [ "
         "]))"},
        {"root = \"r.dat\"\nribs = 3\nribs = 4\n", 3,
         "kein gültiges TOML (\"ribs\" steht zweimal in der Datei)",
         "not valid TOML (\"ribs\" is given twice in the file)",
         "TOML invalide (« ribs » figure deux fois dans le fichier)"},
        {"root = \"r.dat\nribs = 3\n", 1,
         "kein gültiges TOML (ein Text ohne schließendes Anführungszeichen oder mit ungültigem \"\\\")",
         "not valid TOML (a text without its closing quote or with an invalid \"\\\")",
         "TOML invalide (un texte sans guillemet fermant ou avec un « \\ » invalide)"},
        {"root = \"r.dat\"\nhalf_span\n", 2, "kein gültiges TOML (nach dem Schlüssel fehlt \"=\")",
         "not valid TOML (\"=\" is missing after the key)", "TOML invalide (« = » manque après la clé)"},
        {"root = \"r.dat\"\nhalf_span =\n", 2, "kein gültiges TOML (nach \"=\" fehlt der Wert)",
         "not valid TOML (the value is missing after \"=\")", "TOML invalide (la valeur manque après « = »)"},
        {"root = \"r.dat\"\nhalf span = 6\n", 2,
         "kein gültiges TOML (kein gültiger Schlüssel (Buchstaben, Ziffern, \"_\" und \"-\"))",
         "not valid TOML (not a valid key (letters, digits, \"_\" and \"-\"))",
         "TOML invalide (pas une clé valide (lettres, chiffres, « _ » et « - »))"},
        {"root = \"r.dat\"\nstations = [0, 300\nribs = 2\n", 3,
         "kein gültiges TOML (eine Liste ohne \",\" zwischen den Werten oder ohne \"]\")",
         "not valid TOML (a list without \",\" between its values or without \"]\")",
         "TOML invalide (une liste sans « , » entre ses valeurs ou sans « ] »)"},
        {"root = \"r.dat\"\nle_stock = {width = 3\n", 2,
         "kein gültiges TOML (eine Tabelle in geschweiften Klammern ohne \",\" oder ohne schließende "
         "Klammer)",
         "not valid TOML (a table in braces without \",\" or without its closing brace)",
         "TOML invalide (une table entre accolades sans « , » ou sans accolade fermante)"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        for (const auto& [Language, Want] :
             {std::pair{i18n::TLanguage::German, C.German}, std::pair{i18n::TLanguage::English, C.English},
              std::pair{i18n::TLanguage::French, C.French}}) {
            i18n::SetLanguage(Language);
            try {
                ribs::ReadRibSet(Set(C.Text));
                ADD_FAILURE() << "read without an error";
            } catch (const EProfileError& E) {
                EXPECT_EQ(E.FileLine + 1, C.Line);
                EXPECT_EQ(E.Message(), Want);
            }
        }
        i18n::SetLanguage(i18n::TLanguage::German);
    }
}

// A set the dialogs' entries made is spoken of by the entries' labels, in every language: its notes and
// what went wrong in making its ribs name no key of the set file ("root:", "tip (Abschnitt 2)",
// "break_rib", "min_size" in [holes], "half_span"). A set file keeps its keys.
TEST_F(RibSet, DialogMessagesNameTheEntriesByTheirLabels) {
    using i18n::Say;
    const std::function<std::string()> Messages[] = {
        [] { return Say("{} (Abschnitt {})", "tip", 2) + ": x"; },
        [] { return Say("\"{}\" muss {} sein", "root_chord", i18n::Tr("eine Zahl über 0")); },
        [] { return Say("\"stations\" müssen von 0 bis half_span steigen (Eintrag {})", 3); },
        [] {
            return Say(
                "die Erleichterungslöcher brauchten mehr als {} Schritte: ein größeres \"min_size\" in "
                "[holes]",
                100);
        },
        [] {
            return Say(
                "Abschnitt {}: die Rippe {} am Knick steht in der Winkelhalbierenden schräg und reicht {} "
                "zur Seite, weiter als bis zur nächsten Rippe ({}): die Rippen dort weiter auseinander "
                "oder break_rib = \"square\"",
                2, 5, "3 mm", "2 mm");
        },
    };
    const struct {
        i18n::TLanguage Language;
        std::array<const char*, 5> Said;
    } Cases[] = {
        {i18n::TLanguage::German,
         {"Endprofil (Abschnitt 2): x", "\"Wurzeltiefe\" muss eine Zahl über 0 sein",
          "\"Stationen\" müssen von 0 bis \"Halbspannweite\" steigen (Eintrag 3)",
          "die Erleichterungslöcher brauchten mehr als 100 Schritte: ein größeres \"Mindestgröße\"",
          "Abschnitt 2: die Rippe 5 am Knick steht in der Winkelhalbierenden schräg und reicht 3 mm zur "
          "Seite, "
          "weiter als bis zur nächsten Rippe (2 mm): die Rippen dort weiter auseinander oder Knickrippe "
          "\"rechtwinklig\""}},
        {i18n::TLanguage::English,
         {"Tip section (panel 2): x", "\"Root chord\" must be a number above 0",
          "\"Stations\" must rise from 0 to \"Half span\" (entry 3)",
          "the lightening holes would take more than 100 steps: a larger \"Smallest size\"",
          "panel 2: rib 5 at the break stands slanted in the bisector and reaches 3 mm sideways, farther "
          "than "
          "the next rib (2 mm): the ribs there farther apart or Break rib \"square\""}},
        {i18n::TLanguage::French,
         {"Profil de saumon (panneau 2): x", "« Corde d'emplanture » doit être un nombre supérieur à 0",
          "les « Stations » doivent croître de 0 à « Demi-envergure » (élément 3)",
          "les évidements demanderaient plus de 100 étapes : un « Taille minimale » plus grand",
          "panneau 2 : la nervure 5 à la cassure se tient inclinée dans la bissectrice et s'étend de 3 mm "
          "sur "
          "le côté, plus loin que la nervure voisine (2 mm) : écarter les nervures à cet endroit ou Nervure "
          "de "
          "cassure « d'équerre »"}},
    };
    for (const auto& C : Cases) {
        i18n::SetLanguage(C.Language);
        for (size_t I = 0; I < C.Said.size(); ++I) EXPECT_EQ(ribs::InEntryWords(Messages[I]()), C.Said[I]);
    }
    i18n::SetLanguage(i18n::TLanguage::German);
    // From the entries: the field's label once, the panel's column by its own.
    ribs::TRibEntries E;
    E.Root = PathOf("root.dat");
    ribs::EntryText(E, "root_chord") = "-1";
    try {
        ribs::SetFromEntries(E, Dir.string());
        ADD_FAILURE();
    } catch (const EProfileError& Error) {
        EXPECT_EQ(Error.Message(), "Wurzeltiefe: muss eine Zahl über 0 sein");
    }
    ribs::EntryText(E, "root_chord") = "200";
    E.Panels.resize(2);
    E.Panels[1].Dihedral = "120";
    try {
        ribs::SetFromEntries(E, Dir.string());
        ADD_FAILURE();
    } catch (const EProfileError& Error) {
        EXPECT_EQ(Error.Message(),
                  "Abschnitte: Zeile 2: \"V-Form\" muss ein Winkel von -90 bis 90 Grad sein");
    }
    // The notes of a set made from entries, as the window and the page show them.
    E.Panels.clear();
    std::vector<std::string> Notes;
    ribs::MakeRibs(ribs::SetFromEntries(E, Dir.string()), Notes);
    ASSERT_FALSE(Notes.empty());
    EXPECT_EQ(ribs::InEntryWords(Notes.front()).rfind("Wurzelprofil: auf 161 Punkte verteilt", 0), 0u)
        << Notes.front();
}

// A wrong value typed into each kind of field names the field by its label in the language shown, never
// by the file's key: under French too, whose catalogue quotes keys with « » (read back from a set file's
// text, the field was lost there: the message came without it).
TEST_F(RibSet, EntryErrorsNameTheFieldByItsLabelInEveryLanguage) {
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the locale fr_FR.UTF-8 cannot be set here";
    struct TCase {
        std::string Entry, Text, Table, Key; // Entry: a text entry's name, or "notch"/"panel" (a cell)
    };
    const TCase Cases[] = {
        {"half_span", "-5", "", "half_span"},          // a length above 0
        {"rib_thickness", "-1", "", "rib_thickness"},  // a length from 0
        {"sheeting_top", "0,001", "", "sheeting_top"}, // a sheeting
        {"pivot", "120", "", "pivot"},                 // a percentage
        {"washout", "50", "", "washout"},              // an angle
        {"stations", "0 x", "", "stations"},           // a list
        {"holes_web", "-1", "holes", "web"},           // a table's length
        {"tabs_at", "90 10", "tabs", "at"},            // a table's list
        {"feed", "0", "hotwire", "feed"},              // a number
        {"travel", "0 5", "hotwire", "travel"},        // a list of lengths
        {"heat_on", "M30", "hotwire", "heat_on"},      // a G-code line
        {"root", " ", "", "root"},                     // a path
        {"notch", "0", "notch", "width"},              // a notch's cell
        {"panel", "120", "panel", "dihedral"},         // a panel's cell
    };
    for (const i18n::TLanguage Language :
         {i18n::TLanguage::German, i18n::TLanguage::English, i18n::TLanguage::French}) {
        i18n::SetLanguage(Language);
        for (const TCase& C : Cases) {
            SCOPED_TRACE(C.Entry + " " + std::to_string(static_cast<int>(Language)));
            ribs::TRibEntries E;
            E.Root = PathOf("root.dat");
            E.Holes.Given = E.Tabs.Given = E.Hotwire.Given = true;
            ribs::EntryText(E, "tower_distance") = "2000";
            if (C.Entry == "notch")
                E.Notches.push_back({"30", C.Text, "3", false, true});
            else if (C.Entry == "panel")
                E.Panels.resize(1), E.Panels[0].Dihedral = C.Text;
            else
                (C.Entry == "root" ? E.Root : ribs::EntryText(E, C.Entry)) = C.Text;
            const ribs::TSetKey* Row = ribs::FindSetKey(C.Table, C.Key);
            ASSERT_NE(Row, nullptr);
            // The field: a table's rows by the table's label and the row, their column by its label.
            const std::string Field = C.Table == "notch" || C.Table == "panel"
                                          ? std::string(i18n::Tr(ribs::FindSetKey("", C.Table)->Label)) +
                                                ": " + i18n::Say("Zeile {}: {}", 1, "")
                                          : std::string(ribs::ShownLabel(*Row)) + ": ";
            try {
                ribs::SetFromEntries(E, Dir.string());
                ADD_FAILURE() << "accepted";
            } catch (const EProfileError& Error) {
                const std::string& Said = Error.Message();
                EXPECT_EQ(Said.rfind(Field, 0), 0u) << Said;
                for (const std::string& Key : {"\"" + C.Key + "\"", "« " + C.Key + " »"})
                    EXPECT_EQ(Said.find(Key), std::string::npos) << Said;
                if (C.Key.find('_') != std::string::npos) {
                    EXPECT_EQ(Said.find(C.Key), std::string::npos) << Said;
                }
                if (C.Table == "notch" || C.Table == "panel") {
                    EXPECT_NE(Said.find(ribs::ShownLabel(*Row)), std::string::npos) << Said;
                }
            }
        }
    }
    i18n::SetLanguage(i18n::TLanguage::German);
    std::setlocale(LC_ALL, "C");
}

TEST_F(RibSet, RibsAreWhatTheNumbersAsk) {
    std::vector<std::string> Notes;
    const ribs::TRibSet S = ribs::ReadRibSet(Set(Example));
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(S, Notes);
    ASSERT_EQ(Ribs.size(), 9u);
    // The first rib is the root, the last the tip: both normalised and on the same 161 points.
    TProf Root, Tip;
    LoadProfileFile(Root, PathOf("root.dat"), TReadAs::Auto);
    LoadProfileFile(Tip, PathOf("tip.dat"), TReadAs::Auto);
    const TProf WantRoot =
        shape::Normalise(shape::Repanel(shape::Normalise(Root).Section, 161, {}).Section).Section;
    const TProf WantTip =
        shape::Normalise(shape::Repanel(shape::Normalise(Tip).Section, 161, {}).Section).Section;
    for (const auto& [Got, Want] :
         {std::pair{&Ribs.front().Section, &WantRoot}, std::pair{&Ribs.back().Section, &WantTip}}) {
        ASSERT_EQ(Got->Points.size(), 161u);
        for (size_t I = 0; I < 161; ++I) {
            EXPECT_EQ(Got->Points[I].x, Want->Points[I].x);
            EXPECT_EQ(Got->Points[I].y, Want->Points[I].y);
        }
    }
    for (const ribs::TRib& Rib : Ribs) {
        SCOPED_TRACE(Rib.Number);
        const double T = Rib.Station / 600;
        EXPECT_DOUBLE_EQ(Rib.Chord, 200 - 80 * T);
        // Chord, washout and sweep as measured on the rib's outline.
        const shape::TReadouts R = shape::Measure(Rib.Outline);
        EXPECT_NEAR(R.Chord, Rib.Chord, 1e-9 * Rib.Chord);
        // The blend's thickness lies between the root's 12 % and the tip's.
        EXPECT_NEAR(R.Thickness.Value, 0.12, 2e-3);
        const TProf& O = Rib.Outline;
        const Tkoordi Te{(O.Points.front().x + O.Points.back().x) / 2,
                         (O.Points.front().y + O.Points.back().y) / 2, 0};
        // Turned nose down about the pivot: the trailing edge rises by the angle, the pivot stays.
        const double Angle = 2.0 * T * std::numbers::pi / 180;
        const double PivotX = 0.25 * Rib.Chord + 30 * T;
        EXPECT_NEAR(Te.y, 0.75 * Rib.Chord * std::sin(Angle), 1e-6 * Rib.Chord);
        EXPECT_NEAR(Te.x, PivotX + 0.75 * Rib.Chord * std::cos(Angle), 1e-6 * Rib.Chord);
        EXPECT_EQ(ribs::RibName(Rib.Number, 9), "rib0" + std::to_string(Rib.Number));
    }
    EXPECT_EQ(ribs::RibName(7, 120), "rib007");
    // The station in a rib's section name (its coordinate file's name line, the same bytes in every
    // language) with "." as its decimal mark.
    std::string Listed = Example;
    Listed.replace(Listed.find("ribs = 9"), 8, "stations = [0, 54.5, 600]");
    const std::string Name = ribs::MakeRibs(ribs::ReadRibSet(Set(Listed)), Notes)[1].Section.Name;
    EXPECT_EQ(Name.substr(Name.rfind(" Rippe ")), " Rippe 2 bei 54.5 mm");

    // One section for both: each rib's largest thickness in the set's unit is the root's times its chord
    // ratio, washout and sweep notwithstanding.
    const std::vector<ribs::TRib> Plain = ribs::MakeRibs(
        ribs::ReadRibSet(
            Set("root = \"root.dat\"\nhalf_span = 600\nribs = 7\nroot_chord = 210\ntip_chord = 95\n"
                "washout = 3\nsweep = 45\n")),
        Notes);
    const auto Thickness = [](const ribs::TRib& Rib) {
        const shape::TReadouts R = shape::Measure(Rib.Outline);
        return R.Thickness.Value * R.Chord;
    };
    const double RootThickness = Thickness(Plain.front());
    for (const ribs::TRib& Rib : Plain)
        EXPECT_NEAR(Thickness(Rib), RootThickness * Rib.Chord / Plain.front().Chord, 1e-9 * RootThickness)
            << Rib.Number;

    // A section that cannot be read names its key.
    try {
        ribs::MakeRibs(
            ribs::ReadRibSet(Set("root = \"missing.dat\"\nhalf_span = 6\nribs = 2\nroot_chord = 1\n")),
            Notes);
        ADD_FAILURE();
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message().rfind("root (" + PathOf("missing.dat") + "): die Datei \"" +
                                        PathOf("missing.dat") + "\" lässt sich nicht öffnen",
                                    0),
                  0u)
            << E.Message();
    }
}

namespace {

// The distance of P from the closed polyline through Points.
double DistanceFrom(const Tkoordi& P, const std::vector<Tkoordi>& Points) {
    double Near = INFINITY;
    for (size_t I = 0; I < Points.size(); ++I) {
        const Tkoordi& A = Points[I];
        const Tkoordi& B = Points[(I + 1) % Points.size()];
        const double Dx = B.x - A.x, Dy = B.y - A.y, L = Dx * Dx + Dy * Dy;
        const double T = L > 0 ? std::clamp(((P.x - A.x) * Dx + (P.y - A.y) * Dy) / L, 0.0, 1.0) : 0;
        Near = std::min(Near, std::hypot(P.x - A.x - T * Dx, P.y - A.y - T * Dy));
    }
    return Near;
}

} // namespace

TEST_F(RibSet, CutLineKeepsTheSheetingAndCutsTheNotches) {
    std::vector<std::string> Notes;
    ribs::TRibSet S =
        ribs::ReadRibSet(Set("root = \"root.dat\"\nhalf_span = 300\nribs = 2\nroot_chord = 200\n"
                             "sheeting_top = 1.5\nsheeting_bottom = 0.8\n"
                             "[[notch]]\nat = 30\nwidth = 6\ndepth = 5\nside = \"top\"\n"));
    ASSERT_EQ(S.Notches.size(), 1u);
    EXPECT_EQ(S.Notches[0].At, 0.3);
    const ribs::TRib Rib = ribs::MakeRibs(S, Notes).front();
    // The notch placed by its distance from the nose: the same cut line, to the bit.
    {
        ribs::TRibSet AtLength =
            ribs::ReadRibSet(Set("root = \"root.dat\"\nhalf_span = 300\nribs = 2\nroot_chord = 200\n"
                                 "sheeting_top = 1.5\nsheeting_bottom = 0.8\n"
                                 "[[notch]]\nfrom_nose = 60\nwidth = 6\ndepth = 5\nside = \"top\"\n"));
        ASSERT_EQ(AtLength.Notches.size(), 1u);
        EXPECT_TRUE(AtLength.Notches[0].FromNose);
        const ribs::TRib Same = ribs::MakeRibs(AtLength, Notes).front();
        ASSERT_EQ(Same.Outline.Points.size(), Rib.Outline.Points.size());
        for (size_t I = 0; I < Rib.Outline.Points.size(); ++I) {
            EXPECT_EQ(Same.Outline.Points[I].x, Rib.Outline.Points[I].x);
            EXPECT_EQ(Same.Outline.Points[I].y, Rib.Outline.Points[I].y);
        }
        // Beyond the rib's chord it misses the rib.
        AtLength.Notches[0].At = 250;
        try {
            ribs::MakeRibs(AtLength, Notes);
            ADD_FAILURE();
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), "Rippe 1: Ausschnitt 1 liegt neben der Rippe (innerhalb der Beplankung "
                                   "reicht sie von 0,5 % bis "
                                   "96,7 % der Tiefe)");
            EXPECT_EQ(E.FileLine + 1, 7); // the line of its [[notch]]
        }
        // Wider than the rib, it would slice its top off flat.
        AtLength.Notches[0].At = 100;
        AtLength.Notches[0].Width = 400;
        try {
            ribs::MakeRibs(AtLength, Notes);
            ADD_FAILURE();
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), "Rippe 1: Ausschnitt 1 ist breiter als die Rippe");
            EXPECT_EQ(E.FileLine + 1, 7);
        }
    }
    std::vector<Tkoordi> Outline;
    for (const Tkoordi& P : Rib.Section.Points) Outline.push_back({P.x * 200, P.y * 200, 0});
    int Top = 0, Bottom = 0, Floor = 0;
    for (const Tkoordi& P : Rib.Outline.Points) {
        const double D = DistanceFrom(P, Outline);
        // Inside the outline and never nearer to it than the thinner sheeting.
        EXPECT_GE(D, 0.8 - 0.002);
        if (P.x < 10 || P.x > 150) continue; // the nose, where the two sheetings meet, and the thin end
        if (std::fabs(P.x - 60) <= 3.001) {  // the notch: its sides and its floor
            Floor += std::fabs(D - 1.5 - 5) < 0.1;
            continue;
        }
        // Elsewhere the sheeting of its surface (above the NACA 2412's camber line the upper one), to the
        // offset's thousandth of a millimetre.
        const double X = P.x / 200;
        const double Camber =
            200 * (X < 0.4 ? 0.02 / 0.16 * (0.8 * X - X * X) : 0.02 / 0.36 * (0.2 + 0.8 * X - X * X));
        EXPECT_NEAR(D, P.y > Camber ? 1.5 : 0.8, 0.002) << "at x = " << P.x << ", y = " << P.y;
        (P.y > Camber ? Top : Bottom) += 1;
    }
    EXPECT_GT(Top, 10);
    EXPECT_GT(Bottom, 10);
    EXPECT_GE(Floor, 2);
    // The notch's sides stand at 60 ± 3 mm.
    int Sides = 0;
    for (const Tkoordi& P : Rib.Outline.Points) Sides += std::fabs(std::fabs(P.x - 60) - 3) < 1e-6;
    EXPECT_GE(Sides, 4);
    // Its floor is 5 mm below the sheeting line at its middle, 6 mm wide, within 0.01 mm: measured against
    // the same rib's cut line without the notch.
    {
        ribs::TRibSet Plain = S;
        Plain.Notches.clear();
        const ribs::TRib Sheeted = ribs::MakeRibs(Plain, Notes).front();
        const auto TopAt = [](const std::vector<Tkoordi>& Line, double X) {
            double Y = -INFINITY;
            for (size_t I = 0; I < Line.size(); ++I) {
                const Tkoordi &A = Line[I], &B = Line[(I + 1) % Line.size()];
                if ((A.x - X) * (B.x - X) <= 0 && A.x != B.x)
                    Y = std::max(Y, A.y + (B.y - A.y) * (X - A.x) / (B.x - A.x));
            }
            return Y;
        };
        EXPECT_NEAR(TopAt(Rib.Outline.Points, 60), TopAt(Sheeted.Outline.Points, 60) - 5, 0.01);
        double Left = INFINITY, Right = -INFINITY;
        for (const Tkoordi& P : Rib.Outline.Points)
            if (std::fabs(P.x - 60) < 4 && std::fabs(P.y - TopAt(Rib.Outline.Points, 60)) < 1e-6)
                Left = std::min(Left, P.x), Right = std::max(Right, P.x);
        EXPECT_NEAR(Right - Left, 6, 0.01);
    }

    // Notches that meet, or one deeper than the rib, would leave two pieces: an error for that rib and the
    // notch's line of the set file, not the larger piece alone.
    for (const ribs::TNotch& Deep :
         {ribs::TNotch{0.3, 6, 20, false, false, 41}, ribs::TNotch{0.6, 4, 40, true, false, 42}}) {
        ribs::TRibSet Cut = S;
        Cut.Notches.push_back(Deep);
        try {
            ribs::MakeRibs(Cut, Notes);
            ADD_FAILURE();
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), "Rippe 1: Ausschnitt 2 teilt die Rippe in 2 Teile");
            EXPECT_EQ(E.FileLine, Deep.FileLine);
        }
    }
    // Sheeting thicker than the rib leaves nothing: an error for that rib.
    S.SheetingTop = S.SheetingBottom = 30;
    try {
        ribs::MakeRibs(S, Notes);
        ADD_FAILURE();
    } catch (const EProfileError& E) {
        EXPECT_EQ(
            E.Message(),
            "Rippe 1: die Beplankung (\"sheeting_top\" und \"sheeting_bottom\") ist dicker als die Rippe");
    }
}

namespace {

// Sections as files have them, which the cut line, the core and the ribs' points must take: surfaces that
// pass each other by a hair at the trailing edge are joined where they cross, with a note; a crossing
// elsewhere, or a point out of place that the spline would follow far from the file's points, is refused in
// German, saying where and what to do. Before, the first made Boost's English error and the last a rib
// with a spike, drawn and cut without a word.
TEST_F(RibSet, SectionsThatCrossThemselves) {
    // NACA 0012 in 61 points, Selig's order; Shift moves the upper surface's point at X down by Shift(X).
    // Typo moves that point 5 % of the chord toward the nose (60020 for 65020).
    const auto Section = [](const std::function<double(double)>& Shift, int Typo = -1) {
        std::string Text = "NACA 0012\n";
        for (int I = 0; I <= 60; ++I) {
            const double Beta = 2 * std::numbers::pi * I / 60, X = (1 + std::cos(Beta)) / 2;
            const double T = 0.6 * (0.2969 * std::sqrt(X) - 0.126 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                                    0.1015 * X * X * X * X);
            char Line[80];
            std::snprintf(Line, sizeof Line, "%.8f %.8f\n", I == Typo ? X - 0.05 : X,
                          I <= 30 ? T - Shift(X) : -T);
            Text += Line;
        }
        return Text;
    };
    const std::string Cut =
        "half_span = 300\nribs = 3\nroot_chord = 200\nsheeting_top = 1.5\n"
        "sheeting_bottom = 1.5\n[[notch]]\nat = 25\nwidth = 6\ndepth = 4\nside = \"top\"\n";
    struct TCase {
        const char* Name;
        std::function<double(double)> Shift;
        int Typo;
        const char* Error; // what the refusal says, or nullptr: made, with the note
    };
    const TCase Cases[] = {
        // The upper surface's last points a little below the lower's, over the last 2 % of the chord (as
        // MH 150 has it; SD7003 by a hair).
        {"tails crossed", [](double X) { return X > 0.97 ? 0.3 * (X - 0.97) : 0.0; }, -1, nullptr},
        // The upper surface below the lower from 40 % to 60 % of the chord.
        {"crossed midway",
         [](double X) {
             return X > 0.35 && X < 0.65 ? 0.12 * std::pow(std::sin((X - 0.35) / 0.3 * std::numbers::pi), 2)
                                         : 0.0;
         },
         -1, "Rippe 1: der Umriss der Rippe überschneidet sich selbst bei "},
        // A point at 65 % of the chord typed as 60 % (as NACA 63-206 has one).
        {"point out of place", [](double) { return 0.0; }, 8,
         "odd.dat): auf 161 Punkte verteilt, weicht das Profil bis "},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        WriteBytes(Dir / "odd.dat", Section(Case.Shift, Case.Typo));
        std::vector<std::string> Notes;
        const ribs::TRibSet Set = ribs::ReadRibSet(this->Set("root = \"odd.dat\"\n" + Cut));
        if (Case.Error) {
            try {
                ribs::MakeRibs(Set, Notes);
                ADD_FAILURE() << "made";
            } catch (const EProfileError& E) {
                EXPECT_NE(E.Message().find(Case.Error), std::string::npos) << E.Message();
                EXPECT_EQ(E.Message().find("Geometry"), std::string::npos) << E.Message();
            }
            continue;
        }
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes);
        ASSERT_EQ(Ribs.size(), 3u);
        ASSERT_EQ(Notes.size(), 2u);
        EXPECT_EQ(Notes[0], "root: auf 161 Punkte verteilt, größte Abweichung 0,061 % der Tiefe");
        EXPECT_EQ(Notes[1].rfind("3 Rippen (Rippe 1 bis 3): Ober- und Unterseite kreuzen sich vor der "
                                 "Hinterkante; dort zusammengeführt, die Rippe bis zu 1,",
                                 0),
                  0u)
            << Notes[1];
        for (const ribs::TRib& Rib : Ribs) {
            // Closed at the crossing, ahead of the old trailing edge, and the core takes it too.
            const Tkoordi A = Rib.Section.Points.front(), B = Rib.Section.Points.back();
            EXPECT_EQ(A.x, B.x);
            EXPECT_EQ(A.y, B.y);
            EXPECT_GT(A.x, 0.97);
            EXPECT_LT(A.x, 1);
            EXPECT_FALSE(Rib.Outline.Points.empty());
            EXPECT_NO_THROW(ribs::RibCore(Set, Rib));
        }
    }

    // The core of a section crossed midway, without sheeting (the outline itself): refused, not a wire
    // path that crosses itself.
    WriteBytes(Dir / "odd.dat", Section(Cases[1].Shift));
    std::vector<std::string> Notes;
    const ribs::TRibSet Plain =
        ribs::ReadRibSet(Set("root = \"odd.dat\"\nhalf_span = 300\nribs = 2\nroot_chord = 200\n"));
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Plain, Notes); // drawn as the file has it
    try {
        ribs::RibCore(Plain, Ribs.front());
        ADD_FAILURE() << "a core";
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message().rfind("Rippe 1: der Umriss der Rippe überschneidet sich selbst bei ", 0), 0u)
            << E.Message();
    }
}

// A part as a page of a PDF draws it: the points of its paths mapped to millimetres of the paper.
struct TDrawnPart {
    size_t Page;
    double Scale; // points per unit of the drawing
    std::vector<std::vector<Tkoordi>> Paths;
};

// The parts the pages of a PDF draw with a matrix of their own ("a 0 0 a e f cm" before the paths), and
// each page's text.
std::vector<TDrawnPart> DrawnParts(const std::string& Pdf, std::vector<std::string>& Texts) {
    std::vector<TDrawnPart> Parts;
    size_t At = 0;
    while ((At = Pdf.find("stream\n", At)) != std::string::npos) {
        const size_t End = Pdf.find("\nendstream", At);
        std::istringstream Content(Pdf.substr(At + 7, End - At - 7));
        At = End + 10;
        Texts.emplace_back();
        std::string Line;
        double A = 0, E = 0, F = 0;
        bool InPart = false;
        while (std::getline(Content, Line)) {
            double M[6], X, Y;
            char Op[3];
            if (std::sscanf(Line.c_str(), "%lf %lf %lf %lf %lf %lf c%2s", &M[0], &M[1], &M[2], &M[3], &M[4],
                            &M[5], Op) == 7 &&
                std::string(Op) == "m") {
                A = M[0], E = M[4], F = M[5];
                InPart = Line.ends_with(" cm"); // not the header's and the marks' (" cm 0.3 w")
                if (InPart) Parts.push_back({Texts.size() - 1, A, {}});
            } else if (InPart && std::sscanf(Line.c_str(), "%lf %lf %2s", &X, &Y, Op) == 3 &&
                       (std::string(Op) == "m" || std::string(Op) == "l")) {
                if (std::string(Op) == "m") Parts.back().Paths.emplace_back();
                Parts.back().Paths.back().push_back(
                    {(X * A + E) / (72 / 25.4), (Y * A + F) / (72 / 25.4), 0});
            } else if (Line == "Q") {
                InPart = false;
            }
            Texts.back() += Line + "\n";
        }
    }
    return Parts;
}

} // namespace

// The whole set as one PDF template: each rib once at true size, on as few pages as hold them, inside the
// printable area and clear of the others; a rib larger than a page tiled as one section's template is.
// A cut line is what a laser or a CNC controller follows: no segment shorter than a hundredth of a
// millimetre (in the set's unit), no point repeated; a sheeting as thick as the rib is refused before any
// geometry is made.
TEST_F(RibSet, CutLinesAreCleanForMachines) {
    for (const char* Unit : {"mm", "in"}) {
        SCOPED_TRACE(Unit);
        const double Min = std::string(Unit) == "in" ? 0.01 / 25.4 : 0.01;
        const double Chord = std::string(Unit) == "in" ? 8 : 200;
        std::vector<std::string> Notes;
        const ribs::TRibSet S = ribs::ReadRibSet(
            Set("root = \"root.dat\"\ntip = \"tip.dat\"\nunit = \"" + std::string(Unit) +
                "\"\nhalf_span = 600\nribs = 4\nroot_chord = " + std::to_string(Chord) +
                "\ntip_chord = " + std::to_string(Chord * 0.6) + "\npoints = 2000\nwashout = 2\n" +
                "sheeting_top = " + std::to_string(Chord / 130) + "\nsheeting_bottom = " +
                std::to_string(Chord / 200) + "\n[[notch]]\nat = 25\nwidth = " + std::to_string(Chord / 33) +
                "\ndepth = " + std::to_string(Chord / 40) + "\nside = \"top\"\n"));
        for (const ribs::TRib& Rib : ribs::MakeRibs(S, Notes)) {
            const std::vector<Tkoordi>& Cut = Rib.Outline.Points;
            ASSERT_GT(Cut.size(), 100u);
            for (size_t I = 0; I < Cut.size(); ++I) {
                const Tkoordi& A = Cut[I];
                const Tkoordi& B = Cut[(I + 1) % Cut.size()];
                EXPECT_GE(std::hypot(B.x - A.x, B.y - A.y), Min)
                    << "rib " << Rib.Number << ", point " << I << " (" << A.x << ", " << A.y << ") to ("
                    << B.x << ", " << B.y << ")";
            }
        }
        // Ten thousand ribs of 1,000 points with sheeting: refused from its numbers, before any cut line.
        // A foam core takes the sections only, of as many ribs as the set has.
        ribs::TRibSet Many = S;
        Many.Points = 1000;
        Many.Stations.resize(10000);
        Many.Chords.assign(10000, Chord);
        try {
            ribs::MakeRibs(Many, Notes);
            ADD_FAILURE();
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(),
                      "die Schnittlinien von 10000 Rippen zu je 1000 Punkten wären zu viel Arbeit "
                      "(geschätzt über 10 s): weniger Rippen, weniger Punkte (\"points\") oder "
                      "eine dünnere Beplankung");
        }
        const std::vector<ribs::TRib> Sections = ribs::MakeRibs(S, Notes, ribs::TMake::Sections);
        ASSERT_EQ(Sections.size(), 4u);
        EXPECT_TRUE(Sections[0].Border.Points.empty()); // no cut line: the outline as placed
        EXPECT_EQ(Sections[0].Outline.Points.size(), 2000u);
        ribs::TRibSet Thick = S;
        Thick.SheetingTop = Chord;
        try {
            ribs::MakeRibs(Thick, Notes);
            ADD_FAILURE();
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), "Rippe 1: die Beplankung (\"sheeting_top\" und \"sheeting_bottom\") ist "
                                   "dicker als die Rippe");
        }
    }
}

// Every notch and jig tab is another pass over each rib's line: sets whose notches or tabs would take
// tens of seconds are refused from their numbers, before a section is read (the sections named here do
// not exist), naming what to change; those within the bound keep the sheeting's own message.
TEST_F(RibSet, NotchesAndTabsCountInTheWork) {
    const auto Notched = [](size_t Ribs, size_t Points, size_t Notches, double Sheeting, size_t Tabs) {
        ribs::TRibSet Set;
        Set.Root = Set.Tip = "/nonexistent/root.dat";
        Set.HalfSpan = 600;
        Set.RootChord = 200;
        Set.Points = Points;
        Set.Stations.resize(Ribs);
        for (size_t I = 0; I < Ribs; ++I)
            Set.Stations[I] = 600.0 * static_cast<double>(I) / static_cast<double>(Ribs - 1);
        Set.Chords.assign(Ribs, 200);
        Set.SheetingTop = Set.SheetingBottom = Sheeting;
        for (size_t N = 0; N < Notches; ++N)
            Set.Notches.push_back({0.1 + 0.7 * static_cast<double>(N) / static_cast<double>(Notches), 0.3,
                                   0.3, N % 2 == 0, false, 7});
        if (Tabs > 0) {
            Set.Tabs = ribs::TTabs{};
            for (size_t T = 0; T < Tabs; ++T) Set.Tabs->At.push_back(0.05 + 0.045 * static_cast<double>(T));
            Set.Tabs->Width = 1;
            Set.Tabs->Clearance = 5;
        }
        return Set;
    };
    const std::string Notches = "weniger Ausschnitte ([[notch]]) oder Füße (\"tabs\"), weniger Rippen oder "
                                "weniger Punkte (\"points\")";
    const struct {
        ribs::TRibSet Set;
        std::string Refused; // empty: within the bound
    } Cases[] = {
        {Notched(1000, 10000, 100, 0, 0), "die Ausschnitte von 1000 Rippen zu je 10000 Punkten wären zu viel "
                                          "Arbeit (geschätzt über 10 s): " +
                                              Notches},
        {Notched(2000, 5000, 100, 0, 0), "die Ausschnitte von 2000 Rippen zu je 5000 Punkten wären zu viel "
                                         "Arbeit (geschätzt über 10 s): " +
                                             Notches},
        {Notched(1000, 10000, 0, 0, 19), "die Ausschnitte von 1000 Rippen zu je 10000 Punkten wären zu viel "
                                         "Arbeit (geschätzt über 10 s): " +
                                             Notches},
        // The sheeting thins the line out: the notches go over the points it keeps (7.6 s).
        {Notched(100, 100000, 100, 0.01, 0), ""},
        {Notched(350, 10000, 100, 0, 0), ""},
        {Notched(10000, 1000, 1, 1.5, 0),
         "die Schnittlinien von 10000 Rippen zu je 1000 Punkten wären zu viel "
         "Arbeit (geschätzt über 10 s): weniger Rippen, weniger Punkte "
         "(\"points\") oder eine dünnere Beplankung"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Set.Chords.size()) + " ribs, " +
                     std::to_string(Case.Set.Notches.size()) + " notches");
        std::vector<std::string> Notes;
        try {
            ribs::TRibMaker Maker(Case.Set);
            ADD_FAILURE() << "made";
        } catch (const EProfileError& E) {
            // Within the bound, the maker goes on to read the sections, which are not there.
            if (Case.Refused.empty())
                EXPECT_NE(E.Message().find("nonexistent"), std::string::npos) << E.Message();
            else
                EXPECT_EQ(E.Message(), Case.Refused);
        }
    }
}

// A rib is one step of the page, which no slice divides: the work of the heaviest, from the set's numbers
// and the sections' thickness, keeps the sets a builder makes and finds those whose one rib would hold the
// page beyond a quarter of a second (measured in bench/ribs_bench.cpp, BM_CutLineNearHalf and BM_WorstSet),
// the sheeting near half the rib's thickness among them.
TEST_F(RibSet, TheHeaviestRibIsWeighedForAStepOfThePage) {
    const struct {
        const char* Set;
        size_t Heaviest;
        bool Over;
    } Cases[] = {
        // A tapered wing of 161 points, 1.5 mm and 1 mm of sheeting: the tip rib the heaviest (its segments
        // shorter, each offset overlaps more of them).
        {"half_span = 600\nribs = 7\nroot_chord = 200\ntip_chord = 120\nsheeting_top = 1.5\n"
         "sheeting_bottom = 1\n",
         7, false},
        // 5,000 points and 3 mm, or 6 mm (half of half the thickness): some 50 ms a rib in the page.
        {"half_span = 600\nribs = 2\nroot_chord = 200\npoints = 5000\nsheeting_top = 3\nsheeting_bottom = "
         "3\n",
         1, false},
        {"half_span = 600\nribs = 2\nroot_chord = 200\npoints = 5000\nsheeting_top = 6\nsheeting_bottom = "
         "6\n",
         1, false},
        // Three ribs of 100,000 points at 100 m with 1.5 mm: some 90 ms a rib.
        {"half_span = 1000\nribs = 3\nroot_chord = 100000\npoints = 100000\nsheeting_top = 1.5\n"
         "sheeting_bottom = 1.5\n",
         1, false},
        // Near the thickness of the rib (11.9 mm each of 24): the offsets nearly meet, 0.25 s a rib on the
        // desktop, some 0.7 s in the page, though it counts no more segments than 10 mm.
        {"half_span = 600\nribs = 2\nroot_chord = 200\npoints = 5000\nsheeting_top = 11.9\n"
         "sheeting_bottom = 11.9\n",
         1, true},
        // 3 m of sheeting on 100 m at 5,000 points (4.4 s a rib in the page), the narrower rib the heavier.
        {"half_span = 600\nribs = 2\nroot_chord = 100000\ntip_chord = 75000\npoints = 5000\n"
         "sheeting_top = 3000\nsheeting_bottom = 3000\n",
         2, true},
        // Cap strips alike behind a D-box.
        {"half_span = 600\nribs = 2\nroot_chord = 200\npoints = 5000\nsheeting_top = 1.5\n"
         "sheeting_bottom = 1.5\nsheeting_top_to = 30\nsheeting_bottom_to = 30\ncap_top = 11.9\ncap_bottom = "
         "11.9\n",
         1, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Set);
        const ribs::TRibMaker Maker(ribs::ReadRibSet(Set(std::string("root = \"root.dat\"\n") + Case.Set)));
        EXPECT_EQ(Maker.HeaviestRib(), Case.Heaviest);
        EXPECT_EQ(Maker.HeaviestRibWork() > ribs::MaxRibStepWork, Case.Over) << Maker.HeaviestRibWork();
    }
    // No cut line, no work of it.
    const ribs::TRibMaker Plain(
        ribs::ReadRibSet(Set("root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\n")));
    EXPECT_EQ(Plain.HeaviestRib(), 0u);
    EXPECT_EQ(Plain.HeaviestRibWork(), 0);
}

TEST_F(RibSet, WholeSetPdfPacksTheRibsAtTrueSize) {
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Ribs =
        ribs::MakeRibs(ribs::ReadRibSet(Set(Example + "sheeting_top = 1.5\nsheeting_bottom = 1\n")), Notes);
    TDrawingOptions Options;
    ribs::SaveRibs(Ribs, "Rippensatz Test", TFormat::Pdf, Options, PathOf("set.PDF"));
    std::vector<std::string> Texts;
    const std::vector<TDrawnPart> Drawn = DrawnParts(testutil::ReadBytes(Dir / "set.PDF"), Texts);
    // Nine ribs of 200 down to 120 mm, 38 mm high with their labels: four rows to an A4 page across, the
    // two shortest side by side.
    ASSERT_EQ(Texts.size(), 2u);
    ASSERT_EQ(Drawn.size(), Ribs.size());
    std::vector<std::pair<size_t, std::array<double, 4>>> Boxes;
    for (size_t I = 0; I < Drawn.size(); ++I) {
        const TDrawnPart& D = Drawn[I];
        SCOPED_TRACE(I);
        EXPECT_EQ(D.Scale, 2.834645669); // a millimetre of the drawing is a millimetre of the paper
        ASSERT_EQ(D.Paths.size(), 2u);   // the cut line and the outline for reference
        const ribs::TRib& Rib = Ribs[I];
        std::array<double, 4> Box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const auto& [Got, Want] :
             {std::pair{&D.Paths[0], &Rib.Outline.Points}, std::pair{&D.Paths[1], &Rib.Border.Points}}) {
            ASSERT_EQ(Got->size(), Want->size());
            const double Dx = (*Got)[0].x - (*Want)[0].x, Dy = (*Got)[0].y - (*Want)[0].y;
            for (size_t K = 0; K < Got->size(); ++K) {
                EXPECT_NEAR((*Got)[K].x - Dx, (*Want)[K].x, 2e-5);
                EXPECT_NEAR((*Got)[K].y - Dy, (*Want)[K].y, 2e-5);
                Box = {std::min(Box[0], (*Got)[K].x), std::min(Box[1], (*Got)[K].y),
                       std::max(Box[2], (*Got)[K].x), std::max(Box[3], (*Got)[K].y)};
            }
        }
        // Inside the printable area of A4 across: 10 mm margins, 26 mm for the header.
        EXPECT_GE(Box[0], 10);
        EXPECT_GE(Box[1], 10);
        EXPECT_LE(Box[2], 297 - 10);
        EXPECT_LE(Box[3], 210 - 10 - 26);
        for (const auto& [Page, Other] : Boxes)
            if (Page == D.Page) {
                EXPECT_TRUE(Box[2] < Other[0] || Other[2] < Box[0] || Box[3] < Other[1] || Other[3] < Box[1]);
            }
        Boxes.push_back({D.Page, Box});
        EXPECT_NE(
            Texts[D.Page].find("(Profiltiefe " + drawing::ChordText(Rib.Chord, TUnit::Millimetre) + ")"),
            std::string::npos);
    }
    EXPECT_NE(Texts[1].find("(Seite 2 von 2) Tj"), std::string::npos);

    // A root of 600 mm is larger than the page: tiled as its own template, the other rib packed.
    const std::vector<ribs::TRib> Large = ribs::MakeRibs(
        ribs::ReadRibSet(
            Set("root = \"root.dat\"\nhalf_span = 300\nribs = 2\nroot_chord = 600\ntip_chord = 100\n")),
        Notes);
    ribs::SaveRibs(Large, "Rippensatz Test", TFormat::Pdf, Options, PathOf("large.PDF"));
    Texts.clear();
    DrawnParts(testutil::ReadBytes(Dir / "large.PDF"), Texts);
    TDrawingOptions At = Options;
    At.Scale = 1;
    const drawing::TPdfPlan Alone = drawing::PlanPdf(Large[0].Outline, At);
    ASSERT_EQ(static_cast<int64_t>(Texts.size()), Alone.Pages + 1);
    EXPECT_NE(Texts[0].find("Rippe 1 bei 0 mm: Zeile 1, Spalte 1) Tj"), std::string::npos) << Texts[0];
    Options.MaxPages = Alone.Pages;
    EXPECT_THROW(ribs::SaveRibs(Large, "Rippensatz Test", TFormat::Pdf, Options, PathOf("none.PDF")),
                 EPageLimit);
    EXPECT_FALSE(std::filesystem::exists(Dir / "none.PDF"));
}

// A rib's label names what it is made of: a section alone where the rib is that section (both ends of
// one file, the root, the tip), else both with the tip's share, a decimal more where whole percent would
// say 0 or 100 of a true blend; in the language's words and decimal mark.
TEST_F(RibSet, LabelNamesTheBlend) {
    std::vector<std::string> Notes;
    const auto Titles = [&](const std::string& Text) {
        std::vector<std::string> Out;
        for (const ribs::TRib& Rib : ribs::MakeRibs(ribs::ReadRibSet(Set(Text)), Notes))
            Out.push_back(Rib.Title);
        return Out;
    };
    const std::string Root = "NACA 2412 (Velmora test section)";
    const std::string Near = "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\n"
                             "stations = [0, 0.24, 300, 599.76, 600]\nroot_chord = 200\n";
    EXPECT_EQ(Titles(Near), (std::vector<std::string>{
                                Root + " · Rippe 1 bei 0 mm",
                                Root + " → NACA 0012, 0,04 % · Rippe 2 bei 0,2 mm",
                                Root + " → NACA 0012, 50 % · Rippe 3 bei 300 mm",
                                Root + " → NACA 0012, 99,96 % · Rippe 4 bei 599,8 mm",
                                "NACA 0012 · Rippe 5 bei 600 mm",
                            }));
    i18n::SetLanguage(i18n::TLanguage::English);
    const std::vector<std::string> English = Titles(Near);
    i18n::SetLanguage(i18n::TLanguage::German);
    EXPECT_EQ(English[1], Root + " → NACA 0012, 0.04 % · rib 2 at 0.2 mm");
    // One file at both ends: its name alone, whatever the share.
    EXPECT_EQ(Titles("root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\n"),
              (std::vector<std::string>{Root + " · Rippe 1 bei 0 mm", Root + " · Rippe 2 bei 300 mm",
                                        Root + " · Rippe 3 bei 600 mm"}));
}

// A set saved and read again is the same set, to the bit: numbers that decimals cannot hold exactly, a
// pivot and a notch in percent, lists, a section outside the set's folder, names that need escaping.
TEST_F(RibSet, SavedSetReadsBackTheSame) {
    std::filesystem::create_directories(Dir / "sub" / "deeper");
    std::filesystem::copy_file(Dir / "tip.dat", Dir / "sub" / "deeper" / "tip \"\\\t1.dat");
    ribs::TRibSet Equal =
        ribs::ReadRibSet(Set(Example + "[[notch]]\nat = 33.3\nwidth = 6\ndepth = 6\nside = \"top\"\n"));
    ribs::TRibSet Listed = Equal;
    Listed.Root = PathOf("root.dat");
    Listed.Tip = PathOf("sub/deeper/tip \"\\\t1.dat");
    Listed.Unit = TUnit::Inch;
    Listed.Count = 0;
    Listed.RootChord = Listed.TipChord = 0;
    // Awkward numbers within the lengths a set may name (100000 at most; ribs a thousandth of a millimetre
    // apart, chords of a hundredth at least): the shortest text of each reads back as the same double.
    Listed.Stations = {0, 0.001 / 25.4, 0.1 + 0.2, 1.0 / 3, 99999.99999999999};
    Listed.HalfSpan = 99999.99999999999;
    Listed.Chords = {1.0 / 7, 100000, 0.3, 5, 0.01 / 25.4};
    Listed.Washout = -2.0 / 3;
    Listed.Pivot = 0.33;
    Listed.Sweep = -1e-5;
    Listed.Points = 999;
    Listed.SheetingTop = 0.1 + 0.7;
    Listed.Notches = {{0.3, 0.7, 0.3, false, false}, {1.0 / 3, 3, 4, true, true}};
    for (const ribs::TRibSet* Want : {&Equal, &Listed}) {
        ribs::SaveRibSet(*Want, PathOf("sub/saved.toml"));
        const ribs::TRibSet Got = ribs::ReadRibSet(PathOf("sub/saved.toml"));
        EXPECT_EQ(std::filesystem::path(Got.Root), std::filesystem::path(Want->Root).lexically_normal());
        EXPECT_EQ(std::filesystem::path(Got.Tip), std::filesystem::path(Want->Tip).lexically_normal());
        EXPECT_EQ(Got.Unit, Want->Unit);
        EXPECT_EQ(Got.HalfSpan, Want->HalfSpan);
        EXPECT_EQ(Got.Stations, Want->Stations);
        EXPECT_EQ(Got.Chords, Want->Chords);
        EXPECT_EQ(Got.Count, Want->Count);
        EXPECT_EQ(Got.RootChord, Want->RootChord);
        EXPECT_EQ(Got.TipChord, Want->TipChord);
        EXPECT_EQ(Got.Washout, Want->Washout);
        EXPECT_EQ(Got.Pivot, Want->Pivot);
        EXPECT_EQ(Got.Sweep, Want->Sweep);
        EXPECT_EQ(Got.Points, Want->Points);
        EXPECT_EQ(Got.SheetingTop, Want->SheetingTop);
        EXPECT_EQ(Got.SheetingBottom, Want->SheetingBottom);
        ASSERT_EQ(Got.Notches.size(), Want->Notches.size());
        for (size_t I = 0; I < Got.Notches.size(); ++I) {
            EXPECT_EQ(Got.Notches[I].At, Want->Notches[I].At);
            EXPECT_EQ(Got.Notches[I].Width, Want->Notches[I].Width);
            EXPECT_EQ(Got.Notches[I].Depth, Want->Notches[I].Depth);
            EXPECT_EQ(Got.Notches[I].Top, Want->Notches[I].Top);
            EXPECT_EQ(Got.Notches[I].FromNose, Want->Notches[I].FromNose);
        }
    }
    // The paths as written: beside or below the file relative, elsewhere absolute.
    const std::string Text = testutil::ReadBytes(Dir / "sub/saved.toml");
    EXPECT_EQ(Text.rfind("root = \"" + (Dir / "root.dat").lexically_normal().string() +
                             "\"\ntip = \"deeper/tip \\\"\\\\\\u00091.dat\"\n",
                         0),
              0u)
        << Text;
    EXPECT_NE(Text.find("pivot = 33\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("at = 30\n"), std::string::npos) << Text;
}

// The dialogs' entries: a set shown as entries (with either decimal mark) reads back as the same set, and
// a wrong entry is named by its label.
TEST_F(RibSet, EntriesShowAndReadTheSet) {
    const ribs::TRibSet Want = ribs::ReadRibSet(Set(
        Example + "sheeting_top = 1.25\n[[notch]]\nat = 12.5\nwidth = 6.35\ndepth = 3\nside = \"bottom\"\n"));
    for (const char Decimal : {'.', ','}) {
        const ribs::TRibEntries E = ribs::EntriesFromSet(Want, Decimal);
        EXPECT_EQ(E.Texts.at("sheeting_top"), Decimal == ',' ? "1,25" : "1.25");
        EXPECT_EQ(E.Notches.at(0).Width, Decimal == ',' ? "6,35" : "6.35");
        EXPECT_EQ(E.Texts.at("pivot"), "25");
        const ribs::TRibSet Got = ribs::SetFromEntries(E, Dir.string());
        EXPECT_EQ(ribs::RibSetText(Got, Dir.string()), ribs::RibSetText(Want, Dir.string()));
    }
    ribs::TRibEntries E = ribs::EntriesFromSet(Want, ',');
    const struct {
        std::string Entry, Text, Message;
    } Cases[] = {
        {"half_span", "zwei", "Halbspannweite: \"zwei\" ist keine Zahl"},
        {"tip_chord", "-1", "Endtiefe: muss eine Zahl über 0 sein"},
        {"stations", "0 1e9", "Stationen: "},
        {"chords", "200;x", "Tiefen: \"x\" ist keine Zahl (Zahlen durch Leerzeichen oder ; trennen)"},
        {"root", " ", "Wurzelprofil: kein Profil gewählt"},
    };
    for (const auto& C : Cases) {
        ribs::TRibEntries Wrong = E;
        (C.Entry == "root" ? Wrong.Root : ribs::EntryText(Wrong, C.Entry)) = C.Text;
        try {
            ribs::SetFromEntries(Wrong, Dir.string());
            ADD_FAILURE() << C.Text;
        } catch (const EProfileError& Error) {
            EXPECT_EQ(Error.Message().rfind(C.Message, 0), 0u) << Error.Message();
        }
    }
}

// The wing's tables as entries: [balance] and [materials] shown by their rows (a key at its default empty,
// the materials' keys by their table's names), read back as the same file byte for byte, a table ticked off
// left out, a wrong entry named by its label, and a value the rows refuse refused as the file's is.
TEST_F(RibSet, BalanceAndMaterialsEntriesShowAndReadTheSet) {
    const ribs::TRibSet Want = ribs::ReadRibSet(
        Set(Example + "[balance]\nstatic_margin = 12.5\ntail_area = 60000\ntail_arm = 800\ntail_span = 600\n"
                      "[materials]\nbalsa = 120\nribs = \"plywood\"\nspars = \"carbon\"\ncap_width = 5.5\n"));
    const std::string Text = ribs::RibSetText(Want, Dir.string());
    for (const char Decimal : {'.', ','}) {
        ribs::TRibEntries E = ribs::EntriesFromSet(Want, Decimal);
        EXPECT_TRUE(E.BalanceTable.Given);
        EXPECT_TRUE(E.MaterialsTable.Given);
        EXPECT_EQ(E.MaterialsTable.Ribs, 1);
        EXPECT_EQ(E.MaterialsTable.Spars, 1);
        EXPECT_EQ(E.Texts.at("static_margin"), Decimal == ',' ? "12,5" : "12.5");
        EXPECT_EQ(E.Texts.at("tail_efficiency"), "");
        EXPECT_EQ(E.Texts.at("materials_balsa"), "120");
        EXPECT_EQ(E.Texts.at("materials_spruce"), "");
        EXPECT_EQ(E.Texts.at("materials_cap_width"), Decimal == ',' ? "5,5" : "5.5");
        // The entries, not the table carried along, make the set.
        E.Balance.reset();
        E.Materials.reset();
        EXPECT_EQ(ribs::RibSetText(ribs::SetFromEntries(E, Dir.string()), Dir.string()), Text);
    }
    ribs::TRibEntries E = ribs::EntriesFromSet(Want, ',');
    E.Balance.reset();
    E.Materials.reset();
    ribs::EntryText(E, "static_margin") = "15";
    ribs::EntryText(E, "materials_foam") = "33";
    E.MaterialsTable.Spars = 0;
    const ribs::TRibSet Typed = ribs::SetFromEntries(E, Dir.string());
    ASSERT_TRUE(Typed.Balance && Typed.Materials);
    EXPECT_EQ(Typed.Balance->StaticMargin, 15);
    EXPECT_EQ(Typed.Materials->Foam, 33);
    EXPECT_EQ(Typed.Materials->Spars, ribs::TSparWood::Spruce);
    ribs::TRibEntries Off = E;
    Off.BalanceTable.Given = Off.MaterialsTable.Given = false;
    const std::string Without = ribs::RibSetText(ribs::SetFromEntries(Off, Dir.string()), Dir.string());
    EXPECT_EQ(Without.find("[balance]"), std::string::npos) << Without;
    EXPECT_EQ(Without.find("[materials]"), std::string::npos) << Without;
    const struct {
        std::string Entry, Text, Message;
    } Cases[] = {
        {"static_margin", "zehn", "Stabilitätsmaß: \"zehn\" ist keine Zahl"},
        {"static_margin", "60", "Stabilitätsmaß: "},
        {"tail_span", "", "Höhenleitwerk Spannweite: "},
        {"materials_balsa", "-1", "Balsa: "},
        {"materials_cap_width", "0", "Aufleimer Breite: "},
    };
    for (const auto& C : Cases) {
        ribs::TRibEntries Wrong = E;
        ribs::EntryText(Wrong, C.Entry) = C.Text;
        try {
            ribs::SetFromEntries(Wrong, Dir.string());
            ADD_FAILURE() << C.Entry << " = " << C.Text;
        } catch (const EProfileError& Error) {
            EXPECT_EQ(Error.Message().rfind(C.Message, 0), 0u) << Error.Message();
        }
    }
}

// A section typed by name in the dialogs is the file of that name in the set's folder, as the set file
// would have it: the root, the tip and a panel's tip, whatever the program's working folder; with no folder
// given, the current one, and never an error of the file system for a name without a folder.
TEST_F(RibSet, SectionsTypedByNameAreTheFilesInTheSetsFolder) {
    ribs::TRibEntries E = ribs::EntriesFromSet(ribs::ReadRibSet(Set(Example)), ',');
    E.Root = "root.dat";
    E.Tip = " tip.dat ";
    const ribs::TRibSet Got = ribs::SetFromEntries(E, Dir.string());
    EXPECT_EQ(Got.Root, PathOf("root.dat"));
    EXPECT_EQ(Got.Tip, PathOf("tip.dat"));
    EXPECT_EQ(ribs::RibSetText(Got, Dir.string()).rfind("root = \"root.dat\"\ntip = \"tip.dat\"\n", 0), 0u);
    E.Panels.resize(2);
    E.Panels[0].Tip = "tip.dat";
    const ribs::TRibSet Panels = ribs::SetFromEntries(E, Dir.string());
    ASSERT_EQ(Panels.Panels.size(), 2u);
    EXPECT_EQ(Panels.Panels[0].Tip, PathOf("tip.dat"));
    EXPECT_EQ(Panels.Panels[1].Tip, PathOf("tip.dat")); // as at its inner end
    const ribs::TRibSet Here = ribs::SetFromEntries(E, "");
    EXPECT_EQ(Here.Root, "root.dat");
    EXPECT_EQ(Here.Panels[0].Tip, "tip.dat");
    EXPECT_EQ(ribs::SectionFile("/a/b.dat", Dir.string()), "/a/b.dat");
    EXPECT_EQ(ribs::SectionFile("b.dat", ""), "b.dat");
}

// The keys' rows as the reader, the writer and the dialogs take them: a key once in its table; a table's
// keys under a row of the top level; a row written when given says when; a choice has its words and its
// refusal; a count its range; the rules name keys there are.
TEST(SetKeys, EveryRowIsComplete) {
    std::set<std::pair<std::string, std::string>> Seen;
    for (const ribs::TSetKey& Row : ribs::SetKeys()) {
        const std::string Name = std::string(Row.Table) + "." + std::string(Row.Key);
        SCOPED_TRACE(Name);
        EXPECT_TRUE(Seen.emplace(Row.Table, Row.Key).second);
        EXPECT_NE(std::string(Row.Label), "");
        ASSERT_TRUE(Row.Member.Get && Row.Member.Put);
        if (!Row.Table.empty()) {
            const ribs::TSetKey* Table = ribs::FindSetKey("", Row.Table);
            ASSERT_NE(Table, nullptr);
            EXPECT_TRUE(Table->Kind == ribs::TKeyKind::Table || Table->Kind == ribs::TKeyKind::Tables);
        }
        EXPECT_TRUE(Row.Write != ribs::TWriteBack::WhenGiven || Row.Given);
        if (Row.Kind == ribs::TKeyKind::Choice) {
            EXPECT_FALSE(Row.Choices[0].empty() || Row.Choices[1].empty());
            EXPECT_NE(std::string(Row.Refusal), "");
        }
        if (Row.Kind == ribs::TKeyKind::Count) {
            EXPECT_LE(Row.Min, Row.Max);
            EXPECT_NE(std::string(Row.Refusal), "");
        }
        const bool Ranged = Row.Kind == ribs::TKeyKind::Length || Row.Kind == ribs::TKeyKind::Chord ||
                            Row.Kind == ribs::TKeyKind::LengthFrom0 || Row.Kind == ribs::TKeyKind::Percent ||
                            Row.Kind == ribs::TKeyKind::Angle || Row.Kind == ribs::TKeyKind::Number;
        EXPECT_TRUE(!Ranged || *Row.Range);
        EXPECT_TRUE(Row.Kind != ribs::TKeyKind::Percent || Row.Per == 100);
    }
    for (const ribs::TKeyRule& Rule : ribs::KeyRules()) {
        EXPECT_NE(ribs::FindSetKey(Rule.Table, Rule.Key), nullptr) << Rule.Key;
        for (std::string_view Other : Rule.Against)
            EXPECT_TRUE(Other.empty() || ribs::FindSetKey(Rule.Table, Other)) << Other;
    }
    // Every text entry a new set starts with reads as its key's kind.
    ribs::TRibEntries E;
    EXPECT_EQ(E.Texts.size(), ribs::SetTextKeys().size() + ribs::HotwireTextKeys().size());
    EXPECT_EQ(E.Points, 161u);
    EXPECT_EQ(E.Count, 9u);
}

// The [hotwire] table: read with its defaults, written back as read, and no change to the ribs; a wrong
// value names its line and key.
TEST_F(RibSet, HotwireTableIsReadAndKept) {
    const std::string Table =
        "\n[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1.2\nfeed = 300\n";
    const ribs::TRibSet With = ribs::ReadRibSet(Set(Example + Table));
    ASSERT_TRUE(With.Hotwire.has_value());
    const ribs::THotwire& H = *With.Hotwire;
    EXPECT_EQ(H.TowerDistance, 1000);
    EXPECT_EQ(H.BlockLeft, 200);
    EXPECT_EQ(H.Kerf, 1.2);
    EXPECT_EQ(H.TipKerf, 1.2);
    EXPECT_EQ(H.Feed, 300);
    EXPECT_EQ(H.LeadIn, 10);
    EXPECT_EQ(H.HeatOn, "M3");
    EXPECT_EQ(H.HeatOff, "M5");
    EXPECT_EQ(H.HeatDelay, 2);
    EXPECT_EQ(H.Axes, ribs::THotwire::TAxes::XYUV);
    EXPECT_EQ(H.FeedMode, ribs::THotwire::TFeedMode::UnitsPerMinute);
    EXPECT_EQ(H.TravelX, 1000); // a common cutter's, unless the file gives the machine's
    EXPECT_EQ(H.TravelY, 500);
    EXPECT_FALSE(H.TravelGiven);
    const ribs::TRibSet Machine = ribs::ReadRibSet(Set(Example + Table + "travel = [1300.5, 0.1]\n"));
    EXPECT_EQ(Machine.Hotwire->TravelX, 1300.5);
    EXPECT_EQ(Machine.Hotwire->TravelY, 0.1);
    EXPECT_NE(ribs::RibSetText(Machine, Dir.string()).find("\ntravel = [1300.5, 0.1]\n"), std::string::npos);
    // In the dialogs' entry, either decimal mark; two numbers or none.
    ribs::TRibEntries Entries = ribs::EntriesFromSet(Machine, ',');
    EXPECT_EQ(ribs::EntryText(Entries, "travel"), "1300,5 0,1");
    ribs::EntryText(Entries, "travel") = "1300,5; 0,1";
    EXPECT_EQ(ribs::RibSetText(ribs::SetFromEntries(Entries, Dir.string()), Dir.string()),
              ribs::RibSetText(Machine, Dir.string()));
    ribs::EntryText(Entries, "travel") = "1300";
    try {
        ribs::SetFromEntries(Entries, Dir.string());
        ADD_FAILURE();
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(),
                  "Verfahrweg: zwei Zahlen, die erste und die zweite Achse (durch Leerzeichen oder ; "
                  "getrennt)");
    }
    const ribs::TRibSet Back =
        ribs::ParseRibSet(ribs::RibSetText(With, Dir.string()), Dir.string(), "x.toml");
    EXPECT_EQ(ribs::RibSetText(Back, Dir.string()), ribs::RibSetText(With, Dir.string()));
    EXPECT_NE(ribs::RibSetText(With, Dir.string()).find("\n[hotwire]\ntower_distance = 1000\n"),
              std::string::npos);
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> A = ribs::MakeRibs(With, Notes);
    const std::vector<ribs::TRib> B = ribs::MakeRibs(ribs::ReadRibSet(Set(Example)), Notes);
    ASSERT_EQ(A.size(), B.size());
    for (size_t I = 0; I < A.size(); ++I)
        EXPECT_EQ(0, std::memcmp(A[I].Outline.Points.data(), B[I].Outline.Points.data(),
                                 A[I].Outline.Points.size() * sizeof(Tkoordi)));

    // Switching lines as controllers take them, and a lead-in just outside the melt, are read.
    for (const std::string Good : {"heat_on = \"M3 S1000\"\nheat_off = \"m5\"\nlead_in = 0.51\n",
                                   "heat_on = \"M64P0\"\nheat_off = \" M65 P0 \"\n"}) {
        SCOPED_TRACE(Good);
        EXPECT_NO_THROW(ribs::ReadRibSet(
            Set(Example + "\n[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\n" +
                Good)));
    }
    const int TableLine = 11; // the Example's 10 lines and an empty one: "[hotwire]" on line 12
    const struct {
        std::string Change;
        int Line;
        std::string Message;
    } Cases[] = {
        {"tower_distance = 700\nblock_left = 200\nkerf = 1\nfeed = 300\n", TableLine + 3,
         "\"block_left\" + die Länge des Kerns von der ersten zur letzten Rippe (800) reicht über "
         "\"tower_distance\" (700) hinaus"},
        // A switching line is G-code words only: LinuxCNC refuses a file with ")" or "%" in it at load,
        // and a NUL hid the move after it.
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nheat_on = \"M3\\nM5\"\n",
         TableLine + 6, "\"heat_on\" muss eine G-Code-Zeile aus Wörtern"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nheat_off = \"M5)\"\n", TableLine + 6,
         "\"heat_off\" muss eine G-Code-Zeile aus Wörtern"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nheat_on = \"%\"\n", TableLine + 6,
         "\"heat_on\" muss eine G-Code-Zeile aus Wörtern"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nheat_on = \"M3 Säge\"\n",
         TableLine + 6, "\"heat_on\" muss eine G-Code-Zeile aus Wörtern"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nheat_on = \"M3\\u0000G0 X0\"\n",
         TableLine + 6, "\"heat_on\" muss eine G-Code-Zeile aus Wörtern"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nheat_on = \"M\"\n", TableLine + 6,
         "\"heat_on\" muss eine G-Code-Zeile aus Wörtern"},
        // The wire starts outside its own melt.
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\ntip_kerf = 1.6\nfeed = 300\nlead_in = 0.75\n",
         TableLine + 7, "\"lead_in\" (0.75) muss größer als die halbe Schnittfuge (0.8) sein"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nlead_in = 0\n", TableLine + 6,
         "\"lead_in\" (0) muss größer als die halbe Schnittfuge (0.5) sein"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\nwire = 1\n", TableLine + 6,
         "unbekannter Schlüssel \"wire\" in [hotwire]"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\n", TableLine + 1,
         "der Schlüssel \"feed\" fehlt"},
        // The machine's travel: two lengths over 0.
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\ntravel = 1000\n", TableLine + 6,
         "\"travel\" muss eine Liste aus zwei Zahlen über 0 sein"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\ntravel = [1000, 500, 300]\n",
         TableLine + 6, "\"travel\" muss eine Liste aus zwei Zahlen über 0 sein"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\ntravel = [1000, 0]\n", TableLine + 6,
         "\"travel\" muss eine Zahl über 0 sein"},
        {"tower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\ntravel = [1e9, 500]\n",
         TableLine + 6, "\"travel\""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Change);
        try {
            ribs::ReadRibSet(Set(Example + "\n[hotwire]\n" + C.Change));
            ADD_FAILURE();
        } catch (const EProfileError& Error) {
            EXPECT_EQ(Error.FileLine + 1, C.Line);
            EXPECT_EQ(Error.Message().rfind(C.Message, 0), 0u) << Error.Message();
        }
    }
}

TEST_F(RibSet, TrailingEdgeStockEndsTheRibSquare) {
    const std::string Plain =
        "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 4\nroot_chord = 200\n"
        "tip_chord = 120\n";
    for (const std::string Sheeting : {"", "sheeting_top = 1.5\nsheeting_bottom = 1\n"}) {
        SCOPED_TRACE(Sheeting);
        const ribs::TRibSet S = ribs::ReadRibSet(Set(Plain + Sheeting + "te_stock = 12\n"));
        EXPECT_NE(ribs::RibSetText(S, Dir.string()).find("\nte_stock = 12\n"), std::string::npos);
        std::vector<std::string> Notes;
        for (const ribs::TRib& Rib : ribs::MakeRibs(S, Notes)) {
            // The cut line ends at chord - 12, square: its first point the upper corner, its last the lower.
            const std::vector<Tkoordi>& P = Rib.Outline.Points;
            double Back = -INFINITY;
            for (const Tkoordi& Q : P) Back = std::max(Back, Q.x);
            EXPECT_EQ(Back, Rib.Chord - 12) << "rib " << Rib.Number;
            EXPECT_EQ(P.front().x, Rib.Chord - 12);
            EXPECT_EQ(P.back().x, Rib.Chord - 12);
            EXPECT_GT(P.front().y, P.back().y);
            EXPECT_EQ(
                std::count_if(P.begin(), P.end(), [&](const Tkoordi& Q) { return Q.x == Rib.Chord - 12; }),
                2);
            // The outline for reference keeps the whole section.
            double Whole = -INFINITY;
            for (const Tkoordi& Q : Rib.Border.Points) Whole = std::max(Whole, Q.x);
            EXPECT_GT(Whole, Rib.Chord - 0.1);
        }
    }
    // Longer than the chord behind the notches: refused with its line.
    const ribs::TRibSet Long = ribs::ReadRibSet(
        Set(Plain + "te_stock = 100\n[[notch]]\nat = 25\nwidth = 6\ndepth = 6\nside = \"top\"\n"));
    std::vector<std::string> Notes;
    try {
        ribs::MakeRibs(Long, Notes);
        ADD_FAILURE() << "made";
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(),
                  "Rippe 4: \"te_stock\" (100) ist länger als die Tiefe (120) hinter den Ausschnitten "
                  "(bis 33 von der Nase): eine kürzere Endleiste");
        EXPECT_EQ(E.FileLine + 1, 7);
    }
}

// Where the sheetings above and below meet in front of the trailing-edge stock, the rib ends there, short of
// the stock: the notes say by how much, and nothing is said where the rib reaches the stock.
TEST_F(RibSet, ARibEndingShortOfTheTrailingEdgeStockIsNoted) {
    const std::string Plain = "root = \"root.dat\"\nhalf_span = 300\nribs = 3\nroot_chord = 150\n"
                              "sheeting_top = 1.5\nsheeting_bottom = 1.5\n";
    // The sheetings meet some 140 mm from the nose: 2 mm of stock leaves a gap, 12 mm cuts the rib square.
    for (const auto& [Stock, Short] : {std::pair{2, true}, std::pair{12, false}}) {
        SCOPED_TRACE(Stock);
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(
            ribs::ReadRibSet(Set(Plain + "te_stock = " + std::to_string(Stock) + "\n")), Notes);
        double Back = -INFINITY;
        for (const Tkoordi& Q : Ribs.front().Outline.Points) Back = std::max(Back, Q.x);
        std::string Said;
        for (const std::string& Note : Notes)
            if (Note.find("te_stock") != std::string::npos) Said = Note;
        if (Short) {
            ASSERT_LT(Back, 150 - Stock - 1);
            // The gap, as the notes round it, from the rib's own outline.
            const std::string Gap = shape::ShownNumber(150 - Stock - Back, 2) + " mm";
            EXPECT_EQ(Said, "3 Rippen (Rippe 1 bis 3): die Beplankungen treffen sich bis zu " + Gap +
                                " vor der Endleiste (\"te_stock\"); dort enden die Rippen");
        } else {
            EXPECT_EQ(Back, 150 - Stock);
            EXPECT_EQ(Said, "");
        }
    }
}

// Numbers that read but ask for nonsense are refused with their key and line: a switching line that stops
// the program, dihedrals that fold the wing beyond upright, lengths the drawings cannot hold.
TEST_F(RibSet, NonsenseIsRefusedWithItsKeyAndLine) {
    const std::string Head = "root = \"root.dat\"\nroot_chord = 200\n";
    const std::string Hotwire =
        Example + "\n[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1\nfeed = 300\n";
    const int HotwireLine = 17; // the first key after feed
    std::string Folded = Head;
    for (int I = 0; I < 20; ++I)
        Folded += "[[panel]]\nspan = 100\nribs = 2\ndihedral = 90\nbreak_rib = \"square\"\n";
    const std::string Stops =
        "hält das Programm an oder beendet es, der Draht schnitte nichts mehr: nur Wörter, "
        "die den Draht schalten (\"M3\", \"M5\", \"M64 P0\")";
    const std::string Drawable = "kürzer als 0,001 mm hält keine Zeichnung";
    const std::string Cuttable = "eine Rippe kürzer als 0,01 mm schneidet keine Maschine";
    const struct {
        std::string Text;
        int Line;
        std::string Message;
    } Cases[] = {
        {Hotwire + "heat_on = \"M2\"\n", HotwireLine, "\"heat_on\": \"M2\" " + Stops},
        {Hotwire + "heat_off = \"M5 M30\"\n", HotwireLine, "\"heat_off\": \"M30\" " + Stops},
        {Hotwire + "heat_on = \"M3\"\nheat_off = \"m 0\"\n", HotwireLine + 1,
         "\"heat_off\": \"m 0\" " + Stops},
        {Hotwire + "heat_on = \"M01\"\n", HotwireLine, "\"heat_on\": \"M01\" " + Stops},
        {Hotwire + "heat_on = \"M3 S1000 M60\"\n", HotwireLine, "\"heat_on\": \"M60\" " + Stops},
        {Hotwire + "heat_on = \"M2.0\"\n", HotwireLine, "\"heat_on\": \"M2.0\" " + Stops},
        {Hotwire + "heat_off = \"M99\"\n", HotwireLine, "\"heat_off\": \"M99\" " + Stops},
        {Hotwire + "heat_off = \"M+30\"\n", HotwireLine, "\"heat_off\": \"M+30\" " + Stops},
        // 20 panels of 90 degrees each would wind 1,800 degrees: the second already hangs below the board.
        {Folded, 11,
         "Abschnitt 2: die V-Form wüchse bis hier auf 180 Grad gegen das Brett, höchstens 90 gehen (ein "
         "senkrechter Abschnitt)"},
        {Head +
             "[[panel]]\nspan = 100\nribs = 2\ndihedral = -10\n[[panel]]\nspan = 100\nribs = 2\ndihedral = "
             "50\n[[panel]]\nspan = 100\nribs = 2\ndihedral = 60\n",
         14,
         "Abschnitt 3: die V-Form wüchse bis hier auf 100 Grad gegen das Brett, höchstens 90 gehen (ein "
         "senkrechter Abschnitt)"},
        {Head +
             "[[panel]]\nspan = 100\nribs = 2\ndihedral = -60\n[[panel]]\nspan = 100\nribs = 2\ndihedral = "
             "-31\n",
         10,
         "Abschnitt 2: die V-Form wüchse bis hier auf -91 Grad gegen das Brett, höchstens 90 gehen (ein "
         "senkrechter Abschnitt)"},
        // Chords a machine cannot cut, lengths the drawings' decimals cannot hold.
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\ntip_chord = 1e-300\n", 5,
         "\"tip_chord\" muss mindestens 0.01 sein: " + Cuttable},
        {"root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\ntip_chord = 0.009\nsheeting_top "
         "= 1\n",
         5, "\"tip_chord\" muss mindestens 0.01 sein: " + Cuttable},
        {"root = \"root.dat\"\nunit = \"in\"\nhalf_span = 20\nribs = 3\nroot_chord = 0.0003\n", 5,
         "\"root_chord\" muss mindestens 0.000394 sein: " + Cuttable},
        {"root = \"root.dat\"\nhalf_span = 600\nstations = [0, 600]\nchords = [200, 1e-9]\n", 4,
         "\"chords\" muss mindestens 0.01 sein: " + Cuttable},
        {Head + "[[panel]]\nspan = 300\nribs = 4\ntip_chord = 0.005\n", 6,
         "\"tip_chord\" muss mindestens 0.01 sein: " + Cuttable},
        {Head + "[[panel]]\nspan = 5e-324\nribs = 2\n", 4,
         "\"span\" muss mindestens 0.001 sein: " + Drawable},
        {"root = \"root.dat\"\nunit = \"in\"\nroot_chord = 8\n[[panel]]\nspan = 0.00003\nribs = 2\n", 5,
         "\"span\" muss mindestens 0.0000394 sein: " + Drawable},
        {"root = \"root.dat\"\nhalf_span = 1e-4\nribs = 2\nroot_chord = 200\n", 2,
         "\"half_span\" muss mindestens 0.001 sein: " + Drawable},
        {Head + "[[panel]]\nspan = 0.002\nribs = 4\n", 3,
         "Abschnitt 1: zwei Rippen fallen auf eine Stelle (der Abschnitt ist zu kurz für seine Rippen)"},
        {"root = \"root.dat\"\nhalf_span = 1\nribs = 10000\nroot_chord = 200\n", 3,
         "\"ribs\": die Rippen 1 und 2 lägen näher als 0,001 mm beieinander, an einer Stelle der Zeichnung"},
        {"root = \"root.dat\"\nhalf_span = 600\nstations = [0, 300, 300.0001, 600]\nroot_chord = 200\n", 3,
         "\"stations\": die Rippen 2 und 3 lägen näher als 0,001 mm beieinander, an einer Stelle der "
         "Zeichnung"},
        {Example + "[[notch]]\nat = 25\nwidth = 1e-9\ndepth = 3\nside = \"top\"\n", 13,
         "\"width\" muss mindestens 0.001 sein: " + Drawable},
        {Hotwire + "travel = [1e-9, 500]\n", HotwireLine,
         "\"travel\" muss mindestens 0.001 sein: " + Drawable},
        {Example + "[tabs]\nat = [50]\nwidth = 3\nclearance = 1e-7\n", 14,
         "\"clearance\" muss mindestens 0.001 sein: " + Drawable},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        try {
            ribs::ReadRibSet(Set(C.Text));
            ADD_FAILURE() << "read";
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), C.Message);
            EXPECT_EQ(E.FileLine + 1, C.Line) << E.Message();
        }
    }
    // What lies just within the bounds reads: words that switch, an upright winglet, the shortest lengths.
    for (const std::string& Good :
         {Hotwire + "heat_on = \"M3 S2\"\nheat_off = \"M5 M20 M300 P30\"\n",
          Head +
              "[[panel]]\nspan = 100\nribs = 2\ndihedral = 45\n[[panel]]\nspan = 100\nribs = 2\ndihedral = "
              "45\nbreak_rib = \"square\"\n[[panel]]\nspan = 100\nribs = 2\ndihedral = -90\n",
          std::string("root = \"root.dat\"\nhalf_span = 0.002\nribs = 3\nroot_chord = 0.01\n"),
          Head + "[[panel]]\nspan = 0.001\nribs = 2\n"}) {
        SCOPED_TRACE(Good);
        EXPECT_NO_THROW(ribs::ReadRibSet(Set(Good)));
    }
}

namespace {

// The sets the tests read and the dialogs typed (tests/data/ribsets/setNNN.toml), each with the file it is
// written back as (.written) and the file its entries give, shown and read back (.entries: the text, or
// "error: " and the message).
std::vector<std::filesystem::path> SetCorpus() {
    std::vector<std::filesystem::path> Files;
    for (const auto& Entry : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/tests/data/ribsets"))
        if (Entry.path().extension() == ".toml") Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    return Files;
}

std::string FileBytes(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// What the corpus compares: the set written back, and its entries' set written.
std::pair<std::string, std::string> WrittenAndEntries(const std::filesystem::path& File) {
    const std::string Folder = "/work/velmora-sets";
    const ribs::TRibSet Set = ribs::ParseRibSet(FileBytes(File), Folder, File.filename().string());
    std::string Entries;
    try {
        Entries = ribs::RibSetText(ribs::SetFromEntries(ribs::EntriesFromSet(Set, ','), Folder), Folder);
    } catch (const EProfileError& Error) {
        Entries = "error: " + Error.Message() + "\n";
    }
    return {ribs::RibSetText(Set, Folder), Entries};
}

} // namespace

// Every set of the corpus is written back, and its entries give a set written, to the bytes they had.
TEST(SetCorpus, WrittenAsBefore) {
    const std::vector<std::filesystem::path> Files = SetCorpus();
    ASSERT_GE(Files.size(), 150u);
    for (const std::filesystem::path& File : Files) {
        SCOPED_TRACE(File.filename().string());
        const auto [Written, Entries] = WrittenAndEntries(File);
        std::filesystem::path Expected = File;
        EXPECT_EQ(Written, FileBytes(Expected.replace_extension(".written")));
        EXPECT_EQ(Entries, FileBytes(Expected.replace_extension(".entries")));
    }
}

// The dialogs' fields: every key of the set and of its tables written in one piece has one field, in its
// row's group; a group is a table of the set where the table's row is titled as the group; a key's
// "…_bottom…" partner stands right after its "…_top…".
TEST(SetFields, EveryKeyOnceInItsGroup) {
    const std::vector<ribs::TSetGroup> Groups = ribs::SetFieldGroups();
    ASSERT_FALSE(Groups.empty());
    EXPECT_STREQ(Groups.front().Title, ""); // the set's own fields above the groups
    std::multiset<std::string> Shown;
    for (const ribs::TSetGroup& Group : Groups) {
        for (const ribs::TSetField& Field : Group.Fields) {
            Shown.insert(Field.Name);
            EXPECT_STREQ(Field.Row->Group, Group.Title) << Field.Name;
            EXPECT_EQ(Field.Name, ribs::EntryName(*Field.Row));
        }
        for (size_t I = 0; I < Group.Fields.size(); ++I)
            if (const size_t At = Group.Fields[I].Name.find("top"); At != std::string::npos) {
                std::string Bottom = Group.Fields[I].Name;
                Bottom.replace(At, 3, "bottom");
                const bool Has = std::any_of(Group.Fields.begin(), Group.Fields.end(),
                                             [&](const ribs::TSetField& F) { return F.Name == Bottom; });
                if (Has) {
                    ASSERT_LT(I + 1, Group.Fields.size());
                    EXPECT_EQ(Group.Fields[I + 1].Name, Bottom);
                }
            }
    }
    for (const ribs::TSetKey& Row : ribs::SetKeys()) {
        const bool Field = Row.Kind != ribs::TKeyKind::Table && Row.Kind != ribs::TKeyKind::Tables &&
                           Row.Table != ribs::settables::Panel && Row.Table != ribs::settables::Notch;
        if (Field) {
            EXPECT_EQ(Shown.count(ribs::EntryName(Row)), 1u) << ribs::EntryName(Row);
        }
    }
    EXPECT_EQ(Shown.size(), std::set<std::string>(Shown.begin(), Shown.end()).size());
    std::vector<std::string_view> Tables;
    for (const ribs::TSetGroup& Group : Groups)
        if (!Group.Table.empty()) Tables.push_back(Group.Table);
    EXPECT_EQ(Tables, (std::vector<std::string_view>{ribs::settables::Holes, ribs::settables::Tabs,
                                                     ribs::settables::Hotwire, ribs::settables::Sheet,
                                                     ribs::settables::Balance, ribs::settables::Materials}));
}
