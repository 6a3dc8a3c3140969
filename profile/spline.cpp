#include "spline.h"

#include "chunkwriter.h"

#include "language.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

namespace spline {

namespace {

// The knot span that holds U: Knots[Span] <= U < Knots[Span + 1] (the last span for U = 1).
size_t FindSpan(size_t Last, int Degree, double U, const std::vector<double>& Knots) {
    if (U >= Knots[Last + 1]) return Last;
    if (U <= Knots[static_cast<size_t>(Degree)]) return static_cast<size_t>(Degree);
    size_t Low = static_cast<size_t>(Degree), High = Last + 1;
    size_t Mid = (Low + High) / 2;
    while (U < Knots[Mid] || U >= Knots[Mid + 1]) {
        if (U < Knots[Mid])
            High = Mid;
        else
            Low = Mid;
        Mid = (Low + High) / 2;
    }
    return Mid;
}

double Distance(const TPoint3& A, const TPoint3& B) {
    return std::sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y) + (A.Z - B.Z) * (A.Z - B.Z));
}

} // namespace

void BasisFunctions(size_t Span, double U, int Degree, const std::vector<double>& Knots, double* N) {
    double Left[4], Right[4];
    N[0] = 1.0;
    for (int J = 1; J <= Degree; ++J) {
        Left[J] = U - Knots[Span + 1 - static_cast<size_t>(J)];
        Right[J] = Knots[Span + static_cast<size_t>(J)] - U;
        double Saved = 0.0;
        for (int R = 0; R < J; ++R) {
            const double Temp = N[R] / (Right[R + 1] + Left[J - R]);
            N[R] = Saved + Right[R + 1] * Temp;
            Saved = Left[J - R] * Temp;
        }
        N[J] = Saved;
    }
}

TCurve Interpolate(const std::vector<TPoint3>& Points, TSpacing Spacing) {
    return Interpolate(std::vector<TPoint3>(Points), Spacing);
}

TCurve Interpolate(std::vector<TPoint3>&& Points, TSpacing Spacing) {
    // The points that do not repeat the one before them, in place.
    std::vector<TPoint3> Q = std::move(Points);
    size_t Kept = 0;
    for (size_t I = 0; I < Q.size(); ++I)
        if (Kept == 0 || Q[I].X != Q[Kept - 1].X || Q[I].Y != Q[Kept - 1].Y || Q[I].Z != Q[Kept - 1].Z)
            Q[Kept++] = Q[I];
    Q.resize(Kept);
    if (Q.size() < 2)
        throw EProfileError(i18n::Tr("Spline: das Profil hat weniger als zwei verschiedene Punkte"));

    TCurve C;
    const size_t Last = Q.size() - 1;
    C.Degree = static_cast<int>(std::min<size_t>(3, Last));
    const auto P = static_cast<size_t>(C.Degree);

    // Centripetal parameters step by the square root of the distance, which keeps the curve close to the
    // points where their spacing changes quickly, as it does around the nose.
    C.Parameters.assign(Last + 1, 0.0);
    double Total = 0.0;
    for (size_t K = 1; K <= Last; ++K) {
        const double Step = Distance(Q[K - 1], Q[K]);
        Total += Spacing == TSpacing::Centripetal ? std::sqrt(Step) : Step;
        C.Parameters[K] = Total;
    }
    for (double& U : C.Parameters) U /= Total;
    C.Parameters[Last] = 1.0;

    // Clamped knots, the inner ones averaged from the parameters.
    C.Knots.assign(Last + P + 2, 0.0);
    std::fill(C.Knots.end() - static_cast<std::ptrdiff_t>(P + 1), C.Knots.end(), 1.0);
    for (size_t J = 1; J + P <= Last; ++J) {
        double Sum = 0.0;
        for (size_t I = J; I < J + P; ++I) Sum += C.Parameters[I];
        C.Knots[J + P] = Sum / static_cast<double>(P);
    }

    // Row K: the basis functions at parameter K, which lie within Degree columns of the diagonal. Kept by
    // band: row K, column Col at Col - K + Degree. Totally positive, so Gaussian elimination needs no
    // pivoting. Row K takes part in the elimination only with the Degree rows after it: those rows are
    // kept in a window that moves on with K, and of each row eliminated only its diagonal and what lies
    // to the right of it, which the substitution backwards needs.
    const size_t Width = 2 * P + 1, Rows = P + 1;
    std::vector<double> Window(Rows * Width);
    const auto Row = [&](size_t K) { return &Window[(K % Rows) * Width]; };
    std::unique_ptr<double[]> Upper(new double[(Last + 1) * Rows]);
    // The parameters rise, and with them the span: it is found by walking on from the last one.
    size_t Span = P, Filled = 0;
    const auto Fill = [&](size_t K) {
        while (Span < Last && C.Parameters[K] >= C.Knots[Span + 1]) ++Span;
        double N[4];
        BasisFunctions(Span, C.Parameters[K], C.Degree, C.Knots, N);
        double* const Cells = Row(K);
        std::fill(Cells, Cells + Width, 0.0);
        for (size_t R = 0; R <= P; ++R) {
            const size_t Cell = Span + R - K;     // column Span - Degree + R; parameters that repeat one
            if (Cell < Width) Cells[Cell] = N[R]; // another could put it outside the band
        }
    };
    C.Control = std::move(Q);
    for (size_t K = 0; K <= Last; ++K) {
        while (Filled <= std::min(Last, K + P)) Fill(Filled++);
        const double* const Pivotal = Row(K);
        const double Pivot = Pivotal[P];
        for (size_t I = K + 1; I <= std::min(Last, K + P); ++I) {
            double* const Cells = Row(I);
            const double Factor = Cells[K + P - I] / Pivot;
            if (Factor == 0.0) continue;
            for (size_t Col = K; Col <= std::min(Last, K + P); ++Col)
                Cells[Col + P - I] -= Factor * Pivotal[Col + P - K];
            C.Control[I].X -= Factor * C.Control[K].X;
            C.Control[I].Y -= Factor * C.Control[K].Y;
            C.Control[I].Z -= Factor * C.Control[K].Z;
        }
        std::copy(Pivotal + P, Pivotal + Width, &Upper[K * Rows]);
    }
    for (size_t K = Last + 1; K-- > 0;) {
        TPoint3 Sum = C.Control[K];
        for (size_t Col = K + 1; Col <= std::min(Last, K + P); ++Col) {
            const double A = Upper[K * Rows + Col - K];
            Sum.X -= A * C.Control[Col].X;
            Sum.Y -= A * C.Control[Col].Y;
            Sum.Z -= A * C.Control[Col].Z;
        }
        const double Pivot = Upper[K * Rows];
        C.Control[K] = {Sum.X / Pivot, Sum.Y / Pivot, Sum.Z / Pivot};
    }
    return C;
}

