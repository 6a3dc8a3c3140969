#include "cutline.h"

#include "numbers.h"
#include "section.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace ribs {

namespace {

using namespace ClipperLib;

constexpr double Steps = 1e6; // integer steps per unit of the set

cInt Step(double V) {
    return static_cast<cInt>(std::llround(V * Steps));
}

Paths Run(ClipType Type, const Paths& Subject, const Paths& Clip) {
    Clipper C;
    C.AddPaths(Subject, ptSubject, true);
    C.AddPaths(Clip, ptClip, true);
    Paths Out;
    C.Execute(Type, Out, pftNonZero, pftNonZero);
    return Out;
}

// The points within By of the open line Line: its band, round at its joins and ends.
Paths Band(const Path& Line, double By) {
    if (By == 0) return {};
    ClipperOffset O;
    O.ArcTolerance = 0.001 * Steps; // the round joins within a thousandth of the unit
    O.AddPath(Line, jtRound, etOpenRound);
    Paths Out;
    O.Execute(Out, By * Steps);
    return Out;
}

// The highest (Top) or lowest point of Shape's edges where they cross the vertical line at X.
bool Surface(const Paths& Shape, cInt X, bool Top, cInt& Y) {
    bool Found = false;
    for (const Path& P : Shape)
        for (size_t I = 0; I < P.size(); ++I) {
            const IntPoint A = P[I], B = P[(I + 1) % P.size()];
            if ((A.X < X && B.X < X) || (A.X > X && B.X > X) || A.X == B.X) continue;
            const double T = static_cast<double>(X - A.X) / static_cast<double>(B.X - A.X);
            const auto At = static_cast<cInt>(
                std::llround(static_cast<double>(A.Y) + T * static_cast<double>(B.Y - A.Y)));
            if (!Found || (Top ? At > Y : At < Y)) Y = At;
            Found = true;
        }
    return Found;
}

} // namespace

std::vector<Tkoordi> CutLine(const TProf& Section, double Chord, double Top, double Bottom,
                             const std::vector<TNotch>& Notches) {
    Path Outline;
    for (const Tkoordi& P : Section.Points) {
        const IntPoint Q(Step(P.x * Chord), Step(P.y * Chord));
        if (Outline.empty() || !(Q == Outline.back())) Outline.push_back(Q);
    }
    if (Outline.size() > 1 && Outline.front() == Outline.back()) Outline.pop_back();
    if (!Orientation(Outline)) ReversePath(Outline);

    Paths Cut{Outline};
    if (Top > 0 || Bottom > 0) {
        // What lies inside the outline at least the upper sheeting away from the upper surface and the lower
        // sheeting away from the lower one: the outline less a band along each surface.
        const shape::TSection S = shape::Analyse(Section);
        Path First, Second; // from the first point to the nose, and from the nose to the last point
        for (size_t I = 0; I < Section.Points.size(); ++I) {
            const IntPoint Q(Step(Section.Points[I].x * Chord), Step(Section.Points[I].y * Chord));
            if (I <= S.NoseIndex) First.push_back(Q);
            if (I >= S.NoseIndex) Second.push_back(Q);
        }
        const double FirstBy = S.FirstIsUpper ? Top : Bottom, SecondBy = S.FirstIsUpper ? Bottom : Top;
        Cut = Run(ctDifference, Cut, Band(First, FirstBy));
        Cut = Run(ctDifference, Cut, Band(Second, SecondBy));
        if (Cut.empty()) throw EProfileError("die Beplankung ist dicker als die Rippe");
        // A sheeting that pinches the rib off somewhere would leave it in pieces.
        if (Cut.size() > 1)
            throw EProfileError("die Beplankung teilt die Rippe in " +
                                IntToStr(static_cast<int64_t>(Cut.size())) + " Teile");
    }
    for (size_t N = 0; N < Notches.size(); ++N) {
        const TNotch& Notch = Notches[N];
        const cInt X = Step(Notch.FromNose ? Notch.At : Notch.At * Chord);
        cInt Y = 0;
        if (!Surface(Cut, X, Notch.Top, Y))
            throw EProfileError("Ausschnitt " + IntToStr(static_cast<int64_t>(N + 1)) +
                                " liegt neben der Rippe");
        const cInt Half = Step(Notch.Width / 2), Depth = Step(Notch.Depth), Far = Step(2 * Chord);
        const cInt Low = Notch.Top ? Y - Depth : Y - Far, High = Notch.Top ? Y + Far : Y + Depth;
        const Path Box{{X - Half, Low}, {X + Half, Low}, {X + Half, High}, {X - Half, High}};
        Cut = Run(ctDifference, Cut, {Box});
        // One piece: a notch deeper than the rib, or one that meets another, would leave more, and a rib cut
        // from the largest of them would be missing the rest.
        if (Cut.size() != 1) {
            EProfileError Error("Ausschnitt " + IntToStr(static_cast<int64_t>(N + 1)) +
                                (Cut.empty() ? std::string(" lässt nichts von der Rippe übrig")
                                             : " teilt die Rippe in " +
                                                   IntToStr(static_cast<int64_t>(Cut.size())) + " Teile"));
            Error.FileLine = Notch.FileLine;
            throw Error;
        }
    }
    const Path& Piece = Cut.front();
    std::vector<Tkoordi> Points;
    Points.reserve(Piece.size());
    for (const IntPoint& P : Piece)
        Points.push_back({static_cast<double>(P.X) / Steps, static_cast<double>(P.Y) / Steps, 0});
    return Points;
}

} // namespace ribs
