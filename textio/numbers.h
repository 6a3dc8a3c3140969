// Text and number conventions shared by every reader and writer: tokens, decimal marks, number parsing and
// formatting.
//
// Locale policy: the only locale this code knows is the pair of separators set by SetLocaleSeparators()
// (the user's regional settings, handed over once at start-up). Nothing here calls the C library's locale
// dependent functions (strtod, printf, streams): Qt calls setlocale() at start-up on Unix, which would
// silently change what they accept and write. Numbers are read with fast_float and written with {fmt}
// (both exact and locale-free, and both there for WebAssembly, whose C++ library has no floating-point
// std::from_chars / std::to_chars), in the forms std::to_chars gives.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The user's regional settings: the decimal separator and the thousands (digit grouping) separator.
// Defaults are "." and ",", as under English settings.
void SetLocaleSeparators(char DecimalSeparator, char ThousandsSeparator);
char LocaleDecimalSeparator();
char LocaleThousandsSeparator();
// The separators set to those of the current language's numbers (i18n::DecimalMark(): "." and "," in
// English, "," and "." in German and French), for a program whose numbers are read and shown as its
// language writes them: the window and the page.
void UseLanguageSeparators();

// Every occurrence of OldChar replaced by NewChar; byte for byte, same length.
std::string ReplaceChar(std::string S, char OldChar, char NewChar);
// Every occurrence of C replaced by the locale decimal separator.
std::string NormalizeDecimal(std::string S, char C);

// Cuts S at separators and drops empty pieces. The first form takes a set of separator characters, the
// second one separator string (an empty separator string never matches).
std::vector<std::string> SplitTokens(std::string_view S, std::string_view SeparatorSet);
std::vector<std::string> SplitTokensAt(std::string_view S, std::string_view Separator);

// The first two tokens of S cut at Separator, without building strings (the readers' hot path).
// Returns the number of tokens found, at most 2.
int FirstTwoTokens(std::string_view S, char Separator, std::string_view Tokens[2]);

// The locale float parser: whole-string, correctly rounded, using the locale separators. Throws
// EConvertError "\"S\" ist keine gültige Zahl" with S exactly as passed.
double StrToFloat(std::string_view S);
// The same with explicit separators; returns false instead of throwing.
bool TryStrToFloat(std::string_view S, char DecimalSeparator, char ThousandsSeparator, double& Value);

// The quick form for the common case: Token is [sign] digits [. digits] with "." as the point, at least
// one digit before a point and one after it, at most 19 digits in all, and stands for a number below
// 2^53 units of its last place. Gives the value TryStrToFloat gives with "." as the decimal mark, or
// returns false when Token is not in that form (the general parser decides then).
bool TryPlainFloat(std::string_view Token, double& Value);
// The same for the token that starts at P and ends at End or at the first character for which
// IsEnd(character) holds; returns where it ended, or nullptr when it is not in that form.
template <typename TIsEnd>
const char* ScanPlainFloat(const char* P, const char* End, TIsEnd IsEnd, double& Value);

// The integer parser: decimal, or $/x/0x hex, % binary, & octal; 32 bits. Throws EConvertError
// "\"S\" ist keine gültige ganze Zahl" with S exactly as passed.
int32_t StrToInt(std::string_view S);
bool TryStrToInt(std::string_view S, int32_t& Value);

// Fixed-decimal formatting ("0.00000" has 5 decimals, "0.00000000" has 8). Rounds half away from zero,
// judged on the first 21 significant digits; no "-" on a value that rounds to zero. Magnitudes of 1e18
// and above are written in a general form with at most 15 significant digits ("1.5E20"); infinities as
// "Inf" and "-Inf", NaN as "NaN", all of which StrToFloat reads back.
// Decimals may be 0 to MaxFixedDecimals.
std::string FormatFixed(double Value, int Decimals); // with the locale separator
void AppendFixed(std::string& Out, double Value, int Decimals, char DecimalSeparator);
// The hot-path form: writes at Out, which has room for FixedRoom(Decimals) characters, and returns the
// end of what it wrote.
char* WriteFixed(char* Out, double Value, int Decimals, char DecimalSeparator);
constexpr int MaxFixedDecimals = 18;
constexpr size_t FixedRoom(int Decimals) {
    // "-", 19 digits, the mark and the decimals need 21 more than the decimals; the general form and the
    // rest need less. The margin lets short numbers be copied in one fixed-size move.
    return 32 + static_cast<size_t>(Decimals);
}

