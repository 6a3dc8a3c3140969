/*
 * Keeps the program's modal dialogs and its termination behind one replaceable table of functions,
 * and converts bytes and paths to and from QString. RunGuarded runs a command, turns whatever it
 * throws into a message and hands that to the table's ShowError; a refusal there leads past the
 * end check to Terminate. Table and check are static objects, so a replaced entry holds for every
 * later call.
 */
#include "Platform.h"

#include "errors.h"
#include "format.h"
#include "numbers.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QStringDecoder>
#include <QTranslator>

#include <exception>
#include <memory>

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
        return QMessageBox::question(Parent, QString(), Text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    // True means carry on; Cancel, which Escape also gives, is false and makes RunGuarded consider
    // ending.
    P.ShowError = [](QWidget* Parent, const QString& Text) {
        return QMessageBox::critical(Parent, QString(), Text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    };
    // Only asks the event loop to return with code 1, so the caller still runs on.
    P.Terminate = [] { QCoreApplication::exit(1); };
    return P;
}

TPlatform& Instance() {
    static TPlatform P = RealPlatform();
    return P;
}

} // namespace

TPlatform& Platform() {
    return Instance();
}

// Assigns into the same object, so references obtained from Platform() stay valid.
void ResetPlatform() {
    Instance() = RealPlatform();
}

QString ErrorText(const std::exception& Error) {
    const auto* Core = dynamic_cast<const EProfileError*>(&Error);
    return QString::fromStdString(EscapeNonText(
        ShortMessage(Core ? std::string_view(Core->Message()) : std::string_view(Error.what()))));
}

namespace {

// Empty until SetEndCheck; RunGuarded then ends without asking.
std::function<bool()>& EndCheck() {
    static std::function<bool()> Check;
    return Check;
}

} // namespace

void SetEndCheck(std::function<bool()> Check) {
    EndCheck() = std::move(Check);
}

void RunGuarded(QWidget* Parent, const std::function<void()>& Command) {
    QString Message;
    try {
        Command();
        return;
    } catch (const std::exception& Error) {
        Message = ErrorText(Error);
    } catch (...) {
        Message = QStringLiteral("Unbekannter Fehler");
    }
    // Shown after the handlers, when the exception is already released. The check runs only on a
    // refusal: Cancel with a check returning false keeps the program running.
    if (!Platform().ShowError(Parent, Message) && (!EndCheck() || EndCheck()())) Platform().Terminate();
}

QString DisplayText(std::string_view Bytes) {
    // Stateless makes a sequence cut off at the end an error instead of being held back for more
    // input.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Text = Decoder.decode(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    // One invalid sequence turns the whole text to Latin-1: a lone byte E4 becomes "ä".
    if (Decoder.hasError()) return QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    return Text;
}

std::string PathBytes(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

QString PathText(const std::string& Path) {
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

bool InstallToolkitTranslations(const QLocale& Locale) {
    static QTranslator* Installed = nullptr;
    auto Translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // Loaded before the old translator is touched, so a failure leaves that one in effect.
    if (!Translator->load(Locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (Installed) {
        QCoreApplication::removeTranslator(Installed);
        delete Installed;
    }
    // From here the application, its parent, owns it.
    Installed = Translator.release();
    QCoreApplication::installTranslator(Installed);
    return true;
}
