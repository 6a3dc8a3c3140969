// The polygons of the rib module's geometry, on Boost.Geometry (header-only, so that the desktop and the
// page compute the same lines): its types, the round joins and ends of its buffers made with portable.h's
// sine and cosine (the same to the bit in every build), the bands along a surface, and the cleaning of a
// ring for machines. Shared by the cut lines and the details cut into a rib; not for the layers above.
#pragma once

#include "language.h"
#include "numbers.h"
#include "portable.h"
#include "profile_unit.h"

#include <boost/geometry.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace ribs::polygons {

namespace bg = boost::geometry;
using TPoint = bg::model::d2::point_xy<double>;
using TLine = bg::model::linestring<TPoint>;
using TPolygon = bg::model::polygon<TPoint, false>; // counter-clockwise, closed
using TShape = bg::model::multi_polygon<TPolygon>;

// Coordinates far beyond any rib (a million kilometres in millimetres) are no geometry to compute with.
constexpr double MaxCoordinate = 1e12;

inline TPoint At(const Tkoordi& P, double Chord) {
    const double X = P.x * Chord, Y = P.y * Chord;
    if (!(std::fabs(X) <= MaxCoordinate) || !(std::fabs(Y) <= MaxCoordinate))
        throw EProfileError(
            i18n::Tr("eine Koordinate der Schnittlinie liegt außerhalb des Bereichs, der sich "
                     "rechnen lässt"));
    return {X, Y};
}

inline bool Same(const TPoint& A, const TPoint& B) {
    return A.x() == B.x() && A.y() == B.y();
}

// Subject less Clip (a polygon or a shape).
template <typename TClip> TShape Difference(const TShape& Subject, const TClip& Clip) {
    TShape Out;
    bg::difference(Subject, Clip, Out);
    return Out;
}

// The pieces a shape is in: its polygons and the holes in them.
inline size_t Pieces(const TShape& Shape) {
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
inline std::size_t PointsPerCircle(double By, double Arc) {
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

inline TShape Band(const TLine& Line, double By, double Tolerance, double Arc) {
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
inline double Off(const TPoint& P, const TPoint& A, const TPoint& B) {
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
inline TLine Simplified(const TLine& Line, double Tolerance) {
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
inline bool Surface(const TShape& Shape, double X, bool Top, double& Y) {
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
inline std::vector<Tkoordi> Cleaned(const std::vector<TPoint>& Piece, double MinSegment) {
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
    // The closing segment, from the last point back to the first, and the first segment, which the main
    // pass never shortened: each merge at the first point moves it, which may shorten the other, until
    // neither is short.
    for (bool Merging = true; Merging;) {
        Merging = false;
        while (Out.size() > 3 && Length(Out.back(), Out.front()) < MinSegment) {
            const Tkoordi Point = Merged(Out[Out.size() - 2], Out.back(), Out.front(), Out[1]);
            Out.pop_back();
            Out.front() = Point;
            Merging = true;
        }
        while (Out.size() > 3 && Length(Out[0], Out[1]) < MinSegment) {
            Out[0] = Merged(Out.back(), Out[0], Out[1], Out[2]);
            Out.erase(Out.begin() + 1);
            Merging = true;
        }
    }
    return Out;
}

} // namespace ribs::polygons
