/*
 * Cuts a path into folder, name and extension by scanning it backwards, with no look at the file
 * system. Folder and name share one cut position, so the two joined give the path again. All
 * results are copies and outlive the path passed in.
 */
#include "filenames.h"

#include <algorithm>

namespace {

bool IsPathSeparator(char C) {
    return C == '\\' || C == '/' || C == ':';
}

size_t FileNameStart(std::string_view Path) {
    for (size_t I = Path.size(); I > 0; --I)
        if (IsPathSeparator(Path[I - 1])) return I;
    return 0;
}

// Position of the "." that begins the extension, or npos.
size_t ExtensionStart(std::string_view Path) {
    for (size_t I = Path.size(); I > 0; --I) {
        char C = Path[I - 1];
        if (C == '.') {
            size_t Dot = I - 1;
            // A name that starts with its only dot, such as ".profile" or "a/.profile", counts as
            // having no extension, so ForceExtension appends to it.
            if (Dot == 0 || Path[Dot - 1] == '\\' || Path[Dot - 1] == '/') return std::string_view::npos;
            return Dot;
        }
        if (IsPathSeparator(C)) return std::string_view::npos;
    }
    return std::string_view::npos;
}

} // namespace

std::string ExtractFilePath(std::string_view Path) {
    return std::string(Path.substr(0, FileNameStart(Path)));
}

std::string ExtractFileName(std::string_view Path) {
    return std::string(Path.substr(FileNameStart(Path)));
}

std::string ExtractFileExt(std::string_view Path) {
    size_t Dot = ExtensionStart(Path);
    return Dot == std::string_view::npos ? std::string() : std::string(Path.substr(Dot));
}

std::string UpperCaseAscii(std::string S) {
    for (char& C : S)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return S;
}

std::string ForceExtension(std::string_view Path, std::string_view Ext) {
    size_t Dot = ExtensionStart(Path);
    // Only the path's side is folded, so Ext must come in capitals: with ".DAT", "a.dat" stays as
    // it is and "a.txt" becomes "a.DAT".
    if (Dot != std::string_view::npos && UpperCaseAscii(std::string(Path.substr(Dot))) == Ext)
        return std::string(Path);
    std::string Result(Path.substr(0, Dot == std::string_view::npos ? Path.size() : Dot));
    Result.append(Ext);
    return Result;
}
