/*
 * Gathers a wing's planform, balance and materials into one TWingReport and turns that into text
 * lines, a JSON object or marks for the plan. RibsForPlan comes first where the ribs may fail to
 * draw. Its result goes to the matching Report overload, which carries the failure on in
 * MaterialsError. The three output functions only read the finished report and calculate nothing
 * but unit conversions and the doubling of the half wing's weight. Text passes through the
 * language functions and rounded numbers, while JSON keeps fixed keys and unrounded values.
 */
#include "wingreport.h"

#include "errors.h"
#include "language.h"
#include "numbers.h"

#include <cmath>
#include <cstdio>

using i18n::N_;
using i18n::Say;
using i18n::Tr;

namespace wing {

namespace {

// A length in the set's unit as the texts show it: a tenth of a millimetre, a thousandth of an inch.
std::string Length(const TWingReport& R, double Value) {
    const bool Inch = R.Unit == TUnit::Inch;
    return i18n::ShownNumber(Value, Inch ? 3 : 1) + (Inch ? " in" : " mm");
}
// Value comes in the square of the set's unit. A square decimetre is 100 mm by 100 mm, so 250000
// mm² is divided by 10000 and shown as 25 dm².
std::string Area(const TWingReport& R, double Value) {
    const bool Inch = R.Unit == TUnit::Inch;
    // A square decimetre is the builders' measure of a wing in millimetres; a square inch in inches.
    return Inch ? i18n::ShownNumber(Value, 1) + " in²" : i18n::ShownNumber(Value / 10000, 2) + " dm²";
}
std::string Grams(double Value) {
    return i18n::ShownNumber(Value, 1) + " g";
}
std::string Plain(double Value, int Decimals) {
    return i18n::ShownNumber(Value, Decimals);
}

// Text as a JSON string (UTF-8 as it is, the control characters escaped).
std::string JsonText(std::string_view Text) {
    std::string Out = "\"";
    // Bytes of 0x80 and above belong to UTF-8 sequences and must pass unchanged. Where char is
    // signed they are negative, so without the cast to unsigned char they would count as below
    // 0x20 and be escaped.
    for (const char C : Text) {
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += C;
        } else if (static_cast<unsigned char>(C) < 0x20) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", static_cast<unsigned>(C));
            Out += Escape;
        } else {
            Out += C;
        }
    }
    return Out + "\"";
}

std::string Json(double Value) {
    // JSON has no notation for infinity or NaN. Writing one would make the whole object
    // unreadable, so such a value becomes null.
    if (!std::isfinite(Value)) return "null";
    char Text[32];
    return std::string(Text, WriteShortest(Text, Value));
}

// The German name of an item, looked up where it is shown.
const char* ItemName(const std::string& Key) {
    if (Key == "ribs") return N_("Rippen");
    if (Key == "spars") return N_("Holme");
    if (Key == "le_stock") return N_("Nasenleiste");
    if (Key == "te_stock") return N_("Endleiste");
    if (Key == "sheeting") return N_("Beplankung");
    if (Key == "caps") return N_("Aufleimer");
    // Every key not named above ends here, "core" among them, so a new kind of item needs its own
    // line or it is shown under this name.
    return N_("Schaumblock");
}

} // namespace

TWingReport Report(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Drawings,
                   const ribs::TBalanceKeys& Balance, const ribs::TMaterialKeys& Materials) {
    TWingReport R;
    R.Unit = Set.Unit;
    R.Planform = PlanformNumbers(Set);
    // The balance is worked out from the planform, so the planform must be filled first. The
    // wing:: here and in the next statement is needed because the parameters Balance and Materials
    // hide the functions of the same names.
    R.Balance = wing::Balance(R.Planform, Balance);
    R.Materials = wing::Materials(Set, Drawings, Materials);
    return R;
}

