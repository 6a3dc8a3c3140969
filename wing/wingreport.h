// The wing's numbers, balance and materials together, as the converter prints them (text in the language,
// or one JSON object) and the plan and the dialogs show them.
#pragma once

#include "materials.h"
#include "plan.h"
#include "wingnumbers.h"

#include <string>
#include <vector>

namespace wing {

struct TWingReport {
    TUnit Unit = TUnit::Millimetre;
    TPlanformNumbers Planform;
    TBalance Balance;
    TMaterials Materials;
    // Where the ribs could not be drawn, why: then the materials are not known.
    std::string MaterialsError;
};

// The report of Set from its ribs' drawings (MakeRibs with TMake::Drawings), the balance and the materials
// from the keys given.
TWingReport Report(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Drawings,
                   const ribs::TBalanceKeys& Balance, const ribs::TMaterialKeys& Materials);
// The same with the set's own keys.
TWingReport Report(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Drawings);

// The ribs of Set for its plan and its report: their drawings, or where those cannot be made, their sections
// (as the plan needs no more) and the report's materials error saying why; Notes as MakeRibs gives them.
struct TPlanRibs {
    std::vector<ribs::TRib> Ribs;
    std::string DrawingError;
};
TPlanRibs RibsForPlan(const ribs::TRibSet& Set, std::vector<std::string>& Notes);
// The report of Set from such ribs.
TWingReport Report(const ribs::TRibSet& Set, const TPlanRibs& Ribs);

// The report as lines of text in the language: the planform, the balance with every assumption named and
// said to be an estimate for the first flight, the materials with their weights and the sum.
std::vector<std::string> ReportLines(const TWingReport& Report);

// The report as one JSON object: lengths in the set's unit, areas in its square, positions along the chord
// from the root rib's nose backwards, weights in grams, densities in kg/m³; "area", "span",
// "aspect_ratio", "mac" ("length", "station" from the root, "leading_edge"), "neutral_point",
// "balance_point", "static_margin" and more.
std::string ReportJson(const TWingReport& Report);

// What the plan marks of the report: the MAC at its station on the plan, its quarter point and the balance
// point, labelled "MAC 188,6 mm · Schwerpunkt 35,8 mm hinter der Nase der Wurzelrippe", and the report's
// lines as its table.
ribs::TPlanMarks PlanMarks(const TWingReport& Report);

} // namespace wing
