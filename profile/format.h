// The formats Velmora writes, and the one way out for both front ends: the window's "Speichern unter" and
// velmora-convert name a format and call SaveAs.
#pragma once

#include "profile_unit.h"

#include <array>
#include <string>
#include <string_view>

enum class TFormat { Selig, Konopka, Wiechers, Dxf };

struct TFormatInfo {
    TFormat Format;
    std::string_view Name;      // as velmora-convert's --to takes it: "selig"
    std::string_view Extension; // forced onto every name written: ".DAT"
};

// Every format, in the order of the save dialog's file types.
extern const std::array<TFormatInfo, 4> FormatTable;
const TFormatInfo& FormatInfo(TFormat Format);
// The format of that --to name, or nullptr.
const TFormatInfo* FindFormat(std::string_view Name);

// Where the DXF drawing puts the section: the nose at the offset, the chord Scale drawing units long, the
// outline as LINE entities or as one closed POLYLINE. The defaults are the parameter dialog's first values.
struct TDxfOptions {
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double OffsetZ = 0.0;
    double Scale = 1.0;
    bool Polyline = true;
};

// The name a save under ChosenName writes: ChosenName with the format's extension forced.
std::string SaveName(TFormat Format, std::string_view ChosenName);

// Writes Profile in Format under SaveName(Format, ChosenName) and hands that name back in SavedName;
// Dxf is read for TFormat::Dxf only. Errors as the format's writer raises them.
void SaveAs(const TProf& Profile, TFormat Format, const std::string& ChosenName, const TDxfOptions& Dxf,
            std::string& SavedName);

// A number a user typed (a dialog field, a command-line value): "." and "," are both read as the
// decimal mark, whatever the regional settings. Throws EConvertError like StrToFloat.
double UserNumber(const std::string& Text);

// A message cut to at most Limit bytes (at a character boundary of UTF-8 text) with "…" after the cut:
// a message may quote a whole line of a file, and a line of a hundred megabytes is no message.
std::string ShortMessage(std::string_view Message, size_t Limit = 2000);
