// Real airfoil files written by other people, through the one load path. Every file gives points or one of
// the core's errors; the layouts people really have are recognised, each with its note; the UIUC database
// reads exactly as the Selig reader reads it, without a note, by extension and by content alike.
#include "edits.h"
#include "linelist.h"
#include "load.h"
#include "section.h"
#include "testutil.h"

#include <cstdlib>
#include <cstring>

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
    EXPECT_GT(Read, Files / 2);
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

// The notes of a load as the layout words they begin with ("Prozent", "Lednicer", ...), comma-joined.
std::string NoteWords(const TLoadResult& R) {
    std::string Words;
    for (const TLoadNote& Note : R.Notes) {
        if (!Words.empty()) Words += ", ";
        Words += Note.Text.substr(0, Note.Text.find(':'));
    }
    return Words;
}

TEST(Corpus, EverySeligFileReadsAsSeligWithoutANote) {
    const fs::path Corpus = testutil::CorpusDir();
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
    for (const auto& Entry : fs::directory_iterator(Corpus / "selig")) {
        SCOPED_TRACE(Entry.path().string());
        for (TReadAs How : {TReadAs::ByExtension, TReadAs::Auto}) {
            if (How == TReadAs::ByExtension && Entry.path().extension() != ".dat") continue;
            TProf P, Q;
            const TLoadResult R = LoadProfileFile(P, Entry.path().string(), How);
            EXPECT_EQ(R.Layout, TLayout::Selig);
            EXPECT_EQ(NoteWords(R), "");
            Q.LoadSelig(Entry.path().string());
            ASSERT_EQ(P.Count(), Q.Count());
            EXPECT_EQ(std::memcmp(P.Points.data(), Q.Points.data(), Q.Points.size() * sizeof(Tkoordi)), 0);
        }
    }
}

TEST(Corpus, OtherLayoutsByContent) {
    const fs::path Corpus = testutil::CorpusDir();
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
    struct Case {
        const char* File;
        const char* Layout; // "ERR": an error naming a line
        int32_t Count;
        const char* Notes;
    } Cases[] = {
        {"lednicer/B737a.txt", "Lednicer", 45, "Lednicer"},
        {"lednicer/B737d.txt", "Lednicer", 45, "Lednicer"},
        {"lednicer/Clark_y.txt", "Lednicer", 121, "Lednicer"},
        {"lednicer/NACA 631-212.txt", "Lednicer", 51, "Lednicer"},
        {"lednicer/NACA 632-415.txt", "Lednicer", 51, "Lednicer"},
        {"lednicer/NACA65-203.txt", "Lednicer", 51, "Lednicer"},
        {"lednicer/NACA_4412.txt", "Lednicer", 35, "Lednicer"},
        {"lednicer/NACA_63_412.txt", "Lednicer", 51, "Lednicer"},
        {"lednicer/Transition1.txt", "ERR", 0, ""},
        {"lednicer/airfoil_geometry_1.txt", "Lednicer", 121, "Lednicer"},
        {"lednicer/airfoil_geometry_2.txt", "Lednicer", 82, "Lednicer"},
        {"lednicer/supersonic_tail.txt", "Lednicer", 151, "Lednicer"},
        {"other/AV-1.7-8.dat", "Selig", 111, "Text nach den Daten"},
        {"other/CLARK Y.txt", "Lednicer", 121, "ohne Namenszeile, Lednicer ohne Punktzahlen"},
        {"other/HL73-650rev.dat", "Selig", 102, "Text nach den Daten"},
        {"other/NACA 0009.txt", "Selig", 69, "ohne Namenszeile"},
        {"other/NACA 23015.af", "Lednicer", 35, "Kopfzeilen, Lednicer ohne Punktzahlen"},
        {"other/NACA 2312.txt", "Selig", 399, "ohne Namenszeile"},
        {"other/NACA 43012.txt", "Selig", 33, "ohne Namenszeile"},
        {"other/NACA 63(420)-422.txt", "Lednicer", 51,
         "ohne Namenszeile, Lednicer ohne Punktzahlen, Prozent"},
        {"other/NACA 634-021.txt", "Lednicer", 51, "ohne Namenszeile, Lednicer ohne Punktzahlen, Prozent"},
        {"other/NACA 651-212,a=0,6.txt", "Selig", 51, "ohne Namenszeile"},
        {"other/PW1211.dat", "Selig", 260, "Text nach den Daten"},
        {"other/S5020-2087.dat", "Selig", 59, "Text nach den Daten"},
        {"other/asb_nasasc2-0714.dat", "Selig", 97, "Kopfzeilen"},
        {"other/azavempT.dat", "Selig", 140, "Text nach den Daten"},
        {"other/hm1001.dat", "Selig", 496, "Text nach den Daten"},
        {"other/hm50.dat", "Selig", 484, "Text nach den Daten"},
        {"other/hn033.dat", "Selig", 101, "Text nach den Daten"},
        {"other/mh30.dat", "Selig", 62, "Prozent"},
        {"other/phonix10.dat", "Selig", 495, "ohne Namenszeile, Text nach den Daten"},
        {"other/tasopt-b.dat", "Selig", 160, "ISES"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const fs::path Path = Corpus / C.File;
        if (!fs::exists(Path)) continue; // the corpus may change; what is there must read as listed
        TProf P;
        try {
            const TLoadResult R = LoadProfileFile(P, Path.string(), TReadAs::Auto);
            EXPECT_EQ(LayoutName(R.Layout), C.Layout);
            EXPECT_EQ(P.Count(), C.Count);
            EXPECT_EQ(NoteWords(R), C.Notes);
        } catch (const EProfileError& E) {
            EXPECT_STREQ(C.Layout, "ERR") << E.Message();
            EXPECT_GE(E.FileLine, 0);
        }
    }
}

TEST(Corpus, WholeUiucDatabase) {
    const fs::path& Dir = testutil::UiucDatabase();
    if (Dir.empty())
        GTEST_SKIP() << "no UIUC database in " << testutil::CorpusDir() << " (it lies beside the project)";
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
        // The one load path, by extension and by content, gives the Selig reader's points to the bit.
        TProf Part;
        Part.LoadSelig(Entry.path().string());
        for (TReadAs How : {TReadAs::ByExtension, TReadAs::Auto}) {
            TProf P;
            const TLoadResult Loaded = LoadProfileFile(P, Entry.path().string(), How);
            EXPECT_EQ(NoteWords(Loaded), "");
            EXPECT_EQ(P.Name, Part.Name);
            ASSERT_EQ(P.Count(), Part.Count());
            EXPECT_EQ(std::memcmp(P.Points.data(), Part.Points.data(), Part.Points.size() * sizeof(Tkoordi)),
                      0);
        }
    }
    EXPECT_GT(Files, 1000);
    EXPECT_GT(Read, Files * 9 / 10);
}

