// What both programs, the window and velmora-convert, do alike at start-up. No toolkit: the converter
// links nothing but the C and C++ libraries.
#pragma once

#include <string_view>

// The program's name, version and date, as the window's title and `velmora-convert --version` show it.
extern const char* const VersionBanner;

// The user's regional separators as the core takes them (SetLocaleSeparators).
struct TRegionalSeparators {
    char Decimal = '.';
    char Thousands = ',';
};

// A regional separator given as UTF-8 text, as the core takes it: a single printable ASCII character,
// else Fallback (a narrow no-break space, an empty grouping separator).
char SeparatorOf(std::string_view Text, char Fallback);

// The separators of the user's numeric locale as the C library reads it (LC_ALL, else LC_NUMERIC, else
// LANG), without changing the process's own locale; "." and "," where the locale is "C" or not installed.
TRegionalSeparators SystemSeparators();

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where one is closed, before anything else
// opens a file: otherwise the next file opened (an output being written) would get the number of the
// closed stream, and messages meant for it would land in the file. Returns which of them were closed:
// bit 0 for standard input, 1 for standard output, 2 for standard error.
unsigned EnsureStandardStreams();
