#include "portable.h"

#include <cmath>
#include <utility>

namespace shape {

constexpr double HalfPiHigh = 1.5707963267948966, HalfPiLow = 6.123233995736766e-17;

void SinCos(double A, double& Sin, double& Cos) {
    const double K = std::nearbyint(A / HalfPiHigh);
    // Pi/2 is subtracted in two parts; the low one restores what rounding the high one to a double
    // lost.
    const double R = (A - K * HalfPiHigh) - K * HalfPiLow, R2 = R * R;
    // sin R = R (1 - R²/(2·3) (1 - R²/(4·5) (1 - …))), cos R = 1 - R²/(1·2) (1 - R²/(3·4) (1 - …))
    double SinSum = 1, CosSum = 1;
    for (int N = 20; N >= 2; N -= 2) {
        SinSum = 1 - R2 / ((N) * (N + 1.0)) * SinSum;
        CosSum = 1 - R2 / ((N - 1.0) * N) * CosSum;
    }
    const double SinR = R * SinSum, CosR = CosSum;
    // The quarter turns modulo 4 pick the quadrant, also for negative K: -1 & 3 is 3.
    switch (static_cast<int>(K) & 3) {
    case 0:
        Sin = SinR;
        Cos = CosR;
        break;
    case 1:
        Sin = CosR;
        Cos = -SinR;
        break;
    case 2:
        Sin = -SinR;
        Cos = -CosR;
        break;
    default:
        Sin = -CosR;
        Cos = SinR;
        break;
    }
}

double Angle(double Y, double X) {
    const double Ax = std::fabs(X), Ay = std::fabs(Y);
    if (Ax == 0 && Ay == 0) return 0;
    // atan of Z = the smaller over the larger, in [0, 1]; above tan 15° moved down by 30°.
    double Z = Ax >= Ay ? Ay / Ax : Ax / Ay, Base = 0;
    constexpr double Tan15 = 0.2679491924311227, Root3 = 1.7320508075688772;
    constexpr double Pi = 3.141592653589793, Pi6 = 0.5235987755982988;
    if (Z > Tan15) {
        // Tangent of the difference to 30°: Z = 1 (45°) becomes 0.268, which is 15°.
        Z = (Z * Root3 - 1) / (Root3 + Z);
        Base = Pi6;
    }
    const double Z2 = Z * Z;
    double Sum = 0;
    for (int N = 31; N >= 3; N -= 2) Sum = (N % 4 == 1 ? 1.0 : -1.0) / N + Z2 * Sum; // z² (−1/3 + z²/5 − …)
    double T = Base + (Z + Z * Z2 * Sum);
    // The reductions are undone in reverse order: (-1, 1) gives pi/4, then 3 pi/4.
    if (Ay > Ax) T = Pi / 2 - T;
    if (X < 0) T = Pi - T;
    return Y < 0 ? -T : T;
}

namespace {

// A * B as Hi + Lo exactly (Dekker's product, no fused multiply-add), for A and B below 2^996.
void TwoProduct(double A, double B, double& Hi, double& Lo) {
    constexpr double Split = 134217729; // 2^27 + 1
    const double Ca = Split * A, Ah = Ca - (Ca - A), Al = A - Ah;
    const double Cb = Split * B, Bh = Cb - (Cb - B), Bl = B - Bh;
    Hi = A * B;
    Lo = ((Ah * Bh - Hi) + Ah * Bl + Al * Bh) + Al * Bl;
}

} // namespace

double Hypot(double X, double Y) {
    X = std::fabs(X);
    Y = std::fabs(Y);
    if (!std::isfinite(X) || !std::isfinite(Y)) return std::isinf(X) || std::isinf(Y) ? INFINITY : X + Y;
    if (X < Y) std::swap(X, Y);
    if (Y == 0) return X;
    // Below 2^-28 of X, Y moves the length by less than a quarter of X's last bit.
    if (Y < X * 0x1p-28) return X;
    // Scaled by a power of two into [1, 2), where the squares neither overflow nor lose bits.
    const int E = std::ilogb(X);
    const double A = std::scalbn(X, -E), B = std::scalbn(Y, -E);
    double P1 = 0, E1 = 0, P2 = 0, E2 = 0;
    TwoProduct(A, A, P1, E1);
    TwoProduct(B, B, P2, E2);
    const double S = P1 + P2, Bv = S - P1, T = (P1 - (S - Bv)) + (P2 - Bv);
    const double Lo = T + (E1 + E2);
    const double R = std::sqrt(S);
    double Q = 0, Qe = 0;
    TwoProduct(R, R, Q, Qe);
    const double Rest = ((S - Q) - Qe) + Lo;
    return std::scalbn(R + Rest / (2 * R), E);
}

} // namespace shape
