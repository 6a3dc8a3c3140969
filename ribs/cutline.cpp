#include "cutline.h"

#include "language.h"
#include "numbers.h"
#include "polygons.h"
#include "portable.h"
#include "readouts.h"
#include "section.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>

using i18n::Say;
using i18n::Tr;

namespace ribs {

using namespace polygons;

namespace {

// Where Boost.Geometry first finds a polygon invalid (a crossing's point, a spike's apex), where it says.
class TFirstFault : public bg::is_valid_default_policy<> {
public:
    bool Placed = false;
    TPoint Where{0, 0};

    template <bg::validity_failure_type Failure> bool apply() { return is_valid(Failure); }
    template <bg::validity_failure_type Failure, typename TData> bool apply(const TData& Data) {
        const bool Ok = is_valid(Failure);
        if constexpr (Failure == bg::failure_self_intersections) {
            if (!Ok && !Placed && !Data.empty()) Place(Data.front().point);
        } else if constexpr (std::is_same_v<TData, TPoint>) {
            if (!Ok && !Placed) Place(Data);
        }
        return Ok;
    }
    template <bg::validity_failure_type Failure, typename TData1, typename TData2>
    bool apply(const TData1& Data1, const TData2& Data2) {
        const bool Ok = is_valid(Failure, Data1);
        if constexpr (std::is_same_v<TData2, TPoint>)
            if (!Ok && !Placed) Place(Data2);
        return Ok;
    }

private:
    template <typename TAny> void Place(const TAny& P) {
        Where = {bg::get<0>(P), bg::get<1>(P)};
        Placed = true;
    }
};

// A share of the chord in percent, one decimal, as messages give it.
std::string Percent(double Share) {
    return shape::ShownNumber(Share * 100, 1);
}

void Refuse(const TPolygon& Outline, double Chord) {
    TFirstFault Fault;
    if (bg::is_valid(Outline, Fault, bg::default_strategy())) return;
    if (!Fault.Placed)
        throw EProfileError(
            Tr("der Umriss der Rippe überschneidet sich selbst: Beplankung, Ausschnitte und "
               "Schaumkern brauchen einen Umriss ohne Überschneidung; die Profildatei an dieser "
               "Stelle prüfen"));
    throw EProfileError(
        Say("der Umriss der Rippe überschneidet sich selbst bei {} % der Tiefe: Beplankung, "
            "Ausschnitte und Schaumkern brauchen einen Umriss ohne Überschneidung; die Profildatei "
            "an dieser Stelle prüfen",
            Percent(Fault.Where.x() / Chord)));
}

std::vector<Tkoordi> MakeCutLine(const TProf& Section, double Chord, const TSheeting& Sheeting,
                                 const std::vector<TNotch>& Notches, double MinSegment) {
    const double Top = Sheeting.Top, Bottom = Sheeting.Bottom;
    const auto Length = [](double L) { return L >= 0 && L <= MaxLength; };
    const auto Share = [](double S) { return S > 0 && S <= 1; };
    if (!(Chord > 0) || !Length(Chord) || !Length(Top) || !Length(Bottom) || !Length(Sheeting.CapTop) ||
        !Length(Sheeting.CapBottom) || !Share(Sheeting.TopTo) || !Share(Sheeting.BottomTo) ||
        !(MinSegment >= 0) || !(MinSegment <= Chord))
        throw EProfileError(Tr("die Maße der Rippe liegen außerhalb dessen, was sich rechnen lässt"));
    for (const TNotch& Notch : Notches)
        if (!Length(Notch.Width) || !Length(Notch.Depth) || !(std::fabs(Notch.At) <= MaxLength)) {
            EProfileError Error(
                Tr("die Maße des Ausschnitts liegen außerhalb dessen, was sich rechnen lässt"));
            Error.FileLine = Notch.FileLine;
            throw Error;
        }
    if (!(Top + Bottom < Chord))
        throw EProfileError(
            Tr("die Beplankung (\"sheeting_top\" und \"sheeting_bottom\") ist dicker als die Rippe"));
    TPolygon Outline;
    for (const Tkoordi& P : Section.Points) {
        const TPoint Q = At(P, Chord);
        if (Outline.outer().empty() || !Same(Q, Outline.outer().back())) Outline.outer().push_back(Q);
    }
    if (Outline.outer().size() > 1 && Same(Outline.outer().front(), Outline.outer().back()))
        Outline.outer().pop_back();
    if (Outline.outer().size() < 3) throw EProfileError(Tr("die Rippe hat weniger als drei Punkte"));
    bg::correct(Outline); // closed, counter-clockwise
    TShape Cut{Outline};
    if (Sheeting.Any()) {
        Refuse(Outline, Chord);
        // What lies inside the outline at least the upper sheeting away from the upper surface and the lower
        // sheeting away from the lower one: the outline less a band along each surface.
        const shape::TSection S = shape::Analyse(Section);
        TLine First, Second; // from the first point to the nose, and from the nose to the last point
        for (size_t I = 0; I < Section.Points.size(); ++I) {
            const TPoint Q = At(Section.Points[I], Chord);
            if (I <= S.NoseIndex && (First.empty() || !Same(Q, First.back()))) First.push_back(Q);
            if (I >= S.NoseIndex && (Second.empty() || !Same(Q, Second.back()))) Second.push_back(Q);
        }
        // The surfaces within a fiftieth of the shortest segment: the cut line stays within that of the
        // true offset.
        // The round joins within a tenth of it (a thousandth of a millimetre, in either unit).
        const double Tolerance = MinSegment / 50, Arc = MinSegment / 10;
        // A surface's sheeting, in front of where it ends (cut square there) where it ends before the
        // trailing edge, and the cap strip behind.
        bool ByCaps = false; // whether the cap strips took what the sheeting left
        const auto Take = [&](const TLine& Surface, bool Upper) {
            const double By = Upper ? Top : Bottom, To = Upper ? Sheeting.TopTo : Sheeting.BottomTo;
            const double Cap = Upper ? Sheeting.CapTop : Sheeting.CapBottom;
            const TLine Line = Simplified(Surface, Tolerance);
            if (To >= 1) {
                Cut = Difference(Cut, Band(Line, By, Tolerance, Arc));
                return;
            }
            const double Far = 4 * Chord;
            TShape Front;
            bg::intersection(Band(Line, By, Tolerance, Arc),
                             bg::model::box<TPoint>({-Far, -Far}, {To * Chord, Far}), Front);
            Cut = Difference(Cut, Front);
            if (Cap > 0 && !Cut.empty()) {
                Cut = Difference(Cut, Band(Line, Cap, Tolerance, Arc));
                ByCaps = Cut.empty();
            }
        };
        Take(First, S.FirstIsUpper);
        Take(Second, !S.FirstIsUpper);
        if (Cut.empty())
            throw EProfileError(
                ByCaps ? Tr("die Aufleimer (\"cap_top\" und \"cap_bottom\") sind dicker als die Rippe hinter "
                            "der Beplankung")
                       : Tr("die Beplankung (\"sheeting_top\" und \"sheeting_bottom\") ist dicker als die "
                            "Rippe"));
        // A sheeting that pinches the rib off somewhere would leave it in pieces.
        if (Pieces(Cut) > 1)
            throw EProfileError(Say("die Beplankung teilt die Rippe in {} Teile", Pieces(Cut)));
    }
    if (!Notches.empty() && !Sheeting.Any()) Refuse(Outline, Chord);
    for (size_t N = 0; N < Notches.size(); ++N) {
        const TNotch& Notch = Notches[N];
        const double X = Notch.FromNose ? Notch.At : Notch.At * Chord;
        double Y = 0;
        if (!Surface(Cut, X, Notch.Top, Y)) {
            std::string Text = Say("Ausschnitt {} liegt neben der Rippe", N + 1);
            if (!Cut.empty() && Sheeting.Any()) {
                // Where the sheeting leaves the rib: a thin section keeps only part of its chord.
                bg::model::box<TPoint> Left;
                bg::envelope(Cut, Left);
                Text = Say("Ausschnitt {} liegt neben der Rippe (innerhalb der Beplankung reicht sie von {} "
                           "% bis {} % "
                           "der Tiefe)",
                           N + 1, Percent(Left.min_corner().x() / Chord),
                           Percent(Left.max_corner().x() / Chord));
            }
            EProfileError Error(Text);
            Error.FileLine = Notch.FileLine;
            throw Error;
        }
        const double Half = Notch.Width / 2, Far = 2 * Chord;
        // A notch over the whole rib would slice its side off flat: no spar is wider than the rib.
        bg::model::box<TPoint> Extent;
        bg::envelope(Cut, Extent);
        if (X - Half <= Extent.min_corner().x() && X + Half >= Extent.max_corner().x()) {
            EProfileError Error(Say("Ausschnitt {} ist breiter als die Rippe", N + 1));
            Error.FileLine = Notch.FileLine;
            throw Error;
        }
        const double Low = Notch.Top ? Y - Notch.Depth : Y - Far,
                     High = Notch.Top ? Y + Far : Y + Notch.Depth;
        TPolygon Box{{{X - Half, Low}, {X + Half, Low}, {X + Half, High}, {X - Half, High}, {X - Half, Low}}};
        Cut = Difference(Cut, Box);
        // One piece: a notch deeper than the rib, or one that meets another, would leave more, and a rib cut
        // from the largest of them would be missing the rest.
        if (Pieces(Cut) != 1) {
            EProfileError Error(Cut.empty()
                                    ? Say("Ausschnitt {} lässt nichts von der Rippe übrig", N + 1)
                                    : Say("Ausschnitt {} teilt die Rippe in {} Teile", N + 1, Pieces(Cut)));
            Error.FileLine = Notch.FileLine;
            throw Error;
        }
    }
    std::vector<TPoint> Ring(Cut.front().outer().begin(), Cut.front().outer().end());
    if (Ring.size() > 1 && Same(Ring.front(), Ring.back())) Ring.pop_back(); // the ring's closing point
    return Cleaned(Ring, MinSegment);
}

} // namespace

std::optional<double> MendTail(TProf& Section) {
    const std::vector<Tkoordi>& P = Section.Points;
    const size_t N = P.size();
    if (N < 4) return std::nullopt;
    // The two tails: the first points up to the first ahead of the zone, the last points from the last
    // ahead of it.
    const double From = 1 - TailZone;
    size_t A = 0, B = N - 1;
    while (A + 1 < N && P[A].x >= From) ++A;
    while (B > A && P[B].x >= From) --B;
    if (A == 0 || B == N - 1 || A >= B) return std::nullopt;
    TLine First, Second;
    for (size_t I = 0; I <= A; ++I) First.push_back({P[I].x, P[I].y});
    for (size_t I = B; I < N; ++I) Second.push_back({P[I].x, P[I].y});
    bg::model::multi_point<TPoint> Crossings;
    bg::intersection(First, Second, Crossings);
    // The crossing nearest the nose; a closed trailing edge, where the tails end at one point, is none.
    const bool Closed = P.front().x == P.back().x && P.front().y == P.back().y;
    std::optional<TPoint> At;
    for (const TPoint& X : Crossings) {
        if (!std::isfinite(X.x()) || !std::isfinite(X.y())) continue;
        if (Closed && X.x() == P.front().x && X.y() == P.front().y) continue;
        if (!At || X.x() < At->x()) At = X;
    }
    if (!At) return std::nullopt;
    // The segment of each tail that holds it, the one nearest the nose where it lies on a point.
    const auto Off = [&](size_t I, size_t J) {
        return polygons::Off(*At, TPoint(P[I].x, P[I].y), TPoint(P[J].x, P[J].y));
    };
    size_t OnFirst = 0, OnSecond = N - 1;
    for (size_t I = 0; I < A; ++I)
        if (Off(I, I + 1) <= Off(OnFirst, OnFirst + 1)) OnFirst = I;
    for (size_t J = N - 1; J > B; --J)
        if (Off(J - 1, J) <= Off(OnSecond - 1, OnSecond)) OnSecond = J;
    std::vector<Tkoordi> Mended{{At->x(), At->y(), 0}};
    Mended.insert(Mended.end(), P.begin() + static_cast<std::ptrdiff_t>(OnFirst + 1),
                  P.begin() + static_cast<std::ptrdiff_t>(OnSecond));
    Mended.push_back({At->x(), At->y(), 0});
    Section.Points = std::move(Mended);
    return std::max(0.0, 1 - At->x());
}

void RefuseCrossing(const std::vector<Tkoordi>& Outline, double Chord) {
    TPolygon Polygon;
    for (const Tkoordi& P : Outline) {
        const TPoint Q{P.x, P.y};
        if (Polygon.outer().empty() || !Same(Q, Polygon.outer().back())) Polygon.outer().push_back(Q);
    }
    if (Polygon.outer().size() > 1 && Same(Polygon.outer().front(), Polygon.outer().back()))
        Polygon.outer().pop_back();
    if (Polygon.outer().size() < 3) throw EProfileError(Tr("die Rippe hat weniger als drei Punkte"));
    bg::correct(Polygon);
    Refuse(Polygon, Chord);
}

std::vector<Tkoordi> CutSquareAt(const std::vector<Tkoordi>& Outline, double X) {
    // The outline's points in front of X, and where its edges cross X (Sutherland and Hodgman's clip by one
    // line, which keeps a polygon that crosses it twice one polygon).
    std::vector<Tkoordi> Kept;
    std::vector<char> Cut; // whether the point of Kept is where the outline crosses X
    const auto Keep = [&](const Tkoordi& P, bool AtCut) {
        if (!Kept.empty() && Kept.back().x == P.x && Kept.back().y == P.y) {
            Cut.back() = static_cast<char>(Cut.back() || AtCut); // a point on X met twice: once
            return;
        }
        Kept.push_back(P);
        Cut.push_back(AtCut);
    };
    const size_t N = Outline.size();
    for (size_t I = 0; I < N; ++I) {
        const Tkoordi& A = Outline[I];
        const Tkoordi& B = Outline[(I + 1) % N];
        const bool InA = A.x <= X, InB = B.x <= X;
        if (InA) Keep(A, false);
        if (InA != InB) Keep({X, A.y + (B.y - A.y) * ((X - A.x) / (B.x - A.x)), 0}, true);
    }
    while (Kept.size() > 1 && Kept.back().x == Kept.front().x && Kept.back().y == Kept.front().y) {
        Cut.front() = static_cast<char>(Cut.front() || Cut.back());
        Kept.pop_back();
        Cut.pop_back();
    }
    std::vector<size_t> Crossings;
    for (size_t I = 0; I < Kept.size(); ++I)
        if (Cut[I]) Crossings.push_back(I);
    if (Crossings.size() != 2 || Kept.size() < 3)
        throw EProfileError(Crossings.size() < 2 ? Tr("die Endleiste reicht über die ganze Rippe")
                                                 : Tr("die Rippe endet an der Endleiste in mehreren Stücken: "
                                                      "ein Ausschnitt liegt dort"));
    // From the upper of the two cut points on, so that the outline starts at its new trailing edge as it
    // started at the old one.
    const size_t Upper = Kept[Crossings[0]].y >= Kept[Crossings[1]].y ? Crossings[0] : Crossings[1];
    std::rotate(Kept.begin(), Kept.begin() + static_cast<std::ptrdiff_t>(Upper), Kept.end());
    return Kept;
}

std::vector<Tkoordi> Grown(const std::vector<Tkoordi>& Outline, double By, double Arc) {
    for (const Tkoordi& P : Outline)
        if (!(std::fabs(P.x) <= 10 * MaxLength && std::fabs(P.y) <= 10 * MaxLength))
            throw EProfileError(Tr("ein Punkt liegt jenseits dessen, was sich rechnen lässt"));
    if (!(By > 0 && By <= MaxLength))
        throw EProfileError(Tr("der Abstand muss über 0 und höchstens 100000 sein"));
    TPolygon Shape;
    for (const Tkoordi& P : Outline) bg::append(Shape.outer(), TPoint(P.x, P.y));
    bg::correct(Shape);
    const std::size_t Points = PointsPerCircle(By, Arc);
    namespace buffer = bg::strategy::buffer;
    TShape Out;
    bg::buffer(Shape, Out, TDistance(By, By / 1000), buffer::side_straight(), TJoinRound(Points),
               TEndRound(Points), buffer::point_circle(Points));
    if (Out.size() != 1 || !Out.front().inners().empty())
        throw EProfileError(Tr("der Umriss lässt sich nicht als ein Stück versetzen"));
    std::vector<Tkoordi> Result;
    for (const TPoint& P : Out.front().outer()) Result.push_back({P.x(), P.y(), 0});
    if (Result.size() > 1 && Result.front().x == Result.back().x && Result.front().y == Result.back().y)
        Result.pop_back();
    return Result;
}

std::vector<Tkoordi> CutLine(const TProf& Section, double Chord, const TSheeting& Sheeting,
                             const std::vector<TNotch>& Notches, double MinSegment) {
    try {
        return MakeCutLine(Section, Chord, Sheeting, Notches, MinSegment);
    } catch (const boost::geometry::exception& Error) {
        // Not to be reached with the ranges and the outline checked above; should it be, an error of the
        // rib, not an end.
        throw EProfileError(Say("die Schnittlinie ließ sich nicht rechnen ({})", Error.what()));
    }
}

} // namespace ribs
