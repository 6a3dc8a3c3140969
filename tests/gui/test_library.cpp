// "Datei / Profilbibliothek …" used as a builder uses it: a folder or the UIUC zip opened through the
// dialog's buttons, the table filling on the worker (the test waits for the dialog's own signal), the
// filters typed into, a column sorted, Return opening the section as "Profil importieren" opens it; the
// overlay of picked sections drawn at one scale; and a section without a file of its own (made here, or
// opened from an archive) not asked about as an edited one.
#include "guitest.h"

#include "Language.h"
#include "LibraryDialog.h"
#include "language.h"
#include "naca_sections.h"

#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

#include <cstring>

class TestLibrary : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;

    // A NACA section made by the core, saved in the test's folder as Name.
    QString Made(const QString& Name, const std::string& Digits) {
        const TProf P = naca::MakeSection(naca::ReadDesignation(Digits), {});
        std::string Saved;
        P.SaveSelig(PathBytes(F->Dir.filePath(Name)), Saved);
        return PathText(Saved);
    }

    // The folder of sections the tests open: four NACA sections, the 2412 again at 200 times the size and
    // elsewhere, a binary file and a subfolder.
    QString Series() {
        QDir(F->Dir.path()).mkpath(QStringLiteral("series/sub"));
        for (const auto& [Name, Digits] : {std::pair{"n0012.dat", "0012"}, std::pair{"n2412.dat", "2412"},
                                           std::pair{"n4415.dat", "4415"}, std::pair{"n6409.dat", "6409"}})
            Made(QStringLiteral("series/") + QLatin1String(Name), Digits);
        TProf Big = naca::MakeSection(naca::ReadDesignation("2412"), {});
        Big.Name = "BIG 2412";
        for (Tkoordi& P : Big.Points) {
            P.x = P.x * 200 + 30;
            P.y = P.y * 200 - 7;
        }
        std::string Saved;
        Big.SaveSelig(PathBytes(F->Dir.filePath(QStringLiteral("series/big.dat"))), Saved);
        F->File(QStringLiteral("series/binary.dat"), QByteArray("\x7f"
                                                                "ELF\x02\x01\x01\0\0\0\0",
                                                                12) +
                                                         QByteArray(400, '\0'));
        return F->Dir.filePath(QStringLiteral("series"));
    }

    // Runs "Profilbibliothek …" with Script on the dialog, shown and active; the overlay's dialog, where
    // one opens, goes to OnOverlay.
    std::function<void(TOverlayDialog&)> OnOverlay;
    void RunLibrary(const std::function<void(TLibraryDialog&)>& Script) {
        bool Ran = false;
        F->ModalScript = [&](QDialog& D) {
            if (auto* O = qobject_cast<TOverlayDialog*>(&D)) {
                QVERIFY(TGuiFixture::ShowActive(*O));
                if (OnOverlay) OnOverlay(*O);
                O->accept();
                return;
            }
            auto* L = qobject_cast<TLibraryDialog*>(&D);
            QVERIFY(L);
            QVERIFY(TGuiFixture::ShowActive(*L));
            Script(*L);
            Ran = true;
            L->hide();
        };
        F->Window->LibraryItem()->trigger();
        QVERIFY(Ran);
    }

    // Opens Path through the dialog's button, the file dialog answered with it, and waits for Finished.
    static void OpenThrough(TGuiFixture& Fixture, TLibraryDialog& L, const QString& Button,
                            const QString& Path) {
        QSignalSpy Done(&L, &TLibraryDialog::Finished);
        Fixture.FileAnswers.push_back({true, Path, 0});
        QPushButton* Open = nullptr;
        for (QPushButton* B : L.findChildren<QPushButton*>())
            if (B->text() == Button) Open = B;
        QVERIFY2(Open, qPrintable(Button));
        QTest::mouseClick(Open, Qt::LeftButton);
        QVERIFY(Done.count() == 1 || Done.wait(GuiWait));
        QCOMPARE(Fixture.Errors, QStringList());
    }

    static QStringList Column(const TLibraryDialog& L, int C) {
        QStringList Out;
        for (int R = 0; R < L.Filter()->rowCount(); ++R) Out << L.Filter()->index(R, C).data().toString();
        return Out;
    }

    static void Type(QLineEdit* Field, const QString& Text) {
        Field->setFocus();
        QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
        if (Text.isEmpty()) QTest::keyClick(Field, Qt::Key_Backspace);
        QTest::keyClicks(Field, Text);
        QCOMPARE(Field->text(), Text);
    }

