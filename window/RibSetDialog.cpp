#include "RibSetDialog.h"

#include "Language.h"

#include "Platform.h"
#include "entries.h"
#include "errors.h"
#include "filenames.h"
#include "format.h"
#include "gcode.h"
#include "numbers.h"
#include "outputs.h"
#include "plan.h"
#include "safefile.h"
#include "setfields.h"
#include "sheet.h"
#include "wingreport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

using i18n::N_;

namespace {

// A number as the fields show it: up to six decimals, without trailing zeros, with the window's decimal
// mark, its language's (the fields read "." and "," alike).
QString Number(double Value) {
    return QString::fromStdString(
        i18n::ShownNumber(Value, 6, i18n::TZeros::Dropped, LocaleDecimalSeparator()));
}

} // namespace

// A making of the ribs for the fields as they were: the set, and what became of it.
struct TRibSetDialog::TJob {
    ribs::TRibSet Set;
    std::atomic<bool> Stop{false};
    std::atomic<size_t> Done{0};
    std::vector<ribs::TRib> Ribs;
    std::vector<hotwire::TCut> Cuts;
    std::vector<std::string> Notes;
    std::optional<QString> Error;
    int FaultyRib = -1; // the rib (from 0) whose making failed
    // The ribs nested on the set's sheets, or why they cannot be (the ribs are made all the same).
    std::optional<nest::TNestedSet> Nested;
    std::optional<QString> NestError;
};

// ---- the dialog ----

TRibSetDialog::TRibSetDialog(const QString& RootPath, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(Tr("Rippensatz"));
    // The pictures follow the fields shortly after the last change.
    FUpdate = new QTimer(this);
    FUpdate->setSingleShot(true);
    FUpdate->setInterval(150);
    connect(FUpdate, &QTimer::timeout, this, &TRibSetDialog::Recompute);
    auto* Form = new QFormLayout;
    Form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    AddFields(Form, RootPath);
    AddExportChoices(Form);

    // The fields scroll where the screen is too small for them (a large scale factor).
    auto* Fields = new QWidget;
    Fields->setLayout(Form);
    auto* Scroll = new QScrollArea(this);
    Scroll->setWidget(Fields);
    Scroll->setWidgetResizable(true);
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll->setMinimumWidth(Fields->sizeHint().width() + 24);

    QVBoxLayout* Pictures = PicturesColumn();
    QDialogButtonBox* Buttons = CommandButtons();
    auto* Body = new QHBoxLayout;
    Body->addWidget(Scroll);
    Body->addLayout(Pictures, 1);
    auto* Whole = new QVBoxLayout(this);
    Whole->addLayout(Body, 1);
    Whole->addWidget(Buttons);
    SetUpFileDialogs();

    // As large as the screen allows, at most 1100 x 720.
    QSize Want(1100, 720);
    if (const QScreen* S = screen()) Want = Want.boundedTo(S->availableGeometry().size() * 0.95);
    resize(Want);
    Update();
    KeepEntries();
}

// The set's own fields and its groups as the rows of its keys make them; the tables of notches and panels
// stand between the groups of the ribs and the foam core's.
void TRibSetDialog::AddFields(QFormLayout* Form, const QString& RootPath) {
    for (const ribs::TSetGroup& Group : ribs::SetFieldGroups()) {
        if (Group.Table == ribs::settables::Hotwire) {
            AddNotchTable(Form);
            AddPanelTable(Form);
        }
        QFormLayout* Into = Form;
        if (*Group.Title) {
            // A group that is a table of the set is ticked where the set has it.
            auto* Box = new QGroupBox(Tr(Group.Title), this);
            const bool Table = !Group.Table.empty();
            Box->setCheckable(Table);
            if (Table) {
                Box->setChecked(false);
                FGroups.insert(QString::fromUtf8(Group.Table.data(), qsizetype(Group.Table.size())), Box);
                connect(Box, &QGroupBox::toggled, this, &TRibSetDialog::Changed);
            }
            Into = new QFormLayout(Box);
            Into->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            Form->addRow(Box);
        }
        for (const ribs::TSetField& Field : Group.Fields) AddRowField(Into, Field);
    }
    FCount = FCounts.value(QStringLiteral("ribs"));
    FPoints = FCounts.value(QStringLiteral("points"));
    FLeShape = FChoices.value(QStringLiteral("le_stock_shape"));
    FHoleShape = FChoices.value(QStringLiteral("holes_shape"));
    FFeedMode = FChoices.value(QStringLiteral("feed_mode"));
    FAxes = FChoices.value(QStringLiteral("axes"));
    FHoles = FGroups.value(QStringLiteral("holes"));
    FTabs = FGroups.value(QStringLiteral("tabs"));
    FHotwire = FGroups.value(QStringLiteral("hotwire"));
    FSheetBox = FGroups.value(QStringLiteral("sheet"));
    FGrain = FChoices.value(QStringLiteral("sheet_grain"));
    FCopies = FCounts.value(QStringLiteral("sheet_copies"));
    FBalanceBox = FGroups.value(QStringLiteral("balance"));
    FMaterialsBox = FGroups.value(QStringLiteral("materials"));
    FRibWood = FChoices.value(QStringLiteral("materials_ribs"));
    FSparWood = FChoices.value(QStringLiteral("materials_spars"));
    // The sheets written as the group has them: the button is off while the group is.
    auto* Sheets = new QPushButton(Tr("P&latten exportieren …"), this);
    Sheets->setAutoDefault(false);
    connect(Sheets, &QPushButton::clicked, this, [this] { Guarded([&] { ExportSheets(); }); });
    static_cast<QFormLayout*>(FSheetBox->layout())->addRow(Sheets);
    // A root given with its folder is where a section typed by name is looked up while the set has no file.
    connect(FFields["root"], &QLineEdit::textChanged, this, [this](const QString& Text) {
        const std::filesystem::path Path(PathBytes(Text.trimmed()));
        if (Path.is_absolute()) FRootFolder = Path.parent_path().string();
    });
    FFields["root"]->setText(RootPath);
}

// A field of Row in Form by its kind: a section's path with its "…", a choice, a count, else a line of text
// with its unit beside it; each holding what a new set has, or its hint.
void TRibSetDialog::AddRowField(QFormLayout* Form, const ribs::TSetField& Field) {
    const ribs::TSetKey& Row = *Field.Row;
    const QString Name = QString::fromStdString(Field.Name);
    const QString Label = QString::fromStdString(ribs::FieldLabel(Row));
    const QString Start = QString::fromStdString(ribs::StartText(Row.Table, Row.Key));
    if (Row.Kind == ribs::TKeyKind::Path) {
        auto* Line = new QHBoxLayout;
        auto* Edit = new QLineEdit(this);
        auto* Choose = new QToolButton(this);
        Choose->setText(QStringLiteral("…"));
        Choose->setToolTip(Tr("Profil wählen"));
        Line->addWidget(Edit, 1);
        Line->addWidget(Choose);
        Form->addRow(Label, Line);
        if (*Row.Hint) Edit->setPlaceholderText(Tr(Row.Hint));
        FFields.insert(Name, Edit);
        FChoose.insert(Name, Choose);
        connect(Choose, &QToolButton::clicked, this, [this, Edit] {
            Guarded([&] {
                if (const QString Chosen = ChooseSection(); !Chosen.isEmpty()) Edit->setText(Chosen);
            });
        });
        connect(Edit, &QLineEdit::textChanged, this, &TRibSetDialog::Changed);
    } else if (Row.Kind == ribs::TKeyKind::Choice) {
        auto* Box = new QComboBox(this);
        for (const char* Choice : Row.ChoiceLabels)
            if (Choice) Box->addItem(Tr(Choice)); // two words or three
        Form->addRow(Label, Box);
        FChoices.insert(Name, Box);
        if (Field.Name == "unit") FUnit = Box; // the set's unit: the lengths' fields show it
        connect(Box, &QComboBox::currentIndexChanged, this, &TRibSetDialog::Changed);
    } else if (Row.Kind == ribs::TKeyKind::Count) {
        auto* Spin = new QSpinBox(this);
        Spin->setRange(static_cast<int>(Row.Min), static_cast<int>(Row.Max));
        Spin->setValue(Start.toInt());
        Form->addRow(Label, Spin);
        FCounts.insert(Name, Spin);
        connect(Spin, &QSpinBox::valueChanged, this, &TRibSetDialog::Changed);
    } else {
        QLineEdit* Edit = AddField(Form, Name, Label, Row.Unit);
        Edit->setText(Start);
        if (*Row.Hint)
            Edit->setPlaceholderText(Tr(Row.Hint));
        else if (Start.isEmpty() && !Row.Start.empty()) // left empty: its default, shown
            Edit->setPlaceholderText(QString::fromUtf8(Row.Start.data(), qsizetype(Row.Start.size()))
                                         .replace(QLatin1Char('.'), QLatin1Char(LocaleDecimalSeparator())));
        else if (Start.isEmpty() && Row.Kind == ribs::TKeyKind::Number && Row.Default > 0)
            Edit->setPlaceholderText(QString::number(Row.Default)
                                         .replace(QLatin1Char('.'), QLatin1Char(LocaleDecimalSeparator())));
    }
}

