/*
 * Opens a folder or a zip archive as a list of names, hands out the bytes of one file at a time,
 * reads them into sections with their readouts, and compares the outlines of several sections.
 * Guarded turns a read error into the file's reason, LoadEntry throws that reason again, and
 * ReadEntry catches it for the table, so one bad file does not stop the listing. Each source keeps
 * one running total of bytes, so which files are refused depends on the order in which they are
 * read.
 */
#include "library.h"

#include "edits.h"
#include "errors.h"
#include "filebytes.h"
#include "filenames.h"
#include "language.h"
#include "units.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

using i18n::Say;
using i18n::Tr;
namespace fs = std::filesystem;

namespace library {

// The extension is compared in upper case, so "a.Dat" is read by its extension, while "a.txt" or a
// name without an extension is judged by its content.
TReadAs ReadAsFor(const std::string& Name) {
    const std::string Ext = UpperCaseAscii(ExtractFileExt(Name));
    return Ext == ".DAT" || Ext == ".KOO" ? TReadAs::ByExtension : TReadAs::Auto;
}

bool IsZipName(const std::string& Path) {
    return UpperCaseAscii(ExtractFileExt(Path)) == ".ZIP";
}

namespace {

// The shift rounds down to whole MiB: 1,572,864 bytes (1.5 MiB) give "1 MiB".
std::string MiB(uint64_t Bytes) {
    return std::to_string(Bytes >> 20) + " MiB";
}

std::string CutNote(size_t Read, const std::string& What) {
    return Say("{} hat mehr als {} Dateien: gelistet sind {} von ihnen", What, Read, Read);
}

// File named Name, filled by Fill; an error it raises (or a lack of memory) becomes the file's reason.
template <class TFill> TFile Guarded(const std::string& Name, TFill Fill) {
    TFile File;
    File.Name = Name;
    try {
        Fill(File);
    } catch (const EProfileError& E) {
        // Fill may have stored bytes before it threw, as TFolder::Read does with a file over the
        // limit. They are dropped so that a file with an error carries no bytes.
        File.Bytes.clear();
        File.Error = E.Message();
    } catch (const std::bad_alloc&) {
        File.Bytes.clear();
        File.Error = Tr("nicht genug Speicher");
    }
    return File;
}

// Takes the names once, when it is built, and opens a file only in Read.
class TFolder final : public TSource {
public:
    TFolder(const std::string& Path, const TLimits& Limits) : FPath(Path) {
        FLimits = Limits;
        std::error_code Error;
        fs::directory_iterator It(fs::path(Path), Error), End;
        if (Error) throw EFOpenError(Path);
        bool Cut = false;
        for (; It != End; It.increment(Error)) {
            if (Error) break;
            // Tested before the name is added, so the note needs one entry more than the limit:
            // with a limit of 3, three entries give no note and a fourth sets Cut.
            if (FNames.size() == Limits.MaxFiles) {
                Cut = true;
                break;
            }
            FNames.push_back(It->path().filename().string());
        }
        // A directory is iterated in no particular order. Sorting comes after the cut, so a cut
        // list holds the names met first, in sorted order.
        std::sort(FNames.begin(), FNames.end());
        if (Cut) FNotes.push_back(CutNote(Limits.MaxFiles, ExtractFileName(Path)));
    }

    TFile Read(size_t I) override {
        return Guarded(FNames[I], [&](TFile& File) {
            const fs::path Path = fs::path(FPath) / FNames[I];
            std::error_code Error;
            // The status follows links, so a link to a folder counts as a folder. Devices and
            // pipes are refused before they are opened, because opening or reading one can block.
            const fs::file_status Status = fs::status(Path, Error);
            if (fs::is_directory(Status)) throw EProfileError(FolderText());
            if (!Error && !fs::is_regular_file(Status))
                throw EProfileError(Tr("keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)"));
            // One byte more than the limit is asked for: that tells a file of exactly the limit
            // from a longer one without reading the rest. The true size is then looked up for the
            // message only, with limit + 1 in its place if that fails.
            File.Bytes = ReadFileHead(Path.string(), FLimits.MaxFileBytes + 1);
            if (File.Bytes.size() > FLimits.MaxFileBytes) {
                const uint64_t Size = fs::file_size(Path, Error);
                throw EProfileError(TooLargeText(Error ? FLimits.MaxFileBytes + 1 : Size, FLimits));
            }
            Charge(File, File.Bytes.size());
        });
    }

private:
    std::string FPath;
};

class TArchive final : public TSource {
public:
    TArchive(TReadAt ReadAt, uint64_t Size, const std::string& What, const TLimits& Limits)
        : FReadAt(std::move(ReadAt)) {
        FLimits = Limits;
        FDirectory = ReadZipDirectory(FReadAt, Size, Limits);
        for (const TZipEntry& E : FDirectory.Entries)
            if (!E.Folder()) {
                FNames.push_back(E.Name);
                FEntries.push_back(E);
            }
        // Folder entries count on both sides of this comparison, so leaving them out of the names
        // does not cause a note.
        if (FDirectory.Total > FDirectory.Entries.size()) FNotes.push_back(CutNote(Limits.MaxFiles, What));
    }

