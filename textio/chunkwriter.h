// The writers' output path: text put together with plain copies, and long outputs formatted in chunks on
// several threads while earlier chunks go to the file.
#pragma once

#include "safefile.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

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
