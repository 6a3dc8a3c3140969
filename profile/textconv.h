// Text and number conventions shared by every reader and writer: tokens, decimal marks, number parsing and
// formatting, and file name parts.
//
// Locale policy: the only locale this code knows is the pair of separators set by SetLocaleSeparators()
// (the user's regional settings, handed over once at start-up). Nothing here calls the C library's locale
// dependent functions (strtod, printf, streams): Qt calls setlocale() at start-up on Unix, which would
// silently change what they accept and write. Conversions go through std::from_chars / std::to_chars.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The user's regional settings: the decimal separator and the thousands (digit grouping) separator.
// Defaults are "." and ",", as under English settings.
void SetLocaleSeparators(char DecimalSeparator, char ThousandsSeparator);
char LocaleDecimalSeparator();
char LocaleThousandsSeparator();

// Every occurrence of OldChar replaced by NewChar; byte for byte, same length.
std::string ReplaceChar(std::string S, char OldChar, char NewChar);
// Every occurrence of C replaced by the locale decimal separator.
std::string NormalizeDecimal(std::string S, char C);

// Cuts S at separators and drops empty pieces. The first form takes a set of separator characters, the
// second one separator string (an empty separator string never matches).
std::vector<std::string> SplitTokens(std::string_view S, std::string_view SeparatorSet);
std::vector<std::string> SplitTokensAt(std::string_view S, std::string_view Separator);

// The first two tokens of S cut at Separator, without building strings (the readers' hot path).
// Returns the number of tokens found, at most 2.
int FirstTwoTokens(std::string_view S, char Separator, std::string_view Tokens[2]);

// The locale float parser: whole-string, correctly rounded, using the locale separators. Throws
// EConvertError "\"S\" is an invalid float" with S exactly as passed.
double StrToFloat(std::string_view S);
// The same with explicit separators; returns false instead of throwing.
bool TryStrToFloat(std::string_view S, char DecimalSeparator, char ThousandsSeparator, double& Value);

// The integer parser: decimal, or $/x/0x hex, % binary, & octal; 32 bits. Throws EConvertError
// "\"S\" is an invalid integer" with S exactly as passed.
int32_t StrToInt(std::string_view S);
bool TryStrToInt(std::string_view S, int32_t& Value);

// Fixed-decimal formatting ("0.00000" has 5 decimals, "0.00000000" has 8). Rounds half away from zero,
// judged on the first 21 significant digits; no "-" on a value that rounds to zero. Magnitudes of 1e18
// and above are written in a general form with at most 15 significant digits ("1.5E20"); infinities as
// "Inf" and "-Inf", NaN as "NaN", all of which StrToFloat reads back.
std::string FormatFixed(double Value, int Decimals); // with the locale separator
void AppendFixed(std::string& Out, double Value, int Decimals, char DecimalSeparator); // hot-path form

// Decimal text of an integer: "60", "-1", "0".
std::string IntToStr(int64_t Value);

// File name parts. Path separators are "\" and "/", the drive separator ":", the extension separator ".".
std::string ExtractFilePath(std::string_view Path); // up to and including the last separator
std::string ExtractFileName(std::string_view Path); // after the last separator
std::string ExtractFileExt(std::string_view Path);  // from the last "." with its dot, or ""
std::string UpperCaseAscii(std::string S);
// The path with its extension replaced by Ext (".DAT", ".KOO", ".DXF") unless it already has that
// extension in any letter case.
std::string ForceExtension(std::string_view Path, std::string_view Ext);
