// The rib-set file: a wing half's sections, planform and cut described in TOML, read into a TRibSet with
// every value checked (an error names the line and the key) and written back as the same set. Making the
// ribs from it is ribset.h's.
#pragma once

#include "cutline.h"
#include "format.h"
#include "planform.h"
#include "profile_unit.h"
#include "setrecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ribs {
// The sheeting the set's ribs give up to.
inline TSheeting SheetingOf(const TRibSet& Set) {
    return {Set.SheetingTop,      Set.SheetingBottom, Set.SheetingTopTo,
            Set.SheetingBottomTo, Set.CapTop,         Set.CapBottom};
}

// The shortest segment of a cut line, in the set's unit: a hundredth of a millimetre, what a laser or a CNC
// controller can still move; no sheeting is thinner.
inline double ShortestSegment(TUnit Unit) {
    return Unit == TUnit::Inch ? 0.01 / 25.4 : 0.01;
}

// The core's length along the span: from the first rib's station to the last's (the block's two faces);
// of a set of panels, whose cores are cut one per panel, the longest panel's.
inline double CoreLength(const TRibSet& Set) {
    if (!Set.Panels.empty()) {
        double Longest = 0;
        for (const TPanel& Panel : Set.Panels) Longest = Panel.Span > Longest ? Panel.Span : Longest;
        return Longest;
    }
    return Set.Stations.empty() ? Set.HalfSpan : Set.Stations.back() - Set.Stations.front();
}

// The largest set file read: a set of ten thousand stations and chords takes a quarter of it.
constexpr int64_t MaxSetFileBytes = 1 << 20;

// The most a section may move when it is put on the set's points, as a fraction of its chord: the largest
// distance between its points and the repanelled ones. Files of the usual kind stay below 0.6 %; beyond
// 1 %, a point lies out of place or a surface has too few points for its curve.
constexpr double MaxRepanelDeviation = 0.01;

// What a set may ask for in all: notches, and points over all its ribs.
constexpr int64_t MaxNotches = 100;
constexpr int64_t MaxSetPoints = 10'000'000;

// Reads a rib-set file. An error names the line and the key, in German (EProfileError with FileLine).
TRibSet ReadRibSet(const std::string& Path);
// The same for the file's Bytes; relative section paths are taken from Folder, and Name is the file's name
// as messages give it.
TRibSet ParseRibSet(std::string_view Bytes, const std::string& Folder, const std::string& Name);
// The file a section named Given is read from, for a set in Folder: an absolute path as it is, a relative
// one (a bare file name too) from Folder; Folder empty is the current folder. The one rule of the set
// file, the converter and both dialogs.
std::string SectionFile(const std::string& Given, const std::string& Folder);

// The rib-set file of Set as it would be saved in Folder: the sections' paths relative to Folder where
// they lie in it or below it, the ribs and chords as Count and RootChord give them, every number as the
// shortest text that reads back as the same double (a percentage, the pivot or a notch's place, where a
// percentage divides back to it: always for one that was read or typed as one). ParseRibSet of it gives
// Set again.
std::string RibSetText(const TRibSet& Set, const std::string& Folder);
// Writes it to Path safely.
void SaveRibSet(const TRibSet& Set, const std::string& Path);

} // namespace ribs
