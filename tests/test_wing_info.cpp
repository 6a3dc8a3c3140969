// velmora-convert --ribs SET --info [--json] run as a user runs it: the wing's numbers as text in German and
// as one JSON object whose numbers are the core's to the bit, and what it refuses.
#include "materials.h"
#include "numbers.h"
#include "ribset.h"
#include "testutil.h"
#include "wingnumbers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <regex>

using testutil::ReadBytes;
using testutil::TempDirTest;
using testutil::TRun;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

class WingInfo : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "root.dat");
        WriteBytes(Dir / "wing.toml", Wing);
    }
    TRun Run(const std::vector<std::string>& Args) {
        return testutil::RunConverter(Dir, Args, "> .out 2> .err < /dev/null", "LC_ALL=C.UTF-8 LANGUAGE=de");
    }
    static constexpr const char* Wing = R"(root = "root.dat"
root_chord = 200
rib_thickness = 3
sheeting_top = 1.5
sheeting_top_to = 30
cap_top = 1.5
[[notch]]
at = 25
width = 6
depth = 6
side = "top"
[[panel]]
span = 300
ribs = 7
[[panel]]
span = 400
tip_chord = 120
chord_law = "elliptic"
sweep = 30
dihedral = 6
ribs = 9
)";
};

// The number after "Key": in Json (the first such key at or after From).
double Number(const std::string& Json, const std::string& Key, size_t From = 0) {
    const size_t At = Json.find("\"" + Key + "\": ", From);
    if (At == std::string::npos) throw std::runtime_error("no " + Key);
    return std::strtod(Json.c_str() + At + Key.size() + 4, nullptr);
}

} // namespace

