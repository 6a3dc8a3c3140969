/*
 * Paints four pictures: a wing's planform with its ribs, one rib, a hot-wire cut, and sheets with
 * the parts nested on them. The setters keep a pointer to the caller's data, not a copy, and ask
 * for a repaint, so that data must stay alive and in place until another pointer or null is set.
 * Painting starts from a TFit worked out afresh for the widget's current size, which maps data
 * units to pixels. ToPixel and the mouse handling go through the same fit functions, so their
 * positions agree with what is on the screen.
 */
#include "RibPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Pad = 12; // pixels around a picture's drawing

// The scale and offset that fit the box (MinX, MinY)-(MaxX, MaxY) into Size with one scale on both axes,
// centred; Down: y grows downwards in the box as on the screen.
struct TFit {
    // X0 and Y0 are the pixel position of the data point (0, 0), which may lie outside the
    // picture.
    double Scale = 1, X0 = 0, Y0 = 0;
    bool Down = false;
    QPointF Map(double X, double Y) const { return {X0 + X * Scale, Down ? Y0 + Y * Scale : Y0 - Y * Scale}; }
};

// For a 320 x 150 picture and a box from (0, 0) to (100, 50), the scales are 296 / 100 = 2.96 and
// 126 / 50 = 2.52; the smaller wins. The drawing is then 252 pixels wide, so Left is 34 and Top is
// 12.
TFit Fit(QSize Size, double MinX, double MinY, double MaxX, double MaxY, bool Down) {
    TFit F;
    F.Down = Down;
    // A box without width or height, such as a planform with a single station, would otherwise
    // divide by zero; with this floor the other direction sets the scale.
    const double W = std::max(MaxX - MinX, 1e-12), H = std::max(MaxY - MinY, 1e-12);
    F.Scale = std::min((Size.width() - 2 * Pad) / W, (Size.height() - 2 * Pad) / H);
    const double Left = (Size.width() - W * F.Scale) / 2, Top = (Size.height() - H * F.Scale) / 2;
    F.X0 = Left - MinX * F.Scale;
    // With y upwards, MaxY has to land on Top: in the example above Y0 is 12 + 50 * 2.52 = 138, so
    // y = 50 maps to 12 and y = 0 to 138.
    F.Y0 = Down ? Top - MinY * F.Scale : Top + MaxY * F.Scale;
    return F;
}

// The planform's box: stations across, the chord's extent down.
TFit PlanformFit(QSize Size, const std::vector<ribs::TRib>& Ribs) {
    double MinX = INFINITY, MaxX = -INFINITY;
    for (const ribs::TRib& Rib : Ribs) {
        const auto [Nose, Tail] = TPlanformView::NoseAndTail(Rib);
        MinX = std::min(MinX, Nose);
        MaxX = std::max(MaxX, Tail);
    }
    // The first and last ribs give the limits across, so the list must not be empty and must run
    // in order of rising station.
    return Fit(Size, Ribs.front().Station, MinX, Ribs.back().Station, MaxX, true);
}

TFit RibFit(QSize Size, const ribs::TRib& Rib) {
    double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    // Outline and border both count, so that either fits whole; holes and tab cuts do not widen
    // the box.
    for (const auto* Line : {&Rib.Outline.Points, &Rib.Border.Points})
        for (const Tkoordi& P : *Line) {
            MinX = std::min(MinX, P.x), MaxX = std::max(MaxX, P.x);
            MinY = std::min(MinY, P.y), MaxY = std::max(MaxY, P.y);
        }
    return Fit(Size, MinX, MinY, MaxX, MaxY, false);
}

} // namespace

