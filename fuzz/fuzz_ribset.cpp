// Random rib-set files: the reader either reads one or refuses it with an error that names a line of the
// file; nothing else escapes, nothing crashes. What it reads is within the ranges it promises. A set read
// is made (its sections lie beside it under the names the seeds give them) into its ribs with every detail
// it asks for, its plan and its cores, and one file of each kind is written (fuzz_set.h).
#include "fuzz_set.h"
#include "ribset.h"
#include "testsections.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const std::filesystem::path Folder = [] {
        const std::filesystem::path In = fuzz::ScratchPath() + "-ribset";
        std::filesystem::create_directories(In);
        for (const char* Name : {"root.dat", "clarky.dat", "n.dat"})
            std::ofstream(In / Name, std::ios::binary) << fuzz::CamberedSection;
        for (const char* Name : {"tip.dat", "e193.dat"})
            std::ofstream(In / Name, std::ios::binary) << fuzz::SymmetricSection;
        return In;
    }();
    const std::filesystem::path Path = Folder / "set.toml";
    {
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    }
    ribs::TRibSet Set;
    try {
        Set = ribs::ReadRibSet(Path.string());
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
        return 0;
    }
    fuzz::MakeAndWrite(Set, Folder / "out", static_cast<unsigned>(Size));
    return 0;
}
