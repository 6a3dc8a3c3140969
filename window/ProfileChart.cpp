#include "ProfileChart.h"

#include "numbers.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Fixed margins around the plot area: with automatic margins the plot area moves whenever the tick labels
// change width, which would break the equal scale and the fixed point of the wheel zoom.
constexpr double MarginLeft = 64, MarginRight = 16, MarginTop = 12, MarginBottom = 32;

// Above this many points in view, consecutive points on the same pixel are merged and markers left off.
constexpr qsizetype DetailLimit = 4000;

// Pixels around the view within which every point of a large outline is kept.
constexpr double ReduceMargin = 8;

// A drag shorter than this counts as a click.
constexpr int ClickDistance = 4;

// Where a point lies around a rectangle: 0 inside, else bits for left, right, below, above.
int Region(const QPointF& P, const QRectF& R) {
    int Code = 0;
    if (P.x() < R.left()) Code |= 1;
    if (P.x() > R.right()) Code |= 2;
    if (P.y() < R.top()) Code |= 4;
    if (P.y() > R.bottom()) Code |= 8;
    return Code;
}

// A round tick interval (1, 2 or 5 times a power of ten) that gives about Wanted ticks over Range.
double NiceStep(double Range, double Wanted) {
    if (!(Range > 0) || !std::isfinite(Range)) return 1;
    const double Raw = Range / Wanted;
    const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
    for (double M : {1.0, 2.0, 5.0})
        if (M * Power >= Raw) return M * Power;
    return 10 * Power;
}

} // namespace

TProfileChart::TProfileChart(QWidget* Parent)
    : QChartView(new QChart(), Parent), FAxisX(new QValueAxis), FAxisY(new QValueAxis) {
    QChart* C = chart();
    C->legend()->hide();
    C->setTitle(QString());
    C->setMargins(QMargins(0, 0, 0, 0));
    C->setBackgroundRoundness(0);
    // The chart's own background keeps the size it had when its plot area was last laid out freely, and
    // with a fixed plot area it would stay behind at an old size: the view paints the background instead.
    C->setBackgroundVisible(false);
    setBackgroundBrush(QColor(255, 255, 255));
    for (QValueAxis* Axis : {FAxisX, FAxisY}) {
        Axis->setMinorTickCount(0);
        Axis->setTitleVisible(false);
        Axis->setLabelFormat(QStringLiteral("%.6g"));
        Axis->setTickType(QValueAxis::TicksDynamic);
        Axis->setTickAnchor(0);
    }
    C->addAxis(FAxisX, Qt::AlignBottom);
    C->addAxis(FAxisY, Qt::AlignLeft);
    // The chart's labels stay in its layout, as its grid follows them, but unseen: PlaceTickLabels draws
    // them, in the brush the chart's theme gave them.
    FLabelBrush = FAxisX->labelsBrush();
    for (QValueAxis* Axis : {FAxisX, FAxisY}) Axis->setLabelsBrush(Qt::transparent);
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::NoDrag);
    setRubberBand(QChartView::NoRubberBand);
    FRubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    LayOutPlotArea();
    ApplyView();
}

void TProfileChart::RemoveAllSeries() {
    chart()->removeAllSeries();
    FSeries = nullptr;
    FPoints.clear();
    FPoints.shrink_to_fit();
    FBackdrop = nullptr;
    FBackdropPoints.clear();
    FBackdropPoints.shrink_to_fit();
}

void TProfileChart::AddBackdrop(std::vector<QPointF> Points) {
    FBackdropPoints = std::move(Points);
    FBackdrop = new QLineSeries();
    QPen Pen(QColor(150, 150, 150));
    Pen.setWidthF(1);
    FBackdrop->setPen(Pen);
    FBackdrop->setColor(Pen.color());
    FBackdrop->setPointsVisible(false);
    chart()->addSeries(FBackdrop);
    FBackdrop->attachAxis(FAxisX);
    FBackdrop->attachAxis(FAxisY);
}

void TProfileChart::ZoomReset() {
    FFullView = true;
}

void TProfileChart::SetProportional(bool) {}

int TProfileChart::SeriesCount() const {
    return static_cast<int>(chart()->series().size());
}

qsizetype TProfileChart::ShownPointCount() const {
    return FSeries ? FSeries->count() : 0;
}

