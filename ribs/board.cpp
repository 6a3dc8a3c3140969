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

// Whether the closed line Ring (its closing point repeated) holds a circle of radius R: somewhere inside it a
// point R or more from every segment. Found as the pole of inaccessibility is (Mapbox's polylabel): squares
// searched best first by how far from the line a point within them could be, given up once none could be R
// away, or once they are a thousandth of R small or twenty thousand were searched (a circle so little
// short of R, or so hard to find, is taken as short: a hole left out rather than one too small).
bool HoldsCircle(const TPolygon::ring_type& Ring, double R) {
    const size_t N = Ring.size();
    if (N < 4 || !(R > 0)) return false;
    double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    for (const TPoint& P : Ring)
        MinX = std::min(MinX, P.x()), MaxX = std::max(MaxX, P.x()), MinY = std::min(MinY, P.y()),
        MaxY = std::max(MaxY, P.y());
    if (!(std::min(MaxX - MinX, MaxY - MinY) >= 2 * R)) return false;
    // How far (X, Y) lies from the line, less than 0 outside it.
    const auto Room = [&](double X, double Y) {
        bool In = false;
        double Nearest = INFINITY;
        for (size_t I = 0; I + 1 < N; ++I) {
            const TPoint& A = Ring[I];
            const TPoint& B = Ring[I + 1];
            if ((A.y() > Y) != (B.y() > Y) && X < (B.x() - A.x()) * (Y - A.y()) / (B.y() - A.y()) + A.x())
                In = !In;
            Nearest = std::min(Nearest, Off(TPoint(X, Y), A, B));
        }
        return In ? Nearest : -Nearest;
    };
    struct TCell {
        double X, Y, Half, Room, Most;
    };
    const auto Cell = [&](double X, double Y, double Half) {
        const double D = Room(X, Y);
        return TCell{X, Y, Half, D, D + Half * std::numbers::sqrt2};
    };
    const auto Less = [](const TCell& A, const TCell& B) { return A.Most < B.Most; };
    std::vector<TCell> Heap;
    const double Size = std::min(MaxX - MinX, MaxY - MinY);
    for (double X = MinX; X < MaxX; X += Size)
        for (double Y = MinY; Y < MaxY; Y += Size) {
            Heap.push_back(Cell(X + Size / 2, Y + Size / 2, Size / 2));
            std::push_heap(Heap.begin(), Heap.end(), Less);
        }
    for (size_t Cells = 0; !Heap.empty() && Cells < 20000; ++Cells) {
        std::pop_heap(Heap.begin(), Heap.end(), Less);
        const TCell C = Heap.back();
        Heap.pop_back();
        if (C.Room >= R) return true;
        if (C.Most < R) return false; // the best left cannot hold it
        if (C.Half < R / 1000) continue;
        const double H = C.Half / 2;
        for (const auto& [Dx, Dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            Heap.push_back(Cell(C.X + Dx * H, C.Y + Dy * H, H));
            std::push_heap(Heap.begin(), Heap.end(), Less);
        }
    }
    return false;
}

} // namespace

