// A wing half's planform as panels from the root outwards: each panel's length along its own plane, its
// chord law, its sweep line, its dihedral against the panel inside it and its washout on top of that
// panel's. From them, the place of every rib: its station along the span (the panels laid flat one beside
// the other, as the plan shows them), its chord, its nose's offset backwards, its twist and, at a break
// between panels of different dihedral, how far the rib standing in the bisector plane is stretched in
// height. Lengths are in the set's unit, angles in degrees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ribs {

enum class TChordLaw {
    Linear,  // the chord runs straight from the inner to the outer end
    Elliptic // c = c0 * sqrt(1 - (s / S)^2), S chosen so that the chord at the panel's end is its tip chord
};
// How the rib at a break between panels of different dihedral stands: in the bisector plane of the two,
// stretched in height to meet both panels' surfaces; or square to the inner panel, as it is.
enum class TBreakRib { Bisector, Square };

struct TPanel {
    double Span = 0;              // its length, measured in its own plane
    size_t Count = 0;             // ribs from its inner to its outer end, both included; else 0:
    std::vector<double> Stations; // the ribs' places from its inner end (0) to its outer (Span), rising
    std::string Tip;              // the section at its outer end; empty: the one at its inner end
    double TipChord = 0;          // the chord at its outer end
    TChordLaw ChordLaw = TChordLaw::Linear;
    double Sweep = 0;                         // the sweep line's offset at the outer end, backwards
    double SweepLine = 0;                     // fraction of the chord: the line that runs straight
    double Dihedral = 0;                      // against the panel inside it (the first: against the board)
    double Washout = 0;                       // at the outer end, nose down, on top of the inner end's twist
    TBreakRib BreakRib = TBreakRib::Bisector; // the rib at its inner end, where the dihedral changes there
    bool TipChordGiven = false;               // whether the file gave tip_chord (written back only then)
    bool BreakRibGiven = false;
    int64_t FileLine = -1; // the line of its [[panel]] header (from 0), for the errors that concern it
};

// Where a panel's inner end lies: the outer end of the one inside it.
struct TPanelEnd {
    double Station = 0; // along the span, the panels laid flat
    double Chord = 0;
    double Shift = 0; // the nose's offset backwards
    double Twist = 0; // nose down
};

// One rib's place on the planform.
struct TRibPlace {
    size_t Panel = 0; // the panel it belongs to (a rib at a break: the inner one)
    double Along = 0; // its place within the panel, from 0 (inner end) to 1 (outer end): the sections' blend
    double Station = 0; // along the span, the panels laid flat
    double Chord = 0, Shift = 0, Twist = 0;
    double Stretch = 1; // its section's height at a bisector break: 1 / cos(delta / 2); else 1
};

// The chord at S along Panel (0 to its Span) from InnerChord: its law's, exactly its tip chord at the end.
double ChordAt(const TPanel& Panel, double InnerChord, double S);
// The nose's offset backwards at S, from the inner end's nose and chord: the sweep line runs straight.
double ShiftAt(const TPanel& Panel, const TPanelEnd& Inner, double S);
// The panel's outer end from its inner one.
TPanelEnd OuterEnd(const TPanel& Panel, const TPanelEnd& Inner);

// The ribs' places over all panels from the root's chord, numbered from the root: the rib at a break is
// the inner panel's last and the outer panel's first, made once.
std::vector<TRibPlace> PlaceRibs(const std::vector<TPanel>& Panels, double RootChord);

// Each panel's first and last rib in the list PlaceRibs gives (indices from 0).
struct TPanelRibs {
    size_t First = 0, Last = 0;
};
std::vector<TPanelRibs> RibsOfPanels(const std::vector<TPanel>& Panels);

// The stretch of the rib at the inner end of a panel whose dihedral is Delta degrees against the one inside
// it, in the bisector plane.
double BisectorStretch(double Delta);

// The most panels a set may have.
constexpr size_t MaxPanels = 20;

} // namespace ribs
