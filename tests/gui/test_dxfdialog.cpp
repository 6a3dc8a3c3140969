// The DXF parameter dialog: its first-time values, both decimal marks, refused entries that keep it open,
// the radio choice remembered between exports, and no way out but a valid OK.
#include "guitest.h"

#include <QCloseEvent>

#include "numbers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// Drives the DXF parameter dialog through its real modal loop and checks which values reach
// Options(). Each test fills the boxes, clicks OK or tries another way out from inside RunModal(),
// and then reads the stored options and the messages the fixture collected. Form2 is the fixture's
// dialog and lives for one test, so values carry over between several RunModal() calls in a test
// but not from one test to the next. The number separators are process-wide and are put back after
// each test.
class TestDxfDialog : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;

    // Runs the dialog modally, as the save-as command does, while Steps act on it. If the dialog is still
    // open when the steps are done, the test fails and a watchdog ends the modal loop.
    void RunModal(const std::function<void(TForm2&)>& Steps) {
        TForm2& D = *Form2;
        bool StillOpen = false;
        // Queued before exec(), since exec() does not return until the dialog closes; the timer
        // fires once the modal loop runs. The captured locals stay valid because this function
        // waits in exec() meanwhile.
        QTimer::singleShot(0, &D, [&] {
            Steps(D);
            if (D.isVisible()) {
                StillOpen = true;
                // The qualified call goes straight to the base class, past any override in the
                // dialog that refuses to close. Without it a failed test would hang in exec().
                D.QDialog::done(0);
            }
        });
        D.exec();
        QVERIFY2(!StillOpen, "the dialog did not close");
    }

    // Only types into the boxes: the X, Y and Z offsets, then the scale. Options() does not change
    // until OK is clicked.
    static void Enter(TForm2& D, const QString& X, const QString& Y, const QString& Z, const QString& S) {
        D.Edit1()->setText(X);
        D.Edit2()->setText(Y);
        D.Edit3()->setText(Z);
        D.Edit4()->setText(S);
    }

