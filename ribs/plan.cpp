#include "plan.h"

#include "drawing.h"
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

// Where Y lies along the segment from A to B at X (A.X != B.X).
double YAt(const drawing::TPoint& A, const drawing::TPoint& B, double X) {
    return A.Y + (B.Y - A.Y) * (X - A.X) / (B.X - A.X);
}

// The plan's segments, each from its left end to its right, in the order of their left ends: those that
// reach into a stretch of the span found without looking at the others.
class TSegments {
public:
    explicit TSegments(const std::vector<const drawing::TLayer*>& Layers) {
        for (const drawing::TLayer* Layer : Layers)
            for (size_t I = 0; I < Layer->Lines.size(); ++I) {
                const std::vector<drawing::TPoint>& Line = Layer->Lines[I];
                if (Line.size() < 2) continue;
                const size_t Count = Layer->Closed[I] ? Line.size() : Line.size() - 1;
                for (size_t K = 0; K < Count; ++K) {
                    drawing::TPoint A = Line[K], B = Line[(K + 1) % Line.size()];
                    // A point not finite makes no box (the writers refuse the drawing) and no order.
                    if (!std::isfinite(A.X) || !std::isfinite(A.Y) || !std::isfinite(B.X) ||
                        !std::isfinite(B.Y))
                        continue;
                    if (A.X > B.X) std::swap(A, B);
                    FAll.push_back({A, B});
                    FWidest = std::max(FWidest, B.X - A.X);
                }
            }
        std::sort(FAll.begin(), FAll.end(),
                  [](const TSegment& P, const TSegment& Q) { return P.A.X < Q.A.X; });
    }
    // Visit(A, B) for every segment that reaches between Left and Right (A left of B); true where one did.
    template <class TVisit> bool Each(double Left, double Right, const TVisit& Visit) const {
        auto I = std::lower_bound(FAll.begin(), FAll.end(), Left - FWidest,
                                  [](const TSegment& S, double X) { return S.A.X < X; });
        for (; I != FAll.end() && I->A.X <= Right; ++I)
            if (I->B.X >= Left && Visit(I->A, I->B)) return true;
        return false;
    }

private:
    struct TSegment {
        drawing::TPoint A, B;
    };
    std::vector<TSegment> FAll;
    double FWidest = 0;
};

// How high and how low the lines reach between Left and Right; false where none passes there.
bool Reach(const TSegments& Segments, double Left, double Right, double& Low, double& High) {
    Low = INFINITY;
    High = -INFINITY;
    const auto Take = [&](double Y) {
        Low = std::min(Low, Y);
        High = std::max(High, Y);
    };
    Segments.Each(Left, Right, [&](const drawing::TPoint& A, const drawing::TPoint& B) {
        if (A.X == B.X) {
            Take(A.Y);
            Take(B.Y);
        } else {
            Take(A.X >= Left ? A.Y : YAt(A, B, Left));
            Take(B.X <= Right ? B.Y : YAt(A, B, Right));
        }
        return false;
    });
    return Low <= High;
}

// A label's box as any reader's sans-serif font sets it, and a margin: the advance of a wide character per
// character, the descenders below the baseline, accents above the capitals.
struct TLabelBox {
    double Left, Right, Bottom, Top;
};
TLabelBox BoxOf(const drawing::TLayerText& T, double Margin) {
    const auto Characters =
        std::count_if(T.Text.begin(), T.Text.end(), [](char C) { return (C & 0xC0) != 0x80; });
    return {T.X - Margin, T.X + T.Height * static_cast<double>(Characters) + Margin,
            T.Y - 0.4 * T.Height - Margin, T.Y + 1.1 * T.Height + Margin};
}

