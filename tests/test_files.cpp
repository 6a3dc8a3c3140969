// Files as lines, and saving that never leaves a half-written file in place of the old one.
#include "errors.h"
#include "filebytes.h"
#include "language.h"
#include "linelist.h"
#include "safefile.h"
#include "testutil.h"

#include <sys/stat.h>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

using testutil::ReadBytes;
using testutil::TempDirTest;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// CR LF is one line end, a lone CR or LF is one as well, and an end at the very end opens no
// further line. So "\n\r" leaves an empty line between its two ends, and "\r\r\n\n" splits into
// CR, CR LF and LF, three empty lines. The list, the cursor and the counter must agree on this.
TEST(LineList, LineEnds) {
    struct Case {
        // A string rather than a char pointer, because one case holds a zero byte and needs its
        // length given.
        std::string Bytes;
        Lines Expected;
    } Cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"", {}},
        {"\n", {""}},
        {"\r\r\n\n", {"", "", ""}},
        {"\xEF\xBB\xBFname\nx", {"\xEF\xBB\xBFname", "x"}}, // a byte-order mark stays in the first line
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        {"a\r", {"a"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE("bytes: " + testing::PrintToString(C.Bytes));
        EXPECT_EQ(TLineList::FromBytes(C.Bytes).ToVector(), C.Expected);
        Lines Streamed;
        TLineCursor Cursor(C.Bytes);
        std::string_view Line;
        while (Cursor.Next(Line)) Streamed.emplace_back(Line);
        EXPECT_EQ(Streamed, C.Expected);
        EXPECT_EQ(CountLines(C.Bytes), C.Expected.size());
    }
}

TEST(LineList, RandomBytesSplitLikeAPlainLoop) {
    // Line ends are found several bytes at a time; bytes that differ from CR or LF in one bit, and ends
    // at every position within a word, must not confuse that.
    const char Alphabet[] = {'a', '\r', '\n', '\0', '\x0b', '\x0c', '\x8a', '\x8d', '\x09', '\x1a', ' '};
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 Random(7);
    for (int Round = 0; Round < 3000; ++Round) {
        // Lengths from 0 to 69 cover the empty input, several whole words and an unfinished last
        // one.
        std::string Bytes(Random() % 70, 'a');
        for (char& C : Bytes) C = Alphabet[Random() % sizeof Alphabet];
        Lines Expected;
        for (size_t Pos = 0; Pos < Bytes.size();) {
            size_t End = Pos;
            while (End < Bytes.size() && Bytes[End] != '\r' && Bytes[End] != '\n') ++End;
            Expected.push_back(Bytes.substr(Pos, End - Pos));
            // Steps over two bytes for CR LF and one otherwise. At the end of the bytes the step
            // of 1 takes Pos past the size and ends the loop, so no empty last line is added. The
            // range test comes first to keep Bytes[End] within bounds.
            Pos = End + (End + 1 < Bytes.size() && Bytes[End] == '\r' && Bytes[End + 1] == '\n' ? 2 : 1);
        }
        SCOPED_TRACE("bytes: " + testing::PrintToString(Bytes));
        Lines Streamed;
        TLineCursor Cursor(Bytes);
        std::string_view Line;
        while (Cursor.Next(Line)) Streamed.emplace_back(Line);
        ASSERT_EQ(Streamed, Expected);
        ASSERT_EQ(TLineList::FromBytes(Bytes).ToVector(), Expected);
        ASSERT_EQ(CountLines(Bytes), Expected.size());
        // MaxLines is held only to an upper bound, so it may be larger than the real count but not
        // smaller.
        ASSERT_GE(MaxLines(Bytes), Expected.size());
    }
}

// Indexes start at 0, so a list of one line already fails at 1. The error carries the index as a
// number besides its text.
TEST(LineList, IndexError) {
    TLineList List = TLineList::FromBytes("only\n");
    EXPECT_EQ(List.Line(0), "only");
    try {
        List.Line(1);
        FAIL();
    } catch (const EListError& E) {
        EXPECT_STREQ(E.what(), "Zeilenindex (1) außerhalb der Liste");
        EXPECT_EQ(E.Index, 1);
    }
}

class FilesTest : public TempDirTest {};

