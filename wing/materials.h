// What the half wing of a rib set takes to build, as it is drawn, and what that weighs.
//
// The ribs' wood is the area of each rib's drawing (its cut line with sheeting, notches, stocks and tabs,
// less its lightening holes) times rib_thickness, in the ribs' material. The spars run along their notches:
// each notch's middle on the chord line from rib to rib, as the plan draws it, its width times its depth
// the spar's section, in the spars' material. The leading-edge stock runs along the ribs' noses, its width
// times its height; the trailing-edge stock along the ribs' trailing edges, a triangle of its depth and the
// section's height where the ribs end. The sheeting is the surface unrolled from the nose to where it ends
// (a D-box) or to the trailing edge, each rib's arc of its section from rib to rib along the span, times
// its thickness; the cap strips run over every rib behind the D-box to its end, cap_top (cap_bottom) thick
// and the cap width wide. All but ribs and spars in balsa; a hot-wire core's block (the box about the end
// ribs of each panel, its span long) in foam. Lengths in the set's unit, weights in grams.
#pragma once

#include "ribset.h"
#include "wingkeys.h"

#include <cstddef>
#include <string>
#include <vector>

namespace wing {

struct TMaterial {
    std::string Key;    // "ribs", "spars", "le_stock", "te_stock", "sheeting", "caps", "core"
    double Length = 0;  // of stock, in the set's unit (0 where the item is an area)
    double Area = 0;    // of sheet, in the set's unit's square (0 where it is a length)
    double Volume = 0;  // in the set's unit's cube
    double Density = 0; // kg/m³
    double Weight = 0;  // g
};

struct TMaterials {
    std::vector<TMaterial> Items; // those the set has, in the order of the keys above
    std::vector<double> Spars;    // each notch's length, in the order of the set's notches
    double Weight = 0;            // of the half wing, g: the items' sum (not the core's block)
    bool RibsWeighed = true;      // false where the set has no rib_thickness (the ribs' weight is 0)
};

// The cap strips' width of the set: the keys', or 6 mm (a quarter inch in inches).
double CapWidth(const ribs::TRibSet& Set, const ribs::TMaterialKeys& Keys);

// The materials of Set as Ribs (its drawings: MakeRibs with TMake::Drawings) show it.
TMaterials Materials(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs,
                     const ribs::TMaterialKeys& Keys);

// The area of a closed line (its first point not repeated), unsigned.
double AreaOf(const std::vector<Tkoordi>& Line);

} // namespace wing
