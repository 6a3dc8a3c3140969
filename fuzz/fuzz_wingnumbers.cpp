// The wing's numbers over sets of one to eight panels from the input: spans, chords, chord laws, sweeps and
// their lines, dihedrals, a unit, a static margin and a tail, each from two bytes within the range a set
// takes (or, where a flag says so, any double the bytes give, read as the set file reads it). A set read
// has a planform whose area, MAC, its station and leading edge equal the integrals taken numerically from
// the planform's own chord and nose (Simpson's rule; an elliptic panel over its angle, where the integrand
// is smooth), a MAC between the shortest and the longest chord, a balance point by its formula, and
// materials that are finite and not below 0; its [balance] and [materials] within their ranges or refused,
// and the set written back as it was read.
#include "fuzz_common.h"
#include "materials.h"
#include "wingnumbers.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace {

// A value from two bytes, From to To; 0 where the input has run out.
class TBytes {
public:
    TBytes(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    double In(double From, double To) {
        uint16_t V = 0;
        if (FAt + 2 <= FSize) std::memcpy(&V, FData + FAt, 2);
        FAt += 2;
        return From + (To - From) * (V / 65535.0);
    }
    uint8_t Byte() { return FAt < FSize ? FData[FAt++] : (FAt++, 0); }
    // Any double of the next eight bytes, as TOML.
    std::string Raw() {
        double D = 0;
        if (FAt + 8 <= FSize) std::memcpy(&D, FData + FAt, 8);
        FAt += 8;
        char Text[40];
        std::snprintf(Text, sizeof Text, "%.17g", D);
        const std::string S = Text;
        return S == "nan" || S == "-nan" ? "nan" : S == "inf" ? "inf" : S == "-inf" ? "-inf" : S;
    }

private:
    const uint8_t* FData;
    size_t FSize, FAt = 0;
};

std::string Toml(double Value) {
    char Text[40];
    std::snprintf(Text, sizeof Text, "%.17g", Value);
    return Text;
}

bool Near(double A, double B, double Scale) {
    return std::fabs(A - B) <= 1e-7 * Scale;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 4) return 0;
    TBytes In(Data, Size);
    const uint8_t Head = In.Byte();
    const size_t Count = 1 + Head % 8;
    const bool Raw = Head & 0x80, Inch = Head & 0x40;
    const auto Value = [&](double From, double To) {
        return Raw && (In.Byte() & 7) == 0 ? In.Raw() : Toml(In.In(From, To));
    };
    std::string Set = std::string("root = \"root.dat\"\n") + (Inch ? "unit = \"in\"\n" : "") +
                      "root_chord = " + Value(1, 500) + "\n";
    for (size_t P = 0; P < Count; ++P) {
        const uint8_t Flags = In.Byte();
        Set += "[[panel]]\nspan = " + Value(1, 2000) + "\nribs = " + std::to_string(2 + Flags % 4) +
               "\ntip_chord = " + Value(0.5, 500) + "\nsweep = " + Value(-300, 600) +
               "\nsweep_line = " + Value(0, 100) + "\ndihedral = " + Value(-20, 30) + "\n";
        if (Flags & 0x10) Set += "chord_law = \"elliptic\"\n";
    }
    // The set's own [balance] and [materials], read by their rows: within their ranges or refused.
    const uint8_t Tables = In.Byte();
    if (Tables & 1) {
        Set += "[balance]\nstatic_margin = " + Value(-5, 60) + "\n";
        if (Tables & 2)
            Set += "tail_area = " + Value(0, 2e5) + "\ntail_arm = " + Value(0, 2000) +
                   "\ntail_span = " + Value(0, 1500) + "\ntail_efficiency = " + Value(0, 1.2) + "\n";
    }
    if (Tables & 4)
        Set += "[materials]\nbalsa = " + Value(-10, 30000) + "\nspruce = " + Value(1, 1000) +
               "\ncap_width = " + Value(-1, 20) + (Tables & 8 ? "\nspars = \"carbon\"\n" : "\n");
    std::ofstream(fuzz::ScratchPath() + "-wingnumbers.toml", std::ios::binary | std::ios::trunc) << Set;
    const std::filesystem::path Folder = std::filesystem::path(fuzz::ScratchPath()).parent_path();
    {
        // A thin biconvex section.
        std::string Root = "biconvex\n";
        for (int I = 0; I <= 40; ++I) {
            const double X = std::fabs(1 - I / 20.0), Y = 0.24 * X * (1 - X) * (I <= 20 ? 1 : -1);
            Root += Toml(X) + " " + Toml(Y) + "\n";
        }
        std::ofstream(Folder / "root.dat", std::ios::binary | std::ios::trunc) << Root;
    }
    ribs::TRibSet Rs;
    try {
        Rs = ribs::ReadRibSet(fuzz::ScratchPath() + "-wingnumbers.toml");
    } catch (const EProfileError& Error) {
        if (Error.Message().empty()) fuzz::Fail("an error without words");
        return 0;
    }
    const wing::TPlanformNumbers N = wing::PlanformNumbers(Rs);
    // The integrals taken numerically from the planform's own functions, panel by panel.
    double Area = 0, C2 = 0, Cy = 0, Cx = 0, Span = 0, Shortest = INFINITY, Longest = 0, Angle = 0;
    ribs::TPanelEnd Inner{0, Rs.RootChord, 0, 0};
    for (size_t P = 0; P < Rs.Panels.size(); ++P) {
        const ribs::TPanel& Panel = Rs.Panels[P];
        if (P > 0) Angle += Panel.Dihedral;
        const double Cos = Angle == 0 ? 1 : std::fabs(std::cos(Angle * std::numbers::pi / 180));
        const bool Elliptic = Panel.ChordLaw == ribs::TChordLaw::Elliptic;
        const double R = Panel.TipChord / Inner.Chord, K = std::sqrt((1 - R) * (1 + R));
        const double Top = Elliptic ? std::asin(K) : Panel.Span;
        const int Steps = 2000;
        double A = 0, B = 0, Y = 0, X = 0;
        for (int I = 0; I <= Steps; ++I) {
            const double T = Top * I / Steps, W = (I == 0 || I == Steps) ? 1 : (I % 2 ? 4 : 2);
            const double S = Elliptic ? (I == Steps ? Panel.Span : Panel.Span * std::sin(T) / K) : T;
            const double Ds = Elliptic ? Panel.Span * std::cos(T) / K : 1;
            const double C = ribs::ChordAt(Panel, Inner.Chord, S);
            Shortest = std::min(Shortest, C);
            Longest = std::max(Longest, C);
            A += W * C * Ds;
            B += W * C * C * Ds;
            Y += W * C * (Span + S * Cos) * Ds;
            X += W * C * ribs::ShiftAt(Panel, Inner, S) * Ds;
        }
        const double H = Top / Steps / 3 * Cos;
        Area += A * H;
        C2 += B * H;
        Cy += Y * H;
        Cx += X * H;
        Span += Panel.Span * Cos;
        Inner = ribs::OuterEnd(Panel, Inner);
    }
    if (!std::isfinite(N.Area) || !(N.HalfArea > 0)) fuzz::Fail("an area not over 0", N.HalfArea);
    if (!Near(N.HalfArea, Area, Area)) fuzz::Fail("the area is not the integral", N.HalfArea, Area);
    if (!Near(N.HalfSpan, Span, Span)) fuzz::Fail("the span is not the panels'", N.HalfSpan, Span);
    if (!Near(N.Mac, C2 / Area, Longest)) fuzz::Fail("the MAC is not the integral", N.Mac, C2 / Area);
    if (!(N.Mac >= Shortest * (1 - 1e-12) && N.Mac <= Longest * (1 + 1e-12)))
        fuzz::Fail("the MAC beyond the chords", N.Mac, Longest);
    if (!Near(N.MacStation, Cy / Area, Span))
        fuzz::Fail("the MAC's station is not the integral", N.MacStation, Cy / Area);
    if (!(N.MacStation >= 0 && N.MacStation <= N.HalfSpan * (1 + 1e-12)))
        fuzz::Fail("the MAC's station beyond the half span", N.MacStation, N.HalfSpan);
    if (!(N.MacPlanStation >= N.MacStation * (1 - 1e-12) &&
          N.MacPlanStation <= Rs.Stations.back() * (1 + 1e-12)))
        fuzz::Fail("the MAC's station on the plan beyond the ribs", N.MacPlanStation, Rs.Stations.back());
    double Reach = 0;
    for (const ribs::TPanel& Panel : Rs.Panels) Reach += std::fabs(Panel.Sweep) + Longest;
    if (!Near(N.MacLeadingEdge, Cx / Area, Reach))
        fuzz::Fail("the MAC's leading edge is not the integral", N.MacLeadingEdge, Cx / Area);
    if (Rs.Balance) {
        const ribs::TBalanceKeys& K = *Rs.Balance;
        if (!(K.StaticMargin >= 0 && K.StaticMargin <= 50))
            fuzz::Fail("a static margin out of range", K.StaticMargin);
        if ((K.TailArea > 0) != (K.TailSpan > 0) || (K.TailArea > 0) != (K.TailArm > 0))
            fuzz::Fail("a tail given in part", K.TailArea, K.TailSpan);
        if (!(K.TailEfficiency > 0 && K.TailEfficiency <= 1)) fuzz::Fail("an efficiency out of range");
    }
    if (Rs.Materials &&
        !(Rs.Materials->Balsa > 0 && Rs.Materials->Balsa <= 25000 && Rs.Materials->CapWidth > 0))
        fuzz::Fail("a density or width out of range", Rs.Materials->Balsa, Rs.Materials->CapWidth);
    // Written back, the set reads as the same.
    {
        const std::string Text = ribs::RibSetText(Rs, Folder.string());
        const ribs::TRibSet Again = ribs::ParseRibSet(Text, Folder.string(), "again.toml");
        if (ribs::RibSetText(Again, Folder.string()) != Text)
            fuzz::Fail("the set is not written back as read");
    }
    ribs::TBalanceKeys Keys;
    Keys.StaticMargin = In.In(0, 40);
    if (In.Byte() & 1) {
        Keys.TailArea = In.In(1, 1e6);
        Keys.TailArm = In.In(1, 5000);
        Keys.TailSpan = In.In(1, 2000);
        Keys.TailEfficiency = In.In(0.5, 1);
    }
    const wing::TBalance B = wing::Balance(N, Keys);
    if (!std::isfinite(B.NeutralPoint) || !std::isfinite(B.BalancePoint)) fuzz::Fail("a balance not finite");
    if (B.NeutralPoint < B.QuarterMac) fuzz::Fail("a tail moved the neutral point forward");
    if (!Near(B.BalancePoint, B.NeutralPoint - Keys.StaticMargin / 100 * N.Mac,
              std::fabs(B.NeutralPoint) + N.Mac))
        fuzz::Fail("the balance point is not the margin in front");
    try {
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Ribs = ribs::MakeRibs(Rs, Notes, ribs::TMake::Sections);
        const wing::TMaterials M = wing::Materials(Rs, Ribs, {});
        for (const wing::TMaterial& Item : M.Items)
            if (!(Item.Weight >= 0) || !(Item.Volume >= 0) || !(Item.Area >= 0) || !(Item.Length >= 0))
                fuzz::Fail("a material below 0 or not finite", Item.Weight, Item.Volume);
    } catch (const EProfileError& Error) {
        if (Error.Message().empty()) fuzz::Fail("an error without words");
    }
    return 0;
}
