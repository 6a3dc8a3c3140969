// NACA sections made to order: the report form against the reports' equations written out here, the XFOIL
// form's stations and vertical thickness, and the designations the reports do not define refused with
// their reason.
#include "naca_sections.h"

#include "language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using i18n::TLanguage;

// The NACA reports' equations, as Abbott & von Doenhoff give them (Appendix I and II).
struct TSection {
    // Picks the branch in MeanLine, which also decides how the fields below are read.
    int Kind = 4; // 4, 5 (standard) or 6 (reflexed 5-digit)
    // For Kind 4, M is the largest camber and P its place on the chord. For Kinds 5 and 6, M holds
    // the x where the mean line changes its equation and P stays unused. K2K1 is read for Kind 6
    // alone.
    double M = 0, P = 0, K1 = 0, K2K1 = 0, T = 0;
};

double Yt(double T, double X, double A4) {
    return T / 0.2 *
           (0.2969 * std::sqrt(X) - 0.1260 * X - 0.3516 * X * X + 0.2843 * X * X * X - A4 * X * X * X * X);
}

// yc and dyc/dx.
std::pair<double, double> MeanLine(const TSection& S, double X) {
    if (S.Kind == 4) {
        // Without camber the slope is 0 too, so Reported sets the thickness straight up and down
        // from the chord.
        if (S.M == 0) return {0, 0};
        // Both parabolas meet at X = P with the height M and the slope 0. For 2412 at 0.4 this one
        // gives 0.02 / 0.16 * 0.16 and the next 0.02 / 0.36 * 0.36, both 0.02.
        if (X < S.P) return {S.M / (S.P * S.P) * (2 * S.P * X - X * X), 2 * S.M / (S.P * S.P) * (S.P - X)};
        return {S.M / ((1 - S.P) * (1 - S.P)) * ((1 - 2 * S.P) + 2 * S.P * X - X * X),
                2 * S.M / ((1 - S.P) * (1 - S.P)) * (S.P - X)};
    }
    const double R = S.M, K = S.K1;
    if (S.Kind == 5) {
        // A cubic up to R, then a straight line. At R both give K * R^3 / 6 * (1 - R) with the
        // slope -K * R^3 / 6, so the mean line has no kink there.
        if (X < R)
            return {K / 6 * (X * X * X - 3 * R * X * X + R * R * (3 - R) * X),
                    K / 6 * (3 * X * X - 6 * R * X + R * R * (3 - R))};
        return {K * R * R * R / 6 * (1 - X), -K * R * R * R / 6};
    }
    // The ratio multiplies the cubic term behind R. That term and its derivative vanish at X = R,
    // so the two branches join smoothly, and at X = 1 the terms cancel to a height of 0.
    const double Q = S.K2K1;
    if (X < R)
        return {K / 6 * (std::pow(X - R, 3) - Q * std::pow(1 - R, 3) * X - R * R * R * X + R * R * R),
                K / 6 * (3 * std::pow(X - R, 2) - Q * std::pow(1 - R, 3) - R * R * R)};
    return {K / 6 * (Q * std::pow(X - R, 3) - Q * std::pow(1 - R, 3) * X - R * R * R * X + R * R * R),
            K / 6 * (3 * Q * std::pow(X - R, 2) - Q * std::pow(1 - R, 3) - R * R * R)};
}

// The section in Selig order: upper surface from the trailing edge, the nose, lower surface back.
std::vector<Tkoordi> Reported(const TSection& S, size_t N, bool Closed) {
    // Intervals on each surface; N must be odd. 161 points give 80 intervals, 81 stations above
    // and below, with the nose counted once.
    const size_t M = (N - 1) / 2;
    std::vector<Tkoordi> Upper, Lower;
    for (size_t K = 0; K <= M; ++K) {
        // Equal steps of the angle put the stations close together at both ends. With N = 5 they
        // are 0, 0.5 and 1.
        const double X =
            (1 - std::cos(std::numbers::pi * static_cast<double>(K) / static_cast<double>(M))) / 2;
        const auto [Yc, Slope] = MeanLine(S, X);
        // The thickness stands at right angles to the mean line, so where that slopes, the upper
        // and the lower point of one station have different x.
        const double T = Yt(S.T, X, Closed ? 0.1036 : 0.1015), Theta = std::atan(Slope);
        Upper.push_back({X - T * std::sin(Theta), Yc + T * std::cos(Theta), 0});
        Lower.push_back({X + T * std::sin(Theta), Yc - T * std::cos(Theta), 0});
    }
    std::vector<Tkoordi> All(Upper.rbegin(), Upper.rend());
    // Both lists begin at the nose, so the lower one leaves its first point out. For N = 5 that
    // makes 3 + 2 points.
    All.insert(All.end(), Lower.begin() + 1, Lower.end());
    return All;
}

