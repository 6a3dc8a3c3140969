/*
 * Asks for the chord, nose position, unit and one format-dependent choice of an export, and turns
 * the entries into drawing options. The constructor builds the form and presets FOptions, which
 * stays as it is until OK is pressed with readable numbers. For PDF, each change of chord, unit or
 * paper plans the template again on a copy of the options and shows the page count. That preview
 * needs a profile, which SetProfile supplies.
 */
#include "ExportDialog.h"

#include "Platform.h"
#include "drawing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TExportDialog::TExportDialog(TFormat Format, QWidget* Parent) : QDialog(Parent), FFormat(Format) {
    // Indexed by the numeric value of TFormat, so the order here has to follow the enum.
    static const char* const Titles[] = {
        "", "", "", "DXF R2000", "SVG 1:1", "PDF-Schablone 1:1", "CSV-Punktliste"};
    setWindowTitle(QString::fromUtf8(Titles[static_cast<int>(Format)]));
    FOptions.Scale = 200; // a rib of 200 mm is a better first guess for the workshop than 1
    FOptions.Entity = TDxfEntity::LwPolyline;
    auto* Form = new QFormLayout(this);
    // The same value as FOptions.Scale above; from here on the text decides, as both the preview
    // and accept read the field.
    FChord = new QLineEdit(QStringLiteral("200"), this);
    Form->addRow(QStringLiteral("Profiltiefe (Skalierung)"), FChord);
    static const char* const Axes[] = {"Lage der Nase X", "Lage der Nase Y", "Lage der Nase Z"};
    for (int Axis = 0; Axis < 3; ++Axis) {
        FOffset[Axis] = new QLineEdit(QStringLiteral("0"), this);
        Form->addRow(QString::fromUtf8(Axes[Axis]), FOffset[Axis]);
    }
    FUnit = new QComboBox(this);
    FUnit->addItems({QStringLiteral("Millimeter"), QStringLiteral("Zoll")});
    Form->addRow(QStringLiteral("Einheit"), FUnit);
    if (Format == TFormat::Dxf) {
        FChoice = new QComboBox(this);
        FChoice->addItems(
            {QStringLiteral("geschlossene LWPOLYLINE"), QStringLiteral("SPLINE durch alle Punkte")});
        Form->addRow(QStringLiteral("Element"), FChoice);
    } else if (Format == TFormat::Pdf) {
        FChoice = new QComboBox(this);
        FChoice->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("Letter")});
        Form->addRow(QStringLiteral("Papier"), FChoice);
        FPages = new QLabel(this);
        Form->addRow(QStringLiteral("Seiten"), FPages);
        // Connected only once FPages and FChoice exist, since ShowPages uses both.
        connect(FChord, &QLineEdit::textChanged, this, &TExportDialog::ShowPages);
        connect(FUnit, &QComboBox::currentIndexChanged, this, &TExportDialog::ShowPages);
        connect(FChoice, &QComboBox::currentIndexChanged, this, &TExportDialog::ShowPages);
    }
    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Form->addRow(FButtons);
    // QDialog::accept is virtual, so OK reaches the override below, which can keep the dialog
    // open.
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Only the pointer is kept: the profile has to live as long as the preview may run. Null shows the
// dash.
void TExportDialog::SetProfile(const TProf* Profile) {
    FProfile = Profile;
    ShowPages();
}

// "3 Seiten A4 quer" for the entries as they stand, or why there is no template.
void TExportDialog::ShowPages() {
    // Without this label there is no paper choice to read either; SetProfile calls this for every
    // format.
    if (!FPages) return;
    QString Text = QStringLiteral("–");
    try {
        if (FProfile && FProfile->Count() > 0) {
            TDxfOptions O = FOptions;
            O.Scale = UserNumber(FChord->text().toStdString());
            O.Unit = FUnit->currentIndex() == 1 ? TUnit::Inch : TUnit::Millimetre;
            O.Page = FChoice->currentIndex() == 1   ? TPage::A3
                     : FChoice->currentIndex() == 2 ? TPage::Letter
                                                    : TPage::A4;
            const drawing::TPdfPlan Plan = drawing::PlanPdf(*FProfile, O);
            Text = QStringLiteral("%1%2 %3 %4 %5")
                       .arg(Plan.AtLeast ? QStringLiteral("mindestens ") : QString())
                       .arg(Plan.Pages)
                       .arg(Plan.Pages == 1 ? QStringLiteral("Seite") : QStringLiteral("Seiten"))
                       .arg(FChoice->currentText())
                       .arg(Plan.Across ? QStringLiteral("quer") : QStringLiteral("hochkant"));
            // With MaxPages at 20, a plan of 24 pages reads "24 Seiten A4 hochkant: mehr als 20,
            // zu viele".
            if (Plan.AtLeast || Plan.Pages > O.MaxPages)
                Text += QStringLiteral(": mehr als %1, zu viele").arg(O.MaxPages);
        }
    } catch (const EProfileError& Error) {
        // A chord that is half typed may not parse; the message then stands in place of the count.
        Text = QString::fromStdString(Error.Message());
    }
    FPages->setText(Text);
}

void TExportDialog::accept() {
    TDxfOptions O = FOptions;
    try {
        auto Value = [](const QLineEdit* Edit) { return UserNumber(Edit->text().toStdString()); };
        // One unreadable number leaves before FOptions is assigned, so no entry is taken over
        // alone.
        O.Scale = Value(FChord);
        O.OffsetX = Value(FOffset[0]);
        O.OffsetY = Value(FOffset[1]);
        O.OffsetZ = Value(FOffset[2]);
    } catch (const EProfileError&) {
        Platform().ShowMessage(this, QStringLiteral("Fehlerhafte Eingabe !!"));
        return;
    }
    O.Unit = FUnit->currentIndex() == 1 ? TUnit::Inch : TUnit::Millimetre;
    // FChoice means the element for DXF and the paper for PDF, and is not created otherwise, so
    // the format is tested first.
    if (FFormat == TFormat::Dxf)
        O.Entity = FChoice->currentIndex() == 1 ? TDxfEntity::Spline : TDxfEntity::LwPolyline;
    if (FFormat == TFormat::Pdf)
        O.Page = FChoice->currentIndex() == 1   ? TPage::A3
                 : FChoice->currentIndex() == 2 ? TPage::Letter
                                                : TPage::A4;
    // Stored before the base call, which closes the dialog and signals acceptance.
    FOptions = O;
    QDialog::accept();
}
