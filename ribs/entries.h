// A rib set as the "Rippensatz" dialogs of the window and the page hold it: every entry as typed (numbers
// with "." or "," as the decimal mark), read into a set and checked as its file would be, and a set shown
// as entries again. One rule for both dialogs, so that a value refused in one is refused in the other with
// the same words.
#pragma once

#include "ribset.h"
#include "setkeys.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ribs {

struct TNotchEntries {
    std::string At, Width, Depth; // At: % of the chord, or the unit from the nose where FromNose
    bool FromNose = false;
    bool Top = true;
};

// A panel of a wing as typed (a row of the dialogs' panel table). Ribs: a count, or the stations within the
// panel as a list ("0 50 120 250"); Tip and TipChord empty: as at the panel's inner end. A new row's texts
// are its keys' starts (setkeys.h).
struct TPanelEntries {
    std::string Span = StartText(settables::Panel, "span"), Ribs = StartText(settables::Panel, "ribs"), Tip,
                TipChord;
    bool Elliptic = false;
    std::string Sweep = StartText(settables::Panel, "sweep"),
                SweepLine = StartText(settables::Panel, "sweep_line"),
                Dihedral = StartText(settables::Panel, "dihedral"),
                Washout = StartText(settables::Panel, "washout"); // SweepLine: % of the chord
    bool Square = false; // the rib at the inner end square to the inner panel, not in the bisector plane
};

// Whether the set has lightening holes, jig tabs, a [hotwire] table, and their choices.
struct THoleEntries {
    bool Given = false;
    bool Fitted = false;
};
struct TTabEntries {
    bool Given = false;
};
struct THotwireEntries {
    bool Given = false;
    bool InverseTime = false, Xyza = false;
};
// The [sheet] table: the grain by its choice's index (0 "length", 1 "width", 2 "none"), the copies a rib.
struct TSheetEntries {
    bool Given = false;
    int Grain = 0;
    size_t Copies = 1;
};

// The [balance] table: whether the set has it (its keys are text entries). The [materials] table: whether
// the set has it, what the ribs and the spars are made of by their choices' indices (0 "balsa", 1
// "plywood"; 0 "spruce", 1 "carbon").
struct TBalanceEntries {
    bool Given = false;
};
struct TMaterialEntries {
    bool Given = false;
    int Ribs = 0, Spars = 0;
};

// The names of the entries typed as text: the keys of the set file's rows that are typed (numbers, lists,
// G-code lines), each by its EntryName ("half_span", "holes_web", "kerf"), of the set and its tables but
// [hotwire] ([sheet]'s too: "sheet_size", "sheet_gap", "sheet_kerf"), and of [hotwire].
std::vector<std::string> SetTextKeys();
std::vector<std::string> HotwireTextKeys();

struct TRibEntries {
    std::string Root, Tip; // Tip empty: as the root
    TUnit Unit = TUnit::Millimetre;
    size_t Count = static_cast<size_t>(std::stoul(StartText(settables::Top, "ribs")));
    size_t Points = setdefaults::Points;
    bool LeDiamond = false;
    THoleEntries Holes;
    TTabEntries Tabs;
    std::vector<TNotchEntries> Notches;
    THotwireEntries Hotwire;
    TSheetEntries Sheet;
    // A planform of panels: then the keys that [[panel]] excludes are not the set's.
    std::vector<TPanelEntries> Panels;
    // Every text entry by its name (SetTextKeys, HotwireTextKeys), a new set's as its key's row starts it:
    // empty where the set takes its default or another key ("stations" empty: Count ribs equally spaced;
    // "chords" empty: from root_chord to tip_chord; "tip_kerf", "lead_in", "travel" empty: their defaults);
    // "le_stock_width" and "le_stock_height" both 0: no leading-edge stock.
    std::map<std::string, std::string, std::less<>> Texts = StartTexts();
    // The set's [balance] and [materials] as typed: a table not given is the one below, if any.
    TBalanceEntries BalanceTable;
    TMaterialEntries MaterialsTable;
    // The set's [balance] and [materials] as its file has them, carried along unchanged by a dialog that has
    // no fields for them (taken where the entries do not give the table).
    std::optional<TBalanceKeys> Balance;
    std::optional<TMaterialKeys> Materials;
};

// The text entry of E by its name.
std::string& EntryText(TRibEntries& E, std::string_view Key);

// The label an entry has in the dialogs, by the key the rib-set file gives its value ("half_span":
// "Halbspannweite"; "ribs", "points", "notch" and "panel" too); empty for an unknown key.
std::string EntryLabel(const std::string& Key);

// A message on a set the dialogs' entries made (its notes, and what went wrong in making its ribs) as the
// dialogs say it: an entry named by its label where the set file's key named it ("\"root_chord\"",
// "root: …", "tip (Abschnitt 2): …", "break_rib = \"square\"" as the dialogs' words). In set files the
// keys stay.
std::string InEntryWords(std::string_view Message);

// The set the entries describe, each read by its key's kind and checked as a rib-set file in Folder is
// (relative sections taken from it), by CheckRibSet. An error (EProfileError) begins with the label of the
// entry at fault in the language of the texts: "Endtiefe: …", "Abschnitte: Zeile 2: …".
TRibSet SetFromEntries(const TRibEntries& Entries, const std::string& Folder);

// The entries that show Set: numbers with up to six decimals, without trailing zeros, with Decimal as the
// mark; the sections' paths as the set has them.
TRibEntries EntriesFromSet(const TRibSet& Set, char Decimal);

} // namespace ribs
