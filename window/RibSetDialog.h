// "Rippensatz …": a wing half's ribs from a root and a tip section and a few numbers, as the rib-set file
// has them. The fields on the left; on the right the half wing from above (leading and trailing edge, a
// line per rib at its station) and the rib chosen, with its cut line where sheeting or notches are asked;
// both follow every change. "Öffnen …" and "Speichern …" read and write the rib-set file, "Exportieren …"
// writes the whole set as one drawing (SVG, DXF R2000, PDF template), "Je Rippe exportieren …" one file
// per rib into a folder, in any format; "Platten exportieren …" the ribs nested on the sheets of wood of the
// "Platten" group (the set's [sheet] table), pictured under the ribs, as velmora-convert --nest -o writes
// them.
#pragma once

#include "PanelTable.h"
#include "RibPictures.h"
#include "cut.h"
#include "entries.h"
#include "outputs.h"
#include "ribset.h"
#include "setfields.h"

#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

class TRibSetDialog : public QDialog {
    Q_OBJECT

public:
    // RootPath: the file of the section shown in the window, the root to begin with (may be empty).
    explicit TRibSetDialog(const QString& RootPath, QWidget* Parent = nullptr);
    ~TRibSetDialog() override;

    // Runs one of the dialog's commands; an error it raises is shown in the dialog's message line, where
    // the field or the set file's line it names is read beside the entries.
    void Guarded(const std::function<void()>& Command);
    // A line above the pictures (hidden where empty).
    void SetNote(const QString& Note);
    QLabel* Note() const { return FNote; }
    // Under the half wing: the wing's numbers, its balance point and materials, as the converter's --info.
    QLabel* Numbers() const { return FNumbers; }
    // Whether the entries differ from the set as opened, saved or first shown.
    bool SetChanged() const;
    // Whether the set has a file of its own (opened or saved).
    bool HasFile() const { return !FSetPath.isEmpty(); }

    // A field of text by its entry's name (the set file's key, prefixed with its table's name in le_stock,
    // [holes] and [tabs]: "half_span", "holes_web", "kerf"; the sections' "root" and "tip"); a choice and a
    // count the same way ("unit", "axes"; "ribs", "points"). The rows of the keys make them (setfields.h).
    QLineEdit* Field(const QString& Key) const { return FFields.value(Key); }
    QComboBox* Choice(const QString& Key) const { return FChoices.value(Key); }
    QSpinBox* Count(const QString& Key) const { return FCounts.value(Key); }
    QComboBox* Unit() const { return FUnit; }
    QSpinBox* RibCount() const { return FCount; }
    QSpinBox* Points() const { return FPoints; }
    // The notches, a row each: place, measured from ("% der Tiefe" or "von der Nase"), width, depth, side.
    QTableWidget* Notches() const { return FNotches; }
    void AddNotch();
    // The panels of a wing, a row each; with a row, the set's planform is its panels and the fields of a
    // single trapezoid (half span, ribs, stations, tip section and chord, chords, washout, sweep) are off.
    TPanelTable* Panels() const { return FPanels; }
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
    // Whether ribs for the entries as they stand are being made on a worker.
    bool Making() const { return FJob != nullptr; }
    // Makes the ribs from the fields and shows them, or what is wrong, before it returns (a set that takes
    // a while with a progress dialog that can cancel it); the exports and "Öffnen …" call it.
    void Update();
    // Whether ribs are being made for the latest change. Shortly after every change the fields make the
    // ribs anew: a set that takes a while on a worker thread, while the fields keep the keyboard and what is
    // typed; a change meanwhile stops it and starts again once typing pauses. Recomputed follows.
    bool Recomputing() const { return FJob != nullptr; }
    struct TJob; // a making of the ribs
    // The set the fields describe, checked as a rib-set file is; an error names the field (a section typed
    // by name while no folder is known too).
    ribs::TRibSet FieldSet() const;
    void ShowSet(const ribs::TRibSet& Set);

