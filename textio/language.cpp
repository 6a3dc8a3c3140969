/*
 * Holds one process-wide language and turns German source texts and numbers into that language. Tr
 * and TrC read the language and hand it to TrIn and TrCIn, which search the sorted catalogue. A
 * miss gives back the very view passed in, so callers can tell it from a hit by its data pointer,
 * as Say and TrCIn do. The environment functions only work out a language; it takes effect through
 * SetLanguage.
 */
#include "language.h"

#include "catalogues.h"
#include "numbers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace i18n {

namespace {

// Relaxed order is enough in the accessors: the value stands alone and publishes no other data.
std::atomic<TLanguage> Current{TLanguage::German};

bool Given(const char* Value) {
    return Value && *Value;
}

} // namespace

void SetLanguage(TLanguage Language) {
    Current.store(Language, std::memory_order_relaxed);
}

TLanguage Language() {
    return Current.load(std::memory_order_relaxed);
}

char DecimalMark() {
    return Language() == TLanguage::English ? '.' : ',';
}

std::string ShownNumber(double Value, int Decimals, TZeros Zeros) {
    return ShownNumber(Value, Decimals, Zeros, DecimalMark());
}

std::string ShownNumber(double Value, int Decimals, TZeros Zeros, char Mark) {
    // NaN fails the comparison too, so it gets the dash just as minus infinity does.
    if (!std::isfinite(Value)) return Value > 0 ? std::string(Tr("unendlich")) : "–";
    std::string Text;
    AppendFixed(Text, Value, Decimals, Mark);
    const bool Decimal = Text.find(Mark) != std::string::npos;
    // The mark stops the loop: "0,50" becomes "0,5", and "200,00" becomes "200,", whose mark goes
    // next.
    if (Zeros == TZeros::Dropped && Decimal)
        while (Text.back() == '0') Text.pop_back();
    // Needed for TZeros::Kept as well: with 0 decimals AppendFixed still writes the mark, as in
    // "200,".
    if (Decimal && Text.back() == Mark) Text.pop_back();
    return Zeros == TZeros::Dropped && Text == "-0" ? "0" : Text;
}

std::string_view Tr(std::string_view German) {
    return TrIn(Language(), German);
}

std::string_view TrIn(TLanguage L, std::string_view German) {
    if (L == TLanguage::German) return German;
    const std::span<const TEntry> Catalogue = L == TLanguage::English ? English() : French();
    // Sorted by their German words, byte by byte.
    const auto It = std::lower_bound(Catalogue.begin(), Catalogue.end(), German,
                                     [](const TEntry& E, std::string_view Key) { return E.German < Key; });
    // An entry with an empty Text counts as untranslated.
    return It != Catalogue.end() && It->German == German && !It->Text.empty() ? It->Text : German;
}

std::string_view TrC(std::string_view Context, std::string_view German) {
    return TrCIn(Language(), Context, German);
}

std::string_view TrCIn(TLanguage L, std::string_view Context, std::string_view German) {
    if (L == TLanguage::German) return German;
    // Keyed as gettext keys it: the context, the byte 4, the text.
    std::string Key;
    Key.reserve(Context.size() + 1 + German.size());
    Key.append(Context).append(1, '\x04').append(German);
    const std::string_view Text = TrIn(L, Key);
    // On a miss Text points into the local Key, which dies here and holds the context too, so
    // German is returned instead.
    return Text.data() == Key.data() ? German : Text;
}

TLanguage LanguageOfCode(std::string_view Code) {
    if (Code.size() < 2) return TLanguage::German;
    const auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
    const char A = Lower(Code[0]), B = Lower(Code[1]);
    // A longer word is no code: "en_GB" passes, "eng" is German.
    if (Code.size() > 2 && Code[2] != '_' && Code[2] != '-' && Code[2] != '.' && Code[2] != '@')
        return TLanguage::German;
    if (A == 'e' && B == 'n') return TLanguage::English;
    if (A == 'f' && B == 'r') return TLanguage::French;
    return TLanguage::German;
}

TLanguage LanguageOfEnvironment(const char* Language, const char* LcAll, const char* LcMessages,
                                const char* Lang) {
    const char* Locale = Given(LcAll) ? LcAll : Given(LcMessages) ? LcMessages : Given(Lang) ? Lang : nullptr;
    if (!Locale) return TLanguage::German;
    const std::string_view L(Locale);
    // Tested before LANGUAGE, so a "C" locale overrides any list there.
    if (L == "C" || L == "POSIX" || L.starts_with("C.")) return TLanguage::German;
    if (Given(Language)) {
        // With "es:fr:en", "es" is passed over and "fr" gives French. LanguageOfCode answers
        // German for unknown codes too, hence the separate test for "de".
        std::string_view List(Language);
        while (!List.empty()) {
            const size_t Colon = List.find(':');
            const std::string_view Item = List.substr(0, Colon);
            // German is ours too: the first of the list that we speak wins.
            if (Item.size() >= 2 && (Item.starts_with("de") || Item.starts_with("DE") ||
                                     LanguageOfCode(Item) != TLanguage::German))
                return LanguageOfCode(Item);
            // Without this the last item would repeat forever, since npos + 1 wraps to 0 and
            // removes nothing.
            if (Colon == std::string_view::npos) break;
            List.remove_prefix(Colon + 1);
        }
    }
    return LanguageOfCode(L);
}

} // namespace i18n
