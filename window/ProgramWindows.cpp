/*
 * Sets icon and language before either window is built, then publishes each window through its
 * global pointer; destruction clears both pointers first and frees the dialog before the main
 * window.
 */
#include "ProgramWindows.h"

#include "Hauptfenster_Unit.h"
#include "Language.h"
#include "Parameter_unit.h"
#include "WindowIcon.h"

#include <QApplication>

TProgramWindows::TProgramWindows() {
    QApplication::setWindowIcon(WindowIcon());
    SpeakLanguage(WindowLanguage(ChosenLanguage(), SystemLanguages()));
    FMain = std::make_unique<TForm1>();
    Form1 = FMain.get();
    FDialog = std::make_unique<TForm2>();
    Form2 = FDialog.get();
}

TProgramWindows::~TProgramWindows() {
    Form2 = nullptr;
    Form1 = nullptr;
    FDialog.reset();
    FMain.reset();
}