TEST_F(FilesTest, WritesCrLfAfterEveryLine) {
    WriteLines({"a", "b"}, PathOf("two.txt"));
    EXPECT_EQ(ReadBytes(Dir / "two.txt"), "a\r\nb\r\n");
    // No lines still make a file, an empty one.
    WriteLines({}, PathOf("none.txt"));
    EXPECT_EQ(fs::file_size(Dir / "none.txt"), 0u);
    EXPECT_EQ(ReadLines(PathOf("two.txt")), (Lines{"a", "b"}));
}

TEST_F(FilesTest, OpenErrors) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "WebAssembly under Node sees no device or pipe files: the page reads files the browser hands it";
#endif
    // The classic text, then the cause in German.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    const std::pair<std::string, std::string> Cases[] = {
        {PathOf("missing.dat"), "die Datei existiert nicht"},
        {Dir.string(), "das ist ein Ordner"},
        {PathOf("fifo"), "keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket"},
        {"/dev/null", "keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket"},
        {PathOf("missing/x.dat"), "die Datei existiert nicht"},
    };
    // The last case lacks the folder as well as the file and still reports the file as missing;
    // reading does not tell the two apart, while saving names the folder.
    for (const auto& [Path, Cause] : Cases) {
        SCOPED_TRACE(Path);
        try {
            ReadFileBytes(Path);
            FAIL();
        } catch (const EFOpenError& E) {
            EXPECT_EQ(std::string(E.what()),
                      "die Datei \"" + Path + "\" lässt sich nicht öffnen (" + Cause + ")");
        }
    }
}

TEST_F(FilesTest, ReadsEveryByteOfSmallAndLargeFiles) {
    // Large files are read in two halves at once; every byte must land in its place.
    std::mt19937_64 Random(3);
    // Nothing, one byte, one byte more than 4096, and 9 MiB plus 3, an odd size that cannot split
    // into equal halves.
    for (const size_t Size : {size_t{0}, size_t{1}, size_t{4097}, (size_t{9} << 20) + 3}) {
        std::string Bytes(Size, '\0');
        for (char& C : Bytes) C = static_cast<char>(Random());
        WriteBytes(Dir / "bytes.bin", Bytes);
        SCOPED_TRACE(Size);
        // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of random bytes.
        EXPECT_TRUE(ReadFileBlock(PathOf("bytes.bin")).View() == Bytes);
        EXPECT_TRUE(ReadFileBytes(PathOf("bytes.bin")) == Bytes);
    }
}

