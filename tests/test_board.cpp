// Ribs for the building board: lightening holes, jig tabs down to one board line, the leading- and the
// trailing-edge stock, read from the set file and measured on the ribs made.
#include "plan.h"
#include "polygons.h"
#include "ribset.h"
#include "sheet.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using testutil::WriteBytes;

namespace {

using TLine = std::vector<Tkoordi>;

double SegmentDistance(const Tkoordi& P, const Tkoordi& A, const Tkoordi& B) {
    const double Dx = B.x - A.x, Dy = B.y - A.y;
    const double Squared = Dx * Dx + Dy * Dy;
    const double T = Squared > 0 ? std::clamp(((P.x - A.x) * Dx + (P.y - A.y) * Dy) / Squared, 0.0, 1.0) : 0;
    return std::hypot(P.x - A.x - T * Dx, P.y - A.y - T * Dy);
}

// The least distance between the points of one closed line and the segments of another.
double Gap(const TLine& From, const TLine& To) {
    double Least = INFINITY;
    for (const Tkoordi& P : From)
        for (size_t I = 0; I < To.size(); ++I)
            Least = std::min(Least, SegmentDistance(P, To[I], To[(I + 1) % To.size()]));
    return Least;
}

bool Inside(const Tkoordi& P, const TLine& Ring) {
    bool In = false;
    for (size_t I = 0, J = Ring.size() - 1; I < Ring.size(); J = I++)
        if ((Ring[I].y > P.y) != (Ring[J].y > P.y) &&
            P.x < (Ring[J].x - Ring[I].x) * (P.y - Ring[I].y) / (Ring[J].y - Ring[I].y) + Ring[I].x)
            In = !In;
    return In;
}

class BoardRibs : public testutil::RibSectionsTest {
protected:
    ribs::TRibSet Read(const std::string& Text) {
        WriteBytes(Dir / "set.toml", Text);
        return ribs::ReadRibSet(PathOf("set.toml"));
    }
    // The error making the set's ribs raises, with its line from 1 ("" and 0 where they are made).
    std::pair<std::string, int64_t> Refusal(const std::string& Text) {
        try {
            std::vector<std::string> Notes;
            ribs::MakeRibs(Read(Text), Notes);
            return {"", 0};
        } catch (const EProfileError& E) {
            return {E.Message(), E.FileLine + 1};
        }
    }
};

const std::string Planform =
    "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 5\nroot_chord = 220\n"
    "tip_chord = 150\n";
const std::string Spars = "[[notch]]\nat = 30\nwidth = 6\ndepth = 5\nside = \"top\"\n"
                          "[[notch]]\nat = 30\nwidth = 6\ndepth = 5\nside = \"bottom\"\n";

TEST_F(BoardRibs, HolesKeepTheirWebAndTabsStandOnOneBoardLine) {
    struct TCase {
        const char* Name;
        std::string Text;
        double Web, MinSize, Clearance;
    } Cases[] = {
        {"round, washout and sweep",
         Planform + "washout = 3\nsweep = 30\nsheeting_top = 1.5\nsheeting_bottom = 1.5\nte_stock = 10\n" +
             Spars +
             "[holes]\nfrom = 12\nto = 75\nweb = 3\nmin_size = 4\n[tabs]\nat = [10, 80]\nwidth = "
             "6\nclearance = 3\n",
         3, 4, 3},
        {"fitted, no sheeting",
         Planform + "washout = -2\n" + Spars +
             "[holes]\nfrom = 10\nto = 80\nweb = 2.5\nmin_size = 3\nshape = \"fitted\"\n"
             "[tabs]\nat = [5, 50, 85]\nwidth = 8\nclearance = 5\n",
         2.5, 3, 5},
        {"inches",
         "root = \"root.dat\"\ntip = \"tip.dat\"\nunit = \"in\"\nhalf_span = 24\nribs = 4\nroot_chord = 9\n"
         "tip_chord = 6\nwashout = 3\nsweep = 1\nsheeting_top = 0.06\nsheeting_bottom = 0.06\n"
         "[holes]\nfrom = 15\nto = 70\nweb = 0.12\nmin_size = 0.16\n[tabs]\nat = [10, 80]\nwidth = 0.25\n"
         "clearance = 0.12\n",
         0.12, 0.16, 0.12},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const ribs::TRibSet S = Read(C.Text);
        // The set file says it again as it was read.
        EXPECT_EQ(
            ribs::RibSetText(ribs::ParseRibSet(ribs::RibSetText(S, Dir.string()), Dir.string(), "set.toml"),
                             Dir.string()),
            ribs::RibSetText(S, Dir.string()));
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(S, Notes);
        double Board = NAN, Shortest = INFINITY, Lowest = INFINITY;
        size_t Holes = 0;
        for (const ribs::TRib& Rib : Ribs) {
            SCOPED_TRACE("rib " + std::to_string(Rib.Number));
            const TLine& Outline = Rib.Outline.Points;
            for (size_t H = 0; H < Rib.Holes.size(); ++H) {
                const TLine& Hole = Rib.Holes[H];
                ASSERT_GE(Hole.size(), 8u);
                // Inside the rib with the web to its cut line and to every other hole.
                EXPECT_TRUE(Inside(Hole.front(), Outline));
                EXPECT_GE(Gap(Hole, Outline), C.Web - 1e-9);
                for (size_t K = H + 1; K < Rib.Holes.size(); ++K)
                    EXPECT_GE(Gap(Hole, Rib.Holes[K]), C.Web - 1e-9);
                // None below the smallest size across.
                double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
                for (const Tkoordi& P : Hole)
                    MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x), MinY = std::min(MinY, P.y),
                    MaxY = std::max(MaxY, P.y);
                EXPECT_GE(std::min(MaxX - MinX, MaxY - MinY), C.MinSize * 0.999);
            }
            Holes += Rib.Holes.size();
            // Every tab's foot on the one board line, to the bit.
            double Foot = INFINITY;
            for (const Tkoordi& P : Outline) Foot = std::min(Foot, P.y);
            if (std::isnan(Board)) Board = Foot;
            EXPECT_EQ(testutil::Bits(Foot), testutil::Bits(Board));
            // The rib's own lowest point: its outline above the board, and the lines where tabs are cut off.
            for (const Tkoordi& P : Outline)
                if (P.y != Board) Lowest = std::min(Lowest, P.y);
            for (const std::vector<Tkoordi>& Cut : Rib.TabCuts)
                for (const Tkoordi& P : Cut) Lowest = std::min(Lowest, P.y);
            ASSERT_EQ(Rib.TabLengths.size(), S.Tabs->At.size());
            ASSERT_EQ(Rib.TabCuts.size(), S.Tabs->At.size());
            for (size_t K = 0; K < Rib.TabLengths.size(); ++K) {
                Shortest = std::min(Shortest, Rib.TabLengths[K]);
                // The cut-off line is the rib's lower cut line across the tab, the tab's length below it.
                for (const Tkoordi& P : Rib.TabCuts[K]) EXPECT_GE(P.y - Board, Rib.TabLengths[K] - 1e-12);
            }
            // The drawing holds the holes as inner lines and the cut-off lines on the label layer.
            const drawing::TPart Part = ribs::Parts({Rib}, S.Unit).front();
            EXPECT_EQ(Part.Inner.size(), Rib.Holes.size());
            EXPECT_EQ(Part.Marks.size(), Rib.TabCuts.size());
        }
        EXPECT_GT(Holes, Ribs.size());
        // A rib in a file of its own: a drawing of it with its holes; a point list cannot hold them.
        const std::string Own =
            ribs::SaveRib(Ribs[1], Ribs.size(), TFormat::Dxf, TDrawingOptions{}, Dir.string());
        const std::string Bytes = testutil::ReadBytes(Own);
        size_t Polylines = 0;
        for (size_t At = Bytes.find("\nLWPOLYLINE\r\n"); At != std::string::npos;
             At = Bytes.find("\nLWPOLYLINE\r\n", At + 1))
            ++Polylines;
        EXPECT_EQ(Polylines,
                  1 + Ribs[1].Holes.size() + 1 + Ribs[1].TabCuts.size()); // cut, holes, outline, cuts
        EXPECT_THROW(ribs::SaveRib(Ribs[1], Ribs.size(), TFormat::Csv, TDrawingOptions{}, Dir.string()),
                     EProfileError);
        // The board the clearance below the lowest point of any rib, no tab shorter.
        EXPECT_NEAR(Lowest - Board, C.Clearance, 1e-9);
        EXPECT_GE(Shortest, C.Clearance - 1e-9);
    }
}

