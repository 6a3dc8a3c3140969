// "Datei / NACA-Profil …" typed into as a builder types, in the language the locale speaks: the section
// made is shown as a loaded file is, its caption naming it, its points those the core makes, bit for bit;
// a designation the reports do not define is refused naming the reason, the dialog staying open.
#include "guitest.h"

#include "Language.h"
#include "LineListModel.h"
#include "language.h"
#include "naca_sections.h"
#include "numbers.h"

#include <QComboBox>

#include <clocale>
#include <cstring>

class TestNaca : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;

    // The dialog of "NACA-Profil …" used as a user uses it: each field reached by Tab (which selects its
    // text), its value typed over it; each choice stepped to with Down; then Return. Where the dialog
    // stays open (a value refused), Stayed is set and it is closed with Escape.
    bool Stayed = false;
    void Answer(const QList<QPair<QString, QString>>& Values,
                const QList<QPair<QString, int>>& Choices = {}) {
        Stayed = false;
        F->ModalScript = [this, Values, Choices](QDialog& D) {
            QTimer::singleShot(0, &D, [this, &D, Values, Choices] {
                QVERIFY(QTest::qWaitForWindowActive(&D));
                const auto Reach = [&D](QWidget* Target) {
                    for (int Tabs = 0; Tabs < 20 && D.focusWidget() != Target; ++Tabs)
                        QTest::keyClick(D.focusWidget(), Qt::Key_Tab);
                    return D.focusWidget() == Target;
                };
                for (const auto& [Field, Value] : Values) {
                    auto* Edit = D.findChild<QLineEdit*>(Field);
                    QVERIFY2(Edit && Reach(Edit), qPrintable(Field));
                    QTest::keyClicks(Edit, Value);
                    QCOMPARE(Edit->text(), Value);
                }
                for (const auto& [Choice, Steps] : Choices) {
                    auto* Box = D.findChild<QComboBox*>(Choice);
                    QVERIFY2(Box && Reach(Box), qPrintable(Choice));
                    for (int S = 0; S < Steps; ++S) QTest::keyClick(Box, Qt::Key_Down);
                }
                QTest::keyClick(D.focusWidget(), Qt::Key_Return);
                if (D.isVisible()) {
                    Stayed = true;
                    QTest::keyClick(D.focusWidget(), Qt::Key_Escape);
                }
            });
            D.exec();
        };
    }

    static bool SameBits(const TProf& A, const TProf& B) {
        return A.Points.size() == B.Points.size() &&
               std::memcmp(A.Points.data(), B.Points.data(), A.Points.size() * sizeof(Tkoordi)) == 0;
    }

