// The library of sections: a folder and a zip archive listed whole, every file with its readouts or its
// reason, the archive read as it comes and bounded against what a hostile one holds; and the overlay.
#include "library.h"

#include "language.h"
#include "load.h"
#include "testutil.h"
#include "zipfile.h"
#include "ziputil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fs = std::filesystem;
using testutil::ReadBytes;
using testutil::WriteBytes;

using testutil::MakeZip;

namespace {

const std::string Section = ReadBytes(testutil::SourceDir() / "tests/data/naca2412.dat");

std::vector<library::TEntry> ReadAll(library::TSource& Source) {
    std::vector<library::TEntry> Entries;
    for (size_t I = 0; I < Source.Count(); ++I)
        Entries.push_back(library::ReadEntry(Source.Read(I), library::ReadAsFor(Source.Name(I))));
    return Entries;
}

class Library : public testutil::TempDirTest {};

} // namespace

// A folder: every file listed in the order of the names, a section with its readouts, one read by content
// with the note on how, a binary file and a subfolder each with its reason.
TEST_F(Library, FolderListsEveryFileWithItsReadoutsOrItsReason) {
    WriteBytes(Dir / "b2412.dat", Section);
    WriteBytes(Dir / "a.txt", "PERCENT\n100 0\n50 6\n0 0\n50 -4\n100 0\n");
    WriteBytes(Dir / "c-binary.dat", std::string("\x7f"
                                                 "ELF\x02\x01\x01\0\0\0\0",
                                                 12) +
                                         std::string(3000, '\0'));
    fs::create_directory(Dir / "d-sub");
    const auto Source = library::Open(Dir.string());
    ASSERT_EQ(Source->Count(), 4u);
    const std::vector<library::TEntry> E = ReadAll(*Source);
    EXPECT_EQ(E[0].File, "a.txt");
    EXPECT_EQ(E[1].File, "b2412.dat");
    EXPECT_EQ(E[2].File, "c-binary.dat");
    EXPECT_EQ(E[3].File, "d-sub");
    // The section, as the converter measures the file on its own.
    ASSERT_TRUE(E[1].Read) << E[1].Error;
    TProf Alone;
    LoadProfileFile(Alone, (Dir / "b2412.dat").string());
    const shape::TReadouts R = shape::Measure(Alone);
    EXPECT_EQ(E[1].Name, Alone.Name);
    EXPECT_EQ(E[1].Points, size_t(Alone.Count()));
    EXPECT_EQ(testutil::Bits(E[1].Readouts.Thickness.Value), testutil::Bits(R.Thickness.Value));
    EXPECT_EQ(testutil::Bits(E[1].Readouts.Camber.X), testutil::Bits(R.Camber.X));
    EXPECT_EQ(E[1].Layout, TLayout::Selig);
    EXPECT_TRUE(E[1].Notes.empty());
    // Read by its content, in percent, with the note.
    ASSERT_TRUE(E[0].Read) << E[0].Error;
    EXPECT_EQ(E[0].Points, 5u);
    EXPECT_FALSE(E[0].Notes.empty());
    EXPECT_NE(library::ReadingText(E[0]).find("Prozent"), std::string::npos) << library::ReadingText(E[0]);
    EXPECT_FALSE(E[2].Read);
    EXPECT_FALSE(E[2].Error.empty());
    EXPECT_FALSE(E[3].Read);
    EXPECT_NE(E[3].Error.find("Ordner"), std::string::npos) << E[3].Error;
    // Opened, the section is the file's, point for point.
    TProf Opened;
    library::LoadEntry(Opened, Source->Read(1), TReadAs::ByExtension);
    ASSERT_EQ(Opened.Points.size(), Alone.Points.size());
    EXPECT_EQ(std::memcmp(Opened.Points.data(), Alone.Points.data(), Alone.Points.size() * sizeof(Tkoordi)),
              0);
    EXPECT_EQ(Opened.FileName, "b2412.dat");
}

// A folder with more files than the limit: as many listed as it allows, with a note; a file over the
// limit of one file listed with its size, never read whole.
TEST_F(Library, FolderIsCutAtItsLimits) {
    for (int I = 0; I < 5; ++I) WriteBytes(Dir / ("s" + std::to_string(I) + ".dat"), Section);
    library::TLimits Limits;
    Limits.MaxFiles = 3;
    Limits.MaxFileBytes = 1000;
    const auto Source = library::Open(Dir.string(), Limits);
    EXPECT_EQ(Source->Count(), 3u);
    ASSERT_EQ(Source->Notes().size(), 1u);
    EXPECT_NE(Source->Notes()[0].find("mehr als 3 Dateien"), std::string::npos) << Source->Notes()[0];
    const library::TFile File = Source->Read(0);
    EXPECT_TRUE(File.Bytes.empty());
    EXPECT_EQ(File.Error,
              i18n::Say("{} Bytes, mehr als die Bibliothek von einer Datei liest (0 MiB)", Section.size()));
}