void TRibSetDialog::AddNotchTable(QFormLayout* Form) {
    FNotches = new QTableWidget(0, 5, this);
    FNotches->setHorizontalHeaderLabels(
        {Tr("Lage"), Tr("gemessen"), Tr("Breite"), TrC("Ausschnitt", "Tiefe"), Tr("Seite")});
    FNotches->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FitRows(FNotches);
    // Tab leaves the table as it leaves a field (the arrow keys move between its cells).
    FNotches->setTabKeyNavigation(false);
    connect(FNotches, &QTableWidget::itemChanged, this, &TRibSetDialog::Changed);
    auto* NotchButtons = new QHBoxLayout;
    auto* Add = new QPushButton(Tr("Ausschnitt &hinzufügen"), this);
    auto* Remove = new QPushButton(Tr("Ausschnitt &entfernen"), this);
    NotchButtons->addWidget(Add);
    NotchButtons->addWidget(Remove);
    NotchButtons->addStretch();
    for (QPushButton* Button : {Add, Remove}) Button->setAutoDefault(false); // Enter in a field adds nothing
    connect(Add, &QPushButton::clicked, this, &TRibSetDialog::AddNotch);
    connect(Remove, &QPushButton::clicked, this, [this] {
        if (FNotches->rowCount() == 0) return;
        FNotches->removeRow(FNotches->currentRow() >= 0 ? FNotches->currentRow() : FNotches->rowCount() - 1);
        Changed();
    });
    auto* NotchBox = new QVBoxLayout;
    NotchBox->addWidget(FNotches);
    NotchBox->addLayout(NotchButtons);
    Form->addRow(Tr("Ausschnitte"), NotchBox);
}

// A wing of panels: the table, and the buttons that add and remove a panel.
void TRibSetDialog::AddPanelTable(QFormLayout* Form) {
    FPanels = new TPanelTable(this);
    connect(FPanels, &TPanelTable::Changed, this, [this] {
        EnablePlanformFields();
        Changed();
    });
    connect(FPanels, &TPanelTable::ChooseTip, this, [this](int Row) {
        Guarded([&] {
            if (const QString Chosen = ChooseSection();
                !Chosen.isEmpty() && FPanels->item(Row, TPanelTable::Tip))
                FPanels->item(Row, TPanelTable::Tip)->setText(Chosen);
        });
    });
    auto* PanelButtons = new QHBoxLayout;
    auto* AddPanel = new QPushButton(Tr("A&bschnitt hinzufügen"), this);
    auto* RemovePanel = new QPushButton(Tr("Abschnitt entfe&rnen"), this);
    PanelButtons->addWidget(AddPanel);
    PanelButtons->addWidget(RemovePanel);
    PanelButtons->addStretch();
    for (QPushButton* Button : {AddPanel, RemovePanel}) Button->setAutoDefault(false);
    connect(AddPanel, &QPushButton::clicked, FPanels, &TPanelTable::AddPanel);
    connect(RemovePanel, &QPushButton::clicked, FPanels, &TPanelTable::RemovePanel);
    auto* PanelBox = new QVBoxLayout;
    PanelBox->addWidget(FPanels);
    PanelBox->addLayout(PanelButtons);
    Form->addRow(Tr("Abschnitte"), PanelBox);
}

// The export's paper and the format of a file per rib: no entries of the set.
void TRibSetDialog::AddExportChoices(QFormLayout* Form) {
    FPaper = new QComboBox(this);
    FPaper->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("Letter")});
    Form->addRow(Tr("Papier (PDF)"), FPaper);
    FEachFormat = new QComboBox(this);
    // The formats of "Speichern unter", by its names; each writes what velmora-convert -d writes for it.
    for (const TSaveChoice& Choice : SaveChoices) FEachFormat->addItem(Tr(Choice.Name));
    FEachFormat->setCurrentText(Tr("DXF-Datei *.dxf"));
    Form->addRow(Tr("Format je Rippe"), FEachFormat);
}

// On the right: a note, the half wing with the plan's command, the rib chosen, the core and the message line.
QVBoxLayout* TRibSetDialog::PicturesColumn() {
    FPlanform = new TPlanformView(this);
    FRibView = new TRibView(this);
    FShown = new QSpinBox(this);
    FShown->setRange(1, 1);
    FRibText = new QLabel(this);
    FMessage = new QLabel(this);
    FMessage->setWordWrap(true);
    FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(FShown, &QSpinBox::valueChanged, this, &TRibSetDialog::ShowRib);
    connect(FPlanform, &TPlanformView::Picked, this, [this](int I) { FShown->setValue(I + 1); });
    auto* Pictures = new QVBoxLayout;
    FNote = new QLabel(this);
    FNote->setWordWrap(true);
    FNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FNote->hide();
    Pictures->addWidget(FNote);
    // The half wing's heading, and beside it the plan it is built on.
    auto* PlanRow = new QHBoxLayout;
    PlanRow->addWidget(new QLabel(Tr("Halbflügel von oben"), this), 1);
    auto* Plan = new QPushButton(Tr("Bau&plan exportieren …"), this);
    Plan->setAutoDefault(false);
    connect(Plan, &QPushButton::clicked, this, [this] { Guarded([&] { ExportPlan(); }); });
    PlanRow->addWidget(Plan);
    Pictures->addLayout(PlanRow);
    Pictures->addWidget(FPlanform, 3);
    // The wing's numbers under it, a few lines shown, the rest scrolled: the dialog fits small screens.
    FNumbers = new QLabel(this);
    FNumbers->setWordWrap(true);
    FNumbers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FNumbers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* NumbersScroll = new QScrollArea(this);
    NumbersScroll->setWidget(FNumbers);
    NumbersScroll->setWidgetResizable(true);
    NumbersScroll->setFrameShape(QFrame::NoFrame);
    NumbersScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NumbersScroll->setMaximumHeight(3 * fontMetrics().lineSpacing() + 6);
    Pictures->addWidget(NumbersScroll);
    auto* Chosen = new QHBoxLayout;
    Chosen->addWidget(new QLabel(Tr("Rippe"), this));
    Chosen->addWidget(FShown);
    Chosen->addWidget(FRibText, 1);
    Pictures->addLayout(Chosen);
    Pictures->addWidget(FRibView, 2);
    FHotwireView = new THotwireView(this);
    FHotwireView->setVisible(false);
    Pictures->addWidget(FHotwireView, 2);
    FSheetsView = new TSheetsView(this);
    FSheetsView->setVisible(false);
    Pictures->addWidget(FSheetsView, 2);
    FSheetsText = new QLabel(this);
    FSheetsText->setWordWrap(true);
    FSheetsText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FSheetsText->setVisible(false);
    Pictures->addWidget(FSheetsText);
    Pictures->addWidget(FMessage);
    return Pictures;
}

