// The profile plot: true to scale whatever the window's shape, the full view, the three mouse tools,
// points in list order, and a million points reduced to what the screen can show.
#include "guitest.h"

#include <QRegularExpression>

#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <map>

// Draws known sections into the main window's chart and checks the result twice: through the
// chart's own numbers and through the pixels of a grabbed image. A test puts a section on the
// chart with Show() or by loading a file, sends synthetic mouse or wheel events to the viewport,
// and then compares the view rectangle, the series or the painted picture. The global Profile is
// shared state: Show() fills it, and some tests read it again later. Events must be processed
// between a change of the window or the data and the measurement, or the old layout would be
// measured.
class TestChart : public QObject {
    Q_OBJECT

private:
    // Holds the window and the dialog of the running test. It is set between init() and cleanup()
    // only, so Chart() must not be called outside a test.
    std::unique_ptr<TGuiFixture> F;

    TProfileChart& Chart() { return *F->Window->Chart1(); }

    // A symmetric section of chord 1 and thickness 0.12 (an ellipse), trailing edge first.
    static TProf Ellipse(int Count) {
        TProf P;
        P.Name = "ellipse";
        // The list stops one step before the trailing edge, so the outline is not closed by a
        // repeated point. With 400 points, index 0 is (1, 0), index 100 the top at (0.5, 0.06),
        // index 200 the nose at x = 0 and index 300 the bottom.
        for (int I = 0; I < Count; ++I) {
            const double T = 2 * M_PI * I / Count;
            P.Points.push_back({0.5 + 0.5 * std::cos(T), 0.06 * std::sin(T), 0});
        }
        return P;
    }

    // Clears the old series and zoom first, so that a test may call this repeatedly and still
    // start from the full view. The section goes into the global Profile because tests pass that
    // to ShowChart() again or count its points afterwards.
    void Show(const TProf& P) {
        Chart().RemoveAllSeries();
        Chart().ZoomReset();
        Profile = P;
        ShowChart(Profile, &Chart());
        QCoreApplication::processEvents();
    }

