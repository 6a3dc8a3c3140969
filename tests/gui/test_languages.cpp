// The window in the builder's language, as it starts under LC_ALL=en_US.UTF-8 or fr_FR.UTF-8: a walk through
// loading, the edits, the rib set with its foam core, the export options, the toolkit's own file dialog, the
// notes, readouts and errors, reading every text a widget shows (labels, buttons, group titles, choices,
// headers, tips, placeholders, menus, messages): no German word in English, no German or English word in
// French. And the language menu: the choice kept for the next start, which speaks it.
#include "guitest.h"

#include "EditCommands.h"
#include "Language.h"
#include "PanelTable.h"
#include "RibSetDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QUndoStack>

#include <set>

namespace {

// Every text W and its children show: titles, labels, buttons, choices, headers, tips, placeholders and
// menus, each on a line of its own (the mnemonics' "&" taken out).
QString Texts(QWidget* W) {
    QStringList Out;
    const auto Menu = [&](QMenu* M, const auto& Self) -> void {
        Out << M->title();
        for (QAction* A : M->actions()) {
            Out << A->text() << A->toolTip();
            if (A->menu()) Self(A->menu(), Self);
        }
    };
    QList<QWidget*> All = W->findChildren<QWidget*>();
    All.prepend(W);
    for (QWidget* C : All) {
        Out << C->windowTitle() << C->toolTip();
        if (auto* L = qobject_cast<QLabel*>(C)) Out << L->text();
        if (auto* B = qobject_cast<QAbstractButton*>(C)) Out << B->text();
        if (auto* G = qobject_cast<QGroupBox*>(C)) Out << G->title();
        if (auto* E = qobject_cast<QLineEdit*>(C)) Out << E->placeholderText();
        if (auto* Box = qobject_cast<QComboBox*>(C))
            for (int I = 0; I < Box->count(); ++I) Out << Box->itemText(I);
        if (auto* T = qobject_cast<QTableWidget*>(C))
            for (int I = 0; I < T->columnCount(); ++I)
                if (QTableWidgetItem* H = T->horizontalHeaderItem(I)) Out << H->text() << H->toolTip();
        if (auto* M = qobject_cast<QMenu*>(C)) Menu(M, Menu);
        if (auto* Bar = qobject_cast<QMenuBar*>(C))
            for (QAction* A : Bar->actions())
                if (A->menu()) Menu(A->menu(), Menu);
    }
    Out.removeAll(QString());
    return Out.join(QLatin1Char('\n')).remove(QLatin1Char('&'));
}

// The words of Text in lower case; an option's name or a file's ("rib01", "naca2412") is no word.
std::set<QString> WordsOf(const QString& Text) {
    std::set<QString> Words;
    for (const QString& Word :
         Text.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
        Words.insert(Word);
    return Words;
}

// The words that give a text away as German ("de") or English ("en"), from tests/data/language-words.txt.
QStringList LanguageWords(const QString& Code) {
    QFile File(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/language-words.txt"));
    if (!File.open(QIODevice::ReadOnly)) return {};
    for (const QString& Line : QString::fromUtf8(File.readAll()).split(QLatin1Char('\n')))
        if (Line.startsWith(Code + QLatin1Char(' ')))
            return Line.mid(Code.size() + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {};
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;
    i18n::TLanguage Expected = i18n::TLanguage::German;

    static bool Show(QWidget& D) {
        D.show();
        D.activateWindow();
        return QTest::qWaitForWindowActive(&D, GuiWait);
    }

private slots:
    void initTestCase() {
        // As the program starts: the system's language, as none was chosen yet.
        SpeakLanguage(WindowLanguage(ChosenLanguage(), SystemLanguages()));
        const QString Asked = qEnvironmentVariable("LC_ALL");
        Expected = Asked.startsWith(QLatin1String("en"))   ? i18n::TLanguage::English
                   : Asked.startsWith(QLatin1String("fr")) ? i18n::TLanguage::French
                                                           : i18n::TLanguage::German;
        QVERIFY2(Expected != i18n::TLanguage::German, "run under LC_ALL=en_US.UTF-8 or fr_FR.UTF-8");
        QCOMPARE(i18n::Language(), Expected);
    }
    void init() { F = std::make_unique<TGuiFixture>(); }
    void cleanup() { F.reset(); }

    void walkShowsOneLanguage() {
        QStringList Shown;
        Shown << Texts(F->Window.get());
        // A file read with a note, its readouts, an edit and its report.
        const QString Percent = F->File(QStringLiteral("pct.dat"), "PCT\n100 0\n50 6\n0 0\n50 -4\n100 0\n");
        F->Load(Percent);
        QTRY_VERIFY_WITH_TIMEOUT(!F->Window->Readouts()->text().isEmpty(), GuiWait);
        Shown << F->Window->Notes()->text() << F->Window->Readouts()->text() << F->Window->windowTitle();
        F->LoadTestSection();
        QTRY_VERIFY_WITH_TIMEOUT(!F->Window->Readouts()->text().isEmpty(), GuiWait);
        Shown << F->Window->Readouts()->text();
        // The rib set: its ribs made, an error, the foam core.
        F->ModalScript = [&](QDialog& D) {
            auto* R = qobject_cast<TRibSetDialog*>(&D);
            QVERIFY(R);
            QVERIFY(Show(*R));
            QTRY_VERIFY_WITH_TIMEOUT(R->Message()->text().contains(QLatin1String("9 ")), GuiWait);
            Shown << Texts(R) << R->Message()->text();
            // A notch's depth is no chord: the German "Tiefe" by its context, in the table and in the
            // toolkit's lookups (tr()'s and the forms' disambiguation).
            const bool French = Expected == i18n::TLanguage::French;
            const QString Depth = French ? QStringLiteral("Profondeur") : QStringLiteral("Depth");
            QTableWidget* Notches = nullptr;
            for (QTableWidget* T : R->findChildren<QTableWidget*>())
                if (T != R->Panels()) Notches = T;
            QVERIFY(Notches && Notches->horizontalHeaderItem(3));
            QCOMPARE(Notches->horizontalHeaderItem(3)->text(), Depth);
            QCOMPARE(R->Panels()->horizontalHeaderItem(5)->text(),
                     French ? QStringLiteral("Corde") : QStringLiteral("Chord"));
            QCOMPARE(QCoreApplication::translate("TRibSetDialog", "Tiefe", "Ausschnitt"), Depth);
            QCOMPARE(QCoreApplication::translate("TRibSetDialog", "Tiefe"),
                     French ? QStringLiteral("Corde") : QStringLiteral("Chord"));
            for (QGroupBox* Box : R->findChildren<QGroupBox*>())
                if (Box->isCheckable()) Box->setChecked(true);
            QTRY_VERIFY_WITH_TIMEOUT(R->Message()->text().contains(QLatin1Char(';')), GuiWait);
            Shown << R->Message()->text();
            // A set file's mistake in the language's words, with its line.
            F->FileAnswers.push_back(
                {true, F->File(QStringLiteral("kaputt.toml"), "root = \"n.dat\"\nhalf_span = 1,5\n"), 0});
            try {
                R->OpenSet();
                QFAIL("a set file that is no TOML opened");
            } catch (const EProfileError& Error) {
                const QString Said = QString::fromStdString(Error.Message());
                Shown << Said;
                QVERIFY2(Said.endsWith(French ? QStringLiteral("\nkaputt.toml, ligne 2")
                                              : QStringLiteral("\nkaputt.toml, line 2")),
                         qPrintable(Said));
                QVERIFY2(!Said.contains(QStringLiteral("parse")), qPrintable(Said));
            }
            R->Field(QStringLiteral("half_span"))->setText(QStringLiteral("abc"));
            QTRY_VERIFY_WITH_TIMEOUT(R->Message()->text().contains(QLatin1String("abc")), GuiWait);
            Shown << R->Message()->text();
            R->reject();
        };
        F->Window->RibSetItem()->trigger();
        F->Window->EditMenu()->actions()[3]->trigger(); // normalise
        Shown << F->Window->Notes()->text() << F->Window->windowTitle() << Texts(F->Window.get());
        // Each edit's dialog, a wrong entry typed into its first field and Return: the message.
        for (QAction* Edit : F->Window->EditMenu()->actions()) {
            if (!Edit->text().endsWith(QStringLiteral("…"))) continue;
            F->ModalScript = [&](QDialog& D) {
                QVERIFY(Show(D));
                Shown << Texts(&D);
                QTest::keyClicks(D.focusWidget(), QStringLiteral("abc"));
                QTest::keyClick(D.focusWidget(), Qt::Key_Return);
                D.reject();
            };
            Edit->trigger();
        }
        QVERIFY(F->Messages.size() >= 4);
        // The options of a workshop format, the toolkit's file dialog, "Info", a saved file's message.
        TExportDialog& Options = F->Window->ExportDialog(TFormat::Pdf);
        Options.SetProfile(&Profile);
        Shown << Texts(&Options);
        Shown << Texts(&F->Window->OpenDialog1()) << Texts(&F->Window->SaveDialog1());
        F->Window->MenuItem(5)->trigger();
        F->SaveAs(F->Dir.filePath(QStringLiteral("out.dat")), 1);
        Shown << F->Messages << F->Questions << F->Errors;

        const QString All = Shown.join(QLatin1Char('\n')).replace(QChar(0x00A0), QLatin1Char(' '));
        const std::set<QString> Words = WordsOf(All);
        const QStringList GermanWords = LanguageWords(QStringLiteral("de")),
                          EnglishWords = LanguageWords(QStringLiteral("en"));
        QVERIFY(GermanWords.size() > 50 && EnglishWords.size() > 50);
        for (const QString& Word : GermanWords)
            QVERIFY2(!Words.count(Word), qPrintable(QStringLiteral("German \"%1\" in:\n%2").arg(Word, All)));
        if (Expected == i18n::TLanguage::French)
            for (const QString& Word : EnglishWords)
                QVERIFY2(!Words.count(Word),
                         qPrintable(QStringLiteral("English \"%1\" in:\n%2").arg(Word, All)));
        // The toolkit's own buttons in the same language; numbers as the language writes them.
        const bool French = Expected == i18n::TLanguage::French;
        QVERIFY2(All.contains(French ? QStringLiteral("Annuler") : QStringLiteral("Cancel")),
                 qPrintable(All));
        QVERIFY2(
            All.contains(French ? QStringLiteral("Épaisseur 12,00 %") : QStringLiteral("Thickness 12.00 %")),
            qPrintable(All));
    }

    // The menu's choice is kept and said in the language chosen; the next start speaks it. Without one, the
    // first of the system's languages that Velmora speaks, German where it comes first or none does.
    void menuChoiceIsKeptForTheNextStart() {
        using i18n::TLanguage;
        QCOMPARE(WindowLanguage({}, {}), TLanguage::German);
        QCOMPARE(WindowLanguage({}, {"it-IT", "fr-CA", "en"}), TLanguage::French);
        QCOMPARE(WindowLanguage({}, {"de-AT", "en-US"}), TLanguage::German);
        QCOMPARE(WindowLanguage({}, {"C"}), TLanguage::German);
        QCOMPARE(WindowLanguage(QStringLiteral("en"), {"fr-FR"}), TLanguage::English);
        QMenu* Languages = nullptr;
        for (QAction* A : F->Window->menuBar()->actions())
            if (A->menu() && A->menu()->actions().size() == 4) Languages = A->menu();
        QVERIFY(Languages);
        QAction* System = Languages->actions()[0];
        QVERIFY(System->isChecked());
        QAction* Other = Languages->actions()[Expected == i18n::TLanguage::French ? 2 : 3];
        Other->trigger();
        QCOMPARE(ChosenLanguage(),
                 Expected == i18n::TLanguage::French ? QStringLiteral("en") : QStringLiteral("fr"));
        QCOMPARE(F->Messages.value(0), Expected == i18n::TLanguage::French
                                           ? QStringLiteral("The language changes at the next start.")
                                           : QStringLiteral("La langue change au prochain démarrage."));
        QCOMPARE(WindowLanguage(ChosenLanguage(), SystemLanguages()),
                 Expected == i18n::TLanguage::French ? i18n::TLanguage::English : i18n::TLanguage::French);
        // A new window (the next start) ticks the choice; the system's language again, and nothing is kept.
        F.reset();
        F = std::make_unique<TGuiFixture>();
        for (QAction* A : F->Window->menuBar()->actions())
            if (A->menu() && A->menu()->actions().size() == 4) Languages = A->menu();
        QVERIFY(Languages->actions()[Expected == i18n::TLanguage::French ? 2 : 3]->isChecked());
        Languages->actions()[0]->trigger();
        QCOMPARE(ChosenLanguage(), QString());
        QCOMPARE(WindowLanguage(ChosenLanguage(), SystemLanguages()), Expected);
    }
};

QTEST_MAIN(TestLanguages)
#include "test_languages.moc"
