#include "safefile.h"

#include "errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#if __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#define VELMORA_HAVE_POSIX 1
#endif

namespace fs = std::filesystem;

void WriteLines(const std::vector<std::string>& Lines, const std::string& Path) {
    TSafeFile File(Path);
    for (const auto& Line : Lines) File.WriteLine(Line);
    File.Commit();
}

TSafeFile::TSafeFile(const std::string& Path) : FPath(Path), FTarget(Path) {
    std::error_code Ec;
    fs::path Target(Path);
    if (Path.empty() || Target.filename().empty()) throw EFCreateError(Path);
    // Save through a link to the file it points to, so that the link stays a link.
    if (fs::is_symlink(fs::symlink_status(Target, Ec))) {
        fs::path Resolved = fs::weakly_canonical(Target, Ec);
        if (!Ec) Target = Resolved;
    }
    auto Status = fs::status(Target, Ec);
    bool Exists = fs::exists(Status);
    if (Exists && !fs::is_regular_file(Status)) throw EFCreateError(Path);
#ifdef VELMORA_HAVE_POSIX
    // A file the user may not write must not be replaced behind his back.
    if (Exists && ::access(Target.c_str(), W_OK) != 0) throw EFCreateError(Path);
#endif
    fs::path Folder = Target.parent_path();
    std::random_device Random;
    for (int Attempt = 0; Attempt < 100 && !FFile; ++Attempt) {
        // Short, so that it fits wherever the target's own name just fits.
        fs::path Temp = Folder / (".velmora-" + std::to_string(Random()) + ".tmp");
        FFile = std::fopen(Temp.c_str(), "wbx"); // exclusive: never reuse an existing file
        if (FFile) {
            FTemp = Temp.string();
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (!FFile) throw EFCreateError(Path);
    std::setvbuf(FFile, nullptr, _IONBF, 0); // buffered here, so that every write error shows at once
    if (Exists) fs::permissions(FTemp, Status.permissions(), Ec);
    FReplacing = Exists;
    FTarget = Target.string();
    FBuffer.reserve(size_t{64} << 10);
}

TSafeFile::~TSafeFile() {
    if (!FCommitted) Discard();
}

void TSafeFile::Discard() noexcept {
    if (FFile) std::fclose(FFile);
    FFile = nullptr;
    if (!FTemp.empty()) std::remove(FTemp.c_str());
}

void TSafeFile::WriteOut(std::string_view Bytes) {
    if (!FFile || std::fwrite(Bytes.data(), 1, Bytes.size(), FFile) != Bytes.size())
        throw EStreamError("Stream write error");
}

void TSafeFile::Flush() {
    if (FBuffer.empty()) return;
    WriteOut(FBuffer);
    FBuffer.clear();
}

void TSafeFile::Write(std::string_view Bytes) {
    if (Bytes.size() >= FlushSize) {
        // A large block goes to the file as it is, without a copy.
        Flush();
        WriteOut(Bytes);
        return;
    }
    FBuffer.append(Bytes);
    MaybeFlush();
}

void TSafeFile::WriteLine(std::string_view Line) {
    FBuffer.append(Line);
    FBuffer.append("\r\n", 2);
    MaybeFlush();
}

void TSafeFile::Commit() {
    if (!FFile) throw EStreamError("Stream write error");
    Flush();
    bool Ok = std::fflush(FFile) == 0;
#ifdef VELMORA_HAVE_POSIX
    // Before an existing file is replaced, the new bytes must be on disk: after a crash the target then
    // holds either the old file or the whole new one. A new file has nothing to lose, and a batch of
    // thousands of them need not wait for the disk one by one.
    if (FReplacing) Ok = Ok && ::fsync(::fileno(FFile)) == 0;
#endif
    Ok = std::fclose(FFile) == 0 && Ok;
    FFile = nullptr;
    if (!Ok) throw EStreamError("Stream write error");
    std::error_code Ec;
    fs::rename(FTemp, FTarget, Ec);
    if (Ec) throw EFCreateError(FPath);
    FCommitted = true;
}
