#include "linelist.h"

#include "errors.h"
#include "filebytes.h"

#include <bit>
#include <cstring>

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
