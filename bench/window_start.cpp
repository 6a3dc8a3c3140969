// The window's start as the program starts it, from the process's start to the main window's first paint,
// after which it ends; with --bare a bare window (a menu and a label) in its place, the yardstick. Time
// whole runs from outside, e.g.:
//   QT_QPA_PLATFORM=offscreen /usr/bin/time -f %e build/release/bench/velmora_window_start
//   QT_QPA_PLATFORM=offscreen /usr/bin/time -f %e build/release/bench/velmora_window_start --bare
#include "Hauptfenster_Unit.h"
#include "Platform.h"
#include "ProgramWindows.h"
#include "Startup.h"
#include "safefile.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

namespace {

// Ends the program once Window has painted for the first time.
class TFirstPaint : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    const bool Bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    TFirstPaint Watch;
    if (Bare) {
        QApplication App(argc, argv);
        QMainWindow Window;
        Window.menuBar()->addMenu(QStringLiteral("Datei"))->addAction(QStringLiteral("Programm beenden"));
        Window.setCentralWidget(new QLabel(QStringLiteral("Velmora")));
        Window.installEventFilter(&Watch);
        Window.show();
        return App.exec();
    }
    // As the program's main() does.
    EnsureStandardStreams();
    RemoveTemporaryFilesOnSignals();
    TGuardedApplication App(argc, argv);
    TProgramWindows Windows;
    Windows.Main().installEventFilter(&Watch);
    Windows.Main().show();
    return App.exec();
}