QDialogButtonBox* TRibSetDialog::CommandButtons() {
    auto* Buttons = new QDialogButtonBox(this);
    const std::pair<const char*, void (TRibSetDialog::*)()> Commands[] = {
        {N_("Ö&ffnen …"), &TRibSetDialog::OpenSet},
        {N_("&Speichern …"), &TRibSetDialog::SaveSet},
        {N_("E&xportieren …"), &TRibSetDialog::ExportWhole},
        {N_("&Je Rippe exportieren …"), &TRibSetDialog::ExportEach},
        {N_("&G-Code exportieren …"), &TRibSetDialog::ExportGCode},
    };
    for (const auto& Entry : Commands) {
        // A copy to capture: a structured binding may be captured only from C++20 compilers on (clang 16).
        const auto Command = Entry.second;
        QPushButton* Button = Buttons->addButton(Tr(Entry.first), QDialogButtonBox::ActionRole);
        Button->setAutoDefault(false);
        connect(Button, &QPushButton::clicked, this,
                [this, Command] { Guarded([&] { (this->*Command)(); }); });
    }
    // Enter in a field closes nothing: no button is the default.
    Buttons->addButton(Tr("S&chließen"), QDialogButtonBox::RejectRole)->setAutoDefault(false);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return Buttons;
}

void TRibSetDialog::SetUpFileDialogs() {
    for (QFileDialog* D : {&FSetDialog, &FExportDialog, &FFolderDialog, &FSectionDialog, &FGCodeDialog,
                           &FPlanDialog, &FSheetsDialog}) {
        D->setParent(this, D->windowFlags());
        D->setOption(QFileDialog::DontUseNativeDialog);
        D->setOption(QFileDialog::HideNameFilterDetails);
        D->setViewMode(QFileDialog::Detail);
    }
    FSetDialog.setNameFilters({Tr("Rippensatz (*.toml)"), Tr("Alle Dateien (*)")});
    FSetDialog.setDefaultSuffix(QStringLiteral("toml"));
    // The drawings' and the cores' files: a name to save under, of the formats the filters name.
    const auto SaveDialog = [](QFileDialog& Dialog, const QString& Title, const QStringList& Filters) {
        Dialog.setWindowTitle(Title);
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setFileMode(QFileDialog::AnyFile);
        Dialog.setNameFilters(Filters);
    };
    SaveDialog(FExportDialog, Tr("Rippensatz exportieren"),
               {Tr("SVG, eine Ebene je Rippe (*.svg)"), Tr("DXF R2000, eine Ebene je Rippe (*.dxf)"),
                Tr("PDF-Schablone (*.pdf)")});
    FFolderDialog.setWindowTitle(Tr("Ordner für die Rippen"));
    FFolderDialog.setFileMode(QFileDialog::Directory);
    FFolderDialog.setOption(QFileDialog::ShowDirsOnly);
    SaveDialog(FGCodeDialog, Tr("G-Code exportieren"), {Tr("G-Code (*.gcode)")});
    SaveDialog(FPlanDialog, Tr("Bauplan exportieren"),
               {Tr("SVG, eine Ebene je Art (*.svg)"),
                Tr("DXF R2000 mit Ebenen Kanten, Rippen, Holme, Beschriftung (*.dxf)"),
                Tr("PDF 1:1, gekachelt (*.pdf)")});
    SaveDialog(FSheetsDialog, Tr("Platten exportieren"),
               {Tr("SVG, eine Gruppe je Platte (*.svg)"), Tr("DXF R2000, die Platten nebeneinander (*.dxf)"),
                Tr("PDF 1:1, gekachelt (*.pdf)")});
    FSectionDialog.setWindowTitle(Tr("Profil wählen"));
    FSectionDialog.setFileMode(QFileDialog::ExistingFile);
}

TRibSetDialog::~TRibSetDialog() {
    for (auto& [Job, Worker] : FWorkers) {
        Job->Stop = true;
        Worker.join();
    }
}

void TRibSetDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // The first field has the keyboard, its text selected: what is typed on opening lands there (the
    // fields' scroll area took the focus and swallowed it).
    SelectField(FFields["root"]);
}

// Qt does not support exceptions that leave a slot and pass through its event loop. The commands
// may therefore throw freely, but have to be connected through this method.
void TRibSetDialog::Guarded(const std::function<void()>& Command) {
    try {
        Command();
    } catch (const std::exception& Error) {
        // Said where the entries are, in the dialog's own line: the dialog and its set stay as they are.
        ShowError(ErrorText(Error));
    }
}

void TRibSetDialog::ShowError(const QString& Text) {
    // The colour stays until it is taken away, so each message of success clears the style sheet
    // before it sets its text.
    FMessage->setStyleSheet(QStringLiteral("color: #c00000"));
    FMessage->setText(Text);
}

void TRibSetDialog::SetNote(const QString& Note) {
    FNote->setText(Note);
    // Hidden when empty, so that the label takes no space above the pictures.
    FNote->setVisible(!Note.isEmpty());
}

QStringList TRibSetDialog::Entries() const {
    QStringList All;
    All << FFields["root"]->text() << FFields["tip"]->text();
    // A key without a field of its own keeps its start.
    const auto Field = [this](const std::string& Key) { return FFields.value(QString::fromStdString(Key)); };
    for (const std::string& Key : ribs::SetTextKeys())
        if (const QLineEdit* Edit = Field(Key)) All << Edit->text();
    All << QString::number(FLeShape->currentIndex()) << QString::number(FHoles->isChecked())
        << QString::number(FHoleShape->currentIndex()) << QString::number(FTabs->isChecked());
    All << QString::number(FHotwire->isChecked());
    if (FHotwire->isChecked()) {
        for (const std::string& Key : ribs::HotwireTextKeys())
            if (const QLineEdit* Edit = Field(Key)) All << Edit->text();
        All << QString::number(FFeedMode->currentIndex()) << QString::number(FAxes->currentIndex());
    }
    All << QString::number(FSheetBox->isChecked()) << QString::number(FGrain->currentIndex())
        << QString::number(FCopies->value());
    All << QString::number(FBalanceBox->isChecked()) << QString::number(FMaterialsBox->isChecked())
        << QString::number(FRibWood->currentIndex()) << QString::number(FSparWood->currentIndex());
    All << QString::number(FUnit->currentIndex()) << QString::number(FCount->value())
        << QString::number(FPoints->value());
    for (int Row = 0; Row < FNotches->rowCount(); ++Row)
        for (int Column = 0; Column < FNotches->columnCount(); ++Column) {
            const auto* Choice = qobject_cast<const QComboBox*>(FNotches->cellWidget(Row, Column));
            const QTableWidgetItem* Item = FNotches->item(Row, Column);
            All << (Choice ? QString::number(Choice->currentIndex()) : Item ? Item->text() : QString());
        }
    All << FPanels->Texts();
    return All;
}

// Texts are compared and no flag is set, so 600 changed to 650 and back to 600 is no change. A
// different spelling of the same number, 600 and 600.0, is one.
bool TRibSetDialog::SetChanged() const {
    return Entries() != FKept;
}