private slots:
    void initTestCase() {
        const QString Missing = StartAsTheProgram();
        QVERIFY2(Missing.isEmpty(), qPrintable(Missing));
    }
    void init() { F = std::make_unique<TGuiFixture>(); }
    void cleanup() { F.reset(); }

    void aSectionTypedIsShownAsALoadedFile() {
        QCOMPARE(F->Window->NacaItem()->text(), Tr("NACA-Profil …"));
        Answer({{Tr("Bezeichnung"), QStringLiteral("23112")}, {Tr("Punkte"), QStringLiteral("41")}},
               {{Tr("Hinterkante"), 1}});
        F->Window->NacaItem()->trigger();
        QVERIFY(!Stayed);
        QCOMPARE(F->Errors, QStringList());
        QCOMPARE(F->Messages, QStringList());
        naca::TMake How;
        How.Points = 41;
        How.Te = naca::TTrailingEdge::Open;
        const TProf Want = naca::MakeSection(naca::ReadDesignation("23112"), How);
        QVERIFY(SameBits(Profile, Want));
        const QString Name = QString::fromStdString(Want.Name);
        // The name in the language spoken.
        QCOMPARE(Name, i18n::Language() == i18n::TLanguage::German
                           ? QStringLiteral("NACA 23112 (41 Punkte, Kosinus, Hinterkante offen)")
                       : i18n::Language() == i18n::TLanguage::English
                           ? QStringLiteral("NACA 23112 (41 points, cosine, trailing edge open)")
                           : QStringLiteral("NACA 23112 (41 points, cosinus, bord de fuite ouvert)"));
        QCOMPARE(F->Window->windowTitle(), Banner + " | " + Name + Tr(" | Anzahl Koordinaten=") + "41");
        // The listing: the section's Selig file, its name line and a line per point.
        QCOMPARE(F->Window->Listing()->rowCount(), 42);
        QVERIFY(F->Window->MenuItem(4)->isEnabled()); // Speichern unter
        QVERIFY(F->Window->PrintItem()->isEnabled());

        // XFOIL's section, the choice stepped to, with the entries typed last proposed again: 23112 is
        // reflexed, which XFOIL does not make; refused, and the section shown stays.
        Answer({}, {{Tr("Verteilung"), 1}});
        F->Window->NacaItem()->trigger();
        QVERIFY(Stayed);
        QVERIFY(SameBits(Profile, Want));
        QCOMPARE(
            F->Messages,
            QStringList{QString::fromStdString(i18n::Say(
                "NACA {}: {}", "23112",
                std::string(i18n::Tr("XFOIL macht keine Mittellinie mit S-Schlag (nur 210 bis 250)"))))});
        naca::TMake Xfoil;
        Xfoil.Spacing = naca::TSpacing::Xfoil;
        F->Messages.clear();
        Answer({{Tr("Bezeichnung"), QStringLiteral("NACA 2412")}}, {{Tr("Verteilung"), 1}});
        F->Window->NacaItem()->trigger();
        QVERIFY(!Stayed);
        QVERIFY(SameBits(Profile, naca::MakeSection(naca::ReadDesignation("2412"), Xfoil)));
        QCOMPARE(F->Window->windowTitle(),
                 Banner + " | " +
                     QString::fromStdString(naca::MakeSection(naca::ReadDesignation("2412"), Xfoil).Name) +
                     Tr(" | Anzahl Koordinaten=") + "245");
    }

    void aDesignationNotDefinedIsRefusedWithTheReason() {
        struct {
            const char* Digits;
            const char* Points;
            std::string Message;
        } Cases[] = {
            {"26012", "161",
             i18n::Say("NACA {}: {}", "26012",
                       i18n::Say("die Mittellinie {} gibt es nicht (210, 220, 230, 240, 250; mit S-Schlag "
                                 "221, 231, 241, 251)",
                                 "260"))},
            {"9912x", "161",
             i18n::Say(
                 "\"{}\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)",
                 "9912x")},
            {"2412", "160",
             i18n::Say("Fehlerhafte Eingabe im Feld \"{}\": eine ungerade ganze Zahl von {} bis {}",
                       Tr("Punkte").toStdString(), 5, 9999999)},
        };
        for (const auto& C : Cases) {
            F->Messages.clear();
            Answer({{Tr("Bezeichnung"), QString::fromLatin1(C.Digits)},
                    {Tr("Punkte"), QString::fromLatin1(C.Points)}});
            F->Window->NacaItem()->trigger();
            QVERIFY(Stayed);
            QCOMPARE(F->Messages, QStringList{QString::fromStdString(C.Message)});
            QCOMPARE(Profile.Count(), 0); // nothing shown
            QCOMPARE(F->Errors, QStringList());
        }
        // In the language spoken, not German.
        if (i18n::Language() != i18n::TLanguage::German)
            QVERIFY2(!F->Messages.front().contains(QStringLiteral("Feld")), qPrintable(F->Messages.front()));
    }
};

int main(int argc, char* argv[]) {
    TGuardedApplication App(argc, argv);
    App.setAttribute(Qt::AA_Use96Dpi, true);
    TestNaca Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "test_naca.moc"
