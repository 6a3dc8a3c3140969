// Text as lines. CR LF, a CR alone and an LF alone each end a line (LF CR is two ends); a line end at the
// very end adds no empty line. Bytes pass through unchanged.
#pragma once

#include "filebytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
