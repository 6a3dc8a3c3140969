// What both programs, the window and velmora-convert, do alike at start-up: Qt Core only.
#pragma once

// The program's name, version and date, as the window's title and `velmora-convert --version` show it.
extern const char* const VersionBanner;

// Hands the user's regional settings (the decimal and the digit-grouping separator) to the core. A
// separator that is not a single printable ASCII character falls back to "." and "," respectively.
void ApplyRegionalSettings();

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where one is closed, before anything else
// opens a file: otherwise the next file opened (an output being written) would get the number of the
// closed stream, and messages meant for it would land in the file. Returns which of them were closed:
// bit 0 for standard input, 1 for standard output, 2 for standard error.
unsigned EnsureStandardStreams();