    void OpenSet();
    void SaveSet();
    void ExportWhole();
    void ExportEach();
    void ExportGCode();
    // "Bauplan exportieren …": the wing's 1:1 plan as SVG, DXF R2000 or PDF (on the paper chosen).
    void ExportPlan();
    QFileDialog& PlanDialog() { return FPlanDialog; }
    // The core's cut as the fields make it (none without a [hotwire] table or while they hold a mistake); of
    // a wing of panels, the core of the panel of the rib shown.
    const std::optional<hotwire::TCut>& Cut() const { return FCut; }
    // Every core: one, or one per panel.
    const std::vector<hotwire::TCut>& Cuts() const { return FCuts; }
    QGroupBox* HotwireBox() const { return FHotwire; }
    QGroupBox* HolesBox() const { return FHoles; }
    QGroupBox* TabsBox() const { return FTabs; }
    QComboBox* LeShape() const { return FLeShape; }
    QComboBox* HoleShape() const { return FHoleShape; }
    QComboBox* FeedMode() const { return FFeedMode; }
    QComboBox* Axes() const { return FAxes; }
    THotwireView* HotwirePicture() const { return FHotwireView; }
    QFileDialog& GCodeDialog() { return FGCodeDialog; }
    // The sheets of wood: the group (ticked, the set has a [sheet] table), its grain and copies, the
    // picture of the ribs nested on them and the line under it (the sheets' count and each one's cover, or
    // why the ribs cannot be nested); the nesting of the ribs made last (none without the table).
    QGroupBox* SheetBox() const { return FSheetBox; }
    QGroupBox* BalanceBox() const { return FBalanceBox; }
    QGroupBox* MaterialsBox() const { return FMaterialsBox; }
    QComboBox* Grain() const { return FGrain; }
    QSpinBox* Copies() const { return FCopies; }
    TSheetsView* SheetsPicture() const { return FSheetsView; }
    QLabel* SheetsText() const { return FSheetsText; }
    const std::optional<nest::TNestedSet>& Nested() const { return FNested; }
    // "Platten exportieren …": all sheets in one drawing (SVG, DXF R2000 or PDF on the paper chosen).
    void ExportSheets();
    QFileDialog& SheetsDialog() { return FSheetsDialog; }

signals:
    // The ribs the fields make now are shown, or what is wrong with them (after Update, and after the
    // recompute that follows a change).
    void Recomputed();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // The form's parts, top to bottom (the order they take the keyboard in): the sections and the unit, the
    // planform, the details in their groups, the notches, the panels, the foam core, the export's choices.
    void AddFields(QFormLayout* Form, const QString& RootPath);
    void AddRowField(QFormLayout* Form, const ribs::TSetField& Field);
    void AddNotchTable(QFormLayout* Form);
    void AddPanelTable(QFormLayout* Form);
    void AddExportChoices(QFormLayout* Form);
    QVBoxLayout* PicturesColumn();
    QDialogButtonBox* CommandButtons();
    void SetUpFileDialogs();
    QLineEdit* AddField(QFormLayout* Form, const QString& Key, const QString& Label, const char* Unit);
    // The set FieldSet gives, with its sections' files there; an error names the entry and the file.
    ribs::TRibSet FoundSet() const;
    // Visit(label, path as typed) for every section the entries name: root, tip, each panel's tip.
    template <typename TVisit>
    static void Sections(const std::string& Root, const std::string& Tip,
                         const std::vector<ribs::TPanelEntries>& Panels, const TVisit& Visit);
    // A section's file chosen in the section dialog, empty where the builder cancels.
    QString ChooseSection();
    void Changed();
    // The recompute after a change; Finished takes a worker's result back on the interface thread.
    void Recompute();
    void Finished(const std::shared_ptr<TJob>& Job);
    // Shows what Job made, or its error (the pictures then keep the ribs made last, the part at fault
    // marked).
    void ShowMade(TJob& Job);
    // Shows the sheets Job nested its ribs on, or why it could not.
    void ShowSheets(TJob& Job);
    // Stops the recompute under way, whose ribs are no longer wanted.
    void Abandon();
    // The message line in red.
    void ShowError(const QString& Text);
    // Shows rib Number (from 1) in red on the half wing and alone below it, with its station and chord.
    void ShowRib(int Number);
    TUnit FieldUnit() const;
    // The folder a section typed by name (a relative path) is looked up in: the set file's, else the one
    // the root section was last given in with its folder; empty where there is neither.
    std::string Folder() const;
    // Every entry that makes the set, as shown (the export's paper and format are not the set's).
    QStringList Entries() const;
    void KeepEntries() { FKept = Entries(); }
    // A drawing of the set asked for in Dialog (its filters SVG, DXF R2000 and PDF, in this order): its
    // format and the name it is written under; none where the builder cancels or keeps the file there.
    struct TDrawingFile {
        TFormat Format;
        std::string Path;
    };
    std::optional<TDrawingFile> ChooseDrawing(QFileDialog& Dialog);
    // Writes the whole set or the plan (What) to the drawing chosen in Dialog, titled after the set by Named,
    // on a worker behind a progress dialog of Title and Label; says what was written, or that it was
    // cancelled.
    void ExportDrawing(hotwire::TSetOutput What, QFileDialog& Dialog, const char* Named, const QString& Title,
                       const QString& Label);
    // The title of a drawing of the set: Prefix and the set file's name (the root's while it has none).
    std::string DrawingTitle(const char* Form) const;
    // The fields of a single trapezoid on where the set has no panels, off where it has.
    void EnablePlanformFields();

