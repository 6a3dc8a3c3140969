// The drawings for the workshop: DXF R2000, SVG, the PDF template and the CSV point list. Each places the
// section as the R12 DXF does (every point scaled by the chord and moved by the offset) and writes it
// through a TSafeFile. Reached through SaveAs.
#pragma once

#include "chunkwriter.h"
#include "format.h"
#include "profile_unit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace drawing {

struct TPoint {
    double X, Y, Z;
};

// A point of the section as the drawing places it, computed exactly as the R12 DXF computes it.
inline TPoint Place(const Tkoordi& P, const TDxfOptions& O) {
    return {O.Scale * P.x + O.OffsetX, O.Scale * P.y + O.OffsetY, O.Scale * P.z + O.OffsetZ};
}

// The box around the placed points.
struct TBox {
    TPoint Min, Max;
};
TBox Extent(const TProf& Profile, const TDxfOptions& Options);

// Millimetres per unit of the drawing.
inline double MillimetresPer(TUnit Unit) {
    return Unit == TUnit::Inch ? 25.4 : 1.0;
}

// The section's name as UTF-8 text: kept where it is UTF-8 already, else read as Latin-1; control
// characters become blanks.
std::string NameText(const std::string& Name);

// Writes a text for every placed point of Profile: Put(Index, Point, Pos) writes at most 160 characters
// at Pos and returns their end. Long sections are formatted in chunks on several threads (WriteChunks),
// so Put may only read what they share.
template <class TPut>
void WritePlacedPoints(TSafeFile& File, const TProf& Profile, const TDxfOptions& Options, TPut Put) {
    constexpr size_t ChunkPoints = 16384;
    const size_t Count = Profile.Points.size();
    WriteChunks(File, (Count + ChunkPoints - 1) / ChunkPoints, [&](size_t Chunk, TTextBlock& Out) {
        const size_t Last = std::min(Count, (Chunk + 1) * ChunkPoints);
        for (size_t I = Chunk * ChunkPoints; I < Last; ++I)
            Out.End(Put(I, Place(Profile.Points[I], Options), Out.Begin()));
    });
}

// The chord as the labels show it: "200 mm", "7.5 in".
std::string ChordText(double Chord, TUnit Unit);

// Each writes Profile to Final (its extension forced already) and returns Final. A section of no points
// is an error, as is a non-finite placed point.
std::string SaveDxf2000(const TProf& Profile, const std::string& Final, const TDxfOptions& Options);
std::string SaveSvg(const TProf& Profile, const std::string& Final, const TDxfOptions& Options);
std::string SavePdf(const TProf& Profile, const std::string& Final, const TDxfOptions& Options);
std::string SaveCsv(const TProf& Profile, const std::string& Final, const TDxfOptions& Options);

} // namespace drawing
