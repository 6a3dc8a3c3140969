// The G-code that cuts a core (cut.h) on a four-axis hot-wire cutter: G21 or G20 after the set's unit,
// G90, the wire's heat switched on (with a dwell) before the first cutting move and off after the last,
// every move with the wire hot a straight G1, no arcs and no G92. The faster wire end at the block's faces
// moves at the set's feed on every cutting move; F says so by the rule of the axis naming (XYUV: LinuxCNC's,
// the X/Y carriage's path where it moves, else the U/V carriage's; XYZA: the length over all four axes, as
// GRBL's four-axis builds take it), or as inverse time (G93: one over the move's minutes, on every move).
// F is rounded down, so that no move is faster than asked.
#pragma once

#include "cut.h"

#include <string>

namespace hotwire {

// The whole file for the set named SetName (its file's name; empty for a set not saved yet, which the
// header says), lines ending in LF; of a set of panels, the core of panel Panel (from 1), which the header
// names.
std::string GCode(const TCut& Cut, const ribs::TRibSet& Set, const std::string& SetName, size_t Panel = 0);

// The name a G-code file chosen as Chosen is written under: Chosen where it ends in ".gcode", else with
// ".gcode" added.
std::string GCodeName(const std::string& Chosen);

// The file written safely to Path.
void SaveGCode(const TCut& Cut, const ribs::TRibSet& Set, const std::string& SetName, const std::string& Path,
               size_t Panel = 0);

// The file of panel Panel (from 1) of a set of panels, chosen as Chosen: its name before ".gcode" with
// "-panel1", "-panel2", ... added.
std::string PanelGCodeName(const std::string& Chosen, size_t Panel);

} // namespace hotwire
