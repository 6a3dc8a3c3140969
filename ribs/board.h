// What a rib needs to go straight onto the building board, cut into its cut line: the notch for the
// leading-edge stock, lightening holes, and jig tabs reaching down to one board line. Lengths are in the
// set's unit; a closed line's first point is not repeated.
#pragma once

#include "cutline.h"
#include "setfile.h"

#include <cstddef>
#include <vector>

namespace ribs {

// Shape (a rib's closed cut line in its frame: the nose at the origin, the chord on y = 0) notched for
// Stock at its nose: a square stock takes Width of the rib over Height about the rib's middle there, a
// diamond (square stock turned 45 degrees: Width equal to Height) the square of diagonal Width·√2 centred on
// the nose, its rear corner in a V of 90 degrees on the chord line. Where a square stock is taller than the
// rib at its back face, or would leave less than ThinnestLip shortest segments (a millimetre) of the rib over
// or under it, the rib ends square at its back face instead, and Fit (where given) says how far the stock
// stands out over and under the cut line there. No segment shorter than MinSegment (a hundredth of a
// millimetre in the set's unit). Throws EProfileError where the rib is shorter than a square stock's width,
// a diamond's sides differ, its V does not reach into the rib or leaves less than a millimetre of it over
// or under its corner, or the notch would leave the rib in pieces.
struct TStockFit {
    bool Square = false; // the rib ends square at the stock's back face
    double Above = 0,
           Below = 0; // how far the stock stands out over and under the cut line there (< 0: short)
};
constexpr double ThinnestLip = 100;
std::vector<Tkoordi> NotchForStock(const std::vector<Tkoordi>& Shape, const TLeStock& Stock,
                                   double MinSegment, TStockFit* Fit = nullptr);

// The lightening holes of a rib whose closed cut line, in its frame, is Shape: in the free spans between
// Notches from Holes.From to Holes.To of Chord, each Holes.Web from the cut line, the notches' sides and
// every other hole; closed lines, counter-clockwise, no segment shorter than MinSegment. Those smaller
// across than Holes.MinSize are left out and counted. Throws EProfileError where a rib would need more
// than MaxHoleSteps steps to lay them out (a min_size far below the rib's size).
struct THoleCut {
    std::vector<std::vector<Tkoordi>> Holes;
    size_t LeftOut = 0;
};
constexpr size_t MaxHoleSteps = 4096;
THoleCut CutHoles(const std::vector<Tkoordi>& Shape, const std::vector<TNotch>& Notches, const THoles& Holes,
                  double Chord, double MinSegment);

// The lowest point of the lower side of the closed line Outline between x = Left and x = Right (the rib's
// lower cut line across a tab); false where the line does not reach across.
bool LowestBetween(const std::vector<Tkoordi>& Outline, double Left, double Right, double& Y);

// Outline (a rib placed in the wing's frame) with a tab from Left to Right reaching down to y = Board for
// each of Tabs, the tab's sides straight down from the lower cut line; Cuts the lower cut line across each
// tab (where the builder cuts it off), Lengths each tab's shortest side. Throws EProfileError where a
// tab's lower cut line is not one line across (it would fill a notch or the end of the rib).
struct TTab {
    double Left = 0, Right = 0;
};
struct TTabbed {
    std::vector<Tkoordi> Outline;
    std::vector<std::vector<Tkoordi>> Cuts;
    std::vector<double> Lengths;
};
TTabbed AddTabs(const std::vector<Tkoordi>& Outline, const std::vector<TTab>& Tabs, double Board);

} // namespace ribs
