// velmora-convert --info on a library: a folder or a zip archive listed file by file, each file's object
// the one --info gives that file on its own, a file that cannot be read with its reason.
#include "testutil.h"
#include "ziputil.h"

#include <cstdlib>
#include <sstream>

using testutil::MakeZip;
using testutil::ReadBytes;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

using testutil::TRun;

// The converter run in the folder In with Args.
TRun RunIn(const fs::path& In, const std::vector<std::string>& Args) {
    return testutil::RunConverter(In, Args);
}

// The objects of a --json list, one a line as the converter writes them, without the comma between.
std::vector<std::string> Objects(const std::string& Json) {
    std::vector<std::string> Out;
    std::istringstream In(Json);
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line == "[" || Line == "]") continue;
        if (!Line.empty() && Line.back() == ',') Line.pop_back();
        Out.push_back(Line);
    }
    return Out;
}

class CliLibrary : public testutil::TempDirTest {
protected:
    TRun Run(const std::vector<std::string>& Args) { return RunIn(Dir, Args); }
};

const std::string Section = ReadBytes(testutil::SourceDir() / "tests/data/naca2412.dat");

} // namespace

// A folder with a section, a binary file, a subfolder and a file read by content: every one listed in the
// order of the names, each as --info lists it on its own; a note on how a file was read named with it.
TEST_F(CliLibrary, FolderListsEachFileAsOnItsOwn) {
    fs::create_directories(Dir / "series" / "sub");
    WriteBytes(Dir / "series" / "a2412.dat", Section);
    WriteBytes(Dir / "series" / "binary.dat", std::string("\x7f"
                                                          "ELF\x02\x01\x01\0\0\0\0",
                                                          12) +
                                                  std::string(500, '\0'));
    WriteBytes(Dir / "series" / "percent.dat", "PERCENT\n100 0\n50 6\n0 0\n50 -4\n100 0\n");
    const TRun R = Run({"--info", "--json", "series"});
    EXPECT_EQ(R.Status, 1) << R.Err; // a file could not be read
    const std::vector<std::string> Listed = Objects(R.Out);
    ASSERT_EQ(Listed.size(), 4u) << R.Out;
    const TRun Alone =
        Run({"--info", "--json", "series/a2412.dat", "series/binary.dat", "series/percent.dat"});
    const std::vector<std::string> Each = Objects(Alone.Out);
    ASSERT_EQ(Each.size(), 3u);
    EXPECT_EQ(Listed[0], Each[0]);
    EXPECT_EQ(Listed[1], Each[1]);
    EXPECT_EQ(Listed[2], Each[2]);
    EXPECT_EQ(Listed[3],
              "  {\"file\": \"series/sub\", \"error\": \"ein Ordner; die Bibliothek liest die Dateien des "
              "gewählten Ordners, nicht die seiner Unterordner\", \"line\": null}");
    // The note on the percent file, as it is for the file on its own, prefixed with the library.
    const std::string Prefix = "series/percent.dat: Hinweis: ";
    const size_t At = Alone.Err.find(Prefix);
    ASSERT_NE(At, std::string::npos) << Alone.Err;
    const std::string Note =
        Alone.Err.substr(At + Prefix.size(), Alone.Err.find('\n', At) - At - Prefix.size());
    EXPECT_NE(R.Err.find("series: Hinweis: series/percent.dat: " + Note + "\n"), std::string::npos) << R.Err;
    // Without --json: the readouts of each file, the error of one that cannot be read in its place.
    const TRun Text = Run({"--info", "series"});
    EXPECT_NE(Text.Out.find("series/a2412.dat: NACA 2412"), std::string::npos) << Text.Out;
    EXPECT_NE(Text.Out.find("series/binary.dat:1: kein Profil erkannt"), std::string::npos) << Text.Out;
    // An empty folder is an empty list, and no input beside it loses its place.
    fs::create_directory(Dir / "empty");
    const TRun Empty = Run({"--info", "--json", "empty", "series/a2412.dat", "empty"});
    EXPECT_EQ(Empty.Status, 0) << Empty.Err;
    EXPECT_EQ(Empty.Out, "[\n" + Each[0] + "\n]\n");
}

