#include "lines.h"

#include "errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#if __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#define VELMORA_HAVE_POSIX 1
#endif

namespace fs = std::filesystem;

namespace {

// The top bit of each of the 8 bytes in V that is zero; exact up to the first zero byte from the low end
// (above it a 0x01 byte may show too), which is all that is asked of it.
inline uint64_t ZeroBytes(uint64_t V) {
    return (V - 0x0101010101010101) & ~V & 0x8080808080808080;
}

// Position of the next CR or LF at or after Pos, or the size. Eight bytes at a time up to the word that
// holds it.
size_t FindLineEnd(std::string_view Data, size_t Pos) {
    const char* P = Data.data() + Pos;
    const char* End = Data.data() + Data.size();
    while (End - P >= 8) {
        uint64_t V;
        std::memcpy(&V, P, 8);
        const uint64_t Found = ZeroBytes(V ^ 0x0A0A0A0A0A0A0A0A) | ZeroBytes(V ^ 0x0D0D0D0D0D0D0D0D);
        if (Found != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return static_cast<size_t>(P - Data.data()) +
                       static_cast<size_t>(std::countr_zero(Found) / 8);
            break;
        }
        P += 8;
    }
    while (P != End && *P != '\n' && *P != '\r') ++P;
    return static_cast<size_t>(P - Data.data());
}

// Position after the line end that starts at Pos.
size_t SkipLineEnd(std::string_view Data, size_t Pos) {
    if (Data[Pos] == '\r' && Pos + 1 < Data.size() && Data[Pos + 1] == '\n') return Pos + 2;
    return Pos + 1;
}

} // namespace

