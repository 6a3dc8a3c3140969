// The small dialog of a shape edit: one row per value (a field with its unit, or a choice), then OK and
// Abbrechen. The dialog opens with the focus in its first field, all of it selected, so that a number
// typed at once replaces the one proposed and Return runs the edit with it. OK runs the edit with the
// values typed; a value that is no number, or one the edit cannot take, is reported naming its field, and
// the dialog stays open with the values as they are.
#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QFormLayout;
class QLineEdit;

class TEditDialog : public QDialog {
    Q_OBJECT

public:
    TEditDialog(const QString& Title, QWidget* Parent = nullptr);

    QLineEdit* AddField(const QString& Label, const QString& Value, const QString& Unit);
    QComboBox* AddChoice(const QString& Label, const QStringList& Choices);
    // A line of text under the fields.
    void AddText(const QString& Text);

    // What OK runs. An EProfileError it raises is shown, and the dialog stays open.
    std::function<void()> Apply;

    void accept() override;

protected:
    // The focus in the first field, its text selected: what the user types replaces it.
    void showEvent(QShowEvent* Event) override;

private:
    QFormLayout* FForm;
    QLineEdit* FFirst = nullptr;
};
