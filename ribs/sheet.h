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
// Rib's part of them, of Count ribs.
drawing::TPart PartOf(const TRib& Rib, size_t Count, TUnit Unit);

// The formats that hold a whole set in one file.
bool WholeSetFormat(TFormat Format);

// Writes the whole set to Final (its extension forced already) as SVG, DXF R2000 or a PDF template, with
// Options' paper and page limit; returns Final. Title names the set. The SVG and the DXF are written as they
// are made, a rib at a time, never held whole. Progress is told how far it got (false stops it, nothing
// written: ECancelled).
std::string SaveRibs(const std::vector<TRib>& Ribs, const std::string& Title, TFormat Format,
                     const TDrawingOptions& Options, const std::string& Final,
                     const TProgress& Progress = {});

// Writes Rib, one of Count, into Folder as RibName's file with Format's extension and returns its name:
// a drawing holds the rib (or its cut line) at its chord, turned and moved as in the wing, labelled with
// the chord; a coordinate format holds the rib's section at unit chord. Options give the unit, and the
// entity, paper and page limit of the drawings; their place and scale are the rib's own.
std::string SaveRib(const TRib& Rib, size_t Count, TFormat Format, const TDrawingOptions& Options,
                    const std::string& Folder);

// The files in Folder that look like ribs of this naming and Format ("rib" and digits, the format's
// extension in any case) but are not among Written (the names of the files this run wrote there): a builder
// who cuts every file of the folder would cut another wing's ribs too. File names, sorted.
std::vector<std::string> OlderRibs(const std::string& Folder, TFormat Format,
                                   const std::vector<std::string>& Written);

// The note that names them: "ORDNER enthält noch rib10 … rib12 (3 Dateien) aus einem anderen Lauf".
std::string OlderRibsNote(const std::string& Folder, const std::vector<std::string>& Names);

} // namespace ribs
