#include "Hauptfenster_Unit.h"

#include "LibraryDialog.h"

#include "EditCommands.h"
#include "EditDialog.h"
#include "ExportDialog.h"
#include "Language.h"
#include "LineListModel.h"
#include "Parameter_unit.h"
#include "Platform.h"
#include "Printing.h"
#include "ProfileChart.h"
#include "RecentFiles.h"
#include "RibSetDialog.h"
#include "drawing.h"
#include "filenames.h"
#include "linelist.h"
#include "naca_sections.h"
#include "numbers.h"
#include "readouts.h"
#include "ui_Hauptfenster_Unit.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtConcurrent/QtConcurrentRun>

std::string LastDir;
TProf Profile;
TForm1* Form1 = nullptr;

QString TForm1::InfoText() {
    return QString::fromLatin1(VersionBanner) + QLatin1Char('\n') +
           Tr("Import:\n Selig.dat\n Konopka.dat\n Wiechers.koo\nExport:\n Selig.dat\n Konopka.dat\n "
              "Wiechers.koo\n "
              "DXF-Datei *.dxf");
}

namespace {

// How far the stretching controls stay from the right and bottom edges of the client area.
constexpr int ListBoxBottomGap = 10;
constexpr int ChartRightGap = 24;
constexpr int ChartBottomGap = 2;

// The save dialog's file types, as the page names them too: "Selig *.dat (*.dat)".
QStringList SaveFilters() {
    QStringList Filters;
    for (const TSaveChoice& Choice : SaveChoices)
        Filters << Tr(Choice.Name) + QStringLiteral(" (") +
                       QString::fromLatin1(Choice.Pattern.data(),
                                           static_cast<qsizetype>(Choice.Pattern.size())) +
                       QLatin1Char(')');
    return Filters;
}

// The entries from this one on are the workshop formats.
constexpr qsizetype FirstWorkshopFilter = 4;

// Adds Prof to Chart as the red outline, without removing what the chart shows.
void AddOutline(const TProf& Prof, TProfileChart* Chart) {
    auto* Series = new QLineSeries();
    QPen Pen(QColor(255, 0, 0));
    Pen.setWidth(2);
    Series->setPen(Pen);
    Series->setColor(QColor(255, 0, 0));
    Series->setPointsVisible(true);
    Series->setMarkerSize(3);
    std::vector<QPointF> Points;
    Points.reserve(Prof.Points.size());
    for (const Tkoordi& P : Prof.Points) Points.emplace_back(P.x, P.y);
    Chart->AddSeries(Series, std::move(Points));
}

// Hands memory freed by a large section back to the system: the C library keeps it otherwise, and a
// window that showed a million points would stay that large after loading a small section.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// How a file the user picked by name, not through one of the two commands, is read: ".dat" and ".koo" as
// "Profil laden" reads them, any other by its content, as "Profil importieren" reads it.
TReadAs ReadAsFor(const QString& Path) {
    const std::string Ext = UpperCaseAscii(ExtractFileExt(PathBytes(Path)));
    return Ext == ".DAT" || Ext == ".KOO" ? TReadAs::ByExtension : TReadAs::Auto;
}

} // namespace

void ShowChart(const TProf& Prof, TProfileChart* Chart) {
    if (!Chart || Prof.Count() == 0) return;
    Chart->RemoveAllSeries();
    Chart->SetProportional(true);
    AddOutline(Prof, Chart);
}