TWingReport Report(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Drawings) {
    // A set without balance or material keys is reported with default-constructed ones, so this
    // overload works for any set.
    return Report(Set, Drawings, Set.Balance.value_or(ribs::TBalanceKeys{}),
                  Set.Materials.value_or(ribs::TMaterialKeys{}));
}

TPlanRibs RibsForPlan(const ribs::TRibSet& Set, std::vector<std::string>& Notes) {
    TPlanRibs Out;
    // Notes of the first attempt are collected apart and handed on only once it succeeds.
    // Otherwise a failed drawing could leave its notes in front of those from the second MakeRibs
    // call.
    std::vector<std::string> Drawn;
    try {
        Out.Ribs = ribs::MakeRibs(Set, Drawn, ribs::TMake::Drawings);
        Notes.insert(Notes.end(), Drawn.begin(), Drawn.end());
        return Out;
    } catch (const EProfileError& Error) {
        // This text is also the flag: Report takes an empty DrawingError to mean that Ribs holds
        // full drawings. Only EProfileError leads to the fallback; other exceptions leave the
        // function.
        Out.DrawingError = Error.Message();
    }
    // An error of the sections themselves is the set's: it goes to the caller.
    Out.Ribs = ribs::MakeRibs(Set, Notes, ribs::TMake::Sections);
    return Out;
}

TWingReport Report(const ribs::TRibSet& Set, const TPlanRibs& Ribs) {
    if (Ribs.DrawingError.empty()) return Report(Set, Ribs.Ribs);
    // Planform and balance need only Set and its keys, so they are complete even with an empty
    // list of drawings. The sections in Ribs are not passed on, and MaterialsError marks the
    // materials as unknown.
    TWingReport R = Report(Set, std::vector<ribs::TRib>{});
    R.MaterialsError = Ribs.DrawingError;
    return R;
}