    QHash<QString, QLineEdit*> FFields;   // the fields of text, by their entries' names
    QHash<QString, QComboBox*> FChoices;  // the choices
    QHash<QString, QSpinBox*> FCounts;    // the counts
    QHash<QString, QToolButton*> FChoose; // a section's "…"
    QHash<QString, QGroupBox*> FGroups;   // the groups that are tables of the set, by the tables' names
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
    QLabel* FNumbers;
    QGroupBox* FHotwire;
    QGroupBox *FHoles, *FTabs;
    QComboBox *FLeShape, *FHoleShape;
    QComboBox *FFeedMode, *FAxes;
    THotwireView* FHotwireView;
    QGroupBox* FSheetBox;
    QComboBox* FGrain;
    QSpinBox* FCopies;
    TSheetsView* FSheetsView;
    QLabel* FSheetsText;
    std::optional<nest::TNestedSet> FNested;
    std::optional<hotwire::TCut> FCut;
    std::vector<hotwire::TCut> FCuts;
    TPanelTable* FPanels;
    ribs::TRibSet FSet; // the set the fields made last
    QStringList FKept;  // the entries as opened, saved or first shown
    QComboBox* FPaper;
    QComboBox* FEachFormat;
    QTimer* FUpdate;
    QFileDialog FSetDialog, FExportDialog, FFolderDialog, FSectionDialog, FGCodeDialog, FPlanDialog,
        FSheetsDialog;
    QString FSetPath; // the set file opened or saved last
    // The [balance] and [materials] of the set shown, which have no fields: carried along unchanged.
    QGroupBox* FBalanceBox;
    QGroupBox* FMaterialsBox;
    QComboBox* FRibWood;
    QComboBox* FSparWood;
    std::string FRootFolder; // the folder of the root section as last given with one
    std::vector<ribs::TRib> FRibs;
    std::vector<ribs::TRib> FDrawn;         // while the fields hold a mistake, the ribs made last, drawn on
    int FFaultyRib = -1, FFaultyPanel = -1; // the rib (from 0) or panel in error, marked on the pictures
    std::shared_ptr<TJob> FJob;             // the recompute for the latest change
    std::vector<std::pair<std::shared_ptr<TJob>, std::thread>> FWorkers;
};
