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

// Writes Rib, one of Count, into Folder as RibName's file with Format's extension and returns its name:
// a drawing holds the rib (or its cut line) at its chord, turned and moved as in the wing, labelled with
// the chord; a coordinate format holds the rib's section at unit chord. Options give the unit, and the
// entity, paper and page limit of the drawings; their place and scale are the rib's own.
std::string SaveRib(const TRib& Rib, size_t Count, TFormat Format, const TDxfOptions& Options,
                    const std::string& Folder);

} // namespace ribs
