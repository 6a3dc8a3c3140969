#include "RecentFiles.h"

#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include <memory>

namespace {

// The program's settings: an INI file in the user's configuration folder (~/.config/velmora/velmora.ini).
std::unique_ptr<QSettings> Settings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velmora"),
                                       QStringLiteral("velmora"));
}

constexpr int RecentCount = 8;

} // namespace

TRecentFiles::TRecentFiles(QWidget* Window)
    : QObject(Window), FMenu(new QMenu(QStringLiteral("Zuletzt geöffnet"), Window)) {
    Fill();
}

void TRecentFiles::Remember(const QString& Path) {
    const std::unique_ptr<QSettings> S = Settings();
    QStringList Files = S->value(QStringLiteral("recent")).toStringList();
    const QString Full = QFileInfo(Path).absoluteFilePath();
    Files.removeAll(Full);
    Files.prepend(Full);
    while (Files.size() > RecentCount) Files.removeLast();
    S->setValue(QStringLiteral("recent"), Files);
    Fill();
}

void TRecentFiles::Fill() {
    FMenu->clear();
    const QStringList Files = Settings()->value(QStringLiteral("recent")).toStringList();
    for (const QString& File : Files) {
        QAction* Entry = FMenu->addAction(File);
        connect(Entry, &QAction::triggered, this, [this, File] { emit Chosen(File); });
    }
    FMenu->setEnabled(!Files.isEmpty());
}
