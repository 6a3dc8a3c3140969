// Sheets of wood cut with a laser or a CNC router: a set's parts (each a closed outline with its holes)
// placed on as few sheets of one size as they go onto, the grain as a hard rule, at least a gap between
// the parts and to the sheet's edge; and the proof of a placement, computed on its final coordinates with
// Boost.Geometry, independent of how it was found. Lengths in the set's unit.
//
// A sheet lies with its length along x (from 0 to Length) and its width along y (from 0 to Width). A part
// is given in its own frame with the direction that must follow the grain (a rib's chord) along +x: where
// the grain runs along the sheet's length, a part is placed as it is or turned by 180 degrees; along its
// width, turned by 90 or 270 degrees; where the grain does not matter (plywood), any of the four. Each of
// these may be turned over as well, which a flat part allows. Every turn is exact (no sine or cosine):
// the parts placed are congruent to the parts given to the last bit but for the move.
//
// The placement: the parts (or, with two copies, each part's pair, side by side as one piece) from the
// largest, each onto the first sheet that takes it: first into a hole of a part placed there where it fits
// with the gap, else at the lowest place along the sheet's length that it reaches when it is slid from
// beyond the sheet's end towards its start and down across it by turns until it touches, each slide to
// the exact contact of the parts' outlines grown by the gap. A few orders of the parts are tried and the
// one that needs the fewest sheets (then covers the first sheets the most) kept. The work is bounded from
// the numbers before anything is placed (NestWork). Deterministic: the same parts give the same places to
// the bit, in every build.
#pragma once

#include "options.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nest {

struct TXY {
    double X = 0, Y = 0;
};
using TRing = std::vector<TXY>; // closed, its first point not repeated

struct TPart {
    std::string Name;                    // as errors name it: "Rippe 3"
    std::vector<std::string> Label;      // the lines engraved on it (UTF-8)
    TRing Outline;                       // in the part's frame, the grain's direction along +x
    std::vector<TRing> Holes;            // inside the outline
    std::vector<std::vector<TXY>> Marks; // open lines on it (a jig tab's cut-off line), moved along
};

enum class TGrain { Length, Width, None };

struct TSheet {
    double Width = 0, Length = 0; // across the grain and along it (where the grain is "none", as given)
    double Gap = 0;               // between parts and to the sheet's edge
    TGrain Grain = TGrain::Length;
    int Copies = 1; // 1, or 2: each part twice, the two side by side on one sheet
    double Kerf = 0;
    TUnit Unit = TUnit::Millimetre; // as the messages name lengths
};

// A part's place: its frame's point (x, y) goes to (XX x + XY y + X, YX x + YY y + Y), the four factors
// -1, 0 or 1 (a turn by a multiple of 90 degrees, turned over or not).
struct TPose {
    int XX = 1, XY = 0, YX = 0, YY = 1;
    double X = 0, Y = 0;
};
inline TXY Apply(const TPose& P, const TXY& A) {
    return {P.XX * A.X + P.XY * A.Y + P.X, P.YX * A.X + P.YY * A.Y + P.Y};
}

struct TPlaced {
    size_t Part = 0; // into the parts given
    int Copy = 0;    // 0, or 1 for a part's second copy
    size_t Sheet = 0;
    TPose Pose;
};

struct TLayout {
    size_t Sheets = 0;
    std::vector<TPlaced> Placed; // by sheet, then in the order they were placed
    std::vector<double> Cover;   // per sheet: the parts' area over the sheet's
    double LowerBound = 0;       // the parts' area over a sheet's: no placement needs fewer sheets
};

// The work Nest takes, from the numbers before any geometry: the orders and the turns tried, times the
// points of the pieces placed, times the places a piece starts from on its sheet (over and under each piece
// there), the sheets it is tried on and the holes that could hold it. Measured here at some 1.3 nanoseconds
// a unit: the 40 ribs of 161 points for the building board, both halves (80 parts), are some 630,000,000
// units and take 0.8 s; 20 rings of 5,000 points, 2,000,000,000 and 2.5 s (bench/nest_bench.cpp).
double NestWork(const std::vector<TPart>& Parts, const TSheet& Sheet);
// The most it may be: some five seconds; and the most parts a set may have.
constexpr double MaxNestWork = 4e9;
constexpr size_t MaxParts = 2000;
// The most points a part may have (its outline and holes together).
constexpr size_t MaxPartPoints = 100000;

// Checks the sheet's numbers: throws EProfileError naming the value (size, gap, copies, kerf).
void CheckSheet(const TSheet& Sheet);

// The parts on as few sheets as the placement finds. Throws EProfileError for a bad sheet, a part that
// fits no sheet (naming it, how much too long or too wide, and the sheet), a set whose work is beyond
// MaxNestWork, or a part whose outline is not one simple ring around its holes.
TLayout Nest(const std::vector<TPart>& Parts, const TSheet& Sheet);

// The proof of Layout on its final coordinates, independent of the placement: every part of Parts placed
// as often as Sheet's copies ask, on a sheet that exists, its pose a turn the grain allows, within the sheet
// by the gap, no part within the gap of another (Boost.Geometry's distance of the placed polygons, and
// none meeting another), its area and perimeter those of the part given. One line per fault (empty: none).
std::vector<std::string> Faults(const std::vector<TPart>& Parts, const TSheet& Sheet, const TLayout& Layout);

// The lines a laser cuts Part along with Kerf: its outline grown by half the kerf, each hole shrunk by it
// (round at the corners the offset turns about, within a hundredth of the kerf of the circles), in the
// part's frame. Throws EProfileError naming the part where a notch or a gap of the outline narrower than
// the kerf would be filled by the offset (it could not be cut) or a hole narrower than the kerf vanishes.
struct TCutLines {
    TRing Outline;
    std::vector<TRing> Holes;
};
TCutLines KerfLines(const TPart& Part, double Kerf);

// A part's area (the outline's less its holes') and perimeter (all its rings').
double Area(const TPart& Part);
double Perimeter(const TPart& Part);

} // namespace nest
