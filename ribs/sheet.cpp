#include "sheet.h"

#include "numbers.h"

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

} // namespace ribs