// A zip archive read as it comes: the files inflated in memory, stored ones as they are, folders inside it
// in the names, a file that cannot be read with its reason; the same read from memory as from disk.
TEST_F(Library, ZipListsEveryFileAsTheFolderWould) {
    const std::string Zip = MakeZip({{"set/b2412.dat", Section},
                                     {"set/stored.dat", Section, false},
                                     {"set/", "", false},
                                     {"set/words.dat", "WORDS\nno numbers\n"}});
    WriteBytes(Dir / "set.ZIP", Zip);
    for (const auto& Source : {library::Open((Dir / "set.ZIP").string()), library::OpenZipBytes(Zip)}) {
        ASSERT_EQ(Source->Count(), 3u);
        EXPECT_EQ(Source->Name(0), "set/b2412.dat");
        EXPECT_EQ(Source->Read(0).Bytes, Section);
        EXPECT_EQ(Source->Read(1).Bytes, Section);
        const std::vector<library::TEntry> E = ReadAll(*Source);
        EXPECT_TRUE(E[0].Read);
        EXPECT_TRUE(E[1].Read);
        EXPECT_EQ(E[0].Points, 81u);
        EXPECT_FALSE(E[2].Read);
        EXPECT_EQ(E[2].Error, "\"no\" ist keine gültige Zahl");
        EXPECT_EQ(E[2].ErrorLine, 2);
    }
}

// Hostile archives: a bomb that states its size (refused unread), one that lies about it (inflating stops
// a byte past what it states), a broken entry among good ones (the others listed), a wrong CRC, an archive
// cut short and no archive at all; none takes more than its limits.
TEST_F(Library, HostileArchivesAreRefusedWithTheirReason) {
    const std::string Zeros(64u << 20, '0'); // 64 MiB, deflated to some 64 KiB
    const std::string Bomb =
        MakeZip({{"bomb.dat", Zeros}, {"liar.dat", Zeros, true, 1000}, {"ok.dat", Section}});
    const auto Source = library::OpenZipBytes(Bomb);
    ASSERT_EQ(Source->Count(), 3u);
    EXPECT_EQ(Source->Read(0).Error,
              i18n::Say("{} Bytes, mehr als die Bibliothek von einer Datei liest (4 MiB)", Zeros.size()));
    // The packed bytes are far more than a file of 1000 bytes could make.
    EXPECT_NE(Source->Read(1).Error.find("weit mehr als die 1000 Bytes"), std::string::npos)
        << Source->Read(1).Error;
    EXPECT_EQ(Source->Read(2).Bytes, Section);

    // A liar whose packed bytes are plausible: inflating stops at its stated size.
    const std::string Long(5000, 'x');
    const auto Liar = library::OpenZipBytes(MakeZip({{"liar.dat", Long, true, 4990}}));
    EXPECT_NE(Liar->Read(0).Error.find("mehr als den 4990 Bytes"), std::string::npos) << Liar->Read(0).Error;

    // A broken entry: its packed bytes changed; a wrong CRC: its data changed in a stored file.
    std::string Broken = MakeZip({{"a.dat", Section}, {"b.dat", Section}, {"c.dat", Section, false}});
    Broken[40] = static_cast<char>(Broken[40] ^ 0x55);
    Broken[Broken.find("c.dat") + 5 + 100] ^= 1;
    const auto Damaged = library::OpenZipBytes(Broken);
    ASSERT_EQ(Damaged->Count(), 3u);
    EXPECT_NE(Damaged->Read(0).Error.find("beschädigt"), std::string::npos) << Damaged->Read(0).Error;
    EXPECT_EQ(Damaged->Read(1).Bytes, Section);
    EXPECT_EQ(Damaged->Read(2).Error,
              "das Zip-Archiv ist beschädigt: die Prüfsumme (CRC-32) der Datei stimmt nicht");

    // Cut short: no directory to read; an archive of nothing but its end is empty.
    const std::string Good = MakeZip({{"a.dat", Section}, {"b.dat", Section}});
    for (const size_t Keep : {Good.size() / 2, Good.size() - 3, size_t(10)})
        EXPECT_THROW(library::OpenZipBytes(Good.substr(0, Keep)), EProfileError) << Keep;
    try {
        library::OpenZipBytes(Good.substr(0, Good.size() / 2));
    } catch (const EProfileError& E) {
        EXPECT_EQ(E.Message(), "kein Zip-Archiv (kein Verzeichnisende gefunden) oder am Ende abgeschnitten");
    }
    EXPECT_EQ(library::OpenZipBytes(MakeZip({}))->Count(), 0u);
    // Its directory pointing past its end: refused with the reason.
    std::string Past = Good;
    Past[Past.size() - 6] = '\x7f';
    EXPECT_THROW(library::OpenZipBytes(Past), EProfileError);
    WriteBytes(Dir / "plain.dat", Section);
    EXPECT_THROW(library::Open((Dir / "plain.dat").string()), EProfileError);
    WriteBytes(Dir / "fake.zip", Section);
    EXPECT_THROW(library::Open((Dir / "fake.zip").string()), EProfileError);

    // The total: once the files read pass it, the rest are listed unread with the reason.
    library::TLimits Limits;
    Limits.MaxTotalBytes = Section.size() * 2;
    const auto Many =
        library::OpenZipBytes(MakeZip({{"a.dat", Section}, {"b.dat", Section}, {"c.dat", Section}}), Limits);
    EXPECT_TRUE(Many->Read(0).Error.empty());
    EXPECT_TRUE(Many->Read(1).Error.empty());
    EXPECT_NE(Many->Read(2).Error.find("nicht gelesen"), std::string::npos) << Many->Read(2).Error;
    // More files than the limit: the first listed, with a note.
    Limits = {};
    Limits.MaxFiles = 2;
    const auto Cut =
        library::OpenZipBytes(MakeZip({{"a.dat", Section}, {"b.dat", Section}, {"c.dat", Section}}), Limits);
    EXPECT_EQ(Cut->Count(), 2u);
    EXPECT_EQ(Cut->Notes().size(), 1u);
}

