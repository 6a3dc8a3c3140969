/*
 * Keeps one table row for each key of the rib-set file, with its kind, range, texts and default,
 * and the pair of functions that read and set its member in a TRibSet. Code that works on keys can
 * thus walk the rows instead of naming members. A value travels as a TKeyValue: RecordOf finds the
 * record, ValueOf and Fill convert between member and value. Nothing here checks a range, so a
 * value must be checked before it is put. A table or row must exist in the set before its keys are
 * read or put. The functions at the end search the rows and derive entry names and start texts.
 */
#include "setkeys.h"

#include "edits.h"
#include "language.h"

#include <algorithm>
#include <type_traits>

using i18n::N_;

namespace ribs {

namespace {

// The record a key of a table fills: the set itself, one of its tables, a panel or a notch of its rows.
template <typename TRecord> TRecord& RecordOf(TRibSet& Set, size_t Row) {
    // The record's type alone picks the branch, at compile time: with a plain if, each return
    // would have to convert to TRecord& and nothing would compile. Row counts only for panels and
    // notches and is not checked against their size. The optional tables are dereferenced as they
    // are, so the key that creates the table has to be put before the keys inside it. A new record
    // type needs its own branch, as a type not named here ends at the notches and fails to compile
    // there.
    if constexpr (std::is_same_v<TRecord, TRibSet>)
        return Set;
    else if constexpr (std::is_same_v<TRecord, THotwire>)
        return *Set.Hotwire;
    else if constexpr (std::is_same_v<TRecord, THoles>)
        return *Set.Holes;
    else if constexpr (std::is_same_v<TRecord, TTabs>)
        return *Set.Tabs;
    else if constexpr (std::is_same_v<TRecord, TLeStock>)
        return *Set.LeStock;
    else if constexpr (std::is_same_v<TRecord, TSheetStock>)
        return *Set.Sheet;
    else if constexpr (std::is_same_v<TRecord, TBalanceKeys>)
        return *Set.Balance;
    else if constexpr (std::is_same_v<TRecord, TMaterialKeys>)
        return *Set.Materials;
    else if constexpr (std::is_same_v<TRecord, TPanel>)
        return Set.Panels[Row];
    else
        return Set.Notches[Row];
}
// The overload the reading half of a member gets, since its set is const. It leaves the choice of
// the record to the overload above, so that the list of types stands in one place.
template <typename TRecord> const TRecord& RecordOf(const TRibSet& Set, size_t Row) {
    // The cast is what selects the other overload; without it this function would call itself
    // without end. The function called only picks a reference and writes nothing, and the return
    // type makes the record const again before a reader sees it.
    return RecordOf<TRecord>(const_cast<TRibSet&>(Set), Row);
}

// A member's value as a row holds it: a choice (an enum, a flag) by its word's index.
template <typename T> TKeyValue ValueOf(const T& Member) {
    // Numbers, texts and lists go into the value as they are; what is left (enums, flags, whole
    // numbers) becomes an int64_t. For a choice this number is the index into the row's Choices,
    // so the words must stand in the order of the enum's values, or false before true:
    // THoles::Fitted set gives 1, which is "fitted". A share of the chord comes out as the member
    // holds it, not multiplied by the row's Per.
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, std::vector<double>>)
        return Member;
    else
        return static_cast<int64_t>(Member);
}
// The reverse of ValueOf: both must sort the types the same way, or a value read from one set
// could not be put into another.
template <typename T> void Fill(T& Member, const TKeyValue& Value) {
    // std::get wants exactly the type ValueOf would give and throws std::bad_variant_access for
    // another. A length written as 200 in the file must therefore arrive as the double 200.0, and
    // a count as an int64_t. The cast in the last branch takes the index as it comes: a number
    // beyond the row's Choices is not noticed here, and for a flag each number but 0 means true.
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, std::vector<double>>)
        Member = std::get<T>(Value);
    else
        Member = static_cast<T>(std::get<int64_t>(Value));
}

// The member F of a table's record.
template <typename TRecord, auto F>
constexpr TKeyMember Of = {
    [](const TRibSet& Set, size_t Row) { return ValueOf(RecordOf<TRecord>(Set, Row).*F); },
    [](TRibSet& Set, size_t Row, const TKeyValue& Value) { Fill(RecordOf<TRecord>(Set, Row).*F, Value); }};
// A flag whose word comes first where it is set: a notch's side, "top" (Top) or "bottom".
template <typename TRecord, auto F>
constexpr TKeyMember Unless = {
    [](const TRibSet& Set, size_t Row) -> TKeyValue { return int64_t{!(RecordOf<TRecord>(Set, Row).*F)}; },
    [](TRibSet& Set, size_t Row, const TKeyValue& Value) {
        // Index 0 is the first word and means the flag is set, the opposite of what Fill would do
        // with a flag. For a notch's side, "top" is 0 and gives Top = true, "bottom" is 1 and
        // gives false. The reading half negates in the same way, so the two halves have to be
        // changed together.
        RecordOf<TRecord>(Set, Row).*F = std::get<int64_t>(Value) == 0;
    }};
// A member the file gives or leaves out, its flag G set where it gives it.
template <typename TRecord, auto F, auto G>
constexpr TKeyMember Flagged = {
    [](const TRibSet& Set, size_t Row) { return ValueOf(RecordOf<TRecord>(Set, Row).*F); },
    [](TRibSet& Set, size_t Row, const TKeyValue& Value) {
        // The member F may be shared with another key. A notch's "at" and "from_nose" both fill
        // At, and only the flag FromNose tells whether it holds a share of the chord or a length.
        Fill(RecordOf<TRecord>(Set, Row).*F, Value);
        // The flag, not the value, records that the key was given, so a tip kerf of 0 that was
        // written down differs from one left out. The rows' Given functions ask this flag. Putting
        // a value only ever sets it; whoever wants the key left out again has to clear the flag in
        // the record.
        RecordOf<TRecord>(Set, Row).*G = true;
    }};
// An optional table of the set: 1 where it has it; put, it has it.
template <auto F>
constexpr TKeyMember Optional = {
    [](const TRibSet& Set, size_t) -> TKeyValue { return int64_t{(Set.*F).has_value()}; },
    [](TRibSet& Set, size_t, const TKeyValue&) {
        // Only a missing table is made, with its members at their initial values. One that is
        // already there keeps what was put into it, so putting the key twice loses nothing. The
        // value itself is ignored: a 0 does not remove the table.
        if (!(Set.*F)) (Set.*F).emplace();
    }};
// An array of tables: how many rows; put, that many.
template <auto F>
constexpr TKeyMember Rows = {
    [](const TRibSet& Set, size_t) -> TKeyValue { return static_cast<int64_t>((Set.*F).size()); },
    [](TRibSet& Set, size_t, const TKeyValue& Value) {
        (Set.*F).resize(static_cast<size_t>(std::get<int64_t>(Value)));
    }};

