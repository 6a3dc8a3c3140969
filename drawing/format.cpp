/*
 * Turns a format and a chosen name into a written file, driven by two constant tables.
 * Command-line names are looked up in FormatTable, while dialog choices carry their format and DXF
 * entity directly. Both end in SaveAs, which either calls a method of the profile or a writer in
 * the drawing namespace. The latter get the final name, built from the table's extension.
 */
#include "format.h"

#include "language.h"

#include "drawing.h"

#include "filenames.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

const std::array<TFormatInfo, 7> FormatTable = {{
    {TFormat::Selig, "selig", ".DAT"},
    {TFormat::Konopka, "konopka", ".DAT"},
    {TFormat::Wiechers, "wiechers", ".KOO"},
    {TFormat::Dxf, "dxf", ".DXF"},
    {TFormat::Svg, "svg", ".SVG"},
    {TFormat::Pdf, "pdf", ".PDF"},
    {TFormat::Csv, "csv", ".CSV"},
}};

// Selig and Konopka share "*.dat", so the pattern alone cannot identify a choice. Likewise, only
// Entity separates the two DXF rows: SaveAs branches on it.
const std::array<TSaveChoice, 8> SaveChoices = {{
    {i18n::N_("Selig *.dat"), "*.dat", TFormat::Selig, TDxfEntity::Polyline},
    {i18n::N_("Konopka *.dat"), "*.dat", TFormat::Konopka, TDxfEntity::Polyline},
    {i18n::N_("Wiechers *.koo"), "*.koo", TFormat::Wiechers, TDxfEntity::Polyline},
    {i18n::N_("DXF-Datei *.dxf"), "*.dxf", TFormat::Dxf, TDxfEntity::Polyline},
    {i18n::N_("DXF R2000 mit Einheit *.dxf"), "*.dxf", TFormat::Dxf, TDxfEntity::LwPolyline},
    {i18n::N_("SVG 1:1 *.svg"), "*.svg", TFormat::Svg, TDxfEntity::LwPolyline},
    {i18n::N_("PDF-Schablone 1:1 *.pdf"), "*.pdf", TFormat::Pdf, TDxfEntity::LwPolyline},
    {i18n::N_("CSV-Punktliste *.csv"), "*.csv", TFormat::Csv, TDxfEntity::LwPolyline},
}};

const TFormatInfo& FormatInfo(TFormat Format) {
    // The result is dereferenced unchecked, so a new TFormat needs its row in FormatTable first.
    return *std::find_if(FormatTable.begin(), FormatTable.end(),
                         [Format](const TFormatInfo& Info) { return Info.Format == Format; });
}

// The match is exact, case included: "dxf" finds its row, "DXF" gives nullptr.
const TFormatInfo* FindFormat(std::string_view Name) {
    for (const TFormatInfo& Info : FormatTable)
        if (Info.Name == Name) return &Info;
    return nullptr;
}

std::string SaveName(TFormat Format, std::string_view ChosenName) {
    return ForceExtension(ChosenName, FormatInfo(Format).Extension);
}

void SaveAs(const TProf& Profile, TFormat Format, const std::string& ChosenName, const TDrawingOptions& Dxf,
            std::string& SavedName) {
    switch (Format) {
    case TFormat::Selig:
        Profile.SaveSelig(ChosenName, SavedName);
        break;
    case TFormat::Konopka:
        Profile.SaveKonopka(ChosenName, SavedName);
        break;
    case TFormat::Wiechers:
        Profile.SaveWiechers(ChosenName, SavedName);
        break;
    case TFormat::Dxf:
        // Lines passes false and Polyline true to the same writer; LwPolyline and Spline take the
        // R2000 branch.
        if (Dxf.Entity == TDxfEntity::Lines || Dxf.Entity == TDxfEntity::Polyline)
            Profile.SaveDXF(ChosenName, Dxf.Entity == TDxfEntity::Polyline, Dxf.OffsetX, Dxf.OffsetY,
                            Dxf.OffsetZ, Dxf.Scale, SavedName);
        else
            SavedName = drawing::SaveDxf2000(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    case TFormat::Svg:
        SavedName = drawing::SaveSvg(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    // Needing more than Dxf.MaxPages pages throws EPageLimit before the file is opened, leaving
    // SavedName unchanged: 501 pages fail at the default 500.
    case TFormat::Pdf:
        SavedName = drawing::SavePdf(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    case TFormat::Csv:
        SavedName = drawing::SaveCsv(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    }
}
