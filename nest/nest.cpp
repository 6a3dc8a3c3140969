#include "nest.h"

#include "cutline.h"
#include "drawing.h"
#include "errors.h"
#include "language.h"
#include "portable.h"

#include <boost/geometry.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

using i18n::Say;
using i18n::Tr;

namespace nest {

namespace {

namespace bg = boost::geometry;
using TPoint = bg::model::d2::point_xy<double>;
using TPolygon = bg::model::polygon<TPoint, false>; // counter-clockwise, closed

constexpr double Infinite = std::numeric_limits<double>::infinity();

struct TBox {
    double MinX = Infinite, MinY = Infinite, MaxX = -Infinite, MaxY = -Infinite;
    void Add(const TXY& P) {
        MinX = std::min(MinX, P.X);
        MinY = std::min(MinY, P.Y);
        MaxX = std::max(MaxX, P.X);
        MaxY = std::max(MaxY, P.Y);
    }
    void Add(const TBox& B) {
        MinX = std::min(MinX, B.MinX);
        MinY = std::min(MinY, B.MinY);
        MaxX = std::max(MaxX, B.MaxX);
        MaxY = std::max(MaxY, B.MaxY);
    }
    double Width() const { return MaxX - MinX; }
    double Height() const { return MaxY - MinY; }
    // Whether the two boxes come within Gap of each other.
    bool Near(const TBox& B, double Gap) const {
        return !(B.MinX > MaxX + Gap || B.MaxX < MinX - Gap || B.MinY > MaxY + Gap || B.MaxY < MinY - Gap);
    }
};

TBox BoxOf(const TRing& Ring) {
    TBox B;
    for (const TXY& P : Ring) B.Add(P);
    return B;
}

// Pose Outer after Inner: a point goes through Inner first.
TPose After(const TPose& Outer, const TPose& Inner) {
    TPose P;
    P.XX = Outer.XX * Inner.XX + Outer.XY * Inner.YX;
    P.XY = Outer.XX * Inner.XY + Outer.XY * Inner.YY;
    P.YX = Outer.YX * Inner.XX + Outer.YY * Inner.YX;
    P.YY = Outer.YX * Inner.XY + Outer.YY * Inner.YY;
    const TXY T = Apply(Outer, {Inner.X, Inner.Y});
    P.X = T.X;
    P.Y = T.Y;
    return P;
}

// The eight turns, by quarter turns counter-clockwise, the last four turned over (y mirrored first).
TPose Turn(int Quarter, bool Over) {
    static constexpr std::array<std::array<int, 4>, 4> Turns{
        {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}}};
    const auto& M = Turns[static_cast<size_t>(Quarter)];
    TPose P{M[0], M[1], M[2], M[3], 0, 0};
    if (Over) {
        P.XY = -P.XY;
        P.YY = -P.YY;
    }
    return P;
}

// The turns the grain allows a part whose grain runs along x in its frame.
std::vector<TPose> Turns(TGrain Grain) {
    std::vector<TPose> Out;
    for (bool Over : {false, true})
        for (int Q = 0; Q < 4; ++Q)
            if (Grain == TGrain::None || (Grain == TGrain::Length) == (Q % 2 == 0))
                Out.push_back(Turn(Q, Over));
    return Out;
}

bool Allowed(const TPose& P, TGrain Grain) {
    for (const TPose& T : Turns(Grain))
        if (T.XX == P.XX && T.XY == P.XY && T.YX == P.YX && T.YY == P.YY) return true;
    return false;
}

TRing Moved(const TRing& Ring, const TPose& Pose) {
    TRing Out;
    Out.reserve(Ring.size());
    for (const TXY& P : Ring) Out.push_back(Apply(Pose, P));
    return Out;
}

TPolygon PolygonOf(const TPart& Part, const TPose& Pose) {
    TPolygon Out;
    for (const TXY& P : Part.Outline) {
        const TXY Q = Apply(Pose, P);
        bg::append(Out.outer(), TPoint(Q.X, Q.Y));
    }
    Out.inners().resize(Part.Holes.size());
    for (size_t H = 0; H < Part.Holes.size(); ++H)
        for (const TXY& P : Part.Holes[H]) {
            const TXY Q = Apply(Pose, P);
            bg::append(Out.inners()[H], TPoint(Q.X, Q.Y));
        }
    bg::correct(Out);
    return Out;
}

// Areas and lengths summed in doubles in the ring's order, the same in every build (Boost's perimeter sums
// in long double, which WebAssembly computes otherwise).
double RingArea(const bg::model::ring<TPoint, false>& R) {
    double Sum = 0;
    for (size_t I = 0; I + 1 < R.size(); ++I) Sum += R[I].x() * R[I + 1].y() - R[I + 1].x() * R[I].y();
    return Sum / 2;
}
double RingLength(const bg::model::ring<TPoint, false>& R) {
    double Sum = 0;
    for (size_t I = 0; I + 1 < R.size(); ++I)
        Sum += shape::Length(R[I + 1].x() - R[I].x(), R[I + 1].y() - R[I].y());
    return Sum;
}
double PolygonArea(const TPolygon& P) {
    double A = RingArea(P.outer());
    for (const auto& H : P.inners()) A += RingArea(H);
    return A;
}
double PolygonPerimeter(const TPolygon& P) {
    double L = RingLength(P.outer());
    for (const auto& H : P.inners()) L += RingLength(H);
    return L;
}

// What a piece takes of the sheet's wood where it is grown by the gap, as segments and points binned along
// one axis, for the slides: a slide along -x looks up by y, along -y by x.
struct TSegment {
    TXY A, B;
};

// Items binned over a rectangle of (V, U): rows along V, columns along U; what lies outside goes into the
// rows and columns at the edges.
class TGrid {
public:
    void Reset(double LowV, double HighV, size_t Rows, double LowU, double HighU, size_t Columns) {
        FLowV = LowV;
        FLowU = LowU;
        FStepV = (HighV - LowV) / static_cast<double>(Rows);
        FStepU = (HighU - LowU) / static_cast<double>(Columns);
        if (!(FStepV > 0)) FStepV = 1;
        if (!(FStepU > 0)) FStepU = 1;
        FRows = Rows;
        FColumns = Columns;
        FCells.assign(Rows * Columns, {});
    }
    size_t Row(double V) const { return Index(V, FLowV, FStepV, FRows); }
    size_t Column(double U) const { return Index(U, FLowU, FStepU, FColumns); }
    size_t Rows() const { return FRows; }
    // The highest U of a column (the last one's reaches on without end).
    double High(size_t Column) const {
        return Column + 1 == FColumns ? Infinite : FLowU + static_cast<double>(Column + 1) * FStepU;
    }
    void Add(double LowV, double HighV, double LowU, double HighU, uint32_t Item) {
        for (size_t R = Row(LowV), LastR = Row(HighV); R <= LastR; ++R)
            for (size_t C = Column(LowU), LastC = Column(HighU); C <= LastC; ++C)
                FCells[R * FColumns + C].push_back(Item);
    }
    const std::vector<uint32_t>& Cell(size_t R, size_t C) const { return FCells[R * FColumns + C]; }

private:
    static size_t Index(double Value, double Low, double Step, size_t Count) {
        const double I = std::floor((Value - Low) / Step);
        if (!(I > 0)) return 0;
        return std::min(static_cast<size_t>(I), Count - 1);
    }
    double FLowV = 0, FLowU = 0, FStepV = 1, FStepU = 1;
    size_t FRows = 1, FColumns = 1;
    std::vector<std::vector<uint32_t>> FCells;
};

// Coordinates seen along a slide's axis: U the one the slide decreases, V the other.
inline double U(const TXY& P, int Axis) {
    return Axis == 0 ? P.X : P.Y;
}
inline double V(const TXY& P, int Axis) {
    return Axis == 0 ? P.Y : P.X;
}

// A set of segments and points, binned for the slides along -x (rows by y, columns by x) and along -y
// (rows by x, columns by y).
class TField {
public:
    TField(const TBox& Range, size_t Rows, size_t Columns) {
        for (TGrid* G : {&FSegments[0], &FPointGrid[0]})
            G->Reset(Range.MinY, Range.MaxY, Rows, Range.MinX, Range.MaxX, Columns);
        for (TGrid* G : {&FSegments[1], &FPointGrid[1]})
            G->Reset(Range.MinX, Range.MaxX, Rows, Range.MinY, Range.MaxY, Columns);
    }
    void Add(const TRing& Ring) {
        for (size_t I = 0; I < Ring.size(); ++I) {
            const TXY A = Ring[I], B = Ring[(I + 1) % Ring.size()];
            const auto S = static_cast<uint32_t>(FSegmentList.size());
            FSegmentList.push_back({A, B});
            const double LowX = std::min(A.X, B.X), HighX = std::max(A.X, B.X);
            const double LowY = std::min(A.Y, B.Y), HighY = std::max(A.Y, B.Y);
            FSegments[0].Add(LowY, HighY, LowX, HighX, S);
            FSegments[1].Add(LowX, HighX, LowY, HighY, S);
            const auto P = static_cast<uint32_t>(FPoints.size());
            FPoints.push_back(A);
            FPointGrid[0].Add(A.Y, A.Y, A.X, A.X, P);
            FPointGrid[1].Add(A.X, A.X, A.Y, A.Y, P);
            FBox.Add(A);
        }
    }
    const TBox& Box() const { return FBox; }
    const std::vector<TSegment>& Segments() const { return FSegmentList; }
    const std::vector<TXY>& Points() const { return FPoints; }
    const TGrid& SegmentGrid(int Axis) const { return FSegments[Axis]; }
    const TGrid& PointGrid(int Axis) const { return FPointGrid[Axis]; }

private:
    TBox FBox;
    std::vector<TSegment> FSegmentList;
    std::vector<TXY> FPoints;
    std::array<TGrid, 2> FSegments, FPointGrid;
};

// How far Point (moving along -U) goes before it meets Segment; Infinite where it does not.
inline double Hit(const TXY& Point, const TSegment& S, int Axis, double Tolerance) {
    const double Va = V(S.A, Axis), Vb = V(S.B, Axis), Vp = V(Point, Axis);
    if (Va == Vb || Vp < std::min(Va, Vb) || Vp > std::max(Va, Vb)) return Infinite;
    const double Ua = U(S.A, Axis), Ub = U(S.B, Axis);
    const double At = Ua + (Vp - Va) / (Vb - Va) * (Ub - Ua);
    const double D = U(Point, Axis) - At;
    return D >= -Tolerance ? std::max(D, 0.0) : Infinite;
}

// A piece in one turn, at the origin: its members' poses, their polygons, and its outlines (binned for the
// slides).
struct TMember {
    size_t Part = 0;
    int Copy = 0;
    TPose Pose;
};

struct TTurned {
    std::vector<TMember> Members;
    std::vector<TRing> Outlines; // the members' outlines, placed
    TBox Box;                    // of the outlines
    std::optional<TField> Own;   // the outlines' segments and points
};

TTurned MakeTurned(const std::vector<TPart>& Parts, const std::vector<TMember>& Members, const TPose& Turn) {
    TTurned T;
    for (const TMember& M : Members) {
        T.Members.push_back({M.Part, M.Copy, After(Turn, M.Pose)});
        T.Outlines.push_back(Moved(Parts[M.Part].Outline, T.Members.back().Pose));
        T.Box.Add(BoxOf(T.Outlines.back()));
    }
    T.Own.emplace(T.Box, 64, 1);
    for (const TRing& R : T.Outlines) T.Own->Add(R);
    return T;
}

TTurned Translated(const TTurned& T, double Dx, double Dy) {
    TTurned Out;
    for (const TMember& M : T.Members) {
        TMember N = M;
        N.Pose.X += Dx;
        N.Pose.Y += Dy;
        Out.Members.push_back(N);
    }
    return Out;
}

// How far the piece Moving at (Px, Py) slides along -U (Axis 0: -x, 1: -y) until one of its outlines
// meets one of Field's segments, or its box reaches Limit along U.
double Slide(const TTurned& Moving, double Px, double Py, const TField& Field, int Axis, double Limit,
             double Tolerance) {
    const double Pu = Axis == 0 ? Px : Py, Pv = Axis == 0 ? Py : Px;
    double Best = std::max(0.0, Pu + (Axis == 0 ? Moving.Box.MinX : Moving.Box.MinY) - Limit);
    const TField& Own = *Moving.Own;
    // Its points onto the field's segments, each looked for from its own column back as far as it may go.
    const TGrid& Segments = Field.SegmentGrid(Axis);
    for (const TXY& Local : Own.Points()) {
        const TXY P{Local.X + Px, Local.Y + Py};
        const size_t Row = Segments.Row(V(P, Axis));
        for (size_t C = Segments.Column(U(P, Axis)) + 1; C-- > 0;) {
            if (Segments.High(C) < U(P, Axis) - Best - Tolerance) break;
            for (const uint32_t S : Segments.Cell(Row, C))
                Best = std::min(Best, Hit(P, Field.Segments()[S], Axis, Tolerance));
        }
    }
    // The field's points onto its segments, seen from the piece (moving along +U): those across its width,
    // from its far end back as far as it may go.
    const double Low = Pv + (Axis == 0 ? Moving.Box.MinY : Moving.Box.MinX),
                 High = Pv + (Axis == 0 ? Moving.Box.MaxY : Moving.Box.MaxX);
    const double Near = Pu + (Axis == 0 ? Moving.Box.MinX : Moving.Box.MinY),
                 Far = Pu + (Axis == 0 ? Moving.Box.MaxX : Moving.Box.MaxY);
    const TGrid& Points = Field.PointGrid(Axis);
    const TGrid& OwnSegments = Own.SegmentGrid(Axis);
    for (size_t R = Points.Row(Low), Last = Points.Row(High); R <= Last; ++R)
        for (size_t C = Points.Column(Far) + 1; C-- > 0;) {
            if (Points.High(C) < Near - Best - Tolerance) break;
            for (const uint32_t K : Points.Cell(R, C)) {
                const TXY W = Field.Points()[K];
                if (V(W, Axis) < Low || V(W, Axis) > High || U(W, Axis) > Far) continue;
                // Mirrored along U, the field's point moves along -U onto the piece.
                const TXY Local{W.X - Px, W.Y - Py};
                const TXY Mirror = Axis == 0 ? TXY{-Local.X, Local.Y} : TXY{Local.X, -Local.Y};
                for (const uint32_t S : OwnSegments.Cell(OwnSegments.Row(V(Local, Axis)), 0)) {
                    const TSegment& Seg = Own.Segments()[S];
                    const TSegment M = Axis == 0 ? TSegment{{-Seg.A.X, Seg.A.Y}, {-Seg.B.X, Seg.B.Y}}
                                                 : TSegment{{Seg.A.X, -Seg.A.Y}, {Seg.B.X, -Seg.B.Y}};
                    Best = std::min(Best, Hit(Mirror, M, Axis, Tolerance));
                }
            }
        }
    return Best;
}

// A sheet being filled: its pieces' polygons for the exact check, and their outlines grown by the gap for
// the slides.
struct TBoard {
    std::vector<TPolygon> Polygons;
    std::vector<TBox> Boxes;
    std::vector<std::pair<size_t, TPose>> Holders; // the members with holes: part and pose
    std::optional<TField> Grown;
    std::vector<TPlaced> Placed;
    double Area = 0;
    std::vector<std::pair<double, double>> Failed; // the boxes of pieces that found no place here
};

struct TContext {
    const std::vector<TPart>& Parts;
    const TSheet& Sheet;
    std::vector<TRing> GrownOutlines; // each part's outline grown by the clearance
    double Clearance = 0, Tolerance = 0;
};

// Whether the piece's members, at their poses, keep the gap to everything on Board (Boost.Geometry's
// exact distances).
bool Clear(const TContext& C, const TBoard& Board, const std::vector<TMember>& Members,
           std::vector<TPolygon>* Made = nullptr, std::vector<TBox>* Boxes = nullptr) {
    std::vector<TPolygon> Own;
    std::vector<TBox> OwnBoxes;
    for (const TMember& M : Members) {
        Own.push_back(PolygonOf(C.Parts[M.Part], M.Pose));
        OwnBoxes.push_back(BoxOf(Moved(C.Parts[M.Part].Outline, M.Pose)));
        const TBox& B = OwnBoxes.back();
        if (B.MinX < C.Sheet.Gap || B.MinY < C.Sheet.Gap || B.MaxX > C.Sheet.Length - C.Sheet.Gap ||
            B.MaxY > C.Sheet.Width - C.Sheet.Gap)
            return false;
        for (size_t I = 0; I < Board.Polygons.size(); ++I) {
            if (!B.Near(Board.Boxes[I], C.Sheet.Gap)) continue;
            if (bg::intersects(Own.back(), Board.Polygons[I]) ||
                bg::distance(Own.back(), Board.Polygons[I]) < C.Sheet.Gap)
                return false;
        }
        for (size_t I = 0; I + 1 < Own.size(); ++I)
            if (OwnBoxes[I].Near(B, C.Sheet.Gap) &&
                (bg::intersects(Own[I], Own.back()) || bg::distance(Own[I], Own.back()) < C.Sheet.Gap))
                return false;
    }
    if (Made) *Made = std::move(Own);
    if (Boxes) *Boxes = std::move(OwnBoxes);
    return true;
}

void Put(const TContext& C, TBoard& Board, size_t SheetIndex, const std::vector<TMember>& Members,
         std::vector<TPolygon> Polygons, std::vector<TBox> Boxes, bool InHole) {
    for (size_t I = 0; I < Members.size(); ++I) {
        const TMember& M = Members[I];
        Board.Placed.push_back({M.Part, M.Copy, SheetIndex, M.Pose});
        Board.Area += PolygonArea(Polygons[I]);
        Board.Polygons.push_back(std::move(Polygons[I]));
        Board.Boxes.push_back(Boxes[I]);
        if (!C.Parts[M.Part].Holes.empty()) Board.Holders.push_back({M.Part, M.Pose});
        // A piece in a hole lies within its holder's grown outline already.
        if (!InHole) Board.Grown->Add(Moved(C.GrownOutlines[M.Part], M.Pose));
    }
}

// The piece into a hole of a part on Board, where one takes it with the gap: the first of a few places
// across each hole, in order.
bool IntoHole(const TContext& C, TBoard& Board, size_t SheetIndex, const std::vector<TTurned>& Turned) {
    const double G = C.Sheet.Gap;
    for (size_t H = 0; H < Board.Holders.size(); ++H) {
        const auto [Part, Pose] = Board.Holders[H];
        for (const TRing& Hole : C.Parts[Part].Holes) {
            const TBox In = BoxOf(Moved(Hole, Pose));
            for (const TTurned& T : Turned) {
                const double FreeX = In.Width() - 2 * G - T.Box.Width(),
                             FreeY = In.Height() - 2 * G - T.Box.Height();
                if (!(FreeX > 0 && FreeY > 0)) continue;
                constexpr int Steps = 4;
                for (int J = 0; J <= Steps; ++J)
                    for (int I = 0; I <= Steps; ++I) {
                        const double X = In.MinX + G + FreeX * I / Steps - T.Box.MinX;
                        const double Y = In.MinY + G + FreeY * J / Steps - T.Box.MinY;
                        const TTurned At = Translated(T, X, Y);
                        std::vector<TPolygon> Polygons;
                        std::vector<TBox> Boxes;
                        if (Clear(C, Board, At.Members, &Polygons, &Boxes)) {
                            Put(C, Board, SheetIndex, At.Members, std::move(Polygons), std::move(Boxes),
                                true);
                            return true;
                        }
                    }
            }
        }
    }
    return false;
}

// The piece at the lowest place along the sheet that a slide from beyond its end reaches, else false.
bool OntoBoard(const TContext& C, TBoard& Board, size_t SheetIndex, const std::vector<TTurned>& Turned) {
    const double G = C.Sheet.Gap, Edge = G + C.Tolerance;
    struct TCandidate {
        double X, Y;
        size_t Turn;
        double Px, Py;
    };
    std::vector<TCandidate> Candidates;
    const TField& Field = *Board.Grown;
    for (size_t K = 0; K < Turned.size(); ++K) {
        const TTurned& T = Turned[K];
        const double H = T.Box.Height();
        if (T.Box.Width() > C.Sheet.Length - 2 * Edge || H > C.Sheet.Width - 2 * Edge) continue;
        // Where its bottom may start: on the sheet's edge, under its top, over and under each piece.
        std::vector<double> Starts{Edge, C.Sheet.Width - Edge - H};
        if (!Field.Points().empty()) {
            for (const TBox& B : Board.Boxes) {
                Starts.push_back(B.MaxY + C.Clearance);
                Starts.push_back(B.MinY - C.Clearance - H);
            }
        }
        std::sort(Starts.begin(), Starts.end());
        Starts.erase(std::unique(Starts.begin(), Starts.end()), Starts.end());
        const double From =
            (Field.Points().empty() ? Edge : std::max(Field.Box().MaxX, Edge)) + 1 + C.Tolerance;
        for (const double Bottom : Starts) {
            if (Bottom < Edge || Bottom > C.Sheet.Width - Edge - H) continue;
            double Px = From - T.Box.MinX, Py = Bottom - T.Box.MinY;
            for (int Step = 0; Step < 200; ++Step) {
                // A slide that ends at the sheet's edge puts the piece on it, to the bit.
                const double Left = Slide(T, Px, Py, Field, 0, Edge, C.Tolerance);
                Px = Px - Left + T.Box.MinX <= Edge ? Edge - T.Box.MinX : Px - Left;
                const double Down = Slide(T, Px, Py, Field, 1, Edge, C.Tolerance);
                Py = Py - Down + T.Box.MinY <= Edge ? Edge - T.Box.MinY : Py - Down;
                if (Left <= C.Tolerance && Down <= C.Tolerance) break;
            }
            if (Px + T.Box.MaxX > C.Sheet.Length - Edge) continue;
            Candidates.push_back({Px + T.Box.MinX, Py + T.Box.MinY, K, Px, Py});
        }
    }
    // The lowest along the sheet, then across it, then the first turn (a turned piece's place rounds
    // otherwise than an unturned one's: places within the tolerance count as one), places alike in all three
    // in the order they were found: a sort that left their order to the standard library would take one
    // place in the converter and another, a rounding away, in the page.
    for (TCandidate& Candidate : Candidates) {
        Candidate.X = std::floor(Candidate.X / C.Tolerance);
        Candidate.Y = std::floor(Candidate.Y / C.Tolerance);
    }
    std::stable_sort(Candidates.begin(), Candidates.end(), [](const TCandidate& A, const TCandidate& B) {
        if (A.X != B.X) return A.X < B.X;
        if (A.Y != B.Y) return A.Y < B.Y;
        return A.Turn < B.Turn;
    });
    for (const TCandidate& Candidate : Candidates) {
        const TTurned At = Translated(Turned[Candidate.Turn], Candidate.Px, Candidate.Py);
        std::vector<TPolygon> Polygons;
        std::vector<TBox> Boxes;
        if (Clear(C, Board, At.Members, &Polygons, &Boxes)) {
            Put(C, Board, SheetIndex, At.Members, std::move(Polygons), std::move(Boxes), false);
            return true;
        }
    }
    return false;
}

TBox SheetRange(const TSheet& Sheet) {
    const double Margin = Sheet.Gap * 2 + 1;
    return {-Margin, -Margin, Sheet.Length + Margin, Sheet.Width + Margin};
}

// The pieces: a part alone, or with two copies the part and its copy side by side as one, the copy turned
// as packs the two the closest (the least box), over it or behind it.
struct TPiece {
    std::vector<TMember> Members;
    double Area = 0;
    TBox Box; // in the piece's frame
};

TPiece PairOf(const TContext& C, size_t Part) {
    const TPart& P = C.Parts[Part];
    const TBox Own = BoxOf(P.Outline);
    // Its field: the part grown, binned over its own box.
    TBox Range = BoxOf(C.GrownOutlines[Part]);
    Range.MinX -= 1;
    Range.MinY -= 1;
    Range.MaxX += 1;
    Range.MaxY += 1;
    TField Grown(Range, 64, 1);
    Grown.Add(C.GrownOutlines[Part]);
    std::optional<TPiece> Best;
    double BestArea = Infinite;
    const std::vector<TPose> Along = Turns(TGrain::Length);
    for (size_t K = 0; K < Along.size(); ++K) {
        const TTurned Copy = MakeTurned(C.Parts, {{Part, 1, {}}}, Along[K]);
        for (int Axis = 1; Axis >= 0; --Axis) {
            // Over it (Axis 1), or behind it along the grain (Axis 0), then slid onto it.
            double Px = Axis == 1 ? Own.MinX - Copy.Box.MinX : Grown.Box().MaxX + 1 - Copy.Box.MinX;
            double Py = Axis == 1 ? Grown.Box().MaxY + 1 - Copy.Box.MinY : Own.MinY - Copy.Box.MinY;
            Axis == 0 ? Px -= Slide(Copy, Px, Py, Grown, 0, -Infinite, C.Tolerance)
                      : Py -= Slide(Copy, Px, Py, Grown, 1, -Infinite, C.Tolerance);
            TPiece Piece;
            Piece.Members = {{Part, 0, {}}, Translated(Copy, Px, Py).Members.front()};
            Piece.Box = Own;
            Piece.Box.Add(BoxOf(Moved(P.Outline, Piece.Members[1].Pose)));
            // The pair must keep the gap (to the bit: a slide may end a rounding short).
            const TPolygon A = PolygonOf(P, Piece.Members[0].Pose), B = PolygonOf(P, Piece.Members[1].Pose);
            if (bg::intersects(A, B) || bg::distance(A, B) < C.Sheet.Gap) continue;
            // It must fit the sheet in some turn the grain allows.
            bool Fits = false;
            for (const TPose& T : Turns(C.Sheet.Grain)) {
                const TBox Turned =
                    BoxOf(Moved({{Piece.Box.MinX, Piece.Box.MinY}, {Piece.Box.MaxX, Piece.Box.MaxY}}, T));
                Fits = Fits || (Turned.Width() <= C.Sheet.Length - 2 * C.Sheet.Gap - 2 * C.Tolerance &&
                                Turned.Height() <= C.Sheet.Width - 2 * C.Sheet.Gap - 2 * C.Tolerance);
            }
            const double BoxArea = Piece.Box.Width() * Piece.Box.Height();
            if (Fits && BoxArea < BestArea) {
                BestArea = BoxArea;
                Best = Piece;
            }
        }
    }
    if (!Best)
        throw EProfileError(
            Say("{} passt einzeln auf die Platte, doch nicht zweifach nebeneinander", P.Name));
    Best->Area = 2 * Area(P);
    return *Best;
}

// A part that fits no sheet, refused by name: how much too long and too wide it is in the turn that
// misses the least.
void RefuseTooLarge(const TContext& C, const TPart& Part) {
    const double Length = C.Sheet.Length - 2 * C.Sheet.Gap, Width = C.Sheet.Width - 2 * C.Sheet.Gap;
    double BestLong = Infinite, BestWide = Infinite;
    for (const TPose& T : Turns(C.Sheet.Grain)) {
        const TBox B = BoxOf(Moved(Part.Outline, T));
        // The slides keep a hair (the tolerance) from the edges.
        if (B.Width() <= Length - 2 * C.Tolerance && B.Height() <= Width - 2 * C.Tolerance) return;
        // Too long along the part's own x (a rib's chord), too wide across it.
        const bool Along = T.XX != 0;
        const double AlongX = std::max(0.0, B.Width() - Length), AlongY = std::max(0.0, B.Height() - Width);
        double Long = Along ? AlongX : AlongY, Wide = Along ? AlongY : AlongX;
        if (Long == 0 && Wide == 0) Long = 1e-3;
        if (Long + Wide < BestLong + BestWide) {
            BestLong = Long;
            BestWide = Wide;
        }
    }
    const TUnit Unit = C.Sheet.Unit;
    const std::string Sheet =
        Say("{} × {}, {} Abstand", drawing::ChordText(C.Sheet.Width, Unit),
            drawing::ChordText(C.Sheet.Length, Unit), drawing::ChordText(C.Sheet.Gap, Unit));
    // The excess rounded up at the labels' three decimals, so that it never reads as 0.
    const auto Excess = [&](double By) { return drawing::ChordText(std::ceil(By * 1000) / 1000, Unit); };
    if (BestWide == 0)
        throw EProfileError(Say("{} ist {} zu lang für die Platte ({})", Part.Name, Excess(BestLong), Sheet));
    if (BestLong == 0)
        throw EProfileError(
            Say("{} ist {} zu breit für die Platte ({})", Part.Name, Excess(BestWide), Sheet));
    throw EProfileError(Say("{} ist {} zu lang und {} zu breit für die Platte ({})", Part.Name,
                            Excess(BestLong), Excess(BestWide), Sheet));
}

size_t PointsOf(const TPart& Part) {
    size_t N = Part.Outline.size();
    for (const TRing& H : Part.Holes) N += H.size();
    return N;
}

// One order's placement.
TLayout Place(const TContext& C, const std::vector<TPiece>& Pieces, const std::vector<size_t>& Order) {
    std::vector<TBoard> Boards;
    const std::vector<TPose> Allowed = Turns(C.Sheet.Grain);
    for (const size_t I : Order) {
        const TPiece& Piece = Pieces[I];
        std::vector<TTurned> Turned;
        for (const TPose& T : Allowed) Turned.push_back(MakeTurned(C.Parts, Piece.Members, T));
        bool Done = false;
        for (size_t S = 0; S < Boards.size() + 1 && !Done; ++S) {
            if (S == Boards.size()) {
                Boards.emplace_back();
                Boards.back().Grown.emplace(SheetRange(C.Sheet), 64, 32);
            }
            TBoard& Board = Boards[S];
            // A piece no smaller every way than one that found no place here finds none either.
            bool Hopeless = false;
            for (const auto& [W, H] : Board.Failed)
                Hopeless = Hopeless || (Piece.Box.Width() >= W && Piece.Box.Height() >= H);
            if (Hopeless) continue;
            Done = IntoHole(C, Board, S, Turned) || OntoBoard(C, Board, S, Turned);
            if (!Done) Board.Failed.push_back({Piece.Box.Width(), Piece.Box.Height()});
        }
        if (!Done) {
            // Not even an empty sheet took it (the slides' tolerance at a part that fits to the hair).
            const TPart& Part = C.Parts[Piece.Members.front().Part];
            throw EProfileError(Say("{} findet auf einer leeren Platte keinen Platz", Part.Name));
        }
    }
    TLayout Layout;
    Layout.Sheets = Boards.size();
    const double SheetArea = C.Sheet.Width * C.Sheet.Length;
    for (const TBoard& Board : Boards) {
        Layout.Placed.insert(Layout.Placed.end(), Board.Placed.begin(), Board.Placed.end());
        Layout.Cover.push_back(Board.Area / SheetArea);
    }
    return Layout;
}

// Whether A is the better layout: fewer sheets, then the first sheets covered more.
bool Better(const TLayout& A, const TLayout& B) {
    if (A.Sheets != B.Sheets) return A.Sheets < B.Sheets;
    return A.Cover > B.Cover;
}

constexpr double Orders = 3;

} // namespace