// The UIUC database as it is downloaded: every one of its 1,621 files listed, each the bytes of that
// file (as the zip tool unpacks it) and measured as the file on its own is.
TEST(LibraryCorpus, UiucZipWhole) {
    const fs::path Zip = testutil::CorpusDir() / "uiuc" / "coord_seligFmt.zip";
    const fs::path& Unpacked = testutil::UiucDatabase();
    if (!fs::exists(Zip) || Unpacked.empty())
        GTEST_SKIP() << "no UIUC database in " << testutil::CorpusDir() << " (it lies beside the project)";
    const auto Source = library::Open(Zip.string());
    ASSERT_EQ(Source->Count(), 1621u);
    EXPECT_TRUE(Source->Notes().empty());
    size_t Read = 0;
    for (size_t I = 0; I < Source->Count(); ++I) {
        SCOPED_TRACE(Source->Name(I));
        const library::TFile File = Source->Read(I);
        ASSERT_EQ(File.Error, "");
        ASSERT_EQ(File.Bytes, ReadBytes(Unpacked / Source->Name(I)));
        const library::TEntry E = library::ReadEntry(File, library::ReadAsFor(File.Name));
        TProf Alone;
        try {
            LoadProfileFile(Alone, (Unpacked / Source->Name(I)).string());
            const shape::TReadouts R = shape::Measure(Alone);
            ASSERT_TRUE(E.Read) << E.Error;
            EXPECT_EQ(E.Points, size_t(Alone.Count()));
            EXPECT_EQ(testutil::Bits(E.Readouts.Thickness.Value), testutil::Bits(R.Thickness.Value));
            EXPECT_EQ(testutil::Bits(E.Readouts.Camber.Value), testutil::Bits(R.Camber.Value));
            EXPECT_EQ(testutil::Bits(E.Readouts.NoseRadius), testutil::Bits(R.NoseRadius));
            ++Read;
        } catch (const EProfileError& Error) {
            EXPECT_FALSE(E.Read);
        }
    }
    EXPECT_GT(Read, 1600u);
}

// The overlay: every section in its own chord frame, and the largest distance between two outlines as
// the repanel's report measures it (a section against itself: 0).
TEST_F(Library, OverlayPutsEverySectionOnTheChordAndMeasuresTheLargestDistance) {
    TProf A, B;
    WriteBytes(Dir / "a.dat", Section);
    LoadProfileFile(A, (Dir / "a.dat").string());
    B = A;
    for (Tkoordi& P : B.Points) {
        P.x = P.x * 200 + 5;
        P.y = P.y * 200 - 3;
    }
    TProf C = A;
    for (Tkoordi& P : C.Points) P.y *= 1.5;
    const library::TOverlay O = library::Overlay({A, B, C});
    ASSERT_EQ(O.Outlines.size(), 3u);
    // A and B are the same section at another size and place: drawn the same.
    for (size_t I = 0; I < A.Points.size(); ++I) {
        EXPECT_NEAR(O.Outlines[0][I].X, O.Outlines[1][I].X, 1e-12);
        EXPECT_NEAR(O.Outlines[0][I].Y, O.Outlines[1][I].Y, 1e-12);
    }
    EXPECT_NEAR(O.Outlines[0].front().X / 2 + O.Outlines[0].back().X / 2, 1, 1e-12);
    EXPECT_GT(O.Largest, 0.02);
    EXPECT_EQ(O.First == 2 || O.Second == 2, true);
    // C stands 1.5 times as high: the outlines lie farthest apart where A is thickest above, by half its
    // height.
    EXPECT_NEAR(O.Largest, 0.5 * 0.0793, 0.002) << O.Largest;
    EXPECT_EQ(library::LargestText(O, {"A", "B", "C"}, {180, TUnit::Millimetre})
                  .rfind("größter Abstand der Umrisse ", 0),
              0u);
    EXPECT_NE(library::LargestText(O, {"A", "B", "C"}, {180, TUnit::Millimetre})
                  .find(" bei 180 mm Tiefe zwischen "),
              std::string::npos);
    EXPECT_EQ(library::Overlay({A, B}).Largest < 1e-9, true);
    EXPECT_THROW(library::Overlay(std::vector<TProf>(9, A)), EProfileError);
}
