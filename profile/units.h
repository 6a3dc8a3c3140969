// The unit of the workshop's lengths: the numbers of a drawing (R2000 DXF, SVG, PDF; the CSV list is plain
// numbers), of a rib set and of the lengths the readouts state at a chord.
#pragma once

#include <string>

enum class TUnit { Millimetre, Inch };

// The chord as the labels show it, up to three decimals in the language's mark: "200 mm", "7,5 in".
std::string ChordText(double Chord, TUnit Unit);
