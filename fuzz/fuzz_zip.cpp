// Any bytes as a zip archive of a library, under limits small enough that a bomb meets them: either the
// archive is refused with one of the core's errors, or every file it lists comes back as bytes within the
// limits (the directory's size and CRC-32 checked) or as a reason, and each read file is listed as a
// section or with its error; nothing throws past the reader, nothing passes the limits.
#include "fuzz_common.h"
#include "library.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    library::TLimits Limits;
    Limits.MaxFiles = 64;
    Limits.MaxFileBytes = 1 << 16;
    Limits.MaxTotalBytes = 1 << 18;
    Limits.MaxDirectoryBytes = 1 << 16;
    std::unique_ptr<library::TSource> Source;
    try {
        Source = library::OpenZipBytes(std::string(reinterpret_cast<const char*>(Data), Size), Limits);
    } catch (const EProfileError&) {
        return 0;
    }
    if (Source->Count() > Limits.MaxFiles) std::abort();
    uint64_t Total = 0;
    for (size_t I = 0; I < Source->Count(); ++I) {
        const library::TFile File = Source->Read(I);
        if (File.Error.empty() == false && !File.Bytes.empty()) std::abort();
        if (File.Bytes.size() > Limits.MaxFileBytes) std::abort();
        Total += File.Bytes.size();
        if (Total > Limits.MaxTotalBytes) std::abort();
        if (File.Error.empty()) {
            const library::TEntry E = library::ReadEntry(File, library::ReadAsFor(File.Name));
            if (E.Read == E.Error.empty() == false) std::abort();
        }
    }
    return 0;
}
