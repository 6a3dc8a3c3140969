#include "board.h"

#include "language.h"
#include "numbers.h"
#include "polygons.h"
#include "portable.h"
#include "readouts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>

using i18n::Say;
using i18n::Tr;

namespace ribs {

using namespace polygons;
namespace bgi = boost::geometry::index;

namespace {

// Where the closed line Ring crosses the vertical line at X: the y of each crossing and the edge (from
// point Edge to the next) that crosses it. An edge holds its lower end's x and not its upper's, so that a
// crossing at a point is counted once.
struct TCrossing {
    double Y;
    size_t Edge;
};
std::vector<TCrossing> CrossingsAt(const std::vector<Tkoordi>& Ring, double X) {
    std::vector<TCrossing> Out;
    const size_t N = Ring.size();
    for (size_t I = 0; I < N; ++I) {
        const Tkoordi& A = Ring[I];
        const Tkoordi& B = Ring[(I + 1) % N];
        if ((A.x <= X && B.x > X) || (B.x <= X && A.x > X))
            Out.push_back({A.y + (X - A.x) / (B.x - A.x) * (B.y - A.y), I});
    }
    return Out;
}

// The lowest and the highest of Crossings; false where there are none.
bool Extremes(const std::vector<TCrossing>& Crossings, double& Low, double& High) {
    if (Crossings.empty()) return false;
    Low = INFINITY, High = -INFINITY;
    for (const TCrossing& K : Crossings) Low = std::min(Low, K.Y), High = std::max(High, K.Y);
    return true;
}

// The lowest and the highest crossing at X; false where the line does not cross there.
bool Between(const std::vector<Tkoordi>& Ring, double X, double& Low, double& High) {
    return Extremes(CrossingsAt(Ring, X), Low, High);
}

// The segments of a closed line in an R-tree: where it crosses a vertical line and how far a point lies from
// it, each in the logarithm of its points (a rib of a hundred thousand points asked a thousand times over).
// The answers are the plain loops' to the bit: the tree only picks the segments to compute.
class TRingIndex {
public:
    explicit TRingIndex(const std::vector<Tkoordi>& Ring) : FRing(Ring) {
        std::vector<TEntry> Boxes;
        Boxes.reserve(Ring.size());
        for (size_t I = 0; I < Ring.size(); ++I) {
            const Tkoordi& A = Ring[I];
            const Tkoordi& B = Ring[(I + 1) % Ring.size()];
            Boxes.push_back(
                {TBox({std::min(A.x, B.x), std::min(A.y, B.y)}, {std::max(A.x, B.x), std::max(A.y, B.y)}),
                 I});
        }
        FTree = TTree(Boxes.begin(), Boxes.end());
    }
    bool Between(double X, double& Low, double& High) const {
        std::vector<TEntry> Found;
        FTree.query(bgi::intersects(TBox({X, -Far}, {X, Far})), std::back_inserter(Found));
        std::vector<TCrossing> Crossings;
        for (const TEntry& E : Found) {
            const Tkoordi& A = FRing[E.second];
            const Tkoordi& B = FRing[(E.second + 1) % FRing.size()];
            if ((A.x <= X && B.x > X) || (B.x <= X && A.x > X))
                Crossings.push_back({A.y + (X - A.x) / (B.x - A.x) * (B.y - A.y), E.second});
        }
        return Extremes(Crossings, Low, High);
    }
    double Distance(double X, double Y) const {
        const TPoint P(X, Y);
        double Nearest = INFINITY;
        // The boxes nearest first: no segment in a box farther than the nearest segment found can be nearer.
        for (auto It = FTree.qbegin(bgi::nearest(P, static_cast<unsigned>(FTree.size()))); It != FTree.qend();
             ++It) {
            if (bg::distance(P, It->first) > Nearest) break;
            const Tkoordi& A = FRing[It->second];
            const Tkoordi& B = FRing[(It->second + 1) % FRing.size()];
            Nearest = std::min(Nearest, Off(P, TPoint(A.x, A.y), TPoint(B.x, B.y)));
        }
        return Nearest;
    }

private:
    using TBox = bg::model::box<TPoint>;
    using TEntry = std::pair<TBox, size_t>;
    using TTree = bgi::rtree<TEntry, bgi::rstar<16>>;
    static constexpr double Far = 1e300;
    const std::vector<Tkoordi>& FRing;
    TTree FTree;
};

TPolygon PolygonOf(const std::vector<Tkoordi>& Ring) {
    TPolygon Polygon;
    for (const Tkoordi& P : Ring) bg::append(Polygon.outer(), TPoint(P.x, P.y));
    bg::correct(Polygon);
    return Polygon;
}

// Ring's points, its closing point left out, no segment shorter than MinSegment.
std::vector<Tkoordi> RingOf(const TPolygon::ring_type& Ring, double MinSegment) {
    std::vector<TPoint> Points(Ring.begin(), Ring.end());
    if (Points.size() > 1 && Same(Points.front(), Points.back())) Points.pop_back();
    return Cleaned(Points, MinSegment);
}

std::string Number(double Value) {
    char Text[40];
    return std::string(Text, WriteShortest(Text, Value));
}

// The circle about (X, Y) of radius R as a closed line whose chords stay within Arc of it and are no
// shorter than MinSegment, counter-clockwise from its rightmost point.
std::vector<Tkoordi> Circle(double X, double Y, double R, double Arc, double MinSegment) {
    constexpr double TwoPi = 2 * std::numbers::pi;
    size_t N = PointsPerCircle(R, Arc);
    const double Longest = std::floor(TwoPi * R / MinSegment);
    if (Longest >= 8 && static_cast<double>(N) > Longest) N = static_cast<size_t>(Longest);
    std::vector<Tkoordi> Out;
    Out.reserve(N);
    for (size_t K = 0; K < N; ++K) {
        double Sin = 0, Cos = 0;
        shape::SinCos(TwoPi * static_cast<double>(K) / static_cast<double>(N), Sin, Cos);
        Out.push_back({X + R * Cos, Y + R * Sin, 0});
    }
    return Out;
}

// The stretches of the chord from From to To where holes may lie: less each notch with the web on both
// sides, within the rib's extent.
std::vector<std::pair<double, double>> FreeSpans(const std::vector<Tkoordi>& Shape,
                                                 const std::vector<TNotch>& Notches, const THoles& Holes,
                                                 double Chord) {
    double MinX = INFINITY, MaxX = -INFINITY;
    for (const Tkoordi& P : Shape) MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x);
    std::vector<std::pair<double, double>> Spans{
        {std::max(MinX, Holes.From * Chord), std::min(MaxX, Holes.To * Chord)}};
    for (const TNotch& Notch : Notches) {
        const double X = Notch.FromNose ? Notch.At : Notch.At * Chord;
        const double A = X - Notch.Width / 2 - Holes.Web, B = X + Notch.Width / 2 + Holes.Web;
        std::vector<std::pair<double, double>> Left;
        for (const auto& [From, To] : Spans) {
            if (A > From) Left.push_back({From, std::min(To, A)});
            if (B < To) Left.push_back({std::max(From, B), To});
        }
        Spans = std::move(Left);
    }
    std::erase_if(Spans, [](const auto& S) { return !(S.second > S.first); });
    return Spans;
}

} // namespace

