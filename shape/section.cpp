#include "section.h"

#include "language.h"
#include "portable.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using i18n::Tr;

namespace shape {

TVec TSection::ToLocal(double X, double Y) const {
    const double Dx = X - Nose.X, Dy = Y - Nose.Y;
    return {(Dx * Along.X + Dy * Along.Y) / Chord, (Dx * Across.X + Dy * Across.Y) / Chord};
}

// The inverse of ToLocal: as Along and Across are perpendicular unit vectors, the same components
// serve both ways. Z is passed through unscaled.
Tkoordi TSection::ToSection(TVec L, double Z) const {
    const double X = L.X * Chord, Y = L.Y * Chord;
    return {Nose.X + X * Along.X + Y * Across.X, Nose.Y + X * Along.Y + Y * Across.Y, Z};
}

TVec TSection::At(double U) const {
    const spline::TPoint3 P = spline::Evaluate(Curve, U);
    return ToLocal(P.X, P.Y);
}

TSection Analyse(const TProf& Profile) {
    const std::vector<Tkoordi>& P = Profile.Points;
    if (P.size() < 3) throw EProfileError(Tr("das Profil hat weniger als drei Punkte"));
    for (const Tkoordi& K : P)
        if (!std::isfinite(K.x) || !std::isfinite(K.y) || !std::isfinite(K.z))
            throw EProfileError(Tr("das Profil hat einen Punkt, der keine endliche Zahl ist"));
    TSection S;
    S.TrailingEdge = {P.front().x / 2 + P.back().x / 2, P.front().y / 2 + P.back().y / 2};
    double Farthest = -1;
    for (size_t I = 0; I < P.size(); ++I) {
        const double D = Hypot(P[I].x - S.TrailingEdge.X, P[I].y - S.TrailingEdge.Y);
        if (D > Farthest) {
            Farthest = D;
            S.NoseIndex = I;
        }
    }
    if (!(Farthest > 0) || !std::isfinite(Farthest) || S.NoseIndex == 0 || S.NoseIndex + 1 == P.size())
        throw EProfileError(Tr("das Profil hat keine Nase vor der Hinterkante"));
    // A section (its farthest point from the trailing edge: about its chord) under a billionth of the unit,
    // or of the coordinates' size, leaves too few digits for the curve between the points (its steps' squares
    // vanish, its points fall together): not measured, rather than measured wrong.
    double Size = 1;
    for (const Tkoordi& K : P) Size = std::max({Size, std::fabs(K.x), std::fabs(K.y)});
    if (!(Farthest >= 1e-9 * Size))
        throw EProfileError(Tr("die Tiefe des Profils ist zu klein, um es zu vermessen (unter einem "
                               "Milliardstel der Einheit oder des Abstands vom Ursprung)"));

    {
        std::vector<spline::TPoint3> Points;
        Points.reserve(P.size());
        for (const Tkoordi& K : P) Points.push_back({K.x, K.y, K.z});
        S.Curve = spline::Interpolate(std::move(Points), spline::TSpacing::ChordLength);
    }
    // The curve passes over a point that repeats the one before it: it shares that one's parameter.
    S.Parameter.resize(P.size());
    size_t Node = 0;
    for (size_t I = 0; I < P.size(); ++I) {
        if (I > 0 && (P[I].x != P[I - 1].x || P[I].y != P[I - 1].y || P[I].z != P[I - 1].z)) ++Node;
        S.Parameter[I] = S.Curve.Parameters[Node];
    }

    // The nose: the point of the curve farthest from the trailing edge, where (C - TE) . C' changes sign.
    // Between few nose points the curve can run farther out than at any of them (a bulge beside the
    // farthest point), so the curve is sampled over the segments around that point, and the search
    // starts from the farthest sample's neighbours.
    const auto Slope = [&](double U) {
        const spline::TPoint3 C = spline::Evaluate(S.Curve, U);
        const spline::TPoint3 D = spline::Derive(S.Curve, U).First;
        return (C.X - S.TrailingEdge.X) * D.X + (C.Y - S.TrailingEdge.Y) * D.Y;
    };
    const auto Away = [&](double U) {
        const spline::TPoint3 C = spline::Evaluate(S.Curve, U);
        return Hypot(C.X - S.TrailingEdge.X, C.Y - S.TrailingEdge.Y);
    };
    constexpr size_t Around = 4, Samples = 32;
    const size_t First = S.NoseIndex > Around ? S.NoseIndex - Around : 0;
    const size_t Last = std::min(S.NoseIndex + Around, P.size() - 1);
    S.NoseParameter = S.Parameter[S.NoseIndex];
    double Low = S.Parameter[S.NoseIndex - 1], High = S.Parameter[S.NoseIndex + 1],
           Most = Away(S.NoseParameter);
    for (size_t I = First; I < Last; ++I) {
        const double U0 = S.Parameter[I], U1 = S.Parameter[I + 1], Step = (U1 - U0) / Samples;
        if (!(Step > 0)) continue;
        for (size_t K = 1; K < Samples; ++K) {
            const double U = U0 + static_cast<double>(K) * Step;
            if (const double D = Away(U); D > Most) {
                Most = D;
                S.NoseParameter = U;
                Low = U - Step;
                High = U + Step;
            }
        }
    }
    const double AtNose = Slope(S.NoseParameter);
    if (AtNose > 0)
        Low = S.NoseParameter;
    else if (AtNose < 0)
        High = S.NoseParameter;
    if (AtNose != 0 && Slope(Low) > 0 && Slope(High) < 0) {
        for (int Step = 0; Step < 200 && High - Low > 0; ++Step) {
            const double Mid = Low + (High - Low) / 2;
            if (Mid <= Low || Mid >= High) break;
            (Slope(Mid) > 0 ? Low : High) = Mid;
        }
        S.NoseParameter = Low + (High - Low) / 2;
    }
    const spline::TPoint3 Nose = spline::Evaluate(S.Curve, S.NoseParameter);
    S.Nose = {Nose.X, Nose.Y};
    S.Chord = Hypot(S.TrailingEdge.X - S.Nose.X, S.TrailingEdge.Y - S.Nose.Y);
    if (!(S.Chord > 0) || !std::isfinite(S.Chord))
        throw EProfileError(Tr("das Profil hat keine Nase vor der Hinterkante"));
    S.Along = {(S.TrailingEdge.X - S.Nose.X) / S.Chord, (S.TrailingEdge.Y - S.Nose.Y) / S.Chord};
    S.Across = {-S.Along.Y, S.Along.X};

    S.Local.reserve(P.size());
    double Area = 0;
    for (const Tkoordi& K : P) {
        const TVec L = S.ToLocal(K.x, K.y);
        if (!std::isfinite(L.X) || !std::isfinite(L.Y))
            throw EProfileError(Tr("das Profil ist zu groß oder zu klein, um es zu vermessen"));
        if (!S.Local.empty()) Area += S.Local.back().X * L.Y - L.X * S.Local.back().Y;
        S.Local.push_back(L);
    }
    Area += S.Local.back().X * S.Local.front().Y - S.Local.front().X * S.Local.back().Y;
    S.FirstIsUpper = Area >= 0;
    return S;
}

TSurface UpperSurface(const TSection& S) {
    return S.FirstIsUpper ? TSurface{S.NoseIndex, 0} : TSurface{S.NoseIndex, S.Local.size() - 1};
}

TSurface LowerSurface(const TSection& S) {
    return S.FirstIsUpper ? TSurface{S.NoseIndex, S.Local.size() - 1} : TSurface{S.NoseIndex, 0};
}

namespace {

// The y of the curve where its x is X, between parameters Ua and Ub whose points lie on either side of X
// (regula falsi, Illinois variant: a few evaluations for full precision).
double YWhereX(const TSection& S, double Ua, double Ub, double X) {
    TVec A = S.At(Ua), B = S.At(Ub);
    double Fa = A.X - X, Fb = B.X - X;
    if (Fa == 0) return A.Y;
    if (Fb == 0) return B.Y;
    // X within rounding of an end, where the curve's point differs from the point in its last bits.
    if ((Fa > 0) == (Fb > 0)) return std::fabs(Fa) < std::fabs(Fb) ? A.Y : B.Y;
    int Side = 0;
    // The closest point met so far is what is returned, since the last step need not be the best.
    TVec Best = std::fabs(Fa) < std::fabs(Fb) ? A : B;
    for (int Step = 0; Step < 100; ++Step) {
        const double U = (Ua * Fb - Ub * Fa) / (Fb - Fa);
        // Rounding can put the secant's estimate on or outside the bracket, where it would gain
        // nothing.
        if (!(U > std::min(Ua, Ub) && U < std::max(Ua, Ub))) break;
        const TVec M = S.At(U);
        const double Fm = M.X - X;
        if (std::fabs(Fm) < std::fabs(Best.X - X)) Best = M;
        if (Fm == 0) break;
        if ((Fm > 0) == (Fb > 0)) {
            Ub = U;
            Fb = Fm;
            // When the same end moves twice running, the value kept for the other end is halved.
            // That pulls the next estimate toward the end that is stuck, which plain regula falsi
            // could leave in place for many steps.
            if (Side == -1) Fa /= 2;
            Side = -1;
        } else {
            Ua = U;
            Fa = Fm;
            if (Side == 1) Fb /= 2;
            Side = 1;
        }
        if (std::fabs(Fm) <= 1e-16) break;
    }
    return Best.Y;
}

} // namespace

// A point exactly at the nose's parameter belongs to neither side, as node 0 already stands for
// it. With parameters 0, 0.3, 0.5, 0.8, 1 and the nose at 0.5, the first side has points 1 and 0,
// the second 3 and 4. The side keeps a pointer to S, which must outlive it.
TSide::TSide(const TSection& S, bool First) : FSection(&S), FFirst(First) {
    // The parameters rise along the points: the points of a side are those before the nose's parameter, or
    // those after it.
    const std::vector<double>& U = S.Parameter;
    const size_t After =
        static_cast<size_t>(std::upper_bound(U.begin(), U.end(), S.NoseParameter) - U.begin());
    const size_t Before =
        static_cast<size_t>(std::lower_bound(U.begin(), U.end(), S.NoseParameter) - U.begin());
    if (First) {
        FCount = Before;
        FStart = Before == 0 ? 0 : Before - 1;
    } else {
        FCount = U.size() - After;
        FStart = After;
    }
}

TSide UpperSide(const TSection& S) {
    return TSide(S, S.FirstIsUpper);
}

TSide LowerSide(const TSection& S) {
    return TSide(S, !S.FirstIsUpper);
}

std::vector<double> OppositeY(const TSection& S, const TSide& A, const TSide& B) {
    const size_t NA = A.size(), NB = B.size();
    std::vector<double> Y(NA, std::numeric_limits<double>::quiet_NaN());
    // The range of x that B still covers from each of its nodes on.
    std::vector<double> Max(NB), Min(NB);
    // Filled from the trailing edge back, so that entry J covers node J and all after it. An x
    // outside that range is then dismissed without a walk.
    for (size_t J = NB; J-- > 0;) {
        const double X = B[J].P.X;
        Max[J] = J + 1 < NB ? std::max(Max[J + 1], X) : X;
        Min[J] = J + 1 < NB ? std::min(Min[J + 1], X) : X;
    }
    size_t From = 0;
    for (size_t I = 0; I < NA; ++I) {
        const double X = A[I].P.X;
        // From never goes back: with B's nodes at x = 0, 0.1, 0.2 and the last hit beyond 0.1, a
        // later x of 0.05 stays NaN.
        if (!(X >= Min[From] && X <= Max[From])) continue;
        size_t J = From;
        for (; J + 1 < NB; ++J) {
            const double X0 = B[J].P.X, X1 = B[J + 1].P.X;
            if (std::min(X0, X1) <= X && X <= std::max(X0, X1)) break;
        }
        // Without a segment to search, as when B is the nose alone, only an exact match of x
        // counts.
        if (J + 1 >= NB) {
            if (B[J].P.X == X) Y[I] = B[J].P.Y;
            continue;
        }
        From = J;
        // At a node's own x the stored point is used, which spares the search and its rounding.
        if (B[J].P.X == X)
            Y[I] = B[J].P.Y;
        else if (B[J + 1].P.X == X)
            Y[I] = B[J + 1].P.Y;
        else
            Y[I] = YWhereX(S, B[J].U, B[J + 1].U, X);
    }
    return Y;
}

std::vector<double> CamberOffsets(const TSection& Was, const TSection& Is) {
    std::vector<double> Offset(Is.Local.size(), std::numeric_limits<double>::quiet_NaN());
    const TSide WasTop = UpperSide(Was), WasBottom = LowerSide(Was);
    const TSide IsTop = UpperSide(Is), IsBottom = LowerSide(Is);
    for (const auto& [A, B] : {std::pair{&IsTop, &IsBottom}, std::pair{&IsBottom, &IsTop}}) {
        const std::vector<double> Other = OppositeY(Is, *A, *B);
        // The nodes are those of Is but the curve searched is that of Was; x can be carried over
        // because both are fractions of their own chord.
        const std::vector<double> WasUpper = OppositeY(Was, *A, WasTop);
        const std::vector<double> WasLower = OppositeY(Was, *A, WasBottom);
        // Positive where the old camber line lies higher: 0.10 and -0.06 before, 0.09 and -0.06
        // now give 0.02 - 0.015 = 0.005. A NaN from any of the three walks carries through the
        // sum.
        for (size_t I = 1; I < A->size(); ++I)
            if ((*A)[I].P.X >= CamberFrom)
                Offset[A->Index(I)] = (WasUpper[I] + WasLower[I]) / 2 - ((*A)[I].P.Y + Other[I]) / 2;
    }
    return Offset;
}

} // namespace shape
