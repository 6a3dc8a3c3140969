// The three coordinate formats: worked examples byte for byte under English and German separators,
// the state a failed read leaves, and the edge cases of each format.
#include "format.h"
#include "load.h"
#include "numbers.h"
#include "pointlines.h"
#include "profile_unit.h"
#include "testutil.h"

#include <bit>
#include <cstring>

using testutil::ReadBytes;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

// An expected point without z, since the formats hold two numbers per point; ExpectPoints demands
// that z is zero.
struct Pt {
    double x, y;
};

void ExpectPoints(const TProf& P, const std::vector<Pt>& Expected) {
    // ASSERT leaves this helper before the loop could index past the points read. It ends only the
    // helper; the calling test goes on.
    ASSERT_EQ(P.Count(), static_cast<int32_t>(Expected.size()));
    for (size_t I = 0; I < Expected.size(); ++I) {
        SCOPED_TRACE("point " + std::to_string(I));
        // To the bit: one ulp off is a different reader (x * 0.01 is not x / 100).
        EXPECT_EQ(testutil::Bits(P.Points[I].x), testutil::Bits(Expected[I].x))
            << P.Points[I].x << " != " << Expected[I].x;
        EXPECT_EQ(testutil::Bits(P.Points[I].y), testutil::Bits(Expected[I].y))
            << P.Points[I].y << " != " << Expected[I].y;
        // Compared by bits, so a negative zero in z would fail too.
        EXPECT_EQ(testutil::Bits(P.Points[I].z), 0u);
    }
}

// Runs each test once under English and once under German separators, in a folder of its own.
class Formats : public testing::TestWithParam<testutil::TSeparators> {
protected:
    void SetUp() override {
        Dir = testutil::MakeTempDir();
        Guard.emplace(GetParam());
    }
    void TearDown() override {
        Guard.reset();
        fs::remove_all(Dir);
    }
    // Returns the full path, so a test can write a file and load it in one expression.
    std::string File(const std::string& Name, const std::string& Bytes) {
        WriteBytes(Dir / Name, Bytes);
        return (Dir / Name).string();
    }
    std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

    // Runs Read and expects it to throw Message; the error's file line must be Line.
    template <class F> void ExpectError(F Read, const std::string& Message, int64_t Line = -1) {
        try {
            Read();
            ADD_FAILURE() << "no error, expected " << Message;
        } catch (const EProfileError& E) {
            EXPECT_EQ(E.Message(), Message);
            // FileLine counts from 0, with the first line of the file as 0; -1 means that the
            // error names no line.
            EXPECT_EQ(E.FileLine, Line);
        }
    }

    // The optional delays the guard until SetUp knows the parameter. P is one profile per test, so
    // tests that load several files call Clear in between.
    fs::path Dir;
    std::optional<testutil::LocaleGuard> Guard;
    TProf P;
};

