// Nothing lost under hostile conditions, velmora-convert run as a process: closed standard streams, a batch
// whose outputs are its own inputs, signals in the middle of a save, links planted in shared folders,
// non-finite numbers, a report that cannot be written, surprising -o names and standard input and output.
// Wherever a file existed, it is compared byte for byte afterwards.
#include "format.h"
#include "profile_unit.h"
#include "testutil.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using testutil::Quote;
using testutil::ReadBytes;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

const std::string Precious = "precious old file\n";

class NothingLost : public testutil::TempDirTest {
protected:
    using TRun = testutil::TRun;
    TRun Convert(const std::vector<std::string>& Args,
                 const std::string& Redirections = "> .out 2> .err < /dev/null") {
        return testutil::RunConverter(Dir, Args, Redirections);
    }

    // A Selig section of Count points.
    void Section(const fs::path& Path, int Count) {
        std::string Bytes = "SECTION\n";
        for (int I = 0; I < Count; ++I) Bytes += I % 2 ? "0.123456 -0.012345\n" : "0.654321 0.054321\n";
        WriteBytes(Path, Bytes);
    }

    // The files in Folder, but for the hidden ones of this test's own making.
    static std::vector<std::string> Files(const fs::path& Folder) {
        std::vector<std::string> Names;
        for (const auto& E : fs::directory_iterator(Folder)) Names.push_back(E.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }
};

TEST_F(NothingLost, ClosedStandardStreamsNeverLandInAFile) {
    fs::create_directory(Dir / "in");
    std::vector<std::string> Args = {"--to", "dxf", "--lines", "-d", "want"};
    for (int I = 0; I < 12; ++I) {
        Section(Dir / "in" / ("w" + std::to_string(I) + ".dat"), 400);
        Args.push_back("in/w" + std::to_string(I) + ".dat");
    }
    fs::create_directory(Dir / "want");
    ASSERT_EQ(Convert(Args).Status, 0);
    for (const char* Closed : {">&- 2> .err", "> .out 2>&-", ">&- 2>&-"}) {
        SCOPED_TRACE(Closed);
        fs::remove_all(Dir / "got");
        fs::create_directory(Dir / "got");
        std::vector<std::string> Again = Args;
        Again[4] = "got";
        EXPECT_EQ(Convert(Again, std::string(Closed) + " < /dev/null").Status, 0);
        for (int I = 0; I < 12; ++I) {
            const std::string Name = "w" + std::to_string(I) + ".DXF";
            EXPECT_EQ(ReadBytes(Dir / "got" / Name), ReadBytes(Dir / "want" / Name)) << Name;
        }
    }
}

TEST_F(NothingLost, ABatchNeverReplacesItsOwnInputs) {
    WriteBytes(Dir / "x.koo", "W , 1\n100 0\n0 0\n");
    WriteBytes(Dir / "x.DAT", "SELIG\n1 0\n0 0\n");
    for (const auto& Order :
         {std::vector<std::string>{"x.koo", "x.DAT"}, std::vector<std::string>{"x.DAT", "x.koo"}}) {
        std::vector<std::string> Args = {"--to", "selig"};
        Args.insert(Args.end(), Order.begin(), Order.end());
        const TRun R = Convert(Args);
        EXPECT_EQ(R.Status, 1);
        EXPECT_NE(R.Err.find("x.koo: die Ausgabe \"x.DAT\" ist eine Eingabedatei dieses Aufrufs"),
                  std::string::npos)
            << R.Err;
        EXPECT_EQ(ReadBytes(Dir / "x.DAT"), "SELIG\n1 0\n0 0\n");
    }
}

// Starts the converter on Input with the save held open (VELMORA_TEST_HOLD_SAVE), waits until its
// temporary file exists, sends Signal, and returns the exit status.
int InterruptSave(const fs::path& Dir, const std::string& Input, const std::string& Output, int Signal,
                  bool Named) {
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::chdir(Dir.c_str());
        ::setenv("VELMORA_TEST_HOLD_SAVE", "30", 1);
        if (Named) ::setenv("VELMORA_NAMED_TEMPORARY", "1", 1);
        const int Null = ::open("/dev/null", O_RDWR);
        ::dup2(Null, 1);
        ::dup2(Null, 2);
        ::execl(VELMORA_CONVERT, VELMORA_CONVERT, "--to", "dxf", "-o", Output.c_str(), Input.c_str(),
                nullptr);
        ::_exit(127);
    }
    // The temporary file: a hidden name in the folder, or a nameless file the process holds open there.
    const fs::path Folder = Dir / fs::path(Output).parent_path();
    const auto Exists = [&] {
        for (const auto& E : fs::directory_iterator(Folder))
            if (E.path().filename().string().rfind(".velmora-", 0) == 0) return true;
        std::error_code Ec;
        for (const auto& E : fs::directory_iterator("/proc/" + std::to_string(Child) + "/fd", Ec)) {
            const std::string Target = fs::read_symlink(E.path(), Ec).string();
            if (Target.rfind(Folder.string() + "/", 0) == 0 && Target.find("(deleted)") != std::string::npos)
                return true;
        }
        return false;
    };
    for (int Wait = 0; Wait < 3000 && !Exists(); ++Wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Exists()) << "no temporary file seen";
    ::kill(Child, Signal);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return Status;
}

