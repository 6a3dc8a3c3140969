/*
 * Lists the sections of a folder or zip archive in a table that can be sorted and filtered, and
 * draws several of them over one another. OpenLibrary starts a worker that reads the files in
 * order and posts them in batches to the dialog's thread, where the model takes them in. A filter
 * sits between model and table, so a table row is mapped back before it picks an entry or a file.
 * Opening or overlaying a row reads its file again from the source, which is why dialog and worker
 * share the source under a lock.
 */
#include "LibraryDialog.h"

#include "Language.h"
#include "Platform.h"
#include "errors.h"
#include "numbers.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// The readouts are fractions of the chord and the table shows percent: 0.085 is handed on as 8.5.
QString Percent(double Fraction, int Decimals) {
    return DisplayText(shape::ShownNumber(Fraction * 100, Decimals));
}

// A bound typed into a range field: empty is open; a number in % of the chord, "." or "," its mark.
double Bound(const QLineEdit* Field, double Open) {
    const QString Text = Field->text().trimmed();
    if (Text.isEmpty()) return Open;
    // ApplyFilters runs from textChanged without RunGuarded, so an exception for text that is no
    // number has to be caught here and must not leave the slot.
    try {
        // Brought to the readouts' unit: "12" typed into the field becomes 0.12.
        return UserNumber(PathBytes(Text)) / 100;
    } catch (const EProfileError&) {
        return std::nan("");
    }
}

} // namespace

// The library, shared by the dialog and its worker: the source is read by one of them at a time.
struct TLibraryDialog::TShared {
    // Held around each Read of Source, by the worker and by FileOf.
    std::mutex Lock;
    std::unique_ptr<library::TSource> Source;
    // Set by the dialog's thread and looked at by the worker before each file, without the lock.
    std::atomic<bool> Stop{false};
};

int TLibraryModel::rowCount(const QModelIndex& Parent) const {
    // The table is flat: a valid parent is a cell, and cells have no rows below them.
    return Parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

int TLibraryModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : Columns;
}

QVariant TLibraryModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::UserRole && Role != Qt::ToolTipRole))
        return {};
    const library::TEntry& E = Entry(Index.row());
    const shape::TReadouts& R = E.Readouts;
    // The filter sorts by UserRole, which gives the bare value. Sorted as shown text, "12.00"
    // would come before "9.50".
    const bool Sort = Role == Qt::UserRole;
    const auto Number = [&](double Value, int Decimals) -> QVariant {
        // A file that could not be read has no measurements: its cells stay blank, and for sorting
        // it ranks below every finite value.
        if (!E.Read) return Sort ? QVariant(-INFINITY) : QVariant(QString());
        return Sort ? QVariant(Value) : QVariant(Percent(Value, Decimals));
    };
    switch (Index.column()) {
    case Name:
        return DisplayText(E.Name);
    case File:
        return DisplayText(E.File);
    case Thickness:
        return Number(R.Thickness.Value, 2);
    case ThicknessAt:
        return Number(R.Thickness.X, 1);
    case Camber:
        return Number(R.Camber.Value, 2);
    case CamberAt:
        return Number(R.Camber.X, 1);
    case NoseRadius:
        return Number(R.NoseRadius, 2);
    case TrailingEdge:
        return Number(R.TeThickness, 2);
    case Points:
        if (!E.Read) return Sort ? QVariant(-1) : QVariant(QString());
        return Sort ? QVariant(static_cast<qulonglong>(E.Points)) : QVariant(QString::number(E.Points));
    case Reading:
        return DisplayText(library::ReadingText(E));
    }
    return {};
}

QVariant TLibraryModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
    switch (Section) {
    case Name:
        return Tr("Name");
    case File:
        return Tr("Datei");
    case Thickness:
        return Tr("Dicke %");
    case ThicknessAt:
        return Tr("bei %");
    case Camber:
        return Tr("Wölbung %");
    case CamberAt:
        return Tr("bei %");
    case NoseRadius:
        return Tr("Nasenradius %");
    case TrailingEdge:
        return Tr("Hinterkante %");
    case Points:
        return Tr("Punkte");
    case Reading:
        return Tr("Gelesen");
    }
    return {};
}

