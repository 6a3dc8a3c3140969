#include "EditCommands.h"

#include "EditDialog.h"
#include "ExportDialog.h"
#include "Platform.h"
#include "drawing.h"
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
    void redo() override { Section = After; }
    void undo() override { Section = Before; }

    TProf& Section;
    const TProf Before, After;
    const QString Report;
};

// The scale the edits' reports and fields state lengths at: the workshop outputs' chord and unit.
shape::TReportScale ReportScale() {
    const TDxfOptions& At = WorkshopEntries();
    return {At.Scale, At.Unit};
}

QString UnitText() {
    return WorkshopEntries().Unit == TUnit::Inch ? QStringLiteral("in") : QStringLiteral("mm");
}

QString Decimal(double Value, int Decimals) {
    return DisplayText(shape::GermanNumber(Value, Decimals));
}

// Runs Edit; a value it cannot take is reported as a wrong entry in Field.
template <typename TEdit>
shape::TEdited Checked(const TEditDialog& Dialog, QLineEdit* Field, const TEdit& Edit) {
    try {
        return Edit();
    } catch (const shape::EEditValue& Error) {
        throw EProfileError("Fehlerhafte Eingabe im Feld \"" + Dialog.Name(Field).toStdString() +
                            "\": " + Error.Message());
    }
}

} // namespace

TEditCommands::TEditCommands(TProf& Section, QWidget* Window)
    : QObject(Window), FSection(Section), FWindow(Window), FStack(new QUndoStack(this)),
      FMenu(new QMenu(QStringLiteral("&Bearbeiten"), Window)) {
    QAction* Undo = FStack->createUndoAction(FWindow, QStringLiteral("Rückgängig"));
    Undo->setShortcuts(StandardKeys(QKeySequence::Undo, "Ctrl+Z"));
    QAction* Redo = FStack->createRedoAction(FWindow, QStringLiteral("Wiederholen"));
    Redo->setShortcuts(StandardKeys(QKeySequence::Redo, "Ctrl+Shift+Z"));
    FMenu->addAction(Undo);
    FMenu->addAction(Redo);
    FMenu->addSeparator();
    const std::pair<const char*, void (TEditCommands::*)()> Commands[] = {
        {"Normalisieren", &TEditCommands::Normalise}, {"Hinterkante …", &TEditCommands::TrailingEdge},
        {"Neu verteilen …", &TEditCommands::Repanel}, {"Dicke …", &TEditCommands::Thickness},
        {"Drehen …", &TEditCommands::Rotate},         {"Umdrehen", &TEditCommands::Flip},
    };
    for (const auto& Entry : Commands) {
        QAction* Action = FMenu->addAction(QString::fromUtf8(Entry.first));
        Action->setEnabled(false);
        const auto Command = Entry.second;
        connect(Action, &QAction::triggered, this,
                [this, Command] { RunGuarded(FWindow, [this, Command] { (this->*Command)(); }); });
    }
    connect(FStack, &QUndoStack::indexChanged, this, &TEditCommands::Changed);
    connect(FStack, &QUndoStack::cleanChanged, this, &TEditCommands::CleanChanged);
}

void TEditCommands::Enable(bool Enabled) {
    for (QAction* Action : FMenu->actions().mid(3)) Action->setEnabled(Enabled);
}

QStringList TEditCommands::Reports() const {
    QStringList Reports;
    for (int I = 0; I < FStack->index(); ++I)
        Reports << static_cast<const TEditCommand*>(FStack->command(I))->Report;
    return Reports;
}

const TProf* TEditCommands::BeforeLast() const {
    if (FStack->index() == 0) return nullptr;
    return &static_cast<const TEditCommand*>(FStack->command(FStack->index() - 1))->Before;
}

void TEditCommands::Apply(const QString& Name, shape::TEdited Edited) {
    const std::vector<Tkoordi>& Old = FSection.Points;
    const std::vector<Tkoordi>& New = Edited.Section.Points;
    if (Old.size() == New.size() && std::memcmp(Old.data(), New.data(), Old.size() * sizeof(Tkoordi)) == 0) {
        // Nothing changed (normalised already): said, and nothing to undo.
        Platform().ShowMessage(FWindow, DisplayText(Edited.Report));
        return;
    }
    TBusyCursor Busy;
    FStack->push(new TEditCommand(FSection, Name, FSection, std::move(Edited)));
}

void TEditCommands::RunDialog(TEditDialog& Dialog, const QString& Name, shape::TEdited& Result) {
    Platform().ExecModal(Dialog);
    if (Dialog.result() == QDialog::Accepted) Apply(Name, std::move(Result));
}

void TEditCommands::Normalise() {
    if (FSection.Count() == 0) return;
    Apply(QStringLiteral("Normalisieren"), shape::Normalise(FSection));
}

void TEditCommands::Flip() {
    if (FSection.Count() == 0) return;
    Apply(QStringLiteral("Umdrehen"), shape::Flip(FSection));
}

