// "Rippensatz …": the dialog starts from the section shown, its pictures show the ribs where they are
// after every change and resize, the set is saved and opened again unchanged, exported whole and rib by
// rib with the bytes the rib-set module writes, and wrong values name their field.
#include "guitest.h"

#include <QRegularExpression>

#include "RibSetDialog.h"
#include "gcode.h"
#include "language.h"
#include "numbers.h"
#include "plan.h"
#include "sheet.h"
#include "wingreport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <numbers>

// Presses Escape on the progress dialog of Label the moment it shows, and keeps what it showed: "label /
// title".
struct TEscapeOnShow : QObject {
    // Label is the exact text the progress dialog must carry. An object serves for one key press,
    // as Seen is not cleared again; the tests therefore make a new one for each export they
    // cancel.
    explicit TEscapeOnShow(QString Shown) : Label(std::move(Shown)) {}
    // Seen is both the result and the latch: empty until the dialog of Label shows, then "label /
    // title", after which further Show events are let pass without a key.
    QString Label, Seen;
    // Installed on the application, the filter is asked about events of every object in the main
    // thread, so the cast, null for anything but a progress dialog, must be tested before Progress
    // is used.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        auto* Progress = qobject_cast<QProgressDialog*>(Watched);
        // The label tells one progress dialog from another: an export may first show the one that
        // computes the ribs, and an Escape there would cancel the wrong work. Seen still empty
        // limits it to one key press.
        if (Event->type() == QEvent::Show && Progress && Seen.isEmpty() && Progress->labelText() == Label) {
            Seen = Progress->labelText() + QStringLiteral(" / ") + Progress->windowTitle();
            // The filter runs before the dialog itself gets its Show event, so the key is queued
            // and pressed once the event loop runs again. With Progress as the context object, the
            // call is dropped if the dialog is destroyed before that.
            QMetaObject::invokeMethod(
                Progress, [Progress] { QTest::keyClick(Progress, Qt::Key_Escape); }, Qt::QueuedConnection);
        }
        // False lets the event go on to its receiver; true would swallow the Show the dialog still
        // has to handle.
        return false;
    }
};

// Each test gets a window of its own from init() with the test section loaded, opens the dialog
// through Run() and drives it in a script. What the dialog wrote is then compared, mostly after
// Run() has returned, with what the rib-set module or the converter makes of the saved set.
class TestRibs : public QObject {
    Q_OBJECT

private:
    // Set only between init() and cleanup(). Scripts capture it through this, so they may use it
    // as long as the test runs.
    std::unique_ptr<TGuiFixture> F;
    // The path of the section file that init() loaded. The dialog shows it as its root in absolute
    // form, hence the absoluteFilePath() wherever the two are compared.
    QString Source;

    // Runs "Rippensatz …" with Script on its dialog.
    void Run(const std::function<void(TRibSetDialog&)>& Script) {
        // A failed QVERIFY leaves only the function it stands in, here the lambda. Ran tells the
        // outer function whether the script was reached at all; without it a menu item that opens
        // no dialog would pass as a test with nothing wrong.
        bool Ran = false;
        // The lambda holds references to Ran and Script, which live only as long as this call of
        // Run(), so it may be called only while trigger() below is running.
        F->ModalScript = [&](QDialog& D) {
            // Null where the menu item opened some other dialog; the test then stops here and does
            // not run the script on it.
            auto* R = qobject_cast<TRibSetDialog*>(&D);
            QVERIFY(R);
            // Shown with show(), which returns at once, and not with exec(), which would wait for
            // the dialog to close. The script needs the window exposed, as it grabs pictures and
            // clicks on positions that depend on the layout.
            R->show();
            QVERIFY(QTest::qWaitForWindowExposed(R, GuiWait));
            Script(*R);
            Ran = true;
        };
        // The action's handler runs inside trigger(), and with it the whole script, so Ran can be
        // read on the next line.
        F->Window->RibSetItem()->trigger();
        QVERIFY(Ran);
    }

    // Sets the fields named by the keys of the set file and has them read once at the end, so
    // values that fit only together are never judged half entered by this Update(). An unknown key
    // ends the call before Update().
    static void Fill(TRibSetDialog& D, const QList<QPair<QString, QString>>& Values) {
        for (const auto& [Key, Value] : Values) {
            QVERIFY2(D.Field(Key), qPrintable(Key));
            D.Field(Key)->setText(Value);
        }
        // Read at once instead of waiting for the short delay after which the dialog takes up a
        // changed field by itself, so callers can check Ribs() and Message() on their next line.
        D.Update();
    }

    // Whether a dark (or red) pixel lies within 2 px of P on the widget's image.
    static bool Inked(const QImage& Image, QPointF P, bool Red = false) {
        // 25 pixels around the rounded position are looked at, so that a line drawn smoothed or
        // rounded to the neighbouring pixel still counts. A missing line is found only where no
        // other ink lies that near.
        for (int Dy = -2; Dy <= 2; ++Dy)
            for (int Dx = -2; Dx <= 2; ++Dx) {
                // Image must have the widget's logical size, as P comes from the widget's
                // ToPixel(), and P must lie inside it; CheckPictures() scales the image for this
                // and checks the place on the half wing first.
                const QColor C = Image.pixelColor(qRound(P.x()) + Dx, qRound(P.y()) + Dy);
                // value() is the largest of red, green and blue. Pure red (255, 0, 0) has the
                // value 255 and so is not dark, which is why the chosen rib needs a test of its
                // own; a grey of 160 counts as dark, one of 200 does not.
                if (Red ? C.red() > 200 && C.green() < 120 && C.blue() < 120 : C.value() < 170) return true;
            }
        return false;
    }

    // The pictures show the ribs where the dialog's mapping puts them: every rib's line from its nose to
    // its trailing edge on the half wing (the one chosen in red), and the chosen rib's own outline.
    static void CheckPictures(TRibSetDialog& D) {
        // A reference to the dialog's own ribs, so nothing in here may change a field or call
        // Update(). The check for empty comes first because front() and back() are used below.
        const std::vector<ribs::TRib>& Ribs = D.Ribs();
        QVERIFY(!Ribs.empty());
        // grab() gives device pixels, twice as many each way on a screen at twice the scale.
        // Scaled back to the widget's size, the image has the coordinates ToPixel() gives.
        const QImage Plan = D.Planform()->grab().toImage().scaled(D.Planform()->size());
        // The spin box counts ribs from 1, the vector from 0: a 4 shown is Ribs[3].
        const int Chosen = D.Shown()->value() - 1;
        for (int I = 0; I < static_cast<int>(Ribs.size()); ++I) {
            const auto [Nose, Tail] = TPlanformView::NoseAndTail(Ribs[I]);
            // Points within the line, away from its ends: with the nose at 0 and the tail at 200
            // these are 20, 100 and 180. A line that is too short or shifted misses at least one
            // of them.
            for (double T : {0.1, 0.5, 0.9}) {
                const QPointF P = D.Planform()->ToPixel(Ribs[I].Station, Nose + T * (Tail - Nose));
                // Tested before the image is read, so a rib drawn outside the picture is reported
                // with its index and no pixel is asked for beyond the edge.
                QVERIFY2(QRectF(D.Planform()->rect()).contains(P), qPrintable(QString::number(I)));
                // The chosen rib must be red and each other one dark. As pure red does not pass
                // for dark, a choice drawn on the wrong rib fails at both ribs.
                QVERIFY2(Inked(Plan, P, I == Chosen),
                         qPrintable(QStringLiteral("rib %1 at %2").arg(I + 1).arg(T)));
            }
        }
        // One scale on both axes: the root chord and the half span in the file's ratio.
        const auto [Nose0, Tail0] = TPlanformView::NoseAndTail(Ribs.front());
        // A and B are the ends of the first rib's line, apart in y; C is the nose of the last rib,
        // apart from A in x. The first and last station must differ, or the ratio below divides by
        // zero.
        const QPointF A = D.Planform()->ToPixel(Ribs.front().Station, Nose0),
                      B = D.Planform()->ToPixel(Ribs.front().Station, Tail0),
                      C = D.Planform()->ToPixel(Ribs.back().Station, Nose0);
        // A line of 180 on ribs reaching over 300 has the ratio 0.6, so on a picture where the
        // span takes 500 pixels it must take 300. The 0.01 allows for the rounding in the
        // drawing's mapping.
        QVERIFY(std::fabs((B.y() - A.y()) / (C.x() - A.x()) -
                          (Tail0 - Nose0) / (Ribs.back().Station - Ribs.front().Station)) < 0.01);
        // Scaled for the same reason as the half wing's image: the outline's points are looked up
        // in logical pixels.
        const QImage Rib = D.RibPicture()->grab().toImage().scaled(D.RibPicture()->size());
        const ribs::TRib& Shown = Ribs[static_cast<size_t>(Chosen)];
        // Every seventh point is enough to follow the outline round: 161 points give 23 samples,
        // from index 0 to 154.
        for (size_t K = 0; K < Shown.Outline.Points.size(); K += 7)
            QVERIFY(
                Inked(Rib, D.RibPicture()->ToPixel(Shown.Outline.Points[K].x, Shown.Outline.Points[K].y)));
    }

private slots:
    // Run by Qt Test before each test function. The checks here keep a section that failed to load
    // from showing up later as a wrong rib.
    void init() {
        F = std::make_unique<TGuiFixture>();
        Source = F->LoadTestSection();
        // Errors gathers the reports that would have come up as boxes; it starts empty, so a test
        // that compares it at its end sees only its own.
        QCOMPARE(F->Errors, QStringList());
        QVERIFY(Profile.Count() > 0);
    }
    // Run after each test, also a failed one. The old window goes here because init() makes the
    // new fixture before its assignment would destroy the old one, and two windows would then
    // exist side by side.
    void cleanup() { F.reset(); }

