// A zip archive read as it comes, without unpacking it to disk: its directory, and each file's bytes,
// bounded. The directory is the archive's central directory (the one a zip tool lists); each file's bytes
// are found through its local header, inflated (deflate, or stored) and checked against the directory's
// size and CRC-32. Nothing in an archive can make a read take more than its limits: a file larger than
// the limit is refused before it is inflated, a file that inflates to more than its directory says is cut
// off where it passes that, and the directory itself is bounded.
//
// The inflating is zlib's where the build has it (the desktop program and the converter); the page's
// build has none, and inflates in the browser, handing the bytes back to CheckedBytes.
#pragma once

#include "errors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace library {

// How much a library reads at most.
struct TLimits {
    size_t MaxFiles = 20'000;                     // files listed; a folder or an archive with more is cut
    size_t MaxFileBytes = 4u << 20;               // the bytes of one file (a section of 100,000 points fits)
    uint64_t MaxTotalBytes = uint64_t(256) << 20; // the bytes of all files together, inflated
    size_t MaxDirectoryBytes = 64u << 20;         // an archive's central directory
};

// The archive's bytes from Offset: at most Size bytes, fewer where the archive ends first.
using TReadAt = std::function<std::string(uint64_t Offset, size_t Size)>;

struct TZipEntry {
    std::string Name;    // as the archive has it, folders inside it included ("coord_seligFmt/ag03.dat")
    uint16_t Method = 0; // 0 stored, 8 deflate
    uint16_t Flags = 0;
    uint32_t Crc = 0;
    uint64_t PackedSize = 0;   // as the directory says
    uint64_t Size = 0;         // inflated, as the directory says
    uint64_t HeaderOffset = 0; // of the local header
    bool Folder() const { return !Name.empty() && Name.back() == '/'; }
};

struct TZipDirectory {
    uint64_t ArchiveSize = 0;
    std::vector<TZipEntry> Entries; // in the directory's order, folders included, at most Limits.MaxFiles
    size_t Total = 0;               // entries the directory holds
};

// The directory of an archive of ArchiveSize bytes. Throws EProfileError where there is no directory to
// read (not a zip archive, cut short, a directory beyond its end or beyond the limit, ZIP64).
TZipDirectory ReadZipDirectory(const TReadAt& Read, uint64_t ArchiveSize, const TLimits& Limits);

// Where the packed bytes of Entry begin, from its local header; throws EProfileError where it is broken or
// its data runs past the archive's end. Checks that the entry can be read at all (a method we inflate, not
// encrypted, not larger than Limits.MaxFileBytes) first.
uint64_t DataOffset(const TReadAt& Read, uint64_t ArchiveSize, const TZipEntry& Entry, const TLimits& Limits);

// The file's bytes. Throws EProfileError (with the reason) for a broken or refused entry, a wrong CRC-32 or
// a file that inflates to another size than the directory says (more is never inflated). Needs zlib for
// deflated entries: without it (HaveInflate() false) they are refused.
std::string ReadZipEntry(const TReadAt& Read, uint64_t ArchiveSize, const TZipEntry& Entry,
                         const TLimits& Limits);
bool HaveInflate();

// Bytes inflated elsewhere (the page) checked as ReadZipEntry checks its own: the size and the CRC-32 the
// directory gives. Cut: the inflater stopped at Entry.Size + 1 bytes, having more.
void CheckedBytes(const TZipEntry& Entry, std::string_view Bytes, bool Cut);
// The error of packed bytes the inflater refused.
EProfileError InflateError();

uint32_t Crc32(std::string_view Bytes, uint32_t Crc = 0);

} // namespace library
