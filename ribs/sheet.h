// The whole rib set in one drawing.
#pragma once

#include "drawing.h"
#include "format.h"
#include "ribset.h"

#include <string>
#include <vector>

namespace ribs {

// The ribs as the parts of one drawing: a layer per rib ("rib01" …) with the line to cut (the cut line,
// else the outline); where the cut line is not the outline, the outline for reference; the labels (the
// section, the rib's number and station; its chord).
std::vector<drawing::TPart> Parts(const std::vector<TRib>& Ribs, TUnit Unit);

// The formats that hold a whole set in one file.
bool WholeSetFormat(TFormat Format);

// Writes the whole set to Final (its extension forced already) as SVG, DXF R2000 or a PDF template, with
// Options' paper and page limit; returns Final. Title names the set.
std::string SaveRibs(const std::vector<TRib>& Ribs, const std::string& Title, TFormat Format,
                     const TDxfOptions& Options, const std::string& Final);

} // namespace ribs
