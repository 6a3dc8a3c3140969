#include "sheet.h"

#include "filenames.h"
#include "language.h"
#include "numbers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using i18n::Say;
using i18n::Tr;

namespace ribs {

drawing::TPart PartOf(const TRib& Rib, size_t Count, TUnit Unit) {
    drawing::TPart Part{RibName(Rib.Number, Count),
                        // Layer names are fixed, the same in every language: what CAM programs match on.
                        "Rippe " + std::to_string(Rib.Number),
                        Rib.Outline.Points,
                        Rib.Border.Points,
                        {Rib.Title, Say("Profiltiefe {}", drawing::ChordText(Rib.Chord, Unit))},
                        Rib.Holes,
                        Rib.TabCuts};
    // Each jig tab's length, at its shorter side, where it is cut off on the blue line.
    if (!Rib.TabLengths.empty()) {
        std::string Lengths;
        for (size_t K = 0; K < Rib.TabLengths.size(); ++K)
            Lengths += (K ? ", " : "") + drawing::ChordText(Rib.TabLengths[K], Unit);
        Part.Label.push_back(Say("Helling: Füße {} lang, an der blauen Linie abtrennen", Lengths));
    }
    if (Rib.HolesLeftOut > 0)
        Part.Label.push_back(Rib.HolesLeftOut == 1
                                 ? std::string(Tr("1 Loch unter der Mindestgröße weggelassen"))
                                 : Say("{} Löcher unter der Mindestgröße weggelassen", Rib.HolesLeftOut));
    // A rib at a break standing in the bisector plane: its height is not the section's.
    if (Rib.Stretch != 1)
        Part.Label.push_back(Say("am Knick schräg in der Winkelhalbierenden, Höhe × {}",
                                 drawing::ShownNumber(Rib.Stretch, 5)));
    return Part;
}

std::vector<drawing::TPart> Parts(const std::vector<TRib>& Ribs, TUnit Unit) {
    std::vector<drawing::TPart> Out;
    Out.reserve(Ribs.size());
    for (const TRib& Rib : Ribs) Out.push_back(PartOf(Rib, Ribs.size(), Unit));
    return Out;
}

// SaveRib relies on this to refuse a point list for a rib that needs several outlines.
bool WholeSetFormat(TFormat Format) {
    return Format == TFormat::Svg || Format == TFormat::Dxf || Format == TFormat::Pdf;
}

std::string SaveRibs(const std::vector<TRib>& Ribs, const std::string& Title, TFormat Format,
                     const TDrawingOptions& Options, const std::string& Final, const TProgress& Progress) {
    // The SVG and the DXF take each rib's part as they write it; a part is asked for once per pass over
    // them (SVG: its box, its cut line, its outline where it has one, its labels; DXF: its box, its
    // entities), which Progress counts.
    const bool Referenced =
        std::any_of(Ribs.begin(), Ribs.end(), [](const TRib& Rib) { return !Rib.Border.Points.empty(); });
    const size_t Passes = Format == TFormat::Dxf ? 2 : Format == TFormat::Pdf ? 1 : Referenced ? 4 : 3;
    size_t Asked = 0;
    const auto PartAt = [&](size_t I) {
        if (Progress && !Progress(++Asked, Passes * Ribs.size())) throw ECancelled();
        return PartOf(Ribs[I], Ribs.size(), Options.Unit);
    };
    switch (Format) {
    case TFormat::Dxf:
        return drawing::SavePartsDxf2000(Ribs.size(), PartAt, Options.Unit, Final);
    case TFormat::Pdf: {
        std::vector<drawing::TPart> Drawing;
        Drawing.reserve(Ribs.size());
        for (size_t I = 0; I < Ribs.size(); ++I) Drawing.push_back(PartAt(I));
        return drawing::SavePartsPdf(Drawing, Title, Options, Final);
    }
    default:
        return drawing::SavePartsSvg(Ribs.size(), PartAt, Title, Options.Unit, Final);
    }
}

std::string SaveRib(const TRib& Rib, size_t Count, TFormat Format, const TDrawingOptions& Options,
                    const std::string& Folder) {
    TDrawingOptions At = Options;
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
            // The callers name the rib.
            throw EProfileError(
                Tr("Löcher und Hellingfüße passen nicht in eine CSV-Punktliste; SVG, DXF oder PDF wählen"));
        return SaveRibs({Rib}, Rib.Title, Format, Options,
                        ForceExtension(Chosen, FormatInfo(Format).Extension));
    }
    // In units of the rib's chord, drawn at that chord: the labels name it.
    TProf Placed = Rib.Outline;
    Placed.Name = Rib.Title;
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
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception here.
    for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder, Error)) {
        const std::string Name = Entry.path().filename().string();
        const std::string Stem = Entry.path().stem().string();
        // At least four characters, since a bare "rib" has nothing after the prefix and would pass
        // the digit test. "rib7" and "rib007" both match; "Rib07" and "rib07a" do not.
        if (Stem.size() < 4 || Stem.compare(0, 3, "rib") != 0 ||
            Stem.find_first_not_of("0123456789", 3) != std::string::npos ||
            UpperCaseAscii(Entry.path().extension().string()) != Extension)
            continue;
        // Compared exactly and by file name alone, so a path in Written would never match.
        if (std::find(Written.begin(), Written.end(), Name) == Written.end()) Names.push_back(Name);
    }
    // Directory order is unspecified, and OlderRibsNote takes the first and last name as the ends
    // of its range.
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::string OlderRibsNote(const std::string& Folder, const std::vector<std::string>& Names) {
    const auto Stem = [](const std::string& Name) { return std::filesystem::path(Name).stem().string(); };
    // Names must not be empty. From three names on only the ends are shown, gaps or not: rib03,
    // rib10 and rib12 give "rib03 … rib12 (3 Dateien)".
    const std::string Which = Names.size() == 1   ? Stem(Names.front())
                              : Names.size() == 2 ? Stem(Names.front()) + ", " + Stem(Names.back())
                                                  : Say("{} … {} ({} Dateien)", Stem(Names.front()),
                                                        Stem(Names.back()), Names.size());
    return Say("{} enthält noch {} aus einem anderen Lauf", Folder, Which);
}

} // namespace ribs
