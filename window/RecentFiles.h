// "Zuletzt geöffnet": the files loaded last, newest first, kept between runs in the program's settings
// (~/.config/velmora/velmora.ini).
#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QWidget;

class TRecentFiles : public QObject {
    Q_OBJECT

public:
    explicit TRecentFiles(QWidget* Window);

    QMenu* Menu() const { return FMenu; }
    // Puts Path first in the list, which keeps the last eight.
    void Remember(const QString& Path);

signals:
    // An entry of the menu was chosen.
    void Chosen(const QString& Path);

private:
    void Fill();

    QMenu* FMenu;
};