void TEditCommands::TrailingEdge() {
    if (FSection.Count() == 0) return;
    const shape::TReadouts R = shape::Measure(FSection);
    const TDxfOptions& At = WorkshopEntries();
    const QString AtChord = UnitText() + QStringLiteral(" bei ") +
                            DisplayText(drawing::ChordText(At.Scale, At.Unit)) + QStringLiteral(" Tiefe");
    TEditDialog Dialog(QStringLiteral("Hinterkante"), FWindow);
    Dialog.AddText(
        QStringLiteral("Jetzt %1 dick. 0 schließt sie.")
            .arg(DisplayText(shape::LengthText(R.TeThickness * R.Chord, R.Chord, ReportScale(), 2))));
    QLineEdit* Thickness =
        Dialog.AddField(QStringLiteral("Dicke"), Decimal(R.TeThickness * R.Chord * At.Scale, 2), {});
    QComboBox* In = Dialog.AddChoice(QStringLiteral("Einheit"), {AtChord, QStringLiteral("% der Tiefe")});
    QLineEdit* Blend =
        Dialog.AddField(QStringLiteral("Übergang über"), QStringLiteral("80"), QStringLiteral("% der Tiefe"));
    shape::TEdited Result;
    Dialog.Apply = [&] {
        const double Value = Dialog.Number(Thickness);
        const double Over = Dialog.Number(Blend) / 100;
        if (!(Over > 0 && Over <= 1))
            throw EProfileError("Fehlerhafte Eingabe im Feld \"Übergang über\": über 0 bis 100 % der Tiefe");
        const double Length = In->currentIndex() == 0 ? Value / At.Scale : Value / 100 * R.Chord;
        // The thickness it has, as proposed: no edit.
        if (!Dialog.Changed(Thickness) && In->currentIndex() == 0) {
            Result = {FSection, "Hinterkante unverändert: " +
                                    shape::LengthText(R.TeThickness * R.Chord, R.Chord, ReportScale(), 2)};
            return;
        }
        Result = Checked(Dialog, Thickness,
                         [&] { return shape::SetTrailingEdge(FSection, Length, Over, ReportScale()); });
    };
    RunDialog(Dialog, QStringLiteral("Hinterkante"), Result);
}

void TEditCommands::Repanel() {
    if (FSection.Count() == 0) return;
    TEditDialog Dialog(QStringLiteral("Neu verteilen"), FWindow);
    Dialog.AddText(
        QStringLiteral("Bei einer ungeraden Zahl gleich viele Punkte oben und unten, die Nase geteilt."));
    QLineEdit* Count = Dialog.AddField(QStringLiteral("Punkte"), QString::number(FSection.Count() | 1), {});
    shape::TEdited Result;
    Dialog.Apply = [&] {
        int32_t N = 0;
        const std::string Text = Count->text().trimmed().toStdString();
        if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos ||
            !TryStrToInt(Text, N) || N < static_cast<int32_t>(shape::MinRepanel) ||
            N > static_cast<int32_t>(shape::MaxRepanel))
            throw EProfileError("Fehlerhafte Eingabe im Feld \"Punkte\": eine ganze Zahl von " +
                                IntToStr(shape::MinRepanel) + " bis " + IntToStr(shape::MaxRepanel));
        TBusyCursor Busy;
        Result = Checked(Dialog, Count,
                         [&] { return shape::Repanel(FSection, static_cast<size_t>(N), ReportScale()); });
    };
    RunDialog(Dialog, QStringLiteral("Neu verteilen"), Result);
}

void TEditCommands::Thickness() {
    if (FSection.Count() == 0) return;
    const shape::TReadouts R = shape::Measure(FSection);
    TEditDialog Dialog(QStringLiteral("Dicke"), FWindow);
    Dialog.AddText(QStringLiteral("Die Wölbungslinie bleibt."));
    QLineEdit* Thickness = Dialog.AddField(
        QStringLiteral("Größte Dicke"), Decimal(R.Thickness.Value * 100, 2), QStringLiteral("% der Tiefe"));
    shape::TEdited Result;
    Dialog.Apply = [&] {
        const double Value = Dialog.Number(Thickness) / 100;
        // The thickness it has, as proposed (rounded to what the field shows): no edit.
        if (!Dialog.Changed(Thickness)) {
            Result = {FSection, "Dicke unverändert: " + shape::GermanNumber(R.Thickness.Value * 100, 2) +
                                    " % der Tiefe"};
            return;
        }
        Result = Checked(Dialog, Thickness, [&] { return shape::SetThickness(FSection, Value); });
    };
    RunDialog(Dialog, QStringLiteral("Dicke"), Result);
}

void TEditCommands::Rotate() {
    if (FSection.Count() == 0) return;
    TEditDialog Dialog(QStringLiteral("Drehen"), FWindow);
    QLineEdit* Angle = Dialog.AddField(QStringLiteral("Winkel"), QStringLiteral("0"),
                                       QStringLiteral("Grad, positiv hebt die Nase"));
    QLineEdit* Pivot =
        Dialog.AddField(QStringLiteral("Drehpunkt bei"), QStringLiteral("25"), QStringLiteral("% der Tiefe"));
    shape::TEdited Result;
    Dialog.Apply = [&] {
        const double Degrees = Dialog.Number(Angle), At = Dialog.Number(Pivot) / 100;
        Result = Checked(Dialog, Angle, [&] { return shape::Rotate(FSection, Degrees, At); });
    };
    RunDialog(Dialog, QStringLiteral("Drehen"), Result);
}
