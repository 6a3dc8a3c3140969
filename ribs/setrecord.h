// A rib set as the program holds it: a wing half's sections, planform and cut, every value checked. Its
// file (setfile.h) and its keys (setkeys.h) describe it; making the ribs from it is ribset.h's.
#pragma once

#include "cutline.h"
#include "options.h"
#include "planform.h"
#include "wingkeys.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ribs {

// The values a set has where its file leaves a key out (the rows of setkeys.h name them).
namespace setdefaults {
inline constexpr size_t Points = 161;       // the points of every rib
inline constexpr double Pivot = 25;         // % of the chord: the washout's axis
inline constexpr double LeadIn = 10;        // mm behind the trailing edge, at each face
inline constexpr double InchLeadIn = 0.4;   // the same in inches
inline constexpr double HeatDelay = 2;      // seconds of dwell after switching the wire on
inline constexpr const char* HeatOn = "M3"; // the lines that switch the wire
inline constexpr const char* HeatOff = "M5";
// The machine's travel, each tower's carriage along its first and its second axis: that of a common hobby
// cutter, 1000 x 500 mm (40 x 20 in).
inline constexpr double TravelX = 1000, TravelY = 500, InchTravelX = 40, InchTravelY = 20;
} // namespace setdefaults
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
    double LeadIn = setdefaults::LeadIn; // behind the trailing edge, at each face
    std::string HeatOn = setdefaults::HeatOn,
                HeatOff = setdefaults::HeatOff; // the lines that switch the wire
    double HeatDelay = setdefaults::HeatDelay;  // seconds of dwell after switching on
    // Seconds of dwell at the end of the cut before switching off: the wire, trailing behind the carriages
    // in the foam, catches up with them and cuts through.
    double EndDelay = 0;
    // The machine's travel, each tower's carriage along its first and its second axis.
    double TravelX = setdefaults::TravelX, TravelY = setdefaults::TravelY;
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

// The sheets of wood the ribs are nested on, from the [sheet] table (lengths in the set's unit): Width across
// the grain, Length along it; Gap between the parts and to the sheet's edge; each rib once, or twice side
// by side (both wing halves); the laser's kerf, within the gap.
struct TSheetStock {
    enum class TGrain { Length, Width, None };
    double Width = 0, Length = 0;
    double Gap = 0;
    TGrain Grain = TGrain::Length;
    int64_t Copies = 1;
    double Kerf = 0;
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
    double Washout = 0;                      // degrees at the tip, nose down
    double Pivot = setdefaults::Pivot / 100; // fraction of the chord: the washout's axis
    double Sweep = 0;                        // the nose's offset at the tip, backwards
    size_t Points = setdefaults::Points;     // the points of every rib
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
    std::optional<THotwire> Hotwire;  // where the file has a [hotwire] table
    std::optional<TSheetStock> Sheet; // where the file has a [sheet] table
    // Where the file has them: the balance the wing is first flown at, and its materials' densities.
    std::optional<TBalanceKeys> Balance;
    std::optional<TMaterialKeys> Materials;
};

} // namespace ribs
