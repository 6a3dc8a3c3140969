// The main window as a user meets it: start-up, the menu, loading each format, saving in each format,
// the error report, and the state every failure leaves behind. Runs offscreen; the seam answers the
// dialogs and message boxes.
#include "guitest.h"

#include <QAbstractItemView>
#include <QCompleter>

#include "ExportDialog.h"
#include "LineListModel.h"
#include "ProfileChart.h"
#include "WindowIcon.h"
#include "drawing.h"
#include "numbers.h"

#include "format.h"
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusTipEvent>

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>

#include <unistd.h>

class TestWindow : public QObject {
    Q_OBJECT

private:
    // Owns the window and the temporary folder together. Resetting it ends both, so widget
    // pointers and file paths taken from it must not be used past a reset; the tests that play a
    // restart fetch them anew.
    std::unique_ptr<TGuiFixture> F;

    // Fits only a load that succeeded: Caption("wing.dat", 5) ends in " | wing.dat | Anzahl
    // Koordinaten=5". A failed or unread file has "nicht geladen" in the last part instead, and
    // the tests spell that out themselves. FileName comes without its folder.
    static QString Caption(const QString& FileName, int Count) {
        return Banner + " | " + FileName + " | Anzahl Koordinaten=" + QString::number(Count);
    }

    // A load error as the window shows it: a German line naming the file, then the reader's message.
    static QString LoadError(const QString& FileName, const QString& Message) {
        // The reader's message has to stay last: some tests compare only the beginning of an
        // error, passing the first part of the message here.
        return "Die Datei \"" + FileName + "\" ließ sich nicht laden:\n" + Message;
    }

    // Reads the rows through the model's display role, so it returns what the list shows, with
    // decoding and shortening already applied, and not the bytes of the file.
    QStringList Listing() const {
        QStringList Lines;
        TLineListModel* M = F->Window->Listing();
        for (int I = 0; I < M->rowCount(); ++I) Lines << M->data(M->index(I)).toString();
        return Lines;
    }

    // The section most tests start from: a name line and five points, from the trailing edge over
    // the top to the nose and back underneath. Hence the recurring numbers: Profile.Count() is 5
    // and the listing has 6 rows. A change here shifts those expectations throughout the class.
    QString SeligFile(const QString& Name = QStringLiteral("wing.dat")) {
        return F->File(Name, "WING\r\n1.0 0.0\r\n0.5 0.06\r\n0.0 0.0\r\n0.5 -0.04\r\n1.0 0.0\r\n");
    }

private slots:
    // Qt Test calls this before each test function, and in data-driven tests before each row, so
    // no row sees the window or the records of the row before it.
    void init() { F = std::make_unique<TGuiFixture>(); }
    void cleanup() { F.reset(); }

    void startUpState() {
        TForm1& W = *F->Window;
        QCOMPARE(W.windowTitle(), Banner);
        QCOMPARE(W.Listing()->rowCount(), 0);
        QCOMPARE(W.Chart1()->SeriesCount(), 0);
        QVERIFY(W.Notes()->text().isEmpty());
        QCOMPARE(Profile.Count(), 0);
        // The dialogs start in the program's own folder.
        QCOMPARE(QString::fromStdString(LastDir), QCoreApplication::applicationDirPath() + "/");

        QCOMPARE(W.Label3()->text(), QStringLiteral("Inhalt Orginal Profildatei"));
        QCOMPARE(
            W.Label1()->text(),
            QStringLiteral("Zoom per Mausrad , oder Ziehen von links oben nach rechts unten!\n"
                           "UndoZoom , ziehen von rechts unten nach links oben , oder einfach per Klick!\n"
                           "Verschieben mit rechter Maustaste und ziehen!"));
        QCOMPARE(W.ListBox1()->geometry().topLeft(), QPoint(8, 24));
        QCOMPARE(W.ListBox1()->width(), 310);
        QCOMPARE(W.Chart1()->geometry().topLeft(), QPoint(336, 56));
        QCOMPARE(W.centralWidget()->width(), 1184);

        // The menu: "Datei", "Bearbeiten", "Sprache" and "Info", each reached from the keyboard (Alt+D,
        // Alt+B, Alt+S, Alt+I); the languages each in its own words, the system's ticked where none was
        // chosen.
        const QList<QAction*> Bar = W.menuBar()->actions();
        QCOMPARE(Bar.size(), 4);
        QCOMPARE(Bar[0]->text(), QStringLiteral("&Datei"));
        QCOMPARE(Bar[1]->text(), QStringLiteral("&Bearbeiten"));
        QCOMPARE(Bar[2]->text(), QStringLiteral("&Sprache"));
        QCOMPARE(Bar[3]->text(), QStringLiteral("&Info"));
        QStringList Languages;
        for (QAction* A : Bar[2]->menu()->actions()) Languages << A->text() + (A->isChecked() ? "*" : "");
        QCOMPARE(Languages, (QStringList{"Wie das System*", "Deutsch", "English", "Français"}));
        QStringList Edits;
        for (QAction* A : Bar[1]->menu()->actions()) {
            Edits << A->text();
            QVERIFY(!A->isEnabled() || A->isSeparator()); // nothing to edit, undo or redo yet
        }
        QCOMPARE(Edits, (QStringList{"Rückgängig", "Wiederholen", "", "Normalisieren", "Hinterkante …",
                                     "Neu verteilen …", "Dicke …", "Drehen …", "Umdrehen"}));
        QCOMPARE(QKeySequence::mnemonic(Bar[0]->text()), QKeySequence(QStringLiteral("Alt+D")));
        QStringList Entries;
        for (QAction* A : Bar[0]->menu()->actions()) {
            Entries << A->text();
            // Nothing to save before a section is loaded (a rib set starts from any section file); the recent
            // files as there are any.
            if (A->menu() == W.RecentMenu()) continue;
            QCOMPARE(A->isEnabled(), A != W.MenuItem(4) && A != W.PrintItem());
        }
        QCOMPARE(Entries, (QStringList{"Profil laden", "Profil importieren …", "NACA-Profil …",
                                       "Profilbibliothek …", "Zuletzt geöffnet", "Speichern unter",
                                       "Rippensatz …", "Drucken …", "Programm beenden"}));
    }

    // The window starts without its file dialogs (each reads its folder and decodes the toolkit's icons):
    // one is made when its command first asks for it, with its title and file types, and kept for the run.
    void fileDialogsAreMadeWhenFirstNeeded() {
        TForm1& W = *F->Window;
        QVERIFY(W.findChildren<QFileDialog*>().isEmpty());
        F->FileAnswers.push_back({false, {}, 0});
        W.MenuItem(2)->trigger();
        QCOMPARE(F->FileDialogs, 1);
        const QList<QFileDialog*> Made = W.findChildren<QFileDialog*>();
        QCOMPARE(Made.size(), 1);
        QCOMPARE(Made.front(), &W.OpenDialog1());
        QCOMPARE(Made.front()->nameFilters(),
                 QStringList{QStringLiteral("Profildateien *.dat;*.koo (*.dat *.koo)")});
        F->FileAnswers.push_back({false, {}, 0});
        W.MenuItem(2)->trigger();
        QCOMPARE(W.findChildren<QFileDialog*>().size(), 1);
        F->FileAnswers.push_back({false, {}, 0});
        W.ImportItem()->trigger();
        QCOMPARE(F->FileDialogTitles.back(), QStringLiteral("Profil importieren"));
        QCOMPARE(W.findChildren<QFileDialog*>().size(), 2);
    }

