/*
 * Turns the text of a NACA designation into the points of an aerofoil section. ReadDesignation
 * does the checking of the digits: it refuses what has no defined shape and copies the mean line's
 * constants into the TDesignation, so that CamberLine can work from that value without looking at
 * the table or checking again. MakeSection walks over chord stations, asks CamberLine and
 * HalfThickness at each and joins the two into an upper and a lower point. No state is kept
 * between calls, and refusals are thrown as EProfileError.
 */
#include "naca_sections.h"

#include "language.h"

#include <cctype>
#include <cmath>
#include <numbers>

using i18n::Say;
using i18n::Tr;

namespace naca {

namespace {

// A 5-digit mean line of the reports: its digits, the x where the cubic part ends (m), k1, and for the
// reflexed lines k2/k1 (Abbott & von Doenhoff, Appendix II; NACA Reports 537 and 610).
struct TMeanLine {
    int Digits;
    // K2K1 of 0 marks a plain line: ReadDesignation derives Reflexed from it.
    double M, K1, K2K1;
};
constexpr TMeanLine MeanLines[] = {
    {210, 0.0580, 361.400, 0},      {220, 0.1260, 51.640, 0},     {230, 0.2025, 15.957, 0},
    {240, 0.2900, 6.643, 0},        {250, 0.3910, 3.230, 0},      {221, 0.1300, 51.990, 0.000764},
    {231, 0.2170, 15.793, 0.00677}, {241, 0.3180, 6.520, 0.0303}, {251, 0.4410, 3.191, 0.1355},
};

// Only builds the error; the caller has to throw it.
EProfileError Refused(const std::string& Digits, const std::string& Why) {
    return EProfileError(Say("NACA {}: {}", Digits, Why));
}

} // namespace

TDesignation ReadDesignation(const std::string& Text) {
    std::string Digits = Text;
    if (Digits.size() >= 4 && (Digits[0] == 'N' || Digits[0] == 'n') &&
        (Digits[1] == 'A' || Digits[1] == 'a') && (Digits[2] == 'C' || Digits[2] == 'c') &&
        (Digits[3] == 'A' || Digits[3] == 'a')) {
        Digits.erase(0, 4);
        // Just one space is dropped, so a second one stays in Digits and fails the digit check
        // below.
        if (!Digits.empty() && Digits[0] == ' ') Digits.erase(0, 1);
    }
    const bool AllDigits = !Digits.empty() && Digits.find_first_not_of("0123456789") == std::string::npos;
    if (!AllDigits || (Digits.size() != 4 && Digits.size() != 5))
        throw EProfileError(
            Say("\"{}\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)",
                Text));
    const auto Digit = [&](size_t I) { return Digits[I] - '0'; };
    TDesignation D;
    D.Digits = Digits;
    // The thickness is the last two digits in both forms: 23012 has Last = 3 and gives 12 / 100 =
    // 0.12.
    const size_t Last = Digits.size() - 2;
    D.Thickness = (10 * Digit(Last) + Digit(Last + 1)) / 100.0;
    if (Digits.size() == 4) {
        D.Camber = Digit(0) / 100.0;
        D.Position = Digit(1) / 10.0;
        // With Position 0 CamberLine would take its rear branch from x = 0 on, and the line would
        // start at the full camber instead of at 0.
        if (Digit(0) != 0 && Digit(1) == 0)
            throw Refused(Digits,
                          Say("die Wölbung von {} % braucht ihre Lage (die zweite Ziffer ist 0)", Digit(0)));
        // 0012 passes as a symmetric section, 0412 is refused.
        if (Digit(0) == 0 && Digit(1) != 0)
            throw Refused(Digits, std::string(Tr("die Lage der Wölbung ohne Wölbung (die erste Ziffer ist 0, "
                                                 "die zweite nicht)")));
    } else {
        D.FiveDigit = true;
        // 23012 gives 230, the key into MeanLines.
        D.MeanLine = 100 * Digit(0) + 10 * Digit(1) + Digit(2);
        const TMeanLine* Found = nullptr;
        for (const TMeanLine& L : MeanLines)
            if (L.Digits == D.MeanLine) Found = &L;
        if (!Found)
            throw Refused(Digits, Say("die Mittellinie {} gibt es nicht (210, 220, 230, 240, 250; mit "
                                      "S-Schlag 221, 231, 241, 251)",
                                      Digits.substr(0, 3)));
        D.Reflexed = Found->K2K1 != 0;
        D.M = Found->M;
        D.K1 = Found->K1;
        D.K2K1 = Found->K2K1;
    }
    if (D.Thickness == 0)
        throw Refused(Digits, std::string(Tr("die Dicke ist 0 (die letzten beiden Ziffern, 01 bis 99 % der "
                                             "Tiefe)")));
    return D;
}

// Two branches meet at the point of highest camber (4-digit) or at M (5-digit). For 2412 at x =
// 0.4 the rear branch gives 0.02 / 0.36 * (0.2 + 0.32 - 0.16) = 0.02 with slope 0.
TCamber CamberLine(const TDesignation& D, double X) {
    if (!D.FiveDigit) {
        const double M = D.Camber, P = D.Position;
        if (M == 0) return {};
        if (X < P) return {M / (P * P) * (2 * P * X - X * X), 2 * M / (P * P) * (P - X)};
        const double Q = (1 - P) * (1 - P);
        return {M / Q * ((1 - 2 * P) + 2 * P * X - X * X), 2 * M / Q * (P - X)};
    }
    const double M = D.M, K = D.K1 / 6, M3 = M * M * M;
    if (!D.Reflexed) {
        if (X < M)
            return {K * (X * X * X - 3 * M * X * X + M * M * (3 - M) * X),
                    K * (3 * X * X - 6 * M * X + M * M * (3 - M))};
        // Behind M the line is straight and falls to 0 at x = 1; at x = M both branches give K *
        // M3 * (1 - M).
        return {K * M3 * (1 - X), -K * M3};
    }
    const double R = D.K2K1, A = (1 - M) * (1 - M) * (1 - M), E = X - M;
    // The two reflexed branches differ only in the factor R on the cubic term, which vanishes at E
    // = 0, so they join without a step. The line is 0 at both x = 0 and x = 1.
    if (X < M) return {K * (E * E * E - R * A * X - M3 * X + M3), K * (3 * E * E - R * A - M3)};
    return {K * (R * E * E * E - R * A * X - M3 * X + M3), K * (3 * R * E * E - R * A - M3)};
}

// The coefficients are for a section 20 % thick, hence the division by 0.2. At x = 1 the terms
// before A4 sum to 0.1036, so ClosedTe leaves nothing and OpenTe leaves 0.0021, which for 12 % is
// a half thickness of 0.00126. X must not be negative because of the root.
double HalfThickness(double Thickness, double X, double A4) {
    return Thickness / 0.2 *
           (0.2969 * std::sqrt(X) - 0.1260 * X - 0.3516 * X * X + 0.2843 * X * X * X - A4 * X * X * X * X);
}

std::string SectionName(const TDesignation& D, const TMake& How) {
    // The XFOIL form ignores How.Points and How.Te, so the name must not quote them.
    const bool Xfoil = How.Spacing == TSpacing::Xfoil;
    const size_t Points = Xfoil ? XfoilPoints : How.Points;
    const bool Closed = !Xfoil && How.Te == TTrailingEdge::Closed;
    return Say("NACA {} ({} Punkte, {}, {})", D.Digits, Points,
               Xfoil ? std::string("XFOIL") : std::string(Tr("Kosinus")),
               Closed ? Tr("Hinterkante geschlossen") : Tr("Hinterkante offen"));
}

TProf MakeSection(const TDesignation& D, const TMake& How) {
    TProf Section;
    Section.Name = SectionName(D, How);
    if (How.Spacing == TSpacing::Xfoil) {
        if (D.Reflexed)
            throw Refused(D.Digits,
                          std::string(Tr("XFOIL macht keine Mittellinie mit S-Schlag (nur 210 bis 250)")));
        // XFOIL's NACA4 and NACA5: the stations bunched towards the trailing edge by its exponent 1.5.
        double X[XfoilSide], Y[XfoilSide], T[XfoilSide];
        for (size_t I = 0; I < XfoilSide; ++I) {
            const double F = static_cast<double>(I) / static_cast<double>(XfoilSide - 1);
            X[I] = I + 1 == XfoilSide ? 1.0 : 1 - 2.5 * F * std::pow(1 - F, 1.5) - std::pow(1 - F, 2.5);
            T[I] = HalfThickness(D.Thickness, X[I], OpenTe);
            Y[I] = CamberLine(D, X[I]).Y;
        }
        Section.Points.reserve(XfoilPoints);
        // Counts down from 122 to 0 without the unsigned index wrapping. The lower side then
        // starts at 1, so the nose is stored once: 123 + 122 = 245 points.
        for (size_t I = XfoilSide; I-- > 0;) Section.Points.push_back({X[I], Y[I] + T[I], 0});
        for (size_t I = 1; I < XfoilSide; ++I) Section.Points.push_back({X[I], Y[I] - T[I], 0});
        return Section;
    }
    // The loop below fills 2 * M + 1 places. An even count such as 6 would give M = 2 and leave
    // the last point unset.
    if (How.Points < MinPoints || How.Points > MaxPoints || How.Points % 2 == 0)
        throw Refused(D.Digits, Say("{} Punkte gehen nicht (eine ungerade Zahl von {} bis {})", How.Points,
                                    MinPoints, MaxPoints));
    const bool Closed = How.Te == TTrailingEdge::Closed;
    const double A4 = Closed ? ClosedTe : OpenTe;
    const size_t M = (How.Points - 1) / 2;
    // The upper surface from the trailing edge to the nose, then the lower one back: station k's upper
    // point is at M - k, its lower one at M + k (the nose, k = 0, at M for both).
    Section.Points.resize(How.Points);
    // At K = 0 the half thickness is 0, so both writes to index M store the same nose point. With
    // 161 points M is 80, and the trailing edge lands at 0 and 160.
    for (size_t K = 0; K <= M; ++K) {
        const double X =
            K == M ? 1.0
                   : (1 - std::cos(std::numbers::pi * static_cast<double>(K) / static_cast<double>(M))) / 2;
        const TCamber C = CamberLine(D, X);
        const double Yt = HalfThickness(D.Thickness, X, A4);
        const double Theta = std::atan(C.Slope);
        const double S = std::sin(Theta), Co = std::cos(Theta);
        // The thickness is laid off along the camber line's normal (-S, Co), so a point's x
        // differs from its station's wherever the line slopes.
        Tkoordi Upper{X - Yt * S, C.Y + Yt * Co, 0}, Lower{X + Yt * S, C.Y - Yt * Co, 0};
        // The closed polynomial reaches 0 only to within rounding; setting both ends outright
        // makes them equal to the bit.
        if (K == M && Closed) Upper = Lower = {1.0, 0.0, 0};
        Section.Points[M - K] = Upper;
        Section.Points[M + K] = Lower;
    }
    return Section;
}

} // namespace naca
