/*
 * Keeps one process-wide table of replaceable functions through which the windows' modal dialogs
 * run, and builds the window helpers on it. RunGuarded is the main path: it runs a command, turns
 * an exception into text, shows that through the table and ends the program only when the user
 * cancels and the end check agrees. The table and the end check are the state shared between
 * calls. The remaining helpers translate between Qt's strings, paths and locale data and the plain
 * C++ types used elsewhere.
 */
#include "Platform.h"

#include "Language.h"

#include "errors.h"
#include "format.h"
#include "numbers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSettings>
#include <QStringDecoder>
#include <QTranslator>

#include <exception>
#include <memory>

std::unique_ptr<QMessageBox> ErrorBox(QWidget* Parent, const QString& Text) {
    // A word longer than a line (a binary file's line as \xNN, a path) may break anywhere: a zero-width
    // space after every 60 characters of it, so that the box keeps to the screen.
    QString Shown;
    // One break per 60 characters is the most that can be added: a 150-character word gets one
    // after 60 and one after 120, so 152 in all.
    Shown.reserve(Text.size() + Text.size() / 60);
    qsizetype Run = 0;
    for (const QChar C : Text) {
        Shown += C;
        // White space starts the count again, so text made of ordinary words passes through
        // unchanged.
        Run = C.isSpace() ? 0 : Run + 1;
        if (Run == 60) {
            Shown += QChar(0x200B);
            Run = 0;
        }
    }
    auto Box = std::make_unique<QMessageBox>(QMessageBox::Critical, QString(), Shown,
                                             QMessageBox::Ok | QMessageBox::Cancel, Parent);
    Box->setDefaultButton(QMessageBox::Ok);
    // Escape goes on, as closing a message does everywhere else: only Cancel itself ends the program.
    Box->setEscapeButton(QMessageBox::Ok);
    return Box;
}