void TLibraryModel::Clear() {
    // The reset makes the filter and the table drop the rows they hold; clearing the entries
    // without it would leave them pointing at entries that are gone.
    beginResetModel();
    FEntries.clear();
    endResetModel();
}

// Batches arrive in the order of the files and are added at the end, so row N of the model is file
// N of the source. FileOf relies on that, so entries must not be reordered or left out here.
void TLibraryModel::Append(std::vector<library::TEntry> Entries) {
    // beginInsertRows needs a last row not before the first, which an empty batch cannot give.
    if (Entries.empty()) return;
    const int First = rowCount();
    // Both ends count: with 64 rows listed, a batch of 22 is announced as rows 64 to 85.
    beginInsertRows({}, First, First + static_cast<int>(Entries.size()) - 1);
    for (library::TEntry& E : Entries) FEntries.push_back(std::move(E));
    endInsertRows();
}

void TLibraryFilter::SetFilters(const QString& Text, double ThicknessFrom, double ThicknessTo,
                                double CamberFrom, double CamberTo) {
    FText = Text;
    FThickness[0] = ThicknessFrom;
    FThickness[1] = ThicknessTo;
    FCamber[0] = CamberFrom;
    FCamber[1] = CamberTo;
    invalidateFilter();
}

// The text may stand in the section's name or in its file's name, in either case of letters. Row
// is a row of the model, not of the table.
bool TLibraryFilter::filterAcceptsRow(int Row, const QModelIndex&) const {
    const auto* Model = static_cast<const TLibraryModel*>(sourceModel());
    const library::TEntry& E = Model->Entry(Row);
    if (!FText.isEmpty() && !DisplayText(E.Name).contains(FText, Qt::CaseInsensitive) &&
        !DisplayText(E.File).contains(FText, Qt::CaseInsensitive))
        return false;
    const bool Ranged = std::isfinite(FThickness[0]) || std::isfinite(FThickness[1]) ||
                        std::isfinite(FCamber[0]) || std::isfinite(FCamber[1]);
    if (!Ranged) return true;
    // Once a finite bound is set, unread files drop out, since they have no readouts to compare;
    // without bounds they stay listed.
    if (!E.Read) return false;
    const double T = E.Readouts.Thickness.Value, C = E.Readouts.Camber.Value;
    // A bound that is no number lets nothing through: the user sees the table empty, not a wrong one.
    return T >= FThickness[0] && T <= FThickness[1] && C >= FCamber[0] && C <= FCamber[1];
}

// The same index gives a section's outline, its legend stroke and its table heading one colour.
// Eight colours are there, and index 8 would begin again with the first.
QColor TOverlayPlot::Colour(size_t I) {
    static const QColor Colours[] = {QColor(220, 0, 0),   QColor(0, 90, 220),  QColor(0, 150, 0),
                                     QColor(230, 140, 0), QColor(150, 0, 170), QColor(0, 170, 170),
                                     QColor(120, 80, 30), QColor(90, 90, 90)};
    return Colours[I % std::size(Colours)];
}

void TOverlayPlot::SetOutlines(std::vector<std::vector<QPointF>> Outlines, QStringList Names) {
    FOutlines = std::move(Outlines);
    FNames = std::move(Names);
    update();
}

QPointF TOverlayPlot::ToPixel(QPointF P) const {
    // The chord from -0.05 to 1.05 across the width; y at the same scale about the middle.
    const double Scale = width() / 1.1;
    // Y is subtracted because pixels count downwards. On a plot 660 wide and 300 high the scale is
    // 600 pixels to the chord, so (0, 0) lands at (30, 150) and (1, 0.1) at (630, 90).
    return {(P.x() + 0.05) * Scale, height() / 2.0 - P.y() * Scale};
}