std::vector<std::string> ReportLines(const TWingReport& R) {
    const TPlanformNumbers& P = R.Planform;
    const TBalance& B = R.Balance;
    std::vector<std::string> Lines;
    Lines.push_back(Say("Fläche {} (Halbflügel {}), von oben gesehen", Area(R, P.Area), Area(R, P.HalfArea)));
    Lines.push_back(Say("Spannweite {}, Streckung {}, Zuspitzung {}", Length(R, P.Span),
                        Plain(P.AspectRatio, 2), Plain(P.Taper, 3)));
    Lines.push_back(Say("Mittlere aerodynamische Tiefe (MAC) {} bei {} von der Wurzel (auf dem Bauplan {}), "
                        "ihre Vorderkante {} hinter der Nase der Wurzelrippe",
                        Length(R, P.Mac), Length(R, P.MacStation), Length(R, P.MacPlanStation),
                        Length(R, P.MacLeadingEdge)));
    std::string Sweeps;
    // A single panel gives just its angle, such as 3,50°. With several, each is numbered from 1
    // and they are joined by semicolons.
    for (size_t I = 0; I < P.Panels.size(); ++I) {
        const std::string Angle = Plain(P.Panels[I].LeSweep, 2) + "°";
        Sweeps += (I > 0 ? "; " : "") + (P.Panels.size() > 1 ? Say("Abschnitt {} {}", I + 1, Angle) : Angle);
    }
    Lines.push_back(Say("Pfeilung der Vorderkante: {}", Sweeps));
    // The tail's figures are read only when WithTail is set; otherwise they are still zero or
    // meaningless for the text.
    if (B.WithTail)
        Lines.push_back(
            Say("Neutralpunkt {} hinter der Nase der Wurzelrippe: Flügel mit Höhenleitwerk nach der "
                "Lehrbuchformel (Auftriebsanstiege nach Helmbold aus den Streckungen {} und {}, "
                "Abwind dε/dα = 2 a/(π A) = {}, Wirkungsgrad des Leitwerks {}, Leitwerksvolumen {}; "
                "ohne Rumpf)",
                Length(R, B.NeutralPoint), Plain(P.AspectRatio, 2), Plain(B.TailAspectRatio, 2),
                Plain(B.Downwash, 3), Plain(B.TailEfficiency, 2), Plain(B.TailVolume, 3)));
    else
        Lines.push_back(
            Say("Neutralpunkt {} hinter der Nase der Wurzelrippe: ein Viertel der MAC, die übliche "
                "Regel für einen Flügel allein",
                Length(R, B.NeutralPoint)));
    Lines.push_back(
        Say("Schwerpunkt {} hinter der Nase der Wurzelrippe, {} % der MAC vor dem Neutralpunkt: eine "
            "Schätzung für den Erstflug",
            Length(R, B.BalancePoint), Plain(B.StaticMargin, 1)));
    // Returning here keeps amounts and weights that rest on no drawings out of the text. The
    // planform and balance lines above stay valid.
    if (!R.MaterialsError.empty()) {
        Lines.push_back(
            Say("Werkstoffe nicht berechnet, die Rippen ließen sich nicht zeichnen: {}", R.MaterialsError));
        return Lines;
    }
    for (const TMaterial& Item : R.Materials.Items) {
        const std::string Name(Tr(ItemName(Item.Key)));
        // Length takes precedence over area, and an item with neither gets an empty amount.
        const std::string Amount = Item.Length > 0 ? Length(R, Item.Length)
                                   : Item.Area > 0 ? Area(R, Item.Area)
                                                   : std::string();
        const std::string Weight = Grams(Item.Weight);
        // The core is given by volume, converted to dm³: 2500000 mm³ times 1e-6 is 2.5, and one
        // cubic inch is 0.016387064 dm³ (0.254 dm cubed). Ribs without a weight show their wood
        // area alone, so that no misleading 0 g appears.
        if (Item.Key == "core")
            Lines.push_back(Say("{}: {} dm³, {} (nicht in der Summe)", Name,
                                Plain(Item.Volume * (R.Unit == TUnit::Inch ? 0.016387064 : 1e-6), 2),
                                Weight));
        else if (Item.Key == "ribs" && !R.Materials.RibsWeighed)
            Lines.push_back(Say("{}: {} Holz, ungewogen (keine Rippendicke)", Name, Amount));
        else
            Lines.push_back(Say("{}: {}, {}", Name, Amount, Weight));
    }
    // Materials.Weight is for one half wing, so the whole wing is twice that: 210.5 g gives 421 g.
    // ReportJson doubles it the same way.
    Lines.push_back(Say("Gewicht {} je Halbflügel, {} der ganze Flügel", Grams(R.Materials.Weight),
                        Grams(2 * R.Materials.Weight)));
    return Lines;
}

