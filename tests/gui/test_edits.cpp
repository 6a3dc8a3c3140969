// The shape edits in the window: "Bearbeiten" with its dialogs, undo and redo, the section before the last
// edit drawn in grey, the readouts under the plot, and the questions before unsaved edits are lost.
#include "guitest.h"

#include "edits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QTimer>
#include <QUndoStack>

#include <cmath>
#include <cstring>

// Drives the main window through its edit menu and checks what comes of it in the section, the
// undo stack, the caption, the notes and the painted chart. init() loads a section into a new
// fixture, and the tests compare the global Profile, which the edits change, with copies taken
// earlier. A dialog is answered by a script that Answer() leaves in F->ModalScript, so Answer()
// has to come before the trigger() that opens the dialog; the results can be read as soon as
// trigger() returns. Slow readouts are polled, while pixels and geometry are read after the
// pending events have been processed.
class TestEdits : public QObject {
    Q_OBJECT

private:
    // Belongs to one test: init() builds it and cleanup() destroys it, so the messages, questions
    // and edits recorded in it start from nothing for the next test or data row.
    std::unique_ptr<TGuiFixture> F;
    QString Source;
    // The content before the window has seen the file, kept for the comparison in cleanup().
    QByteArray SourceBytes;

    // The text must match exactly, with the space and the single character "…" where the entry has
    // them. Undo and redo change their texts with the last edit, so the tests take those two by
    // position instead.
    QAction* Entry(const QString& Text) {
        for (QAction* A : F->Window->EditMenu()->actions())
            if (A->text() == Text) return A;
        // Ends the whole test program, which is why callers can use the result without a null
        // check.
        qFatal("no entry %s", qPrintable(Text));
    }

    // The dialog of the next edit, used as a user uses it: each field reached by Tab (which selects its
    // text), Value typed over it, then Return. Where the dialog stays open (a value refused), Stayed is
    // set and the dialog is closed with Escape. Focus and Selected tell where the focus was when the
    // dialog opened, and whether all of that field's text was selected.
    struct TOpened {
        // Object name of the focused widget, which for the value fields is the field's name as the
        // error messages give it; empty where nothing has the focus.
        QString Focus;
        bool Selected = false;
        bool Stayed = false;
    };
    // Only stores the script; nothing happens until an edit opens its dialog. Values is copied
    // into it, but Opened is kept as a pointer and must still exist when the dialog runs. With
    // empty Values the dialog is confirmed as it stands.
    void Answer(const QList<QPair<QString, QString>>& Values, TOpened* Opened = nullptr) {
        F->ModalScript = [Values, Opened](QDialog& D) {
            // exec() below blocks, so the typing is queued first and runs inside the dialog's own
            // event loop. With D as context the call is dropped if D is gone by then.
            QTimer::singleShot(0, &D, [&D, Values, Opened] {
                QVERIFY(QTest::qWaitForWindowActive(&D, GuiWait));
                if (Opened) {
                    Opened->Focus = D.focusWidget() ? D.focusWidget()->objectName() : QString();
                    auto* First = qobject_cast<QLineEdit*>(D.focusWidget());
                    // An empty field does not count as selected, though its selected text and its
                    // text would both be empty and so equal.
                    Opened->Selected =
                        First && !First->text().isEmpty() && First->selectedText() == First->text();
                }
                for (const auto& [Field, Value] : Values) {
                    auto* Edit = D.findChild<QLineEdit*>(Field);
                    QVERIFY2(Edit, qPrintable(Field));
                    // The limit of 20 ends the search where Tab never gets to the field; the check
                    // after the loop then reports the field's name.
                    for (int Tabs = 0; Tabs < 20 && D.focusWidget() != Edit; ++Tabs)
                        QTest::keyClick(D.focusWidget(), Qt::Key_Tab);
                    QVERIFY2(D.focusWidget() == Edit, qPrintable(Field));
                    QTest::keyClicks(Edit, Value);
                    // Holds only if the arrival by Tab selected the old text: "9" typed into an
                    // unselected "12,0" would leave both in the field.
                    QCOMPARE(Edit->text(), Value);
                }
                // Goes to whatever has the focus, so that Return is tried from the field typed
                // into last, or from the first one where nothing was typed.
                QTest::keyClick(D.focusWidget(), Qt::Key_Return);
                // An accepted dialog is hidden by now. One still visible has refused the value,
                // and without the Escape exec() would not return.
                if (D.isVisible()) {
                    if (Opened) Opened->Stayed = true;
                    QTest::keyClick(D.focusWidget(), Qt::Key_Escape);
                }
            });
            D.exec();
        };
    }