double Area(const TPart& Part) {
    return PolygonArea(PolygonOf(Part, {}));
}

double Perimeter(const TPart& Part) {
    return PolygonPerimeter(PolygonOf(Part, {}));
}

TCutLines KerfLines(const TPart& Part, double Kerf) {
    TCutLines Out;
    if (!(Kerf > 0)) {
        Out.Outline = Part.Outline;
        Out.Holes = Part.Holes;
        return Out;
    }
    const double By = Kerf / 2, Arc = Kerf / 100;
    // Every corner of the line given lies within half the kerf of the line cut where the part turns outward
    // there, within half the kerf over the sine of half the angle outside it where it turns inward (the cut's
    // two sides meet over the corner), and a little for the round joins' chords; one farther away lies in a
    // notch the offset has filled.
    const auto Follows = [&](const TRing& Given, const TRing& Cut) {
        bg::model::linestring<TPoint> Line;
        for (const TXY& A : Cut) bg::append(Line, TPoint(A.X, A.Y));
        bg::append(Line, TPoint(Cut.front().X, Cut.front().Y));
        double Turning = 0; // twice the signed area: counter-clockwise over 0
        for (size_t I = 0; I < Given.size(); ++I) {
            const TXY& A = Given[I];
            const TXY& B = Given[(I + 1) % Given.size()];
            Turning += A.X * B.Y - B.X * A.Y;
        }
        const size_t N = Given.size();
        for (size_t I = 0; I < N; ++I) {
            const TXY& A = Given[(I + N - 1) % N];
            const TXY& B = Given[I];
            const TXY& C = Given[(I + 1) % N];
            const double Ux = A.X - B.X, Uy = A.Y - B.Y, Vx = C.X - B.X, Vy = C.Y - B.Y;
            const double Cross = (B.X - A.X) * (C.Y - B.Y) - (B.Y - A.Y) * (C.X - B.X);
            double Reach = By;
            if ((Cross > 0) != (Turning > 0) && Cross != 0) {
                const double Cos = (Ux * Vx + Uy * Vy) / (shape::Length(Ux, Uy) * shape::Length(Vx, Vy));
                const double HalfSine = std::sqrt(std::max(0.0, (1 - Cos) / 2));
                Reach = HalfSine > 0 ? By / HalfSine : Infinite;
            }
            if (bg::distance(TPoint(B.X, B.Y), Line) > Reach * 1.002 + 2 * Arc) return false;
        }
        return true;
    };
    std::vector<Tkoordi> Outline;
    for (const TXY& A : Part.Outline) Outline.push_back({A.X, A.Y, 0});
    for (const Tkoordi& A : ribs::Grown(Outline, By, Arc)) Out.Outline.push_back({A.x, A.y});
    if (!Follows(Part.Outline, Out.Outline))
        throw EProfileError(Say("{}: ein Ausschnitt ist schmaler als die Schnittfuge, der Laser könnte ihn "
                                "nicht schneiden",
                                Part.Name));
    for (const TRing& Hole : Part.Holes) {
        // The hole shrunk: the points of the hole's inside at least half the kerf from its edge.
        TPolygon Inside;
        for (const TXY& A : Hole) bg::append(Inside.outer(), TPoint(A.X, A.Y));
        bg::correct(Inside);
        bg::model::multi_polygon<TPolygon> Shrunk;
        namespace buffer = bg::strategy::buffer;
        const size_t Points =
            std::max<size_t>(16, static_cast<size_t>(std::ceil(3.2 / std::sqrt(2 * Arc / By))));
        bg::buffer(Inside, Shrunk, buffer::distance_symmetric<double>(-By), buffer::side_straight(),
                   buffer::join_miter(), buffer::end_flat(), buffer::point_circle(Points));
        if (Shrunk.size() != 1 || !Shrunk.front().inners().empty())
            throw EProfileError(
                Say("{}: ein Loch ist schmaler als die Schnittfuge, der Laser könnte es nicht "
                    "schneiden",
                    Part.Name));
        TRing Ring;
        for (const TPoint& A : Shrunk.front().outer()) Ring.push_back({A.x(), A.y()});
        if (Ring.size() > 1) Ring.pop_back();
        Out.Holes.push_back(std::move(Ring));
    }
    return Out;
}

