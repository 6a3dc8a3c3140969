// DXF export: one ENTITIES section, either a LINE per pair of neighbouring points or one closed 3D
// POLYLINE. Every point is scaled by Scale and shifted by the offset, so that with the chord length as
// the scale and the nose position as the offset the outline comes out true to size and in place.
// Numbers are written with "." whatever the user's settings; the output is streamed to the file.
#include "lines.h"
#include "profile_unit.h"

namespace {

// The three coordinate texts of one transformed point.
struct TPointText {
    std::string X, Y, Z;
};

class TDxfWriter {
public:
    TDxfWriter(TSafeFile& File, double OffsetX, double OffsetY, double OffsetZ, double Scale)
        : FFile(File), FOut(File.Buffer()), FOffsetX(OffsetX), FOffsetY(OffsetY), FOffsetZ(OffsetZ),
          FScale(Scale) {}

    void Pair(std::string_view Code, std::string_view Value) {
        FOut.append(Code);
        FOut.append("\r\n");
        FOut.append(Value);
        FOut.append("\r\n");
    }

    void Format(const Tkoordi& P, TPointText& Text) const {
        Text.X.clear();
        Text.Y.clear();
        Text.Z.clear();
        AppendFixed(Text.X, FScale * P.x + FOffsetX, 5, '.');
        AppendFixed(Text.Y, FScale * P.y + FOffsetY, 5, '.');
        AppendFixed(Text.Z, FScale * P.z + FOffsetZ, 5, '.');
    }

    // The point under the three group codes given.
    void Point(const char* const Codes[3], const TPointText& Text) {
        Pair(Codes[0], Text.X);
        Pair(Codes[1], Text.Y);
        Pair(Codes[2], Text.Z);
    }

    void EndEntity() { FFile.MaybeFlush(); }

private:
    TSafeFile& FFile;
    std::string& FOut;
    double FOffsetX, FOffsetY, FOffsetZ, FScale;
};

const char* const StartCodes[3] = {"10", "20", "30"};
const char* const EndCodes[3] = {"11", "21", "31"};

} // namespace

void TProf::SaveDXF(std::string ChosenName, bool Polyline, double OffsetX, double OffsetY, double OffsetZ,
                    double Scale, std::string& SavedName) const {
    const std::string Final = ForceExtension(ChosenName, ".DXF");
    TSafeFile File(Final);
    TDxfWriter Dxf(File, OffsetX, OffsetY, OffsetZ, Scale);
    Dxf.Pair("0", "SECTION");
    Dxf.Pair("2", "ENTITIES");
    TPointText Start, End;
    if (!Polyline) {
        // Each point ends one line and starts the next: it is formatted once.
        if (!Points.empty()) Dxf.Format(Points[0], End);
        for (size_t I = 0; I + 1 < Points.size(); ++I) {
            std::swap(Start, End);
            Dxf.Format(Points[I + 1], End);
            Dxf.Pair("0", "LINE");
            Dxf.Pair("8", "0");
            Dxf.Point(StartCodes, Start);
            Dxf.Point(EndCodes, End);
            Dxf.EndEntity();
        }
    } else {
        Dxf.Pair("0", "POLYLINE");
        Dxf.Pair("8", "0");
        Dxf.Pair("66", "1");
        Dxf.Pair("10", "0.00");
        Dxf.Pair("20", "0.00");
        Dxf.Pair("30", "0.00");
        Dxf.Pair("70", "9");  // closed (1) 3D polyline (8)
        for (const Tkoordi& P : Points) {
            Dxf.Pair("0", "VERTEX");
            Dxf.Pair("8", "0");
            Dxf.Format(P, Start);
            Dxf.Point(StartCodes, Start);
            Dxf.Pair("70", "32");  // 3D polyline vertex
            Dxf.EndEntity();
        }
        Dxf.Pair("0", "SEQEND");
    }
    Dxf.Pair("0", "ENDSEC");
    Dxf.Pair("0", "EOF");
    File.Commit();
    SavedName = Final;
}
