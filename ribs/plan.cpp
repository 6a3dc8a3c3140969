#include "plan.h"

#include "language.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ribs {

namespace {

constexpr double Radians = std::numbers::pi / 180;

// The chord line's ends of a rib of Chord, twisted by Twist about the pivot and moved back by Shift: where
// its nose and its trailing edge lie along the chord's direction.
struct TChordEnds {
    double Nose, Tail;
};
TChordEnds ChordEnds(double Pivot, double Chord, double Shift, double Twist) {
    const double PivotX = Pivot * Chord, Cos = std::cos(Twist * Radians);
    return {Shift + PivotX - PivotX * Cos, Shift + PivotX + (Chord - PivotX) * Cos};
}

// A number as the plan's labels write it: up to Decimals decimals, no trailing zeros, the decimal mark of
// the language.
std::string Comma(double Value, int Decimals) {
    std::string Text;
    const char Mark = i18n::DecimalMark();
    AppendFixed(Text, Value, Decimals, Mark);
    if (Text.find(Mark) != std::string::npos) {
        while (Text.back() == '0') Text.pop_back();
        if (Text.back() == Mark) Text.pop_back();
    }
    return Text == "-0" ? "0" : Text;
}

} // namespace

std::string DihedralText(const TPanel& Panel, TUnit Unit) {
    const bool Inch = Unit == TUnit::Inch;
    return i18n::Say("V-Form {}°: Ende {} hoch", Comma(Panel.Dihedral, 2),
                     Comma(Panel.Span * std::sin(Panel.Dihedral * Radians), Inch ? 3 : 1) +
                         (Inch ? " in" : " mm"));
}

double PlanStep(const TPanel& Panel, TUnit Unit) {
    const double Mm = Unit == TUnit::Inch ? 1 / 25.4 : 1.0;
    return std::max(Mm, Panel.Span / static_cast<double>(MaxPlanSteps));
}

