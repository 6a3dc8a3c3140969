// Any bytes through the Konopka reader; what it reads must survive its writer and reader.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    fuzz::CheckReader(std::string_view(reinterpret_cast<const char*>(Data), Size), "fuzz.dat",
                      formats::ParseKonopka, &TProf::SaveKonopka, &TProf::LoadKonopka, 5, 100);
    return 0;
}
