// The formats Velmora writes, and the one way out for both front ends: the window's "Speichern unter" and
// velmora-convert name a format and call SaveAs. The three coordinate formats; DXF as the R12 drawing
// (LINE entities or a 3D POLYLINE) or as an R2000 drawing with units (a closed LWPOLYLINE or a SPLINE);
// and for the workshop an SVG and a PDF template at true size and a CSV point list for CAD.
#pragma once

#include "options.h"
#include "profile_unit.h"

#include <array>
#include <string>
#include <string_view>

enum class TFormat { Selig, Konopka, Wiechers, Dxf, Svg, Pdf, Csv };

struct TFormatInfo {
    TFormat Format;
    std::string_view Name;      // as velmora-convert's --to takes it: "selig"
    std::string_view Extension; // forced onto every name written: ".DAT"
};

// Every format, in the order of the save dialog's file types.
extern const std::array<TFormatInfo, 7> FormatTable;
const TFormatInfo& FormatInfo(TFormat Format);
// The format of that --to name, or nullptr.
const TFormatInfo* FindFormat(std::string_view Name);

// The entries of the save dialogs, in their order: "Speichern unter" in the window and the page, and a rib
// set's "Format je Rippe" in both. The name as the dialogs show it, its pattern, the format, and the DXF
// entity it writes where the choice leaves none open (the R12 dialog asks for lines or a polyline; a file
// per rib is a polyline, as velmora-convert's default).
struct TSaveChoice {
    std::string_view Name;    // "DXF R2000 mit Einheit *.dxf"
    std::string_view Pattern; // "*.dxf"
    TFormat Format;
    TDxfEntity Entity;
};
extern const std::array<TSaveChoice, 8> SaveChoices;

// The name a save under ChosenName writes: ChosenName with the format's extension forced.
std::string SaveName(TFormat Format, std::string_view ChosenName);

// Writes Profile in Format under SaveName(Format, ChosenName) and hands that name back in SavedName;
// Dxf is read for the drawing formats only (DXF, SVG, PDF, CSV). Errors as the format's writer raises them.
void SaveAs(const TProf& Profile, TFormat Format, const std::string& ChosenName, const TDrawingOptions& Dxf,
            std::string& SavedName);