std::vector<Tkoordi> NotchForStock(const std::vector<Tkoordi>& Shape, const TLeStock& Stock,
                                   double MinSegment) {
    double MinX = INFINITY;
    for (const Tkoordi& P : Shape) MinX = std::min(MinX, P.x);
    // The stock, and where the rib must reach above and below it: behind a square one, and halfway into
    // a diamond's notch.
    // A square stock sits in front of the rib cut back by its width, centred on the rib's middle there; a
    // diamond's rear corner in a V on the chord line, its middle at the nose.
    TPolygon Cut;
    double CheckX = 0, Half = 0, Middle = 0;
    const double Depth = Stock.Width / std::numbers::sqrt2, Height = Stock.Height / std::numbers::sqrt2;
    if (!Stock.Diamond) {
        CheckX = Stock.Width;
        Half = Stock.Height / 2;
    } else {
        // Halfway along the V, from where the rib begins to the corner.
        if (!(Depth > MinX)) return Shape; // the stock ends in front of the rib
        CheckX = std::max(MinX, 0.0) / 2 + Depth / 2;
        Half = Height * (1 - CheckX / Depth);
    }
    double Low = 0, High = 0;
    const bool Reaches = Between(Shape, CheckX, Low, High);
    if (!Stock.Diamond) Middle = Low / 2 + High / 2;
    if (!Reaches || !(High - Middle > Half) || !(Low - Middle < -Half)) {
        const auto Fixed = [](double Value) { return shape::ShownNumber(Value, 2); };
        throw EProfileError(Reaches ? Say("die Nasenleiste (\"le_stock\", {} × {}) ist höher als die Rippe "
                                          "{} hinter der Nase (dort "
                                          "{} hoch): eine flachere Nasenleiste oder weniger Beplankung",
                                          Number(Stock.Width), Number(Stock.Height), Fixed(CheckX),
                                          Fixed(High - Low))
                                    : Say("die Nasenleiste (\"le_stock\", {} × {}) ist höher als die Rippe "
                                          "{} hinter der Nase: eine "
                                          "flachere Nasenleiste oder weniger Beplankung",
                                          Number(Stock.Width), Number(Stock.Height), Fixed(CheckX)));
    }
    if (!Stock.Diamond) {
        const double Bottom = Middle - Half, Top = Middle + Half, Front = MinX - 1;
        Cut.outer() = {
            {Front, Bottom}, {Stock.Width, Bottom}, {Stock.Width, Top}, {Front, Top}, {Front, Bottom}};
    } else {
        Cut.outer() = {{-Depth, 0}, {0, -Height}, {Depth, 0}, {0, Height}, {-Depth, 0}};
    }
    TShape Rib{PolygonOf(Shape)}, Left;
    bg::difference(Rib, Cut, Left);
    if (Left.size() != 1 || !Left.front().inners().empty())
        throw EProfileError(Tr("der Ausschnitt für die Nasenleiste (\"le_stock\") teilt die Rippe"));
    std::vector<TPoint> Ring(Left.front().outer().begin(), Left.front().outer().end());
    if (Ring.size() > 1 && Same(Ring.front(), Ring.back())) Ring.pop_back();
    // From the trailing edge's upper corner, as the cut line starts.
    const auto First = std::max_element(Ring.begin(), Ring.end(), [](const TPoint& A, const TPoint& B) {
        return A.x() != B.x() ? A.x() < B.x() : A.y() < B.y();
    });
    std::rotate(Ring.begin(), First, Ring.end());
    return Cleaned(Ring, MinSegment);
}

