#include "sheet.h"

#include "filenames.h"
#include "numbers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ribs {

std::vector<drawing::TPart> Parts(const std::vector<TRib>& Ribs, TUnit Unit) {
    std::vector<drawing::TPart> Out;
    Out.reserve(Ribs.size());
    for (const TRib& Rib : Ribs) {
        Out.push_back({RibName(Rib.Number, Ribs.size()),
                       "Rippe " + IntToStr(static_cast<int64_t>(Rib.Number)),
                       Rib.Outline.Points,
                       Rib.Border.Points,
                       {Rib.Section.Name, "Profiltiefe " + drawing::ChordText(Rib.Chord, Unit)},
                       Rib.Holes,
                       Rib.TabCuts});
        // Each jig tab's length, at its shorter side, where it is cut off on the blue line.
        if (!Rib.TabLengths.empty()) {
            std::string Tabs = "Helling: F\xC3\xBC\xC3\x9F"
                               "e ";
            for (size_t K = 0; K < Rib.TabLengths.size(); ++K)
                Tabs += (K ? ", " : "") + drawing::ChordText(Rib.TabLengths[K], Unit);
            Out.back().Label.push_back(Tabs + " lang, an der blauen Linie abtrennen");
        }
        if (Rib.HolesLeftOut > 0)
            Out.back().Label.push_back(IntToStr(static_cast<int64_t>(Rib.HolesLeftOut)) +
                                       (Rib.HolesLeftOut == 1 ? " Loch"
                                                              : " L\xC3\xB6"
                                                                "cher") +
                                       " unter der Mindestgr\xC3\xB6\xC3\x9F"
                                       "e weggelassen");
        // A rib at a break standing in the bisector plane: its height is not the section's.
        if (Rib.Stretch != 1)
            Out.back().Label.push_back(
                "am Knick schr\xC3\xA4g in der Winkelhalbierenden, H\xC3\xB6he \xC3\x97 " +
                drawing::PlainNumber(Rib.Stretch, 5));
    }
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
    // Holes and the tabs' cut-off lines are more than one outline: the rib as the one part of a drawing.
    if (!Rib.Holes.empty() || !Rib.TabCuts.empty()) {
        if (!WholeSetFormat(Format))
            throw EProfileError("Rippe " + IntToStr(static_cast<int64_t>(Rib.Number)) +
                                ": Löcher und Hellingfüße passen nicht in eine CSV-Punktliste; SVG, DXF oder "
                                "PDF wählen");
        return SaveRibs({Rib}, Rib.Section.Name, Format, Options,
                        ForceExtension(Chosen, FormatInfo(Format).Extension));
    }
    // In units of the rib's chord, drawn at that chord: the labels name it.
    TProf Placed = Rib.Outline;
    for (Tkoordi& P : Placed.Points) P = {P.x / Rib.Chord, P.y / Rib.Chord, 0};
    At.Scale = Rib.Chord;
    SaveAs(Placed, Format, Chosen, At, Saved);
    return Saved;
}

std::vector<std::string> OlderRibs(const std::string& Folder, TFormat Format,
                                   const std::vector<std::string>& Written) {
    std::vector<std::string> Names;
    std::error_code Error;
    const std::string Extension = UpperCaseAscii(std::string(FormatInfo(Format).Extension));
    for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder, Error)) {
        const std::string Name = Entry.path().filename().string();
        const std::string Stem = Entry.path().stem().string();
        if (Stem.size() < 4 || Stem.compare(0, 3, "rib") != 0 ||
            Stem.find_first_not_of("0123456789", 3) != std::string::npos ||
            UpperCaseAscii(Entry.path().extension().string()) != Extension)
            continue;
        if (std::find(Written.begin(), Written.end(), Name) == Written.end()) Names.push_back(Name);
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::string OlderRibsNote(const std::string& Folder, const std::vector<std::string>& Names) {
    const auto Stem = [](const std::string& Name) { return std::filesystem::path(Name).stem().string(); };
    const std::string Which = Names.size() == 1 ? Stem(Names.front())
                              : Names.size() == 2
                                  ? Stem(Names.front()) + ", " + Stem(Names.back())
                                  : Stem(Names.front()) + " … " + Stem(Names.back()) + " (" +
                                        IntToStr(static_cast<int64_t>(Names.size())) + " Dateien)";
    return Folder + " enthält noch " + Which + " aus einem anderen Lauf";
}

} // namespace ribs
