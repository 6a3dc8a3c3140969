#include "ExportDialog.h"

#include "Language.h"

#include "Platform.h"
#include "drawing.h"
#include "numbers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// What the workshop dialogs share for the run: the chord, the nose's place and the unit last accepted in
// any of them, so that a rib of 180 mm is typed once.
TDrawingOptions& SharedEntries() {
    static TDrawingOptions Entries = [] {
        TDrawingOptions O;
        O.Scale = 200; // a rib of 200 mm is a better first guess for the workshop than 1
        return O;
    }();
    return Entries;
}

} // namespace

const TDrawingOptions& WorkshopEntries() {
    return SharedEntries();
}

namespace {

// With the window's decimal mark (its language's), as the user types it: a value shown is read back as it
// stands.
QString NumberText(double Value) {
    return QString::number(Value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(LocaleDecimalSeparator()));
}

} // namespace

TExportDialog::TExportDialog(TFormat Format, QWidget* Parent) : QDialog(Parent), FFormat(Format) {
    static const char* const Titles[] = {
        "", "", "", "DXF R2000", "SVG 1:1", i18n::N_("PDF-Schablone 1:1"), i18n::N_("CSV-Punktliste")};
    setWindowTitle(Tr(Titles[static_cast<int>(Format)]));
    FOptions = SharedEntries();
    FOptions.Entity = TDxfEntity::LwPolyline;
    auto* Form = new QFormLayout(this);
    FChord = new QLineEdit(NumberText(FOptions.Scale), this);
    FChordLabel = new QLabel(this);
    Form->addRow(FChordLabel, FChord);
    static const char* const Axes[] = {i18n::N_("Lage der Nase X"), i18n::N_("Lage der Nase Y"),
                                       i18n::N_("Lage der Nase Z")};
    // SVG and the PDF template are flat: no z to place.
    const int Axes3 = Format == TFormat::Svg || Format == TFormat::Pdf ? 2 : 3;
    for (int Axis = 0; Axis < Axes3; ++Axis) {
        FOffset[Axis] = new QLineEdit(QStringLiteral("0"), this);
        Form->addRow(Tr(Axes[Axis]), FOffset[Axis]);
    }
    FUnit = new QComboBox(this);
    FUnit->addItems({Tr("Millimeter"), Tr("Zoll")});
    Form->addRow(Tr("Einheit"), FUnit);
    connect(FUnit, &QComboBox::currentIndexChanged, this, &TExportDialog::ShowUnit);
    if (Format == TFormat::Dxf) {
        FChoice = new QComboBox(this);
        FChoice->addItems({Tr("geschlossene LWPOLYLINE"), Tr("SPLINE durch alle Punkte")});
        Form->addRow(Tr("Element"), FChoice);
    } else if (Format == TFormat::Pdf) {
        FChoice = new QComboBox(this);
        FChoice->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("Letter")});
        Form->addRow(Tr("Papier"), FChoice);
        FPages = new QLabel(this);
        Form->addRow(Tr("Seiten"), FPages);
        connect(FChord, &QLineEdit::textChanged, this, &TExportDialog::ShowPages);
        connect(FUnit, &QComboBox::currentIndexChanged, this, &TExportDialog::ShowPages);
        connect(FChoice, &QComboBox::currentIndexChanged, this, &TExportDialog::ShowPages);
    }
    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Form->addRow(FButtons);
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowUnit();
}

void TExportDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // The chord proposed is selected: a chord typed replaces it.
    SelectField(FChord);
}

void TExportDialog::ShowUnit() {
    FChordLabel->setText(Tr("Profiltiefe (Skalierung) in %1")
                             .arg(FUnit->currentIndex() == 1 ? Tr("Zoll") : QStringLiteral("mm")));
}

