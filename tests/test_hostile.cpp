// Hostile input, through the core and through velmora-convert: each case with what the user should see.
// In every case there is a clear error or a correct result, and a file already at the output path stays
// as it was unless the write succeeded.
#include "load.h"
#include "profile_unit.h"
#include "testutil.h"

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <random>

using testutil::ReadBytes;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

const std::string Precious = "precious old file\n";

class Hostile : public testutil::TempDirTest {
protected:
    using TRun = testutil::TRun;
    TRun Convert(const std::vector<std::string>& Args) { return testutil::RunConverter(Dir, Args); }

    // What the core says when it loads Name: its error message, or "" and the profile.
    std::string Load(const std::string& Name, TProf& P) {
        try {
            LoadProfileFile(P, (Dir / Name).string());
            return "";
        } catch (const EProfileError& E) {
            return E.Message();
        }
    }
};

struct TCase {
    const char* Name;    // file name
    std::string Bytes;   // its contents
    std::string Message; // the core's message, "" for a successful read
    int32_t Count;       // points read (also after an error)
    int Line = 0;        // the line the converter names with the error (from 1), 0 for none
};

std::string Junk(size_t Size, unsigned Seed) {
    std::mt19937 Random(Seed);
    std::string S(Size, '\0');
    for (char& C : S) C = static_cast<char>(Random() & 0xFF);
    return S;
}

