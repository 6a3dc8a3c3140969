// The language of the texts: chosen from the environment as gettext chooses, and looked up in the catalogues
// compiled in from i18n/, German where a language or an entry is missing.
#include "language.h"

#include <gtest/gtest.h>

namespace {

using i18n::TLanguage;

// Restores German after each test: the language is the whole program's.
class Language : public ::testing::Test {
protected:
    void TearDown() override { i18n::SetLanguage(TLanguage::German); }
};

TEST_F(Language, ChosenFromTheEnvironmentAsGettextDoes) {
    struct TCase {
        const char *Language, *LcAll, *LcMessages, *Lang;
        TLanguage Want;
    } Cases[] = {
        {nullptr, nullptr, nullptr, nullptr, TLanguage::German},
        {nullptr, nullptr, nullptr, "C", TLanguage::German},
        {nullptr, nullptr, nullptr, "C.UTF-8", TLanguage::German},
        {nullptr, nullptr, nullptr, "POSIX", TLanguage::German},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", TLanguage::German},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", TLanguage::English},
        {nullptr, nullptr, nullptr, "en_GB", TLanguage::English},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", TLanguage::French},
        {nullptr, nullptr, nullptr, "fr_CA.UTF-8@euro", TLanguage::French},
        {nullptr, nullptr, nullptr, "it_IT.UTF-8", TLanguage::German},
        {nullptr, nullptr, nullptr, "eng", TLanguage::German},
        // LC_ALL before LC_MESSAGES before LANG; empty ones skipped.
        {nullptr, "fr_FR.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", TLanguage::French},
        {nullptr, "", "en_US.UTF-8", "fr_FR.UTF-8", TLanguage::English},
        {nullptr, "C", "en_US.UTF-8", "fr_FR.UTF-8", TLanguage::German},
        // LANGUAGE's list, its first of ours; ignored under C.
        {"it:fr:en", nullptr, nullptr, "en_US.UTF-8", TLanguage::French},
        {"de:en", nullptr, nullptr, "en_US.UTF-8", TLanguage::German},
        {"it", nullptr, nullptr, "en_US.UTF-8", TLanguage::English},
        {"en", nullptr, nullptr, "C", TLanguage::German},
        {"fr", nullptr, nullptr, nullptr, TLanguage::German},
        {"", nullptr, nullptr, "fr_FR", TLanguage::French},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Language ? C.Language : "-") + " " + (C.LcAll ? C.LcAll : "-") + " " +
                     (C.LcMessages ? C.LcMessages : "-") + " " + (C.Lang ? C.Lang : "-"));
        EXPECT_EQ(i18n::LanguageOfEnvironment(C.Language, C.LcAll, C.LcMessages, C.Lang), C.Want);
    }
}

TEST_F(Language, TextsInTheLanguageChosenGermanWhereNone) {
    const std::string_view Cancelled = "die Berechnung wurde abgebrochen";
    EXPECT_EQ(i18n::Tr(Cancelled), Cancelled);
    i18n::SetLanguage(TLanguage::English);
    EXPECT_EQ(i18n::Tr(Cancelled), "the computation was cancelled");
    // A text the catalogue lacks stays German, byte for byte.
    EXPECT_EQ(i18n::Tr("kein Eintrag \xC3\xA4"), "kein Eintrag \xC3\xA4");
    i18n::SetLanguage(TLanguage::French);
    EXPECT_EQ(i18n::Tr(Cancelled), "le calcul a \xC3\xA9t\xC3\xA9 interrompu");
    EXPECT_EQ(i18n::Say("{} {}", "a", 1), "a 1");
    i18n::SetLanguage(TLanguage::German);
    EXPECT_EQ(i18n::Tr(Cancelled), Cancelled);
}

// A message's parts put where the language wants them, its numbers with the language's decimal mark; a
// text looked up in a language other than the one spoken.
TEST_F(Language, MessagesPutTheirPartsWhereTheLanguageWantsThem) {
    const auto Tabs = [] { return i18n::Say("Fuß {} (\"tabs\") überdeckt den Fuß davor", 2); };
    EXPECT_EQ(Tabs(), "Fuß 2 (\"tabs\") überdeckt den Fuß davor");
    EXPECT_EQ(i18n::DecimalMark(), ',');
    i18n::SetLanguage(TLanguage::English);
    EXPECT_EQ(Tabs(), "jig tab 2 (\"tabs\") overlaps the tab before it");
    EXPECT_EQ(
        i18n::Say("\"{0}\" ist mehrdeutig: {1} oder {2}? Das Dezimalzeichen ist hier das Komma: \"{1}\" oder "
                  "\"{2}\" eingeben",
                  "1.200", "1,200", "1200"),
        "\"1.200\" is ambiguous: 1,200 or 1200? The decimal mark here is the comma: type \"1,200\" or "
        "\"1200\"");
    EXPECT_EQ(i18n::DecimalMark(), '.');
    EXPECT_EQ(i18n::TrIn(TLanguage::French, "Rippe"), "Nervure");
    EXPECT_EQ(i18n::TrIn(TLanguage::German, "Rippe"), "Rippe");
    i18n::SetLanguage(TLanguage::French);
    EXPECT_EQ(Tabs(), "le pied 2 (« tabs ») chevauche le pied précédent");
    EXPECT_EQ(i18n::DecimalMark(), ',');
}

// One German word, two meanings, a translation each: "Tiefe" is the chord, and a notch's depth in the
// context "Ausschnitt" (gettext's msgctxt); a context the catalogue lacks keeps the German word.
TEST_F(Language, AWordOfTwoMeaningsTranslatedByItsContext) {
    struct TCase {
        TLanguage Language;
        const char *Chord, *Depth;
    } Cases[] = {{TLanguage::German, "Tiefe", "Tiefe"},
                 {TLanguage::English, "Chord", "Depth"},
                 {TLanguage::French, "Corde", "Profondeur"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Language));
        i18n::SetLanguage(C.Language);
        EXPECT_EQ(i18n::Tr("Tiefe"), C.Chord);
        EXPECT_EQ(i18n::TrC("Ausschnitt", "Tiefe"), C.Depth);
        EXPECT_EQ(i18n::TrCIn(C.Language, "Ausschnitt", "Tiefe"), C.Depth);
        EXPECT_EQ(i18n::TrC("kein Zusammenhang", "Tiefe"), "Tiefe");
        // The context is no text of its own, and a text is not found in a context it lacks.
        EXPECT_EQ(i18n::TrC("Ausschnitt", "Rippe"), "Rippe");
    }
}

} // namespace