void TOverlayPlot::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    Painter.drawLine(ToPixel({0, 0}), ToPixel({1, 0}));
    // The points are joined in their order and the path is not closed; an outline without points
    // draws nothing.
    for (size_t I = 0; I < FOutlines.size(); ++I) {
        QPainterPath Path;
        for (size_t K = 0; K < FOutlines[I].size(); ++K)
            K == 0 ? Path.moveTo(ToPixel(FOutlines[I][K])) : Path.lineTo(ToPixel(FOutlines[I][K]));
        Painter.setPen(QPen(Colour(I), 2));
        Painter.drawPath(Path);
    }
    // The legend, top left: a stroke of each colour and the section's name.
    const int Line = fontMetrics().height();
    for (qsizetype I = 0; I < FNames.size(); ++I) {
        const int Y = 4 + static_cast<int>(I) * Line;
        Painter.fillRect(6, Y + Line / 2 - 2, 24, 4, Colour(static_cast<size_t>(I)));
        Painter.setPen(Qt::black);
        // drawText takes the baseline, hence the ascent added to the top of the line.
        Painter.drawText(36, Y + fontMetrics().ascent(), FNames[I]);
    }
}

// Sections and Names must have the same length and order: headings are fetched by the section's
// index. Outlines and readouts are worked out once here, and the dialog keeps no reference to the
// sections.
TOverlayDialog::TOverlayDialog(const std::vector<TProf>& Sections, const QStringList& Names,
                               const shape::TReportScale& At, QWidget* Parent)
    : QDialog(Parent), FPlot(new TOverlayPlot(this)), FTable(new QTableView(this)),
      FLargest(new QLabel(this)) {
    setWindowTitle(Tr("Profile überlagert"));
    const library::TOverlay O = library::Overlay(Sections);
    std::vector<std::vector<QPointF>> Outlines;
    for (const auto& Outline : O.Outlines) {
        std::vector<QPointF> Points;
        Points.reserve(Outline.size());
        for (const shape::TVec& P : Outline) Points.emplace_back(P.X, P.Y);
        Outlines.push_back(std::move(Points));
    }
    FPlot->SetOutlines(std::move(Outlines), Names);
    FPlot->setMinimumSize(660, 300);
    // The readouts side by side: a column each, in the sections' colours.
    auto* Model = new QStandardItemModel(0, static_cast<int>(Sections.size()), this);
    std::vector<std::string> Keys;
    for (size_t I = 0; I < Sections.size(); ++I) {
        auto* Head = new QStandardItem(Names[static_cast<qsizetype>(I)]);
        Head->setForeground(TOverlayPlot::Colour(I));
        Model->setHorizontalHeaderItem(static_cast<int>(I), Head);
        const std::vector<std::string> Lines = shape::ReadoutLines(O.Readouts[I], At);
        for (size_t L = 0; L < Lines.size(); ++L) {
            // The model starts without rows and grows to the longest list of readouts, so a
            // section with fewer lines leaves its last cells empty.
            if (Model->rowCount() <= static_cast<int>(L)) Model->setRowCount(static_cast<int>(L) + 1);
            Model->setItem(static_cast<int>(L), static_cast<int>(I),
                           new QStandardItem(DisplayText(Lines[L])));
        }
    }
    FTable->setModel(Model);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->resizeColumnsToContents();
    std::vector<std::string> Named;
    for (const QString& N : Names) Named.push_back(PathBytes(N));
    FLargest->setText(DisplayText(library::LargestText(O, Named, At)));
    FLargest->setWordWrap(true);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FPlot, 2);
    Layout->addWidget(FLargest);
    Layout->addWidget(FTable, 1);
    auto* Close = new QPushButton(Tr("Schließen"), this);
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    Layout->addWidget(Close, 0, Qt::AlignRight);
}

QString TOverlayDialog::Largest() const {
    return FLargest->text();
}

