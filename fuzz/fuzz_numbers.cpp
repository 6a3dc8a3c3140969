// Any text through the float and integer parsers: the float parser agrees with std::from_chars on every
// string both accept, and what fixed-decimal formatting writes reads back.
#include "fuzz_common.h"
#include "numbers.h"

#include <charconv>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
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
