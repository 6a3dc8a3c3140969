// Access keys, as the window starts under LC_ALL=de_DE.UTF-8, en_US.UTF-8 or fr_FR.UTF-8: no two menus of
// the menu bar, no two entries of a menu and no two visible controls of a dialog share one (Alt and the
// letter would reach only the first). Every menu is walked, and every dialog the window opens: the edits',
// the rib set's with its groups ticked, a notch and a panel added, the file dialogs of both windows, the
// options of the workshop formats, the DXF parameters, the print dialog and the error report.
#include "guitest.h"

#include "Language.h"
#include "RibSetDialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTabBar>
#include <QToolButton>

#include <clocale>
#include <map>

namespace {

// The access key of a text: the character after its one "&" ("&&" is an ampersand), lower case; none (a
// null character) where it has none.
QChar AccessKey(const QString& Text) {
    for (qsizetype I = 0; I + 1 < Text.size(); ++I) {
        if (Text[I] != QLatin1Char('&')) continue;
        if (Text[I + 1] == QLatin1Char('&')) {
            ++I;
            continue;
        }
        return Text[I + 1].toLower();
    }
    return {};
}

// The texts that share an access key, a line per key ("p: Add &panel | Export &plan …"); empty where none
// do.
QString Clashes(const QString& Where, const QStringList& Texts) {
    std::map<QChar, QStringList> ByKey;
    for (const QString& Text : Texts)
        if (const QChar Key = AccessKey(Text); !Key.isNull()) ByKey[Key] << Text;
    QStringList Lines;
    for (const auto& [Key, Owners] : ByKey)
        if (Owners.size() > 1)
            Lines << Where + QStringLiteral(": ") + Key + QStringLiteral(": ") +
                         Owners.join(QStringLiteral(" | "));
    return Lines.join(QLatin1Char('\n'));
}

// The texts of a menu's visible entries, and the clashes in it and in each of its submenus.
QStringList MenuClashes(QMenu* Menu, QStringList& Walked) {
    QStringList Found, Entries;
    Walked << Menu->title();
    for (QAction* A : Menu->actions()) {
        if (A->isSeparator() || !A->isVisible()) continue;
        Entries << A->text();
        if (A->menu()) Found << MenuClashes(A->menu(), Walked);
    }
    Found << Clashes(QStringLiteral("menu ") + Menu->title(), Entries);
    Found.removeAll(QString());
    return Found;
}

// The texts of the controls of Dialog that take an access key (buttons, labels with a buddy, group boxes,
// tabs), those a user sees in it.
QStringList KeyedTexts(QWidget* Dialog) {
    QStringList Texts;
    for (QWidget* C : Dialog->findChildren<QWidget*>()) {
        if (!C->isVisibleTo(Dialog) || C->window() != Dialog) continue;
        if (auto* B = qobject_cast<QAbstractButton*>(C)) Texts << B->text();
        if (auto* L = qobject_cast<QLabel*>(C); L && L->buddy()) Texts << L->text();
        if (auto* G = qobject_cast<QGroupBox*>(C)) Texts << G->title();
        if (auto* T = qobject_cast<QTabBar*>(C))
            for (int I = 0; I < T->count(); ++I) Texts << T->tabText(I);
    }
    return Texts;
}

} // namespace

class TestAccessKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;
    QStringList Found;   // the clashes, a line each
    QStringList Dialogs; // the dialogs walked, by their titles

    void Check(QWidget& Dialog, const QString& Name) {
        Dialogs << Name;
        const QString Clash = Clashes(Name, KeyedTexts(&Dialog));
        if (!Clash.isEmpty()) Found << Clash;
    }