private slots:
    void init() { F = std::make_unique<TGuiFixture>(); }
    void cleanup() {
        F.reset();
        // bothDecimalMarks() may leave the German marks set, and they would outlive the fixture.
        SetLocaleSeparators('.', ',');
    }

    void layout() {
        TForm2& D = *Form2;
        QCOMPARE(D.windowTitle(), QStringLiteral("DXF-Export-Parameter"));
        QCOMPARE(D.size(), QSize(320, 236)); // grown from 253 x 230 so that every text shows whole
        QVERIFY(!(D.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(D.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(D.Button2()->text(), QStringLiteral("OK"));
        QCOMPARE(D.RadioButton1()->text(), QStringLiteral("Als Linien-Segmente "));
        QCOMPARE(D.RadioButton2()->text(), QStringLiteral("Als Polylinie"));
        // Tab order: OK, the four boxes, then the polyline and the line-segment choice.
        QList<QWidget*> Order{D.Button2(), D.Edit1(),        D.Edit2(),       D.Edit3(),
                              D.Edit4(),   D.RadioButton2(), D.RadioButton1()};
        // Steps at least once, then skips whatever the Tab key cannot reach, such as labels. The
        // modulo below closes the ring: after the last of the seven comes the first.
        auto NextTabStop = [](QWidget* W) {
            do W = W->nextInFocusChain();
            while (!(W->focusPolicy() & Qt::TabFocus));
            return W;
        };
        for (int I = 0; I < Order.size(); ++I) QCOMPARE(NextTabStop(Order[I]), Order[(I + 1) % Order.size()]);
    }

    void firstTimeValues() {
        TForm2& D = *Form2;
        // Until the first OK the stored options and the boxes differ: the scale is stored as 0 but
        // shown as 1, and the entity is stored as lines while the polyline is ticked. OK copies
        // what is shown.
        QCOMPARE(D.Options().OffsetX, 0.0);
        QCOMPARE(D.Options().Scale, 0.0);
        QCOMPARE(D.Options().Entity, TDxfEntity::Lines);
        QCOMPARE(D.Edit1()->text(), QStringLiteral("0"));
        QCOMPARE(D.Edit2()->text(), QStringLiteral("0"));
        QCOMPARE(D.Edit3()->text(), QStringLiteral("0"));
        QCOMPARE(D.Edit4()->text(), QStringLiteral("1"));
        QVERIFY(D.RadioButton2()->isChecked());
        RunModal([](TForm2& Dlg) { Dlg.Button2()->click(); });
        QCOMPARE(D.Options().OffsetX, 0.0);
        QCOMPARE(D.Options().OffsetY, 0.0);
        QCOMPARE(D.Options().OffsetZ, 0.0);
        QCOMPARE(D.Options().Scale, 1.0);
        QCOMPARE(D.Options().Entity, TDxfEntity::Polyline);
        QVERIFY(F->Messages.isEmpty());
    }

    void bothDecimalMarks_data() {
        QTest::addColumn<char>("Decimal");
        QTest::addColumn<char>("Thousands");
        QTest::newRow("English") << '.' << ',';
        QTest::newRow("German") << ',' << '.';
    }

    void bothDecimalMarks() {
        QFETCH(char, Decimal);
        QFETCH(char, Thousands);
        SetLocaleSeparators(Decimal, Thousands);
        RunModal([](TForm2& D) {
            // A single mark counts as the decimal one under either setting, so "2,5" and "2.5"
            // both give 2.5, and blanks around a number are ignored.
            Enter(D, "2,5", "2.5", "-1,25", " 300 ");
            D.Button2()->click();
        });
        QCOMPARE(Form2->Options().OffsetX, 2.5);
        QCOMPARE(Form2->Options().OffsetY, 2.5);
        QCOMPARE(Form2->Options().OffsetZ, -1.25);
        QCOMPARE(Form2->Options().Scale, 300.0);
    }

    void refusedEntriesKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("Bad");
        QTest::newRow("both marks") << "1.000,5";
        QTest::newRow("both marks the other way") << "1,000.5";
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        // These two are words that C's strtod() accepts as numbers, so a dialog relying on
        // successful parsing alone would let them through.
        QTest::newRow("not a number") << "nan";
        QTest::newRow("infinite") << "-inf";
    }

    void refusedEntriesKeepTheDialogOpen() {
        QFETCH(QString, Bad);
        RunModal([](TForm2& D) { D.Button2()->click(); }); // first values: 0, 0, 0, 1, polyline
        bool OpenAfterRefusal = false;
        RunModal([&](TForm2& D) {
            // The bad text sits in the third box, so there are boxes before and after it. OK reads
            // them in order and stops at the first failure: 5 and 6 are stored, while the scale
            // and the line choice are not reached.
            Enter(D, "5", "6", Bad, "7");
            D.RadioButton1()->setChecked(true);
            D.Button2()->click();
            OpenAfterRefusal = D.isVisible();
            // Values before the failing box are taken, the rest keep their old values.
            QCOMPARE(D.Options().OffsetX, 5.0);
            QCOMPARE(D.Options().OffsetY, 6.0);
            QCOMPARE(D.Options().OffsetZ, 0.0);
            QCOMPARE(D.Options().Scale, 1.0);
            QCOMPARE(D.Options().Entity, TDxfEntity::Polyline);
            QCOMPARE(D.Edit3()->text(), Bad); // the box keeps its text as typed
            // Only the third box is corrected. The 7 and the line choice are still in the dialog
            // and are taken by this second OK.
            D.Edit3()->setText("8");
            D.Button2()->click();
        });
        QVERIFY(OpenAfterRefusal);
        QCOMPARE(F->Messages, QStringList{"Fehlerhafte Eingabe !!"});
        QCOMPARE(Form2->Options().OffsetZ, 8.0);
        QCOMPARE(Form2->Options().Scale, 7.0);
        QCOMPARE(Form2->Options().Entity, TDxfEntity::Lines);
    }

    void escapeDoesNotClose() {
        bool OpenAfterEscape = false;
        RunModal([&](TForm2& D) {
            // A plain QDialog is rejected by Escape, so this one has to swallow the key. The OK
            // afterwards ends the modal loop.
            QTest::keyClick(&D, Qt::Key_Escape);
            OpenAfterEscape = D.isVisible();
            D.Button2()->click();
        });
        QVERIFY(OpenAfterEscape);
    }

    void onlyOkCloses() {
        RunModal([](TForm2& D) {
            // A close request from a window manager's close box: nothing happens, nothing is exported.
            D.close();
            QVERIFY(D.isVisible());
            // A close event starts out accepted, so the dialog must actively ignore it for this to
            // hold.
            QCloseEvent Close;
            QCoreApplication::sendEvent(&D, &Close);
            QVERIFY(!Close.isAccepted());
            QVERIFY(D.isVisible());
            // OK checks the entries.
            D.Edit4()->setText("x");
            D.Button2()->click();
            QVERIFY(D.isVisible());
            D.Edit4()->setText("2");
            D.Button2()->click();
        });
        // Exactly one message, from the refused "x": the attempts to close must not have checked
        // the entries or reported anything.
        QCOMPARE(F->Messages, QStringList{"Fehlerhafte Eingabe !!"});
        QCOMPARE(Form2->Options().Scale, 2.0);
    }

    void exportUsesTheEntriesAndRemembersThem() {
        F->Load(F->File("w.dat", "W\n1 0.0012\n0 0\n1 -0.0012\n"));
        QTemporaryDir Out;
        // Replaces the fixture's automatic OK. The export's dialog is Form2 itself, so RunModal()
        // runs it in place of the platform seam's exec().
        F->ModalScript = [this](QDialog&) {
            RunModal([](TForm2& D) {
                Enter(D, "10", "-5", "2,5", "200");
                D.RadioButton1()->setChecked(true);
                D.Button2()->click();
            });
        };
        F->SaveAs(Out.filePath("rib"), 4);
        const QByteArray Lines = TGuiFixture::Read(Out.filePath("rib.DXF"));
        // The first point (1, 0.0012) is scaled first and shifted afterwards: 1 * 200 + 10 = 210
        // and 0.0012 * 200 - 5 = -4.76, with the Z offset 2.5 taken as it is. The name "rib" had
        // no extension and received ".DXF".
        QVERIFY(Lines.startsWith("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n210."
                                 "00000\r\n20\r\n-4.76000\r\n30\r\n2.50000\r\n"));
        QVERIFY(Lines.endsWith("0\r\nENDSEC\r\n0\r\nEOF\r\n"));

        // The next export opens with what was entered last.
        bool Remembered = false;
        F->ModalScript = [&](QDialog&) {
            RunModal([&](TForm2& D) {
                // Read before OK is clicked, so it shows what the dialog opened with.
                Remembered =
                    D.RadioButton1()->isChecked() && D.Edit4()->text() == "200" && D.Edit3()->text() == "2,5";
                D.Button2()->click();
            });
        };
        F->SaveAs(Out.filePath("rib2.dxf"), 4);
        QVERIFY(Remembered);
        QCOMPARE(F->Modals, 2);
    }

    void zeroAndNegativeScalesAreAccepted() {
        RunModal([](TForm2& D) {
            Enter(D, "-3", "-4", "0", "0");
            D.Button2()->click();
        });
        QCOMPARE(Form2->Options().Scale, 0.0);
        RunModal([](TForm2& D) {
            // Only the scale is typed anew; the offset of -3 checked below comes from the text
            // still in the first box.
            D.Edit4()->setText("-200");
            D.Button2()->click();
        });
        QCOMPARE(Form2->Options().Scale, -200.0);
        QCOMPARE(Form2->Options().OffsetX, -3.0);
    }
};

QTEST_MAIN(TestDxfDialog)
#include "test_dxfdialog.moc"
