// "Rippensatz …" typed into as a builder types, in the language the locale speaks: a section typed by
// name is looked up beside the set file (or the root section) and one that is not there is named in the
// dialog's message line, never in the error box; a panel's tip chosen with its "…"; keys typed while a
// heavy set is made anew all arrive in the field, which keeps the keyboard; the tables number their rows
// and show them; a rib in error leaves the pictures drawn, the rib or panel at fault marked.
#include "guitest.h"

#include "Language.h"
#include "RibSetDialog.h"
#include "entries.h"
#include "language.h"
#include "numbers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <clocale>

namespace {

QString Said(const std::string& Text) {
    return QString::fromStdString(Text);
}

} // namespace

class TestRibTyping : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;

    static bool Show(QWidget& D) { return TGuiFixture::ShowActive(D); }
    // Typed as a user types: key by key through the window system to the widget with the keyboard (a
    // dialog in front of D would take them).
    static void Type(QWidget& D, const QString& Text) {
        for (const QChar C : Text) QTest::keyClick(D.windowHandle(), C.toLatin1());
    }
    // Types Text and waits for the dialog's word that the ribs of what it holds are shown.
    static bool TypeAndWait(TRibSetDialog& D, const QString& Text) {
        QSignalSpy Done(&D, &TRibSetDialog::Recomputed);
        Type(D, Text);
        return Done.wait(GuiWait) || !Done.isEmpty();
    }
    static void Focus(QLineEdit* Field) {
        Field->setFocus(Qt::TabFocusReason);
        Field->selectAll();
    }

    void Run(const std::function<void(TRibSetDialog&)>& Script) { F->RunRibSet(Script); }
    // A copy of the test section under another name in Folder (made where missing).
    QString Section(const QString& Folder, const QString& Name) {
        QDir().mkpath(Folder);
        const QString Path = QDir(Folder).filePath(Name);
        QFile::remove(Path);
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/naca2412.dat"), Path);
        return Path;
    }
    static QString NotIn(const char* Key, const QString& Typed, const QString& Folder) {
        return Said(ribs::EntryLabel(Key) + ": " +
                    i18n::Say("\"{}\" liegt nicht in {}", Typed.toStdString(), Folder.toStdString()));
    }
    static QPushButton* Button(QWidget& D, const char* German) {
        for (QPushButton* B : D.findChildren<QPushButton*>())
            if (B->text() == Tr(German)) return B;
        return nullptr;
    }
    // Whether the picture shows the warning colour within 3 px of P.
    static bool Warned(QWidget* Picture, QPointF P) {
        const QImage Image = Picture->grab().toImage().scaled(Picture->size());
        for (int Dy = -3; Dy <= 3; ++Dy)
            for (int Dx = -3; Dx <= 3; ++Dx) {
                const QColor C = Image.pixelColor(qRound(P.x()) + Dx, qRound(P.y()) + Dy);
                if (C.red() > 200 && C.green() > 90 && C.green() < 160 && C.blue() < 60) return true;
            }
        return false;
    }

    // What is wrong with the message line on the field Key (empty: nothing): it must begin with Named (the
    // field's label, or the table's and the row), hold Column's label where a table's cell is at fault, and
    // name no key of the set file (Key, quoted as the language quotes).
    static QString Misnamed(TRibSetDialog& D, const char* Key, const QString& Named, const QString& Column) {
        const QString Message = D.Message()->text();
        const QString Said = QStringLiteral("%1: «%2» ").arg(QLatin1String(Key), Message);
        if (!D.Ribs().empty()) return Said + QStringLiteral("made ribs");
        if (!Message.startsWith(Named)) return Said + QStringLiteral("does not begin with «%1»").arg(Named);
        if (!Column.isEmpty() && !Message.contains(Column))
            return Said + QStringLiteral("does not name «%1»").arg(Column);
        for (const QString& Quoted :
             {QStringLiteral("\"%1\""), QStringLiteral("« %1 »"), QStringLiteral("%1 =")})
            if (Message.contains(Quoted.arg(QLatin1String(Key))))
                return Said + QStringLiteral("names the key");
        if (Message.contains(QRegularExpression(QStringLiteral("(?<![/\\w])[a-z]+_[a-z_]+"))))
            return Said + QStringLiteral("names a key");
        return {};
    }