TForm1::TForm1(QWidget* Parent)
    : QMainWindow(Parent), FUi(std::make_unique<Ui::TForm1>()), FListing(new TLineListModel(this)) {
    FUi->setupUi(this);
    // The headings as long as their texts in the language spoken, from where the form places them.
    for (QLabel* Heading : {FUi->Label3, FUi->Label1})
        Heading->resize(Heading->size().expandedTo(Heading->sizeHint()));
    FUi->ListBox1->setModel(FListing);
    FUi->centralwidget->installEventFilter(this);

    ConnectCommand(FUi->MenuItem2, &TForm1::MenuItem2Click);
    ConnectCommand(FUi->MenuItem3, &TForm1::MenuItem3Click);
    ConnectCommand(FUi->MenuItem4, &TForm1::MenuItem4Click);
    ConnectCommand(FUi->MenuItem5, &TForm1::MenuItem5Click);
    ConnectCommand(FUi->ImportItem, &TForm1::ImportClick);
    // The platform's standard keys, shown in the menu; where the platform names none for a command (no
    // desktop theme), the keys the Linux desktops use.
    FUi->MenuItem2->setShortcuts(StandardKeys(QKeySequence::Open, "Ctrl+O"));
    FUi->MenuItem4->setShortcuts(StandardKeys(QKeySequence::SaveAs, "Ctrl+Shift+S"));
    FUi->MenuItem3->setShortcuts(StandardKeys(QKeySequence::Quit, "Ctrl+Q"));
    // Nothing to save before a section is loaded.
    FUi->MenuItem4->setEnabled(false);
    // The notes stand in the status bar in a label of their own, whole and wrapped: the menus' status tips,
    // which replace the bar's message as the pointer passes over them, leave it alone.
    // They take at most MaxNoteLines lines and scroll beyond, the newest in view: the plot keeps its room
    // however many edits are reported.
    FNotes = new QLabel;
    FNotes->setWordWrap(true);
    FNotes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FNotesArea = new QScrollArea(this);
    FNotesArea->setWidget(FNotes);
    FNotesArea->setWidgetResizable(true);
    FNotesArea->setFrameShape(QFrame::NoFrame);
    FNotesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FNotesArea->setFixedHeight(0);
    StatusBar1()->addWidget(FNotesArea, 1);
    FPointer = new QLabel(this);
    StatusBar1()->addPermanentWidget(FPointer);
    connect(FUi->Chart1, &TProfileChart::PointerMoved, this, &TForm1::ShowPointer);
    connect(FUi->Chart1, &TProfileChart::PointerLeft, FPointer, &QLabel::clear);
    FPrint = new QAction(Tr("Drucken …"), this);
    FUi->MenuItem1->insertAction(FUi->MenuItem3, FPrint);
    FPrint->setShortcuts(StandardKeys(QKeySequence::Print, "Ctrl+P"));
    FPrint->setEnabled(false);
    ConnectCommand(FPrint, &TForm1::PrintClick);
    FRibSet = new QAction(Tr("Rippensatz …"), this);
    FUi->MenuItem1->insertAction(FPrint, FRibSet);
    ConnectCommand(FRibSet, &TForm1::RibSetClick);
    FNaca = new QAction(Tr("NACA-Profil …"), this);
    FUi->MenuItem1->insertAction(FUi->MenuItem4, FNaca);
    ConnectCommand(FNaca, &TForm1::NacaClick);
    FLibraryItem = new QAction(Tr("Profilbibliothek …"), this);
    FUi->MenuItem1->insertAction(FUi->MenuItem4, FLibraryItem);
    ConnectCommand(FLibraryItem, &TForm1::LibraryClick);
    FRecent = new TRecentFiles(this);
    FUi->MenuItem1->insertMenu(FUi->MenuItem4, FRecent->Menu());
    connect(FRecent, &TRecentFiles::Chosen, this,
            [this](const QString& File) { RunGuarded(this, [&] { LoadFile(File, ReadAsFor(File)); }); });

    // "Bearbeiten", for a loaded section.
    FEdits = new TEditCommands(Profile, this);
    menuBar()->insertMenu(FUi->MenuItem5, FEdits->Menu());
    menuBar()->insertMenu(FUi->MenuItem5, LanguageMenu(this));
    connect(FEdits, &TEditCommands::Changed, this, [this] { ShowEdits(); });
    connect(FEdits, &TEditCommands::CleanChanged, this, [this] { ShowCaption(); });
    // The error report's Cancel ends the program: with work not saved, after asking, as Ctrl+Q does.
    SetEndCheck([this] { return MayEnd(); });
    FReadouts = new QLabel(FUi->centralwidget);
    FReadouts->setWordWrap(true);
    FReadouts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FReadouts->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The client area below the menu bar is 1184 x 622, centred on the screen; on a screen too small for
    // it (a large scale factor) as much as the screen holds, so that the menu is never off screen.
    resize(1184, 622 + menuBar()->sizeHint().height());
    if (const QScreen* S = screen()) {
        const QRect Free = S->availableGeometry();
        const QSize Frame = frameGeometry().size() - geometry().size();
        resize(size().boundedTo(Free.size() - Frame));
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), Free));
    }
    FormCreate();
}

