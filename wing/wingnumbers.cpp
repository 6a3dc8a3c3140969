#include "wingnumbers.h"

#include <cmath>
#include <numbers>

namespace wing {

namespace {

constexpr double Radians = std::numbers::pi / 180;

// A stretch of the half wing with one chord law: a panel, or of a set without panels the whole half (root
// and tip chord given) or the stretch between two ribs.
struct TStretch {
    double Span = 0;        // along its own plane
    double Cos = 1;         // of its angle against the root rib's plane's normal: its span seen from above
    double Station = 0;     // of its inner end, seen from above
    double PlanStation = 0; // of its inner end, the panels laid flat
    double Chord = 0, TipChord = 0;
    bool Elliptic = false;
    double Shift = 0;     // the nose's offset backwards at its inner end
    double SweepLine = 0; // fraction of the chord that runs straight
    double Sweep = 0;     // that line's offset at the outer end, backwards
};

// The integrals over the stretch's own span s: ∫ c ds, ∫ c² ds and ∫ c s ds.
struct TIntegrals {
    double C = 0, C2 = 0, Cs = 0;
};
TIntegrals Integrals(const TStretch& P) {
    const double L = P.Span, C0 = P.Chord, C1 = P.TipChord;
    if (!P.Elliptic)
        return {L * (C0 + C1) / 2, L * (C0 * C0 + C0 * C1 + C1 * C1) / 3, L * L * (C0 + 2 * C1) / 6};
    // c = c0 sqrt(1 - u²), u = k s / L: ∫ c ds = c0 L / k ∫_0^k sqrt(1 - u²) du = c0 L (r + asin(k) / k) / 2,
    // ∫ c² ds = c0² L (1 - k² / 3), ∫ c s ds = c0 (L / k)² (1 - r³) / 3 = c0 L² (1 + r + r²) / (3 (1 + r)).
    const double R = C1 / C0, K2 = (1 - R) * (1 + R), K = std::sqrt(K2);
    const double ArcOverK = K == 0 ? 1 : std::asin(K) / K;
    return {C0 * L * (R + ArcOverK) / 2, C0 * C0 * L * (1 - K2 / 3),
            C0 * L * L * (1 + R + R * R) / (3 * (1 + R))};
}

std::vector<TStretch> Stretches(const ribs::TRibSet& Set) {
    std::vector<TStretch> Out;
    if (!Set.Panels.empty()) {
        ribs::TPanelEnd Inner{0, Set.RootChord, 0, 0};
        double Station = 0, Angle = 0;
        for (size_t P = 0; P < Set.Panels.size(); ++P) {
            const ribs::TPanel& Panel = Set.Panels[P];
            // The first panel lies flat: its dihedral is against nothing.
            if (P > 0) Angle += Panel.Dihedral;
            TStretch S;
            S.Span = Panel.Span;
            // Seen from above, a panel turned past upright (the first panel's dihedral, which counts for
            // nothing, let the others add up beyond 90 degrees) reaches as far as its cosine's size.
            S.Cos = Angle == 0 ? 1 : std::fabs(std::cos(Angle * Radians));
            S.Station = Station;
            S.PlanStation = Inner.Station;
            S.Chord = Inner.Chord;
            S.TipChord = Panel.TipChord;
            S.Elliptic = Panel.ChordLaw == ribs::TChordLaw::Elliptic;
            S.Shift = Inner.Shift;
            S.SweepLine = Panel.SweepLine;
            S.Sweep = Panel.Sweep;
            Out.push_back(S);
            Station += Panel.Span * S.Cos;
            Inner = ribs::OuterEnd(Panel, Inner);
        }
        return Out;
    }
    const auto ShiftAt = [&](double Station) { return Set.Sweep * (Station / Set.HalfSpan); };
    const auto Between = [&](size_t I, size_t J) {
        TStretch S;
        S.Span = Set.Stations[J] - Set.Stations[I];
        S.Station = S.PlanStation = Set.Stations[I];
        S.Chord = Set.Chords[I];
        S.TipChord = Set.Chords[J];
        S.Shift = ShiftAt(Set.Stations[I]);
        S.Sweep = ShiftAt(Set.Stations[J]) - S.Shift;
        return S;
    };
    if (Set.Stations.size() < 2) return Out;
    // Chords from root_chord and tip_chord are linear over the whole half: one stretch.
    if (Set.RootChord > 0) {
        Out.push_back(Between(0, Set.Stations.size() - 1));
        return Out;
    }
    for (size_t I = 0; I + 1 < Set.Stations.size(); ++I) Out.push_back(Between(I, I + 1));
    return Out;
}

// The leading edge's place at the stretch's outer end.
double OuterShift(const TStretch& S) {
    return S.Shift + S.SweepLine * S.Chord + S.Sweep - S.SweepLine * S.TipChord;
}

} // namespace

double HelmboldSlope(double AspectRatio) {
    return 2 * std::numbers::pi * AspectRatio / (2 + std::sqrt(AspectRatio * AspectRatio + 4));
}

TPlanformNumbers PlanformNumbers(const ribs::TRibSet& Set) {
    TPlanformNumbers N;
    const std::vector<TStretch> All = Stretches(Set);
    if (All.empty()) return N;
    double Area = 0, C2 = 0, Cy = 0, Cx = 0, Span = 0;
    for (const TStretch& S : All) {
        const TIntegrals I = Integrals(S);
        const double A = S.Cos * I.C;
        Area += A;
        C2 += S.Cos * I.C2;
        Cy += S.Station * A + S.Cos * S.Cos * I.Cs;
        // x_le(s) = Shift + f c0 + Sweep s / L - f c(s).
        Cx +=
            S.Cos * ((S.Shift + S.SweepLine * S.Chord) * I.C + S.Sweep / S.Span * I.Cs - S.SweepLine * I.C2);
        Span += S.Span * S.Cos;
    }
    N.HalfArea = Area;
    N.Area = 2 * Area;
    N.HalfSpan = Span;
    N.Span = 2 * Span;
    N.AspectRatio = N.Span * N.Span / N.Area;
    N.RootChord = All.front().Chord;
    N.TipChord = All.back().TipChord;
    N.Taper = N.TipChord / N.RootChord;
    N.Mac = C2 / Area;
    N.MacStation = Cy / Area;
    N.MacLeadingEdge = Cx / Area;
    // On the plan: within the stretch that reaches the MAC's station seen from above.
    N.MacPlanStation = N.MacStation;
    for (const TStretch& S : All)
        if (S.Cos > 0 && N.MacStation >= S.Station && N.MacStation <= S.Station + S.Span * S.Cos) {
            N.MacPlanStation = S.PlanStation + (N.MacStation - S.Station) / S.Cos;
            break;
        }
    const auto PanelOf = [](double Along, double Seen, double Back) {
        return TPanelNumbers{Along, Seen, std::atan2(Back, Along) / Radians};
    };
    if (!Set.Panels.empty()) {
        for (const TStretch& S : All)
            N.Panels.push_back(PanelOf(S.Span * S.Cos, S.Cos * Integrals(S).C, OuterShift(S) - S.Shift));
    } else {
        N.Panels.push_back(PanelOf(Span, Area, OuterShift(All.back()) - All.front().Shift));
    }
    return N;
}

TBalance Balance(const TPlanformNumbers& Planform, const ribs::TBalanceKeys& Keys) {
    TBalance B;
    const double Mac = Planform.Mac;
    B.QuarterMac = Planform.MacLeadingEdge + Mac / 4;
    B.NeutralPoint = B.QuarterMac;
    B.StaticMargin = Keys.StaticMargin;
    if (const std::optional<ribs::TTail> Given = ribs::TailOf(Keys)) {
        const ribs::TTail& Tail = *Given;
        B.WithTail = true;
        B.WingLiftSlope = HelmboldSlope(Planform.AspectRatio);
        B.TailAspectRatio = Tail.Span * Tail.Span / Tail.Area;
        B.TailLiftSlope = HelmboldSlope(B.TailAspectRatio);
        B.Downwash = 2 * B.WingLiftSlope / (std::numbers::pi * Planform.AspectRatio);
        B.TailVolume = Tail.Area * Tail.Arm / (Planform.Area * Mac);
        B.TailEfficiency = Tail.Efficiency;
        B.NeutralPoint = B.QuarterMac + Mac * Tail.Efficiency * B.TailVolume *
                                            (B.TailLiftSlope / B.WingLiftSlope) * (1 - B.Downwash);
    }
    B.BalancePoint = B.NeutralPoint - Keys.StaticMargin / 100 * Mac;
    return B;
}

} // namespace wing
