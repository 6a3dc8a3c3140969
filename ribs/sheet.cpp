#include "sheet.h"

#include "numbers.h"

#include <filesystem>

namespace ribs {

std::vector<drawing::TPart> Parts(const std::vector<TRib>& Ribs, TUnit Unit) {
    std::vector<drawing::TPart> Out;
    Out.reserve(Ribs.size());
    for (const TRib& Rib : Ribs)
        Out.push_back({RibName(Rib.Number, Ribs.size()),
                       "Rippe " + IntToStr(static_cast<int64_t>(Rib.Number)),
                       Rib.Outline.Points,
                       Rib.Border.Points,
                       {Rib.Section.Name, "Profiltiefe " + drawing::ChordText(Rib.Chord, Unit)}});
    return Out;
}

bool WholeSetFormat(TFormat Format) {
    return Format == TFormat::Svg || Format == TFormat::Dxf || Format == TFormat::Pdf;
}

std::string SaveRibs(const std::vector<TRib>& Ribs, const std::string& Title, TFormat Format,
                     const TDxfOptions& Options, const std::string& Final) {
    const std::vector<drawing::TPart> Drawing = Parts(Ribs, Options.Unit);
    switch (Format) {
    case TFormat::Dxf:
        return drawing::SavePartsDxf2000(Drawing, Options.Unit, Final);
    case TFormat::Pdf:
        return drawing::SavePartsPdf(Drawing, Title, Options, Final);
    default:
        return drawing::SavePartsSvg(Drawing, Title, Options.Unit, Final);
    }
}

std::string SaveRib(const TRib& Rib, size_t Count, TFormat Format, const TDxfOptions& Options,
                    const std::string& Folder) {
    TDxfOptions At = Options;
    At.OffsetX = At.OffsetY = At.OffsetZ = 0;
    At.Scale = 1;
    const std::string Chosen = (std::filesystem::path(Folder) / RibName(Rib.Number, Count)).string();
    std::string Saved;
    if (Format == TFormat::Selig || Format == TFormat::Konopka || Format == TFormat::Wiechers) {
        SaveAs(Rib.Section, Format, Chosen, At, Saved);
        return Saved;
    }
    // In units of the rib's chord, drawn at that chord: the labels name it.
    TProf Placed = Rib.Outline;
    for (Tkoordi& P : Placed.Points) P = {P.x / Rib.Chord, P.y / Rib.Chord, 0};
    At.Scale = Rib.Chord;
    SaveAs(Placed, Format, Chosen, At, Saved);
    return Saved;
}

} // namespace ribs
