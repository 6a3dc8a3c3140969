// The plan a built-up wing is built on: the half wing from above at true size, each panel laid flat as it
// lies on the board, the panels side by side along the span. The span runs along x from the root, the
// chord down the page (the leading edge at the top), in the set's unit.
#pragma once

#include "drawing.h"
#include "ribset.h"

#include <string>
#include <vector>

namespace ribs {

// The plan's layers: "Kanten" (the leading and trailing edges, the breaks between panels, where a D-box's
// sheeting ends, the leading-edge stock's back face and the trailing-edge stock's front face), "Rippen" (a
// line per rib from its nose to where it ends, the trailing edge or the trailing-edge stock, at its station,
// the middle of the rib; where the set's rib_thickness is over half a millimetre, the rib's outline as
// well), "Holme" (each notch's two edges along the span) and "Beschriftung" (the ribs' numbers, each break's
// dihedral with the height its panel's end stands above the board, every label clear of every line). Ribs
// are the set's (their sections are enough: TMake::Sections). The layer names are the same in every
// language.
// What the plan marks of the wing's numbers (the wing layer computes them): the mean aerodynamic chord at its
// station on the plan, from its leading edge to its trailing edge, its quarter point and the balance point
// on it (positions along the chord from the root rib's nose backwards); the label of the two and a table
// of the numbers and the materials, a line each.
struct TPlanMarks {
    double Station = 0;
    double LeadingEdge = 0, Length = 0;
    double QuarterPoint = 0, BalancePoint = 0;
    std::string Label;
    std::vector<std::string> Table;
};

// Progress is told how far it got (false stops it: ECancelled). With Marks, a fifth layer "MAC" holds the
// mean aerodynamic chord as a line across the wing's chord at its station with short strokes across at its
// ends and its quarter point and a cross at the balance point; in "Beschriftung", under the whole plan, its
// label at its station and the table from the root.
std::vector<drawing::TLayer> PlanLayers(const TRibSet& Set, const std::vector<TRib>& Ribs,
                                        const TProgress& Progress = {}, const TPlanMarks* Marks = nullptr);

// The step along the span of an elliptic panel's edges: a millimetre (in the set's unit), or where the
// panel is longer than MaxPlanSteps millimetres, its span over MaxPlanSteps, so that 20 panels of the
// longest span ask some 800,000 points of the edges at most (a panel of 20 m in millimetres, 787 in in
// inches, keeps its millimetre).
constexpr int64_t MaxPlanSteps = 20000;
double PlanStep(const TPanel& Panel, TUnit Unit);

// The label of a break: "V-Form 6°: Ende 41,8 mm hoch", the height of the panel's end above the board when
// the panel inside it lies flat (its span times the sine of its dihedral).
std::string DihedralText(const TPanel& Panel, TUnit Unit);

// Writes the plan as Format (svg, dxf or pdf; the PDF on Options.Page, tiled) to Final and returns it.
std::string SavePlan(const TRibSet& Set, const std::vector<TRib>& Ribs, const std::string& Title,
                     TFormat Format, const TDrawingOptions& Options, const std::string& Final,
                     const TProgress& Progress = {}, const TPlanMarks* Marks = nullptr);

} // namespace ribs