TEST_F(BoardRibs, StockAtTheNoseAndTheTail) {
    // No twist or sweep: the rib's frame is the drawing's.
    const std::string Square = Planform + "sheeting_top = 1\nsheeting_bottom = 1\nte_stock = 12\n"
                                          "le_stock = { width = 4, height = 2 }\n";
    std::vector<std::string> Notes;
    for (const ribs::TRib& Rib : ribs::MakeRibs(Read(Square), Notes)) {
        SCOPED_TRACE("rib " + std::to_string(Rib.Number));
        // Within the notch's height the rib begins 4 behind the nose; above and below it reaches further.
        double Front = INFINITY, Back = -INFINITY, Reach = INFINITY;
        for (const Tkoordi& P : Rib.Outline.Points) {
            Back = std::max(Back, P.x);
            Reach = std::min(Reach, P.x);
        }
        std::vector<Tkoordi> AtFour;
        for (const Tkoordi& P : Rib.Outline.Points)
            if (P.x == 4) AtFour.push_back(P);
        ASSERT_EQ(AtFour.size(), 2u);
        EXPECT_NEAR(std::fabs(AtFour[0].y - AtFour[1].y), 2, 1e-12);
        // Nothing of the rib in front of the notch's face within its height; its sides run forward flat.
        const double Low = std::min(AtFour[0].y, AtFour[1].y), High = std::max(AtFour[0].y, AtFour[1].y);
        size_t Sides = 0;
        for (const Tkoordi& P : Rib.Outline.Points) {
            if (P.x < Rib.Chord / 2 && P.y > Low && P.y < High) Front = std::min(Front, P.x);
            if (P.x < 4 && (P.y == Low || P.y == High)) ++Sides;
        }
        EXPECT_EQ(Front, INFINITY);
        EXPECT_EQ(Sides, 2u);
        EXPECT_LT(Reach, 4);
        EXPECT_EQ(Back, Rib.Chord - 12);
    }
    // A diamond: a V on the chord line, as deep as half the diagonal.
    for (const ribs::TRib& Rib : ribs::MakeRibs(
             Read(Planform + "le_stock = { width = 3, height = 3, shape = \"diamond\" }\n"), Notes)) {
        double Corner = INFINITY;
        for (const Tkoordi& P : Rib.Outline.Points)
            if (P.y == 0) Corner = std::min(Corner, P.x);
        EXPECT_NEAR(Corner, 3 / std::numbers::sqrt2, 1e-12) << "rib " << Rib.Number;
    }
}

