// A wing half's ribs from root to tip: a rib-set file (TOML) names the root and tip sections and a few
// numbers, and the ribs are made from them.
//
// Both sections are normalised and repanelled to the same points, so that the rib at a station is the
// blend of the two point by point (the first rib is the root, the last the tip), normalised once more so
// that its nose is at (0, 0) and its chord 1; each is then scaled to its chord, turned nose down by its share
// of the washout about the pivot, and moved back by its share of the sweep. Lengths are in the set's unit.
#pragma once

#include "cutline.h"
#include "format.h"
#include "profile_unit.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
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
    double SheetingTop = 0, SheetingBottom = 0;
    std::vector<TNotch> Notches;
    std::optional<THotwire> Hotwire; // where the file has a [hotwire] table
};

// The shortest segment of a cut line, in the set's unit: a hundredth of a millimetre, what a laser or a CNC
// controller can still move; no sheeting is thinner.
inline double ShortestSegment(TUnit Unit) {
    return Unit == TUnit::Inch ? 0.01 / 25.4 : 0.01;
}

// The core's length along the span: from the first rib's station to the last's (the block's two faces).
inline double CoreLength(const TRibSet& Set) {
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

// The rib-set file of Set as it would be saved in Folder: the sections' paths relative to Folder where
// they lie in it or below it, the ribs and chords as Count and RootChord give them, every number as the
// shortest text that reads back as the same double (a percentage, the pivot or a notch's place, where a
// percentage divides back to it: always for one that was read or typed as one). ParseRibSet of it gives
// Set again.
std::string RibSetText(const TRibSet& Set, const std::string& Folder);
// Writes it to Path safely.
void SaveRibSet(const TRibSet& Set, const std::string& Path);

struct TRib {
    size_t Number = 0; // from 1 at the root
    double Station = 0, Chord = 0;
    TProf Section; // the blended section at unit chord, nose at (0, 0), trailing edge at (1, 0)
    TProf Outline; // the rib in the set's unit: scaled to its chord, turned by its washout about the pivot,
                   // moved back by its sweep; the cut line where the set asks for sheeting or notches
    TProf Border;  // where Outline is a cut line, the rib's outline placed alike; else empty
};

// The work the cut lines of Set take, from its numbers before any geometry: per rib, the surface points
// the offsets keep (at most what a curve of the rib's chord needs within the offsets' tolerance) times the
// neighbours each offset segment overlaps (the sheeting over a segment's length). 0 where the set asks for
// no cut line. Measured here at 0.4 to 3.4 microseconds a unit (thin sheeting to sheeting thicker than the
// nose is round): two ribs of 4,000 points at 100 m with 3 m of sheeting are some 970,000 units and take
// 3.2 s; ten thousand ribs of 161 points at 200 mm with 1.5 mm, some 3,500,000 and 12 s.
double CutLineWork(const TRibSet& Set);
// The most a set may ask of it: ten seconds at the most.
constexpr double MaxCutLineWork = 3e6;

// What MakeRibs makes: the ribs' drawings (their outlines or cut lines), or only their sections, which is
// all a foam core takes (its two faces make their cores themselves).
enum class TMake { Drawings, Sections };

// Told after each rib how many of how many are made; false stops the work (MakeRibs then throws
// ECancelled).
using TProgress = std::function<bool(size_t Done, size_t Of)>;
class ECancelled : public EProfileError {
public:
    ECancelled() : EProfileError("die Berechnung wurde abgebrochen") {}
};

// The ribs of a set made one at a time, so that a caller without a thread to spare (the page) can show how
// far it got and stop between them. Made, it checks the set's work and reads and repanels the sections.
class TRibMaker {
public:
    TRibMaker(const TRibSet& Set, TMake What = TMake::Drawings);
    bool Done() const { return FRibs.size() == FSet.Stations.size(); }
    size_t Made() const { return FRibs.size(); }
    size_t Count() const { return FSet.Stations.size(); }
    // Makes the next rib; an error names it.
    void Next();
    // The ribs made, and the notes added to Notes: how the sections were read and moved, tails joined.
    std::vector<TRib> Take(std::vector<std::string>& Notes);

private:
    TRibSet FSet;
    bool FCut;
    TProf FRoot, FTip;
    std::vector<std::string> FNotes;
    std::vector<TRib> FRibs;
    std::vector<size_t> FMended; // the ribs whose surfaces crossed at the trailing edge
    double FShortest = 0;        // the most of the chord cut off there
};

// The ribs of Set. Notes says how the sections were read and edited. Errors name "root" or "tip"; a set
// whose cut lines would take more than MaxCutLineWork is refused before any is made.
std::vector<TRib> MakeRibs(const TRibSet& Set, std::vector<std::string>& Notes, TMake What = TMake::Drawings,
                           const TProgress& Progress = {});

// Points in a rib's frame (the set's unit, the nose at the origin) placed as its drawings place them:
// turned by its washout about the pivot and moved back by its sweep.
std::vector<Tkoordi> PlaceOnRib(const TRibSet& Set, const TRib& Rib, const std::vector<Tkoordi>& Points);
// The rib's core, placed: its cut line with the set's sheeting but without the notches (its outline where
// the set asks for no sheeting), as a block of foam is cut to be sheeted. An error names the rib.
std::vector<Tkoordi> RibCore(const TRibSet& Set, const TRib& Rib);

// A rib's file name before its format's extension: "rib01" (three digits from 100 ribs on).
std::string RibName(size_t Number, size_t Count);

} // namespace ribs
