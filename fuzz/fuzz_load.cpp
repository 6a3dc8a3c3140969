// Any bytes through the one load path: by extension under each of the names it tells apart by, by content,
// and as Lednicer; the first byte picks the way and the decimal separators. Whatever is read, the
// layouts recognised included, either raises one of the core's errors or survives a Selig round trip.
#include "fuzz_common.h"
#include "load.h"
#include "numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    struct TWay {
        const char* Name;
        TReadAs How;
    };
    static const TWay Ways[] = {
        {"fuzz.dat", TReadAs::ByExtension}, {"FUZZ.KOO", TReadAs::ByExtension},
        {"fuzz.txt", TReadAs::ByExtension}, {"fuzz.Dat", TReadAs::ByExtension},
        {"fuzz.txt", TReadAs::Auto},        {"fuzz", TReadAs::Auto},
        {"fuzz.dat", TReadAs::Lednicer},    {"fuzz.koo", TReadAs::Auto},
    };
    SetLocaleSeparators(Data[0] & 8 ? ',' : '.', Data[0] & 8 ? '.' : ',');
    const std::string_view Bytes(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    const TWay& Way = Ways[Data[0] & 7];
    const auto Load = [&Way](TProf& P, std::string_view B) { LoadProfile(P, Way.Name, B, Way.How); };
    fuzz::CheckReader(Bytes, Way.Name, Load, &TProf::SaveSelig, &TProf::LoadSelig, 8, 1);
    SetLocaleSeparators('.', ',');
    return 0;
}
