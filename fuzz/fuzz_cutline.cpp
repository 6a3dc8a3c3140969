// Rib cut lines from the input: a section (points from the input, normalised and repanelled as a rib set
// makes its ribs), a chord, the two sheetings and a notch, each any double the input's bytes give. The cut
// line either comes out or is refused with an error, never a crash or an exception of the integer geometry;
// what comes out is finite, closed without repeating its first point, and has no segment shorter than asked;
// ended square at 80 % of the chord (a trailing-edge stock), nothing lies behind the cut. Then the details
// for the building board, from the same numbers as a set file may give them: the leading-edge stock's
// notch, a D-box's sheeting with its cap strips, lightening holes (round or fitted) and two jig tabs;
// whatever comes out is finite, the holes inside the rib, a fitted hole no longer than deep, a rib ended
// square at its stock with nothing in front of it.
#include "board.h"
#include "cutline.h"
#include "edits.h"
#include "fuzz_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    constexpr size_t Values = 7;
    if (Size < Values * sizeof(double) + 2) return 0;
    fuzz::TRawDoubles Raw(Data);
    const double Chord = Raw.Next(), Top = Raw.Next(), Bottom = Raw.Next();
    ribs::TNotch Notch;
    Notch.At = Raw.Next();
    Notch.Width = Raw.Next();
    Notch.Depth = Raw.Next();
    const double MinSegment = std::fabs(Raw.Next());
    size_t I = Raw.Used();
    Notch.Top = Data[I] & 1;
    Notch.FromNose = Data[I] & 2;
    const bool WithNotch = Data[I] & 4;
    const size_t Points = shape::MinRepanel + Data[I + 1] % 200;
    I += 2;
    TProf Section;
    for (; I + 4 <= Size; I += 4) {
        int16_t X, Y;
        std::memcpy(&X, Data + I, 2);
        std::memcpy(&Y, Data + I + 2, 2);
        Section.Points.push_back({X / 8192.0, Y / 65536.0, 0});
    }
    try {
        const TProf Rib = shape::Repanel(shape::Normalise(Section).Section, Points, {}).Section;
        const std::vector<Tkoordi> Cut =
            ribs::CutLine(Rib, Chord, {Top, Bottom},
                          WithNotch ? std::vector{Notch} : std::vector<ribs::TNotch>{}, MinSegment);
        for (size_t K = 0; K < Cut.size(); ++K) {
            const Tkoordi& A = Cut[K];
            const Tkoordi& B = Cut[(K + 1) % Cut.size()];
            if (!std::isfinite(A.x) || !std::isfinite(A.y))
                fuzz::Fail("a cut line point is not finite", A.x, A.y);
            if (Cut.size() > 3 && std::hypot(B.x - A.x, B.y - A.y) < MinSegment)
                fuzz::Fail("a cut line segment is shorter than asked", std::hypot(B.x - A.x, B.y - A.y),
                           MinSegment);
        }
        // Ended square where a trailing-edge stock begins: nothing behind it, every point finite.
        const double End = Chord * 0.8;
        for (const Tkoordi& P : ribs::CutSquareAt(Cut, End))
            if (!(P.x <= End) || !std::isfinite(P.y)) fuzz::Fail("a point behind the stock's cut", P.x, End);
    } catch (const EProfileError&) {
    }
    // The details as a set gives them: lengths within 0 and MaxLength, the shortest segment a set's, a
    // section the set's repanelling keeps.
    const auto Length = [](double V) { return std::isfinite(V) && std::fabs(V) <= ribs::MaxLength; };
    if (!Length(Chord) || !Length(Top) || !Length(Notch.Width) || !Length(Notch.Depth)) return 0;
    try {
        // The section as a set takes it: one the repanelling moves by more than MaxRepanelDeviation of the
        // chord is refused there, before any detail is cut.
        const shape::TEdited Repanelled = shape::Repanel(shape::Normalise(Section).Section, Points, {});
        if (!(Repanelled.Deviation <= ribs::MaxRepanelDeviation)) return 0;
        const TProf& Rib = Repanelled.Section;
        const uint8_t Flags = Data[Raw.Used()];
        // A D-box: the sheeting ending at a fraction of the chord above and below (the notch's place, and
        // the same from the other end), the cap strips behind it.
        ribs::TSheeting Box;
        if (Flags & 64) {
            const double To = std::fabs(std::fmod(Notch.At, 1.0));
            Box = {std::fabs(Top),
                   Length(Bottom) ? std::fabs(Bottom) : 0,
                   To > 0 ? To : 1,
                   To > 0 ? 1 - To / 2 : 1,
                   std::fabs(Notch.Width) / 4,
                   std::fabs(Notch.Depth) / 4};
        }
        std::vector<Tkoordi> Cut = ribs::CutLine(Rib, Chord, Box, {}, 0.01);
        for (size_t K = 0; K < Cut.size(); ++K) {
            const Tkoordi& A = Cut[K];
            const Tkoordi& B = Cut[(K + 1) % Cut.size()];
            if (!std::isfinite(A.x) || !std::isfinite(A.y))
                fuzz::Fail("a D-box's point is not finite", A.x, A.y);
            if (Cut.size() > 3 && std::hypot(B.x - A.x, B.y - A.y) < 0.01)
                fuzz::Fail("a D-box's segment is shorter than asked", std::hypot(B.x - A.x, B.y - A.y));
        }
        // A diamond is square stock: its height its width.
        const bool Diamond = (Flags & 8) != 0;
        ribs::TLeStock Stock{std::fabs(Notch.Width), std::fabs(Diamond ? Notch.Width : Notch.Depth), Diamond,
                             -1};
        if (Flags & 16) {
            ribs::TStockFit Fit;
            Cut = ribs::NotchForStock(Cut, Stock, 0.01, &Fit);
            // Ended square at the stock's back face: nothing of the rib in front of it, but for a face
            // shorter than the shortest segment, which becomes one point within that of its ends, and the
            // rounding of the cut's corners (a millionth of a millionth of the rib's size).
            if (Fit.Square) {
                double Extent = 0;
                for (const Tkoordi& P : Cut) Extent = std::max({Extent, std::fabs(P.x), std::fabs(P.y)});
                for (const Tkoordi& P : Cut)
                    if (!(P.x >= Stock.Width - 0.01 - 1e-12 * Extent))
                        fuzz::Fail("a point in front of the stock's back face", P.x, Stock.Width);
            }
        }
        const ribs::THoles Holes{0.1, 0.8, std::fabs(Top), std::fabs(Notch.Width), (Flags & 32) != 0, -1};
        const ribs::THoleCut Made = ribs::CutHoles(Cut, {}, Holes, Chord, 0.01);
        for (const std::vector<Tkoordi>& Hole : Made.Holes) {
            double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
            for (const Tkoordi& P : Hole) {
                if (!std::isfinite(P.x) || !std::isfinite(P.y))
                    fuzz::Fail("a hole's point is not finite", P.x, P.y);
                MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x);
                MinY = std::min(MinY, P.y), MaxY = std::max(MaxY, P.y);
            }
            // A fitted piece no longer than it is deep.
            if (Holes.Fitted && !(MaxX - MinX <= MaxY - MinY))
                fuzz::Fail("a fitted hole longer than deep", MaxX - MinX, MaxY - MinY);
        }
        const double W = std::fabs(Notch.Depth);
        double Y = 0;
        if (ribs::LowestBetween(Cut, 0.1 * Chord - W / 2, 0.1 * Chord + W / 2, Y)) {
            // The board below the rib's lowest point, as a set lays it.
            for (const Tkoordi& P : Cut) Y = std::min(Y, P.y);
            const ribs::TTabbed Tabbed =
                ribs::AddTabs(Cut, {{0.1 * Chord - W / 2, 0.1 * Chord + W / 2}}, Y - std::fabs(Top));
            for (const Tkoordi& P : Tabbed.Outline)
                if (!std::isfinite(P.x) || !(P.y >= Y - std::fabs(Top)))
                    fuzz::Fail("a tab's point below the board or not finite", P.x, P.y);
        }
    } catch (const EProfileError&) {
    }
    return 0;
}
