// The cubic spline through a section's points: through every point, of a lower degree where the points are
// few, and its extent, which holds the whole curve and no more.
#include "errors.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(Spline, PassesThroughEveryPoint) {
    std::vector<spline::TPoint3> Points;
    for (int I = 0; I <= 60; ++I) {
        const double T = 2 * std::acos(-1.0) * I / 60;
        Points.push_back({0.5 + 0.5 * std::cos(T), 0.06 * std::sin(T) * (1 + 0.3 * std::cos(T)), 2.5});
    }
    Points.insert(Points.begin() + 10, Points[10]); // a repeated point is passed over
    const spline::TCurve Curve = spline::Interpolate(Points);
    EXPECT_EQ(Curve.Degree, 3);
    EXPECT_EQ(Curve.Control.size(), 61u);
    EXPECT_EQ(Curve.Knots.size(), 61u + 4);
    Points.erase(Points.begin() + 10);
    for (size_t I = 0; I < Points.size(); ++I) {
        const spline::TPoint3 At = spline::Evaluate(Curve, Curve.Parameters[I]);
        EXPECT_NEAR(At.X, Points[I].X, 1e-12);
        EXPECT_NEAR(At.Y, Points[I].Y, 1e-12);
        EXPECT_NEAR(At.Z, 2.5, 1e-12);
    }
}

TEST(Spline, FewPointsLowerTheDegree) {
    const spline::TCurve Two = spline::Interpolate({{0, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(Two.Degree, 1);
    const spline::TCurve Three = spline::Interpolate({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    EXPECT_EQ(Three.Degree, 2);
    EXPECT_NEAR(spline::Evaluate(Three, Three.Parameters[1]).Y, 1.0, 1e-12);
    EXPECT_THROW(spline::Interpolate({{1, 1, 0}, {1, 1, 0}}), EProfileError);
}

// The spline's extent holds the curve, which bulges beyond its points, and no more than it.
TEST(Spline, BoundsHoldTheWholeCurve) {
    std::vector<spline::TPoint3> Points;
    for (int I = 0; I <= 12; ++I) {
        const double T = 2 * std::acos(-1.0) * I / 12;
        Points.push_back({0.5 + 0.5 * std::cos(T), 0.06 * std::sin(T), 0});
    }
    const spline::TCurve Curve = spline::Interpolate(Points);
    const spline::TBounds B = spline::Bounds(Curve);
    double MinY = 0, MaxY = 0, MinX = 1, MaxX = 0;
    for (int I = 0; I <= 200000; ++I) {
        const spline::TPoint3 At = spline::Evaluate(Curve, I / 200000.0);
        EXPECT_GE(At.Y, B.Min.Y - 1e-15);
        EXPECT_LE(At.Y, B.Max.Y + 1e-15);
        MinY = std::min(MinY, At.Y);
        MaxY = std::max(MaxY, At.Y);
        MinX = std::min(MinX, At.X);
        MaxX = std::max(MaxX, At.X);
    }
    EXPECT_NEAR(B.Min.Y, MinY, 1e-9);
    EXPECT_NEAR(B.Max.Y, MaxY, 1e-9);
    EXPECT_NEAR(B.Min.X, MinX, 1e-9);
    EXPECT_NEAR(B.Max.X, MaxX, 1e-9);
    EXPECT_GT(B.Max.Y, 0.06); // beyond the points
}

} // namespace
