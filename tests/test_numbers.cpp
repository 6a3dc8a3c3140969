// The shared text rules: tokens, the float and integer parsers, fixed-decimal formatting, UTF-8.
#include "errors.h"
#include "fixed_reference.h"
#include "language.h"
#include "numbers.h"
#include "testutil.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

using i18n::TLanguage;
using testutil::German;
using testutil::LocaleGuard;

namespace {

using Tokens = std::vector<std::string>;

TEST(SplitTokens, BlankSeparatedLines) {
    struct Case {
        const char* Line;
        Tokens Expected;
    } Cases[] = {
        {"  0.5   0.1  ", {"0.5", "0.1"}},
        {"", {}},
        {"     ", {}},
        {"0.5", {"0.5"}},
        {"1 0.5 0.1", {"1", "0.5", "0.1"}},
        {"a\tb c", {"a\tb", "c"}}, // a tab is no separator when only the blank is
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("line: '") + C.Line + "'");
        EXPECT_EQ(SplitTokens(C.Line, " "), C.Expected);
        std::string_view Two[2];
        int N = FirstTwoTokens(C.Line, ' ', Two);
        ASSERT_EQ(N, static_cast<int>(std::min<size_t>(2, C.Expected.size())));
        for (int I = 0; I < N; ++I) EXPECT_EQ(Two[I], C.Expected[static_cast<size_t>(I)]);
    }
}

TEST(SplitTokens, SeparatorString) {
    struct Case {
        const char* Line;
        Tokens Expected;
    } Cases[] = {
        {"NACA 0012 , 9", {"NACA 0012", "9"}},
        {"NACA0012,60", {"NACA0012,60"}},
        {" , 5", {"5"}},
        {"  a ,  b ", {"  a", " b "}},
        {"a , b , c", {"a", "b", "c"}},
        {" ,  , ", {}},
        {"", {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("line: '") + C.Line + "'");
        EXPECT_EQ(SplitTokensAt(C.Line, " , "), C.Expected);
    }
}

TEST(NormalizeDecimal, FollowsTheLocaleSeparator) {
    EXPECT_EQ(NormalizeDecimal("0.5 -1.25", '.'), "0.5 -1.25");
    LocaleGuard Guard(German);
    EXPECT_EQ(NormalizeDecimal("0.5 -1.25", '.'), "0,5 -1,25");
    EXPECT_EQ(NormalizeDecimal("0,5", ','), "0,5");
    EXPECT_EQ(ReplaceChar("a.B.b", 'b', 'x'), "a.B.x");
}

struct FloatCase {
    const char* Text;
    double Expected;
};

void ExpectFloats(const std::vector<FloatCase>& Cases) {
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("text: '") + C.Text + "'");
        double Value = StrToFloat(C.Text);
        if (std::isnan(C.Expected)) {
            EXPECT_TRUE(std::isnan(Value));
        } else {
            EXPECT_EQ(Value, C.Expected);
            EXPECT_EQ(std::signbit(Value), std::signbit(C.Expected));
        }
    }
}

void ExpectInvalidFloats(const std::vector<std::string>& Texts) {
    for (const auto& T : Texts) {
        SCOPED_TRACE("text: '" + T + "'");
        try {
            StrToFloat(T);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& E) {
            EXPECT_EQ(std::string(E.what()), "\"" + T + "\" ist keine gültige Zahl");
        }
    }
}

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(StrToFloat, EnglishAccepts) {
    ExpectFloats({
        {" -1.5E-3 ", -0.0015},
        {"+2", 2},
        {".5", 0.5},
        {"5.", 5},
        {"0.1", 0.1},
        {"-0", -0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"9007199254740993", 9007199254740992.0}, // halfway: to even
        {"0.30000000000000004", 0.30000000000000004},
        {"\t7\r", 7},
        {"inf", Inf},
        {"-INF", -Inf},
        {"+Inf", Inf},
        {"nAn", NaN},
        {"00012.500e+0001", 125},
    });
    // Every byte of code 32 or below counts as blank at the ends, NUL included.
    EXPECT_EQ(StrToFloat(std::string("\0"
                                     "1\0",
                                     3)),
              1.0);
}