// The machine's travel as one key: [x, y].
constexpr TKeyMember Travel = {[](const TRibSet& Set, size_t) -> TKeyValue {
                                   // The order is that of the file's list, the first axis and then
                                   // the second, and the writing half relies on the same order.
                                   // The set must have its hotwire table here, as for each key of
                                   // that table.
                                   return std::vector<double>{Set.Hotwire->TravelX, Set.Hotwire->TravelY};
                               },
                               [](TRibSet& Set, size_t, const TKeyValue& Value) {
                                   // The value must hold a list; a single number makes std::get
                                   // throw.
                                   const auto& XY = std::get<std::vector<double>>(Value);
                                   // at() checks the length, so a list too short ends in
                                   // std::out_of_range instead of a read past its end. With one
                                   // number only, TravelX is already changed when the next line
                                   // throws, so the length is best checked before the value is
                                   // put. Numbers after the second are ignored.
                                   Set.Hotwire->TravelX = XY.at(0);
                                   Set.Hotwire->TravelY = XY.at(1);
                                   // Set last, after both numbers are in, so a list that is too
                                   // short does not count as given. The row's Given function reads
                                   // this flag to tell a travel from the file from the one the
                                   // record starts with.
                                   Set.Hotwire->TravelGiven = true;
                               }};

// The sheet's size as one key: [width, length].
constexpr TKeyMember SheetSize = {[](const TRibSet& Set, size_t) -> TKeyValue {
                                      // Width comes first, across the grain, then length along it,
                                      // as the refusal text of "size" describes the list. Swapping
                                      // them here alone would turn the sheet by a quarter when a
                                      // set is written and read again.
                                      return std::vector<double>{Set.Sheet->Width, Set.Sheet->Length};
                                  },
                                  [](TRibSet& Set, size_t, const TKeyValue& Value) {
                                      // Works as the machine's travel does, but sets no flag:
                                      // "size" is a required key, so a set with a sheet table has
                                      // a size and there is no left-out state to remember.
                                      const auto& Size = std::get<std::vector<double>>(Value);
                                      // A list shorter than two numbers throws std::out_of_range
                                      // here or on the next line, in the second case with the
                                      // width already replaced.
                                      Set.Sheet->Width = Size.at(0);
                                      Set.Sheet->Length = Size.at(1);
                                  }};

// The cap strips' width: 0 in the record stands for the default of the set's unit.
constexpr TKeyMember CapWidthMember = {
    [](const TRibSet& Set, size_t) -> TKeyValue {
        // What comes out is the width in force, not the 0 in the record. It therefore equals what
        // DefaultIn gives for the "cap_width" row in the same unit, which is how a width left out
        // can be told as the default.
        const double Width = Set.Materials->CapWidth;
        // The unit is looked up on each read, so a set switched from millimetres to inches gets
        // the inch default as long as the record holds 0. A width put as a number stays that
        // number, whatever the unit. The two defaults must be the same constants as in the key's
        // row.
        return Width > 0 ? Width
                         : (Set.Unit == TUnit::Inch ? wingdefaults::InchCapWidth : wingdefaults::CapWidth);
    },
    [](TRibSet& Set, size_t, const TKeyValue& Value) { Set.Materials->CapWidth = std::get<double>(Value); }};

// The sections' paths: a tip, a panel's tip, where it is not the section inside it.
bool TipGiven(const TRibSet& Set, size_t) {
    // The record must hold the root's path when no tip was given: an empty Tip next to a root that
    // is not empty would count as given. The two are compared as text, so two spellings of one
    // file's path count as two sections.
    return Set.Tip != Set.Root;
}
// A panel's tip is told by comparison too, as the record has a flag for the panel's tip chord but
// none that this test reads for its section.
bool PanelTipGiven(const TRibSet& Set, size_t Row) {
    // The section inside panel 0 is the root's, that of any later panel the tip of the panel
    // before it. With the root A and the panel tips A, B, B, only the second panel gives a tip: A
    // equals the root, B differs from A, and the last B equals the B before it. Changing one
    // panel's tip can so change the answer for the next panel as well. Row must be a valid index
    // into the panels.
    return Set.Panels[Row].Tip != (Row == 0 ? Set.Root : Set.Panels[Row - 1].Tip);
}

using K = TKeyKind;
using W = TWriteBack;
namespace T = settables;

// These texts are shared by several rows. N_ only marks a text for translation, as is usual with
// gettext, and the constants are fixed at compile time, so the German text is what the rows hold.
// The translation is looked up when a text is shown, as ShownLabel does for labels.
constexpr const char* BalanceGroup = N_("Schwerpunkt und Leitwerk");
// Serves as the group of the rows in the materials table and of the key that creates it.
constexpr const char* MaterialsGroup = N_("Werkstoffe");
// States in words the limits that DensityRow sets as numbers; the two have to change together, or
// the message would name a range that is not the one in the row.
constexpr const char* Density = N_("eine Zahl über 0 bis 25000 (kg/m³)");
// The cap strips' rows stand in this group too, next to the sheeting they go with.
constexpr const char* Sheeting = N_("Beplankung");
// Joins the trailing-edge stock, a plain key of the set, with the leading-edge stock, a table with
// keys of its own.
constexpr const char* Stock = N_("Nasen-/Endleiste");
// A group's text, not the table's name: the rows say .Group = Holes for this one and .Table =
// T::Holes for the name by which KeysOf and FindSetKey match. The same holds for Tabs.
constexpr const char* Holes = N_("Erleichterungslöcher");
constexpr const char* Tabs = N_("Helling");
// The group of the hotwire table's keys, whose constant is named for the core that is cut and not
// for the table.
constexpr const char* Core = N_("Schaumkern (Heißdraht)");
constexpr const char* Sheets = N_("Platten");
// Stands for the set's own unit. A row cannot name millimetres or inches itself, because the unit
// is a key of the same set and may be either.
constexpr const char* InUnit = N_("Einheit");
// The rows with this unit also set Per to 100, the factor between the percentage in the file and
// the share in the record: a pivot of 25 in the file is 0.25 in the set. A new row of this kind
// needs both.
constexpr const char* OfChord = N_("% der Tiefe");
constexpr const char* Degrees = N_("Grad");
// Goes with Min = 0 and MinOpen = true in the rows that use it, so 0 itself is refused.
constexpr const char* Above0 = N_("eine Zahl über 0");
// Goes with Min = 0 without MinOpen: 0 is allowed, as for a thickness or a kerf that is not there.
// Choosing this text or the one above has to follow the row's MinOpen.
constexpr const char* From0 = N_("eine Zahl ab 0");
// Used by the set's own "ribs" and by a panel's, which have the same limits of 2 and 10000. The
// numbers stand in the text itself, so a row with other limits needs a text of its own.
constexpr const char* Ribs = N_("\"ribs\" muss eine ganze Zahl von 2 bis 10000 sein");

