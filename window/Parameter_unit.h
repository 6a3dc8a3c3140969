// The DXF parameter dialog: where the nose of the profile lies in the drawing, the scale (the chord length
// in drawing units), and whether the outline becomes LINE entities or one closed POLYLINE. It converts its
// entries when it is about to close and stays open until all four are numbers; it cannot be cancelled.
#pragma once

#include "format.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TForm2;
}

class QLineEdit;
class QRadioButton;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* Parent = nullptr);
    ~TForm2() override;

    // The entries as the dialog last closed with them, read by the caller after it has closed.
    const TDrawingOptions& Options() const { return FOptions; }

    QLineEdit* Edit1() const;
    QLineEdit* Edit2() const;
    QLineEdit* Edit3() const;
    QLineEdit* Edit4() const;
    QRadioButton* RadioButton1() const;
    QRadioButton* RadioButton2() const;
    QPushButton* Button2() const;

    // Runs on every attempt to close: converts and stores the entries; CanClose false keeps it open.
    void FormCloseQuery(bool& CanClose);

public slots:
    void Button2Click();

    // Every way of closing ends here, so none of them skips the check.
    void done(int Result) override;
    void closeEvent(QCloseEvent* Event) override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    std::unique_ptr<Ui::TForm2> FUi;
    TDrawingOptions FOptions{0.0, 0.0, 0.0, 0.0, TDxfEntity::Lines};
};

extern TForm2* Form2;
