// velmora-convert --ribs SET --nest: the ribs nested onto the set's sheets, one file a sheet or all in one,
// the core's bytes; its usage errors and the refusal of a rib larger than the sheet, with the set's line.
#include "nest.h"
#include "ribparts.h"
#include "ribset.h"
#include "sheets.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <tuple>

using testutil::ReadBytes;
using testutil::RunConverter;
using testutil::TRun;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

class CliNest : public testutil::RibSectionsTest {
protected:
    TRun Run(const std::vector<std::string>& Args) { return RunConverter(Dir, Args); }
    void Set(const std::string& Sheet) {
        WriteBytes(
            Dir / "set.toml",
            "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 10\nroot_chord = 240\n"
            "tip_chord = 150\nwashout = 2\n[holes]\nfrom = 15\nto = 75\nweb = 3\nmin_size = 4\n[sheet]\n" +
                Sheet);
    }
};

// Each sheet a file (sheet1, sheet2, …) or all in one, in each format, the bytes the core writes for the
// set; the notes give each sheet's parts and cover.
TEST_F(CliNest, WritesTheCoresSheets) {
    Set("size = [75, 600]\ngap = 2\ncopies = 2\n");
    const ribs::TRibSet RibSet = ribs::ReadRibSet(PathOf("set.toml"));
    std::vector<std::string> Notes;
    const nest::TNestedSet Nested = nest::NestRibSet(RibSet, ribs::MakeRibs(RibSet, Notes));
    ASSERT_GE(Nested.Layout.Sheets, 2u);
    fs::create_directories(Dir / "core");
    for (const auto& [Format, Name, Extension] :
         {std::tuple{TFormat::Dxf, "dxf", ".DXF"}, std::tuple{TFormat::Svg, "svg", ".SVG"},
          std::tuple{TFormat::Pdf, "pdf", ".PDF"}}) {
        SCOPED_TRACE(Name);
        fs::create_directories(Dir / Name);
        const TRun R = Run({"--ribs", "set.toml", "--nest", "--to", Name, "-d", Name});
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_NE(R.Err.find("set.toml: Hinweis: Platte 1: Rippe 1, Rippe 1 (2)"), std::string::npos)
            << R.Err;
        EXPECT_NE(R.Err.find(" Platten, im Mittel "), std::string::npos) << R.Err;
        for (size_t S = 0; S < Nested.Layout.Sheets; ++S) {
            const std::string File = nest::SheetName(S, Nested.Layout.Sheets) + Extension;
            const std::string Core = nest::SaveSheets(Nested.Parts, Nested.Sheet, Nested.Layout, S, Format,
                                                      "Platten set", {}, PathOf("core/" + File));
            EXPECT_TRUE(ReadBytes(Dir / Name / File) == ReadBytes(Core)) << File;
        }
        EXPECT_FALSE(fs::exists(Dir / Name /
                                (nest::SheetName(Nested.Layout.Sheets, Nested.Layout.Sheets) + Extension)));
        const TRun All =
            Run({"--ribs", "set.toml", "--nest", "--to", Name, "-o", std::string("all") + Extension});
        EXPECT_EQ(All.Status, 0) << All.Err;
        const std::string Core =
            nest::SaveSheets(Nested.Parts, Nested.Sheet, Nested.Layout, static_cast<size_t>(-1), Format,
                             "Platten set", {}, PathOf(std::string("core/all") + Extension));
        EXPECT_TRUE(ReadBytes(Dir / (std::string("all") + Extension)) == ReadBytes(Core));
    }
}

// A rib longer than the sheet is refused before anything is written, at the line of [sheet]; --nest
// without a set, or with a plan, a core or a coordinate format, is a usage error.
TEST_F(CliNest, RefusalsAndUsage) {
    Set("size = [75, 200]\ngap = 2\n");
    const TRun R = Run({"--ribs", "set.toml", "--nest", "--to", "dxf", "-o", "all.dxf"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find("set.toml:13: Rippe 1 ist 44,"), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find(" mm zu lang für die Platte (75 mm × 200 mm, 2 mm Abstand)"), std::string::npos)
        << R.Err;
    EXPECT_FALSE(fs::exists(Dir / "all.dxf"));
    WriteBytes(Dir / "plain.toml", "root = \"root.dat\"\nhalf_span = 300\nribs = 3\nroot_chord = 180\n");
    const TRun Plain = Run({"--ribs", "plain.toml", "--nest", "--to", "svg", "-o", "all.svg"});
    EXPECT_EQ(Plain.Status, 1);
    EXPECT_NE(Plain.Err.find("der Rippensatz hat keine Tabelle [sheet]: Plattengröße und Abstand fehlen"),
              std::string::npos)
        << Plain.Err;
    struct TCase {
        std::vector<std::string> Args;
        const char* Message;
    };
    const std::string Nest =
        "\"--nest\" schreibt die Platten als svg, dxf (R2000) oder pdf: --to svg, dxf oder pdf "
        "(ohne --plan und DXF-Elemente)";
    const std::vector<TCase> Cases{
        {{"--nest", "--to", "dxf", "-o", "x.dxf", "root.dat"},
         "\"--nest\" gilt nur mit \"--ribs\": die Rippen eines Rippensatzes auf seinen Platten"},
        {{"--ribs", "set.toml", "--nest", "--to", "selig", "-d", "."}, Nest.c_str()},
        {{"--ribs", "set.toml", "--nest", "--plan", "--to", "dxf", "-o", "x"}, Nest.c_str()},
        {{"--ribs", "set.toml", "--nest", "--to", "dxf", "--spline", "-o", "x"}, Nest.c_str()},
    };
    for (const TCase& Case : Cases) {
        const TRun U = Run(Case.Args);
        EXPECT_EQ(U.Status, 2) << Case.Message;
        EXPECT_EQ(U.Err,
                  std::string("velmora-convert: ") + Case.Message + "\nHilfe mit: velmora-convert --help\n");
    }
}

} // namespace