// A density of [materials] in kg/m³, written where it is not its default.
template <auto F> constexpr TSetKey DensityRow(std::string_view Key, const char* Label, double Default) {
    // The member is a template argument because Of needs it at compile time; the key, label and
    // default can be plain parameters. The label arrives already marked with N_ by the caller.
    // Default and InchDefault are the same number, since a density is in kg/m³ whether the set is
    // in millimetres or inches. MinOpen refuses a density of 0, while 25000 itself is still
    // allowed.
    return {.Table = T::Materials,
            .Key = Key,
            .Label = Label,
            .Kind = K::Number,
            .Unit = "kg/m³",
            .Group = MaterialsGroup,
            .Min = 0,
            .Max = 25000,
            .MinOpen = true,
            .Range = Density,
            .Default = Default,
            .InchDefault = Default,
            .Write = W::WhenNotDefault,
            .Member = Of<TMaterialKeys, F>};
}

// A row a key, as the file has them.
// clang-format off
const TSetKey Keys[] = {
    // The set's own keys; the tables follow in the file.
    {.Table = T::Top, .Key = "root", .Label = N_("Wurzelprofil"), .Kind = K::Path, .Required = true,
     .Member = Of<TRibSet, &TRibSet::Root>},
    {.Table = T::Top, .Key = "tip", .Label = N_("Endprofil"), .Kind = K::Path, .Hint = N_("wie die Wurzel"),
     .Write = W::WhenGiven, .Member = Of<TRibSet, &TRibSet::Tip>, .Given = TipGiven},
    {.Table = T::Top, .Key = "unit", .Label = N_("Einheit"), .Kind = K::Choice,
     .Refusal = N_("\"unit\" muss \"mm\" oder \"in\" sein"), .Choices = {"mm", "in"},
     .ChoiceLabels = {"mm", "in"},
     .Member = Of<TRibSet, &TRibSet::Unit>},
    {.Table = T::Top, .Key = "half_span", .Label = N_("Halbspannweite"), .Kind = K::Length, .Unit = InUnit,
     .Min = 0, .MinOpen = true, .Range = Above0, .Start = "600", .Required = true,
     .Member = Of<TRibSet, &TRibSet::HalfSpan>},
    {.Table = T::Top, .Key = "ribs", .Label = N_("Rippen"), .Kind = K::Count, .Min = 2, .Max = 10000,
     .Refusal = Ribs, .Start = "9", .Write = W::WhenGiven, .Member = Of<TRibSet, &TRibSet::Count>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Count > 0; }},
    {.Table = T::Top, .Key = "stations", .Label = N_("Stationen"), .Kind = K::List,
     .Hint = N_("gleichmäßig verteilt"), .Write = W::WhenGiven, .Member = Of<TRibSet, &TRibSet::Stations>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Count == 0; }},
    {.Table = T::Top, .Key = "root_chord", .Label = N_("Wurzeltiefe"), .Kind = K::Chord, .Unit = InUnit,
     .Min = 0, .MinOpen = true, .Range = Above0, .Start = "200", .Write = W::WhenGiven,
     .Member = Of<TRibSet, &TRibSet::RootChord>,
     .Given = [](const TRibSet& Set, size_t) { return Set.RootChord > 0 || !Set.Panels.empty(); }},
    {.Table = T::Top, .Key = "tip_chord", .Label = N_("Endtiefe"), .Kind = K::Chord, .Unit = InUnit, .Min = 0,
     .MinOpen = true, .Range = Above0, .Start = "120", .Write = W::WhenGiven,
     .Member = Of<TRibSet, &TRibSet::TipChord>,
     .Given = [](const TRibSet& Set, size_t) { return Set.RootChord > 0; }},
    {.Table = T::Top, .Key = "chords", .Label = N_("Tiefen"), .Kind = K::List,
     .Hint = N_("linear von der Wurzel zum Ende"), .Write = W::WhenGiven,
     .Member = Of<TRibSet, &TRibSet::Chords>,
     .Given = [](const TRibSet& Set, size_t) { return Set.RootChord == 0; }},
    {.Table = T::Top, .Key = "washout", .Label = N_("Schränkung"), .Kind = K::Angle, .Unit = Degrees,
     .Min = -45, .Max = 45, .Range = N_("ein Winkel von -45 bis 45 Grad"), .Start = "0",
     .Member = Of<TRibSet, &TRibSet::Washout>},
    {.Table = T::Top, .Key = "pivot", .Label = N_("Drehachse"), .Kind = K::Percent, .Unit = OfChord, .Min = 0,
     .Max = 100, .Range = N_("eine Zahl von 0 bis 100 (% der Tiefe)"), .Default = setdefaults::Pivot,
     .InchDefault = setdefaults::Pivot, .Start = "25", .Per = 100, .Member = Of<TRibSet, &TRibSet::Pivot>},
    {.Table = T::Top, .Key = "sweep", .Label = N_("Pfeilung"), .Kind = K::Offset, .Unit = InUnit,
     .Start = "0", .Member = Of<TRibSet, &TRibSet::Sweep>},
    {.Table = T::Top, .Key = "points", .Label = N_("Punkte je Rippe"), .Kind = K::Count,
     .Min = static_cast<double>(shape::MinRepanel), .Max = 100000,
     .Refusal = N_("\"points\" muss eine ganze Zahl von {} bis 100000 sein"),
     .Default = static_cast<double>(setdefaults::Points),
     .InchDefault = static_cast<double>(setdefaults::Points), .Member = Of<TRibSet, &TRibSet::Points>},
    {.Table = T::Top, .Key = "sheeting_top", .Label = N_("Beplankung oben"), .Kind = K::Sheeting,
     .Unit = InUnit, .Group = Sheeting, .Start = "0", .Member = Of<TRibSet, &TRibSet::SheetingTop>},
    {.Table = T::Top, .Key = "sheeting_bottom", .Label = N_("Beplankung unten"), .Kind = K::Sheeting,
     .Unit = InUnit, .Group = Sheeting, .Start = "0", .Member = Of<TRibSet, &TRibSet::SheetingBottom>},
    {.Table = T::Top, .Key = "sheeting_top_to", .Label = N_("Beplankung oben bis"), .Kind = K::Percent,
     .Unit = OfChord, .Group = Sheeting, .Min = 0, .Max = 100, .MinOpen = true,
     .Range = N_("über 0 und höchstens 100 (% der Tiefe)"), .Default = 100, .InchDefault = 100,
     .Start = "100", .Per = 100, .Write = W::WhenNotDefault, .Member = Of<TRibSet, &TRibSet::SheetingTopTo>},
    {.Table = T::Top, .Key = "cap_top", .Label = N_("Aufleimer oben"), .Kind = K::Sheeting, .Unit = InUnit,
     .Group = Sheeting, .Start = "0", .Write = W::WhenNotDefault, .Member = Of<TRibSet, &TRibSet::CapTop>},
    {.Table = T::Top, .Key = "sheeting_bottom_to", .Label = N_("Beplankung unten bis"), .Kind = K::Percent,
     .Unit = OfChord, .Group = Sheeting, .Min = 0, .Max = 100, .MinOpen = true,
     .Range = N_("über 0 und höchstens 100 (% der Tiefe)"), .Default = 100, .InchDefault = 100,
     .Start = "100", .Per = 100, .Write = W::WhenNotDefault,
     .Member = Of<TRibSet, &TRibSet::SheetingBottomTo>},
    {.Table = T::Top, .Key = "cap_bottom", .Label = N_("Aufleimer unten"), .Kind = K::Sheeting,
     .Unit = InUnit, .Group = Sheeting, .Start = "0", .Write = W::WhenNotDefault,
     .Member = Of<TRibSet, &TRibSet::CapBottom>},
    {.Table = T::Top, .Key = "rib_thickness", .Label = N_("Rippendicke"), .Kind = K::LengthFrom0,
     .Unit = InUnit, .Min = 0, .Range = From0, .Start = "0", .Write = W::WhenNotDefault,
     .Member = Of<TRibSet, &TRibSet::RibThickness>},
    {.Table = T::Top, .Key = "te_stock", .Label = N_("Endleiste"), .Kind = K::LengthFrom0, .Unit = InUnit,
     .Group = Stock, .Min = 0, .Range = From0, .Start = "0", .Write = W::WhenNotDefault,
     .Member = Of<TRibSet, &TRibSet::TeStock>},
    {.Table = T::Top, .Key = "le_stock", .Label = N_("Nasenleiste"), .Kind = K::Table, .Group = Stock,
     .Inline = true, .Write = W::WhenGiven, .Member = Optional<&TRibSet::LeStock>,
     .Given = [](const TRibSet& Set, size_t) { return Set.LeStock.has_value(); }},
    {.Table = T::Top, .Key = "panel", .Label = N_("Abschnitte"), .Kind = K::Tables, .Min = 1,
     .Refusal = N_("\"panel\" muss als [[panel]] stehen"), .Write = W::WhenGiven,
     .Member = Rows<&TRibSet::Panels>,
     .Given = [](const TRibSet& Set, size_t) { return !Set.Panels.empty(); }},
    {.Table = T::Top, .Key = "notch", .Label = N_("Ausschnitte"), .Kind = K::Tables,
     .Refusal = N_("\"notch\" muss als [[notch]] stehen"), .Write = W::WhenGiven,
     .Member = Rows<&TRibSet::Notches>,
     .Given = [](const TRibSet& Set, size_t) { return !Set.Notches.empty(); }},
    {.Table = T::Top, .Key = "holes", .Label = N_("Erleichterungslöcher"), .Kind = K::Table, .Group = Holes,
     .Write = W::WhenGiven, .Member = Optional<&TRibSet::Holes>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Holes.has_value(); }},
    {.Table = T::Top, .Key = "tabs", .Label = N_("Helling"), .Kind = K::Table, .Group = Tabs,
     .Write = W::WhenGiven, .Member = Optional<&TRibSet::Tabs>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Tabs.has_value(); }},
    {.Table = T::Top, .Key = "hotwire", .Label = N_("Schaumkern (Heißdraht)"), .Kind = K::Table,
     .Group = Core, .Write = W::WhenGiven, .Member = Optional<&TRibSet::Hotwire>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Hotwire.has_value(); }},
    {.Table = T::Top, .Key = "sheet", .Label = N_("Platten"), .Kind = K::Table, .Group = Sheets,
     .Write = W::WhenGiven, .Member = Optional<&TRibSet::Sheet>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Sheet.has_value(); }},
    {.Table = T::Top, .Key = "balance", .Label = N_("Schwerpunkt und Leitwerk"), .Kind = K::Table,
     .Group = BalanceGroup, .Write = W::WhenGiven, .Member = Optional<&TRibSet::Balance>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Balance.has_value(); }},
    {.Table = T::Top, .Key = "materials", .Label = N_("Werkstoffe"), .Kind = K::Table, .Group = MaterialsGroup,
     .Write = W::WhenGiven, .Member = Optional<&TRibSet::Materials>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Materials.has_value(); }},

    // le_stock = { width = …, height = …, shape = … }: the leading-edge stock.
    {.Table = T::LeStock, .Key = "width", .Label = N_("Nasenleiste Breite"), .Kind = K::Length,
     .Unit = InUnit, .Group = Stock, .Min = 0, .MinOpen = true, .Range = Above0, .Start = "0",
     .Required = true, .Member = Of<TLeStock, &TLeStock::Width>},
    {.Table = T::LeStock, .Key = "height", .Label = N_("Nasenleiste Höhe"), .Kind = K::Length, .Unit = InUnit,
     .Group = Stock, .Min = 0, .MinOpen = true, .Range = Above0, .Start = "0", .Required = true,
     .Member = Of<TLeStock, &TLeStock::Height>},
    {.Table = T::LeStock, .Key = "shape", .Label = N_("Nasenleiste Form"), .Kind = K::Choice, .Group = Stock,
     .Refusal = N_("\"shape\" muss \"square\" oder \"diamond\" sein"), .Choices = {"square", "diamond"},
     .ChoiceLabels = {N_("quadratisch"), N_("Raute (Diagonale auf der Profilsehne)")},
     .Member = Of<TLeStock, &TLeStock::Diamond>},

    // [[panel]]: a panel of the planform, from the root outwards.
    {.Table = T::Panel, .Key = "span", .Label = N_("Länge"), .Kind = K::Length, .Unit = InUnit, .Min = 0,
     .MinOpen = true, .Range = Above0, .Start = "300", .Required = true, .Member = Of<TPanel, &TPanel::Span>},
    {.Table = T::Panel, .Key = "ribs", .Label = N_("Rippen"), .Kind = K::Count, .Min = 2, .Max = 10000,
     .Refusal = Ribs, .Start = "5", .Write = W::WhenGiven, .Member = Of<TPanel, &TPanel::Count>,
     .Given = [](const TRibSet& Set, size_t Row) { return Set.Panels[Row].Count > 0; }},
    {.Table = T::Panel, .Key = "stations", .Label = N_("Rippen"), .Kind = K::List, .Write = W::WhenGiven,
     .Member = Of<TPanel, &TPanel::Stations>,
     .Given = [](const TRibSet& Set, size_t Row) { return Set.Panels[Row].Count == 0; }},
    {.Table = T::Panel, .Key = "tip", .Label = N_("Endprofil"), .Kind = K::Path, .Write = W::WhenGiven,
     .Member = Of<TPanel, &TPanel::Tip>, .Given = PanelTipGiven},
    {.Table = T::Panel, .Key = "tip_chord", .Label = N_("Endtiefe"), .Kind = K::Chord, .Unit = InUnit,
     .Min = 0, .MinOpen = true, .Range = Above0, .Write = W::WhenGiven,
     .Member = Flagged<TPanel, &TPanel::TipChord, &TPanel::TipChordGiven>,
     .Given = [](const TRibSet& Set, size_t Row) { return Set.Panels[Row].TipChordGiven; }},
    {.Table = T::Panel, .Key = "chord_law", .Label = N_("Tiefe"), .Kind = K::Choice,
     .Refusal = N_("\"chord_law\" muss \"linear\" oder \"elliptic\" sein"), .Choices = {"linear", "elliptic"},
     .ChoiceLabels = {N_("linear"), N_("elliptisch")},
     .Write = W::WhenNotDefault,
     .Member = Of<TPanel, &TPanel::ChordLaw>},
    {.Table = T::Panel, .Key = "sweep", .Label = N_("Pfeilung"), .Kind = K::Offset, .Unit = InUnit,
     .Start = "0", .Member = Of<TPanel, &TPanel::Sweep>},
    {.Table = T::Panel, .Key = "sweep_line", .Label = N_("Pfeillinie"), .Kind = K::Percent, .Unit = OfChord,
     .Min = 0, .Max = 100, .Range = N_("eine Zahl von 0 bis 100 (% der Tiefe)"), .Start = "0", .Per = 100,
     .Member = Of<TPanel, &TPanel::SweepLine>},
    {.Table = T::Panel, .Key = "dihedral", .Label = N_("V-Form"), .Kind = K::Angle, .Unit = Degrees,
     .Min = -90, .Max = 90, .Range = N_("ein Winkel von -90 bis 90 Grad"), .Start = "0",
     .Member = Of<TPanel, &TPanel::Dihedral>},
    {.Table = T::Panel, .Key = "washout", .Label = N_("Schränkung"), .Kind = K::Angle, .Unit = Degrees,
     .Min = -45, .Max = 45, .Range = N_("ein Winkel von -45 bis 45 Grad"), .Start = "0",
     .Member = Of<TPanel, &TPanel::Washout>},
    {.Table = T::Panel, .Key = "break_rib", .Label = N_("Knickrippe"), .Kind = K::Choice,
     .Refusal = N_("\"break_rib\" muss \"bisector\" oder \"square\" sein"), .Choices = {"bisector", "square"},
     .ChoiceLabels = {N_("in der Winkelhalbierenden"), N_("rechtwinklig")},
     .Write = W::WhenGiven,
     .Member = Flagged<TPanel, &TPanel::BreakRib, &TPanel::BreakRibGiven>,
     .Given = [](const TRibSet& Set, size_t Row) { return Set.Panels[Row].BreakRibGiven; }},

    // [[notch]]: a notch for a spar, at a share of the chord or from the nose.
    {.Table = T::Notch, .Key = "at", .Label = N_("Lage"), .Kind = K::Percent, .Unit = OfChord, .Min = 0,
     .Max = 100, .MinOpen = true, .MaxOpen = true, .Range = N_("über 0 und unter 100 (% der Tiefe)"),
     .Start = "25", .Per = 100, .Write = W::WhenGiven, .Member = Of<TNotch, &TNotch::At>,
     .Given = [](const TRibSet& Set, size_t Row) { return !Set.Notches[Row].FromNose; }},
    {.Table = T::Notch, .Key = "from_nose", .Label = N_("Lage"), .Kind = K::Length, .Unit = InUnit, .Min = 0,
     .MinOpen = true, .Range = Above0, .Write = W::WhenGiven,
     .Member = Flagged<TNotch, &TNotch::At, &TNotch::FromNose>,
     .Given = [](const TRibSet& Set, size_t Row) { return Set.Notches[Row].FromNose; }},
    {.Table = T::Notch, .Key = "width", .Label = N_("Breite"), .Kind = K::Length, .Unit = InUnit, .Min = 0,
     .MinOpen = true, .Range = Above0, .Start = "6", .Required = true, .Member = Of<TNotch, &TNotch::Width>},
    {.Table = T::Notch, .Key = "depth", .Label = N_("Tiefe"), .Context = "Ausschnitt", .Kind = K::Length,
     .Unit = InUnit, .Min = 0, .MinOpen = true, .Range = Above0, .Start = "6", .Required = true,
     .Member = Of<TNotch, &TNotch::Depth>},
    {.Table = T::Notch, .Key = "side", .Label = N_("Seite"), .Kind = K::Choice,
     .Refusal = N_("\"side\" muss \"top\" oder \"bottom\" sein"), .Choices = {"top", "bottom"},
     .ChoiceLabels = {N_("oben"), N_("unten")},
     .Required = true,
     .Member = Unless<TNotch, &TNotch::Top>},

    // [holes]: lightening holes between the spars.
    {.Table = T::Holes, .Key = "from", .Label = N_("Löcher ab"), .Kind = K::Percent, .Unit = OfChord,
     .Group = Holes, .Min = 0, .Max = 100, .Range = N_("von 0 bis 100 (% der Tiefe)"), .Start = "12",
     .Per = 100, .Required = true, .Member = Of<THoles, &THoles::From>},
    {.Table = T::Holes, .Key = "to", .Label = N_("Löcher bis"), .Kind = K::Percent, .Unit = OfChord,
     .Group = Holes, .Min = 0, .Max = 100, .Range = N_("von 0 bis 100 (% der Tiefe)"), .Start = "75",
     .Per = 100, .Required = true, .Member = Of<THoles, &THoles::To>},
    {.Table = T::Holes, .Key = "web", .Label = N_("Steg"), .Kind = K::LengthFrom0, .Unit = InUnit,
     .Group = Holes, .Min = 0, .Range = From0, .Start = "3", .Required = true,
     .Member = Of<THoles, &THoles::Web>},
    {.Table = T::Holes, .Key = "min_size", .Label = N_("Mindestgröße"), .Kind = K::LengthFrom0,
     .Unit = InUnit, .Group = Holes, .Min = 0, .Range = From0, .Start = "4",
     .Member = Of<THoles, &THoles::MinSize>},
    {.Table = T::Holes, .Key = "shape", .Label = N_("Form"), .Kind = K::Choice, .Group = Holes,
     .Refusal = N_("\"shape\" muss \"round\" oder \"fitted\" sein"), .Choices = {"round", "fitted"},
     .ChoiceLabels = {N_("rund"), N_("angepasst")},
     .Member = Of<THoles, &THoles::Fitted>},

    // [tabs]: the jig's tabs down to one board line.
    {.Table = T::Tabs, .Key = "at", .Label = N_("Füße bei"), .Kind = K::List, .Items = K::Percent,
     .Unit = OfChord, .Group = Tabs, .Min = 0, .Max = 100, .Range = N_("von 0 bis 100 (% der Tiefe)"),
     .Refusal = N_("\"at\" muss eine Liste von Zahlen sein (% der Tiefe)"), .Start = "10 90", .Per = 100,
     .Required = true, .Member = Of<TTabs, &TTabs::At>},
    {.Table = T::Tabs, .Key = "width", .Label = N_("Fußbreite"), .Kind = K::Length, .Unit = InUnit,
     .Group = Tabs, .Min = 0, .MinOpen = true, .Range = Above0, .Start = "6", .Required = true,
     .Member = Of<TTabs, &TTabs::Width>},
    {.Table = T::Tabs, .Key = "clearance", .Label = N_("Bodenfreiheit"), .Kind = K::Length, .Unit = InUnit,
     .Group = Tabs, .Min = 0, .MinOpen = true, .Range = Above0, .Start = "3", .Required = true,
     .Member = Of<TTabs, &TTabs::Clearance>},

    // [hotwire]: how a four-axis hot-wire cutter cuts the set's core.
    {.Table = T::Hotwire, .Key = "tower_distance", .Label = N_("Turmabstand"), .Kind = K::Length,
     .Unit = InUnit, .Group = Core, .Min = 0, .MinOpen = true, .Range = Above0, .Start = "1000",
     .Required = true, .Member = Of<THotwire, &THotwire::TowerDistance>},
    {.Table = T::Hotwire, .Key = "block_left", .Label = N_("Block ab Turm X/Y"), .Kind = K::LengthFrom0,
     .Unit = InUnit, .Group = Core, .Min = 0, .Range = From0, .Start = "200", .Required = true,
     .Member = Of<THotwire, &THotwire::BlockLeft>},
    {.Table = T::Hotwire, .Key = "kerf", .Label = N_("Schnittfuge"), .Kind = K::LengthFrom0, .Unit = InUnit,
     .Group = Core, .Min = 0, .Range = From0, .Start = "1", .Required = true,
     .Member = Of<THotwire, &THotwire::Kerf>},
    {.Table = T::Hotwire, .Key = "tip_kerf", .Label = N_("Schnittfuge am Ende"), .Kind = K::LengthFrom0,
     .Unit = InUnit, .Group = Core, .Min = 0, .Range = From0, .Hint = N_("wie an der Wurzel"),
     .Write = W::WhenGiven, .Member = Flagged<THotwire, &THotwire::TipKerf, &THotwire::TipKerfGiven>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Hotwire->TipKerfGiven; }},
    {.Table = T::Hotwire, .Key = "feed", .Label = N_("Vorschub"), .Kind = K::Number, .Unit = InUnit,
     .Group = Core, .Min = 0.01, .Max = MaxLength, .Range = N_("eine Zahl von 0.01 bis {} (je Minute)"),
     .Start = "300", .Caption = N_("Vorschub je Minute"), .Required = true,
     .Member = Of<THotwire, &THotwire::Feed>},
    {.Table = T::Hotwire, .Key = "feed_mode", .Label = N_("Vorschub als"), .Kind = K::Choice, .Group = Core,
     .Refusal = N_("\"feed_mode\" muss \"units_per_minute\" oder \"inverse_time\" sein"),
     .Choices = {"units_per_minute", "inverse_time"},
     .ChoiceLabels = {N_("Einheit je Minute (G94)"), N_("inverse Zeit (G93)")},
     .Member = Of<THotwire, &THotwire::FeedMode>},
    {.Table = T::Hotwire, .Key = "axes", .Label = N_("Achsen"), .Kind = K::Choice, .Group = Core,
     .Refusal = N_("\"axes\" muss \"XYUV\" oder \"XYZA\" sein"), .Choices = {"XYUV", "XYZA"},
     .ChoiceLabels = {N_("XYUV (LinuxCNC)"), N_("XYZA (GRBL)")},
     .Member = Of<THotwire, &THotwire::Axes>},
    {.Table = T::Hotwire, .Key = "lead_in", .Label = N_("Einlauf"), .Kind = K::LengthFrom0, .Unit = InUnit,
     .Group = Core, .Min = 0, .Range = From0, .Default = setdefaults::LeadIn,
     .InchDefault = setdefaults::InchLeadIn, .Hint = N_("10 mm, 0,4 in"), .Write = W::WhenGiven,
     .Member = Flagged<THotwire, &THotwire::LeadIn, &THotwire::LeadInGiven>,
     .Given = [](const TRibSet& Set, size_t) { return Set.Hotwire->LeadInGiven; }},
    {.Table = T::Hotwire, .Key = "travel", .Label = N_("Verfahrweg"), .Kind = K::List, .Items = K::Length,
     .Unit = InUnit, .Group = Core, .Min = 0, .MinOpen = true, .Range = Above0,
     .Refusal = N_("\"travel\" muss eine Liste aus zwei Zahlen über 0 sein: der Verfahrweg der Schlitten in der "
                   "ersten und der zweiten Achse, [x, y]"),
     .Hint = N_("1000 500 mm, 40 20 in"), .Write = W::WhenGiven, .Member = Travel,
     .Given = [](const TRibSet& Set, size_t) { return Set.Hotwire->TravelGiven; }},
    {.Table = T::Hotwire, .Key = "heat_on", .Label = N_("Heizung an"), .Kind = K::GCode, .Group = Core,
     .Choices = {setdefaults::HeatOn, ""},
     .Start = setdefaults::HeatOn,
     .Member = Of<THotwire, &THotwire::HeatOn>},
    {.Table = T::Hotwire, .Key = "heat_off", .Label = N_("Heizung aus"), .Kind = K::GCode, .Group = Core,
     .Choices = {setdefaults::HeatOff, ""},
     .Start = setdefaults::HeatOff,
     .Member = Of<THotwire, &THotwire::HeatOff>},
    {.Table = T::Hotwire, .Key = "heat_delay", .Label = N_("Wartezeit"), .Kind = K::Number, .Unit = "s",
     .Group = Core, .Min = 0, .Max = 3600, .Range = N_("eine Zahl von 0 bis 3600 (Sekunden)"),
     .Default = setdefaults::HeatDelay, .InchDefault = setdefaults::HeatDelay, .Start = "2",
     .Member = Of<THotwire, &THotwire::HeatDelay>},
    {.Table = T::Hotwire, .Key = "end_delay", .Label = N_("Wartezeit am Ende"), .Kind = K::Number,
     .Unit = "s", .Group = Core, .Min = 0, .Max = 3600, .Range = N_("eine Zahl von 0 bis 3600 (Sekunden)"),
     .Start = "0", .Write = W::WhenNotDefault, .Member = Of<THotwire, &THotwire::EndDelay>},

    // [sheet]: the sheets of wood the ribs are nested on.
    {.Table = T::Sheet, .Key = "size", .Label = N_("Plattengröße"), .Kind = K::List, .Unit = InUnit, .Group = Sheets,
     .Min = 0, .MinOpen = true, .Range = Above0,
     .Refusal = N_("\"size\" muss eine Liste aus zwei Zahlen über 0 sein: die Platte quer zur Faser und längs, "
                   "[Breite, Länge]"),
     .Start = "100 1000", .Required = true, .Member = SheetSize},
    {.Table = T::Sheet, .Key = "gap", .Label = N_("Abstand"), .Kind = K::LengthFrom0, .Unit = InUnit, .Group = Sheets,
     .Min = 0, .Range = From0, .Start = "2", .Required = true, .Member = Of<TSheetStock, &TSheetStock::Gap>},
    {.Table = T::Sheet, .Key = "grain", .Label = N_("Faser"), .Kind = K::Choice, .Group = Sheets,
     .Refusal = N_("\"grain\" muss \"length\", \"width\" oder \"none\" sein"),
     .Choices = {"length", "width", "none"},
     .ChoiceLabels = {N_("längs"), N_("quer"), N_("beliebig (Sperrholz)")},
     .Member = Of<TSheetStock, &TSheetStock::Grain>},
    {.Table = T::Sheet, .Key = "copies", .Label = N_("Stück je Rippe"), .Kind = K::Count, .Group = Sheets, .Min = 1,
     .Max = 2, .Refusal = N_("\"copies\" muss 1 oder 2 sein"), .Default = 1, .InchDefault = 1, .Start = "1",
     .Member = Of<TSheetStock, &TSheetStock::Copies>},
    {.Table = T::Sheet, .Key = "kerf", .Label = N_("Schnittfuge"), .Kind = K::LengthFrom0, .Unit = InUnit,
     .Group = Sheets, .Min = 0, .Range = From0, .Hint = N_("0: keine"), .Write = W::WhenNotDefault,
     .Member = Of<TSheetStock, &TSheetStock::Kerf>},

    // [balance]: the balance point's margin and the horizontal tail, for the neutral point.
    {.Table = T::Balance, .Key = "static_margin", .Label = N_("Stabilitätsmaß"), .Kind = K::Number,
     .Unit = N_("% der MAC"), .Group = BalanceGroup, .Min = 0, .Max = 50,
     .Range = N_("eine Zahl von 0 bis 50 (% der MAC)"), .Default = wingdefaults::StaticMargin,
     .InchDefault = wingdefaults::StaticMargin, .Start = "10", .Write = W::WhenNotDefault,
     .Member = Of<TBalanceKeys, &TBalanceKeys::StaticMargin>},
    {.Table = T::Balance, .Key = "tail_area", .Label = N_("Höhenleitwerk Fläche"), .Kind = K::Number,
     .Unit = N_("Einheit²"), .Group = BalanceGroup, .Min = 0, .Max = MaxLength * MaxLength, .MinOpen = true,
     .Range = N_("eine Zahl über 0 (beide Hälften, in der Einheit zum Quadrat)"),
     .Hint = N_("ohne Leitwerk leer"), .Write = W::WhenNotDefault,
     .Member = Of<TBalanceKeys, &TBalanceKeys::TailArea>},
    {.Table = T::Balance, .Key = "tail_arm", .Label = N_("Höhenleitwerk Hebelarm"), .Kind = K::Length,
     .Unit = InUnit, .Group = BalanceGroup, .Min = 0, .MinOpen = true, .Range = Above0,
     .Hint = N_("vom Viertelpunkt der MAC bis zu dem des Leitwerks"), .Write = W::WhenNotDefault,
     .Member = Of<TBalanceKeys, &TBalanceKeys::TailArm>},
    {.Table = T::Balance, .Key = "tail_span", .Label = N_("Höhenleitwerk Spannweite"), .Kind = K::Length,
     .Unit = InUnit, .Group = BalanceGroup, .Min = 0, .MinOpen = true, .Range = Above0,
     .Write = W::WhenNotDefault, .Member = Of<TBalanceKeys, &TBalanceKeys::TailSpan>},
    {.Table = T::Balance, .Key = "tail_efficiency", .Label = N_("Höhenleitwerk Wirkungsgrad"),
     .Kind = K::Number, .Group = BalanceGroup, .Min = 0, .Max = 1, .MinOpen = true,
     .Range = N_("eine Zahl über 0 bis 1"), .Default = wingdefaults::TailEfficiency,
     .InchDefault = wingdefaults::TailEfficiency, .Start = "0.9", .Write = W::WhenNotDefault,
     .Member = Of<TBalanceKeys, &TBalanceKeys::TailEfficiency>},

    // [materials]: the densities the materials are weighed with, what ribs and spars are made of.
    DensityRow<&TMaterialKeys::Balsa>("balsa", N_("Balsa"), wingdefaults::Balsa),
    DensityRow<&TMaterialKeys::Plywood>("plywood", N_("Sperrholz"), wingdefaults::Plywood),
    DensityRow<&TMaterialKeys::Spruce>("spruce", N_("Fichte"), wingdefaults::Spruce),
    DensityRow<&TMaterialKeys::Carbon>("carbon", N_("Kohlefaser"), wingdefaults::Carbon),
    DensityRow<&TMaterialKeys::Foam>("foam", N_("Schaum"), wingdefaults::Foam),
    {.Table = T::Materials, .Key = "ribs", .Label = N_("Rippen aus"), .Kind = K::Choice,
     .Group = MaterialsGroup, .Refusal = N_("\"ribs\" in [materials] muss \"balsa\" oder \"plywood\" sein"),
     .Choices = {"balsa", "plywood"}, .ChoiceLabels = {N_("Balsa"), N_("Sperrholz")},
     .Write = W::WhenNotDefault, .Member = Of<TMaterialKeys, &TMaterialKeys::Ribs>},
    {.Table = T::Materials, .Key = "spars", .Label = N_("Holme aus"), .Kind = K::Choice,
     .Group = MaterialsGroup, .Refusal = N_("\"spars\" in [materials] muss \"spruce\" oder \"carbon\" sein"),
     .Choices = {"spruce", "carbon"}, .ChoiceLabels = {N_("Fichte"), N_("Kohlefaser")},
     .Write = W::WhenNotDefault, .Member = Of<TMaterialKeys, &TMaterialKeys::Spars>},
    {.Table = T::Materials, .Key = "cap_width", .Label = N_("Aufleimer Breite"), .Kind = K::Length,
     .Unit = InUnit, .Group = MaterialsGroup, .Min = 0, .MinOpen = true, .Range = Above0,
     .Default = wingdefaults::CapWidth, .InchDefault = wingdefaults::InchCapWidth, .Write = W::WhenNotDefault,
     .Member = CapWidthMember},
};
// clang-format on

