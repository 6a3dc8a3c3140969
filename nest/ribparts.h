// A rib set's ribs as parts to nest: each rib's cut line with its lightening holes (and its jig tabs' cut-off
// lines as marks), turned so that its chord runs along +x, labelled as the rib drawings label it.
#pragma once

#include "format.h"
#include "nest.h"
#include "ribset.h"

#include <string>
#include <vector>

namespace nest {

// The part of Rib: its cut line (the outline where the set asks for none) and its holes, turned about its
// nose so that the chord, from the nose to the trailing edge as the drawings place them, lies along +x (no
// turn where it does already: a rib without twist keeps its coordinates to the bit). Named "Rippe N".
TPart RibPart(const ribs::TRibSet& Set, const ribs::TRib& Rib);
std::vector<TPart> RibParts(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs);

// The direction of Rib's chord as its drawings place it: a unit vector from the nose to the trailing edge.
TXY ChordDirection(const ribs::TRibSet& Set, const ribs::TRib& Rib);

// A set's ribs nested onto the sheets of its [sheet] table, and proven (Faults): the parts, the sheet and
// the placement. Throws EProfileError where the set has no [sheet] table, and where the nesting refuses the
// set (a rib larger than the sheet, too much work), that error at the table's line.
struct TNestedSet {
    std::vector<TPart> Parts;
    TSheet Sheet;
    TLayout Layout;
};
TSheet SheetOf(const ribs::TRibSet& Set);
TNestedSet NestRibSet(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs);

// Writes Nested's sheets as Format (svg, dxf or pdf), for the converter, the window and the page alike, and
// returns the files written: with File not empty all sheets side by side in it (its extension forced
// already), else a file a sheet into Folder, named SheetName ("sheet1.dxf", …). The files go in place
// together, or none does. Progress is told after each sheet (false stops it before anything is put in
// place: ribs::ECancelled).
std::vector<std::string> WriteSheets(const TNestedSet& Nested, TFormat Format, const std::string& Title,
                                     const TDrawingOptions& Options, const std::string& File,
                                     const std::string& Folder, const ribs::TProgress& Progress = {});

} // namespace nest
