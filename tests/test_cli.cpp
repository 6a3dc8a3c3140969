// velmora-convert run as a user runs it: a separate process on real files, its output, its messages and
// its exit status.
#include "format.h"
#include "naca_sections.h"
#include "profile_unit.h"
#include "testutil.h"

#include <gtest/gtest-spi.h>

#include <locale.h>
#include <sys/wait.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

using testutil::ReadBytes;
using testutil::TempDirTest;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

// What one run of the converter leaves behind for a test to check. Status is the exit status, and
// it stays at -1 when the shell that started the program did not exit normally, so a crash of the
// shell cannot pass for one of the converter's own statuses. A converter killed by a signal
// usually shows up as the shell's 128 plus the signal's number instead. Out and Err hold the raw
// bytes of the two streams, line ends included, because many tests compare them byte for byte.
struct TRun {
    int Status = -1;
    std::string Out, Err;
};

// Wraps S in single quotes, inside which a POSIX shell takes every byte as it is, line breaks and
// tabs too. A single quote cannot stand inside such a string, so it closes the string, adds an
// escaped quote and opens the string again: it's becomes 'it'\''s'. Run depends on this to hand
// file names to the converter unchanged.
std::string Quote(const std::string& S) {
    std::string Q = "'";
    for (char C : S) Q += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Q + "'";
}

// Starts the converter with the test's own temporary folder as its working directory. The relative
// names a test passes in therefore come back unchanged in the output and the messages, and can be
// compared with fixed texts.
class Cli : public TempDirTest {
protected:
    // Builds one shell line and runs it with std::system. Args are quoted one by one and reach the
    // program as they are, while Env is put in front of the program's name unquoted, so that the
    // shell reads it as assignments. For the same reason Env can hold whole shell commands that
    // end in a semicolon, as the test with the file size limit uses it.
    TRun Run(const std::vector<std::string>& Args, const std::string& Env = "") {
        // Comes before the run so that a locale named in Env but missing on the machine is
        // reported as a failure. Without it the converter would fall back to another locale and
        // the test would check the wrong language.
        testutil::ExpectLocaleInForce(Env);
        // The && keeps the converter from starting in some other folder if the change of directory
        // fails.
        std::string Command = "cd " + Quote(Dir.string()) + " && " + Env + " " + Quote(VELMORA_CONVERT);
        for (const auto& A : Args) Command += " " + Quote(A);
        // Both streams go to files of their own, so text on one cannot hide in the other, and the
        // program finds an empty standard input and cannot wait for a terminal.
        Command +=
            " > " + Quote((Dir / ".out").string()) + " 2> " + Quote((Dir / ".err").string()) + " < /dev/null";
        TRun R;
        // std::system gives back a wait status and not the exit status. An exit with 2 arrives as
        // a packed number that WEXITSTATUS turns into 2, and a failed start (-1) does not count as
        // a normal exit, so it stays -1.
        const int Raw = std::system(Command.c_str());
        R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
        R.Out = ReadBytes(Dir / ".out");
        R.Err = ReadBytes(Dir / ".err");
        // Removed once they are read, so that the folder holds just what the test and the
        // converter put there and the next run starts without old captures.
        fs::remove(Dir / ".out");
        fs::remove(Dir / ".err");
        return R;
    }
    // Writes an input file below the test's folder and makes the folders in its name first, so
    // "in/wing.koo" needs no preparation. The full path returned is for code that loads the file
    // inside the test process. Command lines use the relative name, because Run changes into the
    // folder.
    std::string Make(const std::string& Name, const std::string& Bytes) {
        fs::create_directories((Dir / Name).parent_path());
        WriteBytes(Dir / Name, Bytes);
        return (Dir / Name).string();
    }
};

// A small input that mixes separators on purpose: leading blanks and double spaces in one line, a
// tab in the other, and CR LF line ends. Two points are enough for the formats that just list or
// join points.
const std::string Selig = "SAMPLE\r\n  1.000000  0.001260\r\n0.500000\t0.060000\r\n";

// Converts the same file twice, once by running the program and once in this process with the save
// methods of TProf, and compares the bytes of both. A change in a writer moves both sides
// together, so what is checked is that the command line passes its options on correctly, not the
// format itself.
TEST_F(Cli, EachFormatWritesWhatTheWindowWrites) {
    const std::string Input = Make("sample.dat", Selig);
    TProf P;
    P.LoadSelig(Input);
    struct Case {
        const char* Format;
        std::vector<std::string> Extra;
        const char* Written;
    } Cases[] = {
        {"selig", {}, "out/sample.dat"}, // the extension is .dat already
        {"konopka", {}, "out/sample.dat"},
        {"wiechers", {}, "out/sample.KOO"},
        {"dxf", {}, "out/sample.DXF"},
        {"dxf", {"--lines", "--offset", "10", "-5", "2,5", "--scale", "200"}, "out/sample.DXF"},
    };
    fs::create_directory(Dir / "out");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Format);
        std::vector<std::string> Args = {"--to", C.Format, "-d", "out", "sample.dat"};
        // The extra options go in after the first two arguments, so the last case becomes --to dxf
        // --lines --offset 10 -5 2,5 --scale 200 -d out sample.dat. It shows that a negative
        // number after --offset is not taken for an option, and that "2,5" with a decimal comma
        // means 2.5.
        Args.insert(Args.begin() + 2, C.Extra.begin(), C.Extra.end());
        const TRun R = Run(Args);
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        // Standard output names the written file with the folder as it was given to -d, followed
        // by a line feed and nothing else.
        EXPECT_EQ(R.Out, std::string("out/") + fs::path(C.Written).filename().string() + "\n");
        std::string Expected, Saved;
        // The reference is saved without an extension. The save method reports the name it really
        // wrote in Saved, which is why the comparison reads Saved and not Reference.
        const std::string Reference = (Dir / "reference").string();
        if (std::string(C.Format) == "selig") P.SaveSelig(Reference, Saved);
        if (std::string(C.Format) == "konopka") P.SaveKonopka(Reference, Saved);
        if (std::string(C.Format) == "wiechers") P.SaveWiechers(Reference, Saved);
        // Without extra options the reference uses no offset, a scale of 1 and true as its second
        // argument. The case with --lines passes false there, with the offset 10, -5, 2.5 and the
        // scale 200 that its options ask for.
        if (std::string(C.Format) == "dxf")
            P.SaveDXF(Reference, C.Extra.empty(), C.Extra.empty() ? 0 : 10, C.Extra.empty() ? 0 : -5,
                      C.Extra.empty() ? 0 : 2.5, C.Extra.empty() ? 1 : 200, Saved);
        EXPECT_EQ(ReadBytes(Dir / C.Written), ReadBytes(Saved));
    }
}

// Every format's bytes of a section of 4001 points in 8 decimals, as the converter wrote them before its
// number writing and its writers were made faster: a digest (FNV-1a, 64 bits) and the size of each file.
// Every second x times 100 lies on a halfway point of the fifth decimal (Konopka, Wiechers); the spline's
// knots and control points are written in their shortest digits, its extent from the curve itself.
TEST_F(Cli, EveryFormatKeepsItsBytes) {
    // The points from whole numbers only, so that the file is the same on every machine: x = s^2 and
    // y = 0.3 s (1 - s^2) plus a trailing edge 0.002 thick, for s = j / N from 1 down to -1, each rounded to
    // 8 decimals; 4001 points, and 70001 for the spline's extent found on several threads.
    const auto Section = [](int64_t N) {
        std::string Text = "Pinned section\r\n";
        // The products need more than 64 bits. For N = 35000 the numerator of Y reaches about
        // 5e20, while an int64_t ends near 9.2e18, so plain 64-bit arithmetic would overflow and
        // spoil the larger section.
        const auto Squared = static_cast<__int128>(N) * N, Cubed = Squared * N;
        // Runs from the trailing edge over the upper side to the nose at J = 0 and back along the
        // lower side, 2 N + 1 points in all: 4001 for N = 2000 and 70001 for N = 35000.
        for (int64_t J = N; J >= -N; --J) {
            const int64_t A = J < 0 ? -J : J;
            // X counts units of the eighth decimal. Adding half the divisor before the division
            // rounds to the nearest unit where plain integer division would cut off. For N = 2000
            // and J = 1000 this gives 25000000, printed as 0.25000000.
            const auto X =
                static_cast<int64_t>((100000000 * static_cast<__int128>(A) * A + Squared / 2) / Squared);
            // Y is the distance from the chord line in the same units, its sign added when
            // printing. For N = 2000 and J = 1000 the quotient is 11250000, and 100000 more makes
            // 0.11350000. That 0.001 on each side gives the trailing edge its thickness. The nose
            // gets none of it, so both sides meet there in one point.
            const auto Y =
                static_cast<int64_t>((30000000 * static_cast<__int128>(A) * (Squared - A * A) + Cubed / 2) /
                                     Cubed) +
                (J != 0 ? 100000 : 0);
            char Line[64];
            // The sign is printed as text because Y holds a magnitude. The whole and the decimal
            // part are printed apart and the latter padded with zeros to eight digits, so no
            // floating-point formatting, which could differ between machines, has a part in the
            // input.
            std::snprintf(Line, sizeof Line, "%d.%08d %s%d.%08d\r\n", static_cast<int>(X / 100000000),
                          static_cast<int>(X % 100000000), J < 0 ? "-" : "", static_cast<int>(Y / 100000000),
                          static_cast<int>(Y % 100000000));
            Text += Line;
        }
        return Text;
    };
    Make("pin.dat", Section(2000));
    Make("pin70k.dat", Section(35000));
    // File has a default, so just the last case names the larger section. Size and Digest belong
    // to the exact bytes the converter sends to standard output.
    struct Case {
        std::vector<std::string> Args;
        size_t Size;
        uint64_t Digest;
        const char* File = "pin.dat";
    } Cases[] = {
        {{"--to", "selig"}, 94039, 0xb600bdfa5d079f88},
        {{"--to", "konopka"}, 74189, 0x82f2b6f7b53ce76a},
        {{"--to", "wiechers"}, 86215, 0xbc2367925d231f3a},
        {{"--to", "svg"}, 62616, 0xdbc214abd6d7ed91},
        {{"--to", "pdf"}, 75239, 0xa534da627d32058d},
        {{"--to", "pdf", "--page", "a3", "--scale", "900"}, 258120, 0x983019a9f9991733},
        {{"--to", "csv"}, 90022, 0xa93112b63d0696c4},
        {{"--to", "dxf", "--lines"}, 376043, 0x8a827a137a3e0bf8},
        {{"--to", "dxf", "--polyline"}, 258182, 0x0ad218415ae321e2},
        {{"--to", "dxf", "--lwpolyline"}, 119218, 0x3a437408c7e78dac},
        {{"--to", "dxf", "--spline"}, 331417, 0xfbc098160fa0b3d0},
        {{"--to", "dxf", "--spline", "--units", "in", "--scale", "7.5", "--offset", "3", "-2", "1"},
         369089,
         0x487d453cba5bfcf9},
        {{"--to", "dxf", "--spline"}, 5711187, 0x9c5f158a54ee01df, "pin70k.dat"},
    };
    for (const auto& C : Cases) {
        std::vector<std::string> Args = C.Args;
        SCOPED_TRACE(testing::PrintToString(Args));
        // With "-o -" the converted file itself goes to standard output, where Run catches it.
        // R.Out is then the file's content and not a list of written names.
        Args.insert(Args.end(), {"-o", "-", C.File});
        const TRun R = Run(Args);
        // Stops the test at once, since the digest of a failed run would say nothing useful.
        ASSERT_EQ(R.Status, 0) << R.Err;
        uint64_t Digest = 0xcbf29ce484222325;
        // Each byte is XORed in before the multiplication, which is the order of FNV-1a. The cast
        // matters because plain char may be signed: a byte such as 0xC3 would otherwise be
        // sign-extended and flip all the upper bits of the digest.
        for (const char Byte : R.Out) Digest = (Digest ^ static_cast<unsigned char>(Byte)) * 0x100000001b3;
        // The size is checked beside the digest because it tells more when something changed: an
        // equal size with another digest points to altered digits, another size to added or
        // missing text.
        EXPECT_EQ(R.Out.size(), C.Size);
        // A mismatch prints the new digest in hex, in the notation of the table above, so the two
        // can be compared directly.
        EXPECT_EQ(Digest, C.Digest) << std::hex << Digest;
    }
}

// Checks the drawing formats against SaveAs called in this process, with the options filled in by
// hand. Each case pairs a command line with the TDrawingOptions it has to turn into, so a parser
// that drops or swaps a value gives other bytes.
TEST_F(Cli, WorkshopFormatsWriteWhatSaveAsWrites) {
    const std::string Input = Make("sample.dat", Selig);
    TProf P;
    P.LoadSelig(Input);
    // The Options read in the order three offsets, scale, DXF entity, unit, page. {5, 6, 7, 180}
    // matches --offset 5 6 7 --scale 180, and fields left out keep the defaults of the struct,
    // which must be what the command line assumes too.
    struct Case {
        std::vector<std::string> Args;
        TFormat Format;
        TDrawingOptions Options;
        const char* Written;
    } Cases[] = {
        {{"--to", "dxf", "--lwpolyline"}, TFormat::Dxf, {0, 0, 0, 1, TDxfEntity::LwPolyline}, "sample.DXF"},
        {{"--to", "dxf", "--spline", "--units", "in", "--scale", "8"},
         TFormat::Dxf,
         {0, 0, 0, 8, TDxfEntity::Spline, TUnit::Inch},
         "sample.DXF"},
        {{"--to", "svg", "--scale", "180", "--offset", "5", "6", "7"},
         TFormat::Svg,
         {5, 6, 7, 180},
         "sample.SVG"},
        {{"--to", "pdf", "--scale", "300", "--page", "a3"},
         TFormat::Pdf,
         {0, 0, 0, 300, TDxfEntity::Polyline, TUnit::Millimetre, TPage::A3},
         "sample.PDF"},
        {{"--to", "csv", "--scale", "2,5"}, TFormat::Csv, {0, 0, 0, 2.5}, "sample.CSV"},
    };
    fs::create_directory(Dir / "out");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Written);
        std::vector<std::string> Args = C.Args;
        Args.insert(Args.end(), {"-d", "out", "sample.dat"});
        const TRun R = Run(Args);
        EXPECT_EQ(R.Status, 0) << R.Err;
        // The expected name shows the upper-case extension the drawing formats give to their
        // files, here in place of the input's .dat.
        EXPECT_EQ(R.Out, std::string("out/") + C.Written + "\n");
        std::string Saved;
        // Saved comes back with the name really written, as the reference is given without an
        // extension.
        SaveAs(P, C.Format, (Dir / "reference").string(), C.Options, Saved);
        EXPECT_EQ(ReadBytes(Dir / "out" / C.Written), ReadBytes(Saved));
    }
}

