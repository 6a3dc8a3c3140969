// Start-up: the window speaks the user's language (its texts and its numbers' decimal mark), the main
// window and the hidden DXF parameter dialog are created, a file named on the command line is loaded, and
// the event loop runs until the main window has closed.
#include "Hauptfenster_Unit.h"
#include "Language.h"
#include "Parameter_unit.h"
#include "Platform.h"
#include "Startup.h"
#include "WindowIcon.h"
#include "numbers.h"
#include "safefile.h"

#include <QApplication>
#include <QLocale>

#include <memory>

int main(int argc, char* argv[]) {
    EnsureStandardStreams();
    RemoveTemporaryFilesOnSignals();
    TGuardedApplication App(argc, argv);
    App.setWindowIcon(WindowIcon());

    SpeakLanguage(WindowLanguage(ChosenLanguage(), SystemLanguages()));

    auto MainWindow = std::make_unique<TForm1>();
    Form1 = MainWindow.get();
    auto Dialog = std::make_unique<TForm2>();
    Form2 = Dialog.get();
    Form1->show();
    Form1->OpenArguments(App.arguments());
    const int Result = App.exec();
    Form2 = nullptr;
    Form1 = nullptr;
    return Result;
}
