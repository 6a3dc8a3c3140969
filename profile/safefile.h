// Safe saving: a file is written under a temporary name in the target's folder that replaces the target
// only once every byte is on disk, so a failed save never leaves a half-written file in place of the
// user's old one. Lines are written with CR LF after every line, the last one too.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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
