// Sine, cosine, the angle of a vector and its length, the same to the bit in every build. The C libraries
// of the desktop and of WebAssembly round sin, cos, atan2 and hypot differently in the last bit now and
// then, and a geometry that compares or places by them (a cut line's round joins, a rib turned by its
// washout, a section repanelled) would come out otherwise in the page than in the converter. These use
// only the arithmetic IEEE 754 fixes (+, -, *, /, sqrt), in an order the compiler may not change (no fused
// multiply-add).
#pragma once

#include <cmath>

namespace shape {

// Sine and cosine of A (radians, within a few turns of 0), within 2e-16 of the true values: A reduced to
// a quarter turn about 0, then the Taylor series, summed far past the last bit.
void SinCos(double A, double& Sin, double& Cos);
// The angle of the vector (X, Y) from the x axis, in [-pi, pi], as atan2(Y, X) within 5e-16; 0 for (0, 0).
double Angle(double Y, double X);
// The length of the vector (X, Y): sqrt(X² + Y²), for lengths below 1e150.
inline double Length(double X, double Y) {
    return std::sqrt(X * X + Y * Y);
}
// The length of the vector (X, Y) rounded to the nearest double, as a correctly rounded hypot(X, Y), for
// every finite X and Y: the squares summed exactly (as two doubles each), their root corrected by its
// remainder.
double Hypot(double X, double Y);

} // namespace shape
