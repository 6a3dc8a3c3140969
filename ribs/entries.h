// A rib set as the "Rippensatz" dialogs of the window and the page hold it: every entry as typed (numbers
// with "." or "," as the decimal mark), read into a set and checked as its file would be, and a set shown
// as entries again. One rule for both dialogs, so that a value refused in one is refused in the other with
// the same words.
#pragma once

#include "ribset.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ribs {

struct TNotchEntries {
    std::string At, Width, Depth; // At: % of the chord, or the unit from the nose where FromNose
    bool FromNose = false;
    bool Top = true;
};

// The [hotwire] table as typed; Given false: the set has none.
struct THotwireEntries {
    bool Given = false;
    std::string TowerDistance = "1000", BlockLeft = "200", Kerf = "1", TipKerf, Feed = "300";
    std::string LeadIn; // empty: the default (10 mm, 0.4 in)
    std::string
        Travel; // two numbers, "1000 500" or "1000; 500"; empty: the default (1000 x 500 mm, 40 x 20 in)
    bool InverseTime = false, Xyza = false;
    std::string HeatOn = "M3", HeatOff = "M5", HeatDelay = "2";
};

// A panel of a wing as typed (a row of the dialogs' panel table). Ribs: a count, or the stations within the
// panel as a list ("0 50 120 250"); Tip and TipChord empty: as at the panel's inner end.
struct TPanelEntries {
    std::string Span = "300", Ribs = "5", Tip, TipChord;
    bool Elliptic = false;
    std::string Sweep = "0", SweepLine = "0", Dihedral = "0", Washout = "0"; // SweepLine: % of the chord
    bool Square = false; // the rib at the inner end square to the inner panel, not in the bisector plane
};

// Lightening holes and jig tabs as typed; Given false: the set has none. Holes' From and To, and the tabs'
// At (a list, "10 90"), in % of the chord.
struct THoleEntries {
    bool Given = false;
    std::string From = "12", To = "75", Web = "3", MinSize = "4";
    bool Fitted = false;
};
struct TTabEntries {
    bool Given = false;
    std::string At = "10 90", Width = "6", Clearance = "3";
};

struct TRibEntries {
    std::string Root, Tip; // Tip empty: as the root
    TUnit Unit = TUnit::Millimetre;
    std::string HalfSpan = "600";
    size_t Count = 9;
    std::string Stations; // empty: Count ribs equally spaced
    std::string RootChord = "200", TipChord = "120";
    std::string Chords;                                   // empty: from RootChord to TipChord
    std::string Washout = "0", Pivot = "25", Sweep = "0"; // Pivot: % of the chord
    size_t Points = 161;
    std::string SheetingTop = "0", SheetingBottom = "0";
    std::string SheetingTopTo = "100", SheetingBottomTo = "100"; // % of the chord
    std::string CapTop = "0", CapBottom = "0";
    std::string RibThickness = "0";
    std::string TeStock = "0";
    std::string LeStockWidth = "0", LeStockHeight = "0"; // both 0: no leading-edge stock
    bool LeDiamond = false;
    THoleEntries Holes;
    TTabEntries Tabs;
    std::vector<TNotchEntries> Notches;
    THotwireEntries Hotwire;
    // A planform of panels: then HalfSpan, Count, Stations, Tip, TipChord, Chords, Washout and Sweep are not
    // the set's.
    std::vector<TPanelEntries> Panels;
};

// The entries typed as text, by the keys of the set file: those of the set (a key of an inline table or a
// table prefixed with its name: "le_stock_width", "holes_web"), and those of its [hotwire] table.
inline constexpr std::array<const char*, 25> SetTextKeys = {"half_span",
                                                            "stations",
                                                            "root_chord",
                                                            "tip_chord",
                                                            "chords",
                                                            "washout",
                                                            "pivot",
                                                            "sweep",
                                                            "sheeting_top",
                                                            "sheeting_bottom",
                                                            "sheeting_top_to",
                                                            "cap_top",
                                                            "sheeting_bottom_to",
                                                            "cap_bottom",
                                                            "rib_thickness",
                                                            "te_stock",
                                                            "le_stock_width",
                                                            "le_stock_height",
                                                            "holes_from",
                                                            "holes_to",
                                                            "holes_web",
                                                            "holes_min_size",
                                                            "tabs_at",
                                                            "tabs_width",
                                                            "tabs_clearance"};
inline constexpr std::array<const char*, 10> HotwireTextKeys = {
    "tower_distance", "block_left", "kerf",     "tip_kerf",   "feed",
    "lead_in",        "heat_on",    "heat_off", "heat_delay", "travel"};
// The text entry of E by one of those keys.
std::string& EntryText(TRibEntries& E, std::string_view Key);

// The label an entry has in the dialogs, by the key the rib-set file gives its value ("half_span":
// "Halbspannweite"; "ribs", "points", "notch" and "panel" too); empty for an unknown key.
std::string EntryLabel(const std::string& Key);

// A message on a set the dialogs' entries made (its notes, and what went wrong in making its ribs) as the
// dialogs say it: an entry named by its label where the set file's key named it ("\"root_chord\"",
// "root: …", "tip (Abschnitt 2): …", "break_rib = \"square\"" as the dialogs' words). In set files the
// keys stay.
std::string InEntryWords(std::string_view Message);

// The set the entries describe, checked as a rib-set file in Folder is (relative sections taken from it).
// An error (EProfileError) begins with the label of the entry at fault: "Endtiefe: …".
TRibSet SetFromEntries(const TRibEntries& Entries, const std::string& Folder);

// The entries that show Set: numbers with up to six decimals, without trailing zeros, with Decimal as the
// mark; the sections' paths as the set has them.
TRibEntries EntriesFromSet(const TRibSet& Set, char Decimal);

} // namespace ribs
