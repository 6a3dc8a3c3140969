#include "EditDialog.h"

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
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &TEditDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TEditDialog::reject);
    Layout->addWidget(Buttons);
}

QLineEdit* TEditDialog::AddField(const QString& Label, const QString& Value, const QString& Unit) {
    auto* Row = new QHBoxLayout;
    auto* Field = new QLineEdit(Value, this);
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
        // The field the message names ("im Feld \"Dicke\""), else the first, selected for the correction.
        QLineEdit* Field = FFirst;
        const QString Named = QStringLiteral("im Feld \"");
        if (const qsizetype At = Text.indexOf(Named); At >= 0) {
            const qsizetype From = At + Named.size();
            if (auto* Edit =
                    findChild<QLineEdit*>(Text.mid(From, Text.indexOf(QLatin1Char('"'), From) - From)))
                Field = Edit;
        }
        if (Field) SelectField(Field);
        return;
    }
    QDialog::accept();
}
