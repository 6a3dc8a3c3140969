// Two sections for the set targets' files: a cambered one of 35 points and a symmetric one of 25 (Selig's
// order, from the trailing edge over the upper surface to the nose and back under the lower).
#pragma once

#include <cmath>
#include <numbers>
#include <string>

namespace fuzz {

// A NACA four-digit section by its formula in Count + 1 points, Camber and Thickness of the chord.
inline std::string Naca(const char* Name, double Camber, double Thickness, int Count) {
    std::string Out = std::string(Name) + "\n";
    for (int I = 0; I <= Count; ++I) {
        const double Beta = 2 * std::numbers::pi * I / Count, X = (1 + std::cos(Beta)) / 2;
        const double T = 5 * Thickness *
                         (0.2969 * std::sqrt(X) - 0.126 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                          0.1036 * X * X * X * X);
        const double C =
            X < 0.4 ? Camber / 0.16 * (0.8 * X - X * X) : Camber / 0.36 * (0.2 + 0.8 * X - X * X);
        Out += std::to_string(X) + " " + std::to_string(I <= Count / 2 ? C + T : C - T) + "\n";
    }
    return Out;
}
inline const std::string CamberedSection = Naca("NACA 2412", 0.02, 0.12, 34);
inline const std::string SymmetricSection = Naca("NACA 0012", 0, 0.12, 24);

} // namespace fuzz
