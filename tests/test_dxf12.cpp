// DXF export: the worked example in both modes, line counts, empty and one-point profiles, and the
// user's separator left alone.
#include "numbers.h"
#include "profile_unit.h"
#include "testutil.h"

using testutil::ReadBytes;
namespace fs = std::filesystem;

namespace {

// The last entry gets a CR LF too, so the expected text ends with a line end just as an exported
// file must.
std::string Join(const std::vector<std::string>& Lines) {
    std::string Out;
    for (const auto& L : Lines) Out += L + "\r\n";
    return Out;
}

// Guard is an optional because it needs the test's parameter: SetUp builds it, and TearDown ends
// it before the folder is removed. The profile starts with y values of opposite sign around a
// point at the origin.
class Dxf : public testing::TestWithParam<testutil::TSeparators> {
protected:
    void SetUp() override {
        Dir = testutil::MakeTempDir();
        Guard.emplace(GetParam());
        P.Points = {{1, 0.0012, 0}, {0, 0, 0}, {1, -0.0012, 0}};
    }
    void TearDown() override {
        Guard.reset();
        fs::remove_all(Dir);
    }
    // Shifts by 10, -5 and 2.5 and scales by 200, so the point (1, 0.0012) becomes 1 * 200 + 10 =
    // 210 and 0.0012 * 200 - 5 = -4.76. The file is read under the name SaveDXF reports, because
    // "wing" alone is not the name on disk.
    std::string Export(bool Polyline, const std::string& Name = "wing") {
        std::string Saved;
        P.SaveDXF((Dir / Name).string(), Polyline, 10, -5, 2.5, 200, Saved);
        return ReadBytes(Saved);
    }
    fs::path Dir;
    std::optional<testutil::LocaleGuard> Guard;
    TProf P;
};

// The lambda names the runs after the separators. Test names may hold only letters, digits and
// underscores, so a new parameter set needs such a Name.
INSTANTIATE_TEST_SUITE_P(Separators, Dxf, testing::Values(testutil::English, testutil::German),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Three points give two segments. The middle point appears twice, as the end of the first LINE
// (11, 21, 31) and the start of the second (10, 20, 30).
TEST_P(Dxf, LineSegmentsWorkedExample) {
    EXPECT_EQ(Export(false), Join({"0",  "SECTION",   "2",  "ENTITIES", "0",  "LINE",    "8",  "0",
                                   "10", "210.00000", "20", "-4.76000", "30", "2.50000", "11", "10.00000",
                                   "21", "-5.00000",  "31", "2.50000",  "0",  "LINE",    "8",  "0",
                                   "10", "10.00000",  "20", "-5.00000", "30", "2.50000", "11", "210.00000",
                                   "21", "-5.24000",  "31", "2.50000",  "0",  "ENDSEC",  "0",  "EOF"}));
    // The user's separator is in force again afterwards.
    EXPECT_EQ(LocaleDecimalSeparator(), GetParam().Decimal);
}

// Here a point is written once, as a VERTEX. The POLYLINE entry's own coordinates are plain zeros
// with two decimals, untouched by shift and scale.
TEST_P(Dxf, PolylineWorkedExample) {
    EXPECT_EQ(Export(true),
              Join({"0",  "SECTION", "2",  "ENTITIES",  "0",  "POLYLINE", "8",  "0",         "66", "1",
                    "10", "0.00",    "20", "0.00",      "30", "0.00",     "70", "9",         "0",  "VERTEX",
                    "8",  "0",       "10", "210.00000", "20", "-4.76000", "30", "2.50000",   "70", "32",
                    "0",  "VERTEX",  "8",  "0",         "10", "10.00000", "20", "-5.00000",  "30", "2.50000",
                    "70", "32",      "0",  "VERTEX",    "8",  "0",        "10", "210.00000", "20", "-5.24000",
                    "30", "2.50000", "70", "32",        "0",  "SEQEND",   "0",  "ENDSEC",    "0",  "EOF"}));
}

// Counts CR LF pairs. Stepping by 2 moves past the pair just found; text after the last pair would
// not count.
size_t LineCount(const std::string& Bytes) {
    size_t N = 0;
    for (size_t Pos = 0; (Pos = Bytes.find("\r\n", Pos)) != std::string::npos; Pos += 2) ++N;
    return N;
}

TEST_P(Dxf, LineCounts) {
    for (size_t Count : {0u, 1u, 2u, 7u}) {
        SCOPED_TRACE(Count);
        P.Points.assign(Count, Tkoordi{0.5, 0.25, 0});
        // The frame is 8 lines and a LINE is 8 code and value pairs, so 7 points give 8 + 16 * 6 =
        // 104. No points needs its own case: Count is unsigned, and Count - 1 would wrap.
        const size_t Lines = Count >= 2 ? 8 + 16 * (Count - 1) : 8;
        EXPECT_EQ(LineCount(Export(false)), Lines);
        // 24 lines are the frame's 8, the POLYLINE entry's 14 and SEQEND's 2; a VERTEX adds 6
        // pairs.
        EXPECT_EQ(LineCount(Export(true)), 24 + 12 * Count);
    }
    P.Points.clear();
    EXPECT_EQ(Export(false), Join({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
}

TEST_P(Dxf, UnitScaleWritesTheProfileItself) {
    // The first value rounds up to 0.12346. The second is negative but rounds to zero, and must be
    // written without a minus sign.
    P.Points = {{0.123456, -0.0000049, 0}};
    std::string Saved;
    P.SaveDXF((Dir / "one.dxf").string(), true, 0, 0, 0, 1, Saved);
    const std::string Bytes = ReadBytes(Saved);
    EXPECT_NE(Bytes.find("10\r\n0.12346\r\n20\r\n0.00000\r\n30\r\n0.00000\r\n"), std::string::npos);
}

// An extension that matches in another case stays as typed; a different one is replaced.
TEST_P(Dxf, ForcedExtension) {
    struct Case {
        const char* Chosen;
        const char* Written;
    } Cases[] = {{"wing", "wing.DXF"}, {"w2.dxf", "w2.dxf"}, {"w3.txt", "w3.DXF"}};
    for (const auto& C : Cases) {
        std::string Saved;
        P.SaveDXF((Dir / C.Chosen).string(), false, 0, 0, 0, 1, Saved);
        EXPECT_EQ(Saved, (Dir / C.Written).string());
        EXPECT_TRUE(fs::exists(Saved));
    }
}

TEST_P(Dxf, UnwritableTargetLeavesSavedNameUnset) {
    // The marker text shows whether SaveDXF touched Saved before it failed.
    std::string Saved = "untouched";
    const std::string Target = (Dir / "no" / "wing").string();
    try {
        P.SaveDXF(Target, true, 0, 0, 0, 1, Saved);
        FAIL();
    } catch (const EFCreateError& E) {
        EXPECT_EQ(std::string(E.what()),
                  "die Datei \"" + Target + ".DXF\" lässt sich nicht anlegen (der Ordner existiert nicht)");
    }
    EXPECT_EQ(Saved, "untouched");
    // The separator must also be restored when an exception leaves SaveDXF.
    EXPECT_EQ(LocaleDecimalSeparator(), GetParam().Decimal);
}

} // namespace