// The radius of the largest circle found inside the closed line Ring: a grid over its extent, then the best
// point moved while the circle grows (a lower bound, within a thousandth of the hole's size).
double Inscribed(const TLine& Ring) {
    double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    for (const Tkoordi& P : Ring)
        MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x), MinY = std::min(MinY, P.y),
        MaxY = std::max(MaxY, P.y);
    const auto Radius = [&](const Tkoordi& P) {
        if (!Inside(P, Ring)) return 0.0;
        double Least = INFINITY;
        for (size_t I = 0; I < Ring.size(); ++I)
            Least = std::min(Least, SegmentDistance(P, Ring[I], Ring[(I + 1) % Ring.size()]));
        return Least;
    };
    double Step = std::min(MaxX - MinX, MaxY - MinY) / 30, Best = 0;
    Tkoordi At{};
    for (double X = MinX; X <= MaxX; X += Step)
        for (double Y = MinY; Y <= MaxY; Y += Step)
            if (const double R = Radius({X, Y, 0}); R > Best) Best = R, At = {X, Y, 0};
    for (; Step > 1e-6; Step /= 2)
        for (bool Moved = true; Moved;) {
            Moved = false;
            for (const auto& [Dx, Dy] :
                 {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}})
                if (const Tkoordi P{At.x + Dx * Step, At.y + Dy * Step, 0}; Radius(P) > Best)
                    Best = Radius(P), At = P, Moved = true;
        }
    return Best;
}