const TKeyRule Rules[] = {
    {T::Top, "ribs", {"stations"}, N_("\"ribs\" und \"stations\" schließen einander aus"), false},
    {T::Panel, "ribs", {"stations"}, N_("\"ribs\" und \"stations\" schließen einander aus"), false},
    {T::Top,
     "chords",
     {"root_chord", "tip_chord"},
     N_("\"chords\" und \"root_chord\"/\"tip_chord\" schließen einander aus"),
     true},
    {T::Top,
     "panel",
     {"half_span", "ribs", "stations", "tip", "tip_chord", "chords", "washout", "sweep"},
     N_("\"{}\" und [[panel]] schließen einander aus: die Abschnitte geben es je Abschnitt an"),
     false},
    {T::Notch, "at", {"from_nose"}, N_("[[notch]] mit \"at\" und \"from_nose\": nur eins von beiden"), false},
};

} // namespace

// The span looks at a constant array that lives as long as the program, so it and pointers to its
// rows may be kept. The rows are in the order of the file: first the set's own keys, then table by
// table. A new key belongs with its table, as code that walks the rows meets them in this order.
std::span<const TSetKey> SetKeys() {
    return Keys;
}

// Gives the rows of one table in the order they have in the array, and an empty list for a table
// name that no row has. The pointers lead into that array, so the caller owns the list but not the
// rows.
std::vector<const TSetKey*> KeysOf(std::string_view Table) {
    // Inside this function the name hides the template Of that the rows use for their members.
    std::vector<const TSetKey*> Of;
    // Row has to be a reference: its address is stored, and that of a copy would be invalid after
    // each turn of the loop.
    for (const TSetKey& Row : Keys)
        if (Row.Table == Table) Of.push_back(&Row);
    return Of;
}

