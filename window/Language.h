// The window's language. Its texts are the core's (i18n/*.po, compiled in): Tr looks one up, and a
// translator hands the same catalogue to the toolkit, so that the forms' texts follow too; Qt's own texts
// (file dialogs, buttons) come from its translations in the same language.
#pragma once

#include "language.h"

#include <QString>
#include <QStringList>

// German in the window's language; TrC in a context, where the German word means two things.
QString Tr(std::string_view German);
QString TrC(std::string_view Context, std::string_view German);

// The language the user chose in the menu, kept between runs ("de", "en" or "fr"), or empty where the
// window follows the system.
QString ChosenLanguage();
void ChooseLanguage(const QString& Code);

// The language to speak: the chosen one, else the first of the system's interface languages that is ours
// ("C" is German, the reference), else German.
i18n::TLanguage WindowLanguage(const QString& Chosen, const QStringList& System);

// The system's interface languages as Qt reads them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), none under the C
// locale, where programs speak the reference as gettext has it.
QStringList SystemLanguages();

// The code of a language as the settings and the toolkit's translations name it: "de", "en", "fr".
QString LanguageCode(i18n::TLanguage Language);

// Speaks Language from now on: the core's texts, the forms' and Qt's own, and its numbers: every number the
// window shows or reads has the language's decimal mark (the comma in German and French, the point in
// English), whatever the regional settings, and a number typed with the other mark before three digits is
// asked about. Call before the windows are made.
void SpeakLanguage(i18n::TLanguage Language);

class QMenu;
class QWidget;
// "Sprache": follow the system, or one of the languages, each named in its own words; the choice is kept
// and takes effect at the next start, as a message says in the language chosen.
QMenu* LanguageMenu(QWidget* Window);
