// "Profilbibliothek …": a folder or a zip archive of section files as a table of every file (name, file,
// thickness and camber with their places, nose radius, trailing edge, points, how it was read), sorted by
// any column, filtered by ranges of thickness and camber and by text in the name. Return or a double click
// opens a section as "Profil importieren" opens it; "Überlagern" draws up to eight picked ones over each
// other. The files are read on a worker: the table fills as it goes and the dialog answers meanwhile;
// Finished is signalled once every file is listed.
#pragma once

#include "library.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QFuture>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TLibraryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn {
        Name,
        File,
        Thickness,
        ThicknessAt,
        Camber,
        CamberAt,
        NoseRadius,
        TrailingEdge,
        Points,
        Reading,
        Columns
    };
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    // DisplayRole: the text shown; Qt::UserRole: what the column sorts by (a number, or the text).
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    void Clear();
    void Append(std::vector<library::TEntry> Entries);
    const library::TEntry& Entry(int Row) const { return FEntries[static_cast<size_t>(Row)]; }

private:
    std::vector<library::TEntry> FEntries;
};

// The filters: text in the name or the file's name, and ranges of thickness and camber in % of the chord
// (an empty bound is open). A file not read passes only where no range is set.
class TLibraryFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetFilters(const QString& Text, double ThicknessFrom, double ThicknessTo, double CamberFrom,
                    double CamberTo);

protected:
    bool filterAcceptsRow(int Row, const QModelIndex& Parent) const override;

private:
    QString FText;
    double FThickness[2] = {-INFINITY, INFINITY}, FCamber[2] = {-INFINITY, INFINITY};
};

// The overlay's drawing: each outline in its own colour at one scale (the chord frame of each), a legend
// naming them.
class TOverlayPlot : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    void SetOutlines(std::vector<std::vector<QPointF>> Outlines, QStringList Names);
    static QColor Colour(size_t I);
    // Where a point of the chord frame is drawn.
    QPointF ToPixel(QPointF Point) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::vector<std::vector<QPointF>> FOutlines;
    QStringList FNames;
};

// The overlay of a few sections: the drawing, their readouts side by side and the largest distance
// between the outlines at the workshop chord.
class TOverlayDialog : public QDialog {
    Q_OBJECT

public:
    TOverlayDialog(const std::vector<TProf>& Sections, const QStringList& Names,
                   const shape::TReportScale& At, QWidget* Parent = nullptr);
    TOverlayPlot* Plot() const { return FPlot; }
    QTableView* Readouts() const { return FTable; }
    QString Largest() const;

private:
    TOverlayPlot* FPlot;
    QTableView* FTable;
    QLabel* FLargest;
};

class TLibraryDialog : public QDialog {
    Q_OBJECT

public:
    explicit TLibraryDialog(QWidget* Parent = nullptr);
    ~TLibraryDialog() override;

    // Lists the folder or the zip archive Path, on the worker; an error opening it is raised here.
    void OpenLibrary(const QString& Path);
    bool Reading() const;
    QString LibraryPath() const { return FPath; }

    QTableView* Table() const { return FTable; }
    TLibraryModel* Model() const { return FModel; }
    TLibraryFilter* Filter() const { return FFilter; }
    QLineEdit* NameField() const { return FName; }
    QLineEdit* ThicknessFrom() const { return FRange[0]; }
    QLineEdit* ThicknessTo() const { return FRange[1]; }
    QLineEdit* CamberFrom() const { return FRange[2]; }
    QLineEdit* CamberTo() const { return FRange[3]; }
    QPushButton* OverlayButton() const { return FOverlay; }
    QLabel* Status() const { return FStatus; }
    // The bytes of the file shown in row Row of the table (as sorted and filtered).
    library::TFile FileOf(int Row) const;
    // The folder's own path of the file in row Row, or empty for a file inside an archive.
    QString PathOf(int Row) const;

    // Shows the overlay of the rows picked (up to eight); refuses more.
    void ShowOverlay();
    // The scale the overlay states lengths at (the workshop chord).
    shape::TReportScale At;

signals:
    // The user opened the file of a row.
    void Open(int Row);
    // Every file of the library is listed.
    void Finished();

private:
    struct TShared;
    std::shared_ptr<TShared> FShared;
    QFuture<void> FWorker;
    QString FPath;
    bool FFolder = false;
    TLibraryModel* FModel;
    TLibraryFilter* FFilter;
    QTableView* FTable;
    QLineEdit* FName;
    QLineEdit* FRange[4];
    QLabel* FStatus;
    QPushButton* FFolderButton;
    QPushButton* FZipButton;
    QPushButton* FOpen;
    QPushButton* FOverlay;
    size_t FTotal = 0;
    void StopWorker();
    void ApplyFilters();
    void OpenCurrent();
    void ShowStatus();
    void ChooseLibrary(bool Folder);
};