QLineEdit* TRibSetDialog::AddField(QFormLayout* Form, const QString& Key, const QString& Label,
                                   const char* Unit) {
    auto* Edit = new QLineEdit(this);
    QWidget* Field = Edit;
    if (*Unit) {
        auto* Row = new QWidget(this);
        auto* Layout = new QHBoxLayout(Row);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->addWidget(Edit, 1);
        const bool SetUnit = std::string_view(Unit) == "Einheit";
        auto* Name = new QLabel(SetUnit ? FUnit->currentText() : Tr(Unit), Row);
        if (SetUnit) connect(FUnit, &QComboBox::currentTextChanged, Name, &QLabel::setText);
        Name->setMinimumWidth(Name->fontMetrics().horizontalAdvance(Tr("% der Tiefe")));
        Layout->addWidget(Name);
        Field = Row;
    }
    Form->addRow(Label, Field);
    FFields.insert(Key, Edit);
    connect(Edit, &QLineEdit::textChanged, this, &TRibSetDialog::Changed);
    return Edit;
}

void TRibSetDialog::AddNotch() {
    const int Row = FNotches->rowCount();
    FNotches->insertRow(Row);
    const QSignalBlocker Quiet(FNotches);
    for (const auto& [Column, Key] : {std::pair{0, "at"}, std::pair{2, "width"}, std::pair{3, "depth"}})
        FNotches->setItem(
            Row, Column,
            new QTableWidgetItem(QString::fromStdString(ribs::StartText(ribs::settables::Notch, Key))));
    auto* From = new QComboBox;
    From->addItems({Tr("% der Tiefe"), Tr("von der Nase")});
    auto* Side = new QComboBox;
    Side->addItems({Tr("oben"), Tr("unten")});
    FNotches->setCellWidget(Row, 1, From);
    FNotches->setCellWidget(Row, 4, Side);
    connect(From, &QComboBox::currentIndexChanged, this, &TRibSetDialog::Changed);
    connect(Side, &QComboBox::currentIndexChanged, this, &TRibSetDialog::Changed);
    Changed();
}

void TRibSetDialog::Changed() {
    // The ribs under way are for entries that are gone: stopped now, made anew once typing pauses.
    if (FJob) {
        FJob->Stop = true;
        FJob.reset();
    }
    FUpdate->start();
}

TUnit TRibSetDialog::FieldUnit() const {
    // Index 1 is "in" by the order in which the constructor adds the units.
    return FUnit->currentIndex() == 1 ? TUnit::Inch : TUnit::Millimetre;
}

std::string TRibSetDialog::Folder() const {
    if (FSetPath.isEmpty()) return FRootFolder;
    return std::filesystem::path(PathBytes(FSetPath)).parent_path().string();
}

ribs::TRibSet TRibSetDialog::FieldSet() const {
    ribs::TRibEntries E;
    E.Root = PathBytes(FFields["root"]->text());
    E.Tip = PathBytes(FFields["tip"]->text());
    E.Unit = FieldUnit();
    // A key without a field of its own keeps its start.
    const auto Take = [&](const std::string& Key) {
        if (const QLineEdit* Edit = FFields.value(QString::fromStdString(Key)))
            ribs::EntryText(E, Key) = Edit->text().toStdString();
    };
    for (const std::string& Key : ribs::SetTextKeys()) Take(Key);
    E.LeDiamond = FLeShape->currentIndex() == 1;
    E.Holes.Given = FHoles->isChecked();
    E.Holes.Fitted = FHoleShape->currentIndex() == 1;
    E.Tabs.Given = FTabs->isChecked();
    E.Count = static_cast<size_t>(FCount->value());
    E.Points = static_cast<size_t>(FPoints->value());
    for (int Row = 0; Row < FNotches->rowCount(); ++Row) {
        const auto Cell = [&](int Column) {
            const QTableWidgetItem* Item = FNotches->item(Row, Column);
            return Item ? Item->text().toStdString() : std::string();
        };
        E.Notches.push_back({Cell(0), Cell(2), Cell(3),
                             qobject_cast<QComboBox*>(FNotches->cellWidget(Row, 1))->currentIndex() == 1,
                             qobject_cast<QComboBox*>(FNotches->cellWidget(Row, 4))->currentIndex() == 0});
    }
    E.Panels = FPanels->Entries();
    ribs::THotwireEntries& H = E.Hotwire;
    H.Given = FHotwire->isChecked();
    for (const std::string& Key : ribs::HotwireTextKeys()) Take(Key);
    H.InverseTime = FFeedMode->currentIndex() == 1;
    H.Xyza = FAxes->currentIndex() == 1;
    E.Sheet = {FSheetBox->isChecked(), FGrain->currentIndex(), static_cast<size_t>(FCopies->value())};
    E.BalanceTable.Given = FBalanceBox->isChecked();
    E.MaterialsTable = {FMaterialsBox->isChecked(), FRibWood->currentIndex(), FSparWood->currentIndex()};
    // A name typed is looked up in the folder: with none known, that is said with the entry.
    const std::string In = Folder();
    Sections(E.Root, E.Tip, E.Panels, [&](const std::string& Label, const std::string& Given) {
        if (In.empty() && std::filesystem::path(Given).is_relative())
            throw EProfileError(
                Label + ": " +
                i18n::Say(
                    "\"{}\" liegt in keinem bekannten Ordner: den ganzen Pfad angeben oder mit \"…\" wählen",
                    Given));
    });
    return ribs::SetFromEntries(E, In);
}

template <typename TVisit>
void TRibSetDialog::Sections(const std::string& Root, const std::string& Tip,
                             const std::vector<ribs::TPanelEntries>& Panels, const TVisit& Visit) {
    const auto Trimmed = [](const std::string& Text) {
        return QString::fromStdString(Text).trimmed().toStdString();
    };
    if (const std::string Given = Trimmed(Root); !Given.empty()) Visit(ribs::EntryLabel("root"), Given);
    if (const std::string Given = Trimmed(Tip); !Given.empty() && Panels.empty())
        Visit(ribs::EntryLabel("tip"), Given);
    for (size_t Row = 0; Row < Panels.size(); ++Row)
        if (const std::string Given = Trimmed(Panels[Row].Tip); !Given.empty())
            Visit(ribs::EntryLabel("panel") + ": " +
                      i18n::Say("Zeile {}: {}", Row + 1, ribs::EntryLabel("tip")),
                  Given);
}

ribs::TRibSet TRibSetDialog::FoundSet() const {
    const ribs::TRibSet Set = FieldSet();
    // Every section where the entries name it: one that is not there is said with the entry that names it.
    const std::string In = Folder();
    Sections(PathBytes(FFields["root"]->text()), PathBytes(FFields["tip"]->text()), FPanels->Entries(),
             [&](const std::string& Label, const std::string& Given) {
                 std::error_code Error;
                 if (std::filesystem::exists(ribs::SectionFile(Given, In), Error)) return;
                 throw EProfileError(Label + ": " +
                                     (std::filesystem::path(Given).is_relative()
                                          ? i18n::Say("\"{}\" liegt nicht in {}", Given, In)
                                          : i18n::Say("die Datei \"{}\" gibt es nicht", Given)));
             });
    return Set;
}

