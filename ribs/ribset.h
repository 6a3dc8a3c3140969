// A wing half's ribs from root to tip, made from its set (setfile.h).
//
// The sections at the ends of the set (or of each panel) are normalised and repanelled to the same points,
// so that the rib at a station is the blend of the two point by point (the first rib is the inner end's,
// the last the outer end's), normalised once more so that its nose is at (0, 0) and its chord 1; each is
// then scaled to its chord, turned nose down by its twist about the pivot, and moved back by its nose's
// offset. Lengths are in the set's unit.
#pragma once

#include "language.h"
#include "setfile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ribs {

struct TRib {
    size_t Number = 0; // from 1 at the root
    double Station = 0, Chord = 0;
    double Twist = 0;   // degrees, nose down, about the pivot
    double Shift = 0;   // the nose's offset backwards
    double Stretch = 1; // the height of a rib at a break standing in the bisector plane (planform.h)
    size_t Panel = 0;   // of a set of panels: the one it belongs to (at a break, the inner one)
    double Along = 0;   // its place from the inner end (0) to the outer (1) of its panel (of the set)
    TProf Section;      // the blended section at unit chord, nose at (0, 0), trailing edge at (1, 0); its
                        // name in German whatever the language, as coordinate files hold it
    std::string Title;  // the name as the drawings label the rib, in the language of the texts
    TProf Outline; // the rib in the set's unit: scaled to its chord (and stretched in height), turned by its
                   // twist about the pivot, moved back by its shift; the cut line where the set asks for
                   // sheeting or notches
    TProf Border;  // where Outline is a cut line, the rib's outline placed alike; else empty
    // Where the set asks for them (board.h): the lightening holes placed alike (closed lines), how many
    // were too small; each jig tab's cut-off line and its shortest side.
    std::vector<std::vector<Tkoordi>> Holes;
    size_t HolesLeftOut = 0;
    std::vector<std::vector<Tkoordi>> TabCuts;
    std::vector<double> TabLengths;
};

// The work the cut lines of Set take, from its numbers before any geometry: per rib, the surface points
// the offsets keep (at most what a curve of the rib's chord needs within the offsets' tolerance) times the
// neighbours each offset segment overlaps (the sheeting over a segment's length). 0 where the set asks for
// no cut line. Measured here at 0.4 to 3.4 microseconds a unit (thin sheeting to sheeting thicker than the
// nose is round): two ribs of 4,000 points at 100 m with 3 m of sheeting are some 970,000 units and take
// 3.2 s; ten thousand ribs of 161 points at 200 mm with 1.5 mm, some 3,500,000 and 12 s.
// Each notch and each jig tab adds a pass over every point of the rib's line (the section's own where no
// sheeting thins them out): 100 notches on 1,000 ribs of 10,000 points are some 8,100,000 units (21 s),
// 19 tabs on as many some 3,200,000 (10.5 s).
double CutLineWork(const TRibSet& Set);
// The notches' and tabs' share of it.
double NotchWork(const TRibSet& Set);
// The most a set may ask of it: ten seconds at the most.
constexpr double MaxCutLineWork = 3e6;

// The work of one rib's cut line at Chord whose section is Thickness thick (a share of the chord), as a
// step of the page weighs it: CutLineWork's units of the rib, times the round joins' points per circle
// over those of 6 mm at a thousandth of a millimetre (172; at least 1), times the cost where the sheeting
// or the caps on both surfaces come near the rib's thickness (from 1 at half of it to 2.5 where they meet:
// the two offsets then run close over much of the chord, and their overlay takes now and then twice as
// long as a little thinner), and a fourth of a unit for each of the rib's points. `bench/ribs_bench.cpp`
// (`BM_CutLineNearHalf`) measures it: up to 0.6 microseconds a unit on the desktop, the page some 2.75
// times as long.
double RibStepWork(const TRibSet& Set, double Chord, double Thickness);
// The most one rib's cut line may take in a step of the page: a quarter of a second there, with a margin.
constexpr double MaxRibStepWork = 130000;