namespace {

// The curve's point at U, which lies in Span.
TPoint3 EvaluateIn(const TCurve& Curve, size_t Span, double U) {
    double N[4];
    BasisFunctions(Span, U, Curve.Degree, Curve.Knots, N);
    TPoint3 P{0, 0, 0};
    for (int R = 0; R <= Curve.Degree; ++R) {
        const TPoint3& C = Curve.Control[Span - static_cast<size_t>(Curve.Degree) + static_cast<size_t>(R)];
        P.X += N[R] * C.X;
        P.Y += N[R] * C.Y;
        P.Z += N[R] * C.Z;
    }
    return P;
}

} // namespace

TPoint3 Evaluate(const TCurve& Curve, double U) {
    const size_t Last = Curve.Control.size() - 1;
    return EvaluateIn(Curve, FindSpan(Last, Curve.Degree, U, Curve.Knots), U);
}

TDerivatives Derive(const TCurve& Curve, double U) {
    // The span that holds U is a polynomial of degree 3 at most: from its points at T = 0, 1/3, 2/3 and 1
    // (Newton's form) its coefficients, then their derivatives.
    const size_t Last = Curve.Control.size() - 1;
    const size_t Span = FindSpan(Last, Curve.Degree, U, Curve.Knots);
    const double A = Curve.Knots[Span], Z = Curve.Knots[Span + 1];
    TPoint3 P[4];
    for (int I = 0; I < 4; ++I) P[I] = Evaluate(Curve, I == 3 ? Z : A + (Z - A) * I / 3.0);
    const double T = (U - A) / (Z - A), W = Z - A;
    TDerivatives D{};
    const auto Axis = [&](double TPoint3::*C) {
        const double P0 = P[0].*C, P1 = P[1].*C, P2 = P[2].*C, P3 = P[3].*C;
        const double C3 = 4.5 * (P3 - 3 * P2 + 3 * P1 - P0);
        const double C2 = 9 * (P0 - 2.5 * P1 + 2 * P2 - 0.5 * P3);
        const double C1 = P3 - P0 - C2 - C3;
        D.First.*C = (C1 + 2 * C2 * T + 3 * C3 * T * T) / W;
        D.Second.*C = (2 * C2 + 6 * C3 * T) / (W * W);
    };
    Axis(&TPoint3::X);
    Axis(&TPoint3::Y);
    Axis(&TPoint3::Z);
    return D;
}

int DerivativeRoots(double P0, double P1, double P2, double P3, double Roots[2]) {
    // Newton's form on T = 0, 1/3, 2/3, 1 turned into c1 T + c2 T^2 + c3 T^3 + P0.
    const double C3 = 4.5 * (P3 - 3 * P2 + 3 * P1 - P0);
    const double C2 = 9 * (P0 - 2.5 * P1 + 2 * P2 - 0.5 * P3);
    const double C1 = P3 - P0 - C2 - C3;
    // Derivative 3 C3 T^2 + 2 C2 T + C1.
    const double Qa = 3 * C3, Qb = 2 * C2, Qc = C1;
    int Count = 0;
    const double Scale = std::fabs(Qa) + std::fabs(Qb) + std::fabs(Qc);
    if (Scale == 0) return 0;
    if (std::fabs(Qa) <= 1e-12 * Scale) {
        if (Qb != 0) Roots[Count++] = -Qc / Qb;
    } else {
        const double D = Qb * Qb - 4 * Qa * Qc;
        if (D >= 0) {
            const double Q = -0.5 * (Qb + std::copysign(std::sqrt(D), Qb));
            Roots[Count++] = Q / Qa;
            if (Q != 0) Roots[Count++] = Qc / Q;
        }
    }
    return Count;
}