private slots:
    void initTestCase() {
        const QString Missing = StartAsTheProgram();
        QVERIFY2(Missing.isEmpty(), qPrintable(Missing));
    }
    void init() { F = std::make_unique<TGuiFixture>(); }
    void cleanup() { F.reset(); }

    void aFolderIsListedFilteredSortedAndOpened() {
        const QString Folder = Series();
        RunLibrary([&](TLibraryDialog& L) {
            OpenThrough(*F, L, Tr("Ordner öffnen …"), Folder);
            QCOMPARE(Column(L, TLibraryModel::File),
                     QStringList({"big.dat", "binary.dat", "n0012.dat", "n2412.dat", "n4415.dat", "n6409.dat",
                                  "sub"}));
            QCOMPARE(L.Status()->text(), Tr("%1 Dateien, %2 Profile; %3 gezeigt").arg(7).arg(5).arg(7));
            // The binary file and the subfolder with their reasons.
            QVERIFY(Column(L, TLibraryModel::Reading)[1].contains(Tr("Binärdaten").left(5)) ||
                    !Column(L, TLibraryModel::Reading)[1].isEmpty());
            QCOMPARE(
                Column(L, TLibraryModel::Reading)[6],
                DisplayText(i18n::Tr("ein Ordner; die Bibliothek liest die Dateien des gewählten Ordners, "
                                     "nicht die seiner Unterordner")));
            QCOMPARE(Column(L, TLibraryModel::Reading)[3], QStringLiteral("Selig"));
            // Thickness from 11 to 13 % (typed with the language's own mark), camber from 1 %.
            Type(L.ThicknessFrom(), QStringLiteral("11"));
            Type(L.ThicknessTo(), QLocale().decimalPoint() == QStringLiteral(",") ? QStringLiteral("12,5")
                                                                                  : QStringLiteral("12.5"));
            QCOMPARE(Column(L, TLibraryModel::File), QStringList({"big.dat", "n0012.dat", "n2412.dat"}));
            Type(L.CamberFrom(), QStringLiteral("1"));
            QCOMPARE(Column(L, TLibraryModel::File), QStringList({"big.dat", "n2412.dat"}));
            // Text in the name.
            Type(L.NameField(), QStringLiteral("nAcA"));
            QCOMPARE(Column(L, TLibraryModel::File), QStringList({"n2412.dat"}));
            for (QLineEdit* Field : {L.NameField(), L.ThicknessFrom(), L.ThicknessTo(), L.CamberFrom()})
                Type(Field, QString());
            QCOMPARE(L.Filter()->rowCount(), 7);
            // Sorted by the camber, by a click on its heading, and back the other way.
            QHeaderView* Head = L.Table()->horizontalHeader();
            QTest::mouseClick(
                Head->viewport(), Qt::LeftButton, {},
                QPoint(Head->sectionViewportPosition(TLibraryModel::Camber) + 5, Head->height() / 2));
            QStringList Files = Column(L, TLibraryModel::File);
            QCOMPARE(Files[2], QStringLiteral("n0012.dat")); // after the two files not read
            QCOMPARE(Files.mid(5), QStringList({"n4415.dat", "n6409.dat"}));
            QTest::mouseClick(
                Head->viewport(), Qt::LeftButton, {},
                QPoint(Head->sectionViewportPosition(TLibraryModel::Camber) + 5, Head->height() / 2));
            Files = Column(L, TLibraryModel::File);
            QCOMPARE(Files.first(), QStringLiteral("n6409.dat"));
            // Return on the row of the 4415 opens it, as "Profil importieren" opens the file.
            L.Table()->setFocus();
            L.Table()->setCurrentIndex(L.Filter()->index(1, 0));
            QCOMPARE(L.Filter()->index(1, TLibraryModel::File).data().toString(),
                     QStringLiteral("n4415.dat"));
            QTest::keyClick(L.Table(), Qt::Key_Return);
            QCOMPARE(F->Errors, QStringList());
            QVERIFY(!L.isVisible());
        });
        QCOMPARE(Profile.FileName, std::string("n4415.dat"));
        TProf Alone;
        LoadProfileFile(Alone, PathBytes(F->Dir.filePath(QStringLiteral("series/n4415.dat"))), TReadAs::Auto);
        QCOMPARE(Profile.Points.size(), Alone.Points.size());
        QVERIFY(std::memcmp(Profile.Points.data(), Alone.Points.data(),
                            Alone.Points.size() * sizeof(Tkoordi)) == 0);
        QVERIFY(F->Window->windowTitle().contains(QStringLiteral("n4415.dat")));
        // The file it came from is the section's file: the rib set names it without a question.
        F->RunRibSet([](TRibSetDialog&) {});
        QCOMPARE(F->Questions, QStringList());
    }

    void pickedSectionsAreOverlaidAtOneScale() {
        const QString Folder = Series();
        QString Largest;
        QImage Drawn;
        QPointF Nose, Tail;
        double Scale = 0;
        OnOverlay = [&](TOverlayDialog& O) {
            Settle();
            Drawn = O.Plot()->grab().toImage();
            Nose = O.Plot()->ToPixel({0, 0});
            Tail = O.Plot()->ToPixel({1, 0});
            Scale = O.Plot()->ToPixel({0, 1}).y() - O.Plot()->ToPixel({0, 0}).y();
            Largest = O.Largest();
            QCOMPARE(O.Readouts()->model()->columnCount(), 3);
        };
        RunLibrary([&](TLibraryDialog& L) {
            OpenThrough(*F, L, Tr("Ordner öffnen …"), Folder);
            // big.dat, n0012.dat and n2412.dat picked as a user picks them: a click, then Ctrl and a click.
            const auto Click = [&](int Row, Qt::KeyboardModifiers Keys) {
                const QRect Cell = L.Table()->visualRect(L.Filter()->index(Row, TLibraryModel::File));
                QTest::mouseClick(L.Table()->viewport(), Qt::LeftButton, Keys, Cell.center());
            };
            Click(0, {});
            Click(2, Qt::ControlModifier);
            Click(3, Qt::ControlModifier);
            QCOMPARE(L.Table()->selectionModel()->selectedRows().size(), 3);
            QTest::mouseClick(L.OverlayButton(), Qt::LeftButton);
        });
        QCOMPARE(F->Errors, QStringList());
        QVERIFY(!Drawn.isNull());
        // Each outline in its colour, each reaching from the nose to the trailing edge at the same scale:
        // the big 2412 drawn where the small one is (hidden under it), the 0012 12 % of the chord high.
        struct TExtent {
            int Count = 0, Left = INT_MAX, Right = INT_MIN, Top = INT_MAX, Bottom = INT_MIN;
        } Extent[3];
        // Below the legend, which names the three in their colours at the top.
        const int Below = 4 + 3 * QFontMetrics(QApplication::font()).height() + 2;
        QVERIFY(Nose.y() - 0.1 * -Scale > Below);
        for (int Y = Below; Y < Drawn.height(); ++Y)
            for (int X = 0; X < Drawn.width(); ++X)
                for (size_t I = 0; I < 3; ++I)
                    if (Drawn.pixelColor(X, Y) == TOverlayPlot::Colour(I)) {
                        TExtent& E = Extent[I];
                        ++E.Count;
                        E.Left = std::min(E.Left, X);
                        E.Right = std::max(E.Right, X);
                        E.Top = std::min(E.Top, Y);
                        E.Bottom = std::max(E.Bottom, Y);
                    }
        QVERIFY(Extent[1].Count > 100);
        QVERIFY(Extent[2].Count > 100);
        QVERIFY(Extent[0].Count < Extent[2].Count / 4); // under the small 2412, drawn after it
        // (the 0012's first and last hundredths hidden under the 2412, drawn after it, where the two meet)
        QVERIFY(std::abs(Extent[2].Left - Nose.x()) <= 2);
        QVERIFY(std::abs(Extent[1].Left - Nose.x()) <= 2 + 0.01 * (Tail.x() - Nose.x()));
        QVERIFY(std::abs(Extent[2].Right - Tail.x()) <= 2);
        QVERIFY(Extent[1].Right > Nose.x() + 0.95 * (Tail.x() - Nose.x()));
        QVERIFY(std::abs((Extent[1].Bottom - Extent[1].Top) - 0.12 * -Scale) <= 3);
        // The largest distance between the outlines: between the 0012 and a 2412.
        const QStringList Parts = DisplayText(i18n::Tr("größter Abstand der Umrisse {}{} zwischen {} und {}"))
                                      .split(QStringLiteral("{}"));
        QVERIFY2(Largest.startsWith(Parts[0]) && Largest.contains(Parts[2]), qPrintable(Largest));
        QVERIFY2(Largest.contains(QStringLiteral("n0012.dat")), qPrintable(Largest));
    }

    void aDoubleClickOpensItsRow() {
        const QString Folder = Series();
        RunLibrary([&](TLibraryDialog& L) {
            OpenThrough(*F, L, Tr("Ordner öffnen …"), Folder);
            QCOMPARE(L.Filter()->index(3, TLibraryModel::File).data().toString(),
                     QStringLiteral("n2412.dat"));
            const QRect Cell = L.Table()->visualRect(L.Filter()->index(3, TLibraryModel::Name));
            // A double click as the mouse makes one: a click, then the second press.
            QTest::mouseClick(L.Table()->viewport(), Qt::LeftButton, {}, Cell.center());
            QTest::mouseDClick(L.Table()->viewport(), Qt::LeftButton, {}, Cell.center());
            QVERIFY(!L.isVisible());
        });
        QCOMPARE(F->Errors, QStringList());
        QCOMPARE(Profile.FileName, std::string("n2412.dat"));
    }

    void theUiucZipIsListedAndASectionOpenedFromIt() {
        const QString Zip = QStringLiteral(VELMORA_SOURCE_DIR "/../shared/corpus/uiuc/coord_seligFmt.zip");
        if (!QFileInfo::exists(Zip)) QSKIP("no UIUC database beside the project (shared/corpus/uiuc)");
        RunLibrary([&](TLibraryDialog& L) {
            OpenThrough(*F, L, Tr("Zip-Archiv öffnen …"), Zip);
            QCOMPARE(L.Model()->rowCount(), 1621);
            Type(L.NameField(), QStringLiteral("clark y"));
            QVERIFY(L.Filter()->rowCount() >= 1);
            QVERIFY(Column(L, TLibraryModel::File).contains(QStringLiteral("coord_seligFmt/clarky.dat")));
            // Return in the filter opens the first row.
            Type(L.NameField(), QStringLiteral("clarky.dat"));
            QCOMPARE(Column(L, TLibraryModel::File), QStringList({"coord_seligFmt/clarky.dat"}));
            QTest::keyClick(L.NameField(), Qt::Key_Return);
            QVERIFY(!L.isVisible());
        });
        QCOMPARE(F->Errors, QStringList());
        QCOMPARE(Profile.FileName, std::string("clarky.dat"));
        QVERIFY(F->Window->windowTitle().contains(QStringLiteral("clarky.dat")));
        // It has no file of its own: the rib set asks to save it, as what it is, not as edited.
        F->AnswerYes = false;
        F->RunRibSet([](TRibSetDialog&) {});
        QCOMPARE(F->Questions,
                 QStringList({Tr("Das gezeigte Profil hat keine eigene Datei. Der Rippensatz nennt "
                                 "sein Wurzelprofil als Datei: das Profil jetzt speichern?")}));
    }

    // A NACA section is made, not edited: the rib set does not ask about it as an edited section.
    void aMadeSectionIsNotAskedAboutAsEdited() {
        F->ModalScript = [](QDialog& D) {
            QTimer::singleShot(0, &D, [&D] { QTest::keyClick(D.focusWidget(), Qt::Key_Return); });
            D.exec();
        };
        F->Window->NacaItem()->trigger();
        QCOMPARE(F->Errors, QStringList());
        QVERIFY(Profile.Name.starts_with("NACA 2412"));
        F->AnswerYes = false;
        F->RunRibSet([](TRibSetDialog&) {});
        QCOMPARE(F->Questions,
                 QStringList({Tr("Das gezeigte Profil hat keine eigene Datei. Der Rippensatz nennt "
                                 "sein Wurzelprofil als Datei: das Profil jetzt speichern?")}));
    }
};

QTEST_MAIN(TestLibrary)
#include "test_library.moc"