void CheckSheet(const TSheet& Sheet) {
    if (!(Sheet.Width > 0 && Sheet.Length > 0 && Sheet.Width <= ribs::MaxLength &&
          Sheet.Length <= ribs::MaxLength))
        throw EProfileError(Tr("die Platte braucht eine Breite und eine Länge über 0 und bis 100000"));
    if (!(Sheet.Gap >= 0 && Sheet.Gap <= ribs::MaxLength))
        throw EProfileError(Tr("der Abstand muss mindestens 0 und höchstens 100000 sein"));
    if (!(Sheet.Kerf >= 0 && Sheet.Kerf <= Sheet.Gap))
        throw EProfileError(
            Tr("die Schnittfuge muss mindestens 0 und höchstens so breit wie der Abstand sein"));
    if (Sheet.Copies != 1 && Sheet.Copies != 2) throw EProfileError(Tr("die Stückzahl muss 1 oder 2 sein"));
}

double NestWork(const std::vector<TPart>& Parts, const TSheet& Sheet) {
    if (Parts.empty()) return 0;
    double Points = 0, Box = 0, Alone = 0;
    const double SheetArea = Sheet.Width * Sheet.Length;
    for (const TPart& P : Parts) {
        Points += static_cast<double>(PointsOf(P));
        const TBox B = BoxOf(P.Outline);
        Box += B.Width() * B.Height();
        // A part larger than half the sheet shares it with few others.
        if (B.Width() * B.Height() * Sheet.Copies > SheetArea / 2) Alone += 1;
    }
    const double Pieces = static_cast<double>(Parts.size());
    const double Sheets = std::max({1.0, Box * Sheet.Copies / SheetArea, Alone});
    // The holes that could hold the smallest part (either way round): each piece is tried at some 25 places
    // in each of them, every try a check of its points against the holder.
    double Least = Infinite, Holes = 0;
    for (const TPart& P : Parts) {
        const TBox B = BoxOf(P.Outline);
        Least = std::min(Least, std::min(B.Width(), B.Height()));
    }
    for (const TPart& P : Parts)
        for (const TRing& H : P.Holes) {
            const TBox B = BoxOf(H);
            if (std::min(B.Width(), B.Height()) > Least + 2 * Sheet.Gap) Holes += Sheet.Copies;
        }
    // The pieces a sheet holds, each a place to start from over and under it.
    const double PerSheet = std::min(Pieces, std::ceil(Pieces / Sheets));
    const double Turns = (Sheet.Grain == TGrain::None ? 8 : 4);
    // Each piece tried on its own sheet and the one before it, slid from each start against the pieces
    // there; and looked at on every sheet before it.
    return Orders * Turns * (Points * Sheet.Copies) *
           ((2 * PerSheet + 2) * 2 * PerSheet + Sheets + 25 * Holes);
}

