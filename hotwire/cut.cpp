#include "cut.h"

#include "drawing.h"
#include "errors.h"
#include "language.h"
#include "numbers.h"
#include "portable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using i18n::Say;
using i18n::Tr;

namespace hotwire {

namespace {

double Dot(const Tkoordi& A, const Tkoordi& B) {
    return A.x * B.x + A.y * B.y;
}
Tkoordi Minus(const Tkoordi& A, const Tkoordi& B) {
    return {A.x - B.x, A.y - B.y, 0};
}
double Distance(const Tkoordi& A, const Tkoordi& B) {
    return shape::Length(A.x - B.x, A.y - B.y);
}

// The part of the closed outline from index From to index To going forward, both ends included.
std::vector<Tkoordi> Arc(const std::vector<Tkoordi>& Outline, size_t From, size_t To) {
    std::vector<Tkoordi> Out;
    for (size_t I = From;; I = (I + 1) % Outline.size()) {
        Out.push_back(Outline[I]);
        if (I == To) break;
    }
    return Out;
}

// The length along Line from its start to each of its points.
std::vector<double> Lengths(const std::vector<Tkoordi>& Line) {
    std::vector<double> L(Line.size(), 0.0);
    for (size_t I = 1; I < Line.size(); ++I) L[I] = L[I - 1] + Distance(Line[I - 1], Line[I]);
    return L;
}

// The point at the fraction F (0 to 1) of Line's length.
Tkoordi At(const std::vector<Tkoordi>& Line, const std::vector<double>& L, double F) {
    const double Want = F * L.back();
    const size_t I = static_cast<size_t>(std::lower_bound(L.begin(), L.end(), Want) - L.begin());
    if (I == 0) return Line.front();
    if (I >= Line.size()) return Line.back();
    const double Span = L[I] - L[I - 1];
    const double T = Span > 0 ? (Want - L[I - 1]) / Span : 1.0;
    return {Line[I - 1].x + (Line[I].x - Line[I - 1].x) * T, Line[I - 1].y + (Line[I].y - Line[I - 1].y) * T,
            0};
}

// A face's path split at its landmarks: Upper from the trailing edge to the nose, Lower from the nose to the
// trailing edge.
struct TFace {
    std::vector<Tkoordi> Core, Path, Upper, Lower;
    Tkoordi Start; // lead_in behind the outline's trailing edge, on the chord line
};

// A frame the drawings' points are taken into: its origin at Origin, its first axis turned Angle
// (radians, counter-clockwise) from the drawings'. Where Angle is 0 and Origin the drawings', the points
// are kept as they are.
struct TFrame {
    Tkoordi Origin{0, 0, 0};
    double Angle = 0;
    std::vector<Tkoordi> Take(std::vector<Tkoordi> Points) const {
        if (Angle == 0 && Origin.x == 0 && Origin.y == 0) return Points;
        double Sin = 0, Cos = 0;
        shape::SinCos(Angle, Sin, Cos);
        for (Tkoordi& P : Points) {
            const double Dx = P.x - Origin.x, Dy = P.y - Origin.y;
            P = {Dx * Cos + Dy * Sin, Dy * Cos - Dx * Sin, 0};
        }
        return Points;
    }
};

// The frame of Rib: its origin at its nose on its chord line, its first axis along the chord towards the
// trailing edge.
TFrame FrameOf(const ribs::TRibSet& Set, const ribs::TRib& Rib) {
    return {ribs::PlaceOnRib(Set, Rib, {{0, 0, 0}}).front(), Rib.Twist * std::numbers::pi / 180};
}

TFace MakeFace(const ribs::TRibSet& Set, const ribs::TRib& Rib, double Kerf, const TFrame& Frame) {
    TFace Face;
    Face.Core = Frame.Take(ribs::RibCore(Set, Rib));
    // The round joins within half a micrometre of their arcs.
    Face.Path = Kerf > 0 ? ribs::Grown(Face.Core, Kerf / 2, Set.Unit == TUnit::Inch ? 0.0005 / 25.4 : 0.0005)
                         : Face.Core;
    const std::vector<Tkoordi> Ends = Frame.Take(ribs::PlaceOnRib(Set, Rib, {{0, 0, 0}, {Rib.Chord, 0, 0}}));
    const Tkoordi Nose = Ends[0], Tail = Ends[1];
    const double Chord = Distance(Nose, Tail);
    const Tkoordi Along = {(Tail.x - Nose.x) / Chord, (Tail.y - Nose.y) / Chord, 0};
    const Tkoordi Up = {-Along.y, Along.x, 0};
    Face.Start = {Tail.x + Along.x * Set.Hotwire->LeadIn, Tail.y + Along.y * Set.Hotwire->LeadIn, 0};
    // The landmarks: the points of the path farthest back and farthest forward along the chord.
    size_t Back = 0, Front = 0;
    for (size_t I = 1; I < Face.Path.size(); ++I) {
        const double S = Dot(Minus(Face.Path[I], Nose), Along);
        if (S > Dot(Minus(Face.Path[Back], Nose), Along)) Back = I;
        if (S < Dot(Minus(Face.Path[Front], Nose), Along)) Front = I;
    }
    if (Back == Front) throw EProfileError(Say("Rippe {}: kein Kern zu schneiden", Rib.Number));
    std::vector<Tkoordi> A = Arc(Face.Path, Back, Front), B = Arc(Face.Path, Front, Back);
    // The upper surface is the arc that lies above the chord line on the whole.
    const auto Height = [&](const std::vector<Tkoordi>& Line) {
        double Sum = 0;
        for (const Tkoordi& P : Line) Sum += Dot(Minus(P, Nose), Up);
        return Sum / static_cast<double>(Line.size());
    };
    if (Height(A) >= Height(B)) {
        Face.Upper = std::move(A);
        Face.Lower = std::move(B);
    } else {
        // The other way round: the upper surface from the trailing edge to the nose.
        std::reverse(B.begin(), B.end());
        std::reverse(A.begin(), A.end());
        Face.Upper = std::move(B);
        Face.Lower = std::move(A);
    }
    return Face;
}

// Both lines at the fractions of their lengths where either has a vertex: each line keeps all its own
// vertices, and the two have as many points. Fractions closer than MinSegment on both lines are one.
void Divide(const std::vector<Tkoordi>& A, const std::vector<Tkoordi>& B, double MinSegment,
            std::vector<Tkoordi>& OutA, std::vector<Tkoordi>& OutB) {
    const std::vector<double> La = Lengths(A), Lb = Lengths(B);
    std::vector<double> F;
    F.reserve(A.size() + B.size());
    for (const double L : La) F.push_back(La.back() > 0 ? L / La.back() : 0);
    for (const double L : Lb) F.push_back(Lb.back() > 0 ? L / Lb.back() : 0);
    std::sort(F.begin(), F.end());
    const double Longer = std::max(La.back(), Lb.back());
    std::vector<double> Kept;
    for (const double Fi : F) {
        if (!Kept.empty() && (Fi - Kept.back()) * Longer < MinSegment) continue;
        Kept.push_back(Fi);
    }
    // The ends are the landmarks themselves: the end was kept, or merged into the fraction before it,
    // which then becomes the end.
    if (Kept.size() < 2) Kept = {0.0, 1.0};
    Kept.front() = 0.0;
    Kept.back() = 1.0;
    for (const double Fi : Kept) {
        OutA.push_back(Fi == 1.0 ? A.back() : At(A, La, Fi));
        OutB.push_back(Fi == 1.0 ? B.back() : At(B, Lb, Fi));
    }
}

// The cut between RootRib and TipRib from their faces.
TCut CutFrom(const ribs::TRibSet& Set, const ribs::TRib& RootRib, const ribs::TRib& TipRib, const TFace& Root,
             const TFace& Tip) {
    const ribs::THotwire& H = *Set.Hotwire;
    TCut Cut;
    Cut.RootCore = Root.Core;
    Cut.TipCore = Tip.Core;
    // The block's faces at the first and the last rib, whatever the first rib's station.
    Cut.RootFace = H.BlockLeft;
    Cut.TipFace = H.BlockLeft + (TipRib.Station - RootRib.Station);
    Cut.TowerDistance = H.TowerDistance;
    const double MinSegment = ribs::ShortestSegment(Set.Unit);
    std::vector<Tkoordi> RootUpper, TipUpper, RootLower, TipLower;
    Divide(Root.Upper, Tip.Upper, MinSegment, RootUpper, TipUpper);
    Divide(Root.Lower, Tip.Lower, MinSegment, RootLower, TipLower);
    const auto Add = [&](const Tkoordi& R, const Tkoordi& T) {
        Cut.Root.push_back(R);
        Cut.Tip.push_back(T);
    };
    Add(Root.Start, Tip.Start);
    Cut.TrailingEdge = Cut.Root.size();
    for (size_t I = 0; I < RootUpper.size(); ++I) Add(RootUpper[I], TipUpper[I]);
    Cut.Nose = Cut.Root.size() - 1;
    for (size_t I = 1; I < RootLower.size(); ++I) Add(RootLower[I], TipLower[I]);
    Add(Root.Start, Tip.Start);
    // The carriages: the wire's line through the two faces met with the two tower planes. Faces closer than
    // a millimetre would swing the carriages out of any machine, and do not make a core.
    const double Span = Cut.TipFace - Cut.RootFace;
    const double Millimetre = Set.Unit == TUnit::Inch ? 1 / 25.4 : 1.0;
    if (!(Span >= Millimetre))
        throw EProfileError(
            Tr("die erste und die letzte Rippe liegen weniger als 1 mm auseinander: kein Kern zu schneiden"));
    for (size_t I = 0; I < Cut.Root.size(); ++I) {
        const Tkoordi& R = Cut.Root[I];
        const Tkoordi& T = Cut.Tip[I];
        const auto OnPlane = [&](double Z) {
            const double K = (Z - Cut.RootFace) / Span;
            return Tkoordi{R.x + (T.x - R.x) * K, R.y + (T.y - R.y) * K, Z};
        };
        Cut.First.push_back(OnPlane(0));
        Cut.Second.push_back(OnPlane(H.TowerDistance));
        for (const Tkoordi& P : {Cut.First.back(), Cut.Second.back()})
            if (!(std::fabs(P.x) <= 10 * ribs::MaxLength && std::fabs(P.y) <= 10 * ribs::MaxLength))
                throw EProfileError(
                    Say("die Wagen müssten weiter als {} fahren: der Draht steht zu schräg (Block, "
                        "Türme und Rippen prüfen)",
                        static_cast<int64_t>(10 * ribs::MaxLength)));
    }
    // Each carriage within the machine's travel along each of its axes.
    const bool Xyza = H.Axes == ribs::THotwire::TAxes::XYZA;
    const char* Names[4] = {"X", "Y", Xyza ? "Z" : "U", Xyza ? "A" : "V"};
    const std::string Unit = Set.Unit == TUnit::Inch ? " in" : " mm";
    const auto Length = [&](double V) { // with the language's decimal mark, no trailing zeros
        return drawing::ShownNumber(V, Set.Unit == TUnit::Inch ? 3 : 1, drawing::TZeros::Dropped) + Unit;
    };
    for (int Axis = 0; Axis < 4; ++Axis) {
        const std::vector<Tkoordi>& Carriage = Axis < 2 ? Cut.First : Cut.Second;
        const auto Along = [&](const Tkoordi& P) { return Axis % 2 == 0 ? P.x : P.y; };
        double Low = Along(Carriage.front()), High = Low;
        for (const Tkoordi& P : Carriage) {
            Low = std::min(Low, Along(P));
            High = std::max(High, Along(P));
        }
        Cut.Used[Axis] = High - Low;
        const double Travel = Axis % 2 == 0 ? H.TravelX : H.TravelY;
        if (!(Cut.Used[Axis] <= Travel))
            throw EProfileError(
                Say("die Achse {} müsste {} weit fahren, {} mehr als der Verfahrweg der Maschine ({}, "
                    "\"travel\" in [hotwire]): Turmabstand, Block und Rippen prüfen, oder den "
                    "Verfahrweg der Maschine angeben",
                    Names[Axis], Length(Cut.Used[Axis]), Length(Cut.Used[Axis] - Travel), Length(Travel)));
    }
    return Cut;
}

} // namespace

// The steps of a cut, as TCutMaker takes them.
struct TCutMaker::TSteps {
    std::vector<ribs::TRib> Ends; // the cut's first and last rib, in its frame
    TFrame Frame;
    std::optional<TFace> Root, Tip;
    std::string Prefix; // of a set of panels, "Abschnitt N: " before each error
};

TCutMaker::TCutMaker(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs, size_t P)
    : FSet(Set), FSteps(std::make_unique<TSteps>()) {
    if (Set.Panels.empty()) {
        FSteps->Ends = {Ribs.front(), Ribs.back()};
        return;
    }
    const ribs::TPanelRibs Ends = ribs::RibsOfPanels(Set.Panels)[P];
    // Its end ribs: the core is cut between them, in the inner rib's frame: where it carries the washout
    // of the panels inside it, its nose lies below the chord line of the root and its chord is turned.
    FSteps->Ends = {Ribs[Ends.First], Ribs[Ends.Last]};
    const double Shift = FSteps->Ends.front().Shift;
    for (ribs::TRib& Rib : FSteps->Ends) Rib.Shift -= Shift;
    FSteps->Frame = FrameOf(Set, FSteps->Ends.front());
    FSteps->Prefix = "Abschnitt " + std::to_string(P + 1) + ": ";
}

TCutMaker::~TCutMaker() = default;

void TCutMaker::Next() {
    TSteps& S = *FSteps;
    try {
        if (!S.Root)
            S.Root = MakeFace(FSet, S.Ends.front(), FSet.Hotwire->Kerf, S.Frame);
        else if (!S.Tip)
            S.Tip = MakeFace(FSet, S.Ends.back(), FSet.Hotwire->TipKerf, S.Frame);
        else
            FCut = CutFrom(FSet, S.Ends.front(), S.Ends.back(), *S.Root, *S.Tip);
    } catch (const EProfileError& Error) {
        if (S.Prefix.empty()) throw;
        throw EProfileError(S.Prefix + Error.Message());
    }
}

namespace {

TCut CutMade(TCutMaker& Maker) {
    while (!Maker.Done()) Maker.Next();
    return Maker.Take();
}

} // namespace

TCut PlanCut(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs) {
    TCutMaker Maker(Set, Ribs, 0);
    return CutMade(Maker);
}

TCut PlanPanelCut(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs, size_t P) {
    TCutMaker Maker(Set, Ribs, P);
    return CutMade(Maker);
}

std::vector<TCut> PlanCuts(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs) {
    std::vector<TCut> Cuts;
    for (size_t P = 0; P < CutCount(Set); ++P) Cuts.push_back(PlanPanelCut(Set, Ribs, P));
    return Cuts;
}

} // namespace hotwire
