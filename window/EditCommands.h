// "Bearbeiten": the shape edits of the section shown, each through a small dialog where it takes values,
// on an undo stack that gives the section before it back bit for bit ("Rückgängig", "Wiederholen"). The
// file on disk is never touched. The main window shows what the stack holds.
#pragma once

#include "edits.h"
#include "profile_unit.h"

#include <QObject>
#include <QStringList>

class QMenu;
class QUndoStack;
class QWidget;
class TEditDialog;

class TEditCommands : public QObject {
    Q_OBJECT

public:
    // Section is the section shown, which the edits change; Window the parent of their dialogs.
    TEditCommands(TProf& Section, QWidget* Window);

    QMenu* Menu() const { return FMenu; }
    // The edits made since the section was loaded: clean where it was loaded or last saved in a
    // coordinate format.
    QUndoStack* Stack() const { return FStack; }
    // The edits' entries, usable while there is a section.
    void Enable(bool Enabled);

    // What the edits up to the current one did, in their order.
    QStringList Reports() const;
    // The section before the current edit, or nullptr where there is none.
    const TProf* BeforeLast() const;

    void Normalise();
    void TrailingEdge();
    void Repanel();
    void Thickness();
    void Rotate();
    void Flip();

signals:
    // The section has changed by an edit, an undo or a redo (or the stack has been cleared).
    void Changed();
    // The stack has become clean or not clean.
    void CleanChanged();

private:
    // Pushes an edit that turns the section into Edited.Section.
    void Apply(const QString& Name, shape::TEdited Edited);
    // Runs an edit's dialog, whose OK has made Result, and pushes the edit when it was accepted.
    void RunDialog(TEditDialog& Dialog, const QString& Name, shape::TEdited& Result);

    TProf& FSection;
    QWidget* FWindow;
    QUndoStack* FStack;
    QMenu* FMenu;
};
