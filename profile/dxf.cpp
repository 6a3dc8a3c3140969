// DXF export: one ENTITIES section, either a LINE per pair of neighbouring points or one closed 3D
// POLYLINE. Every point is scaled by Scale and shifted by the offset, so that with the chord length as
// the scale and the nose position as the offset the outline comes out true to size and in place.
// Numbers are written with "." whatever the user's settings; the output is streamed to the file.
#include "lines.h"
#include "profile_unit.h"

namespace {

// One transformed point as the pairs of its three coordinates, under the start codes (10, 20, 30) and
// under the end codes (11, 21, 31), ready to be copied into the file.
struct TPointText {
    std::string Start, End;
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

    void Raw(std::string_view Text) { FOut.append(Text); }

    void Format(const Tkoordi& P, TPointText& Text) {
        FNumber.clear();
        AppendFixed(FNumber, FScale * P.x + FOffsetX, 5, '.');
        const size_t X = FNumber.size();
        AppendFixed(FNumber, FScale * P.y + FOffsetY, 5, '.');
        const size_t Y = FNumber.size();
        AppendFixed(FNumber, FScale * P.z + FOffsetZ, 5, '.');
        const std::string_view N(FNumber);
        Build(Text.Start, "10", "20", "30", N.substr(0, X), N.substr(X, Y - X), N.substr(Y));
        Build(Text.End, "11", "21", "31", N.substr(0, X), N.substr(X, Y - X), N.substr(Y));
    }

    void EndEntity() { FFile.MaybeFlush(); }

private:
    static void Build(std::string& Out, const char* CX, const char* CY, const char* CZ, std::string_view X,
                      std::string_view Y, std::string_view Z) {
        Out.clear();
        Out.append(CX).append("\r\n").append(X).append("\r\n");
        Out.append(CY).append("\r\n").append(Y).append("\r\n");
        Out.append(CZ).append("\r\n").append(Z).append("\r\n");
    }

    TSafeFile& FFile;
    std::string& FOut;
    std::string FNumber;
    double FOffsetX, FOffsetY, FOffsetZ, FScale;
};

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
            Dxf.Raw("0\r\nLINE\r\n8\r\n0\r\n");
            Dxf.Raw(Start.Start);
            Dxf.Raw(End.End);
            Dxf.EndEntity();
        }
    } else {
        Dxf.Pair("0", "POLYLINE");
        Dxf.Pair("8", "0");
        Dxf.Pair("66", "1");
        Dxf.Pair("10", "0.00");
        Dxf.Pair("20", "0.00");
        Dxf.Pair("30", "0.00");
        Dxf.Pair("70", "9"); // closed (1) 3D polyline (8)
        for (const Tkoordi& P : Points) {
            Dxf.Format(P, Start);
            Dxf.Raw("0\r\nVERTEX\r\n8\r\n0\r\n");
            Dxf.Raw(Start.Start);
            Dxf.Raw("70\r\n32\r\n"); // 3D polyline vertex
            Dxf.EndEntity();
        }
        Dxf.Pair("0", "SEQEND");
    }
    Dxf.Pair("0", "ENDSEC");
    Dxf.Pair("0", "EOF");
    File.Commit();
    SavedName = Final;
}