TLayout Nest(const std::vector<TPart>& Parts, const TSheet& Sheet) {
    CheckSheet(Sheet);
    for (const TPart& P : Parts) {
        if (P.Outline.size() < 3) throw EProfileError(Say("{} hat keinen Umriss", P.Name));
        if (PointsOf(P) > MaxPartPoints)
            throw EProfileError(
                Say("{} hat mehr als {} Punkte, zu viele zum Verschachteln", P.Name, MaxPartPoints));
        for (const TRing& R : P.Holes)
            if (R.size() < 3) throw EProfileError(Say("ein Loch von {} hat keinen Umriss", P.Name));
        const auto Finite = [](const TRing& R) {
            return std::all_of(R.begin(), R.end(), [](const TXY& A) {
                return std::fabs(A.X) <= 10 * ribs::MaxLength && std::fabs(A.Y) <= 10 * ribs::MaxLength;
            });
        };
        if (!Finite(P.Outline) || !std::all_of(P.Holes.begin(), P.Holes.end(), Finite))
            throw EProfileError(
                Say("ein Punkt von {} liegt jenseits dessen, was sich rechnen lässt", P.Name));
    }
    if (Parts.size() > MaxParts)
        throw EProfileError(
            Say("{} Teile sind zu viele zum Verschachteln, höchstens {} gehen", Parts.size(), MaxParts));
    const double Work = NestWork(Parts, Sheet);
    if (Work > MaxNestWork)
        throw EProfileError(
            Say("{} Teile mit diesen Punkten zu verschachteln wäre zu viel Arbeit (das {}-Fache "
                "des Erlaubten); weniger Rippen oder Punkte je Rippe",
                Parts.size(), drawing::ShownNumber(Work / MaxNestWork, 1)));
    TContext C{Parts, Sheet, {}, 0, 0};
    C.Tolerance = 1e-9 * (Sheet.Length + Sheet.Width);
    // The outlines grown by the gap and a fortieth more: the round joins' chords (within a fiftieth of the
    // gap of their circles) and the offset's simplification (a thousandth) keep inside that.
    C.Clearance = Sheet.Gap * 1.025 + 2 * C.Tolerance + 1e-6;
    for (const TPart& P : Parts) {
        const TPolygon Polygon = PolygonOf(P, {});
        if (!(PolygonArea(Polygon) > 0) || !bg::is_valid(Polygon))
            throw EProfileError(Say("der Umriss von {} kreuzt sich oder seine Löcher", P.Name));
        RefuseTooLarge(C, P);
        std::vector<Tkoordi> Outline;
        for (const TXY& A : P.Outline) Outline.push_back({A.X, A.Y, 0});
        TRing Grown;
        for (const Tkoordi& A : ribs::Grown(Outline, C.Clearance, std::max(Sheet.Gap, 1e-3) / 50))
            Grown.push_back({A.x, A.y});
        C.GrownOutlines.push_back(std::move(Grown));
    }
    std::vector<TPiece> Pieces;
    for (size_t I = 0; I < Parts.size(); ++I) {
        if (Sheet.Copies == 2) {
            Pieces.push_back(PairOf(C, I));
        } else {
            TPiece Piece;
            Piece.Members = {{I, 0, {}}};
            Piece.Area = Area(Parts[I]);
            Piece.Box = BoxOf(Parts[I].Outline);
            Pieces.push_back(Piece);
        }
    }
    // The orders tried: the largest first by area, by length along the grain, by width across it.
    std::vector<std::vector<size_t>> Tried;
    for (int Key = 0; Key < static_cast<int>(Orders); ++Key) {
        std::vector<size_t> Order(Pieces.size());
        for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
        const auto Value = [&](size_t I) {
            const TPiece& P = Pieces[I];
            return Key == 0 ? P.Area : Key == 1 ? P.Box.Width() : P.Box.Height();
        };
        std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Value(A) > Value(B); });
        if (std::find(Tried.begin(), Tried.end(), Order) == Tried.end()) Tried.push_back(Order);
    }
    std::optional<TLayout> Best;
    for (const std::vector<size_t>& Order : Tried) {
        TLayout Layout = Place(C, Pieces, Order);
        if (!Best || Better(Layout, *Best)) Best = std::move(Layout);
    }
    double Total = 0;
    for (const TPiece& P : Pieces) Total += P.Area;
    Best->LowerBound = Total / (Sheet.Width * Sheet.Length);
    return *Best;
}