void TProfileChart::AddSeries(QLineSeries* Series, std::vector<QPointF> Points) {
    FPoints = std::move(Points);
    double MinX = std::numeric_limits<double>::infinity(), MaxX = -MinX, MinY = MinX, MaxY = -MinX;
    for (const std::vector<QPointF>* Of : {&FPoints, &FBackdropPoints})
        for (const QPointF& P : *Of) {
            if (!std::isfinite(P.x()) || !std::isfinite(P.y())) continue;
            MinX = std::min(MinX, P.x());
            MaxX = std::max(MaxX, P.x());
            MinY = std::min(MinY, P.y());
            MaxY = std::max(MaxY, P.y());
        }
    FBounds = MinX <= MaxX ? QRectF(QPointF(MinX, MinY), QPointF(MaxX, MaxY)) : QRectF(0, 0, 0, 0);
    // Fill the series first, so that the chart learns of the new data once.
    FSeries = Series;
    ApplyView();
    chart()->addSeries(Series);
    Series->attachAxis(FAxisX);
    Series->attachAxis(FAxisY);
}

QRectF TProfileChart::PlotArea() const {
    return chart()->plotArea();
}

QRectF TProfileChart::ViewRect() const {
    return QRectF(QPointF(FAxisX->min(), FAxisY->min()), QPointF(FAxisX->max(), FAxisY->max()));
}

QPointF TProfileChart::ToPixel(QPointF Data) const {
    const QRectF Area = PlotArea();
    return QPointF(Area.center().x() + (Data.x() - FCenter.x()) / FUnitsPerPixel,
                   Area.center().y() - (Data.y() - FCenter.y()) / FUnitsPerPixel);
}

QPointF TProfileChart::ToData(QPointF Pixel) const {
    const QRectF Area = PlotArea();
    return QPointF(FCenter.x() + (Pixel.x() - Area.center().x()) * FUnitsPerPixel,
                   FCenter.y() - (Pixel.y() - Area.center().y()) * FUnitsPerPixel);
}

void TProfileChart::LayOutPlotArea() {
    const QRectF Full(QPointF(0, 0), QSizeF(viewport()->size()));
    const QRectF Area = Full.adjusted(MarginLeft, MarginTop, -MarginRight, -MarginBottom);
    // A view too small for axes keeps the plot area it had: the chart would put its axes away for good.
    if (Area.width() < 10 || Area.height() < 10) return;
    chart()->setPlotArea(Area);
}

void TProfileChart::ShowFullView() {
    // The data range widened by 2 percent at each end; a range of zero width becomes value +- 1.
    double X0 = FBounds.left(), X1 = FBounds.right(), Y0 = FBounds.top(), Y1 = FBounds.bottom();
    if (!FSeries) X0 = 0, X1 = 1, Y0 = 0, Y1 = 1;
    auto Widen = [](double& Lo, double& Hi) {
        if (Hi - Lo <= 0) {
            Lo -= 1;
            Hi += 1;
        } else {
            const double Pad = (Hi - Lo) * 0.02;
            Lo -= Pad;
            Hi += Pad;
        }
    };
    Widen(X0, X1);
    Widen(Y0, Y1);
    const QRectF Area = PlotArea();
    FCenter = QPointF((X0 + X1) / 2, (Y0 + Y1) / 2);
    // The smaller of the two scales (pixels per unit) for both axes: the larger units per pixel.
    FUnitsPerPixel = std::max((X1 - X0) / Area.width(), (Y1 - Y0) / Area.height());
}

void TProfileChart::ApplyView() {
    if (!(PlotArea().width() >= 1 && PlotArea().height() >= 1)) return; // not laid out yet
    if (FFullView || !(FUnitsPerPixel > 0) || !std::isfinite(FUnitsPerPixel)) ShowFullView();
    const QRectF Area = PlotArea();
    const double HalfW = Area.width() / 2 * FUnitsPerPixel, HalfH = Area.height() / 2 * FUnitsPerPixel;
    FAxisX->setRange(FCenter.x() - HalfW, FCenter.x() + HalfW);
    FAxisY->setRange(FCenter.y() - HalfH, FCenter.y() + HalfH);
    // One tick interval for both axes, as befits equal scales.
    const double Step = NiceStep(2 * std::max(HalfW, HalfH), 10);
    FTickStep = Step;
    FAxisX->setTickInterval(Step);
    FAxisY->setTickInterval(Step);
    UpdateSeries();
    PlaceTickLabels();
}