TFileBytes ReadFileBlock(const std::string& Path) {
    std::error_code Ec;
    // Only regular files: a folder cannot be read as text, and a device or pipe could block forever.
    if (!fs::is_regular_file(fs::status(Path, Ec))) throw EFOpenError(Path);
    std::FILE* File = std::fopen(Path.c_str(), "rb");
    if (!File) throw EFOpenError(Path);
    std::setvbuf(File, nullptr, _IONBF, 0); // straight into the block, no copy through a stdio buffer
    // Room for one byte more than the file has, so that reaching its end shows without a second pass;
    // a file that grows meanwhile is read to its end all the same.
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
    bool Failed = std::ferror(File) != 0;
    std::fclose(File);
    if (Failed) throw EStreamError("Stream read error");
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

size_t CountLines(std::string_view Data) {
    size_t Ends = 0;
    const size_t N = Data.size();
    for (size_t I = 0; I < N; ++I) {
        const char C = Data[I];
        const char Next = I + 1 < N ? Data[I + 1] : '\0';
        Ends += (C == '\n') | ((C == '\r') & (Next != '\n'));
    }
    const bool Unterminated = N > 0 && Data[N - 1] != '\n' && Data[N - 1] != '\r';
    return Ends + (Unterminated ? 1 : 0);
}

size_t MaxLines(std::string_view Data) {
    // Every line but the last ends in a CR or an LF; counting both is quick and never too few. Counted in
    // blocks small enough for a byte-wide count, which the compiler turns into vector code.
    const auto* P = reinterpret_cast<const unsigned char*>(Data.data());
    size_t Left = Data.size();
    size_t Ends = 0;
    while (Left > 0) {
        const size_t Block = std::min<size_t>(Left, 255);
        unsigned char InBlock = 0;
        for (size_t I = 0; I < Block; ++I)
            InBlock = static_cast<unsigned char>(InBlock + ((P[I] == '\n') | (P[I] == '\r')));
        Ends += InBlock;
        P += Block;
        Left -= Block;
    }
    return Ends + 1;
}

bool TLineCursor::Next(std::string_view& Line) {
    if (FPos >= FData.size()) return false;
    size_t End = FindLineEnd(FData, FPos);
    Line = FData.substr(FPos, End - FPos);
    FPos = End == FData.size() ? End : SkipLineEnd(FData, End);
    ++FIndex;
    return true;
}

TLineList TLineList::FromBlock(TFileBytes Bytes) {
    TLineList List;
    List.FBytes = std::move(Bytes);
    const std::string_view Data = List.FBytes.View();
    size_t Pos = 0;
    while (Pos < Data.size()) {
        List.FStarts.push_back(Pos);
        size_t End = FindLineEnd(Data, Pos);
        Pos = End == Data.size() ? End : SkipLineEnd(Data, End);
    }
    return List;
}

TLineList TLineList::FromBytes(std::string_view Bytes) {
    return FromBlock(TFileBytes(Bytes));
}

TLineList TLineList::FromFile(const std::string& Path) {
    return FromBlock(ReadFileBlock(Path));
}

std::string_view TLineList::operator[](size_t I) const {
    const std::string_view Data = FBytes.View();
    size_t Start = FStarts[I];
    size_t End = I + 1 < FStarts.size() ? FStarts[I + 1] : Data.size();
    if (End > Start && Data[End - 1] == '\n') --End;
    if (End > Start && Data[End - 1] == '\r') --End;
    return Data.substr(Start, End - Start);
}

std::string_view TLineList::Line(int64_t I) const {
    if (I < 0 || static_cast<uint64_t>(I) >= FStarts.size()) throw EListError(I);
    return (*this)[static_cast<size_t>(I)];
}

std::vector<std::string> TLineList::ToVector() const {
    std::vector<std::string> Lines;
    Lines.reserve(Count());
    for (size_t I = 0; I < Count(); ++I) Lines.emplace_back((*this)[I]);
    return Lines;
}

std::vector<std::string> ReadLines(const std::string& Path) {
    return TLineList::FromFile(Path).ToVector();
}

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

void TTextBlock::Grow() {
    // From 64 KB, which most single profiles never outgrow, doubling.
    const size_t Capacity = std::max({FCapacity * 2, FSize + 2 * StepRoom, size_t{64} << 10});
    std::unique_ptr<char[]> Larger(new char[Capacity]);
    AdviseLargeBlock(Larger.get(), Capacity);
    if (FSize > 0) std::memcpy(Larger.get(), FData.get(), FSize);
    FData = std::move(Larger);
    FCapacity = Capacity;
}

unsigned CoreCount() {
    static const unsigned Cores = std::thread::hardware_concurrency();
    return Cores;
}

void WriteChunks(TSafeFile& File, size_t Count, const std::function<void(size_t, TTextBlock&)>& Format) {
    const size_t Threads = Count <= 1 ? Count : std::min<size_t>({Count, std::max(1u, CoreCount()), 4});
    auto OneByOne = [&] {
        TTextBlock Out;
        for (size_t I = 0; I < Count; ++I) {
            Format(I, Out);
            File.Write(Out.View());
            Out.Clear();
        }
    };
    if (Threads <= 1) {
        OneByOne();
        return;
    }
    // Thread T formats chunks T, T + Threads, ... and waits for its turn to write each.
    std::mutex Mutex;
    std::condition_variable Turn;
    size_t NextToWrite = 0;
    bool Stop = false;
    std::exception_ptr Error;
    auto Fail = [&] {
        std::lock_guard Lock(Mutex);
        if (!Error) Error = std::current_exception();
        Stop = true;
        Turn.notify_all();
    };
    auto Work = [&](size_t First) {
        TTextBlock Out;
        for (size_t I = First; I < Count; I += Threads) {
            try {
                Format(I, Out);
                std::unique_lock Lock(Mutex);
                Turn.wait(Lock, [&] { return NextToWrite == I || Stop; });
                if (Stop) return;
                File.Write(Out.View());
                ++NextToWrite;
                Turn.notify_all();
            } catch (...) {
                Fail();
                return;
            }
            Out.Clear();
        }
    };
    std::vector<std::thread> Helpers;
    try {
        for (size_t T = 1; T < Threads; ++T) Helpers.emplace_back(Work, T);
    } catch (const std::system_error&) {
        // No thread to spare. The helpers started have written nothing (chunk 0 comes first and is not
        // theirs): they stop, and the chunks are written one by one instead.
        {
            std::lock_guard Lock(Mutex);
            Stop = true;
        }
        Turn.notify_all();
        for (std::thread& Helper : Helpers) Helper.join();
        OneByOne();
        return;
    }
    Work(0);
    for (std::thread& Helper : Helpers) Helper.join();
    if (Error) std::rethrow_exception(Error);
}