// Whether a line passes through the box (Liang and Barsky's clipping of each segment).
bool Crosses(const TSegments& Segments, const TLabelBox& Box) {
    return Segments.Each(Box.Left, Box.Right, [&](const drawing::TPoint& A, const drawing::TPoint& B) {
        const double Dx = B.X - A.X, Dy = B.Y - A.Y;
        double T0 = 0, T1 = 1;
        for (const auto& [P, Q] : {std::pair{-Dx, A.X - Box.Left}, std::pair{Dx, Box.Right - A.X},
                                   std::pair{-Dy, A.Y - Box.Bottom}, std::pair{Dy, Box.Top - A.Y}}) {
            if (P == 0) {
                if (Q < 0) return false;
                continue;
            }
            const double T = Q / P;
            if (P < 0)
                T0 = std::max(T0, T);
            else
                T1 = std::min(T1, T);
        }
        return T0 <= T1;
    });
}

// Text moved up (Up) or down until no line crosses its box: where one does, just clear of the highest (or
// lowest) line within its width.
void StandClear(drawing::TLayerText& Text, const TSegments& Lines, double Mm, bool Up) {
    const TLabelBox Box = BoxOf(Text, 0.5 * Mm);
    double Low = 0, High = 0;
    if (!Crosses(Lines, Box) || !Reach(Lines, Box.Left, Box.Right, Low, High)) return;
    // Past every line within its width: a line that crosses the box may run on above and below it.
    if (Up)
        Text.Y += High - Box.Bottom + 0.5 * Mm;
    else
        Text.Y -= Box.Top - Low + 0.5 * Mm;
}

} // namespace

std::string DihedralText(const TPanel& Panel, TUnit Unit) {
    const bool Inch = Unit == TUnit::Inch;
    const auto Shown = [](double Value, int Decimals) {
        return drawing::ShownNumber(Value, Decimals, drawing::TZeros::Dropped);
    };
    return i18n::Say("V-Form {}°: Ende {} hoch", Shown(Panel.Dihedral, 2),
                     Shown(Panel.Span * std::sin(Panel.Dihedral * Radians), Inch ? 3 : 1) +
                         (Inch ? " in" : " mm"));
}

double PlanStep(const TPanel& Panel, TUnit Unit) {
    const double Mm = Unit == TUnit::Inch ? 1 / 25.4 : 1.0;
    return std::max(Mm, Panel.Span / static_cast<double>(MaxPlanSteps));
}