void TExportDialog::SetProfile(const TProf* Profile) {
    FProfile = Profile;
    // The entries another workshop dialog accepted last, where they differ from this one's.
    const TDrawingOptions& Shared = SharedEntries();
    if (Shared.Scale != FOptions.Scale || Shared.Unit != FOptions.Unit ||
        Shared.OffsetX != FOptions.OffsetX || Shared.OffsetY != FOptions.OffsetY ||
        Shared.OffsetZ != FOptions.OffsetZ) {
        FChord->setText(NumberText(Shared.Scale));
        FOffset[0]->setText(NumberText(Shared.OffsetX));
        FOffset[1]->setText(NumberText(Shared.OffsetY));
        if (FOffset[2]) FOffset[2]->setText(NumberText(Shared.OffsetZ));
        FUnit->setCurrentIndex(Shared.Unit == TUnit::Inch ? 1 : 0);
        FOptions.Scale = Shared.Scale;
        FOptions.Unit = Shared.Unit;
        FOptions.OffsetX = Shared.OffsetX;
        FOptions.OffsetY = Shared.OffsetY;
        FOptions.OffsetZ = FOffset[2] ? Shared.OffsetZ : 0.0;
    }
    ShowPages();
}

// "3 Seiten A4 quer" for the entries as they stand, or why there is no template.
void TExportDialog::ShowPages() {
    if (!FPages) return;
    QString Text = QStringLiteral("–");
    try {
        if (FProfile && FProfile->Count() > 0) {
            TDrawingOptions O = FOptions;
            O.Scale = TypedNumber(FChord->text().toStdString());
            O.Unit = FUnit->currentIndex() == 1 ? TUnit::Inch : TUnit::Millimetre;
            O.Page = static_cast<TPage>(FChoice->currentIndex());
            Text = QString::fromStdString(drawing::PagesText(*FProfile, O));
        }
    } catch (const EProfileError& Error) {
        Text = QString::fromStdString(Error.Message());
    }
    FPages->setText(Text);
}

void TExportDialog::accept() {
    TDrawingOptions O = FOptions;
    // Each field in turn; the first that holds no usable number is named.
    // The field refused is selected again, so that the correction replaces it.
    const auto Refuse = [this](QLineEdit* Edit, const QString& Why) {
        Platform().ShowMessage(this, Tr("Fehlerhafte Eingabe !!\n") + Why);
        SelectField(Edit);
        return false;
    };
    const auto Read = [&](QLineEdit* Edit, const QString& Field, double& Value) {
        try {
            Value = TypedNumber(Edit->text().toStdString());
            return true;
        } catch (const EAmbiguousNumber& Error) {
            return Refuse(Edit, Field + QStringLiteral(": ") + DisplayText(Error.Message()));
        } catch (const EProfileError&) {
            return Refuse(Edit, Tr("%1: \"%2\" ist keine Zahl").arg(Field, Edit->text()));
        }
    };
    if (!Read(FChord, Tr("Profiltiefe (Skalierung)"), O.Scale) ||
        !Read(FOffset[0], Tr("Lage der Nase X"), O.OffsetX) ||
        !Read(FOffset[1], Tr("Lage der Nase Y"), O.OffsetY) ||
        (FOffset[2] && !Read(FOffset[2], Tr("Lage der Nase Z"), O.OffsetZ)))
        return;
    if (!(O.Scale > 0)) {
        // A rib of 0 mm is a typo.
        Refuse(FChord, Tr("Profiltiefe (Skalierung): sie muss größer als 0 sein"));
        return;
    }
    O.Unit = FUnit->currentIndex() == 1 ? TUnit::Inch : TUnit::Millimetre;
    if (FFormat == TFormat::Dxf)
        O.Entity = FChoice->currentIndex() == 1 ? TDxfEntity::Spline : TDxfEntity::LwPolyline;
    if (FFormat == TFormat::Pdf)
        O.Page = FChoice->currentIndex() == 1   ? TPage::A3
                 : FChoice->currentIndex() == 2 ? TPage::Letter
                                                : TPage::A4;
    FOptions = O;
    TDrawingOptions& Shared = SharedEntries();
    Shared.Scale = O.Scale;
    Shared.Unit = O.Unit;
    Shared.OffsetX = O.OffsetX;
    Shared.OffsetY = O.OffsetY;
    if (FOffset[2]) Shared.OffsetZ = O.OffsetZ;
    QDialog::accept();
}