    // The readouts as they read (the label keeps each one on a line with no-break spaces).
    QString Readouts() const {
        // With plain spaces the tests can search for texts such as "Dicke 12,0" as they are
        // written in the source.
        return F->Window->Readouts()->text().replace(QChar(0x00A0), QLatin1Char(' '));
    }

    // Stricter than comparing numbers: 0.0 and -0.0 count as different here. The sizes are
    // compared first, so memcmp never reads past the shorter list. Of the section, the points
    // alone are compared.
    static bool SameBits(const TProf& A, const TProf& B) {
        return A.Points.size() == B.Points.size() &&
               std::memcmp(A.Points.data(), B.Points.data(), A.Points.size() * sizeof(Tkoordi)) == 0;
    }

    // The file name is fixed: it stays naca2412.dat even after the section was saved under another
    // name, which savingWritesTheEditedSection() relies on.
    QString Caption(int Count, bool Edited) {
        return Banner + " | naca2412.dat | Anzahl Koordinaten=" + QString::number(Count) +
               (Edited ? " | bearbeitet" : "");
    }

    // The box of the chart's pixels of one colour, inside the plot area.
    QRect Box(bool Grey) {
        TProfileChart& C = *F->Window->Chart1();
        const QImage Image = C.grab().toImage();
        // Leaves out three pixels on each side, so that what is drawn on the border of the plot
        // area is not taken for an outline.
        const QRect Area = C.PlotArea().toRect().adjusted(3, 3, -3, -3);
        QRect Found;
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X) {
                const QColor P = Image.pixelColor(X, Y);
                // Grey is a red value from 126 to 174 with green and blue at most 7 away from it:
                // (150, 150, 150), the backdrop's pen, matches, white does not. Red needs more
                // than 200 with green and blue below 90. Nothing else in the area may have these
                // colours, or the box grows beyond the outline.
                const bool Match = Grey ? std::abs(P.red() - 150) < 25 && std::abs(P.green() - P.red()) < 8 &&
                                              std::abs(P.blue() - P.red()) < 8
                                        : P.red() > 200 && P.green() < 90 && P.blue() < 90;
                // Uniting with the null rectangle gives the pixel itself, so the first match
                // starts the box; without a match the result stays empty.
                if (Match) Found |= QRect(X, Y, 1, 1);
            }
        return Found;
    }

    // Where the points' bounding box lies on the chart, in pixels.
    QRect Expected(const TProf& P) {
        // Starting from the opposite infinities, the first point sets all four limits. The section
        // must have points, or the infinities would go to ToPixel().
        double X0 = INFINITY, X1 = -INFINITY, Y0 = INFINITY, Y1 = -INFINITY;
        for (const Tkoordi& K : P.Points) {
            X0 = std::min(X0, K.x), X1 = std::max(X1, K.x), Y0 = std::min(Y0, K.y), Y1 = std::max(Y1, K.y);
        }
        const TProfileChart& C = *F->Window->Chart1();
        // Pixel rows count downwards, so the largest y gives the top edge. ToPixel() follows the
        // present axes: after a resize this has to be worked out anew.
        return QRectF(C.ToPixel(QPointF(X0, Y1)), C.ToPixel(QPointF(X1, Y0))).toRect();
    }

    // Compares the four edges one by one, so a box of the right size in the wrong place fails too.
    // Slack leaves room for the width of the line and for rounding.
    static bool Near(const QRect& A, const QRect& B, int Slack) {
        return std::abs(A.left() - B.left()) <= Slack && std::abs(A.right() - B.right()) <= Slack &&
               std::abs(A.top() - B.top()) <= Slack && std::abs(A.bottom() - B.bottom()) <= Slack;
    }