THoleCut CutHoles(const std::vector<Tkoordi>& Shape, const std::vector<TNotch>& Notches, const THoles& Holes,
                  double Chord, double MinSegment) {
    THoleCut Out;
    // Holes under half a millimetre (fifty of the shortest segment) are no holes anyone cuts.
    const double Smallest = std::max(Holes.MinSize, 50 * MinSegment), Arc = MinSegment / 10;
    size_t Steps = 0;
    const auto Step = [&] {
        if (++Steps > MaxHoleSteps)
            throw EProfileError(Say("die Erleichterungslöcher brauchten mehr als {} Schritte: ein größeres "
                                    "\"min_size\" in [holes]",
                                    MaxHoleSteps));
    };
    const auto Keep = [&](std::vector<Tkoordi> Hole, double Across) {
        if (Across < Holes.MinSize || Across < Smallest)
            ++Out.LeftOut;
        else
            Out.Holes.push_back(std::move(Hole));
    };
    const std::vector<std::pair<double, double>> Spans = FreeSpans(Shape, Notches, Holes, Chord);
    if (!Holes.Fitted) {
        // The largest circle at X about the middle of the rib there, Web from the cut line.
        const TRingIndex Index(Shape);
        const auto Room = [&](double X, double& Y) {
            double Low = 0, High = 0;
            if (!Index.Between(X, Low, High)) return -std::numeric_limits<double>::infinity();
            Y = Low / 2 + High / 2;
            return Index.Distance(X, Y) - Holes.Web;
        };
        for (const auto& [From, To] : Spans) {
            double Left = From;
            while (To - Left >= Smallest) {
                Step();
                // The circle that touches Left: where its radius, X - Left, is all the room there is.
                double Low = Left, High = To, Y = 0;
                for (int I = 0; I < 60; ++I) {
                    const double Mid = Low / 2 + High / 2;
                    (Mid - Left <= Room(Mid, Y) ? Low : High) = Mid;
                }
                double X = Low, R = X - Left;
                if (X + R > To) {
                    // The last of the span: in the middle of what is left.
                    X = Left / 2 + To / 2;
                    R = std::min((To - Left) / 2, Room(X, Y));
                    if (R > 0) Keep(Circle(X, Y, R, Arc, MinSegment), 2 * R);
                    break;
                }
                Room(X, Y);
                if (R > 0) Keep(Circle(X, Y, R, Arc, MinSegment), 2 * R);
                Left = X + std::max(R, Smallest / 2) + Holes.Web;
            }
        }
        return Out;
    }
    // Fitted: the rib's inside less the web, in each span, split into pieces no longer than they are deep,
    // their corners rounded by a quarter of their smaller side.
    // Round joins with portable.h's sine and cosine, so that the desktop and the page cut the same holes; the
    // rib's line within a fiftieth of the shortest segment, as the cut lines take the surfaces.
    namespace buffer = bg::strategy::buffer;
    TPolygon Rib;
    bg::simplify(PolygonOf(Shape), Rib, MinSegment / 50);
    TShape Inside;
    bg::model::box<TPoint> All;
    bg::envelope(Rib, All);
    // A web as wide as half the rib's height or length leaves no inside: no hole, and none of the
    // offset's work (its round joins, one about every point, all meeting each other).
    const double Room =
        std::min(All.max_corner().x() - All.min_corner().x(), All.max_corner().y() - All.min_corner().y()) /
        2;
    if (!(Holes.Web > 0)) {
        Inside = {Rib};
    } else if (Holes.Web + MinSegment < Room) {
        const size_t Points = PointsPerCircle(Holes.Web, Arc);
        // The web and a shortest segment more: the round joins' chords and the cleaning of short segments
        // come nearer the cut line by less than that.
        bg::buffer(Rib, Inside, buffer::distance_symmetric<double>(-(Holes.Web + MinSegment)),
                   buffer::side_straight(), TJoinRound(Points), TEndRound(Points),
                   buffer::point_circle(Points));
    }
    const double Bottom = All.min_corner().y() - 1, Top = All.max_corner().y() + 1;
    const auto Rounded = [&](const TPolygon& Piece) {
        bg::model::box<TPoint> Box;
        bg::envelope(Piece, Box);
        const double Across = std::min(Box.max_corner().x() - Box.min_corner().x(),
                                       Box.max_corner().y() - Box.min_corner().y());
        if (!(Across >= Smallest)) {
            ++Out.LeftOut;
            return;
        }
        const double Corner = Across / 4;
        const size_t Points = PointsPerCircle(Corner, Arc);
        TShape In, Back;
        bg::buffer(Piece, In, buffer::distance_symmetric<double>(-Corner), buffer::side_straight(),
                   TJoinRound(Points), TEndRound(Points), buffer::point_circle(Points));
        bg::buffer(In, Back, buffer::distance_symmetric<double>(Corner), buffer::side_straight(),
                   TJoinRound(Points), TEndRound(Points), buffer::point_circle(Points));
        // Measured again once rounded: the rounding takes from the corners of a slanted piece.
        for (const TPolygon& P : Back) {
            bg::model::box<TPoint> Round;
            bg::envelope(P, Round);
            Keep(RingOf(P.outer(), MinSegment), std::min(Round.max_corner().x() - Round.min_corner().x(),
                                                         Round.max_corner().y() - Round.min_corner().y()));
        }
    };
    for (const auto& [From, To] : Spans) {
        TShape Span;
        const bg::model::box<TPoint> Box({From, Bottom}, {To, Top});
        bg::intersection(Inside, Box, Span);
        for (const TPolygon& Piece : Span) {
            Step();
            bg::model::box<TPoint> Extent;
            bg::envelope(Piece, Extent);
            const double Left = Extent.min_corner().x(), Length = Extent.max_corner().x() - Left;
            const double Depth = Extent.max_corner().y() - Extent.min_corner().y();
            if (!(Depth >= Smallest)) {
                ++Out.LeftOut;
                continue;
            }
            const double Parts = std::ceil(Length / Depth);
            if (Parts > static_cast<double>(MaxHoleSteps)) Steps = MaxHoleSteps;
            Step();
            const auto Count = static_cast<size_t>(Parts);
            for (size_t K = 0; K < Count; ++K) {
                Step();
                const double A = Left + Length * static_cast<double>(K) / Parts + (K > 0 ? Holes.Web / 2 : 0);
                const double B =
                    Left + Length * static_cast<double>(K + 1) / Parts - (K + 1 < Count ? Holes.Web / 2 : 0);
                if (!(B > A)) continue;
                TShape Part;
                bg::intersection(Piece, bg::model::box<TPoint>({A, Bottom}, {B, Top}), Part);
                for (const TPolygon& P : Part) Rounded(P);
            }
        }
    }
    return Out;
}

