// Random sections and edit values, made from the input: the readouts and every edit either work or refuse
// with an error, never crash or hang. What they promise is checked on the way: a repanelled section has
// the points asked for, normalising twice gives the first result bit for bit, the edits never change the
// section they were given.
#include "edits.h"
#include "fuzz_common.h"

#include <cstring>
#include <optional>

namespace {

bool SameBits(const std::vector<Tkoordi>& A, const std::vector<Tkoordi>& B) {
    return A.size() == B.size() &&
           (A.empty() || std::memcmp(A.data(), B.data(), A.size() * sizeof(Tkoordi)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 8) return 0;
    // The first bytes choose the edits' values; the rest are the points.
    const size_t Count = shape::MinRepanel + (Data[0] | Data[1] << 8) % 2000;
    const double Thickness = (Data[2] - 64) / 512.0; // negative too: refused
    const double Blend = (Data[3] % 110) / 100.0;    // 0 and beyond 1 too: refused
    const double Degrees = (static_cast<int8_t>(Data[4])) * 1.5;
    const double Pivot = (Data[5] - 128) / 64.0;
    TProf P;
    for (size_t I = 8; I + 4 <= Size; I += 4) {
        int16_t X, Y;
        std::memcpy(&X, Data + I, 2);
        std::memcpy(&Y, Data + I + 2, 2);
        P.Points.push_back({X / 8192.0, Y / 65536.0, 0});
    }
    const TProf Given = P;
    const auto Try = [](const auto& Edit) {
        try {
            return std::optional<shape::TEdited>(Edit());
        } catch (const EProfileError&) {
            return std::optional<shape::TEdited>();
        }
    };
    const shape::TReportScale At{180, TUnit::Millimetre};
    try {
        shape::Measure(P);
    } catch (const EProfileError&) {
    }
    if (const auto N = Try([&] { return shape::Normalise(P); })) {
        const auto Again = Try([&] { return shape::Normalise(N->Section); });
        // Twice gives the first result, bit for bit.
        if (!Again || !SameBits(Again->Section.Points, N->Section.Points)) __builtin_trap();
    }
    Try([&] { return shape::SetTrailingEdge(P, Thickness, Blend, At); });
    if (const auto R = Try([&] { return shape::Repanel(P, Count, At); }))
        if (R->Section.Points.size() != Count) __builtin_trap();
    Try([&] { return shape::SetThickness(P, Thickness); });
    Try([&] { return shape::Rotate(P, Degrees, Pivot); });
    Try([&] { return shape::Flip(P); });
    if (!SameBits(P.Points, Given.Points)) __builtin_trap();
    return 0;
}