// Both names are needed, as a key's name alone is not unique: "width" is a key of the leading-edge
// stock, of a notch and of the tabs, and "ribs" one of the set, of a panel and of the materials.
// The comparison is exact, upper and lower case included. If a table had the same key twice, only
// the first row would be found.
const TSetKey* FindSetKey(std::string_view Table, std::string_view Key) {
    for (const TSetKey& Row : Keys)
        if (Row.Table == Table && Row.Key == Key) return &Row;
    // Reached for a key or a table that no row describes; the caller has to test for it before
    // using the row.
    return nullptr;
}

// The pairs of keys that exclude each other, kept apart from the rows because they concern more
// than one key. Each rule names its table, so "ribs" against "stations" stands twice, for the set
// and for a panel. The panel rule bars eight keys of the set but not "root_chord": the root's
// chord is still given once for the whole set, and that key's Given function accordingly answers
// yes when there are panels.
std::span<const TKeyRule> KeyRules() {
    return Rules;
}

// Makes one flat name out of table and key, for places where the keys of several tables lie side
// by side.
std::string EntryName(const TSetKey& Row) {
    // These tables have keys that also occur elsewhere, so the table's name goes in front. Without
    // it the kerf of the sheets would fall together with that of the hot wire, which keeps the
    // plain "kerf", and the width of the tabs with that of the leading-edge stock.
    if (Row.Table == T::LeStock || Row.Table == T::Holes || Row.Table == T::Tabs || Row.Table == T::Sheet ||
        Row.Table == T::Materials)
        return std::string(Row.Table) + "_" + std::string(Row.Key);
    // The set's own keys and those of the hotwire and balance tables do not clash with one
    // another. Keys of a panel or a notch come out plain too, and a panel's "ribs" then has the
    // same name as the set's; such names must not be mixed in one map. A new key that repeats a
    // plain name needs its table added to the condition above.
    return std::string(Row.Key);
}

