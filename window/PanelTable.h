// The panels of a wing in "Rippensatz …": a row per panel from the root outwards, a column per number of its
// [[panel]] table (length, ribs or stations, tip section and chord, chord law, sweep and its line, dihedral,
// washout, how the rib at its inner end stands). Empty, the set is one trapezoid from root to tip.
#pragma once

#include "entries.h"

#include <QStringList>
#include <QTableWidget>

#include <vector>

class TPanelTable : public QTableWidget {
    Q_OBJECT

public:
    enum TColumn {
        Span,
        Ribs,
        Tip,
        TipChord,
        ChordLaw,
        Sweep,
        SweepLine,
        Dihedral,
        Washout,
        BreakRib,
        Columns
    };
    explicit TPanelTable(QWidget* Parent = nullptr);
    // A row after the last: a tapered outer panel (its numbers as a start to type over).
    void AddPanel();
    // The current row, else the last.
    void RemovePanel();
    std::vector<ribs::TPanelEntries> Entries() const;
    void Show(const std::vector<ribs::TPanelEntries>& Panels);
    // Every cell as shown, the choices by their index: whether the table changed.
    QStringList Texts() const;

signals:
    void Changed();

private:
    QString Cell(int Row, int Column) const;
    int Choice(int Row, int Column) const;
};