    TFile Read(size_t I) override {
        return Guarded(FNames[I], [&](TFile& File) {
            const TZipEntry& E = FEntries[I];
            if (E.Size > FLimits.MaxFileBytes) throw EProfileError(TooLargeText(E.Size, FLimits));
            // Decided on the directory's size, before anything is unpacked. Charge is called here
            // just for its refusal: it sets the reason and adds nothing to the total.
            if (FTotal + E.Size > FLimits.MaxTotalBytes) return Charge(File, E.Size);
            File.Bytes = ReadZipEntry(FReadAt, FDirectory.ArchiveSize, E, FLimits);
            Charge(File, File.Bytes.size());
        });
    }

private:
    TReadAt FReadAt;
    TZipDirectory FDirectory;
    std::vector<TZipEntry> FEntries;
};

// An archive file read where it is asked, never whole.
struct TOpenFile {
    std::FILE* File = nullptr;
    // The pointer is null where fopen failed, and fclose must not be given null. The struct is
    // shared through a pointer, since a copy would close the stream twice.
    ~TOpenFile() {
        if (File) std::fclose(File);
    }
};

} // namespace

// A refused file leaves the total as it was, so a smaller one can still fit: with a limit of 100
// and 90 handed out, a file of 20 is refused and a later one of 10 is taken.
void TSource::Charge(TFile& File, uint64_t Size) {
    if (FTotal + Size > FLimits.MaxTotalBytes) {
        File.Bytes.clear();
        File.Error = Say("nicht gelesen: die Dateien vor ihr sind zusammen schon {} groß, so viel liest die "
                         "Bibliothek höchstens",
                         MiB(FLimits.MaxTotalBytes));
        return;
    }
    FTotal += Size;
}

std::unique_ptr<TSource> Open(const std::string& Path, const TLimits& Limits) {
    std::error_code Error;
    // Asked before the name is looked at, so a folder called "x.zip" is opened as a folder.
    if (fs::is_directory(fs::path(Path), Error)) return std::make_unique<TFolder>(Path, Limits);
    if (!IsZipName(Path))
        throw EProfileError(
            Say("\"{}\" ist weder ein Ordner noch ein Zip-Archiv (.zip)", ExtractFileName(Path)));
    // Shared with the callable below, so the stream stays open as long as the source holds it, and
    // is closed if one of the checks in between throws.
    auto File = std::make_shared<TOpenFile>();
    File->File = std::fopen(Path.c_str(), "rb");
    if (!File->File) throw EFOpenError(Path);
    if (fseeko(File->File, 0, SEEK_END) != 0) throw EFOpenError(Path);
    const off_t Size = ftello(File->File);
    // ftello reports failure as -1, which the cast to uint64_t below would turn into a huge size.
    if (Size < 0) throw EFOpenError(Path);
    // A failed seek gives an empty string and a short read a shorter one; the zip reader notices
    // both by comparing sizes. Each call moves the one file position, so two reads must not
    // overlap.
    TReadAt Read = [File](uint64_t Offset, size_t Count) {
        std::string Bytes(Count, '\0');
        if (fseeko(File->File, static_cast<off_t>(Offset), SEEK_SET) != 0) return std::string();
        Bytes.resize(std::fread(Bytes.data(), 1, Count, File->File));
        return Bytes;
    };
    return std::make_unique<TArchive>(std::move(Read), static_cast<uint64_t>(Size), ExtractFileName(Path),
                                      Limits);
}

std::unique_ptr<TSource> OpenZipBytes(std::string Bytes, const TLimits& Limits) {
    auto Held = std::make_shared<const std::string>(std::move(Bytes));
    TReadAt Read = [Held](uint64_t Offset, size_t Count) {
        // substr throws for an offset past the end, so that case gives no bytes, as a read from a
        // file would. A Count that reaches past the end is cut by substr itself.
        if (Offset >= Held->size()) return std::string();
        return Held->substr(static_cast<size_t>(Offset), Count);
    };
    return std::make_unique<TArchive>(std::move(Read), Held->size(), std::string(Tr("das Zip-Archiv")),
                                      Limits);
}

std::string FolderText() {
    return std::string(
        Tr("ein Ordner; die Bibliothek liest die Dateien des gewählten Ordners, nicht die seiner "
           "Unterordner"));
}

std::string TooLargeText(uint64_t Size, const TLimits& Limits) {
    return Say("{} Bytes, mehr als die Bibliothek von einer Datei liest ({})", Size,
               MiB(Limits.MaxFileBytes));
}

TLoadResult LoadEntry(TProf& Profile, const TFile& File, TReadAs How) {
    // Thrown before Profile is cleared, so a file that could not be read leaves the caller's
    // section alone. An error further down finds it already cleared.
    if (!File.Error.empty()) throw EProfileError(File.Error);
    Profile.Clear();
    TLoadResult Loaded = LoadProfile(Profile, File.Name, File.Bytes, How);
    if (Loaded.Layout == TLayout::None)
        throw EProfileError(Tr("unbekanntes Dateiformat: erwartet wird .dat oder .koo"));
    if (Profile.Count() == 0) throw EProfileError(Tr("keine Koordinaten in der Datei"));
    return Loaded;
}

TEntry ReadEntry(const TFile& File, TReadAs How) {
    TEntry E;
    E.File = File.Name;
    try {
        TProf Prof;
        const TLoadResult Loaded = LoadEntry(Prof, File, How);
        E.Layout = Loaded.Layout;
        for (const TLoadNote& Note : Loaded.Notes) E.Notes.push_back(Note.Text);
        E.Name = Prof.Name;
        E.Points = static_cast<size_t>(Prof.Count());
        E.Readouts = shape::Measure(Prof);
        // Set last: if measuring throws, the entry stays unread although its layout, name and
        // points are already filled in.
        E.Read = true;
    } catch (const EProfileError& Error) {
        E.Error = ShortMessage(Error.Message());
        E.ErrorLine = Error.FileLine >= 0 ? Error.FileLine + 1 : 0;
    } catch (const std::bad_alloc&) {
        E.Error = Tr("nicht genug Speicher");
    }
    return E;
}

std::string ReadingText(const TEntry& Entry) {
    if (!Entry.Read)
        return Entry.ErrorLine > 0 ? Say("Zeile {}: {}", Entry.ErrorLine, Entry.Error) : Entry.Error;
    std::string Text(LayoutName(Entry.Layout));
    for (const std::string& Note : Entry.Notes) Text += "; " + Note;
    return Text;
}

TOverlay Overlay(const std::vector<TProf>& Sections) {
    if (Sections.size() > MaxOverlay)
        throw EProfileError(Say("höchstens {} Profile lassen sich überlagern", MaxOverlay));
    TOverlay O;
    for (const TProf& P : Sections) {
        const shape::TSection S = shape::Analyse(P);
        O.Readouts.push_back(shape::Measure(S));
        O.Outlines.push_back(S.Local);
    }
    for (size_t A = 0; A < O.Outlines.size(); ++A)
        for (size_t B = A + 1; B < O.Outlines.size(); ++B) {
            // Measured both ways and the larger value kept, so that the result does not depend on
            // which of the two outlines comes first.
            const double D = std::max(shape::FarthestFrom(O.Outlines[A], O.Outlines[B]),
                                      shape::FarthestFrom(O.Outlines[B], O.Outlines[A]));
            // First and Second both at 0 mean that no pair is chosen yet. The first pair is
            // therefore taken even at distance 0, so two equal sections are still named as 0 and
            // 1. On a tie the earlier pair stays.
            if (D > O.Largest || (O.First == 0 && O.Second == 0)) {
                O.Largest = D;
                O.First = A;
                O.Second = B;
            }
        }
    return O;
}

std::string LargestText(const TOverlay& O, const std::vector<std::string>& Names,
                        const shape::TReportScale& At) {
    // With fewer than two outlines there is no pair to name. Otherwise Names must follow the order
    // of the sections given to Overlay, as First and Second index it.
    if (O.Outlines.size() < 2) return {};
    const std::string Length = shape::LengthText(O.Largest, 1, At, 3);
    const std::string Chord =
        At.Scale > 0 ? Say(" bei {} Tiefe", ChordText(At.Scale, At.Unit)) : std::string(Tr(" der Tiefe"));
    return Say("größter Abstand der Umrisse {}{} zwischen {} und {}", Length, Chord, Names[O.First],
               Names[O.Second]);
}

} // namespace library
