// The nested sheets as drawings for the laser or the router: per sheet its outline on a layer of its own
// ("Platte"), every part's cut lines on the cut layer ("Schnitt": each part's holes first, then its outline,
// for machines that cut in the file's order), each part's label and its jig tabs' cut-off lines on the label
// layer ("Beschriftung", to be engraved), and on the note layer ("Hinweis", outside the sheet) an arrow along
// the grain and a note of the sheet's parts and the share of it they cover. The layer names are the same in
// every language. Lengths in the set's unit, the sheet's length along x.
#pragma once

#include "drawing.h"
#include "nest.h"

#include <string>
#include <vector>

namespace nest {

// The layers of sheet Index (from 0) of Layout, placed from (Left, 0).
std::vector<drawing::TLayer> SheetLayers(const std::vector<TPart>& Parts, const TSheet& Sheet,
                                         const TLayout& Layout, size_t Index, double Left = 0);

// The note of sheet Index: "Platte 1: Rippe 1, Rippe 1 (2), … – 31,2 % bedeckt".
std::string SheetNote(const std::vector<TPart>& Parts, const TLayout& Layout, size_t Index);

// The file names of the sheets one a file: "sheet1", "sheet2", … (two digits from 10 sheets on).
std::string SheetName(size_t Index, size_t Count);

// Writes sheet Index as Format (svg, dxf or pdf) to Final (its extension forced already) and returns it;
// with Index npos all sheets side by side in one file, a gap of a tenth of the sheet's width between them.
// The PDF at true size on Options' paper, tiled where the sheet is larger.
std::string SaveSheets(const std::vector<TPart>& Parts, const TSheet& Sheet, const TLayout& Layout,
                       size_t Index, TFormat Format, const std::string& Title, const TDrawingOptions& Options,
                       const std::string& Final);

} // namespace nest
