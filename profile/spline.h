// The cubic B-spline through given points (global interpolation, Piegl and Tiller's algorithm 9.1):
// centripetal parameters, knots by averaging, the control points from a banded system solved in linear
// time, so that a million points cost no more than a few passes over them.
#pragma once

#include <cstddef>
#include <vector>

namespace spline {

struct TPoint3 {
    double X, Y, Z;
};

struct TCurve {
    int Degree = 3;
    std::vector<double> Knots;      // Control.size() + Degree + 1, clamped: Degree + 1 zeros and ones
    std::vector<TPoint3> Control;   // as many as the points interpolated
    std::vector<double> Parameters; // the parameter of each point interpolated
};

// How the points are spread over the parameter: by the square root of the distance between them
// (centripetal: close to the points where their spacing changes quickly, for drawings), or by the
// distance itself (the chord length, as XFOIL's arc-length splines do, for measuring a section).
enum class TSpacing { Centripetal, ChordLength };

// The curve through Points in their order, of degree 3 (less where there are fewer than four points).
// Points that repeat the one before them are passed over. Needs two distinct points at least.
TCurve Interpolate(const std::vector<TPoint3>& Points, TSpacing Spacing = TSpacing::Centripetal);
// The same, taking the points over (no copy of a large outline).
TCurve Interpolate(std::vector<TPoint3>&& Points, TSpacing Spacing = TSpacing::Centripetal);

// The Degree + 1 basis functions that are not zero at U, which lies in the knot span Span, for the control
// points Span - Degree to Span (Piegl and Tiller's algorithm A2.2), into N.
void BasisFunctions(size_t Span, double U, int Degree, const std::vector<double>& Knots, double* N);

// The curve's point at parameter U (0 to 1).
TPoint3 Evaluate(const TCurve& Curve, double U);

// The curve's first and second derivatives by U at parameter U.
struct TDerivatives {
    TPoint3 First, Second;
};
TDerivatives Derive(const TCurve& Curve, double U);

// The smallest box around the whole curve, not only its points: a cubic bulges beyond the points it
// passes through. Each span's extremes are where its derivative vanishes.
struct TBounds {
    TPoint3 Min, Max;
};
TBounds Bounds(const TCurve& Curve);
// Where the derivative of the cubic through P0, P1, P2, P3 at T = 0, 1/3, 2/3, 1 vanishes, as Bounds looks
// for a span's extremes in one coordinate: up to two values of T (any, not only those from 0 to 1) in
// Roots; returns how many.
int DerivativeRoots(double P0, double P1, double P2, double P3, double Roots[2]);

} // namespace spline