TEST_F(BoardRibs, FittedHolesNoLongerThanDeepEachHoldingItsCircle) {
    // No twist or sweep: the rib's frame is the drawing's, its chord along x. A spar at 30 % (top and
    // bottom); the bay in front of it, from `from` to the spar less the web, gets a hole wherever a circle
    // of min_size with the web around it fits there.
    struct TCase {
        const char* Name;
        std::string Text;
        double From, Web, MinSize;
    } Cases[] = {
        {"sheeting, a D-box",
         Planform +
             "sheeting_top = 1.5\nsheeting_bottom = 1.5\nsheeting_top_to = 30\ncap_top = 1\nte_stock = 12\n" +
             Spars + "[holes]\nfrom = 10\nto = 80\nweb = 3\nmin_size = 4\nshape = \"fitted\"\n",
         0.10, 3, 4},
        {"no sheeting",
         Planform + Spars + "[holes]\nfrom = 12\nto = 75\nweb = 3\nmin_size = 4\nshape = \"fitted\"\n", 0.12,
         3, 4},
        {"a wide web",
         Planform + Spars + "[holes]\nfrom = 10\nto = 80\nweb = 3.5\nmin_size = 4\nshape = \"fitted\"\n",
         0.10, 3.5, 4},
        {"thin ribs, a wide web",
         "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 600\nribs = 6\nroot_chord = 180\ntip_chord = "
         "110\n"
         "sheeting_top = 1.5\nsheeting_bottom = 1.5\n" +
             Spars + "[holes]\nfrom = 8\nto = 85\nweb = 3.5\nmin_size = 4\nshape = \"fitted\"\n",
         0.08, 3.5, 4},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<std::string> Notes;
        for (const ribs::TRib& Rib : ribs::MakeRibs(Read(C.Text), Notes)) {
            SCOPED_TRACE("rib " + std::to_string(Rib.Number));
            const TLine& Outline = Rib.Outline.Points;
            double Nose = INFINITY;
            for (const Tkoordi& P : Rib.Border.Points) Nose = std::min(Nose, P.x);
            const double BayFrom = Nose + C.From * Rib.Chord, BayTo = Nose + 0.3 * Rib.Chord - 3 - C.Web;
            bool InBay = false;
            for (const TLine& Hole : Rib.Holes) {
                double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
                for (const Tkoordi& P : Hole)
                    MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x), MinY = std::min(MinY, P.y),
                    MaxY = std::max(MaxY, P.y);
                EXPECT_LE(MaxX - MinX, MaxY - MinY) << MinX;
                EXPECT_GE(2 * Inscribed(Hole), C.MinSize * (1 - 1e-4)) << MinX;
                InBay = InBay || MaxX < BayTo + 1e-9;
            }
            // The largest circle of the bay, the web from the cut line, within the bay's ends.
            double Room = 0, Low = INFINITY, High = -INFINITY;
            for (const Tkoordi& P : Outline)
                if (P.x >= BayFrom && P.x <= BayTo) Low = std::min(Low, P.y), High = std::max(High, P.y);
            for (double X = BayFrom; X <= BayTo; X += 0.1)
                for (double Y = Low; Y <= High; Y += 0.1) {
                    const Tkoordi P{X, Y, 0};
                    if (!Inside(P, Outline)) continue;
                    double R = std::min(X - BayFrom, BayTo - X);
                    for (size_t I = 0; I < Outline.size() && R > 0; ++I)
                        R = std::min(R, SegmentDistance(P, Outline[I], Outline[(I + 1) % Outline.size()]) -
                                            C.Web);
                    Room = std::max(Room, R);
                }
            if (2 * Room >= C.MinSize * 1.1) {
                EXPECT_TRUE(InBay) << "the bay holds a circle of " << 2 * Room;
            }
        }
    }
}

