// Start-up: the window speaks the user's language (its texts and its numbers' decimal mark), the main
// window and the hidden DXF parameter dialog are created, a file named on the command line is loaded, and
// the event loop runs until the main window has closed.
#include "Hauptfenster_Unit.h"
#include "Platform.h"
#include "ProgramWindows.h"
#include "Startup.h"
#include "safefile.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    EnsureStandardStreams();
    RemoveTemporaryFilesOnSignals();
    TGuardedApplication App(argc, argv);
    TProgramWindows Windows;
    Windows.Main().show();
    Windows.Main().OpenArguments(App.arguments());
    return App.exec();
}
