#include "numbers.h"

#include "errors.h"
#include "language.h"

#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using i18n::Say;

namespace {

// Plain globals without a lock: they must not be changed while another thread converts numbers.
// StrToFloat, NormalizeDecimal and FormatFixed read them; the char* writers take the mark as an
// argument instead.
char GDecimalSeparator = '.';
char GThousandsSeparator = ',';

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

bool EqualsNoCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I) {
        char X = A[I], Y = B[I];
        if (X >= 'A' && X <= 'Z') X = static_cast<char>(X - 'A' + 'a');
        if (Y >= 'A' && Y <= 'Z') Y = static_cast<char>(Y - 'A' + 'a');
        if (X != Y) return false;
    }
    return true;
}

[[noreturn]] void ThrowInvalidFloat(std::string_view S) {
    throw EConvertError(Say("\"{}\" ist keine gültige Zahl", S));
}

[[noreturn]] void ThrowInvalidInteger(std::string_view S) {
    throw EConvertError(Say("\"{}\" ist keine gültige ganze Zahl", S));
}

// General form for huge values: at most 15 significant digits, no trailing zeros, exponent as "E20".
char* WriteGeneral(char* Out, double Value, char DecimalSeparator) {
    char Buf[64];
    // 14 digits after the point make 15 significant ones. 1.5e20 comes as "1.50000000000000e+20"
    // and leaves as "1.5E20"; a minus sign of Value is part of the mantissa text and is copied
    // along.
    std::string_view Text(Buf, static_cast<size_t>(WriteScientific(Buf, Value, 14) - Buf));
    size_t EPos = Text.find('e');
    std::string_view Mantissa = Text.substr(0, EPos);
    std::string_view Exponent = Text.substr(EPos + 1);
    // The point stops the search for zeros at the latest, so whole digits are not stripped:
    // "1.00000000000000" shrinks to "1." and then loses the point.
    size_t Last = Mantissa.find_last_not_of('0');
    Mantissa = Mantissa.substr(0, Last + 1);
    if (!Mantissa.empty() && Mantissa.back() == '.') Mantissa.remove_suffix(1);
    for (char C : Mantissa) *Out++ = C == '.' ? DecimalSeparator : C;
    *Out++ = 'E';
    bool Negative = Exponent.front() == '-';
    Exponent.remove_prefix(1); // the sign
    while (Exponent.size() > 1 && Exponent.front() == '0') Exponent.remove_prefix(1);
    if (Negative) *Out++ = '-';
    std::memcpy(Out, Exponent.data(), Exponent.size());
    return Out + Exponent.size();
}

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes N, a count of units of 10^-Decimals, as "int.frac".
char* WriteScaled(char* Out, bool Negative, uint64_t N, int Decimals, char DecimalSeparator) {
    char Buf[48 + 32];
    char* const End = Buf + 48; // written backwards from here; the room after it lets the copy below overrun
    char* P = End;
    uint64_t Q = N;
    int I = 0;
    // Two decimals a turn, lowest first. With N = 12345 and Decimals = 3 this writes "45" and
    // leaves 123; the odd digit "3" follows, then the mark, then "12", which reads "12.345". Small
    // N gets its zeros here too: 5 with two decimals gives "05" and then "0" before the mark.
    for (; I + 2 <= Decimals; I += 2) {
        P -= 2;
        std::memcpy(P, DigitPairs + 2 * (Q % 100), 2);
        Q /= 100;
    }
    if (I < Decimals) {
        *--P = static_cast<char>('0' + Q % 10);
        Q /= 10;
    }
    *--P = DecimalSeparator;
    while (Q >= 100) {
        P -= 2;
        std::memcpy(P, DigitPairs + 2 * (Q % 100), 2);
        Q /= 100;
    }
    if (Q >= 10) {
        P -= 2;
        std::memcpy(P, DigitPairs + 2 * Q, 2);
    } else {
        *--P = static_cast<char>('0' + Q);
    }
    // A negative value that rounds to nothing loses its sign: -0.001 with two decimals is "0.00".
    // WriteFixedExact keeps the same rule.
    if (Negative && N != 0) *--P = '-';
    const size_t Size = static_cast<size_t>(End - P);
    if (Size <= 32) {
        std::memcpy(Out, P, 32); // a fixed-size move is a few instructions; Out has room for it
    } else {
        std::memcpy(Out, P, Size);
    }
    return Out + Size;
}