void TProfileChart::PlaceTickLabels() {
    for (QGraphicsSimpleTextItem* Item : FTickItems) delete Item;
    FTickItems.clear();
    if (!(FUnitsPerPixel > 0) || !std::isfinite(FUnitsPerPixel)) return;
    const QRectF Area = PlotArea();
    const QRectF View = ViewRect();
    // The interval is 1, 2 or 5 times a power of ten: its decimals are those of the power.
    const int Decimals = std::max(0, -static_cast<int>(std::floor(std::log10(FTickStep) + 1e-9)));
    const auto Add = [&](Qt::Orientation Axis, double Low, double High) {
        const double First = std::ceil(Low / FTickStep - 1e-9), Last = std::floor(High / FTickStep + 1e-9);
        if (!(Last - First < 1000)) return;
        for (double K = First; K <= Last; ++K) {
            const double Value = K == 0 ? 0.0 : K * FTickStep;
            // As the chart wrote them, no trailing zeros ("0.2", "0"), with the window's decimal mark as
            // its other numbers, its language's ("0,2" in German and French).
            QString Text = QString::number(Value, 'f', Decimals);
            if (Text.contains(QLatin1Char('.'))) {
                while (Text.endsWith(QLatin1Char('0'))) Text.chop(1);
                if (Text.endsWith(QLatin1Char('.'))) Text.chop(1);
            }
            Text.replace(QLatin1Char('.'), QLatin1Char(LocaleDecimalSeparator()));
            auto* Item = new QGraphicsSimpleTextItem(Text);
            Item->setFont(FAxisX->labelsFont());
            Item->setBrush(FLabelBrush);
            const QRectF Size = Item->boundingRect();
            if (Axis == Qt::Horizontal) {
                const double X = ToPixel(QPointF(Value, 0)).x();
                Item->setPos(X - Size.width() / 2, Area.bottom() + 6);
            } else {
                const double Y = ToPixel(QPointF(0, Value)).y();
                Item->setPos(Area.left() - 8 - Size.width(), Y - Size.height() / 2);
            }
            Item->setZValue(1000); // above the chart
            Item->setData(0, static_cast<int>(Axis));
            Item->setData(1, Value);
            scene()->addItem(Item);
            FTickItems.push_back(Item);
        }
    };
    Add(Qt::Horizontal, View.left(), View.right());
    Add(Qt::Vertical, View.top(), View.bottom());
}

std::vector<TProfileChart::TTickLabel> TProfileChart::TickLabels() const {
    std::vector<TTickLabel> Labels;
    for (const QGraphicsSimpleTextItem* Item : FTickItems)
        Labels.push_back({static_cast<Qt::Orientation>(Item->data(0).toInt()), Item->data(1).toDouble(),
                          Item->text(), Item->sceneBoundingRect()});
    return Labels;
}

void TProfileChart::UpdateSeries() {
    if (!FSeries) return;
    Reduce(FSeries, FPoints, true);
    if (FBackdrop) Reduce(FBackdrop, FBackdropPoints, false);
}

void TProfileChart::Reduce(QLineSeries* Series, const std::vector<QPointF>& Points, bool Markers) {
    const QRectF View = ViewRect();
    qsizetype InView = 0;
    for (const QPointF& P : Points) InView += Region(P, View) == 0;

    const bool Detailed = InView <= DetailLimit;
    Series->setPointsVisible(Markers && Detailed);
    QList<QPointF> Shown;
    if (static_cast<qsizetype>(Points.size()) <= DetailLimit) {
        if (Series->count() != static_cast<qsizetype>(Points.size()))
            Series->replace(QList<QPointF>(Points.begin(), Points.end()));
        return;
    }
    // Outside the view a point is needed only where the outline moves to another side of it: between two
    // such points the line stays in one region, which lies wholly outside the view. The regions are taken
    // around the view widened by a margin, so that such a line also stays clear of the view by more than
    // the pen's width (joining two points just outside an edge would paint a line along it).
    const double Margin = ReduceMargin * FUnitsPerPixel;
    const QRectF Around = View.adjusted(-Margin, -Margin, Margin, Margin);
    const qsizetype N = static_cast<qsizetype>(Points.size());
    std::vector<int> Regions(static_cast<size_t>(N));
    for (qsizetype I = 0; I < N; ++I)
        Regions[static_cast<size_t>(I)] = Region(Points[static_cast<size_t>(I)], Around);
    QPoint LastPixel(std::numeric_limits<int>::min(), 0);
    for (qsizetype I = 0; I < N; ++I) {
        const size_t U = static_cast<size_t>(I);
        const int R = Regions[U];
        bool Keep;
        if (R == 0) {
            Keep = true;
        } else {
            Keep = I == 0 || I == N - 1 || Regions[U - 1] != R || Regions[U + 1] != R;
        }
        if (!Keep) continue;
        const QPointF& P = Points[U];
        if (!Detailed && R == 0) {
            const QPoint Pixel = ToPixel(P).toPoint();
            if (Pixel == LastPixel) continue;
            LastPixel = Pixel;
        } else {
            LastPixel = QPoint(std::numeric_limits<int>::min(), 0);
        }
        Shown.append(P);
    }
    Series->replace(Shown);
}