namespace {

TPlatform RealPlatform() {
    TPlatform P;
    P.ExecFileDialog = [](QFileDialog& Dialog) { return Dialog.exec() == QDialog::Accepted; };
    P.ExecModal = [](QDialog& Dialog) { Dialog.exec(); };
    P.ExecPrintDialog = [](QPrintDialog& Dialog) { return Dialog.exec() == QDialog::Accepted; };
    P.ShowMessage = [](QWidget* Parent, const QString& Text) {
        QMessageBox::information(Parent, QString(), Text);
    };
    P.Ask = [](QWidget* Parent, const QString& Text) {
        // No is the default button and whatever is not Yes counts as a refusal, so a hasty Enter
        // replaces nothing.
        return QMessageBox::question(Parent, QString(), Text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    P.ShowError = [](QWidget* Parent, const QString& Text) {
        const std::unique_ptr<QMessageBox> Box = ErrorBox(Parent, Text);
        return Box->exec() == QMessageBox::Ok;
    };
    // exit() only tells the event loop to leave with code 1 and then returns, so code after a call
    // of Terminate still runs.
    P.Terminate = [] { QCoreApplication::exit(1); };
    return P;
}

// Built on first use, so it does not depend on the order in which global objects are initialised.
TPlatform& Instance() {
    static TPlatform P = RealPlatform();
    return P;
}

} // namespace

TPlatform& Platform() {
    return Instance();
}

// Assigns into the same object, so references taken earlier from Platform() stay valid and see the
// real dialogs again.
void ResetPlatform() {
    Instance() = RealPlatform();
}

QString ErrorText(const std::exception& Error) {
    // The cast of a pointer yields null for other exception types, which then fall back to what().
    const auto* Core = dynamic_cast<const EProfileError*>(&Error);
    return QString::fromStdString(
        ShownMessage(Core ? std::string_view(Core->Message()) : std::string_view(Error.what())));
}

namespace {

// Empty until SetEndCheck fills it; calling an empty std::function throws, so RunGuarded tests it
// first.
std::function<bool()>& EndCheck() {
    static std::function<bool()> Check;
    return Check;
}

} // namespace

void SetEndCheck(std::function<bool()> Check) {
    EndCheck() = std::move(Check);
}

bool ExecFileDialog(QFileDialog& Dialog) {
    if (auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) Name->clear();
    const bool Chosen = Platform().ExecFileDialog(Dialog);
    for (QCompleter* Completer : Dialog.findChildren<QCompleter*>())
        if (Completer->popup()) Completer->popup()->hide();
    return Chosen;
}

qsizetype SelectedFilter(const QFileDialog& Dialog) {
    // The dialog names the filter as it shows it, without the patterns in parentheses.
    const QString Selected = Dialog.selectedNameFilter();
    const QStringList Filters = Dialog.nameFilters();
    // The first match wins. A shown name "Text" matches "Text (*.txt)", but the added " (" keeps
    // it from matching "Text files (*.csv)".
    for (qsizetype I = 0; I < Filters.size(); ++I)
        if (Filters[I] == Selected || Filters[I].startsWith(Selected + QStringLiteral(" ("))) return I;
    return -1;
}

bool MayReplace(QWidget* Parent, const std::string& Chosen, const std::string& Final) {
    // The order matters: the question comes up only if the name differs from the chosen one and
    // that file exists. Choosing "a" where "a.pdf" is written asks only when "a.pdf" is there.
    return Final == Chosen || !QFileInfo::exists(PathText(Final)) ||
           Platform().Ask(
               Parent,
               Tr("Die Datei: \n%1\nexistiert bereits. Soll sie ersetzt werden?").arg(PathText(Final)));
}

void RunGuarded(QWidget* Parent, const std::function<void()>& Command) {
    QString Message;
    try {
        Command();
        return;
    } catch (const std::exception& Error) {
        Message = ErrorText(Error);
    } catch (...) {
        Message = Tr("Unbekannter Fehler");
    }
    // Reached only after a failure, once the stack is unwound, so a TBusyCursor inside Command has
    // already restored the cursor. The end check is consulted only after Cancel, and an empty one
    // counts as consent.
    if (!Platform().ShowError(Parent, Message) && (!EndCheck() || EndCheck()())) Platform().Terminate();
}

void SelectField(QLineEdit* Field) {
    Field->setFocus(Qt::OtherFocusReason);
    Field->selectAll();
}

QString DisplayText(std::string_view Bytes) {
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // call.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Text = Decoder.decode(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    // The error flag is meaningful only after the decoding above. Latin-1 gives every byte a
    // character, so this fallback cannot fail: a lone byte 0xFC shows as "ü".
    if (Decoder.hasError()) return QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    return Text;
}

std::string PathBytes(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

QString PathText(const std::string& Path) {
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

TRegionalSeparators ToolkitSeparators() {
    const QLocale Locale = QLocale::system();
    return {SeparatorOf(Locale.decimalPoint().toStdString(), '.'),
            SeparatorOf(Locale.groupSeparator().toStdString(), ',')};
}

bool InstallToolkitTranslations(const QLocale& Locale) {
    static QTranslator* Installed = nullptr;
    // Loaded before the old translator is touched, so a locale without translations returns false
    // and leaves the previous ones in force.
    auto Translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!Translator->load(Locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (Installed) {
        QCoreApplication::removeTranslator(Installed);
        delete Installed;
    }
    // The application is the translator's parent and destroys the last one; installing alone does
    // not pass ownership. The static pointer is kept so that the next call can remove it.
    Installed = Translator.release();
    QCoreApplication::installTranslator(Installed);
    return true;
}

std::unique_ptr<QSettings> ProgramSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velmora"),
                                       QStringLiteral("velmora"));
}

// Qt keeps override cursors on a stack, so nested objects work as long as each constructor is
// matched by its destructor.
TBusyCursor::TBusyCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Key, const char* Usual) {
    const QList<QKeySequence> Standard = QKeySequence::keyBindings(Key);
    // Usual is read only when the platform's list is empty; it is never added to existing keys.
    return Standard.isEmpty() ? QList<QKeySequence>{QKeySequence(QString::fromLatin1(Usual))} : Standard;
}
