// The hot-wire cut of a foam core: each panel's core in its inner rib's frame.
#include "cut.h"
#include "gcode.h"
#include "plan.h"
#include "ribset.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

using testutil::Bits;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

class Hotwire : public testutil::RibSectionsTest {
protected:
    ribs::TRibSet Read(const std::string& Text) {
        WriteBytes(Dir / "wing.toml", Text);
        return ribs::ReadRibSet(PathOf("wing.toml"));
    }
    hotwire::TCut CutOf(const ribs::TRibSet& Set) {
        std::vector<std::string> Notes;
        return hotwire::PlanCut(Set, ribs::MakeRibs(Set, Notes, ribs::TMake::Sections));
    }
};

// Each panel's foam core in the frame of its inner rib: the origin at that rib's nose on its chord line, the
// first axis along its chord towards the trailing edge, whatever washout the panels inside it carry; the
// outer rib's loop in the same frame, turned by the panel's own washout only. The first panel's core is the
// one core of its ribs, to the bit.
TEST_F(Hotwire, EachPanelsCoreLiesInItsInnerRibsFrame) {
    WriteBytes(Dir / "mid.dat", testutil::SymmetricTip());
    const ribs::TRibSet Set = Read(R"(root = "root.dat"
root_chord = 220
pivot = 25
[[panel]]
span = 250
tip_chord = 200
sweep = 10
washout = 1
ribs = 3
[[panel]]
span = 300
tip = "mid.dat"
tip_chord = 160
sweep = 40
dihedral = 4
washout = 1.5
ribs = 4
[[panel]]
span = 200
tip = "tip.dat"
tip_chord = 100
sweep = 25
dihedral = 8
washout = 2
ribs = 3

[hotwire]
tower_distance = 1000
block_left = 100
kerf = 1
feed = 300
)");
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Set, Notes, ribs::TMake::Sections);
    const std::vector<hotwire::TCut> Cuts = hotwire::PlanCuts(Set, Ribs);
    ASSERT_EQ(Cuts.size(), 3u);
    const std::vector<ribs::TPanelRibs> Ends = ribs::RibsOfPanels(Set.Panels);
    const double LeadIn = Set.Hotwire->LeadIn, Radian = std::numbers::pi / 180;
    double InnerChord = Set.RootChord, InnerTwist = 0, InnerShift = 0;
    for (size_t P = 0; P < Cuts.size(); ++P) {
        SCOPED_TRACE("panel " + std::to_string(P + 1));
        const hotwire::TCut& Cut = Cuts[P];
        const ribs::TPanel& Panel = Set.Panels[P];
        // The wire starts lead_in behind the inner rib's trailing edge on its chord line: on the first axis.
        EXPECT_NEAR(Cut.Root.front().x, InnerChord + LeadIn, 1e-9);
        EXPECT_NEAR(Cut.Root.front().y, 0, 1e-9);
        // The inner rib's nose (no sheeting: the core is the outline, its points within a few hundredths of
        // a micrometre of the nose) at the origin.
        double Nearest = 1e300;
        for (const Tkoordi& Q : Cut.RootCore) Nearest = std::min(Nearest, std::hypot(Q.x, Q.y));
        EXPECT_LT(Nearest, 1e-4);
        // The outer rib, placed by the laws written out here: turned about the pivot by the panel's washout
        // against the inner rib, its nose moved back by the panel's sweep (sweep_line 0: the nose line).
        const double TipChord = Panel.TipChord, Turn = Panel.Washout * Radian;
        const double TipShift = InnerShift + Panel.Sweep, TipTwist = InnerTwist + Panel.Washout;
        const auto Placed = [&](double Chord, double Shift, double Twist, double X) {
            const double A = Twist * Radian, Pivot = 0.25 * Chord;
            return Tkoordi{Pivot + (X - Pivot) * std::cos(A) + Shift, (X - Pivot) * std::sin(A), 0};
        };
        const auto InFrame = [&](const Tkoordi& Q) {
            const Tkoordi Origin = Placed(InnerChord, InnerShift, InnerTwist, 0);
            const double A = InnerTwist * Radian, Dx = Q.x - Origin.x, Dy = Q.y - Origin.y;
            return Tkoordi{Dx * std::cos(A) + Dy * std::sin(A), Dy * std::cos(A) - Dx * std::sin(A), 0};
        };
        const Tkoordi TipStart = InFrame(Placed(TipChord, TipShift, TipTwist, TipChord + LeadIn));
        EXPECT_NEAR(Cut.Tip.front().x, TipStart.x, 1e-9);
        EXPECT_NEAR(Cut.Tip.front().y, TipStart.y, 1e-9);
        const Tkoordi TipNose = InFrame(Placed(TipChord, TipShift, TipTwist, 0));
        Nearest = 1e300;
        for (const Tkoordi& Q : Cut.TipCore)
            Nearest = std::min(Nearest, std::hypot(Q.x - TipNose.x, Q.y - TipNose.y));
        EXPECT_LT(Nearest, 1e-4);
        EXPECT_NEAR(std::atan2(TipStart.y - TipNose.y, TipStart.x - TipNose.x), Turn, 1e-12);
        InnerChord = TipChord;
        InnerTwist = TipTwist;
        InnerShift = TipShift;
    }
    // The first panel, with no washout at its root, is cut as its ribs alone are.
    const hotwire::TCut First = hotwire::PlanCut(
        Set,
        std::vector<ribs::TRib>(Ribs.begin(), Ribs.begin() + static_cast<std::ptrdiff_t>(Ends[0].Last) + 1));
    ASSERT_EQ(First.Root.size(), Cuts[0].Root.size());
    for (size_t I = 0; I < First.Root.size(); ++I) {
        EXPECT_EQ(Bits(First.Root[I].x), Bits(Cuts[0].Root[I].x));
        EXPECT_EQ(Bits(First.Root[I].y), Bits(Cuts[0].Root[I].y));
        EXPECT_EQ(Bits(First.Tip[I].x), Bits(Cuts[0].Tip[I].x));
        EXPECT_EQ(Bits(First.Tip[I].y), Bits(Cuts[0].Tip[I].y));
    }
}

} // namespace
