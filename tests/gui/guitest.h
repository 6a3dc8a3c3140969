// What the window tests share: a fresh main window and parameter dialog per test, the platform seam
// answered by the test (file dialogs, message boxes, the error report), and files in a private folder.
#pragma once

#include "../locales.h"
#include "ExportDialog.h"
#include "Hauptfenster_Unit.h"
#include "Language.h"
#include "Parameter_unit.h"
#include "Platform.h"
#include "ProfileChart.h"
#include "RibSetDialog.h"
#include "numbers.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

// The locale a run claims (LC_ALL=de_DE.UTF-8 from ctest) is the one the window runs under: where the
// machine cannot set it, the run would be one under "C" and prove nothing about it, so it fails at once.
inline const bool ClaimedLocaleInForce = [] {
    if (const std::string Fault = testutil::LocaleFault(); !Fault.empty()) {
        std::fprintf(stderr, "FAIL!  : %s\n", Fault.c_str());
        std::exit(1);
    }
    return true;
}();

// How long a test waits for the window's own signal that its work is done (a readout shown once measured on
// its thread, a message set, a window shown): as long as the work takes, up to ctest's limit for the
// program less a minute, never Qt's 5 s, which a loaded machine passes.
constexpr int GuiWait = 240000;

// What the window has posted to itself (the layout after a resize, a repaint, an editor closed) done: the
// state a user sees next, without waiting for a time.
inline void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct TFileAnswer {
    bool Accept = true;
    QString File;        // full path typed into the dialog
    int FilterIndex = 1; // save dialog: which file-type entry is picked (1 to 4); 0 leaves it as it is
};

class TGuiFixture {
public:
    TGuiFixture() {
        // Settings in a folder of the test's own, the same for every window of the run (a restart is a new
        // window on the same folder); the toolkit's own too (the file dialogs' last folder and history), so
        // that a program run beside it cannot send its file dialogs to a folder it has removed.
        static QTemporaryDir SettingsFolder;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, SettingsFolder.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsFolder.path());
        Profile.Clear();
        LastDir.clear();
        Dialog = std::make_unique<TForm2>();
        Form2 = Dialog.get();
        Window = std::make_unique<TForm1>();
        Form1 = Window.get();
        Window->show();
        TPlatform& P = Platform();
        P.ExecFileDialog = [this](QFileDialog& D) {
            ++FileDialogs;
            FileDialogDirs << D.directory().absolutePath();
            FileDialogTitles << D.windowTitle();
            if (auto* Name = D.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                FileDialogNames << Name->text();
            if (FileAnswers.empty()) return false;
            TFileAnswer A = FileAnswers.front();
            FileAnswers.pop_front();
            if (A.FilterIndex > 0 && D.acceptMode() == QFileDialog::AcceptSave)
                D.selectNameFilter(D.nameFilters().value(A.FilterIndex - 1, QStringLiteral("none")));
            D.selectFile(A.File);
            return A.Accept;
        };
        P.ExecModal = [this](QDialog& D) {
            ++Modals;
            if (ModalScript) {
                ModalScript(D);
            } else {
                QTimer::singleShot(0, &D, [&D] {
                    if (auto* Parameters = qobject_cast<TForm2*>(&D))
                        Parameters->Button2()->click();
                    else
                        D.accept();
                });
                D.exec();
            }
        };
        P.ShowMessage = [this](QWidget*, const QString& Text) { Messages << Text; };
        P.Ask = [this](QWidget*, const QString& Text) {
            Questions << Text;
            if (WhileAsking) WhileAsking();
            return AnswerYes;
        };
        P.ShowError = [this](QWidget*, const QString& Text) {
            Errors << Text;
            return ErrorAnswerOk;
        };
        P.Terminate = [this] { ++Terminations; };
        // The print dialog: what PrintScript does with it, or cancelled.
        P.ExecPrintDialog = [this](QPrintDialog& D) {
            ++PrintDialogs;
            return PrintScript ? PrintScript(D) : false;
        };
    }

    ~TGuiFixture() {
        ResetPlatform();
        Form1 = nullptr;
        Form2 = nullptr;
        Window.reset();
        Dialog.reset();
        Profile.Clear();
    }