std::vector<drawing::TLayer> PlanLayers(const TRibSet& Set, const std::vector<TRib>& Ribs,
                                        const TProgress& Progress) {
    const double Mm = Set.Unit == TUnit::Inch ? 1 / 25.4 : 1.0; // a millimetre in the set's unit
    // Told after each rib, twice over: its ends, then the edges up to it.
    const auto Told = [&](size_t Done) {
        if (Progress && !Progress(Done, 2 * Ribs.size())) throw ECancelled();
    };
    drawing::TLayer Edges{"Kanten", 7, {}, {}, {}}, RibLines{"Rippen", 1, {}, {}, {}},
        Spars{"Holme", 3, {}, {}, {}}, Labels{"Beschriftung", 5, {}, {}, {}};
    const double TextHeight = 2.5 * Mm;
    // Each rib's ends: the extremes of its section, placed, along the chord's direction (down the page).
    std::vector<double> Nose(Ribs.size()), Tail(Ribs.size());
    for (size_t I = 0; I < Ribs.size(); ++I) {
        const TRib& Rib = Ribs[I];
        std::vector<Tkoordi> AtChord;
        AtChord.reserve(Rib.Section.Points.size());
        for (const Tkoordi& P : Rib.Section.Points) AtChord.push_back({P.x * Rib.Chord, P.y * Rib.Chord, 0});
        double Low = INFINITY, High = -INFINITY;
        for (const Tkoordi& P : PlaceOnRib(Set, Rib, AtChord)) {
            Low = std::min(Low, P.x);
            High = std::max(High, P.x);
        }
        Nose[I] = Low;
        Tail[I] = High;
        RibLines.Add({{Rib.Station, -Low, 0}, {Rib.Station, -High, 0}});
        // A rib of material thicker than half a millimetre: its outline too, its faces either side of its
        // station.
        if (Set.RibThickness > 0.5 * Mm) {
            const double Half = Set.RibThickness / 2;
            RibLines.Add({{Rib.Station - Half, -Low, 0},
                          {Rib.Station + Half, -Low, 0},
                          {Rib.Station + Half, -High, 0},
                          {Rib.Station - Half, -High, 0}},
                         true);
        }
        const std::string Number = IntToStr(static_cast<int64_t>(Rib.Number));
        Labels.Texts.push_back({Rib.Station - 0.3 * TextHeight * static_cast<double>(Number.size()),
                                -Low + 2 * Mm, TextHeight, Number});
        Told(I + 1);
    }
    // The edges through the ribs' ends; within an elliptic panel, a point every PlanStep at least between
    // them, from its chord law, the ribs' own ends blended in.
    std::vector<drawing::TPoint> Leading, Trailing;
    std::vector<TPanelRibs> Ends;
    if (Set.Panels.empty())
        Ends.push_back({0, Ribs.size() - 1});
    else
        Ends = RibsOfPanels(Set.Panels);
    TPanelEnd Inner{0, Set.RootChord, 0, 0};
    for (size_t P = 0; P < Ends.size(); ++P) {
        const TPanel* Panel = Set.Panels.empty() ? nullptr : &Set.Panels[P];
        for (size_t I = Ends[P].First; I <= Ends[P].Last; ++I) {
            if (I > Ends[P].First && Panel && Panel->ChordLaw == TChordLaw::Elliptic) {
                const TRib &A = Ribs[I - 1], &B = Ribs[I];
                const TChordEnds EndsA = ChordEnds(Set.Pivot, A.Chord, A.Shift, A.Twist),
                                 EndsB = ChordEnds(Set.Pivot, B.Chord, B.Shift, B.Twist);
                const auto Steps =
                    static_cast<int64_t>(std::ceil((B.Station - A.Station) / PlanStep(*Panel, Set.Unit)));
                for (int64_t K = 1; K < Steps; ++K) {
                    const double F = static_cast<double>(K) / static_cast<double>(Steps);
                    const double S = A.Station + (B.Station - A.Station) * F - Inner.Station;
                    const double Chord = ChordAt(*Panel, Inner.Chord, S);
                    const TChordEnds At = ChordEnds(Set.Pivot, Chord, ShiftAt(*Panel, Inner, S),
                                                    Inner.Twist + Panel->Washout * (S / Panel->Span));
                    const double X = Inner.Station + S;
                    Leading.push_back({X,
                                       -(At.Nose + (Nose[I - 1] - EndsA.Nose) +
                                         ((Nose[I] - EndsB.Nose) - (Nose[I - 1] - EndsA.Nose)) * F),
                                       0});
                    Trailing.push_back({X,
                                        -(At.Tail + (Tail[I - 1] - EndsA.Tail) +
                                          ((Tail[I] - EndsB.Tail) - (Tail[I - 1] - EndsA.Tail)) * F),
                                        0});
                }
            }
            if (I > Ends[P].First || P == 0) {
                Leading.push_back({Ribs[I].Station, -Nose[I], 0});
                Trailing.push_back({Ribs[I].Station, -Tail[I], 0});
                Told(Ribs.size() + I + 1);
            }
        }
        if (Panel) {
            // The break at the panel's inner end, across the wing, and its dihedral for the gauge.
            const size_t First = Ends[P].First;
            if (P > 0) {
                Edges.Add({{Ribs[First].Station, -Nose[First] + 8 * Mm, 0},
                           {Ribs[First].Station, -Tail[First] - 8 * Mm, 0}});
                if (Panel->Dihedral != 0)
                    Labels.Texts.push_back({Ribs[First].Station + 1.5 * Mm, -Tail[First] - 6 * Mm, TextHeight,
                                            DihedralText(*Panel, Set.Unit)});
            }
            Inner = OuterEnd(*Panel, Inner);
        }
    }
    Edges.Add(std::move(Leading));
    Edges.Add(std::move(Trailing));
    // Each notch's two edges, on the chord line, through every rib (each rib's notches found once).
    std::vector<std::vector<drawing::TPoint>> Sides(2 * Set.Notches.size());
    for (const TRib& Rib : Ribs) {
        const std::vector<TNotch> Notches = NotchesOnRib(Set, Rib);
        const double PivotX = Set.Pivot * Rib.Chord, Cos = std::cos(Rib.Twist * Radians);
        for (size_t N = 0; N < Notches.size(); ++N) {
            const TNotch& Notch = Notches[N];
            const double Middle = Notch.FromNose ? Notch.At : Notch.At * Rib.Chord;
            for (const int Side : {0, 1})
                Sides[2 * N + static_cast<size_t>(Side)].push_back(
                    {Rib.Station,
                     -(Rib.Shift + PivotX + (Middle + (Side ? 1 : -1) * Notch.Width / 2 - PivotX) * Cos), 0});
        }
    }
    for (std::vector<drawing::TPoint>& Side : Sides) Spars.Add(std::move(Side));
    // Where a D-box's sheeting ends before the trailing edge, above and below (once where they end alike):
    // its edge through every rib.
    std::vector<double> SheetEnds;
    if (Set.SheetingTop > 0 && Set.SheetingTopTo < 1) SheetEnds.push_back(Set.SheetingTopTo);
    if (Set.SheetingBottom > 0 && Set.SheetingBottomTo < 1 &&
        (SheetEnds.empty() || SheetEnds[0] != Set.SheetingBottomTo))
        SheetEnds.push_back(Set.SheetingBottomTo);
    for (const double To : SheetEnds) {
        std::vector<drawing::TPoint> Edge;
        for (const TRib& Rib : Ribs) {
            const double PivotX = Set.Pivot * Rib.Chord, Cos = std::cos(Rib.Twist * Radians);
            Edge.push_back({Rib.Station, -(Rib.Shift + PivotX + (To * Rib.Chord - PivotX) * Cos), 0});
        }
        Edges.Add(std::move(Edge));
    }
    return {std::move(Edges), std::move(RibLines), std::move(Spars), std::move(Labels)};
}

std::string SavePlan(const TRibSet& Set, const std::vector<TRib>& Ribs, const std::string& Title,
                     TFormat Format, const TDxfOptions& Options, const std::string& Final,
                     const TProgress& Progress) {
    const std::vector<drawing::TLayer> Layers = PlanLayers(Set, Ribs, Progress);
    switch (Format) {
    case TFormat::Dxf:
        return drawing::SaveLayersDxf2000(Layers, Set.Unit, Final);
    case TFormat::Pdf: {
        TDxfOptions At = Options;
        At.Unit = Set.Unit;
        return drawing::SaveLayersPdf(Layers, Title, At, Final);
    }
    default:
        return drawing::SaveLayersSvg(Layers, Title, Set.Unit, Final);
    }
}

} // namespace ribs