TEST_F(BoardRibs, StockTallerThanTheRibEndsItSquare) {
    // Under 1.5 mm of sheeting, 5 × 8 is taller than the thinner ribs 5 behind the nose, and 5 × 5 leaves
    // less than a millimetre over and under it there. No twist or sweep.
    struct TCase {
        const char* Name;
        std::string Text;
        double Width;
    } Cases[] = {
        {"taller",
         Planform + "sheeting_top = 1.5\nsheeting_bottom = 1.5\nle_stock = { width = 5, height = 8 }\n", 5},
        {"a sliver over and under it",
         Planform + "sheeting_top = 1.5\nsheeting_bottom = 1.5\nle_stock = { width = 5, height = 5 }\n", 5},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Read(C.Text), Notes);
        size_t Square = 0;
        for (const ribs::TRib& Rib : Ribs) {
            SCOPED_TRACE("rib " + std::to_string(Rib.Number));
            // Where the rib says so, nothing of it in front of the stock's back face, two points on it (the
            // rib's ends there); else the rib reaches further over and under the stock.
            const std::string Said = "Rippe " + std::to_string(Rib.Number) + ": die Rippe endet gerade";
            const bool Noted = std::any_of(Notes.begin(), Notes.end(),
                                           [&](const std::string& N) { return N.starts_with(Said); });
            double Front = INFINITY;
            size_t OnFace = 0;
            for (const Tkoordi& P : Rib.Outline.Points) {
                Front = std::min(Front, P.x);
                OnFace += P.x == C.Width;
            }
            if (Noted) {
                EXPECT_EQ(Front, C.Width);
                EXPECT_EQ(OnFace, 2u);
                ++Square;
            } else {
                EXPECT_LT(Front, C.Width);
            }
        }
        // The tip rib of 150 at least.
        EXPECT_GT(Square, 0u);
        EXPECT_EQ(std::count_if(Notes.begin(), Notes.end(),
                                [](const std::string& N) {
                                    return N.find("endet gerade an der Nasenleiste") != std::string::npos;
                                }),
                  static_cast<std::ptrdiff_t>(Square));
    }
    std::vector<std::string> Notes;
    ribs::MakeRibs(Read(Cases[0].Text), Notes);
    EXPECT_NE(
        std::find(Notes.begin(), Notes.end(),
                  "Rippe 5: die Rippe endet gerade an der Nasenleiste (\"le_stock\", 5 × 8), die dort 1,17 "
                  "über und 1,17 unter der Schnittlinie steht: nach dem Beplanken aufs Profil schleifen"),
        Notes.end());
}

TEST_F(BoardRibs, DiamondSitsInARightAngledVAndIsTakenFromASizeOn) {
    // The V of 90 degrees: its sides at 45 degrees to the chord, on the chord line half the diagonal deep.
    // Too small to reach into the rib under the sheeting, a diamond is refused; from the size on that
    // reaches, every larger one is taken.
    bool Taken = false;
    for (double Size = 1; Size <= 8; Size += 0.25) {
        SCOPED_TRACE(Size);
        const std::string Text =
            Planform +
            "sheeting_top = 1.5\nsheeting_bottom = 1.5\nle_stock = { width = " + std::to_string(Size) +
            ", height = " + std::to_string(Size) + ", shape = \"diamond\" }\n";
        const std::pair<std::string, int64_t> Got = Refusal(Text);
        if (Taken) {
            EXPECT_EQ(Got.first, "");
        }
        if (!Got.first.empty()) continue;
        Taken = true;
        std::vector<std::string> Notes;
        for (const ribs::TRib& Rib : ribs::MakeRibs(Read(Text), Notes)) {
            // The corner, and the points next to it on either side: each side at 45 degrees.
            const TLine& L = Rib.Outline.Points;
            const double Depth = Size / std::numbers::sqrt2;
            size_t Corner = L.size();
            for (size_t I = 0; I < L.size(); ++I)
                if (L[I].y == 0 && std::fabs(L[I].x - Depth) < 1e-12) Corner = I;
            ASSERT_LT(Corner, L.size());
            const Tkoordi& A = L[(Corner + L.size() - 1) % L.size()];
            const Tkoordi& B = L[(Corner + 1) % L.size()];
            const double Angle = std::fabs(std::atan2(A.y, Depth - A.x) - std::atan2(B.y, Depth - B.x));
            EXPECT_NEAR(Angle, std::numbers::pi / 2, 1e-9) << "rib " << Rib.Number;
        }
    }
    EXPECT_TRUE(Taken);
}

