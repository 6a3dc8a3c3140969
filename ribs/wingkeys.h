// What a rib set says about the wing beyond its ribs: the balance it is flown at (and the tail that helps
// to find it) and the densities its materials are weighed with. The numbers computed from them are the
// wing layer's.
#pragma once

#include <cstdint>
#include <optional>

namespace ribs {

// The horizontal tail, for the neutral point of the whole aircraft (lengths in the set's unit).
struct TTail {
    double Area = 0;         // both halves, seen from above
    double Arm = 0;          // from the wing's quarter-MAC point back to the tail's
    double Span = 0;         // tip to tip
    double Efficiency = 0.9; // the dynamic pressure at the tail over that of the free stream
};

struct TBalanceKeys {
    double StaticMargin = 10; // % of the MAC: the balance point this far in front of the neutral point
    std::optional<TTail> Tail;
    int64_t FileLine = -1; // the line of [balance], for the errors that concern it
};

// What the ribs and the spars are made of (the sheeting, the cap strips and both edge stocks are balsa).
enum class TWood { Balsa, Plywood, Spruce, Carbon };

// Densities in kg/m³, the ribs' and the spars' material, and the cap strips' width (in the set's unit; 0:
// 6 mm, or a quarter inch in a set in inches).
struct TMaterialKeys {
    double Balsa = 160;   // medium balsa
    double Plywood = 700; // birch aircraft plywood
    double Spruce = 450;  // the spars
    double Carbon = 1600; // pultruded rod or tube
    double Foam = 30;     // extruded polystyrene: a hot-wire core's block
    TWood Ribs = TWood::Balsa, Spars = TWood::Spruce;
    double CapWidth = 0;   // the cap strips' width
    int64_t FileLine = -1; // the line of [materials]
};

} // namespace ribs
