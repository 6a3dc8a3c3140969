// The cut line of a rib: its outline moved inward along its normal by the sheeting (the upper and the
// lower surface each by its own thickness), with the spar notches cut into it. The offsets and the cuts
// are Boost.Geometry's (header-only, so that the desktop and the page compute the same lines): a buffer
// with round joins around each surface, so that the line keeps its distance from the outline around the
// nose as well, taken from the outline in floating point.
#pragma once

#include "profile_unit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ribs {

// The largest length a rib may have, in its set's unit (100 m in millimetres): chords, sheetings and notches
// beyond it are typos, and the round joins of a larger offset (a point per thousandth of the unit of their
// arcs) would grow without bound in time and memory.
constexpr double MaxLength = 100000;

struct TNotch {
    double At = 0;    // from the nose to the notch's middle: a fraction of the chord, or a length
    double Width = 0; // in the set's unit
    double Depth = 0; // below the sheeting line, in the set's unit
    bool Top = true;
    bool FromNose = false; // At is a length in the set's unit
    int64_t FileLine = -1; // where the set file has it (from 0), for the errors that concern it
};

// The sheeting a rib gives up to: the upper and the lower surface each its own thickness, from the nose to
// TopTo and BottomTo (fractions of the chord; 1: to the trailing edge); behind that (a D-box) the cap strips'
// thickness (0: none). The step where the sheeting ends is square to the chord.
struct TSheeting {
    double Top = 0, Bottom = 0;
    double TopTo = 1, BottomTo = 1;
    double CapTop = 0, CapBottom = 0;
    // Whether the rib gives up anything to it.
    bool Any() const {
        return Top > 0 || Bottom > 0 || (TopTo < 1 && CapTop > 0) || (BottomTo < 1 && CapBottom > 0);
    }
    double Thickest() const {
        const double A = Top > Bottom ? Top : Bottom, B = CapTop > CapBottom ? CapTop : CapBottom;
        return A > B ? A : B;
    }
};

// The cut line of the section (unit chord, nose at (0, 0), trailing edge at (1, 0)) at Chord, in the
// rib's frame (the set's unit, the nose at the origin): one closed outline, its first point not repeated.
// The cut line keeps the upper sheeting's distance from the upper surface (from the nose to where it ends,
// then the cap strip's) and the lower's from the lower surface, and ends where the two meet near a thin
// trailing edge. No segment of it is shorter than MinSegment (in the set's unit): the ends of a shorter one
// become one point, at the corner it cut off or at its middle. The offsets' round joins keep within
// MinSegment / 10 of their circles. Throws EProfileError where nothing is left to cut (sheeting thicker than
// the rib), a notch misses it, the rib would fall into pieces (a sheeting that pinches it off, a notch deeper
// than the rib, notches that meet), a length is negative, not finite or beyond MaxLength, a coordinate lies
// beyond what can be computed, or the outline crosses itself (RefuseCrossing) where sheeting or notches are
// to be taken from it; an error that concerns a notch has its FileLine.
std::vector<Tkoordi> CutLine(const TProf& Section, double Chord, const TSheeting& Sheeting,
                             const std::vector<TNotch>& Notches, double MinSegment);

// A rib's outline may not cross itself: the sheeting, the notches and the core are taken from it.
// Files often have the two surfaces pass each other by a hair at the trailing edge (the last points of the
// upper surface a little below those of the lower), some over the last per cent or two of the chord.
// Section (unit chord, nose at (0, 0), trailing edge at (1, 0)) with such a crossing within TailZone of the
// trailing edge mended: both surfaces cut at the crossing nearest the nose, which becomes the first and
// the last point (a closed trailing edge there). Returns the share of the chord cut off where it mended the
// section.
constexpr double TailZone = 0.05;
std::optional<double> MendTail(TProf& Section);

// Throws EProfileError where the closed Outline (in the rib's frame, Chord long) crosses or touches itself,
// naming the place in per cent of the chord and what to do.
void RefuseCrossing(const std::vector<Tkoordi>& Outline, double Chord);

// The closed Outline (in the rib's frame, its first point not repeated) with everything behind X cut off
// square, as a rib ends where the trailing-edge stock begins: the points in front of X in their order, the
// two where the outline crosses X between them, the upper one first. Throws EProfileError where X is not
// within the outline or the outline crosses X more than twice (a notch there), the rib falling apart.
std::vector<Tkoordi> CutSquareAt(const std::vector<Tkoordi>& Outline, double X);

// The closed Outline (in any order, its first point not repeated) grown outward by By with round joins,
// whose chords stay within Arc (over 0) of their circles: counter-clockwise, closed, its first point not
// repeated. Computed alike to the bit in every build. Throws EProfileError where By is not over
// 0 or beyond MaxLength, a point lies beyond ten times MaxLength, or the result is not one piece.
std::vector<Tkoordi> Grown(const std::vector<Tkoordi>& Outline, double By, double Arc);

} // namespace ribs