TForm1::~TForm1() {
    SetEndCheck(nullptr);
    disconnect(FEdits, nullptr, this, nullptr); // the stack empties itself as it goes
}

void TForm1::ConnectCommand(QAction* Action, void (TForm1::*Command)()) {
    connect(Action, &QAction::triggered, this,
            [this, Command] { RunGuarded(this, [this, Command] { (this->*Command)(); }); });
}

TProfileChart* TForm1::Chart1() const {
    return FUi->Chart1;
}
QListView* TForm1::ListBox1() const {
    return FUi->ListBox1;
}
QLabel* TForm1::Label1() const {
    return FUi->Label1;
}
QLabel* TForm1::Label3() const {
    return FUi->Label3;
}
QStatusBar* TForm1::StatusBar1() const {
    return FUi->StatusBar1;
}

QMenu* TForm1::RecentMenu() const {
    return FRecent->Menu();
}
QMenu* TForm1::EditMenu() const {
    return FEdits->Menu();
}
QUndoStack* TForm1::Edits() const {
    return FEdits->Stack();
}

QAction* TForm1::ImportItem() const {
    return FUi->ImportItem;
}

QAction* TForm1::MenuItem(int Number) const {
    switch (Number) {
    case 1:
        return FUi->MenuItem1->menuAction();
    case 2:
        return FUi->MenuItem2;
    case 3:
        return FUi->MenuItem3;
    case 4:
        return FUi->MenuItem4;
    case 5:
        return FUi->MenuItem5;
    }
    return nullptr;
}

void TForm1::FormCreate() {
    LastDir = FirstFolder(QCoreApplication::applicationDirPath());
    setWindowTitle(QString::fromLatin1(VersionBanner));
}

std::string FirstFolder(const QString& ProgramFolder) {
    // Run from a build tree, the program's own folder; installed (/usr/bin), where nobody keeps profiles
    // and the user may not write, the documents folder.
    if (QFileInfo(ProgramFolder).isWritable())
        return ExtractFilePath(PathBytes(ProgramFolder + QLatin1Char('/')));
    QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (Documents.isEmpty() || !QFileInfo(Documents).isDir()) Documents = QDir::homePath();
    return PathBytes(Documents + QLatin1Char('/'));
}

void TForm1::OpenArguments(const QStringList& Arguments) {
    if (Arguments.size() < 2) return;
    const QString Path = Arguments.at(1);
    RunGuarded(this, [&] { LoadFile(Path, ReadAsFor(Path)); });
}

void TForm1::ShowPointer(QPointF Data) {
    // In the file's units (fractions of the chord), and in the unit of the workshop outputs at their chord.
    const TDrawingOptions& At = WorkshopEntries();
    const QString Unit = At.Unit == TUnit::Inch ? QStringLiteral("in") : QStringLiteral("mm");
    // With the window's decimal mark (its language's), as its other numbers.
    const auto Number = [](double Value, int Decimals) {
        return QString::fromStdString(FormatFixed(Value, Decimals));
    };
    std::string Chord = FormatFixed(At.Scale, 3);
    while (Chord.size() > 1 && Chord.back() == '0') Chord.pop_back();
    if (!Chord.empty() && Chord.back() == LocaleDecimalSeparator()) Chord.pop_back();
    FPointer->setText(Tr("x %1  y %2   ·   %3 %5, %4 %5 bei %6 %5 Tiefe")
                          .arg(Number(Data.x(), 5), Number(Data.y(), 5), Number(Data.x() * At.Scale, 2),
                               Number(Data.y() * At.Scale, 2), Unit, QString::fromStdString(Chord)));
}

