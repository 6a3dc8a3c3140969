// The keys of the rib-set file, one row each: its table, its name, its label in the dialogs, its kind, its
// range and its default, the member of the set it fills and when it is written back. The reader, the
// writer, the check of a set and the dialogs' fields are made from these rows; a key is declared here once.
#pragma once

#include "setrecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ribs {

// The tables of the file by their names in it: the top level is "".
namespace settables {
inline constexpr std::string_view Top = "", Hotwire = "hotwire", Holes = "holes", Tabs = "tabs",
                                  LeStock = "le_stock", Panel = "panel", Notch = "notch", Sheet = "sheet",
                                  Balance = "balance", Materials = "materials";
} // namespace settables

enum class TKeyKind {
    Length,      // a length above 0 in the set's unit, at most MaxLength, at least what a drawing holds
    Chord,       // a rib's chord: a length above 0, at least the cut line's shortest segment
    LengthFrom0, // a length from 0, at most MaxLength
    Offset,      // a length either way, at most MaxLength (a sweep)
    Sheeting,    // a length of 0, or at least the cut line's shortest segment
    Percent,     // a share of the chord, typed and written in %, held as a fraction
    Angle,       // degrees
    Number,      // a number within its range (a feed, seconds)
    Count,       // a whole number within its range
    Choice,      // one of its words
    List,        // numbers (a list of stations, chords, or in % of the chord: Per 100)
    Path,        // a section's file
    GCode,       // one line of G-code words ("M3 S1000")
    Table,       // a table of its own rows (Key is the table's name): [hotwire], [holes], le_stock = { … }
    Tables,      // an array of tables of its own rows: [[panel]], [[notch]]
};

// When the writer puts a key into the file.
enum class TWriteBack {
    Always,
    WhenGiven,      // where the set says the file gave it (Given)
    WhenNotDefault, // where it differs from its default
};

// A key's value as the set holds it: a number (a percentage as its fraction), a count, a text (a choice
// by its word, a path, a G-code line), a list of numbers.
using TKeyValue = std::variant<double, int64_t, std::string, std::vector<double>>;

// The member a key fills, in Set (Row: the panel's or the notch's index in its table, else 0). Put of a
// table's row makes the table (an optional one); Get of it says 1 where the set has it, else 0.
struct TKeyMember {
    TKeyValue (*Get)(const TRibSet& Set, size_t Row) = nullptr;
    void (*Put)(TRibSet& Set, size_t Row, const TKeyValue& Value) = nullptr;
};

inline constexpr double NoLimit = std::numeric_limits<double>::infinity();

struct TSetKey {
    std::string_view Table{}; // settables: "" for the top level
    std::string_view Key{};
    const char* Label = "";   // German, marked N_ (ShownLabel shows it): "Halbspannweite"
    const char* Context = ""; // the label's context (TrC) where one German word means two things
    TKeyKind Kind = TKeyKind::Number;
    TKeyKind Items = TKeyKind::Number; // a list's: the kind of each of its numbers, within the range
    // The unit its field shows, marked N_: N_("Einheit") the set's unit, N_("% der Tiefe"), N_("Grad"),
    // "s", or "".
    const char* Unit = "";
    const char* Group = ""; // the dialogs' group it stands in, marked N_ ("" the set's own fields)
    // Its range (a percentage's in %; a list's for each entry): Min and Max, each itself within unless
    // open; Range says it in the messages' words, marked N_ ("eine Zahl über 0"); where it holds "{}", the
    // largest length (MaxLength) stands there.
    double Min = -NoLimit, Max = NoLimit;
    bool MinOpen = false, MaxOpen = false;
    const char* Range = "";
    // The message where the value is not one the row accepts and Range does not say it (a choice, a count:
    // "\"unit\" muss \"mm\" oder \"in\" sein"), marked N_; a count's also where it is no whole number.
    const char* Refusal = "";
    // The value where the file does not give it, in millimetres and in inches (a percentage's in %).
    double Default = 0, InchDefault = 0;
    std::array<std::string_view, 3> Choices{}; // a choice's words, the default first (the third may be empty)
    // The dialogs: the text a new set's field holds (in millimetres), a hint where it is empty (marked N_),
    // and, where the field says it otherwise than the messages do, the field's own label (marked N_).
    std::string_view Start{};
    const char* Hint = "";
    const char* Caption = "";
    std::array<const char*, 3> ChoiceLabels{}; // a choice's words as the dialogs show them, marked N_
    double Per = 1;                            // 100: typed and written in % of the chord, held as a fraction
    bool Inline = false;                       // a table written on one line: le_stock = { … }
    TWriteBack Write = TWriteBack::Always;
    bool Required = false; // the file must give it (within a table: where the table stands)
    TKeyMember Member{};
    bool (*Given)(const TRibSet& Set, size_t Row) = nullptr; // WhenGiven: whether the file gave it
};

// Keys that exclude each other: Key and each of Against within Table. The error stands at Key's line
// where AtKey, else at the other's; Message names the other in its "{}" where it has one.
struct TKeyRule {
    std::string_view Table{};
    std::string_view Key{};
    std::array<std::string_view, 8> Against{};
    const char* Message = ""; // marked N_
    bool AtKey = false;
};

// Every key of the file, table by table in the order the writer puts them.
std::span<const TSetKey> SetKeys();
// The keys of Table ("" the top level, "hotwire", …) in that order.
std::vector<const TSetKey*> KeysOf(std::string_view Table);
// The row of Key in Table, or null.
const TSetKey* FindSetKey(std::string_view Table, std::string_view Key);
// The keys that exclude each other.
std::span<const TKeyRule> KeyRules();

// The name a key's entry has in the dialogs' entries (TRibEntries): its key, prefixed with its table's
// name and "_" within le_stock, [holes], [tabs] and [sheet] ("holes_web"); the table's own name for a table.
std::string EntryName(const TSetKey& Row);
// A key's label in the language of the texts.
std::string_view ShownLabel(const TSetKey& Row);
// The text a new set's entry of the key holds: its Start, a count's default where it has none.
std::string StartText(std::string_view Table, std::string_view Key);
// Every typed entry's start by its EntryName (the keys of the set and of le_stock, [holes], [tabs] and
// [hotwire] and [sheet] that are numbers, lists or G-code lines).
std::map<std::string, std::string, std::less<>> StartTexts();
// Whether the dialogs type Row's value as a text (a number, a list, a G-code line).
bool TypedAsText(const TSetKey& Row);
// A key's default in Unit (a percentage's in %).
double DefaultIn(const TSetKey& Row, TUnit Unit);

} // namespace ribs
