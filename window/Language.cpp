/*
 * Settles which language the window speaks and takes its texts from the core's catalogue.
 * ChosenLanguage reads the setting, WindowLanguage weighs it against the system's languages, and
 * SpeakLanguage puts the result into force for the core, the number marks and the toolkit.
 * LanguageMenu writes the setting and leaves the running window as it is. SpeakLanguage needs the
 * application object to exist, since that object owns the translator.
 */
#include "Language.h"

#include "Platform.h"
#include "numbers.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QTranslator>

#include <memory>

namespace {

// Hands the catalogue to the toolkit: every translate() of the forms (uic's retranslateUi) and of tr()
// finds its German text there, whatever its class. The toolkit's disambiguation (tr()'s second argument, a
// form string's comment) is the catalogue's context, where one German word means two things.
class TCatalogueTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char*, const char* Source, const char* Disambiguation = nullptr,
                      int = -1) const override {
        if (!Source) return {};
        const std::string_view Text =
            Disambiguation && *Disambiguation ? i18n::TrC(Disambiguation, Source) : i18n::Tr(Source);
        // A miss is told by the pointer, not by the spelling: a translation written like its
        // source still counts as found. The null QString makes Qt ask the next installed
        // translator.
        return Text.data() == Source ? QString()
                                     : QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    }
    // No .qm file is loaded here, so the base class would call itself empty, and installTranslator
    // would then return false and send no LanguageChange event.
    bool isEmpty() const override { return false; }
};

} // namespace

QString Tr(std::string_view German) {
    const std::string_view Text = i18n::Tr(German);
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

QString TrC(std::string_view Context, std::string_view German) {
    const std::string_view Text = i18n::TrC(Context, German);
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// A stored code other than the three, "it" for instance, reads as no choice, so the window follows
// the system.
QString ChosenLanguage() {
    const QString Code = ProgramSettings()->value(QStringLiteral("language")).toString();
    return Code == QLatin1String("de") || Code == QLatin1String("en") || Code == QLatin1String("fr")
               ? Code
               : QString();
}

void ChooseLanguage(const QString& Code) {
    const std::unique_ptr<QSettings> Settings = ProgramSettings();
    // Following the system is kept as a missing key, not as a fourth code.
    if (Code.isEmpty())
        Settings->remove(QStringLiteral("language"));
    else
        Settings->setValue(QStringLiteral("language"), Code);
}

i18n::TLanguage WindowLanguage(const QString& Chosen, const QStringList& System) {
    if (!Chosen.isEmpty()) return i18n::LanguageOfCode(Chosen.toStdString());
    for (const QString& Language : System) {
        // German has to end the search here, because a German result below means "try the next
        // one". With "de-AT" before "en-US" the window speaks German; without this line it would
        // go on to English.
        if (Language == QLatin1String("C") || Language.startsWith(QLatin1String("de"))) break;
        const i18n::TLanguage Ours = i18n::LanguageOfCode(Language.toStdString());
        if (Ours != i18n::TLanguage::German) return Ours;
    }
    return i18n::TLanguage::German;
}

QStringList SystemLanguages() {
    const QLocale System = QLocale::system();
    return System.name() == QLatin1String("C") ? QStringList() : System.uiLanguages();
}

QString LanguageCode(i18n::TLanguage Language) {
    return Language == i18n::TLanguage::English  ? QStringLiteral("en")
           : Language == i18n::TLanguage::French ? QStringLiteral("fr")
                                                 : QStringLiteral("de");
}

void SpeakLanguage(i18n::TLanguage Language) {
    i18n::SetLanguage(Language);
    // One mark in the whole window, the one its numbers are read with: the language's, in the core's
    // readouts and notes as in the fields, their proposals, the plot's axes and the tables.
    UseLanguageSeparators();
    // One translator serves the whole run, even if SpeakLanguage is called again: it asks the core
    // for each text at the moment of the call, so it follows the language set above.
    static TCatalogueTranslator* Catalogue = nullptr;
    if (!Catalogue) {
        Catalogue = new TCatalogueTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(Catalogue);
    }
    InstallToolkitTranslations(QLocale(LanguageCode(Language)));
}

QMenu* LanguageMenu(QWidget* Window) {
    auto* Menu = new QMenu(Tr("&Sprache"), Window);
    auto* Group = new QActionGroup(Menu);
    const QString Chosen = ChosenLanguage();
    const struct {
        QString Code;
        QString Name;
    } Choices[] = {{QString(), Tr("Wie das System")},
                   {QStringLiteral("de"), QStringLiteral("Deutsch")},
                   {QStringLiteral("en"), QStringLiteral("English")},
                   {QStringLiteral("fr"), QStringLiteral("Français")}};
    for (const auto& [Code, Name] : Choices) {
        QAction* Action = Menu->addAction(Name);
        Action->setCheckable(true);
        Action->setChecked(Code == Chosen);
        Action->setData(Code);
        Group->addAction(Action);
        // Code is a structured binding, so the lambda takes a copy under the same name; the array
        // it comes from is gone when the entry is clicked.
        QObject::connect(Action, &QAction::triggered, Window, [Window, Code = Code] {
            // Clicking the entry already ticked in an exclusive group still fires triggered;
            // without this the message would appear though nothing changed.
            if (Code == ChosenLanguage()) return;
            ChooseLanguage(Code);
            // For "Wie das System" Code is empty, so the system's languages decide what the
            // message is written in.
            const i18n::TLanguage Next = WindowLanguage(Code, SystemLanguages());
            const std::string_view Text =
                i18n::TrIn(Next, i18n::N_("Die Sprache wechselt beim nächsten Start."));
            Platform().ShowMessage(Window,
                                   QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
        });
    }
    return Menu;
}