TEST(StrToFloat, EnglishRejects) {
    ExpectInvalidFloats({"",
                         " ",
                         "1.2.3",
                         "1,5",
                         "12abc",
                         "e5",
                         "1e",
                         "1e+",
                         ".",
                         "-",
                         "+-1",
                         "0x10",
                         "1 2",
                         "1e400",
                         "-1e400",
                         "infinity",
                         "nan(1)",
                         "1d5",
                         "١",
                         "\x80"
                         "1",
                         std::string(256, '1'),
                         std::string("\x01"
                                     "1\x7f")});
    EXPECT_NO_THROW(StrToFloat(std::string(255, '1')));
}

TEST(StrToFloat, GermanSeparators) {
    LocaleGuard Guard(German);
    ExpectFloats({{"0,0125", 0.0125}, {"2,5", 2.5}, {"-0,00312", -0.00312}, {"1E3", 1000}, {",5", 0.5}});
    ExpectInvalidFloats({"1.000,5", "0.5", "1,2,3", "1.5"});
}

// A typed number: either mark is the decimal mark, but the other mark than the language's before three
// digits may be a thousands group, and is refused with both readings, in the language's words: "1.200"
// where the mark is the comma (German, French), "1,200" where it is the point (English).
TEST(TypedNumber, AThousandsGroupOrTheOtherMarkIsAskedAbout) {
    struct TCase {
        const char* Text;
        double German, English, French; // NaN: refused as ambiguous
    };
    const TCase Cases[] = {
        {"1.200", NAN, 1.2, NAN},
        {"-12.500", NAN, -12.5, NAN},
        {" 999.125 ", NAN, 999.125, NAN},
        {"+1.200", NAN, 1.2, NAN},
        {"1,200", 1.2, NAN, 1.2},
        {"-12,500", -12.5, NAN, -12.5},
        {" 999,125 ", 999.125, NAN, 999.125},
        {"0.125", 0.125, 0.125, 0.125},
        {"0,125", 0.125, 0.125, 0.125},
        {"-0,125", -0.125, -0.125, -0.125},
        {"1.2", 1.2, 1.2, 1.2},
        {"1,2", 1.2, 1.2, 1.2},
        {"1.2000", 1.2, 1.2, 1.2},
        {"1,2000", 1.2, 1.2, 1.2},
        {"1234.500", 1234.5, 1234.5, 1234.5},
        {"1234,500", 1234.5, 1234.5, 1234.5},
        {"1200", 1200, 1200, 1200},
        {"1.5e3", 1500, 1500, 1500},
        {"1,5e3", 1500, 1500, 1500},
    };
    const struct {
        TLanguage Language;
        double TCase::*Expected;
    } Languages[] = {
        {TLanguage::German, &TCase::German},
        {TLanguage::English, &TCase::English},
        {TLanguage::French, &TCase::French},
    };
    for (const auto& L : Languages) {
        i18n::SetLanguage(L.Language);
        LocaleGuard Guard(German);
        UseLanguageSeparators();
        EXPECT_EQ(LocaleDecimalSeparator(), L.Language == TLanguage::English ? '.' : ',');
        for (const auto& C : Cases) {
            SCOPED_TRACE(std::string(C.Text) + " in language " +
                         std::to_string(static_cast<int>(L.Language)));
            const double Want = C.*L.Expected;
            if (std::isnan(Want)) {
                EXPECT_THROW(TypedNumber(C.Text), EAmbiguousNumber);
            } else {
                EXPECT_EQ(TypedNumber(C.Text), Want); // exactly
            }
        }
    }
    // The message in the language's words, with both readings as typed in it.
    const struct {
        TLanguage Language;
        const char* Text;
        const char* Message;
    } Messages[] = {
        {TLanguage::German, "-1.200",
         "\"-1.200\" ist mehrdeutig: -1,200 oder -1200? Das Dezimalzeichen ist hier das Komma: \"-1,200\" "
         "oder "
         "\"-1200\" eingeben"},
        {TLanguage::English, "1,200",
         "\"1,200\" is ambiguous: 1.200 or 1200? The decimal mark here is the point: type \"1.200\" or "
         "\"1200\""},
        {TLanguage::English, " -12,500",
         "\"-12,500\" is ambiguous: -12.500 or -12500? The decimal mark here is the point: type \"-12.500\" "
         "or \"-12500\""},
        {TLanguage::French, "1.200",
         "\xC2\xAB 1.200 \xC2\xBB est ambigu : 1,200 ou 1200 ? Le s\xC3\xA9parateur d\xC3\xA9"
         "cimal est ici la "
         "virgule : saisir \xC2\xAB 1,200 \xC2\xBB ou \xC2\xAB 1200 \xC2\xBB"},
    };
    for (const auto& M : Messages) {
        SCOPED_TRACE(M.Text);
        i18n::SetLanguage(M.Language);
        LocaleGuard Guard(German);
        UseLanguageSeparators();
        try {
            TypedNumber(M.Text);
            ADD_FAILURE();
        } catch (const EAmbiguousNumber& E) {
            EXPECT_EQ(E.Message(), M.Message);
        }
    }
    i18n::SetLanguage(TLanguage::German);
    // Under separators set otherwise (the regional ones, here the point) the same rule by their mark.
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
    EXPECT_THROW(TypedNumber("1,200"), EAmbiguousNumber);
    EXPECT_EQ(TypedNumber("1.200"), 1.2);
}