// Splits A into two halves of 26 bits each, so that products of halves are exact (Veltkamp).
inline void Split(double A, double& Hi, double& Lo) {
    // The order of these operations is the method: C - (C - A) rounds A to its upper bits, and Lo
    // is the exact remainder. A build that lets the compiler reorder floating-point arithmetic
    // could reduce Hi to A and Lo to 0, and WriteFixed would lose its error term.
    const double C = 134217729.0 * A; // 2^27 + 1
    Hi = C - (C - A);
    Lo = A - Hi;
}

// Exact path: the value's first 21 significant digits, rounded half away from zero at the wanted place.
char* WriteFixedExact(char* Out, double Magnitude, bool Negative, int Decimals, char DecimalSeparator) {
    char Buf[64];
    std::string_view Text(Buf, static_cast<size_t>(WriteScientific(Buf, Magnitude, 20) - Buf));
    // Text is "d.dddddddddddddddddddde[+-]xx": 21 significant digits.
    std::array<char, 21> Digits{};
    Digits[0] = Text[0];
    for (size_t I = 1; I < 21; ++I) Digits[I] = Text[I + 1];
    int Exponent = 0;
    std::from_chars(Text.data() + 24, Text.data() + Text.size(), Exponent);
    if (Text[23] == '-') Exponent = -Exponent;

    // Number of leading digits that stand before the rounding place.
    const int Keep = Exponent + 1 + Decimals;
    // The result in units of 10^-Decimals as decimal digits; at most 18 + 8 + 1 digits.
    std::string Units;
    // 0.125 with two decimals has exponent -1, so Keep is 2: the units are "12", the next digit 5
    // rounds them to "13", and the result is "0.13". A negative Keep means less than a tenth of a
    // unit, which leaves Units empty and gives zero.
    if (Keep >= 0) {
        // Large values can ask for more than the 21 digits held; the places after them are filled
        // with zeros and there is nothing left to round.
        for (int I = 0; I < Keep; ++I) Units.push_back(I < 21 ? Digits[static_cast<size_t>(I)] : '0');
        bool RoundUp = Keep < 21 && Digits[static_cast<size_t>(Keep)] >= '5';
        // The carry runs through the nines: "99" becomes "00" and then gets a "1" in front. With
        // Keep = 0 Units is empty and the same insertion makes it "1", as for 0.007 with two
        // decimals: "0.01".
        if (RoundUp) {
            int I = static_cast<int>(Units.size()) - 1;
            while (I >= 0 && Units[static_cast<size_t>(I)] == '9') Units[static_cast<size_t>(I--)] = '0';
            if (I >= 0)
                ++Units[static_cast<size_t>(I)];
            else
                Units.insert(Units.begin(), '1');
        }
    }
    size_t First = Units.find_first_not_of('0');
    bool Zero = First == std::string::npos;
    if (Negative && !Zero) *Out++ = '-';
    // Pads to at least one digit before the mark, so that the cut below cannot go negative: "13"
    // with two decimals becomes "013", cut into "0" and "13".
    if (static_cast<int>(Units.size()) < Decimals + 1)
        Units.insert(Units.begin(), static_cast<size_t>(Decimals + 1) - Units.size(), '0');
    size_t IntDigits = Units.size() - static_cast<size_t>(Decimals);
    std::string_view Int(Units.data(), IntDigits);
    size_t Lead = Int.find_first_not_of('0');
    Int = Lead == std::string_view::npos ? std::string_view("0") : Int.substr(Lead);
    std::memcpy(Out, Int.data(), Int.size());
    Out += Int.size();
    *Out++ = DecimalSeparator;
    std::memcpy(Out, Units.data() + IntDigits, Units.size() - IntDigits);
    return Out + (Units.size() - IntDigits);
}

} // namespace