// Feeds in files as they are found in practice and checks three things for each: the exit status,
// the note that says how the file was understood, and the bytes that come out. A file read in an
// unusual way still counts as a success, so its notes go to standard error with status 0.
TEST_F(Cli, ReadsTheLayoutsPeopleHaveAndSaysSo) {
    // The second line announces 3 + 3 points, and both blocks run from the nose to the trailing
    // edge. The output has to turn the upper block round and write the shared nose once, so six
    // points become five lines.
    Make("led.dat", "NACA\n3. 3.\n\n0 0\n0.5 0.06\n1 0\n\n0 0\n0.5 -0.04\n1 0\n");
    // Starts directly with a point, so it has no name line, and ends with text that is no data.
    // Both must be noted and neither may stop the conversion.
    Make("plain.txt", "1 0\n0 0\n1 -0.1\n\nhttp://example.org/\n");
    fs::create_directory(Dir / "out");
    TRun R = Run({"--to", "selig", "-d", "out", "led.dat"});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Err, "led.dat: Hinweis: Lednicer: Zeile 2 nennt 3 + 3 Punkte; Ober- und Unterseite in "
                     "Selig-Reihenfolge gelesen (Hinterkante, Nase, Hinterkante)\n");
    // Upper side from the trailing edge to the nose, then the lower side back. The file keeps the
    // name led.dat, because an input that already ends in .dat needs no new extension.
    EXPECT_EQ(ReadBytes(Dir / "out/led.dat"), "NACA\r\n1.00000000 0.00000000\r\n0.50000000 0.06000000\r\n"
                                              "0.00000000 0.00000000\r\n0.50000000 -0.04000000\r\n"
                                              "1.00000000 0.00000000\r\n");

    // Any extension by content with --from auto; without it, the load command's rule refuses it.
    R = Run({"--to", "selig", "-d", "out", "plain.txt"});
    // Status 1 means that an input failed. Status 2 is kept for command lines that make no sense,
    // as with the unknown reader further down.
    EXPECT_EQ(R.Status, 1);
    R = Run({"--to", "selig", "--from", "auto", "-d", "out", "plain.txt"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    // The extension .txt is replaced by .DAT, in contrast to led.dat above, which kept its own.
    EXPECT_EQ(R.Out, "out/plain.DAT\n");
    EXPECT_EQ(R.Err,
              "plain.txt: Hinweis: ohne Namenszeile: Zeile 1 ist schon ein Punkt; der Name kommt aus dem "
              "Dateinamen\n"
              "plain.txt: Hinweis: Text nach den Daten: ab Zeile 5 \"http://example.org/\" nicht gelesen\n");
    EXPECT_EQ(ReadBytes(Dir / "out/plain.DAT"),
              "plain\r\n1.00000000 0.00000000\r\n0.00000000 0.00000000\r\n1.00000000 -0.10000000\r\n");

    // --from names the reader outright.
    R = Run({"--to", "selig", "--from", "lednicer", "-o", "out/x", "led.dat"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    // Naming the right reader must give the same bytes as recognising the layout by content.
    EXPECT_EQ(ReadBytes(Dir / "out/x.DAT"), ReadBytes(Dir / "out/led.dat"));
    R = Run({"--to", "selig", "--from", "selig", "-o", "out/y", "led.dat"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    // Forced to read the file as selig, the converter does not remark on the layout: the note
    // about Lednicer belongs to recognising it.
    EXPECT_EQ(R.Err, "");
    R = Run({"--to", "selig", "--from", "xfoil", "led.dat"});
    EXPECT_EQ(R.Status, 2);
    EXPECT_NE(R.Err.find("unbekannter Leser \"xfoil\""), std::string::npos);
}

// Mixes good and bad inputs in one call. Each failing file gets its own message and is skipped,
// the good ones are still written, and the status is 1 as soon as one has failed. Both streams
// keep the order in which the inputs were named.
TEST_F(Cli, OneFailingInputDoesNotStopTheOthers) {
    Make("good.dat", Selig);
    // The faulty word stands in the third line of the file, counting the name line, and that
    // number appears in the message as bad.dat:3.
    Make("bad.dat", "BAD\n0.1 0.2\n0.3 oops\n");
    Make("notes.txt", "hello\n");
    // A list of points in percent with commas between x and y and no name line, so its name has to
    // come from the file name.
    Make("k.dat", "100,0\n50,6\n");
    const TRun R = Run({"--to", "wiechers", "good.dat", "bad.dat", "missing.koo", "notes.txt", "k.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out, "good.KOO\nk.KOO\n");
    EXPECT_EQ(R.Err,
              "bad.dat:3: \"oops\" ist keine gültige Zahl\n"
              "missing.koo: die Datei \"missing.koo\" lässt sich nicht öffnen (die Datei existiert nicht)\n"
              "notes.txt: unbekanntes Dateiformat: erwartet wird .dat oder .koo (andere Dateien mit --from "
              "auto lesen)\n");
    // The name "k" comes from the file name, and the values are in percent again as the format
    // wants them: the input's 50,6 appears as 50.00000 and 6.00000.
    EXPECT_EQ(ReadBytes(Dir / "k.KOO"), "k , 1\r\n100.00000    0.00000\r\n50.00000    6.00000\r\n");
    // The first point of bad.dat was readable, yet no file with half a section may be left behind.
    EXPECT_FALSE(fs::exists(Dir / "bad.KOO"));
}

// Shows how the name of the output is found: from -o with the extension the format demands, or
// from the input's name and folder when no output is given.
TEST_F(Cli, OutputNamesAndForcedExtensions) {
    Make("in/wing.koo", "WING , 1\n100 0\n0 0\n");
    TRun R = Run({"--to", "selig", "-o", "result.txt", "in/wing.koo"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    // The extension asked for, .txt, is exchanged for the one of the format, and standard output
    // gives the name really used so that a script can follow it.
    EXPECT_EQ(R.Out, "result.DAT\n");
    // The input holds percent and the output unit chord, so 100 becomes 1.00000000. Of the header
    // "WING , 1" just the name is carried over.
    EXPECT_EQ(ReadBytes(Dir / "result.DAT"), "WING\r\n1.00000000 0.00000000\r\n0.00000000 0.00000000\r\n");

    R = Run({"--to", "dxf", "in/wing.koo"}); // beside its input
    EXPECT_EQ(R.Out, "in/wing.DXF\n");
    EXPECT_TRUE(fs::exists(Dir / "in/wing.DXF"));

    R = Run({"--to", "konopka", "-o", "k.dat", "in/wing.koo"});
    // A name that already ends in .dat is left in its own spelling and not changed to .DAT.
    EXPECT_EQ(R.Out, "k.dat\n");
}

// Without -o or -d the output of --to selig would be called wing.dat and stand beside its input,
// which is the input itself. The converter has to notice this before it writes and refuse with
// status 1.
TEST_F(Cli, NeverReplacesItsOwnInput) {
    // Written with bare line feeds and short numbers. A rewritten file would have CR LF and eight
    // decimals, so even a conversion that keeps all the points would be caught by the comparison
    // at the end.
    const std::string Original = "SAMPLE\n1 0\n0 0\n";
    Make("wing.dat", Original);
    const TRun R = Run({"--to", "selig", "wing.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err,
              "wing.dat: die Ausgabe würde die Eingabedatei ersetzen (Ausgabe mit -o oder -d wählen)\n");
    EXPECT_EQ(ReadBytes(Dir / "wing.dat"), Original);
}

// Two inputs from different folders lead to the same name in out. The first keeps it and the
// second is refused with a message naming both, so a result is not silently overwritten by a later
// one.
TEST_F(Cli, TwoInputsForOneOutputFile) {
    Make("a/wing.dat", Selig);
    Make("b/wing.dat", Selig);
    fs::create_directory(Dir / "out");
    const TRun R = Run({"--to", "dxf", "-d", "out", "a/wing.dat", "b/wing.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out, "out/wing.DXF\n");
    EXPECT_EQ(R.Err, "b/wing.dat: die Ausgabe \"out/wing.DXF\" wird schon für \"a/wing.dat\" geschrieben\n");
}

// Covers command lines that contradict themselves or lack something. They share one form: status
// 2, nothing on standard output, and on standard error the program's name, one message and a hint
// at the help. Whoever changes a message in the converter has to change it here as well, because
// the whole text is compared.
TEST_F(Cli, UsageErrors) {
    Make("a.dat", Selig);
    Make("b.dat", Selig);
    // Several cases name files that are not created here, such as set.toml. They pass just when
    // the options are checked before any input is opened, as otherwise a message about a missing
    // file would come first. The number cases probe both sides of a rule: 160 points fail for
    // being even, 10000001 is odd but too large, and "1.000,5" mixes two separators.
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    } Cases[] = {
        {{"a.dat"}, "\"--to\" fehlt"},
        {{"--to", "dwg", "a.dat"},
         "unbekanntes Format \"dwg\" (selig, konopka, wiechers, dxf, svg, pdf oder csv)"},
        {{"--to", "selig"}, "keine Eingabedatei"},
        {{"--to", "selig", "-o", "x", "a.dat", "b.dat"}, "\"-o\" geht nur mit genau einer Eingabedatei"},
        {{"--to", "selig", "-o", "x", "-d", ".", "a.dat"}, "\"-o\" und \"-d\" schließen einander aus"},
        {{"--to", "dxf", "--lines", "--polyline", "a.dat"},
         "\"--lines\" und \"--polyline\" schließen einander aus"},
        {{"--to", "selig", "--scale", "2", "a.dat"},
         "\"--offset\" und \"--scale\" gelten nur für \"--to dxf\", svg, pdf und csv"},
        {{"--to", "dxf", "--lwpolyline", "--spline", "a.dat"},
         "\"--lwpolyline\" und \"--spline\" schließen einander aus"},
        {{"--to", "svg", "--lines", "a.dat"}, "\"--lines\" gilt nur für \"--to dxf\""},
        {{"--to", "dxf", "--lines", "--units", "in", "a.dat"},
         "\"--units\" gilt nur für \"--to dxf\" mit \"--lwpolyline\" oder \"--spline\", svg, pdf und csv "
         "(die "
         "R12-Zeichnung von --lines und --polyline kennt keine Einheit)"},
        {{"--to", "svg", "--units", "cm", "a.dat"}, "unbekannte Einheit \"cm\" (mm oder in)"},
        {{"--to", "svg", "--page", "a4", "a.dat"}, "\"--page\" gilt nur für \"--to pdf\""},
        {{"--to", "pdf", "--page", "b5", "a.dat"}, "unbekanntes Papierformat \"b5\" (a4, a3 oder letter)"},
        {{"--to", "dxf", "--scale", "1.000,5", "a.dat"}, "ungültige Zahl \"1.000,5\" für --scale"},
        {{"--to", "dxf", "--offset", "1", "2"}, "\"--offset\" braucht drei Zahlen"},
        {{"--to", "dxf", "-d", "no-such-folder", "a.dat"}, "\"no-such-folder\" ist kein Ordner"},
        {{"--to", "dxf", "--frobnicate", "a.dat"}, "unbekannte Option \"--frobnicate\""},
        {{"--to"}, "\"--to\" braucht einen Wert"},
        {{"--to", "dxf", "--from", "auto", "--from", "selig", "a.dat"}, "\"--from\" ist doppelt angegeben"},
        // An edit asked twice: which value was meant?
        {{"--to", "selig", "--flip", "--flip", "a.dat"}, "\"--flip\" ist doppelt angegeben"},
        {{"--to", "selig", "--repanel", "50", "--repanel", "60", "a.dat"},
         "\"--repanel\" ist doppelt angegeben"},
        {{"--info", "--rotate", "2", "--pivot", "30", "--rotate", "3", "a.dat"},
         "\"--rotate\" ist doppelt angegeben"},
        {{"--to", "svg", "--max-pages", "9", "a.dat"}, "\"--max-pages\" gilt nur für \"--to pdf\""},
        {{"--to", "pdf", "--max-pages", "0", "a.dat"},
         "ungültige Seitenzahl \"0\" für --max-pages (eine ganze Zahl ab 1)"},
        {{"--to", "gcode", "a.dat"}, "\"--to gcode\" gilt nur mit \"--ribs\": der Kern eines Rippensatzes"},
        {{"--ribs", "set.toml", "--to", "gcode", "-o", "core", "-d", "."},
         "\"--to gcode\" schreibt den Kern in eine Datei: -o AUSGABE (ein Rippensatz aus Abschnitten: eine "
         "Datei je Abschnitt, mit -o AUSGABE-panelN.gcode oder -d ORDNER panelN.gcode; ohne --page, "
         "--max-pages und DXF-Elemente)"},
        {{"--ribs", "set.toml", "--plan", "--to", "selig", "-o", "plan"},
         "\"--plan\" schreibt den Bauplan in eine Datei: --to svg, dxf oder pdf und -o AUSGABE (ohne -d und "
         "DXF-Elemente)"},
        {{"--ribs", "set.toml", "--plan", "--to", "dxf", "-d", "."},
         "\"--plan\" schreibt den Bauplan in eine Datei: --to svg, dxf oder pdf und -o AUSGABE (ohne -d und "
         "DXF-Elemente)"},
        {{"--plan", "--to", "svg", "a.dat"},
         "\"--plan\" gilt nur mit \"--ribs\": der Bauplan eines Rippensatzes"},
        // NACA sections made to order.
        {{"--naca", "26012", "--to", "selig", "-o", "x"},
         "NACA 26012: die Mittellinie 260 gibt es nicht (210, 220, 230, 240, 250; mit S-Schlag 221, 231, "
         "241, 251)"},
        {{"--naca", "9912x", "--info"},
         "\"9912x\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {{"--naca", "2", "--info"},
         "\"2\" ist keine NACA-Bezeichnung: erwartet werden 4 oder 5 Ziffern (etwa 2412 oder 23012)"},
        {{"--naca", "23112", "--spacing", "xfoil", "--info"},
         "NACA 23112: XFOIL macht keine Mittellinie mit S-Schlag (nur 210 bis 250)"},
        {{"--naca"}, "\"--naca\" braucht einen Wert"},
        {{"--naca", "2412", "--naca", "0012", "--info"}, "\"--naca\" ist doppelt angegeben"},
        {{"--naca", "2412", "--points", "160", "--info"},
         "ungültige Punktzahl \"160\" für --points (eine ungerade ganze Zahl von 5 bis 9999999)"},
        {{"--naca", "2412", "--points", "10000001", "--info"},
         "ungültige Punktzahl \"10000001\" für --points (eine ungerade ganze Zahl von 5 bis 9999999)"},
        {{"--naca", "2412", "--points", "3", "--info"},
         "ungültige Punktzahl \"3\" für --points (eine ungerade ganze Zahl von 5 bis 9999999)"},
        {{"--naca", "2412", "--points", "1e3", "--info"},
         "ungültige Punktzahl \"1e3\" für --points (eine ungerade ganze Zahl von 5 bis 9999999)"},
        {{"--naca", "2412", "--points", "41", "--points", "41", "--info"},
         "\"--points\" ist doppelt angegeben"},
        {{"--naca", "2412", "--spacing", "linear", "--info"},
         "unbekannte Verteilung \"linear\" für --spacing (cosine oder xfoil)"},
        {{"--naca", "2412", "--te", "blunt", "--info"},
         "unbekannte Hinterkante \"blunt\" für --te (open oder closed)"},
        {{"--naca", "2412", "--spacing", "xfoil", "--points", "161", "--info"},
         "\"--spacing xfoil\" macht XFOILs Profil: 245 Punkte, die Hinterkante offen (ohne --points und "
         "--te)"},
        {{"--naca", "2412", "--spacing", "xfoil", "--te", "open", "--info"},
         "\"--spacing xfoil\" macht XFOILs Profil: 245 Punkte, die Hinterkante offen (ohne --points und "
         "--te)"},
        {{"--points", "161", "--to", "selig", "a.DAT"},
         "\"--points\", \"--spacing\" und \"--te\" gelten nur mit \"--naca\""},
        {{"--te", "open", "--info", "a.DAT"},
         "\"--points\", \"--spacing\" und \"--te\" gelten nur mit \"--naca\""},
        {{"--naca", "2412", "--to", "selig", "-o", "x", "a.DAT"},
         "mit \"--naca\" ist das NACA-Profil die Eingabe (ohne Eingabedateien, --ribs und --from)"},
        {{"--naca", "2412", "--from", "auto", "--info"},
         "mit \"--naca\" ist das NACA-Profil die Eingabe (ohne Eingabedateien, --ribs und --from)"},
        {{"--naca", "2412", "--to", "selig", "-d", "."},
         "\"--naca\" schreibt eine Datei: -o AUSGABE statt -d"},
        {{"--naca", "2412", "--to", "selig"}, "\"--naca\" braucht \"-o AUSGABE\" (oder --info)"},
        {{"--naca", "2412", "-o", "x"}, "\"--to\" fehlt"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        const TRun R = Run(C.Args);
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Out, "");
        // Comparing the complete text also shows that there is exactly one message, even where a
        // command line breaks more than one rule.
        EXPECT_EQ(R.Err,
                  std::string("velmora-convert: ") + C.Message + "\nHilfe mit: velmora-convert --help\n");
    }
}

// A typo in the chord costs no disk: the PDF template's page limit, and how to lift it.
TEST_F(Cli, PdfPageLimit) {
    // A closed section with a chord of 1, so --scale is directly the length of the drawing: 100000
    // stands for 100 m.
    Make("rib.dat", "RIB\n1 0\n0.5 0.06\n0 0\n0.5 -0.04\n1 0\n");
    const TRun Refused = Run({"--to", "pdf", "--scale", "100000", "rib.dat"});
    EXPECT_EQ(Refused.Status, 1);
    EXPECT_EQ(Refused.Out, "");
    // The number of pages is left out of the check. It depends on how the template divides the
    // sheets, while the limit of 500 and the way to lift it are fixed text.
    EXPECT_NE(Refused.Err.find("rib.dat: die PDF-Schablone hätte "), std::string::npos) << Refused.Err;
    EXPECT_NE(Refused.Err.find("mehr als die Grenze von 500 Seiten; mit --max-pages N mehr erlauben\n"),
              std::string::npos)
        << Refused.Err;
    // Has to stand before the runs below, because the last of them is meant to write rib.PDF.
    EXPECT_FALSE(fs::exists(Dir / "rib.PDF"));
    // The same option also tightens the limit: a 3000 mm chord does not fit on one page and fails
    // with --max-pages 1, while 100 pages are enough for it.
    const TRun Lifted = Run({"--to", "pdf", "--scale", "3000", "--max-pages", "1", "rib.dat"});
    EXPECT_EQ(Lifted.Status, 1);
    EXPECT_EQ(Run({"--to", "pdf", "--scale", "3000", "--max-pages", "100", "rib.dat"}).Status, 0);
}

// "-o -" when standard output is closed: the one output would be lost, so it is a failed save.
TEST_F(Cli, ClosedStandardOutputIsAFailedSave) {
    Make("rib.dat", Selig);
    // Built by hand because Run sends standard output to a file, and here it must be closed, which
    // is what >&- does. The message is caught in .err, relative to the folder the command has
    // changed into.
    const std::string Command = "cd " + Quote(Dir.string()) + " && " + Quote(VELMORA_CONVERT) +
                                " --to selig -o - rib.dat >&- 2> .err";
    const int Raw = std::system(Command.c_str());
    EXPECT_EQ(WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, 1);
    // The message starts with the program's name and not with the input's, since the fault lies in
    // how the program was started and not in rib.dat.
    EXPECT_EQ(ReadBytes(Dir / ".err"),
              "velmora-convert: die Standardausgabe ist geschlossen; mit -o - ließe sich nichts schreiben\n");
}

// A reader that goes away (a pipe into "head"): the failed write reported once, with its cause.
TEST_F(Cli, BrokenPipeIsReportedOnceWithItsCause) {
    // More than a pipe holds, so that the writer is still writing when the reader has gone.
    std::string Big = "big\n";
    // Each of the 20001 lines has at least 18 bytes, so the text comes to about 360 kB, while a
    // pipe on Linux holds 64 KiB by default. The curve starts and ends at x = 1, passes the nose
    // at x = 0 halfway, and stays within 0.06 of the chord line.
    for (int I = 0; I <= 20000; ++I) { // an ellipse from the trailing edge round the nose and back
        const double T = 2 * std::numbers::pi * I / 20000;
        Big += std::to_string(0.5 + 0.5 * std::cos(T)) + " " + std::to_string(0.06 * std::sin(T)) + "\n";
    }
    Make("big.dat", Big);
    std::string Many;
    // One block of readouts is short, so the same file is named 400 times to make the output of
    // --info long enough as well.
    for (int I = 0; I < 400; ++I) Many += " big.dat";
    const std::string Cause = "der Empfänger hat die Verbindung beendet";
    // The two cases differ in who is blamed: with "-o -" the file being saved, with --info the
    // program as a whole, since its readouts belong to many inputs.
    const struct {
        std::string Arguments, Message;
    } Cases[] = {
        {"--to selig -o - big.dat", "big.dat: Schreibfehler (Standardausgabe: " + Cause + ")\n"},
        {"--info" + Many, "velmora-convert: die Standardausgabe ließ sich nicht schreiben (" + Cause +
                              "); die Angaben sind unvollständig\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Arguments);
        // The exit status of a pipeline is that of its last command, here head. The braces
        // therefore let the shell write the converter's own status to .status before the group
        // ends. head takes one byte and leaves, so the converter's later writes go to a pipe
        // without a reader.
        const std::string Command = "cd " + Quote(Dir.string()) + " && { " + Quote(VELMORA_CONVERT) + " " +
                                    C.Arguments + " 2> .err; echo $? > .status; } | head -c 1 > /dev/null";
        ASSERT_EQ(std::system(Command.c_str()), 0);
        // Status 1 shows that the converter saw the failed write and reported it. Had it been
        // killed by SIGPIPE, the shell would have noted 141, which is 128 + 13, and .err would
        // have been empty.
        EXPECT_EQ(ReadBytes(Dir / ".status"), "1\n");
        EXPECT_EQ(ReadBytes(Dir / ".err"), C.Message);
    }
}

// A written name with a line break would split the list of written files: it is quoted as the shell does.
TEST_F(Cli, NamesWithControlCharactersAreQuoted) {
    Make("two\nlines.dat", Selig);
    Make("tab\tand 'quote'.dat", Selig);
    const TRun R = Run({"--to", "wiechers", "two\nlines.dat", "tab\tand 'quote'.dat"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    // The doubled backslashes in this literal stand for single ones in the output: the name
    // appears as $'two\nlines.KOO', with a backslash and an n instead of a line break. Each name
    // so takes one line and can be pasted back into a shell such as bash.
    EXPECT_EQ(R.Out, "$'two\\nlines.KOO'\n$'tab\\tand \\'quote\\'.KOO'\n");
    // Quoting concerns the list alone. On the disk the file carries the real line break.
    EXPECT_TRUE(fs::exists(Dir / "two\nlines.KOO"));
}

TEST_F(Cli, HelpAndVersion) {
    TRun R = Run({"--help"});
    EXPECT_EQ(R.Status, 0);
    // rfind with position 0 can match at the very start and nowhere else, so this tests a prefix
    // without searching the whole help. The other tests use the same form.
    EXPECT_EQ(R.Out.rfind("Aufruf: velmora-convert --to FORMAT", 0), 0u);
    R = Run({"--version"});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Out, "Velmora , Vers.1.01 , 24.11.2017 , Dastrel\n");
}

// The help in the language the environment asks for, as gettext chooses it; German under C and de_DE, byte
// for byte, and where a language is none of ours.
TEST_F(Cli, HelpInTheUsersLanguage) {
    // Runs --help under the given environment and keeps standard output. The variables a case
    // wants out of the way are set to nothing, so that values from the tester's own session do not
    // decide the language.
    const auto Help = [&](const std::string& Environment) {
        return testutil::RunConverter(Dir, {"--help"}, "> .out 2> .err < /dev/null", Environment).Out;
    };
    // The German help under C is the reference that the next cases have to equal byte for byte.
    const std::string German = Help("LANG=C LC_ALL= LANGUAGE=");
    EXPECT_EQ(German.rfind("Aufruf: velmora-convert --to FORMAT", 0), 0u);
    // The Italian case stands for a language without a translation, and the last one shows that
    // LC_ALL=C wins over an English LANG.
    for (const char* Same :
         {"LANG=de_DE.UTF-8 LC_ALL=", "LANG=it_IT.UTF-8 LC_ALL=", "LC_ALL=C LANG=en_US.UTF-8"})
        EXPECT_EQ(Help(Same), German) << Same;
    const std::string English = Help("LANG=en_US.UTF-8 LC_ALL= LANGUAGE=");
    EXPECT_EQ(English.rfind("Usage: velmora-convert --to FORMAT [--from READER]", 0), 0u);
    // LANGUAGE is a list in order of preference and goes before LANG, so French is chosen although
    // the locale is German. The next value in the list, English, is not needed.
    const std::string French = Help("LANG=de_DE.UTF-8 LC_ALL= LANGUAGE=fr:en");
    EXPECT_EQ(French.rfind("Usage : velmora-convert --to FORMAT [--from LECTEUR]", 0), 0u);
    // Words from different parts of the help. One of them in the English or the French text would
    // mean that a passage was left untranslated.
    for (const char* Word : {"Aufruf", "Eingabe", "Rippensatz", "Voreinstellung", "Rückgabewert"}) {
        EXPECT_EQ(English.find(Word), std::string::npos) << Word;
        EXPECT_EQ(French.find(Word), std::string::npos) << Word;
    }
}

namespace {

// The words of Text, ASCII letters lower-cased, any other byte of UTF-8 text kept as part of a word; an
// option's name ("--thickness") is no word of a language.
std::set<std::string> WordsOf(const std::string& Text) {
    std::set<std::string> Words;
    std::string Word;
    char Before = ' ';
    bool Option = false;
    // The blank added at the end closes a last word that reaches the end of the text. Without it
    // that word would be lost.
    for (const char C : Text + " ") {
        const auto B = static_cast<unsigned char>(C);
        // The byte goes through unsigned char first, because std::isalpha is undefined for
        // negative values. Bytes from 0x80 on count as letters, so "Füße" stays one word and is
        // not split at the ü.
        if (std::isalpha(B) || B >= 0x80) {
            // Decided at the first letter of a word from the byte before it. A word after a hyphen
            // is left out, which drops every part of "--te-thickness", but also the second half of
            // a compound: "V-Form" yields just "v".
            if (Word.empty()) Option = Before == '-';
            Word += static_cast<char>(std::tolower(B));
        } else if (!Word.empty()) {
            if (!Option) Words.insert(Word);
            Word.clear();
        }
        Before = C;
    }
    return Words;
}

// The texts of a drawing a user reads: an SVG's <text> elements, a PDF's strings shown with Tj (WinAnsi,
// read as Latin-1 into UTF-8).
std::string DrawingTexts(const std::string& Bytes) {
    // Looks for both kinds of text in any file, so the caller need not know the format. The pieces
    // are joined with line feeds, which keeps the last word of one label apart from the first word
    // of the next.
    std::string Texts;
    // Takes what lies between the end of the opening tag and the closing tag, so the attributes of
    // the element are not read as words. The search goes on from the closing tag.
    for (size_t At = 0; (At = Bytes.find("<text", At)) != std::string::npos;) {
        const size_t From = Bytes.find('>', At) + 1, To = Bytes.find("</text>", From);
        Texts += Bytes.substr(From, To - From) + "\n";
        At = To;
    }
    // The five characters skipped are the operator and the opening parenthesis of the string. The
    // string ends at the next closing parenthesis that has no backslash before it.
    for (size_t At = 0; (At = Bytes.find(" Td (", At)) != std::string::npos;) {
        for (At += 5; At < Bytes.size() && Bytes[At] != ')'; ++At) {
            // Steps over the backslash and takes the character after it as it is, so an escaped
            // parenthesis belongs to the text and does not end it.
            if (Bytes[At] == '\\') ++At;
            const auto B = static_cast<unsigned char>(Bytes[At]);
            if (B < 0x80) {
                Texts += static_cast<char>(B);
            } else {
                // Codes from 0x80 to 0xFF become two bytes of UTF-8: 0xFC, the ü, turns into 0xC3
                // 0xBC. PDF labels can then be compared with the same word lists as SVG labels.
                Texts += static_cast<char>(0xC0 | (B >> 6));
                Texts += static_cast<char>(0x80 | (B & 0x3F));
            }
        }
        Texts += "\n";
    }
    return Texts;
}

// The words that give a text away as German ("de") or English ("en"), from tests/data/language-words.txt.
std::set<std::string> LanguageWords(const std::string& Code) {
    // A file that cannot be opened gives an empty set and no error here. The caller therefore
    // checks the size of the lists, as an empty list would let every text pass.
    std::ifstream File(VELMORA_SOURCE_DIR "/tests/data/language-words.txt");
    std::set<std::string> Words;
    for (std::string Line; std::getline(File, Line);)
        if (Line.rfind(Code + " ", 0) == 0) {
            // Each matching line starts with the language's code and a blank. Everything after
            // them is a list of words separated by white space.
            std::istringstream Items(Line.substr(Code.size() + 1));
            for (std::string Word; Items >> Word;) Words.insert(Word);
        }
    return Words;
}

} // namespace

// The converter in each language a user may have: its messages, notes, readouts and the labels of its
// drawings in that language (German under C and de_DE, byte for byte alike), no word of another; the
// coordinate files the same bytes in every language.
TEST_F(Cli, SpeaksTheUsersLanguage) {
    // Prepares inputs that draw out as many kinds of text as possible: plain notes, read errors,
    // readouts, labels in drawings and errors in rib sets. The same commands are then run once per
    // language and the collected texts compared.
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "n.dat");
    Make("bad.dat", "BAD\n1.0 0.0\n0.5 0.05\n0.0 0.0\n0.5 x7\n1.0 0.0\n");
    // Coordinates in percent, which the converter accepts and remarks on. That gives the note
    // whose number is checked in each language at the end.
    Make("pct.dat", "PCT\n100 0\n50 6\n0 0\n50 -4\n100 0\n");
    Make("w.toml", "root = \"n.dat\"\nhalf_span = 300\nribs = 3\nroot_chord = 180\ntip_chord = 120\n"
                   "washout = 2\n[tabs]\nat = [20, 80]\nwidth = 6\nclearance = 4\n");
    Make("k.toml", "root = \"n.dat\"\nhalf_span = 300\nribs = 3\nroot_chord = 180\nbogus = 1\n");
    // A file of no text read by its name, a set file that is no TOML, a panel's tip with a note, a rib that
    // does not fit into a CSV point list.
    Make("bin.dat", std::string("BIN\n0\0.5 1\n", 11));
    // A decimal comma is not valid in TOML. The parser stops after the 1, and its complaint has to
    // reach the user translated and not in the library's own words.
    Make("t.toml", "root = \"n.dat\"\nhalf_span = 1,5\n");
    // The tip of the second panel has just five points and is spread over the set's 161, so the
    // note about it has to name the panel as well as the file.
    Make("p.toml",
         "root = \"n.dat\"\nroot_chord = 180\n[[panel]]\nspan = 200\nribs = 3\n[[panel]]\nspan = 200\n"
         "ribs = 3\ntip = \"pct.dat\"\n");
    Make("h.toml",
         "root = \"n.dat\"\nhalf_span = 300\nribs = 2\nroot_chord = 180\n[holes]\nfrom = 12\nto = 75\n"
         "web = 3\nmin_size = 4\n");
    // Some of these commands are meant to fail, so their statuses are not looked at: what counts
    // is what they say. k.toml and w.toml both ask for w1, but the first is refused for its
    // unknown key and leaves nothing behind.
    const std::vector<std::vector<std::string>> Commands = {
        {"--to", "selig", "-d", "out", "n.dat", "pct.dat"},
        {"--to", "svg", "--scale", "200", "-d", "out", "n.dat"},
        {"--to", "pdf", "--scale", "200", "-d", "out", "n.dat"},
        {"--info", "--scale", "200", "n.dat"},
        {"--to", "selig", "-d", "out", "nope.dat", "bad.dat"},
        {"--to", "selig", "--thickness", "0", "n.dat"},
        {"--ribs", "k.toml", "--to", "svg", "-o", "w1"},
        {"--ribs", "w.toml", "--to", "svg", "-o", "w1"},
        {"--ribs", "w.toml", "--to", "pdf", "-o", "w2"},
        {"--ribs", "w.toml", "--to", "selig", "-d", "ribs"},
        {"--ribs", "w.toml", "--plan", "--to", "svg", "-o", "w3"},
        {"--to", "selig", "-d", "out", "bin.dat"},
        {"--ribs", "t.toml", "--to", "svg", "-o", "w4"},
        {"--ribs", "p.toml", "--to", "svg", "-o", "w5"},
        {"--ribs", "h.toml", "--to", "csv", "-d", "out"},
    };
    // Everything one walk through the commands produced in one language. Shown is searched for
    // words, while Files is compared byte for byte.
    struct TSaid {
        std::string Shown;                        // every stream and drawing text
        std::map<std::string, std::string> Files; // every file written, by name
    };
    const auto Walk = [&](const std::string& Environment) {
        TSaid Said;
        // Emptied before each walk, so that a file from the language before cannot stand in for
        // one that this walk failed to write.
        for (const char* Folder : {"out", "ribs"}) {
            fs::remove_all(Dir / Folder);
            fs::create_directory(Dir / Folder);
        }
        for (const std::vector<std::string>& Args : Commands) {
            const testutil::TRun R =
                testutil::RunConverter(Dir, Args, "> .out 2> .err < /dev/null", Environment);
            Said.Shown += R.Out + R.Err;
        }
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Dir)) {
            const std::string Name = fs::relative(Entry.path(), Dir).string();
            const std::string Ext = Entry.path().extension().string();
            // In the folder itself just drawings are taken, which leaves out the inputs and the
            // captured streams. In the folders below every regular file counts.
            if (!Entry.is_regular_file() ||
                (Name.find('/') == std::string::npos && Ext != ".SVG" && Ext != ".PDF"))
                continue;
            Said.Files[Name] = ReadBytes(Entry.path());
            Said.Shown += DrawingTexts(Said.Files[Name]);
        }
        // The next walk must not find these. There is no w4 in the list, because t.toml is no
        // valid TOML and its drawing is not written.
        for (const char* Made : {"w1.SVG", "w2.PDF", "w3.SVG", "w5.SVG"}) fs::remove(Dir / Made);
        return Said;
    };
    // Each walk sets all three variables. LC_ALL goes before LANG, and LANGUAGE is emptied because
    // a value from the tester's session could choose another language.
    const TSaid C = Walk("LC_ALL=C LANG= LANGUAGE=");
    const TSaid German = Walk("LC_ALL= LANG=de_DE.UTF-8 LANGUAGE=");
    const TSaid English = Walk("LC_ALL= LANG=en_US.UTF-8 LANGUAGE=");
    const TSaid French = Walk("LC_ALL=fr_FR.UTF-8 LANGUAGE=");
    // German is compared with C as a whole, so what is checked on C below holds for both.
    EXPECT_EQ(German.Shown, C.Shown);
    EXPECT_EQ(German.Files, C.Files);
    // Without this a converter that wrote nothing would pass, since two empty maps are equal too.
    for (const std::string Made : {"w1.SVG", "w2.PDF", "w3.SVG", "out/n.SVG", "out/n.PDF", "ribs/rib03.DAT"})
        EXPECT_EQ(C.Files.count(Made), 1u) << Made;
    // What the walk shows, in German: every kind of text it is to check.
    for (const char* Text :
         {"Hinweis: Prozent", "lässt sich nicht öffnen", "ist keine gültige Zahl", "unbekannter Schlüssel",
          "Dicke 12,00 %", "Profiltiefe 200 mm", "Seite 1 von 1", "Helling: Füße", "Rippe 2", "Rippensatz w",
          "tatsächlicher Größe",
          "bin.dat:2: kein Profil erkannt: die Datei enthält Binärdaten (das Steuerzeichen 0",
          "t.toml:2: kein gültiges TOML (nach dem Wert steht noch \",\"",
          "p.toml: tip (Abschnitt 2) (pct.dat): auf 161 Punkte verteilt",
          "Rippe 1: Löcher und Hellingfüße passen nicht in eine CSV-Punktliste"})
        EXPECT_NE(C.Shown.find(Text), std::string::npos) << Text;
    // Each message once, in the words of its language: no part said twice, no English of a library.
    for (const auto& [Said, Twice] : {std::pair{&C, "Rippe 1: Rippe 1"}, std::pair{&English, "rib 1: rib 1"},
                                      std::pair{&French, "nervure 1 : nervure 1"}})
        EXPECT_EQ(Said->Shown.find(Twice), std::string::npos) << Said->Shown;
    // The place in the file and the file's name stay as they are, and the words around them change
    // with the language, down to the space before the colon and the quotation marks in French.
    for (const auto& [Said, Words] :
         {std::pair{&English, "p.toml: tip (panel 2) (pct.dat): "},
          std::pair{&English, "t.toml:2: not valid TOML (\",\" follows the value"},
          std::pair{&French, "p.toml: tip (panneau 2) (pct.dat)"},
          std::pair{&French, "t.toml:2: TOML invalide (« , » suit la valeur"}})
        EXPECT_NE(Said->Shown.find(Words), std::string::npos) << Words << ":\n" << Said->Shown;
    // Fragments that would come from the inside of the TOML parser. German is left out here
    // because its text has already been compared with that of C.
    for (const TSaid* Said : {&C, &English, &French})
        for (const char* Library : {"toml::", "parse_", "invalid line format", "expected newline"})
            EXPECT_EQ(Said->Shown.find(Library), std::string::npos) << Library << ":\n" << Said->Shown;
    // The coordinate files are the same bytes in every language (a rib's name included).
    for (const auto& [Name, Bytes] : C.Files) {
        // Drawings and CSV files are passed over. Drawings carry labels and differ between
        // languages by design, while the coordinate files have to be the same for everyone.
        if (!Name.ends_with(".DAT") && !Name.ends_with(".dat")) continue;
        // at throws if the file is missing in that language, which fails the test instead of
        // comparing with an empty text.
        EXPECT_EQ(English.Files.at(Name), Bytes) << Name;
        EXPECT_EQ(French.Files.at(Name), Bytes) << Name;
    }
    const std::set<std::string> GermanWords = LanguageWords("de"), EnglishWords = LanguageWords("en");
    // Guards the checks below against a word list that was not found or hardly read: with an empty
    // list the loops would run no check at all.
    ASSERT_GT(GermanWords.size(), 50u);
    ASSERT_GT(EnglishWords.size(), 50u);
    for (const auto& [Said, Name] : {std::pair{&English, "English"}, std::pair{&French, "French"}}) {
        const std::set<std::string> Words = WordsOf(Said->Shown);
        for (const std::string& Word : GermanWords)
            EXPECT_EQ(Words.count(Word), 0u) << Name << " shows the German word \"" << Word << "\":\n"
                                             << Said->Shown;
    }
    // English words are looked for in the French text alone. The German texts do not go through
    // this check.
    const std::set<std::string> FrenchSays = WordsOf(French.Shown);
    for (const std::string& Word : EnglishWords)
        EXPECT_EQ(FrenchSays.count(Word), 0u) << "French shows the English word \"" << Word << "\":\n"
                                              << French.Shown;
    // Numbers as the language's region writes them: a decimal point in English, a comma in French.
    EXPECT_NE(English.Shown.find("Thickness 12.00 %"), std::string::npos) << English.Shown;
    EXPECT_NE(French.Shown.find("Épaisseur 12,00 %"), std::string::npos) << French.Shown;
    EXPECT_NE(English.Shown.find("pct.dat: note: Percent"), std::string::npos) << English.Shown;
    // The percent note's largest x too, whatever the C library's locale would write.
    EXPECT_NE(C.Shown.find("reichen bis 100,000;"), std::string::npos) << C.Shown;
    // The value comes from the 100 in pct.dat, and the mark before the three decimals follows the
    // language of the message. In German and French it is a comma, whatever LC_NUMERIC of the C
    // library says.
    EXPECT_NE(English.Shown.find("reach 100.000;"), std::string::npos) << English.Shown;
    EXPECT_NE(French.Shown.find("jusqu'à 100,000 ;"), std::string::npos) << French.Shown;
    EXPECT_NE(French.Shown.find("Page 1 sur 1"), std::string::npos) << French.Shown;
}

namespace {

// The texts of a drawing as a user reads them, in their order, as UTF-8: an SVG's <text> elements, a DXF's
// TEXT entities (\U+XXXX as the character), a PDF's strings shown with Tj (WinAnsi, read as Latin-1).
std::vector<std::string> TextsOf(const std::string& Bytes) {
    // Unlike DrawingTexts this keeps each label as an entry of its own and in the order of the
    // file, so a test can compare complete lists and would notice a label that is missing, doubled
    // or moved.
    std::vector<std::string> Texts;
    // Appends one character as one to three bytes, which is enough for the four hex digits of a
    // DXF escape. The arrow U+2192 becomes 0xE2 0x86 0x92.
    const auto Utf8 = [](unsigned Code, std::string& Out) {
        if (Code < 0x80) {
            Out += static_cast<char>(Code);
        } else if (Code < 0x800) {
            Out += static_cast<char>(0xC0 | (Code >> 6));
            Out += static_cast<char>(0x80 | (Code & 0x3F));
        } else {
            Out += static_cast<char>(0xE0 | (Code >> 12));
            Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (Code & 0x3F));
        }
    };
    // The first bytes decide the format. Anything that is neither XML nor PDF is read as DXF.
    if (Bytes.starts_with("<?xml")) {
        for (size_t At = 0; (At = Bytes.find("<text", At)) != std::string::npos;) {
            const size_t From = Bytes.find('>', At) + 1, To = Bytes.find("</text>", From);
            Texts.push_back(Bytes.substr(From, To - From));
            At = To;
        }
    } else if (Bytes.starts_with("%PDF")) {
        for (size_t At = 0; (At = Bytes.find(" Td (", At)) != std::string::npos;) {
            std::string Text;
            for (At += 5; At < Bytes.size() && Bytes[At] != ')'; ++At) {
                if (Bytes[At] == '\\') ++At;
                Utf8(static_cast<unsigned char>(Bytes[At]), Text);
            }
            Texts.push_back(Text);
        }
    } else {
        // A DXF file is a sequence of line pairs: a group code, then its value. Reading two lines
        // per turn keeps them in step, and a single line left at the end is ignored.
        std::istringstream Lines(Bytes);
        bool InText = false;
        for (std::string Code, Value; std::getline(Lines, Code) && std::getline(Lines, Value);) {
            // getline cuts at the line feed and leaves the carriage return. With it the comparison
            // with "TEXT" would fail, and labels would end in an invisible character. The code
            // line needs no such care, as std::stoi stops after the digits.
            if (!Value.empty() && Value.back() == '\r') Value.pop_back();
            const int Group = std::stoi(Code);
            // Group 0 opens a new entity, so the flag holds until the next one. Strings of group 1
            // in other entities are not taken for labels.
            if (Group == 0) InText = Value == "TEXT";
            if (!InText || Group != 1) continue;
            std::string Text;
            for (size_t K = 0; K < Value.size(); ++K)
                if (Value.compare(K, 3, "\\U+") == 0) {
                    // Reads the four hex digits after the three characters of the prefix, so
                    // \U+00FC gives ü.
                    Utf8(static_cast<unsigned>(std::stoul(Value.substr(K + 3, 4), nullptr, 16)), Text);
                    // The escape is seven characters long: six are skipped here and the seventh by
                    // the loop's own step.
                    K += 6;
                } else {
                    Text += Value[K];
                }
            Texts.push_back(Text);
        }
    }
    return Texts;
}

// A locale a test claims: the test fails, and says why, where the machine lacks it.
bool Installed(const char* Locale) {
    // newlocale builds the locale without changing the one this process runs under, and returns
    // null where the machine does not have it. The object serves just as the answer and has to be
    // freed.
    const locale_t Made = newlocale(LC_ALL_MASK, Locale, nullptr);
    if (!Made) return false;
    freelocale(Made);
    return true;
}

} // namespace

// The labels of a rib set's drawings in each language a user may have: every number with the language's
// decimal mark (C and de_DE German alike, byte for byte), in SVG, DXF and PDF; each rib named by what it
// is made of: a section alone where it is that section (the root's, the tip's), else the blend of the two
// with the second's share.
TEST_F(Cli, RibLabelsWriteNumbersAsTheLanguageDoes) {
    // Draws one rib set in three formats and four locales and compares all labels with a table.
    // The set is chosen so that its numbers need decimals and each kind of label occurs.
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "root.dat");
    Make("tip.dat", testutil::SymmetricTip());
    // A straight centre panel, then a tapered one with dihedral out to another section: the rib at the break
    // stands in the bisector, the two between are blends, the last is the tip section alone.
    Make("w.toml", "root = \"root.dat\"\nroot_chord = 180.5\n[[panel]]\nspan = 100.2\nribs = 2\n"
                   "[[panel]]\nspan = 301\nribs = 4\ntip = \"tip.dat\"\ntip_chord = 120.25\ndihedral = 6\n"
                   "[tabs]\nat = [10, 80]\nwidth = 6\nclearance = 3\n");
    // One label in three languages. A pointer to one of these members later picks the column for a
    // locale, so C and de_DE can share the German one.
    struct TLine {
        const char *German, *English, *French;
    };
    // Sixteen labels for five ribs, in the order of the drawing: two ribs in the first panel and
    // four in the second, with the one at the break counted once. Three equal steps of 100.333 mm
    // from 100.2 mm give 200.5, 300.9 and 401.2, and the chord falls by 20.083 mm each time, from
    // 180.5 to 160.417. The height factor at the break is 1 / cos 3° = 1.00137, from half of the 6
    // degrees of dihedral.
    const std::vector<TLine> Labels = {
        {"NACA 2412 (Velmora test section) · Rippe 1 bei 0 mm",
         "NACA 2412 (Velmora test section) · rib 1 at 0 mm",
         "NACA 2412 (Velmora test section) · nervure 1 à 0 mm"},
        {"Profiltiefe 180,5 mm", "Chord 180.5 mm", "Corde 180,5 mm"},
        {"Helling: Füße 3,586 mm, 7,904 mm lang, an der blauen Linie abtrennen",
         "Building jig: tabs 3.586 mm, 7.904 mm long, cut off at the blue line",
         "Chantier : pieds de 3,586 mm, 7,904 mm de long, à couper sur la ligne bleue"},
        {"NACA 2412 (Velmora test section) · Rippe 2 bei 100,2 mm",
         "NACA 2412 (Velmora test section) · rib 2 at 100.2 mm",
         "NACA 2412 (Velmora test section) · nervure 2 à 100,2 mm"},
        {"Profiltiefe 180,5 mm", "Chord 180.5 mm", "Corde 180,5 mm"},
        {"Helling: Füße 3,576 mm, 7,9 mm lang, an der blauen Linie abtrennen",
         "Building jig: tabs 3.576 mm, 7.9 mm long, cut off at the blue line",
         "Chantier : pieds de 3,576 mm, 7,9 mm de long, à couper sur la ligne bleue"},
        {"am Knick schräg in der Winkelhalbierenden, Höhe × 1,00137",
         "slanted in the bisector at the break, height × 1.00137",
         "inclinée dans la bissectrice à la cassure, hauteur × 1,00137"},
        {"NACA 2412 (Velmora test section) → NACA 0012, 33 % · Rippe 3 bei 200,5 mm",
         "NACA 2412 (Velmora test section) → NACA 0012, 33 % · rib 3 at 200.5 mm",
         "NACA 2412 (Velmora test section) → NACA 0012, 33 % · nervure 3 à 200,5 mm"},
        {"Profiltiefe 160,417 mm", "Chord 160.417 mm", "Corde 160,417 mm"},
        {"Helling: Füße 3,886 mm, 7,612 mm lang, an der blauen Linie abtrennen",
         "Building jig: tabs 3.886 mm, 7.612 mm long, cut off at the blue line",
         "Chantier : pieds de 3,886 mm, 7,612 mm de long, à couper sur la ligne bleue"},
        {"NACA 2412 (Velmora test section) → NACA 0012, 67 % · Rippe 4 bei 300,9 mm",
         "NACA 2412 (Velmora test section) → NACA 0012, 67 % · rib 4 at 300.9 mm",
         "NACA 2412 (Velmora test section) → NACA 0012, 67 % · nervure 4 à 300,9 mm"},
        {"Profiltiefe 140,333 mm", "Chord 140.333 mm", "Corde 140,333 mm"},
        {"Helling: Füße 4,288 mm, 7,459 mm lang, an der blauen Linie abtrennen",
         "Building jig: tabs 4.288 mm, 7.459 mm long, cut off at the blue line",
         "Chantier : pieds de 4,288 mm, 7,459 mm de long, à couper sur la ligne bleue"},
        {"NACA 0012 · Rippe 5 bei 401,2 mm", "NACA 0012 · rib 5 at 401.2 mm",
         "NACA 0012 · nervure 5 à 401,2 mm"},
        {"Profiltiefe 120,25 mm", "Chord 120.25 mm", "Corde 120,25 mm"},
        {"Helling: Füße 4,797 mm, 7,445 mm lang, an der blauen Linie abtrennen",
         "Building jig: tabs 4.797 mm, 7.445 mm long, cut off at the blue line",
         "Chantier : pieds de 4,797 mm, 7,445 mm de long, à couper sur la ligne bleue"},
    };
    // One section's drawing says its chord alike.
    const TLine Chord = {"Profiltiefe 124,964 mm", "Chord 124.964 mm", "Corde 124,964 mm"};
    // The PDF puts the page count into the same label as the chord, so it needs an expectation of
    // its own.
    const TLine Page = {"Profiltiefe 124,964 mm · Seite 1 von 1", "Chord 124.964 mm · Page 1 of 1",
                        "Corde 124,964 mm · Page 1 sur 1"};
    struct TLanguage {
        const char* Locale;
        const char* TLine::*Text;
    };
    // Filled by the first German locale and compared with the second. It lies outside the loop
    // because it has to outlive one turn.
    std::map<std::string, std::string> GermanFiles;
    for (const TLanguage& L :
         {TLanguage{"C", &TLine::German}, TLanguage{"de_DE.UTF-8", &TLine::German},
          TLanguage{"en_US.UTF-8", &TLine::English}, TLanguage{"fr_FR.UTF-8", &TLine::French}}) {
        SCOPED_TRACE(L.Locale);
        // Adds a failure and goes on, so the languages that are installed are still checked and
        // the missing one is named.
        if (!Installed(L.Locale)) {
            ADD_FAILURE() << L.Locale << " is not installed here: the test cannot speak it";
            continue;
        }
        const std::string Environment = std::string("LC_ALL=") + L.Locale + " LANG= LANGUAGE=";
        std::map<std::string, std::string> Files;
        for (const char* Format : {"svg", "dxf", "pdf"}) {
            SCOPED_TRACE(Format);
            const TRun R = Run({"--ribs", "w.toml", "--to", Format, "-o", "set"}, Environment);
            ASSERT_EQ(R.Status, 0) << R.Err;
            // Standard output holds the written name and a line feed, and substr cuts off the
            // latter. Bytes refers to the entry in Files, so the content is kept for the
            // comparison of C with de_DE further down.
            std::string& Bytes = Files[Format] = ReadBytes(Dir / R.Out.substr(0, R.Out.size() - 1));
            std::vector<std::string> Texts = TextsOf(Bytes);
            // The PDF's header comes first: the set's name, the page, the print hint, the calibration line.
            if (Format == std::string("pdf")) {
                // Has to come before the erase: with fewer than four texts, begin() + 4 would lie
                // past the end. It expects 20 texts here, four of the header and the sixteen
                // labels.
                ASSERT_EQ(Texts.size(), 4 + Labels.size());
                Texts.erase(Texts.begin(), Texts.begin() + 4);
            }
            std::vector<std::string> Want;
            for (const TLine& Line : Labels) {
                // The member pointer of the locale chooses the German, English or French text of
                // the line.
                std::string Text = Line.*L.Text;
                // WinAnsi has no arrow.
                if (const size_t Arrow = Text.find("→");
                    Format == std::string("pdf") && Arrow != std::string::npos)
                    Text.replace(Arrow, std::strlen("→"), "->");
                Want.push_back(Text);
            }
            // Compares the complete list with its order, so a label too many fails as well as a
            // wrong one.
            EXPECT_EQ(Texts, Want);
        }
        for (const char* Format : {"svg", "pdf"}) {
            // One section drawn on its own takes another path than a rib set, so its chord label
            // is checked separately. A chord of 124.964 needs all three decimals.
            const TRun R = Run({"--to", Format, "--scale", "124.964", "-o", "one", "root.dat"}, Environment);
            ASSERT_EQ(R.Status, 0) << R.Err;
            // Kept in Files under a key of its own, so these drawings take part in the comparison
            // of C with de_DE too.
            const std::vector<std::string> Texts = TextsOf(
                Files[std::string("one.") + Format] = ReadBytes(Dir / R.Out.substr(0, R.Out.size() - 1)));
            const TLine& Line = Format == std::string("svg") ? Chord : Page;
            EXPECT_NE(std::find(Texts.begin(), Texts.end(), Line.*L.Text), Texts.end())
                << Format << ": " << testing::PrintToString(Texts);
        }
        // Comparing the member pointers tells whether the locale uses the German column. C is
        // first in the list and fills the map, and de_DE is then held against it.
        if (L.Text == &TLine::German) {
            if (GermanFiles.empty())
                GermanFiles = Files;
            else
                EXPECT_EQ(Files, GermanFiles); // C and de_DE: the same bytes
        }
    }
}

// A test that claims a locale the machine cannot set fails rather than run under "C": asked of the program
// started (the converter's run) and of the test's own process (the window's tests).
TEST_F(Cli, ClaimedLocaleThatCannotBeSetFails) {
    // The macro passes when the statement inside it fails exactly once with the given text, so the
    // failure Run reports for the unknown locale is what makes this test succeed.
    EXPECT_NONFATAL_FAILURE(Run({"--version"}, "LC_ALL=xx_XX.UTF-8"), "xx_XX.UTF-8");
    EXPECT_NONFATAL_FAILURE(
        testutil::RunConverter(Dir, {"--version"}, "> .out 2> .err < /dev/null", "LC_ALL= LANG=xx_XX.UTF-8"),
        "cannot be set");
    // An empty answer means that the locale can be set, and anything else is the reason why not.
    // Here a single category is claimed and not all of them.
    EXPECT_NE(testutil::LocaleFault("LC_NUMERIC=xx_XX.UTF-8"), "");
    // These locales must be installed where the tests run, since an empty answer is demanded for
    // each. The third and the last show that an empty LC_ALL leaves the choice to LANG.
    for (const char* Claimed : {"LC_ALL=C", "LC_ALL=de_DE.UTF-8", "LC_ALL= LANG=en_US.UTF-8",
                                "LC_ALL=fr_FR.UTF-8", "LC_ALL=de_CH.UTF-8", "LC_ALL= LANG=it_IT.UTF-8"})
        EXPECT_EQ(testutil::LocaleFault(Claimed), "") << Claimed;
    const char* Was = std::getenv("LC_ALL");
    // Copied at once, because the pointer from getenv may no longer be valid after the calls of
    // setenv below.
    const std::string Kept = Was ? Was : "";
    ::setenv("LC_ALL", "xx_XX.UTF-8", 1);
    // Without an argument the question is about this process's own environment, which was changed
    // just before.
    const std::string Fault = testutil::LocaleFault();
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    const std::string German = testutil::LocaleFault();
    // Restored before the results are checked, so the tests that follow in this process find the
    // old value. A variable that was not set is removed and not left empty.
    if (Was)
        ::setenv("LC_ALL", Kept.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    EXPECT_NE(Fault.find("LC_ALL=xx_XX.UTF-8"), std::string::npos) << Fault;
    EXPECT_EQ(German, "");
}

// A section of eight points and a chord of 1e-42 is refused with the reason, no file of points that all fall
// together written for it.
TEST_F(Cli, RefusesASectionTooSmallToMeasure) {
    // Coordinates around 1e-42 would all be written as 0.00000000 with eight decimals, so a
    // converted file would hold the same point eight times. The converter has to refuse the
    // section instead, both for an edit and for the readouts.
    Make("tiny.dat", "TINY\n1e-42 1e-45\n6e-43 6e-44\n3e-43 7e-44\n0 0\n3e-43 -4e-44\n6e-43 -3e-44\n"
                     "9e-43 -1e-44\n1e-42 -1e-45\n");
    for (const char* Edit : {"--repanel", "--info"}) {
        const TRun R =
            Run(Edit == std::string("--info")
                    ? std::vector<std::string>{"--info", "tiny.dat"}
                    : std::vector<std::string>{"--repanel", "234", "--to", "selig", "-o", "out", "tiny.dat"});
        // Status 1 and not 2: the command line is in order, and it is the section that cannot be
        // measured.
        EXPECT_EQ(R.Status, 1) << Edit;
        EXPECT_NE(R.Err.find("tiny.dat: "), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find("die Tiefe des Profils ist zu klein, um es zu vermessen"), std::string::npos)
            << R.Err;
    }
    EXPECT_FALSE(fs::exists(Dir / "out.DAT"));
}

// The converter starts as fast as a small program: the C and C++ libraries, no toolkit.
TEST_F(Cli, LinksNoToolkit) {
    // Stored under its full path, because this command does not change into the test's folder.
    const std::string Listing = (Dir / "ldd.out").string();
    ASSERT_EQ(std::system(("ldd " + Quote(VELMORA_CONVERT) + " > " + Quote(Listing)).c_str()), 0);
    const std::string Libraries = ReadBytes(Listing);
    // Shows that ldd really listed the libraries. With an empty listing the next check would pass
    // without proving anything.
    EXPECT_NE(Libraries.find("libc.so"), std::string::npos) << Libraries;
    EXPECT_EQ(Libraries.find("libQt"), std::string::npos) << Libraries;
}

// Gives forty files to one run and then the same files to forty runs, and expects the same
// messages in the same order and the same drawings. Whatever order the work is done in, the output
// must follow the order of the command line.
TEST_F(Cli, ParallelRunEqualsOneFileAtATime) {
    std::vector<std::string> Inputs;
    for (int I = 0; I < 40; ++I) {
        std::ostringstream Body;
        Body << "P" << I << "\n";
        // The files differ in length, from 201 to 240 points, and in their values, so a mix-up
        // between two inputs would show in the bytes.
        for (int K = 0; K <= 200 + I; ++K) Body << (K % 7) * 0.1 + I * 0.001 << " " << (K % 5) * 0.01 << "\n";
        // True for I = 4, 13, 22 and 31. Four failures spread between good files show whether
        // errors keep their place among the results.
        if (I % 9 == 4) Body << "0.5 broken\n";
        const std::string Name = "in/p" + std::to_string(I) + ".dat";
        Make(Name, Body.str());
        Inputs.push_back(Name);
    }
    fs::create_directory(Dir / "together");
    fs::create_directory(Dir / "alone");
    std::vector<std::string> Args = {"--to", "dxf", "--lines", "-d", "together"};
    Args.insert(Args.end(), Inputs.begin(), Inputs.end());
    // One call with all the names, which ends with status 1 because of the four broken files.
    const TRun Together = Run(Args);
    TRun Alone;
    for (const auto& Input : Inputs) {
        const TRun R = Run({"--to", "dxf", "--lines", "-d", "alone", Input});
        Alone.Out += R.Out;
        Alone.Err += R.Err;
    }
    EXPECT_EQ(Together.Status, 1);
    // The runs write into different folders, so the folder's name in the list has to be made equal
    // first. The loop comes to an end because "together/" does not itself contain "alone/".
    auto Replace = [](std::string S) {
        for (size_t P; (P = S.find("alone/")) != std::string::npos;) S.replace(P, 6, "together/");
        return S;
    };
    EXPECT_EQ(Together.Out, Replace(Alone.Out));
    EXPECT_EQ(Together.Err, Alone.Err);
    for (int I = 0; I < 40; ++I) {
        const std::string Name = "p" + std::to_string(I) + ".DXF";
        EXPECT_EQ(ReadBytes(Dir / "together" / Name), ReadBytes(Dir / "alone" / Name)) << Name;
    }
}

// On a terminal, several inputs show a progress line that is cleared again; in a pipe nothing of it.
TEST_F(Cli, ProgressLineOnlyOnATerminal) {
    Make("a.dat", Selig);
    Make("b.dat", Selig);
    const TRun Piped = Run({"--to", "dxf", "a.dat", "b.dat"});
    // Standard error is a file here and not a terminal, so even a cleared progress line would
    // leave bytes behind and be noticed.
    EXPECT_EQ(Piped.Err, "");
    if (std::system("command -v script > /dev/null") != 0)
        GTEST_SKIP() << "no 'script' to give the program a terminal";
    // 'script' runs the program on a terminal of its own and copies what it writes there.
    const std::string Inner = Quote(VELMORA_CONVERT) + " --to dxf a.dat b.dat";
    // Inner is quoted a second time because script takes the whole command as one argument and
    // gives it to a shell of its own. -e passes on the exit status of the converter, -q leaves out
    // script's own messages, and the transcript goes to /dev/null as the terminal's output is
    // caught in tty.out.
    const std::string Command = "cd " + Quote(Dir.string()) + " && script -qec " + Quote(Inner) +
                                " /dev/null > tty.out 2>&1 < /dev/null";
    ASSERT_EQ(std::system(Command.c_str()), 0);
    const std::string Tty = ReadBytes(Dir / "tty.out");
    // The carriage return goes back to the start of the line and ESC [ K clears it to its end. The
    // name of the written file then stands where the progress text was.
    EXPECT_NE(Tty.find("1 von 2: b.dat\r\033[Kb.DXF"), std::string::npos) << Tty;
    // The last four bytes are the return and the three of the clearing sequence.
    EXPECT_EQ(Tty.substr(Tty.size() - 4), "\r\033[K"); // nothing of it is left on the screen
}

TEST_F(Cli, RegionalSettingsDoNotChangeTheFiles) {
    // Points as decimal marks and a comma between x and y. A reader that followed the German
    // locale would take that comma for a decimal mark and misread the line.
    Make("k.dat", "100.5,0.25\n50,-6.125\n");
    const TRun English = Run({"--to", "selig", "-o", "en", "k.dat"}, "LC_ALL=en_US.UTF-8");
    const TRun German = Run({"--to", "selig", "-o", "de", "k.dat"}, "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(English.Status, 0) << English.Err;
    EXPECT_EQ(German.Status, 0) << German.Err;
    // The input is in percent: 100.5 and 0.25 become 1.00500000 and 0.00250000, with a decimal
    // point under both locales.
    EXPECT_EQ(ReadBytes(Dir / "en.DAT"), "k\r\n1.00500000 0.00250000\r\n0.50000000 -0.06125000\r\n");
    EXPECT_EQ(ReadBytes(Dir / "de.DAT"), ReadBytes(Dir / "en.DAT"));
}

} // namespace

// The readouts: one block per file, or one JSON array for scripts, with the failed files in it.
TEST_F(Cli, InfoPrintsTheReadouts) {
    // Checks the readouts as text for people and as JSON for scripts. The text follows the
    // language with its decimal comma, while the JSON keeps the point its syntax demands.
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "naca2412.dat");
    Make("broken.dat", "BROKEN\n1.0 abc\n");
    TRun R = Run({"--info", "naca2412.dat"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    std::istringstream Lines(R.Out);
    std::vector<std::string> Got;
    for (std::string Line; std::getline(Lines, Line);) Got.push_back(Line);
    // Stops the test if the block has another length, as the lines are then taken by their index.
    ASSERT_EQ(Got.size(), 9u) << R.Out;
    EXPECT_EQ(Got[0], "naca2412.dat: NACA 2412 (Velmora test section)");
    EXPECT_EQ(Got[2].rfind("  Tiefe 1,000", 0), 0u) << Got[2];
    EXPECT_EQ(Got[3].rfind("  Dicke 12,0", 0), 0u) << Got[3];
    EXPECT_EQ(Got[4].rfind("  Wölbung 1,9", 0), 0u) << Got[4];
    // At a chord: the lengths in its unit as well.
    R = Run({"--info", "--scale", "180", "naca2412.dat"});
    EXPECT_NE(R.Out.find("  Dicke 12,0"), std::string::npos);
    // With --scale each length is also given in millimetres beside its share of the chord.
    EXPECT_NE(R.Out.find(" mm) bei "), std::string::npos) << R.Out;

    R = Run({"--info", "--json", "naca2412.dat", "broken.dat"});
    // One broken file makes the status 1, but the array is still complete and readable.
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(
        R.Out.rfind("[\n  {\"file\": \"naca2412.dat\", \"name\": \"NACA 2412 (Velmora test section)\", ", 0),
        0u)
        << R.Out;
    for (const char* Key :
         {"\"points\": ", "\"chord\": ", "\"thickness\": {\"value\": 0.12", "\"camber\": {\"value\": 0.0",
          "\"nose_radius\": ", "\"te_thickness\": ", "\"te_angle\": ", "\"area\": "})
        EXPECT_NE(R.Out.find(Key), std::string::npos) << Key;
    // A file that failed appears as an object with an error and no readouts. The quotation marks
    // inside its message are escaped, without which the JSON would not parse.
    EXPECT_NE(R.Out.find("},\n  {\"file\": \"broken.dat\", \"error\": \"\\\"abc\\\" ist keine gültige Zahl"),
              std::string::npos)
        << R.Out;
    // The array has to be closed properly although its last entry is a failure.
    EXPECT_EQ(R.Out.substr(R.Out.size() - 4), "}\n]\n");
    // The same fault is reported on standard error too, with its line, so it is seen when standard
    // output goes to another program.
    EXPECT_NE(R.Err.find("broken.dat:2: "), std::string::npos) << R.Err;
}

// The edits run in one order whatever the order of the options, each says what it did, and the input
// stays as it was.
TEST_F(Cli, EditsRunInOneOrderAndLeaveTheInput) {
    const std::string Input = (Dir / "naca2412.dat").string();
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Input);
    // Kept to show at the end that none of the runs changed the input.
    const std::string Before = ReadBytes(Input);
    // The same five edits as in the run below, named in another order. The notes checked further
    // down show the order they are carried out in: normalise, thickness, new points, flip, rotate.
    const TRun A = Run({"--to", "selig", "-o", "a", "--rotate", "2", "--flip", "--repanel", "61",
                        "--normalise", "--thickness", "9", "naca2412.dat"});
    const TRun B = Run({"--to", "selig", "-o", "b", "--normalise", "--thickness", "9", "--repanel", "61",
                        "--flip", "--rotate", "2", "naca2412.dat"});
    EXPECT_EQ(A.Status, 0) << A.Err;
    EXPECT_EQ(B.Status, 0) << B.Err;
    EXPECT_EQ(ReadBytes(Dir / "a.dat"), ReadBytes(Dir / "b.dat"));
    // Equal notes in equal order mean that the edits saw the same section at each step, since the
    // notes contain measured values.
    EXPECT_EQ(A.Err, B.Err);
    std::istringstream Notes(A.Err);
    std::vector<std::string> Got;
    for (std::string Line; std::getline(Notes, Line);) Got.push_back(Line);
    ASSERT_EQ(Got.size(), 5u) << A.Err;
    const char* Starts[] = {
        "naca2412.dat: Hinweis: normalisiert: ", "naca2412.dat: Hinweis: Dicke 12,",
        ("naca2412.dat: Hinweis: neu verteilt: 61 Punkte (oben 31, unten 31 mit der Nase), größte "
         "Abweichung "),
        "naca2412.dat: Hinweis: umgedreht: ",
        "naca2412.dat: Hinweis: um 2,00° gedreht (Nase hoch), Drehpunkt bei 25,0 % der Tiefe"};
    // The new distribution counts 31 points on each side with the nose in both, which makes 61 and
    // not 62. The pivot of the turn was not given, and the note shows the value used, 25 % of the
    // chord.
    for (size_t I = 0; I < 5; ++I) EXPECT_EQ(Got[I].rfind(Starts[I], 0), 0u) << Got[I];
    EXPECT_EQ(ReadBytes(Input), Before);

    // The trailing edge at the drawing's chord, in its unit.
    const TRun C =
        Run({"--to", "csv", "-o", "te", "--scale", "180", "--te-thickness", "0,5", "naca2412.dat"});
    EXPECT_EQ(C.Status, 0) << C.Err;
    // At a chord of 180 mm the old trailing edge of 0.252 % is 0.45 mm. The wanted 0,5 is read in
    // millimetres at that chord, which is why the edit needs --scale.
    EXPECT_EQ(C.Err,
              "naca2412.dat: Hinweis: Hinterkante 0,45 mm → 0,50 mm bei 180 mm Tiefe, Übergang über 80 % der "
              "Tiefe\n");
    const TRun Thick =
        Run({"--to", "csv", "-o", "x", "--scale", "180", "--te-thickness", "30", "naca2412.dat"});
    EXPECT_EQ(Thick.Status, 1);
    // The section is 12 % thick, about 21.6 mm at this chord, so an edge of 30 mm is impossible.
    // The end of the expected text is taken from the real message, so the digits after "21,6" are
    // left open.
    EXPECT_EQ(Thick.Err,
              "naca2412.dat: --te-thickness: die Hinterkante (30,00 mm) wäre dicker als das Profil "
              "(21,6" +
                  std::string(Thick.Err.substr(Thick.Err.find("(21,6") + 5)));
    EXPECT_FALSE(fs::exists(Dir / "x.CSV"));
}

// The first part holds values that can be refused without knowing the section, with status 2. The
// second part holds values that just the section can judge, which give an error for the file and
// status 1.
TEST_F(Cli, EditValuesThatMakeNoSense) {
    Make("a.dat", Selig);
    struct Case {
        // Several cases test the border of a range from outside, such as 9 points where 10 are the
        // least, or a blend of 0. Others name an option that has no meaning without its partner,
        // as --pivot without --rotate.
        std::vector<std::string> Args;
        const char* Message;
    } Cases[] = {
        {{"--to", "selig", "--repanel", "9", "a.dat"},
         "ungültige Punktzahl \"9\" für --repanel (eine ganze Zahl von 10 bis 10000000)"},
        {{"--to", "selig", "--repanel", "1e3", "a.dat"},
         "ungültige Punktzahl \"1e3\" für --repanel (eine ganze Zahl von 10 bis 10000000)"},
        {{"--to", "selig", "--thickness", "-1", "a.dat"},
         "ungültige Dicke \"-1\" für --thickness (über 0 und unter 100 %)"},
        {{"--to", "selig", "--te-thickness", "-0.1", "--scale", "200", "a.dat"},
         "ungültige Dicke \"-0.1\" für --te-thickness (0 oder mehr)"},
        {{"--to", "selig", "--te-thickness", "0.5", "a.dat"},
         "\"--te-thickness\" braucht \"--scale\" über 0: die Tiefe, bei der die Dicke gilt"},
        {{"--to", "selig", "--te-close", "--te-thickness", "0.5", "--scale", "200", "a.dat"},
         "\"--te-close\" und \"--te-thickness\" schließen einander aus"},
        {{"--to", "selig", "--te-blend", "20", "a.dat"},
         "\"--te-blend\" gilt nur mit \"--te-thickness\" oder \"--te-close\""},
        {{"--to", "selig", "--te-close", "--te-blend", "0", "a.dat"},
         "ungültige Länge \"0\" für --te-blend (über 0 bis 100 %)"},
        {{"--to", "selig", "--pivot", "30", "a.dat"}, "\"--pivot\" gilt nur mit \"--rotate\""},
        {{"--to", "selig", "--rotate", "nan", "a.dat"}, "ungültige Zahl \"nan\" für --rotate"},
        {{"--json", "a.dat"}, "\"--json\" gilt nur mit \"--info\""},
        {{"--info", "--to", "dxf", "a.dat"}, "\"--info\" und \"--to\" schließen einander aus"},
        {{"--info", "-o", "x", "a.dat"}, "\"--info\" schreibt keine Datei (ohne -o und -d)"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        const TRun R = Run(C.Args);
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Out, "");
        EXPECT_EQ(R.Err,
                  std::string("velmora-convert: ") + C.Message + "\nHilfe mit: velmora-convert --help\n");
    }

    // Values only the section can refuse: an error for the file, nothing written. A turn by 1e308 degrees
    // is a turn by what is left of it after whole turns, with finite coordinates.
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "n.dat");
    TRun R = Run({"--to", "selig", "--rotate", "10", "--pivot", "1e308", "-o", "far", "n.dat"});
    EXPECT_EQ(R.Status, 1);
    // The number 1e308 is valid, so the command line is accepted. It fails when the pivot is
    // compared with the range of -1000 to 1000 % of the chord.
    EXPECT_EQ(R.Err, "n.dat: --rotate: der Drehpunkt muss zwischen -1000 und 1000 % der Tiefe liegen\n");
    EXPECT_FALSE(fs::exists(Dir / "far.DAT"));
    R = Run({"--to", "selig", "--rotate", "1e308", "-o", "turned", "n.dat"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    const std::string Turned = ReadBytes(Dir / "turned.DAT");
    EXPECT_EQ(Turned.rfind("NACA 2412", 0), 0u) << Turned;
    // Three traces of a calculation gone wrong: not a number, infinity, and values so large that
    // they need an exponent.
    EXPECT_EQ(Turned.find("nan"), std::string::npos) << Turned;
    EXPECT_EQ(Turned.find("inf"), std::string::npos) << Turned;
    EXPECT_EQ(Turned.find("e+"), std::string::npos) << Turned;
}

// A rib set: one file per rib in the folder, each named on standard output; errors name the set's line.
TEST_F(Cli, RibsWriteOneFilePerRib) {
    // Runs one set through the different ways of writing it: a file per rib, one drawing for all,
    // and refusals with the line in the set file that caused them.
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "root.dat");
    Make("wing.toml", "root = \"root.dat\"\nhalf_span = 300\nribs = 4\nroot_chord = 180\ntip_chord = 120\n");
    fs::create_directory(Dir / "out");
    TRun R = Run({"--ribs", "wing.toml", "--to", "dxf", "--lwpolyline", "-d", "out"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    // The numbers have two digits, so a sorted listing keeps the ribs in order from the root
    // outwards.
    EXPECT_EQ(R.Out, "out/rib01.DXF\nout/rib02.DXF\nout/rib03.DXF\nout/rib04.DXF\n");
    // How far the section moved, put on the set's points.
    const std::string Spread =
        ": Hinweis: root: auf 161 Punkte verteilt, größte Abweichung 0,037 % der Tiefe\n";
    // The note about the spread points appears once for the set and not once for each of the four
    // files.
    EXPECT_EQ(R.Err, "wing.toml" + Spread);
    // The coordinate formats hold each rib's section at unit chord.
    R = Run({"--ribs", "wing.toml", "--to", "selig", "-d", "out"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    TProf First;
    First.LoadSelig((Dir / "out/rib01.DAT").string());
    // The root section is put on 161 points for the set, and the rib's file holds exactly these.
    EXPECT_EQ(First.Count(), 161);
    EXPECT_EQ(First.Name, "NACA 2412 (Velmora test section) Rippe 1 bei 0 mm");

    // The whole set in one SVG: a layer per rib, each holding the same points as the rib's own file.
    R = Run({"--ribs", "wing.toml", "--to", "svg", "-o", "all"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "all.SVG\n");
    const std::string All = ReadBytes(Dir / "all.SVG");
    // Four ribs over 300 mm stand 100 mm apart, so the third is at 200 mm. The chord goes from 180
    // mm at the first to 120 mm at the last.
    for (const char* Layer : {"<g id=\"rib01\" inkscape:groupmode=\"layer\" inkscape:label=\"Rippe 1\">",
                              "<g id=\"rib04\" inkscape:groupmode=\"layer\" inkscape:label=\"Rippe 4\">",
                              "Profiltiefe 180 mm", "Profiltiefe 120 mm", "Rippe 3 bei 200 mm"})
        EXPECT_NE(All.find(Layer), std::string::npos) << Layer;
    EXPECT_EQ(All.find("rib05"), std::string::npos);
    // DXF and PDF alike, named as asked; a page limit the set would pass writes nothing.
    R = Run({"--ribs", "wing.toml", "--to", "dxf", "-o", "all"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "all.DXF\n");
    R = Run({"--ribs", "wing.toml", "--to", "pdf", "--page", "a3", "-o", "all"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "all.PDF\n");
    Make("big.toml", "root = \"root.dat\"\nhalf_span = 300\nribs = 4\nroot_chord = 300\n");
    R = Run({"--ribs", "big.toml", "--to", "pdf", "--max-pages", "7", "-o", "none"});
    EXPECT_EQ(R.Status, 1);
    // Four ribs need eight pages, because a chord of 300 mm is longer than an A4 sheet of 297 mm.
    // With a limit of seven the whole drawing is refused, but the note about the points still
    // comes first.
    EXPECT_EQ(R.Err,
              "big.toml" + Spread +
                  "big.toml: die PDF-Schablone hätte 8 Seiten A4, mehr als die Grenze von 7 Seiten; mit "
                  "--max-pages N mehr erlauben\n");
    EXPECT_FALSE(fs::exists(Dir / "none.PDF"));

    Make("bad.toml", "root = \"root.dat\"\nhalf_span = 300\nribs = 4\nroot_chord = 180\nwashot = 1\n");
    R = Run({"--ribs", "bad.toml", "--to", "svg", "-d", "out"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out, "");
    // The misspelt key stands in the fifth line of the set, and the message leads there. A key
    // that is not known is an error and not passed over, since the rib would otherwise be built
    // without what the key was to set.
    EXPECT_EQ(R.Err, "bad.toml:5: unbekannter Schlüssel \"washot\"\n");
    // A notch deeper than the rib: its line, and no file at all.
    Make("deep.toml",
         "root = \"root.dat\"\nhalf_span = 300\nribs = 4\nroot_chord = 180\n\n[[notch]]\nat = 40\n"
         "width = 5\ndepth = 90\nside = \"top\"\n");
    fs::create_directory(Dir / "none");
    R = Run({"--ribs", "deep.toml", "--to", "svg", "-d", "none"});
    EXPECT_EQ(R.Status, 1);
    // The notch is 90 mm deep in a rib of about 21.6 mm, so it cuts right through. The sixth line
    // is the one with [[notch]], counting the empty line before it.
    EXPECT_EQ(R.Err, "deep.toml:6: Rippe 1: Ausschnitt 1 teilt die Rippe in 2 Teile\n");
    // Not even the ribs that could have been drawn may be left in the folder.
    EXPECT_TRUE(fs::is_empty(Dir / "none"));

    // The set exists and is valid here, so these refusals come from the options alone: a set
    // brings its own chord, position, unit and sections, and options for them would contradict it.
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    } Cases[] = {
        {{"--ribs", "wing.toml", "--to", "dxf"},
         "\"--ribs\" braucht \"-d ORDNER\" (eine Datei je Rippe) oder \"-o DATEI\" (svg, dxf, pdf)"},
        {{"--ribs", "wing.toml", "--to", "csv", "-o", "all"},
         "den ganzen Rippensatz in einer Datei (-o) gibt es als svg, dxf oder pdf; sonst eine Datei je Rippe "
         "mit -d ORDNER"},
        {{"--ribs", "wing.toml", "--to", "dxf", "--spline", "-o", "all"},
         "den ganzen Rippensatz schreibt DXF als R2000 mit LWPOLYLINE (ohne \"--spline\")"},
        {{"--ribs", "wing.toml", "--to", "dxf", "-d", "out", "root.dat"},
         "mit \"--ribs\" keine weiteren Eingabedateien"},
        {{"--ribs", "wing.toml", "--to", "dxf", "--scale", "2", "-d", "out"},
         "mit \"--ribs\" bestimmt der Rippensatz Tiefe, Lage, Einheit und Profile (ohne --info, --scale, "
         "--offset, "
         "--units, --from und Bearbeitungen)"},
        {{"--ribs", "wing.toml", "-d", "out"}, "\"--to\" fehlt"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        const TRun U = Run(C.Args);
        EXPECT_EQ(U.Status, 2);
        EXPECT_EQ(U.Err,
                  std::string("velmora-convert: ") + C.Message + "\nHilfe mit: velmora-convert --help\n");
    }
}

// A set's files are put in place together or not at all, and files of another set left in the folder are
// named.
TEST_F(Cli, RibsAreWrittenTogetherOrNotAtAll) {
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "root.dat");
    // Twelve, nine and again nine ribs. Written one after the other into the same folder they show
    // whether old files survive a failure and are named after a success.
    Make("twelve.toml", "root = \"root.dat\"\nhalf_span = 300\nribs = 12\nroot_chord = 180\n");
    Make("nine.toml", "root = \"root.dat\"\nhalf_span = 300\nribs = 9\nroot_chord = 150\n");
    // A page limit that ribs 6 to 9 pass: the chord grows along the span.
    Make("growing.toml",
         "root = \"root.dat\"\nhalf_span = 300\nribs = 9\nroot_chord = 150\ntip_chord = 400\n");
    fs::create_directory(Dir / "out");
    TRun R = Run({"--ribs", "twelve.toml", "--to", "pdf", "-d", "out"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    // Takes a picture of the folder as names with their contents. Two such pictures are equal just
    // when no file was added, removed or changed.
    const auto Folder = [&] {
        std::map<std::string, std::string> Files;
        for (const auto& Entry : fs::directory_iterator(Dir / "out"))
            Files[Entry.path().filename().string()] = ReadBytes(Entry.path());
        return Files;
    };
    const std::map<std::string, std::string> Before = Folder();
    ASSERT_EQ(Before.size(), 12u);

    // The chord grows by 31.25 mm per rib: the fifth has 275 mm and still fits on a page, the
    // sixth has 306.25 mm and does not. The first ribs could therefore be written, and the test
    // shows that they are not.
    R = Run({"--ribs", "growing.toml", "--to", "pdf", "--max-pages", "1", "-d", "out"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err.find("growing.toml: Rippe 9: "), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find("growing.toml: nichts geschrieben: "), std::string::npos) << R.Err;
    // Compared inside EXPECT_TRUE, so a failure does not print the contents of all the PDF files.
    EXPECT_TRUE(Folder() == Before);

    // A disk that takes no file larger than 2 kB (a rib's PDF is larger): the same.
    if (std::system("command -v bash > /dev/null") == 0) {
        // The environment argument carries shell commands here. ulimit limits the size of a file,
        // and ignoring SIGXFSZ makes a write past it fail with an error instead of killing the
        // converter, which inherits both. It can then report the failure and clean up.
        R = Run({"--ribs", "nine.toml", "--to", "pdf", "-d", "out"}, "trap '' XFSZ; ulimit -f 2;");
        EXPECT_EQ(R.Status, 1);
        EXPECT_TRUE(Folder() == Before);
    }

    // Nine ribs where twelve were: written, and the three left named.
    R = Run({"--ribs", "nine.toml", "--to", "pdf", "-d", "out"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Err,
              "nine.toml: Hinweis: root: auf 161 Punkte verteilt, größte Abweichung 0,037 % der Tiefe\n"
              "nine.toml: Hinweis: out enthält noch rib10 … rib12 (3 Dateien) aus einem anderen Lauf\n");
    // The new set has a chord of 150 mm instead of 180, so the first rib must have been replaced.
    EXPECT_NE(Folder().at("rib01.PDF"), Before.at("rib01.PDF"));
    // No hidden file of the set is left behind.
    EXPECT_EQ(Folder().size(), 12u);
}

// A set that reads but asks for nonsense fails with its key (and line), writing nothing: a core whose
// switching line ends the program, a wing folded past upright, a span no drawing holds, caps that leave
// nothing of the rib.
TEST_F(Cli, NonsenseSetsFailWithTheirKey) {
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "root.dat");
    const std::string Plain = "root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\n";
    std::string Folded = "root = \"root.dat\"\nroot_chord = 200\n";
    for (int I = 0; I < 20; ++I)
        Folded += "[[panel]]\nspan = 100\nribs = 2\ndihedral = 90\nbreak_rib = \"square\"\n";
    // The values pass a simple test for being positive: 5e-324 is the smallest double above zero.
    // In the last case the two caps come to 30 mm, while a rib of 200 mm chord is just about 24 mm
    // thick.
    const struct {
        std::string Set;
        std::vector<std::string> Args;
        std::string Err;
    } Cases[] = {
        {Plain +
             "[hotwire]\ntower_distance = 1000\nblock_left = 100\nkerf = 1\nfeed = 300\nheat_on = \"M30\"\n",
         {"--to", "gcode", "-o", "core"},
         "set.toml:10: \"heat_on\": \"M30\" hält das Programm an oder beendet es, der Draht schnitte nichts "
         "mehr: nur Wörter, die den Draht schalten (\"M3\", \"M5\", \"M64 P0\")\n"},
        {Folded,
         {"--plan", "--to", "svg", "-o", "plan"},
         "set.toml:11: Abschnitt 2: die V-Form wüchse bis hier auf 180 Grad gegen das Brett, höchstens 90 "
         "gehen (ein senkrechter Abschnitt)\n"},
        {"root = \"root.dat\"\nroot_chord = 200\n[[panel]]\nspan = 5e-324\nribs = 2\n",
         {"--to", "svg", "-d", "out"},
         "set.toml:4: \"span\" muss mindestens 0.001 sein: kürzer als 0,001 mm hält keine Zeichnung\n"},
        {Plain + "tip_chord = 1e-300\n",
         {"--to", "svg", "-d", "out"},
         "set.toml:5: \"tip_chord\" muss mindestens 0.01 sein: eine Rippe kürzer als 0,01 mm schneidet keine "
         "Maschine\n"},
        {Plain + "sheeting_top = 1\nsheeting_bottom = 1\nsheeting_top_to = 30\nsheeting_bottom_to = "
                 "30\ncap_top = "
                 "15\ncap_bottom = 15\n",
         {"--to", "svg", "-d", "out"},
         "set.toml: "
         "Rippe 1: die Aufleimer (\"cap_top\" und \"cap_bottom\") sind dicker als die Rippe hinter der "
         "Beplankung\n"},
    };
    fs::create_directory(Dir / "out");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Set);
        // The same file is written anew for each case, so every message begins with the same name.
        Make("set.toml", C.Set);
        std::vector<std::string> Args = {"--ribs", "set.toml"};
        Args.insert(Args.end(), C.Args.begin(), C.Args.end());
        const TRun R = Run(Args);
        EXPECT_EQ(R.Status, 1);
        EXPECT_EQ(R.Out, "");
        EXPECT_EQ(R.Err, C.Err);
    }
    // Checked after all cases, because each of them had to fail without leaving a drawing, a core
    // or a plan.
    EXPECT_TRUE(fs::is_empty(Dir / "out"));
    EXPECT_FALSE(fs::exists(Dir / "core.gcode"));
    EXPECT_FALSE(fs::exists(Dir / "plan.SVG"));
}

// Under a locale whose charset is not UTF-8 the messages are written in that charset, what it cannot hold
// transliterated; a name as the file system gave it stays as it is.
TEST_F(Cli, MessagesInTheCharsetOfTheLocale) {
    // Asks first whether the machine has this locale, as the messages would come in another
    // charset without it. The failure names the command that creates it.
    const locale_t Latin = newlocale(LC_CTYPE_MASK, "fr_CA.ISO-8859-1", static_cast<locale_t>(nullptr));
    if (Latin == static_cast<locale_t>(nullptr))
        GTEST_FAIL() << "the locale fr_CA.ISO-8859-1 is missing: localedef -i fr_CA -f ISO-8859-1 "
                        "fr_CA.ISO-8859-1";
    freelocale(Latin);
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "n.dat");
    Make("k.toml", "root = \"n.dat\"\nhalf_span = 300\nribs = 3\nroot_chord = 180\nbogus = 1\n");
    // Empty LC_ALL and LC_CTYPE leave the decision to LANG, so language and charset both come from
    // one name.
    const std::string Latin1 = "LC_ALL= LC_CTYPE= LANG=fr_CA.ISO-8859-1 LANGUAGE=";
    const std::string Utf8 = "LC_ALL= LC_CTYPE= LANG=fr_FR.UTF-8 LANGUAGE=";
    TRun R = Run({"--to", "selig", "--thickness", "10", "-o", "thin", "n.dat"}, Latin1);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Out, "thin.DAT\n");
    // The é is the single byte 0xE9 in ISO-8859-1, and the arrow, which that charset lacks,
    // becomes "->". The trailing edge shrinks with the thickness: 0.252 × 10 / 12 = 0.210.
    EXPECT_EQ(R.Err,
              "n.dat: remarque: \xe9paisseur 12,00 % -> 10,00 % de la corde ; bord de fuite 0,252 % -> "
              "0,210 %\n");
    R = Run({"--to", "selig", "--thickness", "10", "-o", "thin", "n.dat"}, Utf8);
    // The same message under UTF-8 keeps its arrow, so the replacement above comes from the
    // charset and not from the translation.
    EXPECT_EQ(R.Err, "n.dat: remarque: épaisseur 12,00 % → 10,00 % de la corde ; bord de fuite 0,252 % → "
                     "0,210 %\n");
    R = Run({"--ribs", "k.toml", "--to", "svg", "-o", "w"}, Latin1);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "k.toml:5: cl\xe9 inconnue \xab bogus \xbb\n");
    // A name in the locale's charset, as typed there.
    R = Run({"--to", "selig", "-o", "x", "caf\xe9.dat"}, Latin1);
    EXPECT_EQ(R.Status, 1);
    // The lone byte 0xE9 is not valid UTF-8. A conversion of the whole message would damage or
    // drop it, and the user could no longer recognise the file, so the name has to go through as
    // it was typed.
    EXPECT_EQ(R.Err.rfind("caf\xe9.dat: ", 0), 0u) << R.Err;
    // The help as well; C keeps the German text in UTF-8.
    R = Run({"--help"}, Latin1);
    // The words "à côté" in ISO-8859-1, one byte for each accented letter.
    EXPECT_NE(R.Out.find("\xe0 c\xf4t\xe9"), std::string::npos) << R.Out.substr(0, 400);
    R = Run({"--ribs", "k.toml", "--to", "svg", "-o", "w"}, "LC_ALL=C LANG= LANGUAGE=");
    EXPECT_EQ(R.Err, "k.toml:5: unbekannter Schlüssel \"bogus\"\n");
}

// A NACA section made to order goes out through the one save path, in every format: the bytes of SaveAs of
// the section the core makes.
TEST_F(Cli, NacaSectionIsWrittenAsSaveAsWritesIt) {
    // Each case gives the same section twice: as options and as the structure the core takes. An
    // empty How has to mean what the command line assumes without options, and the case with "--te
    // closed --spacing cosine" confirms two of these defaults by writing them out.
    struct Case {
        std::vector<std::string> Args;
        const char* Digits;
        naca::TMake How;
        TFormat Format;
        TDrawingOptions Options;
        const char* Written;
    } Cases[] = {
        {{"--naca", "2412", "--to", "selig"}, "2412", {}, TFormat::Selig, {}, "a.DAT"},
        {{"--naca", "NACA 4415", "--points", "41", "--te", "open", "--to", "konopka"},
         "4415",
         {naca::TSpacing::Cosine, 41, naca::TTrailingEdge::Open},
         TFormat::Konopka,
         {},
         "a.DAT"},
        {{"--naca", "23112", "--te", "closed", "--spacing", "cosine", "--to", "wiechers"},
         "23112",
         {},
         TFormat::Wiechers,
         {},
         "a.KOO"},
        {{"--naca", "23012", "--spacing", "xfoil", "--to", "selig"},
         "23012",
         {naca::TSpacing::Xfoil},
         TFormat::Selig,
         {},
         "a.DAT"},
        {{"--naca", "0012", "--points", "1001", "--to", "dxf", "--lwpolyline", "--scale", "200"},
         "0012",
         {naca::TSpacing::Cosine, 1001},
         TFormat::Dxf,
         {0, 0, 0, 200, TDxfEntity::LwPolyline},
         "a.DXF"},
        {{"--naca", "2412", "--to", "svg", "--scale", "180"},
         "2412",
         {},
         TFormat::Svg,
         {0, 0, 0, 180},
         "a.SVG"},
        {{"--naca", "2412", "--to", "pdf", "--scale", "150"},
         "2412",
         {},
         TFormat::Pdf,
         {0, 0, 0, 150},
         "a.PDF"},
        {{"--naca", "2412", "--to", "csv"}, "2412", {}, TFormat::Csv, {0, 0, 0, 1}, "a.CSV"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Written + std::string(" ") + C.Digits);
        std::vector<std::string> Args = C.Args;
        Args.insert(Args.end(), {"-o", "a"});
        const TRun R = Run(Args);
        EXPECT_EQ(R.Status, 0) << R.Err;
        // A section made to order is not read from a file, so there is nothing to remark on and
        // standard error stays empty.
        EXPECT_EQ(R.Err, "");
        EXPECT_EQ(R.Out, std::string(C.Written) + "\n");
        std::string Saved;
        // Makes and saves the section in this process. The name really written comes back in
        // Saved.
        SaveAs(naca::MakeSection(naca::ReadDesignation(C.Digits), C.How), C.Format,
               (Dir / "reference").string(), C.Options, Saved);
        EXPECT_EQ(ReadBytes(Dir / C.Written), ReadBytes(Saved));
        // Several cases write a.DAT. Removing it keeps a later case from reading the file of an
        // earlier one.
        fs::remove(Dir / C.Written);
    }
    // The name line says how it was made.
    Run({"--naca", "2412", "--to", "selig", "-o", "b"});
    const std::string Written = ReadBytes(Dir / "b.DAT");
    // The defaults become visible here: 161 points, cosine spacing and a closed trailing edge.
    EXPECT_EQ(Written.substr(0, Written.find("\r\n")),
              "NACA 2412 (161 Punkte, Kosinus, Hinterkante geschlossen)");
    const TRun Out = Run({"--naca", "2412", "--te", "open", "--points", "21", "--to", "selig", "-o", "-"});
    // With "-o -" the first line of standard output is the name line of the file, and it changes
    // with the options given.
    EXPECT_EQ(Out.Out.substr(0, Out.Out.find('\r')), "NACA 2412 (21 Punkte, Kosinus, Hinterkante offen)");
    // Edits apply to it as to a file read.
    const TRun Edited = Run({"--naca", "0012", "--thickness", "9", "--to", "selig", "-o", "c"});
    EXPECT_EQ(Edited.Status, 0) << Edited.Err;
    // There is no file to name, so the section's own name stands at the start of the note.
    EXPECT_NE(Edited.Err.find("NACA 0012: Hinweis: "), std::string::npos) << Edited.Err;
}

// --info on a NACA section reads back its digits: thickness and camber, and where the camber is largest.
TEST_F(Cli, NacaInfoReadsBackTheDigits) {
    // Compares measured values with what the digits promise: 2412 means 2 % camber at 40 % of the
    // chord and 12 % thickness. A place of -1 marks a symmetric section, where the largest camber
    // has no place to check. For 23012 the cubic gives about 0.0184 at 15 % of the chord.
    struct Case {
        const char* Digits;
        double Thickness, Camber, CamberAt;
    } Cases[] = {
        {"0012", 0.12, 0, -1},
        {"2412", 0.12, 0.02, 0.4},
        {"4415", 0.15, 0.04, 0.4},
        {"6409", 0.09, 0.06, 0.4},
        // The 230 mean line: its camber at m = 0.15, k1 / 6 m^3 (3 - m) ... by the reports' cubic.
        {"23012", 0.12,
         15.957 / 6 * (0.15 * 0.15 * 0.15 - 3 * 0.2025 * 0.15 * 0.15 + 0.2025 * 0.2025 * (3 - 0.2025) * 0.15),
         0.15},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Digits);
        const TRun R = Run({"--naca", C.Digits, "--spacing", "xfoil", "--info", "--json"});
        ASSERT_EQ(R.Status, 0) << R.Err;
        // Finds the key and reads the number right after it. This is enough here, because the keys
        // asked for include the start of their object and so belong to one value.
        const auto Number = [&](const std::string& Key) {
            const size_t At = R.Out.find(Key);
            EXPECT_NE(At, std::string::npos) << R.Out;
            return std::strtod(R.Out.c_str() + At + Key.size(), nullptr);
        };
        // The tolerance of 1e-4 allows for measuring a section of 245 points and not the formula
        // itself.
        EXPECT_NEAR(Number("\"thickness\": {\"value\": "), C.Thickness, 1e-4);
        EXPECT_NEAR(Number("\"camber\": {\"value\": "), C.Camber, 1e-4);
        // The camber's place among XFOIL's stations, which lie 0.01 of the chord apart there.
        if (C.CamberAt >= 0) {
            // The search for "x" begins at the camber's object, so an earlier "x" in the readouts
            // is not taken for it. The five characters skipped are the key with its colon and
            // blank.
            const size_t At = R.Out.find("\"camber\": {");
            EXPECT_NEAR(std::strtod(R.Out.c_str() + R.Out.find("\"x\": ", At) + 5, nullptr), C.CamberAt,
                        0.01);
        }
        EXPECT_NE(R.Out.find("\"file\": \"NACA " + std::string(C.Digits) + "\""), std::string::npos) << R.Out;
        // XFOIL's spacing has a fixed number of points, which also shows that the option was
        // followed.
        EXPECT_NE(R.Out.find("\"points\": 245"), std::string::npos) << R.Out;
    }
    // The report form of a symmetric section: its thickness, and a closed trailing edge.
    const TRun R = Run({"--naca", "0012", "--points", "2001", "--info", "--json"});
    EXPECT_NE(R.Out.find("\"thickness\": {\"value\": 0.1200"), std::string::npos) << R.Out;
    // Without --te the trailing edge is closed, so its thickness is exactly 0 and is written
    // without decimals.
    EXPECT_NE(R.Out.find("\"te_thickness\": 0,"), std::string::npos) << R.Out;
}

// A refusal of --naca in the language the user reads (the German ones are among the usage errors).
TEST_F(Cli, NacaRefusedInTheUsersLanguage) {
    // The refusal comes before any file is touched, and the last line with the hint at the help
    // has to be translated as well as the message.
    EXPECT_EQ(
        Run({"--naca", "26012", "--info"}, "LANG=en_US.UTF-8 LC_ALL= LANGUAGE=en").Err,
        "velmora-convert: NACA 26012: there is no mean line 260 (210, 220, 230, 240, 250; reflexed 221, 231, "
        "241, 251)\nHelp with: velmora-convert --help\n");
    // The first digit of 2012 asks for 2 % camber, and the second, which should say where, is 0.
    // Such a section cannot be made and is refused, unlike 0012, where both are 0.
    EXPECT_EQ(
        Run({"--naca", "2012", "--info"}, "LANG=fr_FR.UTF-8 LC_ALL= LANGUAGE=fr").Err,
        "velmora-convert: NACA 2012 : la cambrure de 2 % demande sa position (le deuxième chiffre est 0)\n"
        "Aide avec : velmora-convert --help\n");
}

// Every output of a set, byte for byte as this converter wrote it when the outputs were written in one
// place: the whole set in each drawing format, a file per rib in every format, the plan, the cores (one,
// and one per panel); a set with every detail for the board, one of panels, and a whole set too long for
// librsvg in one piece. Each case's files by their names and a 64-bit FNV-1a digest of their bytes. The
// cores' since the path keeps the corner before the nose and the trailing edge's lower corner, the plans'
// since they carry the wing's numbers.
TEST_F(Cli, SetOutputsKeepTheirBytes) {
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "root.dat");
    WriteBytes(Dir / "tip.dat", testutil::SymmetricTip());
    const std::string Hotwire =
        "[hotwire]\ntower_distance = 1000\nblock_left = 200\nkerf = 1.2\nfeed = 300\n";
    // One set that uses nearly every feature of a rib at once: sheeting, caps, stock at both
    // edges, a notch, holes, tabs and the hot wire. A change in any of them shows up in the
    // digests of the drawings.
    Make("board.toml",
         "root = \"root.dat\"\ntip = \"tip.dat\"\nhalf_span = 300\nribs = 4\nroot_chord = 180\n"
         "tip_chord = 120\nwashout = 2\nsweep = 20\nrib_thickness = 3\nsheeting_top = 1.5\n"
         "sheeting_top_to = 30\ncap_top = 1.5\nsheeting_bottom = 1\nsheeting_bottom_to = 40\n"
         "cap_bottom = 1\nte_stock = 12\nle_stock = { width = 4, height = 2, shape = \"square\" }\n"
         "[[notch]]\nat = 25\nwidth = 6\ndepth = 6\nside = \"top\"\n"
         "[holes]\nfrom = 12\nto = 75\nweb = 3\nmin_size = 4\n"
         "[tabs]\nat = [10, 80]\nwidth = 6\nclearance = 3\n" +
             Hotwire);
    // Two panels with a sweep in the first, and dihedral, washout and an elliptic chord in the
    // second. The rib at the break is shared, so 3 + 4 gives six files.
    Make("panels.toml",
         "root = \"root.dat\"\nroot_chord = 180\nsheeting_top = 1\n[[notch]]\nfrom_nose = 50\n"
         "width = 5\ndepth = 5\nside = \"bottom\"\n[[panel]]\nspan = 200\nribs = 3\nsweep = 10\n"
         "[[panel]]\nspan = 300\nribs = 4\ntip = \"tip.dat\"\ntip_chord = 100\n"
         "chord_law = \"elliptic\"\ndihedral = 6\nwashout = 1\n" +
             Hotwire);
    Make("long.toml", "root = \"root.dat\"\nhalf_span = 300\nribs = 6\nroot_chord = 200\npoints = 100000\n");
    // The constants are the decimal form of those used for the single section's digests, so both
    // tests compute the same function. The result is padded to sixteen hex digits, and an empty
    // file would give cbf29ce484222325.
    const auto Fnv = [](const std::string& Bytes) {
        uint64_t H = 14695981039346656037ull;
        for (const char C : Bytes) H = (H ^ static_cast<unsigned char>(C)) * 1099511628211ull;
        char Text[24];
        std::snprintf(Text, sizeof Text, "%016llx", static_cast<unsigned long long>(H));
        return std::string(Text);
    };
    // Every file under the run's folder, by its path, and its digest.
    const auto Digests = [&](const fs::path& Under) {
        std::vector<std::string> Lines;
        for (const fs::directory_entry& E : fs::recursive_directory_iterator(Under))
            if (E.is_regular_file())
                Lines.push_back(fs::relative(E.path(), Under).string() + " " + Fnv(ReadBytes(E.path())));
        // A directory iterator promises no order, so the lines are sorted to match the table,
        // which lists the files by name.
        std::sort(Lines.begin(), Lines.end());
        std::string Out;
        for (const std::string& Line : Lines) Out += Line + "\n";
        return Out;
    };
    struct TCase {
        std::vector<std::string> Args;
        const char* Files;
    };
    // Files lists everything a run may leave, so an extra file fails as well as a changed one. For
    // board.toml the DXF of a rib is the same with and without --lwpolyline or --spline, while
    // panels.toml gives three different results. The cores of its panels are equal under both ways
    // of naming them.
    const TCase Cases[] = {
        {{"--ribs", "board.toml", "--to", "svg", "-o", "out/all"}, "out/all.SVG ac14f486b3204859\n"},
        {{"--ribs", "board.toml", "--to", "dxf", "-o", "out/all"}, "out/all.DXF 92747ec4af007f70\n"},
        {{"--ribs", "board.toml", "--to", "pdf", "-o", "out/all"}, "out/all.PDF e19b5f75e5cc3cc0\n"},
        {{"--ribs", "board.toml", "--to", "selig", "-d", "out"},
         "out/rib01.DAT c18759bbfdac4ed9\n"
         "out/rib02.DAT ec2affb9f8c3d7e5\n"
         "out/rib03.DAT 6447122fc0368306\n"
         "out/rib04.DAT 484288b11b40ea9f\n"},
        {{"--ribs", "board.toml", "--to", "konopka", "-d", "out"},
         "out/rib01.DAT 75d01575db7cb913\n"
         "out/rib02.DAT ee4caf4b5083101c\n"
         "out/rib03.DAT 5a3a9e75e28c90b2\n"
         "out/rib04.DAT c77ef51f1f134eb5\n"},
        {{"--ribs", "board.toml", "--to", "wiechers", "-d", "out"},
         "out/rib01.KOO d325bf9fa26c19e6\n"
         "out/rib02.KOO 63a7ea65f81bc62d\n"
         "out/rib03.KOO d14782175735e603\n"
         "out/rib04.KOO ecc9a73d0ed3b92a\n"},
        {{"--ribs", "board.toml", "--to", "dxf", "-d", "out"},
         "out/rib01.DXF 498735ee4d9f935e\n"
         "out/rib02.DXF d6a986a44ec5dcae\n"
         "out/rib03.DXF 52995d95ee1ae607\n"
         "out/rib04.DXF 78ac48c49120cc06\n"},
        {{"--ribs", "board.toml", "--to", "dxf", "--lwpolyline", "-d", "out"},
         "out/rib01.DXF 498735ee4d9f935e\n"
         "out/rib02.DXF d6a986a44ec5dcae\n"
         "out/rib03.DXF 52995d95ee1ae607\n"
         "out/rib04.DXF 78ac48c49120cc06\n"},
        {{"--ribs", "board.toml", "--to", "dxf", "--spline", "-d", "out"},
         "out/rib01.DXF 498735ee4d9f935e\n"
         "out/rib02.DXF d6a986a44ec5dcae\n"
         "out/rib03.DXF 52995d95ee1ae607\n"
         "out/rib04.DXF 78ac48c49120cc06\n"},
        {{"--ribs", "board.toml", "--to", "svg", "-d", "out"},
         "out/rib01.SVG e8a23299cb1eae48\n"
         "out/rib02.SVG 54e8d8cee0c1f356\n"
         "out/rib03.SVG 977388f9fbf79655\n"
         "out/rib04.SVG 383b1603cc4a64bc\n"},
        {{"--ribs", "board.toml", "--to", "pdf", "-d", "out"},
         "out/rib01.PDF aeb5f3f0379f30a6\n"
         "out/rib02.PDF 2957cd7ca9ca0d21\n"
         "out/rib03.PDF 99658930724fac4d\n"
         "out/rib04.PDF 29978c6ed39fd6b1\n"},
        {{"--ribs", "board.toml", "--plan", "--to", "svg", "-o", "out/plan"},
         "out/plan.SVG b21391eb7a54865f\n"},
        {{"--ribs", "board.toml", "--plan", "--to", "dxf", "-o", "out/plan"},
         "out/plan.DXF e8bbb51a2eae036f\n"},
        {{"--ribs", "board.toml", "--plan", "--to", "pdf", "-o", "out/plan"},
         "out/plan.PDF 243752de60006208\n"},
        {{"--ribs", "board.toml", "--to", "gcode", "-o", "out/core"}, "out/core.gcode 16b85652d929b935\n"},
        {{"--ribs", "panels.toml", "--to", "svg", "-o", "out/all"}, "out/all.SVG 35cf2b5fb1933c67\n"},
        {{"--ribs", "panels.toml", "--to", "dxf", "-o", "out/all"}, "out/all.DXF a279ee16add01f88\n"},
        {{"--ribs", "panels.toml", "--to", "pdf", "-o", "out/all"}, "out/all.PDF 940b862c095421cc\n"},
        {{"--ribs", "panels.toml", "--to", "selig", "-d", "out"},
         "out/rib01.DAT c18759bbfdac4ed9\n"
         "out/rib02.DAT 96739cfa2fa5acdf\n"
         "out/rib03.DAT cb6fb769ecf33ac5\n"
         "out/rib04.DAT 3f8311a3c4efaa1d\n"
         "out/rib05.DAT b7b01f593187feaa\n"
         "out/rib06.DAT efae0690af1dc3af\n"},
        {{"--ribs", "panels.toml", "--to", "konopka", "-d", "out"},
         "out/rib01.DAT 75d01575db7cb913\n"
         "out/rib02.DAT 75d01575db7cb913\n"
         "out/rib03.DAT 75d01575db7cb913\n"
         "out/rib04.DAT ee4caf4b5083101c\n"
         "out/rib05.DAT 5a3a9e75e28c90b2\n"
         "out/rib06.DAT c77ef51f1f134eb5\n"},
        {{"--ribs", "panels.toml", "--to", "wiechers", "-d", "out"},
         "out/rib01.KOO d325bf9fa26c19e6\n"
         "out/rib02.KOO c3505cba57f0f360\n"
         "out/rib03.KOO 83a95675e130df9a\n"
         "out/rib04.KOO bbdd3d4ae61ca675\n"
         "out/rib05.KOO b6923a8a3f5c9e2f\n"
         "out/rib06.KOO 07a451a876f29e7a\n"},
        {{"--ribs", "panels.toml", "--to", "dxf", "-d", "out"},
         "out/rib01.DXF 3ee836a3694ee0a2\n"
         "out/rib02.DXF 79628fd69aec8c24\n"
         "out/rib03.DXF 7f97622a1774f85f\n"
         "out/rib04.DXF 9eb966ac4af81993\n"
         "out/rib05.DXF d5072978672c4932\n"
         "out/rib06.DXF d5fe40d3345a80d4\n"},
        {{"--ribs", "panels.toml", "--to", "dxf", "--lwpolyline", "-d", "out"},
         "out/rib01.DXF c3fae5d5448ffc77\n"
         "out/rib02.DXF c16a4c2e586a7760\n"
         "out/rib03.DXF 4b1c204a46905f22\n"
         "out/rib04.DXF b8cdc85b439cbb02\n"
         "out/rib05.DXF 16b195cc73e121d0\n"
         "out/rib06.DXF 9bdcf1f18634be03\n"},
        {{"--ribs", "panels.toml", "--to", "dxf", "--spline", "-d", "out"},
         "out/rib01.DXF 5aa3e0b2a47ecce7\n"
         "out/rib02.DXF 2176b3b0816f9306\n"
         "out/rib03.DXF 597512810516a55f\n"
         "out/rib04.DXF eb8076eedefabeab\n"
         "out/rib05.DXF 8b7582c8f761035e\n"
         "out/rib06.DXF 8d85e8d9dbadd2ac\n"},
        {{"--ribs", "panels.toml", "--to", "svg", "-d", "out"},
         "out/rib01.SVG c8c3d9386c982047\n"
         "out/rib02.SVG f11c7b84e8a5d2b9\n"
         "out/rib03.SVG e719b7b208564e8b\n"
         "out/rib04.SVG 4828b37f64093449\n"
         "out/rib05.SVG 1f94a73991dab8ee\n"
         "out/rib06.SVG a929cb8d04949d48\n"},
        {{"--ribs", "panels.toml", "--to", "pdf", "-d", "out"},
         "out/rib01.PDF 33b44200f4584385\n"
         "out/rib02.PDF eb5180a5213995af\n"
         "out/rib03.PDF d3a28caa5abad23c\n"
         "out/rib04.PDF 106b2dc37a8701a0\n"
         "out/rib05.PDF 402cd0585a18c314\n"
         "out/rib06.PDF 3997a2580ced8cb4\n"},
        {{"--ribs", "panels.toml", "--to", "csv", "-d", "out"},
         "out/rib01.CSV 6e72bce3039e0e60\n"
         "out/rib02.CSV 32ffab3f843e09e6\n"
         "out/rib03.CSV 0b5bf8d8b070a011\n"
         "out/rib04.CSV b1152859a740c55c\n"
         "out/rib05.CSV ef3abdb457e1ab10\n"
         "out/rib06.CSV 24d2a9a88fdb5b59\n"},
        {{"--ribs", "panels.toml", "--plan", "--to", "svg", "-o", "out/plan"},
         "out/plan.SVG e7fa2fcb7a77af9b\n"},
        {{"--ribs", "panels.toml", "--plan", "--to", "dxf", "-o", "out/plan"},
         "out/plan.DXF 4182b970c930c454\n"},
        {{"--ribs", "panels.toml", "--plan", "--to", "pdf", "-o", "out/plan"},
         "out/plan.PDF 8f1f67d953826da8\n"},
        {{"--ribs", "panels.toml", "--to", "gcode", "-o", "out/core"},
         "out/core-panel1.gcode 7f07196401361ba6\n"
         "out/core-panel2.gcode b308b20097847cf8\n"},
        {{"--ribs", "panels.toml", "--to", "gcode", "-d", "out"},
         "out/panel1.gcode 7f07196401361ba6\n"
         "out/panel2.gcode b308b20097847cf8\n"},
        {{"--ribs", "board.toml", "--to", "pdf", "--page", "a3", "-o", "out/all"},
         "out/all.PDF beb568854c80c19f\n"},
        {{"--ribs", "long.toml", "--to", "svg", "-o", "out/all"}, "out/all.SVG 2337eb5610ab90eb\n"},
        {{"--ribs", "long.toml", "--to", "dxf", "-o", "out/all"}, "out/all.DXF 5d316ed41bb3f66d\n"},
    };
    for (const TCase& Case : Cases) {
        // Each case starts with an empty folder, since a file of the case before would appear in
        // the list of digests.
        fs::remove_all(Dir / "run");
        fs::create_directories(Dir / "run/out");
        std::vector<std::string> Args = Case.Args;
        // Every case has the name of its set in second place. The converter is started in the
        // subfolder run, so the set lies one level up, and the inputs stay out of the digests.
        Args[1] = "../" + Args[1];
        std::string Shown;
        for (const std::string& A : Case.Args) Shown += A + " ";
        // Called here directly because this test builds its own command line and does not go
        // through Run.
        testutil::ExpectLocaleInForce("");
        std::string Command = "cd " + Quote((Dir / "run").string()) + " && " + Quote(VELMORA_CONVERT);
        for (const auto& A : Args) Command += " " + Quote(A);
        // Both streams are thrown away, as a capture inside run would be counted as an output of
        // the converter.
        Command += " > /dev/null 2>&1 < /dev/null";
        EXPECT_EQ(std::system(Command.c_str()), 0) << Shown;
        // Compares names and digests as one text, so a failure shows at once which files differ
        // and what their new digests are.
        EXPECT_EQ(Digests(Dir / "run"), Case.Files) << Shown;
    }
}
