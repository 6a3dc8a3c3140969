#include "Parameter_unit.h"

#include "Language.h"

#include "Platform.h"
#include "errors.h"
#include "numbers.h"
#include "ui_Parameter_unit.h"

#include <QCloseEvent>
#include <QKeyEvent>

TForm2* Form2 = nullptr;

// No system menu, no minimise, maximise or close box: OK is the only way out.
TForm2::TForm2(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FUi(std::make_unique<Ui::TForm2>()) {
    FUi->setupUi(this);
    connect(FUi->Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
}

TForm2::~TForm2() = default;

QLineEdit* TForm2::Edit1() const {
    return FUi->Edit1;
}
QLineEdit* TForm2::Edit2() const {
    return FUi->Edit2;
}
QLineEdit* TForm2::Edit3() const {
    return FUi->Edit3;
}
QLineEdit* TForm2::Edit4() const {
    return FUi->Edit4;
}
QRadioButton* TForm2::RadioButton1() const {
    return FUi->RadioButton1;
}
QRadioButton* TForm2::RadioButton2() const {
    return FUi->RadioButton2;
}
QPushButton* TForm2::Button2() const {
    return FUi->Button2;
}

void TForm2::Button2Click() {
    done(QDialog::Accepted);
}

void TForm2::FormCloseQuery(bool& CanClose) {
    // Either mark is read as the decimal mark, whatever the language; a number that reads two ways under
    // the window's mark ("1.200" where it is the comma, "1,200" where it is the point) is named. The field
    // refused is selected again.
    QLineEdit* At = nullptr;
    auto Value = [&At](QLineEdit* Edit) {
        At = Edit;
        return TypedNumber(Edit->text().toStdString());
    };
    try {
        FOptions.OffsetX = Value(FUi->Edit1);
        FOptions.OffsetY = Value(FUi->Edit2);
        FOptions.OffsetZ = Value(FUi->Edit3);
        FOptions.Scale = Value(FUi->Edit4);
        if (FUi->RadioButton1->isChecked()) FOptions.Entity = TDxfEntity::Lines;
        if (FUi->RadioButton2->isChecked()) FOptions.Entity = TDxfEntity::Polyline;
        CanClose = true;
    } catch (const EAmbiguousNumber& Error) {
        Platform().ShowMessage(this, Tr("Fehlerhafte Eingabe !!\n") + DisplayText(Error.Message()));
        SelectField(At);
        CanClose = false;
    } catch (const std::exception&) {
        Platform().ShowMessage(this, Tr("Fehlerhafte Eingabe !!"));
        SelectField(At);
        CanClose = false;
    }
}

void TForm2::done(int Result) {
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (CanClose) QDialog::done(Result);
}

void TForm2::closeEvent(QCloseEvent* Event) {
    // OK is the only way out: a close box that a window manager shows all the same does nothing (it would
    // otherwise start the export, of possibly many megabytes, from a click meant to leave).
    Event->ignore();
}

void TForm2::keyPressEvent(QKeyEvent* Event) {
    // Escape would mean Cancel, and there is nothing to cancel: the export follows the dialog.
    if (Event->key() == Qt::Key_Escape) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}
