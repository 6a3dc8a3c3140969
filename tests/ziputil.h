// Zip archives made by the tests, as a zip tool writes them, for the library's reader.
#pragma once

#include "zipfile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testutil {

// A zip archive made here, as a zip tool writes one: each file deflated (or stored), its local header, its
// data, then the central directory and its end. A file may lie about its inflated size (Claimed).
struct TZipFile {
    std::string Name, Bytes;
    bool Deflate = true;
    int64_t Claimed = -1; // the size the headers state; -1: the true one
};

inline void Put16(std::string& Out, uint32_t V) {
    Out += static_cast<char>(V & 0xFF);
    Out += static_cast<char>((V >> 8) & 0xFF);
}
inline void Put32(std::string& Out, uint32_t V) {
    Put16(Out, V & 0xFFFF);
    Put16(Out, V >> 16);
}

inline std::string Deflated(const std::string& Bytes) {
    z_stream Z{};
    EXPECT_EQ(deflateInit2(&Z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string Out(deflateBound(&Z, Bytes.size()), '\0');
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Bytes.data()));
    Z.avail_in = static_cast<uInt>(Bytes.size());
    Z.next_out = reinterpret_cast<Bytef*>(Out.data());
    Z.avail_out = static_cast<uInt>(Out.size());
    EXPECT_EQ(deflate(&Z, Z_FINISH), Z_STREAM_END);
    Out.resize(Z.total_out);
    deflateEnd(&Z);
    return Out;
}

inline std::string MakeZip(const std::vector<TZipFile>& Files) {
    std::string Out, Directory;
    for (const TZipFile& F : Files) {
        const std::string Data = F.Deflate ? Deflated(F.Bytes) : F.Bytes;
        const uint32_t Size = static_cast<uint32_t>(F.Claimed >= 0 ? F.Claimed : int64_t(F.Bytes.size()));
        const uint32_t Crc = library::Crc32(F.Bytes);
        const auto Header = [&](std::string& To, bool Central, uint32_t Offset) {
            Put32(To, Central ? 0x02014b50 : 0x04034b50);
            if (Central) Put16(To, 20);
            Put16(To, 20);
            Put16(To, 0);
            Put16(To, F.Deflate ? 8 : 0);
            Put32(To, 0); // time and date
            Put32(To, Crc);
            Put32(To, static_cast<uint32_t>(Data.size()));
            Put32(To, Size);
            Put16(To, static_cast<uint32_t>(F.Name.size()));
            Put16(To, 0);
            if (Central) {
                Put16(To, 0);
                Put16(To, 0);
                Put16(To, 0);
                Put32(To, 0);
                Put32(To, Offset);
            }
            To += F.Name;
        };
        const uint32_t Offset = static_cast<uint32_t>(Out.size());
        Header(Out, false, 0);
        Out += Data;
        Header(Directory, true, Offset);
    }
    const uint32_t DirectoryOffset = static_cast<uint32_t>(Out.size());
    Out += Directory;
    Put32(Out, 0x06054b50);
    Put32(Out, 0);
    Put16(Out, static_cast<uint32_t>(Files.size()));
    Put16(Out, static_cast<uint32_t>(Files.size()));
    Put32(Out, static_cast<uint32_t>(Directory.size()));
    Put32(Out, DirectoryOffset);
    Put16(Out, 0);
    return Out;
}

} // namespace testutil