namespace {

// The smallest box around the spans First to End - 1 (empty ones among them passed over), or a box from
// infinity to minus infinity where they have no point: Start is the curve's point at the first one's
// start.
TBounds SpanBounds(const TCurve& Curve, size_t First, size_t End, TPoint3 Start) {
    const size_t Last = Curve.Control.size() - 1;
    const std::vector<double>& Knots = Curve.Knots;
    // A span's point at U, as Evaluate finds it: U from the span's start on lies in the span unless it
    // reaches the span's end (FindSpan then takes the next span that is not empty, or the last).
    const auto At = [&](size_t K, double U) {
        return U < Knots[K + 1] ? EvaluateIn(Curve, K, U) : Evaluate(Curve, U);
    };
    constexpr double Inf = std::numeric_limits<double>::infinity();
    TBounds B{{Inf, Inf, Inf}, {-Inf, -Inf, -Inf}};
    const auto Take = [&B](const TPoint3& P) {
        B.Min = {std::min(B.Min.X, P.X), std::min(B.Min.Y, P.Y), std::min(B.Min.Z, P.Z)};
        B.Max = {std::max(B.Max.X, P.X), std::max(B.Max.Y, P.Y), std::max(B.Max.Z, P.Z)};
    };
    for (size_t K = First; K < End; ++K) {
        const double A = Knots[K], Z = Knots[K + 1];
        if (!(Z > A)) continue;
        // The span is a polynomial of the curve's degree (3 at most) in T from 0 to 1: its coefficients
        // from four points, then the roots of its derivative in each coordinate. Its first point is the
        // last one of the span before (both the curve's point at A).
        TPoint3 P[4];
        P[0] = Start;
        for (int I = 1; I < 3; ++I) P[I] = At(K, A + (Z - A) * I / 3.0);
        // Z lies in the next span that is not empty (the last one for Z = 1), as FindSpan has it.
        size_t Next = Last;
        if (Z < Knots[Last + 1])
            for (Next = K + 1; Knots[Next + 1] <= Z;) ++Next;
        P[3] = EvaluateIn(Curve, Next, Z);
        Start = P[3];
        Take(P[3]);
        const auto Extremes = [&](double TPoint3::*Axis) {
            double Roots[2];
            const int Count = DerivativeRoots(P[0].*Axis, P[1].*Axis, P[2].*Axis, P[3].*Axis, Roots);
            for (int R = 0; R < Count; ++R)
                if (Roots[R] > 0 && Roots[R] < 1) Take(At(K, A + (Z - A) * Roots[R]));
        };
        Extremes(&TPoint3::X);
        Extremes(&TPoint3::Y);
        Extremes(&TPoint3::Z);
    }
    return B;
}

} // namespace

TBounds Bounds(const TCurve& Curve) {
    // The spans in pieces, each on a thread of its own where there are many, the pieces' boxes taken in
    // their order: std::min and std::max keep the first of equal values and pass over NaN alike in one
    // pass or in pieces, so the box is the one a single pass finds, to the bit.
    const size_t Spans = Curve.Knots.size() - 1;
    const size_t Pieces = Spans < 65536 ? 1 : std::min<size_t>(std::max(1u, CoreCount()), 4);
    std::vector<TBounds> Boxes(Pieces);
    const auto Piece = [&](size_t I) {
        const size_t First = Spans * I / Pieces, End = Spans * (I + 1) / Pieces;
        Boxes[I] = SpanBounds(Curve, First, End, Evaluate(Curve, Curve.Knots[First]));
    };
    std::vector<std::thread> Helpers;
    try {
        for (size_t I = 1; I < Pieces; ++I) Helpers.emplace_back(Piece, I);
    } catch (const std::system_error&) {
        // No thread to spare: the pieces not started are done here.
    }
    Piece(0);
    for (size_t I = Helpers.size() + 1; I < Pieces; ++I) Piece(I);
    for (std::thread& Helper : Helpers) Helper.join();
    const TPoint3 Start = Evaluate(Curve, 0.0);
    TBounds B{Start, Start};
    for (const TBounds& Box : Boxes) {
        B.Min = {std::min(B.Min.X, Box.Min.X), std::min(B.Min.Y, Box.Min.Y), std::min(B.Min.Z, Box.Min.Z)};
        B.Max = {std::max(B.Max.X, Box.Max.X), std::max(B.Max.Y, Box.Max.Y), std::max(B.Max.Z, Box.Max.Z)};
    }
    return B;
}

} // namespace spline
