// DXF export: one ENTITIES section, either a LINE per pair of neighbouring points or one closed 3D
// POLYLINE. Every point is scaled by Scale and shifted by the offset, so that with the chord length as
// the scale and the nose position as the offset the outline comes out true to size and in place.
// Numbers are written with "." whatever the user's settings; the output is streamed to the file.
#include "chunkwriter.h"
#include "filenames.h"
#include "language.h"
#include "numbers.h"
#include "profile_unit.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One coordinate as text, with room to copy it in one fixed-size move.
struct TNumberText {
    char Text[FixedRoom(5)];
    size_t Size = 0;
};

// One transformed point: the texts of its three coordinates. Every point of a flat section has the same
// z, so its text is only formatted again when z changes.
struct TPointText {
    TNumberText X, Y, Z;
    double ZValue = 0.0;
    bool HaveZ = false;
};

// Puts entities down with plain copies: a drawing of a million lines is mostly this loop.
class TDxfEntities {
public:
    TDxfEntities(TTextBlock& Out, double OffsetX, double OffsetY, double OffsetZ, double Scale)
        : FOut(Out), FOffsetX(OffsetX), FOffsetY(OffsetY), FOffsetZ(OffsetZ), FScale(Scale) {}

    void Format(const Tkoordi& P, TPointText& Text) const {
        Number(FScale * P.x + FOffsetX, Text.X);
        Number(FScale * P.y + FOffsetY, Text.Y);
        const double Z = FScale * P.z + FOffsetZ;
        if (!Text.HaveZ || std::memcmp(&Z, &Text.ZValue, sizeof Z) != 0) {
            Number(Z, Text.Z);
            Text.ZValue = Z;
            Text.HaveZ = true;
        }
    }

    // "0 LINE 8 0" and the two points under the start codes (10, 20, 30) and end codes (11, 21, 31).
    void Line(const TPointText& A, const TPointText& B) {
        char* P = FOut.Begin();
        P = Put(P, "0\r\nLINE\r\n8\r\n0\r\n10\r\n");
        P = Put(P, A.X);
        P = Put(P, "\r\n20\r\n");
        P = Put(P, A.Y);
        P = Put(P, "\r\n30\r\n");
        P = Put(P, A.Z);
        P = Put(P, "\r\n11\r\n");
        P = Put(P, B.X);
        P = Put(P, "\r\n21\r\n");
        P = Put(P, B.Y);
        P = Put(P, "\r\n31\r\n");
        P = Put(P, B.Z);
        P = Put(P, "\r\n");
        FOut.End(P);
    }

    // "0 VERTEX 8 0", the point, and the flag of a 3D polyline vertex.
    void Vertex(const TPointText& A) {
        char* P = FOut.Begin();
        P = Put(P, "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n");
        P = Put(P, A.X);
        P = Put(P, "\r\n20\r\n");
        P = Put(P, A.Y);
        P = Put(P, "\r\n30\r\n");
        P = Put(P, A.Z);
        P = Put(P, "\r\n70\r\n32\r\n");
        FOut.End(P);
    }

private:
    // Both fit the block's step room many times over.
    template <size_t N> static char* Put(char* P, const char (&Text)[N]) {
        std::memcpy(P, Text, N - 1);
        return P + N - 1;
    }
    static char* Put(char* P, const TNumberText& Number) {
        std::memcpy(P, Number.Text, sizeof Number.Text); // one fixed-size move; only Size of it counts
        return P + Number.Size;
    }
    static void Number(double Value, TNumberText& Out) {
        Out.Size = static_cast<size_t>(WriteFixed(Out.Text, Value, 5, '.') - Out.Text);
    }

    TTextBlock& FOut;
    double FOffsetX, FOffsetY, FOffsetZ, FScale;
};

// Points per chunk of output: some megabytes of text, formatted on a thread of its own where there are
// many (see WriteChunks).
constexpr size_t ChunkPoints = 16384;

size_t ChunkCount(size_t Items) {
    return (Items + ChunkPoints - 1) / ChunkPoints;
}

} // namespace

void TProf::SaveDXF(std::string ChosenName, bool Polyline, double OffsetX, double OffsetY, double OffsetZ,
                    double Scale, std::string& SavedName) const {
    const std::string Final = ForceExtension(ChosenName, ".DXF");
    // A point that scale and offset carry beyond the numbers would be written as "Inf": refused first.
    for (const Tkoordi& P : Points)
        if (!std::isfinite(Scale * P.x + OffsetX) || !std::isfinite(Scale * P.y + OffsetY) ||
            !std::isfinite(Scale * P.z + OffsetZ))
            throw EProfileError(
                i18n::Tr("ein Punkt liegt nach Skalierung und Verschiebung nicht im Endlichen"));
    TSafeFile File(Final);
    File.Write("0\r\nSECTION\r\n2\r\nENTITIES\r\n");
    if (!Polyline) {
        // Line I joins point I and point I + 1. Each point ends one line and starts the next: it is
        // formatted once, into the two texts in turn.
        const size_t Lines = Points.empty() ? 0 : Points.size() - 1;
        WriteChunks(File, ChunkCount(Lines), [&](size_t Chunk, TTextBlock& Out) {
            TDxfEntities Dxf(Out, OffsetX, OffsetY, OffsetZ, Scale);
            const size_t First = Chunk * ChunkPoints;
            const size_t Last = std::min(Lines, First + ChunkPoints);
            TPointText Texts[2];
            Dxf.Format(Points[First], Texts[First % 2]);
            for (size_t I = First + 1; I <= Last; ++I) {
                Dxf.Format(Points[I], Texts[I % 2]);
                Dxf.Line(Texts[(I - 1) % 2], Texts[I % 2]);
            }
        });
    } else {
        File.Write("0\r\nPOLYLINE\r\n8\r\n0\r\n66\r\n1\r\n10\r\n0.00\r\n20\r\n0.00\r\n30\r\n0.00\r\n"
                   "70\r\n9\r\n"); // closed (1) 3D polyline (8)
        WriteChunks(File, ChunkCount(Points.size()), [&](size_t Chunk, TTextBlock& Out) {
            TDxfEntities Dxf(Out, OffsetX, OffsetY, OffsetZ, Scale);
            const size_t First = Chunk * ChunkPoints;
            const size_t Last = std::min(Points.size(), First + ChunkPoints);
            TPointText Text;
            for (size_t I = First; I < Last; ++I) {
                Dxf.Format(Points[I], Text);
                Dxf.Vertex(Text);
            }
        });
        File.Write("0\r\nSEQEND\r\n");
    }
    File.Write("0\r\nENDSEC\r\n0\r\nEOF\r\n");
    File.Commit();
    SavedName = Final;
}