// A whole set is put in place together, yet needs no descriptor per rib: 1,500 ribs under the usual
// limit of open files cut to 256 (each rib kept its folder open before, and 1,018 were the most).
TEST_F(NothingLost, AWholeSetNeedsNoDescriptorPerRib) {
    WriteBytes(Dir / "root.dat", ReadBytes(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat"));
    WriteBytes(Dir / "set.toml", "root = \"root.dat\"\nhalf_span = 600\nribs = 1500\nroot_chord = 200\n"
                                 "tip_chord = 120\npoints = 21\n");
    fs::create_directory(Dir / "out");
    const std::string Command = "cd " + Quote(Dir.string()) + " && ulimit -n 256 && " +
                                Quote(VELMORA_CONVERT) +
                                " --ribs set.toml --to selig -d out > .out 2> .err < /dev/null";
    const int Raw = std::system(Command.c_str());
    ASSERT_TRUE(WIFEXITED(Raw) && WEXITSTATUS(Raw) == 0) << ReadBytes(Dir / ".err");
    const std::vector<std::string> Written = Files(Dir / "out");
    ASSERT_EQ(Written.size(), 1500u);
    EXPECT_EQ(Written.front(), "rib0001.DAT");
    EXPECT_EQ(Written.back(), "rib1500.DAT");
}

// A set killed where no handler runs (SIGKILL) leaves its ribs' temporaries behind; the next run into the
// folder removes them, and leaves alone those of a process that still runs (this test's own, planted).
TEST_F(NothingLost, TheNextSetRemovesWhatAKilledOneLeft) {
    WriteBytes(Dir / "root.dat", ReadBytes(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat"));
    WriteBytes(Dir / "set.toml", "root = \"root.dat\"\nhalf_span = 600\nribs = 20\nroot_chord = 200\n");
    fs::create_directory(Dir / "out");
    const auto Temporaries = [&] {
        std::vector<std::string> Names;
        for (const std::string& Name : Files(Dir / "out"))
            if (Name.rfind(".velmora-", 0) == 0) Names.push_back(Name);
        return Names;
    };
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::chdir(Dir.c_str());
        ::setenv("VELMORA_TEST_HOLD_SAVE", "1", 1); // a second at each rib
        const int Null = ::open("/dev/null", O_RDWR);
        ::dup2(Null, 1);
        ::dup2(Null, 2);
        ::execl(VELMORA_CONVERT, VELMORA_CONVERT, "--ribs", "set.toml", "--to", "selig", "-d", "out",
                nullptr);
        ::_exit(127);
    }
    for (int Wait = 0; Wait < 1000 && Temporaries().size() < 2; ++Wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(Child, SIGKILL);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    const std::vector<std::string> Left = Temporaries();
    ASSERT_GE(Left.size(), 2u) << "no temporaries left by the killed run";
    // One of a process that runs: this test's, named alike.
    std::string Live = Left.front();
    Live.replace(9, Live.find('-', 9) - 9, std::to_string(::getpid()));
    WriteBytes(Dir / "out" / Live, "still being written");
    const std::string Command = "cd " + Quote(Dir.string()) + " && " + Quote(VELMORA_CONVERT) +
                                " --ribs set.toml --to selig -d out > .out 2> .err < /dev/null";
    const int Raw = std::system(Command.c_str());
    ASSERT_TRUE(WIFEXITED(Raw) && WEXITSTATUS(Raw) == 0) << ReadBytes(Dir / ".err");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{Live});
    EXPECT_EQ(Files(Dir / "out").size(), 21u);
}

TEST_F(NothingLost, AnInterruptedSaveLeavesNothingBehind) {
    Section(Dir / "in.dat", 2000);
    fs::create_directory(Dir / "out");
    struct Case {
        int Signal;
        bool Named; // the hidden-name way, for file systems without nameless files
    } Cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGKILL, false},
                 {SIGINT, true},  {SIGTERM, true},  {SIGHUP, true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Signal) + (C.Named ? " named" : " nameless"));
        WriteBytes(Dir / "out" / "old.DXF", Precious);
        const int Status = InterruptSave(Dir, "in.dat", "out/old", C.Signal, C.Named);
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == C.Signal) << Status;
        EXPECT_EQ(Files(Dir / "out"), std::vector<std::string>{"old.DXF"});
        EXPECT_EQ(ReadBytes(Dir / "out" / "old.DXF"), Precious);
        // A new file: nothing at all.
        fs::remove(Dir / "out" / "old.DXF");
        InterruptSave(Dir, "in.dat", "out/new", C.Signal, C.Named);
        EXPECT_EQ(Files(Dir / "out"), std::vector<std::string>{});
    }
}

