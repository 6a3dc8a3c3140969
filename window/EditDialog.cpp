/*
 * Builds a form whose rows callers add one by one, and runs the caller's function when OK is
 * pressed. The rows go into a form layout nested above the buttons, so those added after
 * construction still appear over OK and Abbrechen. A field's label doubles as its object name,
 * which is how accept() finds the field that an error message quotes.
 */
#include "EditDialog.h"

#include "Language.h"

#include "Platform.h"
#include "errors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditDialog::TEditDialog(const QString& Title, QWidget* Parent) : QDialog(Parent), FForm(new QFormLayout) {
    setWindowTitle(Title);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(FForm);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(Tr("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &TEditDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TEditDialog::reject);
    Layout->addWidget(Buttons);
}

QLineEdit* TEditDialog::AddField(const QString& Label, const QString& Value, const QString& Unit) {
    auto* Row = new QHBoxLayout;
    auto* Field = new QLineEdit(Value, this);
    // Must match the name that error messages quote, in the language displayed, or accept() falls
    // back to the first field.
    Field->setObjectName(Label);
    Row->addWidget(Field, 1);
    if (!Unit.isEmpty()) Row->addWidget(new QLabel(Unit, this));
    FForm->addRow(Label, Row);
    if (!FFirst) FFirst = Field;
    return Field;
}

QComboBox* TEditDialog::AddChoice(const QString& Label, const QStringList& Choices) {
    auto* Box = new QComboBox(this);
    Box->setObjectName(Label);
    Box->addItems(Choices);
    FForm->addRow(Label, Box);
    return Box;
}

void TEditDialog::AddText(const QString& Text) {
    auto* Line = new QLabel(Text, this);
    Line->setWordWrap(true);
    FForm->addRow(Line);
}

void TEditDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Stays null in a dialog of choices and text only; the focus is then left to Qt.
    if (!FFirst) return;
    FFirst->setFocus(Qt::TabFocusReason);
    FFirst->selectAll();
}

void TEditDialog::accept() {
    try {
        if (Apply) Apply();
    } catch (const EProfileError& Error) {
        const QString Text = DisplayText(Error.Message());
        Platform().ShowMessage(this, Text);
        // The field the message names in quotes of its language ("im Feld \"Dicke\"", « Épaisseur »), else
        // the first, selected for the correction.
        QLineEdit* Field = FFirst;
        // Position of the earliest quoted label so far, -1 for none. If a message quotes "Dicke"
        // at 8 and another label at 30, Dicke is selected, whatever order the fields were added
        // in.
        qsizetype First = -1;
        for (QLineEdit* Edit : findChildren<QLineEdit*>()) {
            // An empty name would search for a bare pair of quotes.
            if (Edit->objectName().isEmpty()) continue;
            for (const QString& Quoted : {QLatin1Char('"') + Edit->objectName() + QLatin1Char('"'),
                                          QStringLiteral("« ") + Edit->objectName() + QStringLiteral(" »")})
                if (const qsizetype At = Text.indexOf(Quoted); At >= 0 && (First < 0 || At < First)) {
                    First = At;
                    Field = Edit;
                }
        }
        if (Field) SelectField(Field);
        return;
    }
    // Reached only if Apply is unset or returned without throwing; closes the dialog as accepted.
    QDialog::accept();
}