namespace {

// One of the main window's file dialogs, the toolkit's own (not the platform's), its file types shown by
// their names only (each pattern once: the names carry them), in the detail view.
std::unique_ptr<QFileDialog> FileDialog(QWidget* Parent, QFileDialog::FileMode Mode,
                                        QFileDialog::AcceptMode Accept, const QStringList& Filters) {
    auto Dialog = std::make_unique<QFileDialog>();
    Dialog->setParent(Parent, Dialog->windowFlags());
    Dialog->setOption(QFileDialog::DontUseNativeDialog);
    Dialog->setOption(QFileDialog::HideNameFilterDetails);
    Dialog->setFileMode(Mode);
    Dialog->setAcceptMode(Accept); // a save dialog asks before replacing an existing file
    Dialog->setViewMode(QFileDialog::Detail);
    Dialog->setNameFilters(Filters);
    return Dialog;
}

} // namespace

QFileDialog& TForm1::OpenDialog1() {
    // Not told to insist on an existing file.
    if (!FOpenDialog1)
        FOpenDialog1 = FileDialog(this, QFileDialog::AnyFile, QFileDialog::AcceptOpen,
                                  {Tr("Profildateien *.dat;*.koo  (*.dat *.koo)")});
    return *FOpenDialog1;
}

QFileDialog& TForm1::SaveDialog1() {
    if (!FSaveDialog1)
        FSaveDialog1 = FileDialog(this, QFileDialog::AnyFile, QFileDialog::AcceptSave, SaveFilters());
    return *FSaveDialog1;
}

QFileDialog& TForm1::ImportDialog() {
    if (!FImportDialog) {
        FImportDialog =
            FileDialog(this, QFileDialog::ExistingFile, QFileDialog::AcceptOpen,
                       {Tr("Alle Dateien (*)"), Tr("Profildateien *.dat;*.koo;*.txt  (*.dat *.koo *.txt)")});
        FImportDialog->setWindowTitle(Tr("Profil importieren"));
    }
    return *FImportDialog;
}

void TForm1::MenuItem2Click() {
    QFileDialog& Dialog = OpenDialog1();
    Dialog.setDirectory(PathText(LastDir));
    if (!ExecFileDialog(Dialog)) return;
    const QStringList Files = Dialog.selectedFiles();
    if (Files.isEmpty()) return;
    LoadFile(Files.first());
}

void TForm1::ImportClick() {
    QFileDialog& Dialog = ImportDialog();
    Dialog.setDirectory(PathText(LastDir));
    if (!ExecFileDialog(Dialog)) return;
    const QStringList Files = Dialog.selectedFiles();
    if (Files.isEmpty()) return;
    LoadFile(Files.first(), TReadAs::Auto);
}

void TForm1::LoadFile(const QString& Path, TReadAs How) {
    LoadLines(Path, How, nullptr);
}

void TForm1::LoadLines(const QString& Path, TReadAs How, const std::string* Bytes) {
    if (!MayDiscard(
            Tr("Das bearbeitete Profil ist nicht gespeichert. Ein anderes Profil laden und die Änderungen "
               "verwerfen?")))
        return;
    TBusyCursor Busy;
    const std::string FullPath = PathBytes(Path);
    if (!Bytes) LastDir = ExtractFilePath(FullPath);
    ForgetSection(DisplayText(ExtractFileName(FullPath)));

    TLoadResult Loaded;
    try {
        FListing->SetLines(Bytes ? TLineList::FromBytes(*Bytes) : TLineList::FromFile(FullPath));
        ListBox1()->scrollToTop(); // the name line and any header first
        Loaded = LoadProfile(Profile, FullPath, FListing->Lines().Bytes(), How);
    } catch (const EProfileError& Error) {
        Profile.Clear();
        // Point the user at the line the reader could not take.
        if (Error.FileLine >= 0 && Error.FileLine < FListing->rowCount()) {
            const QModelIndex Index = FListing->index(static_cast<int>(Error.FileLine));
            ListBox1()->setCurrentIndex(Index);
            ListBox1()->scrollTo(Index, QAbstractItemView::PositionAtCenter);
        }
        throw EProfileError(LoadErrorText(ExtractFileName(FullPath), Error));
    }
    QStringList Notes;
    for (const TLoadNote& Note : Loaded.Notes) {
        Notes << DisplayText(Note.Text);
        FListing->Mark(Note.FirstLine, Note.LastLine);
    }
    if (Loaded.Layout == TLayout::None)
        Notes << Tr("Die Endung \"%1\" liest \"Profil laden\" nicht; \"Datei / Profil importieren …\" liest "
                    "die Datei nach ihrem Inhalt.")
                     .arg(DisplayText(ExtractFileExt(FullPath)));
    else
        ShowChart(Profile, Chart1());
    for (QString& Note : Notes) Note = Tr("Hinweis: %1").arg(Note);
    FLoadNotes = Notes;
    ShowNotes(Notes);
    ShowReadouts();
    FEdits->Enable(Profile.Count() > 0);

    ShowCaption();
    FUi->MenuItem4->setEnabled(Profile.Count() > 0);
    FPrint->setEnabled(Profile.Count() > 0);
    if (Profile.Count() > 0 && !Bytes) FRecent->Remember(Path);
    FLoadedPath = Profile.Count() > 0 && !Bytes ? QFileInfo(Path).absoluteFilePath() : QString();
    FSectionFile = FLoadedPath;
}