// Translates at each call, so the label follows the language in use at that moment.
std::string_view ShownLabel(const TSetKey& Row) {
    // One German word can need two translations: "Tiefe" is the depth of a notch and the chord of
    // a wing. The notch's row carries a context that separates the two. The test reads the
    // context's first character, so a row without a context must hold an empty text and not a null
    // pointer.
    return *Row.Context ? i18n::TrC(Row.Context, Row.Label) : i18n::Tr(Row.Label);
}

// The text an entry begins with, before anyone has typed into it. It is taken from the row as it
// stands and not converted: a start of 600 for the half span is 600 whatever the set's unit.
std::string StartText(std::string_view Table, std::string_view Key) {
    // Table and Key come from the caller and may name no row; the answer is then an empty text,
    // the same as for a row that has no start.
    const TSetKey* Row = FindSetKey(Table, Key);
    if (!Row) return {};
    // The wing's tables start with their keys left out: at their defaults.
    if (Table == T::Balance || Table == T::Materials) return {};
    // A count without a start text shows its default instead, as "points" does. The cast to a
    // whole number matters: std::to_string of a double would add six decimals, turning 100 into
    // "100.000000", which is no whole number to read back.
    if (Row->Start.empty() && Row->Kind == TKeyKind::Count)
        return std::to_string(static_cast<int64_t>(Row->Default));
    // May be empty, as for "tip_kerf", where the row has a hint instead of a start.
    return std::string(Row->Start);
}

