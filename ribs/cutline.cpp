#include "cutline.h"

#include "numbers.h"
#include "portable.h"
#include "section.h"

#include <boost/geometry.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>

namespace ribs {

namespace {

namespace bg = boost::geometry;
using TPoint = bg::model::d2::point_xy<double>;
using TLine = bg::model::linestring<TPoint>;
using TPolygon = bg::model::polygon<TPoint, false>; // counter-clockwise, closed
using TShape = bg::model::multi_polygon<TPolygon>;

// Coordinates far beyond any rib (a million kilometres in millimetres) are no geometry to compute with.
constexpr double MaxCoordinate = 1e12;

TPoint At(const Tkoordi& P, double Chord) {
    const double X = P.x * Chord, Y = P.y * Chord;
    if (!(std::fabs(X) <= MaxCoordinate) || !(std::fabs(Y) <= MaxCoordinate))
        throw EProfileError("eine Koordinate der Schnittlinie liegt außerhalb des Bereichs, der sich rechnen "
                            "lässt");
    return {X, Y};
}

bool Same(const TPoint& A, const TPoint& B) {
    return A.x() == B.x() && A.y() == B.y();
}

// Subject less Clip (a polygon or a shape).
template <typename TClip> TShape Difference(const TShape& Subject, const TClip& Clip) {
    TShape Out;
    bg::difference(Subject, Clip, Out);
    return Out;
}

// The pieces a shape is in: its polygons and the holes in them.
size_t Pieces(const TShape& Shape) {
    size_t N = 0;
    for (const TPolygon& P : Shape) N += 1 + P.inners().size();
    return N;
}

// The round join and the round end of a buffer, as Boost.Geometry's own make them (join_round,
// end_round), with the sine, the cosine and the angle of portable.h: Boost's own take them from the C
// library, which rounds them differently on the desktop and in WebAssembly now and then.
class TJoinRound {
public:
    explicit TJoinRound(std::size_t PointsPerCircle) : FPoints(PointsPerCircle) {}

    template <typename TPointIn, typename TDistance, typename TRange>
    bool apply(const TPointIn&, const TPointIn& Vertex, const TPointIn& Perp1, const TPointIn& Perp2,
               const TDistance& Distance, TRange& Out) const {
        if (Perp1.x() == Perp2.x() && Perp1.y() == Perp2.y()) return false;
        Out.push_back(Perp1);
        constexpr double TwoPi = 6.283185307179586;
        const double Angle1 = shape::Angle(Perp1.y() - Vertex.y(), Perp1.x() - Vertex.x());
        double Angle2 = shape::Angle(Perp2.y() - Vertex.y(), Perp2.x() - Vertex.x());
        while (Angle2 > Angle1) Angle2 -= TwoPi;
        const double Diff = Angle1 - Angle2;
        const std::size_t N = std::max(
            static_cast<std::size_t>(std::ceil(static_cast<double>(FPoints) * Diff / TwoPi)), std::size_t(1));
        const double Step = Diff / static_cast<double>(N), R = std::fabs(Distance);
        double A = Angle1 - Step;
        for (std::size_t I = 0; I + 1 < N; ++I, A -= Step) {
            double Sin = 0, Cos = 0;
            shape::SinCos(A, Sin, Cos);
            Out.push_back({Vertex.x() + R * Cos, Vertex.y() + R * Sin});
        }
        Out.push_back(Perp2);
        return true;
    }

    template <typename TNumber> static TNumber max_distance(const TNumber& Distance) { return Distance; }

private:
    std::size_t FPoints;
};

class TEndRound {
public:
    explicit TEndRound(std::size_t PointsPerCircle) : FPoints(PointsPerCircle < 4 ? 4 : PointsPerCircle) {}