TEST_F(BoardRibs, DBoxSheetingEndsSquareWithCapStripsBehind) {
    // No twist or sweep: the rib's frame is the drawing's. The upper sheeting ends at 30 % with a cap strip
    // behind it, the lower at 40 % with none.
    const std::string DBox = Planform + "sheeting_top = 1.5\nsheeting_top_to = 30\ncap_top = 0.5\n"
                                        "sheeting_bottom = 1.2\nsheeting_bottom_to = 40\n";
    const ribs::TRibSet S = Read(DBox);
    const std::string Text = ribs::RibSetText(S, Dir.string());
    EXPECT_NE(Text.find("\nsheeting_top_to = 30\ncap_top = 0.5\nsheeting_bottom_to = 40\n"),
              std::string::npos);
    EXPECT_EQ(ribs::RibSetText(Read(Planform + "sheeting_top = 1.5\n"), Dir.string()).find("_to ="),
              std::string::npos);
    const auto Distance = [](const Tkoordi& P, const TLine& Ring) {
        double Least = INFINITY;
        for (size_t I = 0; I < Ring.size(); ++I)
            Least = std::min(Least, SegmentDistance(P, Ring[I], Ring[(I + 1) % Ring.size()]));
        return Least;
    };
    std::vector<std::string> Notes;
    for (const ribs::TRib& Rib : ribs::MakeRibs(S, Notes)) {
        SCOPED_TRACE("rib " + std::to_string(Rib.Number));
        const TLine& Cut = Rib.Outline.Points;
        const TLine& Outline = Rib.Border.Points;
        const double C = Rib.Chord;
        size_t Upper = 0, Lower = 0;
        for (const Tkoordi& P : Cut) {
            // The steps, square to the chord.
            if (P.x == 0.3 * C && P.y > 0) ++Upper;
            if (P.x == 0.4 * C && P.y < 0) ++Lower;
            // In front of the step the sheeting, behind it the cap strip (above) or the outline (below).
            const double D = Distance(P, Outline);
            if (P.y > 0 && P.x > 0.05 * C && P.x < 0.28 * C) {
                EXPECT_NEAR(D, 1.5, 0.01) << P.x;
            }
            if (P.y > 0 && P.x > 0.32 * C && P.x < 0.8 * C) {
                EXPECT_NEAR(D, 0.5, 0.01) << P.x;
            }
            if (P.y < 0 && P.x > 0.05 * C && P.x < 0.38 * C) {
                EXPECT_NEAR(D, 1.2, 0.01) << P.x;
            }
            if (P.y < 0 && P.x > 0.42 * C && P.x < 0.8 * C) {
                EXPECT_LT(D, 0.01) << P.x;
            }
        }
        EXPECT_EQ(Upper, 2u);
        EXPECT_EQ(Lower, 2u);
        // The foam core takes the sheeting but no cap strip: behind the step it is the outline.
        for (const Tkoordi& P : ribs::RibCore(S, Rib))
            if (P.y > 0 && P.x > 0.32 * C && P.x < 0.8 * C) {
                EXPECT_LT(Distance(P, Outline), 0.01) << P.x;
            }
    }
}