TEST_F(WingInfo, JsonIsOneObjectWithTheCoresNumbers) {
    const TRun R = Run({"--ribs", "wing.toml", "--info", "--json"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    // One object on one line, its braces and brackets balanced.
    ASSERT_EQ(R.Out.front(), '{');
    ASSERT_EQ(R.Out.substr(R.Out.size() - 2), "}\n");
    int Depth = 0;
    for (size_t I = 0; I + 1 < R.Out.size(); ++I) {
        Depth += R.Out[I] == '{' || R.Out[I] == '[' ? 1 : R.Out[I] == '}' || R.Out[I] == ']' ? -1 : 0;
        ASSERT_TRUE(Depth > 0 || I + 2 == R.Out.size()) << "closed before the end at " << I;
    }
    const ribs::TRibSet Set = ribs::ReadRibSet((Dir / "wing.toml").string());
    const wing::TPlanformNumbers N = wing::PlanformNumbers(Set);
    const wing::TBalance B = wing::Balance(N, {});
    const size_t Mac = R.Out.find("\"mac\": {");
    ASSERT_NE(Mac, std::string::npos);
    // The shortest text that reads back as the same double: the numbers to the bit.
    EXPECT_EQ(Number(R.Out, "area"), N.Area);
    EXPECT_EQ(Number(R.Out, "span"), N.Span);
    EXPECT_EQ(Number(R.Out, "aspect_ratio"), N.AspectRatio);
    EXPECT_EQ(Number(R.Out, "length", Mac), N.Mac);
    EXPECT_EQ(Number(R.Out, "station", Mac), N.MacStation);
    EXPECT_EQ(Number(R.Out, "leading_edge", Mac), N.MacLeadingEdge);
    EXPECT_EQ(Number(R.Out, "neutral_point"), B.NeutralPoint);
    EXPECT_EQ(Number(R.Out, "balance_point"), B.BalancePoint);
    EXPECT_EQ(Number(R.Out, "static_margin"), 10);
    EXPECT_NE(R.Out.find("\"assumptions\": [\"the wing alone: its neutral point at a quarter of the MAC\"]"),
              std::string::npos);
    EXPECT_NE(R.Out.find("\"estimate\": \"for the first flight\""), std::string::npos);
    // The materials as drawn: the spar's length through both panels, from the ribs' drawings.
    std::vector<std::string> Notes;
    const wing::TMaterials M =
        wing::Materials(Set, ribs::MakeRibs(Set, Notes, ribs::TMake::Drawings), ribs::TMaterialKeys{});
    EXPECT_EQ(Number(R.Out, "weight_half"), M.Weight);
    ASSERT_EQ(M.Spars.size(), 1u);
    char Spar[32];
    EXPECT_NE(R.Out.find("\"spars\": [" + std::string(Spar, WriteShortest(Spar, M.Spars[0])) + "]"),
              std::string::npos);
    // The notes of the sections go to standard error, as for every set.
    EXPECT_NE(R.Err.find("Hinweis: root: auf 161 Punkte verteilt"), std::string::npos);
}

TEST_F(WingInfo, TextSaysWhatItAssumes) {
    const TRun R = Run({"--ribs", "wing.toml", "--info"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    for (const char* Line :
         {"Fläche 26,00 dm² (Halbflügel 13,00 dm²), von oben gesehen\n",
          "Spannweite 1395,6 mm, Streckung 7,49, Zuspitzung 0,600\n",
          "Mittlere aerodynamische Tiefe (MAC) 188,6 mm bei 330,2 mm von der Wurzel (auf dem Bauplan 330,4 "
          "mm), "
          "ihre Vorderkante 7,5 mm hinter der Nase der Wurzelrippe\n",
          "Pfeilung der Vorderkante: Abschnitt 1 0,00°; Abschnitt 2 4,31°\n",
          "Neutralpunkt 54,7 mm hinter der Nase der Wurzelrippe: ein Viertel der MAC, die übliche Regel für "
          "einen "
          "Flügel allein\n",
          "Schwerpunkt 35,8 mm hinter der Nase der Wurzelrippe, 10,0 % der MAC vor dem Neutralpunkt: eine "
          "Schätzung für den Erstflug\n"})
        EXPECT_NE(R.Out.find(Line), std::string::npos) << Line << "\nin\n" << R.Out;
    EXPECT_TRUE(std::regex_search(R.Out, std::regex("\nHolme: 700,4 mm, [0-9]+,[0-9] g\n"))) << R.Out;
    EXPECT_TRUE(std::regex_search(
        R.Out, std::regex("\nGewicht [0-9,]+ g je Halbflügel, [0-9,]+ g der ganze Flügel\n$")))
        << R.Out;
}

TEST_F(WingInfo, RefusesWhatItCannotDo) {
    // Nothing is written with --info: no target, no output.
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"--ribs", "wing.toml", "--info", "--to", "svg", "-o", "x"},
          {"--ribs", "wing.toml", "--info", "-d", "."},
          {"--ribs", "wing.toml", "--info", "--plan"}}) {
        const TRun R = Run(Args);
        EXPECT_EQ(R.Status, 2);
        EXPECT_NE(R.Err.find("\"--ribs\" mit \"--info\" gibt die Zahlen des Flügels aus und schreibt nichts"),
                  std::string::npos)
            << R.Err;
        EXPECT_TRUE(R.Out.empty());
    }
    // A set in error: its line and key, status 1, nothing on standard output.
    WriteBytes(Dir / "bad.toml", "root = \"root.dat\"\nroot_chord = -5\n[[panel]]\nspan = 300\nribs = 3\n");
    const TRun Bad = Run({"--ribs", "bad.toml", "--info", "--json"});
    EXPECT_EQ(Bad.Status, 1);
    EXPECT_NE(Bad.Err.find("bad.toml:2: "), std::string::npos) << Bad.Err;
    EXPECT_NE(Bad.Err.find("root_chord"), std::string::npos) << Bad.Err;
    EXPECT_TRUE(Bad.Out.empty());
}

// A set whose ribs cannot be drawn (a spar from the nose that cuts the small tip ribs in two) still has its
// numbers, as its plan does: the materials say why they are missing.
TEST_F(WingInfo, NumbersWithoutMaterialsWhereTheRibsCannotBeDrawn) {
    WriteBytes(Dir / "small.toml",
               "root = \"root.dat\"\nroot_chord = 80\n[[notch]]\nfrom_nose = 50\nwidth = 6\n"
               "depth = 6\nside = \"top\"\n[[panel]]\nspan = 100\nribs = 3\n[[panel]]\nspan = "
               "150\ntip_chord = 50\nribs = 4\n");
    const TRun Text = Run({"--ribs", "small.toml", "--info"});
    ASSERT_EQ(Text.Status, 0) << Text.Err;
    EXPECT_NE(Text.Out.find("Schwerpunkt "), std::string::npos) << Text.Out;
    EXPECT_TRUE(
        std::regex_search(Text.Out, std::regex("\nWerkstoffe nicht berechnet, die Rippen ließen sich nicht "
                                               "zeichnen: Rippe [0-9]+: Ausschnitt 1 [^\n]*\n$")))
        << Text.Out;
    const TRun Json = Run({"--ribs", "small.toml", "--info", "--json"});
    ASSERT_EQ(Json.Status, 0) << Json.Err;
    EXPECT_NE(Json.Out.find("\"materials\": {\"error\": \"Rippe "), std::string::npos) << Json.Out;
    // The plan is written as before, its table saying the same.
    const TRun Plan = Run({"--ribs", "small.toml", "--plan", "--to", "svg", "-o", "plan"});
    ASSERT_EQ(Plan.Status, 0) << Plan.Err;
    EXPECT_NE(ReadBytes(Dir / "plan.SVG").find("Werkstoffe nicht berechnet"), std::string::npos);
}
