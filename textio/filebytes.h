// A file's bytes, read whole into a block of memory of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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
// The first Size bytes of a file (fewer where it has fewer), with ReadFileBlock's errors.
std::string ReadFileHead(const std::string& Path, size_t Size);

// Asks the system to back a large block of memory with large pages where it can: a block of many
// megabytes is then filled without a page fault every four kilobytes. Harmless anywhere else.
void AdviseLargeBlock(void* Data, size_t Size);
