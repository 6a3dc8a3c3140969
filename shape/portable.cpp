/*
 * Computes sine, cosine and the angle of a vector from plain arithmetic: each argument is first
 * reduced to a small range, a fixed number of series terms is summed, and the reduction is then
 * undone.
 */
#include "portable.h"

#include <cmath>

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

} // namespace shape