TEST_F(NothingLost, AReaderThatGoesAwayEndsWithStatusOne) {
    // "| head -1": the batch goes on, writes every file, leaves no temporary, and says it lost the report.
    std::vector<std::string> Args = {"--to", "wiechers", "-d", "out"};
    for (int I = 0; I < 40; ++I) {
        Section(Dir / ("w" + std::to_string(I) + ".dat"), 3000);
        Args.push_back("w" + std::to_string(I) + ".dat");
    }
    fs::create_directory(Dir / "out");
    std::string Command = "cd " + Quote(Dir.string()) + " && " + Quote(VELMORA_CONVERT);
    for (const auto& A : Args) Command += " " + Quote(A);
    Command =
        "bash -c " + Quote("set -o pipefail; " + Command + " 2> .err < /dev/null | head -c 1 > /dev/null");
    const int Raw = std::system(Command.c_str());
    EXPECT_EQ(WEXITSTATUS(Raw), 1);
    EXPECT_EQ(Files(Dir / "out").size(), 40u);
    // A full disk for the report: the same.
    const TRun R = Convert({"--to", "selig", "-o", "out/one", "w0.dat"}, "> /dev/full 2> .err < /dev/null");
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find("die Standardausgabe ließ sich nicht schreiben"), std::string::npos) << R.Err;
}