void TForm1::LibraryClick() {
    if (!FLibrary) {
        FLibrary = std::make_unique<TLibraryDialog>(this);
        connect(FLibrary.get(), &TLibraryDialog::Open, this, [this](int Row) {
            RunGuarded(FLibrary.get(), [&] {
                // A file of a folder is opened from its own path, as "Profil importieren" opens it; a file
                // inside an archive from its bytes, named by its path there.
                const QString Path = FLibrary->PathOf(Row);
                if (!Path.isEmpty()) {
                    LoadFile(Path, library::ReadAsFor(PathBytes(Path)));
                } else {
                    const library::TFile File = FLibrary->FileOf(Row);
                    if (!File.Error.empty())
                        throw EProfileError(LoadErrorText(File.Name, EProfileError(File.Error)));
                    LoadLines(DisplayText(File.Name), library::ReadAsFor(File.Name), &File.Bytes);
                }
                if (Profile.Count() > 0) FLibrary->accept();
            });
        });
    }
    const TDrawingOptions At = WorkshopEntries();
    FLibrary->At = {At.Scale, At.Unit};
    Platform().ExecModal(*FLibrary);
}

void TForm1::ForgetSection(const QString& Name) {
    // Until the section is read the window holds none, and says so: a failed load never shows the old
    // section's caption over the new file's lines, nor saves what is not shown.
    Chart1()->RemoveAllSeries();
    Chart1()->ZoomReset();
    Profile.Clear();
    Profile.Points.shrink_to_fit();
    FListing->SetLines(TLineList());
    FLoadNotes.clear();
    FEdits->Stack()->clear();
    ReleaseFreedMemory();
    ShowNotes({});
    FReadouts->clear();
    FEdits->Enable(false);
    FUi->MenuItem4->setEnabled(false);
    FPrint->setEnabled(false);
    setWindowTitle(QString::fromLatin1(VersionBanner) + QStringLiteral(" | ") + Name +
                   Tr(" | nicht geladen"));
}

void TForm1::ShowSection(const TProf& Made) {
    if (!MayDiscard(Tr("Das bearbeitete Profil ist nicht gespeichert. Ein anderes Profil zeigen und die "
                       "Änderungen verwerfen?")))
        return;
    TBusyCursor Busy;
    ForgetSection(DisplayText(Made.Name));
    // The listing shows the lines of the section's Selig file, written through the one save path.
    QTemporaryDir Folder;
    if (!Folder.isValid()) throw EFCreateError(PathBytes(Folder.path()));
    std::string Saved;
    Made.SaveSelig(PathBytes(Folder.filePath(QStringLiteral("section.dat"))), Saved);
    FListing->SetLines(TLineList::FromFile(Saved));
    ListBox1()->scrollToTop();
    Profile = Made;
    Profile.FileName = Made.Name;
    ShowChart(Profile, Chart1());
    ShowReadouts();
    FEdits->Enable(Profile.Count() > 0);
    ShowCaption();
    FUi->MenuItem4->setEnabled(Profile.Count() > 0);
    FPrint->setEnabled(Profile.Count() > 0);
    FLoadedPath.clear();
    FSectionFile.clear();
}

