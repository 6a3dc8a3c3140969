// The rib-set file: a wing half's sections, planform and cut described in TOML, read into a TRibSet with
// every value checked (an error names the line and the key) and written back as the same set. Making the
// ribs from it is ribset.h's.
#pragma once

#include "cutline.h"
#include "format.h"
#include "planform.h"
#include "profile_unit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ribs {
// How a four-axis hot-wire cutter cuts the set's core, from its [hotwire] table (lengths in the set's
// unit). The block's root face lies BlockLeft from the plane of the carriages of the first axis pair, its
// tip face half_span further; TowerDistance lies between the two carriage planes.
struct THotwire {
    enum class TAxes { XYUV, XYZA };
    enum class TFeedMode { UnitsPerMinute, InverseTime };
    // The block lies between the towers from the first rib to the last: its root face BlockLeft from the
    // X/Y tower's plane, at the first rib, its tip face CoreLength further, at the last.
    double TowerDistance = 0, BlockLeft = 0;
    double Kerf = 0, TipKerf = 0; // the full width of the melted gap at the root and the tip face
    double Feed = 0;              // the faster wire end's speed in the foam, per minute
    TFeedMode FeedMode = TFeedMode::UnitsPerMinute;
    TAxes Axes = TAxes::XYUV;
    double LeadIn = 10;                        // behind the trailing edge, at each face
    std::string HeatOn = "M3", HeatOff = "M5"; // the lines that switch the wire
    double HeatDelay = 2;                      // seconds of dwell after switching on
    // The machine's travel, each tower's carriage along its first and its second axis; unless the file gives
    // it, that of a common hobby cutter: 1000 x 500 mm (40 x 20 in).
    double TravelX = 1000, TravelY = 500;
    bool TipKerfGiven = false; // whether the file gave tip_kerf (written back only then)
    bool LeadInGiven = false;
    bool TravelGiven = false;
};

// The leading-edge stock: the ribs notched for it at the nose, centred on the chord line.
struct TLeStock {
    double Width = 0, Height = 0; // in the set's unit
    bool Diamond = false;         // a square turned 45 degrees, its diagonal on the chord line
    int64_t FileLine = -1;
};

// Lightening holes: between the spars, from From to To (fractions of the chord), Web of material kept
// around each; a hole smaller than MinSize across is left out.
struct THoles {
    double From = 0, To = 1, Web = 0, MinSize = 0;
    bool Fitted = false; // the rib's inside less the web, rounded; else the largest circles
    int64_t FileLine = -1;
};

// Jig tabs: at fractions of the chord, Width wide, reaching from each rib down to one board line for the
// set, Clearance below the lowest point of any rib (the shortest tab, where that point lies over a tab).
struct TTabs {
    std::vector<double> At;
    double Width = 0, Clearance = 0;
    int64_t FileLine = -1;
};

struct TRibSet {
    std::string Root, Tip; // the sections' paths, relative ones taken from the set file's folder
    TUnit Unit = TUnit::Millimetre;
    double HalfSpan = 0;
    std::vector<double> Stations; // from the root, rising, within 0 and HalfSpan
    std::vector<double> Chords;   // one per station
    // How the file gave them: a count of ribs equally spaced (else 0: the stations listed), a chord at the
    // root and at the tip (else 0: the chords listed).
    size_t Count = 0;
    double RootChord = 0, TipChord = 0;
    double Washout = 0;  // degrees at the tip, nose down
    double Pivot = 0.25; // fraction of the chord: the washout's axis
    double Sweep = 0;    // the nose's offset at the tip, backwards
    size_t Points = 161; // the points of every rib
    // Where the file gives its planform as [[panel]] tables, from the root outwards: then HalfSpan is
    // their spans' sum, Stations and Chords are every rib's over all panels (a rib at a break once),
    // RootChord the first panel's inner chord, and Tip, Count, TipChord, Washout and Sweep are unused.
    std::vector<TPanel> Panels;
    double SheetingTop = 0, SheetingBottom = 0;
    double SheetingTopTo = 1, SheetingBottomTo = 1; // fractions of the chord: a D-box's sheeting ends there
    double CapTop = 0, CapBottom = 0;               // behind it, the cap strips
    double RibThickness = 0; // the ribs' material, which the plan shows (0: a line per rib)
    double TeStock = 0;      // the ribs end this far in front of the trailing edge, cut square (the TE stock)
    int64_t TeStockLine = -1; // where the file gives it (from 0), for the errors that concern it
    std::vector<TNotch> Notches;
    std::optional<TLeStock> LeStock;
    std::optional<THoles> Holes;
    std::optional<TTabs> Tabs;
    std::optional<THotwire> Hotwire; // where the file has a [hotwire] table
};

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