private slots:
    void initTestCase() {
        const QString Missing = StartAsTheProgram();
        QVERIFY2(Missing.isEmpty(), qPrintable(Missing));
    }
    void init() {
        F = std::make_unique<TGuiFixture>();
        F->LoadTestSection();
        QCOMPARE(F->Errors, QStringList());
    }
    void cleanup() { F.reset(); }

    void aSectionTypedByNameIsLookedUpBesideTheSetOrTheRoot() {
        const QString Dir = F->Dir.path();
        Run([&](TRibSetDialog& D) {
            QLineEdit* Root = D.Field(QStringLiteral("root"));
            // It opens with the root's path selected: the first key replaces it, every pause makes the ribs.
            QCOMPARE(QApplication::focusWidget(), Root);
            QCOMPARE(Root->selectedText(), Root->text());
            QVERIFY(TypeAndWait(D, QStringLiteral("n")));
            QCOMPARE(D.Message()->text(), NotIn("root", QStringLiteral("n"), Dir));
            if (i18n::Language() != i18n::TLanguage::German) // in the language spoken
                QVERIFY2(!D.Message()->text().contains(QStringLiteral("liegt")),
                         qPrintable(D.Message()->text()));
            QVERIFY(D.Ribs().empty());
            QVERIFY(TypeAndWait(D, QStringLiteral("aca2412.dat")));
            QCOMPARE(Root->text(), QStringLiteral("naca2412.dat"));
            QCOMPARE(D.Ribs().size(), size_t(9)); // beside the root it was given before
            // A tip that is not there: named with its folder.
            Focus(D.Field(QStringLiteral("tip")));
            QVERIFY(TypeAndWait(D, QStringLiteral("e193.dat")));
            QCOMPARE(D.Message()->text(), NotIn("tip", QStringLiteral("e193.dat"), Dir));
            QVERIFY(D.Ribs().empty());
            Section(Dir, QStringLiteral("e193.dat"));
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(9));
            // Saved in a folder of its own: the fields name the files the set holds, and a name typed now is
            // looked up beside the set file.
            const QString Sets = QDir(Dir).filePath(QStringLiteral("sets"));
            QDir().mkpath(Sets);
            F->FileAnswers.push_back({true, QDir(Sets).filePath(QStringLiteral("wing.toml")), 0});
            QTest::mouseClick(Button(D, "&Speichern …"), Qt::LeftButton);
            QCOMPARE(Root->text(), QDir(Dir).filePath(QStringLiteral("naca2412.dat")));
            QCOMPARE(D.Field(QStringLiteral("tip"))->text(), QDir(Dir).filePath(QStringLiteral("e193.dat")));
            Focus(D.Field(QStringLiteral("tip")));
            QVERIFY(TypeAndWait(D, QStringLiteral("e193.dat")));
            QCOMPARE(D.Message()->text(), NotIn("tip", QStringLiteral("e193.dat"), Sets));
            Section(Sets, QStringLiteral("e193.dat"));
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(9));
        });
        QCOMPARE(F->Errors, QStringList());
        // With neither a set file nor a root in a folder, a name is looked up nowhere, and says so.
        TRibSetDialog D{QString()};
        QVERIFY(Show(D));
        Focus(D.Field(QStringLiteral("root")));
        QVERIFY(TypeAndWait(D, QStringLiteral("naca2412.dat")));
        QCOMPARE(
            D.Message()->text(),
            Said(ribs::EntryLabel("root") + ": " +
                 i18n::Say("\"{}\" liegt in keinem bekannten Ordner: den ganzen Pfad angeben oder mit \"…\" "
                           "wählen",
                           "naca2412.dat")));
        QCOMPARE(F->Errors, QStringList());
    }

    // Typed, a set is made on a worker whatever its numbers say of its time (one they misjudge would freeze
    // the window): the dialog is at work, and answers, before it shows the ribs. Made at once (for an
    // export, say), the window is drawn meanwhile: its timers run.
    void aTypedSetIsMadeOnAWorker() {
        Run([&](TRibSetDialog& D) {
            D.RibCount()->setValue(100);
            D.Points()->setValue(2000);
            int Ticks = 0;
            QTimer Tick;
            QObject::connect(&Tick, &QTimer::timeout, [&] { ++Ticks; });
            Tick.start(0);
            D.Update();
            Tick.stop();
            QVERIFY(Ticks > 0);
            QCOMPARE(D.Ribs().size(), size_t(100));
            bool SawMaking = false;
            QTimer Poll;
            QObject::connect(&Poll, &QTimer::timeout, [&] { SawMaking = SawMaking || D.Making(); });
            Poll.start(0);
            Focus(D.Field(QStringLiteral("root_chord")));
            QVERIFY(TypeAndWait(D, QStringLiteral("190")));
            Poll.stop();
            QVERIFY(SawMaking);
            QVERIFY(!D.Making());
            QCOMPARE(D.Ribs().size(), size_t(100));
            QCOMPARE(D.Ribs().front().Chord, 190.0);
        });
        QCOMPARE(F->Errors, QStringList());
    }

    void aPanelsTipIsChosenOrTypedBesideTheSet() {
        const QString Dir = F->Dir.path();
        const QString Tip = Section(Dir, QStringLiteral("e193.dat"));
        Run([&](TRibSetDialog& D) {
            QPushButton* Add = Button(D, "A&bschnitt hinzufügen");
            QVERIFY(Add);
            QTest::mouseClick(Add, Qt::LeftButton);
            QTest::mouseClick(Add, Qt::LeftButton);
            TPanelTable* T = D.Panels();
            // "…" of the second panel: the section dialog opens in the set's folder, the file goes to the
            // cell.
            auto* Choose = qobject_cast<QToolButton*>(T->cellWidget(1, TPanelTable::TipChoose));
            QVERIFY(Choose && Choose->isVisible());
            F->FileAnswers.push_back({true, Tip, 0});
            QSignalSpy Done(&D, &TRibSetDialog::Recomputed);
            QTest::mouseClick(Choose, Qt::LeftButton);
            QCOMPARE(F->FileDialogDirs.last(), QDir(Dir).absolutePath());
            QCOMPARE(T->item(1, TPanelTable::Tip)->text(), Tip);
            QCOMPARE(T->item(0, TPanelTable::Tip)->text(), QString());
            QVERIFY(Done.wait(60000));
            QVERIFY2(!D.Ribs().empty(), qPrintable(D.Message()->text()));
            // Typed by name: beside the root, not in the program's working folder.
            Done.clear();
            TypeIntoCell(T, 0, TPanelTable::Tip, QStringLiteral("e193.dat"));
            QVERIFY(Done.wait(60000));
            QVERIFY2(!D.Ribs().empty(), qPrintable(D.Message()->text()));
            const std::vector<ribs::TRib> Before = D.Ribs();
            Done.clear();
            TypeIntoCell(T, 0, TPanelTable::Tip, QStringLiteral("fehlt.dat"));
            QVERIFY(Done.wait(60000));
            QCOMPARE(D.Message()->text(), Said(ribs::EntryLabel("panel") + ": " +
                                               i18n::Say("Zeile {}: {}", 1,
                                                         ribs::EntryLabel("tip") + ": " +
                                                             i18n::Say("\"{}\" liegt nicht in {}",
                                                                       "fehlt.dat", Dir.toStdString()))));
            QVERIFY(D.Ribs().empty());
            // The half wing stays drawn, the first panel's ribs in the warning colour, the others not.
            for (size_t K = 0; K < Before.size(); ++K)
                QCOMPARE(D.Planform()->Faulty(static_cast<int>(K)), Before[K].Panel == 0);
            QVERIFY(Warned(D.Planform(), D.Planform()->ToPixel(0, 60)));
        });
        QCOMPARE(F->Errors, QStringList());
    }

    // A wrong value typed into each kind of field (a length above 0, a length from 0, a percentage, an angle,
    // a list, two numbers, a section's path, a G-code line; a count and an angle in the panels' table, a
    // place in the notches') is named by the field's label in the language spoken, never by the file's key.
    // The counts of the trapezoid and the choices are spin and combo boxes, which take no wrong value.
    void aWrongValueInEachKindOfFieldNamesItsLabel() {
        Run([&](TRibSetDialog& D) {
            D.HolesBox()->setChecked(true);
            D.TabsBox()->setChecked(true);
            D.HotwireBox()->setChecked(true);
            D.Update();
            QVERIFY2(!D.Ribs().empty(), qPrintable(D.Message()->text()));
            const struct {
                const char* Key;
                const char* Typed;
                const char* Label;
            } Cases[] = {
                {"root_chord", "0", "Wurzeltiefe"},
                {"half_span", "zwei", "Halbspannweite"},
                {"holes_web", "-1", "Steg"},
                {"pivot", "120", "Drehachse"},
                {"sheeting_top_to", "150", "Beplankung oben bis"},
                {"holes_to", "5", "Löcher bis"},
                {"washout", "50", "Schränkung"},
                {"stations", "0 300 200", "Stationen"},
                {"tabs_at", "10 x", "Füße bei"},
                {"tip", "fehlt.dat", "Endprofil"},
                {"heat_on", "M3 (an)", "Heizung an"},
                {"kerf", "-1", "Schnittfuge"},
                {"tower_distance", "0", "Turmabstand"},
                {"travel", "1000", "Verfahrweg"},
            };
            QStringList Faults;
            for (const auto& C : Cases) {
                QLineEdit* Field = D.Field(QString::fromLatin1(C.Key));
                QVERIFY2(Field, C.Key);
                const QString Before = Field->text();
                Focus(Field);
                QVERIFY(TypeAndWait(D, QString::fromLatin1(C.Typed)));
                QCOMPARE(Field->text(), QString::fromLatin1(C.Typed));
                if (const QString Fault = Misnamed(D, C.Key, Tr(C.Label) + QStringLiteral(": "), QString());
                    !Fault.isEmpty())
                    Faults << Fault;
                Field->setText(Before);
                D.Update();
                QVERIFY2(!D.Ribs().empty(), qPrintable(D.Message()->text()));
            }
            // The tables: the row and the column by their labels.
            QTest::mouseClick(Button(D, "Ausschnitt &hinzufügen"), Qt::LeftButton);
            QTest::mouseClick(Button(D, "A&bschnitt hinzufügen"), Qt::LeftButton);
            const struct {
                QTableWidget* Table;
                int Column;
                const char* Key;
                const char* Typed;
                const char* Label;
                const char* ColumnLabel;
            } Cells[] = {
                {D.Notches(), 0, "at", "abc", "Ausschnitte", "Lage"},
                {D.Notches(), 2, "width", "0", "Ausschnitte", "Breite"},
                {D.Panels(), TPanelTable::Ribs, "ribs", "1", "Abschnitte", "Rippen"},
                {D.Panels(), TPanelTable::Dihedral, "dihedral", "95", "Abschnitte", "V-Form"},
                {D.Panels(), TPanelTable::Span, "span", "-5", "Abschnitte", "Länge"},
            };
            for (const auto& C : Cells) {
                const QString Before = C.Table->item(0, C.Column)->text();
                QSignalSpy Done(&D, &TRibSetDialog::Recomputed);
                TypeIntoCell(C.Table, 0, C.Column, QString::fromLatin1(C.Typed));
                QVERIFY(Done.wait(GuiWait) || !Done.isEmpty());
                if (const QString Fault = Misnamed(
                        D, C.Key, Tr(C.Label) + QStringLiteral(": ") + Said(i18n::Say("Zeile {}: {}", 1, "")),
                        Tr(C.ColumnLabel));
                    !Fault.isEmpty())
                    Faults << Fault;
                C.Table->item(0, C.Column)->setText(Before);
                D.Update();
                QVERIFY2(!D.Ribs().empty(), qPrintable(D.Message()->text()));
            }
            QVERIFY2(Faults.isEmpty(), qPrintable(Faults.join(QLatin1Char('\n'))));
        });
        QCOMPARE(F->Errors, QStringList());
    }

    void keysTypedWhileAHeavySetIsMadeAllArrive() {
        Run([&](TRibSetDialog& D) {
            D.RibCount()->setValue(200);
            D.Points()->setValue(1000);
            D.Field(QStringLiteral("sheeting_top"))->setText(QStringLiteral("1"));
            D.Field(QStringLiteral("sheeting_bottom"))->setText(QStringLiteral("1"));
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(200));
            QVERIFY(Show(D)); // the window in front again once the progress of making it has gone
            QLineEdit* Thickness = D.Field(QStringLiteral("rib_thickness"));
            Focus(Thickness);
            QCOMPARE(QApplication::focusWidget(), Thickness);
            const QString Decimal = QString(QLatin1Char(LocaleDecimalSeparator()));
            QSignalSpy Done(&D, &TRibSetDialog::Recomputed);
            // The next key once the ribs for the text so far are being made (a dialog in front would take
            // it).
            const auto Busy = [&] {
                return D.Recomputing() || QApplication::activeModalWidget() || !Done.isEmpty();
            };
            Type(D, QStringLiteral("2"));
            QTRY_VERIFY_WITH_TIMEOUT(Busy(), GuiWait);
            Done.clear();
            Type(D, Decimal);
            QTRY_VERIFY_WITH_TIMEOUT(Busy(), GuiWait);
            Done.clear();
            Type(D, QStringLiteral("5"));
            Done.clear();
            QVERIFY(Done.wait(GuiWait) || !Done.isEmpty());
            QCOMPARE(Thickness->text(), QStringLiteral("2") + Decimal + QStringLiteral("5"));
            QCOMPARE(QApplication::focusWidget(), Thickness);
            QCOMPARE(Thickness->cursorPosition(), 3);
            QVERIFY(!D.Recomputing());
            QCOMPARE(D.Ribs().size(), size_t(200));
        });
        QCOMPARE(F->Errors, QStringList());
    }

    void tablesNumberTheirRowsAndARibInErrorStaysDrawn() {
        Run([&](TRibSetDialog& D) {
            D.showMaximized();
            QPushButton* AddNotch = Button(D, "Ausschnitt &hinzufügen");
            QPushButton* AddPanel = Button(D, "A&bschnitt hinzufügen");
            QVERIFY(AddNotch && AddPanel);
            for (int I = 0; I < 5; ++I) {
                QTest::mouseClick(AddNotch, Qt::LeftButton);
                QTest::mouseClick(AddPanel, Qt::LeftButton);
            }
            Settle();
            for (QTableWidget* Table : {D.Notches(), static_cast<QTableWidget*>(D.Panels())}) {
                QCOMPARE(Table->rowCount(), 5);
                QVERIFY(Table->verticalHeader()->isVisible());
                for (int Row = 0; Row < 5; ++Row) {
                    QCOMPARE(Table->model()->headerData(Row, Qt::Vertical).toString(),
                             QString::number(Row + 1));
                    const QRect Cell = Table->visualRect(Table->model()->index(Row, 0));
                    QVERIFY2(Table->viewport()->rect().contains(Cell), qPrintable(QString::number(Row + 1)));
                }
            }
            while (D.Panels()->rowCount() > 0)
                QTest::mouseClick(Button(D, "Abschnitt entfe&rnen"), Qt::LeftButton);
            while (D.Notches()->rowCount() > 0)
                QTest::mouseClick(Button(D, "Ausschnitt &entfernen"), Qt::LeftButton);
            D.Update();
            QCOMPARE(D.Ribs().size(), size_t(9));
            const std::vector<ribs::TRib> Before = D.Ribs();
            // A stock at the tail longer than the outer ribs: an outer rib is in error, the others are not.
            QLineEdit* Stock = D.Field(QStringLiteral("te_stock"));
            Focus(Stock);
            QVERIFY(TypeAndWait(D, QStringLiteral("150")));
            QVERIFY(D.Ribs().empty());
            const QRegularExpressionMatch Number =
                QRegularExpression(QStringLiteral("(\\d+)")).match(D.Message()->text());
            QVERIFY2(Number.hasMatch(), qPrintable(D.Message()->text()));
            const int Faulty = Number.captured(1).toInt() - 1;
            QVERIFY2(Faulty > 0 && Faulty < 9, qPrintable(D.Message()->text()));
            for (int K = 0; K < 9; ++K) QCOMPARE(D.Planform()->Faulty(K), K == Faulty);
            // The half wing as before, the rib at fault in the warning colour; the rib shown stays drawn.
            const auto [Nose, Tail] = TPlanformView::NoseAndTail(Before[static_cast<size_t>(Faulty)]);
            QVERIFY(Warned(D.Planform(), D.Planform()->ToPixel(Before[static_cast<size_t>(Faulty)].Station,
                                                               (Nose + Tail) / 2)));
            QVERIFY(!D.RibPicture()->Faulty());
            QVERIFY(D.RibPicture()->ToPixel(0, 0) != QPointF());
            D.Shown()->setValue(Faulty + 1);
            QVERIFY(D.RibPicture()->Faulty());
            const ribs::TRib& Shown = Before[static_cast<size_t>(Faulty)];
            const Tkoordi& P = Shown.Outline.Points[Shown.Outline.Points.size() / 4];
            QVERIFY(Warned(D.RibPicture(), D.RibPicture()->ToPixel(P.x, P.y)));
            if (qEnvironmentVariableIsSet("VELMORA_SCREENSHOT"))
                D.grab().save(qEnvironmentVariable("VELMORA_SCREENSHOT"));
        });
        QCOMPARE(F->Errors, QStringList());
    }
};

int main(int argc, char* argv[]) {
    // As the program runs: an error escaping an event handler goes to the error report (the fixture's
    // Errors), never through the event loop.
    TGuardedApplication App(argc, argv);
    App.setAttribute(Qt::AA_Use96Dpi, true);
    TestRibTyping Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "test_ribtyping.moc"