TEST(StrToFloat, MessageShowsTheTextAsPassed) {
    try {
        StrToFloat(" x ");
        FAIL();
    } catch (const EProfileError& E) {
        EXPECT_STREQ(E.what(), "\" x \" ist keine gültige Zahl");
    }
}

TEST(StrToInt, Accepts) {
    struct Case {
        const char* Text;
        int32_t Expected;
    } Cases[] = {
        {"60", 60},
        {" 60", 60},
        {"\t60", 60},
        {"+60", 60},
        {"$3C", 60},
        {"0x3C", 60},
        {"X3c", 60},
        {"%111100", 60},
        {"&74", 60},
        {"0060", 60},
        {"-1", -1},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"-$10", -16},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("text: '") + C.Text + "'");
        EXPECT_EQ(StrToInt(C.Text), C.Expected);
    }
}

TEST(StrToInt, Rejects) {
    for (const std::string T : {"60 ", "", " ", "6O", "2147483648", "-2147483649", "$", "0x", "$100000000",
                                "+", "1.0", "%2", "&8", "99999999999999999999", "--1"}) {
        SCOPED_TRACE("text: '" + T + "'");
        try {
            StrToInt(T);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& E) {
            EXPECT_EQ(std::string(E.what()), "\"" + T + "\" ist keine gültige ganze Zahl");
        }
    }
}