// Builds the chain from model to filter to table and ties the fields to it; no library is open
// yet, so the status shows the prompt to open one.
TLibraryDialog::TLibraryDialog(QWidget* Parent)
    : QDialog(Parent), FModel(new TLibraryModel(this)), FFilter(new TLibraryFilter(this)),
      FTable(new QTableView(this)), FName(new QLineEdit(this)), FStatus(new QLabel(this)) {
    setWindowTitle(Tr("Profilbibliothek"));
    auto* Layout = new QVBoxLayout(this);
    auto* Choose = new QHBoxLayout;
    FFolderButton = new QPushButton(Tr("Ordner öffnen …"), this);
    FZipButton = new QPushButton(Tr("Zip-Archiv öffnen …"), this);
    Choose->addWidget(FFolderButton);
    Choose->addWidget(FZipButton);
    Choose->addWidget(FStatus, 1);
    Layout->addLayout(Choose);

    auto* Filters = new QGridLayout;
    FName->setObjectName(QStringLiteral("name"));
    Filters->addWidget(new QLabel(Tr("Name enthält"), this), 0, 0);
    Filters->addWidget(FName, 0, 1, 1, 4);
    // The order is the one ApplyFilters reads FRange in: lower bounds at 0 and 2, upper bounds at
    // 1 and 3. The object names are not translated, so a field can be found by name in any
    // language.
    const char* const Names[] = {"thickness_from", "thickness_to", "camber_from", "camber_to"};
    for (int I = 0; I < 4; ++I) {
        FRange[I] = new QLineEdit(this);
        FRange[I]->setObjectName(QString::fromLatin1(Names[I]));
        FRange[I]->setPlaceholderText(I % 2 == 0 ? Tr("von") : Tr("bis"));
    }
    Filters->addWidget(new QLabel(Tr("Dicke % von … bis"), this), 1, 0);
    Filters->addWidget(FRange[0], 1, 1);
    Filters->addWidget(FRange[1], 1, 2);
    Filters->addWidget(new QLabel(Tr("Wölbung % von … bis"), this), 2, 0);
    Filters->addWidget(FRange[2], 2, 1);
    Filters->addWidget(FRange[3], 2, 2);
    Layout->addLayout(Filters);

    FFilter->setSourceModel(FModel);
    // Sorting goes by the bare values that data() gives for UserRole, not by the text in the
    // cells.
    FFilter->setSortRole(Qt::UserRole);
    FTable->setModel(FFilter);
    FTable->setSortingEnabled(true);
    FTable->sortByColumn(-1, Qt::AscendingOrder); // in the library's order until a heading is clicked
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->horizontalHeader()->setStretchLastSection(true);
    FTable->setMinimumSize(900, 360);
    Layout->addWidget(FTable, 1);

    auto* Buttons = new QHBoxLayout;
    FOpen = new QPushButton(Tr("Profil öffnen"), this);
    FOverlay = new QPushButton(Tr("Überlagern (bis 8)"), this);
    auto* Close = new QPushButton(Tr("Schließen"), this);
    Buttons->addStretch(1);
    for (QPushButton* B : {FOpen, FOverlay, Close}) {
        // Return opens the row under the cursor; no button takes it from the table or the filters.
        B->setAutoDefault(false);
        B->setDefault(false);
        Buttons->addWidget(B);
    }
    // Push buttons in a dialog are auto-default unless told otherwise, so Return in a filter field
    // could press one of these two and open a file dialog.
    FFolderButton->setAutoDefault(false);
    FZipButton->setAutoDefault(false);
    Layout->addLayout(Buttons);

    connect(FName, &QLineEdit::textChanged, this, &TLibraryDialog::ApplyFilters);
    for (QLineEdit* Field : FRange)
        connect(Field, &QLineEdit::textChanged, this, &TLibraryDialog::ApplyFilters);
    // Return in a field opens the current row or, with none current, the first one shown, so a
    // section can be found and opened from the keyboard.
    for (QLineEdit* Field : {FName, FRange[0], FRange[1], FRange[2], FRange[3]})
        connect(Field, &QLineEdit::returnPressed, this,
                [this] { RunGuarded(this, [this] { OpenCurrent(); }); });
    connect(FTable, &QTableView::activated, this, [this] { RunGuarded(this, [this] { OpenCurrent(); }); });
    connect(FOpen, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { OpenCurrent(); }); });
    connect(FOverlay, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ShowOverlay(); }); });
    connect(Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(FFolderButton, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { ChooseLibrary(true); }); });
    connect(FZipButton, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { ChooseLibrary(false); }); });
    // Listening to the filter catches batches as they reach the table. Rows taken out by a changed
    // filter give none of these signals, so ApplyFilters refreshes the status itself.
    connect(FFilter, &QAbstractItemModel::rowsInserted, this, &TLibraryDialog::ShowStatus);
    connect(FFilter, &QAbstractItemModel::modelReset, this, &TLibraryDialog::ShowStatus);
    connect(FFilter, &QAbstractItemModel::layoutChanged, this, &TLibraryDialog::ShowStatus);
    ShowStatus();
}