void TForm1::NacaClick() {
    TEditDialog Dialog(Tr("NACA-Profil"), this);
    QLineEdit* Digits = Dialog.AddField(Tr("Bezeichnung"), FNacaDigits, QString());
    QLineEdit* Points = Dialog.AddField(Tr("Punkte"), FNacaPoints, QString());
    QComboBox* Spacing =
        Dialog.AddChoice(Tr("Verteilung"), {Tr("Kosinus (NACA-Berichte)"), QStringLiteral("XFOIL")});
    QComboBox* Te = Dialog.AddChoice(Tr("Hinterkante"), {Tr("geschlossen"), Tr("offen")});
    Spacing->setCurrentIndex(FNacaSpacing);
    Te->setCurrentIndex(FNacaTe);
    Dialog.AddText(Tr("4 oder 5 Ziffern, etwa 2412 oder 23012; XFOIL macht sein Profil: 245 Punkte, die "
                      "Hinterkante offen"));
    Dialog.Apply = [&] {
        const naca::TDesignation Designation = naca::ReadDesignation(PathBytes(Digits->text().trimmed()));
        naca::TMake How;
        How.Spacing = Spacing->currentIndex() == 1 ? naca::TSpacing::Xfoil : naca::TSpacing::Cosine;
        How.Te = Te->currentIndex() == 1 ? naca::TTrailingEdge::Open : naca::TTrailingEdge::Closed;
        if (How.Spacing == naca::TSpacing::Cosine) {
            bool Whole = false;
            const qlonglong Count = Points->text().trimmed().toLongLong(&Whole);
            if (!Whole || Count < static_cast<qlonglong>(naca::MinPoints) ||
                Count > static_cast<qlonglong>(naca::MaxPoints) || Count % 2 == 0)
                throw EProfileError(
                    i18n::Say("Fehlerhafte Eingabe im Feld \"{}\": eine ungerade ganze Zahl von {} "
                              "bis {}",
                              Tr("Punkte").toStdString(), naca::MinPoints, naca::MaxPoints));
            How.Points = static_cast<size_t>(Count);
        }
        ShowSection(naca::MakeSection(Designation, How));
        FNacaDigits = Digits->text().trimmed();
        FNacaPoints = Points->text().trimmed();
        FNacaSpacing = Spacing->currentIndex();
        FNacaTe = Te->currentIndex();
    };
    Platform().ExecModal(Dialog);
}

bool TForm1::MayDiscard(const QString& Question) {
    return FEdits->Stack()->isClean() || Platform().Ask(this, Question);
}

bool TForm1::MayEnd() {
    return MayDiscard(Tr("Das bearbeitete Profil ist nicht gespeichert. Programm beenden und die Änderungen "
                         "verwerfen?")) &&
           (!FRibSetDialog || !FRibSetDialog->SetChanged() ||
            Platform().Ask(this,
                           Tr("Der Rippensatz ist geändert und nicht gespeichert. Programm beenden und die "
                              "Änderungen verwerfen?")));
}

void TForm1::closeEvent(QCloseEvent* Event) {
    if (MayEnd())
        Event->accept();
    else
        Event->ignore();
}

void TForm1::ShowCaption() {
    if (Profile.Count() == 0) return;
    setWindowTitle(QString::fromLatin1(VersionBanner) + QStringLiteral(" | ") +
                   DisplayText(Profile.FileName) + Tr(" | Anzahl Koordinaten=") +
                   QString::number(Profile.Count()) +
                   (FEdits->Stack()->isClean() ? QString() : Tr(" | bearbeitet")));
}

namespace {

// The readouts of Section as the label shows them: one paragraph that wraps between the readouts, never
// inside one.
QString ReadoutsText(const TProf& Section, const TDrawingOptions& At) {
    try {
        const std::vector<std::string> Lines =
            shape::ReadoutLines(shape::Measure(Section), {At.Scale, At.Unit});
        QStringList Items;
        for (const std::string& Line : Lines)
            Items << DisplayText(Line).replace(QLatin1Char(' '), QChar(0x00A0));
        return Items.join(QStringLiteral("  ·  "));
    } catch (const EProfileError& Error) {
        return Tr("Keine Maße: %1").arg(DisplayText(Error.Message()));
    } catch (const std::bad_alloc&) {
        return Tr("Keine Maße: %1").arg(Tr("nicht genug Speicher"));
    }
}

} // namespace