// Tells which keys have their value typed as free text under one name in the whole set.
// "half_span" does; "ribs" does not, being a count, and neither does a panel's "span", which
// occurs once for each panel.
bool TypedAsText(const TSetKey& Row) {
    // Names the tables a set has at most once. Panels and notches are left out because their keys
    // repeat with each row and have no single text. A new table stays out until it is added here.
    const bool Own = Row.Table == T::Top || Row.Table == T::LeStock || Row.Table == T::Holes ||
                     Row.Table == T::Tabs || Row.Table == T::Hotwire || Row.Table == T::Sheet ||
                     Row.Table == T::Balance || Row.Table == T::Materials;
    // Excludes paths, choices, counts and the keys that only open a table. Everything else counts
    // as text, including lists such as "10 90" for the tabs and the G-code for the heating.
    return Own && Row.Kind != TKeyKind::Path && Row.Kind != TKeyKind::Choice && Row.Kind != TKeyKind::Count &&
           Row.Kind != TKeyKind::Table && Row.Kind != TKeyKind::Tables;
}

// Collects the start texts under their entry names. The comparator std::less<> lets a caller look
// up a std::string_view without building a string first.
std::map<std::string, std::string, std::less<>> StartTexts() {
    std::map<std::string, std::string, std::less<>> Texts;
    // The filter keeps the names unique, as it drops panels and notches and EntryName sets the
    // other clashing keys apart. If two rows did share a name, the later one would silently
    // replace the earlier. Keys of the balance and materials tables are in the map with an empty
    // text, so an empty text and a missing name mean different things.
    for (const TSetKey& Row : Keys)
        if (TypedAsText(Row)) Texts[EntryName(Row)] = StartText(Row.Table, Row.Key);
    return Texts;
}

// Picks one of two separate numbers and converts nothing, so that each unit can have a round
// default. The hint of "lead_in" gives 10 mm and 0.4 in, where a conversion would give about
// 0.3937 in. A row whose default is not a length, such as a percentage or a density, has to set
// both fields to the same number, or a set in inches would get another default.
double DefaultIn(const TSetKey& Row, TUnit Unit) {
    return Unit == TUnit::Inch ? Row.InchDefault : Row.Default;
}

} // namespace ribs
