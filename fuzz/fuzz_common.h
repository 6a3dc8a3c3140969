// What the fuzz targets share: the checks that every reader keeps its promises on any input.
#pragma once

#include "formats.h"
#include "profile_unit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// Stops the run with a message: a finding.
[[noreturn]] inline void Fail(const char* What, double A = 0, double B = 0) {
    std::fprintf(stderr, "FINDING: %s (%.17g, %.17g)\n", What, A, B);
    std::abort();
}

// The input read as raw doubles from its start, one after the other: any double at all, NaN and the
// infinities included.
class TRawDoubles {
public:
    explicit TRawDoubles(const uint8_t* Data) : FData(Data) {}
    double Next() {
        double V = 0;
        std::memcpy(&V, FData + FAt, sizeof V);
        FAt += sizeof V;
        return V;
    }
    size_t Used() const { return FAt; }
    // The next double as a TOML file would have it: every digit, and TOML's own spelling of the values
    // that are no numbers (which the readers refuse).
    std::string NextToml() {
        char Text[40];
        std::snprintf(Text, sizeof Text, "%.17g", Next());
        std::string S = Text;
        if (S == "nan" || S == "-nan") return std::string("nan");
        if (S == "inf" || S == "-inf") return S;
        if (S.find_first_of(".e") == std::string::npos) S += ".0";
        return S;
    }

private:
    const uint8_t* FData;
    size_t FAt = 0;
};

// A private file for write-and-read-back checks, on a memory file system where there is one.
inline const std::string& ScratchPath() {
    static const std::string Path = [] {
        const std::filesystem::path Dir =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return (Dir / ("velmora-fuzz-" + std::to_string(::getpid()))).string();
    }();
    return Path;
}

// Whether B is what reading back a value written as A with Decimals decimals may give.
inline bool SameToDecimals(double A, double B, int Decimals) {
    if (std::isnan(A)) return std::isnan(B);
    if (std::isinf(A) || std::isinf(B)) return A == B;
    const double Half = 0.5 * std::pow(10.0, -Decimals);
    // Beyond 1e18 the general form keeps 15 significant digits, half a unit of the 15th of which may be
    // 5e-15 of the value (and a little more once read back into a double); below it 21 digits are written.
    const double Relative = std::fabs(A) >= 1e18 ? 6e-15 : 2e-16;
    return std::fabs(A - B) <= Half * (1 + 1e-9) + Relative * std::fabs(A);
}

using TParse = std::function<void(TProf&, std::string_view)>;
using TSave = void (TProf::*)(std::string, std::string&) const;
using TLoad = void (TProf::*)(const std::string&);

// A reader either fills the profile or raises one of the core's errors. What it read, written by the
// matching writer and read again, gives the same points to the format's decimals.
inline void CheckReader(std::string_view Bytes, const char* FileName, const TParse& Parse, TSave Save,
                        TLoad Load, int Decimals, double Scale) {
    TProf P;
    P.FileName = FileName;
    try {
        Parse(P, Bytes);
    } catch (const EProfileError&) {
        return;
    }
    if (P.Count() == 0) return;
    std::string Saved;
    TProf Q;
    try {
        (P.*Save)(ScratchPath(), Saved);
        (Q.*Load)(Saved);
    } catch (const EProfileError& E) {
        // A name with a line break cannot stay one line (it comes from a file name, never from a line).
        if (P.Name.find_first_of("\r\n") != std::string::npos) return;
        std::fprintf(stderr, "FINDING: written file does not read back: %s\n", E.what());
        std::abort();
    }
    std::remove(Saved.c_str());
    if (Q.Count() != P.Count()) Fail("point count changed on the round trip", P.Count(), Q.Count());
    for (int I = 0; I < P.Count(); ++I) {
        const double X = P.Points[I].x * Scale, Y = P.Points[I].y * Scale;
        if (!SameToDecimals(X, Q.Points[I].x * Scale, Decimals) &&
            !SameToDecimals(X, Q.Points[I].x * Scale * (1 + 1e-15), Decimals))
            Fail("x changed on the round trip", X, Q.Points[I].x * Scale);
        if (!SameToDecimals(Y, Q.Points[I].y * Scale, Decimals) &&
            !SameToDecimals(Y, Q.Points[I].y * Scale * (1 + 1e-15), Decimals))
            Fail("y changed on the round trip", Y, Q.Points[I].y * Scale);
    }
}

} // namespace fuzz
