// The seam between the windows and the platform's modal dialogs, and the one guard every command runs in.
//
// The windows never call exec() on a dialog or show a message box themselves; they go through Platform(),
// whose defaults show the real thing. Tests put answers in its place, so nothing ever waits for a person.
#pragma once

#include "Startup.h"

#include <QApplication>
#include <QKeySequence>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QDialog;
class QLineEdit;
class QLocale;
class QMessageBox;
class QFileDialog;
class QPrintDialog;
class QWidget;

struct TPlatform {
    // Runs a file dialog; true when the user confirmed a name.
    std::function<bool(QFileDialog&)> ExecFileDialog;
    // Runs the print dialog; true when the user chose to print.
    std::function<bool(QPrintDialog&)> ExecPrintDialog;
    // Runs a dialog modally until it has closed.
    std::function<void(QDialog&)> ExecModal;
    // A message with an OK button.
    std::function<void(QWidget*, const QString&)> ShowMessage;
    // A question with Yes and No; true for Yes.
    std::function<bool(QWidget*, const QString&)> Ask;
    // The error report: the message with OK (go on) and Cancel (end the program). True for OK.
    std::function<bool(QWidget*, const QString&)> ShowError;
    // Ends the program at once.
    std::function<void()> Terminate;
};

// The platform in force; starts with the real dialogs.
TPlatform& Platform();
// Puts the real dialogs back.
void ResetPlatform();

// Runs one of the windows' file dialogs, which live as long as their window: each time with an empty name
// field, so that a path typed into it is never joined to the name chosen the time before, and without a
// completion list left open once it has closed. True when the user confirmed a name.
bool ExecFileDialog(QFileDialog& Dialog);
// Which of Dialog's name filters was chosen (from 0), also where the dialog shows them without their
// patterns; -1 for none.
qsizetype SelectedFilter(const QFileDialog& Dialog);
// Whether a save may write Final where the user chose Chosen in a save dialog (which asked before
// replacing Chosen): a writer that forces its extension may name another file, which is not replaced
// without asking either.
bool MayReplace(QWidget* Parent, const std::string& Chosen, const std::string& Final);

// Runs Command; an error it raises is shown by the error report, and Cancel there ends the program once
// the end check allows it.
void RunGuarded(QWidget* Parent, const std::function<void()>& Command);
// The last line of defence: an error escaping any event handler gets the same report as one from a
// command, instead of tearing through Qt's event loop.
class TGuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* Receiver, QEvent* Event) override {
        bool Result = false;
        RunGuarded(activeWindow(), [&] { Result = QApplication::notify(Receiver, Event); });
        return Result;
    }
};

// What is asked before the error report's Cancel ends the program: false keeps it running. The main
// window sets it to ask first while it holds edits that are not saved; without one the program ends.
void SetEndCheck(std::function<bool()> Check);

// The text of an error for the error report: its message, cut short when it is unreasonably long.
QString ErrorText(const std::exception& Error);
// The box the error Text is shown in, Ok and Cancel under it: a word longer than a line breaks inside it.
std::unique_ptr<QMessageBox> ErrorBox(QWidget* Parent, const QString& Text);

// Gives Field the focus with its whole text selected, so that what is typed next replaces it.
void SelectField(QLineEdit* Field);

// Bytes from a file or from the core, as text to show: UTF-8 where valid, else Latin-1.
QString DisplayText(std::string_view Bytes);
// A file name from Qt as the bytes the file system and the core use, and back.
std::string PathBytes(const QString& Path);
QString PathText(const std::string& Path);

// The separators of the user's regional settings as the toolkit reads them (QLocale::system()), in the
// form the core takes them: a single printable ASCII character each, else "." and ",". (The window shows
// and reads its numbers with its language's mark: SpeakLanguage.)
TRegionalSeparators ToolkitSeparators();
// Loads the toolkit's own translations (file dialogs, message box buttons, context menus) for Locale into
// the application, in place of those loaded before; true when there were any to load.
bool InstallToolkitTranslations(const QLocale& Locale);

// The program's settings: an INI file in the user's configuration folder (~/.config/velmora/velmora.ini).
std::unique_ptr<QSettings> ProgramSettings();

// The busy cursor while a file is read or written; gone again before any message shows.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The platform's keys for a standard command, shown in the menu; where the platform names none (no desktop
// theme), Usual, the keys the Linux desktops use.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Key, const char* Usual);
