// Random profiles, made from the input: a name of any bytes (commas, " , ", blanks, empty), one point or
// many, any finite coordinates. Each is written in every coordinate format and read back through the load
// command: whatever Velmora writes, it reads back to the same profile, to the format's decimals; and by its
// content (auto) exactly as the format's own reader reads it, name and points to the bit. The cubic spline
// through the points (the DXF SPLINE's) has the control points and the extent, to the bit, that the
// straightforward forms of its algorithms give: the whole band of the system eliminated, and each span's
// four points and its extremes evaluated on their own, in one pass.
#include "format.h"
#include "fuzz_common.h"
#include "load.h"
#include "spline.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The control points from the curve's parameters and knots with the whole band of the system kept.
std::vector<spline::TPoint3> WholeBandControl(const spline::TCurve& C, std::vector<spline::TPoint3> Q) {
    const size_t Last = Q.size() - 1, P = static_cast<size_t>(C.Degree), Width = 2 * P + 1;
    std::vector<double> Band((Last + 1) * Width, 0.0);
    size_t Span = P;
    for (size_t K = 0; K <= Last; ++K) {
        while (Span < Last && C.Parameters[K] >= C.Knots[Span + 1]) ++Span;
        double N[4];
        spline::BasisFunctions(Span, C.Parameters[K], C.Degree, C.Knots, N);
        for (size_t R = 0; R <= P; ++R)
            if (Span + R - K < Width) Band[K * Width + Span + R - K] = N[R];
    }
    for (size_t K = 0; K <= Last; ++K) {
        const double Pivot = Band[K * Width + P];
        for (size_t I = K + 1; I <= std::min(Last, K + P); ++I) {
            const double Factor = Band[I * Width + K + P - I] / Pivot;
            if (Factor == 0.0) continue;
            for (size_t Col = K; Col <= std::min(Last, K + P); ++Col)
                Band[I * Width + Col + P - I] -= Factor * Band[K * Width + Col + P - K];
            Q[I].X -= Factor * Q[K].X;
            Q[I].Y -= Factor * Q[K].Y;
            Q[I].Z -= Factor * Q[K].Z;
        }
    }
    for (size_t K = Last + 1; K-- > 0;) {
        spline::TPoint3 Sum = Q[K];
        for (size_t Col = K + 1; Col <= std::min(Last, K + P); ++Col) {
            const double A = Band[K * Width + Col + P - K];
            Sum.X -= A * Q[Col].X;
            Sum.Y -= A * Q[Col].Y;
            Sum.Z -= A * Q[Col].Z;
        }
        const double Pivot = Band[K * Width + P];
        Q[K] = {Sum.X / Pivot, Sum.Y / Pivot, Sum.Z / Pivot};
    }
    return Q;
}

// The extent with every point of every span found by spline::Evaluate.
spline::TBounds EvaluatedBounds(const spline::TCurve& Curve) {
    spline::TBounds B{spline::Evaluate(Curve, 0.0), spline::Evaluate(Curve, 0.0)};
    const auto Take = [&B](const spline::TPoint3& P) {
        B.Min = {std::min(B.Min.X, P.X), std::min(B.Min.Y, P.Y), std::min(B.Min.Z, P.Z)};
        B.Max = {std::max(B.Max.X, P.X), std::max(B.Max.Y, P.Y), std::max(B.Max.Z, P.Z)};
    };
    for (size_t K = 0; K + 1 < Curve.Knots.size(); ++K) {
        const double A = Curve.Knots[K], Z = Curve.Knots[K + 1];
        if (!(Z > A)) continue;
        spline::TPoint3 P[4];
        for (int I = 0; I < 4; ++I) P[I] = spline::Evaluate(Curve, I == 3 ? Z : A + (Z - A) * I / 3.0);
        Take(P[3]);
        const auto Extremes = [&](double spline::TPoint3::*Axis) {
            double Roots[2];
            const int Count = spline::DerivativeRoots(P[0].*Axis, P[1].*Axis, P[2].*Axis, P[3].*Axis, Roots);
            for (int R = 0; R < Count; ++R)
                if (Roots[R] > 0 && Roots[R] < 1) Take(spline::Evaluate(Curve, A + (Z - A) * Roots[R]));
        };
        Extremes(&spline::TPoint3::X);
        Extremes(&spline::TPoint3::Y);
        Extremes(&spline::TPoint3::Z);
    }
    return B;
}

