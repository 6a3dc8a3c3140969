// NACA 4-digit and 5-digit sections made to order, as TProf values at unit chord in Selig order (trailing
// edge, upper surface, nose, lower surface, trailing edge).
//
// The report form: the equations of the NACA reports (Abbott & von Doenhoff, "Theory of Wing Sections";
// NACA Reports 460, 537, 610 and 824), the thickness laid off normal to the camber line, at the chord
// stations x = (1 - cos(pi k / M)) / 2, k = 0 ... M, M = (Points - 1) / 2, one set of stations for each
// surface and the nose shared. The trailing edge open (the classic thickness coefficient 0.1015) or closed
// (0.1036; both trailing-edge points then lie at (1, 0) exactly).
//
// The XFOIL form: the section XFOIL 6.99's NACA command puts into its buffer: 123 stations a side bunched
// towards the trailing edge (x = 1 - 2.5 f (1 - f)^1.5 - (1 - f)^2.5, f = i / 122), the open trailing edge
// and the thickness added vertically to the camber line; its 5-digit sections are the standard mean lines.
#pragma once

#include "profile_unit.h"

#include <cstddef>
#include <string>

namespace naca {

enum class TSpacing { Cosine, Xfoil };
enum class TTrailingEdge { Open, Closed };

// The points a report-form section may have: odd, from MinPoints to MaxPoints (the most points a repanel
// makes, the converter's other limit on a section's size).
constexpr size_t MinPoints = 5, MaxPoints = 9'999'999, DefaultPoints = 161;
// The points of XFOIL's section: 123 a side, sharing the nose.
constexpr size_t XfoilSide = 123, XfoilPoints = 2 * XfoilSide - 1;

// The classic thickness distribution's last coefficient: the open and the closed trailing edge.
constexpr double OpenTe = 0.1015, ClosedTe = 0.1036;

// A designation, read: the 4-digit section's camber Camber at Position, or the 5-digit section's mean
// line (its digits MeanLine, its m, k1 and, reflexed, k2/k1), and the thickness, all fractions of the chord.
struct TDesignation {
    std::string Digits;
    bool FiveDigit = false;
    // 4-digit
    double Camber = 0, Position = 0;
    // 5-digit
    int MeanLine = 0;
    bool Reflexed = false;
    double M = 0, K1 = 0, K2K1 = 0;
    double Thickness = 0;
};

// Reads "2412", "23012", "NACA 2412" or "naca23112". A designation the reports do not define is refused
// with an EProfileError that says why.
TDesignation ReadDesignation(const std::string& Text);

// The camber line and its slope at x (0 <= x <= 1) as the reports give them.
struct TCamber {
    double Y = 0, Slope = 0;
};
TCamber CamberLine(const TDesignation& D, double X);
// The half thickness at x, with the last coefficient A4 (OpenTe or ClosedTe).
double HalfThickness(double Thickness, double X, double A4);

struct TMake {
    TSpacing Spacing = TSpacing::Cosine;
    size_t Points = DefaultPoints;            // report form only; XFOIL's has XfoilPoints
    TTrailingEdge Te = TTrailingEdge::Closed; // report form only; XFOIL's is open
};

// The section's name line: "NACA 2412 (161 Punkte, Kosinus, Hinterkante geschlossen)", in the language
// set.
std::string SectionName(const TDesignation& D, const TMake& How);

// The section. Refuses (EProfileError) a point count outside the bounds or even, and a reflexed mean line
// in the XFOIL form, which XFOIL does not make.
TProf MakeSection(const TDesignation& D, const TMake& How);

} // namespace naca
