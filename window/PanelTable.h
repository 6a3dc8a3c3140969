// The panels of a wing in "Rippensatz …": a row per panel from the root outwards, a column per number of its
// [[panel]] table (length, ribs or stations, tip section and chord, chord law, sweep and its line, dihedral,
// washout, how the rib at its inner end stands), a "…" beside the tip section to choose its file, and the
// rows numbered. Empty, the set is one trapezoid from root to tip.
#pragma once

#include "entries.h"

#include <QStringList>
#include <QTableWidget>

#include <vector>

// Table as high as its rows (at least two, at most Most, beyond which it scrolls), numbered, from now on.
void FitRows(QTableWidget* Table, int Most = 8);

class TPanelTable : public QTableWidget {
    Q_OBJECT

public:
    enum TColumn {
        Span,
        Ribs,
        Tip,
        TipChoose, // "…": the tip section's file chosen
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
    // "…" of a row's tip section was clicked.
    void ChooseTip(int Row);

private:
    QString Cell(int Row, int Column) const;
    int Choice(int Row, int Column) const;
};