TEST_F(BoardRibs, PlanDrawsWhereTheSheetingEnds) {
    std::vector<std::string> Notes;
    const auto Edges = [&](const std::string& Text) {
        const ribs::TRibSet S = Read(Text);
        return ribs::PlanLayers(S, ribs::MakeRibs(S, Notes, ribs::TMake::Sections)).front().Lines;
    };
    const auto Plain = Edges(Planform + "sheeting_top = 1.5\nsheeting_bottom = 1.5\n");
    const auto DBox = Edges(Planform + "sheeting_top = 1.5\nsheeting_top_to = 30\nsheeting_bottom = 1.5\n"
                                       "sheeting_bottom_to = 40\n");
    ASSERT_EQ(DBox.size(), Plain.size() + 2);
    // Through every rib at its share of the chord (no twist, no sweep: the chord runs down from the nose).
    const ribs::TRibSet S = Read(Planform);
    for (const auto& [Line, To] : {std::pair{DBox[DBox.size() - 2], 0.3}, std::pair{DBox.back(), 0.4}}) {
        ASSERT_EQ(Line.size(), S.Stations.size());
        for (size_t I = 0; I < Line.size(); ++I) {
            EXPECT_EQ(Line[I].X, S.Stations[I]);
            EXPECT_NEAR(Line[I].Y, -To * S.Chords[I], 1e-12);
        }
    }
}

TEST_F(BoardRibs, ErrorsNameTheLineAndTheKey) {
    struct TCase {
        std::string Tail;
        int64_t Line;
        const char* Message;
    } Cases[] = {
        {"[holes]\nfrom = 12\nto = 120\nweb = 3\n", 9, "\"to\" muss von 0 bis 100 (% der Tiefe) sein"},
        {"[holes]\nfrom = 50\nto = 40\nweb = 3\n", 9, "\"to\" muss hinter \"from\" liegen"},
        {"[holes]\nfrom = 12\nto = 75\nweb = -1\n", 10, "\"web\" muss eine Zahl ab 0 sein"},
        {"[holes]\nfrom = 12\nto = 75\n", 7, "der Schlüssel \"web\" fehlt in [holes]"},
        {"[holes]\nfrom = 12\nto = 75\nweb = 3\nshape = \"oval\"\n", 11,
         "\"shape\" muss \"round\" oder \"fitted\" sein"},
        {"[holes]\nfrom = 12\nto = 75\nweb = 3\nsize = 4\n", 11, "unbekannter Schlüssel \"size\" in [holes]"},
        {"[tabs]\nat = []\nwidth = 6\nclearance = 3\n", 8,
         "\"at\" muss eine Liste von Zahlen sein (% der Tiefe)"},
        {"[tabs]\nat = [50, 10]\nwidth = 6\nclearance = 3\n", 8, "\"at\" muss von vorn nach hinten steigen"},
        {"[tabs]\nat = [10]\nwidth = 0\nclearance = 3\n", 9, "\"width\" muss eine Zahl über 0 sein"},
        {"le_stock = { width = 5, height = 5, shape = \"round\" }\n", 7,
         "\"shape\" muss \"square\" oder \"diamond\" sein"},
        {"sheeting_top = 1\nsheeting_top_to = 0\n", 8,
         "\"sheeting_top_to\" muss über 0 und höchstens 100 (% der Tiefe) sein"},
        {"sheeting_top = 1\ncap_top = 0.001\n", 8,
         "\"cap_top\" muss 0 oder mindestens 0.01 (dünner als 0,01 mm schneidet keine Maschine) sein"},
        {"le_stock = 5\n", 7, "\"le_stock\" muss eine Tabelle sein (le_stock = { width = …, height = … })"},
        // Found when the ribs are made: named by the rib and the key's line.
        {"le_stock = { width = 0.001, height = 2 }\n", 7,
         "Rippe 1: die Nasenleiste (\"le_stock\", 0.001 × 2) ist kleiner als 0.01: so fein schneidet keine "
         "Maschine"},
        {"le_stock = { width = 5, height = 2, shape = \"diamond\" }\n", 7,
         "Rippe 1: die Nasenleiste als Raute (\"le_stock\", 5 × 2) ist eine über Eck gestellte "
         "Vierkantleiste: "
         "\"width\" und \"height\" gleich groß"},
        {"sheeting_top = 1.5\nsheeting_bottom = 1.5\nle_stock = { width = 2, height = 2, shape = \"diamond\" "
         "}\n",
         9,
         "Rippe 1: die Nasenleiste als Raute (\"le_stock\", 2 × 2) sitzt nicht in der Rippe (ihre hintere "
         "Kante "
         "1,41 hinter der Nase, die Rippe dort über die Sehne keine 1,00 hoch): eine größere "
         "Nasenleiste oder weniger Beplankung"},
        {"[tabs]\nat = [10, 99.9]\nwidth = 6\nclearance = 3\n", 7,
         "Rippe 1: Fuß 2 (\"tabs\") reicht über die Rippe hinaus"},
        {"[tabs]\nat = [10, 11]\nwidth = 6\nclearance = 3\n", 7,
         "Rippe 1: Fuß 2 (\"tabs\") überdeckt den Fuß davor"},
        {"[tabs]\nat = [30]\nwidth = 8\nclearance = 3\n" + Spars, 7,
         "Rippe 1: Fuß 1 (\"tabs\") trifft einen Ausschnitt oder das Ende der Rippe"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Tail);
        const std::pair<std::string, int64_t> Got = Refusal(Planform + C.Tail);
        EXPECT_EQ(Got.first, C.Message);
        EXPECT_EQ(Got.second, C.Line);
    }
    // The holes count towards the points a set may have: tiny holes everywhere in ten thousand ribs.
    EXPECT_EQ(
        Refusal("root = \"root.dat\"\nhalf_span = 600\nribs = 10000\nroot_chord = 200\npoints = 1000\n"
                "[holes]\nfrom = 0\nto = 100\nweb = 0\n"),
        (std::pair<std::string, int64_t>{"Rippe 1: die Rippen und ihre Erleichterungslöcher hätten zusammen "
                                         "mehr als 10000000 Punkte: weniger Rippen, weniger Punkte oder ein "
                                         "größeres \"min_size\"",
                                         6}));
}

} // namespace

