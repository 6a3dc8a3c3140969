// The rule fixed-decimal formatting keeps, worked out independently for the tests and the fuzz target:
// the value's first 21 significant digits as printf finds them, rounded half away from zero at the wanted
// decimal, in whole-number arithmetic; "-" only where the result is not zero.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// Value (below 1e18 in magnitude, finite) with Decimals decimals (0 to 18), "." as the mark.
inline std::string FixedFromTwentyOneDigits(double Value, int Decimals) {
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.20e", std::fabs(Value)); // d.dddddddddddddddddddde+XX
    unsigned __int128 Digits = 0;                                // the 21 digits as one whole number
    for (const char* C = Text; *C != 'e'; ++C)
        if (*C != '.') Digits = Digits * 10 + static_cast<unsigned>(*C - '0');
    // Value * 10^Decimals = Digits * 10^Shift.
    const int Shift = std::atoi(Text + 23) - 20 + Decimals;
    const auto Power = [](int N) {
        unsigned __int128 P = 1;
        while (N-- > 0) P *= 10;
        return P;
    };
    unsigned __int128 Units = 0;
    if (Shift >= 0) {
        Units = Digits * Power(Shift);
    } else if (-Shift <= 22) {
        const unsigned __int128 Divisor = Power(-Shift);
        Units = Digits / Divisor + (Digits % Divisor >= Divisor / 2 ? 1 : 0);
    }
    std::string Whole;
    do {
        Whole.insert(Whole.begin(), static_cast<char>('0' + static_cast<int>(Units % 10)));
        Units /= 10;
    } while (Units != 0);
    const auto Places = static_cast<size_t>(Decimals);
    if (Whole.size() < Places + 1) Whole.insert(0, Places + 1 - Whole.size(), '0');
    const std::string Out =
        Whole.substr(0, Whole.size() - Places) + "." + Whole.substr(Whole.size() - Places);
    const bool Zero = Out.find_first_not_of("0.") == std::string::npos;
    return std::signbit(Value) && !Zero ? "-" + Out : Out;
}