std::vector<drawing::TLayer> PlanLayers(const TRibSet& Set, const std::vector<TRib>& Ribs,
                                        const TProgress& Progress, const TPlanMarks* Marks) {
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
        // The rib ends where the trailing-edge stock begins: its section there, cut square.
        if (Set.TeStock > 0) {
            const double End = Rib.Chord - Set.TeStock;
            std::vector<Tkoordi> Cut;
            for (size_t K = 0; K < AtChord.size(); ++K) {
                const Tkoordi& P = AtChord[K];
                if (P.x <= End) Cut.push_back(P);
                if (K + 1 < AtChord.size()) {
                    const Tkoordi& Q = AtChord[K + 1];
                    if ((P.x - End) * (Q.x - End) < 0)
                        Cut.push_back({End, P.y + (Q.y - P.y) * (End - P.x) / (Q.x - P.x), 0});
                }
            }
            if (!Cut.empty()) {
                High = -INFINITY;
                for (const Tkoordi& P : PlaceOnRib(Set, Rib, Cut)) High = std::max(High, P.x);
            }
        }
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
    // The stocks: the leading-edge stock's back face (a square stock takes its width of the rib behind the
    // nose, a diamond reaches its rear corner, half its diagonal, behind it) and the trailing-edge stock's
    // front face, where the ribs end, through every rib along its chord line.
    std::vector<std::pair<double, bool>> Stocks; // behind the nose, or in front of the trailing edge
    if (Set.LeStock)
        Stocks.push_back(
            {Set.LeStock->Diamond ? Set.LeStock->Width / std::numbers::sqrt2 : Set.LeStock->Width, false});
    if (Set.TeStock > 0) Stocks.push_back({Set.TeStock, true});
    for (const auto& [Depth, FromTail] : Stocks) {
        std::vector<drawing::TPoint> Face;
        for (const TRib& Rib : Ribs) {
            const double PivotX = Set.Pivot * Rib.Chord, Cos = std::cos(Rib.Twist * Radians);
            const double At = FromTail ? Rib.Chord - Depth : Depth;
            Face.push_back({Rib.Station, -(Rib.Shift + PivotX + (At - PivotX) * Cos), 0});
        }
        Edges.Add(std::move(Face));
    }
    drawing::TLayer Mac{"MAC", 6, {}, {}, {}};
    if (Marks) {
        // The MAC along the chord at its station, strokes across at its ends and its quarter point, a cross
        // at the balance point.
        const double X = Marks->Station, Front = Marks->LeadingEdge,
                     Back = Marks->LeadingEdge + Marks->Length;
        Mac.Add({{X, -Front, 0}, {X, -Back, 0}});
        for (const auto& [At, Half] :
             {std::pair{Front, 3 * Mm}, std::pair{Back, 3 * Mm}, std::pair{Marks->QuarterPoint, 2 * Mm}})
            Mac.Add({{X - Half, -At, 0}, {X + Half, -At, 0}});
        const double Y = -Marks->BalancePoint, Arm = 2 * Mm;
        Mac.Add({{X - Arm, Y - Arm, 0}, {X + Arm, Y + Arm, 0}});
        Mac.Add({{X - Arm, Y + Arm, 0}, {X + Arm, Y - Arm, 0}});
    }
    // Every label clear of every line: a rib's number above the lines at its station (the break line
    // reaches past the leading edge), a dihedral below the trailing edge and the ribs beside it.
    const TSegments Lines({&Edges, &RibLines, &Spars, &Mac});
    for (size_t K = 0; K < Labels.Texts.size(); ++K) StandClear(Labels.Texts[K], Lines, Mm, K < Ribs.size());
    if (!Marks) return {std::move(Edges), std::move(RibLines), std::move(Spars), std::move(Labels)};
    // Under everything: the MAC's label at its station, then the table from the root.
    double Lowest = INFINITY;
    for (const drawing::TLayer* Layer : {&Edges, &RibLines, &Spars, &Mac})
        for (const std::vector<drawing::TPoint>& Line : Layer->Lines)
            for (const drawing::TPoint& P : Line) Lowest = std::min(Lowest, P.Y);
    for (const drawing::TLayerText& T : Labels.Texts) Lowest = std::min(Lowest, T.Y - 0.4 * T.Height);
    Labels.Texts.push_back({Marks->Station, Lowest - 6 * Mm, TextHeight, Marks->Label});
    for (size_t K = 0; K < Marks->Table.size(); ++K)
        Labels.Texts.push_back({0, Lowest - 6 * Mm - 1.6 * TextHeight * static_cast<double>(K + 2),
                                TextHeight, Marks->Table[K]});
    return {std::move(Edges), std::move(RibLines), std::move(Spars), std::move(Labels), std::move(Mac)};
}

std::string SavePlan(const TRibSet& Set, const std::vector<TRib>& Ribs, const std::string& Title,
                     TFormat Format, const TDrawingOptions& Options, const std::string& Final,
                     const TProgress& Progress, const TPlanMarks* Marks) {
    const std::vector<drawing::TLayer> Layers = PlanLayers(Set, Ribs, Progress, Marks);
    switch (Format) {
    case TFormat::Dxf:
        return drawing::SaveLayersDxf2000(Layers, Set.Unit, Final);
    case TFormat::Pdf: {
        TDrawingOptions At = Options;
        At.Unit = Set.Unit;
        return drawing::SaveLayersPdf(Layers, Title, At, Final);
    }
    default:
        return drawing::SaveLayersSvg(Layers, Title, Set.Unit, Final);
    }
}

} // namespace ribs