// The constants are typed in beside the digits, not taken from naca::ReadDesignation, so a wrong
// constant in its result shows up as a difference in the points.
struct TCase {
    const char* Digits;
    TSection Section;
};
// Each row gives Kind, M, P, K1, K2K1, T in that order. The five-digit rows leave P at 0, since
// their M already holds the changeover point.
const TCase Sections[] = {
    {"0012", {4, 0, 0, 0, 0, 0.12}},
    {"2412", {4, 0.02, 0.4, 0, 0, 0.12}},
    {"4415", {4, 0.04, 0.4, 0, 0, 0.15}},
    {"6409", {4, 0.06, 0.4, 0, 0, 0.09}},
    {"21012", {5, 0.0580, 0, 361.4, 0, 0.12}},
    {"22012", {5, 0.1260, 0, 51.64, 0, 0.12}},
    {"23012", {5, 0.2025, 0, 15.957, 0, 0.12}},
    {"24012", {5, 0.2900, 0, 6.643, 0, 0.12}},
    {"25018", {5, 0.3910, 0, 3.230, 0, 0.18}},
    {"22112", {6, 0.1300, 0, 51.99, 0.000764, 0.12}},
    {"23112", {6, 0.2170, 0, 15.793, 0.00677, 0.12}},
    {"24112", {6, 0.3180, 0, 6.520, 0.0303, 0.12}},
    {"25112", {6, 0.4410, 0, 3.191, 0.1355, 0.12}},
};

TEST(Naca, ReportFormIsTheReportsEquations) {
    for (const TCase& C : Sections) {
        for (const bool Closed : {false, true}) {
            // 5 is the smallest count MakeSection accepts.
            for (const size_t N : {size_t{5}, size_t{161}, size_t{1001}}) {
                SCOPED_TRACE(std::string(C.Digits) + (Closed ? " closed " : " open ") + std::to_string(N));
                naca::TMake How;
                How.Points = N;
                How.Te = Closed ? naca::TTrailingEdge::Closed : naca::TTrailingEdge::Open;
                const TProf Made = naca::MakeSection(naca::ReadDesignation(C.Digits), How);
                const std::vector<Tkoordi> Want = Reported(C.Section, N, Closed);
                // Stops here on a wrong count, as the loop below indexes both lists up to N.
                ASSERT_EQ(Made.Points.size(), N);
                for (size_t I = 0; I < N; ++I) {
                    EXPECT_NEAR(Made.Points[I].x, Want[I].x, 1e-12) << I;
                    EXPECT_NEAR(Made.Points[I].y, Want[I].y, 1e-12) << I;
                    EXPECT_EQ(Made.Points[I].z, 0);
                }
                // The nose shared at (0, 0); the trailing edge at x = 1 (closed: (1, 0) exactly, both ends).
                EXPECT_EQ(Made.Points[N / 2].x, 0);
                EXPECT_EQ(Made.Points[N / 2].y, 0);
                if (Closed) {
                    for (const Tkoordi& P : {Made.Points.front(), Made.Points.back()}) {
                        // Compared exactly, unlike the points above: a rounding residue at the
                        // closed end would leave the outline open by a hair.
                        EXPECT_EQ(P.x, 1.0);
                        EXPECT_EQ(P.y, 0.0);
                    }
                } else {
                    // The gap is twice the half thickness at X = 1, shortened by the cosine
                    // because the thickness leans with the mean line. For 0012 the slope is 0 and
                    // the gap 2 * 0.00126 = 0.00252.
                    EXPECT_NEAR(Made.Points.front().y - Made.Points.back().y,
                                2 * Yt(C.Section.T, 1, 0.1015) *
                                    std::cos(std::atan(MeanLine(C.Section, 1).second)),
                                1e-15);
                }
            }
        }
    }
}

