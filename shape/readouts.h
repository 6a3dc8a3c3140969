// The numbers a builder reads off a section: chord, thickness and camber and where they are largest,
// nose radius, trailing edge, area. Lengths and the area are fractions of the chord (the area of the
// chord's square), x from the nose along the chord.
//
// Thickness and camber follow XFOIL's rule: at each point of the section, the other surface's point at
// the same x in the chord frame (on the spline through the points); the thickness is the distance between
// the two square to the chord, the camber the height of their middle above the chord. The largest of
// each over all points is reported with its x, the camber signed (below the chord: negative).
#pragma once

#include "language.h"
#include "profile_unit.h"
#include "units.h"

#include <cstddef>
#include <string>
#include <vector>

namespace shape {

struct TAt {
    double Value = 0;
    double X = 0;
};

struct TReadouts {
    double Chord = 0; // in the section's own units: the nose to the middle of the trailing edge
    TAt Thickness, Camber;
    double NoseRadius = 0;  // the radius of the outline's curvature at the nose
    double TeThickness = 0; // the distance between the first and the last point
    double TeAngle = 0;     // degrees between the two surfaces' tangents at the trailing edge
    double Area = 0;        // enclosed by the outline and the trailing edge's line
    size_t UpperPoints = 0, LowerPoints = 0; // each with the nose
};

// The scale of the workshop outputs (TDrawingOptions::Scale, the length of one unit of the section in the
// drawing, which the dialogs call the chord), at which reports state lengths in the drawing's unit as
// well: "0,50 mm bei 180 mm Tiefe". A Scale of 0 states them in % of the chord only.
struct TReportScale {
    double Scale = 0;
    TUnit Unit = TUnit::Millimetre;
};

// Throws EProfileError for a section that has no nose and trailing edge to measure from.
TReadouts Measure(const TProf& Profile);
// The same for a section analysed already (section.h).
struct TSection;
TReadouts Measure(const TSection& Section);

// The readouts as the window and velmora-convert show them, German, one line each: "Dicke 11,72 % bei
// 28,0 %", with the length at the chord after it where At has one.
std::vector<std::string> ReadoutLines(const TReadouts& R, const TReportScale& At);

// A number as the reports write it, with the language's decimal mark (language.h).
using i18n::ShownNumber;
// A length in the section's units as a report states it: "0,50 mm" at At's scale, or "0,278 %" of Chord.
std::string LengthText(double Length, double Chord, const TReportScale& At, int Decimals);

} // namespace shape
