// File names as the Windows program and every platform write them: the folder, the name and the extension
// of a path, and the extension a saved file is given.
#include "filenames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Slash, backslash and drive colon all end the folder part, which keeps that last character, so
// folder plus name gives the path back. A dot counts as the start of an extension only inside the
// name and not as its first character: ".dat" has none, nor has "my.files\wing".
TEST(FileNameParts, Table) {
    struct Case {
        const char* Path;
        const char* Dir;
        const char* Name;
        const char* Ext;
    } Cases[] = {
        {"C:\\Tools\\conv.exe", "C:\\Tools\\", "conv.exe", ".exe"},
        {"D:\\conv.exe", "D:\\", "conv.exe", ".exe"},
        {"/home/u/wing.dat", "/home/u/", "wing.dat", ".dat"},
        {"wing.dat", "", "wing.dat", ".dat"},
        {"wing.dat.bak", "", "wing.dat.bak", ".bak"},
        {".dat", "", ".dat", ""},
        {"/p/.dat", "/p/", ".dat", ""},
        {"C:\\p\\.dat", "C:\\p\\", ".dat", ""},
        {"C:\\my.files\\wing", "C:\\my.files\\", "wing", ""},
        {"C:wing.koo", "C:", "wing.koo", ".koo"},
        {"/a.b/", "/a.b/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("path: ") + C.Path);
        EXPECT_EQ(ExtractFilePath(C.Path), C.Dir);
        EXPECT_EQ(ExtractFileName(C.Path), C.Name);
        EXPECT_EQ(ExtractFileExt(C.Path), C.Ext);
    }
    // Only the ASCII letters change. The byte E4 must stay, whatever the locale would make of it.
    EXPECT_EQ(UpperCaseAscii("wing.Dat\xe4"), "WING.DAT\xe4");
}

// An extension equal apart from case is kept as typed, another is replaced, and a missing one is
// added. Only the last part goes, so "naca.2412.txt" becomes "naca.2412.DAT", while ".dat" counts
// as a bare name and becomes ".dat.DAT".
TEST(ForceExtension, Table) {
    struct Case {
        const char* Path;
        const char* Ext;
        const char* Expected;
    } Cases[] = {
        {"C:\\p\\wing", ".DAT", "C:\\p\\wing.DAT"},
        {"C:\\p\\wing.Dat", ".DAT", "C:\\p\\wing.Dat"},
        {"C:\\p\\wing.koo", ".DAT", "C:\\p\\wing.DAT"},
        {"C:\\my.files\\wing.txt", ".DAT", "C:\\my.files\\wing.DAT"},
        {"C:\\p\\naca.2412.txt", ".DAT", "C:\\p\\naca.2412.DAT"},
        {"C:\\p\\.dat", ".DAT", "C:\\p\\.dat.DAT"},
        {"/home/u/wing", ".DXF", "/home/u/wing.DXF"},
        {"/home/u/wing.dxf", ".DXF", "/home/u/wing.dxf"},
        {"/home/u/wing.txt", ".DXF", "/home/u/wing.DXF"},
        {"/home/u/a.b/wing", ".KOO", "/home/u/a.b/wing.KOO"},
        {"sample.koo", ".KOO", "sample.koo"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("path: ") + C.Path);
        EXPECT_EQ(ForceExtension(C.Path, C.Ext), C.Expected);
    }
}

} // namespace
