// Any path through ForceExtension and the file name parts.
#include "filenames.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Path(reinterpret_cast<const char*>(Data), Size);
    if (ExtractFilePath(Path) + ExtractFileName(Path) != Path)
        fuzz::Fail("folder and name do not make the path");
    // A path without a file name gets one made of the extension alone, which by the rules is a name
    // without an extension: nothing more to check there.
    if (ExtractFileName(Path).empty()) return 0;
    for (const char* Ext : {".DAT", ".KOO", ".DXF"}) {
        const std::string Result = ForceExtension(Path, Ext);
        if (UpperCaseAscii(ExtractFileExt(Result)) != Ext) fuzz::Fail("forced extension missing");
        if (ForceExtension(Result, Ext) != Result) fuzz::Fail("forcing twice changes the name");
        if (ExtractFilePath(Result) != ExtractFilePath(Path)) fuzz::Fail("folder changed");
        const std::string Ext0 = ExtractFileExt(Path);
        if (Result.compare(0, Path.size() - Ext0.size(), Path.substr(0, Path.size() - Ext0.size())) != 0)
            fuzz::Fail("name before the extension changed");
    }
    return 0;
}
