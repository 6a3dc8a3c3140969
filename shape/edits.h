// The edits a builder makes to a section before cutting it. Each makes a new section from the old one
// (the old one is not touched), refuses a value whose result would not be finite numbers, and says what it
// did in numbers, in German, as the window and
// velmora-convert show it. The frame (nose, trailing edge, chord, surfaces) is section.h's.
#pragma once

#include "profile_unit.h"
#include "readouts.h"
#include "section.h"

#include <cstddef>
#include <string>
#include <vector>

namespace shape {

// A value an edit cannot take (a negative thickness, a trailing edge thicker than the section, too few
// points); the message says why, without naming a field or an option, which the caller adds.
class EEditValue : public EProfileError {
public:
    using EProfileError::EProfileError;
};

struct TEdited {
    TProf Section;
    std::string Report;
    double Deviation = 0; // Repanel: the largest deviation its report states, as a fraction of the chord
};

// The nose to (0, 0) and the middle of the trailing edge to (1, 0), turned and scaled to match: every
// point in the chord frame. A section whose nose and trailing edge lie within 1e-9 of the chord of those
// places is normalised already and comes back unchanged (a new turn would move its points by less than
// that, and by rounding), so that normalising twice gives the first result bit for bit.
TEdited Normalise(const TProf& Profile);

// The trailing edge's thickness (the distance between the first and the last point) set to Thickness
// (in the section's units, as its coordinates are; 0 closes it), the gap square to the chord: the new
// first and last point lie Thickness / 2 above and below the middle of the old ones (the upper surface's
// above), however those lay. The points of each surface move by the step from their old end to their new
// one: by all of it at the trailing edge, by none ahead of Blend (fraction of the chord from the trailing
// edge) and by a smooth step (3t^2 - 2t^3) in between.
TEdited SetTrailingEdge(const TProf& Profile, double Thickness, double Blend, const TReportScale& At);

// Count points along the spline through the old ones, spaced by the cosine of equal steps along each
// surface's length (close at the nose and the trailing edge); the middle one on the spline's nose (the
// nose the readouts and Normalise find), both trailing-edge points kept as they are. An odd Count gives each
// surface (Count + 1) / 2 points with the shared nose; an even Count gives the upper one the extra point. The
// report states the largest deviation: the largest distance of any point of either outline from the other
// outline (straight lines between its points).
TEdited Repanel(const TProf& Profile, size_t Count, const TReportScale& At);
constexpr size_t MinRepanel = 10, MaxRepanel = 10'000'000;

// The largest thickness made Thickness (fraction of the chord), the camber line kept: each point moved
// square to the chord, toward or away from the camber line at its x, by the same factor. Refused where the
// camber at a point, or the largest camber, would move by more than MaxCamberDrift (of the chord).
// The trailing edge's gap is scaled with the rest: where that changes it, the report says what it became
// (lengths at At, as the readouts give them).
TEdited SetThickness(const TProf& Profile, double Thickness, const TReportScale& At = {});
constexpr double MaxCamberDrift = 1e-4;

// Turned by Degrees about the point on the chord at Pivot (fraction of the chord from the nose, at most
// MaxPivot chords from it either way); a positive angle lifts the nose, as an angle of incidence does.
TEdited Rotate(const TProf& Profile, double Degrees, double Pivot);
constexpr int MaxPivot = 10;

// Upside down: mirrored at the chord line, the order of the points reversed so that the upper surface
// comes first as before.
TEdited Flip(const TProf& Profile);

// The largest distance of a point of Points from the polyline through Line's points (Line with one point
// at least). Exact: a grid of cells finds the nearest segment.
double FarthestFrom(const std::vector<TVec>& Points, const std::vector<TVec>& Line);

} // namespace shape