TEST(Naca, XfoilFormBunchesAtTheTrailingEdgeAndAddsTheThicknessVertically) {
    for (const char* Digits : {"0012", "2412", "4415", "23012"}) {
        SCOPED_TRACE(Digits);
        const naca::TDesignation D = naca::ReadDesignation(Digits);
        naca::TMake How;
        // Just the spacing is set: the expected 245 points and the open trailing edge come with
        // it, where the cosine form defaults to 161 points and a closed one.
        How.Spacing = naca::TSpacing::Xfoil;
        const TProf Made = naca::MakeSection(D, How);
        ASSERT_EQ(Made.Points.size(), 245u);
        EXPECT_EQ(Made.Name, std::string("NACA ") + Digits + " (245 Punkte, XFOIL, Hinterkante offen)");
        for (size_t I = 0; I < 123; ++I) {
            const double F = static_cast<double>(I) / 122;
            // The step of X goes with 3.75 * F * sqrt(1 - F), so the stations crowd at both ends.
            // F = 0 gives 1 - 0 - 1 = 0, and F = 0.5 gives about 0.381.
            const double X = I == 122 ? 1.0 : 1 - 2.5 * F * std::pow(1 - F, 1.5) - std::pow(1 - F, 2.5);
            // Index 122 is the nose. The upper surface runs down from it to 0, the lower one up to
            // 244, both ending at the trailing edge.
            const Tkoordi& Upper = Made.Points[122 - I];
            const Tkoordi& Lower = Made.Points[122 + I];
            EXPECT_EQ(Upper.x, X);
            EXPECT_EQ(Lower.x, X);
            EXPECT_NEAR((Upper.y - Lower.y) / 2, Yt(D.Thickness, X, 0.1015), 1e-15);
            // The camber is compared with the library's own CamberLine, so this proves that the
            // two agree; the equations themselves are checked in the report form's test.
            EXPECT_NEAR((Upper.y + Lower.y) / 2, naca::CamberLine(D, X).Y, 1e-15);
        }
    }
}

TEST(Naca, NameLineSaysHowTheSectionWasMade) {
    struct {
        TLanguage Language;
        const char* Closed;
        const char* Open;
    } Cases[] = {
        {TLanguage::German, "NACA 2412 (161 Punkte, Kosinus, Hinterkante geschlossen)",
         "NACA 2412 (41 Punkte, Kosinus, Hinterkante offen)"},
        {TLanguage::English, "NACA 2412 (161 points, cosine, trailing edge closed)",
         "NACA 2412 (41 points, cosine, trailing edge open)"},
        {TLanguage::French, "NACA 2412 (161 points, cosinus, bord de fuite fermé)",
         "NACA 2412 (41 points, cosinus, bord de fuite ouvert)"},
    };
    for (const auto& C : Cases) {
        // The language is shared by the whole process and is read when the name is built, so it
        // has to be set before MakeSection.
        i18n::SetLanguage(C.Language);
        EXPECT_EQ(naca::MakeSection(naca::ReadDesignation("2412"), {}).Name, C.Closed);
        naca::TMake Open;
        Open.Points = 41;
        Open.Te = naca::TTrailingEdge::Open;
        // The designation comes with its prefix here, and the name must still carry NACA once.
        EXPECT_EQ(naca::MakeSection(naca::ReadDesignation("NACA 2412"), Open).Name, C.Open);
    }
    // Put back because other tests compare German texts.
    i18n::SetLanguage(TLanguage::German);
}

