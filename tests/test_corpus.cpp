// Real airfoil files written by other people, read with the reader the load command would choose. Every
// file gives points or one of the readers' errors; for the UIUC database, every file that reads gives one
// point per line holding two numbers.
#include "loadchoice.h"
#include "testutil.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Whether a line, cut at blanks and tabs, begins with two numbers (checked independently of the core).
bool HoldsTwoNumbers(std::string_view Line) {
    std::string Copy(Line);
    std::vector<std::string> Tokens;
    size_t Pos = 0;
    while (Tokens.size() < 2) {
        Pos = Copy.find_first_not_of(" \t", Pos);
        if (Pos == std::string::npos) break;
        size_t End = Copy.find_first_of(" \t", Pos);
        Tokens.push_back(Copy.substr(Pos, End == std::string::npos ? std::string::npos : End - Pos));
        Pos = End;
    }
    if (Tokens.size() < 2) return false;
    for (const auto& T : Tokens) {
        char* End = nullptr;
        std::strtod(T.c_str(), &End);
        if (End != T.c_str() + T.size()) return false;
    }
    return true;
}

struct TOutcome {
    bool Read = false;
    int32_t Count = 0;
    std::string Error;
};

TOutcome LoadAsTheWindowWould(const fs::path& File) {
    TOutcome Result;
    TProf P;
    try {
        LoadProfileFile(P, File.string());
        Result.Read = true;
    } catch (const EProfileError& E) {
        Result.Error = E.Message();
    }
    Result.Count = P.Count();
    return Result;
}

TEST(Corpus, EveryFileReadsOrGivesAReaderError) {
    const fs::path Corpus = testutil::CorpusDir();
    if (!fs::is_directory(Corpus))
        GTEST_SKIP() << "no corpus at " << Corpus << " (it lies beside the project in shared/)";
    int Files = 0, Read = 0;
    for (const char* Folder : {"selig", "lednicer", "other"}) {
        for (const auto& Entry : fs::directory_iterator(Corpus / Folder)) {
            SCOPED_TRACE(Entry.path().string());
            const TOutcome R = LoadAsTheWindowWould(Entry.path()); // an exception of another kind fails here
            ++Files;
            Read += R.Read;
        }
    }
    EXPECT_EQ(Files, 88);
    EXPECT_GT(Read, 50);
}

TEST(Corpus, KnownFiles) {
    const fs::path Corpus = testutil::CorpusDir();
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
    struct Case {
        const char* File;
        int32_t Count;
        const char* Name;
    } Cases[] = {
        {"selig/naca2412.dat", 35, "NACA 2412"}, {"selig/ag03.dat", 180, nullptr},
        {"selig/mi-strut1.dat", 399, nullptr},   {"selig/lrn1007.dat", 59, nullptr}, // tab separated
        {"selig/fx74cl5140.dat", 87, nullptr},  // two trailing blank lines add nothing
        {"lednicer/NACA_4412.txt", 0, nullptr}, // not a .dat: listed only, no reader
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        TProf P;
        LoadProfileFile(P, (Corpus / C.File).string());
        EXPECT_EQ(P.Count(), C.Count);
        if (C.Name) {
            EXPECT_EQ(P.Name, C.Name);
        }
    }
}

TEST(Corpus, WholeUiucDatabase) {
    const fs::path Zip = testutil::CorpusDir() / "uiuc" / "coord_seligFmt.zip";
    if (!fs::exists(Zip))
        GTEST_SKIP() << "no database at " << Zip << " (it lies beside the project in shared/)";
    const fs::path Dir = testutil::MakeTempDir();
    const std::string Command =
        "cd '" + Dir.string() + "' && '" VELMORA_CMAKE_COMMAND "' -E tar xf '" + Zip.string() + "'";
    ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
    int Files = 0, Read = 0;
    for (const auto& Entry : fs::recursive_directory_iterator(Dir)) {
        if (!Entry.is_regular_file()) continue;
        SCOPED_TRACE(Entry.path().string());
        ++Files;
        const TOutcome R = LoadAsTheWindowWould(Entry.path());
        if (!R.Read) continue;
        ++Read;
        const TLineList Lines = TLineList::FromFile(Entry.path().string());
        int32_t Expected = 0;
        for (size_t I = 1; I < Lines.Count(); ++I) Expected += HoldsTwoNumbers(Lines[I]);
        EXPECT_EQ(R.Count, Expected);
    }
    EXPECT_EQ(Files, 1621);
    EXPECT_GT(Read, 1500);
    fs::remove_all(Dir);
}

} // namespace