void TForm1::ShowReadouts() {
    // Measured on another thread (a million points take a second), shown when done unless the section
    // has changed in the meantime.
    const uint64_t Generation = ++FReadoutsGeneration;
    FReadouts->clear();
    if (Profile.Count() == 0) return;
    auto* Watch = new QFutureWatcher<QString>(this);
    connect(Watch, &QFutureWatcher<QString>::finished, this, [this, Watch, Generation] {
        if (Generation == FReadoutsGeneration) {
            FReadouts->setText(Watch->result());
            KeepAnchors(); // as many lines as the text needs
        }
        Watch->deleteLater();
    });
    Watch->setFuture(
        QtConcurrent::run([Section = Profile, At = WorkshopEntries()] { return ReadoutsText(Section, At); }));
}

void TForm1::ShowNotes(const QStringList& Notes) {
    FNotes->setText(Notes.join(QLatin1Char('\n')));
    const int Line = FNotes->fontMetrics().lineSpacing();
    const int Width = std::max(FNotesArea->viewport()->width(), 20 * Line);
    const int Needed = Notes.isEmpty() ? 0 : FNotes->heightForWidth(Width);
    FNotesArea->setFixedHeight(std::min(Needed, MaxNoteLines * Line));
    // The newest note, the last, in view once the area has taken its size.
    QTimer::singleShot(0, FNotesArea, [this] {
        FNotesArea->verticalScrollBar()->setValue(FNotesArea->verticalScrollBar()->maximum());
    });
}

void TForm1::ShowEdits() {
    if (Profile.Count() == 0) return;
    TProfileChart* Chart = Chart1();
    Chart->RemoveAllSeries();
    Chart->ZoomReset();
    QStringList Notes = FLoadNotes;
    for (const QString& Report : FEdits->Reports()) Notes << Tr("Bearbeitet: %1").arg(Report);
    if (const TProf* Before = FEdits->BeforeLast()) {
        std::vector<QPointF> Points;
        Points.reserve(Before->Points.size());
        for (const Tkoordi& P : Before->Points) Points.emplace_back(P.x, P.y);
        Chart->AddBackdrop(std::move(Points));
    }
    AddOutline(Profile, Chart);
    ShowNotes(Notes);
    ShowCaption();
    ShowReadouts();
}

void TForm1::RibSetClick() {
    // The set names its root by a file: the one that holds the section shown, edits included. Edits not
    // saved yet are saved first, where the builder agrees.
    const auto Held = [this] { return FEdits->Stack()->isClean() ? FSectionFile : QString(); };
    // A section made here (NACA) or opened from an archive has no file of its own, edited or not: asked
    // as what it is.
    const bool Edited = !FEdits->Stack()->isClean();
    if (Profile.Count() > 0 && Held().isEmpty() &&
        Platform().Ask(
            this,
            Edited
                ? Tr("Das bearbeitete Profil ist nicht gespeichert. Der Rippensatz nennt sein Wurzelprofil "
                     "als Datei: das Profil jetzt speichern?")
                : Tr("Das gezeigte Profil hat keine eigene Datei. Der Rippensatz nennt sein Wurzelprofil "
                     "als Datei: das Profil jetzt speichern?")))
        MenuItem4Click();
    const QString Root = Held();
    if (!FRibSetDialog) FRibSetDialog = std::make_unique<TRibSetDialog>(Root, this);
    // A set with a file of its own (opened or saved) keeps its root; otherwise the root follows the section.
    else if (!Root.isEmpty() && !FRibSetDialog->HasFile())
        FRibSetDialog->Field(QStringLiteral("root"))->setText(Root);
    QString Note;
    if (!Root.isEmpty())
        Note = Tr("Das gezeigte Profil ist die Datei %1").arg(Root);
    else if (Profile.Count() > 0)
        Note = FEdits->Stack()->isClean()
                   ? Tr("Hinweis: Das gezeigte Profil hat keine eigene Datei; der Rippensatz nennt die Datei "
                        "im Feld \"Wurzelprofil\".")
                   : Tr("Hinweis: Das bearbeitete Profil hat keine eigene Datei; der Rippensatz nennt die "
                        "Datei im Feld \"Wurzelprofil\".");
    FRibSetDialog->SetNote(Note);
    Platform().ExecModal(*FRibSetDialog);
}