    // The program's icon has the six sizes of its files, each as its file has it, a size between them from
    // the next larger file.
    void windowIconHasEverySize() {
        const QIcon Icon = WindowIcon();
        QList<QSize> Sizes;
        for (const int Side : {16, 32, 48, 64, 128, 256}) {
            Sizes << QSize(Side, Side);
            const QImage File = QPixmap(QStringLiteral(":/icons/velmora-%1.png").arg(Side)).toImage();
            QCOMPARE(File.size(), QSize(Side, Side));
            QCOMPARE(Icon.pixmap(QSize(Side, Side)).toImage(), File);
        }
        QCOMPARE(Icon.availableSizes(), Sizes);
        const QImage Between = Icon.pixmap(QSize(40, 40)).toImage();
        QCOMPARE(Between.size(), QSize(40, 40));
        QCOMPARE(Between, QPixmap(QStringLiteral(":/icons/velmora-48.png"))
                              .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              .toImage());
    }

    void infoShowsTheTenLines() {
        F->Load(SeligFile());
        F->Window->MenuItem(5)->trigger();
        QCOMPARE(F->Messages.size(), 1);
        // The leading blanks belong to the text. Two headings, the banner, three import and four
        // export formats make the ten lines.
        QCOMPARE(F->Messages[0].split('\n'),
                 (QStringList{Banner, "Import:", " Selig.dat", " Konopka.dat", " Wiechers.koo",
                              "Export:", " Selig.dat", " Konopka.dat", " Wiechers.koo", " DXF-Datei *.dxf"}));
        // Showing the box leaves the loaded section as it was.
        QCOMPARE(Profile.Count(), 5);
    }

    void quitClosesWithoutAQuestion() {
        F->Window->MenuItem(3)->trigger();
        QVERIFY(!F->Window->isVisible());
        QVERIFY(F->Questions.isEmpty());
    }

    void resizingKeepsTheAnchors() {
        TForm1& W = *F->Window;
        // These are copies on purpose. geometry() returns a reference into the widget, which would
        // already show the new size after the resize and make the comparisons below meaningless.
        const QRect List = W.ListBox1()->geometry(), Chart = W.Chart1()->geometry();
        W.resize(W.width() + 200, W.height() + 100);
        // Lets pending layout work run before the geometry is read. Of the 200 by 100 pixels
        // added, the list takes only the height, the chart takes both, and the hint text keeps its
        // place.
        QCoreApplication::processEvents();
        QCOMPARE(W.ListBox1()->width(), List.width());
        QCOMPARE(W.ListBox1()->height(), List.height() + 100);
        QCOMPARE(W.Chart1()->width(), Chart.width() + 200);
        QCOMPARE(W.Chart1()->height(), Chart.height() + 100);
        QCOMPARE(W.Label1()->pos(), QPoint(344, 8));
    }