std::vector<std::string> Faults(const std::vector<TPart>& Parts, const TSheet& Sheet, const TLayout& Layout) {
    std::vector<std::string> Out;
    std::vector<int> Count(Parts.size() * 2, 0);
    std::vector<size_t> SheetOf(Parts.size() * 2, 0);
    std::vector<TPolygon> Polygons;
    std::vector<TBox> Boxes;
    const auto Name = [&](const TPlaced& P) { return Parts[P.Part].Name + (P.Copy == 1 ? " (2)" : ""); };
    for (const TPlaced& P : Layout.Placed) {
        Polygons.emplace_back();
        Boxes.emplace_back();
        if (P.Part >= Parts.size() || P.Copy < 0 || P.Copy >= Sheet.Copies) {
            Out.push_back(std::string(Tr("ein platziertes Teil ist keines der gegebenen")));
            continue;
        }
        ++Count[P.Part * 2 + static_cast<size_t>(P.Copy)];
        SheetOf[P.Part * 2 + static_cast<size_t>(P.Copy)] = P.Sheet;
        if (P.Sheet >= Layout.Sheets) Out.push_back(Say("{}: auf einer Platte, die es nicht gibt", Name(P)));
        if (!Allowed(P.Pose, Sheet.Grain))
            Out.push_back(Say("{}: gedreht, wie es die Faser nicht erlaubt", Name(P)));
        Polygons.back() = PolygonOf(Parts[P.Part], P.Pose);
        for (const TPoint& A : Polygons.back().outer()) Boxes.back().Add(TXY{A.x(), A.y()});
        const TBox& B = Boxes.back();
        if (!(B.MinX >= Sheet.Gap && B.MinY >= Sheet.Gap && B.MaxX <= Sheet.Length - Sheet.Gap &&
              B.MaxY <= Sheet.Width - Sheet.Gap))
            Out.push_back(Say("{}: nicht um den Abstand innerhalb der Platte", Name(P)));
        const double Area0 = Area(Parts[P.Part]), Perimeter0 = Perimeter(Parts[P.Part]);
        const double AreaAt = PolygonArea(Polygons.back()), PerimeterAt = PolygonPerimeter(Polygons.back());
        if (!(std::fabs(AreaAt - Area0) <= 1e-9 * Area0 &&
              std::fabs(PerimeterAt - Perimeter0) <= 1e-9 * Perimeter0))
            Out.push_back(Say("{}: Fläche oder Umfang sind nicht die des Teils", Name(P)));
    }
    for (size_t I = 0; I < Parts.size(); ++I)
        for (int K = 0; K < 2; ++K) {
            const int Want = K < Sheet.Copies ? 1 : 0;
            if (Count[I * 2 + static_cast<size_t>(K)] != Want)
                Out.push_back(Say("{}{}: {}-mal platziert", Parts[I].Name, K ? " (2)" : "",
                                  Count[I * 2 + static_cast<size_t>(K)]));
            else if (K == 1 && Want == 1 && SheetOf[I * 2] != SheetOf[I * 2 + 1])
                Out.push_back(Say("{}: die zwei Stücke auf verschiedenen Platten", Parts[I].Name));
        }
    for (size_t I = 0; I < Layout.Placed.size(); ++I)
        for (size_t J = I + 1; J < Layout.Placed.size(); ++J) {
            if (Layout.Placed[I].Sheet != Layout.Placed[J].Sheet || Polygons[I].outer().empty() ||
                Polygons[J].outer().empty() || !Boxes[I].Near(Boxes[J], Sheet.Gap))
                continue;
            if (bg::intersects(Polygons[I], Polygons[J]))
                Out.push_back(
                    Say("{} und {}: sie berühren sich", Name(Layout.Placed[I]), Name(Layout.Placed[J])));
            else if (bg::distance(Polygons[I], Polygons[J]) < Sheet.Gap)
                Out.push_back(
                    Say("{} und {}: näher als der Abstand", Name(Layout.Placed[I]), Name(Layout.Placed[J])));
        }
    return Out;
}

} // namespace nest