TEST_F(NothingLost, APlantedLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made by root";
    Section(Dir / "in.dat", 3);
    const fs::path Shared = Dir / "shared";
    fs::create_directory(Shared);
    fs::permissions(Shared, fs::perms::all | fs::perms::sticky_bit);
    WriteBytes(Dir / "victim", Precious);
    fs::create_symlink(Dir / "victim", Shared / "x.DXF");
    ASSERT_EQ(::lchown((Shared / "x.DXF").c_str(), 65534, 65534), 0);
    const TRun R = Convert({"--to", "dxf", "-o", "shared/x.DXF", "in.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "in.dat: die Datei \"shared/x.DXF\" lässt sich nicht anlegen (eine Verknüpfung eines "
                     "anderen Benutzers in "
                     "einem gemeinsamen Ordner wird nicht verfolgt)\n");
    EXPECT_EQ(ReadBytes(Dir / "victim"), Precious);
    // The user's own link there is followed, as before.
    ASSERT_EQ(::lchown((Shared / "x.DXF").c_str(), 0, 0), 0);
    EXPECT_EQ(Convert({"--to", "dxf", "-o", "shared/x.DXF", "in.dat"}).Status, 0);
    EXPECT_TRUE(fs::is_symlink(Shared / "x.DXF"));
    EXPECT_NE(ReadBytes(Dir / "victim"), Precious);
}

TEST_F(NothingLost, WrongCallsAreRefusedBeforeAnythingIsWritten) {
    Section(Dir / "in.dat", 3);
    fs::create_directory(Dir / "folder");
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    } Cases[] = {
        {{"--to", "dxf", "--scale", "nan", "in.dat"}, "ungültige Zahl \"nan\" für --scale"},
        {{"--to", "dxf", "--scale", "inf", "in.dat"}, "ungültige Zahl \"inf\" für --scale"},
        {{"--to", "svg", "--offset", "0", "-inf", "0", "in.dat"}, "ungültige Zahl \"-inf\" für --offset"},
        {{"--to", "dxf", "-o", "folder", "in.dat"},
         "\"-o folder\" nennt einen Ordner, keine Datei (für einen Ordner: -d)"},
        {{"--to", "dxf", "-o", "folder/", "in.dat"},
         "\"-o folder/\" nennt einen Ordner, keine Datei (für einen Ordner: -d)"},
        {{"--to", "dxf", "-o", "/dev/null", "in.dat"},
         "\"-o /dev/null\" ist keine gewöhnliche Datei (für die Standardausgabe: -o -)"},
        {{"--to", "dxf", "-"}, "die Standardeingabe \"-\" braucht \"-o\""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        const TRun R = Convert(C.Args);
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Err,
                  std::string("velmora-convert: ") + C.Message + "\nHilfe mit: velmora-convert --help\n");
    }
    EXPECT_EQ(Files(Dir), (std::vector<std::string>{"folder", "in.dat"}));
    EXPECT_TRUE(fs::is_empty(Dir / "folder"));
}

TEST_F(NothingLost, StandardInputAndOutput) {
    Section(Dir / "in.dat", 5);
    TProf P;
    P.LoadSelig((Dir / "in.dat").string());
    std::string Want;
    SaveAs(P, TFormat::Konopka, (Dir / "want").string(), {}, Want);
    TRun R = Convert({"--to", "konopka", "-o", "-", "in.dat"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, ReadBytes(Want));
    R = Convert({"--to", "konopka", "-o", "-", "-"}, "> .out 2> .err < in.dat");
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, ReadBytes(Want));
    EXPECT_EQ(Files(Dir), (std::vector<std::string>{"in.dat", "want.DAT"}));
}

TEST_F(NothingLost, NonFiniteCoordinatesAreAReadErrorNamingTheLine) {
    WriteBytes(Dir / "nan.dat", "N\n1 0\nnan 0.5\n");
    WriteBytes(Dir / "old.DXF", Precious);
    const TRun R = Convert({"--to", "dxf", "-o", "old", "nan.dat"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "nan.dat:3: \"nan\" ist keine gültige Zahl\n");
    EXPECT_EQ(ReadBytes(Dir / "old.DXF"), Precious);
}

} // namespace