    // A file in the test's folder with these bytes; returns its full path.
    QString File(const QString& Name, const QByteArray& Bytes) {
        const QString Path = Dir.filePath(Name);
        QFile F(Path);
        if (F.open(QIODevice::WriteOnly)) F.write(Bytes);
        return Path;
    }

    static QByteArray Read(const QString& Path) {
        QFile F(Path);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
    }

    // "Profil laden" with this file chosen.
    void Load(const QString& Path) {
        FileAnswers.push_back({true, Path, 0});
        Window->MenuItem(2)->trigger();
    }

    // The test section (NACA 2412) copied into the test's folder and loaded by "Profil laden"; its path.
    QString LoadTestSection() {
        QFile Data(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/naca2412.dat"));
        const QString Path = File(QStringLiteral("naca2412.dat"),
                                  Data.open(QIODevice::ReadOnly) ? Data.readAll() : QByteArray());
        Load(Path);
        return Path;
    }

    // Shows D as the platform would and waits until it has the keyboard.
    static bool ShowActive(QWidget& D) {
        D.show();
        D.activateWindow();
        return QTest::qWaitForWindowActive(&D, GuiWait);
    }

    // Runs "Rippensatz …" with Script on its dialog, shown and active.
    void RunRibSet(const std::function<void(TRibSetDialog&)>& Script) {
        bool Ran = false;
        ModalScript = [&](QDialog& D) {
            auto* R = qobject_cast<TRibSetDialog*>(&D);
            QVERIFY(R);
            QVERIFY(ShowActive(*R));
            Script(*R);
            Ran = true;
        };
        Window->RibSetItem()->trigger();
        QVERIFY(Ran);
    }

    // "Speichern unter" with this name and file-type entry.
    void SaveAs(const QString& Path, int FilterIndex) {
        FileAnswers.push_back({true, Path, FilterIndex});
        Window->MenuItem(4)->trigger();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TForm2> Dialog;
    std::unique_ptr<TForm1> Window;
    std::deque<TFileAnswer> FileAnswers;
    std::function<void(QDialog&)> ModalScript;
    QStringList Messages, Errors, Questions, FileDialogDirs, FileDialogTitles, FileDialogNames;
    std::function<bool(QPrintDialog&)> PrintScript;
    int PrintDialogs = 0;
    int FileDialogs = 0, Modals = 0, Terminations = 0;
    bool ErrorAnswerOk = true;
    bool AnswerYes = true;
    std::function<void()> WhileAsking; // what happens elsewhere while a question is open
};

// Text typed into a cell of Table as a user types it, over what it held; Return ends the edit.
inline void TypeIntoCell(QTableWidget* Table, int Row, int Column, const QString& Text) {
    Table->setFocus();
    Table->setCurrentCell(Row, Column);
    Table->editItem(Table->item(Row, Column));
    // The cell's editor (the last one closed is gone once its deletion has run).
    QLineEdit* Editor = nullptr;
    for (QLineEdit* Edit : Table->viewport()->findChildren<QLineEdit*>())
        if (Edit->isVisible()) Editor = Edit;
    QVERIFY(Editor);
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Editor, Text);
    QTest::keyClick(Editor, Qt::Key_Return);
}

// As the program starts: the toolkit's regional separators and the language the locale speaks. The locale
// asked for (LC_ALL) must be on the machine, or a test proves nothing about it: why not, or empty.
inline QString StartAsTheProgram() {
    const QByteArray Asked = qgetenv("LC_ALL");
    const char* Set = std::setlocale(LC_ALL, nullptr);
    if (!Asked.isEmpty() && !(Set && QByteArray(Set) == Asked))
        return QStringLiteral("the locale %1 is not on this machine").arg(QString::fromLatin1(Asked));
    const TRegionalSeparators Separators = ToolkitSeparators();
    SetLocaleSeparators(Separators.Decimal, Separators.Thousands);
    SpeakLanguage(WindowLanguage(ChosenLanguage(), SystemLanguages()));
    return {};
}

inline const QString Banner = QStringLiteral("Velmora , Vers.1.01 , 24.11.2017 , Dastrel");