INSTANTIATE_TEST_SUITE_P(Separators, Formats, testing::Values(testutil::English, testutil::German),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// --- Selig ---------------------------------------------------------------------------------------------

TEST_P(Formats, SeligWorkedExample) {
    // Blanks and a tab both separate the numbers, and leading blanks are skipped. The file's
    // decimal point must be understood under German separators as well.
    P.LoadSelig(File("sample.dat", "SAMPLE\r\n  1.000000  0.001260\r\n0.500000\t0.060000\r\n"));
    EXPECT_EQ(P.FileName, "sample.dat");
    EXPECT_EQ(P.Name, "SAMPLE");
    ExpectPoints(P, {{1.0, 0.00126}, {0.5, 0.06}});

    std::string Saved;
    P.SaveSelig(PathOf("sample.txt"), Saved);
    // The chosen ".txt" gives way to ".DAT", so the file has to be looked up under the name in
    // Saved.
    EXPECT_EQ(Saved, PathOf("sample.DAT"));
    // Written with eight decimals and a point, whatever the user's decimal separator is.
    EXPECT_EQ(ReadBytes(Saved), "SAMPLE\r\n1.00000000 0.00126000\r\n0.50000000 0.06000000\r\n");
}

TEST_P(Formats, SeligLinesThatGiveNoPointAddNone) {
    // Blank lines between the surfaces, a single word, trailing blank lines: none of them becomes a point.
    P.LoadSelig(File("gaps.dat", " name, with comma\tand tab\n0 0\n\n  \nend\n1\t0\n1 0.5 0.1\n\n\n"));
    EXPECT_EQ(P.Name, " name, with comma\tand tab");
    ExpectPoints(P, {{0, 0}, {1, 0}, {1, 0.5}});
}

TEST_P(Formats, SeligFailures) {
    ExpectError([&] { P.LoadSelig(PathOf("missing.dat")); },
                "die Datei \"" + PathOf("missing.dat") +
                    "\" lässt sich nicht öffnen (die Datei existiert nicht)");
    // The file name is set even though the file could not be opened, so a caller can still show
    // which file failed.
    EXPECT_EQ(P.FileName, "missing.dat");

    P.Clear();
    ExpectError([&] { P.LoadSelig(File("empty.dat", "")); }, "Zeilenindex (0) außerhalb der Liste");
    EXPECT_EQ(P.FileName, "empty.dat");
    EXPECT_EQ(P.Name, "");

    P.Clear();
    ExpectError([&] { P.LoadSelig(File("nameonly.dat", "NAME\r\n")); },
                "Zeilenindex (0) außerhalb der Liste");
    // The name survives the failure, since it is taken before the missing point line is noticed.
    EXPECT_EQ(P.Name, "NAME");
    EXPECT_EQ(P.Count(), 0);

    // The token is shown as it stood after the decimal mark was normalised.
    const std::string Bad = GetParam().Decimal == ',' ? "1,2,3" : "1.2.3";
    P.Clear();
    // The blank line gives no point but still counts for the error's line: the bad text is the
    // fourth line of the file after the name, index 3.
    ExpectError([&] { P.LoadSelig(File("bad.dat", "N\n0.1 0.2\n\n0.3 1.2.3\n0.4 0.5\n")); },
                "\"" + Bad + "\" ist keine gültige Zahl", 3);
    EXPECT_EQ(P.Name, "N");
    // The point of the bad line stays with what was read so far: x is 0.3 and y still 0. The line
    // after it is not read at all.
    ExpectPoints(P, {{0.1, 0.2}, {0.3, 0}});

    P.Clear();
    ExpectError([&] { P.LoadSelig(File("badx.dat", "N\nx 0.2\n")); }, "\"x\" ist keine gültige Zahl", 1);
    // x is read first, so when it fails the valid y is not taken over and the point stays (0, 0).
    ExpectPoints(P, {{0, 0}});
}

TEST_P(Formats, LargeFilesReadLikeSmallOnes) {
    // A file of several megabytes is read on more than one thread; the points, and on a bad line the
    // error, its line and the points read so far, must be those of reading line after line.
    const char Decimal = GetParam().Decimal;
    std::string Text = "LARGE\r\n";
    std::vector<Pt> Expected;
    const int Lines = 300000;
    for (int I = 0; I < Lines; ++I) {
        char Line[64];
        // One line in a thousand is blank, so line numbers and point numbers drift apart. A reader
        // that works in parts has to keep both counts right.
        if (I % 1000 == 7) {
            Text += "\r\n"; // adds no point
            continue;
        }
        // Now and then a number only the general parser reads.
        if (I % 1000 == 9)
            std::snprintf(Line, sizeof Line, "%de-6\t%d", I, -I);
        else
            std::snprintf(Line, sizeof Line, " %d.%08d  -0.%06d", I / Lines, I * 333 % 100000000,
                          I % 1000000);
        Text += Line;
        Text += "\r\n";
        // The expected values come from reading one line at a time. StrToFloat wants the user's
        // decimal separator, so the points are changed first, and the tab becomes the blank that
        // FirstTwoTokens splits at.
        std::string X = Line, Y;
        for (char& C : X)
            if (C == '.') C = Decimal;
        std::string_view Tokens[2];
        // Kept in a named string because the tokens are views, and their text must last until both
        // numbers are converted.
        const std::string Blanked = ReplaceChar(X, '\t', ' ');
        ASSERT_EQ(FirstTwoTokens(Blanked, ' ', Tokens), 2);
        Expected.push_back({StrToFloat(Tokens[0]), StrToFloat(Tokens[1])});
    }
    P.LoadSelig(File("large.dat", Text));
    ASSERT_EQ(P.Count(), static_cast<int32_t>(Expected.size()));
    for (size_t I = 0; I < Expected.size(); ++I) {
        // ASSERT stops at the first difference; with some 300000 points EXPECT could print a flood
        // of failures.
        ASSERT_EQ(P.Points[I].x, Expected[I].x) << "point " << I;
        ASSERT_EQ(P.Points[I].y, Expected[I].y) << "point " << I;
    }

    // A bad line early, and one late in the file.
    for (const int Bad : {10, Lines - 5}) {
        std::string Broken = Text;
        const std::string Line = "0.5 junk";
        size_t Pos = 0;
        // Bad counts the lines after the name from 0. The loop passes Bad + 1 line ends, the
        // name's and those of the lines before, so Pos is the start of line Bad, which has index
        // Bad + 1 in the file.
        for (int I = 0; I <= Bad; ++I) Pos = Broken.find("\r\n", Pos) + 2;
        // Replaces the text only up to its CR LF, so the number of lines does not change.
        Broken.replace(Pos, Broken.find("\r\n", Pos) - Pos, Line);
        SCOPED_TRACE("bad line " + std::to_string(Bad + 1));
        P.Clear();
        ExpectError([&] { P.LoadSelig(File("broken.dat", Broken)); }, "\"junk\" ist keine gültige Zahl",
                    Bad + 1);
        // Takes off the blank lines before Bad: one for each full thousand, and one more if this
        // thousand's blank line has been passed. For Bad = 10 that is 10 - 0 - 1 = 9 points; for
        // 299995 it is 299995 - 299 - 1 = 299695.
        const int32_t Before =
            Bad - Bad / 1000 - (Bad % 1000 > 7 ? 1 : 0); // lines before it that add a point
        // One more than the points before it, because the bad line leaves its own half-read point
        // behind.
        ASSERT_EQ(P.Count(), Before + 1);
        EXPECT_EQ(P.Points.back().x, 0.5);
        EXPECT_EQ(P.Points.back().y, 0.0);
    }
}

// --- Konopka -------------------------------------------------------------------------------------------

TEST_P(Formats, KonopkaWorkedExample) {
    // Konopka files hold percent, so 100.00000 is read as 1.0. They have no name line: the name
    // comes from the file name.
    P.LoadKonopka(File("sample.dat", "100.00000,0.12600\r\n50.0, 6.0\r\n"));
    EXPECT_EQ(P.FileName, "sample.dat");
    EXPECT_EQ(P.Name, "sample");
    ExpectPoints(P, {{1.0, 0.00126}, {0.5, 0.06}});

    std::string Saved;
    P.SaveKonopka(PathOf("sample.dat"), Saved);
    // ".dat" already matches the wanted extension, so its lower case is kept.
    EXPECT_EQ(Saved, PathOf("sample.dat"));
    EXPECT_EQ(ReadBytes(Saved), "100.00000,0.12600\r\n50.00000,6.00000\r\n");
}

TEST_P(Formats, KonopkaSeparatorsAndNames) {
    // A leading comma and blanks around or in place of the comma are accepted, and a doubled comma
    // counts as one. A tab does not separate, so that line gives no point, and neither does the
    // single word.
    P.LoadKonopka(File("wing.rev.dat", ",50.0 , 6.0\n50.0   6.0\n50.0\t6.0\nTitle\n50,,6\n\n"));
    // The name ends at the first dot of the file name, not at the last: "wing.rev.dat" gives
    // "wing".
    EXPECT_EQ(P.Name, "wing");
    ExpectPoints(P, {{0.5, 0.06}, {0.5, 0.06}, {0.5, 0.06}});

    P.Clear();
    P.LoadKonopka(File("noext", "1,2\n"));
    // A file name without a dot gives an empty name, not the whole file name.
    EXPECT_EQ(P.Name, "");

    P.Clear();
    P.Points = {{0.5, -0.0125, 0}};
    std::string Saved;
    P.SaveKonopka(PathOf("neg"), Saved);
    EXPECT_EQ(Saved, PathOf("neg.DAT"));
    // -0.0125 is written in percent as -1.25000. The comma stands between the numbers, so the
    // decimal mark must be a point under German separators too.
    EXPECT_EQ(ReadBytes(Saved), "50.00000,-1.25000\r\n");
}

TEST_P(Formats, KonopkaFailures) {
    ExpectError([&] { P.LoadKonopka(File("empty.dat", "")); }, "Zeilenindex (0) außerhalb der Liste");
    // The name needs only the file name, so it is there even when the file is empty.
    EXPECT_EQ(P.Name, "empty");
    P.Clear();
    // A title of two words is read as a point line.
    ExpectError([&] { P.LoadKonopka(File("t.dat", "My Airfoil\n100,0\n")); }, "\"My\" ist keine gültige Zahl",
                0);
    ExpectPoints(P, {{0, 0}});
    P.Clear();
    ExpectError([&] { P.LoadKonopka(File("y.dat", "100,0\n50,zz\n")); }, "\"zz\" ist keine gültige Zahl", 1);
    // The x that was read is already divided by 100 when y fails: 50 gives 0.5.
    ExpectPoints(P, {{1, 0}, {0.5, 0}});
}

// --- Wiechers ------------------------------------------------------------------------------------------

TEST_P(Formats, WiechersWorkedExample) {
    // The number in the header is the index of the last point and not the number of points: two
    // points give 1.
    const std::string Bytes = "SAMPLE , 1\r\n100.00000    0.12600\r\n50.00000    6.00000\r\n";
    P.LoadWiechers(File("sample.koo", Bytes));
    EXPECT_EQ(P.FileName, "sample.koo");
    EXPECT_EQ(P.Name, "SAMPLE");
    ExpectPoints(P, {{1.0, 0.00126}, {0.5, 0.06}});

    std::string Saved;
    // The input is removed first, so the file read below can only be the one just saved.
    fs::remove(Dir / "sample.koo");
    P.SaveWiechers(PathOf("sample.koo"), Saved);
    EXPECT_EQ(Saved, PathOf("sample.koo"));
    EXPECT_EQ(ReadBytes(Saved), Bytes);
}

TEST_P(Formats, WiechersCountDecidesTheLinesRead) {
    // A header count of 0 asks for one line, so "3 4" is left unread. The name loses the blank
    // before the comma but keeps its leading one.
    P.LoadWiechers(File("short.koo", " W , 0\n   1   2\n3 4\n"));
    EXPECT_EQ(P.Name, " W");
    ExpectPoints(P, {{0.01, 0.02}});

    P.Clear();
    // A negative count still reads one line.
    P.LoadWiechers(File("minus.koo", "W , -1\n1 2\n3 4\n"));
    ExpectPoints(P, {{0.01, 0.02}});

    P.Clear();
    // A count of 2 reads three lines. The one with a tab gives no point but uses up its turn, so
    // two points result.
    P.LoadWiechers(File("tab.koo", "W , 2\n1 2\n1\t2\n3 4\n"));
    ExpectPoints(P, {{0.01, 0.02}, {0.03, 0.04}});
}

TEST_P(Formats, WiechersFailures) {
    ExpectError([&] { P.LoadWiechers(File("empty.koo", "")); }, "Zeilenindex (0) außerhalb der Liste");
    EXPECT_EQ(P.Name, "");

    // Line is 0 where the header's count is not a whole number and -1 where the lines run out.
    // Count is the number of points kept from before the failure: "W , 5" wants six lines, finds
    // two, keeps both points and fails at index 3. Without " , " in the header the whole line
    // becomes the name.
    struct Case {
        const char* File;
        const char* Bytes;
        std::string Message;
        int64_t Line;
        const char* Name;
        int32_t Count;
    } Cases[] = {
        {"none.koo", "W , -1\n", "Zeilenindex (1) außerhalb der Liste", -1, "W", 0},
        {"more.koo", "W , 5\n1 2\n3 4\n", "Zeilenindex (3) außerhalb der Liste", -1, "W", 2},
        {"trail.koo", "W , 9 \n1 2\n", "\"9 \" ist keine gültige ganze Zahl", 0, "W", 0},
        {"word.koo", "W , nine\n1 2\n", "\"nine\" ist keine gültige ganze Zahl", 0, "W", 0},
        {"nocount.koo", "NACA0012,60\n1 2\n", "Zeilenindex (1) außerhalb der Liste", -1, "NACA0012,60", 0},
        {"noname.koo", " , 5\n1 2\n", "Zeilenindex (2) außerhalb der Liste", -1, "",
         1}, // count after the last " , "
        {"blank.koo", "\n1 2\n", "Zeilenindex (0) außerhalb der Liste", -1, "", 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        // One profile serves all cases; clearing it makes sure that the name and count checked
        // below come from this case.
        P.Clear();
        ExpectError([&] { P.LoadWiechers(File(C.File, C.Bytes)); }, C.Message, C.Line);
        EXPECT_EQ(P.Name, C.Name);
        EXPECT_EQ(P.Count(), C.Count);
    }
}

// One point is the smallest case, with a header count of 0. Ten points give 9, which would not
// match a header that wrote the number of points itself.
TEST_P(Formats, WiechersHeaderCountMatchesThePoints) {
    for (int N : {1, 10}) {
        SCOPED_TRACE(N);
        TProf Out;
        Out.Name = "n";
        for (int I = 0; I < N; ++I) Out.Points.push_back({I * 0.1, I * 0.01, 0});
        std::string Saved;
        Out.SaveWiechers(PathOf("n"), Saved);
        EXPECT_EQ(Saved, PathOf("n.KOO"));
        // 6 is the length of "n , " plus CR LF; the digits of the count come on top.
        EXPECT_EQ(ReadBytes(Saved).substr(0, 6 + std::to_string(N - 1).size()),
                  "n , " + std::to_string(N - 1) + "\r\n");
        TProf In;
        In.LoadWiechers(Saved);
        EXPECT_EQ(In.Count(), N);
    }
}

TEST_P(Formats, WhatIsWrittenReadsBack) {
    // Names holding the Wiechers header's separator, an empty name, a one-point Konopka file: written
    // unchanged, and read back, through the load command, as they were.
    struct Case {
        // Header is how the saved file must begin; for Konopka, which writes no name, it is the
        // first point line.
        const char* Name;
        std::vector<Tkoordi> Points;
        TFormat Format;
        const char* Header;
    } Cases[] = {
        {"A , B", {{1, 0, 0}}, TFormat::Wiechers, "A , B , 0\r\n"},
        {"NACA 0012 , mod , 3", {{1, 0, 0}, {0, 0, 0}}, TFormat::Wiechers, "NACA 0012 , mod , 3 , 1\r\n"},
        {"", {{1, 0, 0}, {0, 0.5, 0}}, TFormat::Wiechers, " , 1\r\n"},
        {"one", {{1, 0.0126, 0}}, TFormat::Konopka, "100.00000,1.26000\r\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TProf Out;
        Out.Name = C.Name;
        // Set to something other than the saved name "back", so it can be seen that saving goes by
        // the path given.
        Out.FileName = "one.dat";
        Out.Points = C.Points;
        std::string Saved;
        SaveAs(Out, C.Format, PathOf("back"), {}, Saved);
        // rfind from position 0 finds only a match at the very start, so this asks whether the
        // file begins with Header.
        EXPECT_EQ(ReadBytes(Saved).rfind(C.Header, 0), 0u);
        TProf In;
        LoadProfileFile(In, Saved);
        // Only Wiechers stores the name in the file; a Konopka file read back is named after its
        // file instead.
        if (C.Format == TFormat::Wiechers) {
            EXPECT_EQ(In.Name, C.Name);
        }
        ASSERT_EQ(In.Count(), Out.Count());
        for (int I = 0; I < In.Count(); ++I) {
            // Both formats write percent with five decimals. Rounding is off by at most 0.000005
            // percent, which is 5e-8 as a fraction.
            EXPECT_NEAR(In.Points[I].x, Out.Points[I].x, 5e-8);
            EXPECT_NEAR(In.Points[I].y, Out.Points[I].y, 5e-8);
        }
    }
}

// --- Across formats ------------------------------------------------------------------------------------

TEST_P(Formats, NamesCarryAcrossFormats) {
    // The name taken from the Konopka file's name has to turn up in the formats that store one.
    P.LoadKonopka(File("sample.dat", "100,0\n50,6\n"));
    std::string Saved;
    P.SaveSelig(PathOf("out.dat"), Saved);
    EXPECT_EQ(ReadBytes(Saved).substr(0, 8), "sample\r\n");
    P.SaveWiechers(PathOf("out"), Saved);
    // 12 characters are "sample , 1" and its CR LF; the 8 above are the name and its CR LF.
    EXPECT_EQ(ReadBytes(Saved).substr(0, 12), "sample , 1\r\n");
    P.SaveKonopka(PathOf("k.dat"), Saved);
    EXPECT_EQ(ReadBytes(Saved), "100.00000,0.00000\r\n50.00000,6.00000\r\n");
}

// The extension decides first, in upper or lower case. A ".koo" is Wiechers whatever it holds, a
// ".dat" is Konopka if a comma stands after the first line and otherwise Selig, and other names
// give no layout. "wing.dat.bak" counts as ".bak", and ".dat" alone has no extension.
TEST_P(Formats, ReaderChoice) {
    struct Case {
        const char* Name;
        const char* Bytes;
        TLayout Layout;
        // Defaults to 0, so only the case with an expected note has to name a number.
        size_t Notes = 0;
    } Cases[] = {
        {"s.dat", "a,b\n0 0\n", TLayout::Selig}, // a comma in the first line only does not count
        {"k.dat", "1 0\n0,5 0\n", TLayout::Konopka},
        {"w.DAT", "x\nword,\n", TLayout::Konopka}, // a comma anywhere, even in a word
        {"W.Dat", "x\n1 2\n", TLayout::Selig},
        {"c.koo", "x , 0\n1,2\n", TLayout::Wiechers, 1}, // no point from "1,2", and a note says so
        {"wing.dat.bak", "x\n1,2\n", TLayout::None},
        {".dat", "x\n1,2\n", TLayout::None},
        {"noext", "x\n1,2\n", TLayout::None},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TProf Loaded;
        const TLoadResult R = LoadProfileFile(Loaded, File(C.Name, C.Bytes));
        EXPECT_EQ(R.Layout, C.Layout);
        EXPECT_EQ(R.Notes.size(), C.Notes);
    }
    // The load command adds the likely cause in brackets to the reader's own message.
    ExpectError(
        [&] { LoadProfileFile(P, File("c.KoO", "")); },
        "Zeilenindex (0) außerhalb der Liste (die Datei ist zu kurz für einen Namen und einen Punkt)");
    const std::string One = File("one.dat", "only line\n");
    // One line is a name without a point, so the missing line is index 1 here, counted from the
    // start of the file.
    ExpectError(
        [&] { LoadProfileFile(P, One); },
        "Zeilenindex (1) außerhalb der Liste (die Datei ist zu kurz für einen Namen und einen Punkt)");
    EXPECT_EQ(P.Count(), 0);
}

TEST_P(Formats, QuickAndGeneralLineReadingAgree) {
    // Lines of plain numbers take a quick way; every line must come out of it exactly as the general way
    // reads it: the same points to the bit, or the same error. Random lines from pieces near the quick
    // way's limits (19 digits, 2^53) and from characters it must leave to the general way.
    const pointlines::TLineRule Rules[] = {{true, '\t', 1.0}, {true, ',', 100.0}, {false, ' ', 100.0}};
    // Holds lone signs and points, exponents, a no-break space as its two UTF-8 bytes, and "inf",
    // which a number parser might accept.
    const char* Junk[] = {".", "-", "+", " ", ",", "\t", "e", "E5", "x", "\xc2\xa0", "0", "5", "inf"};
    const char* Digits = "0123456789";
    std::mt19937 Random(11);
    // One time in three the count is 0 to 20, else 1 to 9. No digits give text such as ".5", "5."
    // or a bare sign; 20 goes past the limit of 19.
    auto DigitCount = [&] { return Random() % 3 == 0 ? Random() % 21 : 1 + Random() % 9; };
    auto Number = [&] {
        std::string T;
        // One number in four gets a sign, and below three in four get a point.
        if (Random() % 4 == 0) T += Random() % 2 ? "-" : "+";
        for (size_t I = 0, N = DigitCount(); I < N; ++I) T += Digits[Random() % 10];
        if (Random() % 4 != 0) {
            T += '.';
            for (size_t I = 0, N = DigitCount(); I < N; ++I) T += Digits[Random() % 10];
        }
        return T;
    };
    // Without its point the first is 2^53, up to which a double holds all whole numbers exactly,
    // and the second is one above. Then come 19 and 20 digits, 19 digits after a point, and
    // negative zero in two spellings.
    const char* Limits[] = {"9007199254740.992",
                            "9007199254740.993",
                            "1234567890123456789",
                            "12345678901234567890",
                            "0.1234567890123456789",
                            "-0.0",
                            "-0"};
    int Quick = 0;
    for (int Round = 0; Round < 20000; ++Round) {
        std::string Line;
        for (int Piece = 0, N = 1 + static_cast<int>(Random() % 5); Piece < N; ++Piece) {
            switch (Random() % 4) {
            case 0:
                Line += Junk[Random() % std::size(Junk)];
                break;
            case 1:
                Line += Limits[Random() % std::size(Limits)];
                break;
            default:
                Line += Number();
                break;
            }
            // One time in three no separator follows, so pieces run together into text such as
            // "1.5-0".
            if (Random() % 3 != 0) Line += " \t,"[Random() % 3];
        }
        SCOPED_TRACE("line: " + testing::PrintToString(Line));
        for (const auto& Rule : Rules) {
            TProf ByQuick, ByGeneral;
            // "none" stands for no error, so an error on one side only shows up as a difference
            // between the two texts.
            std::string Scratch, QuickError = "none", GeneralError = "none";
            double X, Y;
            // Called only to count the lines the quick way accepts; the result adds 1 or 0, and X
            // and Y are not used. The comparison itself goes through ReadPointLine.
            Quick += pointlines::ReadPlainLine(Line, Rule, X, Y);
            try {
                // Takes the quick way where the rule and the separators allow it. Both calls are
                // given the same line number, 3.
                pointlines::ReadPointLine(ByQuick, Line, Rule, pointlines::PlainLinesAllowed(Rule), 3,
                                          Scratch);
            } catch (const EProfileError& E) {
                QuickError = E.Message();
            }
            try {
                pointlines::ReadPointLineGeneral(ByGeneral, Line, Rule, 3, Scratch);
            } catch (const EProfileError& E) {
                GeneralError = E.Message();
            }
            ASSERT_EQ(QuickError, GeneralError);
            // Compared after an error as well, so the half-read point of a bad line must be the
            // same both ways.
            ASSERT_EQ(ByQuick.Points.size(), ByGeneral.Points.size());
            for (size_t I = 0; I < ByQuick.Points.size(); ++I) {
                const Tkoordi& A = ByQuick.Points[I];
                const Tkoordi& B = ByGeneral.Points[I];
                // Comparing the bytes also tells 0.0 from -0.0, which == would treat as equal.
                ASSERT_EQ(std::memcmp(&A, &B, sizeof A), 0)
                    << A.x << " " << A.y << " / " << B.x << " " << B.y;
            }
        }
    }
    EXPECT_GT(Quick, 2000); // the quick way was taken often enough to mean something
}

// The load command must add nothing of its own to files that already fit their format: the same
// name, file name and points as the format's reader, and no note.
TEST_P(Formats, LoadProfileEqualsThePartsReaders) {
    struct Case {
        const char* Name;
        const char* Bytes;
        // A pointer to the reader for this file, so one loop can run all three formats.
        void (TProf::*Load)(const std::string&);
    } Cases[] = {
        {"s.dat", "S\n1 0\n0.5 0.1\n", &TProf::LoadSelig},
        {"k.dat", "100,0\n50,0.13\n", &TProf::LoadKonopka},
        {"w.koo", "W , 1\n100 0\n50 10\n", &TProf::LoadWiechers},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Path = File(C.Name, C.Bytes);
        TProf Direct, Loaded;
        (Direct.*C.Load)(Path);
        EXPECT_TRUE(LoadProfileFile(Loaded, Path).Notes.empty());
        EXPECT_EQ(Loaded.Name, Direct.Name);
        EXPECT_EQ(Loaded.FileName, Direct.FileName);
        // The counts must match before the comparison below, which uses the length of Direct for
        // both arrays.
        ASSERT_EQ(Loaded.Count(), Direct.Count());
        EXPECT_EQ(
            std::memcmp(Loaded.Points.data(), Direct.Points.data(), Direct.Points.size() * sizeof(Tkoordi)),
            0);
    }
}

// The layouts the classic choice would read wrong, each read right with a note; the points to the bit.
TEST_P(Formats, LoadMendsCommonLayouts) {
    struct Case {
        const char* Name;
        const char* Bytes;
        // ByExtension picks the reader by the file's extension, Auto by its content.
        TReadAs How;
        TLayout Layout;
        // In the Lednicer cases both surfaces run from the nose. The upper one is turned round and
        // the shared nose kept once, so 3 + 3 points become 5. Percent values are written as
        // 99.675 / 100 so that they go through the same division as the reader's and match to the
        // bit.
        std::vector<Pt> Points;
        const char* Note; // how the note begins
        // Counted from 0, while the note's text counts from 1: "ab Zeile 5" goes with 4. In the
        // short Wiechers file the header's 1 covers two points, and 3 to 4 are the lines left
        // over. -1 means that the note carries no line, even where its text mentions one.
        int64_t FirstLine, LastLine;
    } Cases[] = {
        {"led.dat",
         "NACA\n  3.  3.\n\n0 0\n0.5 0.06\n1 0\n\n0 0\n0.5 -0.04\n1 0\n",
         TReadAs::ByExtension,
         TLayout::Lednicer,
         {{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, 0}},
         "Lednicer: Zeile 2 nennt 3 + 3",
         1,
         1},
        {"pct.dat",
         "MH\n100.000 0.000\n 99.675 0.027\n0 0\n100 0\n",
         TReadAs::ByExtension,
         TLayout::Selig,
         {{100.0 / 100, 0.0 / 100}, {99.675 / 100, 0.027 / 100}, {0, 0}, {1, 0}},
         "Prozent:",
         -1,
         -1},
        {"ises.dat",
         "B737\n -2.0 3.0 -2.6 3.4\n1 0.0004\n0 0\n",
         TReadAs::ByExtension,
         TLayout::Selig,
         {{1, 0.0004}, {0, 0}},
         "ISES: Zeile 2",
         1,
         1},
        {"comma.dat",
         "N\n1,000000 0,001260\n0,5\t-0,03\n",
         TReadAs::ByExtension,
         TLayout::Selig,
         {{1, 0.00126}, {0.5, -0.03}},
         "Dezimalkomma: Zeile 2",
         -1,
         -1},
        {"short.koo",
         "W , 1\n100 0\n50 10\n0 0\n50 -5\n",
         TReadAs::ByExtension,
         TLayout::Wiechers,
         {{1, 0}, {0.5, 0.1}},
         "Wiechers: der Kopf in Zeile 1 nennt 2 Punkte, die Datei hat 2",
         3,
         4},
        {"noname.txt",
         "1 0\n0 0\n1 -0.1\n",
         TReadAs::Auto,
         TLayout::Selig,
         {{1, 0}, {0, 0}, {1, -0.1}},
         "ohne Namenszeile",
         -1,
         -1},
        {"trail.txt",
         "N\n1 0\n0 0\n\nfrom the web\nhttp://x\n",
         TReadAs::Auto,
         TLayout::Selig,
         {{1, 0}, {0, 0}},
         "Text nach den Daten: ab Zeile 5",
         4,
         5},
        {"two.txt",
         "N\n0 0\n0.5 0.06\n1 0\n0 0\n0.5 -0.04\n1 0\n",
         TReadAs::Auto,
         TLayout::Lednicer,
         {{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, 0}},
         "Lednicer ohne Punktzahlen",
         -1,
         -1},
        {"k.txt",
         "100,0\n50,0.13\n0,0\n",
         TReadAs::Auto,
         TLayout::Konopka,
         {{1, 0}, {0.5, 0.13 / 100}, {0, 0}},
         "Konopka: keine Namenszeile",
         -1,
         -1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        P.Clear();
        const TLoadResult R = LoadProfileFile(P, File(C.Name, C.Bytes), C.How);
        EXPECT_EQ(R.Layout, C.Layout);
        ExpectPoints(P, C.Points);
        // Checked with ASSERT because the lines below use the first note. Further notes are not
        // compared.
        ASSERT_FALSE(R.Notes.empty());
        // Only the beginning is compared; on a failure the full text is printed.
        EXPECT_EQ(R.Notes[0].Text.rfind(C.Note, 0), 0u) << R.Notes[0].Text;
        EXPECT_EQ(R.Notes[0].FirstLine, C.FirstLine);
        EXPECT_EQ(R.Notes[0].LastLine, C.LastLine);
    }
}

TEST_P(Formats, LoadErrorsSayWhere) {
    // Lednicer counts that the blocks do not match name the counts line.
    ExpectError([&] { LoadProfileFile(P, File("l.dat", "N\n3 3\n\n0 0\n1 0\n\n0 0\n0.5 0\n1 0\n")); },
                "Lednicer: Zeile 2 nennt 3 + 3 Punkte, die Datei hat 2 + 3", 1);
    P.Clear();
    // A header count of 3 asks for four points at indexes 1 to 4, but the file ends at index 2, so
    // 3 is the first one missing.
    ExpectError([&] { LoadProfileFile(P, File("w.koo", "W , 3\n100 0\n50 10\n")); },
                "Zeilenindex (3) außerhalb der Liste (der Kopf in Zeile 1 nennt mehr Punkte, als die Datei "
                "Zeilen hat)");
    P.Clear();
    ExpectError(
        [&] {
            // The mark stands before the second line, where it sticks to the first number. The
            // literal is split after it because a hex escape takes in all hex digits that follow,
            // and "\xBF1" would be read as one value.
            LoadProfileFile(P, File("bom.dat", "N\n\xEF\xBB\xBF"
                                               "1 0\n0 0\n"));
        },
        "\"\xEF\xBB\xBF"
        "1\" ist keine gültige Zahl (vor der Zahl steht eine Byte-Order-Markierung (BOM); "
        "bitte ohne BOM speichern)",
        1);
    P.Clear();
    // No single line is at fault here, so the error carries no line and quotes the file's first
    // line instead.
    ExpectError([&] { LoadProfileFile(P, File("t.txt", "just words\nand more\n"), TReadAs::Auto); },
                "kein Profil erkannt: keine Zeile mit zwei Zahlen nach Zeile 1 \"just words\"");
}

// The guesses that were silent: each file read right with a note that says so, or refused with a
// German error naming the line.
TEST_P(Formats, GuessesAreRightOrSaySo) {
    struct Case {
        const char* Name;
        // A string with its length, because the UTF-16 and all-zero cases hold zero bytes that
        // would end a char pointer's text early.
        std::string Bytes;
        TReadAs How;
        const char* Outcome; // how the first note begins, or "!" and how the error begins
        // Left empty for files that must be refused; the points are compared only when loading
        // succeeds.
        std::vector<Pt> Points;
        int64_t Line = -1; // the error's line, or the first note's first line
    } Cases[] = {
        // Velmora's own Konopka files, whatever their x range, and one of one point.
        {"e664ex.dat",
         "120.00000,-9.00000\r\n60.00000,3.00000\r\n0.00000,0.00000\r\n",
         TReadAs::Auto,
         "Konopka: keine Namenszeile",
         {{1.2, -0.09}, {0.6, 0.03}, {0, 0}}},
        {"one.dat", "50.00000,10.00000\r\n", TReadAs::Auto, "Konopka:", {{0.5, 0.1}}},
        {"fractions.txt",
         "1.0,0.0\n0.5,0.06\n0.0,0.0\n",
         TReadAs::Auto,
         "ohne Namenszeile",
         {{1, 0}, {0.5, 0.06}, {0, 0}}},
        // Files that hold no coordinates as text.
        {"own.pdf",
         "%PDF-1.4\n1 0 obj\n<< >>\n",
         TReadAs::Auto,
         "!kein Profil erkannt: die Datei ist ein PDF",
         {}},
        {"zeros.dat",
         std::string(5000, '\0'),
         TReadAs::Auto,
         "!kein Profil erkannt: die Datei enthält Binärdaten",
         {},
         0},
        {"bin.txt",
         "NAME\n1 0\n\x01\x02\x03 0\n",
         TReadAs::Auto,
         "!kein Profil erkannt: die Datei enthält Binärdaten (das Steuerzeichen 1 in Zeile 3)",
         {},
         2},
        {"utf16.txt",
         std::string("N\0\n\0"
                     "1\0 \0"
                     "0\0\n\0",
                     12),
         TReadAs::Auto,
         "!kein Profil erkannt: die Datei ist UTF-16",
         {}},
        // Line 2 of Lednicer-style whole numbers: counts where the file holds them, a point where it lies
        // among the others, else the counts' error.
        {"ones.dat",
         "N\n1. 1.\n1 0\n0 0\n",
         TReadAs::ByExtension,
         "Lednicer: Zeile 2 nennt 1 + 1",
         {{1, 0}, {0, 0}},
         1},
        {"te.dat",
         "N\n1. 0.\n0.5 0.06\n0 0\n0.5 -0.04\n",
         TReadAs::ByExtension,
         "",
         {{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}}},
        {"bogus.dat",
         "N\n61. 0.\n1 0\n0.5 0.06\n0 0\n",
         TReadAs::ByExtension,
         "!Lednicer: Zeile 2 nennt 61 + 0 Punkte, die Datei hat 3 Punktzeilen",
         {},
         1},
        {"huge.dat",
         "N\n100000000 100000000\n1 0\n0 0\n",
         TReadAs::ByExtension,
         "!Lednicer: Zeile 2 nennt 100000000 + 100000000 Punkte",
         {},
         1},
        // Four numbers on every line: no domain line.
        {"four.dat",
         "N\n1 0 7 7\n0.5 0.06 7 7\n0 0 7 7\n",
         TReadAs::ByExtension,
         "",
         {{1, 0}, {0.5, 0.06}, {0, 0}}},
        {"four.txt", "N\n1 0 7 7\n0.5 0.06 7 7\n0 0 7 7\n", TReadAs::Auto, "", {{1, 0}, {0.5, 0.06}, {0, 0}}},
        // Both surfaces from the nose under "Profil laden": read as Selig, and said.
        {"nose.dat",
         "N\n0 0\n0.5 0.06\n1 0\n0 0\n0.5 -0.04\n1 0\n",
         TReadAs::ByExtension,
         "Selig: die Punkte laufen zweimal",
         {{0, 0}, {0.5, 0.06}, {1, 0}, {0, 0}, {0.5, -0.04}, {1, 0}}},
        // A Selig file read as Wiechers.
        {"s.dat",
         "NACA 0012\n1 0\n0 0\n",
         TReadAs::Wiechers,
         "!Zeilenindex (1) außerhalb der Liste (Zeile 1 ist kein Wiechers-Kopf",
         {}},
        // A tab where a Konopka file has its comma.
        {"tab.dat",
         "100,0\n95\t12\n0,0\n",
         TReadAs::ByExtension,
         "Konopka: Zeile 2 \"95\t12\" trennt",
         {{1, 0}, {0.95, 0.12}, {0, 0}},
         1},
        {"tabs.dat",
         "100,0\n50,6\n25\t3\n0,0\n",
         TReadAs::ByExtension,
         "Konopka: Zeile 3 \"25\t3\" gibt keinen Punkt",
         {{1, 0}, {0.5, 0.06}, {0, 0}},
         2},
        // Decimal comma and decimal point on one line: neither reading is sure.
        {"mixed.dat",
         "N\n1,5 0.5\n0 0\n",
         TReadAs::ByExtension,
         "!Zeile 2 \"1,5 0.5\" mischt Dezimalkomma",
         {},
         1},
        {"mixed.txt", "N\n1,5 0.5\n0 0\n", TReadAs::Auto, "!Zeile 2 \"1,5 0.5\" mischt Dezimalkomma", {}, 1},
        // Lines of a .koo that give no point.
        {"tab.koo",
         "W , 2\n100 0\n50\t10\n0 0\n",
         TReadAs::ByExtension,
         "Wiechers: Zeile 3 \"50\t10\" gibt keinen Punkt (ein Tabulator",
         {{1, 0}, {0, 0}},
         2},
        {"one.koo",
         "W , 2\n100 0\n50\n0 0\n",
         TReadAs::ByExtension,
         "Wiechers: Zeile 3 \"50\" gibt keinen Punkt (nur eine Zahl)",
         {{1, 0}, {0, 0}},
         2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        P.Clear();
        // An empty text means that the file must load without any note, one starting with "!" that
        // it must be refused.
        const std::string Outcome = C.Outcome;
        try {
            const TLoadResult R = LoadProfileFile(P, File(C.Name, C.Bytes), C.How);
            // Loading succeeded, so a case marked "!" fails here.
            ASSERT_NE(Outcome.rfind('!', 0), 0u) << "no error";
            ExpectPoints(P, C.Points);
            if (Outcome.empty()) {
                // The note is printed only if the check fails, and then there is one, so the index
                // is valid.
                EXPECT_TRUE(R.Notes.empty()) << R.Notes[0].Text;
            } else {
                ASSERT_FALSE(R.Notes.empty());
                EXPECT_EQ(R.Notes[0].Text.rfind(Outcome, 0), 0u) << R.Notes[0].Text;
                EXPECT_EQ(R.Notes[0].FirstLine, C.Line);
            }
        } catch (const EProfileError& E) {
            // An error in a case without the "!" is unexpected; its message is shown.
            ASSERT_EQ(Outcome.rfind('!', 0), 0u) << E.Message();
            // substr(1) drops the "!" so that only the message's own beginning is compared.
            EXPECT_EQ(E.Message().rfind(Outcome.substr(1), 0), 0u) << E.Message();
            EXPECT_EQ(E.FileLine, C.Line);
        }
    }
}

// Every file Velmora writes in a coordinate format reads back by its content as the format's own reader
// reads it, to the bit: names that look like points, like a Wiechers header, or are empty included.
TEST_P(Formats, OwnFilesReadBackByContent) {
    // "1 2" and "1,5 0,5" look like points, "a , 5" like a Wiechers header, "61. 61." like
    // Lednicer counts, and "%PDF-" is how a PDF begins.
    const std::string Names[] = {"NACA 2412", "",    "   ",     "1 2",  "a , 5",
                                 "1,5 0,5",   "x,y", "61. 61.", "%PDF-"};
    for (const std::string& Name : Names) {
        TProf Out;
        Out.Name = Name;
        Out.Points = {{1, 0.00126, 0}, {0.5, 0.06, 0}, {0, 0, 0}, {0.004, -0.001, 0}, {1, -0.00126, 0}};
        for (const TFormat Format : {TFormat::Selig, TFormat::Konopka, TFormat::Wiechers}) {
            SCOPED_TRACE(Name + " as " + std::string(FormatInfo(Format).Name));
            std::string Saved;
            // Selig and Konopka both save as "own.DAT", so the later one replaces the earlier. The
            // file has to be read back before the next format is written.
            SaveAs(Out, Format, PathOf("own"), {}, Saved);
            TProf ByFormat, ByContent;
            // The reader is named outright here, so nothing is guessed; its result is the measure
            // for the reading by content below.
            LoadProfileFile(ByFormat, Saved,
                            Format == TFormat::Selig     ? TReadAs::Selig
                            : Format == TFormat::Konopka ? TReadAs::Konopka
                                                         : TReadAs::Wiechers);
            LoadProfileFile(ByContent, Saved, TReadAs::Auto);
            // Compared with ByFormat and not with Out: Konopka files do not store the name, and
            // the written decimals may round a number.
            EXPECT_EQ(ByContent.Name, ByFormat.Name);
            // Equal counts come first, since the byte comparison below takes its length from
            // ByFormat alone.
            ASSERT_EQ(ByContent.Count(), ByFormat.Count());
            EXPECT_EQ(std::memcmp(ByContent.Points.data(), ByFormat.Points.data(),
                                  ByFormat.Points.size() * sizeof(Tkoordi)),
                      0);
        }
    }
}

// Count follows the points directly, without a counter that would have to be kept in step. Clear
// empties the points and both names, and calling it again on an empty profile changes nothing.
TEST(Profile, CountAndClear) {
    TProf P;
    EXPECT_EQ(P.Count(), 0);
    P.Name = "n";
    P.FileName = "f";
    P.Points.resize(3);
    EXPECT_EQ(P.Count(), 3);
    P.Clear();
    EXPECT_EQ(P.Count(), 0);
    EXPECT_EQ(P.Name, "");
    EXPECT_EQ(P.FileName, "");
    P.Clear();
    EXPECT_EQ(P.Count(), 0);
}

} // namespace
