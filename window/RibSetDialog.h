// "Rippensatz …": a wing half's ribs from a root and a tip section and a few numbers, as the rib-set file
// has them. The fields on the left; on the right the half wing from above (leading and trailing edge, a
// line per rib at its station) and the rib chosen, with its cut line where sheeting or notches are asked;
// both follow every change. "Öffnen …" and "Speichern …" read and write the rib-set file, "Exportieren …"
// writes the whole set as one drawing (SVG, DXF R2000, PDF template), "Je Rippe exportieren …" one file
// per rib into a folder, in any format.
#pragma once

#include "cut.h"
#include "ribset.h"

#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTimer;

// A picture of the dialog: white, growing with the dialog from its smallest size.
class TPicture : public QWidget {
public:
    TPicture(QSize Smallest, QWidget* Parent);
};

// The half wing from above: the root at the left, the leading edge at the top, a line per rib from its
// nose to its trailing edge at its station, the one chosen in red; one scale on both axes. A click picks
// the rib nearest to it.
class TPlanformView : public TPicture {
    Q_OBJECT

public:
    explicit TPlanformView(QWidget* Parent = nullptr);
    void SetRibs(const std::vector<ribs::TRib>* Ribs, int Selected);
    // Where the point at Station along the span and X along the chord (the set's unit) is drawn.
    QPointF ToPixel(double Station, double X) const;
    // The rib's nose and trailing edge along the chord, as drawn.
    static std::pair<double, double> NoseAndTail(const ribs::TRib& Rib);

signals:
    void Picked(int Index);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    const std::vector<ribs::TRib>* FRibs = nullptr;
    int FSelected = 0;
};

// One rib true to its shape: its outline in grey and the line to cut in black, one scale on both axes.
class TRibView : public TPicture {
    Q_OBJECT

public:
    explicit TRibView(QWidget* Parent = nullptr);
    void SetRib(const ribs::TRib* Rib);
    QPointF ToPixel(double X, double Y) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const ribs::TRib* FRib = nullptr;
};

// The foam core from above and at its faces: above, the block between the two towers (the carriage planes
// at the sides) with the wire at the nose and the trailing edge; below, the paths of the wire at the root
// face (red) and the tip face (blue) and the carriages' paths at the towers (grey), one scale on both axes.
class THotwireView : public TPicture {
public:
    explicit THotwireView(QWidget* Parent = nullptr);
    void SetCut(const hotwire::TCut* Cut);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const hotwire::TCut* FCut = nullptr;
};

class TRibSetDialog : public QDialog {
    Q_OBJECT

public:
    // RootPath: the file of the section shown in the window, the root to begin with (may be empty).
    explicit TRibSetDialog(const QString& RootPath, QWidget* Parent = nullptr);

    // Runs one of the dialog's commands; an error it raises is shown in the dialog's message line, where
    // the field or the set file's line it names is read beside the entries.
    void Guarded(const std::function<void()>& Command);
    // A line above the pictures (hidden where empty).
    void SetNote(const QString& Note);
    QLabel* Note() const { return FNote; }
    // Whether the entries differ from the set as opened, saved or first shown.
    bool SetChanged() const;
    // Whether the set has a file of its own (opened or saved).
    bool HasFile() const { return !FSetPath.isEmpty(); }

    // A field by the key the rib-set file gives its value: "root", "tip", "half_span", "stations",
    // "root_chord", "tip_chord", "chords", "washout", "pivot", "sweep", "sheeting_top", "sheeting_bottom".
    QLineEdit* Field(const QString& Key) const { return FFields.value(Key); }
    QComboBox* Unit() const { return FUnit; }
    QSpinBox* RibCount() const { return FCount; }
    QSpinBox* Points() const { return FPoints; }
    // The notches, a row each: place, measured from ("% der Tiefe" or "von der Nase"), width, depth, side.
    QTableWidget* Notches() const { return FNotches; }
    void AddNotch();
    QSpinBox* Shown() const { return FShown; } // the rib on the right, from 1
    TPlanformView* Planform() const { return FPlanform; }
    TRibView* RibPicture() const { return FRibView; }
    // What went wrong with the numbers, or what was written last.
    QLabel* Message() const { return FMessage; }
    QComboBox* Paper() const { return FPaper; }
    QComboBox* EachFormat() const { return FEachFormat; }
    QFileDialog& SetFileDialog() { return FSetDialog; }
    QFileDialog& ExportFileDialog() { return FExportDialog; }
    QFileDialog& FolderDialog() { return FFolderDialog; }
    QFileDialog& SectionDialog() { return FSectionDialog; }

    // The ribs as the fields make them now (none while the fields hold a mistake).
    const std::vector<ribs::TRib>& Ribs() const { return FRibs; }
    // Makes the ribs from the fields and shows them, or what is wrong; the fields call it shortly after
    // every change.
    void Update();
    // The set the fields describe, checked as a rib-set file is; an error names the field.
    ribs::TRibSet FieldSet() const;
    void ShowSet(const ribs::TRibSet& Set);

    void OpenSet();
    void SaveSet();
    void ExportWhole();
    void ExportEach();
    void ExportGCode();
    // The core's cut as the fields make it (none without a [hotwire] table or while they hold a mistake).
    const std::optional<hotwire::TCut>& Cut() const { return FCut; }
    QGroupBox* HotwireBox() const { return FHotwire; }
    QComboBox* FeedMode() const { return FFeedMode; }
    QComboBox* Axes() const { return FAxes; }
    THotwireView* HotwirePicture() const { return FHotwireView; }
    QFileDialog& GCodeDialog() { return FGCodeDialog; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QLineEdit* AddField(QFormLayout* Form, const QString& Key, const QString& Label, const QString& Unit);
    void ChooseSection(QLineEdit* Field);
    void Changed();
    // The message line in red.
    void ShowError(const QString& Text);
    // Shows rib Number (from 1) in red on the half wing and alone below it, with its station and chord.
    void ShowRib(int Number);
    TUnit FieldUnit() const;
    // The folder relative section paths start from: the set file's, else the root's.
    std::string Folder() const;
    // Every entry that makes the set, as shown (the export's paper and format are not the set's).
    QStringList Entries() const;
    void KeepEntries() { FKept = Entries(); }

    QHash<QString, QLineEdit*> FFields;
    QComboBox* FUnit;
    QSpinBox* FCount;
    QSpinBox* FPoints;
    QTableWidget* FNotches;
    QSpinBox* FShown;
    TPlanformView* FPlanform;
    TRibView* FRibView;
    QLabel* FRibText;
    QLabel* FMessage;
    QLabel* FNote;
    QGroupBox* FHotwire;
    QComboBox *FFeedMode, *FAxes;
    THotwireView* FHotwireView;
    std::optional<hotwire::TCut> FCut;
    ribs::TRibSet FSet; // the set the fields made last
    QStringList FKept;  // the entries as opened, saved or first shown
    QComboBox* FPaper;
    QComboBox* FEachFormat;
    QTimer* FUpdate;
    QFileDialog FSetDialog, FExportDialog, FFolderDialog, FSectionDialog, FGCodeDialog;
    QString FSetPath; // the set file opened or saved last
    std::vector<ribs::TRib> FRibs;
};
