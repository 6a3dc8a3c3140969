// Random sections and edit values, made from the input: the readouts and every edit either work or refuse
// with an error, never crash or hang. What they promise is checked on the way: a repanelled section has
// the points asked for, normalising twice gives the first result bit for bit, the edits never change the
// section they were given, and whatever they make is finite numbers. Half of the inputs are small sections
// with values in the ranges a user types; the other half take every number from eight bytes of the input,
// any double at all (the points' finite ones, as a reader hands them over; the values also nan and inf).
#include "edits.h"
#include "fuzz_common.h"

#include <cmath>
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
    double Thickness = (Data[2] - 64) / 512.0; // negative too: refused
    double Blend = (Data[3] % 110) / 100.0;    // 0 and beyond 1 too: refused
    double Degrees = (static_cast<int8_t>(Data[4])) * 1.5;
    double Pivot = (Data[5] - 128) / 64.0;
    const bool Unbounded = Data[6] & 1;
    TProf P;
    size_t I = 8;
    const auto Raw = [&] {
        double V = 0;
        std::memcpy(&V, Data + I, sizeof V);
        I += sizeof V;
        return V;
    };
    if (Unbounded && Size >= I + 4 * sizeof(double)) {
        Thickness = Raw();
        Blend = Raw();
        Degrees = Raw();
        Pivot = Raw();
    }
    while (Unbounded && I + 2 * sizeof(double) <= Size) {
        const double X = Raw(), Y = Raw();
        if (std::isfinite(X) && std::isfinite(Y)) P.Points.push_back({X, Y, 0});
    }
    for (; !Unbounded && I + 4 <= Size; I += 4) {
        int16_t X, Y;
        std::memcpy(&X, Data + I, 2);
        std::memcpy(&Y, Data + I + 2, 2);
        P.Points.push_back({X / 8192.0, Y / 65536.0, 0});
    }
    const TProf Given = P;
    const auto Try = [](const auto& Edit) {
        try {
            std::optional<shape::TEdited> Made(Edit());
            for (const Tkoordi& Q : Made->Section.Points)
                if (!std::isfinite(Q.x) || !std::isfinite(Q.y) || !std::isfinite(Q.z))
                    fuzz::Fail("an edit made a coordinate that is not finite", Q.x, Q.y);
            return Made;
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