std::vector<Tkoordi> NotchForStock(const std::vector<Tkoordi>& Shape, const TLeStock& Stock,
                                   double MinSegment, TStockFit* Fit) {
    double MinX = INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    for (const Tkoordi& P : Shape)
        MinX = std::min(MinX, P.x), MinY = std::min(MinY, P.y), MaxY = std::max(MaxY, P.y);
    // The notch is taken from the rib as an area: its line may not cross itself (nor does it, where sheeting
    // or spars were taken from it).
    double MaxX = -INFINITY;
    for (const Tkoordi& P : Shape) MaxX = std::max(MaxX, P.x);
    RefuseCrossing(Shape, MaxX);
    const auto Fixed = [](double Value) { return shape::ShownNumber(Value, 2); };
    // Finer than the shortest segment no machine cuts, and a cut through the nose's point is no notch.
    if (!(Stock.Width >= MinSegment && Stock.Height >= MinSegment))
        throw EProfileError(
            Say("die Nasenleiste (\"le_stock\", {} × {}) ist kleiner als {}: so fein schneidet "
                "keine Maschine",
                Number(Stock.Width), Number(Stock.Height), Number(MinSegment)));
    // Wood thinner than a millimetre over or under the stock breaks off: a sliver, not a lip.
    const double Thinnest = ThinnestLip * MinSegment;
    TStockFit Fitted;
    TPolygon Cut;
    if (!Stock.Diamond) {
        // A square stock sits in front of the rib cut back by its width, centred on the rib's middle there.
        double Low = 0, High = 0;
        if (!Between(Shape, Stock.Width, Low, High))
            throw EProfileError(Say("die Nasenleiste (\"le_stock\", {} × {}) ist höher als die Rippe "
                                    "{} hinter der Nase: eine "
                                    "flachere Nasenleiste oder weniger Beplankung",
                                    Number(Stock.Width), Number(Stock.Height), Fixed(Stock.Width)));
        const double Middle = Low / 2 + High / 2, Half = Stock.Height / 2;
        double Bottom = Middle - Half, Top = Middle + Half;
        const double Front = MinX - 1;
        // Taller than the rib at its back face, or with only a sliver over and under it: the rib ends
        // square there, the stock standing out to be carved to the section once sheeted.
        if (!(High - Top >= Thinnest && Bottom - Low >= Thinnest)) {
            Fitted.Square = true;
            Fitted.Above = Top - High;
            Fitted.Below = Low - Bottom;
            Bottom = MinY - 1;
            Top = MaxY + 1;
        }
        Cut.outer() = {
            {Front, Bottom}, {Stock.Width, Bottom}, {Stock.Width, Top}, {Front, Top}, {Front, Bottom}};
    } else {
        // Square stock turned 45 degrees: its rear corner in a V of 90 degrees on the chord line, half its
        // diagonal behind the nose, its middle at the nose. A stock of two sides is no square.
        if (Stock.Width != Stock.Height)
            throw EProfileError(Say("die Nasenleiste als Raute (\"le_stock\", {} × {}) ist eine über Eck "
                                    "gestellte Vierkantleiste: \"width\" und \"height\" gleich groß",
                                    Number(Stock.Width), Number(Stock.Height)));
        const double Depth = Stock.Width / std::numbers::sqrt2;
        // The V must reach into the rib, its corner where the rib is more than a sliver high across the
        // chord.
        double Low = 0, High = 0;
        if (!(Depth > MinX) || !Between(Shape, Depth, Low, High) ||
            !(High > 0 && Low < 0 && High - Low >= Thinnest))
            throw EProfileError(
                Say("die Nasenleiste als Raute (\"le_stock\", {} × {}) sitzt nicht in der Rippe "
                    "(ihre hintere Kante {} hinter der Nase, die Rippe dort über die Sehne keine {} "
                    "hoch): eine größere Nasenleiste oder weniger Beplankung",
                    Number(Stock.Width), Number(Stock.Height), Fixed(Depth), Fixed(Thinnest)));
        Cut.outer() = {{-Depth, 0}, {0, -Depth}, {Depth, 0}, {0, Depth}, {-Depth, 0}};
    }
    if (Fit) *Fit = Fitted;
    TShape Rib{PolygonOf(Shape)}, Left;
    bg::difference(Rib, Cut, Left);
    if (Left.size() != 1 || !Left.front().inners().empty())
        throw EProfileError(Tr("der Ausschnitt für die Nasenleiste (\"le_stock\") teilt die Rippe"));
    // What is left lies within the rib: none of the notch's corners, which lie outside it.
    for (const TPoint& P : Left.front().outer())
        if (!(P.x() >= MinX && P.x() <= MaxX && P.y() >= MinY && P.y() <= MaxY))
            throw EProfileError(
                Tr("der Ausschnitt für die Nasenleiste (\"le_stock\") ließ sich nicht rechnen"));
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
    // Whether a hole holds a circle of the smallest size, as a round hole is judged.
    const auto Holds = [&](const TPolygon& Hole) { return HoldsCircle(Hole.outer(), Smallest / 2); };
    // Whether a hole as drawn (its short segments cleaned away) is no longer than deep.
    const auto Short = [](const std::vector<Tkoordi>& Hole) {
        double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
        for (const Tkoordi& P : Hole)
            MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x), MinY = std::min(MinY, P.y),
            MaxY = std::max(MaxY, P.y);
        return MaxX - MinX <= MaxY - MinY;
    };
    // Part rounded: its corners by a quarter of its smaller side; nothing where it is smaller across than a
    // hole may be.
    const auto Rounded = [&](const TPolygon& Part) {
        bg::model::box<TPoint> Box;
        bg::envelope(Part, Box);
        const double Across = std::min(Box.max_corner().x() - Box.min_corner().x(),
                                       Box.max_corner().y() - Box.min_corner().y());
        TShape Back;
        if (!(Across >= Smallest)) return Back;
        const double Corner = Across / 4;
        const size_t Points = PointsPerCircle(Corner, Arc);
        TShape In;
        bg::buffer(Part, In, buffer::distance_symmetric<double>(-Corner), buffer::side_straight(),
                   TJoinRound(Points), TEndRound(Points), buffer::point_circle(Points));
        bg::buffer(In, Back, buffer::distance_symmetric<double>(Corner), buffer::side_straight(),
                   TJoinRound(Points), TEndRound(Points), buffer::point_circle(Points));
        return Back;
    };
    // The holes of Piece between A and B, rounded, into Made (those too small counted in Small): true where
    // every one is no longer than deep.
    const auto Within = [&](const TPolygon& Piece, double A, double B,
                            std::vector<std::vector<Tkoordi>>& Made, size_t& Small) {
        TShape Part;
        bg::intersection(Piece, bg::model::box<TPoint>({A, Bottom}, {B, Top}), Part);
        bool Fits = true;
        for (const TPolygon& P : Part) {
            const TShape Back = Rounded(P);
            if (Back.empty()) ++Small;
            for (const TPolygon& H : Back) {
                if (!Holds(H)) {
                    ++Small;
                    continue;
                }
                Made.push_back(RingOf(H.outer(), MinSegment));
                Fits = Fits && Short(Made.back());
            }
        }
        return Fits;
    };
    // How deep Piece is between A and B.
    const auto DepthOf = [&](const TPolygon& Piece, double A, double B) {
        TShape Part;
        bg::intersection(Piece, bg::model::box<TPoint>({A, Bottom}, {B, Top}), Part);
        if (Part.empty()) return 0.0;
        bg::model::box<TPoint> Box;
        bg::envelope(Part, Box);
        return Box.max_corner().y() - Box.min_corner().y();
    };
    const auto Add = [&](std::vector<std::vector<Tkoordi>>& Made) {
        for (std::vector<Tkoordi>& H : Made) Out.Holes.push_back(std::move(H));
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
            const double Right = Extent.max_corner().x();
            const double Depth = Extent.max_corner().y() - Extent.min_corner().y();
            if (!(Depth >= Smallest)) {
                ++Out.LeftOut;
                continue;
            }
            // Split evenly by the piece's depth; where the pieces so split come out longer than deep (a
            // rib that thins), or none holds a hole though the piece does, laid out anew from the front.
            const double Parts = std::ceil(Length / Depth);
            if (Parts > static_cast<double>(MaxHoleSteps)) Steps = MaxHoleSteps;
            Step();
            const auto Count = static_cast<size_t>(Parts);
            std::vector<std::vector<Tkoordi>> Even;
            size_t Small = 0;
            bool Fits = true;
            for (size_t K = 0; K < Count; ++K) {
                Step();
                const double A = Left + Length * static_cast<double>(K) / Parts + (K > 0 ? Holes.Web / 2 : 0);
                const double B =
                    Left + Length * static_cast<double>(K + 1) / Parts - (K + 1 < Count ? Holes.Web / 2 : 0);
                if (!(B > A)) continue;
                Fits = Within(Piece, A, B, Even, Small) && Fits;
            }
            if (Fits && (!Even.empty() || !Holds(Piece))) {
                Add(Even);
                Out.LeftOut += Small;
                continue;
            }
            // From the front: each hole as long as it may be and no longer than deep, the web between.
            const size_t Before = Out.Holes.size();
            double A = Left;
            while (Right - A >= Smallest) {
                Step();
                const auto Deep = [&](double B) { return B - A <= DepthOf(Piece, A, B); };
                double Low = A + Smallest, High = Right;
                if (!Deep(Low)) {
                    A += Smallest / 4;
                    continue;
                }
                if (Deep(High)) {
                    Low = High;
                } else {
                    for (int I = 0; I < 12; ++I) {
                        const double Mid = Low / 2 + High / 2;
                        (Deep(Mid) ? Low : High) = Mid;
                    }
                }
                // Rounded, a little shorter until it is no longer than deep.
                double B = Low;
                bool Made = false;
                for (int Try = 0; Try < 12 && B - A >= Smallest; ++Try) {
                    Step();
                    std::vector<std::vector<Tkoordi>> Cut;
                    size_t Ignored = 0;
                    if (Within(Piece, A, B, Cut, Ignored) && !Cut.empty()) {
                        Add(Cut);
                        Made = true;
                        break;
                    }
                    B = A + (B - A) * 0.9;
                }
                A = Made ? B + Holes.Web : A + Smallest / 4;
            }
            if (Out.Holes.size() == Before) ++Out.LeftOut;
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