void SetLocaleSeparators(char DecimalSeparator, char ThousandsSeparator) {
    GDecimalSeparator = DecimalSeparator;
    GThousandsSeparator = ThousandsSeparator;
}

char LocaleDecimalSeparator() {
    return GDecimalSeparator;
}
char LocaleThousandsSeparator() {
    return GThousandsSeparator;
}

std::string ReplaceChar(std::string S, char OldChar, char NewChar) {
    if (OldChar == NewChar) return S;
    for (char& C : S)
        if (C == OldChar) C = NewChar;
    return S;
}

std::string NormalizeDecimal(std::string S, char C) {
    return ReplaceChar(std::move(S), C, GDecimalSeparator);
}

std::vector<std::string> SplitTokens(std::string_view S, std::string_view SeparatorSet) {
    std::vector<std::string> Tokens;
    size_t Pos = 0;
    // Runs of separators and separators at either end give no empty tokens: "a;;b;" yields "a" and
    // "b". Once the last token is taken, Pos becomes the size plus one, which ends the loop.
    while (Pos <= S.size()) {
        size_t Next = S.find_first_of(SeparatorSet, Pos);
        if (Next == std::string_view::npos) Next = S.size();
        if (Next > Pos) Tokens.emplace_back(S.substr(Pos, Next - Pos));
        Pos = Next + 1;
    }
    return Tokens;
}

std::vector<std::string> SplitTokensAt(std::string_view S, std::string_view Separator) {
    std::vector<std::string> Tokens;
    // An empty separator is found at every position without moving Pos, so the loop below would
    // never end; the text is taken as one token instead.
    if (Separator.empty()) {
        if (!S.empty()) Tokens.emplace_back(S);
        return Tokens;
    }
    size_t Pos = 0;
    for (;;) {
        size_t Next = S.find(Separator, Pos);
        if (Next == std::string_view::npos) break;
        if (Next > Pos) Tokens.emplace_back(S.substr(Pos, Next - Pos));
        Pos = Next + Separator.size();
    }
    if (Pos < S.size()) Tokens.emplace_back(S.substr(Pos));
    return Tokens;
}

// The views point into S and are valid only as long as its bytes are. Entries from the returned
// count on are left as they were, and text after the second token is ignored.
int FirstTwoTokens(std::string_view S, char Separator, std::string_view Tokens[2]) {
    int Found = 0;
    const char* P = S.data();
    const char* const End = P + S.size();
    while (Found < 2) {
        while (P != End && *P == Separator) ++P;
        if (P == End) break;
        const char* Start = P;
        while (P != End && *P != Separator) ++P;
        Tokens[Found++] = std::string_view(Start, static_cast<size_t>(P - Start));
    }
    return Found;
}

