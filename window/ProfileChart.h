// The profile plot: a chart with equal scales on both axes and three mouse tools. The wheel zooms by 1.1
// per notch around the point under the mouse; a right-button drag pans; a left-button drag from top left to
// bottom right zooms into the rectangle, and a drag toward any other corner or a plain click returns to the
// full view. The full view is the points' bounding box widened by 2 percent at each end.
//
// The chart keeps every point of the profile, but a series with a million points is far too slow to redraw
// on every zoom step, so what the series holds is recomputed for the view: points outside it are reduced
// to where the outline changes sides around it, and above a few thousand points in view, consecutive points
// that fall on the same pixel are drawn once and the markers are left off.
#pragma once

#include <QChartView>
#include <QLineSeries>
#include <QPointF>
#include <QRectF>
#include <QValueAxis>

#include <vector>

class QRubberBand;

class TProfileChart : public QChartView {
    Q_OBJECT

public:
    explicit TProfileChart(QWidget* Parent = nullptr);

    // Removes and destroys every series.
    void RemoveAllSeries();
    // Forgets zoom and pan: the next drawing shows the full extent of the data.
    void ZoomReset();
    // Always true: both axes use the same scale.
    void SetProportional(bool On);
    // Takes over Series (already set up) with the points it is to show, and draws it.
    void AddSeries(QLineSeries* Series, std::vector<QPointF> Points);
    // A thin grey outline behind the series, of another section to compare with (the section before an
    // edit); the full view holds both. Added before the series; gone with RemoveAllSeries.
    void AddBackdrop(std::vector<QPointF> Points);
    QLineSeries* Backdrop() const { return FBackdrop; }

    int SeriesCount() const;
    QLineSeries* Series() const { return FSeries; }
    QValueAxis* AxisX() const { return FAxisX; }
    QValueAxis* AxisY() const { return FAxisY; }
    // The visible ranges of the axes.
    QRectF ViewRect() const;
    // The plot area in the view's pixel coordinates.
    QRectF PlotArea() const;
    // Pixel position of a data point, and back.
    QPointF ToPixel(QPointF Data) const;
    QPointF ToData(QPointF Pixel) const;
    bool IsFullView() const { return FFullView; }
    // Points that the series holds at the moment (after reduction).
    qsizetype ShownPointCount() const;
    // The tick labels as drawn: the value each stands for, its text and where it is, for both axes. The
    // chart's own labels are off: it adds its ticks up one by one, so that the one at 0 would read
    // "-5.55112e-17"; these are each a round multiple of the tick interval, placed where the view puts it.
    struct TTickLabel {
        Qt::Orientation Axis;
        double Value;
        QString Text;
        QRectF Box;
    };
    std::vector<TTickLabel> TickLabels() const;

    static constexpr double WheelFactor = 1.1;

signals:
    // The data point under the pointer, as it moves over the plot area; PointerLeft when it leaves it.
    void PointerMoved(QPointF Data);
    void PointerLeft();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void LayOutPlotArea();
    void Relayout();
    void ApplyView();
    void UpdateSeries();
    void ShowFullView();
    void PlaceTickLabels();

    QValueAxis* FAxisX;
    QValueAxis* FAxisY;
    void Reduce(QLineSeries* Series, const std::vector<QPointF>& Points, bool Markers);

    QLineSeries* FSeries = nullptr;
    std::vector<QPointF> FPoints;
    QLineSeries* FBackdrop = nullptr;
    std::vector<QPointF> FBackdropPoints;
    QRectF FBounds; // the points' bounding box

    // The view: its centre and its size in data units per pixel, the same on both axes.
    bool FFullView = true;
    QPointF FCenter{0.5, 0.5};
    double FUnitsPerPixel = 0.0;
    double FTickStep = 1.0;
    QBrush FLabelBrush;
    std::vector<class QGraphicsSimpleTextItem*> FTickItems;

    enum class TDrag { None, Zoom, Pan } FDrag = TDrag::None;
    QPoint FDragStart;
    QPoint FDragLast;
    QRubberBand* FRubberBand = nullptr;
    int FWheelRemainder = 0;
};
