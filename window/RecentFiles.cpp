/*
 * Keeps the loaded files as one string list in the settings and rebuilds the menu from it after
 * each change, so the settings stay the single source and the menu holds no state of its own.
 */
#include "RecentFiles.h"

#include "Language.h"
#include "Platform.h"

#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include <memory>

namespace {

constexpr int RecentCount = 8;

} // namespace

TRecentFiles::TRecentFiles(QWidget* Window)
    : QObject(Window), FMenu(new QMenu(Tr("Zuletzt geöffnet"), Window)) {
    Fill();
}

void TRecentFiles::Remember(const QString& Path) {
    const std::unique_ptr<QSettings> S = ProgramSettings();
    QStringList Files = S->value(QStringLiteral("recent")).toStringList();
    const QString Full = QFileInfo(Path).absoluteFilePath();
    // Taking the path out before putting it in front keeps it there once: A, B, C with C loaded
    // again becomes C, A, B.
    Files.removeAll(Full);
    Files.prepend(Full);
    while (Files.size() > RecentCount) Files.removeLast();
    S->setValue(QStringLiteral("recent"), Files);
    Fill();
}

void TRecentFiles::Fill() {
    FMenu->clear();
    const QStringList Files = ProgramSettings()->value(QStringLiteral("recent")).toStringList();
    for (const QString& File : Files) {
        QAction* Entry = FMenu->addAction(File);
        connect(Entry, &QAction::triggered, this, [this, File] { emit Chosen(File); });
    }
    FMenu->setEnabled(!Files.isEmpty());
}
