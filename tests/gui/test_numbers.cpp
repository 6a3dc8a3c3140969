// The window's numbers in the language it speaks, run under de_DE.UTF-8, en_US.UTF-8 and fr_FR.UTF-8 (the
// locale really set, as the program starts): one decimal mark in the whole window, the language's, in its
// readouts, the plot's axes, the pointer's place, the fields' proposals and the tables, also where the
// window speaks English on a German desktop; and a number typed with the other mark before three digits
// ("1.200" where the mark is the comma, "1,200" where it is the point) refused with both readings in the
// language's words, in the export options and the rib-set dialog, while the DXF dialog reads both marks as
// the decimal mark.
#include "guitest.h"

#include "EditCommands.h"
#include "Language.h"
#include "RibSetDialog.h"
#include "numbers.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableWidget>

#include <clocale>

namespace {

struct TLanguageCase {
    i18n::TLanguage Language;
    char Mark;
    // "1.200" or "1,200" as the language refuses it in the export options' chord, and what it says.
    QString Ambiguous, Refused;
    // "612.500" or "612,500" in the rib-set dialog's half span, and what its message line says.
    QString AmbiguousSpan, SpanRefused;
};

const TLanguageCase German{
    i18n::TLanguage::German,
    ',',
    QStringLiteral("1.200"),
    QStringLiteral("Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): \"1.200\" ist mehrdeutig: 1,200 oder "
                   "1200? Das Dezimalzeichen ist hier das Komma: \"1,200\" oder \"1200\" eingeben"),
    QStringLiteral("612.500"),
    QStringLiteral("Halbspannweite: \"612.500\" ist mehrdeutig: 612,500 oder 612500? Das Dezimalzeichen ist "
                   "hier das Komma: \"612,500\" oder \"612500\" eingeben"),
};
const TLanguageCase English{
    i18n::TLanguage::English,
    '.',
    QStringLiteral("1,200"),
    QStringLiteral("Wrong entry!\nChord (scale): \"1,200\" is ambiguous: 1.200 or 1200? The decimal mark "
                   "here is the point: type \"1.200\" or \"1200\""),
    QStringLiteral("612,500"),
    QStringLiteral("Half span: \"612,500\" is ambiguous: 612.500 or 612500? The decimal mark here is the "
                   "point: type \"612.500\" or \"612500\""),
};
const TLanguageCase French{
    i18n::TLanguage::French,
    ',',
    QStringLiteral("1.200"),
    QStringLiteral("Saisie erronée !\nCorde (échelle): « 1.200 » est ambigu : 1,200 ou 1200 ? Le "
                   "séparateur décimal est ici la virgule : saisir « 1,200 » ou « 1200 »"),
    QStringLiteral("612.500"),
    QStringLiteral("Demi-envergure: « 612.500 » est ambigu : 612,500 ou 612500 ? Le séparateur décimal est "
                   "ici la virgule : saisir « 612,500 » ou « 612500 »"),
};

const TLanguageCase& CaseOf(i18n::TLanguage Language) {
    return Language == i18n::TLanguage::English  ? English
           : Language == i18n::TLanguage::French ? French
                                                 : German;
}

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;
    QString Locale;            // as asked for: "de_DE.UTF-8"
    i18n::TLanguage Desktop{}; // the language of that locale

    static bool Show(QWidget& D) {
        D.show();
        D.activateWindow();
        return QTest::qWaitForWindowActive(&D, GuiWait);
    }
    // Typed over what the field holds, as a user selects it and types.
    static void TypeInto(QLineEdit* Edit, const QString& Text) {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
    }

    // The program started with this language chosen in the menu (none: as the system), the section loaded.
    void Start(const QString& Chosen) {
        F.reset();
        ChooseLanguage(Chosen);
        SpeakLanguage(WindowLanguage(ChosenLanguage(), SystemLanguages()));
        F = std::make_unique<TGuiFixture>();
        F->LoadTestSection();
        QTRY_VERIFY_WITH_TIMEOUT(!F->Window->Readouts()->text().isEmpty(), GuiWait);
        QCOMPARE(F->Errors, QStringList());
    }

    // Whether Text shows a number with Other as its mark ("0,2" where the mark is the point).
    static bool HasMark(const QString& Text, char Mark) {
        return Text.contains(QRegularExpression(QStringLiteral("\\d") +
                                                QRegularExpression::escape(QString(QLatin1Char(Mark))) +
                                                QStringLiteral("\\d")));
    }

