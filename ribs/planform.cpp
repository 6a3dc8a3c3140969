/*
 * Works out where the ribs of a wing made of panels stand and how large, shifted and twisted each
 * one is. PlaceRibs walks from the root outwards, carrying one panel end along: OuterEnd turns a
 * panel's inner end into its outer one, which becomes the next panel's inner end. ChordAt and
 * ShiftAt give the values between the two. RibsOfPanels numbers the ribs by the same rule,
 * neighbouring panels sharing the rib at their break, so its indices fit the list PlaceRibs
 * returns.
 */
#include "planform.h"

#include <cmath>
#include <numbers>

namespace ribs {

double ChordAt(const TPanel& Panel, double InnerChord, double S) {
    if (S == Panel.Span) return Panel.TipChord;
    if (S == 0) return InnerChord;
    if (Panel.ChordLaw == TChordLaw::Elliptic) {
        // S over the ellipse's half axis: at the end, sqrt(1 - (tip / c0)^2).
        const double Ratio = Panel.TipChord / InnerChord;
        // With chords 200 and 120, halfway along: Ratio 0.6, Q = 0.5 * 0.8 = 0.4, chord about
        // 183.3. A tip chord above the inner one would make the root's argument negative.
        const double Q = S / Panel.Span * std::sqrt((1 - Ratio) * (1 + Ratio));
        return InnerChord * std::sqrt((1 - Q) * (1 + Q));
    }
    return InnerChord + (Panel.TipChord - InnerChord) * (S / Panel.Span);
}

// The line at SweepLine of the chord stays straight even where the chord law is elliptic; the nose
// is found by going forward from it.
double ShiftAt(const TPanel& Panel, const TPanelEnd& Inner, double S) {
    if (S == 0) return Inner.Shift;
    const double Line = Inner.Shift + Panel.SweepLine * Inner.Chord + Panel.Sweep * (S / Panel.Span);
    return Line - Panel.SweepLine * ChordAt(Panel, Inner.Chord, S);
}

TPanelEnd OuterEnd(const TPanel& Panel, const TPanelEnd& Inner) {
    return {Inner.Station + Panel.Span, Panel.TipChord, ShiftAt(Panel, Inner, Panel.Span),
            Inner.Twist + Panel.Washout};
}

double BisectorStretch(double Delta) {
    return 1 / std::cos(Delta / 2 * std::numbers::pi / 180);
}

std::vector<TPanelRibs> RibsOfPanels(const std::vector<TPanel>& Panels) {
    std::vector<TPanelRibs> Out;
    size_t First = 0;
    for (const TPanel& Panel : Panels) {
        // Counts of 5 and 4 give ribs 0 to 4 and 4 to 7. A panel needs at least one rib, or the
        // unsigned Last wraps.
        const size_t Count = Panel.Count > 0 ? Panel.Count : Panel.Stations.size();
        Out.push_back({First, First + Count - 1});
        First += Count - 1;
    }
    return Out;
}

std::vector<TRibPlace> PlaceRibs(const std::vector<TPanel>& Panels, double RootChord) {
    std::vector<TRibPlace> Places;
    TPanelEnd Inner{0, RootChord, 0, 0};
    for (size_t P = 0; P < Panels.size(); ++P) {
        const TPanel& Panel = Panels[P];
        const TPanelEnd Outer = OuterEnd(Panel, Inner);
        const size_t Count = Panel.Count > 0 ? Panel.Count : Panel.Stations.size();
        // The inner end's rib is the last of the panel inside, made already; it stands in the bisector
        // plane where the dihedral changes.
        if (P > 0 && Panel.BreakRib == TBreakRib::Bisector && Panel.Dihedral != 0)
            Places.back().Stretch = BisectorStretch(Panel.Dihedral);
        // Later panels skip their first rib, so a station list there must begin at the inner end.
        for (size_t I = P == 0 ? 0 : 1; I < Count; ++I) {
            // The last rib gets Span itself, not a rounded product, so the exact comparison below
            // finds the outer end.
            const double S =
                Panel.Count > 0
                    ? (I + 1 == Count ? Panel.Span
                                      : Panel.Span * static_cast<double>(I) / static_cast<double>(Count - 1))
                    : Panel.Stations[I];
            TRibPlace Place;
            Place.Panel = P;
            if (S == 0) {
                Place.Along = 0;
                Place.Station = Inner.Station;
                Place.Chord = Inner.Chord;
                Place.Shift = Inner.Shift;
                Place.Twist = Inner.Twist;
            } else if (S == Panel.Span) {
                Place.Along = 1;
                Place.Station = Outer.Station;
                Place.Chord = Outer.Chord;
                Place.Shift = Outer.Shift;
                Place.Twist = Outer.Twist;
            } else {
                Place.Along = S / Panel.Span;
                Place.Station = Inner.Station + S;
                Place.Chord = ChordAt(Panel, Inner.Chord, S);
                Place.Shift = ShiftAt(Panel, Inner, S);
                Place.Twist = Inner.Twist + Panel.Washout * Place.Along;
            }
            Places.push_back(Place);
        }
        Inner = Outer;
    }
    return Places;
}

} // namespace ribs