namespace {

// A set's error in the entries' words: the fields by their labels, not by the set file's keys.
QString EntryErrorText(const std::exception& Error) {
    if (const auto* Core = dynamic_cast<const EProfileError*>(&Error))
        return QString::fromStdString(ShownMessage(ribs::InEntryWords(Core->Message())));
    return ErrorText(Error);
}

// Makes Job's ribs and its core; an error (a cancel too) stays in Job. Runs on any thread.
void Make(TRibSetDialog::TJob& Job) {
    try {
        ribs::TRibMaker Maker(Job.Set, ribs::TMake::Drawings);
        while (!Maker.Done()) {
            Job.FaultyRib = static_cast<int>(Maker.Made());
            Maker.Next();
            Job.Done = Maker.Made();
            if (Job.Stop) throw ribs::ECancelled();
        }
        Job.FaultyRib = -1;
        Job.Ribs = Maker.Take(Job.Notes);
        if (Job.Set.Hotwire) Job.Cuts = hotwire::PlanCuts(Job.Set, Job.Ribs);
        if (Job.Stop) throw ribs::ECancelled();
        if (Job.Set.Sheet) try {
                Job.Nested = nest::NestRibSet(Job.Set, Job.Ribs);
            } catch (const EProfileError& Error) {
                Job.NestError = EntryErrorText(Error);
            }
    } catch (const std::exception& Error) {
        Job.Ribs.clear();
        Job.Cuts.clear();
        Job.Error = EntryErrorText(Error);
    }
}

// Whether Set takes a noticeable time (from its numbers: a quarter of a second or more).
bool Slow(const ribs::TRibSet& Set) {
    // About a microsecond a point of a plain rib, a few a unit of a cut line's work.
    const double Seconds = ribs::CutLineWork(Set) * 3e-6 +
                           static_cast<double>(Set.Points) * static_cast<double>(Set.Stations.size()) * 1e-6;
    return Seconds >= 0.25;
}

// Makes Job before it returns. A dialog not shown yet makes it at once (nothing to answer); a shown one on
// a worker thread, so that the window stays drawn: a set that takes a noticeable time by its numbers shows a
// progress dialog at once that counts the ribs and offers to cancel, any other gets a quarter of a second
// with the window drawn but deaf to input (nothing to press meanwhile), then the same dialog. A set its
// numbers misjudge never freezes the window.
void MakeNow(TRibSetDialog::TJob& Job, QWidget* Parent) {
    const bool Slowly = Slow(Job.Set);
    if (!Slowly && !Parent->isVisible()) return Make(Job);
    QEventLoop Loop;
    std::atomic<bool> Finished{false};
    std::thread Worker([&] {
        Make(Job);
        Finished = true;
        QMetaObject::invokeMethod(&Loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!Slowly) {
        QTimer Grace;
        Grace.setSingleShot(true);
        QObject::connect(&Grace, &QTimer::timeout, &Loop, &QEventLoop::quit);
        Grace.start(250);
        Loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!Finished) {
        QProgressDialog Progress(Tr("Die Rippen werden berechnet …"), Tr("Abbrechen"), 0,
                                 static_cast<int>(Job.Set.Stations.size()), Parent);
        Progress.setWindowTitle(Tr("Rippensatz"));
        Progress.setWindowModality(Qt::WindowModal);
        Progress.setMinimumDuration(0);
        Progress.setAutoReset(false);
        // Cancelled from the moment it shows (showing it lets events through).
        QObject::connect(&Progress, &QProgressDialog::canceled, &Progress, [&] { Job.Stop = true; });
        QObject::connect(&Progress, &QDialog::rejected, &Progress, [&] { Job.Stop = true; }); // Escape
        Progress.setValue(0);                                                                 // shown at once
        QTimer Tick;
        QObject::connect(&Tick, &QTimer::timeout, &Progress,
                         [&] { Progress.setValue(static_cast<int>(Job.Done.load())); });
        Tick.start(50);
        if (!Finished) Loop.exec();
    }
    Worker.join();
}

} // namespace

void TRibSetDialog::Abandon() {
    FUpdate->stop();
    if (FJob) FJob->Stop = true;
    FJob.reset();
}

void TRibSetDialog::Update() {
    Abandon();
    TJob Job;
    try {
        Job.Set = FoundSet();
        MakeNow(Job, this);
    } catch (const std::exception& Error) {
        Job.Error = EntryErrorText(Error);
    }
    ShowMade(Job);
}

void TRibSetDialog::Recompute() {
    Abandon();
    auto Job = std::make_shared<TJob>();
    try {
        Job->Set = FoundSet();
    } catch (const std::exception& Error) {
        Job->Error = EntryErrorText(Error);
        return ShowMade(*Job);
    }
    // On a worker, whatever the set's numbers say of its time (a set they misjudge would freeze the window):
    // the fields keep the keyboard, the pictures the ribs made last until the new ones are done; a set that
    // takes a noticeable time by its numbers says so meanwhile.
    FJob = Job;
    if (Slow(Job->Set)) {
        FMessage->setStyleSheet(QString());
        FMessage->setText(Tr("Die Rippen werden berechnet …"));
    }
    std::thread Worker([this, Job] {
        Make(*Job);
        // Posted to the dialog, which joins every worker before it goes.
        QMetaObject::invokeMethod(
            this, [this, Job] { Finished(Job); }, Qt::QueuedConnection);
    });
    FWorkers.emplace_back(Job, std::move(Worker));
}

void TRibSetDialog::Finished(const std::shared_ptr<TJob>& Job) {
    for (auto W = FWorkers.begin(); W != FWorkers.end(); ++W)
        if (W->first == Job) {
            W->second.join();
            FWorkers.erase(W);
            break;
        }
    if (Job != FJob) return; // stopped for a later change
    FJob.reset();
    ShowMade(*Job);
}

void TRibSetDialog::ShowMade(TJob& Job) {
    FFaultyRib = FFaultyPanel = -1;
    if (!Job.Error) {
        FRibs = std::move(Job.Ribs);
        FDrawn.clear();
        FMessage->setStyleSheet(QString());
        FMessage->setText(Tr("%1 Rippen").arg(FRibs.size()));
        FCuts = std::move(Job.Cuts);
        FSet = Job.Set;
        // The wing's numbers under the half wing, the MAC and the balance point on it.
        const wing::TWingReport Report = wing::Report(FSet, FRibs);
        FPlanform->SetMarks(wing::PlanMarks(Report));
        QStringList Lines;
        for (const std::string& Line : wing::ReportLines(Report)) Lines << QString::fromStdString(Line);
        FNumbers->setText(Lines.join(QLatin1Char('\n')));
        if (FCuts.size() == 1)
            FMessage->setText(FMessage->text() +
                              Tr("; Schaumkern: %1 Schnitte").arg(FCuts.front().Root.size() - 1));
        else if (!FCuts.empty())
            FMessage->setText(FMessage->text() +
                              Tr("; %1 Schaumkerne, einer je Abschnitt").arg(FCuts.size()));
        // Under the count, what the notes say: how far the sections moved, tails joined.
        for (const std::string& Note : Job.Notes)
            FMessage->setText(
                FMessage->text() +
                Tr("\nHinweis: %1").arg(QString::fromStdString(ShownMessage(ribs::InEntryWords(Note)))));
    } else {
        // The ribs made last stay drawn while the mistake is mended, the rib or panel at fault marked.
        if (!FRibs.empty()) FDrawn = std::move(FRibs);
        FRibs.clear();
        FCuts.clear();
        FFaultyRib = Job.FaultyRib;
        for (int Row = 0; Row < FPanels->rowCount(); ++Row)
            if (Job.Error->startsWith(QString::fromStdString(ribs::EntryLabel("panel") + ": " +
                                                             i18n::Say("Zeile {}: {}", Row + 1, ""))))
                FFaultyPanel = Row;
        ShowError(*Job.Error);
    }
    {
        const QSignalBlocker Quiet(FShown);
        const std::vector<ribs::TRib>& Drawn = FRibs.empty() ? FDrawn : FRibs;
        FShown->setRange(1, std::max<int>(1, static_cast<int>(Drawn.size())));
    }
    FHotwireView->setVisible(FHotwire->isChecked());
    ShowSheets(Job);
    ShowRib(FShown->value());
    emit Recomputed();
}

void TRibSetDialog::ShowSheets(TJob& Job) {
    FNested.reset();
    if (!Job.Error) FNested = std::move(Job.Nested);
    FSheetsView->SetNested(FNested ? &*FNested : nullptr);
    FSheetsView->setVisible(FSheetBox->isChecked());
    FSheetsText->setVisible(FSheetBox->isChecked() && (FNested || Job.NestError));
    if (Job.NestError) {
        FSheetsText->setStyleSheet(QStringLiteral("color: #c00000"));
        FSheetsText->setText(*Job.NestError);
    } else if (FNested) {
        QStringList Covers;
        for (const double Cover : FNested->Layout.Cover)
            Covers << QString::fromStdString(
                          i18n::ShownNumber(100 * Cover, 1, i18n::TZeros::Kept, LocaleDecimalSeparator())) +
                          QStringLiteral(" %");
        FSheetsText->setStyleSheet(QString());
        FSheetsText->setText(Tr("Platten: %1; bedeckt: %2")
                                 .arg(FNested->Layout.Sheets)
                                 .arg(Covers.join(QStringLiteral(", "))));
    }
}

void TRibSetDialog::EnablePlanformFields() {
    // The keys a planform of panels excludes: each panel gives them.
    const bool Trapezoid = FPanels->rowCount() == 0;
    for (const ribs::TKeyRule& Rule : ribs::KeyRules())
        if (Rule.Table == ribs::settables::Top && Rule.Key == ribs::settables::Panel)
            for (const std::string_view Key : Rule.Against) {
                const QString Name = QString::fromUtf8(Key.data(), qsizetype(Key.size()));
                for (QWidget* W :
                     {static_cast<QWidget*>(FFields.value(Name)), static_cast<QWidget*>(FCounts.value(Name)),
                      static_cast<QWidget*>(FChoose.value(Name))})
                    if (W) W->setEnabled(Trapezoid);
            }
}

void TRibSetDialog::ShowRib(int Number) {
    const int I = Number - 1;
    const bool There = I < static_cast<int>(FRibs.size());
    // The core of the rib's panel (a rib at a break: of the panel inside it).
    const size_t Panel = There ? std::min(FRibs[I].Panel, FCuts.empty() ? 0 : FCuts.size() - 1) : 0;
    FCut.reset();
    if (Panel < FCuts.size()) FCut = FCuts[Panel];
    FHotwireView->SetCut(FCut ? &*FCut : nullptr);
    const std::vector<ribs::TRib>& Drawn = FRibs.empty() ? FDrawn : FRibs;
    const bool Drawable = I < static_cast<int>(Drawn.size());
    const auto Faulty = [&](int K) {
        return K == FFaultyRib || (FFaultyPanel >= 0 &&
                                   Drawn[static_cast<size_t>(K)].Panel == static_cast<size_t>(FFaultyPanel));
    };
    FPlanform->SetRibs(&Drawn, I, Faulty);
    FRibView->SetRib(Drawable ? &Drawn[static_cast<size_t>(I)] : nullptr, Drawable && Faulty(I));
    FRibText->setText(Drawable
                          ? Tr("Station %1, Tiefe %2")
                                .arg(::Number(Drawn[static_cast<size_t>(I)].Station),
                                     QString::fromStdString(
                                         drawing::ChordText(Drawn[static_cast<size_t>(I)].Chord, FieldUnit()))
                                         .replace(QLatin1Char('.'), QLatin1Char(LocaleDecimalSeparator())))
                          : QString());
}

void TRibSetDialog::ShowSet(const ribs::TRibSet& Set) {
    QSignalBlocker Quiet(this);
    ribs::TRibEntries E = ribs::EntriesFromSet(Set, LocaleDecimalSeparator());
    FFields["root"]->setText(PathText(E.Root));
    FFields["tip"]->setText(PathText(E.Tip));
    FUnit->setCurrentIndex(E.Unit == TUnit::Inch ? 1 : 0);
    const auto Show = [&](const std::string& Key) {
        if (QLineEdit* Edit = FFields.value(QString::fromStdString(Key)))
            Edit->setText(QString::fromStdString(ribs::EntryText(E, Key)));
    };
    for (const std::string& Key : ribs::SetTextKeys()) Show(Key);
    FLeShape->setCurrentIndex(E.LeDiamond ? 1 : 0);
    FHoles->setChecked(E.Holes.Given);
    FHoleShape->setCurrentIndex(E.Holes.Fitted ? 1 : 0);
    FTabs->setChecked(E.Tabs.Given);
    FHotwire->setChecked(E.Hotwire.Given);
    if (E.Hotwire.Given) {
        for (const std::string& Key : ribs::HotwireTextKeys()) Show(Key);
        FFeedMode->setCurrentIndex(E.Hotwire.InverseTime ? 1 : 0);
        FAxes->setCurrentIndex(E.Hotwire.Xyza ? 1 : 0);
    }
    FSheetBox->setChecked(E.Sheet.Given);
    FGrain->setCurrentIndex(E.Sheet.Grain);
    FCopies->setValue(static_cast<int>(E.Sheet.Copies));
    FBalanceBox->setChecked(E.BalanceTable.Given);
    FMaterialsBox->setChecked(E.MaterialsTable.Given);
    FRibWood->setCurrentIndex(E.MaterialsTable.Ribs);
    FSparWood->setCurrentIndex(E.MaterialsTable.Spars);
    FCount->setValue(static_cast<int>(E.Count));
    FPoints->setValue(static_cast<int>(E.Points));
    FPanels->Show(E.Panels);
    FNotches->setRowCount(0);
    for (const ribs::TNotchEntries& Notch : E.Notches) {
        AddNotch();
        const int Row = FNotches->rowCount() - 1;
        FNotches->item(Row, 0)->setText(QString::fromStdString(Notch.At));
        FNotches->item(Row, 2)->setText(QString::fromStdString(Notch.Width));
        FNotches->item(Row, 3)->setText(QString::fromStdString(Notch.Depth));
        qobject_cast<QComboBox*>(FNotches->cellWidget(Row, 1))->setCurrentIndex(Notch.FromNose ? 1 : 0);
        qobject_cast<QComboBox*>(FNotches->cellWidget(Row, 4))->setCurrentIndex(Notch.Top ? 0 : 1);
    }
    Quiet.unblock();
    Update();
}

QString TRibSetDialog::ChooseSection() {
    FSectionDialog.setDirectory(PathText(Folder()));
    if (!ExecFileDialog(FSectionDialog) || FSectionDialog.selectedFiles().isEmpty()) return {};
    return FSectionDialog.selectedFiles().first();
}

void TRibSetDialog::OpenSet() {
    if (SetChanged() && !Platform().Ask(this, Tr("Der Rippensatz ist geändert und nicht gespeichert. "
                                                 "Einen anderen öffnen und die Änderungen verwerfen?")))
        return;
    FSetDialog.setWindowTitle(Tr("Rippensatz öffnen"));
    FSetDialog.setAcceptMode(QFileDialog::AcceptOpen);
    FSetDialog.setFileMode(QFileDialog::ExistingFile);
    FSetDialog.setDirectory(PathText(Folder()));
    if (!ExecFileDialog(FSetDialog) || FSetDialog.selectedFiles().isEmpty()) return;
    const QString Path = FSetDialog.selectedFiles().first();
    ribs::TRibSet Set;
    try {
        Set = ribs::ReadRibSet(PathBytes(Path));
    } catch (const EProfileError& Error) {
        // Where, as the window names a line of a section file.
        std::string Text = Error.Message();
        if (Error.FileLine >= 0)
            Text +=
                "\n" + ExtractFileName(PathBytes(Path)) + ", " + i18n::Say("Zeile {}", Error.FileLine + 1);
        throw EProfileError(Text);
    }
    FSetPath = Path;
    ShowSet(Set);
    KeepEntries();
}

void TRibSetDialog::SaveSet() {
    const ribs::TRibSet Set = FieldSet();
    FSetDialog.setWindowTitle(Tr("Rippensatz speichern"));
    FSetDialog.setAcceptMode(QFileDialog::AcceptSave);
    FSetDialog.setFileMode(QFileDialog::AnyFile);
    FSetDialog.setDirectory(PathText(Folder()));
    if (!ExecFileDialog(FSetDialog) || FSetDialog.selectedFiles().isEmpty()) return;
    const QString Path = FSetDialog.selectedFiles().first();
    ribs::SaveRibSet(Set, PathBytes(Path));
    // A section typed by name was looked up in the folder before: from now on the set file's is the one,
    // so the fields name the files the set holds, as they are once it is opened again.
    {
        const auto Name = [](QLineEdit* Field, const std::string& File) {
            const QSignalBlocker Quiet(Field);
            if (!Field->text().trimmed().isEmpty()) Field->setText(PathText(File));
        };
        Name(FFields["root"], Set.Root);
        if (Set.Panels.empty()) Name(FFields["tip"], Set.Tip);
        const QSignalBlocker Table(FPanels);
        for (int Row = 0; Row < FPanels->rowCount() && Row < static_cast<int>(Set.Panels.size()); ++Row)
            if (QTableWidgetItem* Tip = FPanels->item(Row, TPanelTable::Tip);
                Tip && !Tip->text().trimmed().isEmpty())
                Tip->setText(PathText(Set.Panels[static_cast<size_t>(Row)].Tip));
    }
    FSetPath = Path;
    KeepEntries();
    FMessage->setStyleSheet(QString());
    FMessage->setText(Tr("Gespeichert: %1").arg(Path));
}

// Asks for a file and returns its format and the path to write. Nothing is returned when the
// dialog is cancelled, no filter can be told or a file is not to be replaced; the callers then
// stop without a message.
std::optional<TRibSetDialog::TDrawingFile> TRibSetDialog::ChooseDrawing(QFileDialog& Dialog) {
    Dialog.setDirectory(PathText(Folder()));
    if (!ExecFileDialog(Dialog) || Dialog.selectedFiles().isEmpty()) return std::nullopt;
    // In the order of the name filters that the constructor gives to both drawing dialogs.
    static const TFormat Formats[] = {TFormat::Svg, TFormat::Dxf, TFormat::Pdf};
    const qsizetype Filter = SelectedFilter(Dialog);
    if (Filter < 0) return std::nullopt;
    const TFormat Format = Formats[Filter];
    const std::string Chosen = PathBytes(Dialog.selectedFiles().first());
    // The path to be written is the one SaveName makes, not the text chosen, so the question about
    // replacing is asked about that, and the same name is returned.
    if (!MayReplace(this, Chosen, SaveName(Format, Chosen))) return std::nullopt;
    return TDrawingFile{Format, SaveName(Format, Chosen)};
}

// Puts the file name without folder and extension into the form: /wings/trainer.toml makes
// "Rippensatz trainer". A set without a file is named after its root section.
std::string TRibSetDialog::DrawingTitle(const char* Form) const {
    const QString Named = FSetPath.isEmpty() ? FFields["root"]->text() : FSetPath;
    return i18n::Say(Form, std::filesystem::path(PathBytes(Named)).stem().string());
}

namespace {

// Writes Request of the set on a worker, behind a progress dialog titled Title that counts how far the
// writing got and cancels ("Abbrechen", or Escape): the window stays drawn and answers. The dialog is modal,
// so the set and its ribs stay as they are meanwhile. The files written; an error is rethrown, a cancel
// comes back as ribs::ECancelled's message in Cancelled (nothing written: the files go in place last).
// Runs Write on a worker (told how far it got, false to stop), behind a progress dialog titled Title that
// counts how far the writing got and cancels ("Abbrechen", or Escape): the window stays drawn and answers.
// The dialog is modal, so the set and its ribs stay as they are meanwhile. An error is rethrown, a cancel
// comes back as ribs::ECancelled's message in Cancelled (nothing written: the files go in place last).
template <typename TResult>
TResult OnWorker(QWidget* Parent, const QString& Title, const QString& Label,
                 const std::function<TResult(const ribs::TProgress&)>& Write, QString& Cancelled) {
    std::atomic<size_t> Done{0}, Of{1};
    std::atomic<bool> Stop{false};
    TResult Written;
    std::exception_ptr Failed;
    QProgressDialog Progress(Label, Tr("Abbrechen"), 0, 1, Parent);
    Progress.setWindowTitle(Title);
    Progress.setWindowModality(Qt::WindowModal);
    Progress.setMinimumDuration(0);
    Progress.setAutoReset(false);
    QObject::connect(&Progress, &QProgressDialog::canceled, &Progress, [&] { Stop = true; });
    QObject::connect(&Progress, &QDialog::rejected, &Progress, [&] { Stop = true; }); // Escape
    Progress.setValue(0);
    Progress.show(); // at once, drawn before the work begins: a key pressed as it shows counts
    QCoreApplication::processEvents();
    QEventLoop Loop;
    std::thread Worker([&] {
        try {
            Written = Write([&](size_t Made, size_t Count) {
                Of = std::max<size_t>(Count, 1);
                Done = Made;
                return !Stop;
            });
        } catch (...) {
            Failed = std::current_exception();
        }
        QMetaObject::invokeMethod(&Loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer Tick;
    QObject::connect(&Tick, &QTimer::timeout, &Progress, [&] {
        Progress.setMaximum(static_cast<int>(Of.load()));
        Progress.setValue(static_cast<int>(Done.load()));
    });
    Tick.start(50);
    Loop.exec();
    Worker.join();
    Progress.close();
    if (Failed) {
        try {
            std::rethrow_exception(Failed);
        } catch (const ribs::ECancelled& Stopped) {
            Cancelled = DisplayText(Stopped.Message());
        }
    }
    return Written;
}

// Writes Request of the set on a worker (OnWorker): the files written.
hotwire::TSetWritten WriteOnWorker(QWidget* Parent, const QString& Title, const QString& Label,
                                   const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs,
                                   const std::vector<hotwire::TCut>& Cuts,
                                   const hotwire::TSetRequest& Request, QString& Cancelled) {
    return OnWorker<hotwire::TSetWritten>(
        Parent, Title, Label,
        [&](const ribs::TProgress& Progress) {
            return hotwire::WriteSet(Set, Ribs, Cuts, Request, Progress);
        },
        Cancelled);
}

} // namespace

void TRibSetDialog::ExportSheets() {
    Update();
    if (FRibs.empty()) throw EProfileError(FMessage->text().toStdString());
    if (!FSheetBox->isChecked())
        throw EProfileError(i18n::Tr("keine Platten: \"Platten\" ankreuzen und Größe und Abstand angeben"));
    if (!FNested) throw EProfileError(FSheetsText->text().toStdString());
    const std::optional<TDrawingFile> File = ChooseDrawing(FSheetsDialog);
    if (!File) return;
    TDrawingOptions At;
    At.Page = static_cast<TPage>(FPaper->currentIndex());
    At.Unit = FSet.Unit;
    const std::string Title = DrawingTitle(N_("Platten {}"));
    QString Cancelled;
    const std::vector<std::string> Written = OnWorker<std::vector<std::string>>(
        this, Tr("Platten exportieren"), Tr("Die Platten werden geschrieben …"),
        [&](const ribs::TProgress& Progress) {
            return nest::WriteSheets(*FNested, File->Format, Title, At, File->Path, {}, Progress);
        },
        Cancelled);
    FMessage->setStyleSheet(QString());
    FMessage->setText(Cancelled.isEmpty() ? Tr("Geschrieben: %1").arg(PathText(Written.front())) : Cancelled);
}

void TRibSetDialog::ExportDrawing(hotwire::TSetOutput What, QFileDialog& Dialog, const char* Named,
                                  const QString& Title, const QString& Label) {
    Update();
    if (FRibs.empty()) throw EProfileError(FMessage->text().toStdString());
    const std::optional<TDrawingFile> File = ChooseDrawing(Dialog);
    if (!File) return;
    hotwire::TSetRequest Request;
    Request.What = What;
    Request.Format = File->Format;
    Request.Options.Page = static_cast<TPage>(FPaper->currentIndex());
    Request.Path = File->Path;
    Request.Title = DrawingTitle(Named);
    // The plan with the wing's numbers on it, as the converter marks them.
    if (What == hotwire::TSetOutput::Plan) Request.Marks = wing::PlanMarks(wing::Report(FSet, FRibs));
    QString Cancelled;
    const hotwire::TSetWritten Written =
        WriteOnWorker(this, Title, Label, FSet, FRibs, FCuts, Request, Cancelled);
    FMessage->setStyleSheet(QString());
    FMessage->setText(Cancelled.isEmpty() ? Tr("Geschrieben: %1").arg(PathText(Written.Paths.front()))
                                          : Cancelled);
}

void TRibSetDialog::ExportWhole() {
    ExportDrawing(hotwire::TSetOutput::Whole, FExportDialog, N_("Rippensatz {}"),
                  Tr("Rippensatz exportieren"), Tr("Der Rippensatz wird geschrieben …"));
}

void TRibSetDialog::ExportGCode() {
    Update();
    if (FCuts.empty())
        throw EProfileError(
            FHotwire->isChecked()
                ? FMessage->text().toStdString()
                : std::string(
                      i18n::Tr("kein Schaumkern: \"Schaumkern (Heißdraht)\" ankreuzen und Türme, Block, "
                               "Schnittfuge und Vorschub angeben")));
    FGCodeDialog.setDirectory(PathText(Folder()));
    if (!ExecFileDialog(FGCodeDialog) || FGCodeDialog.selectedFiles().isEmpty()) return;
    const std::string Chosen = PathBytes(FGCodeDialog.selectedFiles().first());
    hotwire::TSetRequest Request;
    Request.What = hotwire::TSetOutput::Cores;
    // The set by its file; a set not saved has none, and the header says so.
    Request.SetName =
        FSetPath.isEmpty() ? std::string() : std::filesystem::path(PathBytes(FSetPath)).filename().string();
    // One core, or a core per panel named by its number, put in place together.
    for (size_t P = 0; P < FCuts.size(); ++P) {
        Request.CorePaths.push_back(FSet.Panels.empty() ? hotwire::GCodeName(Chosen)
                                                        : hotwire::PanelGCodeName(Chosen, P + 1));
        if (!MayReplace(this, Chosen, Request.CorePaths.back())) return;
    }
    QString Cancelled;
    const hotwire::TSetWritten Written =
        WriteOnWorker(this, Tr("Schaumkern exportieren"), Tr("Der Schaumkern wird geschrieben …"), FSet,
                      FRibs, FCuts, Request, Cancelled);
    FMessage->setStyleSheet(QString());
    if (!Cancelled.isEmpty())
        FMessage->setText(Cancelled);
    else if (Written.Paths.size() == 1)
        FMessage->setText(Tr("Geschrieben: %1").arg(PathText(Written.Paths.front())));
    else
        FMessage->setText(
            Tr("Geschrieben: %1 … %2")
                .arg(PathText(Written.Paths.front()),
                     PathText(std::filesystem::path(Written.Paths.back()).filename().string())));
}

void TRibSetDialog::ExportPlan() {
    // Counts the ribs drawn; nothing written where it is cancelled: the plan is drawn whole before its file
    // is.
    ExportDrawing(hotwire::TSetOutput::Plan, FPlanDialog, N_("Bauplan {}"), Tr("Bauplan exportieren"),
                  Tr("Der Bauplan wird gezeichnet …"));
}

void TRibSetDialog::ExportEach() {
    Update();
    if (FRibs.empty()) throw EProfileError(FMessage->text().toStdString());
    FFolderDialog.setDirectory(PathText(Folder()));
    if (!ExecFileDialog(FFolderDialog) || FFolderDialog.selectedFiles().isEmpty()) return;
    const std::string Into = PathBytes(FFolderDialog.selectedFiles().first());
    const TSaveChoice& Choice = SaveChoices[static_cast<size_t>(FEachFormat->currentIndex())];
    hotwire::TSetRequest Request;
    Request.What = hotwire::TSetOutput::EachRib;
    Request.Format = Choice.Format;
    Request.Options.Page = static_cast<TPage>(FPaper->currentIndex());
    Request.Options.Entity = Choice.Entity;
    Request.Path = Into;
    QString Cancelled;
    const hotwire::TSetWritten Written =
        WriteOnWorker(this, Tr("Rippen exportieren"), Tr("Die Rippen werden geschrieben …"), FSet, FRibs,
                      FCuts, Request, Cancelled);
    if (!Cancelled.isEmpty()) {
        FMessage->setStyleSheet(QString());
        FMessage->setText(Cancelled);
        return;
    }
    if (!Written.Failed.empty()) {
        try {
            std::rethrow_exception(Written.Failed.front().Error);
        } catch (const EProfileError& Error) {
            throw EProfileError(i18n::Say("Rippe {}: {}; nichts geschrieben", Written.Failed.front().Number,
                                          Error.Message()));
        }
    }
    // Rib files of another set in the same folder, each with its time and size as the set saw them.
    std::vector<std::string> Older;
    for (const hotwire::TOlderRib& Rib : Written.Older) Older.push_back(Rib.Name);
    const auto Stamp = [&](const std::string& Name) {
        std::error_code Error;
        const std::filesystem::path Path = std::filesystem::path(Into) / Name;
        return std::pair(std::filesystem::last_write_time(Path, Error),
                         std::filesystem::file_size(Path, Error));
    };
    QString Done = Tr("%1 Dateien geschrieben in %2").arg(FRibs.size()).arg(PathText(Into));
    // Rib files of another set in the same folder would be cut with this one: the builder decides.
    if (!Older.empty()) {
        const QString Note = DisplayText(ribs::OlderRibsNote(Into, Older));
        if (Platform().Ask(this, Tr("Hinweis: %1.\nSollen diese Dateien entfernt werden?").arg(Note))) {
            // Only those that are still the ones named: a set that another run put in while the question
            // was open stays whole.
            const TFolderLock Lock(Into);
            size_t Kept = 0;
            for (size_t I = 0; I < Older.size(); ++I) {
                std::error_code Error;
                if (Stamp(Older[I]) != std::pair(Written.Older[I].Time, Written.Older[I].Size) ||
                    !std::filesystem::remove(std::filesystem::path(Into) / Older[I], Error))
                    ++Kept;
            }
            Done += Kept == 0 ? Tr("; %1 ältere entfernt").arg(Older.size())
                              : Tr("; %1 ältere ließen sich nicht entfernen").arg(Kept);
        } else {
            Done += Tr("; Hinweis: %1").arg(Note);
        }
    }
    FMessage->setStyleSheet(QString());
    FMessage->setText(Done);
}
