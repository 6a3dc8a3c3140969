// The main window: the raw lines of the loaded file on the left, the profile plot on the right with the
// section's readouts under it, and the commands "Profil laden", "Profil importieren", "Speichern unter",
// "Programm beenden" and "Info". What grew around it has units of its own that it calls: the edits of
// "Bearbeiten" with their undo stack (EditCommands), "Drucken …" (Printing), "Zuletzt geöffnet"
// (RecentFiles) and "Rippensatz …" (RibSetDialog). It owns the two globals that live for the whole run:
// the profile in memory and the folder the file dialogs start in.
#pragma once

#include "Startup.h"
#include "format.h"
#include "load.h"
#include "profile_unit.h"

#include <QFileDialog>
#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

namespace Ui {
class TForm1;
}

class QLabel;
class QScrollArea;
class QMenu;
class QUndoStack;
class QAction;
class TExportDialog;
class TRibSetDialog;
class TLibraryDialog;
class QListView;
class QStatusBar;
class TLineListModel;
class TProfileChart;
class TEditCommands;
class TRecentFiles;

extern std::string LastDir;
extern TProf Profile;

// Draws Profile in Chart as one red line through its points in list order, with a red disc at each
// point; does nothing for a null chart or an empty profile.
void ShowChart(const TProf& Profile, TProfileChart* Chart);

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    void MenuItem2Click(); // Profil laden
    void MenuItem3Click(); // Programm beenden
    void MenuItem4Click(); // Speichern unter
    void MenuItem5Click(); // Info
    void ImportClick();    // Profil importieren: any file, read by its content
    void PrintClick();     // Drucken: the 1:1 template on a printer, as the PDF template has it
    void RibSetClick();    // Rippensatz: a wing's ribs from the section loaded (the root) and a few numbers
    // NACA-Profil: a NACA section made to order (designation, points, spacing, trailing edge), shown as a
    // file is shown once loaded: its lines in the listing (as its Selig file has them), the plot, the
    // readouts, the caption naming it.
    void NacaClick();

    // Everything "Profil laden" (or, with TReadAs::Auto, "Profil importieren") does once a file has been
    // chosen; also used for files dropped on the window. The notes on how the file was read go to the
    // status bar, and the lines it skipped are greyed in the listing.
    void LoadFile(const QString& Path, TReadAs How = TReadAs::ByExtension);
    // The same for a file inside an archive: its Bytes, named Path (the file's path inside it), which the
    // window holds no file of.
    void LoadLines(const QString& Path, TReadAs How, const std::string* Bytes);
    void LibraryClick(); // Profilbibliothek: a folder or a zip archive of sections
    TLibraryDialog* Library() const { return FLibrary.get(); }
    QAction* LibraryItem() const { return FLibraryItem; }
    // "velmora FILE": the file of the command line (Arguments as QCoreApplication::arguments() gives them)
    // loaded as "Profil laden" loads it; nothing without one.
    void OpenArguments(const QStringList& Arguments);

    TProfileChart* Chart1() const;
    QListView* ListBox1() const;
    QLabel* Label1() const;
    QLabel* Label3() const;
    QStatusBar* StatusBar1() const;
    // The notes on how the file was read, one per line, wrapped, until the next load.
    QLabel* Notes() const { return FNotes; }
    // The pointer's place on the plot: in the file's units, and at the chord of the workshop outputs.
    QLabel* Pointer() const { return FPointer; }
    // "Zuletzt geöffnet": the files loaded last, newest first, kept between runs.
    QMenu* RecentMenu() const;
    QAction* PrintItem() const { return FPrint; }
    QAction* RibSetItem() const { return FRibSet; }
    QAction* NacaItem() const { return FNaca; }
    // "Bearbeiten", its entries, and the stack of the edits made since the section was loaded: clean where
    // the section was loaded or last saved in a coordinate format.
    QMenu* EditMenu() const;
    QUndoStack* Edits() const;
    // The readouts of the section shown, under the plot; measured on another thread, so they show once the
    // event loop has run.
    QLabel* Readouts() const { return FReadouts; }
    QAction* MenuItem(int Number) const;
    TLineListModel* Listing() const { return FListing; }
    // The file dialogs of "Profil laden", "Speichern unter" and "Profil importieren", each made when first
    // needed (a file dialog reads its folder and the toolkit's icons) and kept for the run.
    QFileDialog& OpenDialog1();
    QFileDialog& SaveDialog1();
    QFileDialog& ImportDialog();
    QAction* ImportItem() const;
    // The options dialog of a workshop format, made when first needed and kept for the run.
    TExportDialog& ExportDialog(TFormat Format);

    static QString InfoText();

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // With edits not saved, asks first.
    void closeEvent(QCloseEvent* Event) override;

private:
    void ConnectCommand(QAction* Action, void (TForm1::*Command)());
    void KeepAnchors();

    std::unique_ptr<Ui::TForm1> FUi;
    TLineListModel* FListing;
    std::unique_ptr<QFileDialog> FOpenDialog1;
    std::unique_ptr<QFileDialog> FSaveDialog1;
    std::unique_ptr<QFileDialog> FImportDialog;
    std::array<std::unique_ptr<TExportDialog>, 7> FExportDialogs;
    QLabel* FNotes = nullptr;
    QScrollArea* FNotesArea = nullptr; // holds FNotes, at most MaxNoteLines high
    static constexpr int MaxNoteLines = 4;
    QLabel* FPointer = nullptr;
    TRecentFiles* FRecent = nullptr;
    QAction* FPrint = nullptr;
    QAction* FRibSet = nullptr;
    QAction* FNaca = nullptr;
    // "NACA-Profil …": the entries of the last section made, proposed the next time.
    QString FNacaDigits = QStringLiteral("2412");
    QString FNacaPoints = QStringLiteral("161");
    int FNacaSpacing = 0, FNacaTe = 0;
    // Forgets the section shown, its listing, notes and edits, before another is shown; the caption names
    // Name as not loaded yet.
    void ForgetSection(const QString& Name);
    void ShowSection(const TProf& Made);
    QString FLoadedPath; // the file the section shown was loaded from
    // The file that holds the section shown while the edits are saved (the undo stack clean): the file
    // loaded, or the coordinate file it was saved in last.
    QString FSectionFile;
    std::unique_ptr<TLibraryDialog> FLibrary; // "Profilbibliothek …", kept with its library for the run
    QAction* FLibraryItem = nullptr;
    std::unique_ptr<TRibSetDialog> FRibSetDialog; // "Rippensatz …", its entries kept for the run
    TEditCommands* FEdits = nullptr;
    QLabel* FReadouts = nullptr;
    uint64_t FReadoutsGeneration = 0; // which section the readouts on their way belong to
    QStringList FLoadNotes;           // the notes on how the file was read
    void ShowPointer(QPointF Data);
    // Shows the section as the edits left it: plot (with the section before the last edit in grey),
    // caption, readouts, notes.
    void ShowEdits();
    void ShowCaption();
    // The notes under the plot, one per line: the area grows with them up to MaxNoteLines, then scrolls.
    void ShowNotes(const QStringList& Notes);
    void ShowReadouts();
    // True when nothing unsaved would be lost, or the user agrees to lose it (Question says how).
    bool MayDiscard(const QString& Question);
    // True when nothing unsaved (the edited section, a changed rib set) would be lost by ending the
    // program, or the user agrees to lose it.
    bool MayEnd();
};

extern TForm1* Form1;

// The folder the file dialogs start in: the program's own folder (with its separator) where the user may
// write in it, else the user's documents folder.
std::string FirstFolder(const QString& ProgramFolder);
