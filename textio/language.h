// The language Velmora speaks. Its texts are written in German, the reference: a text is looked up by its
// German words in the catalogue of the language chosen (i18n/*.po, compiled in at build time), and stays
// German where the language is German, the catalogue lacks it, or no language of ours was asked for.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace i18n {

enum class TLanguage { German, English, French };

// The language of the texts from now on (German at the start). Not to be changed while another thread
// looks texts up.
void SetLanguage(TLanguage Language);
TLanguage Language();

// The decimal mark of numbers in texts of the current language: the comma in German and French, the point
// in English. Files keep their own.
char DecimalMark();

// How ShownNumber ends a number: with every decimal ("0,50"), or without trailing zeros and, where none is
// left, without the mark ("0,5", "200"; never "-0"), as the labels write lengths.
enum class TZeros { Kept, Dropped };
// A number as the texts people read write it (messages, notes, readouts, the labels in the drawings): with
// Decimals decimals and the current language's DecimalMark; "unendlich" or "–" where it is not finite.
std::string ShownNumber(double Value, int Decimals, TZeros Zeros = TZeros::Kept);
// The same with Mark as the decimal mark: the dialogs' fields, which take their system's mark.
std::string ShownNumber(double Value, int Decimals, TZeros Zeros, char Mark);

// German in the current language, and in Language.
std::string_view Tr(std::string_view German);
std::string_view TrIn(TLanguage Language, std::string_view German);

// German in a context, where one German word means two things ("Tiefe": the chord, and in the context
// "Ausschnitt" a notch's depth): the catalogue's entry of the text in that context (gettext's msgctxt), else
// German. scripts/check-catalogues.py finds these by the name TrC as well.
std::string_view TrC(std::string_view Context, std::string_view German);
std::string_view TrCIn(TLanguage Language, std::string_view Context, std::string_view German);

// A text marked for the catalogues where it is defined, to be looked up with Tr where it is shown (gettext's
// N_).
constexpr const char* N_(const char* German) {
    return German;
}

// A message made of a text with places for its parts ("Rippe {}: {}"), the text in the current language
// (a translation may put the parts in another order: "{1} of rib {0}"), the parts put in as {fmt} puts
// them. scripts/check-catalogues.py finds the texts of Tr, Say and N_ in the sources by these names.
// A translation whose places the German text does not have (the catalogue check refuses one) falls back
// to the German text rather than failing.
template <typename... TArgs> std::string Say(std::string_view German, const TArgs&... Args) {
    const std::string_view Text = Tr(German);
    if (Text.data() != German.data()) {
        try {
            return fmt::format(fmt::runtime(Text), Args...);
        } catch (const fmt::format_error&) {
        }
    }
    return fmt::format(fmt::runtime(German), Args...);
}

// The language a program of the command line speaks, as gettext chooses: the locale of messages from
// LC_ALL, else LC_MESSAGES, else LANG (empty ones skipped); "C" and "POSIX" (and none) are German, the
// reference; else the first of LANGUAGE's list (colon-separated) that is ours, else the locale's own
// language ("en_GB.UTF-8": English); German where it is none of ours. Each argument is the variable's value,
// or null where it is not set.
TLanguage LanguageOfEnvironment(const char* Language, const char* LcAll, const char* LcMessages,
                                const char* Lang);

// The language of a code, "en", "fr_CA", "de-AT" (its first two letters, in any case); German for others.
TLanguage LanguageOfCode(std::string_view Code);

} // namespace i18n
