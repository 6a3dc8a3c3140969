/*
 * Measures an analysed section and puts the results into words. Measure takes thickness, camber,
 * trailing-edge gap and area from points in the chord frame, so they are fractions of the chord
 * already; nose radius and trailing-edge angle come from the spline, which is in the section's own
 * units. ReadoutLines then formats the numbers, with LengthText giving lengths in the drawing's
 * unit.
 */
#include "readouts.h"

#include "language.h"
#include "numbers.h"
#include "section.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using i18n::Say;
using i18n::Tr;

namespace shape {

TReadouts Measure(const TProf& Profile) {
    return Measure(Analyse(Profile));
}

TReadouts Measure(const TSection& S) {
    TReadouts R;
    R.Chord = S.Chord;
    const TSurface Upper = UpperSurface(S), Lower = LowerSurface(S);
    R.UpperPoints = Upper.Count();
    R.LowerPoints = Lower.Count();

    const TSide Top = UpperSide(S), Bottom = LowerSide(S);
    const auto Scan = [&](const TSide& A, const TSide& B) {
        const std::vector<double> Other = OppositeY(S, A, B);
        for (size_t I = 1; I < A.size(); ++I) {
            if (std::isnan(Other[I])) continue;
            const TVec P = A[I].P;
            const double Thickness = std::fabs(P.Y - Other[I]);
            const double Camber = (P.Y + Other[I]) / 2;
            if (Thickness > R.Thickness.Value) R.Thickness = {Thickness, P.X};
            if (std::fabs(Camber) > std::fabs(R.Camber.Value)) R.Camber = {Camber, P.X};
        }
    };
    // Scanned both ways, because the surfaces' points need not share their x: the largest value
    // may sit at a point of either.
    Scan(Top, Bottom);
    Scan(Bottom, Top);

    const spline::TDerivatives Nose = spline::Derive(S.Curve, S.NoseParameter);
    const double Speed = std::hypot(Nose.First.X, Nose.First.Y);
    const double Turn = std::fabs(Nose.First.X * Nose.Second.Y - Nose.First.Y * Nose.Second.X);
    // Radius of curvature |C'|³ / |C' × C''|, divided by the chord because the curve is not
    // scaled; a nose without curvature gives infinity.
    R.NoseRadius = Turn > 0 ? Speed * Speed * Speed / Turn / S.Chord : INFINITY;

    const TVec First = S.Local.front(), Last = S.Local.back();
    R.TeThickness = std::hypot(First.X - Last.X, First.Y - Last.Y);
    // The tangents leaving the trailing edge along each surface toward the nose.
    const spline::TPoint3 A = spline::Derive(S.Curve, 0).First, B = spline::Derive(S.Curve, 1).First;
    // The curve arrives at its end, so B points away from the nose and the minus turns it round;
    // parallel surfaces give 1, hence 0°.
    const double Cos = -(A.X * B.X + A.Y * B.Y) / (std::hypot(A.X, A.Y) * std::hypot(B.X, B.Y));
    // Rounding can push the cosine just past 1, where acos would give NaN.
    R.TeAngle = std::acos(std::clamp(Cos, -1.0, 1.0)) * 180 / std::numbers::pi;

    // Shoelace sum: the modulo joins the last point to the first, across the trailing edge. Its
    // sign depends on the direction of the points, so it is dropped.
    double Area = 0;
    for (size_t I = 0; I < S.Local.size(); ++I) {
        const TVec P = S.Local[I], Q = S.Local[(I + 1) % S.Local.size()];
        Area += P.X * Q.Y - Q.X * P.Y;
    }
    R.Area = std::fabs(Area) / 2;
    return R;
}

std::string LengthText(double Length, double Chord, const TReportScale& At, int Decimals) {
    if (At.Scale > 0)
        return ShownNumber(Length * At.Scale, At.Unit == TUnit::Inch ? Decimals + 1 : Decimals) +
               (At.Unit == TUnit::Inch ? " in" : " mm");
    return ShownNumber(Length / Chord * 100, Decimals + 1) + " %";
}

std::vector<std::string> ReadoutLines(const TReadouts& R, const TReportScale& At) {
    const auto Both = [&](double Fraction, int Decimals) {
        std::string Text = ShownNumber(Fraction * 100, Decimals) + " %";
        // Fraction is of the chord, while LengthText expects the section's units.
        if (At.Scale > 0) Text += " (" + LengthText(Fraction * R.Chord, R.Chord, At, Decimals) + ")";
        return Text;
    };
    return {
        At.Scale > 0
            ? Say("Tiefe {} (gezeichnet {})", ShownNumber(R.Chord, 5), LengthText(R.Chord, R.Chord, At, 1))
            : Say("Tiefe {}", ShownNumber(R.Chord, 5)),
        Say("Dicke {} bei {} %", Both(R.Thickness.Value, 2), ShownNumber(R.Thickness.X * 100, 1)),
        Say("Wölbung {} bei {} %", Both(R.Camber.Value, 2), ShownNumber(R.Camber.X * 100, 1)),
        Say("Nasenradius {}", Both(R.NoseRadius, 2)),
        Say("Hinterkante {}, Winkel {}°", Both(R.TeThickness, 2), ShownNumber(R.TeAngle, 1)),
        Say("Fläche {} × Tiefe²", ShownNumber(R.Area, 5)),
        Say("Punkte oben {}, unten {} (mit der Nase)", R.UpperPoints, R.LowerPoints),
    };
}

} // namespace shape