    // The distance is the same on both sides here: a half circle about the end.
    template <typename TPointIn, typename TDistanceStrategy, typename TRange>
    void apply(const TPointIn& Penultimate, const TPointIn&, const TPointIn& Ultimate,
               const TPointIn& PerpRight, boost::geometry::strategy::buffer::buffer_side_selector,
               const TDistanceStrategy& Distance, TRange& Out) const {
        const double R =
            Distance.apply(Penultimate, Ultimate, boost::geometry::strategy::buffer::buffer_side_left);
        constexpr double TwoPi = 6.283185307179586, HalfPi = 1.5707963267948966;
        double A = shape::Angle(Penultimate.y() - Ultimate.y(), Penultimate.x() - Ultimate.x()) - HalfPi;
        const double Step = TwoPi / static_cast<double>(FPoints);
        for (std::size_t I = 0; I < FPoints / 2 + 1; ++I, A -= Step) {
            double Sin = 0, Cos = 0;
            shape::SinCos(A, Sin, Cos);
            Out.push_back({Ultimate.x() + R * Cos, Ultimate.y() + R * Sin});
        }
        if (FPoints % 2 == 1) Out.push_back(PerpRight);
    }

    template <typename TNumber> static TNumber max_distance(const TNumber& Distance) { return Distance; }
    static boost::geometry::strategy::buffer::piece_type get_piece_type() {
        return boost::geometry::strategy::buffer::buffered_round_end;
    }

private:
    std::size_t FPoints;
};

// The buffer's distance, By on both sides. Boost.Geometry simplifies the line before it buffers it, by a
// thousandth of the distance (1.5 µm at a sheeting of 1.5 mm): where two sheetings meet at a thin trailing
// edge, at a small angle, that moves their meeting point ten times as far. The line is simplified here
// already, within Tolerance, and no further.
class TDistance : public boost::geometry::strategy::buffer::distance_symmetric<double> {
public:
    TDistance(double By, double Tolerance) : distance_symmetric(By), FTolerance(Tolerance) {}
    double simplify_distance() const { return FTolerance; }

private:
    double FTolerance;
};

// The points within By of the open line Line (simplified within Tolerance): its band, round at its joins
// and ends, the round parts within Arc of their circles.
// The fewest points a circle of radius By needs so that its chords stay within Arc of it: By (1 - cos
// (pi / Points)) <= Arc, found by halving.
std::size_t PointsPerCircle(double By, double Arc) {
    const auto Within = [&](std::size_t N) {
        double Sin = 0, Cos = 0;
        shape::SinCos(std::numbers::pi / static_cast<double>(N), Sin, Cos);
        return By * (1 - Cos) <= Arc;
    };
    std::size_t Low = 8, High = 1'000'000;
    if (Within(Low)) High = Low;
    while (High - Low > 1) {
        const std::size_t Mid = Low + (High - Low) / 2;
        (Within(Mid) ? High : Low) = Mid;
    }
    return High;
}

TShape Band(const TLine& Line, double By, double Tolerance, double Arc) {
    if (By == 0 || Line.size() < 2) return {};
    // However fine the arc asked (none at all where no segment is too short), a circle of at most some
    // seven hundred points: a sheeting up to 100 mm keeps its thousandth of a millimetre.
    const std::size_t Points = PointsPerCircle(By, std::max(Arc, By * 1e-5));
    namespace buffer = bg::strategy::buffer;
    TShape Out;
    bg::buffer(Line, Out, TDistance(By, Tolerance), buffer::side_straight(), TJoinRound(Points),
               TEndRound(Points), buffer::point_circle(Points));
    return Out;
}

// The distance of P from the segment A-B.
double Off(const TPoint& P, const TPoint& A, const TPoint& B) {
    const double Dx = B.x() - A.x(), Dy = B.y() - A.y();
    const double Px = P.x() - A.x(), Py = P.y() - A.y();
    const double Squared = Dx * Dx + Dy * Dy;
    if (!(Squared > 0)) return shape::Length(Px, Py);
    const double T = std::clamp((Px * Dx + Py * Dy) / Squared, 0.0, 1.0);
    return shape::Length(Px - T * Dx, Py - T * Dy);
}

// Line with the points left out that lie within Tolerance of the segment between the points kept around
// them: the band's offset then costs time in proportion to the points kept, where a dense line (a hundred
// thousand points) makes the offset overlap itself a hundred times over every point. Greedy from the first
// point, each segment spanning at most 256 points, so the work is linear in the points given; the first and
// the last point are kept.
TLine Simplified(const TLine& Line, double Tolerance) {
    if (Line.size() < 3) return Line;
    constexpr size_t Span = 256;
    TLine Out{Line.front()};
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
bool Surface(const TShape& Shape, double X, bool Top, double& Y) {
    bool Found = false;
    const auto Ring = [&](const auto& R) {
        for (size_t I = 0; I + 1 < R.size(); ++I) {
            const TPoint A = R[I], B = R[I + 1];
            if ((A.x() < X && B.x() < X) || (A.x() > X && B.x() > X) || A.x() == B.x()) continue;
            const double At = A.y() + (X - A.x()) / (B.x() - A.x()) * (B.y() - A.y());
            if (!Found || (Top ? At > Y : At < Y)) Y = At;
            Found = true;
        }
    };
    for (const TPolygon& P : Shape) {
        Ring(P.outer());
        for (const auto& Inner : P.inners()) Ring(Inner);
    }
    return Found;
}

// Piece's points, no segment shorter than MinSegment: the offsets' results hold steps far shorter than any
// machine moves (where round joins meet straight sides, down to a millionth of the unit), which make a laser
// or a CNC controller stutter. The two ends of a short segment become one point: where the lines of the
// segments before and after it meet (the corner the short one cuts off, as where two sheetings meet), or
// their middle where those lines meet farther away (a short step along a smooth curve). Either lies within
// MinSegment of both ends, and nearer the true line than the segment was.
std::vector<Tkoordi> Cleaned(const std::vector<TPoint>& Piece, double MinSegment) {
    std::vector<Tkoordi> Out;
    Out.reserve(Piece.size());
    const auto Length = [](const Tkoordi& A, const Tkoordi& B) {
        return shape::Length(B.x - A.x, B.y - A.y);
    };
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
        const TPoint& P = Piece[I % N];
        return Tkoordi{P.x(), P.y(), 0};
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

void Refuse(const TPolygon& Outline, double Chord) {
    TFirstFault Fault;
    if (bg::is_valid(Outline, Fault, bg::default_strategy())) return;
    std::string Text = "der Umriss der Rippe überschneidet sich selbst";
    if (Fault.Placed) {
        Text += " bei ";
        AppendFixed(Text, Fault.Where.x() / Chord * 100, 1, ',');
        Text += " % der Tiefe";
    }
    throw EProfileError(Text + ": Beplankung, Ausschnitte und Schaumkern brauchen einen Umriss ohne "
                               "Überschneidung; die Profildatei an dieser Stelle prüfen");
}

std::vector<Tkoordi> MakeCutLine(const TProf& Section, double Chord, double Top, double Bottom,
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
    TPolygon Outline;
    for (const Tkoordi& P : Section.Points) {
        const TPoint Q = At(P, Chord);
        if (Outline.outer().empty() || !Same(Q, Outline.outer().back())) Outline.outer().push_back(Q);
    }
    if (Outline.outer().size() > 1 && Same(Outline.outer().front(), Outline.outer().back()))
        Outline.outer().pop_back();
    if (Outline.outer().size() < 3) throw EProfileError("die Rippe hat weniger als drei Punkte");
    bg::correct(Outline); // closed, counter-clockwise
    TShape Cut{Outline};
    if (Top > 0 || Bottom > 0) {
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
        const double FirstBy = S.FirstIsUpper ? Top : Bottom, SecondBy = S.FirstIsUpper ? Bottom : Top;
        // The surfaces within a fiftieth of the shortest segment: the cut line stays within that of the
        // true offset.
        // The round joins within a tenth of it (a thousandth of a millimetre, in either unit).
        const double Tolerance = MinSegment / 50, Arc = MinSegment / 10;
        Cut = Difference(Cut, Band(Simplified(First, Tolerance), FirstBy, Tolerance, Arc));
        Cut = Difference(Cut, Band(Simplified(Second, Tolerance), SecondBy, Tolerance, Arc));
        if (Cut.empty()) throw EProfileError("die Beplankung ist dicker als die Rippe");
        // A sheeting that pinches the rib off somewhere would leave it in pieces.
        if (Pieces(Cut) > 1)
            throw EProfileError("die Beplankung teilt die Rippe in " +
                                IntToStr(static_cast<int64_t>(Pieces(Cut))) + " Teile");
    }
    if (!Notches.empty() && Top == 0 && Bottom == 0) Refuse(Outline, Chord);
    for (size_t N = 0; N < Notches.size(); ++N) {
        const TNotch& Notch = Notches[N];
        const double X = Notch.FromNose ? Notch.At : Notch.At * Chord;
        double Y = 0;
        if (!Surface(Cut, X, Notch.Top, Y)) {
            std::string Text =
                "Ausschnitt " + IntToStr(static_cast<int64_t>(N + 1)) + " liegt neben der Rippe";
            if (!Cut.empty() && (Top > 0 || Bottom > 0)) {
                // Where the sheeting leaves the rib: a thin section keeps only part of its chord.
                bg::model::box<TPoint> Left;
                bg::envelope(Cut, Left);
                Text += " (innerhalb der Beplankung reicht sie von ";
                AppendFixed(Text, Left.min_corner().x() / Chord * 100, 1, ',');
                Text += " % bis ";
                AppendFixed(Text, Left.max_corner().x() / Chord * 100, 1, ',');
                Text += " % der Tiefe)";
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
            EProfileError Error("Ausschnitt " + IntToStr(static_cast<int64_t>(N + 1)) +
                                " ist breiter als die Rippe");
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
            EProfileError Error("Ausschnitt " + IntToStr(static_cast<int64_t>(N + 1)) +
                                (Cut.empty() ? std::string(" lässt nichts von der Rippe übrig")
                                             : " teilt die Rippe in " +
                                                   IntToStr(static_cast<int64_t>(Pieces(Cut))) + " Teile"));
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
        return ribs::Off(*At, TPoint(P[I].x, P[I].y), TPoint(P[J].x, P[J].y));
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
    if (Polygon.outer().size() < 3) throw EProfileError("die Rippe hat weniger als drei Punkte");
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
        throw EProfileError(Crossings.size() < 2 ? "die Endleiste reicht über die ganze Rippe"
                                                 : "die Rippe endet an der Endleiste in mehreren Stücken: "
                                                   "ein Ausschnitt liegt dort");
    // From the upper of the two cut points on, so that the outline starts at its new trailing edge as it
    // started at the old one.
    const size_t Upper = Kept[Crossings[0]].y >= Kept[Crossings[1]].y ? Crossings[0] : Crossings[1];
    std::rotate(Kept.begin(), Kept.begin() + static_cast<std::ptrdiff_t>(Upper), Kept.end());
    return Kept;
}

std::vector<Tkoordi> Grown(const std::vector<Tkoordi>& Outline, double By, double Arc) {
    for (const Tkoordi& P : Outline)
        if (!(std::fabs(P.x) <= 10 * MaxLength && std::fabs(P.y) <= 10 * MaxLength))
            throw EProfileError("ein Punkt liegt jenseits dessen, was sich rechnen lässt");
    if (!(By > 0 && By <= MaxLength))
        throw EProfileError("der Abstand muss über 0 und höchstens 100000 sein");
    TPolygon Shape;
    for (const Tkoordi& P : Outline) bg::append(Shape.outer(), TPoint(P.x, P.y));
    bg::correct(Shape);
    const std::size_t Points = PointsPerCircle(By, Arc);
    namespace buffer = bg::strategy::buffer;
    TShape Out;
    bg::buffer(Shape, Out, TDistance(By, By / 1000), buffer::side_straight(), TJoinRound(Points),
               TEndRound(Points), buffer::point_circle(Points));
    if (Out.size() != 1 || !Out.front().inners().empty())
        throw EProfileError("der Umriss lässt sich nicht als ein Stück versetzen");
    std::vector<Tkoordi> Result;
    for (const TPoint& P : Out.front().outer()) Result.push_back({P.x(), P.y(), 0});
    if (Result.size() > 1 && Result.front().x == Result.back().x && Result.front().y == Result.back().y)
        Result.pop_back();
    return Result;
}

std::vector<Tkoordi> CutLine(const TProf& Section, double Chord, double Top, double Bottom,
                             const std::vector<TNotch>& Notches, double MinSegment) {
    try {
        return MakeCutLine(Section, Chord, Top, Bottom, Notches, MinSegment);
    } catch (const boost::geometry::exception& Error) {
        // Not to be reached with the ranges and the outline checked above; should it be, an error of the
        // rib, not an end.
        throw EProfileError(std::string("die Schnittlinie ließ sich nicht rechnen (") + Error.what() + ")");
    }
}

} // namespace ribs
