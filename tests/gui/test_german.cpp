// The window as a German builder uses it: run under de_DE.UTF-8 with the separators the toolkit reads
// there (the comma, the mark of the German the window speaks), typed into with the keyboard. A value typed
// lands whole, a number that reads two ways is refused, Escape never ends the program and no error loses a
// rib set, Tab reaches everything in the rib-set dialog, the notes leave the plot its room, and what the
// window writes is what velmora-convert writes.
#include "guitest.h"

#include "EditCommands.h"
#include "RibSetDialog.h"
#include "filenames.h"
#include "numbers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <set>

class TestGerman : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;
    QString Source;

    // Shows D as the platform would and waits until it has the keyboard.
    static bool Show(QWidget& D) { return TGuiFixture::ShowActive(D); }
    // Typed into the widget of D that has the focus, as a user types; Press with modifiers goes the
    // window system's way, so that a button's Alt+letter works as on the desktop.
    static void Type(QWidget& D, const QString& Text) { QTest::keyClicks(D.focusWidget(), Text); }
    static void Press(QWidget& D, int Key, Qt::KeyboardModifiers Modifiers = {}) {
        if (Modifiers & Qt::AltModifier)
            QTest::keyClick(D.windowHandle(), static_cast<Qt::Key>(Key), Modifiers);
        else
            QTest::keyClick(D.focusWidget(), static_cast<Qt::Key>(Key), Modifiers);
    }
    static bool Selected(const QLineEdit* Edit) {
        return Edit->window()->focusWidget() == Edit && Edit->selectedText() == Edit->text() &&
               !Edit->text().isEmpty();
    }

    // velmora-convert with these arguments, in the test's folder; its standard output.
    QByteArray Convert(const QStringList& Arguments) {
        QProcess P;
        P.setWorkingDirectory(F->Dir.path());
        P.start(QStringLiteral(VELMORA_CONVERT), Arguments);
        if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
            qWarning() << P.readAllStandardError();
        return P.exitCode() == 0 ? P.readAllStandardOutput() : QByteArray("<failed>");
    }

    // Runs "Rippensatz …" with Script on its dialog, shown and active.
    void Run(const std::function<void(TRibSetDialog&)>& Script) { F->RunRibSet(Script); }

    static QPushButton* Button(QWidget& D, const QString& Text) {
        for (QPushButton* B : D.findChildren<QPushButton*>())
            if (B->text().remove(QLatin1Char('&')) == Text) return B;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        const TRegionalSeparators Separators = ToolkitSeparators();
        SetLocaleSeparators(Separators.Decimal, Separators.Thousands);
        QCOMPARE(LocaleDecimalSeparator(), ',');
    }

    void init() {
        F = std::make_unique<TGuiFixture>();
        Source = F->LoadTestSection();
        QCOMPARE(F->Errors, QStringList());
        QVERIFY(Profile.Count() > 0);
    }
    void cleanup() { F.reset(); }

    // Every entry of "Speichern unter" writes the converter's bytes; in the options dialogs the chord
    // proposed is selected, so "180" typed and Return give a rib of 180 mm, and a value refused is
    // selected again for its correction.
    void savedAsTheConverterWritesWhatIsTyped() {
        const struct {
            int Filter;
            QString Ext;
            QStringList Flags;
        } Cases[] = {
            {1, "DAT", {"--to", "selig"}},
            {2, "DAT", {"--to", "konopka"}},
            {3, "KOO", {"--to", "wiechers"}},
            {4, "DXF", {"--to", "dxf", "--polyline"}},
            {5, "DXF", {"--to", "dxf", "--lwpolyline", "--scale", "180"}},
            {6, "SVG", {"--to", "svg", "--scale", "180"}},
            {7, "PDF", {"--to", "pdf", "--scale", "180"}},
            {8, "CSV", {"--to", "csv", "--scale", "180"}},
        };
        for (const auto& C : Cases) {
            const QString Name = QStringLiteral("fenster%1").arg(C.Filter);
            F->ModalScript = [&](QDialog& D) {
                auto* Export = qobject_cast<TExportDialog*>(&D);
                if (!Export) { // the R12 dialog, as it stands
                    qobject_cast<TForm2*>(&D)->Button2()->click();
                    return;
                }
                QVERIFY(Show(D));
                QVERIFY2(Selected(Export->Chord()), qPrintable(Export->Chord()->text()));
                Type(D, QStringLiteral("180"));
                Press(D, Qt::Key_Return);
                QCOMPARE(Export->result(), int(QDialog::Accepted));
                QCOMPARE(Export->Options().Scale, 180.0);
            };
            F->SaveAs(F->Dir.filePath(Name), C.Filter);
            QVERIFY2(F->Errors.isEmpty(), qPrintable(F->Errors.join('\n')));
            const QString Written = F->Dir.filePath(Name + QLatin1Char('.') + C.Ext);
            const QString Reference =
                F->Dir.filePath(QStringLiteral("wandler%1.%2").arg(C.Filter).arg(C.Ext));
            QCOMPARE(Convert(C.Flags + QStringList{"-o", Reference, Source}).trimmed(), Reference.toUtf8());
            QVERIFY2(TGuiFixture::Read(Written) == TGuiFixture::Read(Reference), qPrintable(Name));
        }

        // Refused, selected again, corrected by typing over it.
        QStringList Seen;
        F->ModalScript = [&](QDialog& D) {
            auto& Export = dynamic_cast<TExportDialog&>(D);
            QVERIFY(Show(D));
            for (const QString& Typed :
                 {QStringLiteral("0"), QStringLiteral("1.200"), QStringLiteral("zwei")}) {
                Type(D, Typed);
                Press(D, Qt::Key_Return);
                QVERIFY(Export.isVisible());
                Seen << F->Messages.last();
                QVERIFY2(Selected(Export.Chord()), qPrintable(Typed));
            }
            Type(D, QStringLiteral("1200"));
            Press(D, Qt::Key_Return);
            QCOMPARE(Export.result(), int(QDialog::Accepted));
            QCOMPARE(Export.Options().Scale, 1200.0);
        };
        F->SaveAs(F->Dir.filePath(QStringLiteral("gross")), 5);
        QCOMPARE(
            Seen,
            QStringList({
                QStringLiteral(
                    "Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): sie muss größer als 0 sein"),
                QStringLiteral("Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): \"1.200\" ist mehrdeutig: "
                               "1,200 oder 1200? Das Dezimalzeichen ist hier das Komma: \"1,200\" oder "
                               "\"1200\" eingeben"),
                QStringLiteral("Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): \"zwei\" ist keine Zahl"),
            }));
        const QString Large = F->Dir.filePath(QStringLiteral("gross-wandler.DXF"));
        Convert({"--to", "dxf", "--lwpolyline", "--scale", "1200", "-o", Large, Source});
        QVERIFY(F->Read(F->Dir.filePath(QStringLiteral("gross.DXF"))) == F->Read(Large));
    }

    // The error report: Escape goes on; its Cancel ends the program only after asking where a rib set or
    // an edit is not saved; the rib-set dialog's own errors stay in the dialog.
    void noErrorEndsTheProgramOrLosesASet() {
        const std::unique_ptr<QMessageBox> Box = ErrorBox(F->Window.get(), QStringLiteral("kaputt"));
        QVERIFY(Show(*Box));
        QTest::keyClick(Box.get(), Qt::Key_Escape);
        QCOMPARE(Box->clickedButton(), Box->button(QMessageBox::Ok));

        const QString SetPath = F->Dir.filePath(QStringLiteral("satz.toml"));
        F->File(QStringLiteral("kaputt.toml"), "root = \"naca2412.dat\"\nhalf_span = 600\nribs = 5\n"
                                               "root_chord = 200\ntip_chord = zwei\n");
        Run([&](TRibSetDialog& D) {
            D.Field(QStringLiteral("half_span"))->setText(QStringLiteral("450"));
            D.Update();
            QVERIFY(D.SetChanged());
            // "G-Code exportieren …" without a core, "Öffnen …" of a set with a typo: said in the dialog.
            QPushButton* GCode = Button(D, QStringLiteral("G-Code exportieren …"));
            QVERIFY(GCode);
            GCode->click();
            QCOMPARE(F->Errors, QStringList());
            QVERIFY2(D.Message()->text().startsWith(QStringLiteral("kein Schaumkern")),
                     qPrintable(D.Message()->text()));
            F->AnswerYes = true; // discard the changed entries for the set opened
            F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("kaputt.toml")), 0});
            Button(D, QStringLiteral("Öffnen …"))->click();
            QCOMPARE(F->Errors, QStringList());
            QVERIFY2(D.Message()->text().endsWith(QStringLiteral("kaputt.toml, Zeile 5")),
                     qPrintable(D.Message()->text()));
            QCOMPARE(D.Field(QStringLiteral("half_span"))->text(),
                     QStringLiteral("450")); // the set as it was
            F->FileAnswers.push_back({true, SetPath, 0});
            D.SaveSet();
            D.Field(QStringLiteral("half_span"))->setText(QStringLiteral("500"));
            D.Update();
            QVERIFY(D.SetChanged());
            D.hide();
        });
        // An error reported from elsewhere, and Cancel in the report: asked first, and No keeps all.
        F->Questions.clear();
        F->ErrorAnswerOk = false;
        F->AnswerYes = false;
        RunGuarded(F->Window.get(), [] { throw EProfileError("kaputt"); });
        QCOMPARE(F->Terminations, 0);
        QCOMPARE(F->Questions,
                 QStringList(QStringLiteral("Der Rippensatz ist geändert und nicht gespeichert. "
                                            "Programm beenden und die Änderungen verwerfen?")));
        F->AnswerYes = true;
        RunGuarded(F->Window.get(), [] { throw EProfileError("kaputt"); });
        QCOMPARE(F->Terminations, 1);
    }

    // From the first field, Tab visits every field, choice and button of the rib-set dialog, the notch
    // table's included, and Shift+Tab goes back the same way; the buttons answer to Alt and their letter.
    void tabReachesEverythingInTheRibSetDialog() {
        Run([&](TRibSetDialog& D) {
            D.AddNotch();
            D.HotwireBox()->setChecked(true);
            D.Update();
            std::set<QWidget*> Wanted;
            for (QWidget* W : D.findChildren<QWidget*>()) {
                const bool Kind = qobject_cast<QLineEdit*>(W) || qobject_cast<QAbstractButton*>(W) ||
                                  qobject_cast<QComboBox*>(W) || qobject_cast<QAbstractSpinBox*>(W) ||
                                  qobject_cast<QTableWidget*>(W);
                const bool Own = !W->window() || W->window() == &D; // not the file dialogs'
                if (Kind && Own && W->isVisibleTo(&D) && W->isEnabled() && W->focusPolicy() & Qt::TabFocus &&
                    !qobject_cast<QLineEdit*>(W->parentWidget()) &&
                    !qobject_cast<QAbstractSpinBox*>(W->parentWidget()) &&
                    !qobject_cast<QComboBox*>(W->parentWidget()))
                    Wanted.insert(W);
            }
            QVERIFY(Wanted.size() > 30);
            // Opened, the first field has the keyboard, its text selected.
            QVERIFY(Selected(D.Field(QStringLiteral("root"))));
            std::set<QWidget*> Reached;
            std::vector<QWidget*> Order;
            const auto AllReached = [&] {
                return std::all_of(Wanted.begin(), Wanted.end(),
                                   [&](QWidget* W) { return Reached.count(W) > 0; });
            };
            for (int I = 0; I < 200 && !AllReached(); ++I) {
                QWidget* W = D.focusWidget();
                Reached.insert(W);
                Order.push_back(W);
                Press(D, Qt::Key_Tab);
            }
            QStringList Missed;
            for (QWidget* W : Wanted)
                if (!Reached.count(W))
                    Missed << W->metaObject()->className() + QStringLiteral(" ") + W->objectName() +
                                  (qobject_cast<QAbstractButton*>(W)
                                       ? qobject_cast<QAbstractButton*>(W)->text()
                                       : QString());
            QStringList Went;
            for (QWidget* W : Order)
                Went << W->metaObject()->className() + QStringLiteral(":") + W->objectName();
            QVERIFY2(Missed.isEmpty(),
                     qPrintable(Missed.join(QStringLiteral(", ")) + " / " + Went.join(' ')));
            // Back with Shift+Tab: the same widgets in the reverse order.
            for (size_t K = Order.size(); K-- > 0;) {
                Press(D, Qt::Key_Backtab);
                QCOMPARE(D.focusWidget(), Order[K]);
            }
            // Alt+G: "G-Code exportieren …" from the keyboard (the core is there: its file dialog comes).
            const int Dialogs = F->FileDialogs;
            Press(D, Qt::Key_G, Qt::AltModifier);
            QTRY_COMPARE_WITH_TIMEOUT(F->FileDialogs, Dialogs + 1,
                                      GuiWait); // a button pressed by its key shows it, then clicks
            QCOMPARE(F->FileDialogTitles.last(), QStringLiteral("G-Code exportieren"));
            D.hide();
        });
    }

    // Sixty edits: the notes scroll in four lines, the plot keeps its size and its outline, the window
    // stays on the screen.
    void sixtyEditsLeaveThePlotItsRoom() {
        QAction* Flip = nullptr;
        for (QAction* A : F->Window->EditMenu()->actions())
            if (A->text() == QStringLiteral("Umdrehen")) Flip = A;
        QVERIFY(Flip);
        Settle();
        std::vector<int> Heights;
        for (int I = 1; I <= 60; ++I) {
            Flip->trigger();
            QApplication::processEvents();
            if (I == 5 || I == 60) Heights.push_back(F->Window->Chart1()->height());
        }
        QCOMPARE(F->Window->Edits()->index(), 60);
        QCOMPARE(Heights.front(), Heights.back());
        QVERIFY(Heights.back() > F->Window->height() / 2);
        const QRect Screen = F->Window->screen()->availableGeometry();
        QVERIFY2(Screen.contains(F->Window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2")
                                .arg(F->Window->frameGeometry().width())
                                .arg(F->Window->frameGeometry().height())));
        const QImage Plot = F->Window->Chart1()->grab().toImage();
        int Red = 0;
        for (int Y = 0; Y < Plot.height(); ++Y)
            for (int X = 0; X < Plot.width(); ++X) {
                const QColor C = Plot.pixelColor(X, Y);
                Red += C.red() > 200 && C.green() < 80 && C.blue() < 80;
            }
        QVERIFY2(Red > 500, qPrintable(QString::number(Red)));
        QVERIFY(F->Window->Notes()->text().count(QStringLiteral("Bearbeitet:")) == 60);
    }

    // Numbers: the axes with the comma; "1.200" refused with both readings where the comma is the mark;
    // a wrong pivot named as the pivot.
    void numbersAreWrittenAndReadAsMeant() {
        Settle();
        bool Comma = false;
        for (const TProfileChart::TTickLabel& Label : F->Window->Chart1()->TickLabels()) {
            QVERIFY2(!Label.Text.contains(QLatin1Char('.')), qPrintable(Label.Text));
            Comma = Comma || Label.Text.contains(QLatin1Char(','));
        }
        QVERIFY(Comma);

        QAction* Rotate = nullptr;
        for (QAction* A : F->Window->EditMenu()->actions())
            if (A->text() == QStringLiteral("Drehen …")) Rotate = A;
        F->ModalScript = [&](QDialog& D) {
            QVERIFY(Show(D));
            Type(D, QStringLiteral("2"));
            Press(D, Qt::Key_Tab);
            Type(D, QStringLiteral("5000"));
            Press(D, Qt::Key_Return);
            QVERIFY(D.isVisible());
            const auto* Pivot = D.findChild<QLineEdit*>(QStringLiteral("Drehpunkt bei"));
            QVERIFY(Pivot);
            QVERIFY2(Selected(Pivot), qPrintable(F->Messages.last()));
            D.reject();
        };
        Rotate->trigger();
        QVERIFY2(
            F->Messages.last().startsWith(QStringLiteral("Fehlerhafte Eingabe im Feld \"Drehpunkt bei\"")),
            qPrintable(F->Messages.last()));

        Run([&](TRibSetDialog& D) {
            D.Field(QStringLiteral("half_span"))->setText(QStringLiteral("1.200"));
            D.Update();
            QCOMPARE(D.Message()->text(),
                     QStringLiteral("Halbspannweite: \"1.200\" ist mehrdeutig: 1,200 oder 1200? Das "
                                    "Dezimalzeichen ist hier das Komma: \"1,200\" oder \"1200\" eingeben"));
            D.Field(QStringLiteral("half_span"))->setText(QStringLiteral("1200"));
            D.Update();
            QVERIFY(!D.Ribs().empty());
            D.hide();
        });
    }

    // A binary file: the reason in one short line with the line it is in, as reading by content gives it,
    // not a line of its bytes as \xNN.
    void binaryFileNamedInOneShortLine() {
        QByteArray Bytes("Name\n");
        for (int I = 0; I < 3000; ++I)
            Bytes += static_cast<char>((I * 37 + 11) % 256 == 10 ? 1 : (I * 37 + 11) % 256);
        F->Load(F->File(QStringLiteral("binär.dat"), Bytes));
        QCOMPARE(F->Errors.size(), 1);
        const QStringList Lines = F->Errors.front().split(QLatin1Char('\n'));
        int Escaped = 0;
        for (const QString& Line : Lines) {
            QVERIFY2(Line.size() <= 200, qPrintable(Line));
            Escaped += Line.contains(QStringLiteral("\\x"));
        }
        QCOMPARE(Escaped, 0);
        QVERIFY2(F->Errors.front().contains(
                     QStringLiteral("kein Profil erkannt: die Datei enthält Binärdaten (das "
                                    "Steuerzeichen ")),
                 qPrintable(F->Errors.front()));
    }

    // "Format je Rippe" lists the save dialog's formats by their names, and each writes what
    // velmora-convert -d writes for it; the foam core's G-code is the converter's too.
    void ribSetWrittenAsTheConverterWritesIt() {
        const QString SetPath = F->Dir.filePath(QStringLiteral("kern.toml"));
        Run([&](TRibSetDialog& D) {
            QStringList Names;
            for (int I = 0; I < D.EachFormat()->count(); ++I) Names << D.EachFormat()->itemText(I);
            QStringList Filters = F->Window->SaveDialog1().nameFilters();
            for (QString& Filter : Filters) Filter = Filter.left(Filter.lastIndexOf(QStringLiteral(" (")));
            QCOMPARE(Names, Filters);
            D.Field(QStringLiteral("sheeting_top"))->setText(QStringLiteral("1,5"));
            D.HotwireBox()->setChecked(true);
            D.Field(QStringLiteral("kerf"))->setText(QStringLiteral("1,2"));
            D.RibCount()->setValue(4);
            D.Update();
            QVERIFY2(D.Cut().has_value(), qPrintable(D.Message()->text()));
            F->FileAnswers.push_back({true, SetPath, 0});
            D.SaveSet();
            const struct {
                QString Name;
                QStringList Flags;
            } Each[] = {{"DXF-Datei *.dxf", {"--to", "dxf"}},
                        {"DXF R2000 mit Einheit *.dxf", {"--to", "dxf", "--lwpolyline"}},
                        {"Selig *.dat", {"--to", "selig"}},
                        {"CSV-Punktliste *.csv", {"--to", "csv"}}};
            for (const auto& E : Each) {
                const QString Mine = F->Dir.filePath(QStringLiteral("fenster-") + E.Name.left(3));
                const QString Theirs = F->Dir.filePath(QStringLiteral("wandler-") + E.Name.left(3));
                QVERIFY(QDir().mkpath(Mine) && QDir().mkpath(Theirs));
                D.EachFormat()->setCurrentText(E.Name);
                F->FileAnswers.push_back({true, Mine, 0});
                D.ExportEach();
                Convert(QStringList{"--ribs", SetPath} + E.Flags + QStringList{"-d", Theirs});
                const QStringList Files = QDir(Theirs).entryList(QDir::Files, QDir::Name);
                QCOMPARE(Files.size(), 4);
                QCOMPARE(QDir(Mine).entryList(QDir::Files, QDir::Name), Files);
                for (const QString& Name : Files)
                    QVERIFY2(TGuiFixture::Read(Mine + '/' + Name) == TGuiFixture::Read(Theirs + '/' + Name),
                             qPrintable(E.Name + ": " + Name));
            }
            F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("fenster")), 0});
            D.ExportGCode();
            Convert({"--ribs", SetPath, "--to", "gcode", "-o", F->Dir.filePath(QStringLiteral("wandler"))});
            const QByteArray Mine = TGuiFixture::Read(F->Dir.filePath(QStringLiteral("fenster.gcode")));
            QVERIFY(Mine.startsWith("(Velmora: Schaumkern des Rippensatzes kern.toml)\n"));
            QVERIFY(Mine == TGuiFixture::Read(F->Dir.filePath(QStringLiteral("wandler.gcode"))));
            D.hide();
        });
    }
};

QTEST_MAIN(TestGerman)
#include "test_german.moc"