    // Every number the window shows with Mark and none with the other: readouts, axes, the pointer, an edit's
    // proposal, the export options' proposal, the rib-set dialog's fields and notch table.
    void CheckOneMark(char Mark) {
        const char Other = Mark == ',' ? '.' : ',';
        QStringList Shown;
        const auto Expect = [&](const QString& Where, const QString& Text, bool WithMark) {
            QVERIFY2(!HasMark(Text, Other), qPrintable(Where + QStringLiteral(": ") + Text));
            if (WithMark) QVERIFY2(HasMark(Text, Mark), qPrintable(Where + QStringLiteral(": ") + Text));
        };
        Expect(QStringLiteral("readouts"), F->Window->Readouts()->text(), true);
        QVERIFY(F->Window->Readouts()->text().contains(QStringLiteral("1") + QLatin1Char(Mark) +
                                                       QStringLiteral("00007")));
        Settle();
        QStringList Ticks;
        for (const TProfileChart::TTickLabel& Label : F->Window->Chart1()->TickLabels()) Ticks << Label.Text;
        Expect(QStringLiteral("axes"), Ticks.join(QLatin1Char(' ')), true);

        TProfileChart* Chart = F->Window->Chart1();
        const QPointF At = Chart->ToPixel({0.5, 0.02});
        QMouseEvent Move(QEvent::MouseMove, At, Chart->viewport()->mapToGlobal(At), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Chart->viewport(), &Move);
        Expect(QStringLiteral("pointer"), F->Window->Pointer()->text(), true);

        // The thickness edit's proposal ("12,00" or "12.00").
        QAction* Thickness = nullptr;
        for (QAction* A : F->Window->EditMenu()->actions())
            if (A->text().remove(QLatin1Char('&')) == Tr("Dicke …")) Thickness = A;
        QVERIFY(Thickness);
        QString Proposal;
        F->ModalScript = [&](QDialog& D) {
            QVERIFY(Show(D));
            auto* Edit = qobject_cast<QLineEdit*>(D.focusWidget());
            QVERIFY(Edit);
            Proposal = Edit->text();
            D.reject();
        };
        Thickness->trigger();
        Expect(QStringLiteral("thickness proposal"), Proposal, true);

        // The options' proposal of a workshop format's chord.
        TExportDialog& Options = F->Window->ExportDialog(TFormat::Svg);
        Options.SetProfile(&Profile);
        Expect(QStringLiteral("chord proposal"), Options.Chord()->text(), false);

        const QString SetPath =
            F->File(QStringLiteral("satz.toml"),
                    "root = \"naca2412.dat\"\nhalf_span = 612.5\nribs = 4\nroot_chord = 200\n"
                    "tip_chord = 100.25\nwashout = 1.5\nsheeting_top = 0.8\n"
                    "[[notch]]\nat = 30\nwidth = 6.35\ndepth = 3\nside = \"top\"\n");
        bool Ran = false;
        F->ModalScript = [&](QDialog& D) {
            auto* R = qobject_cast<TRibSetDialog*>(&D);
            QVERIFY(R);
            QVERIFY(Show(*R));
            F->FileAnswers.push_back({true, SetPath, 0});
            R->OpenSet();
            for (const char* Key : {"half_span", "tip_chord", "washout", "sheeting_top"})
                Expect(QString::fromLatin1(Key), R->Field(QLatin1String(Key))->text(), true);
            Expect(QStringLiteral("notch width"), R->Notches()->item(0, 2)->text(), true);
            QVERIFY(R->Message()->text().isEmpty() || !HasMark(R->Message()->text(), Other));
            R->reject();
            Ran = true;
        };
        F->Window->RibSetItem()->trigger();
        QVERIFY(Ran);
    }

private slots:
    void initTestCase() {
        Locale = qEnvironmentVariable("LC_ALL");
        // The C library's locale as the toolkit set it at start: the locale asked for must exist here.
        const char* Set = std::setlocale(LC_NUMERIC, nullptr);
        QVERIFY2(Set && Locale == QLatin1String(Set),
                 qPrintable(QStringLiteral("LC_ALL=%1 is not set here (the C library has %2): run under "
                                           "de_DE.UTF-8, en_US.UTF-8 or fr_FR.UTF-8 where that locale exists")
                                .arg(Locale, QLatin1String(Set ? Set : "none"))));
        Desktop = i18n::LanguageOfCode(Locale.toStdString());
        QVERIFY2(Desktop != i18n::TLanguage::German || Locale.startsWith(QLatin1String("de")),
                 qPrintable(Locale));
    }
    void cleanup() {
        F.reset();
        ChooseLanguage({});
    }
    void cleanupTestCase() { SpeakLanguage(i18n::TLanguage::German); }