    // Button is the one whose state changes, Buttons those held down once it has changed. A
    // release therefore carries the button in the first and none in the second. The event goes to
    // the viewport, whose coordinates Pos uses, and is handled before the call returns.
    void Send(QEvent::Type Type, QPointF Pos, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
        QWidget* V = Chart().viewport();
        QMouseEvent E(Type, Pos, V->mapToGlobal(Pos), Button, Buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(V, &E);
    }

    void Drag(QPointF From, QPointF To, Qt::MouseButton Button) {
        Send(QEvent::MouseButtonPress, From, Button, Button);
        // A stop halfway makes the drag arrive as several moves, so code that adds up steps and
        // code that looks at the start point must reach the same result. Moves name no changed
        // button, only the held one.
        Send(QEvent::MouseMove, (From + To) / 2, Qt::NoButton, Button);
        Send(QEvent::MouseMove, To, Qt::NoButton, Button);
        Send(QEvent::MouseButtonRelease, To, Button, Qt::NoButton);
    }

    // Delta is in eighths of a degree as Qt counts it, 120 for one notch of an ordinary wheel;
    // positive values zoom in. The pixel delta stays empty, so only the angle can drive the zoom.
    void Wheel(QPointF Pos, int Delta) {
        QWidget* V = Chart().viewport();
        QWheelEvent E(Pos, V->mapToGlobal(Pos), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(V, &E);
    }

    // Data units covered by one pixel across. The plot is true to scale exactly when this equals
    // UnitsPerPixelY(), and a zoom by some factor divides it by that factor.
    double UnitsPerPixelX() {
        const QRectF V = Chart().ViewRect();
        return V.width() / Chart().PlotArea().width();
    }
    double UnitsPerPixelY() {
        const QRectF V = Chart().ViewRect();
        return V.height() / Chart().PlotArea().height();
    }

    // The bounding box of the red pixels of the chart as drawn.
    QRect RedBox() {
        const QImage Image = Chart().grab().toImage();
        QRect Box;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                const QColor C = Image.pixelColor(X, Y);
                // The limits let softened line edges count as red: pure red mixed with 30 percent
                // white gives about (255, 77, 77) and passes, an even mix has 128 in green and
                // blue and does not. Uniting with the empty box yields the single pixel's box, so
                // no special first case is needed.
                if (C.red() > 200 && C.green() < 90 && C.blue() < 90) Box |= QRect(X, Y, 1, 1);
            }
        return Box;
    }

private slots:
    void init() { F = std::make_unique<TGuiFixture>(); }
    // The old fixture has to go before init() builds the next one. Assigning over it would
    // construct the new one first and then run the old destructor, which resets the platform seam
    // and sets Form1 and Form2 to null under the new window.
    void cleanup() { F.reset(); }

    void seriesLooksAsSpecified() {
        Show(Ellipse(40));
        QLineSeries* S = Chart().Series();
        QCOMPARE(S->color(), QColor(255, 0, 0));
        QCOMPARE(S->pen().width(), 2);
        QVERIFY(S->pointsVisible());
        QCOMPARE(S->markerSize(), 3.0);
        QCOMPARE(Chart().SeriesCount(), 1);
        // A second call without removing the series must replace the curve, not add one beside it.
        ShowChart(Profile, &Chart());
        QCOMPARE(Chart().SeriesCount(), 1);
    }

    void trueToScaleAtAnyWindowShape_data() {
        QTest::addColumn<QSize>("WindowSize");
        QTest::newRow("wide") << QSize(1184, 660);
        QTest::newRow("tall") << QSize(700, 1000);
    }

    void trueToScaleAtAnyWindowShape() {
        QFETCH(QSize, WindowSize);
        F->Window->resize(WindowSize);
        QCoreApplication::processEvents();
        Show(Ellipse(2000));
        QCOMPARE(UnitsPerPixelX(), UnitsPerPixelY());
        Chart().Series()->setPointsVisible(false); // measure the line itself, 2 px wide
        const QRect Box = RedBox();
        QVERIFY(Box.width() > 100);
        // The line is 2 px wide, so the box is one pixel larger on each side than the outline. A
        // chord of 1000 px gives a box of 1002 x 122, and 120 / 1000 is the section's 0.12.
        const double Ratio = (Box.height() - 2.0) / (Box.width() - 2.0);
        QVERIFY2(std::fabs(Ratio / 0.12 - 1) < 0.02,
                 qPrintable(QString("ratio %1, box %2 x %3").arg(Ratio).arg(Box.width()).arg(Box.height())));
    }

    void fullViewIsTheDataWidenedByTwoPercent() {
        F->Window->resize(1184, 660);
        QCoreApplication::processEvents();
        Show(Ellipse(400));
        // The wide plot area makes x the limiting axis: exactly the data widened by 2 percent.
        const QRectF V = Chart().ViewRect();
        QCOMPARE(V.left(), -0.02);
        QCOMPARE(V.right(), 1.02);
        // The view is in data coordinates, so top() is the smallest y and bottom() the largest.
        // Two percent of the height 0.12 on each side would give 0.0624, which is 0.06 * 1.04; the
        // view must reach beyond that because x sets the scale.
        QVERIFY(V.top() < -0.06 * 1.04 && V.bottom() > 0.06 * 1.04);
        QVERIFY(std::fabs((V.top() + V.bottom()) / 2) < 1e-12);
    }

    void onePointShowsOneDiscInTheMiddle() {
        TProf P;
        P.Points = {{0.5, 0.1, 0}};
        Show(P);
        const QRectF V = Chart().ViewRect();
        QVERIFY(std::fabs(V.center().x() - 0.5) < 1e-12);
        QVERIFY(std::fabs(V.center().y() - 0.1) < 1e-12);
        // A single point has no extent to scale by, so the view needs a size of its own: at least
        // 2 units each way, with the point in its centre.
        QVERIFY(V.width() >= 2 - 1e-12 && V.height() >= 2 - 1e-12);
        const QRect Box = RedBox();
        // The lower bound also catches a missing marker, since a picture without red leaves an
        // empty box of width 0.
        QVERIFY2(Box.width() >= 5 && Box.width() <= 9, qPrintable(QString::number(Box.width())));
        const QPointF Pixel = Chart().ToPixel(QPointF(0.5, 0.1));
        QVERIFY(std::fabs(Box.center().x() - Pixel.x()) <= 1.5);
        QVERIFY(std::fabs(Pixel.x() - Chart().PlotArea().center().x()) < 1);
    }

    void pointsKeepListOrder() {
        TProf P;
        // x runs back and forth and the last point repeats the first, so sorting by x or dropping
        // duplicates would show up in the comparison.
        P.Points = {{1, 0, 0}, {0, 0.1, 0}, {0.5, -0.1, 0}, {0.2, 0.3, 0}, {1, 0, 0}};
        Show(P);
        const QList<QPointF> Shown = Chart().Series()->points();
        QCOMPARE(Shown.size(), 5);
        for (int I = 0; I < 5; ++I) QCOMPARE(Shown[I], QPointF(P.Points[I].x, P.Points[I].y));
    }

    void emptyProfileLeavesTheChartAlone() {
        Show(Ellipse(10));
        TProf Empty;
        // Neither an empty section nor a null chart may disturb what is shown: the curve from
        // Show() must still be there after both calls.
        ShowChart(Empty, &Chart());
        ShowChart(Profile, nullptr);
        QCOMPARE(Chart().SeriesCount(), 1);
    }

    void wheelZoomKeepsThePointUnderTheMouse() {
        Show(Ellipse(400));
        // Away from the centre on purpose: a zoom about the middle of the plot would shift the
        // data under this position and fail below.
        const QPointF Mouse = Chart().PlotArea().topLeft() + QPointF(150, 90);
        const QPointF Before = Chart().ToData(Mouse);
        const double Units = UnitsPerPixelX();
        Wheel(Mouse, 120);
        QVERIFY(!Chart().IsFullView());
        // One notch changes the scale by the factor 1.1. After one notch in and two out, the net
        // result is one out: Units / 1.1 * 1.1 * 1.1 = Units * 1.1.
        QVERIFY(std::fabs(UnitsPerPixelX() - Units / 1.1) < Units * 1e-9);
        QCOMPARE(UnitsPerPixelX(), UnitsPerPixelY());
        const QPointF After = Chart().ToData(Mouse);
        QVERIFY(std::fabs(After.x() - Before.x()) < Units * 1e-6);
        QVERIFY(std::fabs(After.y() - Before.y()) < Units * 1e-6);
        Wheel(Mouse, -240); // two notches out
        QVERIFY(std::fabs(UnitsPerPixelX() - Units * 1.1) < Units * 1e-9);
    }

    void dragZoomAndTheRestoreGestures() {
        Show(Ellipse(400));
        const QRectF Area = Chart().PlotArea();
        const QPointF A = Area.topLeft() + QPointF(100, 100), B = A + QPointF(200, 60);
        const QPointF DataA = Chart().ToData(A), DataB = Chart().ToData(B);
        Drag(A, B, Qt::LeftButton);
        QVERIFY(!Chart().IsFullView());
        const QRectF V = Chart().ViewRect();
        // The view must contain the dragged rectangle but may be larger, since the equal scale
        // forces the plot area's shape on it. Pixel y grows downwards and data y upwards, so A,
        // the upper corner on the screen, has the larger data y and is held against bottom().
        QVERIFY(V.left() <= DataA.x() + 1e-12 && V.right() >= DataB.x() - 1e-12);
        QVERIFY(V.bottom() >= DataA.y() - 1e-12 && V.top() <= DataB.y() + 1e-12);
        QCOMPARE(UnitsPerPixelX(), UnitsPerPixelY());

        const QPointF C = Area.center();
        // Only a left drag to the right and down zooms in. Up-left, up-right, down-left and a
        // click without movement all bring back the full view, and each is tried from a freshly
        // zoomed state so that the restoring can be seen.
        for (const QPointF& Toward : {QPointF(-80, -80), QPointF(80, -80), QPointF(-80, 80), QPointF(0, 0)}) {
            Drag(A, B, Qt::LeftButton);
            QVERIFY(!Chart().IsFullView());
            Drag(C, C + Toward, Qt::LeftButton);
            QVERIFY2(Chart().IsFullView(),
                     qPrintable(QString("toward %1,%2").arg(Toward.x()).arg(Toward.y())));
            QCOMPARE(Chart().ViewRect().left(), -0.02);
        }
    }

    void rightDragPans() {
        Show(Ellipse(400));
        const QPointF P = Chart().PlotArea().center();
        const QRectF Before = Chart().ViewRect();
        const double Units = UnitsPerPixelX();
        Drag(P, P + QPointF(50, 30), Qt::RightButton);
        const QRectF After = Chart().ViewRect();
        // The data follows the mouse: moving it 50 px right shifts the view 50 px worth of units
        // to the left, and 30 px down shifts it up, towards larger y. The scale must not change.
        QVERIFY(std::fabs((Before.left() - After.left()) - 50 * Units) < Units * 1e-6);
        QVERIFY(std::fabs((After.top() - Before.top()) - 30 * Units) < Units * 1e-6);
        QCOMPARE(UnitsPerPixelX(), Units);
    }

    // What is painted after the window changes its size: the outline lies where the axes say, at every
    // size, maximised and back.
    void outlineStaysOnItsAxesAfterResize() {
        F->Window->show();
        // Goes through a real file and the load command instead of Show(), so the curve is the one
        // a user would see. The first line is the section's name.
        QByteArray Text = "ellipse\n";
        for (const Tkoordi& K : Ellipse(400).Points)
            Text += QByteArray::number(K.x, 'f', 8) + " " + QByteArray::number(K.y, 'f', 8) + "\n";
        F->Load(F->File("ellipse.dat", Text));
        // The test macros return from this lambda only, so a failure at one size does not keep the
        // later sizes from being checked. When names the size in the message.
        const auto Check = [this](const char* When) {
            QCoreApplication::processEvents();
            if (Chart().viewport()->width() < 200 || Chart().viewport()->height() < 100)
                return; // too small a screen
            const QImage Image = Chart().grab().toImage();
            // The image is in device pixels while ToPixel() and PlotArea() use the widget's own
            // units. Positions are divided by this ratio on the way out of the image and
            // multiplied by it on the way in.
            const double Ratio = Image.devicePixelRatio();
            QRect Red;
            for (int Y = 0; Y < Image.height(); ++Y)
                for (int X = 0; X < Image.width(); ++X) {
                    const QColor C = Image.pixelColor(X, Y);
                    if (C.red() > 200 && C.green() < 90 && C.blue() < 90) Red |= QRect(X, Y, 1, 1);
                }
            // The painted box in the view's coordinates, against where the axes put the section's box.
            const QRectF Painted(Red.left() / Ratio, Red.top() / Ratio, Red.width() / Ratio,
                                 Red.height() / Ratio);
            // These are two opposite corners of the section's box, not points on the outline:
            // lower left and upper right. As pixel y grows downwards, the upper right corner
            // supplies the rectangle's top edge and the lower left its bottom edge.
            const QPointF Nose = Chart().ToPixel({0, -0.06}), Tail = Chart().ToPixel({1, 0.06});
            const QRectF Want(QPointF(Nose.x(), Tail.y()), QPointF(Tail.x(), Nose.y()));
            // The line's half width and the markers' (3 px) around the points.
            const double Slack = 3.5;
            QVERIFY2(std::fabs(Painted.left() - Want.left()) < Slack &&
                         std::fabs(Painted.right() - Want.right()) < Slack &&
                         std::fabs(Painted.top() - Want.top()) < Slack &&
                         std::fabs(Painted.bottom() - Want.bottom()) < Slack,
                     qPrintable(QStringLiteral("%1: painted %2,%3 %4x%5, axes say %6,%7 %8x%9")
                                    .arg(When)
                                    .arg(Painted.left())
                                    .arg(Painted.top())
                                    .arg(Painted.width())
                                    .arg(Painted.height())
                                    .arg(Want.left())
                                    .arg(Want.top())
                                    .arg(Want.width())
                                    .arg(Want.height())));
            QVERIFY(Chart().PlotArea().contains(Want));
            // The grid as painted, along a row near the plot's top where the outline is not: a line at
            // every tick the axis has, where the axis puts it, and nowhere else.
            const QRectF Area = Chart().PlotArea();
            const int Row = static_cast<int>((Area.top() + 4) * Ratio);
            std::map<QRgb, int> Colours;
            for (int X = 0; X < Image.width(); ++X) ++Colours[Image.pixel(X, Row)];
            // Grid lines are thin, so the most frequent colour along the row is the background,
            // whatever colours the chart uses.
            const QRgb Background = std::max_element(Colours.begin(), Colours.end(), [](auto& A, auto& B) {
                                        return A.second < B.second;
                                    })->first;
            std::vector<double> Lines;
            // Two pixels at each end are left out so that the plot's frame is not taken for a grid
            // line. Neighbouring pixels that differ from the background form one line, placed at
            // their middle: pixels 200 and 201 at ratio 1 give 200.5.
            for (int X = static_cast<int>((Area.left() + 2) * Ratio); X < (Area.right() - 2) * Ratio; ++X) {
                if (Image.pixel(X, Row) == Background) continue;
                const int Start = X;
                while (X + 1 < Image.width() && Image.pixel(X + 1, Row) != Background) ++X;
                Lines.push_back((Start + X) / 2.0 / Ratio);
            }
            const double Step = Chart().AxisX()->tickInterval();
            std::vector<double> Ticks;
            // Starts at the first multiple of the interval not below the minimum: for a minimum of
            // -0.02 and an interval of 0.2, ceil(-0.1) * 0.2 is 0.
            for (double T = std::ceil(Chart().AxisX()->min() / Step) * Step; T <= Chart().AxisX()->max();
                 T += Step) {
                const double X = Chart().ToPixel({T, 0}).x();
                // The same margin as for the painted lines, so that a tick at the edge is missing
                // from both lists. They run left to right and are compared by index, hence the
                // size check before the loop.
                if (X > Area.left() + 2 && X < Area.right() - 2) Ticks.push_back(X);
            }
            QVERIFY2(Lines.size() == Ticks.size(),
                     qPrintable(QStringLiteral("%1: %2 grid lines painted, %3 ticks")
                                    .arg(When)
                                    .arg(Lines.size())
                                    .arg(Ticks.size())));
            for (size_t I = 0; I < Ticks.size(); ++I)
                QVERIFY2(std::fabs(Lines[I] - Ticks[I]) < 2,
                         qPrintable(QStringLiteral("%1: grid line at %2, tick at %3")
                                        .arg(When)
                                        .arg(Lines[I])
                                        .arg(Ticks[I])));
            // The tick labels: a round number each (the one at 0 reads "0", never "-5.55112e-17"), centred on
            // its tick, and painted there.
            const std::vector<TProfileChart::TTickLabel> Labels = Chart().TickLabels();
            int AtZero = 0;
            for (const TProfileChart::TTickLabel& L : Labels) {
                QVERIFY2(QRegularExpression(QStringLiteral("^-?\\d+(\\.\\d+)?$")).match(L.Text).hasMatch(),
                         qPrintable(When + QStringLiteral(": label ") + L.Text));
                // QCOMPARE allows doubles only a relative difference, which shrinks to nothing at
                // zero: the label that reads 0 must have a value of exactly 0, without a rounding
                // remainder.
                QCOMPARE(L.Text.toDouble(), L.Value);
                // The value stands in for both coordinates, because only the one along the label's
                // own axis is used.
                const QPointF At = Chart().ToPixel({L.Value, L.Value});
                const double Off =
                    L.Axis == Qt::Horizontal ? L.Box.center().x() - At.x() : L.Box.center().y() - At.y();
                QVERIFY2(std::fabs(Off) < 1,
                         qPrintable(When + QStringLiteral(": label ") + L.Text + " off its tick"));
                if (L.Axis == Qt::Vertical && L.Text == QStringLiteral("0")) ++AtZero;
                int Ink = 0;
                const QRect Box = QRectF(L.Box.topLeft() * Ratio, L.Box.bottomRight() * Ratio).toRect();
                // Counts dark pixels inside the label's box, which shows that the text was really
                // drawn there and not just listed.
                for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
                    for (int X = Box.left(); X <= Box.right(); ++X) Ink += qGray(Image.pixel(X, Y)) < 128;
                QVERIFY2(Ink > 0, qPrintable(When + QStringLiteral(": label ") + L.Text + " not painted"));
            }
            QCOMPARE(AtZero, 1);
            QVERIFY(std::count_if(Labels.begin(), Labels.end(),
                                  [](const auto& L) { return L.Axis == Qt::Horizontal; }) >= 3);
        };
        Check("shown");
        F->Window->resize(900, 600);
        Check("shrunk to 900 x 600");
        F->Window->resize(1400, 900);
        Check("enlarged to 1400 x 900");
        // A corner dragged: many sizes one after the other, the events of each handled before the next.
        for (int Step = 0; Step <= 20; ++Step) {
            // Ends at 1400 - 500 = 900 by 900 - 300 = 600. Checking only after the last step shows
            // whether anything stale is left over from the sizes passed on the way.
            F->Window->resize(1400 - 25 * Step, 900 - 15 * Step);
            QCoreApplication::processEvents();
        }
        Check("dragged to 900 x 600");
        F->Window->showMaximized();
        Check("maximised");
        F->Window->showNormal();
        Check("restored");
    }

    void equalScaleSurvivesResize() {
        Show(Ellipse(400));
        // Three notches in, then a change from the window's former shape to a square one: the
        // equal scale must hold for a zoomed view too, not only for the full one.
        Wheel(Chart().PlotArea().center(), 360);
        F->Window->resize(900, 900);
        QCoreApplication::processEvents();
        QVERIFY(std::fabs(UnitsPerPixelX() / UnitsPerPixelY() - 1) < 1e-12);
    }

    void loadResetsTheZoom() {
        F->Load(F->File("a.dat", "A\n1 0\n0 0.1\n0 -0.1\n1 0\n"));
        // Five notches in, so that the second load has a zoom to undo.
        Wheel(Chart().PlotArea().center(), 600);
        QVERIFY(!Chart().IsFullView());
        F->Load(F->File("b.dat", "B\n1 0\n0 0.1\n0 -0.1\n1 0\n"));
        QVERIFY(Chart().IsFullView());
        QCOMPARE(Chart().ViewRect().left(), -0.02);
    }

    void aMillionPointsAreReducedToTheScreen() {
        Show(Ellipse(1000000));
        QVERIFY2(Chart().ShownPointCount() < 20000, qPrintable(QString::number(Chart().ShownPointCount())));
        QVERIFY(!Chart().Series()->pointsVisible());
        // Deep in at the nose: few points in view, every one shown with its marker.
        for (int I = 0; I < 80; ++I) Wheel(Chart().ToPixel(QPointF(0, 0)), 120);
        QVERIFY(Chart().Series()->pointsVisible());
        QVERIFY(Chart().ShownPointCount() < 5000);
        // The outline runs through the view unbroken: the shown points in view are consecutive points.
        const QRectF V = Chart().ViewRect();
        int InView = 0;
        for (const Tkoordi& P : Profile.Points) InView += V.contains(P.x, P.y);
        int ShownInView = 0;
        for (const QPointF& P : Chart().Series()->points()) ShownInView += V.contains(P);
        // Equal counts mean that no point in view was dropped and none was added by the reduction.
        QCOMPARE(ShownInView, InView);
    }

    // The nose panned out of view: what is painted along the plot's edge is where the outline crosses it,
    // not a line that joins the two surfaces there.
    void aMillionPointsPannedLeaveNoLineOnTheEdge() {
        Show(Ellipse(1000000));
        for (int I = 0; I < 6; ++I) Wheel(Chart().ToPixel(QPointF(0.8, 0)), 120);
        const QRectF Area = Chart().PlotArea();
        const QPointF From = Chart().ToPixel(QPointF(0.3, 0));
        // Moves x = 0.3 to 40 px left of the plot area, which takes the nose out of view while
        // both surfaces still cross the left edge.
        Drag(From, From - QPointF(From.x() - Area.left() + 40, 0), Qt::RightButton);
        QVERIFY(Chart().ToPixel(QPointF(0, 0)).x() < Area.left() - 20); // the nose well out of view
        const QImage Image = Chart().grab().toImage();
        const double Ratio = Image.devicePixelRatio();
        int Red = 0; // rows with a red pixel within two pixels of the edge
        for (int Y = static_cast<int>(Area.top() * Ratio); Y < Area.bottom() * Ratio; ++Y) {
            bool Any = false;
            for (int X = static_cast<int>((Area.left() - 2) * Ratio); X <= (Area.left() + 2) * Ratio; ++X) {
                const QColor C = Image.pixelColor(X, Y);
                Any = Any || (C.red() > 200 && C.green() < 90 && C.blue() < 90);
            }
            // Adds one for each row with red near the edge, however many such pixels the row has.
            Red += Any;
        }
        // Two crossings, each a few pixels of a 2 px line; a joining line would be the section's height.
        QVERIFY2(Red <= 20 * Ratio, qPrintable(QString::number(Red)));
    }
};

// Supplies main() with a QApplication and runs the private slots. As the class is declared in this
// source file, its moc output has to be included after it.
QTEST_MAIN(TestChart)
#include "test_chart.moc"
