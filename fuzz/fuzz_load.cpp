// Any bytes through the load command's choice of reader, under each of the three names it tells apart by;
// the first byte picks the name and the decimal separators.
#include "fuzz_common.h"
#include "loadchoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    static const char* const Names[] = {"fuzz.dat", "FUZZ.KOO", "fuzz.txt", "fuzz.Dat"};
    SetLocaleSeparators(Data[0] & 4 ? ',' : '.', Data[0] & 4 ? '.' : ',');
    const std::string_view Bytes(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    const char* Name = Names[Data[0] & 3];
    TProf P;
    try {
        switch (ChooseReaderForBytes(Name, Bytes)) {
        case TReaderKind::Selig:
            fuzz::CheckReader(Bytes, Name, formats::ParseSelig, &TProf::SaveSelig, &TProf::LoadSelig, 8, 1);
            break;
        case TReaderKind::Konopka:
            fuzz::CheckReader(Bytes, Name, formats::ParseKonopka, &TProf::SaveKonopka, &TProf::LoadKonopka, 5,
                              100);
            break;
        case TReaderKind::Wiechers:
            fuzz::CheckReader(Bytes, Name, formats::ParseWiechers, &TProf::SaveWiechers, &TProf::LoadWiechers,
                              5, 100);
            break;
        case TReaderKind::None:
            break;
        }
    } catch (const EProfileError&) {
    }
    SetLocaleSeparators('.', ',');
    return 0;
}
