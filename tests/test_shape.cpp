// The section's readouts and the shape edits: against the NACA 4-digit formulas, against known moves, and
// against distances measured here independently of the edits' own code.
#include "edits.h"
#include "load.h"
#include "readouts.h"
#include "section.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The NACA 4-digit camber line (camber M at P) and half thickness (T, with the closed trailing edge of the
// modified law) at X.
std::pair<double, double> NacaCamber(double M, double P, double X) {
    if (M == 0) return {0.0, 0.0};
    if (X < P) return {M / (P * P) * (2 * P * X - X * X), 2 * M / (P * P) * (P - X)};
    return {M / ((1 - P) * (1 - P)) * (1 - 2 * P + 2 * P * X - X * X), 2 * M / ((1 - P) * (1 - P)) * (P - X)};
}
double NacaHalf(double T, double X) {
    return 5 * T *
           (0.2969 * std::sqrt(X) - 0.1260 * X - 0.3516 * X * X + 0.2843 * X * X * X -
            0.1036 * X * X * X * X);
}
double CosineX(int I, int Half) {
    return (1 - std::cos(std::numbers::pi * I / Half)) / 2;
}

// A NACA 4-digit section in Selig order with Half + 1 points a surface on cosine spacing; the thickness
// laid square to the camber line as the series defines it, or (Upright) straight up and down, so that
// both surfaces have points at the same x.
TProf Naca4(double M, double P, double T, int Half = 100, bool Upright = false) {
    TProf Section;
    Section.Name = "NACA";
    for (int Side = 0; Side < 2; ++Side)
        for (int K = 0; K <= Half; ++K) {
            const int I = Side == 0 ? Half - K : K;
            if (Side == 1 && I == 0) continue;
            const double X = CosineX(I, Half);
            const auto [Yc, Slope] = NacaCamber(M, P, X);
            const double Theta = Upright ? 0 : std::atan(Slope), Yt = NacaHalf(T, X) * (Side == 0 ? 1 : -1);
            Section.Points.push_back({X - Yt * std::sin(Theta), Yc + Yt * std::cos(Theta), 0});
        }
    return Section;
}

struct TAtWant {
    double Value = 0, X = 0;
};

TProf Moved(const TProf& Section, double Dx, double Dy, double Degrees, double Scale) {
    TProf Out = Section;
    const double A = Degrees * std::numbers::pi / 180;
    for (Tkoordi& P : Out.Points) {
        const double X = P.x * Scale, Y = P.y * Scale;
        P = {X * std::cos(A) - Y * std::sin(A) + Dx, X * std::sin(A) + Y * std::cos(A) + Dy, P.z};
    }
    return Out;
}

double Gap(const TProf& S) {
    return std::hypot(S.Points.front().x - S.Points.back().x, S.Points.front().y - S.Points.back().y);
}

bool SameBits(const TProf& A, const TProf& B) {
    if (A.Points.size() != B.Points.size()) return false;
    for (size_t I = 0; I < A.Points.size(); ++I)
        if (std::memcmp(&A.Points[I], &B.Points[I], sizeof(Tkoordi)) != 0) return false;
    return true;
}

// Largest distance of a point of From from the polyline To, by looking at every segment.
double BruteFarthest(const std::vector<Tkoordi>& From, const std::vector<Tkoordi>& To, double Chord) {
    double Far = 0;
    for (const Tkoordi& P : From) {
        double Near = INFINITY;
        for (size_t I = 0; I + 1 < To.size(); ++I) {
            const double Dx = To[I + 1].x - To[I].x, Dy = To[I + 1].y - To[I].y;
            const double L = Dx * Dx + Dy * Dy;
            const double T =
                L > 0 ? std::clamp(((P.x - To[I].x) * Dx + (P.y - To[I].y) * Dy) / L, 0.0, 1.0) : 0;
            Near = std::min(Near, std::hypot(P.x - To[I].x - T * Dx, P.y - To[I].y - T * Dy));
        }
        Far = std::max(Far, Near);
    }
    return Far / Chord;
}

std::vector<fs::path> CorpusSections() {
    const fs::path Folder = fs::path(VELMORA_SOURCE_DIR) / ".." / "shared" / "corpus" / "selig";
    std::vector<fs::path> Files;
    std::error_code Ec;
    for (const auto& Entry : fs::directory_iterator(Folder, Ec))
        if (Entry.path().extension() == ".dat") Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    return Files;
}

