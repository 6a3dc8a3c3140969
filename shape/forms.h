// The edits as their small forms offer them, in the window and in the page alike: what each form proposes
// for a section, and each edit run from the texts typed into its fields. A text that is no number, or a
// value the edit cannot take, is an EProfileError that names the field as the form labels it
// ("Fehlerhafte Eingabe im Feld "Dicke": …"). A field left as proposed, where the proposal is the
// section as it is, asks for no edit: the section comes back unchanged, with a word on it.
#pragma once

#include "edits.h"
#include "profile_unit.h"
#include "readouts.h"

#include <cstddef>
#include <string>

namespace shape {

// What the forms show for Profile, lengths at the drawings' chord and unit At.
struct TProposals {
    std::string Thickness;   // "Größte Dicke", % of the chord: "12,00"
    std::string TeThickness; // "Dicke" of the trailing edge, in At's unit at its chord: "0,50"
    std::string TeNow;       // the form's line on the trailing edge as it is: "0,50 mm bei 200 mm Tiefe"
    std::string Points;      // "Punkte": the section's count, odd
    std::string Angle = "0", Pivot = "25", Blend = "80";
};
TProposals Proposals(const TProf& Profile, const TReportScale& At);

// "Dicke …": Thickness in % of the chord.
TEdited ThicknessForm(const TProf& Profile, const std::string& Thickness, const TReportScale& At);
// "Hinterkante …": Thickness in At's unit at its chord, or in % of the chord; the blend over Blend % of
// the chord.
TEdited TrailingEdgeForm(const TProf& Profile, const std::string& Thickness, bool InPercent,
                         const std::string& Blend, const TReportScale& At);
// "Neu verteilen …": Points, a whole number from MinRepanel to MaxRepanel.
TEdited RepanelForm(const TProf& Profile, const std::string& Points, const TReportScale& At);
// "Drehen …": Angle in degrees (positive lifts the nose) about the chord's point at Pivot %.
TEdited RotateForm(const TProf& Profile, const std::string& Angle, const std::string& Pivot);

} // namespace shape