void TProfileChart::resizeEvent(QResizeEvent* Event) {
    QChartView::resizeEvent(Event);
    Relayout();
    // The chart may lay itself out once more from the event loop, for a size it learnt late: then the
    // same again, so that axes, grid and outline are painted for the size the view has.
    QMetaObject::invokeMethod(this, &TProfileChart::Relayout, Qt::QueuedConnection);
}

void TProfileChart::Relayout() {
    // The chart's layout is run now, for the view's size, and the plot area and the view put on it; the
    // axes place their ticks and grid only when their ranges change, so the ranges are moved and set again.
    chart()->layout()->invalidate();
    chart()->layout()->activate();
    LayOutPlotArea();
    FAxisX->setRange(FAxisX->min(), FAxisX->max() + 1);
    FAxisY->setRange(FAxisY->min(), FAxisY->max() + 1);
    ApplyView();
    if (FSeries) FSeries->replace(FSeries->points());
    if (FBackdrop) FBackdrop->replace(FBackdrop->points());
}

void TProfileChart::wheelEvent(QWheelEvent* Event) {
    FWheelRemainder += Event->angleDelta().y();
    const int Notches = FWheelRemainder / 120;
    if (Notches == 0) return;
    FWheelRemainder -= Notches * 120;
    const QPointF Mouse = Event->position();
    const QPointF Fixed = ToData(Mouse);
    FFullView = false;
    FUnitsPerPixel /= std::pow(WheelFactor, Notches);
    // Keep the data point under the mouse where it is.
    const QRectF Area = PlotArea();
    FCenter = QPointF(Fixed.x() - (Mouse.x() - Area.center().x()) * FUnitsPerPixel,
                      Fixed.y() + (Mouse.y() - Area.center().y()) * FUnitsPerPixel);
    ApplyView();
    Event->accept();
}

void TProfileChart::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        FDrag = TDrag::Zoom;
        FDragStart = Event->position().toPoint();
        FRubberBand->setGeometry(QRect(FDragStart, QSize()));
        FRubberBand->show();
    } else if (Event->button() == Qt::RightButton) {
        FDrag = TDrag::Pan;
        FDragLast = Event->position().toPoint();
    }
    Event->accept();
}

void TProfileChart::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint Pos = Event->position().toPoint();
    if (FSeries && PlotArea().contains(Event->position()))
        emit PointerMoved(ToData(Event->position()));
    else
        emit PointerLeft();
    if (FDrag == TDrag::Zoom) {
        FRubberBand->setGeometry(QRect(FDragStart, Pos).normalized());
    } else if (FDrag == TDrag::Pan) {
        const QPoint Delta = Pos - FDragLast;
        FDragLast = Pos;
        FFullView = false;
        FCenter -= QPointF(Delta.x() * FUnitsPerPixel, -Delta.y() * FUnitsPerPixel);
        ApplyView();
    }
    Event->accept();
}

void TProfileChart::leaveEvent(QEvent* Event) {
    emit PointerLeft();
    QChartView::leaveEvent(Event);
}

void TProfileChart::mouseReleaseEvent(QMouseEvent* Event) {
    if (FDrag == TDrag::Zoom && Event->button() == Qt::LeftButton) {
        FRubberBand->hide();
        const QPoint End = Event->position().toPoint();
        const QPoint Delta = End - FDragStart;
        if (Delta.x() > ClickDistance && Delta.y() > ClickDistance) {
            // Top left to bottom right: zoom into the rectangle, widened as the equal scale needs.
            const QPointF A = ToData(FDragStart), B = ToData(End);
            const QRectF Area = PlotArea();
            FCenter = QPointF((A.x() + B.x()) / 2, (A.y() + B.y()) / 2);
            FUnitsPerPixel =
                std::max(std::fabs(B.x() - A.x()) / Area.width(), std::fabs(B.y() - A.y()) / Area.height());
            FFullView = false;
        } else {
            FFullView = true; // any other direction, or a click: back to the full view
        }
        ApplyView();
    }
    if ((FDrag == TDrag::Zoom && Event->button() == Qt::LeftButton) ||
        (FDrag == TDrag::Pan && Event->button() == Qt::RightButton))
        FDrag = TDrag::None;
    Event->accept();
}
