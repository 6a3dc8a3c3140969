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

// Clipper computes with integers up to 2^62 (its "high range"), offsets included; coordinates are kept
// well inside it, a million kilometres at most, so that no offset or cut leaves it.
constexpr double MaxSteps = 1e18;

cInt Step(double V) {
    const double Scaled = V * Steps;
    if (!(std::fabs(Scaled) <= MaxSteps))
        throw EProfileError("eine Koordinate der Schnittlinie liegt außerhalb des Bereichs, der sich rechnen "
                            "lässt");
    return static_cast<cInt>(std::llround(Scaled));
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

// Line with the points left out that lie within Tolerance of the segment between the points kept around
// them: the band's offset then costs time in proportion to the points kept, where a dense line (a hundred
// thousand points) makes Clipper's offset overlap itself a hundred times over every point. Greedy from the
// first point, each segment spanning at most 256 points, so the work is linear in the points given; the
// first and the last point are kept.
Path Simplified(const Path& Line, double Tolerance) {
    if (Line.size() < 3) return Line;
    const auto Off = [](const IntPoint& P, const IntPoint& A, const IntPoint& B) {
        const double Dx = static_cast<double>(B.X - A.X), Dy = static_cast<double>(B.Y - A.Y);
        const double Px = static_cast<double>(P.X - A.X), Py = static_cast<double>(P.Y - A.Y);
        const double Squared = Dx * Dx + Dy * Dy;
        if (!(Squared > 0)) return std::hypot(Px, Py);
        const double T = std::clamp((Px * Dx + Py * Dy) / Squared, 0.0, 1.0);
        return std::hypot(Px - T * Dx, Py - T * Dy);
    };
    constexpr size_t Span = 256;
    Path Out{Line.front()};
    size_t A = 0;
    while (A + 1 < Line.size()) {
        size_t B = A + 1;
        for (size_t Next = A + 2; Next < Line.size() && Next - A <= Span; ++Next) {
            bool Within = true;
            for (size_t K = A + 1; K < Next && Within; ++K)
                Within = Off(Line[K], Line[A], Line[Next]) <= Tolerance;
            if (!Within) break;
            B = Next;
        }
        Out.push_back(Line[B]);
        A = B;
    }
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

// Piece's points in the set's unit, no segment shorter than MinSegment: Clipper's integer results hold
// runs of steps far shorter than any machine moves (down to a millionth of the unit), which make a laser or
// a CNC controller stutter. The two ends of a short segment become one point: where the lines of the
// segments before and after it meet (the corner the short one cuts off, as where two sheetings meet), or
// their middle where those lines meet farther away (a short step along a smooth curve). Either lies within
// MinSegment of both ends, and nearer the true line than the segment was.
std::vector<Tkoordi> Cleaned(const Path& Piece, double MinSegment) {
    std::vector<Tkoordi> Out;
    Out.reserve(Piece.size());
    const auto Length = [](const Tkoordi& A, const Tkoordi& B) { return std::hypot(B.x - A.x, B.y - A.y); };
    // The one point for the short segment A-B, between Before-A and B-After.
    const auto Merged = [&](const Tkoordi& Before, const Tkoordi& A, const Tkoordi& B, const Tkoordi& After) {
        const double Dx1 = A.x - Before.x, Dy1 = A.y - Before.y, Dx2 = After.x - B.x, Dy2 = After.y - B.y;
        const double Cross = Dx1 * Dy2 - Dy1 * Dx2;
        if (Cross != 0) {
            const double T = ((B.x - Before.x) * Dy2 - (B.y - Before.y) * Dx2) / Cross;
            const Tkoordi Corner{Before.x + T * Dx1, Before.y + T * Dy1, 0};
            if (std::isfinite(Corner.x) && std::isfinite(Corner.y) && Length(Corner, A) <= MinSegment &&
                Length(Corner, B) <= MinSegment)
                return Corner;
        }
        return Tkoordi{A.x / 2 + B.x / 2, A.y / 2 + B.y / 2, 0};
    };
    const size_t N = Piece.size();
    const auto At = [&](size_t I) {
        const IntPoint& P = Piece[I % N];
        return Tkoordi{static_cast<double>(P.X) / Steps, static_cast<double>(P.Y) / Steps, 0};
    };
    for (size_t I = 0; I < N; ++I) {
        Out.push_back(At(I));
        // The last two kept points too close: one point, and so on back while that makes another.
        while (Out.size() >= 3 && Length(Out[Out.size() - 2], Out.back()) < MinSegment) {
            const Tkoordi Point = Merged(Out[Out.size() - 3], Out[Out.size() - 2], Out.back(), At(I + 1));
            Out.pop_back();
            Out.back() = Point;
        }
    }
    // The closing segment, from the last point back to the first.
    while (Out.size() > 3 && Length(Out.back(), Out.front()) < MinSegment) {
        const Tkoordi Point = Merged(Out[Out.size() - 2], Out.back(), Out.front(), Out[1]);
        Out.pop_back();
        Out.front() = Point;
    }
    // The first segment, should merging at the close have shortened it.
    while (Out.size() > 3 && Length(Out[0], Out[1]) < MinSegment) {
        Out[0] = Merged(Out.back(), Out[0], Out[1], Out[2]);
        Out.erase(Out.begin() + 1);
    }
    return Out;
}

std::vector<Tkoordi> CutLineSteps(const TProf& Section, double Chord, double Top, double Bottom,
                                  const std::vector<TNotch>& Notches, double MinSegment) {
    const auto Length = [](double L) { return L >= 0 && L <= MaxLength; };
    if (!(Chord > 0) || !Length(Chord) || !Length(Top) || !Length(Bottom) || !(MinSegment >= 0) ||
        !(MinSegment <= Chord))
        throw EProfileError("die Maße der Rippe liegen außerhalb dessen, was sich rechnen lässt");
    for (const TNotch& Notch : Notches)
        if (!Length(Notch.Width) || !Length(Notch.Depth) || !(std::fabs(Notch.At) <= MaxLength)) {
            EProfileError Error("die Maße des Ausschnitts liegen außerhalb dessen, was sich rechnen lässt");
            Error.FileLine = Notch.FileLine;
            throw Error;
        }
    if (!(Top + Bottom < Chord)) throw EProfileError("die Beplankung ist dicker als die Rippe");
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
        // The surfaces within a fiftieth of the shortest segment: the cut line stays within that of the
        // true offset.
        const double Tolerance = MinSegment / 50 * Steps;
        Cut = Run(ctDifference, Cut, Band(Simplified(First, Tolerance), FirstBy));
        Cut = Run(ctDifference, Cut, Band(Simplified(Second, Tolerance), SecondBy));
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
        if (!Surface(Cut, X, Notch.Top, Y)) {
            EProfileError Error("Ausschnitt " + IntToStr(static_cast<int64_t>(N + 1)) +
                                " liegt neben der Rippe");
            Error.FileLine = Notch.FileLine;
            throw Error;
        }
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
    return Cleaned(Cut.front(), MinSegment);
}

} // namespace

std::vector<Tkoordi> CutLine(const TProf& Section, double Chord, double Top, double Bottom,
                             const std::vector<TNotch>& Notches, double MinSegment) {
    try {
        return CutLineSteps(Section, Chord, Top, Bottom, Notches, MinSegment);
    } catch (const clipperException& Error) {
        // Not to be reached with the ranges checked above; should it be, an error of the rib, not an end.
        throw EProfileError(std::string("die Schnittlinie ließ sich nicht rechnen (") + Error.what() + ")");
    }
}

} // namespace ribs
