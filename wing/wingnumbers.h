// The wing's numbers from its rib set: the planform seen from above (area, span, aspect ratio, taper, the
// mean aerodynamic chord and where it lies, each panel's sweep) and the balance it is first flown at.
//
// The planform is the set's chord law, integrated exactly: a linear panel's integrals are polynomials in
// its span, an elliptic panel's (c = c0 sqrt(1 - (k s / S)^2), k = sqrt(1 - (tip / c0)^2)) have closed
// forms too, with the arcsine. A set without panels runs from its first rib to its last, its chords linear
// between them (one stretch where it gives root_chord and tip_chord), the nose moved back by its share of
// the sweep. Seen from above, each panel's span counts with the cosine of its dihedral against the root
// rib's plane (the dihedrals of the panels outside the first, added up: the first lies flat); the chords
// count as the set gives them, without the twist's foreshortening. Lengths are in the set's unit,
// positions along the chord measured backwards from the root rib's nose, stations from the root.
#pragma once

#include "setfile.h"
#include "wingkeys.h"

#include <vector>

namespace wing {

struct TPanelNumbers {
    double Span = 0;    // seen from above
    double Area = 0;    // seen from above
    double LeSweep = 0; // degrees: the leading edge's line from the panel's inner end to its outer end,
                        // backwards, seen from above (of an elliptic panel, the chord of its curve)
};

struct TPlanformNumbers {
    double HalfArea = 0, Area = 0; // the half wing's and the whole wing's
    double HalfSpan = 0, Span = 0;
    double AspectRatio = 0; // span² / area
    double RootChord = 0, TipChord = 0;
    double Taper = 0; // tip chord / root chord
    // The mean aerodynamic chord (2/S) ∫ c² dy over the whole span, its station ((2/S) ∫ c y dy over
    // the half) seen from above and on the plan (the panels laid flat), and its leading edge's place
    // ((2/S) ∫ c x_le dy over the half).
    double Mac = 0, MacStation = 0, MacPlanStation = 0, MacLeadingEdge = 0;
    std::vector<TPanelNumbers> Panels; // of a set without panels, one: the whole half
};

// The planform's numbers of Set (as ReadRibSet gives it: its chords and stations at least).
TPlanformNumbers PlanformNumbers(const ribs::TRibSet& Set);

// The balance point for the first flight, an estimate: the wing's neutral point at a quarter of the MAC
// (the aerodynamic centre of a wing alone, as the usual rule takes it); with a tail, the whole aircraft's
// from the textbook formula
//   x_np = x_ac + MAC · η · V · (a_t / a_w) · (1 - dε/dα),  V = S_t l_t / (S · MAC),
// the lift slopes from the aspect ratios by Helmbold's form a = 2π A / (2 + sqrt(A² + 4)) (per radian,
// the thin aerofoil's 2π, no sweep), the downwash dε/dα = 2 a_w / (π A_w) (an elliptic lift
// distribution), η the tail's efficiency; the fuselage's share and the tail's own lift at zero left out.
// The balance point lies StaticMargin per cent of the MAC in front of the neutral point.
struct TBalance {
    double QuarterMac = 0;   // the wing's aerodynamic centre, from the root rib's nose
    double NeutralPoint = 0; // of the wing, or with a tail of the aircraft
    double BalancePoint = 0;
    double StaticMargin = 0; // % of the MAC
    bool WithTail = false;
    // With a tail: what the formula took.
    double WingLiftSlope = 0, TailLiftSlope = 0; // per radian
    double TailAspectRatio = 0, Downwash = 0, TailVolume = 0, TailEfficiency = 0;
};
TBalance Balance(const TPlanformNumbers& Planform, const ribs::TBalanceKeys& Keys);

// Helmbold's lift slope per radian of a wing of AspectRatio.
double HelmboldSlope(double AspectRatio);

} // namespace wing