TPicture::TPicture(QSize Smallest, QWidget* Parent) : QWidget(Parent) {
    setMinimumSize(Smallest);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without this Qt would not fill the widget from its palette before painting, and the white
    // set below would not show.
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

TPlanformView::TPlanformView(QWidget* Parent) : TPicture({320, 150}, Parent) {}

void TPlanformView::SetRibs(const std::vector<ribs::TRib>* Ribs, int Selected,
                            std::function<bool(int)> Faulty) {
    // An empty list is stored as null, since PlanformFit reads the first and last rib; the other
    // methods then need to test only the pointer.
    FRibs = Ribs && !Ribs->empty() ? Ribs : nullptr;
    FSelected = Selected;
    FFaulty = std::move(Faulty);
    update();
}

// The border, where there is one, stands for the whole rib; otherwise the outline does. Nose is
// the smallest x and Tail the largest, wherever they occur in the list. With no points at all the
// result is plus and minus infinity.
std::pair<double, double> TPlanformView::NoseAndTail(const ribs::TRib& Rib) {
    const std::vector<Tkoordi>& Whole = Rib.Border.Points.empty() ? Rib.Outline.Points : Rib.Border.Points;
    double Nose = INFINITY, Tail = -INFINITY;
    for (const Tkoordi& P : Whole) Nose = std::min(Nose, P.x), Tail = std::max(Tail, P.x);
    return {Nose, Tail};
}

QPointF TPlanformView::ToPixel(double Station, double X) const {
    return FRibs ? PlanformFit(size(), *FRibs).Map(Station, X) : QPointF();
}

void TPlanformView::paintEvent(QPaintEvent*) {
    if (!FRibs) return;
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    const TFit F = PlanformFit(size(), *FRibs);
    QPolygonF Leading, Trailing;
    for (const ribs::TRib& Rib : *FRibs) {
        const auto [Nose, Tail] = NoseAndTail(Rib);
        Leading << F.Map(Rib.Station, Nose);
        Trailing << F.Map(Rib.Station, Tail);
    }
    P.setPen(QPen(Qt::black, 1.5));
    P.drawPolyline(Leading);
    P.drawPolyline(Trailing);
    // The breaks between panels, across the wing beyond its edges.
    P.setPen(QPen(QColor(0, 70, 200), 1, Qt::DashLine));
    // A break is drawn at the last rib before the panel number rises: with panels 0, 0, 1, 1 that
    // is rib 1. It reaches 8 pixels past both edges, so it still shows where the rib's own line
    // covers it.
    for (int I = 0; I + 1 < static_cast<int>(FRibs->size()); ++I)
        if ((*FRibs)[static_cast<size_t>(I) + 1].Panel > (*FRibs)[static_cast<size_t>(I)].Panel)
            P.drawLine(Leading[I] - QPointF(0, 8), Trailing[I] + QPointF(0, 8));
    // The MAC and the balance point under the ribs' lines.
    if (FMarks) {
        const ribs::TPlanMarks& M = *FMarks;
        P.setPen(QPen(QColor(200, 0, 200), 2));
        const QPointF Front = F.Map(M.Station, M.LeadingEdge),
                      Back = F.Map(M.Station, M.LeadingEdge + M.Length);
        P.drawLine(Front, Back);
        // Short ticks across the MAC, 6 pixels to either side at its ends and 4 at the quarter
        // point. Their size is in pixels, so it does not change with the scale.
        for (const auto& [At, Half] :
             {std::pair{Front, 6.0}, std::pair{Back, 6.0}, std::pair{F.Map(M.Station, M.QuarterPoint), 4.0}})
            P.drawLine(At - QPointF(Half, 0), At + QPointF(Half, 0));
        const QPointF Balance = F.Map(M.Station, M.BalancePoint);
        P.drawLine(Balance - QPointF(5, 5), Balance + QPointF(5, 5));
        P.drawLine(Balance - QPointF(5, -5), Balance + QPointF(5, -5));
    }
    for (int I = 0; I < static_cast<int>(FRibs->size()); ++I) {
        // A fault takes precedence over the selection: a selected faulty rib has the warning
        // colour, not red. Either state makes the line thick.
        const QColor Colour = Faulty(I)        ? WarningColour()
                              : I == FSelected ? QColor(Qt::red)
                                               : QColor(Qt::black);
        P.setPen(QPen(Colour, I == FSelected || Faulty(I) ? 2.5 : 1));
        P.drawLine(Leading[I], Trailing[I]);
    }
}

// An empty optional takes the marks away. They play no part in PlanformFit, so setting them does
// not shift or rescale the ribs.
void TPlanformView::SetMarks(std::optional<ribs::TPlanMarks> Marks) {
    FMarks = std::move(Marks);
    update();
}

// Picks the rib nearest to the click across the picture, whatever the height and the mouse button.
// The comparison is strict, so on a tie the earlier rib stays: with ribs at pixels 40 and 100, a
// click at 70 picks the first.
void TPlanformView::mousePressEvent(QMouseEvent* Event) {
    if (!FRibs) return;
    const TFit F = PlanformFit(size(), *FRibs);
    int Best = 0;
    for (int I = 1; I < static_cast<int>(FRibs->size()); ++I)
        if (std::fabs(F.Map((*FRibs)[I].Station, 0).x() - Event->position().x()) <
            std::fabs(F.Map((*FRibs)[Best].Station, 0).x() - Event->position().x()))
            Best = I;
    emit Picked(Best);
}

TRibView::TRibView(QWidget* Parent) : TPicture({320, 120}, Parent) {}

// Null leaves the picture blank.
void TRibView::SetRib(const ribs::TRib* Rib, bool Faulty) {
    FRib = Rib;
    FFaulty = Faulty;
    update();
}

QPointF TRibView::ToPixel(double X, double Y) const {
    return FRib ? RibFit(size(), *FRib).Map(X, Y) : QPointF();
}

void TRibView::paintEvent(QPaintEvent*) {
    if (!FRib) return;
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    const TFit F = RibFit(size(), *FRib);
    // The polygon closes itself from the last point to the first. A rib may come without a border,
    // hence the test for an empty list.
    const auto Draw = [&](const std::vector<Tkoordi>& Points, const QPen& Pen) {
        if (Points.empty()) return;
        QPolygonF Line;
        for (const Tkoordi& Q : Points) Line << F.Map(Q.x, Q.y);
        P.setPen(Pen);
        P.drawPolygon(Line);
    };
    // The border goes first, so that the outline stays visible where the two coincide.
    Draw(FRib->Border.Points, QPen(QColor(160, 160, 160), 1));
    const QColor Ink = FFaulty ? WarningColour() : QColor(Qt::black);
    Draw(FRib->Outline.Points, QPen(Ink, 1.5));
    for (const std::vector<Tkoordi>& Hole : FRib->Holes) Draw(Hole, QPen(Ink, 1.5));
    // Where each jig tab is cut off, blue as in the drawings.
    P.setPen(QPen(Qt::blue, 1.5));
    // A cut is an open line, so it is drawn as a polyline and not through Draw, which would close
    // it.
    for (const std::vector<Tkoordi>& Cut : FRib->TabCuts) {
        QPolygonF Line;
        for (const Tkoordi& Q : Cut) Line << F.Map(Q.x, Q.y);
        P.drawPolyline(Line);
    }
}

THotwireView::THotwireView(QWidget* Parent) : TPicture({320, 160}, Parent) {}

void THotwireView::SetCut(const hotwire::TCut* Cut) {
    FCut = Cut;
    update();
}

void THotwireView::paintEvent(QPaintEvent*) {
    if (!FCut) return;
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    const hotwire::TCut& C = *FCut;
    // Above, a third of the height: the towers at the sides, the block between them, the wire at the nose
    // and at the trailing edge (the moves that reach them), along the span across and the chord down.
    const int TopHeight = height() / 3;
    double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    // One box around the paths at both faces and both carriages serves the two pictures: its x
    // range runs down in the upper one and across in the lower one.
    for (const auto* Line : {&C.Root, &C.Tip, &C.First, &C.Second})
        for (const Tkoordi& Q : *Line) {
            MinX = std::min(MinX, Q.x), MaxX = std::max(MaxX, Q.x);
            MinY = std::min(MinY, Q.y), MaxY = std::max(MaxY, Q.y);
        }
    const TFit Top = Fit(QSize(width(), TopHeight), 0, MinX, C.TowerDistance, MaxX, true);
    P.setPen(QPen(QColor(120, 120, 120), 2));
    for (const double Z : {0.0, C.TowerDistance}) P.drawLine(Top.Map(Z, MinX), Top.Map(Z, MaxX));
    const auto Extent = [](const std::vector<Tkoordi>& Core) {
        double Lo = INFINITY, Hi = -INFINITY;
        for (const Tkoordi& Q : Core) Lo = std::min(Lo, Q.x), Hi = std::max(Hi, Q.x);
        return std::pair{Lo, Hi};
    };
    const auto [RootLo, RootHi] = Extent(C.RootCore);
    const auto [TipLo, TipHi] = Extent(C.TipCore);
    P.setPen(QPen(QColor(200, 170, 60), 1.5));
    P.setBrush(QColor(250, 235, 170));
    // The corners go around the block, along the front from root to tip and back along the rear;
    // in another order the sides would cross.
    P.drawPolygon(QPolygonF({Top.Map(C.RootFace, RootLo), Top.Map(C.TipFace, TipLo),
                             Top.Map(C.TipFace, TipHi), Top.Map(C.RootFace, RootHi)}));
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(QColor(60, 60, 60), 1, Qt::DashLine));
    for (const size_t I : {C.Nose, C.TrailingEdge})
        P.drawLine(Top.Map(0, C.First[I].x), Top.Map(C.TowerDistance, C.Second[I].x));
    // Below: the faces' paths and the carriages' paths in the chord plane.
    const TFit Faces = Fit(QSize(width(), height() - TopHeight), MinX, MinY, MaxX, MaxY, false);
    const auto Draw = [&](const std::vector<Tkoordi>& Points, const QPen& Pen) {
        QPolygonF Line;
        // Faces was fitted to the lower part alone, so its points are moved down by the height of
        // the upper picture: at a height of 160 that is 53 pixels, leaving 107.
        for (const Tkoordi& Q : Points) Line << Faces.Map(Q.x, Q.y) + QPointF(0, TopHeight);
        P.setPen(Pen);
        P.drawPolyline(Line);
    };
    // The carriages' paths come first, so that the faces' paths lie on top of them.
    Draw(C.First, QPen(QColor(150, 150, 150), 1));
    Draw(C.Second, QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    Draw(C.Root, QPen(QColor(220, 0, 0), 1.5));
    Draw(C.Tip, QPen(QColor(0, 70, 200), 1.5));
}

TSheetsView::TSheetsView(QWidget* Parent) : TPicture({320, 120}, Parent) {}

void TSheetsView::SetNested(const nest::TNestedSet* Nested) {
    // A result without sheets counts as nothing to draw.
    FNested = Nested && Nested->Layout.Sheets > 0 ? Nested : nullptr;
    update();
}

void TSheetsView::paintEvent(QPaintEvent*) {
    if (!FNested) return;
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    const nest::TSheet& Sheet = FNested->Sheet;
    // Sheet S from y = S (width + a tenth of it) down; the sheet's y up within it, as the files draw it.
    const double Step = Sheet.Width * 1.1;
    const auto Sheets = static_cast<double>(FNested->Layout.Sheets);
    // The gap after the last sheet is taken off: three sheets of width 100 start at 0, 110 and
    // 220, and the box ends at 330 - 10 = 320.
    const TFit F = Fit(size(), 0, 0, Sheet.Length, Sheets * Step - Sheet.Width / 10, true);
    const auto Map = [&](size_t S, const nest::TXY& A) {
        // Y is turned over within its sheet: on sheet 1 of width 100, Y = 30 comes to 110 + 100 -
        // 30 = 180, which is 30 above the lower edge at 210.
        return F.Map(A.X, static_cast<double>(S) * Step + Sheet.Width - A.Y);
    };
    P.setPen(QPen(QColor(160, 160, 160), 1));
    P.setBrush(QColor(250, 240, 215));
    for (size_t S = 0; S < FNested->Layout.Sheets; ++S)
        P.drawPolygon(QPolygonF({Map(S, {0, 0}), Map(S, {Sheet.Length, 0}),
                                 Map(S, {Sheet.Length, Sheet.Width}), Map(S, {0, Sheet.Width})}));
    // With the brush left on, the parts and their holes would be filled with the sheet's colour.
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Qt::black, 1));
    for (const nest::TPlaced& Placed : FNested->Layout.Placed) {
        const nest::TPart& Part = FNested->Parts[Placed.Part];
        const auto Draw = [&](const nest::TRing& Ring) {
            QPolygonF Line;
            // The pose first brings the part's own coordinates to its place on the sheet; only
            // then can Map add the sheet's offset and turn y over.
            for (const nest::TXY& A : Ring) Line << Map(Placed.Sheet, nest::Apply(Placed.Pose, A));
            P.drawPolygon(Line);
        };
        Draw(Part.Outline);
        for (const nest::TRing& Hole : Part.Holes) Draw(Hole);
    }
}
