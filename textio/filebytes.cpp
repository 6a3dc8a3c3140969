#include "filebytes.h"

#include "errors.h"
#include "language.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#if __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#define VELMORA_HAVE_POSIX 1
#endif

using i18n::Tr;

namespace fs = std::filesystem;

namespace {

// The file opened for reading, unbuffered. Only regular files: a folder cannot be read as text, and a
// device or pipe could block forever.
std::FILE* OpenRegular(const std::string& Path) {
    std::error_code Ec;
    const fs::file_status Status = fs::status(Path, Ec);
    if (Status.type() == fs::file_type::not_found) throw EFOpenError(Path, Tr("die Datei existiert nicht"));
    if (Ec) throw EFOpenError(Path, ErrnoCause(Ec.value()));
    if (fs::is_directory(Status)) throw EFOpenError(Path, Tr("das ist ein Ordner"));
    if (!fs::is_regular_file(Status))
        throw EFOpenError(Path, Tr("keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket"));
    std::FILE* File = std::fopen(Path.c_str(), "rb");
    if (!File) throw EFOpenError(Path, ErrnoCause(errno));
    std::setvbuf(File, nullptr, _IONBF, 0); // straight into the block, no copy through a stdio buffer
    return File;
}

[[noreturn]] void ReadFailed(int Error) {
    throw EStreamError(TStream::Reading, ErrnoCause(Error));
}

} // namespace

std::string ReadFileHead(const std::string& Path, size_t Size) {
    std::FILE* File = OpenRegular(Path);
    std::string Head(Size, '\0');
    Head.resize(std::fread(Head.data(), 1, Size, File));
    const bool Failed = std::ferror(File) != 0;
    const int Error = errno;
    std::fclose(File);
    if (Failed) ReadFailed(Error);
    return Head;
}

TFileBytes ReadFileBlock(const std::string& Path) {
    std::FILE* File = OpenRegular(Path);
    // Room for one byte more than the file has, so that reaching its end shows without a second pass;
    // a file that grows meanwhile is read to its end all the same.
    std::error_code Ec;
    auto Size = fs::file_size(Path, Ec);
    size_t Capacity = Ec ? size_t{1} << 16 : static_cast<size_t>(Size) + 1;
    TFileBytes Bytes;
    Bytes.FData.reset(new char[Capacity]); // not cleared: every byte used is read first
    AdviseLargeBlock(Bytes.FData.get(), Capacity);
    for (;;) {
        Bytes.FSize += std::fread(Bytes.FData.get() + Bytes.FSize, 1, Capacity - Bytes.FSize, File);
        if (Bytes.FSize < Capacity || std::ferror(File)) break;
        std::unique_ptr<char[]> Larger(new char[Capacity * 2]);
        std::memcpy(Larger.get(), Bytes.FData.get(), Bytes.FSize);
        Bytes.FData = std::move(Larger);
        Capacity *= 2;
    }
    const bool Failed = std::ferror(File) != 0;
    const int Error = errno;
    std::fclose(File);
    if (Failed) ReadFailed(Error);
    return Bytes;
}

TFileBytes::TFileBytes(std::string_view Bytes) : FData(new char[Bytes.size()]), FSize(Bytes.size()) {
    if (FSize > 0) std::memcpy(FData.get(), Bytes.data(), FSize);
}

std::string ReadFileBytes(const std::string& Path) {
    return std::string(ReadFileBlock(Path).View());
}

void AdviseLargeBlock([[maybe_unused]] void* Data, [[maybe_unused]] size_t Size) {
#if defined(VELMORA_HAVE_POSIX) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t Large = uintptr_t{2} << 20;
    const uintptr_t Begin = (reinterpret_cast<uintptr_t>(Data) + Large - 1) & ~(Large - 1);
    const uintptr_t End = (reinterpret_cast<uintptr_t>(Data) + Size) & ~(Large - 1);
    if (End > Begin) ::madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
#endif
}