bool TryStrToFloat(std::string_view S, char DecimalSeparator, char ThousandsSeparator, double& Value) {
    // Also what keeps Buf below large enough: each character of S adds at most one to it.
    if (S.size() > 255) return false;
    // Thousands separators are refused, not skipped. If both marks are the same character the test
    // must be left out, or each number with a decimal mark would fail.
    if (ThousandsSeparator != DecimalSeparator && S.find(ThousandsSeparator) != std::string_view::npos)
        return false;
    // Without this a "." would merely end the mantissa scan; here "1.5" is refused outright when
    // the mark is ",".
    if (DecimalSeparator != '.' && S.find('.') != std::string_view::npos) return false;

    size_t B = 0, E = S.size();
    while (B < E && static_cast<unsigned char>(S[B]) <= 32) ++B;
    while (E > B && static_cast<unsigned char>(S[E - 1]) <= 32) --E;
    std::string_view T = S.substr(B, E - B);

    bool Negative = false;
    size_t I = 0;
    // One sign at most: in "--5" the second one remains in Body, where no digit is found before
    // it, and the text is refused.
    if (I < T.size() && (T[I] == '+' || T[I] == '-')) Negative = T[I++] == '-';
    std::string_view Body = T.substr(I);
    if (EqualsNoCase(Body, "inf")) {
        Value = Negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsNoCase(Body, "nan")) {
        // The sign of a NaN is dropped, unlike that of an infinity. Both words pass as numbers
        // here; UserNumber is where they are refused.
        Value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    // Check the grammar and build the text std::from_chars expects: "." as the point, no "+".
    char Buf[260];
    size_t Len = 0;
    if (Negative) Buf[Len++] = '-';
    int MantissaDigits = 0;
    bool SeenPoint = false;
    size_t J = 0;
    for (; J < Body.size(); ++J) {
        char C = Body[J];
        if (IsDigit(C)) {
            ++MantissaDigits;
            Buf[Len++] = C;
        } else if (C == DecimalSeparator && !SeenPoint) {
            SeenPoint = true;
            Buf[Len++] = '.';
        } else {
            break;
        }
    }
    // Digits on one side of the mark are enough, so ".5" and "5." are numbers, while a lone mark
    // or an empty text is not.
    if (MantissaDigits == 0) return false;
    if (J < Body.size()) {
        if (Body[J] != 'e' && Body[J] != 'E') return false;
        Buf[Len++] = 'e';
        ++J;
        if (J < Body.size() && (Body[J] == '+' || Body[J] == '-')) Buf[Len++] = Body[J++];
        size_t ExpDigits = 0;
        for (; J < Body.size() && IsDigit(Body[J]); ++J, ++ExpDigits) Buf[Len++] = Body[J];
        // An "e" needs digits after it, and nothing may follow them: "1e", "1e+" and "1e5x" all
        // fail.
        if (ExpDigits == 0 || J != Body.size()) return false;
    }

    double Result = 0.0;
    auto R = ReadDouble(Buf, Buf + Len, Result);
    // The grammar was checked above, so the whole of Buf has to be consumed; a partial read counts
    // as failure.
    if (R.ptr != Buf + Len) return false;
    if (R.ec == std::errc::result_out_of_range) {
        // Too small: the nearest double is a zero of the right sign. Too large: not a number a double holds.
        // Tell the two apart by the decimal exponent of the first non-zero digit.
        std::string_view Text(Buf, Len);
        size_t EPos = Text.find('e');
        std::string_view Mant = Text.substr(0, EPos);
        long long Exp10 = 0;
        if (EPos != std::string_view::npos) {
            std::string_view ExpText = Text.substr(EPos + 1);
            bool ExpNegative = !ExpText.empty() && ExpText.front() == '-';
            if (!ExpText.empty() && (ExpText.front() == '-' || ExpText.front() == '+'))
                ExpText.remove_prefix(1);
            for (char C : ExpText) {
                // The early break keeps Exp10 from overflowing on a long row of digits. With at
                // most 255 characters in the text, the mantissa cannot shift such an exponent back
                // into range.
                Exp10 = Exp10 * 10 + (C - '0');
                if (Exp10 > 100000) break; // far out of range either way
            }
            if (ExpNegative) Exp10 = -Exp10;
        }
        size_t PointPos = Mant.find('.');
        if (PointPos == std::string_view::npos) PointPos = Mant.size();
        size_t FirstNonZero = Mant.find_first_of("123456789");
        if (FirstNonZero == std::string_view::npos) {
            Value = Negative ? -0.0 : 0.0;
            return true;
        }
        // Only the sign of this matters. "1e999" gives 999 + (1 - 0) = 1000 and is refused;
        // "0.001e-400" gives -400 + (1 - 4) + 1 = -402 and becomes zero. A leading minus moves
        // both positions alike and cancels out.
        long long Magnitude =
            Exp10 + (static_cast<long long>(PointPos) - static_cast<long long>(FirstNonZero));
        if (FirstNonZero > PointPos) ++Magnitude; // digits after the point: 0.001 has magnitude -2
        if (Magnitude > 0) return false;
        Value = Negative ? -0.0 : 0.0;
        return true;
    }
    if (R.ec != std::errc()) return false;
    Value = Result;
    return true;
}

bool TryPlainFloat(std::string_view Token, double& Value) {
    const char* const End = Token.data() + Token.size();
    // The predicate is false for each character, and the token counts only if the scan stops
    // exactly at its end.
    return ScanPlainFloat(
               Token.data(), End, [](char) { return false; }, Value) == End;
}

double StrToFloat(std::string_view S) {
    double Value = 0.0;
    if (!TryStrToFloat(S, GDecimalSeparator, GThousandsSeparator, Value)) ThrowInvalidFloat(S);
    return Value;
}

bool TryStrToInt(std::string_view S, int32_t& Value) {
    // Blanks are skipped in front only; one after the digits makes the text invalid. The sign
    // comes before the base prefix, as in "-$10", which is -16.
    size_t I = 0, N = S.size();
    while (I < N && (S[I] == ' ' || S[I] == '\t')) ++I;
    bool Negative = false;
    if (I < N && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
    unsigned Base = 10;
    if (I < N && S[I] == '$') {
        Base = 16;
        ++I;
    } else if (I < N && (S[I] == 'x' || S[I] == 'X')) {
        Base = 16;
        ++I;
    } else if (I + 1 < N && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Base = 16;
        I += 2;
    } else if (I < N && S[I] == '%') {
        Base = 2;
        ++I;
    } else if (I < N && S[I] == '&') {
        Base = 8;
        ++I;
    }
    // Catches an empty text as well as a sign or a prefix without digits, such as "-" or "$".
    if (I == N) return false;
    uint64_t Magnitude = 0;
    // Decimal numbers must fit the signed range, which reaches one further below zero. The other
    // bases may use all 32 bits, so "$FFFFFFFF" is accepted and yields -1.
    const uint64_t Limit = Base == 10 ? (Negative ? 2147483648ULL : 2147483647ULL) : 0xFFFFFFFFULL;
    for (; I < N; ++I) {
        char C = S[I];
        unsigned Digit;
        if (C >= '0' && C <= '9')
            Digit = static_cast<unsigned>(C - '0');
        else if (C >= 'a' && C <= 'f')
            Digit = static_cast<unsigned>(C - 'a' + 10);
        else if (C >= 'A' && C <= 'F')
            Digit = static_cast<unsigned>(C - 'A' + 10);
        else
            return false;
        if (Digit >= Base) return false;
        Magnitude = Magnitude * Base + Digit;
        // Tested after each digit, so Magnitude stays within 32 bits before the next
        // multiplication and cannot overflow its 64.
        if (Magnitude > Limit) return false;
    }
    uint32_t Bits = static_cast<uint32_t>(Magnitude);
    // Negated as unsigned, where wrapping is defined: "-2147483648" has no positive counterpart in
    // int32_t.
    if (Negative) Bits = 0U - Bits;
    Value = static_cast<int32_t>(Bits);
    return true;
}

int32_t StrToInt(std::string_view S) {
    int32_t Value = 0;
    if (!TryStrToInt(S, Value)) ThrowInvalidInteger(S);
    return Value;
}

namespace {

// 10^N split as by Split(), for N = 0 to MaxFixedDecimals.
struct TSplitPower {
    double Hi, Lo;
};
// Computed once, so that WriteFixed has only the magnitude left to split on each call.
const std::array<TSplitPower, MaxFixedDecimals + 1> SplitPowers = [] {
    std::array<TSplitPower, MaxFixedDecimals + 1> Table{};
    for (int N = 0; N <= MaxFixedDecimals; ++N)
        Split(numbers_detail::Powers10[N], Table[static_cast<size_t>(N)].Hi,
              Table[static_cast<size_t>(N)].Lo);
    return Table;
}();

// Decimals play no part here: 1e20 is written "1E20" whatever number of places was asked for, and
// a NaN carries no sign.
char* WriteFixedUnusual(char* Out, double Value, char DecimalSeparator) {
    if (std::isnan(Value)) {
        std::memcpy(Out, "NaN", 3);
        return Out + 3;
    }
    if (std::isinf(Value)) {
        if (Value < 0) *Out++ = '-';
        std::memcpy(Out, "Inf", 3);
        return Out + 3;
    }
    return WriteGeneral(Out, Value, DecimalSeparator);
}

} // namespace

char* WriteFixed(char* Out, double Value, int Decimals, char DecimalSeparator) {
    const double Magnitude = std::fabs(Value);
    // NaN, the infinities and magnitudes from 1e18 on, all in one test.
    if (!(Magnitude < 1e18)) [[unlikely]]
        return WriteFixedUnusual(Out, Value, DecimalSeparator);
    const bool Negative = std::signbit(Value);
    // Fast path: the exact product Magnitude * 10^Decimals as the unevaluated sum Scaled + Error
    // (Dekker), and from it the distance of the value from the halfway point above its whole units:
    // Scaled's fraction and that fraction less one half are exact, so the one rounded sum keeps the
    // distance's sign. Judging on 21 significant digits moves the value by at most half a unit of its
    // 21st digit, under 1e-20 of Scaled: a value farther than that from the halfway point rounds by the
    // distance's sign, as the exact path rounds it. A value of 8 decimals times 100 written with 5 lies
    // near a halfway point every tenth number, but far from it on that scale. Only values within a
    // hair of a halfway point (or exactly on it), and large ones, take the exact path.
    const double Power = numbers_detail::Powers10[Decimals];
    const double Scaled = Magnitude * Power;
    if (Scaled < 1e13) {
        double AHi, ALo;
        Split(Magnitude, AHi, ALo);
        const TSplitPower& P = SplitPowers[static_cast<size_t>(Decimals)];
        const double Error = ((AHi * P.Hi - Scaled) + AHi * P.Lo + ALo * P.Hi) + ALo * P.Lo;
        uint64_t N = static_cast<uint64_t>(Scaled);
        const double FromHalf = ((Scaled - static_cast<double>(N)) - 0.5) + Error;
        if (std::fabs(FromHalf) > Scaled * 1e-19) [[likely]] {
            N += FromHalf > 0 ? 1 : 0;
            return WriteScaled(Out, Negative, N, Decimals, DecimalSeparator);
        }
    }
    return WriteFixedExact(Out, Magnitude, Negative, Decimals, DecimalSeparator);
}

void AppendFixed(std::string& Out, double Value, int Decimals, char DecimalSeparator) {
    char Buf[FixedRoom(MaxFixedDecimals)];
    Out.append(Buf, static_cast<size_t>(WriteFixed(Buf, Value, Decimals, DecimalSeparator) - Buf));
}

std::string FormatFixed(double Value, int Decimals) {
    std::string Out;
    AppendFixed(Out, Value, Decimals, GDecimalSeparator);
    return Out;
}

std::string IntToStr(int64_t Value) {
    return std::to_string(Value);
}

size_t Utf8Length(std::string_view S, size_t I) {
    const auto Byte = [&](size_t J) { return static_cast<unsigned char>(S[J]); };
    const unsigned char B = Byte(I);
    if (B < 0x80) return 1;
    // The well-formed sequences of the Unicode standard (table 3-7): the lead byte gives the length and
    // the range of the second byte, which rules out overlong forms, surrogates and values past U+10FFFF.
    size_t N = 0;
    unsigned char Low = 0x80, High = 0xBF;
    if (B >= 0xC2 && B <= 0xDF) {
        N = 2;
    } else if (B >= 0xE0 && B <= 0xEF) {
        N = 3;
        if (B == 0xE0) Low = 0xA0;
        if (B == 0xED) High = 0x9F;
    } else if (B >= 0xF0 && B <= 0xF4) {
        N = 4;
        if (B == 0xF0) Low = 0x90;
        if (B == 0xF4) High = 0x8F;
    }
    // The order of the tests matters: the bytes after the first are read only once the whole
    // sequence is known to fit. One cut off by the end of S gives 0.
    if (N == 0 || I + N > S.size() || Byte(I + 1) < Low || Byte(I + 1) > High) return 0;
    for (size_t J = 2; J < N; ++J)
        if ((Byte(I + J) & 0xC0) != 0x80) return 0;
    return N;
}

bool IsUtf8(std::string_view S) {
    for (size_t I = 0; I < S.size();) {
        const size_t N = Utf8Length(S, I);
        if (N == 0) return false;
        I += N;
    }
    return true;
}

std::string EscapeNonText(std::string_view S) {
    static const char Hex[] = "0123456789abcdef";
    std::string Out;
    Out.reserve(S.size());
    for (size_t I = 0; I < S.size();) {
        const auto B = static_cast<unsigned char>(S[I]);
        const size_t N = Utf8Length(S, I);
        // Line feeds pass unescaped because ShownMessage splits its text at them afterwards. Tabs
        // and the other control characters are escaped: a tab becomes "\x09".
        if (N > 1 || (N == 1 && ((B >= 0x20 && B != 0x7F) || B == '\n'))) {
            Out.append(S.substr(I, N));
            I += N;
            continue;
        }
        // Only one byte is consumed, even when it looks like the start of a longer sequence, so
        // the search for a valid character resumes at the very next byte.
        Out += "\\x";
        Out += Hex[B >> 4];
        Out += Hex[B & 15];
        ++I;
    }
    return Out;
}

char* WriteShortest(char* Out, double Value) {
    if (std::signbit(Value)) *Out++ = '-';
    if (Value == 0) {
        *Out++ = '0';
        return Out;
    }
    // The shortest digits that read back as Value, nearest to it among them (Dragonbox, as {fmt} and the
    // standard library find them): Significand times 10^Power.
    const auto Shortest = fmt::detail::dragonbox::to_decimal(std::fabs(Value));
    uint64_t Significand = Shortest.significand;
    int Power = Shortest.exponent;
    while (Significand % 10 == 0) {
        Significand /= 10;
        ++Power;
    }
    // The digits backwards, two at a time, the last eight apart from the rest (two short chains).
    char Digits[24];
    char* const DigitsEnd = Digits + sizeof Digits;
    char* D = DigitsEnd;
    const auto Pair = [&D](uint32_t Two) {
        D -= 2;
        std::memcpy(D, DigitPairs + 2 * Two, 2);
    };
    if (Significand >= 100000000) {
        uint32_t Low = static_cast<uint32_t>(Significand % 100000000);
        Significand /= 100000000;
        for (int I = 0; I < 4; ++I, Low /= 100) Pair(Low % 100);
    }
    auto High = static_cast<uint32_t>(Significand); // below 10^9: the significand has 17 digits at most
    for (; High >= 100; High /= 100) Pair(High % 100);
    if (High >= 10)
        Pair(High);
    else
        *--D = static_cast<char>('0' + High);
    const int Count = static_cast<int>(DigitsEnd - D);
    const int Exponent = Power + Count - 1; // the power of ten of the first digit
    const int Magnitude = std::abs(Exponent);
    // Both forms' lengths; the shorter is written, fixed on a tie.
    const int SciSize = Count + (Count > 1 ? 1 : 0) + 2 + (Magnitude >= 100 ? 3 : 2);
    const int FixedSize = Exponent >= Count - 1 ? Exponent + 1
                          : Exponent >= 0       ? Count + 1
                                                : Count + 1 - Exponent;
    if (FixedSize <= SciSize) {
        if (Exponent >= Count - 1) {
            // A whole number: in fixed form all its digits, as printf's %.0f writes them. Below 10^16 they
            // are the shortest digits and zeros (the doubles there are whole numbers at most 2 apart);
            // above, the value's own digits may differ from those.
            if (Exponent > 15) return fmt::format_to(Out, FMT_COMPILE("{:.0f}"), std::fabs(Value));
            Out = std::copy(D, DigitsEnd, Out);
            return std::fill_n(Out, Exponent - Count + 1, '0');
        }
        if (Exponent >= 0) {
            Out = std::copy(D, D + Exponent + 1, Out);
            *Out++ = '.';
            return std::copy(D + Exponent + 1, DigitsEnd, Out);
        }
        *Out++ = '0';
        *Out++ = '.';
        Out = std::fill_n(Out, -Exponent - 1, '0');
        return std::copy(D, DigitsEnd, Out);
    }
    *Out++ = *D;
    if (Count > 1) {
        *Out++ = '.';
        Out = std::copy(D + 1, DigitsEnd, Out);
    }
    *Out++ = 'e';
    *Out++ = Exponent < 0 ? '-' : '+';
    if (Magnitude >= 100) *Out++ = static_cast<char>('0' + Magnitude / 100);
    *Out++ = static_cast<char>('0' + Magnitude / 10 % 10);
    *Out++ = static_cast<char>('0' + Magnitude % 10);
    return Out;
}

// Digits counts the places after the point, so the text has one significant digit more.
// WriteFixedExact reads this layout by position, and WriteGeneral relies on its "e" and the signed
// exponent.
char* WriteScientific(char* Out, double Value, int Digits) {
    return fmt::format_to(Out, "{:.{}e}", Value, Digits);
}

char* WriteGeneralDigits(char* Out, double Value, int Digits) {
    return fmt::format_to(Out, "{:.{}g}", Value, Digits);
}

// Leaves Value untouched unless the conversion succeeds; the returned pointer shows how far the
// text was read.
std::from_chars_result ReadDouble(const char* First, const char* Last, double& Value) {
    double Result = 0;
    const fast_float::from_chars_result R = fast_float::from_chars(First, Last, Result);
    if (R.ec != std::errc()) return {R.ptr, R.ec};
    // Out of range as std::from_chars has it: a number that is not 0 rounded to 0, or beyond the largest.
    bool NonZero = false;
    // Looks at the mantissa only, since digits of the exponent say nothing about zero: "0e5" is a
    // true zero, "1e-400" a number too small to hold. The word "inf" would also count as out of
    // range below, so TryStrToFloat handles it before calling.
    for (const char* C = First; C < R.ptr && *C != 'e' && *C != 'E'; ++C)
        NonZero = NonZero || (*C >= '1' && *C <= '9');
    const bool Zero = Result == 0 && NonZero;
    if (Zero || std::isinf(Result)) return {R.ptr, std::errc::result_out_of_range};
    Value = Result;
    return {R.ptr, std::errc()};
}

double UserNumber(const std::string& Text) {
    const double Value = StrToFloat(NormalizeDecimal(NormalizeDecimal(Text, '.'), ','));
    if (!std::isfinite(Value)) throw EConvertError(Say("\"{}\" ist keine gültige Zahl", Text));
    return Value;
}

void UseLanguageSeparators() {
    const char Mark = i18n::DecimalMark();
    SetLocaleSeparators(Mark, Mark == '.' ? ',' : '.');
}

double TypedNumber(const std::string& Text) {
    // The other mark before exactly three digits, with one to three digits before it and no leading zero,
    // may be a thousands group: "1.200" where the mark is the comma, "1,200" where it is the point.
    const char Mark = LocaleDecimalSeparator();
    const char Other = Mark == ',' ? '.' : ',';
    const size_t First = Text.find_first_not_of(" \t");
    const size_t Last = Text.find_last_not_of(" \t");
    std::string_view T = First == std::string::npos ? std::string_view()
                                                    : std::string_view(Text).substr(First, Last - First + 1);
    std::string_view Digits = T;
    if (!Digits.empty() && (Digits.front() == '-' || Digits.front() == '+')) Digits.remove_prefix(1);
    const size_t At = Digits.find(Other);
    const auto AllDigits = [](std::string_view S) {
        return !S.empty() && S.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (At != std::string_view::npos && At >= 1 && At <= 3 && Digits.front() != '0' &&
        Digits.size() == At + 4 && AllDigits(Digits.substr(0, At)) && AllDigits(Digits.substr(At + 1))) {
        const std::string Sign(T.substr(0, T.size() - Digits.size()));
        const std::string Whole(Digits.substr(0, At)), Group(Digits.substr(At + 1));
        const std::string AsDecimal = Sign + Whole + Mark + Group, AsThousands = Sign + Whole + Group;
        throw EAmbiguousNumber(
            Mark == ',' ? Say("\"{0}\" ist mehrdeutig: {1} oder {2}? Das Dezimalzeichen ist hier das "
                              "Komma: \"{1}\" oder \"{2}\" eingeben",
                              T, AsDecimal, AsThousands)
                        : Say("\"{0}\" ist mehrdeutig: {1} oder {2}? Das Dezimalzeichen ist hier der "
                              "Punkt: \"{1}\" oder \"{2}\" eingeben",
                              T, AsDecimal, AsThousands));
    }
    return UserNumber(Text);
}
