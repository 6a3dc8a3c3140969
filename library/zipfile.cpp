/*
 * Reads a zip archive through a callable that returns the bytes at an offset, so the archive need
 * not lie in memory as a whole. ReadZipDirectory finds the end record and walks the directory it
 * points to. For one of those entries, ReadZipEntry lets DataOffset check the directory's claims
 * and locate the data, takes the bytes as stored or inflates them, and has CheckedBytes compare
 * the result with the directory. Sizes named by the archive are held against limits before memory
 * is taken for them.
 */
#include "zipfile.h"

#include "errors.h"
#include "language.h"

#include <algorithm>
#include <array>

#if VELMORA_HAVE_ZLIB
#include <zlib.h>
#endif

using i18n::Say;
using i18n::Tr;

namespace library {

namespace {

// The signatures as U32 reads them, low byte first: the bytes 50 4B 05 06 give 0x06054b50.
constexpr uint32_t EndSignature = 0x06054b50, CentralSignature = 0x02014b50, LocalSignature = 0x04034b50;
// The sizes cover the fixed part of each record; names, extra fields and comments follow it.
constexpr size_t EndSize = 22, CentralSize = 46, LocalSize = 30, MaxComment = 0xFFFF;

// The casts matter where char is signed: a byte of 0xFF would otherwise become -1 and set all the
// higher bits. The bytes 34 12 give 0x1234. Nothing is checked here, so At + 1 must lie inside B.
uint16_t U16(std::string_view B, size_t At) {
    return static_cast<uint16_t>(static_cast<unsigned char>(B[At]) | static_cast<unsigned char>(B[At + 1])
                                                                         << 8);
}

uint32_t U32(std::string_view B, size_t At) {
    return static_cast<uint32_t>(U16(B, At)) | static_cast<uint32_t>(U16(B, At + 2)) << 16;
}

EProfileError Broken(std::string_view Why) {
    return EProfileError(Say("das Zip-Archiv ist beschädigt: {}", Why));
}

std::string MiB(uint64_t Bytes) {
    return std::to_string(Bytes >> 20) + " MiB";
}

} // namespace

// The value is inverted on entry and on return, so a result can be passed back in as Crc to go on:
// Crc32(B, Crc32(A)) equals the checksum of A followed by B. The table is built once, on the first
// call.
uint32_t Crc32(std::string_view Bytes, uint32_t Crc) {
    static const std::array<uint32_t, 256> Table = [] {
        std::array<uint32_t, 256> T{};
        for (uint32_t I = 0; I < 256; ++I) {
            uint32_t C = I;
            for (int K = 0; K < 8; ++K) C = C & 1 ? 0xEDB88320u ^ (C >> 1) : C >> 1;
            T[I] = C;
        }
        return T;
    }();
    Crc = ~Crc;
    for (const char Byte : Bytes) Crc = Table[(Crc ^ static_cast<unsigned char>(Byte)) & 0xFF] ^ (Crc >> 8);
    return ~Crc;
}

TZipDirectory ReadZipDirectory(const TReadAt& Read, uint64_t ArchiveSize, const TLimits& Limits) {
    if (ArchiveSize < EndSize) throw EProfileError(Tr("kein Zip-Archiv (kürzer als sein Verzeichnisende)"));
    // The end record lies in the last 22 bytes, or before a comment of up to 65535 bytes.
    const uint64_t TailStart = ArchiveSize > EndSize + MaxComment ? ArchiveSize - EndSize - MaxComment : 0;
    // For an archive of 100,000 bytes the tail starts at 100,000 - 22 - 65,535 = 34,443; one of
    // 1,000 bytes is read whole.
    const std::string Tail = Read(TailStart, static_cast<size_t>(ArchiveSize - TailStart));
    if (Tail.size() != ArchiveSize - TailStart) throw Broken(Tr("es endet früher als gedacht"));
    size_t End = std::string_view::npos;
    // Searches backwards from the last place where a whole record fits, Tail.size() - 22, down to
    // 0. The signature may also turn up by chance, so a match counts only if the comment length it
    // states fits into the tail.
    for (size_t I = Tail.size() - EndSize + 1; I-- > 0;)
        if (U32(Tail, I) == EndSignature && I + EndSize + U16(Tail, I + 20) <= Tail.size()) {
            End = I;
            break;
        }
    if (End == std::string_view::npos)
        throw EProfileError(Tr("kein Zip-Archiv (kein Verzeichnisende gefunden) oder am Ende abgeschnitten"));
    const uint16_t Disk = U16(Tail, End + 4), DirectoryDisk = U16(Tail, End + 6);
    const uint16_t Count = U16(Tail, End + 10);
    const uint32_t DirectorySize = U32(Tail, End + 12), DirectoryOffset = U32(Tail, End + 16);
    // ZIP64 fills these fields with ones to say that the real value stands in another record.
    if (Count == 0xFFFF || DirectorySize == 0xFFFFFFFF || DirectoryOffset == 0xFFFFFFFF)
        throw EProfileError(
            Tr("ein Zip-Archiv im Format ZIP64 (über 4 GiB oder 65535 Dateien) wird nicht gelesen"));
    if (Disk != 0 || DirectoryDisk != 0 || U16(Tail, End + 8) != Count)
        throw EProfileError(Tr("ein Zip-Archiv auf mehreren Teilen wird nicht gelesen"));
    const uint64_t EndOffset = TailStart + End;
    // Added in 64 bits, as the sum of two 32-bit values can wrap: 0xFFFFFFF0 + 0x20 would become
    // 0x10 and pass.
    if (uint64_t(DirectoryOffset) + DirectorySize > EndOffset)
        throw Broken(Tr("sein Verzeichnis liegt hinter seinem Ende (abgeschnitten?)"));
    if (DirectorySize > Limits.MaxDirectoryBytes)
        throw EProfileError(
            Say("das Verzeichnis des Zip-Archivs ist größer als {}", MiB(Limits.MaxDirectoryBytes)));
    const std::string Directory = Read(DirectoryOffset, DirectorySize);
    if (Directory.size() != DirectorySize) throw Broken(Tr("es endet früher als gedacht"));

    TZipDirectory Result;
    Result.ArchiveSize = ArchiveSize;
    Result.Total = Count;
    size_t At = 0;
    // MaxFiles limits what is stored, not what is walked: records beyond it are still checked, and
    // a damaged one there fails the whole archive.
    for (size_t I = 0; I < Count; ++I) {
        // The length is tested first, because U32 reads without a check of its own.
        if (At + CentralSize > Directory.size() || U32(Directory, At) != CentralSignature)
            throw Broken(Say("der Eintrag {} seines Verzeichnisses fehlt oder ist kein Eintrag", I + 1));
        TZipEntry E;
        E.Flags = U16(Directory, At + 8);
        E.Method = U16(Directory, At + 10);
        E.Crc = U32(Directory, At + 16);
        E.PackedSize = U32(Directory, At + 20);
        E.Size = U32(Directory, At + 24);
        const size_t NameLength = U16(Directory, At + 28), Extra = U16(Directory, At + 30),
                     Comment = U16(Directory, At + 32);
        E.HeaderOffset = U32(Directory, At + 42);
        // Must come before the name is copied and At moves on; the three lengths come from the
        // archive and may point past the directory's end.
        if (At + CentralSize + NameLength + Extra + Comment > Directory.size())
            throw Broken(Say("der Eintrag {} seines Verzeichnisses ist abgeschnitten", I + 1));
        E.Name.assign(Directory, At + CentralSize, NameLength);
        At += CentralSize + NameLength + Extra + Comment;
        if (Result.Entries.size() < Limits.MaxFiles) Result.Entries.push_back(std::move(E));
    }
    return Result;
}

uint64_t DataOffset(const TReadAt& Read, uint64_t ArchiveSize, const TZipEntry& E, const TLimits& Limits) {
    // Bit 0 of the flags marks an encrypted entry.
    if (E.Flags & 1)
        throw EProfileError(Tr("verschlüsselt; die Bibliothek liest keine verschlüsselten Dateien"));
    if (E.Method != 0 && E.Method != 8)
        throw EProfileError(
            Say("gepackt mit dem Verfahren {}; gelesen werden ungepackte und mit Deflate gepackte Dateien",
                E.Method));
    if (E.Size > Limits.MaxFileBytes)
        throw EProfileError(Say("{} Bytes, mehr als die Bibliothek von einer Datei liest ({})", E.Size,
                                MiB(Limits.MaxFileBytes)));
    // Deflate makes no file much longer than it was: more packed bytes than that are no section file.
    if (E.PackedSize > E.Size + E.Size / 100 + 1024)
        throw EProfileError(Say("gepackt {} Bytes, weit mehr als die {} Bytes, die es entpackt sein soll",
                                E.PackedSize, E.Size));
    const std::string Header = Read(E.HeaderOffset, LocalSize);
    if (Header.size() != LocalSize || U32(Header, 0) != LocalSignature)
        throw Broken(Tr("der Kopf der Datei fehlt an der Stelle, die das Verzeichnis nennt"));
    // The name and extra lengths are taken from the local header, not from the directory, because
    // the extra field may differ in length between the two.
    const uint64_t Data = E.HeaderOffset + LocalSize + U16(Header, 26) + U16(Header, 28);
    if (Data + E.PackedSize > ArchiveSize)
        throw Broken(Tr("die Datei reicht über sein Ende hinaus (abgeschnitten?)"));
    return Data;
}

EProfileError InflateError() {
    return Broken(Tr("die gepackten Daten der Datei lassen sich nicht entpacken"));
}

bool HaveInflate() {
    return VELMORA_HAVE_ZLIB != 0;
}

// Both stored and inflated entries end here. The length is compared before the checksum, so that a
// wrong length is reported as such.
void CheckedBytes(const TZipEntry& E, std::string_view Bytes, bool Cut) {
    if (Cut || Bytes.size() > E.Size)
        throw Broken(Say("die Datei entpackt sich zu mehr als den {} Bytes, die sein Verzeichnis nennt "
                         "(beim Entpacken abgebrochen)",
                         E.Size));
    if (Bytes.size() < E.Size)
        throw Broken(Say("die Datei entpackt sich zu {} Bytes statt der {}, die sein Verzeichnis nennt",
                         Bytes.size(), E.Size));
    if (Crc32(Bytes) != E.Crc) throw Broken(Tr("die Prüfsumme (CRC-32) der Datei stimmt nicht"));
}

std::string ReadZipEntry(const TReadAt& Read, uint64_t ArchiveSize, const TZipEntry& E,
                         const TLimits& Limits) {
    const uint64_t Data = DataOffset(Read, ArchiveSize, E, Limits);
    // DataOffset has bounded PackedSize by now: an entry of 10,000 bytes may have at most 10,000 +
    // 100 + 1,024 = 11,124 packed ones.
    const std::string Packed = Read(Data, static_cast<size_t>(E.PackedSize));
    if (Packed.size() != E.PackedSize) throw Broken(Tr("es endet früher als gedacht"));
    if (E.Method == 0) {
        CheckedBytes(E, Packed, false);
        return Packed;
    }
#if VELMORA_HAVE_ZLIB
    // Inflated into a buffer one byte longer than the directory says: a byte more and it stops.
    std::string Out(static_cast<size_t>(E.Size) + 1, '\0');
    // Zeroed, so that zlib finds no input yet and uses its own allocator.
    z_stream Z{};
    // Negative window bits ask for raw deflate data, as zip entries hold it, without zlib's header
    // and checksum; the CRC is compared in CheckedBytes instead.
    if (inflateInit2(&Z, -MAX_WBITS) != Z_OK) throw EProfileError(Tr("nicht genug Speicher"));
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Packed.data()));
    Z.avail_in = static_cast<uInt>(Packed.size());
    Z.next_out = reinterpret_cast<Bytef*>(Out.data());
    Z.avail_out = static_cast<uInt>(Out.size());
    // One call is enough, since the whole input and the whole output buffer are there.
    const int Status = inflate(&Z, Z_FINISH);
    const size_t Made = Out.size() - Z.avail_out;
    inflateEnd(&Z);
    // Z_BUF_ERROR with no room left means that the entry filled the spare byte too. It passes here
    // so that CheckedBytes can name the size as the cause.
    if (Status != Z_STREAM_END && !(Status == Z_BUF_ERROR && Z.avail_out == 0) && Status != Z_OK)
        throw InflateError();
    if (Made <= E.Size && Status != Z_STREAM_END)
        throw Broken(Tr("die gepackten Daten der Datei enden, bevor sie entpackt ist"));
    Out.resize(Made);
    // For an entry of 100 bytes the buffer holds 101: Made = 101 counts as cut, while Made = 100
    // goes on to the checksum.
    CheckedBytes(E, Out, Made > E.Size);
    return Out;
#else
    // Stored entries have returned above, so a build without zlib still reads those.
    throw EProfileError(Tr("mit Deflate gepackt, und dieses Programm hat kein Deflate"));
#endif
}

} // namespace library