TLibraryDialog::~TLibraryDialog() {
    // The worker's function holds this dialog's pointer, so it must have ended before the members
    // go. Calls it has already posted are dropped by Qt along with their receiver.
    StopWorker();
}

// The flag comes before the wait, else the wait would last for the whole library; as it is, it
// lasts at most for the file in hand. With no worker started yet it returns at once.
void TLibraryDialog::StopWorker() {
    if (FShared) FShared->Stop = true;
    FWorker.waitForFinished();
}

// Can turn false while the last batches still wait in the event queue; Finished is what tells that
// the rows are in.
bool TLibraryDialog::Reading() const {
    return FWorker.isRunning();
}

void TLibraryDialog::ChooseLibrary(bool Folder) {
    QFileDialog Dialog(this);
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (Folder) {
        Dialog.setFileMode(QFileDialog::Directory);
        Dialog.setOption(QFileDialog::ShowDirsOnly);
        Dialog.setWindowTitle(Tr("Ordner mit Profilen öffnen"));
    } else {
        Dialog.setFileMode(QFileDialog::ExistingFile);
        Dialog.setNameFilter(Tr("Zip-Archive (*.zip *.ZIP)"));
        Dialog.setWindowTitle(Tr("Zip-Archiv mit Profilen öffnen"));
    }
    // Cancelling leaves the library already open as it was.
    if (!ExecFileDialog(Dialog) || Dialog.selectedFiles().isEmpty()) return;
    OpenLibrary(Dialog.selectedFiles().first());
}

void TLibraryDialog::OpenLibrary(const QString& Path) {
    // The old worker must have ended before its library is let go. Batches it has posted may still
    // be queued; they find FShared changed and are thrown away.
    StopWorker();
    FModel->Clear();
    FShared.reset();
    FPath = Path;
    FTotal = 0;
    ShowStatus();
    // Becomes FShared only after Open and Count have returned, so an exception from either leaves
    // an empty table and no half-opened library.
    auto Shared = std::make_shared<TShared>();
    Shared->Source = library::Open(PathBytes(Path));
    // A directory whose name ends like an archive's still counts as a folder; PathOf builds paths
    // for folders only.
    FFolder = !library::IsZipName(PathBytes(Path)) || QFileInfo(Path).isDir();
    FTotal = Shared->Source->Count();
    FShared = Shared;
    ShowStatus();
    // The files read in batches, each handed to the table as it is done.
    FWorker = QtConcurrent::run([this, Shared] {
        const size_t Count = Shared->Source->Count();
        std::vector<library::TEntry> Batch;
        // A stop leaves the files gathered since the last batch unposted. That loses nothing,
        // since the worker is stopped only when the library is replaced or the dialog goes.
        for (size_t I = 0; I < Count && !Shared->Stop; ++I) {
            library::TFile File;
            {
                // The lock covers the reading alone. Working out the entry happens outside it, so
                // a row opened meanwhile waits for one file's bytes at most.
                const std::lock_guard Hold(Shared->Lock);
                File = Shared->Source->Read(I);
            }
            Batch.push_back(library::ReadEntry(File, library::ReadAsFor(File.Name)));
            // The second condition sends off the remainder: 150 files go out as 64, 64 and 22.
            if (Batch.size() == 64 || I + 1 == Count) {
                QMetaObject::invokeMethod(
                    this,
                    [this, Shared, Done = std::move(Batch)]() mutable {
                        // Runs in the dialog's thread, the one that changes FShared, so the
                        // comparison needs no lock.
                        if (Shared == FShared) FModel->Append(std::move(Done));
                    },
                    Qt::QueuedConnection);
                // Gives the moved-from vector a known empty state before it is filled again.
                Batch = {};
            }
        }
        // Posted after the last batch to the same receiver, so it runs once the rows are in. The
        // status is refreshed here because a batch the filter hides completely inserts no rows
        // there and leaves the count behind.
        QMetaObject::invokeMethod(
            this,
            [this, Shared] {
                if (Shared != FShared) return;
                ShowStatus();
                emit Finished();
            },
            Qt::QueuedConnection);
    });
}

