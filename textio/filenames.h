// File name parts. Path separators are "\" and "/", the drive separator ":", the extension separator ".".
#pragma once

#include <string>
#include <string_view>

std::string ExtractFilePath(std::string_view Path); // up to and including the last separator
std::string ExtractFileName(std::string_view Path); // after the last separator
std::string ExtractFileExt(std::string_view Path);  // from the last "." with its dot, or ""
std::string UpperCaseAscii(std::string S);
// The path with its extension replaced by Ext (".DAT", ".KOO", ".DXF") unless it already has that
// extension in any letter case.
std::string ForceExtension(std::string_view Path, std::string_view Ext);
