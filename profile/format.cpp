/*
 * Ties each output format to its name, its extension and its writer, and holds the helpers for
 * typed numbers and long messages. FormatTable is the one source for lookups by enum value or by
 * name, and SaveAs picks the writer from the same enum. A new format therefore needs both a table
 * row and a case in SaveAs.
 */
#include "format.h"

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

const TFormatInfo& FormatInfo(TFormat Format) {
    // The result is dereferenced without a check, so every TFormat value must have its row in
    // FormatTable.
    return *std::find_if(FormatTable.begin(), FormatTable.end(),
                         [Format](const TFormatInfo& Info) { return Info.Format == Format; });
}

const TFormatInfo* FindFormat(std::string_view Name) {
    for (const TFormatInfo& Info : FormatTable)
        if (Info.Name == Name) return &Info;
    return nullptr;
}

std::string SaveName(TFormat Format, std::string_view ChosenName) {
    return ForceExtension(ChosenName, FormatInfo(Format).Extension);
}

void SaveAs(const TProf& Profile, TFormat Format, const std::string& ChosenName, const TDxfOptions& Dxf,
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
        // The R12 entities go to TProf's writer, which forces the extension itself; LwPolyline and
        // Spline go to the R2000 writer, which expects the final name.
        if (Dxf.Entity == TDxfEntity::Lines || Dxf.Entity == TDxfEntity::Polyline)
            Profile.SaveDXF(ChosenName, Dxf.Entity == TDxfEntity::Polyline, Dxf.OffsetX, Dxf.OffsetY,
                            Dxf.OffsetZ, Dxf.Scale, SavedName);
        else
            SavedName = drawing::SaveDxf2000(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    case TFormat::Svg:
        SavedName = drawing::SaveSvg(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    case TFormat::Pdf:
        SavedName = drawing::SavePdf(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    case TFormat::Csv:
        SavedName = drawing::SaveCsv(Profile, SaveName(Format, ChosenName), Dxf);
        break;
    }
}

double UserNumber(const std::string& Text) {
    const double Value = StrToFloat(NormalizeDecimal(NormalizeDecimal(Text, '.'), ','));
    if (!std::isfinite(Value)) throw EConvertError("\"" + Text + "\" is an invalid float");
    return Value;
}

std::string ShortMessage(std::string_view Message, size_t Limit) {
    if (Message.size() <= Limit) return std::string(Message);
    // Message is longer than Limit here, so Message[Cut] exists. With Limit 10 and a three-byte
    // character starting at byte 9, Cut steps back to 9 and drops the character whole. The "…"
    // comes on top of Limit.
    size_t Cut = Limit;
    // Back to the start of a UTF-8 character (continuation bytes are 10xxxxxx), three bytes at most, so
    // that other text is cut where it is.
    for (int Back = 0; Back < 3 && Cut > 0 && (static_cast<unsigned char>(Message[Cut]) & 0xC0) == 0x80;
         ++Back)
        --Cut;
    return std::string(Message.substr(0, Cut)) + "…";
}
