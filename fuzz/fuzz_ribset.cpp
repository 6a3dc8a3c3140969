// Random rib-set files: the reader either reads one or refuses it with an error that names a line of the
// file; nothing else escapes, nothing crashes. What it reads is within the ranges it promises.
#include "fuzz_common.h"
#include "ribset.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    {
        std::ofstream Out(fuzz::ScratchPath(), std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    }
    try {
        const ribs::TRibSet Set = ribs::ReadRibSet(fuzz::ScratchPath());
        if (!(Set.HalfSpan > 0) || Set.Stations.size() < 1 || Set.Chords.size() != Set.Stations.size())
            fuzz::Fail("a set out of its ranges", Set.HalfSpan, static_cast<double>(Set.Stations.size()));
        for (size_t I = 0; I < Set.Stations.size(); ++I) {
            if (Set.Stations[I] < 0 || Set.Stations[I] > Set.HalfSpan || !(Set.Chords[I] > 0))
                fuzz::Fail("a station or chord out of range", Set.Stations[I], Set.Chords[I]);
            if (I > 0 && !(Set.Stations[I] > Set.Stations[I - 1]))
                fuzz::Fail("stations not rising", Set.Stations[I]);
        }
    } catch (const EProfileError& Error) {
        if (Error.FileLine < 0) fuzz::Fail("an error that names no line");
    }
    return 0;
}