TEST_F(Hostile, SmallFilesThroughCoreAndConverter) {
    const TCase Cases[] = {
        {"empty.dat", "",
         "Zeilenindex (1) außerhalb der Liste (die Datei ist zu kurz für einen Namen und einen Punkt)", 0},
        {"empty.koo", "",
         "Zeilenindex (0) außerhalb der Liste (die Datei ist zu kurz für einen Namen und einen Punkt)", 0},
        // Bytes of no text: the reason, as reading by content gives it.
        {"nul.dat", std::string("N\n0\0.5 1\n", 9),
         "kein Profil erkannt: die Datei enthält Binärdaten (das Steuerzeichen 0 in Zeile 2), keine "
         "Koordinaten "
         "als Text",
         1, 2},
        {"nulname.dat", std::string("N\0\0\n1 2\n", 8), "", 1},
        {"maxcount.koo", "W , 2147483647\n1 2\n",
         "Zeilenindex (2) außerhalb der Liste (der Kopf in Zeile 1 nennt mehr Punkte, als die Datei Zeilen "
         "hat)",
         1},
        {"mincount.koo", "W , -2147483648\n1 2\n3 4\n", "", 1},
        {"overcount.koo", "W , 2147483648\n1 2\n", "\"2147483648\" ist keine gültige ganze Zahl", 0, 1},
        {"huge.dat", "N\n1e400 0\n", "\"1e400\" ist keine gültige Zahl", 1, 2},
        {"tiny.dat", "N\n1e-400 -0\n", "", 1},
        {"inf.dat", "N\ninf -NaN\n", "\"inf\" ist keine gültige Zahl", 1, 2}, // only finite coordinates
        {"crlf-cr.dat", "N\r\r1 2\r", "", 1},
        {"comma-only.dat", "N\n,\n", "", 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteBytes(Dir / C.Name, C.Bytes);
        TProf P;
        EXPECT_EQ(Load(C.Name, P), C.Message);
        EXPECT_EQ(P.Count(), C.Count);

        // The converter: a clear message or a file, and the old file at the output untouched on failure.
        const std::string Out = std::string(C.Name) + ".out.DXF";
        WriteBytes(Dir / Out, Precious);
        const TRun R = Convert({"--to", "dxf", "-o", Out, C.Name});
        if (C.Message.empty() && C.Count > 0) {
            EXPECT_EQ(R.Status, 0) << R.Err;
            EXPECT_EQ(R.Out, Out + "\n");
            EXPECT_NE(ReadBytes(Dir / Out), Precious);
        } else {
            EXPECT_EQ(R.Status, 1);
            const std::string Expected =
                C.Message.empty() ? std::string("keine Koordinaten in der Datei") : C.Message;
            const std::string Where = C.Line > 0 ? ":" + std::to_string(C.Line) : "";
            // On the terminal the bytes of no text as \xNN: a NUL or an escape sequence of the file's
            // never reaches it.
            EXPECT_EQ(R.Err, std::string(C.Name) + Where + ": " + EscapeNonText(Expected) + "\n");
            EXPECT_EQ(ReadBytes(Dir / Out), Precious);
        }
    }
    // Values that a double holds only as zero or as a signed zero are read as such.
    TProf P;
    Load("tiny.dat", P);
    EXPECT_EQ(P.Points[0].x, 0.0);
    EXPECT_TRUE(std::signbit(P.Points[0].y));
}

TEST_F(Hostile, BinaryJunkNeverCrashes) {
    for (unsigned Seed = 0; Seed < 200; ++Seed) {
        for (const char* Ext : {".dat", ".koo"}) {
            const std::string Name = "junk" + std::to_string(Seed) + Ext;
            WriteBytes(Dir / Name, (Seed % 3 ? "N\n" : "") + Junk(1 + Seed * 37 % 5000, Seed));
            TProf P;
            Load(Name, P); // an error or points; any other exception or a crash fails the test
        }
    }
    const TRun R = Convert({"--to", "wiechers", "-d", ".", "junk7.dat", "junk8.koo"});
    EXPECT_NE(R.Status, 2);
    EXPECT_NE(R.Status, -1);
}

// Two gigabytes of NUL bytes (a sparse file: no disk is used), read by content: refused for its first
// bytes, with the line they stand in, as a small file of them is. A file with a name line and a point
// before them likewise.
TEST_F(Hostile, GigabytesOfBinaryBytesReadByContent) {
    for (const std::string Start : {"", "NACA\n1 0\n"}) {
        SCOPED_TRACE(Start);
        WriteBytes(Dir / "nul.bin", Start);
        std::filesystem::resize_file(Dir / "nul.bin", std::uintmax_t{2} << 30);
        const TRun R = Convert({"--from", "auto", "--to", "selig", "-o", "out", "nul.bin"});
        EXPECT_EQ(R.Status, 1);
        EXPECT_EQ(R.Err, Start.empty() ? "nul.bin:1: kein Profil erkannt: die Datei enthält Binärdaten (das "
                                         "Steuerzeichen 0 in Zeile 1), keine Koordinaten als Text\n"
                                       : "nul.bin:3: kein Profil erkannt: die Datei enthält Binärdaten (das "
                                         "Steuerzeichen 0 in Zeile 3), keine Koordinaten als Text\n");
        EXPECT_FALSE(std::filesystem::exists(Dir / "out.DAT"));
    }
}

TEST_F(Hostile, HundredMegabyteLine) {
    std::string Bytes = "N\n";
    Bytes.append(100u << 20, '7');
    Bytes.append(" 1\n");
    WriteBytes(Dir / "long.dat", Bytes);
    Bytes.clear();
    Bytes.shrink_to_fit();
    TProf P;
    // One number of a hundred million digits is no number a double holds.
    const std::string Message = Load("long.dat", P);
    const std::string Tail = "7\" ist keine gültige Zahl";
    EXPECT_EQ(Message.size(), (100u << 20) + Tail.size());
    EXPECT_EQ(Message.substr(Message.size() - Tail.size()), Tail);
    const TRun R = Convert({"--to", "selig", "-o", "out", "long.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_LT(R.Err.size(), 3000u); // the message is cut short for the terminal
}

TEST_F(Hostile, TenMillionShortLines) {
    {
        std::string Bytes = "N\n";
        Bytes.reserve(40u << 20);
        for (int I = 0; I < 10000000; ++I) Bytes += (I & 1) ? "1 0\n" : "0 1\n";
        WriteBytes(Dir / "many.dat", Bytes);
    }
    TProf P;
    EXPECT_EQ(Load("many.dat", P), "");
    EXPECT_EQ(P.Count(), 10000000);
    EXPECT_EQ(P.Points[9999999].x, 1.0);
    P.Clear();
    const TRun R = Convert({"--to", "konopka", "-o", "many-k.dat", "many.dat"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(fs::file_size(Dir / "many-k.dat"), 10000000u * 19u);
}

TEST_F(Hostile, OddFileNames) {
    const std::string Latin1 = "fl\xfc"
                               "gel.dat"; // not UTF-8
    WriteBytes(Dir / Latin1, "N\n1 0\n0 0\n");
    TProf P;
    EXPECT_EQ(Load(Latin1, P), "");
    EXPECT_EQ(P.FileName, Latin1);
    TRun R = Convert({"--to", "wiechers", Latin1});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Out, "fl\xfc"
                     "gel.KOO\n");

    const std::string Long(250, 'w');
    WriteBytes(Dir / (Long + ".dat"), "N\n1 0\n0 0\n");
    R = Convert({"--to", "dxf", Long + ".dat"});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Out, Long + ".DXF\n");

    const std::string TooLong(300, 'x'); // longer than a file name may be
    R = Convert({"--to", "dxf", TooLong + ".dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, TooLong + ".dat: die Datei \"" + TooLong +
                         ".dat\" lässt sich nicht öffnen (der Name ist zu lang)\n");
}

TEST_F(Hostile, FoldersAndUnwritablePlaces) {
    fs::create_directory(Dir / "folder.dat");
    TRun R = Convert({"--to", "dxf", "folder.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "folder.dat: die Datei \"folder.dat\" lässt sich nicht öffnen (das ist ein Ordner)\n");

    WriteBytes(Dir / "wing.dat", "N\n1 0\n0 0\n");
    fs::create_directory(Dir / "taken.DXF");
    R = Convert({"--to", "dxf", "-o", "taken", "wing.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "wing.dat: die Datei \"taken.DXF\" lässt sich nicht anlegen (das ist ein Ordner)\n");
    EXPECT_TRUE(fs::is_directory(Dir / "taken.DXF"));

    // A folder where nothing can be created, even by root.
    R = Convert({"--to", "dxf", "-d", "/proc", "wing.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(
        R.Err,
        "wing.dat: die Datei \"/proc/wing.DXF\" lässt sich nicht anlegen (in diesem Ordner lassen sich keine "
        "Dateien anlegen)\n");
}

TEST_F(Hostile, UnreadableFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file; permissions cannot be tested as root";
    WriteBytes(Dir / "secret.dat", "N\n1 0\n");
    fs::permissions(Dir / "secret.dat", fs::perms::none);
    const TRun R = Convert({"--to", "dxf", "secret.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "secret.dat: die Datei \"secret.dat\" lässt sich nicht öffnen\n");
}

// A disk that fills up during the write: a small memory file system, where this machine lets us mount one.
TEST_F(Hostile, DiskFullDuringTheWrite) {
    const fs::path Small = Dir / "small";
    fs::create_directory(Small);
    if (::mount("tmpfs", Small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and the right to mount)";
    struct Unmount {
        fs::path P;
        ~Unmount() { ::umount(P.c_str()); }
    } Guard{Small};
    std::string Bytes = "N\n";
    for (int I = 0; I < 20000; ++I) Bytes += "0.123456 0.654321\n";
    WriteBytes(Dir / "big.dat", Bytes);
    WriteBytes(Small / "big.DXF", Precious);
    const TRun R = Convert({"--to", "dxf", "-d", "small", "big.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "big.dat: Schreibfehler (der Datenträger ist voll)\n");
    EXPECT_EQ(ReadBytes(Small / "big.DXF"), Precious);
    EXPECT_EQ(std::distance(fs::directory_iterator(Small), fs::directory_iterator()), 1);
}

} // namespace
