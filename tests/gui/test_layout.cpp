// Every text of both windows and of the workshop options dialogs shows whole in Qt's default fonts: each
// label, button, radio button and menu entry is at least as large as its size hint. Run by ctest at scale
// 1 and again with QT_SCALE_FACTOR=2.
#include "guitest.h"

#include "Language.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

class TestLayout : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TGuiFixture> F;

    // The texts in Top that do not fit, as "name: text (hint w x h, has w x h)".
    static QStringList Cut(QWidget& Top) {
        QStringList Found;
        for (QWidget* W : Top.findChildren<QWidget*>()) {
            QString Text;
            if (auto* Label = qobject_cast<QLabel*>(W))
                Text = Label->text();
            else if (auto* Button = qobject_cast<QAbstractButton*>(W))
                Text = Button->text();
            else
                continue;
            if (Text.isEmpty() || !W->isVisibleTo(&Top)) continue;
            const QSize Hint = W->sizeHint(), Has = W->size();
            if (Hint.width() > Has.width() || Hint.height() > Has.height())
                Found << QStringLiteral("%1: %2 (hint %3 x %4, has %5 x %6)")
                             .arg(W->objectName(), Text)
                             .arg(Hint.width())
                             .arg(Hint.height())
                             .arg(Has.width())
                             .arg(Has.height());
        }
        return Found;
    }

private slots:
    // In the language the system asks for, as the program starts (German under C).
    void initTestCase() { SpeakLanguage(WindowLanguage(ChosenLanguage(), SystemLanguages())); }
    void init() { F = std::make_unique<TGuiFixture>(); }
    void cleanup() { F.reset(); }

    void mainWindow() {
        F->Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(F->Window.get(), GuiWait));
        {
            const QStringList Cuts = Cut(*F->Window);
            QVERIFY2(Cuts.isEmpty(), qPrintable(Cuts.join(QStringLiteral("; "))));
        }
        // The menus size themselves to their entries; each entry's text and shortcut fit the menu.
        for (QAction* Entry : F->Window->menuBar()->actions()) {
            QMenu* Menu = Entry->menu();
            if (!Menu) continue;
            Menu->ensurePolished();
            for (QAction* A : Menu->actions()) {
                const int Needed = Menu->fontMetrics().horizontalAdvance(
                    A->text() + QStringLiteral("    ") + A->shortcut().toString(QKeySequence::NativeText));
                QVERIFY2(Menu->sizeHint().width() >= Needed, qPrintable(A->text()));
            }
        }
    }

    void dxfDialog() {
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2, GuiWait));
        {
            const QStringList Cuts = Cut(*Form2);
            QVERIFY2(Cuts.isEmpty(), qPrintable(Cuts.join(QStringLiteral("; "))));
        }
        Form2->hide();
    }

    void workshopDialogs() {
        for (const TFormat Format : {TFormat::Dxf, TFormat::Svg, TFormat::Pdf, TFormat::Csv}) {
            TExportDialog& D = F->Window->ExportDialog(Format);
            D.show();
            QVERIFY(QTest::qWaitForWindowExposed(&D, GuiWait));
            {
                const QStringList Cuts = Cut(D);
                QVERIFY2(Cuts.isEmpty(), qPrintable(Cuts.join(QStringLiteral("; "))));
            }
            D.hide();
        }
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