private slots:
    void initTestCase() {
        // As the program starts: the system's language, in a locale the machine really has.
        SpeakLanguage(WindowLanguage(ChosenLanguage(), SystemLanguages()));
        const QString Asked = qEnvironmentVariable("LC_ALL");
        const i18n::TLanguage Expected = Asked.startsWith(QLatin1String("en"))   ? i18n::TLanguage::English
                                         : Asked.startsWith(QLatin1String("fr")) ? i18n::TLanguage::French
                                                                                 : i18n::TLanguage::German;
        QVERIFY2(Asked.contains(QLatin1Char('_')),
                 "run under LC_ALL=de_DE.UTF-8, en_US.UTF-8 or fr_FR.UTF-8");
        QCOMPARE(i18n::Language(), Expected);
        const char* Set = std::setlocale(LC_ALL, nullptr);
        QVERIFY2(Set && Asked == QString::fromLatin1(Set),
                 qPrintable(QStringLiteral("the locale %1 is not there (the C library runs %2)")
                                .arg(Asked, QString::fromLatin1(Set ? Set : "none"))));
    }
    void init() { F = std::make_unique<TGuiFixture>(); }
    void cleanup() { F.reset(); }

    // The texts this test reads the keys from.
    void accessKeysAreReadAsTheToolkitReadsThem() {
        QCOMPARE(AccessKey(QStringLiteral("Export &plan …")), QLatin1Char('p'));
        QCOMPARE(AccessKey(QStringLiteral("É&dition")), QLatin1Char('d'));
        QCOMPARE(AccessKey(QStringLiteral("Nase && Ende")), QChar());
        QCOMPARE(AccessKey(QStringLiteral("Nase && &Ende")), QLatin1Char('e'));
        QVERIFY(AccessKey(QStringLiteral("Ö&ffnen")) == QLatin1Char('f'));
        QCOMPARE(AccessKey(QStringLiteral("&Öffnen")), QChar(0x00F6));
        QCOMPARE(Clashes(QStringLiteral("d"), {QStringLiteral("Add &panel"), QStringLiteral("Export &plan …"),
                                               QStringLiteral("&Close")}),
                 QStringLiteral("d: p: Add &panel | Export &plan …"));
    }

    void noTwoControlsShareAnAccessKey() {
        F->LoadTestSection();
        QTRY_VERIFY_WITH_TIMEOUT(!F->Window->Readouts()->text().isEmpty(), GuiWait);
        // The menu bar's menus, and each menu's entries.
        QStringList Menus, Walked;
        for (QAction* A : F->Window->menuBar()->actions()) {
            if (!A->isVisible()) continue;
            Menus << A->text();
            if (A->menu()) Found << MenuClashes(A->menu(), Walked);
        }
        Found << Clashes(QStringLiteral("menu bar"), Menus);
        QVERIFY2(Walked.size() >= 4, qPrintable(Walked.join(QLatin1Char(' '))));
        // Every file dialog as it runs, and the modal ones that show.
        TPlatform& P = Platform();
        P.ExecFileDialog = [&](QFileDialog& D) {
            Check(D, QStringLiteral("file dialog ") + D.windowTitle());
            return false;
        };
        P.ExecPrintDialog = [&](QPrintDialog& D) {
            Check(D, QStringLiteral("print dialog"));
            return false;
        };
        F->ModalScript = [&](QDialog& D) {
            Check(D, QStringLiteral("dialog ") + D.windowTitle());
            D.reject();
        };
        F->Window->MenuItem(2)->trigger();
        F->Window->ImportItem()->trigger();
        F->Window->MenuItem(4)->trigger();
        F->Window->PrintItem()->trigger();
        for (QAction* Edit : F->Window->EditMenu()->actions())
            if (Edit->text().endsWith(QStringLiteral("…"))) Edit->trigger();
        for (const TFormat Format : {TFormat::Dxf, TFormat::Svg, TFormat::Pdf, TFormat::Csv}) {
            TExportDialog& Options = F->Window->ExportDialog(Format);
            Options.SetProfile(&Profile);
            Check(Options, QStringLiteral("options ") + Options.windowTitle());
        }
        Check(*F->Dialog, QStringLiteral("DXF parameters"));
        const std::unique_ptr<QMessageBox> Error = ErrorBox(F->Window.get(), QStringLiteral("x"));
        Check(*Error, QStringLiteral("error report"));
        // The rib set with all it can show, and the file dialogs of its buttons.
        F->ModalScript = [&](QDialog& D) {
            auto* R = qobject_cast<TRibSetDialog*>(&D);
            QVERIFY(R);
            for (QGroupBox* Box : R->findChildren<QGroupBox*>())
                if (Box->isCheckable()) Box->setChecked(true);
            R->AddNotch();
            R->Update();
            QVERIFY2(!R->Ribs().empty(), qPrintable(R->Message()->text()));
            Check(*R, QStringLiteral("rib set"));
            // (A command may make the notch rows again: the buttons are held by guarded pointers.)
            QList<QPointer<QAbstractButton>> Buttons;
            for (QAbstractButton* B : R->findChildren<QAbstractButton*>())
                if (B->text().endsWith(QStringLiteral("…"))) Buttons << B;
            for (const QPointer<QAbstractButton>& B : Buttons)
                if (B && B->isEnabled()) B->click();
            QVERIFY2(Dialogs.size() >= 20, qPrintable(Dialogs.join(QLatin1Char('\n'))));
            // With a panel, the panel buttons and the planform as the panels make it.
            R->Panels()->AddPanel();
            R->Update();
            Check(*R, QStringLiteral("rib set of panels"));
            R->reject();
        };
        F->Window->RibSetItem()->trigger();
        QVERIFY2(Dialogs.contains(QStringLiteral("rib set of panels")),
                 qPrintable(Dialogs.join(QLatin1Char('\n'))));
        Found.removeAll(QString());
        QVERIFY2(Found.isEmpty(), qPrintable(Found.join(QLatin1Char('\n')) + QStringLiteral("\nin:\n") +
                                             Dialogs.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestAccessKeys)
#include "test_accesskeys.moc"