// The shortest text that reads back as Value, as std::to_chars(First, Last, Value) writes it: the fewest
// digits that do, in fixed or exponent form ("1e+05"), whichever is shorter, fixed on a tie. Out has
// room for 32 characters; returns the end. Value is finite.
char* WriteShortest(char* Out, double Value);
// Value with Digits significant digits as printf's %.*e and %.*g write them (std::to_chars'
// scientific and general forms with a precision). Out has room for 40 characters.
char* WriteScientific(char* Out, double Value, int Digits);
char* WriteGeneralDigits(char* Out, double Value, int Digits);
// The double nearest to the decimal number at First ("-1.5e3": no "+", no blanks, "." as the point), as
// std::from_chars(First, Last, Value) reads it: ptr after the number; ec result_out_of_range, and Value
// unchanged, where the number is not 0 but its nearest double is 0 or infinite.
std::from_chars_result ReadDouble(const char* First, const char* Last, double& Value);

// Decimal text of an integer: "60", "-1", "0".
std::string IntToStr(int64_t Value);

// The length of the well-formed UTF-8 sequence that starts at S[I] (the Unicode standard's table 3-7: no
// overlong form, no surrogate, nothing past U+10FFFF), or 0 where none does.
size_t Utf8Length(std::string_view S, size_t I);
// Whether S is UTF-8 text throughout.
bool IsUtf8(std::string_view S);
// S with every byte that is no text, a control character (but the line break) or a byte of no UTF-8
// sequence, written as \xNN: a message that quotes a line of a binary file stays readable.
std::string EscapeNonText(std::string_view S);

// ---- The quick float form, here for inlining into the readers' loops.

namespace numbers_detail {

inline bool IsDigitChar(char C) {
    return C >= '0' && C <= '9';
}

// 10^N for N = 0 to 19, exact as doubles up to 10^22.
inline constexpr double Powers10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// Whether the 8 bytes at P are all digits, and their value.
inline bool EightDigits(const char* P, uint64_t& Value) {
    uint64_t V;
    std::memcpy(&V, P, 8);
    if (((V & 0xF0F0F0F0F0F0F0F0) | (((V + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
        0x3333333333333333)
        return false;
    if constexpr (std::endian::native != std::endian::little) {
        Value = 0;
        for (int I = 0; I < 8; ++I) Value = Value * 10 + static_cast<uint64_t>(P[I] - '0');
        return true;
    }
    V = (V & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
    V = (V & 0x00FF00FF00FF00FF) * 6553601 >> 16;
    Value = (V & 0x0000FFFF0000FFFF) * 42949672960001 >> 32;
    return true;
}

} // namespace numbers_detail

template <typename TIsEnd>
const char* ScanPlainFloat(const char* P, const char* End, TIsEnd IsEnd, double& Value) {
    using namespace numbers_detail;
    // Such a number is an integer below 2^53 over a power of ten up to 10^19: both are exact doubles
    // (powers of ten up to 10^22 are), and one division rounds the quotient correctly, which is what
    // from_chars does too.
    bool Negative = false;
    if (P != End && (*P == '-' || *P == '+')) Negative = *P++ == '-';
    uint64_t Mantissa = 0;
    const char* const IntStart = P;
    while (P != End && IsDigitChar(*P)) Mantissa = Mantissa * 10 + static_cast<uint64_t>(*P++ - '0');
    size_t Digits = static_cast<size_t>(P - IntStart);
    if (Digits == 0 || Digits > 19) return nullptr;
    size_t Fraction = 0;
    if (P != End && *P == '.') {
        const char* const FracStart = ++P;
        const size_t Room = 19 - Digits;
        uint64_t Eight;
        while (End - P >= 8 && Room - static_cast<size_t>(P - FracStart) >= 8 && EightDigits(P, Eight)) {
            Mantissa = Mantissa * 100000000 + Eight;
            P += 8;
        }
        while (P != End && IsDigitChar(*P) && static_cast<size_t>(P - FracStart) < Room)
            Mantissa = Mantissa * 10 + static_cast<uint64_t>(*P++ - '0');
        Fraction = static_cast<size_t>(P - FracStart);
        if (Fraction == 0) return nullptr;
    }
    if ((P != End && !IsEnd(*P)) || Mantissa > (uint64_t{1} << 53)) return nullptr;
    const double Magnitude = static_cast<double>(Mantissa) / Powers10[Fraction];
    Value = Negative ? -Magnitude : Magnitude;
    return P;
}

// A number a user typed (a dialog field, a command-line value): "." and "," are both read as the
// decimal mark, whatever the regional settings. Throws EConvertError like StrToFloat, also for a value
// that is not finite (nan, inf).
double UserNumber(const std::string& Text);
// A number typed into a dialog: as UserNumber, but a number whose only mark is the other mark than the
// regional decimal mark, once, before exactly three digits, with one to three digits before it and no
// leading zero, is refused by EAmbiguousNumber: it may be the decimal mark or a thousands group ("1.200"
// where the mark is the comma: 1,2 or 1200; "1,200" where it is the point: 1.2 or 1200), and a rib 1000
// times too small is cut without a word.
double TypedNumber(const std::string& Text);