// A zip archive: its files named by their paths inside it; a broken one, a bomb and a file too large listed
// with their reasons, the rest as on their own; an archive cut short refused as a whole with the reason.
TEST_F(CliLibrary, ZipListsEachFileAndRefusesWhatItCannotRead) {
    std::string Zip = MakeZip({{"set/a.dat", Section},
                               {"set/bomb.dat", std::string(64u << 20, ' ')},
                               {"set/broken.dat", Section},
                               {"set/stored.dat", Section, false}});
    // The broken file's packed bytes changed.
    const size_t Broken = Zip.find("set/broken.dat") + 14 + 30;
    Zip[Broken] = static_cast<char>(Zip[Broken] ^ 0x5A);
    WriteBytes(Dir / "set.zip", Zip);
    fs::create_directories(Dir / "set");
    WriteBytes(Dir / "set" / "a.dat", Section);
    const TRun R = Run({"--info", "--json", "set.zip"});
    EXPECT_EQ(R.Status, 1);
    const std::vector<std::string> Listed = Objects(R.Out);
    ASSERT_EQ(Listed.size(), 4u) << R.Out;
    const std::string Alone = Objects(Run({"--info", "--json", "set/a.dat"}).Out).at(0);
    EXPECT_EQ(Listed[0], Alone);
    EXPECT_EQ(Listed[3], Alone.substr(0, 12) + "set/stored.dat" + Alone.substr(21));
    EXPECT_EQ(Listed[1],
              "  {\"file\": \"set/bomb.dat\", \"error\": \"67108864 Bytes, mehr als die Bibliothek von einer "
              "Datei liest (4 MiB)\", \"line\": null}");
    EXPECT_NE(Listed[2].find("\"file\": \"set/broken.dat\", \"error\": \"das Zip-Archiv ist beschädigt: "),
              std::string::npos)
        << Listed[2];

    WriteBytes(Dir / "cut.zip", Zip.substr(0, Zip.size() / 2));
    const TRun Cut = Run({"--info", "--json", "cut.zip"});
    EXPECT_EQ(Cut.Status, 1);
    EXPECT_EQ(Cut.Out, "[\n  {\"file\": \"cut.zip\", \"error\": \"kein Zip-Archiv (kein Verzeichnisende "
                       "gefunden) oder am Ende abgeschnitten\", \"line\": null}\n]\n");
    EXPECT_EQ(Cut.Err,
              "cut.zip: kein Zip-Archiv (kein Verzeichnisende gefunden) oder am Ende abgeschnitten\n");
}

// The UIUC database as it is downloaded: all 1,621 files listed, each object the one --info --json gives
// that file on its own once the zip tool has unpacked it.
TEST_F(CliLibrary, UiucZipEqualsEachFileOnItsOwn) {
    const fs::path Zip = testutil::CorpusDir() / "uiuc" / "coord_seligFmt.zip";
    const fs::path& Unpacked = testutil::UiucDatabase();
    if (!fs::exists(Zip) || Unpacked.empty())
        GTEST_SKIP() << "no UIUC database in " << testutil::CorpusDir() << " (it lies beside the project)";
    const TRun R = RunIn(Unpacked, {"--info", "--json", Zip.string()});
    const std::vector<std::string> Listed = Objects(R.Out);
    ASSERT_EQ(Listed.size(), 1621u);
    std::vector<std::string> Files;
    for (const std::string& Object : Listed) {
        const size_t From = Object.find("\"file\": \"") + 9;
        Files.push_back(Object.substr(From, Object.find('"', From) - From));
    }
    const TRun Alone = RunIn(Unpacked, [&] {
        std::vector<std::string> Args{"--info", "--json"};
        Args.insert(Args.end(), Files.begin(), Files.end());
        return Args;
    }());
    const std::vector<std::string> Each = Objects(Alone.Out);
    ASSERT_EQ(Each.size(), Listed.size());
    for (size_t I = 0; I < Each.size(); ++I) EXPECT_EQ(Listed[I], Each[I]);
    EXPECT_EQ(R.Status, Alone.Status);
    EXPECT_EQ(std::count(R.Out.begin(), R.Out.end(), '\n'), 1623);
}