std::string ReportJson(const TWingReport& R) {
    const TPlanformNumbers& P = R.Planform;
    const TBalance& B = R.Balance;
    std::string Panels;
    // The separator goes before every entry but the first, so an empty list stays a valid []. The
    // std::string is needed because two plain character pointers cannot be added.
    for (size_t I = 0; I < P.Panels.size(); ++I)
        Panels += (I > 0 ? ", " : "") + std::string("{\"span\": ") + Json(P.Panels[I].Span) +
                  ", \"area\": " + Json(P.Panels[I].Area) + ", \"le_sweep\": " + Json(P.Panels[I].LeSweep) +
                  "}";
    std::string Items;
    for (size_t I = 0; I < R.Materials.Items.size(); ++I) {
        const TMaterial& M = R.Materials.Items[I];
        // The key is written without JsonText, so it must not contain quotes, backslashes or
        // control characters.
        Items += (I > 0 ? ", " : "") + std::string("{\"item\": \"") + M.Key +
                 "\", \"length\": " + Json(M.Length) + ", \"area\": " + Json(M.Area) +
                 ", \"volume\": " + Json(M.Volume) + ", \"density\": " + Json(M.Density) +
                 ", \"weight\": " + Json(M.Weight) + "}";
    }
    std::string Spars;
    for (size_t I = 0; I < R.Materials.Spars.size(); ++I)
        Spars += (I > 0 ? ", " : "") + Json(R.Materials.Spars[I]);
    // Without a tail the key stays in the object with the value null, so a reader always finds
    // "tail".
    std::string Tail = "null";
    if (B.WithTail)
        Tail = "{\"aspect_ratio\": " + Json(B.TailAspectRatio) +
               ", \"lift_slope\": " + Json(B.TailLiftSlope) + ", \"volume\": " + Json(B.TailVolume) +
               ", \"efficiency\": " + Json(B.TailEfficiency) + "}";
    // These texts do not go through Say, so they read the same in every language.
    const std::string Assumptions =
        B.WithTail ? "[\"wing and tail by the textbook formula\", \"lift slopes by Helmbold's form from the "
                     "aspect ratios, no sweep\", \"downwash 2 a / (pi A), an elliptic lift distribution\", "
                     "\"tail efficiency as given\", \"no fuselage\"]"
                   : "[\"the wing alone: its neutral point at a quarter of the MAC\"]";
    // After a failed drawing "materials" starts with "error", yet the items and weights still
    // follow. A reader has to check for "error" before using them.
    return std::string("{\"unit\": \"") + (R.Unit == TUnit::Inch ? "in" : "mm") +
           "\", \"area\": " + Json(P.Area) + ", \"half_area\": " + Json(P.HalfArea) +
           ", \"span\": " + Json(P.Span) + ", \"half_span\": " + Json(P.HalfSpan) +
           ", \"aspect_ratio\": " + Json(P.AspectRatio) + ", \"taper\": " + Json(P.Taper) +
           ", \"root_chord\": " + Json(P.RootChord) + ", \"tip_chord\": " + Json(P.TipChord) +
           ", \"mac\": {\"length\": " + Json(P.Mac) + ", \"station\": " + Json(P.MacStation) +
           ", \"plan_station\": " + Json(P.MacPlanStation) + ", \"leading_edge\": " + Json(P.MacLeadingEdge) +
           "}, \"panels\": [" + Panels + "], \"quarter_mac\": " + Json(B.QuarterMac) +
           ", \"neutral_point\": " + Json(B.NeutralPoint) + ", \"balance_point\": " + Json(B.BalancePoint) +
           ", \"static_margin\": " + Json(B.StaticMargin) + ", \"tail\": " + Tail +
           ", \"assumptions\": " + Assumptions +
           ", \"estimate\": \"for the first flight\", \"materials\": {" +
           (R.MaterialsError.empty() ? std::string() : "\"error\": " + JsonText(R.MaterialsError) + ", ") +
           "\"items\": [" + Items + "], \"spars\": [" + Spars +
           "], \"ribs_weighed\": " + (R.Materials.RibsWeighed ? "true" : "false") +
           ", \"weight_half\": " + Json(R.Materials.Weight) +
           ", \"weight\": " + Json(2 * R.Materials.Weight) + "}}";
}

ribs::TPlanMarks PlanMarks(const TWingReport& R) {
    ribs::TPlanMarks M;
    // The plan shows the panels laid flat, so it takes MacPlanStation; MacStation, seen from
    // above, would put the mark in the wrong place on a wing with dihedral.
    M.Station = R.Planform.MacPlanStation;
    M.LeadingEdge = R.Planform.MacLeadingEdge;
    M.Length = R.Planform.Mac;
    // This is the wing's own quarter point, which differs from NeutralPoint once a tail is
    // counted.
    M.QuarterPoint = R.Balance.QuarterMac;
    M.BalancePoint = R.Balance.BalancePoint;
    M.Label = Say("MAC {} · Schwerpunkt {} hinter der Nase der Wurzelrippe", Length(R, R.Planform.Mac),
                  Length(R, R.Balance.BalancePoint));
    M.Table = ReportLines(R);
    return M;
}

} // namespace wing
