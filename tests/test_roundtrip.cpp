// Seeded random profiles through each writer and back through its reader: the same points to the
// format's decimals, and a second write gives the same bytes as the first.
#include "profile_unit.h"
#include "testutil.h"

#include <cmath>
#include <random>

using testutil::ReadBytes;
namespace fs = std::filesystem;

namespace {

TProf RandomProfile(std::mt19937_64& Random, int Count) {
    TProf P;
    P.Name = "random " + std::to_string(Count);
    std::uniform_real_distribution<double> X(0.0, 1.0), Y(-0.2, 0.2), Big(-1e6, 1e6);
    for (int I = 0; I < Count; ++I) {
        // Mostly chord fractions, now and then a wild value.
        const bool Wild = Random() % 16 == 0;
        P.Points.push_back({Wild ? Big(Random) : X(Random), Wild ? Big(Random) : Y(Random), 0});
    }
    return P;
}

struct FormatCase {
    const char* Name;
    void (TProf::*Save)(std::string, std::string&) const;
    void (TProf::*Load)(const std::string&);
    double Tolerance; // half a unit of the last written decimal, in chord fractions
    bool KeepsName;
};

const FormatCase Cases[] = {
    {"Selig", &TProf::SaveSelig, &TProf::LoadSelig, 0.5e-8, true},
    {"Konopka", &TProf::SaveKonopka, &TProf::LoadKonopka, 0.5e-7, false},
    {"Wiechers", &TProf::SaveWiechers, &TProf::LoadWiechers, 0.5e-7, true},
};

class RoundTrip : public testing::TestWithParam<testutil::TSeparators> {};

INSTANTIATE_TEST_SUITE_P(Separators, RoundTrip, testing::Values(testutil::English, testutil::German),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_P(RoundTrip, EveryFormatGivesBackItsPoints) {
    testutil::LocaleGuard Guard(GetParam());
    const fs::path Dir = testutil::MakeTempDir();
    std::mt19937_64 Random(42);
    for (const auto& F : Cases) {
        for (int Round = 0; Round < 20; ++Round) {
            // Round 0 writes megabytes, more than one block of output; round 1 has a name longer than
            // any single step of the writers.
            TProf Out = RandomProfile(Random, Round == 0 ? 120000 : 1 + static_cast<int>(Random() % 300));
            if (Round == 1) Out.Name = std::string(10000, 'n');
            SCOPED_TRACE(std::string(F.Name) + " round " + std::to_string(Round));
            std::string First, Second;
            (Out.*F.Save)((Dir / "rt").string(), First);
            TProf In;
            (In.*F.Load)(First);
            ASSERT_EQ(In.Count(), Out.Count());
            if (F.KeepsName) {
                EXPECT_EQ(In.Name, Out.Name);
            }
            for (int I = 0; I < Out.Count(); ++I) {
                const double Scale = std::max(1.0, std::fabs(Out.Points[I].x) + std::fabs(Out.Points[I].y));
                ASSERT_NEAR(In.Points[I].x, Out.Points[I].x, F.Tolerance * Scale * (1 + 1e-9))
                    << "point " << I;
                ASSERT_NEAR(In.Points[I].y, Out.Points[I].y, F.Tolerance * Scale * (1 + 1e-9))
                    << "point " << I;
            }
            (In.*F.Save)((Dir / "rt2").string(), Second);
            if (F.KeepsName) {
                EXPECT_EQ(ReadBytes(First), ReadBytes(Second));
            }
        }
    }
    fs::remove_all(Dir);
}

} // namespace