void TLibraryDialog::ShowStatus() {
    if (FPath.isEmpty()) {
        FStatus->setText(Tr("Einen Ordner oder ein Zip-Archiv mit Profildateien öffnen"));
        return;
    }
    const int Listed = FModel->rowCount(), Shown = FFilter->rowCount();
    int Read = 0;
    // Read is a flag that adds one for each file that gave a section: 150 files with 3 unreadable
    // count 147.
    for (int I = 0; I < Listed; ++I) Read += FModel->Entry(I).Read;
    // Fewer rows than files means the worker's batches are still coming in, so progress is shown
    // in place of the totals.
    QString Text = static_cast<size_t>(Listed) < FTotal
                       ? Tr("%1 von %2 Dateien gelesen …").arg(Listed).arg(FTotal)
                       : Tr("%1 Dateien, %2 Profile; %3 gezeigt").arg(Listed).arg(Read).arg(Shown);
    if (FShared)
        for (const std::string& Note : FShared->Source->Notes())
            Text += QStringLiteral("\n") + Tr("Hinweis: %1").arg(DisplayText(Note));
    FStatus->setText(Text);
}

void TLibraryDialog::ApplyFilters() {
    const double T0 = Bound(FRange[0], -INFINITY), T1 = Bound(FRange[1], INFINITY);
    const double C0 = Bound(FRange[2], -INFINITY), C1 = Bound(FRange[3], INFINITY);
    FFilter->SetFilters(FName->text().trimmed(), T0, T1, C0, C1);
    ShowStatus();
}

// Row is a row of the table as sorted and filtered; mapped back, it is the file's number in the
// source. A library must be open and the row must exist. May wait for the worker to finish reading
// a file.
library::TFile TLibraryDialog::FileOf(int Row) const {
    const int Source = FFilter->mapToSource(FFilter->index(Row, 0)).row();
    const std::lock_guard Hold(FShared->Lock);
    return FShared->Source->Read(static_cast<size_t>(Source));
}

// Empty for an archive, whose files have no path of their own on disk; their bytes come from
// FileOf.
QString TLibraryDialog::PathOf(int Row) const {
    if (!FFolder) return {};
    const int Source = FFilter->mapToSource(FFilter->index(Row, 0)).row();
    return QDir(FPath).filePath(DisplayText(FModel->Entry(Source).File));
}

void TLibraryDialog::OpenCurrent() {
    if (FFilter->rowCount() == 0) return;
    QModelIndex Current = FTable->currentIndex();
    // With no row current the first one shown is taken, so typing a name and pressing Return opens
    // the top match.
    if (!Current.isValid()) Current = FFilter->index(0, 0);
    // Carries the table's row, the number that FileOf and PathOf expect.
    emit Open(Current.row());
}

void TLibraryDialog::ShowOverlay() {
    QList<int> Rows;
    for (const QModelIndex& Index : FTable->selectionModel()->selectedRows()) Rows << Index.row();
    // The selection need not come in table order; sorted, the colours, the legend and the columns
    // follow the table from top to bottom.
    std::sort(Rows.begin(), Rows.end());
    if (Rows.isEmpty()) return;
    // Checked before a file is read, so a selection that is too large costs nothing.
    if (Rows.size() > static_cast<qsizetype>(library::MaxOverlay))
        throw EProfileError(i18n::Say("höchstens {} Profile lassen sich überlagern", library::MaxOverlay));
    std::vector<TProf> Sections;
    QStringList Names;
    // The event loop does not run within these steps, so no batch can shift the rows while they
    // are being read, even with the worker still busy.
    for (const int Row : Rows) {
        TProf Section;
        const library::TFile File = FileOf(Row);
        try {
            library::LoadEntry(Section, File, library::ReadAsFor(File.Name));
        } catch (const EProfileError& Error) {
            // One section that cannot be loaded ends the whole overlay; the error is worded anew
            // with the file's name to show which of the selected ones it was.
            throw EProfileError(LoadErrorText(File.Name, Error));
        }
        Sections.push_back(std::move(Section));
        const int Source = FFilter->mapToSource(FFilter->index(Row, 0)).row();
        // Sections are labelled by file, not by the name inside it, and in step with Sections, as
        // TOverlayDialog requires.
        Names << DisplayText(FModel->Entry(Source).File);
    }
    TOverlayDialog Dialog(Sections, Names, At, this);
    Platform().ExecModal(Dialog);
}