TEST(FormatFixed, Table) {
    struct Case {
        double Value;
        int Decimals;
        const char* Expected;
    } Cases[] = {
        {0, 5, "0.00000"},
        {100, 5, "100.00000"},
        {0.000004, 5, "0.00000"},
        {0.000005, 5, "0.00001"},
        {0.015625, 5, "0.01563"}, // exact halfway: away from zero
        {-0.015625, 5, "-0.01563"},
        {-0.000001, 5, "0.00000"}, // rounds to zero: no sign
        {-0.0, 5, "0.00000"},
        {1.25, 5, "1.25000"},
        {0.126, 5, "0.12600"},
        {-1.25, 5, "-1.25000"},
        {0.0125, 8, "0.01250000"},
        {0.00126, 8, "0.00126000"},
        {1, 8, "1.00000000"},
        {0.999999996, 8, "1.00000000"},
        {9.999995, 5, "10.00000"},
        {123.456789, 5, "123.45679"},
        {1e17, 5, "100000000000000000.00000"},
        {123456789012345678.0, 5, "123456789012345680.00000"},
        {1e15 + 0.125, 5, "1000000000000000.12500"},
        // Exactly 64108055527.91967010498...: its 21st significant digit rounds it up to a tie at the
        // eighth decimal, and the tie goes away from zero.
        {64108055527.91967010498046875, 8, "64108055527.91967011"},
        {1e18, 5, "1E18"},
        {-1.5e20, 5, "-1.5E20"},
        {1.2345678901234567e25, 8, "1.23456789012346E25"},
        // Found by fuzzing: the 16th digit is a 5, and 15 digits round it up.
        {1.000000001150015e22, 5, "1.00000000115002E22"},
        {Inf, 5, "Inf"},
        {-Inf, 5, "-Inf"},
        {NaN, 5, "NaN"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("expected: ") + C.Expected);
        EXPECT_EQ(FormatFixed(C.Value, C.Decimals), C.Expected);
    }
}

TEST(FormatFixed, UsesTheLocaleSeparator) {
    LocaleGuard Guard(German);
    EXPECT_EQ(FormatFixed(1.25, 5), "1,25000");
    EXPECT_EQ(FormatFixed(0.0125, 8), "0,01250000");
    EXPECT_EQ(FormatFixed(1.5e18, 5), "1,5E18");
}

TEST(FormatFixed, ReadsBackThroughTheParser) {
    for (double V : {1e18, -1.5e20, 1.2345678901234567e25, 1e300, Inf, -Inf}) {
        const std::string Text = FormatFixed(V, 5);
        SCOPED_TRACE(Text);
        if (std::isinf(V))
            EXPECT_EQ(StrToFloat(Text), V);
        else
            EXPECT_NEAR(StrToFloat(Text) / V, 1.0, 1e-14);
    }
    EXPECT_TRUE(std::isnan(StrToFloat(FormatFixed(NaN, 5))));
}

// Against the exact decimal expansion (glibc prints it in full): every value that is not within a hair
// of a halfway point must round like the exact value does.
TEST(FormatFixed, AgreesWithTheExactExpansionAwayFromTies) {
    std::mt19937_64 Random(20261215);
    int Checked = 0;
    for (int I = 0; I < 200000; ++I) {
        const int Decimals = I % 2 ? 5 : 8;
        const double Scale = std::pow(10.0, static_cast<double>(static_cast<int>(Random() % 22) - 10));
        const double V = (std::uniform_real_distribution<double>(-1.0, 1.0)(Random)) * Scale;
        // Beyond this the first 21 significant digits leave too few digits to tell a near tie apart.
        if (std::fabs(V) * std::pow(10.0, Decimals) >= 1e12) continue;
        char Exact[512];
        std::snprintf(Exact, sizeof Exact, "%.60f", V);
        std::string_view E(Exact);
        size_t Point = E.find('.');
        std::string_view After = E.substr(Point + 1 + static_cast<size_t>(Decimals), 12);
        if (After == "500000000000" || After == "499999999999") continue; // near a tie: judged on 21 digits
        char Expected[512];
        std::snprintf(Expected, sizeof Expected, "%.*f", Decimals, V);
        std::string Want = Expected;
        if (Want.find_first_not_of("-0.") == std::string::npos && Want[0] == '-') Want.erase(0, 1);
        ASSERT_EQ(FormatFixed(V, Decimals), Want) << "value " << Exact;
        ++Checked;
    }
    EXPECT_GT(Checked, 100000);
}

