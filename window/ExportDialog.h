// The options of the workshop formats (DXF R2000, SVG, PDF template, CSV list), in the manner of the DXF
// parameter dialog: the chord, where the nose lies, the unit, and the DXF entity or the PDF's paper where
// the format has them. The chord, the nose's place and the unit are one memory for all of them, for the
// run; unlike the DXF dialog they can be cancelled. The
// PDF template's dialog shows how many pages of which paper the entries give, before anything is written.
#pragma once

#include "format.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The chord, nose and unit the workshop dialogs last accepted in this run (their first values before).
const TDrawingOptions& WorkshopEntries();

class TExportDialog : public QDialog {
    Q_OBJECT

public:
    // For Format; DxfR2000 asks for the entity (LWPOLYLINE or SPLINE), Pdf for the paper.
    TExportDialog(TFormat Format, QWidget* Parent = nullptr);

    // The entries as the dialog last accepted them.
    const TDrawingOptions& Options() const { return FOptions; }

    QLineEdit* Chord() const { return FChord; }
    QLineEdit* Offset(int Axis) const { return FOffset[Axis]; } // nullptr for z where the format is flat
    QLabel* ChordLabel() const { return FChordLabel; }
    QComboBox* Unit() const { return FUnit; }
    QComboBox* Choice() const { return FChoice; } // entity or paper; nullptr for SVG and CSV
    QDialogButtonBox* Buttons() const { return FButtons; }

    // The section the dialog is asked for: the PDF template's page count is its.
    void SetProfile(const TProf* Profile);
    QLabel* Pages() const { return FPages; } // the PDF template's page count; nullptr for the others

    // Converts the entries; a field that holds no finite number keeps the dialog open with a message.
    void accept() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TFormat FFormat;
    TDrawingOptions FOptions;
    QLineEdit* FChord;
    QLineEdit* FOffset[3] = {nullptr, nullptr, nullptr};
    QLabel* FChordLabel;
    QComboBox* FUnit;
    QComboBox* FChoice = nullptr;
    QDialogButtonBox* FButtons;
    QLabel* FPages = nullptr;
    const TProf* FProfile = nullptr;
    void ShowPages();
    void ShowUnit();
};