void TForm1::MenuItem3Click() {
    close();
}

void TForm1::MenuItem4Click() {
    if (Profile.Count() == 0) return;
    QFileDialog& SaveDialog = SaveDialog1();
    SaveDialog.setDirectory(PathText(LastDir));
    if (!ExecFileDialog(SaveDialog)) return;
    const QStringList Files = SaveDialog.selectedFiles();
    if (Files.isEmpty()) return;
    const std::string Chosen = PathBytes(Files.first());
    LastDir = ExtractFilePath(Chosen);
    const qsizetype FilterIndex = SelectedFilter(SaveDialog);
    if (FilterIndex < 0) return;
    const TFormat Format = SaveChoices[static_cast<size_t>(FilterIndex)].Format;
    if (!MayReplace(this, Chosen, SaveName(Format, Chosen))) return;

    TDrawingOptions Options;
    if (FilterIndex >= FirstWorkshopFilter) {
        TExportDialog& Dialog = ExportDialog(Format);
        Dialog.SetProfile(&Profile);
        Platform().ExecModal(Dialog);
        if (Dialog.result() != QDialog::Accepted) return;
        Options = Dialog.Options();
    } else if (Format == TFormat::Dxf) {
        Platform().ExecModal(*Form2);
        Options = Form2->Options();
    }
    std::string SavedName;
    {
        TBusyCursor Busy;
        SaveAs(Profile, Format, Chosen, Options, SavedName);
    }
    // Saved in a coordinate format, the edited section can be loaded again: nothing is lost by leaving.
    if (Format == TFormat::Selig || Format == TFormat::Konopka || Format == TFormat::Wiechers) {
        FEdits->Stack()->setClean();
        FSectionFile = QFileInfo(PathText(SavedName)).absoluteFilePath();
    }
    ShowReadouts(); // at the chord the workshop dialogs now hold
    Platform().ShowMessage(this, Tr("Die Datei: \n%1\nwurde gespeichert !").arg(PathText(SavedName)));
}

TExportDialog& TForm1::ExportDialog(TFormat Format) {
    std::unique_ptr<TExportDialog>& Dialog = FExportDialogs[static_cast<size_t>(Format)];
    if (!Dialog) Dialog = std::make_unique<TExportDialog>(Format, this);
    return *Dialog;
}

void TForm1::PrintClick() {
    if (Profile.Count() == 0) return;
    // Chord, nose and paper as for the PDF template, through its dialog.
    PrintSection(this, Profile, ExportDialog(TFormat::Pdf));
}

void TForm1::MenuItem5Click() {
    Platform().ShowMessage(this, InfoText());
}

void TForm1::dragEnterEvent(QDragEnterEvent* Event) {
    const QMimeData* Data = Event->mimeData();
    if (Data->hasUrls() && !Data->urls().isEmpty() && Data->urls().first().isLocalFile())
        Event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* Event) {
    const QString Path = Event->mimeData()->urls().first().toLocalFile();
    Event->acceptProposedAction();
    RunGuarded(this, [this, Path] { LoadFile(Path); });
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FUi->centralwidget && Event->type() == QEvent::Resize) KeepAnchors();
    return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::KeepAnchors() {
    // The listing keeps its left edge and width and stretches in height; the chart stretches both ways.
    const QSize Client = FUi->centralwidget->size();
    QListView* List = FUi->ListBox1;
    List->setGeometry(List->x(), List->y(), List->width(),
                      std::max(20, Client.height() - List->y() - ListBoxBottomGap));
    TProfileChart* Chart = FUi->Chart1;
    // The readouts under the plot: room for three lines, or as many as they wrap into at its width.
    const int Width = std::max(40, Client.width() - Chart->x() - ChartRightGap);
    const int Readouts = FReadouts ? std::max(3 * FReadouts->fontMetrics().lineSpacing() + 4,
                                              FReadouts->heightForWidth(Width - 8))
                                   : 0;
    Chart->setGeometry(Chart->x(), Chart->y(), Width,
                       std::max(40, Client.height() - Chart->y() - ChartBottomGap - Readouts));
    if (FReadouts)
        FReadouts->setGeometry(Chart->x() + 8, Chart->geometry().bottom() + 1, Chart->width() - 8, Readouts);
}