TProf LoadSection(const fs::path& Path) {
    TProf P;
    LoadProfileFile(P, Path.string(), TReadAs::Auto);
    return P;
}

} // namespace

TEST(Readouts, AgreeWithTheNacaFormulas) {
    struct TCase {
        double M, P, T;
    };
    for (const TCase C :
         {TCase{0, 0, 0.12}, TCase{0.02, 0.4, 0.12}, TCase{0.04, 0.4, 0.12}, TCase{0.06, 0.3, 0.09}}) {
        SCOPED_TRACE(testing::Message() << "NACA " << C.M << " " << C.P << " " << C.T);
        // With both surfaces' points at the same x, thickness and camber at the points are the formulas'.
        TAtWant Thickness, Camber;
        for (int I = 0; I <= 100; ++I) {
            const double X = CosineX(I, 100);
            if (2 * NacaHalf(C.T, X) > Thickness.Value) Thickness = {2 * NacaHalf(C.T, X), X};
            if (NacaCamber(C.M, C.P, X).first > Camber.Value) Camber = {NacaCamber(C.M, C.P, X).first, X};
        }
        const shape::TReadouts R = shape::Measure(Naca4(C.M, C.P, C.T, 100, true));
        EXPECT_NEAR(R.Chord, 1, 1e-6);
        EXPECT_NEAR(R.Thickness.Value, Thickness.Value, 1e-6);
        EXPECT_NEAR(R.Thickness.X, Thickness.X, 1e-6);
        EXPECT_NEAR(R.Camber.Value, Camber.Value, 1e-5);
        if (C.M > 0) {
            EXPECT_NEAR(R.Camber.X, Camber.X, 1e-6);
        }
        EXPECT_NEAR(R.TeThickness, 0, 1e-15);
        // The nose radius of the series, 1.1019 t^2, and the area of its thickness law, 0.6851 t.
        EXPECT_NEAR(R.NoseRadius, 1.1019 * C.T * C.T, 0.05 * 1.1019 * C.T * C.T);
        EXPECT_NEAR(R.Area, 0.6851 * C.T, 1e-3);
        EXPECT_EQ(R.UpperPoints + R.LowerPoints, 202u);

        // Laid square to the camber line, as the series does, within 1e-3 of the chord.
        const shape::TReadouts Square = shape::Measure(Naca4(C.M, C.P, C.T));
        EXPECT_NEAR(Square.Thickness.Value, C.T, 1e-3);
        EXPECT_NEAR(Square.Camber.Value, C.M, C.M > 0.03 ? 3e-3 : 1e-3); // the nose lies off the camber line
    }
}

TEST(Readouts, RefuseWhatHasNoNose) {
    TProf Two;
    Two.Points = {{1, 0, 0}, {0, 0, 0}};
    TProf Same;
    Same.Points = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    TProf Infinite;
    Infinite.Points = {{1, 0, 0}, {INFINITY, 0, 0}, {1, 0, 0}};
    for (const TProf* P : {&Two, &Same, &Infinite}) EXPECT_THROW(shape::Measure(*P), EProfileError);
}

