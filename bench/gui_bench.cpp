// Speed of the window on a small and a huge section: the load command from file to drawn window (and until
// its readouts show), and one wheel-zoom step and one pan step redrawn. Runs offscreen.
#include "Hauptfenster_Unit.h"
#include "Parameter_unit.h"
#include "Platform.h"
#include "ProfileChart.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QThreadPool>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Gives the name of a section file with Count points, made at the first call for that count. The
// folder stays after the run, so a file found there under this name is returned as it stands,
// without a look at its points: delete it after a change to the formula below.
std::string MakeSelig(int Count) {
    const fs::path Dir = fs::temp_directory_path() / "velmora-gui-bench";
    fs::create_directories(Dir);
    const std::string Path = (Dir / ("naca0012-" + std::to_string(Count) + ".dat")).string();
    if (fs::exists(Path)) return Path;
    TProf P;
    P.Name = "NACA 0012";
    for (int I = 0; I < Count; ++I) {
        // Beta goes from 0 to just under a full turn, so X runs 1, 0 and back towards 1. With
        // Count 200: I = 0 gives X = 1, I = 50 gives 0.5, I = 100 the nose at 0, and I = 199 about
        // 0.99975.
        const double Beta = 2 * M_PI * I / Count;
        const double X = 0.5 * (1 + std::cos(Beta));
        // Half the thickness at X. At X = 1 the bracket sums to 0.0021, so T is 0.00126 and the
        // trailing edge stays slightly open. The sign chosen below puts the first half turn on the
        // upper side.
        const double T = 0.6 * (0.2969 * std::sqrt(X) - 0.1260 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                                0.1015 * X * X * X * X);
        P.Points.push_back({X, Beta < M_PI ? T : -T, 0});
    }
    std::string Saved;
    P.SaveSelig(Path, Saved);
    return Saved;
}

// The window and its dialog, reachable through the globals Form1 and Form2. These are set before
// the window is shown, and the pending events are run here so that the first show falls outside
// the timed loops. A second TWindow would redirect both globals, so keep one alive at a time.
struct TWindow {
    TWindow() {
        Form2 = &Dialog;
        Form1 = &Window;
        Window.show();
        QCoreApplication::processEvents();
    }
    // repaint() paints before it returns; update() would only ask for a later paint, which the
    // timing would miss.
    void Draw() { Window.repaint(); }
    TForm2 Dialog;
    TForm1 Window;
};

void BM_LoadToDrawnWindow(benchmark::State& State) {
    const std::string Path = MakeSelig(static_cast<int>(State.range(0)));
    TWindow W;
    for (auto _ : State) {
        W.Window.LoadFile(QString::fromStdString(Path));
        W.Draw();
        // The readouts of this load are measured on another thread: not in the time, nor in the next round's.
        State.PauseTiming();
        // The wait comes first, so that whatever the finished workers post to this thread is
        // handled by the next line, still inside the pause.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        State.ResumeTiming();
    }
}

// The same until the readouts under the plot show as well.
void BM_LoadToReadouts(benchmark::State& State) {
    const std::string Path = MakeSelig(static_cast<int>(State.range(0)));
    TWindow W;
    for (auto _ : State) {
        W.Window.LoadFile(QString::fromStdString(Path));
        W.Draw();
        // Sleeps until an event arrives instead of spinning. The wait ends at the first text that
        // is not empty.
        while (W.Window.Readouts()->text().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        W.Window.Readouts()->repaint();
    }
}

// Loads once, untimed, then sends one zoom or pan step per round and redraws. The direction flips
// each time, so the view moves out and back instead of drifting away from the section.
void Step(benchmark::State& State, bool Pan) {
    const std::string Path = MakeSelig(static_cast<int>(State.range(0)));
    TWindow W;
    W.Window.LoadFile(QString::fromStdString(Path));
    W.Draw();
    TProfileChart* Chart = W.Window.Chart1();
    QWidget* View = Chart->viewport();
    const QPointF Center = Chart->PlotArea().center();
    int Direction = 1;
    for (auto _ : State) {
        if (Pan) {
            const QPointF To = Center + QPointF(10 * Direction, 5 * Direction);
            // A drag needs the matching button state in each event: held at the press, held but
            // not the cause in the move, no longer held at the release.
            QMouseEvent Press(QEvent::MouseButtonPress, Center, View->mapToGlobal(Center), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QMouseEvent Move(QEvent::MouseMove, To, View->mapToGlobal(To), Qt::NoButton, Qt::RightButton,
                             Qt::NoModifier);
            QMouseEvent Release(QEvent::MouseButtonRelease, To, View->mapToGlobal(To), Qt::RightButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(View, &Press);
            QCoreApplication::sendEvent(View, &Move);
            QCoreApplication::sendEvent(View, &Release);
        } else {
            // An angle delta of 120 is one notch of a common mouse wheel; its sign alternates with
            // Direction.
            QWheelEvent Wheel(Center, View->mapToGlobal(Center), QPoint(), QPoint(0, 120 * Direction),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(View, &Wheel);
        }
        W.Draw();
        Direction = -Direction;
    }
}

void BM_WheelZoomStep(benchmark::State& State) {
    Step(State, false);
}
void BM_PanStep(benchmark::State& State) {
    Step(State, true);
}

} // namespace

BENCHMARK(BM_LoadToDrawnWindow)->Arg(200)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadToReadouts)->Arg(200)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelZoomStep)->Arg(200)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)->Arg(200)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt picks its platform while QApplication is constructed, so this must come before it. A
    // value already set in the environment wins.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
