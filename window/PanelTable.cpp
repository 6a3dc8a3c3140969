/*
 * Keeps the panels of a wing as editable table rows and converts them to and from lists of text
 * entries. AddPanel builds a row of text items, two combo boxes and a button. Show clears the
 * table and refills it through AddPanel, while Entries and Texts read it back through Cell and
 * Choice. Edits to cells and combo boxes end in the one signal Changed, which is held back while a
 * row is being filled.
 */
#include "PanelTable.h"

#include "Language.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

void FitRows(QTableWidget* Table, int Most) {
    Table->verticalHeader()->setVisible(true);
    // Sums the frame, header, horizontal scroll bar and the rows to be shown. Rows that do not
    // exist yet count at the default height: with Most 8, an empty table gets room for two rows
    // and one of twelve for its first eight. Most must be at least 2, the lower bound of the
    // clamp.
    const auto Fit = [Table, Most] {
        int Height = 2 * Table->frameWidth() + Table->horizontalHeader()->sizeHint().height() +
                     Table->horizontalScrollBar()->sizeHint().height();
        const int Shown = std::clamp(Table->rowCount(), 2, Most);
        for (int Row = 0; Row < Shown; ++Row)
            Height += Row < Table->rowCount() ? Table->rowHeight(Row)
                                              : Table->verticalHeader()->defaultSectionSize();
        Table->setMinimumHeight(Height);
    };
    // These come from the model and the header, so they still arrive while the table's own signals
    // are blocked, as in AddPanel.
    QObject::connect(Table->model(), &QAbstractItemModel::rowsInserted, Table, Fit);
    QObject::connect(Table->model(), &QAbstractItemModel::rowsRemoved, Table, Fit);
    QObject::connect(Table->verticalHeader(), &QHeaderView::sectionResized, Table, Fit);
    Fit();
}

TPanelTable::TPanelTable(QWidget* Parent) : QTableWidget(0, Columns, Parent) {
    // The labels follow the order of TColumn, and they create the header items that the tool tips
    // below are set on.
    setHorizontalHeaderLabels({Tr("Länge"), Tr("Rippen"), Tr("Endprofil"), QString(), Tr("Endtiefe"),
                               Tr("Tiefe"), Tr("Pfeilung"), Tr("Pfeillinie %"), Tr("V-Form °"),
                               Tr("Schränkung °"), Tr("Knickrippe")});
    horizontalHeaderItem(Ribs)->setToolTip(Tr("eine Zahl von Rippen (beide Enden mitgezählt) oder "
                                              "die Stationen im Abschnitt, von 0 bis zur Länge"));
    horizontalHeaderItem(Tip)->setToolTip(Tr("leer: das Profil am inneren Ende"));
    horizontalHeaderItem(TipChord)->setToolTip(Tr("leer: die Tiefe am inneren Ende"));
    horizontalHeaderItem(Dihedral)->setToolTip(Tr("gegen den Abschnitt innen"));
    horizontalHeaderItem(Washout)->setToolTip(Tr("am äußeren Ende, zu der am inneren hinzu"));
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FitRows(this);
    // Tab leaves the table as it leaves a field (the arrow keys move between its cells).
    setTabKeyNavigation(false);
    connect(this, &QTableWidget::itemChanged, this, &TPanelTable::Changed);
}

void TPanelTable::AddPanel() {
    const int Row = rowCount();
    const ribs::TPanelEntries Start;
    {
        // Filling the cells would otherwise signal Changed for every item, with the row half
        // built; the one signal after this block replaces them.
        const QSignalBlocker Quiet(this);
        insertRow(Row);
        const std::pair<int, std::string> Texts[] = {{Span, Start.Span},         {Ribs, Start.Ribs},
                                                     {Tip, Start.Tip},           {TipChord, Start.TipChord},
                                                     {Sweep, Start.Sweep},       {SweepLine, Start.SweepLine},
                                                     {Dihedral, Start.Dihedral}, {Washout, Start.Washout}};
        for (const auto& [Column, Text] : Texts)
            setItem(Row, Column, new QTableWidgetItem(QString::fromStdString(Text)));
        auto* Law = new QComboBox;
        // The order matters: Entries and Show take index 1 as elliptic, and likewise index 1 of
        // the next box as square.
        Law->addItems({Tr("linear"), Tr("elliptisch")});
        auto* Break = new QComboBox;
        Break->addItems({Tr("in der Winkelhalbierenden"), Tr("rechtwinklig")});
        auto* Choose = new QToolButton;
        Choose->setText(QStringLiteral("…"));
        Choose->setToolTip(Tr("Profil wählen"));
        // The row it stands in when clicked (rows before it may have gone).
        connect(Choose, &QToolButton::clicked, this,
                [this, Choose] { emit ChooseTip(indexAt(Choose->geometry().center()).row()); });
        // The table takes ownership and places the button in its viewport, so the button's
        // geometry is in the coordinates indexAt expects.
        setCellWidget(Row, TipChoose, Choose);
        setCellWidget(Row, ChordLaw, Law);
        setCellWidget(Row, BreakRib, Break);
        connect(Law, &QComboBox::currentIndexChanged, this, &TPanelTable::Changed);
        connect(Break, &QComboBox::currentIndexChanged, this, &TPanelTable::Changed);
    }
    emit Changed();
}

