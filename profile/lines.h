// Files as lists of lines, and safe saving.
//
// Reading: CR LF, a CR alone and an LF alone each end a line (LF CR is two ends); a line end at the very end
// adds no empty line. Bytes pass through unchanged. Writing: CR LF after every line, the last one too.
// Saving goes through a temporary file in the target's folder that replaces the target only once every
// byte is on disk, so a failed save never leaves a half-written file in place of the user's old one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// All bytes of a file, in a block of memory of their own.
class TFileBytes {
public:
    TFileBytes() = default;
    // A copy of Bytes.
    explicit TFileBytes(std::string_view Bytes);
    std::string_view View() const { return {FData.get(), FSize}; }

private:
    friend TFileBytes ReadFileBlock(const std::string& Path);
    std::unique_ptr<char[]> FData;
    size_t FSize = 0;
};

// All bytes of a file. Throws EFOpenError when it cannot be opened (a folder cannot be opened either).
TFileBytes ReadFileBlock(const std::string& Path);
// The same as a string.
std::string ReadFileBytes(const std::string& Path);

// Asks the system to back a large block of memory with large pages where it can: a block of many
// megabytes is then filled without a page fault every four kilobytes. Harmless anywhere else.
void AdviseLargeBlock(void* Data, size_t Size);

// Number of lines in a buffer, counted by the rules above.
size_t CountLines(std::string_view Data);
// A quick upper bound of that number, at most twice too high, for reserving room.
size_t MaxLines(std::string_view Data);

// Steps through the lines of a buffer without copying.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view Data) : FData(Data) {}
    // The next line, or false at the end.
    bool Next(std::string_view& Line);
    // Number of lines handed out so far.
    int64_t Index() const { return FIndex; }
    // The bytes not handed out yet.
    std::string_view Rest() const { return FData.substr(FPos); }

private:
    std::string_view FData;
    size_t FPos = 0;
    int64_t FIndex = 0;
};

// A text file cut into lines: one buffer and the start of every line, 8 bytes per line.
class TLineList {
public:
    TLineList() = default;
    static TLineList FromBytes(std::string_view Bytes);
    static TLineList FromFile(const std::string& Path);

    size_t Count() const { return FStarts.size(); }
    // Line I without its line end; I must be below Count().
    std::string_view operator[](size_t I) const;
    // Line I; throws EListError when I is not below Count().
    std::string_view Line(int64_t I) const;
    std::vector<std::string> ToVector() const;
    // The file's bytes, as read.
    std::string_view Bytes() const { return FBytes.View(); }

private:
    static TLineList FromBlock(TFileBytes Bytes);
    TFileBytes FBytes;
    std::vector<size_t> FStarts;
};

// The list-of-lines form of a text file.
std::vector<std::string> ReadLines(const std::string& Path);
// Writes each line followed by CR LF, safely (see TSafeFile).
void WriteLines(const std::vector<std::string>& Lines, const std::string& Path);

// A file written under a temporary name beside the target and moved over it by Commit(). When an object
// is destroyed without Commit(), the temporary file is removed and the target stays as it was.
//   Creation fails: EFCreateError with the target path.  Writing or committing fails: EStreamError.
class TSafeFile {
public:
    explicit TSafeFile(const std::string& Path);
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Small writes are gathered into a megabyte before they go to the file; larger ones go at once.
    void Write(std::string_view Bytes);
    // Bytes followed by CR LF.
    void WriteLine(std::string_view Line);
    void Commit();

private:
    static constexpr size_t FlushSize = 1 << 20;
    void MaybeFlush() {
        if (FBuffer.size() >= FlushSize) Flush();
    }
    void Flush();
    // Bytes straight to the file, past the buffer.
    void WriteOut(std::string_view Bytes);
    void Discard() noexcept;

    std::string FPath;   // as the caller named it, for messages
    std::string FTarget; // where it goes, links resolved
    std::string FTemp;
    std::FILE* FFile = nullptr;
    std::string FBuffer;
    bool FCommitted = false;
    bool FReplacing = false;
};

// Text put together with plain copies in a block that grows as needed: the writers' hot loops. Between
// Begin() and End() up to StepRoom bytes may be written at the position Begin() returned; End() takes
// the position after them.
class TTextBlock {
public:
    static constexpr size_t StepRoom = 4096;

    char* Begin() {
        if (FCapacity - FSize < StepRoom) Grow();
        return FData.get() + FSize;
    }
    void End(char* Pos) { FSize = static_cast<size_t>(Pos - FData.get()); }
    std::string_view View() const { return {FData.get(), FSize}; }
    size_t Size() const { return FSize; }
    void Clear() { FSize = 0; }

private:
    void Grow();
    std::unique_ptr<char[]> FData;
    size_t FSize = 0;
    size_t FCapacity = 0;
};

// The number of cores, asked once (asking reads a system file each time).
unsigned CoreCount();

// Writes Count chunks of text to File in their order; Format(I, Out) appends chunk I to Out. A long run of
// chunks is put together on several threads, and while one chunk goes to the file the next ones are
// being formatted. Format is called from those threads at once and may only read what they share.
void WriteChunks(TSafeFile& File, size_t Count, const std::function<void(size_t, TTextBlock&)>& Format);