    // X1 and Y1 are the second point, in fractions of the chord. Konopka and Wiechers files hold
    // percent, so their "50.0, 6.0" must arrive as 0.5 and 0.06, the same as the Selig row. The
    // mixed-case names show that the extension is matched whatever its case.
    void loadsEachFormat_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("ProfileName");
        QTest::addColumn<int>("Count");
        QTest::addColumn<double>("X1");
        QTest::addColumn<double>("Y1");
        QTest::newRow("selig") << "sample.dat"
                               << QByteArray("SAMPLE\r\n  1.000000  0.001260\r\n0.500000\t0.060000\r\n")
                               << "SAMPLE" << 2 << 0.5 << 0.06;
        // This format has no name line, so the section is named after the file without its
        // extension.
        QTest::newRow("konopka") << "sample.DAT" << QByteArray("100.00000,0.12600\r\n50.0, 6.0\r\n")
                                 << "sample" << 2 << 0.5 << 0.06;
        QTest::newRow("wiechers") << "sample.Koo"
                                  << QByteArray(
                                         "SAMPLE , 1\r\n100.00000    0.12600\r\n50.00000    6.00000\r\n")
                                  << "SAMPLE" << 2 << 0.5 << 0.06;
        // For a .dat file a comma in the second line selects the Konopka reader, whatever the rest
        // of the line is. The zeros only fill the columns, since the test returns before it reads
        // them.
        QTest::newRow("comma in the second line, even in a word")
            << "w.dat" << QByteArray("x\r\nword, word\r\n") << "w" << 0 << 0.0 << 0.0;
        // The counterpart of the row above: a comma in the name line does not count, so the file
        // is read as Selig and "a,b" becomes the section's name.
        QTest::newRow("comma in the first line only")
            << "c.dat" << QByteArray("a,b\r\n0 0\r\n1 0\r\n") << "a,b" << 2 << 1.0 << 0.0;
    }

    void loadsEachFormat() {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, ProfileName);
        QFETCH(int, Count);
        QFETCH(double, X1);
        QFETCH(double, Y1);
        const QString Path = F->File(Name, Bytes);
        F->Load(Path);
        if (Name == "w.dat") {
            // "word, word" goes to the Konopka reader, which cannot read it.
            QCOMPARE(F->Errors,
                     QStringList{LoadError("w.dat", "\"word\" ist keine gültige Zahl\nw.dat, Zeile 2")});
            return;
        }
        QVERIFY2(F->Errors.isEmpty(), qPrintable(F->Errors.join('\n')));
        QCOMPARE(QString::fromStdString(Profile.Name), ProfileName);
        QCOMPARE(Profile.Count(), Count);
        QCOMPARE(Profile.Points[1].x, X1);
        QCOMPARE(Profile.Points[1].y, Y1);
        QCOMPARE(F->Window->windowTitle(), Caption(Name, Count));
        QCOMPARE(Listing(), QString::fromLatin1(Bytes).split("\r\n", Qt::SkipEmptyParts));
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 1);
        QCOMPARE(F->Window->Chart1()->Series()->count(), Count);
        QCOMPARE(QString::fromStdString(LastDir), F->Dir.path() + "/");
    }

    // Only the last part of the name counts, so "wing.dat.bak" is not a .dat file; a file called
    // just ".dat" is likewise expected among those that are not read.
    void otherExtensionsAreListedOnly_data() {
        QTest::addColumn<QString>("Name");
        QTest::newRow("wing.dat.bak") << "wing.dat.bak";
        QTest::newRow(".dat") << ".dat";
        QTest::newRow("no extension") << "wing";
    }

    void otherExtensionsAreListedOnly() {
        QFETCH(QString, Name);
        // A section is loaded first so that the checks below show it being cleared. With an empty
        // window they would pass even if the second load left old points or an old curve behind.
        F->Load(SeligFile());
        F->Load(F->File(Name, "N\n1 0\n0 0\n"));
        QVERIFY(F->Errors.isEmpty());
        QCOMPARE(Listing(), (QStringList{"N", "1 0", "0 0"}));
        QCOMPARE(Profile.Count(), 0);
        QCOMPARE(F->Window->windowTitle(), Banner + " | " + Name + " | nicht geladen");
        QVERIFY(!F->Window->MenuItem(4)->isEnabled());
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 0);
    }

    void cancelChangesNothing() {
        F->Load(SeligFile());
        const QString Title = F->Window->windowTitle();
        const std::string Dir = LastDir;
        // The refused answer still carries a path in another folder. If the command used it in
        // spite of the cancel, the caption or LastDir would change.
        F->FileAnswers.push_back({false, QStringLiteral("/elsewhere/x.dat"), 0});
        F->Window->MenuItem(2)->trigger();
        QCOMPARE(F->Window->windowTitle(), Title);
        QCOMPARE(LastDir, Dir);
        QCOMPARE(Profile.Count(), 5);
        // The name line and the five points of the first load are still listed.
        QCOMPARE(Listing().size(), 6);
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 1);
    }

    void missingFileLeavesThePartsState() {
        F->Load(SeligFile());
        QTemporaryDir Other;
        const QString Missing = Other.filePath(QStringLiteral("gone.dat"));
        F->Load(Missing);
        QCOMPARE(F->Errors, QStringList{LoadError(
                                "gone.dat", "die Datei \"" + Missing +
                                                "\" lässt sich nicht öffnen (die Datei existiert nicht)")});
        QCOMPARE(QString::fromStdString(LastDir), Other.path() + "/");
        QCOMPARE(Profile.Count(), 0);
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 0);
        // Nothing of the previous section is left to contradict the failure, and nothing can be saved.
        QCOMPARE(Listing().size(), 0);
        QCOMPARE(F->Window->windowTitle(), Banner + " | gone.dat | nicht geladen");
        QVERIFY(!F->Window->MenuItem(4)->isEnabled());
        // The next dialog starts where the failed load pointed it.
        F->Window->MenuItem(2)->trigger();
        QCOMPARE(F->FileDialogDirs.last(), Other.path());
    }

    void oneLineDatFile() {
        F->Load(SeligFile());
        F->Load(F->File("one.dat", "only line\r\n"));
        QCOMPARE(F->Errors,
                 QStringList{LoadError("one.dat", "Zeilenindex (1) außerhalb der Liste (die Datei ist zu "
                                                  "kurz für einen Namen und einen Punkt)")});
        QCOMPARE(Listing(), QStringList{"only line"});
        QCOMPARE(Profile.Count(), 0);
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 0);
        QCOMPARE(F->Window->windowTitle(), Banner + " | one.dat | nicht geladen");
    }

    void failingReaderPointsAtTheLine() {
        F->Load(SeligFile());
        F->Load(F->File("bad.dat", "BAD\n0.1 0.2\n0.3 0.4\n0.5 oops\n0.7 0.8\n"));
        // The text, then the file and its line, as velmora-convert gives them.
        QCOMPARE(F->Errors,
                 QStringList{LoadError("bad.dat", "\"oops\" ist keine gültige Zahl\nbad.dat, Zeile 4")});
        QCOMPARE(F->Window->ListBox1()->currentIndex().row(), 3);
        QCOMPARE(Listing().size(), 5);
        // A section read only up to its error is no section: nothing shown, nothing to save.
        QCOMPARE(Profile.Count(), 0);
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 0);
        QCOMPARE(F->Window->windowTitle(), Banner + " | bad.dat | nicht geladen");
        QVERIFY(!F->Window->MenuItem(4)->isEnabled());
        F->Window->MenuItem(4)->trigger();
        QCOMPARE(F->Modals, 0);
        // The window goes on working.
        F->Load(SeligFile(QStringLiteral("again.dat")));
        QCOMPARE(F->Window->windowTitle(), Caption("again.dat", 5));
    }

    void notesShowWithoutAClickAndGreyTheSkippedLines() {
        // A Lednicer file named .dat: read in Selig order, the counts line greyed, the note in the status
        // bar.
        F->Load(F->File("led.dat", "NACA\n3. 3.\n\n0 0\n0.5 0.06\n1 0\n\n0 0\n0.5 -0.04\n1 0\n"));
        QVERIFY(F->Errors.isEmpty());
        QCOMPARE(F->Modals, 0);
        QCOMPARE(Profile.Count(), 5);
        QCOMPARE(Profile.Points[0].x, 1.0);
        QCOMPARE(Profile.Points[2].x, 0.0);
        QVERIFY(F->Window->Notes()->text().startsWith(QStringLiteral("Hinweis: Lednicer: Zeile 2")));
        // The pointer over the menus (their status tips) leaves the note standing.
        QStatusTipEvent Tip{QString()};
        QCoreApplication::sendEvent(F->Window.get(), &Tip);
        QVERIFY(F->Window->Notes()->text().startsWith(QStringLiteral("Hinweis: Lednicer: Zeile 2")));
        QVERIFY(F->Window->Notes()->isVisible());
        // Row 1 is the counts line, "Zeile 2" of the note; row 3 is the first data line and must
        // not be marked.
        QVERIFY(F->Window->Listing()->IsMarked(1));
        QVERIFY(!F->Window->Listing()->IsMarked(3));
        QCOMPARE(
            F->Window->Listing()->data(F->Window->Listing()->index(1), Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::gray));

        // A file "Profil laden" does not read: listed, and the note says how to import it.
        const QString Txt = F->File("plain.txt", "1 0\n0 0\n1 -0.1\n");
        // The same file goes through both commands: loading goes by the extension and leaves no
        // points, importing goes by the content and finds three. With no name line, the section is
        // then called "plain" after the file.
        F->Load(Txt);
        QCOMPARE(Profile.Count(), 0);
        QVERIFY(F->Window->Notes()->text().contains(QStringLiteral("Profil importieren")));

        // "Profil importieren" reads it by content; a plain Selig file afterwards leaves no note standing.
        F->FileAnswers.push_back({true, Txt, 0});
        F->Window->ImportItem()->trigger();
        QVERIFY(F->Errors.isEmpty());
        QCOMPARE(Profile.Count(), 3);
        QCOMPARE(Profile.Name, std::string("plain"));
        QCOMPARE(F->Window->windowTitle(), Caption("plain.txt", 3));
        QVERIFY(F->Window->Notes()->text().contains(QStringLiteral("ohne Namenszeile")));
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 1);
        F->Load(SeligFile());
        QCOMPARE(F->Window->Notes()->text(), QString());
    }

    // Several notes, each whole on its own line, however long, within the window's width.
    // Smaller things a user meets: a new load shows the file from its first line, a file opened with
    // Velmora from a file manager is read by its content, the import dialog says what it does.
    void smallerThings() {
        QByteArray Long = "LONG\n";
        // Enough rows to overflow the list, so that it can be scrolled at all.
        for (int I = 0; I < 400; ++I) Long += "0.5 0.01\n";
        F->Load(F->File("long.dat", Long));
        F->Window->ListBox1()->scrollToBottom();
        // Guards the check that follows: had the list not moved, finding it at 0 after the next
        // load would prove nothing.
        QVERIFY(F->Window->ListBox1()->verticalScrollBar()->value() > 0);
        F->Load(SeligFile());
        QCOMPARE(F->Window->ListBox1()->verticalScrollBar()->value(), 0);

        const QString Txt = F->File("plain.txt", "1 0\n0 0.05\n0 -0.05\n1 0\n");
        // The first argument is the program's own name, as on a command line. The four points show
        // that a .txt is read here, which loading through the menu does not do.
        F->Window->OpenArguments({QStringLiteral("velmora"), Txt});
        QVERIFY(F->Errors.isEmpty());
        QCOMPARE(Profile.Count(), 4);
        QVERIFY(F->Window->Notes()->text().contains(QStringLiteral("ohne Namenszeile")));

        F->FileAnswers.push_back({false, QString(), 0});
        F->Window->ImportItem()->trigger();
        QCOMPARE(F->FileDialogTitles.last(), QStringLiteral("Profil importieren"));

        // After a file was chosen in a dialog, the next time it opens its name field is empty: a path typed
        // there is taken as typed.
        F->FileAnswers.push_back({true, SeligFile(QStringLiteral("chosen.dat")), 0});
        F->Window->MenuItem(2)->trigger();
        QCOMPARE(Profile.Count(), 5);
        F->FileAnswers.push_back({false, QString(), 0});
        F->Window->MenuItem(2)->trigger();
        QCOMPARE(F->FileDialogNames.last(), QString());

        // A completion list still open as the dialog closes (a name typed, then Return) does not stay on the
        // screen, where it would take the next wheel turns and clicks.
        const auto Answer = Platform().ExecFileDialog;
        int Shown = 0;
        Platform().ExecFileDialog = [&](QFileDialog& D) {
            for (QCompleter* C : D.findChildren<QCompleter*>()) {
                C->popup()->show();
                Shown += C->popup()->isVisible();
            }
            return Answer(D);
        };
        F->FileAnswers.push_back({true, SeligFile(QStringLiteral("typed.dat")), 0});
        F->Window->MenuItem(2)->trigger();
        // Put back before the checks, because the replacement refers to local variables and a
        // failed check returns from the test at once.
        Platform().ExecFileDialog = Answer;
        // Without this the loop below would also pass if the dialog had no completer or no list
        // had opened.
        QVERIFY(Shown > 0);
        for (QCompleter* C : F->Window->OpenDialog1().findChildren<QCompleter*>())
            QVERIFY(!C->popup()->isVisible());

        // A name line in Latin-1, as older programs wrote them: shown with its umlaut, in the listing and
        // in the caption's file name alike.
        F->Load(F->File(QStringLiteral("fl\u00fcgel.dat"), "Fl\xfcgelprofil M\xe4rz\n1 0\n0 0\n1 0\n"));
        QCOMPARE(Listing().first(), QStringLiteral("Fl\u00fcgelprofil M\u00e4rz"));
        QCOMPARE(F->Window->windowTitle(), Caption(QStringLiteral("fl\u00fcgel.dat"), 3));
    }

    // The files loaded last, newest first, in "Zuletzt geöffnet", kept across a restart; an entry loads its
    // file again, a .txt by its content.
    void recentFilesSurviveARestart() {
        QTemporaryDir Keep; // outlives the first window's folder
        const QString Wing = Keep.filePath(QStringLiteral("wing.dat")),
                      Txt = Keep.filePath(QStringLiteral("plain.txt"));
        // The files are copied out of the fixture's folder, which goes with the fixture; the
        // entries of the second window would otherwise point to nothing.
        QFile::copy(SeligFile(), Wing);
        QFile::copy(F->File("plain.txt", "1 0\n0 0.05\n0 -0.05\n1 0\n"), Txt);
        F->Load(Wing);
        F->FileAnswers.push_back({true, Txt, 0});
        F->Window->ImportItem()->trigger();
        // Reset first, so that the old window is gone before the new one is built. Assigning the
        // new fixture directly would construct it while the old one was still alive, which is no
        // restart.
        F.reset();
        F = std::make_unique<TGuiFixture>();
        QMenu* Recent = F->Window->RecentMenu();
        QVERIFY(Recent->isEnabled());
        // At least two, not exactly two: only the newest entries are checked, and older ones may
        // follow them.
        QCOMPARE(Recent->actions().size() >= 2, true);
        QCOMPARE(Recent->actions()[0]->text(), QFileInfo(Txt).absoluteFilePath());
        QCOMPARE(Recent->actions()[1]->text(), QFileInfo(Wing).absoluteFilePath());
        Recent->actions()[0]->trigger();
        QVERIFY(F->Errors.isEmpty());
        // Four points mean that the entry read the .txt by its content; by its extension it would
        // only have been listed and Profile would be empty.
        QCOMPARE(Profile.Count(), 4);
        QVERIFY(F->Window->Notes()->text().contains(QStringLiteral("ohne Namenszeile")));
    }

    // The pointer's place in the status bar, in the file's units and at the workshop chord, with the
    // window's decimal mark.
    void pointerCoordinates() {
        F->Load(SeligFile());
        TProfileChart* Chart = F->Window->Chart1();
        const QPointF At = Chart->ToPixel({0.5, 0.02});
        // The separators are global to the program, so the values found here are kept and put back
        // after the loop.
        const char Decimal = LocaleDecimalSeparator(), Thousands = LocaleThousandsSeparator();
        for (const char Mark : {'.', ','}) {
            // The thousands mark takes the other character, so that the two differ in both passes.
            SetLocaleSeparators(Mark, Mark == '.' ? ',' : '.');
            // The event goes straight to the viewport, the widget that receives the mouse in a
            // scrolling view, with matching local and global positions.
            QMouseEvent Move(QEvent::MouseMove, At, Chart->viewport()->mapToGlobal(At), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Chart->viewport(), &Move);
            const QString Text = F->Window->Pointer()->text();
            // Groups 1 and 2 are the place in the file's units, 3 and 4 the same place in
            // millimetres, and 5 the chord they are worked out for.
            const QRegularExpression Shape(
                QStringLiteral("^x (\\S+)  y (\\S+)   ·   (\\S+) mm, (\\S+) mm bei (\\S+) mm Tiefe$"));
            const QRegularExpressionMatch M = Shape.match(Text);
            QVERIFY2(M.hasMatch(), qPrintable(Text));
            const QChar Other = QLatin1Char(Mark == '.' ? ',' : '.');
            // Group 5 is left out because a whole-number chord need not carry a decimal mark.
            for (int I = 1; I <= 4; ++I) // one mark throughout, the region's
                QVERIFY2(!M.captured(I).contains(Other) && M.captured(I).contains(QLatin1Char(Mark)),
                         qPrintable(Text));
            const auto Value = [&](int I) {
                return M.captured(I).replace(QLatin1Char(Mark), '.').toDouble();
            };
            // How far the data moves across one pixel. The pointer can only stand on whole pixels,
            // so the shown values may miss 0.5 and 0.02 by that much.
            const double Pixel = Chart->ToData(At + QPointF(1, 0)).x() - Chart->ToData(At).x();
            QVERIFY(std::fabs(Value(1) - 0.5) <= Pixel);
            QVERIFY(std::fabs(Value(2) - 0.02) <= Pixel);
            const double Chord = Value(5);
            // The pixel's tolerance grows with the chord, and 0.005 mm is added for rounding to
            // hundredths. With a chord of 200, for example, x = 0.5 has to show about 100 mm.
            QVERIFY(std::fabs(Value(3) - 0.5 * Chord) <= Pixel * Chord + 0.005);
        }
        SetLocaleSeparators(Decimal, Thousands);
        QEvent Leave(QEvent::Leave);
        // Leaving is sent to the chart itself, not to its viewport as the movement was; the text
        // must then be empty.
        QCoreApplication::sendEvent(Chart, &Leave);
        QVERIFY(F->Window->Pointer()->text().isEmpty());
    }

    // "Drucken …": the PDF template's pages through Qt's printer, here into a PDF file; each page carries the
    // calibration line, 100 mm long.
    void printsTheTemplate() {
        F->Load(SeligFile());
        QVERIFY(F->Window->PrintItem()->isEnabled());
        QTemporaryDir Out;
        const QString Pdf = Out.filePath(QStringLiteral("print.pdf"));
        F->ModalScript = [](QDialog& D) {
            auto& Export = dynamic_cast<TExportDialog&>(D);
            Export.Chord()->setText(QStringLiteral("700"));
            Export.accept();
        };
        F->PrintScript = [&Pdf](QPrintDialog& D) {
            D.printer()->setOutputFormat(QPrinter::PdfFormat);
            D.printer()->setOutputFileName(Pdf);
            return true;
        };
        F->Window->PrintItem()->trigger();
        QVERIFY2(F->Errors.isEmpty(), qPrintable(F->Errors.join('\n')));
        QCOMPARE(F->PrintDialogs, 1);
        QVERIFY(QFileInfo::exists(Pdf));
        TDrawingOptions Options;
        Options.Scale = 700;
        const drawing::TTemplate Want = drawing::LayOutTemplate(Profile, Options);
        QVERIFY(Want.Pages.size() > 1);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            if (qEnvironmentVariableIsSet("VELMORA_INTEROP_REQUIRED"))
                QFAIL("pdftoppm (poppler-utils) is missing");
            QSKIP("pdftoppm (poppler-utils) is not installed");
        }
        QProcess Info;
        Info.start(QStringLiteral("pdfinfo"), {Pdf});
        QVERIFY(Info.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(Info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(Want.Pages.size()))));
        for (size_t P = 1; P <= Want.Pages.size(); ++P) {
            // At 254 dpi ten pixels are a millimetre: the longest dark run in a row of the header.
            const QString Base = Out.filePath(QStringLiteral("page%1").arg(P));
            QProcess Render;
            Render.start(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                          QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(P),
                          QStringLiteral("-l"), QString::number(P), Pdf, Base});
            QVERIFY(Render.waitForFinished(60000));
            const QImage Page(Base + QStringLiteral(".pgm"));
            QVERIFY(!Page.isNull());
            int Longest = 0;
            for (int Y = 100; Y < 345; ++Y) { // the header, above the frame of a tile (36 mm down)
                int Run = 0;
                for (int X = 0; X < Page.width(); ++X) {
                    Run = qGray(Page.pixel(X, Y)) < 128 ? Run + 1 : 0;
                    Longest = std::max(Longest, Run);
                }
            }
            QVERIFY2(std::abs(Longest - 1000) <= 2,
                     qPrintable(QStringLiteral("page %1: %2 px").arg(P).arg(Longest)));
        }
    }

    // The window opens within the screen, whatever the scale: its menu never off the screen.
    void windowFitsTheScreen() {
        const QRect Screen = F->Window->screen()->availableGeometry();
        // frameGeometry() includes the title bar and borders, and availableGeometry() leaves out
        // what panels occupy, so the whole window has to fit into the usable area.
        QVERIFY2(Screen.contains(F->Window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(F->Window->frameGeometry().width())
                                .arg(F->Window->frameGeometry().height())
                                .arg(Screen.width())
                                .arg(Screen.height())));
        QVERIFY(Screen.contains(F->Window->menuBar()->mapToGlobal(QPoint(0, 0))));
    }

    void longNotesAreReadWhole() {
        F->Load(F->File("notes.dat", "N\n61. 0.\n100 0\n50 6\n0 0\n50 -4\n100 0\n"));
        QVERIFY(F->Errors.isEmpty());
        const QStringList Lines = F->Window->Notes()->text().split(QLatin1Char('\n'));
        QCOMPARE(Lines.size(), 1);
        // Made narrow first, so that the longer notes that follow have to wrap to stay within the
        // window.
        F->Window->resize(700, 500);
        const QString Long =
            F->File("long.txt", "just a name\nheader one\n100 0\n50 6\n0 0\n50 -4\n100 0\ntrailing words\n");
        F->FileAnswers.push_back({true, Long, 0});
        F->Window->ImportItem()->trigger();
        const QStringList Notes = F->Window->Notes()->text().split(QLatin1Char('\n'));
        QCOMPARE(Notes.size(), 3); // header lines, text after the data, percent
        QVERIFY(Notes[2].startsWith(QStringLiteral("Hinweis: Prozent:")));
        // The label's size follows its text only once the layout has run.
        QCoreApplication::processEvents();
        QVERIFY(F->Window->Notes()->geometry().right() <= F->Window->width());
        // At least three text lines high, one for each note: a label that kept its height for a
        // single line would hide the others.
        QVERIFY(F->Window->Notes()->height() >= 3 * F->Window->Notes()->fontMetrics().height());
    }

    void workshopFormatsAskForTheirOptionsAndRememberThem() {
        F->Load(SeligFile());
        const TProf Loaded = Profile;
        // PDF template: chord 150, A3, through its own dialog; the file is what SaveAs writes.
        F->ModalScript = [&Loaded](QDialog& D) {
            auto& Export = dynamic_cast<TExportDialog&>(D);
            // The page count before the save, following the entries.
            TDrawingOptions Big;
            Big.Scale = 3000;
            Export.Chord()->setText(QStringLiteral("3000"));
            const drawing::TPdfPlan Plan = drawing::PlanPdf(Loaded, Big);
            QCOMPARE(Export.Pages()->text(),
                     QStringLiteral("%1 Seiten A4 %2")
                         .arg(Plan.Pages)
                         .arg(Plan.Across ? QStringLiteral("quer") : QStringLiteral("hochkant")));
            Export.Chord()->setText(QStringLiteral("100000"));
            QVERIFY(Export.Pages()->text().endsWith(QStringLiteral(": mehr als 500, zu viele")));
            Export.Chord()->setText(QStringLiteral("0"));
            QVERIFY(Export.Pages()->text().startsWith(QStringLiteral("Profiltiefe 0.000")));
            Export.Chord()->setText(QStringLiteral("150,5"));
            Export.Offset(1)->setText(QStringLiteral("-3"));
            Export.Choice()->setCurrentIndex(1);
            Export.accept();
        };
        F->SaveAs(F->Dir.filePath("rib"), 7);
        QCOMPARE(F->Errors, QStringList());
        QCOMPARE(F->Modals, 1);
        std::string Want;
        const TDrawingOptions Options{0, -3, 0, 150.5, TDxfEntity::LwPolyline, TUnit::Millimetre, TPage::A3};
        SaveAs(Loaded, TFormat::Pdf, PathBytes(F->Dir.filePath("want")), Options, Want);
        QCOMPARE(F->Modals, 1);
        QCOMPARE(F->Read(F->Dir.filePath("rib.PDF")), F->Read(PathText(Want)));
        QCOMPARE(F->Messages.last(), QStringLiteral("Die Datei: \n") + F->Dir.filePath("rib.PDF") +
                                         QStringLiteral("\nwurde gespeichert !"));

        // The next save of that format offers the same entries; a cancel writes nothing.
        F->ModalScript = [](QDialog& D) {
            auto& Export = dynamic_cast<TExportDialog&>(D);
            QCOMPARE(Export.Chord()->text(), QStringLiteral("150,5"));
            QCOMPARE(Export.Options().Page, TPage::A3);
            Export.reject();
        };
        F->SaveAs(F->Dir.filePath("again"), 7);
        QVERIFY(!QFileInfo::exists(F->Dir.filePath("again.PDF")));

        // A field that is no number keeps the dialog open with the message; SPLINE from the entity list.
        F->ModalScript = [this](QDialog& D) {
            auto& Export = dynamic_cast<TExportDialog&>(D);
            // The chord the PDF dialog was given last: one memory for the workshop dialogs.
            QCOMPARE(Export.Chord()->text(), QStringLiteral("150.5"));
            QCOMPARE(Export.ChordLabel()->text(), QStringLiteral("Profiltiefe (Skalierung) in mm"));
            Export.Unit()->setCurrentIndex(1);
            QCOMPARE(Export.ChordLabel()->text(), QStringLiteral("Profiltiefe (Skalierung) in Zoll"));
            Export.Unit()->setCurrentIndex(0);
            QVERIFY(Export.Offset(2)); // a DXF has z
            Export.Chord()->setText(QStringLiteral("inf"));
            Export.accept();
            QCOMPARE(
                F->Messages.last(),
                QStringLiteral("Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): \"inf\" ist keine Zahl"));
            Export.Chord()->setText(QStringLiteral("0"));
            Export.accept();
            QCOMPARE(F->Messages.last(),
                     QStringLiteral("Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): sie "
                                    "muss größer als 0 sein"));
            QVERIFY(Export.isVisible() || Export.result() != QDialog::Accepted);
            Export.Chord()->setText(QStringLiteral("100"));
            Export.Offset(0)->setText(QStringLiteral("x"));
            Export.accept();
            QCOMPARE(F->Messages.last(),
                     QStringLiteral("Fehlerhafte Eingabe !!\nLage der Nase X: \"x\" ist keine Zahl"));
            Export.Offset(0)->setText(QStringLiteral("0"));
            Export.Choice()->setCurrentIndex(1);
            Export.accept();
        };
        F->SaveAs(F->Dir.filePath("curve"), 5);
        QVERIFY(F->Read(F->Dir.filePath("curve.DXF")).contains("\r\nSPLINE\r\n"));
        // SVG has no z to place; it starts from the chord the DXF dialog was given.
        F->ModalScript = [](QDialog& D) {
            auto& Export = dynamic_cast<TExportDialog&>(D);
            QVERIFY(!Export.Offset(2));
            QCOMPARE(Export.Chord()->text(), QStringLiteral("100"));
            Export.accept();
        };
        F->SaveAs(F->Dir.filePath("flat"), 6);
        QVERIFY(F->Read(F->Dir.filePath("flat.SVG")).contains("Profiltiefe 100 mm"));
    }

    void desktopStandards() {
        // The platform's standard keys, shown in the menu, run their commands.
        QCOMPARE(F->Window->MenuItem(2)->shortcut().toString(), QStringLiteral("Ctrl+O"));
        QCOMPARE(F->Window->MenuItem(4)->shortcut().toString(), QStringLiteral("Ctrl+Shift+S"));
        QCOMPARE(F->Window->MenuItem(3)->shortcut().toString(), QStringLiteral("Ctrl+Q"));
        F->Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F->Window.get(), GuiWait));
        QTest::keyClick(F->Window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(F->FileDialogs, 1); // "Profil laden" asked for a file
        F->Load(SeligFile());
        QTest::keyClick(F->Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(F->FileDialogs, 3); // and "Speichern unter"
        QTest::keyClick(F->Window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!F->Window->isVisible());

        // "velmora FILE": loaded as "Profil laden" loads it; without a file nothing happens.
        F.reset();
        F = std::make_unique<TGuiFixture>();
        F->Window->OpenArguments({QStringLiteral("velmora")});
        QCOMPARE(F->Window->windowTitle(), Banner);
        const QString Path = F->File(QStringLiteral("start.dat"), "START\n1 0\n0 0\n1 -0.01\n");
        F->Window->OpenArguments({QStringLiteral("velmora"), Path});
        QCOMPARE(F->Window->windowTitle(), Caption("start.dat", 3));
        QCOMPARE(F->Window->Listing()->rowCount(), 4);
        QCOMPARE(F->FileDialogs, 0);
        F->Window->OpenArguments({QStringLiteral("velmora"), F->Dir.filePath("missing.dat")});
        QCOMPARE(F->Errors.size(), 1); // the load command's own error report
    }

    void firstFolderRule() {
        // A folder the user may write in: the classic rule, the folder itself.
        const QString Here = F->Dir.path();
        QCOMPARE(FirstFolder(Here), PathBytes(Here + QLatin1Char('/')));
        // Permissions do not stop root from writing, so the folder below would still count as
        // writable and the other branch could not be reached.
        if (::geteuid() == 0)
            QSKIP("root may write in any folder: the documents case cannot be shown as root");
        QFile::setPermissions(Here, QFile::ReadOwner | QFile::ExeOwner);
        const std::string First = FirstFolder(Here);
        // The rights are given back before anything is checked: a failed check returns at once,
        // and a folder without write permission could not be emptied when the test ends.
        QFile::setPermissions(Here, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(First != PathBytes(Here + QLatin1Char('/')));
        // The exact substitute depends on the machine, so only its existence as a folder is
        // required.
        QVERIFY(QFileInfo(PathText(First)).isDir());
    }

    void toolkitSpeaksGerman() {
        QVERIFY(InstallToolkitTranslations(QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        // Under another locale the toolkit follows that locale; the program's own texts stay German.
        InstallToolkitTranslations(QLocale(QStringLiteral("fr_FR")));
        QVERIFY(
            QCoreApplication::translate("QFileDialog", "Look in:").startsWith(QStringLiteral("Voir dans")));
        QCOMPARE(F->Window->MenuItem(2)->text(), QStringLiteral("Profil laden"));
        // For English there may be no catalogue, in which case the call returns false. If there is
        // one, the text must equal the source text; in neither case may the French one remain.
        QVERIFY(!InstallToolkitTranslations(QLocale(QStringLiteral("en_US"))) ||
                QCoreApplication::translate("QFileDialog", "Look in:") == QStringLiteral("Look in:"));
    }

    void aLoadWithoutPointsSaysSo() {
        F->Load(SeligFile());
        // The second line exists but is blank, so unlike the one-line file this is no error: the
        // reader ends without a point. The window must then look as it does after a failed load.
        F->Load(F->File("empty.dat", "NAME\r\n\r\n   \r\n"));
        QVERIFY(F->Errors.isEmpty());
        QCOMPARE(Profile.Count(), 0);
        QCOMPARE(F->Window->windowTitle(), Banner + " | empty.dat | nicht geladen");
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 0);
    }

    void secondLoadReplacesEverything() {
        F->Load(SeligFile());
        F->Load(F->File("k.dat", "100,0\n50,5\n0,0\n"));
        // Three rows for three points, as the format has no name line. Nothing of the six rows
        // listed before may remain.
        QCOMPARE(Listing(), (QStringList{"100,0", "50,5", "0,0"}));
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 1);
        QCOMPARE(F->Window->Chart1()->Series()->count(), 3);
    }

    void errorReportCancelEndsTheProgram() {
        F->ErrorAnswerOk = false;
        F->Load(F->File("bad.koo", "W , x\n"));
        QCOMPARE(F->Errors,
                 QStringList{LoadError("bad.koo", "\"x\" ist keine gültige ganze Zahl\nbad.koo, Zeile 1")});
        QCOMPARE(F->Terminations, 1);
    }

    void droppedFileLoadsLikeProfilLaden() {
        const QString Path = SeligFile(QStringLiteral("dropped.dat"));
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Path)});
        QDragEnterEvent Enter(QPoint(500, 300), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F->Window.get(), &Enter);
        // Qt delivers a drop only to a widget that accepted the drag entering it. The test sends
        // both events itself, so the acceptance has to be checked separately.
        QVERIFY(Enter.isAccepted());
        QDropEvent Drop(QPointF(500, 300), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F->Window.get(), &Drop);
        QCOMPARE(F->Window->windowTitle(), Caption("dropped.dat", 5));
        QCOMPARE(F->FileDialogs, 0);
    }

    void listingShowsRawBytes() {
        QByteArray Long(10000, 'x');
        // The literal is split before the "e" because it is also a hexadecimal digit and would be
        // taken into the \xdf escape.
        F->Load(F->File("raw.dat", "Gr\xfc\xdf"
                                   "e\n\xc3\xa4 1 0\n" +
                                       Long + "\n"));
        const QStringList Lines = Listing();
        QCOMPARE(Lines[0], QString::fromLatin1("Gr\xfc\xdf"
                                               "e")); // not UTF-8: shown as Latin-1
        // This line is valid UTF-8 and is shown as such, although the one before it fell back to
        // Latin-1: the decoding is chosen line by line.
        QCOMPARE(Lines[1], QString::fromUtf8("\xc3\xa4 1 0"));
        // The 10000 characters are cut to less than half, and the ellipsis at the end marks the
        // cut.
        QVERIFY(Lines[2].size() < 5000);
        QVERIFY(Lines[2].endsWith(QChar(0x2026)));
    }

    // --- Speichern unter ------------------------------------------------------------------------------

    void savesEachFormat_data() {
        // The index counts the filters of the save dialog from 1 and decides the format, not the
        // typed extension. In this class 1 is Selig, 2 Konopka, 3 Wiechers, 4 and 5 DXF, 6 SVG and
        // 7 PDF.
        QTest::addColumn<int>("FilterIndex");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Written");
        QTest::addColumn<QByteArray>("Bytes");
        // The typed ".koo" gives way to the extension of the chosen format, so the file is
        // wing.DAT. The Konopka row shows the change of unit: 0.001260 of the chord is written as
        // 0.12600 percent.
        QTest::newRow("Selig, typed wing.koo")
            << 1 << "wing.koo"
            << "wing.DAT" << QByteArray("SAMPLE\r\n1.00000000 0.00126000\r\n0.50000000 0.06000000\r\n");
        QTest::newRow("Konopka, no extension")
            << 2 << "wing"
            << "wing.DAT" << QByteArray("100.00000,0.12600\r\n50.00000,6.00000\r\n");
        QTest::newRow("Wiechers") << 3 << "wing.KOO"
                                  << "wing.KOO"
                                  << QByteArray(
                                         "SAMPLE , 1\r\n100.00000    0.12600\r\n50.00000    6.00000\r\n");
        QTest::newRow("DXF, first-time values")
            << 4 << "wing"
            << "wing.DXF" << QByteArray("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOLYLINE\r\n");
    }

    void savesEachFormat() {
        QFETCH(int, FilterIndex);
        QFETCH(QString, Typed);
        QFETCH(QString, Written);
        QFETCH(QByteArray, Bytes);
        F->Load(F->File("sample.dat", "SAMPLE\r\n  1.000000  0.001260\r\n0.500000\t0.060000\r\n"));
        QTemporaryDir Out;
        F->SaveAs(Out.filePath(Typed), FilterIndex);
        QVERIFY2(F->Errors.isEmpty(), qPrintable(F->Errors.join('\n')));
        const QString Path = Out.filePath(Written);
        // Only the beginning is compared, because the DXF row lists no more than the head of its
        // file.
        QVERIFY(TGuiFixture::Read(Path).startsWith(Bytes));
        QCOMPARE(F->Messages, QStringList{"Die Datei: \n" + Path + "\nwurde gespeichert !"});
        // Of these formats only the DXF one opens a dialog for further values.
        QCOMPARE(F->Modals, FilterIndex == 4 ? 1 : 0);
        // A null pointer means that the busy cursor has been taken back.
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(QString::fromStdString(LastDir), Out.path() + "/");
        QCOMPARE(Profile.Count(), 2);
    }

    void nothingToSaveShowsNothing() {
        const std::string Dir = LastDir;
        F->SaveAs(F->Dir.filePath("x.dat"), 1);
        // A file name is on offer, but with no section loaded the command must not even open the
        // dialog.
        QCOMPARE(F->FileDialogs, 0);
        QVERIFY(F->Messages.isEmpty());
        QCOMPARE(LastDir, Dir);
    }

    void cancelledSaveWritesNothing() {
        F->Load(SeligFile());
        const std::string Dir = LastDir;
        QTemporaryDir Out;
        F->FileAnswers.push_back({false, Out.filePath("x.dat"), 1});
        F->Window->MenuItem(4)->trigger();
        QVERIFY(QDir(Out.path()).isEmpty());
        QCOMPARE(LastDir, Dir);
        QVERIFY(F->Messages.isEmpty());
    }

    void failedWriteReportsAndKeepsTheNewFolder() {
        F->Load(SeligFile());
        // A folder where no file can be created.
        const QString Target = QStringLiteral("/proc/wing.dat");
        F->SaveAs(Target, 1);
        // The plain text, then the cause.
        QCOMPARE(
            F->Errors,
            QStringList{"die Datei \"" + Target +
                        "\" lässt sich nicht anlegen (in diesem Ordner lassen sich keine Dateien anlegen)"});
        QVERIFY(F->Messages.isEmpty());
        QCOMPARE(QString::fromStdString(LastDir), QStringLiteral("/proc/"));
        QCOMPARE(Profile.Count(), 5);
    }

    void replacingAnotherFileIsAskedFirst() {
        F->Load(SeligFile());
        QTemporaryDir Out;
        const QString Existing = Out.filePath("wing.DAT");
        QFile::copy(F->Dir.filePath("wing.dat"), Existing);
        QFile Keep(Existing);
        // Opening for writing empties the copied file. Its new content is no section, so even a
        // save of the same points would be noticed.
        QVERIFY(Keep.open(QIODevice::WriteOnly));
        Keep.write("keep me\n");
        Keep.close();

        F->AnswerYes = false;
        // The name typed is wing.koo, which does not exist, but the Selig format turns it into
        // wing.DAT, which does. A check of the typed name would find nothing to replace, so the
        // question has to name the final path.
        F->SaveAs(Out.filePath("wing.koo"), 1);
        QCOMPARE(F->Questions.size(), 1);
        QVERIFY(F->Questions[0].contains(Existing));
        QCOMPARE(TGuiFixture::Read(Existing), QByteArray("keep me\n"));
        QVERIFY(F->Messages.isEmpty());

        F->AnswerYes = true;
        F->SaveAs(Out.filePath("wing.koo"), 1);
        QVERIFY(TGuiFixture::Read(Existing).startsWith("WING\r\n"));
        // One message over both attempts, so it comes from the confirmed save.
        QCOMPARE(F->Messages.size(), 1);
    }

    // After any of these the window goes on working: another file loads, and saves.
    // An error with a word longer than any line (a binary file's line as \xNN) breaks inside the box,
    // which keeps to the screen.
    void longErrorLinesWrapInTheBox() {
        QString Line;
        for (int I = 0; I < 600; ++I) Line += QStringLiteral("\\x01");
        const std::unique_ptr<QMessageBox> Box = ErrorBox(F->Window.get(), LoadError("junk.dat", Line));
        Box->show();
        QVERIFY(QTest::qWaitForWindowExposed(Box.get(), GuiWait));
        QVERIFY2(Box->frameGeometry().width() <= Box->screen()->availableGeometry().width(),
                 qPrintable(QString::number(Box->frameGeometry().width())));
        // Every piece of the text fits the label's width: none runs out of it, clipped.
        auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(Label);
        QVERIFY2(
            Label->minimumSizeHint().width() <= Label->width(),
            qPrintable(QStringLiteral("%1 > %2").arg(Label->minimumSizeHint().width()).arg(Label->width())));
        QCOMPARE(QString(Box->text()).remove(QChar(0x200B)), LoadError("junk.dat", Line));
        Box->close();
    }

    void goesOnAfterHostileInput_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Error");
        QTest::newRow("empty") << "empty.dat" << QByteArray() << "Zeilenindex (1) außerhalb der Liste";
        QTest::newRow("NUL bytes") << "nul.dat" << QByteArray("N\n0\0.5 1\n", 9)
                                   << QStringLiteral(
                                          "kein Profil erkannt: die Datei enthält Binärdaten (das "
                                          "Steuerzeichen 0 in Zeile 2), keine Koordinaten als Text");
        QTest::newRow("huge count") << "max.koo" << QByteArray("W , 2147483647\n1 2\n")
                                    << "Zeilenindex (2) außerhalb der Liste";
        QTest::newRow("1e400") << "big.dat" << QByteArray("N\n1e400 0\n")
                               << "\"1e400\" ist keine gültige Zahl";
        QTest::newRow("binary junk")
            << "junk.koo" << QByteArray("\xff\xfe , \x01\x02\n\x80")
            << "kein Profil erkannt: die Datei ist UTF-16-kodiert; bitte als UTF-8 oder "
               "ASCII speichern";
        QTest::newRow("a folder") << "folder.dat" << QByteArray() << "die Datei \"";
    }

    void goesOnAfterHostileInput() {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Error);
        QString Path = F->File(Name, Bytes);
        if (Name == "folder.dat") {
            QFile::remove(Path);
            QDir(F->Dir.path()).mkdir(Name);
        }
        F->Load(Path);
        QCOMPARE(F->Errors.size(), 1);
        QVERIFY(!QGuiApplication::overrideCursor()); // the busy cursor is gone with the error
        QVERIFY2(F->Errors[0].startsWith(LoadError(Name, Error)), qPrintable(F->Errors[0]));
        F->Load(SeligFile(QStringLiteral("next.dat")));
        QCOMPARE(F->Errors.size(), 1);
        QCOMPARE(F->Window->windowTitle(), Caption("next.dat", 5));
        QTemporaryDir Out;
        F->SaveAs(Out.filePath("next"), 3);
        QCOMPARE(F->Messages,
                 QStringList{"Die Datei: \n" + Out.filePath("next.KOO") + "\nwurde gespeichert !"});
    }

    void saveDialogStartsWhereTheLastLoadWas() {
        F->Load(SeligFile());
        F->SaveAs(F->Dir.filePath("copy.dat"), 1);
        // The last dialog is the one for saving, so its folder came from the load before it.
        QCOMPARE(F->FileDialogDirs.last(), F->Dir.path());
    }
};

// Creates the application object and runs the private slots as tests. The moc output is included
// below because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
