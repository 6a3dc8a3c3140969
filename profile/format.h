// The formats Velmora writes, and the one way out for both front ends: the window's "Speichern unter" and
// velmora-convert name a format and call SaveAs. The three coordinate formats; DXF as the R12 drawing
// (LINE entities or a 3D POLYLINE) or as an R2000 drawing with units (a closed LWPOLYLINE or a SPLINE);
// and for the workshop an SVG and a PDF template at true size and a CSV point list for CAD.
#pragma once

#include "profile_unit.h"

#include <array>
#include <cstdint>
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

// How a DXF drawing holds the outline: the R12 drawing's LINE entities or closed 3D POLYLINE, or the
// R2000 drawing's closed LWPOLYLINE or cubic SPLINE through every point.
enum class TDxfEntity { Lines, Polyline, LwPolyline, Spline };
// The unit the drawing's numbers are in (R2000 DXF, SVG, PDF; the CSV list is plain numbers).
enum class TUnit { Millimetre, Inch };
// The paper of a PDF template.
enum class TPage { A4, A3, Letter };

// Where a drawing puts the section: the nose at the offset, the chord Scale units long; and how it is
// drawn. The defaults are the DXF parameter dialog's first values.
struct TDxfOptions {
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double OffsetZ = 0.0;
    double Scale = 1.0;
    TDxfEntity Entity = TDxfEntity::Polyline;
    TUnit Unit = TUnit::Millimetre;
    TPage Page = TPage::A4;
    // The most pages a PDF template may have: a chord typed with three zeros too many must not fill a disk.
    int64_t MaxPages = 500;
};

// The name a save under ChosenName writes: ChosenName with the format's extension forced.
std::string SaveName(TFormat Format, std::string_view ChosenName);

// Writes Profile in Format under SaveName(Format, ChosenName) and hands that name back in SavedName;
// Dxf is read for the drawing formats only (DXF, SVG, PDF, CSV). Errors as the format's writer raises them.
void SaveAs(const TProf& Profile, TFormat Format, const std::string& ChosenName, const TDxfOptions& Dxf,
            std::string& SavedName);

// A number a user typed (a dialog field, a command-line value): "." and "," are both read as the
// decimal mark, whatever the regional settings. Throws EConvertError like StrToFloat, also for a value
// that is not finite (nan, inf).
double UserNumber(const std::string& Text);

// A message cut to at most Limit bytes (at a character boundary of UTF-8 text) with "…" after the cut:
// a message may quote a whole line of a file, and a line of a hundred megabytes is no message.
std::string ShortMessage(std::string_view Message, size_t Limit = 2000);