// Fitted holes with a web as wide as half the rib or wider: no inside is left, so no hole and none left out
// (the case a fuzzer found taking seconds a rib, its inputs kept in fuzz/seeds/cutline/); a web that leaves
// room still fits its holes.
TEST_F(BoardRibs, FittedHolesWithAWebWiderThanTheRibAreNone) {
    for (const char* Web : {"14", "110", "220", "100000"}) {
        SCOPED_TRACE(Web);
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs =
            ribs::MakeRibs(Read(Planform + "[holes]\nfrom = 10\nto = 80\nweb = " + Web +
                                "\nmin_size = 3\nshape = \"fitted\"\n"),
                           Notes);
        ASSERT_EQ(Ribs.size(), 5u);
        for (const ribs::TRib& Rib : Ribs) EXPECT_TRUE(Rib.Holes.empty()) << Rib.Number;
        for (const std::string& Note : Notes) EXPECT_EQ(Note.find("Loch"), std::string::npos) << Note;
    }
    std::vector<std::string> Notes;
    const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(
        Read(Planform + "[holes]\nfrom = 10\nto = 80\nweb = 2.5\nmin_size = 3\nshape = \"fitted\"\n"), Notes);
    EXPECT_FALSE(Ribs.front().Holes.empty());
}

// A ring cleaned for machines has no segment shorter than asked, the closing one included: a merge at
// the first point that moves it towards the last is followed by one there.
TEST(Cleaning, NoShortSegmentIsLeftAtTheClose) {
    using ribs::polygons::TPoint;
    // The first segment short (0.5), the closing one just long enough (1.012) until the first is merged.
    const std::vector<TPoint> Ring = {{0, 0}, {-0.3, -0.4}, {2.8, 3.6}, {5, 0}, {-0.62, -0.8}};
    const std::vector<Tkoordi> Clean = ribs::polygons::Cleaned(Ring, 1);
    ASSERT_GE(Clean.size(), 3u);
    for (size_t K = 0; Clean.size() > 3 && K < Clean.size(); ++K) {
        const Tkoordi &A = Clean[K], &B = Clean[(K + 1) % Clean.size()];
        EXPECT_GE(std::hypot(B.x - A.x, B.y - A.y), 1) << K;
    }
    EXPECT_EQ(Clean.size(), 3u);
}