// Near halfway points, where the rounding is judged on the first 21 significant digits: against those
// digits as glibc's printf finds them, rounded half away from zero at the wanted place. The values are
// those a file of 8 decimals gives in percent (times 100, written with 5 decimals: every tenth one lies
// next to a halfway point), and halfway points of every magnitude moved by a few units of the last place.
TEST(FormatFixed, NearHalfwayPointsAsTwentyOneDigitsRoundThem) {
    std::mt19937_64 Random(20270103);
    int Checked = 0;
    for (int I = 0; I < 300000; ++I) {
        double V;
        int Decimals;
        if (I % 2 == 0) {
            // x of 8 decimals ending in 5 in percent.
            const auto K = static_cast<int64_t>(Random() % 200000000) * 10 + 5 - 1000000000;
            V = static_cast<double>(K) / 1e8 * 100.0;
            Decimals = 5;
        } else {
            Decimals = static_cast<int>(Random() % 19);
            const double Half = (static_cast<double>(Random() % 100000000) + 0.5) /
                                std::pow(10.0, static_cast<double>(Random() % 16));
            V = Half / std::pow(10.0, Decimals);
            for (int Step = static_cast<int>(Random() % 9) - 4; Step != 0; Step += Step > 0 ? -1 : 1)
                V = std::nextafter(V, Step > 0 ? INFINITY : 0.0);
            if (Random() % 2) V = -V;
        }
        if (std::fabs(V) >= 1e18) continue;
        ASSERT_EQ(FormatFixed(V, Decimals), FixedFromTwentyOneDigits(V, Decimals))
            << std::hexfloat << V << " with " << Decimals << " decimals";
        ++Checked;
    }
    EXPECT_GT(Checked, 250000);
}

TEST(IntToStr, Table) {
    EXPECT_EQ(IntToStr(60), "60");
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(0), "0");
}

// Every class of the Unicode standard's table of well-formed UTF-8 byte sequences, at its edges, and the
// sequences just outside them: overlong forms, surrogates, values past U+10FFFF, cut-off sequences.
TEST(Utf8Length, WellFormedSequencesOnly) {
    const struct {
        std::string_view Bytes;
        size_t Length;
    } Cases[] = {
        {"A", 1},
        {"\x7F", 1},
        {"\xC2\x80", 2},
        {"\xDF\xBF", 2},
        {"\xE0\xA0\x80", 3},
        {"\xE1\x80\x80", 3},
        {"\xEC\xBF\xBF", 3},
        {"\xED\x80\x80", 3},
        {"\xED\x9F\xBF", 3},
        {"\xEE\x80\x80", 3},
        {"\xEF\xBF\xBF", 3},
        {"\xF0\x90\x80\x80", 4},
        {"\xF3\xBF\xBF\xBF", 4},
        {"\xF4\x80\x80\x80", 4},
        {"\xF4\x8F\xBF\xBF", 4},
        {"\x80", 0},             // a continuation byte alone
        {"\xC0\x80", 0},         // overlong two bytes
        {"\xC1\xBF", 0},         // overlong two bytes
        {"\xE0\x80\x80", 0},     // overlong three bytes
        {"\xE0\x9F\xBF", 0},     // overlong three bytes
        {"\xE0\x90\x92", 0},     // overlong three bytes (a rib-set file of these crashed the TOML reader)
        {"\xED\xA0\x80", 0},     // a surrogate
        {"\xED\xBF\xBF", 0},     // a surrogate
        {"\xF0\x80\x80\x80", 0}, // overlong four bytes
        {"\xF0\x8F\xBF\xBF", 0}, // overlong four bytes
        {"\xF4\x90\x80\x80", 0}, // past U+10FFFF
        {"\xF5\x80\x80\x80", 0}, // no lead byte
        {"\xF7\xBF\xBF\xBF", 0}, // no lead byte
        {"\xFF", 0},             // no lead byte
        {"\xE1\x80", 0},         // cut off
        {"\xF1\x80\x80", 0},     // cut off
        {"\xE1\x41\x80", 0},     // no continuation
        {"\xF1\x80\x80\xC0", 0}, // no continuation
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(Utf8Length(C.Bytes, 0), C.Length) << EscapeNonText(C.Bytes);
        EXPECT_EQ(IsUtf8(C.Bytes), C.Length != 0) << EscapeNonText(C.Bytes);
    }
}

} // namespace

