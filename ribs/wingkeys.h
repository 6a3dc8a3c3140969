// What a rib set says about the wing beyond its ribs, from its [balance] and [materials] tables: the balance
// it is first flown at (and the tail that helps to find it) and the densities its materials are weighed
// with. The numbers computed from them are the wing layer's.
#pragma once

#include <cstdint>
#include <optional>

namespace ribs {

// The values where the tables leave a key out (the rows of setkeys.h name them).
namespace wingdefaults {
inline constexpr double StaticMargin = 10; // % of the MAC
inline constexpr double TailEfficiency = 0.9;
inline constexpr double Balsa = 160;         // kg/m³: medium balsa
inline constexpr double Plywood = 700;       // birch aircraft plywood
inline constexpr double Spruce = 450;        // spruce strip
inline constexpr double Carbon = 1600;       // pultruded carbon rod or tube
inline constexpr double Foam = 30;           // extruded polystyrene
inline constexpr double CapWidth = 6;        // mm
inline constexpr double InchCapWidth = 0.25; // in
} // namespace wingdefaults

// The horizontal tail, for the neutral point of the whole aircraft (lengths in the set's unit).
struct TTail {
    double Area = 0; // both halves, seen from above
    double Arm = 0;  // from the wing's quarter-MAC point back to the tail's
    double Span = 0; // tip to tip
    double Efficiency =
        wingdefaults::TailEfficiency; // the dynamic pressure at the tail over the free stream's
};

// The [balance] table.
struct TBalanceKeys {
    double StaticMargin = wingdefaults::StaticMargin; // % of the MAC: the balance point this far in front
    // The tail, where tail_area, tail_arm and tail_span are given (0: not given).
    double TailArea = 0, TailArm = 0, TailSpan = 0;
    double TailEfficiency = wingdefaults::TailEfficiency;
    int64_t FileLine = -1; // the line of [balance], for the errors that concern it
};

// The tail of Keys, where it is given.
inline std::optional<TTail> TailOf(const TBalanceKeys& Keys) {
    if (!(Keys.TailArea > 0)) return std::nullopt;
    return TTail{Keys.TailArea, Keys.TailArm, Keys.TailSpan, Keys.TailEfficiency};
}

// What the ribs and the spars are made of (the sheeting, the cap strips and both edge stocks are balsa).
enum class TRibWood { Balsa, Plywood };
enum class TSparWood { Spruce, Carbon };

// The [materials] table: densities in kg/m³, the ribs' and the spars' material, the cap strips' width in
// the set's unit (0: the default, 6 mm or a quarter inch).
struct TMaterialKeys {
    double Balsa = wingdefaults::Balsa;
    double Plywood = wingdefaults::Plywood;
    double Spruce = wingdefaults::Spruce;
    double Carbon = wingdefaults::Carbon;
    double Foam = wingdefaults::Foam;
    TRibWood Ribs = TRibWood::Balsa;
    TSparWood Spars = TSparWood::Spruce;
    double CapWidth = 0;
    int64_t FileLine = -1; // the line of [materials]
};

} // namespace ribs
