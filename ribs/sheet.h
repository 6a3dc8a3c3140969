// The whole rib set in one drawing.
#pragma once

#include "ribset.h"

#include <string>
#include <vector>

namespace ribs {

// One SVG at true size with every rib, one under the other from the root, 10 mm apart: a group (an
// Inkscape layer) per rib, "rib01" …, holding the line to cut (the cut line, else the outline); where the
// cut line is not the outline, the outline as a grey reference line in the layer "Umriss"; the labels
// (number, station, chord) in blue in the layer "Beschriftung". Writes Final safely; returns it.
std::string SaveRibsSvg(const std::vector<TRib>& Ribs, TUnit Unit, const std::string& Final);

} // namespace ribs