    void picturesShowTheRibsAfterEveryChangeAndResize() {
        Run([&](TRibSetDialog& D) {
            // The set names its root as a file, so the field must begin with the path of the
            // section shown and not with the section's name.
            QCOMPARE(D.Field(QStringLiteral("root"))->text(), QFileInfo(Source).absoluteFilePath());
            QCOMPARE(D.Ribs().size(), size_t(9)); // the numbers to begin with
            // Sweep, washout and different chords give each rib a place and size of its own, so a
            // picture that mixes up ribs or axes cannot pass. "1,5" is typed with the comma on
            // purpose; the fields take it as a decimal mark.
            Fill(D, {{"half_span", "300"},
                     {"root_chord", "180"},
                     {"tip_chord", "110"},
                     {"washout", "3"},
                     {"sweep", "40"},
                     {"sheeting_top", "1,5"},
                     {"sheeting_bottom", "1"}});
            D.RibCount()->setValue(5);
            // Adds a row with the values the dialog proposes. Neither this nor the rib count is
            // read by Fill(), which has already run, hence the Update() after them.
            D.AddNotch();
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(5));
            QVERIFY(!D.Ribs().front().Border.Points.empty()); // a cut line: sheeting and a notch
            CheckPictures(D);
            // A click on the half wing picks the rib under it.
            const auto [Nose, Tail] = TPlanformView::NoseAndTail(D.Ribs()[3]);
            // Clicked at the middle of the line, the point farthest from both its ends. The fourth
            // rib lies at index 3 and shows as 4 in the spin box.
            QTest::mouseClick(D.Planform(), Qt::LeftButton, {},
                              D.Planform()->ToPixel(D.Ribs()[3].Station, (Nose + Tail) / 2).toPoint());
            QCOMPARE(D.Shown()->value(), 4);
            // The same check again, now with red expected on the rib clicked and dark on the one
            // that was red before.
            CheckPictures(D);
            // Smaller and larger: the pictures follow.
            for (const QSize Size : {QSize(760, 560), QSize(1200, 800)}) {
                D.resize(Size);
                // The new layout and the repaint are done in the event loop. Without letting it
                // run, ToPixel() and the grabbed image could still belong to the old size.
                Settle();
                CheckPictures(D);
            }
            // The fields change the ribs shortly after they are typed.
            D.Field(QStringLiteral("root_chord"))->setText(QStringLiteral("240"));
            // No Update() here: the wait itself lets the dialog's own delayed reading run. The
            // ribs may be empty meanwhile, so that is tested before front().
            QTRY_VERIFY2_WITH_TIMEOUT(!D.Ribs().empty() && D.Ribs().front().Chord == 240.0,
                                      qPrintable(D.Message()->text()), GuiWait);
            CheckPictures(D);
        });
    }

    // Under the half wing the wing's numbers as the converter gives them, and on it the MAC at its station
    // and the balance point, where the closed forms of a trapezoid put them.
    void theNumbersAndTheBalancePointUnderTheHalfWing() {
        Run([&](TRibSetDialog& D) {
            // Numbers chosen for easy closed forms: the taper is 100 / 200 = 0.5, and a sweep of
            // 60 over a half span of 600 moves the leading edge back by a tenth of the station.
            Fill(D, {{"half_span", "600"}, {"root_chord", "200"}, {"tip_chord", "100"}, {"sweep", "60"}});
            D.RibCount()->setValue(5);
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(5));
            // λ = 0.5: MAC = 2/3 · 200 · 1.75 / 1.5 at 1200/6 · 2 / 1.5 from the root, its leading edge on
            // the swept line there, the balance point 10 % of the MAC in front of its quarter point.
            const double Mac = 1400.0 / 9, Station = 800.0 / 3, Leading = Station / 10;
            const QString Text = D.Numbers()->text();
            // 1400 / 9 is 155.56 and 800 / 3 is 266.67, shown with one decimal as 155.6 and 266.7.
            // Either decimal mark is accepted, as the mark follows the locale the test runs in.
            QVERIFY2(Text.contains(QRegularExpression(QStringLiteral(
                         "Mittlere aerodynamische Tiefe \\(MAC\\) 155[.,]6 mm bei 266[.,]7 mm"))),
                     qPrintable(Text));
            QVERIFY2(Text.contains(QStringLiteral("eine Schätzung für den Erstflug")), qPrintable(Text));
            QVERIFY2(Text.contains(QStringLiteral("Gewicht ")), qPrintable(Text));
            // Marks() can be without a value, so it is tested before it is dereferenced below.
            QVERIFY(D.Planform()->Marks());
            const ribs::TPlanMarks& M = *D.Planform()->Marks();
            // Compared with a tolerance and not for equality: the module and the closed form reach
            // the same number by different steps and may differ in the last bits.
            QVERIFY(std::fabs(M.Station - Station) < 1e-9);
            QVERIFY(std::fabs(M.Length - Mac) < 1e-9);
            QVERIFY(std::fabs(M.LeadingEdge - Leading) < 1e-9);
            // In numbers: 26.67 + 38.89 - 15.56 = 50, the quarter point of the MAC less the tenth
            // of its length that holds where the set has no [balance] of its own.
            QVERIFY(std::fabs(M.BalancePoint - (Leading + Mac / 4 - Mac / 10)) < 1e-9);
            // Drawn in magenta: along the MAC, and at the balance point's cross.
            const QImage Plan = D.Planform()->grab().toImage().scaled(D.Planform()->size());
            // Both red and blue must be high and green low, so neither the dark ribs nor the
            // chosen rib's red count as magenta.
            const auto Magenta = [&](QPointF P) {
                for (int Dy = -2; Dy <= 2; ++Dy)
                    for (int Dx = -2; Dx <= 2; ++Dx) {
                        const QColor C = Plan.pixelColor(qRound(P.x()) + Dx, qRound(P.y()) + Dy);
                        if (C.red() > 150 && C.blue() > 150 && C.green() < 100) return true;
                    }
                return false;
            };
            // 60 % along the MAC lies at 26.67 + 93.33 = 120, far behind the balance point at 50,
            // so this finds the line and not the cross.
            QVERIFY(Magenta(D.Planform()->ToPixel(Station, Leading + Mac * 0.6)));
            QVERIFY(Magenta(D.Planform()->ToPixel(Station, M.BalancePoint)));
            // The counter-check: at half the station nothing magenta may be drawn, or the two
            // checks above would also pass on a picture coloured all over.
            QVERIFY(!Magenta(D.Planform()->ToPixel(Station / 2, Leading + Mac * 0.6)));
        });
    }

    // A set file's [balance] and [materials] opened, changed elsewhere and saved: kept as the file has
    // them, the numbers under the half wing taking them.
    void balanceAndMaterialsKeptThroughTheDialog() {
        const QString SetPath = F->Dir.filePath(QStringLiteral("balance.toml"));
        const QString SavedPath = F->Dir.filePath(QStringLiteral("saved.toml"));
        {
            // The braces close the file before the dialog opens it; until then part of its text
            // might still be in the buffer.
            QFile File(SetPath);
            QVERIFY(File.open(QIODevice::WriteOnly));
            File.write(("root = \"" + PathBytes(QFileInfo(Source).absoluteFilePath()) +
                        "\"\nhalf_span = 600\nribs = 5\nroot_chord = 200\n[balance]\nstatic_margin = 15\n"
                        "tail_area = 60000\ntail_arm = 700\ntail_span = 500\n[materials]\nbalsa = 120\n")
                           .c_str());
        }
        Run([&](TRibSetDialog& D) {
            // The answer to the next file dialog is queued before the call that opens it: whether
            // it is accepted, the path chosen, and the number of the filter, 0 where the filter
            // plays no part.
            F->FileAnswers.push_back({true, SetPath, 0});
            D.OpenSet();
            QTRY_VERIFY_WITH_TIMEOUT(D.Ribs().size() == 5, GuiWait);
            // 15 is the file's static_margin in place of the usual 10, and the tail line stands
            // there only with a tail given, so both show that the table was used and not merely
            // kept.
            QVERIFY2(D.Numbers()->text().contains(QStringLiteral("15,0 % der MAC vor dem Neutralpunkt")) ||
                         D.Numbers()->text().contains(QStringLiteral("15.0 % der MAC vor dem Neutralpunkt")),
                     qPrintable(D.Numbers()->text()));
            QVERIFY(D.Numbers()->text().contains(QStringLiteral("Höhenleitwerk")));
            // A field outside both tables is changed, so that the set saved is a new one written
            // from the dialog and not a copy of the file opened.
            Fill(D, {{"root_chord", "220"}});
            F->FileAnswers.push_back({true, SavedPath, 0});
            D.SaveSet();
        });
        // Read back with the module's own reader and not through the dialog, so a mistake the
        // dialog makes both in writing and in reading cannot cancel itself out.
        const ribs::TRibSet Saved = ribs::ReadRibSet(PathBytes(SavedPath));
        QCOMPARE(Saved.RootChord, 220.0);
        // Both tables are optional; their presence is checked before their members are read.
        QVERIFY(Saved.Balance && Saved.Materials);
        QCOMPARE(Saved.Balance->StaticMargin, 15.0);
        QCOMPARE(Saved.Balance->TailArm, 700.0);
        QCOMPARE(Saved.Materials->Balsa, 120.0);
    }

    // A [balance] typed into its group: the numbers under the half wing take the tail and the margin as
    // soon as they are typed, and the saved file holds the table as typed.
    void balanceTypedIntoItsGroup() {
        const QString SavedPath = F->Dir.filePath(QStringLiteral("typed-balance.toml"));
        Run([&](TRibSetDialog& D) {
            Fill(D, {{"half_span", "600"}, {"root_chord", "200"}});
            D.RibCount()->setValue(5);
            D.Update();
            QTRY_VERIFY_WITH_TIMEOUT(D.Ribs().size() == 5, GuiWait);
            // No tail yet, so the line waited for below can only come from what is typed in
            // between.
            QVERIFY2(!D.Numbers()->text().contains(QStringLiteral("Höhenleitwerk")),
                     qPrintable(D.Numbers()->text()));
            // The fields of a checkable group are disabled while it is not ticked, and keys sent
            // to them would go nowhere.
            D.BalanceBox()->setChecked(true);
            for (const auto& [Key, Typed] :
                 {std::pair{"static_margin", "15"}, std::pair{"tail_area", "60000"},
                  std::pair{"tail_arm", "700"}, std::pair{"tail_span", "500"}}) {
                QLineEdit* Edit = D.Field(QString::fromLatin1(Key));
                QVERIFY(Edit && Edit->isEnabled());
                // Given the focus as by Tab, a line edit selects all its text, so the keys replace
                // what the field proposes instead of adding to it.
                Edit->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(Edit, QString::fromLatin1(Typed));
            }
            // Neither Fill() nor Update() is called after the typing: the numbers must follow the
            // keys by themselves. On a timeout the dialog's message is printed too, as it would
            // name a field that was refused.
            QTRY_VERIFY2_WITH_TIMEOUT(D.Numbers()->text().contains(QStringLiteral("Höhenleitwerk")) &&
                                          D.Numbers()->text().contains(QRegularExpression(
                                              QStringLiteral("15[.,]0 % der MAC vor dem Neutralpunkt"))),
                                      qPrintable(D.Numbers()->text() + D.Message()->text()), GuiWait);
            F->FileAnswers.push_back({true, SavedPath, 0});
            D.SaveSet();
        });
        QFile Saved(SavedPath);
        QVERIFY(Saved.open(QIODevice::ReadOnly));
        const QByteArray Bytes = Saved.readAll();
        // Compared as bytes, which fixes the order of the keys and the form of the numbers: "15"
        // typed is written as 15 and not as 15.0.
        QVERIFY2(Bytes.contains(
                     "\n[balance]\nstatic_margin = 15\ntail_area = 60000\ntail_arm = 700\ntail_span = 500\n"),
                 Bytes.constData());
        // A group left unticked writes no table, so the file does not pin down values the builder
        // never chose.
        QVERIFY(!Bytes.contains("[materials]"));
    }

    void wrongValuesNameTheirField() {
        Run([&](TRibSetDialog& D) {
            // Each case breaks one rule: a chord of zero, a word for a number, a value beyond its
            // range, stations that fall back (the third, 200, after 300), and sheeting that leaves
            // nothing of the rib. The last concerns the rib and not one field, so its message
            // names both sheeting fields.
            const struct {
                const char* Key;
                const char* Value;
                QString Message;
            } Cases[] = {
                {"tip_chord", "0", QStringLiteral("Endtiefe: muss eine Zahl über 0 sein")},
                {"half_span", "zwei", QStringLiteral("Halbspannweite: \"zwei\" ist keine Zahl")},
                {"pivot", "120",
                 QStringLiteral("Drehachse: muss eine Zahl von 0 bis 100 (% der Tiefe) sein")},
                {"stations", "0 300 200",
                 QStringLiteral("Stationen: müssen von 0 bis \"Halbspannweite\" steigen (Eintrag 3)")},
                {"sheeting_top", "40",
                 QStringLiteral("Rippe 1: die Beplankung (\"Beplankung oben\" und \"Beplankung unten\") ist "
                                "dicker als die Rippe")},
            };
            for (const auto& C : Cases) {
                // Kept to be put back at the end of the round, so each case starts from a set that
                // is right and its message can come from no other field.
                const QString Before = D.Field(QString::fromLatin1(C.Key))->text();
                Fill(D, {{QString::fromLatin1(C.Key), QString::fromLatin1(C.Value)}});
                QCOMPARE(D.Message()->text(), C.Message);
                QVERIFY(D.Ribs().empty());
                // Nothing is exported while the numbers are wrong: the dialog says why, beside the
                // entries, and no error report comes up (its Cancel would end the program).
                const int Dialogs = F->FileDialogs;
                F->Errors.clear();
                // Cleared so that the message found after the click was written by the click, and
                // is not the one left over from Fill().
                D.Message()->clear();
                // Counted, so that a button renamed or missing fails the test instead of leaving
                // the checks after it with nothing clicked. The text includes the "&" that marks
                // its access key.
                int Clicked = 0;
                for (QPushButton* Button : D.findChildren<QPushButton*>())
                    if (Button->text() == QStringLiteral("E&xportieren …")) ++Clicked, Button->click();
                QCOMPARE(Clicked, 1);
                // The counter has not moved: the export stops before it asks for a file name.
                QCOMPARE(F->FileDialogs, Dialogs);
                QCOMPARE(F->Errors, QStringList());
                QCOMPARE(D.Message()->text(), C.Message);
                // The old text back in the field must be enough to make the ribs again; the
                // message before it may leave nothing behind.
                Fill(D, {{QString::fromLatin1(C.Key), Before}});
                QVERIFY(!D.Ribs().empty());
            }
        });
    }

    void savedOpenedAndExportedAsTheModuleWritesThem() {
        // The umlaut carries through the whole test, in the file's name and in the title
        // "Rippensatz flügel" that the drawings take from it, so a path or title converted wrongly
        // shows up.
        const QString SetPath = F->Dir.filePath(QStringLiteral("flügel.toml"));
        Run([&](TRibSetDialog& D) {
            // Both decimal marks in one set: "100,5" and "1.5" must each be read as a fraction.
            Fill(D, {{"half_span", "400"},
                     {"root_chord", "190"},
                     {"tip_chord", "100,5"},
                     {"washout", "1.5"},
                     {"sheeting_top", "1.2"}});
            D.RibCount()->setValue(6);
            D.AddNotch();
            // The columns of the notch table are the place, what it is measured from, the width,
            // the depth and the side. The second and the last hold a combo box as a cell widget,
            // so they have to be cast before they are set.
            D.Notches()->item(0, 0)->setText(QStringLiteral("45"));
            qobject_cast<QComboBox*>(D.Notches()->cellWidget(0, 1))->setCurrentIndex(1); // from the nose, mm
            qobject_cast<QComboBox*>(D.Notches()->cellWidget(0, 4))->setCurrentIndex(1); // bottom
            D.Update();
            QVERIFY2(!D.Ribs().empty(), qPrintable(D.Message()->text()));
            F->FileAnswers.push_back({true, SetPath, 0});
            D.SaveSet();
        });
        // The file reads back as the set the fields gave.
        const ribs::TRibSet Saved = ribs::ReadRibSet(PathBytes(SetPath));
        // Values that differ from what the dialog starts with (9 ribs, a notch on top), so a field
        // that was not written cannot pass by its default.
        QCOMPARE(Saved.Count, size_t(6));
        QCOMPARE(Saved.TipChord, 100.5);
        QCOMPARE(Saved.Notches.size(), size_t(1));
        QVERIFY(Saved.Notches[0].FromNose && !Saved.Notches[0].Top);
        QCOMPARE(Saved.Notches[0].At, 45.0);
        QCOMPARE(Saved.Root, PathBytes(QFileInfo(Source).absoluteFilePath()));
        // MakeRibs() needs somewhere to put its notes; this test does not look at them. The ribs
        // made from the file are the reference for everything the second dialog shows and exports.
        std::vector<std::string> Notes;
        const std::vector<ribs::TRib> Want = ribs::MakeRibs(Saved, Notes);

        // A second dialog in the same window, so that what is kept between two openings can be
        // told from what is read from the file.
        Run([&](TRibSetDialog& D) {
            QCOMPARE(D.Field(QStringLiteral("tip_chord"))->text(),
                     QStringLiteral("100,5")); // kept for the run
            // Saving counted as the end of the changes, and opening the dialog again is not a
            // change.
            QVERIFY(!D.SetChanged());
            D.Field(QStringLiteral("root"))->clear();
            F->FileAnswers.push_back({true, SetPath, 0});
            D.OpenSet();
            // The root taken away changed the set: opening another discards that, and is asked first.
            QCOMPARE(F->Questions, QStringList(QStringLiteral("Der Rippensatz ist geändert und nicht "
                                                              "gespeichert. Einen anderen öffnen und die "
                                                              "Änderungen verwerfen?")));
            F->Questions.clear();
            // The same number as before but written anew from the file, now with the mark of the
            // locale: the "100,5" seen above was the text as typed.
            QCOMPARE(D.Field(QStringLiteral("tip_chord"))->text(), QStringLiteral("100.5"));
            QCOMPARE(D.RibCount()->value(), 6);
            QCOMPARE(D.Ribs().size(), Want.size());
            for (size_t I = 0; I < Want.size(); ++I) {
                const std::vector<Tkoordi>&A = D.Ribs()[I].Outline.Points, &B = Want[I].Outline.Points;
                // The sizes are compared first, as memcmp reads as many bytes as A has. Bits and
                // not rounded values are compared, since the exported files are to be equal byte
                // for byte.
                QVERIFY(A.size() == B.size() &&
                        std::memcmp(A.data(), B.data(), A.size() * sizeof(Tkoordi)) == 0);
            }
            // The whole set in each drawing, and a file per rib: the bytes the module writes.
            TDrawingOptions Options;
            // The numbers are the places of the formats in the save dialog's filter list, counted
            // from 1.
            const std::pair<int, TFormat> Wholes[] = {
                {1, TFormat::Svg}, {2, TFormat::Dxf}, {3, TFormat::Pdf}};
            for (const auto& [Filter, Format] : Wholes) {
                // Chosen without an extension: the export adds the one of the format, and
                // SaveName() gives the same name here to find the file.
                const QString Name = F->Dir.filePath(QStringLiteral("ganz"));
                F->FileAnswers.push_back({true, Name, Filter});
                D.ExportWhole();
                const std::string Written = SaveName(Format, PathBytes(Name));
                const std::string Reference = PathBytes(F->Dir.filePath(QStringLiteral("vergleich")));
                // The reference is written from Want, the ribs made of the saved file, with the
                // same title and options. Any difference therefore lies in what the dialog handed
                // on.
                ribs::SaveRibs(Want, "Rippensatz flügel", Format, Options, SaveName(Format, Reference));
                QCOMPARE(TGuiFixture::Read(PathText(Written)),
                         TGuiFixture::Read(PathText(SaveName(Format, Reference))));
            }
            QVERIFY(QDir(F->Dir.path()).mkdir(QStringLiteral("je")));
            D.EachFormat()->setCurrentText(QStringLiteral("Selig *.dat"));
            F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("je")), 0});
            D.ExportEach();
            // One file for each of the 6 ribs. The folder was new and empty, so no question about
            // older files may have come up.
            QCOMPARE(QDir(F->Dir.filePath(QStringLiteral("je"))).entryList(QDir::Files).size(), 6);
            QCOMPARE(F->Questions, QStringList());
            // Ribs of another, larger set in the folder: named, and removed only when the builder says so.
            const QString Folder = F->Dir.filePath(QStringLiteral("je"));
            // Five files, of which three are older ribs of this format: rib08.dat counts although
            // its extension is in small letters, rib07.DXF is another format and notiz.DAT is not
            // a rib's name.
            for (const char* Stray : {"rib07.DAT", "rib08.dat", "rib09.DAT", "rib07.DXF", "notiz.DAT"})
                F->File(QStringLiteral("je/") + QLatin1String(Stray), "anderer Flügel");
            // Declined first, agreed to second: the other way round the files would be gone before
            // the refusal could be tried.
            for (const bool Remove : {false, true}) {
                F->AnswerYes = Remove;
                F->Questions.clear();
                F->FileAnswers.push_back({true, Folder, 0});
                D.ExportEach();
                QCOMPARE(
                    F->Questions,
                    QStringList(QStringLiteral("Hinweis: %1 enthält noch rib07 … rib09 (3 Dateien) aus "
                                               "einem anderen Lauf.\nSollen diese Dateien entfernt werden?")
                                    .arg(Folder)));
                // The message tells the two outcomes apart: removed files are counted, while files
                // left in place are named again as a reminder.
                QCOMPARE(D.Message()->text(),
                         QStringLiteral("6 Dateien geschrieben in %1; ").arg(Folder) +
                             (Remove
                                  ? QStringLiteral("3 ältere entfernt")
                                  : QStringLiteral("Hinweis: %1 enthält noch rib07 … rib09 (3 Dateien) aus "
                                                   "einem anderen Lauf")
                                        .arg(Folder)));
                // 6 ribs and 5 strays make 11 files; with the 3 older ribs removed, 8 are left.
                QCOMPARE(QDir(Folder).entryList(QDir::Files).size(), Remove ? 8 : 11);
            }
            // What is no rib of this format stays.
            QVERIFY(QFileInfo::exists(Folder + QStringLiteral("/rib07.DXF")));
            QVERIFY(QFileInfo::exists(Folder + QStringLiteral("/notiz.DAT")));
            // Another run puts its rib08 in while the question is open: that one is no older rib, it stays.
            for (const char* Stray : {"rib07.DAT", "rib08.DAT", "rib09.DAT"})
                F->File(QStringLiteral("je/") + QLatin1String(Stray), "anderer Flügel");
            // Called while the question stands open, between the finding of the older files and
            // their removal. A file removed and another renamed to its place has the same name but
            // is not the one the question was about. The answer is still yes, from the last round
            // above.
            F->WhileAsking = [&] {
                F->File(QStringLiteral("je/neu.tmp"), "der Satz eines anderen Laufs");
                QVERIFY(QFile::remove(Folder + QStringLiteral("/rib08.DAT")));
                QVERIFY(QFile::rename(Folder + QStringLiteral("/neu.tmp"),
                                      Folder + QStringLiteral("/rib08.DAT")));
            };
            F->FileAnswers.push_back({true, Folder, 0});
            D.ExportEach();
            // Taken away again so that no later question replaces the file once more.
            F->WhileAsking = nullptr;
            // The new file is there with its own content: the removal must recognise the file it
            // found and not go by the name alone.
            QCOMPARE(TGuiFixture::Read(Folder + QStringLiteral("/rib08.DAT")),
                     QByteArray("der Satz eines anderen Laufs"));
            QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/rib07.DAT")));
            QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/rib09.DAT")));
            // The one file that was kept is reported, so the builder learns that the folder still
            // holds a rib of another run.
            QCOMPARE(D.Message()->text(),
                     QStringLiteral("6 Dateien geschrieben in %1; 1 ältere ließen sich nicht entfernen")
                         .arg(Folder));
            F->AnswerYes = true;
            QVERIFY(QDir(F->Dir.path()).mkdir(QStringLiteral("vergleich-je")));
            Options.Entity = TDxfEntity::LwPolyline;
            // The ribs are named by their number and the size of the set, which the exporter and
            // this reference must both be given alike to arrive at the same file names.
            for (const ribs::TRib& Rib : Want) {
                const std::string Name = ribs::RibName(Rib.Number, Want.size()) + ".DAT";
                ribs::SaveRib(Rib, Want.size(), TFormat::Selig, Options,
                              PathBytes(F->Dir.filePath(QStringLiteral("vergleich-je"))));
                QCOMPARE(
                    TGuiFixture::Read(F->Dir.filePath(QStringLiteral("je/")) + PathText(Name)),
                    TGuiFixture::Read(F->Dir.filePath(QStringLiteral("vergleich-je/")) + PathText(Name)));
            }
        });
        QCOMPARE(F->Errors, QStringList());
    }

    // After an edit the set's root is the section shown: the window saves it first where the builder
    // agrees, and the set names that file; declined, the note says that the section has no file.
    // The sets of tests/data/saved-sets typed into the dialog, every kind of field and choice, and saved:
    // each file has the bytes the dialog has always written for it (the page writes the same).
    void typedSetsAreSavedWithTheBytesTheyHadBefore() {
        // The kept files are the measure here and not a set made by this run: a change in how the
        // dialog writes sets shows up even if its reader follows the change.
        QFile Json(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/saved-sets/sets.json"));
        QVERIFY(Json.open(QIODevice::ReadOnly));
        // Text that is no JSON gives an empty array without an error, and the loop below would
        // then check nothing; the count after it prevents that.
        const QJsonArray Sets =
            QJsonDocument::fromJson(Json.readAll()).object()[QStringLiteral("sets")].toArray();
        QVERIFY(Sets.size() >= 4);
        const QString Tip = F->Dir.filePath(QStringLiteral("tip.dat"));
        // Copied into the directory the sets are saved in, so the set and the tip it names lie
        // together.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/naca2412.dat"), Tip));
        for (const QJsonValue& Value : Sets) {
            const QJsonObject S = Value.toObject();
            const QString Name = S[QStringLiteral("name")].toString();
            // A key the entry does not have reads as false, so the entries in the JSON need to
            // name only the choices that differ from the first one.
            const auto Is = [&](const char* Key) { return S[QLatin1String(Key)].toBool(); };
            // Made directly and never shown, one for each set, so no notch or panel row of the set
            // before is left in its tables.
            TRibSetDialog D{Source};
            // Chosen before any number is entered, so the numbers that follow are in this unit.
            D.Unit()->setCurrentIndex(S[QStringLiteral("unit")].toInt());
            // Without the key, the 9 ribs the dialog starts with; the points below fall back to
            // 161 in the same way.
            D.RibCount()->setValue(S[QStringLiteral("ribs")].toInt(9));
            D.Points()->setValue(S[QStringLiteral("points")].toInt(161));
            // The text in the JSON only says that there is a tip; the path entered is always that
            // of the copy made above.
            if (!S[QStringLiteral("tip")].toString().isEmpty()) D.Field(QStringLiteral("tip"))->setText(Tip);
            const QJsonObject Fields = S[QStringLiteral("fields")].toObject();
            for (auto Field = Fields.begin(); Field != Fields.end(); ++Field) {
                QVERIFY2(D.Field(Field.key()), qPrintable(Field.key()));
                D.Field(Field.key())->setText(Field.value().toString());
            }
            D.LeShape()->setCurrentIndex(Is("leDiamond") ? 1 : 0);
            D.HolesBox()->setChecked(Is("holes"));
            D.HoleShape()->setCurrentIndex(Is("fitted") ? 1 : 0);
            D.TabsBox()->setChecked(Is("tabs"));
            D.HotwireBox()->setChecked(Is("hotwire"));
            D.FeedMode()->setCurrentIndex(Is("inverseTime") ? 1 : 0);
            D.Axes()->setCurrentIndex(Is("xyza") ? 1 : 0);
            for (const QJsonValue& N : S[QStringLiteral("notches")].toArray()) {
                D.AddNotch();
                // A new notch goes to the end of the table, so the last row is the one just added.
                // The panels below are counted the same way.
                const int Row = D.Notches()->rowCount() - 1;
                const QJsonObject Notch = N.toObject();
                D.Notches()->item(Row, 0)->setText(Notch[QStringLiteral("at")].toString());
                D.Notches()->item(Row, 2)->setText(Notch[QStringLiteral("width")].toString());
                D.Notches()->item(Row, 3)->setText(Notch[QStringLiteral("depth")].toString());
                // The two choices run in opposite senses: from the nose is the second entry of its
                // box, while top is the first of its own. Swapping the 1 and the 0 in either would
                // give the other kind of notch.
                qobject_cast<QComboBox*>(D.Notches()->cellWidget(Row, 1))
                    ->setCurrentIndex(Notch[QStringLiteral("fromNose")].toBool() ? 1 : 0);
                qobject_cast<QComboBox*>(D.Notches()->cellWidget(Row, 4))
                    ->setCurrentIndex(Notch[QStringLiteral("top")].toBool() ? 0 : 1);
            }
            TPanelTable* T = D.Panels();
            for (const QJsonValue& P : S[QStringLiteral("panels")].toArray()) {
                T->AddPanel();
                const int Row = T->rowCount() - 1;
                const QJsonObject Panel = P.toObject();
                // The keys of the JSON are paired with the table's own column constants, so the
                // cells are filled rightly even if the columns are put in another order.
                for (const auto& [Column, Key] :
                     {std::pair{TPanelTable::Span, "span"}, std::pair{TPanelTable::Ribs, "ribs"},
                      std::pair{TPanelTable::TipChord, "tipChord"}, std::pair{TPanelTable::Sweep, "sweep"},
                      std::pair{TPanelTable::SweepLine, "sweepLine"},
                      std::pair{TPanelTable::Dihedral, "dihedral"},
                      std::pair{TPanelTable::Washout, "washout"}})
                    T->item(Row, Column)->setText(Panel[QLatin1String(Key)].toString());
                T->item(Row, TPanelTable::Tip)
                    ->setText(Panel[QStringLiteral("tip")].toString().isEmpty() ? QString() : Tip);
                qobject_cast<QComboBox*>(T->cellWidget(Row, TPanelTable::ChordLaw))
                    ->setCurrentIndex(Panel[QStringLiteral("elliptic")].toBool() ? 1 : 0);
                qobject_cast<QComboBox*>(T->cellWidget(Row, TPanelTable::BreakRib))
                    ->setCurrentIndex(Panel[QStringLiteral("square")].toBool() ? 1 : 0);
            }
            // Once, after everything is entered; a set half filled in may well be wrong, which
            // would only give messages nobody reads.
            D.Update();
            QVERIFY2(!D.Ribs().empty(), qPrintable(Name + QStringLiteral(": ") + D.Message()->text()));
            const QString Path = F->Dir.filePath(Name + QStringLiteral(".toml"));
            F->FileAnswers.push_back({true, Path, 0});
            D.SaveSet();
            QFile Saved(Path), Kept(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/saved-sets/") + Name +
                                    QStringLiteral(".toml"));
            QVERIFY2(Saved.open(QIODevice::ReadOnly), qPrintable(D.Message()->text()));
            QVERIFY2(Kept.open(QIODevice::ReadOnly), qPrintable(Kept.fileName()));
            // The whole file, so a comment, a blank line or the order of the keys counts as much
            // as the values.
            QCOMPARE(Saved.readAll(), Kept.readAll());
        }
        QCOMPARE(F->Errors, QStringList());
    }

    // The fields as the builder meets them, Tab after Tab from the root with every group ticked: each one's
    // label, what it holds (its text or hint, its range, its choices), its unit and its access key, in the
    // order the form has always had (tests/data/ribset-form/window.txt).
    void theFormsFieldsKeepTheirLabelsUnitsDefaultsAndOrder() {
        TRibSetDialog D{Source};
        // Only the active window has a focus widget. Without it the walk below would stop at its
        // first step.
        QVERIFY(TGuiFixture::ShowActive(D));
        // Tab passes over disabled fields, so with a group left unticked its fields would be
        // missing from the list.
        for (QGroupBox* Box : {D.HolesBox(), D.TabsBox(), D.HotwireBox(), D.BalanceBox(), D.MaterialsBox()})
            Box->setChecked(true);
        D.Update();
        D.Field(QStringLiteral("root"))->setFocus(Qt::TabFocusReason);
        QStringList Seen;
        // The walk ends when the focus is back at the root. The limit of 200 steps keeps a focus
        // that is caught elsewhere from running for ever; the comparison at the end then fails.
        for (int Step = 0; Step < 200; ++Step) {
            QWidget* W = QApplication::focusWidget();
            QVERIFY(W);
            // At step 0 the focus is on the root itself, which is the start and not yet the
            // return.
            if (Step > 0 && W == D.Field(QStringLiteral("root"))) break;
            // Its label: the form's row that holds it, or the row widget or layout it sits in.
            QString Label;
            for (QFormLayout* Form : D.findChildren<QFormLayout*>())
                for (int Row = 0; Row < Form->rowCount(); ++Row) {
                    // Rows without a field or without a text label, such as those that span the
                    // form, have no label to give and are passed over.
                    QLayoutItem* Field = Form->itemAt(Row, QFormLayout::FieldRole);
                    QLayoutItem* Name = Form->itemAt(Row, QFormLayout::LabelRole);
                    if (!Field || !Name || !qobject_cast<QLabel*>(Name->widget())) continue;
                    // The field may be the row's widget itself, lie somewhere within that widget,
                    // or stand in a layout that fills the row; each needs its own test.
                    if (Field->widget() == W || (Field->widget() && Field->widget()->isAncestorOf(W)) ||
                        (Field->layout() && Field->layout()->indexOf(W) >= 0))
                        Label = qobject_cast<QLabel*>(Name->widget())->text();
                }
            // Buttons are asked about last: the more particular kinds come first, and a widget of
            // none of them is listed by its class name, so a new kind of field shows up in the
            // comparison too.
            QString Held;
            if (auto* Edit = qobject_cast<QLineEdit*>(W))
                Held = QStringLiteral("text «%1» hint «%2»")
                           .arg(QString(Edit->text())
                                    .replace(QFileInfo(Source).absolutePath(), QStringLiteral("…")),
                                Edit->placeholderText());
            else if (auto* Spin = qobject_cast<QSpinBox*>(W))
                Held = QStringLiteral("count %1 from %2 to %3")
                           .arg(Spin->value())
                           .arg(Spin->minimum())
                           .arg(Spin->maximum());
            else if (auto* Combo = qobject_cast<QComboBox*>(W)) {
                // All the choices are listed with the current one's index, so a choice added,
                // renamed or moved is noticed although the field itself stays the same.
                QStringList Items;
                for (int I = 0; I < Combo->count(); ++I) Items << Combo->itemText(I);
                Held = QStringLiteral("choice %1 of «%2»")
                           .arg(Combo->currentIndex())
                           .arg(Items.join(QStringLiteral("», «")));
            } else if (auto* Box = qobject_cast<QGroupBox*>(W))
                Held = QStringLiteral("group «%1»").arg(Box->title());
            else if (auto* Button = qobject_cast<QAbstractButton*>(W))
                Held = QStringLiteral("button «%1»").arg(Button->text());
            else
                Held = QString::fromLatin1(W->metaObject()->className());
            // The unit: a label beside the field in its row.
            QString Unit;
            // Only a parent laid out in a row counts. In a form or a column, a label of the same
            // parent could belong to another field and would be taken for this one's unit.
            if (W->parentWidget() && W->parentWidget()->layout() &&
                qobject_cast<QHBoxLayout*>(W->parentWidget()->layout()))
                for (QLabel* Beside : W->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                    Unit = Beside->text();
            Seen << QStringLiteral("%1 | %2 | %3").arg(Label, Held, Unit);
            // The key goes to the widget itself, so one that keeps Tab for its own use would stop
            // the walk here as it would stop a user.
            QTest::keyClick(W, Qt::Key_Tab);
        }
        QFile Kept(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/ribset-form/window.txt"));
        QVERIFY(Kept.open(QIODevice::ReadOnly | QIODevice::Text));
        // Empty parts are dropped because the file ends with a line break. Fields are compared by
        // place, so one moved in the form fails as surely as one renamed.
        QCOMPARE(Seen, QString::fromUtf8(Kept.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }

    void rootIsTheSectionShownEditsIncluded() {
        // Found by its text in the menu; the access key does not get in the way, as this entry has
        // none.
        QAction* Flip = nullptr;
        for (QAction* A : F->Window->EditMenu()->actions())
            if (A->text() == QStringLiteral("Umdrehen")) Flip = A;
        QVERIFY(Flip);
        const QString Ask =
            QStringLiteral("Das bearbeitete Profil ist nicht gespeichert. Der Rippensatz nennt "
                           "sein Wurzelprofil als Datei: das Profil jetzt speichern?");
        Flip->trigger();
        // Queued before Run(), because the window asks for the file name before the dialog opens:
        // first the question, answered yes, then this name.
        F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("umgedreht.dat")), 1});
        QString Saved;
        Run([&](TRibSetDialog& D) {
            Saved = D.Field(QStringLiteral("root"))->text();
            QCOMPARE(QFileInfo(Saved).dir(), QDir(F->Dir.path()));
            // Letter case is left out of the comparison since the program writes its extensions in
            // capitals, while the name chosen here has small ones.
            QVERIFY2(QFileInfo(Saved).fileName().compare(QStringLiteral("umgedreht.dat"),
                                                         Qt::CaseInsensitive) == 0,
                     qPrintable(Saved));
            QCOMPARE(D.Note()->text(), QStringLiteral("Das gezeigte Profil ist die Datei ") + Saved);
            QVERIFY(D.Note()->isVisible());
            // The file holds the section as flipped (its camber below the chord), as the window shows it.
            TProf Shown;
            Shown.LoadSelig(PathBytes(Saved));
            QVERIFY(!D.Ribs().empty());
            QCOMPARE(Shown.Count(), Profile.Count());
            double Sum = 0;
            // The test section is cambered upwards, so its y values add up to more than zero;
            // turned over, the same number of points adds up to less. The sign alone tells whether
            // the edit reached the file.
            for (const Tkoordi& P : Shown.Points) Sum += P.y;
            QVERIFY(Sum < 0);
        });
        QCOMPARE(F->Questions, QStringList(Ask));
        // Having been saved, the section no longer counts as edited, and the title drops the word.
        QVERIFY(!F->Window->windowTitle().endsWith(QStringLiteral("bearbeitet")));
        // Edited again and not saved: the set keeps the last file, and the note says so.
        Flip->trigger();
        F->Questions.clear();
        // Declining leads to no file dialog, so no answer is queued for one.
        F->AnswerYes = false;
        Run([&](TRibSetDialog& D) {
            QCOMPARE(D.Field(QStringLiteral("root"))->text(), Saved);
            QCOMPARE(D.Note()->text(),
                     QStringLiteral("Hinweis: Das bearbeitete Profil hat keine eigene Datei; der "
                                    "Rippensatz nennt die Datei im Feld \"Wurzelprofil\"."));
        });
        QCOMPARE(F->Questions, QStringList(Ask));
        F->AnswerYes = true;
        QCOMPARE(F->Errors, QStringList());
    }

    // The entries stay for the run; a changed set is asked for before it is lost, and a set opened shows
    // its numbers with the window's decimal mark.
    void entriesKeptAndAskedForWithTheRegionalMark() {
        Run([&](TRibSetDialog& D) {
            QVERIFY(!D.SetChanged());
            // 450 is looked for again in the next dialog, which shows that the entries outlive the
            // dialog although the set was never saved.
            Fill(D, {{"half_span", "450"}});
            QVERIFY(D.SetChanged());
        });
        Run([&](TRibSetDialog& D) {
            QCOMPARE(D.Field(QStringLiteral("half_span"))->text(), QStringLiteral("450"));
            F->AnswerYes = false;
            // The counter is read before and compared after, as dialogs opened earlier in the test
            // would count too.
            const int Dialogs = F->FileDialogs;
            D.OpenSet();
            QCOMPARE(F->FileDialogs, Dialogs); // declined: nothing opened
        });
        QCOMPARE(F->Questions,
                 QStringList(QStringLiteral("Der Rippensatz ist geändert und nicht gespeichert. "
                                            "Einen anderen öffnen und die Änderungen verwerfen?")));
        F->Questions.clear();
        // AnswerYes is still false here, so the window asks, is told no, and must stay open.
        F->Window->close();
        QVERIFY(F->Window->isVisible());
        QCOMPARE(F->Questions,
                 QStringList(QStringLiteral("Der Rippensatz ist geändert und nicht gespeichert. "
                                            "Programm beenden und die Änderungen verwerfen?")));
        // Back to yes: the set is still marked as changed, and opening the file below asks about
        // it once more.
        F->AnswerYes = true;

        // The separators hold for the whole program and not for one window, so the old ones are
        // kept and set again at the end. No check stands directly between, as one that failed
        // would leave the function with the comma still in force.
        const char Decimal = LocaleDecimalSeparator(), Thousands = LocaleThousandsSeparator();
        SetLocaleSeparators(',', '.');
        // Values with one and with two decimals, in the file always with the point; the fields
        // must show 612.5 as "612,5" and 100.25 as "100,25".
        const QString SetPath =
            F->File(QStringLiteral("komma.toml"),
                    "root = \"naca2412.dat\"\nhalf_span = 612.5\nribs = 4\nroot_chord = 200\n"
                    "tip_chord = 100.25\nwashout = 1.5\nsheeting_top = 0.8\n"
                    "[[notch]]\nat = 30\nwidth = 6.35\ndepth = 3\nside = \"top\"\n");
        Run([&](TRibSetDialog& D) {
            F->FileAnswers.push_back({true, SetPath, 0});
            D.OpenSet();
            const QList<QPair<const char*, const char*>> Shown = {
                {"half_span", "612,5"}, {"tip_chord", "100,25"}, {"washout", "1,5"}, {"sheeting_top", "0,8"}};
            for (const auto& [Key, Text] : Shown)
                QCOMPARE(D.Field(QLatin1String(Key))->text(), QString::fromLatin1(Text));
            QCOMPARE(D.Notches()->item(0, 2)->text(), QStringLiteral("6,35"));
            // Writing the file's values into the fields must not count as an edit, or the next
            // opening would ask about changes nobody made.
            QVERIFY(!D.SetChanged());
            // The way back: the texts with the comma are read by the same rules as typed ones and
            // must give the file's numbers, 100.25 and not 10025.
            D.Update(); // read back as typed: the same set
            QCOMPARE(D.Ribs().size(), size_t(4));
            QCOMPARE(D.FieldSet().TipChord, 100.25);
        });
        SetLocaleSeparators(Decimal, Thousands);
        QCOMPARE(F->Errors, QStringList());
    }

    // The foam core: ticked and filled in, the picture shows both faces' paths; a wrong value names its
    // field; the G-code written is the one the set file, saved and read again, makes.
    void hotwireCoreExportedAsItsSetMakesIt() {
        const QString SetPath = F->Dir.filePath(QStringLiteral("kern.toml"));
        Run([&](TRibSetDialog& D) {
            QVERIFY(!D.HotwirePicture()->isVisible());
            D.HotwireBox()->setChecked(true);
            Fill(D, {{"washout", "2"},
                     {"sweep", "30"},
                     {"sheeting_top", "1,5"},
                     {"kerf", "1,2"},
                     {"feed", "300"}});
            QVERIFY2(D.Cut().has_value(), qPrintable(D.Message()->text()));
            QVERIFY(D.HotwirePicture()->isVisible());
            // The picture has only just become visible; it needs the event loop for its layout and
            // first painting before it can be grabbed.
            Settle();
            const QImage Image = D.HotwirePicture()->grab().toImage();
            // Red for one face's path and blue for the other's. The pixels are only counted and
            // their places do not matter, so this image needs no scaling.
            int Red = 0, Blue = 0;
            for (int Y = 0; Y < Image.height(); ++Y)
                for (int X = 0; X < Image.width(); ++X) {
                    const QColor C = Image.pixelColor(X, Y);
                    Red += C.red() > 180 && C.green() < 90 && C.blue() < 90;
                    Blue += C.blue() > 150 && C.red() < 60 && C.green() < 120;
                }
            // More than 50 of each, so a few coloured pixels at the edge of some text do not pass
            // for a path.
            QVERIFY2(Red > 50 && Blue > 50, qPrintable(QStringLiteral("%1 red, %2 blue").arg(Red).arg(Blue)));
            Fill(D, {{"kerf", "-1"}});
            QCOMPARE(D.Message()->text(), QStringLiteral("Schnittfuge: muss eine Zahl ab 0 sein"));
            // With a wrong number there is no cut at all; the one computed before may not stay, as
            // an export would use it.
            QVERIFY(!D.Cut().has_value());
            Fill(D, {{"kerf", "1,2"}});
            // The machine's travel: too short an axis is named; the machine's own, typed, is kept.
            Fill(D, {{"travel", "1000 20"}});
            QVERIFY2(D.Message()->text().startsWith(QStringLiteral("die Achse Y müsste ")),
                     qPrintable(D.Message()->text()));
            QVERIFY(!D.Cut().has_value());
            // With the semicolon between the two travels the comma is free to be a decimal mark:
            // 1200 and 450.5, as the saved file is checked for below.
            Fill(D, {{"travel", "1200; 450,5"}});
            QVERIFY2(D.Cut().has_value(), qPrintable(D.Message()->text()));
            // The second entry, which the saved set holds as XYZA. A choice made in code is taken
            // up by the Update() that follows.
            D.Axes()->setCurrentIndex(1);
            D.Update();
            // Saved before the export: the G-code carries the set file's name, which is given as
            // "kern.toml" to the reference below.
            F->FileAnswers.push_back({true, SetPath, 0});
            D.SaveSet();
            F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("kern")), 0});
            D.ExportGCode();
        });
        QCOMPARE(F->Errors, QStringList());
        const ribs::TRibSet Saved = ribs::ReadRibSet(PathBytes(SetPath));
        // Hotwire is optional, and the && chain asks whether it is there before it looks at its
        // members.
        QVERIFY(Saved.Hotwire && Saved.Hotwire->Axes == ribs::THotwire::TAxes::XYZA &&
                Saved.Hotwire->Kerf == 1.2 && Saved.Hotwire->TravelX == 1200 &&
                Saved.Hotwire->TravelY == 450.5);
        std::vector<std::string> Notes;
        // Made from the file and not from the dialog's own set, so an entry that was used for the
        // cut but not saved would show as a difference.
        const std::string Want =
            hotwire::GCode(hotwire::PlanCut(Saved, ribs::MakeRibs(Saved, Notes)), Saved, "kern.toml");
        QCOMPARE(TGuiFixture::Read(F->Dir.filePath(QStringLiteral("kern.gcode"))),
                 QByteArray::fromStdString(Want));
    }

    // A wing of two panels typed into the panel table as a user types (a cell, the text, Return): the
    // trapezoid's fields go off, the ribs follow the panels, a wrong cell names its row and column; a
    // trailing-edge stock typed into its field ends every rib square; and the ribs, the plan (each format)
    // and the cores per panel are the converter's bytes for the set saved.
    void aWingOfPanelsTypedIntoTheTable() {
        // A symmetric tip, 9 % thick.
        QString Tip = QStringLiteral("NACA 0009\n");
        // Beta runs once round the circle in 61 points, so X goes from 1 at the tail to 0 at I =
        // 30 and back to 1: upper side first, then the lower, as a Selig file is ordered. The
        // points lie closer together at both ends.
        for (int I = 0; I <= 60; ++I) {
            const double Beta = 2 * std::numbers::pi * I / 60, X = (1 + std::cos(Beta)) / 2;
            // 0.45 is 5 times the thickness of 0.09. The last factor of 0.1036 makes the sum zero
            // at X = 1 (0.5812 - 0.5812), so the section closes in a point at its tail.
            const double T = 0.45 * (0.2969 * std::sqrt(X) - 0.126 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                                     0.1036 * X * X * X * X);
            // The same half thickness is used above and below, with the sign turned after the
            // nose; that makes the section symmetric.
            Tip += QString::number(X, 'f', 6) + QLatin1Char(' ') + QString::number(I <= 30 ? T : -T, 'f', 6) +
                   QLatin1Char('\n');
        }
        {
            QFile Out(F->Dir.filePath(QStringLiteral("tip.dat")));
            QVERIFY(Out.open(QIODevice::WriteOnly));
            Out.write(Tip.toLatin1());
        }
        const QString SetPath = F->Dir.filePath(QStringLiteral("wing.toml"));
        Run([&](TRibSetDialog& D) {
            // Typed with keys and then read back, so a cell that refuses or changes its text is
            // reported at once and not as a wrong wing later. For cells with text only; the chord
            // law is chosen in a combo box.
            const auto Type = [&](int Row, int Column, const QString& Text) {
                TypeIntoCell(D.Panels(), Row, Column, Text);
                Settle();
                QCOMPARE(D.Panels()->item(Row, Column)->text(), Text);
            };
            // Looked for with the access key's "&" taken out, so the test does not depend on which
            // letter is marked.
            QPushButton* Add = nullptr;
            for (QPushButton* Button : D.findChildren<QPushButton*>())
                if (Button->text().remove(QLatin1Char('&')) == QStringLiteral("Abschnitt hinzufügen"))
                    Add = Button;
            QVERIFY(Add);
            QVERIFY(D.Field(QStringLiteral("half_span"))->isEnabled());
            QTest::mouseClick(Add, Qt::LeftButton);
            QTest::mouseClick(Add, Qt::LeftButton);
            QCOMPARE(D.Panels()->rowCount(), 2);
            // These four describe the single trapezoid; each panel has its own in the table. Left
            // enabled, they would take entries that have no effect.
            for (const char* Key : {"half_span", "tip_chord", "washout", "sweep"})
                QVERIFY2(!D.Field(QLatin1String(Key))->isEnabled(), Key);
            QVERIFY(!D.RibCount()->isEnabled());
            Type(0, TPanelTable::Span, QStringLiteral("300"));
            Type(0, TPanelTable::Ribs, QStringLiteral("7"));
            Type(1, TPanelTable::Span, QStringLiteral("400"));
            Type(1, TPanelTable::Ribs, QStringLiteral("9"));
            Type(1, TPanelTable::Tip, F->Dir.filePath(QStringLiteral("tip.dat")));
            Type(1, TPanelTable::TipChord, QStringLiteral("120"));
            // A panel's chord law has the trapezoid as its first entry and the ellipse as its
            // second.
            qobject_cast<QComboBox*>(D.Panels()->cellWidget(1, TPanelTable::ChordLaw))->setCurrentIndex(1);
            Type(1, TPanelTable::Sweep, QStringLiteral("30"));
            Type(1, TPanelTable::SweepLine, QStringLiteral("25"));
            Type(1, TPanelTable::Dihedral, QStringLiteral("6"));
            Type(1, TPanelTable::Washout, QStringLiteral("2,5"));
            D.HotwireBox()->setChecked(true);
            D.Update();
            // 7 + 9 - 1: the rib at the break ends the first panel and begins the second but is
            // made only once.
            QCOMPARE(D.Ribs().size(), size_t{15});
            QVERIFY2(D.Cuts().size() == 2, qPrintable(D.Message()->text()));
            QVERIFY(D.Message()->text().contains(QStringLiteral("2 Schaumkerne, einer je Abschnitt")));
            // The last station is the sum of both spans, 300 + 400, and the chord and twist there
            // are those typed for the second panel.
            QCOMPARE(D.Ribs().back().Station, 700.0);
            QCOMPARE(D.Ribs().back().Chord, 120.0);
            QCOMPARE(D.Ribs().back().Twist, 2.5);
            CheckPictures(D);
            // The break between the panels dashed in blue beyond the leading edge.
            {
                const QImage Plan = D.Planform()->grab().toImage().scaled(D.Planform()->size());
                // Index 6 is the seventh rib, the one at the break.
                const auto [Nose, Tail] = TPlanformView::NoseAndTail(D.Ribs()[6]);
                // Five pixels towards the top of the picture, where y grows smaller: in front of
                // the leading edge, where the rib's own line no longer runs and blue can only be
                // the break.
                const QPointF Above = D.Planform()->ToPixel(D.Ribs()[6].Station, Nose) - QPointF(0, 5);
                int Blue = 0;
                // Five rows high because the line is dashed: a single pixel might fall into a gap.
                for (int Dy = -2; Dy <= 2; ++Dy)
                    for (int Dx = -1; Dx <= 1; ++Dx) {
                        const QColor C = Plan.pixelColor(qRound(Above.x()) + Dx, qRound(Above.y()) + Dy);
                        Blue += C.blue() > 150 && C.red() < 120;
                    }
                QVERIFY2(Blue > 0, qPrintable(QStringLiteral("no break drawn at %1, %2 (tail %3)")
                                                  .arg(Above.x())
                                                  .arg(Above.y())
                                                  .arg(Tail)));
            }
            // Saves a picture of the dialog for looking at when the variable names a file; nothing
            // is checked by it.
            if (qEnvironmentVariableIsSet("VELMORA_PANELS_SCREENSHOT"))
                D.grab().save(qEnvironmentVariable("VELMORA_PANELS_SCREENSHOT"));
            // The rib at the break, picked on the half wing, in the bisector plane.
            const QPointF Break = D.Planform()->ToPixel(300, D.Ribs()[6].Shift + 100);
            // At the station of the break and 100 behind the rib's own start, well within its
            // chord.
            QTest::mouseClick(D.Planform(), Qt::LeftButton, {}, Break.toPoint());
            QCOMPARE(D.Shown()->value(), 7);
            // A plane halfway between two panels meets each of them at a slant, so the cut is
            // longer than a square one. With 6 degrees between them the factor would be 1 / cos
            // 3°, about 1.0014, hence only "more than 1".
            QVERIFY(D.Ribs()[6].Stretch > 1);
            // Wrong cells name their row and column, or the key the file would have.
            Type(1, TPanelTable::Span, QStringLiteral("abc"));
            D.Update();
            // Rows are counted from 1 in the message, so the table's row 1 is "Zeile 2".
            QCOMPARE(D.Message()->text(),
                     QStringLiteral("Abschnitte: Zeile 2: Länge: \"abc\" ist keine Zahl"));
            // Put right before the next cell is made wrong, so the next message can only come from
            // the dihedral.
            Type(1, TPanelTable::Span, QStringLiteral("400"));
            Type(1, TPanelTable::Dihedral, QStringLiteral("95"));
            D.Update();
            QCOMPARE(
                D.Message()->text(),
                QStringLiteral("Abschnitte: Zeile 2: \"V-Form\" muss ein Winkel von -90 bis 90 Grad sein"));
            QVERIFY(D.Ribs().empty());
            Type(1, TPanelTable::Dihedral, QStringLiteral("6"));
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t{15});
            // The ribs end where the trailing-edge stock begins: typed as a user types it.
            QLineEdit* Stock = D.Field(QStringLiteral("te_stock"));
            // Clicked, all selected, then typed: a click alone only sets the cursor, and the keys
            // would be added to what the field holds.
            QTest::mouseClick(Stock, Qt::LeftButton);
            QTest::keyClick(Stock, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(Stock, QStringLiteral("12,5"));
            QTest::keyClick(Stock, Qt::Key_Return);
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t{15});
            {
                double Back = -INFINITY;
                for (const Tkoordi& P : D.Ribs().front().Outline.Points) Back = std::max(Back, P.x);
                // The root chord of 200 less the stock of 12.5. The largest x of the outline is
                // the place where the rib now ends.
                QCOMPARE(Back, 187.5);
            }
            // Holes and jig tabs: each group ticked with the space bar, its fields typed into.
            const auto TypeInto = [](QLineEdit* Edit, const QString& Text) {
                QTest::mouseClick(Edit, Qt::LeftButton);
                QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(Edit, Text);
                QTest::keyClick(Edit, Qt::Key_Return);
            };
            for (QGroupBox* Box : {D.HolesBox(), D.TabsBox()}) {
                QVERIFY(!Box->isChecked());
                Box->setFocus();
                // The space bar ticks a checkable group that has the focus; a box already ticked
                // would be cleared by it, hence the check before.
                QTest::keyClick(Box, Qt::Key_Space);
                QVERIFY(Box->isChecked());
            }
            TypeInto(D.Field(QStringLiteral("holes_web")), QStringLiteral("2,5"));
            TypeInto(D.Field(QStringLiteral("tabs_at")), QStringLiteral("10 80"));
            D.Update();
            QVERIFY2(D.Message()->text().startsWith(QStringLiteral("15 Rippen;")),
                     qPrintable(D.Message()->text()));
            QCOMPARE(D.Ribs().size(), size_t{15});
            for (const ribs::TRib& Rib : D.Ribs()) {
                // Every rib must have got its holes, also the small ones near the tip, and one tab
                // cut for each of the two places typed.
                QVERIFY(!Rib.Holes.empty());
                QCOMPARE(Rib.TabCuts.size(), size_t{2});
            }
            // A web below zero names its field.
            TypeInto(D.Field(QStringLiteral("holes_web")), QStringLiteral("-1"));
            D.Update();
            QCOMPARE(D.Message()->text(), QStringLiteral("Steg: muss eine Zahl ab 0 sein"));
            // The right value again before the set is saved, since the converter is to make the
            // same wing from that file.
            TypeInto(D.Field(QStringLiteral("holes_web")), QStringLiteral("2,5"));
            D.Update();
            F->FileAnswers.push_back({true, SetPath, 0});
            D.SaveSet();
            F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("rippen")), 1});
            D.ExportWhole();
            // The same name each time; the filter decides on the format and so on the extension,
            // and the three plans do not overwrite each other.
            for (int Filter = 1; Filter <= 3; ++Filter) {
                F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("plan")), Filter});
                D.ExportPlan();
            }
            F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("kern")), 0});
            D.ExportGCode();
            // Removed, the panels give the trapezoid its fields back.
            D.Panels()->RemovePanel();
            // Only now, after the set is saved and exported. The saved file keeps its two panels,
            // and the trapezoid's fields come back once the last row is gone.
            D.Panels()->RemovePanel();
            QVERIFY(D.Field(QStringLiteral("half_span"))->isEnabled());
        });
        QCOMPARE(F->Errors, QStringList());
        const ribs::TRibSet Saved = ribs::ReadRibSet(PathBytes(SetPath));
        QCOMPARE(Saved.Panels.size(), size_t{2});
        const auto Convert = [&](const QStringList& Arguments) {
            // Runs the converter as its own process on the saved file, so it shares nothing with
            // the window but that file.
            QProcess P;
            P.setWorkingDirectory(F->Dir.path());
            P.start(QStringLiteral(VELMORA_CONVERT), Arguments);
            QVERIFY(P.waitForFinished(60000));
            // A failure here leaves only the lambda; the test goes on to compare, but is marked as
            // failed with the converter's own words.
            QVERIFY2(P.exitCode() == 0, P.readAllStandardError().constData());
        };
        for (const char* Format : {"svg", "dxf", "pdf"}) {
            Convert({QStringLiteral("--ribs"), SetPath, QStringLiteral("--plan"), QStringLiteral("--to"),
                     QLatin1String(Format), QStringLiteral("-o"), F->Dir.filePath(QStringLiteral("cli"))});
            const QString Extension = QString::fromLatin1(Format).toUpper();
            // Both write the extension in capitals although the converter is given the format in
            // small letters, hence toUpper().
            QCOMPARE(TGuiFixture::Read(F->Dir.filePath(QStringLiteral("plan.") + Extension)),
                     TGuiFixture::Read(F->Dir.filePath(QStringLiteral("cli.") + Extension)));
        }
        QCOMPARE(Saved.TeStock, 12.5);
        QVERIFY(Saved.Holes && Saved.Tabs);
        QCOMPARE(Saved.Holes->Web, 2.5);
        // Typed as "10 80" in percent of the chord and kept as fractions: 0.1 and 0.8.
        QCOMPARE(Saved.Tabs->At, (std::vector<double>{0.1, 0.8}));
        Convert({QStringLiteral("--ribs"), SetPath, QStringLiteral("--to"), QStringLiteral("svg"),
                 QStringLiteral("-o"), F->Dir.filePath(QStringLiteral("cli-rippen"))});
        QCOMPARE(TGuiFixture::Read(F->Dir.filePath(QStringLiteral("rippen.SVG"))),
                 TGuiFixture::Read(F->Dir.filePath(QStringLiteral("cli-rippen.SVG"))));
        Convert({QStringLiteral("--ribs"), SetPath, QStringLiteral("--to"), QStringLiteral("gcode"),
                 QStringLiteral("-o"), F->Dir.filePath(QStringLiteral("cli"))});
        // With several panels the name chosen gets a number for each core, so "kern" becomes two
        // files.
        for (const char* Panel : {"-panel1.gcode", "-panel2.gcode"})
            QCOMPARE(TGuiFixture::Read(F->Dir.filePath(QStringLiteral("kern") + QLatin1String(Panel))),
                     TGuiFixture::Read(F->Dir.filePath(QStringLiteral("cli") + QLatin1String(Panel))));
    }

    // The sheets of wood typed into their group as a user types them: the ribs nested, pictured with the
    // sheets' count and each one's cover under them, a wrong size named by its label, and "Platten
    // exportieren …" pressed in each drawing writes the bytes velmora-convert --nest -o writes of the set
    // saved.
    void sheetsTypedNestedAndExportedAsTheConverterWritesThem() {
        const QString SetPath = F->Dir.filePath(QStringLiteral("platten.toml"));
        const auto TypeInto = [](QLineEdit* Edit, const QString& Text) {
            QTest::mouseClick(Edit, Qt::LeftButton);
            QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(Edit, Text);
            QTest::keyClick(Edit, Qt::Key_Return);
        };
        Run([&](TRibSetDialog& D) {
            D.RibCount()->setValue(7);
            QVERIFY(!D.SheetsPicture()->isVisible());
            // Before the group is ticked there is neither a picture nor a nesting; the checks
            // below therefore see what ticking it brings.
            QVERIFY(!D.Nested());
            D.SheetBox()->setFocus();
            QTest::keyClick(D.SheetBox(), Qt::Key_Space);
            QVERIFY(D.SheetBox()->isChecked());
            // One number where the size needs two, the width and the length; the message must
            // begin with the field's label.
            TypeInto(D.Field(QStringLiteral("sheet_size")), QStringLiteral("100"));
            D.Update();
            QVERIFY2(D.Message()->text().startsWith(QStringLiteral("Plattengröße: ")),
                     qPrintable(D.Message()->text()));
            TypeInto(D.Field(QStringLiteral("sheet_size")), QStringLiteral("80 700"));
            TypeInto(D.Field(QStringLiteral("sheet_gap")), QStringLiteral("2,5"));
            TypeInto(D.Field(QStringLiteral("sheet_kerf")), QStringLiteral("0,2"));
            D.Copies()->setFocus();
            // One step up in the spin box, from 1 copy to 2.
            QTest::keyClick(D.Copies(), Qt::Key_Up);
            QCOMPARE(D.Copies()->value(), 2);
            D.Update();
            QVERIFY2(D.Nested().has_value(), qPrintable(D.Message()->text() + D.SheetsText()->text()));
            const nest::TLayout& L = D.Nested()->Layout;
            // 7 ribs in 2 copies: each part must have found a place.
            QCOMPARE(L.Placed.size(), size_t{14});
            QVERIFY(D.SheetsPicture()->isVisible() && D.SheetsText()->isVisible());
            QStringList Covers;
            // Cover is a fraction for each sheet, shown in percent with one decimal that is kept
            // even when it is zero: 0.5 becomes "50.0 %", or "50,0 %" where the comma is the mark.
            for (const double Cover : L.Cover)
                Covers << QString::fromStdString(i18n::ShownNumber(100 * Cover, 1, i18n::TZeros::Kept,
                                                                   LocaleDecimalSeparator())) +
                              QStringLiteral(" %");
            QCOMPARE(D.SheetsText()->text(), QStringLiteral("Platten: %1; bedeckt: %2")
                                                 .arg(L.Sheets)
                                                 .arg(Covers.join(QStringLiteral(", "))));
            // Each part's outline drawn on the picture: dark pixels, where the white had none before.
            const QImage Picture = D.SheetsPicture()->grab().toImage();
            // Only dark pixels count, with the largest of red, green and blue below 100, so the
            // light background and pale fills add nothing.
            int Dark = 0;
            for (int Y = 0; Y < Picture.height(); ++Y)
                for (int X = 0; X < Picture.width(); ++X) Dark += Picture.pixelColor(X, Y).value() < 100;
            QVERIFY(Dark > 100);
            F->FileAnswers.push_back({true, SetPath, 0});
            D.SaveSet();
            QPushButton* Export = nullptr;
            for (QPushButton* Button : D.findChildren<QPushButton*>())
                if (Button->text() == QStringLiteral("P&latten exportieren …")) Export = Button;
            QVERIFY(Export);
            for (int Filter = 1; Filter <= 3; ++Filter) {
                F->FileAnswers.push_back({true, F->Dir.filePath(QStringLiteral("fenster")), Filter});
                // Pressed as a button and not called as a method, so its connection to the export
                // is tested too.
                QTest::mouseClick(Export, Qt::LeftButton);
                QVERIFY2(D.Message()->text().startsWith(QStringLiteral("Geschrieben: ")),
                         qPrintable(D.Message()->text()));
            }
        });
        QCOMPARE(F->Errors, QStringList());
        const ribs::TRibSet Saved = ribs::ReadRibSet(PathBytes(SetPath));
        QVERIFY(Saved.Sheet.has_value());
        QCOMPARE(Saved.Sheet->Copies, int64_t{2});
        QCOMPARE(Saved.Sheet->Gap, 2.5);
        for (const char* Format : {"svg", "dxf", "pdf"}) {
            QProcess P;
            P.start(QStringLiteral(VELMORA_CONVERT),
                    {QStringLiteral("--ribs"), SetPath, QStringLiteral("--nest"), QStringLiteral("--to"),
                     QLatin1String(Format), QStringLiteral("-o"), F->Dir.filePath(QStringLiteral("cli"))});
            QVERIFY(P.waitForFinished(60000));
            QVERIFY2(P.exitCode() == 0, P.readAllStandardError().constData());
            const QString Extension = QStringLiteral(".") + QString::fromLatin1(Format).toUpper();
            const QByteArray Window =
                TGuiFixture::Read(F->Dir.filePath(QStringLiteral("fenster") + Extension));
            // Without this, two files that are both empty would compare as equal and pass.
            QVERIFY(!Window.isEmpty());
            QVERIFY2(Window == TGuiFixture::Read(F->Dir.filePath(QStringLiteral("cli") + Extension)), Format);
        }
    }

    // A set that takes a while is made on a worker: a progress dialog counts the ribs, "Abbrechen" cancels
    // (the dialog says so, no ribs), and left alone it ends with the ribs; the notes stand under the count.
    void aLargeSetShowsProgressAndCanBeCancelled() {
        Run([&](TRibSetDialog& D) {
            // Many ribs with many points, so that the calculation takes long enough for its
            // progress dialog to appear.
            D.RibCount()->setValue(150);
            D.Points()->setValue(1000);
            QString Seen;
            bool ByKey = false; // "Abbrechen" clicked, then Escape pressed
            QTimer Poll;        // as soon as the progress shows
            // Fill() does not return before the calculation ends, but events are still handled
            // meanwhile. The timer can therefore act from inside that call, where the test itself
            // is waiting.
            QObject::connect(&Poll, &QTimer::timeout, [&] {
                auto* Progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
                // Once Seen is filled the timer does nothing more, so a round presses only once
                // however often it fires.
                if (!Progress || !Seen.isEmpty()) return;
                Seen = Progress->labelText();
                auto* Cancel = Progress->findChild<QPushButton*>();
                QVERIFY(Cancel && Cancel->text() == QStringLiteral("Abbrechen"));
                if (ByKey)
                    QTest::keyClick(Progress, Qt::Key_Escape);
                else
                    QTest::mouseClick(Cancel, Qt::LeftButton);
            });
            // Two different thicknesses, so the second round really changes the set again after
            // the first was cancelled.
            for (const char* Sheeting : {"1,5", "1,4"}) {
                Seen.clear();
                Poll.start(5);
                Fill(D, {{"sheeting_top", Sheeting}, {"sheeting_bottom", "1,5"}});
                // Stopped before the checks and before the last Update(), which is to run to its
                // end undisturbed.
                Poll.stop();
                QCOMPARE(Seen, QStringLiteral("Die Rippen werden berechnet …"));
                QCOMPARE(D.Message()->text(), QStringLiteral("die Berechnung wurde abgebrochen"));
                // A cancelled calculation leaves no ribs, not the first few or those of the set
                // before.
                QVERIFY(D.Ribs().empty());
                ByKey = true;
            }
            // The same numbers once more, now left alone: a cancel may not stop a later
            // calculation of the same set.
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(150));
            const QStringList Lines = D.Message()->text().split(QLatin1Char('\n'));
            QCOMPARE(Lines.front(), QStringLiteral("150 Rippen"));
            // The count stands in the first line and the note about the spread points in the
            // second; the number of lines is checked before the second is read.
            QVERIFY2(Lines.size() == 2 && Lines[1].startsWith(QStringLiteral(
                                              "Hinweis: Wurzelprofil: auf 1000 Punkte verteilt, "
                                              "größte Abweichung ")),
                     qPrintable(D.Message()->text()));
        });
        QCOMPARE(F->Errors, QStringList());
    }

    // The plan is drawn on a worker behind a progress dialog that counts the ribs: Escape cancels it (the
    // dialog says so, nothing written); left alone it writes the plan the module writes.
    void thePlanIsDrawnOnAWorkerAndCanBeCancelled() {
        const QString SetPath = F->Dir.filePath(QStringLiteral("gross.toml"));
        const QString Name = F->Dir.filePath(QStringLiteral("plan"));
        const std::string Written = SaveName(TFormat::Svg, PathBytes(Name));
        Run([&](TRibSetDialog& D) {
            // A count this large makes the drawing itself slow enough to be cancelled; the points
            // are fewer so that making the ribs takes no longer than it must.
            D.RibCount()->setValue(10000);
            D.Points()->setValue(500);
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(10000));
            // Saved first, as the plan takes its title from the set's file name: "Bauplan gross"
            // in the reference below.
            F->FileAnswers.push_back({true, SetPath, 0});
            D.SaveSet();
            // Escape pressed the moment the plan's progress shows (the ribs' own may show before it).
            TEscapeOnShow Escape(QStringLiteral("Der Bauplan wird gezeichnet …"));
            // In place only around the one export. The object is local to the script, and the
            // filter must not act on the second run, which is to finish.
            qApp->installEventFilter(&Escape);
            F->FileAnswers.push_back({true, Name, 1});
            D.ExportPlan();
            qApp->removeEventFilter(&Escape);
            const QString Seen = Escape.Seen;
            QCOMPARE(Seen, QStringLiteral("Der Bauplan wird gezeichnet … / Bauplan exportieren"));
            QCOMPARE(D.Message()->text(), QStringLiteral("die Berechnung wurde abgebrochen"));
            // Nothing may lie under the final name after a cancel, as a half-drawn plan there
            // would look like a finished one.
            QVERIFY(!QFileInfo::exists(PathText(Written)));
            // The first answer was used up by the cancelled export, so the second needs one of its
            // own.
            F->FileAnswers.push_back({true, Name, 1});
            D.ExportPlan();
            QCOMPARE(D.Message()->text(), QStringLiteral("Geschrieben: ") + PathText(Written));
        });
        QCOMPARE(F->Errors, QStringList());
        const ribs::TRibSet Saved = ribs::ReadRibSet(PathBytes(SetPath));
        std::vector<std::string> Notes;
        const std::string Reference = PathBytes(F->Dir.filePath(QStringLiteral("vergleich.svg")));
        // With the wing's numbers, from the ribs' drawings as the converter marks them.
        const std::vector<ribs::TRib> Made = ribs::MakeRibs(Saved, Notes, ribs::TMake::Drawings);
        // The balance point and the MAC are worked out from the same ribs and handed to
        // SavePlan(); without them the reference would lack the marks that the dialog's plan has.
        const ribs::TPlanMarks Marks = wing::PlanMarks(wing::Report(Saved, Made));
        ribs::SavePlan(Saved, Made, "Bauplan gross", TFormat::Svg, TDrawingOptions{}, Reference, {}, &Marks);
        QCOMPARE(TGuiFixture::Read(PathText(Written)), TGuiFixture::Read(PathText(Reference)));
    }

    // Every export is written on a worker behind a progress dialog of its own (the window stays drawn and
    // answers): Escape pressed the moment it shows cancels it, the dialog says so and nothing is written;
    // left alone it writes.
    void everyExportIsWrittenOnAWorkerAndCanBeCancelled() {
        // One row for each export: the method to call, the label and title its progress must show,
        // the name and filter to answer with, and files that must be absent after a cancel and
        // there after a full run.
        struct TExport {
            void (TRibSetDialog::*Export)();
            const char* Label;
            const char* Title;
            const char* Chosen;
            int Filter;
            QStringList Written;
        } Exports[] = {
            {&TRibSetDialog::ExportWhole,
             "Der Rippensatz wird geschrieben …",
             "Rippensatz exportieren",
             "ganz",
             1,
             {QStringLiteral("ganz.SVG")}},
            {&TRibSetDialog::ExportEach,
             "Die Rippen werden geschrieben …",
             "Rippen exportieren",
             "je",
             0,
             {QStringLiteral("je/rib01.DAT"), QStringLiteral("je/rib08.DAT")}},
            {&TRibSetDialog::ExportGCode,
             "Der Schaumkern wird geschrieben …",
             "Schaumkern exportieren",
             "kern",
             0,
             {QStringLiteral("kern.gcode")}},
            {&TRibSetDialog::ExportPlan,
             "Der Bauplan wird gezeichnet …",
             "Bauplan exportieren",
             "plan",
             1,
             {QStringLiteral("plan.SVG")}},
            {&TRibSetDialog::ExportSheets,
             "Die Platten werden geschrieben …",
             "Platten exportieren",
             "platten",
             1,
             {QStringLiteral("platten.SVG")}},
        };
        // ExportEach() is given a folder and not a file name, so the folder has to exist
        // beforehand.
        QVERIFY(QDir(F->Dir.path()).mkdir(QStringLiteral("je")));
        Run([&](TRibSetDialog& D) {
            // The core and the sheets are made only for ticked groups, and without them two of the
            // five exports would have nothing to write.
            D.HotwireBox()->setChecked(true);
            D.SheetBox()->setChecked(true);
            // 8 ribs, so that the last file of the single export is rib08, the one named in the
            // table above.
            D.RibCount()->setValue(8);
            Fill(D, {{"sheeting_top", "1,5"}, {"kerf", "1,2"}, {"feed", "300"}});
            QVERIFY2(D.Cut().has_value(), qPrintable(D.Message()->text()));
            D.EachFormat()->setCurrentText(QStringLiteral("Selig *.dat"));
            for (const TExport& E : Exports) {
                // The labels end in an ellipsis, which is more than one byte in the source, so
                // they are read as UTF-8.
                const QString Label = QString::fromUtf8(E.Label);
                // Escape pressed the moment the progress shows.
                TEscapeOnShow Escape(Label);
                qApp->installEventFilter(&Escape);
                F->FileAnswers.push_back({true, F->Dir.filePath(QLatin1String(E.Chosen)), E.Filter});
                (D.*E.Export)();
                qApp->removeEventFilter(&Escape);
                // The title is checked along with the label: it shows that the dialog cancelled
                // was this export's and that each has its own.
                QCOMPARE(Escape.Seen, Label + QStringLiteral(" / ") + QString::fromUtf8(E.Title));
                QCOMPARE(D.Message()->text(), QStringLiteral("die Berechnung wurde abgebrochen"));
                for (const QString& Name : E.Written)
                    QVERIFY2(!QFileInfo::exists(F->Dir.filePath(Name)), qPrintable(Name));
                // Asked for under the same name again, which the cancelled run must have left
                // free.
                F->FileAnswers.push_back({true, F->Dir.filePath(QLatin1String(E.Chosen)), E.Filter});
                (D.*E.Export)();
                for (const QString& Name : E.Written)
                    QVERIFY2(QFileInfo::exists(F->Dir.filePath(Name)), qPrintable(Name));
            }
        });
        QCOMPARE(F->Errors, QStringList());
    }

    // The dialog fits the screen with all its parts, at any scale (also run at twice the scale).
    void fitsTheScreen() {
        Run([&](TRibSetDialog& D) {
            const QRect Screen = D.screen()->availableGeometry();
            QVERIFY(D.width() <= Screen.width() && D.height() <= Screen.height());
            for (QPushButton* Button : D.findChildren<QPushButton*>()) {
                // A button within a scroll area may lie outside the visible part, as it can be
                // scrolled to. The loop climbs from the button through its parents until it meets
                // such an area or runs out of them.
                bool Scrolled = false; // the fields scroll where the dialog is too small for them
                for (QWidget* W = Button; W && !Scrolled; W = W->parentWidget())
                    Scrolled = W->inherits("QScrollArea");
                if (!Button->isVisible() || Scrolled) continue;
                // The position is taken relative to the dialog, since pos() would be relative to
                // the button's own parent.
                const QRect At(Button->mapTo(&D, QPoint(0, 0)), Button->size());
                QVERIFY2(D.rect().contains(At) || !Button->isVisibleTo(&D), qPrintable(Button->text()));
                // Narrower than its size hint, a button would cut off its text, which happens
                // first where the dialog is squeezed to fit.
                QVERIFY2(Button->width() >= Button->sizeHint().width(), qPrintable(Button->text()));
            }
            QVERIFY(D.Planform()->height() >= D.Planform()->minimumHeight());
            if (qEnvironmentVariableIsSet("VELMORA_SCREENSHOT"))
                D.grab().save(qEnvironmentVariable("VELMORA_SCREENSHOT"));
            // At a scale of two this also tests the step from device pixels back to logical ones
            // in CheckPictures().
            CheckPictures(D);
        });
    }
};

// Makes the QApplication and runs the private slots in the order they are declared, with init()
// and cleanup() around each. The moc file is included after it because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_MAIN(TestRibs)
#include "test_ribs.moc"