// What MakeRibs makes: the ribs' drawings (their outlines or cut lines), or only their sections (all a plan
// takes), or the sections of the ribs at the ends of the set and of each panel only, which is all the foam
// cores take (their two faces make their cores themselves): the others keep their number, place, chord,
// twist and shift, without a section.
enum class TMake { Drawings, Sections, Ends };

// Told after each rib how many of how many are made; false stops the work (MakeRibs then throws
// ECancelled).
using TProgress = std::function<bool(size_t Done, size_t Of)>;
class ECancelled : public EProfileError {
public:
    ECancelled() : EProfileError(std::string(i18n::Tr("die Berechnung wurde abgebrochen"))) {}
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
    // The rib (from 1) whose cut line is the most work of a step (RibStepWork, its section the thinnest
    // of the ends it lies between), and that work; 0 and 0 where no cut line is made.
    size_t HeaviestRib() const { return FHeaviest; }
    double HeaviestRibWork() const { return FHeaviestWork; }

private:
    // A rib at a break standing in the bisector plane must not reach its neighbours; an error names the
    // outer panel's line.
    void RefuseBreakRibCrossing(const TRib& Rib) const;
    // Shape (the rib's cut line in its frame) ended square where the trailing-edge stock begins; an error
    // names te_stock's line. A cut line that ends in front of the stock is kept and noted.
    std::vector<Tkoordi> EndAtStock(const TRib& Rib, const std::vector<TNotch>& Notches,
                                    std::vector<Tkoordi> Shape);
    // Every rib given its jig tabs down to the set's one board line, once all are made; an error names the
    // rib and the line of [tabs].
    void AddBoardTabs();

    TRibSet FSet;
    bool FCut;
    std::vector<bool> FWanted;      // of TMake::Ends, the ribs whose sections are made; else empty (all)
    std::vector<TProf> FEnds;       // the sections at the ends: the root's, then each panel's outer end's
    std::vector<TRibPlace> FPlaces; // of a set of panels, every rib's place
    std::vector<std::string> FNotes;
    std::vector<TRib> FRibs;
    std::vector<size_t> FMended;       // the ribs whose surfaces crossed at the trailing edge
    double FShortest = 0;              // the most of the chord cut off there
    std::vector<size_t> FShortOfStock; // the ribs whose sheetings meet in front of the trailing-edge stock
    double FShortOfStockBy = 0;        // the farthest in front of it
    size_t FHolePoints = 0;            // the points of the holes made so far
    size_t FHeaviest = 0;
    double FHeaviestWork = 0;
};

// The ribs of Set. Notes says how the sections were read and edited. Errors name "root" or "tip" (of a
// set of panels, "tip" with the panel's number) and a panel's line where its ribs would cross; a set
// whose cut lines would take more than MaxCutLineWork is refused before any is made.
std::vector<TRib> MakeRibs(const TRibSet& Set, std::vector<std::string>& Notes, TMake What = TMake::Drawings,
                           const TProgress& Progress = {});

// The set's notches as they are cut into Rib: one given from the nose runs as a straight spar within each
// panel, from its place at the panel's inner end to that at its outer end.
std::vector<TNotch> NotchesOnRib(const TRibSet& Set, const TRib& Rib);

// Points in a rib's frame (the set's unit, the nose at the origin) placed as its drawings place them:
// turned by its twist about the pivot and moved back by its shift.
std::vector<Tkoordi> PlaceOnRib(const TRibSet& Set, const TRib& Rib, const std::vector<Tkoordi>& Points);
// The rib's core, placed: its cut line with the set's sheeting but without the notches (its outline where
// the set asks for no sheeting), as a block of foam is cut to be sheeted. An error names the rib.
std::vector<Tkoordi> RibCore(const TRibSet& Set, const TRib& Rib);

// A rib's file name before its format's extension: "rib01" (three digits from 100 ribs on).
std::string RibName(size_t Number, size_t Count);

} // namespace ribs