TEST_F(FilesTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    const auto Target = Dir / "wing.dat";
    WriteBytes(Target, "old contents\n");
    // Under a common umask a new file would not get exactly these permissions, so finding them
    // afterwards shows that they were carried over from the old file.
    fs::permissions(Target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteLines({"new"}, Target.string());
    EXPECT_EQ(ReadBytes(Target), "new\r\n");
    EXPECT_EQ(fs::status(Target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The target must be the only entry; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

// Renaming a finished file onto the link's own path would replace the link and leave the real file
// old. The save therefore has to work on the file the link points to.
TEST_F(FilesTest, SavesThroughALinkAndKeepsTheLink) {
    const auto Real = Dir / "real.dat";
    const auto Link = Dir / "link.dat";
    WriteBytes(Real, "old\n");
    fs::create_symlink(Real, Link);
    WriteLines({"new"}, Link.string());
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(ReadBytes(Real), "new\r\n");
}

TEST_F(FilesTest, CannotCreateLeavesEverythingAsItWas) {
    fs::create_directory(Dir / "folder");
    // The classic text, then the cause.
    const std::pair<std::string, const char*> Cases[] = {
        {PathOf("no/such/folder/wing.dat"), "der Ordner existiert nicht"},
        {PathOf("folder"), "das ist ein Ordner"},
        {PathOf("folder/"), "kein Dateiname"},
        {PathOf(std::string(300, 'n') + ".dat"), "der Name ist zu lang"},
        {"/proc/wing.dat", "in diesem Ordner lassen sich keine Dateien anlegen"},
    };
    // The message must show the path just as the caller gave it. The name of 304 characters is
    // beyond the 255 bytes that common file systems allow.
    for (const auto& [Path, Cause] : Cases) {
        SCOPED_TRACE(Path);
        try {
            WriteLines({"x"}, Path);
            FAIL();
        } catch (const EFCreateError& E) {
            EXPECT_EQ(std::string(E.what()),
                      "die Datei \"" + Path + "\" lässt sich nicht anlegen (" + Cause + ")");
        }
    }
    EXPECT_TRUE(fs::is_directory(Dir / "folder"));
    // A temporary file started inside the folder, as the path "folder/" might cause, would show up
    // here.
    EXPECT_TRUE(fs::is_empty(Dir / "folder"));
}

TEST_F(FilesTest, ReadOnlyFolderOrFileIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere; permissions cannot be tested as root";
    const auto Target = Dir / "ro.dat";
    WriteBytes(Target, "keep\n");
    // The folder is still writable at this point, and replacing a file by renaming needs only
    // that. The refusal must therefore come from looking at the file's own permissions.
    fs::permissions(Target, fs::perms::owner_read);
    EXPECT_THROW(WriteLines({"x"}, Target.string()), EFCreateError);
    EXPECT_EQ(ReadBytes(Target), "keep\n");
    // Without the write bit the folder takes no new entry; the execute bit stays so that paths
    // inside it can still be reached.
    fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(WriteLines({"x"}, PathOf("new.dat")), EFCreateError);
    // The folder must be writable again before its contents can be removed.
    fs::permissions(Dir, fs::perms::owner_all);
}

// A write that fails part-way (here: the file size limit, as a full disk would) raises the stream error,
// keeps the old file byte for byte and leaves no temporary file behind.
TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "WebAssembly under Node has no file size limit to make a write fail; the page writes to memory";
#endif
    const auto Target = Dir / "wing.dat";
    WriteBytes(Target, "precious\n");
    struct rlimit Old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Old), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write call fails with an error instead.
    auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit Small = Old;
    // Only the soft limit goes down. The hard limit stays, so the old value can be set again
    // without special rights.
    Small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
    // 100000 lines of 21 characters plus CR LF are 2.3 million bytes, far beyond the 4096 allowed.
    Lines Many(100000, "0.12345678 0.12345678");
    try {
        WriteLines(Many, Target.string());
        // ADD_FAILURE does not return, unlike FAIL, so the limit and the signal handler are still
        // put back below.
        ADD_FAILURE() << "the write did not fail";
    } catch (const EStreamError& E) {
        EXPECT_STREQ(E.what(), "Schreibfehler (die Datei wird zu groß)");
    }
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(ReadBytes(Target), "precious\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

// A file's error with its cause, in the language shown when it is made: the path or the way, then the cause
// in brackets.
TEST(FileErrors, TheCauseFollowsTheMessageInTheLanguageShown) {
    const struct {
        i18n::TLanguage Language;
        const char* Created;
        const char* Written;
        const char* Opened;
    } Cases[] = {
        {i18n::TLanguage::German, "die Datei \"/a/b\" lässt sich nicht anlegen (keine Berechtigung)",
         "Schreibfehler (der Datenträger ist voll)",
         "die Datei \"/a/b\" lässt sich nicht öffnen (Lesefehler)"},
        {i18n::TLanguage::English, "Unable to create file \"/a/b\" (permission denied)",
         "Stream write error (the disk is full)", "Unable to open file \"/a/b\" (Stream read error)"},
        {i18n::TLanguage::French, "Impossible de créer le fichier « /a/b » (permission refusée)",
         "Erreur d'écriture du flux (le disque est plein)",
         "Impossible d'ouvrir le fichier « /a/b » (Erreur de lecture du flux)"},
    };
    for (const auto& C : Cases) {
        // The language has to be set before the errors are built, since their text is made in the
        // language then in force.
        i18n::SetLanguage(C.Language);
        EXPECT_EQ(EFCreateError("/a/b", ErrnoCause(EACCES)).Message(), C.Created);
        EXPECT_EQ(EStreamError(TStream::Writing, ErrnoCause(ENOSPC)).Message(), C.Written);
        // The cause may itself be another error's message, here that of a failed read.
        EXPECT_EQ(EFOpenError("/a/b", EStreamError(TStream::Reading).Message()).Message(), C.Opened);
    }
    // Other tests compare German texts, so the language goes back to German.
    i18n::SetLanguage(i18n::TLanguage::German);
}

} // namespace
