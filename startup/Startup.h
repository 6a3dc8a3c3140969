// What both programs, the window and velmora-convert, do alike at start-up: Qt Core only.
#pragma once

// The program's name, version and date, as the window's title and `velmora-convert --version` show it.
extern const char* const VersionBanner;

// Hands the user's regional settings (the decimal and the digit-grouping separator) to the core. A
// separator that is not a single printable ASCII character falls back to "." and "," respectively.
void ApplyRegionalSettings();