// Every section of the database whose trailing edge can take 0.5 mm at a chord of 200 mm (one thinner
// than that cannot) has its gap square to the chord, 0.5 mm to a millionth, and its note says so; 48 of
// them opened it along the chord before, where the file's last points lie side by side.
TEST(Corpus, TrailingEdgeOpensSquareToTheChordOnEverySection) {
    const fs::path& Dir = testutil::UiucDatabase();
    if (Dir.empty())
        GTEST_SKIP() << "no UIUC database in " << testutil::CorpusDir() << " (it lies beside the project)";
    int Opened = 0;
    for (const auto& Entry : fs::recursive_directory_iterator(Dir)) {
        if (!Entry.is_regular_file()) continue;
        SCOPED_TRACE(Entry.path().string());
        TProf P;
        try {
            LoadProfileFile(P, Entry.path().string(), TReadAs::Auto);
        } catch (const EProfileError&) {
            continue;
        }
        shape::TEdited E;
        try {
            E = shape::SetTrailingEdge(P, 0.5 / 200, 0.8, {200, TUnit::Millimetre});
        } catch (const EProfileError&) {
            continue; // a section thinner than the edge, or none to measure
        }
        ++Opened;
        const shape::TSection S = shape::Analyse(P);
        const shape::TVec A = S.ToLocal(E.Section.Points.front().x, E.Section.Points.front().y);
        const shape::TVec B = S.ToLocal(E.Section.Points.back().x, E.Section.Points.back().y);
        EXPECT_NEAR((S.FirstIsUpper ? A.Y - B.Y : B.Y - A.Y) * S.Chord * 200, 0.5, 1e-6);
        EXPECT_NEAR((A.X - B.X) * S.Chord * 200, 0, 1e-6);
        EXPECT_NE(E.Report.find(" → 0,50 mm bei 200 mm Tiefe"), std::string::npos) << E.Report;
    }
    EXPECT_GT(Opened, 1500);
}

} // namespace
