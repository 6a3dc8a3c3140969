// The section the benchmarks time: a NACA 2412 of any number of points.
#pragma once

#include "profile_unit.h"

#include <cmath>
#include <numbers>

// A NACA 2412 section with Count points on cosine spacing, trailing edge over the upper side to the nose
// and back, its trailing edge 0.25 % thick.
inline TProf Naca2412(int Count) {
    TProf P;
    P.Name = "NACA 2412";
    const double M = 0.02, Pp = 0.4, T = 0.12;
    const int Half = Count / 2;
    for (int I = 0; I < Count; ++I) {
        const bool Upper = I < Half;
        const double Beta = std::numbers::pi * (Upper ? static_cast<double>(Half - I) / Half
                                                      : static_cast<double>(I - Half) / (Count - Half));
        const double X = 0.5 * (1 - std::cos(Beta));
        const double Yt = 5 * T *
                          (0.2969 * std::sqrt(X) - 0.1260 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                           0.1015 * X * X * X * X);
        const double Yc = X < Pp ? M / (Pp * Pp) * (2 * Pp * X - X * X)
                                 : M / ((1 - Pp) * (1 - Pp)) * ((1 - 2 * Pp) + 2 * Pp * X - X * X);
        P.Points.push_back({X, Yc + (Upper ? Yt : -Yt), 0});
    }
    return P;
}