TEST(Naca, DesignationsTheReportsDoNotDefineAreRefusedWithTheReason) {
    struct {
        const char* Text;
        const char* Message; // nullptr: accepted
    } Cases[] = {
        {"0012", nullptr},
        {"2412", nullptr},
        {"NACA 4415", nullptr},
        {"naca23012", nullptr},
        {"23112", nullptr}, // reflexed
        {"21012", nullptr}, // the 210 mean line, its camber at 5 %
        {"25199", nullptr},
        {"2", "\"2\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {"", "\"\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {"9912x",
         "\"9912x\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {"230120",
         "\"230120\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {"24 12",
         "\"24 12\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {"-2412",
         "\"-2412\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {"26012", "NACA 26012: die Mittellinie 260 gibt es nicht (210, 220, 230, 240, 250; mit S-Schlag 221, "
                  "231, 241, 251)"},
        {"21112", "NACA 21112: die Mittellinie 211 gibt es nicht (210, 220, 230, 240, 250; mit S-Schlag 221, "
                  "231, 241, 251)"},
        {"33012", "NACA 33012: die Mittellinie 330 gibt es nicht (210, 220, 230, 240, 250; mit S-Schlag 221, "
                  "231, 241, 251)"},
        {"2012", "NACA 2012: die Wölbung von 2 % braucht ihre Lage (die zweite Ziffer ist 0)"},
        {"0412", "NACA 0412: die Lage der Wölbung ohne Wölbung (die erste Ziffer ist 0, die zweite nicht)"},
        {"2400", "NACA 2400: die Dicke ist 0 (die letzten beiden Ziffern, 01 bis 99 % der Tiefe)"},
        {"23000", "NACA 23000: die Dicke ist 0 (die letzten beiden Ziffern, 01 bis 99 % der Tiefe)"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        if (!C.Message) {
            EXPECT_NO_THROW(naca::ReadDesignation(C.Text));
            continue;
        }
        try {
            naca::ReadDesignation(C.Text);
            // Reached when nothing was thrown. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
    // An accepted designation carries its mean line's constants, the same decimals as in the row
    // for 23112 above, hence the exact comparison.
    const naca::TDesignation D = naca::ReadDesignation("23112");
    EXPECT_TRUE(D.Reflexed);
    EXPECT_EQ(D.M, 0.2170);
    EXPECT_EQ(D.K1, 15.793);
    EXPECT_EQ(D.K2K1, 0.00677);
    // The reason in the user's language.
    i18n::SetLanguage(TLanguage::English);
    try {
        naca::ReadDesignation("26012");
        ADD_FAILURE() << "accepted";
    } catch (const EProfileError& E) {
        EXPECT_EQ(
            E.Message(),
            "NACA 26012: there is no mean line 260 (210, 220, 230, 240, 250; reflexed 221, 231, 241, 251)");
    }
    i18n::SetLanguage(TLanguage::French);
    try {
        naca::ReadDesignation("2012");
        ADD_FAILURE() << "accepted";
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(),
                  "NACA 2012 : la cambrure de 2 % demande sa position (le deuxième chiffre est 0)");
    }
    i18n::SetLanguage(TLanguage::German);
}

TEST(Naca, PointCountsAreBoundedAndAMillionIsFine) {
    const naca::TDesignation D = naca::ReadDesignation("2412");
    // 0 and 3 are too few, 4 and 160 are even. Adding 2 to MaxPoints keeps its parity, so the last
    // count fails for its size and not for being even.
    for (const size_t N : {size_t{0}, size_t{3}, size_t{4}, size_t{160}, naca::MaxPoints + 2}) {
        SCOPED_TRACE(N);
        naca::TMake How;
        How.Points = N;
        try {
            naca::MakeSection(D, How);
            ADD_FAILURE() << "accepted";
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), "NACA 2412: " + std::to_string(N) +
                                       " Punkte gehen nicht (eine ungerade Zahl von 5 bis 9999999)");
        }
    }
    naca::TMake How;
    // 500,000 intervals on each surface, which puts the nose at index 500,000. The trailing edge
    // is closed by default, so the last y is exactly 0.
    How.Points = 1'000'001;
    const TProf Made = naca::MakeSection(D, How);
    ASSERT_EQ(Made.Points.size(), 1'000'001u);
    EXPECT_EQ(Made.Points[500'000].x, 0);
    EXPECT_EQ(Made.Points.front().x, 1);
    EXPECT_EQ(Made.Points.back().y, 0);
    // XFOIL makes no reflexed mean line.
    naca::TMake Xfoil;
    Xfoil.Spacing = naca::TSpacing::Xfoil;
    try {
        // ReadDesignation accepts 23112, as the test above shows; the refusal comes from
        // MakeSection, once the spacing is known.
        naca::MakeSection(naca::ReadDesignation("23112"), Xfoil);
        ADD_FAILURE() << "accepted";
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(), "NACA 23112: XFOIL macht keine Mittellinie mit S-Schlag (nur 210 bis 250)");
    }
}

} // namespace