bool SameBits(const spline::TPoint3& A, const spline::TPoint3& B) {
    return std::memcmp(&A.X, &B.X, sizeof(double)) == 0 && std::memcmp(&A.Y, &B.Y, sizeof(double)) == 0 &&
           std::memcmp(&A.Z, &B.Z, sizeof(double)) == 0;
}

void CheckSpline(const std::vector<Tkoordi>& Points) {
    std::vector<spline::TPoint3> Q;
    for (const Tkoordi& K : Points)
        if (Q.empty() || K.x != Q.back().X || K.y != Q.back().Y) Q.push_back({K.x, K.y, 0});
    if (Q.size() < 2) return;
    const spline::TCurve Curve = spline::Interpolate(Q);
    const std::vector<spline::TPoint3> Want = WholeBandControl(Curve, Q);
    for (size_t I = 0; I < Want.size(); ++I)
        if (!SameBits(Curve.Control[I], Want[I]))
            fuzz::Fail("spline control point differs", Curve.Control[I].X, Want[I].X);
    const spline::TBounds Got = spline::Bounds(Curve), Expected = EvaluatedBounds(Curve);
    if (!SameBits(Got.Min, Expected.Min) || !SameBits(Got.Max, Expected.Max))
        fuzz::Fail("spline extent differs", Got.Min.X, Expected.Min.X);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 2) return 0;
    const size_t NameLength = std::min<size_t>(Data[0] % 24, Size - 1);
    TProf P;
    P.Name.assign(reinterpret_cast<const char*>(Data) + 1, NameLength);
    if (P.Name.find_first_of("\r\n") != std::string::npos) return 0; // a name is one line
    P.FileName = "fuzz.dat";
    for (size_t I = 1 + NameLength; I + 4 <= Size; I += 4) {
        int16_t X, Y;
        std::memcpy(&X, Data + I, 2);
        std::memcpy(&Y, Data + I + 2, 2);
        // Coordinates of a section: within a few chords, to the writers' decimals and beyond.
        P.Points.push_back({X / 8192.0, Y / 65536.0, 0});
    }
    if (P.Points.empty()) return 0;
    CheckSpline(P.Points);
    struct TCase {
        TFormat Format;
        int Decimals;
        double Scale;
        TReadAs Reader;
    } Cases[] = {{TFormat::Selig, 8, 1, TReadAs::Selig},
                 {TFormat::Konopka, 5, 100, TReadAs::Konopka},
                 {TFormat::Wiechers, 5, 100, TReadAs::Wiechers}};
    for (const TCase& C : Cases) {
        std::string Saved;
        SaveAs(P, C.Format, fuzz::ScratchPath(), {}, Saved);
        TProf Q;
        try {
            LoadProfileFile(Q, Saved);
        } catch (const EProfileError& E) {
            std::fprintf(stderr, "FINDING: format %d does not read back: %s\n", static_cast<int>(C.Format),
                         E.what());
            std::abort();
        }
        TProf Own, ByContent;
        try {
            LoadProfileFile(Own, Saved, C.Reader);
            LoadProfileFile(ByContent, Saved, TReadAs::Auto);
        } catch (const EProfileError& E) {
            std::fprintf(stderr, "FINDING: format %d does not read back by content: %s\n",
                         static_cast<int>(C.Format), E.what());
            std::abort();
        }
        if (ByContent.Name != Own.Name) fuzz::Fail("the name read by content differs");
        if (ByContent.Count() != Own.Count() ||
            std::memcmp(ByContent.Points.data(), Own.Points.data(), Own.Points.size() * sizeof(Tkoordi)) != 0)
            fuzz::Fail("the points read by content differ", Own.Count(), ByContent.Count());
        std::remove(Saved.c_str());
        if (C.Format != TFormat::Konopka && Q.Name != P.Name) fuzz::Fail("name changed on the round trip");
        if (Q.Count() != P.Count()) fuzz::Fail("point count changed on the round trip", P.Count(), Q.Count());
        for (int I = 0; I < P.Count(); ++I) {
            if (!fuzz::SameToDecimals(P.Points[I].x * C.Scale, Q.Points[I].x * C.Scale, C.Decimals))
                fuzz::Fail("x changed on the round trip", P.Points[I].x, Q.Points[I].x);
            if (!fuzz::SameToDecimals(P.Points[I].y * C.Scale, Q.Points[I].y * C.Scale, C.Decimals))
                fuzz::Fail("y changed on the round trip", P.Points[I].y, Q.Points[I].y);
        }
    }
    return 0;
}