bool LowestBetween(const std::vector<Tkoordi>& Outline, double Left, double Right, double& Y) {
    double Low = 0, High = 0;
    if (!Between(Outline, Left, Low, High)) return false;
    Y = Low;
    if (!Between(Outline, Right, Low, High)) return false;
    Y = std::min(Y, Low);
    // The points between on the lower side: below every other crossing at their x.
    const TRingIndex Index(Outline);
    for (const Tkoordi& P : Outline)
        if (P.x > Left && P.x < Right && Index.Between(P.x, Low, High) && P.y <= Low) Y = std::min(Y, P.y);
    return true;
}

TTabbed AddTabs(const std::vector<Tkoordi>& Outline, const std::vector<TTab>& Tabs, double Board) {
    TTabbed Out;
    Out.Outline = Outline;
    for (size_t T = 0; T < Tabs.size(); ++T) {
        const TTab& Tab = Tabs[T];
        std::vector<Tkoordi>& Ring = Out.Outline;
        const size_t N = Ring.size();
        const auto Lowest = [&](double X) {
            const std::vector<TCrossing> C = CrossingsAt(Ring, X);
            return *std::min_element(C.begin(), C.end(),
                                     [](const TCrossing& A, const TCrossing& B) { return A.Y < B.Y; });
        };
        if (CrossingsAt(Ring, Tab.Left).empty() || CrossingsAt(Ring, Tab.Right).empty())
            throw EProfileError(Say("Fuß {} (\"tabs\") reicht über die Rippe hinaus", T + 1));
        const TCrossing L = Lowest(Tab.Left), R = Lowest(Tab.Right);
        // The lower side between them, one way round or the other, must run from left to right within the
        // tab: a notch or the end of the rib there would be filled.
        const auto Run = [&](size_t From, size_t To, bool Rising) {
            std::vector<Tkoordi> Between;
            for (size_t I = (From + 1) % N;; I = (I + 1) % N) {
                Between.push_back(Ring[I]);
                if (I == To || Between.size() > N) break;
            }
            if (From == To) Between.clear();
            double X = Rising ? Tab.Left : Tab.Right;
            for (const Tkoordi& P : Between) {
                if (!(P.x >= Tab.Left && P.x <= Tab.Right)) return false;
                // Strictly onward: a notch's side would stand straight up.
                if (Rising ? !(P.x > X) : !(P.x < X)) return false;
                X = P.x;
            }
            return true;
        };
        std::vector<Tkoordi> Next;
        std::vector<Tkoordi> Cut;
        const auto Keep = [](std::vector<Tkoordi>& Line, const Tkoordi& P) {
            if (Line.empty() || Line.back().x != P.x || Line.back().y != P.y) Line.push_back(P);
        };
        const Tkoordi TopLeft{Tab.Left, L.Y, 0}, TopRight{Tab.Right, R.Y, 0};
        const Tkoordi FootLeft{Tab.Left, Board, 0}, FootRight{Tab.Right, Board, 0};
        if (Run(L.Edge, R.Edge, true)) {
            // Counter-clockwise: the lower side runs from left to right. The points from after the right
            // crossing round to the left one, then the tab.
            for (size_t I = (R.Edge + 1) % N;; I = (I + 1) % N) {
                Keep(Next, Ring[I]);
                if (I == L.Edge) break;
            }
            for (const Tkoordi& P : {TopLeft, FootLeft, FootRight, TopRight}) Keep(Next, P);
            Keep(Cut, TopLeft);
            if (L.Edge != R.Edge)
                for (size_t I = (L.Edge + 1) % N;; I = (I + 1) % N) {
                    Keep(Cut, Ring[I]);
                    if (I == R.Edge) break;
                }
            Keep(Cut, TopRight);
        } else if (Run(R.Edge, L.Edge, false)) {
            for (size_t I = (L.Edge + 1) % N;; I = (I + 1) % N) {
                Keep(Next, Ring[I]);
                if (I == R.Edge) break;
            }
            for (const Tkoordi& P : {TopRight, FootRight, FootLeft, TopLeft}) Keep(Next, P);
            Keep(Cut, TopLeft);
            std::vector<Tkoordi> Back;
            if (L.Edge != R.Edge)
                for (size_t I = (R.Edge + 1) % N;; I = (I + 1) % N) {
                    Back.push_back(Ring[I]);
                    if (I == L.Edge) break;
                }
            for (auto P = Back.rbegin(); P != Back.rend(); ++P) Keep(Cut, *P);
            Keep(Cut, TopRight);
        } else {
            throw EProfileError(
                Say("Fuß {} (\"tabs\") trifft einen Ausschnitt oder das Ende der Rippe", T + 1));
        }
        while (Next.size() > 1 && Next.front().x == Next.back().x && Next.front().y == Next.back().y)
            Next.pop_back();
        double Shortest = INFINITY;
        for (const Tkoordi& P : Cut) Shortest = std::min(Shortest, P.y - Board);
        Ring = std::move(Next);
        Out.Cuts.push_back(std::move(Cut));
        Out.Lengths.push_back(Shortest);
    }
    return Out;
}

} // namespace ribs
