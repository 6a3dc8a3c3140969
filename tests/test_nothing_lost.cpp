// Nothing lost under hostile conditions, velmora-convert run as a process: closed standard streams, a batch
// whose outputs are its own inputs, signals in the middle of a save, links planted in shared folders,
// non-finite numbers, a report that cannot be written, surprising -o names and standard input and output.
// Wherever a file existed, it is compared byte for byte afterwards.
#include "format.h"
#include "profile_unit.h"
#include "testutil.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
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
    // A reader that goes away ("| head -1"): the batch goes on, writes every file, leaves no temporary, and
    // says it lost the report.
    std::vector<std::string> Args = {"--to", "wiechers", "-d", "out"};
    for (int I = 0; I < 40; ++I) {
        Section(Dir / ("w" + std::to_string(I) + ".dat"), 3000);
        Args.push_back("w" + std::to_string(I) + ".dat");
    }
    fs::create_directory(Dir / "out");
    std::string Command = "cd " + Quote(Dir.string()) + " && exec " + Quote(VELMORA_CONVERT);
    for (const auto& A : Args) Command += " " + Quote(A);
    Command += " 2> .err < /dev/null";
    // The reader gone before the first name is written, whatever the machine's load: its end of the pipe
    // closed before the converter starts.
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    ::close(Pipe[0]);
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::dup2(Pipe[1], 1);
        ::close(Pipe[1]);
        ::execl("/bin/sh", "sh", "-c", Command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(Pipe[1]);
    int Raw = 0;
    ASSERT_EQ(::waitpid(Child, &Raw, 0), Child);
    EXPECT_TRUE(WIFEXITED(Raw)) << Raw;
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

// A link of another user at the name of a rib is followed in no folder, sticky or not: the set is refused
// and the link's target keeps its bytes. The user's own link is followed as a single save follows it.
TEST_F(NothingLost, ASetFollowsNoLinkOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made by root";
    WriteBytes(Dir / "root.dat", ReadBytes(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat"));
    WriteBytes(Dir / "set.toml", "root = \"root.dat\"\nhalf_span = 600\nribs = 3\nroot_chord = 200\n");
    const struct Case {
        fs::perms Mode;
        const char* Why;
    } Cases[] = {
        {fs::perms::all, "eine Verknüpfung eines anderen Benutzers wird nicht verfolgt"},
        {fs::perms::all | fs::perms::sticky_bit,
         "eine Verknüpfung eines anderen Benutzers in einem gemeinsamen Ordner wird nicht verfolgt"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Why);
        const fs::path Shared = Dir / "shared";
        fs::remove_all(Shared);
        fs::create_directory(Shared);
        fs::permissions(Shared, C.Mode);
        WriteBytes(Dir / "victim", Precious);
        fs::create_symlink(Dir / "victim", Shared / "rib02.SVG");
        ASSERT_EQ(::lchown((Shared / "rib02.SVG").c_str(), 65534, 65534), 0);
        TRun R = Convert({"--ribs", "set.toml", "--to", "svg", "-d", "shared"});
        EXPECT_EQ(R.Status, 1);
        EXPECT_NE(R.Err.find("set.toml: Rippe 2: die Datei \"shared/rib02.SVG\" lässt sich nicht anlegen (" +
                             std::string(C.Why) + ")\n"),
                  std::string::npos)
            << R.Err;
        EXPECT_EQ(ReadBytes(Dir / "victim"), Precious);
        EXPECT_EQ(Files(Shared), std::vector<std::string>{"rib02.SVG"});
        EXPECT_TRUE(fs::is_symlink(Shared / "rib02.SVG"));
        // The user's own link: the rib is saved through it, the link stays.
        ASSERT_EQ(::lchown((Shared / "rib02.SVG").c_str(), 0, 0), 0);
        R = Convert({"--ribs", "set.toml", "--to", "svg", "-d", "shared"});
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_TRUE(fs::is_symlink(Shared / "rib02.SVG"));
        EXPECT_EQ(ReadBytes(Dir / "victim").rfind("<?xml", 0), 0u);
        EXPECT_EQ(Files(Shared), (std::vector<std::string>{"rib01.SVG", "rib02.SVG", "rib03.SVG"}));
    }
}

// Starts the converter in Dir with Args and the variables Env set, its standard error into Err; returns
// its process id.
pid_t StartConverter(const fs::path& Dir, const std::vector<std::string>& Args,
                     const std::vector<std::pair<const char*, const char*>>& Env, const std::string& Err) {
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::chdir(Dir.c_str());
        for (const auto& [Name, Value] : Env) ::setenv(Name, Value, 1);
        const rlimit NoCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &NoCore); // SIGQUIT would leave a core file
        const int Null = ::open("/dev/null", O_RDWR);
        const int ErrFile = ::open(Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(Null, 0);
        ::dup2(Null, 1);
        ::dup2(ErrFile, 2);
        std::vector<char*> Argv{const_cast<char*>(VELMORA_CONVERT)};
        for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
        Argv.push_back(nullptr);
        ::execv(VELMORA_CONVERT, Argv.data());
        ::_exit(127);
    }
    return Child;
}

// The files of Folder with their bytes.
std::map<std::string, std::string> Contents(const fs::path& Folder) {
    std::map<std::string, std::string> Held;
    for (const auto& E : fs::directory_iterator(Folder))
        Held[E.path().filename().string()] = ReadBytes(E.path());
    return Held;
}

// A set file of Ribs ribs of the NACA 2412 with Washout.
void WriteSet(const fs::path& Dir, const std::string& Name, int Ribs, const char* Washout) {
    if (!fs::exists(Dir / "root.dat"))
        WriteBytes(Dir / "root.dat", ReadBytes(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat"));
    WriteBytes(Dir / Name, "root = \"root.dat\"\nhalf_span = 600\nribs = " + std::to_string(Ribs) +
                               "\nroot_chord = 200\npoints = 41\nwashout = " + Washout + "\n");
}

// The temporaries of unfinished saves in Folder.
size_t Temporaries(const fs::path& Folder) {
    size_t Count = 0;
    std::error_code Ec;
    for (const auto& E : fs::directory_iterator(Folder, Ec))
        Count += E.path().filename().string().rfind(".velmora-", 0) == 0;
    return Count;
}

// Two runs of two sets into one folder at once: the folder holds what the two would leave one after the
// other, never ribs of both in the place of one set's. Of a nine-rib set put in after a twelve-rib one,
// rib10 to rib12 stay, named in the later run's note. The first run puts its ribs in place slowly (4 ms a
// rib), the second, started once the first's temporaries are seen, quickly (1 ms), so that the second
// overtakes the first where nothing holds it back.
TEST_F(NothingLost, TwoSetsIntoOneFolderAtOnceGoInOneAfterTheOther) {
    WriteSet(Dir, "a.toml", 9, "0");
    WriteSet(Dir, "b.toml", 9, "3");
    WriteSet(Dir, "c.toml", 12, "1");
    std::map<std::string, std::map<std::string, std::string>> Alone;
    for (const char* Set : {"a", "b", "c"}) {
        fs::create_directory(Dir / (std::string("alone-") + Set));
        ASSERT_EQ(
            Convert({"--ribs", std::string(Set) + ".toml", "--to", "svg", "-d", std::string("alone-") + Set})
                .Status,
            0);
        Alone[Set] = Contents(Dir / (std::string("alone-") + Set));
    }
    ASSERT_EQ(Alone["a"].size(), 9u);
    ASSERT_EQ(Alone["c"].size(), 12u);
    ASSERT_NE(Alone["a"].rbegin()->second, Alone["b"].rbegin()->second); // the root ribs are alike
    const std::string Extras = "enthält noch rib10 … rib12 (3 Dateien) aus einem anderen Lauf";
    int Mixed = 0;
    for (const auto& [First, Second] : {std::pair("a", "b"), std::pair("a", "c"), std::pair("c", "a")}) {
        for (int Round = 0; Round < 20; ++Round) {
            SCOPED_TRACE(std::string(First) + " with " + Second + ", round " + std::to_string(Round));
            const fs::path Out = Dir / "out";
            fs::remove_all(Out);
            fs::create_directory(Out);
            const std::map<std::string, std::string> Err = {{First, ".err1"}, {Second, ".err2"}};
            const pid_t One =
                StartConverter(Dir, {"--ribs", std::string(First) + ".toml", "--to", "svg", "-d", "out"},
                               {{"VELMORA_TEST_SLOW_PLACING", "4"}}, ".err1");
            for (int Wait = 0; Wait < 20000 && Temporaries(Out) == 0; ++Wait)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            const pid_t Two =
                StartConverter(Dir, {"--ribs", std::string(Second) + ".toml", "--to", "svg", "-d", "out"},
                               {{"VELMORA_TEST_SLOW_PLACING", "1"}}, ".err2");
            int Status1 = 0, Status2 = 0;
            ::waitpid(One, &Status1, 0);
            ::waitpid(Two, &Status2, 0);
            ASSERT_TRUE(WIFEXITED(Status1) && WEXITSTATUS(Status1) == 0) << ReadBytes(Dir / ".err1");
            ASSERT_TRUE(WIFEXITED(Status2) && WEXITSTATUS(Status2) == 0) << ReadBytes(Dir / ".err2");
            const std::map<std::string, std::string> Held = Contents(Out);
            bool OneSet = false;
            for (const auto& [Last, Earlier] : {std::pair(Second, First), std::pair(First, Second)}) {
                std::map<std::string, std::string> Want = Alone[Earlier];
                for (const auto& [Name, Bytes] : Alone[Last]) Want[Name] = Bytes;
                if (Held != Want) continue;
                OneSet = true;
                // The later run names what is left of the earlier set, and only that.
                const std::string Said = ReadBytes(Dir / Err.at(Last));
                EXPECT_EQ(Said.find(Extras) != std::string::npos, Held.size() > Alone[Last].size()) << Said;
                EXPECT_EQ(Said.find("enthält noch") != std::string::npos, Held.size() > Alone[Last].size())
                    << Said;
            }
            Mixed += !OneSet;
        }
    }
    EXPECT_EQ(Mixed, 0) << "folders that hold ribs of both sets";
}

// Puts a copy of the set in Dir/old into Dir/out and starts the run of new.toml into it, which puts its
// ribs in place Slow milliseconds apart; waits until Reached(Out, Placed) holds, the number of ribs of old
// that now hold other bytes in Out (the new run's). Returns the run's process id, or -1 where that was
// never seen.
pid_t StartOverOldSet(const fs::path& Dir, const char* Slow,
                      const std::function<bool(const fs::path&, size_t)>& Reached) {
    const fs::path Out = Dir / "out";
    fs::remove_all(Out);
    fs::copy(Dir / "old", Out);
    const std::map<std::string, std::string> Old = Contents(Dir / "old");
    const pid_t Child = StartConverter(Dir, {"--ribs", "new.toml", "--to", "svg", "-d", "out"},
                                       {{"VELMORA_TEST_SLOW_PLACING", Slow}}, ".err");
    const auto Placed = [&] {
        size_t In = 0;
        for (const auto& [Name, Bytes] : Old) {
            std::error_code Ec;
            if (fs::is_regular_file(Out / Name, Ec) && ReadBytes(Out / Name) != Bytes) ++In;
        }
        return In;
    };
    for (int Wait = 0; Wait < 20000; ++Wait) {
        if (Reached(Out, Placed())) return Child;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
    return -1;
}

// An ending signal while a set goes in (seen by its ribs' temporaries and the new ribs appearing, slowed to
// five milliseconds a rib) ends the program only once the whole new set is in place: never a folder of two
// sets, nor a temporary left. Before the first rib went in, the old set stays whole.
TEST_F(NothingLost, ASignalWhileASetGoesInLeavesOneSetWhole) {
    WriteSet(Dir, "old.toml", 20, "0");
    WriteSet(Dir, "new.toml", 20, "2");
    for (const char* Set : {"old", "new"}) {
        fs::create_directory(Dir / Set);
        ASSERT_EQ(Convert({"--ribs", std::string(Set) + ".toml", "--to", "svg", "-d", Set}).Status, 0);
    }
    const std::map<std::string, std::string> Old = Contents(Dir / "old"), New = Contents(Dir / "new");
    ASSERT_EQ(Old.size(), 20u);
    for (const int Signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP}) {
        for (const size_t Placed : {0, 1, 2, 9, 18}) { // of the 19 that are not the root's
            SCOPED_TRACE("signal " + std::to_string(Signal) + " after " + std::to_string(Placed) + " ribs");
            // Half the ribs written and kept under their temporary names, or Placed new ribs in place.
            const pid_t Child = StartOverOldSet(Dir, "5", [&](const fs::path& Out, size_t In) {
                return Placed == 0 ? Temporaries(Out) >= 10 : In >= Placed;
            });
            ASSERT_GT(Child, 0) << "the set was never seen going in";
            ::kill(Child, Signal);
            int Status = 0;
            ::waitpid(Child, &Status, 0);
            EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == Signal)
                << Status << ReadBytes(Dir / ".err");
            const std::map<std::string, std::string> Held = Contents(Dir / "out");
            if (Placed > 0)
                EXPECT_TRUE(Held == New) << "the new set is not whole";
            else
                EXPECT_TRUE(Held == New || Held == Old) << "neither set whole";
        }
    }
}

// A rib that cannot be put in place after others went in (a folder put at its name meanwhile) takes the
// set back: the ribs it replaced hold their old bytes again, those it added are gone, no temporary stays.
// The new set has two ribs more than the old one, the last of which meets the folder.
TEST_F(NothingLost, ARibThatCannotGoInTakesTheSetBack) {
    WriteSet(Dir, "old.toml", 18, "0");
    WriteSet(Dir, "new.toml", 20, "2");
    fs::create_directory(Dir / "old");
    ASSERT_EQ(Convert({"--ribs", "old.toml", "--to", "svg", "-d", "old"}).Status, 0);
    const std::map<std::string, std::string> Old = Contents(Dir / "old");
    for (const size_t Placed : {1, 9}) {
        SCOPED_TRACE("after " + std::to_string(Placed) + " ribs");
        const pid_t Child =
            StartOverOldSet(Dir, "20", [&](const fs::path&, size_t In) { return In >= Placed; });
        ASSERT_GT(Child, 0) << "the set was never seen going in";
        const fs::path Out = Dir / "out";
        fs::create_directory(Out / "rib20.SVG");
        int Status = 0;
        ::waitpid(Child, &Status, 0);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << Status;
        EXPECT_NE(ReadBytes(Dir / ".err")
                      .find("die Datei \"out/rib20.SVG\" lässt sich nicht anlegen (das ist ein Ordner)"),
                  std::string::npos)
            << ReadBytes(Dir / ".err");
        fs::remove(Out / "rib20.SVG");
        EXPECT_TRUE(Contents(Out) == Old) << "the old set is not whole";
    }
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
