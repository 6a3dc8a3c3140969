// A library of sections: a folder, or a zip archive of section files as it comes, listed with each
// file's readouts and how it was read. Every file is listed: one that cannot be read with its reason.
// Reading is bounded (zipfile.h's limits): a folder or an archive of more files is cut with a note, a file
// larger than the limit is listed with its size as the reason, an archive that inflates to more than the
// limit in all lists the rest unread.
//
// The overlay compares up to MaxOverlay sections: each in its own chord frame (nose at (0, 0), trailing
// edge at (1, 0)), so that all are drawn at the same scale, with the largest distance between any two of
// the outlines, measured as the repanel's report measures its deviation.
#pragma once

#include "load.h"
#include "readouts.h"
#include "section.h"
#include "zipfile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace library {

// How the library reads a file it lists, and opens it: ".dat" and ".koo" as "Profil laden" reads them,
// any other by its content, as "Profil importieren" reads it.
TReadAs ReadAsFor(const std::string& Name);

// True for a path that the library opens as a zip archive (its name ends in ".zip", in any case).
bool IsZipName(const std::string& Path);

// One file of a library: its bytes, or why they could not be had.
struct TFile {
    std::string Name; // as the library shows it: the path inside the folder or the archive
    std::string Bytes;
    std::string Error; // empty when Bytes hold the file
};

// A folder or a zip archive, opened: its files' names, each file's bytes on request.
class TSource {
public:
    virtual ~TSource() = default;
    size_t Count() const { return FNames.size(); }
    const std::string& Name(size_t I) const { return FNames[I]; }
    // The notes on the whole library (cut at the limit).
    const std::vector<std::string>& Notes() const { return FNotes; }
    // The bytes of file I; never throws. Safe to call from one thread at a time.
    virtual TFile Read(size_t I) = 0;

protected:
    std::vector<std::string> FNames;
    std::vector<std::string> FNotes;
    TLimits FLimits;
    uint64_t FTotal = 0; // bytes handed out so far, against Limits.MaxTotalBytes
    // Refuses a file of Size bytes that would pass the total; counts it otherwise.
    void Charge(TFile& File, uint64_t Size);
};

// Opens Path: a folder (its files, sorted by name; a subfolder listed as one, not read) or a zip archive
// (IsZipName). Throws EProfileError where it is neither, or the archive has no directory to read.
std::unique_ptr<TSource> Open(const std::string& Path, const TLimits& Limits = {});
// An archive held in memory (the page's, the fuzzer's); Name names it in messages.
std::unique_ptr<TSource> OpenZipBytes(std::string Bytes, const TLimits& Limits = {});

// Why a subfolder is not read.
std::string FolderText();
// Why a file of Size bytes is not read: more than Limits.MaxFileBytes.
std::string TooLargeText(uint64_t Size, const TLimits& Limits);

// One section of the library as the table lists it.
struct TEntry {
    std::string File;  // as TFile::Name
    bool Read = false; // false: Error says why it is not listed with readouts
    std::string Error;
    int64_t ErrorLine = 0; // the file's line the error names, counted from 1; 0 for none
    std::string Name;      // the section's name line
    size_t Points = 0;
    TLayout Layout = TLayout::None;
    std::vector<std::string> Notes; // how the file was read, where the import changed something
    shape::TReadouts Readouts;
};

// Reads File's bytes as How says and measures the section, as velmora-convert --info does a file of its
// own; never throws.
TEntry ReadEntry(const TFile& File, TReadAs How);
// Reads the section itself, for opening it or the overlay; throws what the readers throw.
TLoadResult LoadEntry(TProf& Profile, const TFile& File, TReadAs How);

// How the table shows an entry's reading in one short line: the layout ("Selig"), and the notes.
std::string ReadingText(const TEntry& Entry);

// The overlay of up to MaxOverlay sections.
constexpr size_t MaxOverlay = 8;
struct TOverlay {
    std::vector<std::vector<shape::TVec>> Outlines; // each section's points in its own chord frame
    std::vector<shape::TReadouts> Readouts;
    // The largest distance between two of the outlines (fractions of the chord), and which two; 0 and
    // none for a single section.
    double Largest = 0;
    size_t First = 0, Second = 0;
};
// Throws EProfileError for more than MaxOverlay sections or one that cannot be measured.
TOverlay Overlay(const std::vector<TProf>& Sections);
// The overlay's distance as the window and the page state it: "größter Abstand 1,234 mm bei 180 mm
// Tiefe zwischen A und B".
std::string LargestText(const TOverlay& O, const std::vector<std::string>& Names,
                        const shape::TReportScale& At);

} // namespace library
