/*
 * Works out lengths, areas, volumes and weights of the building materials of a half wing from its
 * ribs. Materials first splits each rib's section into two surfaces at unit chord, kept in step
 * with the ribs by index, then handles one kind of material after another and hands each one's
 * sums to its Add helper. Quantities stay in the set's unit until Add converts the volume for the
 * weight. The ribs must come in ascending order of station, because areas and block volumes use
 * the signed difference between stations.
 */
#include "materials.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wing {

namespace {

constexpr double Radians = std::numbers::pi / 180;

double DensityOf(ribs::TRibWood Wood, const ribs::TMaterialKeys& Keys) {
    return Wood == ribs::TRibWood::Plywood ? Keys.Plywood : Keys.Balsa;
}
double DensityOf(ribs::TSparWood Wood, const ribs::TMaterialKeys& Keys) {
    return Wood == ribs::TSparWood::Carbon ? Keys.Carbon : Keys.Spruce;
}

// A cube of the set's unit in cubic metres.
double CubicMetres(TUnit Unit) {
    // Any unit but the inch counts as millimetres, which makes the cube 1e-9 cubic metres.
    const double Metre = Unit == TUnit::Inch ? 0.0254 : 0.001;
    return Metre * Metre * Metre;
}

// A rib's two surfaces at unit chord from its nose (the point furthest forward) to the trailing edge, the
// upper one first, their heights stretched by the rib's stretch.
struct TSurfaces {
    std::vector<Tkoordi> Upper, Lower;
};
// Splits the section at its smallest x, the first such point where several tie. Both halves
// contain the nose and run away from it. Fewer than three points give two empty surfaces, which
// count as zero arc and zero height further on.
TSurfaces SurfacesOf(const ribs::TRib& Rib) {
    const std::vector<Tkoordi>& P = Rib.Section.Points;
    TSurfaces S;
    if (P.size() < 3) return S;
    size_t Nose = 0;
    for (size_t K = 1; K < P.size(); ++K)
        if (P[K].x < P[Nose].x) Nose = K;
    std::vector<Tkoordi> A, B;
    // Testing before decrementing lets the unsigned index reach 0 and stop there without wrapping
    // round.
    for (size_t K = Nose + 1; K-- > 0;) A.push_back({P[K].x, P[K].y * Rib.Stretch, 0});
    for (size_t K = Nose; K < P.size(); ++K) B.push_back({P[K].x, P[K].y * Rib.Stretch, 0});
    double MeanA = 0, MeanB = 0;
    for (const Tkoordi& Q : A) MeanA += Q.y;
    for (const Tkoordi& Q : B) MeanB += Q.y;
    MeanA /= static_cast<double>(A.size());
    MeanB /= static_cast<double>(B.size());
    // The mean height decides which half is the upper one, so the points may run round the section
    // in either direction.
    if (MeanA >= MeanB) {
        S.Upper = std::move(A);
        S.Lower = std::move(B);
    } else {
        S.Upper = std::move(B);
        S.Lower = std::move(A);
    }
    return S;
}

// The arc of Surface (from the nose backwards) between From and To along the chord, at unit chord.
double ArcBetween(const std::vector<Tkoordi>& Surface, double From, double To) {
    double Arc = 0;
    for (size_t K = 1; K < Surface.size(); ++K) {
        const Tkoordi &A = Surface[K - 1], &B = Surface[K];
        const double Lo = std::min(A.x, B.x), Hi = std::max(A.x, B.x);
        const double Length = std::hypot(B.x - A.x, B.y - A.y);
        // A segment straight up or down has no extent along the chord to divide by, so it counts
        // whole or not at all.
        if (Hi == Lo) {
            if (Lo >= From && Lo <= To) Arc += Length;
            continue;
        }
        const double Inside = std::min(Hi, To) - std::max(Lo, From);
        // A segment cut by a limit counts in proportion: from x 0.2 to 0.4 with length 0.21 and To
        // at 0.3, half of it, 0.105, is added.
        if (Inside > 0) Arc += Length * (Inside / (Hi - Lo));
    }
    return Arc;
}

// The height of Surface at X (unit chord): where it first reaches X from the nose.
double HeightAt(const std::vector<Tkoordi>& Surface, double X) {
    for (size_t K = 1; K < Surface.size(); ++K) {
        const Tkoordi &A = Surface[K - 1], &B = Surface[K];
        // The product is zero or negative when X lies between the segment's ends or on one of
        // them; vertical segments are passed over, as they would divide by zero. Where no segment
        // reaches X, the last point's height is returned.
        if ((A.x - X) * (B.x - X) <= 0 && A.x != B.x) return A.y + (B.y - A.y) * (X - A.x) / (B.x - A.x);
    }
    return Surface.empty() ? 0 : Surface.back().y;
}

// Where a point on the rib's chord line, At from its nose, lies along the chord's direction on the plan.
double OnPlan(const ribs::TRibSet& Set, const ribs::TRib& Rib, double At) {
    // Twist turns the chord about the pivot, so only the distance from there shrinks by the
    // cosine. With chord 200, Pivot 0.25, Shift 10 and a twist of 60 degrees, At 200 lands at 10 +
    // 50 + 150 * 0.5 = 135.
    const double PivotX = Set.Pivot * Rib.Chord;
    return Rib.Shift + PivotX + (At - PivotX) * std::cos(Rib.Twist * Radians);
}

// The length of the line through every rib at Along(rib) on the plan.
template <class TAlong> double LineLength(const std::vector<ribs::TRib>& Ribs, const TAlong& Along) {
    double Length = 0;
    // A single rib gives 0. Stations 30 apart with places 40 apart add 50.
    for (size_t I = 1; I < Ribs.size(); ++I)
        Length += std::hypot(Ribs[I].Station - Ribs[I - 1].Station, Along(I) - Along(I - 1));
    return Length;
}

} // namespace

