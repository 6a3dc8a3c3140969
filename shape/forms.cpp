/*
 * Turns the texts typed into the edit forms into the fractions, lengths and counts that the edits
 * take, then runs the edit. Number and Checked turn a refused text or value into an error naming
 * its field. For thickness and trailing edge the typed text is also compared with what Proposals
 * shows; a match returns the section as it is.
 */
#include "forms.h"

#include "language.h"
#include "numbers.h"

#include <cmath>
#include <string_view>

using i18n::N_;
using i18n::Say;
using i18n::Tr;

namespace shape {

namespace {

[[noreturn]] void Wrong(std::string_view Field, const std::string& Why) {
    throw EProfileError(Say("Fehlerhafte Eingabe im Feld \"{}\": {}", Tr(Field), Why));
}

// The number typed into Field ("." or "," as the decimal mark).
double Number(std::string_view Field, const std::string& Typed) {
    try {
        return TypedNumber(Typed);
    } catch (const EAmbiguousNumber& Error) {
        Wrong(Field, Error.Message());
    } catch (const EProfileError&) {
        Wrong(Field, Say("\"{}\" ist keine Zahl", Typed));
    }
}

// Runs Edit; a value it cannot take is a wrong entry in Field.
template <typename TEdit> TEdited Checked(std::string_view Field, const TEdit& Edit) {
    try {
        return Edit();
    } catch (const EEditValue& Error) {
        // Only EEditValue is tied to the field: an error about the section itself, such as one
        // without a nose, passes through unchanged.
        Wrong(Field, Error.Message());
    }
}

TEdited Unchanged(const TProf& Profile, std::string Report) {
    return {Profile, std::move(Report)};
}

} // namespace

TProposals Proposals(const TProf& Profile, const TReportScale& At) {
    const TReadouts R = Measure(Profile);
    TProposals P;
    P.Thickness = ShownNumber(R.Thickness.Value * 100, 2);
    // TeThickness is a fraction of the chord, so two factors lead to the drawing's unit: 0.0025 ×
    // chord 1 × scale 200 gives 0.5.
    P.TeThickness = ShownNumber(R.TeThickness * R.Chord * At.Scale, 2);
    P.TeNow = LengthText(R.TeThickness * R.Chord, R.Chord, At, 2);
    // Setting the lowest bit makes an even count odd: 160 becomes 161, 161 stays.
    P.Points = IntToStr(static_cast<int64_t>(Profile.Points.size() | 1));
    return P;
}

TEdited ThicknessForm(const TProf& Profile, const std::string& Thickness, const TReportScale& At) {
    const double Value = Number(N_("Größte Dicke"), Thickness) / 100;
    const TProposals Now = Proposals(Profile, At);
    // Compared as text, since the proposal is rounded: a section of 11.724 % shows 11.72, and
    // leaving that alone must not rescale it.
    if (Thickness == Now.Thickness)
        return Unchanged(Profile, Say("Dicke unverändert: {} % der Tiefe", Now.Thickness));
    return Checked(N_("Größte Dicke"), [&] { return SetThickness(Profile, Value, At); });
}

TEdited TrailingEdgeForm(const TProf& Profile, const std::string& Thickness, bool InPercent,
                         const std::string& Blend, const TReportScale& At) {
    const double Value = Number(N_("Dicke"), Thickness);
    const double Over = Number(N_("Übergang über"), Blend) / 100;
    if (!(Over > 0 && Over <= 1)) Wrong(N_("Übergang über"), std::string(Tr("über 0 bis 100 % der Tiefe")));
    const TProposals Now = Proposals(Profile, At);
    if (!InPercent && Thickness == Now.TeThickness)
        return Unchanged(Profile, Say("Hinterkante unverändert: {}", Now.TeNow));
    const double Chord = Measure(Profile).Chord;
    // 0.25 % of chord 1, or 0.5 at scale 200, both give 0.0025 in the section's units.
    const double Length = InPercent ? Value / 100 * Chord : Value / At.Scale;
    return Checked(N_("Dicke"), [&] { return SetTrailingEdge(Profile, Length, Over, At); });
}

// There is no unchanged case here: even the proposed count runs Repanel, which spaces the points
// anew.
TEdited RepanelForm(const TProf& Profile, const std::string& Points, const TReportScale& At) {
    int32_t N = 0;
    std::string_view Text = Points;
    while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t')) Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t')) Text.remove_suffix(1);
    if (Text.empty() || Text.find_first_not_of("0123456789") != std::string_view::npos ||
        !TryStrToInt(Text, N) || N < static_cast<int32_t>(MinRepanel) || N > static_cast<int32_t>(MaxRepanel))
        Wrong(N_("Punkte"), Say("eine ganze Zahl von {} bis {}", MinRepanel, MaxRepanel));
    return Checked(N_("Punkte"), [&] { return Repanel(Profile, static_cast<size_t>(N), At); });
}

TEdited RotateForm(const TProf& Profile, const std::string& Angle, const std::string& Pivot) {
    // The angle is read first, so when both texts are bad the error names the angle.
    const double Degrees = Number(N_("Winkel"), Angle), At = Number(N_("Drehpunkt bei"), Pivot) / 100;
    // A pivot beyond reach is the pivot's field, whatever the angle.
    return Checked(std::fabs(At) > MaxPivot ? N_("Drehpunkt bei") : N_("Winkel"),
                   [&] { return Rotate(Profile, Degrees, At); });
}

} // namespace shape