// A section too small for its curve to be measured (its chord under a billionth of the unit, or of the
// coordinates' size) is refused by the readouts and every edit, saying so, never measured or repanelled
// into points that all fall together; one just large enough is repanelled as the same section at its size.
TEST(Readouts, RefuseASectionTooSmallToMeasure) {
    const TProf Original = LoadSection(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat");
    const auto Scaled = [&](double Chord, double Offset) {
        TProf P = Original;
        for (Tkoordi& K : P.Points) {
            K.x = Offset + K.x * Chord;
            K.y = Offset + K.y * Chord;
        }
        return P;
    };
    for (const auto& [Chord, Offset] :
         {std::pair{1e-42, 0.0}, std::pair{1e-10, 0.0}, std::pair{1e-5, 1e5}, std::pair{1e-200, 0.0}}) {
        SCOPED_TRACE(testing::Message() << Chord << " at " << Offset);
        const TProf Tiny = Scaled(Chord, Offset);
        for (const auto& Edit : std::vector<std::function<void()>>{
                 [&] { shape::Measure(Tiny); }, [&] { shape::Normalise(Tiny); },
                 [&] { shape::Repanel(Tiny, 234, {}); }, [&] { shape::SetThickness(Tiny, 0.1, {}); }}) {
            try {
                Edit();
                ADD_FAILURE() << "not refused";
            } catch (const EProfileError& Error) {
                EXPECT_EQ(Error.Message(),
                          "die Tiefe des Profils ist zu klein, um es zu vermessen (unter einem "
                          "Milliardstel der Einheit oder des Abstands vom Ursprung)");
            }
        }
    }
    const shape::TEdited Small = shape::Repanel(Scaled(1e-8, 0), 234, {});
    const shape::TEdited Unit = shape::Repanel(Original, 234, {});
    ASSERT_EQ(Small.Section.Points.size(), 234u);
    EXPECT_NEAR(Small.Deviation, Unit.Deviation, 1e-6);
    for (size_t I = 0; I < 234; ++I) {
        EXPECT_NEAR(Small.Section.Points[I].x, Unit.Section.Points[I].x * 1e-8, 1e-15);
        EXPECT_NEAR(Small.Section.Points[I].y, Unit.Section.Points[I].y * 1e-8, 1e-15);
    }
}

// The farthest distance from a line whose points are all one point: the distance from that point.
TEST(Repanel, FarthestFromALineOfOnePoint) {
    const std::vector<shape::TVec> Points = {{0, 0}, {3, 4}, {-1, 0}};
    for (const std::vector<shape::TVec>& Line :
         {std::vector<shape::TVec>{{0, 0}}, std::vector<shape::TVec>(234, {0, 0}),
          std::vector<shape::TVec>(2, {0, 0})})
        EXPECT_EQ(shape::FarthestFrom(Points, Line), 5.0) << Line.size();
}

TEST(Normalise, GivesTheNormalisedOriginalBackFromAnyPlace) {
    std::vector<TProf> Sections{Naca4(0.04, 0.4, 0.12),
                                LoadSection(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat")};
    for (const fs::path& File : CorpusSections()) {
        try {
            TProf Section = LoadSection(File);
            shape::Measure(Section);
            Sections.push_back(std::move(Section));
        } catch (const EProfileError&) {
            // not a section: naca1.dat is a cowl, open at its last point
        }
    }
    for (const TProf& Section : Sections) {
        SCOPED_TRACE(Section.Name);
        TProf Want;
        try {
            Want = shape::Normalise(Section).Section;
        } catch (const EProfileError& E) {
            ADD_FAILURE() << E.what();
            continue;
        }
        EXPECT_NEAR(shape::Measure(Want).Chord, 1, 1e-12);
        for (const auto& [Dx, Dy, Degrees, Scale] :
             {std::tuple{0.3, -2.0, 0.0, 1.0}, std::tuple{-120.0, 45.0, 7.5, 180.0},
              std::tuple{0.0, 0.0, -30.0, 0.01}, std::tuple{1e3, 1e3, 180.0, 2.5}}) {
            TProf Got;
            try {
                Got = shape::Normalise(Moved(Section, Dx, Dy, Degrees, Scale)).Section;
            } catch (const EProfileError& E) {
                ADD_FAILURE() << E.what() << ": moved " << Dx << " " << Dy << ", turned " << Degrees
                              << ", scaled " << Scale;
                continue;
            }
            ASSERT_EQ(Got.Points.size(), Want.Points.size());
            double Worst = 0;
            for (size_t I = 0; I < Got.Points.size(); ++I)
                Worst = std::max({Worst, std::fabs(Got.Points[I].x - Want.Points[I].x),
                                  std::fabs(Got.Points[I].y - Want.Points[I].y)});
            EXPECT_LE(Worst, 1e-9) << "moved " << Dx << " " << Dy << ", turned " << Degrees << ", scaled "
                                   << Scale;
        }
        // Twice gives the first result, bit for bit.
        const shape::TEdited Again = shape::Normalise(Want);
        EXPECT_TRUE(SameBits(Again.Section, Want));
        EXPECT_EQ(Again.Report.rfind("schon normalisiert", 0), 0u) << Again.Report;
    }
}

TEST(TrailingEdge, TakesTheAskedThicknessOrCloses) {
    const TProf Knife = Naca4(0.02, 0.4, 0.12);
    const shape::TReportScale At{180, TUnit::Millimetre};
    const shape::TEdited Thick = shape::SetTrailingEdge(Knife, 0.5 / 180, 0.2, At);
    EXPECT_NEAR(Gap(Thick.Section) * 180, 0.5, 1e-12);
    EXPECT_EQ(Thick.Report, "Hinterkante 0,00 mm → 0,50 mm bei 180 mm Tiefe, Übergang über 20 % der Tiefe");
    // Ahead of the blend nothing moves.
    for (size_t I = 0; I < Knife.Points.size(); ++I)
        if (Knife.Points[I].x < 0.79) {
            EXPECT_EQ(Thick.Section.Points[I].x, Knife.Points[I].x);
            EXPECT_EQ(Thick.Section.Points[I].y, Knife.Points[I].y);
        }
    const shape::TEdited Closed = shape::SetTrailingEdge(Thick.Section, 0, 0.8, At);
    EXPECT_EQ(Closed.Section.Points.front().x, Closed.Section.Points.back().x);
    EXPECT_EQ(Closed.Section.Points.front().y, Closed.Section.Points.back().y);
    EXPECT_EQ(shape::Measure(Closed.Section).TeThickness, 0);

    // However the file's last points lie, the gap opens square to the chord, the upper surface's end above:
    // side by side along the chord (as SD7003's 1.00000 and 1.00001 lie; before, the gap opened along the
    // chord and the note said 0.5 mm), crossed, slanted, and in the other order.
    struct TEnds {
        const char* Name;
        Tkoordi First, Last;
        bool Reverse;
    };
    for (const TEnds& Case : {TEnds{"side by side", {1, 0, 0}, {1.00001, 0, 0}, false},
                              TEnds{"crossed", {1, -0.0004, 0}, {1, 0.0004, 0}, false},
                              TEnds{"slanted", {0.999, 0.001, 0}, {1.001, -0.001, 0}, false},
                              TEnds{"lower first", {1, 0, 0}, {1.00001, 0, 0}, true}}) {
        SCOPED_TRACE(Case.Name);
        TProf Odd = Knife;
        Odd.Points.front() = Case.First;
        Odd.Points.back() = Case.Last;
        if (Case.Reverse) std::reverse(Odd.Points.begin(), Odd.Points.end());
        const shape::TSection S = shape::Analyse(Odd);
        const shape::TEdited Opened = shape::SetTrailingEdge(Odd, 0.5 / 180, 0.8, At);
        const shape::TVec A = S.ToLocal(Opened.Section.Points.front().x, Opened.Section.Points.front().y);
        const shape::TVec B = S.ToLocal(Opened.Section.Points.back().x, Opened.Section.Points.back().y);
        const double Upper = Case.Reverse ? B.Y - A.Y : A.Y - B.Y;
        EXPECT_NEAR(Upper * S.Chord * 180, 0.5, 1e-9);
        EXPECT_NEAR((A.X - B.X) * S.Chord * 180, 0, 1e-9);
        EXPECT_EQ(Opened.Report.rfind("Hinterkante 0,", 0), 0u) << Opened.Report;
        EXPECT_NE(Opened.Report.find(" → 0,50 mm"), std::string::npos) << Opened.Report;
    }

    EXPECT_THROW(shape::SetTrailingEdge(Knife, -0.001, 0.8, At), shape::EEditValue);
    EXPECT_THROW(shape::SetTrailingEdge(Knife, 0.2, 0.8, At), shape::EEditValue); // thicker than 12 %
    EXPECT_THROW(shape::SetTrailingEdge(Knife, 0.01, 0, At), shape::EEditValue);
}

TEST(Repanel, GivesNPointsAndStatesItsDeviation) {
    const TProf Original = LoadSection(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat");
    const shape::TReadouts Before = shape::Measure(Original);
    const shape::TSection Frame = shape::Analyse(Original);
    struct TCase {
        size_t Count, Upper, Lower;
    };
    for (const TCase C : {TCase{161, 81, 81}, TCase{160, 81, 80}, TCase{10, 6, 5}, TCase{11, 6, 6},
                          TCase{2001, 1001, 1001}}) {
        SCOPED_TRACE(C.Count);
        const shape::TEdited E = shape::Repanel(Original, C.Count, {180, TUnit::Millimetre});
        const TProf& New = E.Section;
        ASSERT_EQ(New.Points.size(), C.Count);
        const shape::TReadouts R = shape::Measure(New);
        // Both trailing-edge points as they were, bit for bit; after Upper points the spline's nose, where
        // the readouts find it, and the readouts' split of the points the one the report states.
        EXPECT_EQ(std::memcmp(&New.Points.front(), &Original.Points.front(), sizeof(Tkoordi)), 0);
        EXPECT_EQ(std::memcmp(&New.Points.back(), &Original.Points.back(), sizeof(Tkoordi)), 0);
        EXPECT_EQ(New.Points[C.Upper - 1].x, Frame.Nose.X);
        EXPECT_EQ(New.Points[C.Upper - 1].y, Frame.Nose.Y);
        EXPECT_EQ(R.UpperPoints, C.Upper);
        EXPECT_EQ(R.LowerPoints, C.Lower);
        const double Deviation = std::max(BruteFarthest(Original.Points, New.Points, Before.Chord),
                                          BruteFarthest(New.Points, Original.Points, Before.Chord));
        EXPECT_NEAR(E.Deviation, Deviation, 1e-12);
        EXPECT_NE(
            E.Report.find("größte Abweichung " + shape::LengthText(Deviation * Before.Chord, Before.Chord,
                                                                   {180, TUnit::Millimetre}, 3)),
            std::string::npos)
            << E.Report;
        if (C.Count >= 161) {
            EXPECT_NEAR(R.Thickness.Value, Before.Thickness.Value, 1e-3);
        }
    }
    EXPECT_THROW(shape::Repanel(Original, 9, {}), shape::EEditValue);
}

// Every section of the UIUC database that has a nose, normalised and repanelled to 161 points: the middle
// point on the nose at (0, 0), and 81 points on each surface as the readouts count them (rc0864c among
// them, whose spline bulges beside its farthest point, farther from the trailing edge than that point).
TEST(Repanel, EveryUiucSectionAroundItsNose) {
    const fs::path& Dir = testutil::UiucDatabase();
    if (Dir.empty())
        GTEST_SKIP() << "no UIUC database in " << testutil::CorpusDir() << " (it lies beside the project)";
    int Repanelled = 0;
    for (const auto& Entry : fs::recursive_directory_iterator(Dir)) {
        if (!Entry.is_regular_file()) continue;
        SCOPED_TRACE(Entry.path().filename().string());
        TProf Section;
        try {
            LoadProfileFile(Section, Entry.path().string(), TReadAs::Auto);
        } catch (const EProfileError&) {
            continue;
        }
        shape::TEdited Edited;
        try {
            Edited = shape::Repanel(shape::Normalise(Section).Section, 161, {});
        } catch (const EProfileError&) {
            continue; // no nose to turn it to
        }
        ++Repanelled;
        const Tkoordi& Middle = Edited.Section.Points[80];
        EXPECT_LE(std::fabs(Middle.x), 1e-9);
        EXPECT_LE(std::fabs(Middle.y), 1e-9);
        const shape::TReadouts R = shape::Measure(Edited.Section);
        EXPECT_EQ(R.UpperPoints, 81u);
        EXPECT_EQ(R.LowerPoints, 81u);
    }
    EXPECT_GT(Repanelled, 1500);
}

// The camber line of Edited, at each of its points, where that of Section is at the same x.
void ExpectCamberLineKept(const TProf& Section, const TProf& Edited, double Within) {
    const std::vector<double> Offset = shape::CamberOffsets(shape::Analyse(Section), shape::Analyse(Edited));
    double Worst = 0;
    for (const double D : Offset)
        if (!std::isnan(D)) Worst = std::max(Worst, std::fabs(D));
    EXPECT_LE(Worst, Within);
}

// Every section of the UIUC database brought to 9 % thickness: as thick as asked to 0.001 % of the chord,
// its camber line where it was to 0.01 % of the chord, or refused saying why.
TEST(Thickness, EveryUiucSectionAsAskedOrRefused) {
    const fs::path& Dir = testutil::UiucDatabase();
    if (Dir.empty())
        GTEST_SKIP() << "no UIUC database in " << testutil::CorpusDir() << " (it lies beside the project)";
    int Made = 0, Refused = 0;
    for (const auto& Entry : fs::recursive_directory_iterator(Dir)) {
        if (!Entry.is_regular_file()) continue;
        SCOPED_TRACE(Entry.path().filename().string());
        TProf Section;
        shape::TReadouts Before;
        try {
            LoadProfileFile(Section, Entry.path().string(), TReadAs::Auto);
            Before = shape::Measure(Section);
        } catch (const EProfileError&) {
            continue;
        }
        try {
            const TProf Thinner = shape::SetThickness(Section, 0.09).Section;
            const shape::TReadouts After = shape::Measure(Thinner);
            ++Made;
            EXPECT_NEAR(After.Thickness.Value, 0.09, 1e-5);
            EXPECT_NEAR(After.Camber.Value, Before.Camber.Value, 1e-4);
            ExpectCamberLineKept(Section, Thinner, 1e-4);
        } catch (const shape::EEditValue& E) {
            ++Refused;
            EXPECT_TRUE(E.Message().rfind("die Wölbungslinie bliebe", 0) == 0 ||
                        E.Message().rfind("die Dicke lässt sich", 0) == 0)
                << E.Message();
        }
    }
    EXPECT_GT(Made, 1500);
    EXPECT_LT(Refused, 60);
}

TEST(Thickness, ScalesAboutTheCamberLine) {
    const TProf Section = Naca4(0.04, 0.4, 0.12);
    const shape::TEdited E = shape::SetThickness(Section, 0.09);
    const shape::TReadouts Before = shape::Measure(Section), After = shape::Measure(E.Section);
    EXPECT_NEAR(After.Thickness.Value, 0.09, 1e-6);
    EXPECT_NEAR(After.Camber.Value, Before.Camber.Value, 1e-6);
    ExpectCamberLineKept(Section, E.Section, 1e-6);
    EXPECT_EQ(E.Report,
              "Dicke " + shape::ShownNumber(Before.Thickness.Value * 100, 2) + " % → 9,00 % der Tiefe");
    // A trailing edge with a gap: scaled with the rest, and the report says what it became.
    TProf Open = Section;
    Open.Points.front().y += 0.0025;
    Open.Points.back().y -= 0.0025;
    const shape::TEdited Thinner = shape::SetThickness(Open, 0.09, {200, TUnit::Millimetre});
    const double Gap = shape::Measure(Open).TeThickness * 200,
                 Now = shape::Measure(Thinner.Section).TeThickness * 200;
    EXPECT_LT(Now, Gap);
    EXPECT_EQ(Thinner.Report.substr(Thinner.Report.find("; ")),
              "; Hinterkante " + shape::ShownNumber(Gap, 2) + " mm → " + shape::ShownNumber(Now, 2) + " mm");
    EXPECT_THROW(shape::SetThickness(Section, -0.01), shape::EEditValue);
    EXPECT_THROW(shape::SetThickness(Section, 0), shape::EEditValue);
}

TEST(TurnAndFlip, AreUndoneByTheirOpposites) {
    const TProf Section = Naca4(0.02, 0.4, 0.12);
    const shape::TEdited Up = shape::Rotate(Section, 3, 0.25);
    EXPECT_GT(Up.Section.Points[100].y, Section.Points[100].y); // the nose rises
    EXPECT_EQ(Up.Report, "um 3,00° gedreht (Nase hoch), Drehpunkt bei 25,0 % der Tiefe");
    const TProf Back = shape::Rotate(Up.Section, -3, 0.25).Section;
    for (size_t I = 0; I < Section.Points.size(); ++I) {
        EXPECT_NEAR(Back.Points[I].x, Section.Points[I].x, 1e-12);
        EXPECT_NEAR(Back.Points[I].y, Section.Points[I].y, 1e-12);
    }
    const TProf Flipped = shape::Flip(Section).Section;
    const shape::TReadouts R = shape::Measure(Flipped);
    EXPECT_NEAR(R.Camber.Value, -0.02, 1e-3);
    // Still the upper surface first: it lies above the lower one.
    EXPECT_GT(Flipped.Points[50].y, Flipped.Points[150].y);
    const TProf Twice = shape::Flip(Flipped).Section;
    for (size_t I = 0; I < Section.Points.size(); ++I) {
        EXPECT_NEAR(Twice.Points[I].x, Section.Points[I].x, 1e-15);
        EXPECT_NEAR(Twice.Points[I].y, Section.Points[I].y, 1e-15);
    }
}