private slots:
    void init() {
        // Built before each test function, and for each data row of
        // wrongValuesNameTheFieldAndChangeNothing().
        F = std::make_unique<TGuiFixture>();
        F->Window->resize(1400, 900);
        QFile Data(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/naca2412.dat"));
        QVERIFY(Data.open(QIODevice::ReadOnly));
        SourceBytes = Data.readAll();
        Source = F->File(QStringLiteral("naca2412.dat"), SourceBytes);
        F->Load(Source);
        QCOMPARE(F->Errors, QStringList());
    }
    void cleanup() {
        // Whatever was edited, the file on disk is as it was.
        QCOMPARE(TGuiFixture::Read(Source), SourceBytes);
        // Destroyed here and not left to the next init(): there the new fixture would be built
        // while the old one still existed.
        F.reset();
    }

    void readoutsShowWithoutAClick() {
        QTRY_VERIFY_WITH_TIMEOUT(!Readouts().isEmpty(), GuiWait); // measured on another thread
        const QString Text = Readouts();
        // The numbers have the decimal comma. The nominal values of a NACA 2412 are 12 % thickness
        // and 2 % camber; the camber measured from these points reads 1,9.
        QVERIFY2(Text.contains(QStringLiteral("Dicke 12,0")), qPrintable(Text));
        QVERIFY2(Text.contains(QStringLiteral("Wölbung 1,9")), qPrintable(Text));
        QVERIFY2(Text.contains(QStringLiteral("Hinterkante ")), qPrintable(Text));
        QVERIFY2(Text.contains(QStringLiteral("Punkte oben")), qPrintable(Text));
        // Under the plot, whole.
        const QLabel* R = F->Window->Readouts();
        QVERIFY(R->isVisible());
        QVERIFY(R->geometry().top() > F->Window->Chart1()->geometry().bottom());
        // heightForWidth() is the height the wrapped text needs at the present width; a label
        // lower than that would cut lines off.
        QVERIFY(R->heightForWidth(R->width()) <= R->height());
        // In a narrower window they wrap into more lines, all of them shown, and the plot ends above them.
        F->Window->resize(900, 600);
        // The layout reacts to the new size through events; without this the geometry read next
        // could be the old one.
        QCoreApplication::processEvents();
        QVERIFY(R->heightForWidth(R->width()) <= R->height());
        QVERIFY(R->geometry().top() > F->Window->Chart1()->geometry().bottom());
        QVERIFY(R->geometry().bottom() < F->Window->centralWidget()->height());
        // mid(3) skips the first three entries. Undo and redo are at 0 and 1, and nothing has been
        // edited yet that they could act on.
        for (QAction* A : F->Window->EditMenu()->actions().mid(3)) QVERIFY(A->isEnabled());
    }

    void eachEditUndoesAndRedoesBitForBit() {
        // A copy, as the edits work on Profile itself.
        const TProf Loaded = Profile;
        const int Count = Profile.Count();
        Entry(QStringLiteral("Umdrehen"))->trigger();
        QVERIFY(!SameBits(Profile, Loaded));
        const TProf Flipped = Profile;
        QCOMPARE(F->Window->windowTitle(), Caption(Count, true));
        QVERIFY(F->Window->Notes()->text().contains(QStringLiteral("Bearbeitet: umgedreht")));
        // Turned upside down, the camber changes its sign, from 1,9 to -1,9. Polled, since the
        // measuring runs on after trigger() has returned.
        QTRY_VERIFY_WITH_TIMEOUT(Readouts().contains(QStringLiteral("Wölbung -1,9")), GuiWait);

        // The outline and the section before the edit behind it; after the undo below, one series
        // is left.
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 2);
        QCOMPARE(F->Window->Chart1()->Backdrop()->pen().color(), QColor(150, 150, 150));

        // Undo and redo, named after the edit, with the platform's keys.
        QAction* Undo = F->Window->EditMenu()->actions()[0];
        QAction* Redo = F->Window->EditMenu()->actions()[1];
        QCOMPARE(Undo->text(), QStringLiteral("Rückgängig Umdrehen"));
        QCOMPARE(Undo->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(Redo->shortcut(), QKeySequence(QKeySequence::Redo));
        Undo->trigger();
        QVERIFY(SameBits(Profile, Loaded));
        QCOMPARE(F->Window->windowTitle(), Caption(Count, false));
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 1);
        QVERIFY(!F->Window->Notes()->text().contains(QStringLiteral("Bearbeitet")));
        QCOMPARE(Redo->text(), QStringLiteral("Wiederholen Umdrehen"));
        Redo->trigger();
        QVERIFY(SameBits(Profile, Flipped));

        // Each edit in turn, through its dialog; each undone gives the section before it bit for bit.
        struct TStep {
            QString Entry;
            QList<QPair<QString, QString>> Values;
            QString Note;
        } Steps[] = {
            {"Normalisieren", {}, "Bearbeitet: normalisiert"},
            {"Dicke …", {{"Größte Dicke", "9"}}, "Bearbeitet: Dicke 12,0"},
            {"Hinterkante …", {{"Dicke", "0,5"}}, " → 0,50 mm bei "},
            {"Neu verteilen …", {{"Punkte", "61"}}, "Bearbeitet: neu verteilt: 61 Punkte"},
            {"Drehen …",
             {{"Winkel", "3"}, {"Drehpunkt bei", "30"}},
             "Bearbeitet: um 3,00° gedreht (Nase hoch)"},
        };
        std::vector<TProf> Before;
        for (const TStep& S : Steps) {
            Before.push_back(Profile);
            // Has to precede the trigger, which runs the dialog to its end.
            Answer(S.Values);
            Entry(S.Entry)->trigger();
            QVERIFY2(F->Window->Notes()->text().contains(S.Note), qPrintable(F->Window->Notes()->text()));
        }
        // Set by "Neu verteilen …"; the rotation after it moves the points but keeps their number.
        QCOMPARE(Profile.Count(), 61);
        QCOMPARE(F->Window->windowTitle(), Caption(61, true));
        // The flip, undone and redone but still one entry, and the five steps.
        QCOMPARE(F->Window->Edits()->count(), 6);
        for (size_t I = Before.size(); I-- > 0;) {
            F->Window->Edits()->undo();
            QVERIFY(SameBits(Profile, Before[I]));
        }
        // The sixth undo takes back the flip.
        F->Window->Edits()->undo();
        QVERIFY(SameBits(Profile, Loaded));
        QCOMPARE(F->Errors, QStringList());
    }

    void theSectionBeforeTheEditIsDrawnInGrey() {
        const TProf Loaded = Profile;
        Answer({{"Winkel", "10"}});
        Entry(QStringLiteral("Drehen …"))->trigger();
        const TProf Turned = Profile;
        // What is painted: the new outline in red, the one before in grey, each where the axes put it, also
        // after the window has changed its size.
        for (const QSize Size : {QSize(1400, 900), QSize(900, 600)}) {
            F->Window->resize(Size);
            QCoreApplication::processEvents();
            // Taken after the resize, as both the image and the axes behind Expected() change with
            // the window.
            const QRect Red = Box(false), Grey = Box(true), WantRed = Expected(Turned),
                        WantGrey = Expected(Loaded);
            QVERIFY2(Near(Red, WantRed, 4), qPrintable(QStringLiteral("red %1,%2 %3x%4, want %5,%6 %7x%8")
                                                           .arg(Red.x())
                                                           .arg(Red.y())
                                                           .arg(Red.width())
                                                           .arg(Red.height())
                                                           .arg(WantRed.x())
                                                           .arg(WantRed.y())
                                                           .arg(WantRed.width())
                                                           .arg(WantRed.height())));
            QVERIFY2(Near(Grey, WantGrey, 4), qPrintable(QStringLiteral("grey %1,%2 %3x%4, want %5,%6 %7x%8")
                                                             .arg(Grey.x())
                                                             .arg(Grey.y())
                                                             .arg(Grey.width())
                                                             .arg(Grey.height())
                                                             .arg(WantGrey.x())
                                                             .arg(WantGrey.y())
                                                             .arg(WantGrey.width())
                                                             .arg(WantGrey.height())));
        }
        // Gone with the next load.
        F->Window->Edits()->setClean();
        // With the edit still counted as unsaved, this load would first ask whether to discard it,
        // as unsavedEditsAreAskedForBeforeTheyAreLost() shows; hence the stack marked clean before
        // it.
        F->Load(Source);
        QCOMPARE(F->Window->Chart1()->SeriesCount(), 1);
        QVERIFY(Box(true).isEmpty());
    }

    void trailingEdgeAtTheWorkshopChord() {
        // Turns the section's own unit into millimetres. With a chord of 200, for example, a
        // trailing edge of 0,5 mm is a gap of 0.0025 between the points.
        const double Chord = WorkshopEntries().Scale;
        Answer({{"Dicke", "0,5"}});
        Entry(QStringLiteral("Hinterkante …"))->trigger();
        const Tkoordi A = Profile.Points.front(), B = Profile.Points.back();
        // The outline starts and ends at the trailing edge, so the distance from its first to its
        // last point is the thickness there.
        QVERIFY(std::fabs(std::hypot(A.x - B.x, A.y - B.y) * Chord - 0.5) < 1e-9);
        // In % of the chord, and closed.
        F->ModalScript = [](QDialog& D) {
            // Set directly, not typed: focus and keyboard are the subject of
            // editDialogsOpenWithTheFocusInTheirValue(). Zero is a valid thickness here, unlike in
            // "Dicke …", which demands more than 0.
            D.findChild<QLineEdit*>(QStringLiteral("Dicke"))->setText(QStringLiteral("0"));
            D.findChild<QComboBox*>(QStringLiteral("Einheit"))->setCurrentIndex(1);
            D.accept();
        };
        Entry(QStringLiteral("Hinterkante …"))->trigger();
        // Closed means that the first and the last point coincide.
        QCOMPARE(Profile.Points.front().x, Profile.Points.back().x);
        QCOMPARE(Profile.Points.front().y, Profile.Points.back().y);
    }

    // Each dialog opens with the focus in its value, all of it selected: what the user types at once
    // replaces it, and Return runs the edit with it.
    void editDialogsOpenWithTheFocusInTheirValue() {
        const struct {
            QString Entry, Field, Value;
        } Dialogs[] = {{"Dicke …", "Größte Dicke", "9"},
                       {"Hinterkante …", "Dicke", "0,5"},
                       {"Neu verteilen …", "Punkte", "161"},
                       {"Drehen …", "Winkel", "3"}};
        for (const auto& D : Dialogs) {
            // New for each dialog, so that a Stayed or Selected from the one before cannot carry
            // over.
            TOpened Opened;
            Answer({{D.Field, D.Value}}, &Opened);
            // The edits add up over the loop, so the count is compared with the one just before
            // this dialog.
            const int Edits = F->Window->Edits()->count();
            Entry(D.Entry)->trigger();
            QCOMPARE(Opened.Focus, D.Field);
            QVERIFY2(Opened.Selected, qPrintable(D.Entry));
            QVERIFY2(!Opened.Stayed, qPrintable(D.Entry));
            QCOMPARE(F->Window->Edits()->count(), Edits + 1);
        }
        // From the third dialog; the rotation that follows keeps the number of points.
        QCOMPARE(Profile.Count(), 161);
        QCOMPARE(F->Errors, QStringList());
        QCOMPARE(F->Messages, QStringList());
    }

    // OK on what a dialog proposes where that is the section as it is: no edit, nothing to undo, the
    // caption not "bearbeitet", and a word on it.
    void unchangedValuesAreNoEdit() {
        const TProf Loaded = Profile;
        const struct {
            QString Entry, Message;
        } Dialogs[] = {{"Dicke …", "Dicke unverändert: 12,0"},
                       {"Hinterkante …", "Hinterkante unverändert: "},
                       {"Drehen …", "nicht gedreht: der Winkel ist 0°"}};
        for (const auto& D : Dialogs) {
            // Emptied each time, so that the size of 1 below means one message from this dialog.
            F->Messages.clear();
            Answer({});
            Entry(D.Entry)->trigger();
            QCOMPARE(F->Messages.size(), 1);
            QVERIFY2(F->Messages[0].startsWith(D.Message), qPrintable(F->Messages[0]));
        }
        QVERIFY(SameBits(Profile, Loaded));
        QCOMPARE(F->Window->Edits()->count(), 0);
        QCOMPARE(F->Window->windowTitle(), Caption(Profile.Count(), false));
        QCOMPARE(F->Errors, QStringList());
    }

    void wrongValuesNameTheFieldAndChangeNothing_data() {
        QTest::addColumn<QString>("Entry");
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Value");
        QTest::addColumn<QString>("Message");
        QTest::newRow("no number") << "Hinterkante …"
                                   << "Dicke"
                                   << "abc"
                                   << "Fehlerhafte Eingabe im Feld \"Dicke\": \"abc\" ist keine Zahl";
        // The expected text breaks off at the bracket, where the measured thickness of the section
        // would follow; the test compares the beginning of the message only.
        QTest::newRow("thicker than the section") << "Hinterkante …"
                                                  << "Dicke"
                                                  << "300"
                                                  << "Fehlerhafte Eingabe im Feld \"Dicke\": die Hinterkante "
                                                     "(300,00 mm) wäre dicker als das Profil (";
        // One below the smallest number allowed, 10.
        QTest::newRow("too few points")
            << "Neu verteilen …"
            << "Punkte"
            << "9"
            << "Fehlerhafte Eingabe im Feld \"Punkte\": eine ganze Zahl von 10 bis 10000000";
        QTest::newRow("negative thickness")
            << "Dicke …"
            << "Größte Dicke"
            << "-3"
            << "Fehlerhafte Eingabe im Feld \"Größte Dicke\": die Dicke muss größer als 0 sein";
        // The range excludes its lower end: 0 is refused, though 100 would be allowed.
        QTest::newRow("blend") << "Hinterkante …"
                               << "Übergang über"
                               << "0"
                               << "Fehlerhafte Eingabe im Feld \"Übergang über\": über 0 bis 100 % der Tiefe";
    }
    void wrongValuesNameTheFieldAndChangeNothing() {
        QFETCH(QString, Entry);
        QFETCH(QString, Field);
        QFETCH(QString, Value);
        QFETCH(QString, Message);
        const TProf Loaded = Profile;
        TOpened Opened;
        Answer({{Field, Value}}, &Opened);
        // The local string Entry from QFETCH hides the method of the same name, hence this->.
        this->Entry(Entry)->trigger();
        // The dialog was still open after Return, so the user could correct the value; Answer()
        // then closed it with Escape.
        QVERIFY(Opened.Stayed);
        QCOMPARE(F->Messages.size(), 1);
        QVERIFY2(F->Messages[0].startsWith(Message), qPrintable(F->Messages[0]));
        QVERIFY(SameBits(Profile, Loaded));
        QCOMPARE(F->Window->Edits()->count(), 0);
        QCOMPARE(F->Errors, QStringList());
    }

    void savingWritesTheEditedSection() {
        Answer({{"Punkte", "41"}});
        Entry(QStringLiteral("Neu verteilen …"))->trigger();
        const QString Out = F->Dir.filePath(QStringLiteral("edited.dat"));
        // Filter 1 is the Selig format, which LoadSelig() reads back below.
        F->SaveAs(Out, 1);
        TProf Back;
        // Read into a section of its own, so that Profile stays as edited for the comparison.
        Back.LoadSelig(Out.toStdString());
        QCOMPARE(Back.Count(), 41);
        for (int I = 0; I < 41; ++I) {
            // Half a unit of the eighth decimal place: 0.123456789 written as 0.12345679 is off by
            // 1e-9 and passes.
            QVERIFY(std::fabs(Back.Points[I].x - Profile.Points[I].x) <= 5e-9);
            QVERIFY(std::fabs(Back.Points[I].y - Profile.Points[I].y) <= 5e-9);
        }
        // Saved where it can be loaded again: nothing to ask on leaving.
        QCOMPARE(F->Window->windowTitle(), Caption(41, false));
        // Would bring up the question about unsaved edits if saving had not settled them.
        F->Window->close();
        QVERIFY(F->Questions.isEmpty());
        QVERIFY(!F->Window->isVisible());
    }

    void unsavedEditsAreAskedForBeforeTheyAreLost() {
        Entry(QStringLiteral("Umdrehen"))->trigger();
        const TProf Edited = Profile;
        // Leaving: "No" keeps the window.
        F->AnswerYes = false;
        F->Window->MenuItem(3)->trigger();
        // The questions are not cleared in this test, so the expected count rises by one with each
        // attempt to leave or load.
        QCOMPARE(F->Questions.size(), 1);
        QVERIFY(F->Questions[0].startsWith(QStringLiteral("Das bearbeitete Profil ist nicht gespeichert.")));
        QVERIFY(F->Window->isVisible());
        // Loading another file: "No" keeps the edited section.
        F->Load(Source);
        QCOMPARE(F->Questions.size(), 2);
        QVERIFY(SameBits(Profile, Edited));
        // The error report's Abbrechen: asked too, and "No" goes on.
        F->ErrorAnswerOk = false;
        // The exception stands for any error in the window: RunGuarded() catches and reports it,
        // and ErrorAnswerOk = false answers the report with Abbrechen.
        RunGuarded(F->Window.get(), [] { throw EProfileError("kaputt"); });
        QCOMPARE(F->Questions.size(), 3);
        QCOMPARE(F->Terminations, 0);
        F->AnswerYes = true;
        RunGuarded(F->Window.get(), [] { throw EProfileError("kaputt"); });
        // The fixture counts the termination and does not end the process, so the test can go on.
        QCOMPARE(F->Terminations, 1);
        // "Yes" leaves.
        F->Window->MenuItem(3)->trigger();
        // AnswerYes is still true from above, and the edit is still unsaved: the same menu entry
        // that kept the window open at first now closes it.
        QVERIFY(!F->Window->isVisible());
    }
};

// Supplies main() with the application object and runs the private slots as tests. As the Q_OBJECT
// class is declared in a .cpp, its moc output has to be included after it.
QTEST_MAIN(TestEdits)
#include "test_edits.moc"