    // As the desktop's language: "1.200" or "1,200" typed into the export options' chord and the rib-set
    // dialog's half span is refused with both readings in its words; the same typed with the language's
    // mark is taken as it reads.
    void theOtherMarkBeforeThreeDigitsIsAskedAbout() {
        Start({});
        QCOMPARE(i18n::Language(), Desktop);
        const TLanguageCase& C = CaseOf(Desktop);
        const QString Own = QString(C.Ambiguous).replace(C.Mark == ',' ? '.' : ',', QLatin1Char(C.Mark));
        F->ModalScript = [&](QDialog& D) {
            auto* Export = qobject_cast<TExportDialog*>(&D);
            QVERIFY(Export);
            QVERIFY(Show(D));
            TypeInto(Export->Chord(), C.Ambiguous);
            QTest::keyClick(Export->Chord(), Qt::Key_Return);
            QVERIFY(Export->isVisible());
            QCOMPARE(F->Messages.value(0), C.Refused);
            QCOMPARE(Export->Chord()->selectedText(), C.Ambiguous); // selected for its correction
            QTest::keyClicks(Export->Chord(), Own);
            QTest::keyClick(Export->Chord(), Qt::Key_Return);
            QCOMPARE(Export->result(), int(QDialog::Accepted));
            QCOMPARE(Export->Options().Scale, 1.2);
        };
        F->SaveAs(F->Dir.filePath(QStringLiteral("klein")), 6);
        QCOMPARE(F->Messages.size(), 2); // the refusal, and the file saved
        QVERIFY2(F->Errors.isEmpty(), qPrintable(F->Errors.join('\n')));
        QVERIFY(QFileInfo::exists(F->Dir.filePath(QStringLiteral("klein.SVG"))));

        bool Ran = false;
        F->ModalScript = [&](QDialog& D) {
            auto* R = qobject_cast<TRibSetDialog*>(&D);
            QVERIFY(R);
            QVERIFY(Show(*R));
            QLineEdit* Span = R->Field(QStringLiteral("half_span"));
            TypeInto(Span, C.AmbiguousSpan);
            QTRY_COMPARE_WITH_TIMEOUT(R->Message()->text(), C.SpanRefused, GuiWait);
            QVERIFY(R->Ribs().empty());
            const QString OwnSpan =
                QString(C.AmbiguousSpan).replace(C.Mark == ',' ? '.' : ',', QLatin1Char(C.Mark));
            TypeInto(Span, OwnSpan);
            QTRY_VERIFY_WITH_TIMEOUT(!R->Ribs().empty(), GuiWait);
            QCOMPARE(R->FieldSet().HalfSpan, 612.5);
            QCOMPARE(Span->text(), OwnSpan); // what was typed, whole
            R->reject();
            Ran = true;
        };
        F->Window->RibSetItem()->trigger();
        QVERIFY(Ran);
    }

    // The DXF options dialog reads "," and "." alike as the decimal mark in every language, typed in.
    void theDxfDialogReadsBothMarks() {
        Start({});
        F->ModalScript = [&](QDialog& D) {
            auto* Dxf = qobject_cast<TForm2*>(&D);
            QVERIFY(Dxf);
            QVERIFY(Show(D));
            TypeInto(Dxf->Edit1(), QStringLiteral("2,5"));
            TypeInto(Dxf->Edit2(), QStringLiteral("2.5"));
            TypeInto(Dxf->Edit3(), QStringLiteral("-1,25"));
            TypeInto(Dxf->Edit4(), QStringLiteral("0.125"));
            QTest::keyClick(Dxf->Edit4(), Qt::Key_Return);
            QCOMPARE(Dxf->result(), int(QDialog::Accepted));
        };
        F->SaveAs(F->Dir.filePath(QStringLiteral("r12")), 4);
        QCOMPARE(F->Messages.size(), 1); // the file saved, nothing refused
        QVERIFY2(F->Errors.isEmpty(), qPrintable(F->Errors.join('\n')));
        QCOMPARE(Form2->Options().OffsetX, 2.5);
        QCOMPARE(Form2->Options().OffsetY, 2.5);
        QCOMPARE(Form2->Options().OffsetZ, -1.25);
        QCOMPARE(Form2->Options().Scale, 0.125);
    }

    // One mark in the window: the desktop's language's; and in English on this desktop (chosen in the menu,
    // as the next start speaks it) the point throughout, a German desktop's comma nowhere.
    void oneMarkInTheWholeWindow() {
        Start({});
        CheckOneMark(CaseOf(Desktop).Mark);
        if (QTest::currentTestFailed()) return;
        Start(QStringLiteral("en"));
        QCOMPARE(i18n::Language(), i18n::TLanguage::English);
        CheckOneMark('.');
        if (QTest::currentTestFailed()) return;
        // And "1,200" asked about there, as in English everywhere.
        bool Ran = false;
        F->ModalScript = [&](QDialog& D) {
            auto* R = qobject_cast<TRibSetDialog*>(&D);
            QVERIFY(R);
            QVERIFY(Show(*R));
            TypeInto(R->Field(QStringLiteral("half_span")), English.AmbiguousSpan);
            QTRY_COMPARE_WITH_TIMEOUT(R->Message()->text(), English.SpanRefused, GuiWait);
            R->reject();
            Ran = true;
        };
        F->Window->RibSetItem()->trigger();
        QVERIFY(Ran);
    }
};

QTEST_MAIN(TestNumbers)
#include "test_numbers.moc"
