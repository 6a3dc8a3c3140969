// Any text through the float and integer parsers: the float parser agrees with std::from_chars on every
// string both accept, and what fixed-decimal formatting writes reads back. The input's first bytes as a
// double: its shortest text is std::to_chars' byte for byte, and its fixed-decimal text at every number of
// decimals rounds its first 21 significant digits (as printf finds them) half away from zero.
#include "../tests/fixed_reference.h"
#include "fuzz_common.h"
#include "numbers.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void CheckWritten(double Value) {
    if (!std::isfinite(Value)) return;
#if defined(__cpp_lib_to_chars)
    char Want[64], Got[64];
    const char* const WantEnd = std::to_chars(Want, Want + sizeof Want, Value).ptr;
    const char* const GotEnd = WriteShortest(Got, Value);
    if (std::string_view(Want, static_cast<size_t>(WantEnd - Want)) !=
        std::string_view(Got, static_cast<size_t>(GotEnd - Got)))
        fuzz::Fail("shortest text differs from to_chars", Value);
#endif
    if (std::fabs(Value) >= 1e18) return; // the general form
    for (int Decimals = 0; Decimals <= MaxFixedDecimals; ++Decimals) {
        std::string Text;
        AppendFixed(Text, Value, Decimals, '.');
        if (Text != FixedFromTwentyOneDigits(Value, Decimals))
            fuzz::Fail("fixed-decimal text differs from its 21 digits rounded", Value, Decimals);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size >= 8) CheckWritten(fuzz::TRawDoubles(Data).Next());
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    double Ours = 0;
    const bool OursOk = TryStrToFloat(Text, '.', ',', Ours);
    double Theirs = 0;
    const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), Theirs);
    const bool TheirsOk = R.ec == std::errc() && R.ptr == Text.data() + Text.size();
    if (OursOk && TheirsOk && !(std::isnan(Ours) && std::isnan(Theirs)) &&
        std::memcmp(&Ours, &Theirs, sizeof Ours) != 0)
        fuzz::Fail("float parser disagrees with from_chars", Ours, Theirs);

    // The readers' quick form, where it takes a text, gives the general parser's value.
    double Plain = 0;
    if (TryPlainFloat(Text, Plain) && (!OursOk || std::memcmp(&Plain, &Ours, sizeof Plain) != 0))
        fuzz::Fail("quick float form disagrees with the parser", Plain, Ours);

    double German = 0;
    if (TryStrToFloat(Text, ',', '.', German) && OursOk && Text.find(',') == std::string_view::npos &&
        Text.find('.') == std::string_view::npos && std::memcmp(&Ours, &German, sizeof Ours) != 0 &&
        !(std::isnan(Ours) && std::isnan(German)))
        fuzz::Fail("separators change a number without separators", Ours, German);

    if (OursOk) {
        CheckWritten(Ours);
        CheckWritten(Ours * 100); // percent, as Konopka and Wiechers write it
        for (int Decimals : {5, 8}) {
            std::string Out;
            AppendFixed(Out, Ours, Decimals, '.');
            double Back = 0;
            if (!TryStrToFloat(Out, '.', ',', Back)) fuzz::Fail("formatted number does not parse", Ours);
            if (!fuzz::SameToDecimals(Ours, Back, Decimals))
                fuzz::Fail("formatted number reads back wrong", Ours, Back);
        }
    }

    int32_t Int = 0;
    if (TryStrToInt(Text, Int)) {
        // A plain decimal integer reads as the same number as a float.
        if (Text.find_first_not_of("+-0123456789") == std::string_view::npos && OursOk &&
            Ours != static_cast<double>(Int))
            fuzz::Fail("integer and float parser disagree", Int, Ours);
    }
    return 0;
}
