/*
 * Edits the one section the window shows and keeps every edit reversible. A menu entry runs its
 * method through RunGuarded: Normalise and Flip compute their result at once, while the others
 * open a dialog whose OK computes it from the text typed. Both ways end in Apply, which pushes a
 * command holding the section before and after. The push is what writes the section, so no edit
 * method assigns to it itself. The stack's index then says which edits count, and its signals are
 * passed on as Changed and CleanChanged.
 */
#include "EditCommands.h"

#include "Language.h"

#include "EditDialog.h"
#include "ExportDialog.h"
#include "Platform.h"
#include "drawing.h"
#include "forms.h"
#include "numbers.h"
#include "readouts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QUndoStack>

#include <cstring>

namespace {

// One shape edit on the undo stack: the section before it and after it, and what it did.
class TEditCommand : public QUndoCommand {
public:
    TEditCommand(TProf& ASection, const QString& Name, TProf ABefore, shape::TEdited Edited)
        : QUndoCommand(Name), Section(ASection), Before(std::move(ABefore)), After(std::move(Edited.Section)),
          Report(DisplayText(Edited.Report)) {}
    // QUndoStack::push calls redo() itself, so this also carries out the edit the first time.
    // Copying the stored result instead of computing it again gives the same section on every
    // redo.
    void redo() override { Section = After; }
    void undo() override { Section = Before; }

    // A reference to the live section, which therefore has to outlive the stack.
    TProf& Section;
    const TProf Before, After;
    const QString Report;
};

// The scale the edits' reports and fields state lengths at: the workshop outputs' chord and unit.
shape::TReportScale ReportScale() {
    // Read afresh on every call, so a chord accepted in a workshop dialog holds for the next edit;
    // until then the chord is 200.
    const TDrawingOptions& At = WorkshopEntries();
    return {At.Scale, At.Unit};
}

QString UnitText() {
    return WorkshopEntries().Unit == TUnit::Inch ? QStringLiteral("in") : QStringLiteral("mm");
}

} // namespace

TEditCommands::TEditCommands(TProf& Section, QWidget* Window)
    : QObject(Window), FSection(Section), FWindow(Window), FStack(new QUndoStack(this)),
      FMenu(new QMenu(Tr("&Bearbeiten"), Window)) {
    // Qt puts the command's name after this prefix and enables the action only while there is
    // something to undo.
    QAction* Undo = FStack->createUndoAction(FWindow, Tr("Rückgängig"));
    Undo->setShortcuts(StandardKeys(QKeySequence::Undo, "Ctrl+Z"));
    QAction* Redo = FStack->createRedoAction(FWindow, Tr("Wiederholen"));
    Redo->setShortcuts(StandardKeys(QKeySequence::Redo, "Ctrl+Shift+Z"));
    FMenu->addAction(Undo);
    FMenu->addAction(Redo);
    FMenu->addSeparator();
    const std::pair<const char*, void (TEditCommands::*)()> Commands[] = {
        {i18n::N_("Normalisieren"), &TEditCommands::Normalise},
        {i18n::N_("Hinterkante …"), &TEditCommands::TrailingEdge},
        {i18n::N_("Neu verteilen …"), &TEditCommands::Repanel},
        {i18n::N_("Dicke …"), &TEditCommands::Thickness},
        {i18n::N_("Drehen …"), &TEditCommands::Rotate},
        {i18n::N_("Umdrehen"), &TEditCommands::Flip},
    };
    for (const auto& Entry : Commands) {
        QAction* Action = FMenu->addAction(Tr(Entry.first));
        Action->setEnabled(false);
        // Copied because the lambda outlives the local table that Entry refers to.
        const auto Command = Entry.second;
        connect(Action, &QAction::triggered, this,
                [this, Command] { RunGuarded(FWindow, [this, Command] { (this->*Command)(); }); });
    }
    // Emitted after the command has run, so a receiver of Changed already finds the new section.
    connect(FStack, &QUndoStack::indexChanged, this, &TEditCommands::Changed);
    connect(FStack, &QUndoStack::cleanChanged, this, &TEditCommands::CleanChanged);
}

void TEditCommands::Enable(bool Enabled) {
    // Skips undo, redo and the separator, the first three actions; the stack itself switches the
    // first two. An action inserted ahead of the edits has to raise this number.
    for (QAction* Action : FMenu->actions().mid(3)) Action->setEnabled(Enabled);
}

QStringList TEditCommands::Reports() const {
    QStringList Reports;
    // Commands from index() on have been undone and are left out: with three edits and one undone,
    // index() is 2 and commands 0 and 1 are read. The cast relies on the stack holding nothing but
    // TEditCommand.
    for (int I = 0; I < FStack->index(); ++I)
        Reports << static_cast<const TEditCommand*>(FStack->command(I))->Report;
    return Reports;
}

const TProf* TEditCommands::BeforeLast() const {
    if (FStack->index() == 0) return nullptr;
    // Points into the command, so it is valid only until the stack deletes it, as on clear() or
    // when a new edit replaces an undone one.
    return &static_cast<const TEditCommand*>(FStack->command(FStack->index() - 1))->Before;
}