void TPanelTable::RemovePanel() {
    if (rowCount() == 0) return;
    // currentRow is -1 when no cell is current.
    removeRow(currentRow() >= 0 ? currentRow() : rowCount() - 1);
    emit Changed();
}

QString TPanelTable::Cell(int Row, int Column) const {
    const QTableWidgetItem* Item = item(Row, Column);
    return Item ? Item->text() : QString();
}

// A cell without a combo box, such as the one holding the button, gives 0.
int TPanelTable::Choice(int Row, int Column) const {
    const auto* Combo = qobject_cast<const QComboBox*>(cellWidget(Row, Column));
    return Combo ? Combo->currentIndex() : 0;
}

// The texts are passed on as typed, neither converted nor checked here.
std::vector<ribs::TPanelEntries> TPanelTable::Entries() const {
    std::vector<ribs::TPanelEntries> Out;
    for (int Row = 0; Row < rowCount(); ++Row) {
        ribs::TPanelEntries P;
        P.Span = Cell(Row, Span).toStdString();
        P.Ribs = Cell(Row, Ribs).toStdString();
        P.Tip = Cell(Row, Tip).toStdString();
        P.TipChord = Cell(Row, TipChord).toStdString();
        P.Elliptic = Choice(Row, ChordLaw) == 1;
        P.Sweep = Cell(Row, Sweep).toStdString();
        P.SweepLine = Cell(Row, SweepLine).toStdString();
        P.Dihedral = Cell(Row, Dihedral).toStdString();
        P.Washout = Cell(Row, Washout).toStdString();
        P.Square = Choice(Row, BreakRib) == 1;
        Out.push_back(std::move(P));
    }
    return Out;
}

void TPanelTable::Show(const std::vector<ribs::TPanelEntries>& Panels) {
    {
        const QSignalBlocker Quiet(this);
        setRowCount(0);
    }
    // AddPanel signals Changed for each row while it still holds the start values; three panels
    // give four signals, and only the last sees the whole table.
    for (const ribs::TPanelEntries& P : Panels) {
        AddPanel();
        const QSignalBlocker Quiet(this);
        const int Row = rowCount() - 1;
        const std::pair<int, const std::string*> Texts[] = {
            {Span, &P.Span},   {Ribs, &P.Ribs},           {Tip, &P.Tip},           {TipChord, &P.TipChord},
            {Sweep, &P.Sweep}, {SweepLine, &P.SweepLine}, {Dihedral, &P.Dihedral}, {Washout, &P.Washout}};
        // AddPanel has put an item in each of these columns, so item is not null here.
        for (const auto& [Column, Text] : Texts) item(Row, Column)->setText(QString::fromStdString(*Text));
        qobject_cast<QComboBox*>(cellWidget(Row, ChordLaw))->setCurrentIndex(P.Elliptic ? 1 : 0);
        qobject_cast<QComboBox*>(cellWidget(Row, BreakRib))->setCurrentIndex(P.Square ? 1 : 0);
    }
    emit Changed();
}

// Row by row, eleven strings each, so two panels give 22; two such lists can be compared directly.
QStringList TPanelTable::Texts() const {
    QStringList All;
    for (int Row = 0; Row < rowCount(); ++Row)
        for (int Column = 0; Column < Columns; ++Column)
            All << (cellWidget(Row, Column) ? QString::number(Choice(Row, Column)) : Cell(Row, Column));
    return All;
}