double AreaOf(const std::vector<Tkoordi>& Line) {
    double Twice = 0;
    // Sums the cross products of neighbouring points, the modulus joining the last to the first.
    // The sign depends on the direction of the line, hence fabs at the end.
    for (size_t K = 0; K < Line.size(); ++K) {
        const Tkoordi &A = Line[K], &B = Line[(K + 1) % Line.size()];
        Twice += A.x * B.y - B.x * A.y;
    }
    return std::fabs(Twice) / 2;
}

double CapWidth(const ribs::TRibSet& Set, const ribs::TMaterialKeys& Keys) {
    if (Keys.CapWidth > 0) return Keys.CapWidth;
    return Set.Unit == TUnit::Inch ? ribs::wingdefaults::InchCapWidth : ribs::wingdefaults::CapWidth;
}

TMaterials Materials(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs,
                     const ribs::TMaterialKeys& Keys) {
    TMaterials M;
    const double Cube = CubicMetres(Set.Unit);
    // Volume times Cube is in cubic metres, times kg/m³ in kilograms, times 1000 in grams: 100000
    // mm³ at 160 kg/m³ weigh 16 g. The weight is returned, not summed here, so each caller decides
    // whether it enters the total.
    const auto Add = [&](const char* Key, double Length, double Area, double Volume, double Density) {
        TMaterial Item{Key, Length, Area, Volume, Density, Volume * Cube * Density * 1000};
        M.Items.push_back(Item);
        return Item.Weight;
    };
    // Also keeps Ribs.size() - 1 further down from wrapping round.
    if (Ribs.empty()) return M;
    std::vector<TSurfaces> Surfaces;
    Surfaces.reserve(Ribs.size());
    for (const ribs::TRib& Rib : Ribs) Surfaces.push_back(SurfacesOf(Rib));
    // The ribs' wood.
    double RibArea = 0;
    for (const ribs::TRib& Rib : Ribs) {
        double Area = AreaOf(Rib.Outline.Points);
        for (const std::vector<Tkoordi>& Hole : Rib.Holes) Area -= AreaOf(Hole);
        RibArea += Area;
    }
    // Without a thickness the ribs are still listed with their area, at zero volume and weight.
    M.RibsWeighed = Set.RibThickness > 0;
    M.Weight += Add("ribs", 0, RibArea, RibArea * Set.RibThickness, DensityOf(Keys.Ribs, Keys));
    // The spars along their notches.
    if (!Set.Notches.empty()) {
        // One row per notch with one entry per rib, as LineLength reads a row by rib index. This
        // relies on NotchesOnRib giving every rib all the set's notches, in the set's order.
        std::vector<std::vector<double>> Middles(Set.Notches.size());
        for (const ribs::TRib& Rib : Ribs) {
            const std::vector<ribs::TNotch> Notches = ribs::NotchesOnRib(Set, Rib);
            for (size_t N = 0; N < Notches.size(); ++N)
                Middles[N].push_back(
                    OnPlan(Set, Rib, Notches[N].FromNose ? Notches[N].At : Notches[N].At * Rib.Chord));
        }
        double Length = 0, Volume = 0;
        for (size_t N = 0; N < Set.Notches.size(); ++N) {
            const double Spar = LineLength(Ribs, [&](size_t I) { return Middles[N][I]; });
            M.Spars.push_back(Spar);
            Length += Spar;
            Volume += Spar * Set.Notches[N].Width * Set.Notches[N].Depth;
        }
        M.Weight += Add("spars", Length, 0, Volume, DensityOf(Keys.Spars, Keys));
    }
    if (Set.LeStock) {
        const double Length = LineLength(Ribs, [&](size_t I) { return OnPlan(Set, Ribs[I], 0); });
        M.Weight += Add("le_stock", Length, 0, Length * Set.LeStock->Width * Set.LeStock->Height, Keys.Balsa);
    }
    if (Set.TeStock > 0) {
        // A triangle of the stock's depth and the section's height where the ribs end, from rib to rib.
        std::vector<double> Sections;
        for (size_t I = 0; I < Ribs.size(); ++I) {
            // The stock's front edge as a fraction of the chord: 20 deep on a chord of 200 gives
            // 0.9. The surfaces are at unit chord, so the height found there is multiplied by the
            // chord.
            const double At = 1 - Set.TeStock / Ribs[I].Chord;
            const double Height =
                (HeightAt(Surfaces[I].Upper, At) - HeightAt(Surfaces[I].Lower, At)) * Ribs[I].Chord;
            // Where the surfaces cross, the height would be negative; it counts as 0.
            Sections.push_back(Set.TeStock * std::max(0.0, Height) / 2);
        }
        double Length = 0, Volume = 0;
        for (size_t I = 1; I < Ribs.size(); ++I) {
            const double Piece =
                std::hypot(Ribs[I].Station - Ribs[I - 1].Station,
                           OnPlan(Set, Ribs[I], Ribs[I].Chord) - OnPlan(Set, Ribs[I - 1], Ribs[I - 1].Chord));
            Length += Piece;
            // The mean of the two end sections times the piece's length: 80 and 40 over 100 give
            // 6000.
            Volume += Piece * (Sections[I] + Sections[I - 1]) / 2;
        }
        M.Weight += Add("te_stock", Length, 0, Volume, Keys.Balsa);
    }
    // The sheeting unrolled, each surface from the nose to where it ends; the cap strips behind it.
    const auto Strip = [&](const auto& ArcOf) {
        double Area = 0;
        // Trapezoids along the span: arcs of 200 and 100 on ribs 50 apart give 7500.
        for (size_t I = 1; I < Ribs.size(); ++I)
            Area += (Ribs[I].Station - Ribs[I - 1].Station) * (ArcOf(I) + ArcOf(I - 1)) / 2;
        return Area;
    };
    const auto End = [&](size_t I) { return Set.TeStock > 0 ? 1 - Set.TeStock / Ribs[I].Chord : 1.0; };
    double SheetArea = 0, SheetVolume = 0;
    for (const bool Top : {true, false}) {
        const double Thick = Top ? Set.SheetingTop : Set.SheetingBottom;
        const double To = Top ? Set.SheetingTopTo : Set.SheetingBottomTo;
        if (!(Thick > 0)) continue;
        const double Area = Strip([&](size_t I) {
            const std::vector<Tkoordi>& S = Top ? Surfaces[I].Upper : Surfaces[I].Lower;
            // A limit of 1 or more becomes infinite, so that points slightly beyond the unit chord
            // still count, as they do at the nose.
            return ArcBetween(S, -INFINITY, To >= 1 ? INFINITY : To) * Ribs[I].Chord;
        });
        SheetArea += Area;
        SheetVolume += Area * Thick;
    }
    if (SheetArea > 0) M.Weight += Add("sheeting", 0, SheetArea, SheetVolume, Keys.Balsa);
    double CapLength = 0, CapVolume = 0;
    const double Width = CapWidth(Set, Keys);
    for (const bool Top : {true, false}) {
        const double Thick = Top ? Set.CapTop : Set.CapBottom;
        const double To = Top ? Set.SheetingTopTo : Set.SheetingBottomTo;
        // Sheeting that reaches the trailing edge leaves nothing for caps to cover.
        if (!(Thick > 0) || !(To < 1)) continue;
        for (size_t I = 0; I < Ribs.size(); ++I) {
            const std::vector<Tkoordi>& S = Top ? Surfaces[I].Upper : Surfaces[I].Lower;
            // Where the sheeting ends behind the trailing-edge stock's front, sloping segments add
            // nothing.
            const double Length = ArcBetween(S, To, End(I)) * Ribs[I].Chord;
            CapLength += Length;
            CapVolume += Length * Width * Thick;
        }
    }
    if (CapLength > 0) M.Weight += Add("caps", CapLength, 0, CapVolume, Keys.Balsa);
    if (Set.Hotwire) {
        // Each panel's block: the box about its end ribs' sections, its span long.
        std::vector<ribs::TPanelRibs> Ends;
        // A set without panels is cut as one block from the first rib to the last.
        if (Set.Panels.empty())
            Ends.push_back({0, Ribs.size() - 1});
        else
            Ends = ribs::RibsOfPanels(Set.Panels);
        double Volume = 0;
        for (const ribs::TPanelRibs& Panel : Ends) {
            // Starting from opposite infinities lets the first point set all four sides. Both end
            // ribs widen the same box, so it encloses the two sections as placed, with shift and
            // twist as PlaceOnRib applies them.
            double Left = INFINITY, Right = -INFINITY, Low = INFINITY, High = -INFINITY;
            for (const size_t I : {Panel.First, Panel.Last}) {
                std::vector<Tkoordi> AtChord;
                for (const Tkoordi& P : Ribs[I].Section.Points)
                    AtChord.push_back({P.x * Ribs[I].Chord, P.y * Ribs[I].Chord * Ribs[I].Stretch, 0});
                for (const Tkoordi& P : ribs::PlaceOnRib(Set, Ribs[I], AtChord)) {
                    Left = std::min(Left, P.x);
                    Right = std::max(Right, P.x);
                    Low = std::min(Low, P.y);
                    High = std::max(High, P.y);
                }
            }
            Volume += (Right - Left) * (High - Low) * (Ribs[Panel.Last].Station - Ribs[Panel.First].Station);
        }
        // The returned weight is dropped, which leaves the block listed but outside M.Weight.
        Add("core", 0, 0, Volume, Keys.Foam);
    }
    return M;
}

} // namespace wing
