// The core of a half wing as a four-axis hot-wire cutter cuts it from a block of foam: the wire's path at
// the block's two faces and the carriages' paths at the two towers.
//
// The frame is the drawings': the set's unit, the origin at the root rib's nose on its chord line, the
// first axis along the root chord towards the trailing edge, the second up; the span runs from the tower
// of the first axis pair (0) to the other (tower_distance), the root face (the first rib) at block_left,
// the tip face (the last rib) as much further as the last rib's station lies beyond the first's. Each
// face's path is its rib's core (the cut line with sheeting, without notches) grown outward by half that
// face's kerf with round joins (ribs::Grown). The two paths are divided alike
// between their landmarks (the trailing edge, the nose, the trailing edge again), so that the wire reaches
// them on the same moves at both faces and no more twists than the wing does; every vertex of either path is
// a point of both, so that each face's path is its polygon exactly.
#pragma once

#include "ribset.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace hotwire {

struct TCut {
    // The wire at move I is the line through Root[I] (at the root face) and Tip[I] (at the tip face): from
    // the start lead_in behind the trailing edge, to the trailing edge, over the upper surface to the nose,
    // under the lower surface back to the trailing edge and out to the start.
    std::vector<Tkoordi> Root, Tip;
    size_t TrailingEdge = 0, Nose = 0; // the moves that reach the trailing edge and the nose
    // The carriages at the towers of the first (X/Y) and the second axis pair, at every move.
    std::vector<Tkoordi> First, Second;
    // The two cores as closed outlines (first point not repeated), for pictures.
    std::vector<Tkoordi> RootCore, TipCore;
    double RootFace = 0, TipFace = 0, TowerDistance = 0; // along the span
    // How far each carriage moves along each axis, from its farthest back to its farthest forward: the first
    // pair's two axes, then the second pair's.
    double Used[4] = {0, 0, 0, 0};
};

// The cut of the set's core between its first and its last rib. Set.Hotwire must be given. Throws
// EProfileError where a core cannot be made (the rib's words), the wire cannot be placed, or a carriage
// would move farther along an axis than the machine's travel (naming the axis and by how much).
TCut PlanCut(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs);

// The cuts of a set: of a set of panels, one core per panel between its end ribs, each in the frame of the
// panel's inner rib (the origin at its nose on its chord line, the first axis along its chord towards the
// trailing edge, whatever washout and sweep the panels inside it carry; the outer rib in the same frame);
// an error names the panel. Else the one core of PlanCut.
std::vector<TCut> PlanCuts(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs);

// How many cuts PlanCuts makes: one per panel, else one.
inline size_t CutCount(const ribs::TRibSet& Set) {
    return Set.Panels.empty() ? 1 : Set.Panels.size();
}
// The cut P of those, as PlanCuts makes it: for a caller that makes them one at a time (the page).
TCut PlanPanelCut(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs, size_t P);

// The cut P made in steps, for a caller without a thread to spare (the page), as PlanPanelCut makes it:
// the root face's path (its rib's core grown by the kerf), the tip face's, then the cut from them. An error
// of a step is PlanPanelCut's.
class TCutMaker {
public:
    TCutMaker(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs, size_t P);
    ~TCutMaker();
    bool Done() const { return FCut.has_value(); }
    void Next();
    TCut Take() { return std::move(*FCut); }

private:
    struct TSteps;
    ribs::TRibSet FSet;
    std::unique_ptr<TSteps> FSteps;
    std::optional<TCut> FCut;
};

} // namespace hotwire