void TEditCommands::Apply(const QString& Name, shape::TEdited Edited) {
    const std::vector<Tkoordi>& Old = FSection.Points;
    const std::vector<Tkoordi>& New = Edited.Section.Points;
    // The sizes are compared first so that memcmp stays within both arrays. Only the points
    // decide, and a difference in a single bit counts as a change.
    if (Old.size() == New.size() && std::memcmp(Old.data(), New.data(), Old.size() * sizeof(Tkoordi)) == 0) {
        // Nothing changed (normalised already): said, and nothing to undo.
        Platform().ShowMessage(FWindow, DisplayText(Edited.Report));
        return;
    }
    TBusyCursor Busy;
    // FSection goes in twice: by reference as the target, and by value as the copy taken before
    // the push overwrites it. The stack owns the command from here on and drops any undone ones.
    FStack->push(new TEditCommand(FSection, Name, FSection, std::move(Edited)));
}

void TEditCommands::RunDialog(TEditDialog& Dialog, const QString& Name, shape::TEdited& Result) {
    Platform().ExecModal(Dialog);
    // Result has to be the object that Dialog.Apply assigns; after Abbrechen it is discarded and
    // the section stays as it was.
    if (Dialog.result() == QDialog::Accepted) Apply(Name, std::move(Result));
}

void TEditCommands::Normalise() {
    // The methods are public, so an empty section is turned away here too, not just by the
    // disabled menu entries.
    if (FSection.Count() == 0) return;
    Apply(Tr("Normalisieren"), shape::Normalise(FSection));
}

void TEditCommands::Flip() {
    if (FSection.Count() == 0) return;
    Apply(Tr("Umdrehen"), shape::Flip(FSection));
}

void TEditCommands::TrailingEdge() {
    if (FSection.Count() == 0) return;
    const shape::TProposals Now = shape::Proposals(FSection, ReportScale());
    const TDrawingOptions& At = WorkshopEntries();
    const QString AtChord =
        Tr("%1 bei %2 Tiefe").arg(UnitText(), DisplayText(drawing::ChordText(At.Scale, At.Unit)));
    TEditDialog Dialog(Tr("Hinterkante"), FWindow);
    Dialog.AddText(Tr("Jetzt %1 dick. 0 schließt sie.").arg(DisplayText(Now.TeNow)));
    QLineEdit* Thickness = Dialog.AddField(Tr("Dicke"), DisplayText(Now.TeThickness), {});
    // The order matters: OK reads index 1 as per cent of the chord and index 0 as a length at the
    // workshop chord.
    QComboBox* In = Dialog.AddChoice(Tr("Einheit"), {AtChord, Tr("% der Tiefe")});
    QLineEdit* Blend = Dialog.AddField(Tr("Übergang über"), DisplayText(Now.Blend), Tr("% der Tiefe"));
    shape::TEdited Result;
    // Works on the unchanged FSection, so pressing OK again after a refused value starts from the
    // same section.
    Dialog.Apply = [&] {
        Result = shape::TrailingEdgeForm(FSection, Thickness->text().toStdString(), In->currentIndex() == 1,
                                         Blend->text().toStdString(), ReportScale());
    };
    RunDialog(Dialog, Tr("Hinterkante"), Result);
}

void TEditCommands::Repanel() {
    if (FSection.Count() == 0) return;
    TEditDialog Dialog(Tr("Neu verteilen"), FWindow);
    Dialog.AddText(Tr("Bei einer ungeraden Zahl gleich viele Punkte oben und unten, die Nase geteilt."));
    QLineEdit* Count =
        Dialog.AddField(Tr("Punkte"), DisplayText(shape::Proposals(FSection, ReportScale()).Points), {});
    shape::TEdited Result;
    Dialog.Apply = [&] {
        // Inside the lambda, so that it lasts for the computation and not for the time the dialog
        // is open.
        TBusyCursor Busy;
        Result = shape::RepanelForm(FSection, Count->text().toStdString(), ReportScale());
    };
    RunDialog(Dialog, Tr("Neu verteilen"), Result);
}

void TEditCommands::Thickness() {
    if (FSection.Count() == 0) return;
    TEditDialog Dialog(Tr("Dicke"), FWindow);
    Dialog.AddText(Tr("Die Wölbungslinie bleibt."));
    QLineEdit* Thickness =
        Dialog.AddField(Tr("Größte Dicke"), DisplayText(shape::Proposals(FSection, ReportScale()).Thickness),
                        Tr("% der Tiefe"));
    shape::TEdited Result;
    Dialog.Apply = [&] {
        Result = shape::ThicknessForm(FSection, Thickness->text().toStdString(), ReportScale());
    };
    RunDialog(Dialog, Tr("Dicke"), Result);
}

void TEditCommands::Rotate() {
    if (FSection.Count() == 0) return;
    const shape::TProposals Now; // the turn's proposals do not depend on the section
    TEditDialog Dialog(Tr("Drehen"), FWindow);
    QLineEdit* Angle =
        Dialog.AddField(Tr("Winkel"), DisplayText(Now.Angle), Tr("Grad, positiv hebt die Nase"));
    QLineEdit* Pivot = Dialog.AddField(Tr("Drehpunkt bei"), DisplayText(Now.Pivot), Tr("% der Tiefe"));
    shape::TEdited Result;
    Dialog.Apply = [&] {
        // Takes no ReportScale, since degrees and per cent of the chord do not depend on the
        // workshop chord or unit.
        Result = shape::RotateForm(FSection, Angle->text().toStdString(), Pivot->text().toStdString());
    };
    RunDialog(Dialog, Tr("Drehen"), Result);
}