// The number text is the standard library's, byte for byte and bit for bit, where the standard library has
// floating-point conversions (WebAssembly's has none, which is why the code does not use them): doubles of
// every magnitude, subnormals, powers of ten, halves and the largest and smallest.
#if defined(__cpp_lib_to_chars)
TEST(NumberText, SameAsTheStandardLibrary) {
    std::mt19937_64 Random(20261215);
    std::vector<double> Values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  0.5,
                                  100000.0,
                                  1e15,
                                  1e16,
                                  1e21,
                                  1e22,
                                  1e23,
                                  1e-4,
                                  1e-5,
                                  123456.0,
                                  1.5e-7,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  0.30000000000000004,
                                  9007199254740993.0,
                                  4.35,
                                  2.675};
    for (int I = 0; I < 150000; ++I) {
        double V;
        const uint64_t Bits = Random();
        std::memcpy(&V, &Bits, sizeof V);
        if (std::isfinite(V)) Values.push_back(V);
        Values.push_back(static_cast<double>(static_cast<int64_t>(Random() >> (Random() % 64))) /
                         std::pow(10.0, static_cast<double>(Random() % 12)));
    }
    for (const double V : Values) {
        char Want[400], Got[400];
        const auto Same = [&](char* WantEnd, char* GotEnd, const char* What) {
            ASSERT_EQ(std::string_view(Want, WantEnd - Want), std::string_view(Got, GotEnd - Got))
                << What << " of " << std::hexfloat << V;
        };
        Same(std::to_chars(Want, Want + sizeof Want, V).ptr, WriteShortest(Got, V), "shortest");
        for (const int Digits : {14, 20})
            Same(std::to_chars(Want, Want + sizeof Want, V, std::chars_format::scientific, Digits).ptr,
                 WriteScientific(Got, V, Digits), "scientific");
        const int Digits = 1 + static_cast<int>(Random() % 17);
        Same(std::to_chars(Want, Want + sizeof Want, V, std::chars_format::general, Digits).ptr,
             WriteGeneralDigits(Got, V, Digits), "general");
        // Read back from the shortest text and from 17 digits and from a longer, inexact one.
        for (const int Precision : {0, 17, 25}) {
            char* End = Precision == 0 ? std::to_chars(Want, Want + sizeof Want, V).ptr
                                       : std::to_chars(Want, Want + sizeof Want, V,
                                                       std::chars_format::scientific, Precision)
                                             .ptr;
            double A = -7, B = -7;
            const auto RA = std::from_chars(Want, End, A);
            const auto RB = ReadDouble(Want, End, B);
            ASSERT_EQ(RA.ptr, RB.ptr);
            ASSERT_EQ(RA.ec, RB.ec);
            ASSERT_EQ(std::bit_cast<uint64_t>(A), std::bit_cast<uint64_t>(B))
                << std::string_view(Want, End - Want);
        }
    }
    for (const char* Text :
         {"1e-310", "4.9e-324", "2e-324", "3e-324", "1e-400", "1e400", "1.8e308", "1.7976931348623159e308",
          "0e-999", "-0.0", "00012.50e1", "1e", "12.", ".5", "-", "123456789012345678901234567890e-30"}) {
        double A = -7, B = -7;
        const auto RA = std::from_chars(Text, Text + std::strlen(Text), A);
        const auto RB = ReadDouble(Text, Text + std::strlen(Text), B);
        EXPECT_EQ(RA.ptr, RB.ptr) << Text;
        EXPECT_EQ(RA.ec, RB.ec) << Text;
        EXPECT_EQ(std::bit_cast<uint64_t>(A), std::bit_cast<uint64_t>(B)) << Text;
    }
}
#endif
