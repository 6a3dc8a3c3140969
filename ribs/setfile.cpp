#include "setfile.h"

#include "edits.h"
#include "filebytes.h"
#include "filenames.h"
#include "language.h"
#include "load.h"
#include "numbers.h"
#include "portable.h"
#include "safefile.h"
#include "setkeys.h"

#include <toml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

using i18n::N_;
using i18n::Say;
using i18n::Tr;

namespace ribs {

namespace {

using TValue = toml::value;

// An error at Line (counted from 1) of the set file.
[[noreturn]] void Fail(int64_t Line, std::string_view Message) {
    EProfileError Error(Message);
    Error.FileLine = Line - 1;
    throw Error;
}

// What the TOML library found wrong, in the user's language: its own words are a programmer's English
// ("toml::parse_table: invalid line format"), its kinds of mistakes a few. The text it quotes from the line
// (a key, a character) is kept.
std::string TomlMistake(const std::string& What) {
    const std::string First = What.substr(0, What.find('\n'));
    // Its kind from its first line: the lines after it quote the file.
    const auto Has = [&](std::string_view Words) { return First.find(Words) != std::string::npos; };
    // The text between the first Open and the Close after it, or "".
    const auto Between = [&](const std::string& In, std::string_view Open, std::string_view Close) {
        const size_t From = In.find(Open);
        if (From == std::string::npos) return std::string();
        const size_t To = In.find(Close, From + Open.size());
        return To == std::string::npos ? std::string()
                                       : In.substr(From + Open.size(), To - From - Open.size());
    };
    if (Has("already exists") || Has("defined twice"))
        return Say("\"{}\" steht zweimal in der Datei", Between(First, "(\"", "\")"));
    if (Has("missing key-value separator")) return std::string(Tr("nach dem Schlüssel fehlt \"=\""));
    if (Has("missing value after key-value separator")) return std::string(Tr("nach \"=\" fehlt der Wert"));
    if (Has("empty key")) return std::string(Tr("vor \"=\" fehlt der Schlüssel"));
    if (Has("invalid line format")) {
        const std::string Got = Between(What, "but got '", "'.");
        return Got.empty()
                   ? std::string(Tr("nach dem Wert steht noch etwas"))
                   : Say("nach dem Wert steht noch \"{}\" (der Dezimalpunkt ist \".\", eine Liste steht in "
                         "[ ])",
                         Got);
    }
    if (Has("parse_table_key") || Has("parse_array_table_key"))
        return std::string(Tr("eine Tabellenüberschrift ohne \"]\""));
    if (Has("key")) return std::string(Tr("kein gültiger Schlüssel (Buchstaben, Ziffern, \"_\" und \"-\")"));
    if (Has("string"))
        return std::string(Tr("ein Text ohne schließendes Anführungszeichen oder mit ungültigem \"\\\""));
    if (Has("parse_array"))
        return std::string(Tr("eine Liste ohne \",\" zwischen den Werten oder ohne \"]\""));
    if (Has("parse_inline_table"))
        return std::string(
            Tr("eine Tabelle in geschweiften Klammern ohne \",\" oder ohne schließende Klammer"));
    return std::string(Tr("kein gültiger Wert: eine Zahl mit Dezimalpunkt (12.5), ein Text in "
                          "Anführungszeichen, true oder false"));
}

// Value in its shortest form, for messages.
std::string Shortest(double Value) {
    char Text[40];
    return std::string(Text, WriteShortest(Text, Value));
}

int64_t LineOf(const TValue& Value) {
    return static_cast<int64_t>(Value.location().line());
}

double Number(const TValue& Value, const std::string& Key) {
    if (Value.is_integer()) return static_cast<double>(Value.as_integer());
    if (Value.is_floating() && std::isfinite(Value.as_floating())) return Value.as_floating();
    Fail(LineOf(Value), Say("\"{}\" muss eine Zahl sein", Key));
}

// A number Check accepts; Range says which in the message ("über 0").
template <typename TCheck>
double Number(const TValue& Value, const std::string& Key, const TCheck& Check, std::string_view Range) {
    const double N = Number(Value, Key);
    if (!Check(N)) Fail(LineOf(Value), Say("\"{}\" muss {} sein", Key, Tr(Range)));
    return N;
}

// Length, where it is at most MaxLength either way.
double Bounded(double Length, const TValue& Value, const std::string& Key) {
    if (std::fabs(Length) > MaxLength)
        Fail(LineOf(Value), Say("\"{}\" darf höchstens {} sein", Key, static_cast<int64_t>(MaxLength)));
    return Length;
}

// The shortest length the drawings' last decimal holds: a thousandth of a millimetre (in inches its
// equivalent). Shorter, ribs fall on one place and outlines on one point.
double ShortestLength(TUnit Unit) {
    return Unit == TUnit::Inch ? 0.001 / 25.4 : 0.001;
}

// Length (over 0), where it is at least ShortestLength.
double Drawable(double Length, const TValue& Value, const std::string& Key, TUnit Unit) {
    if (Length < ShortestLength(Unit))
        Fail(LineOf(Value), Say("\"{}\" muss mindestens {} sein: kürzer als 0,001 mm hält keine Zeichnung",
                                Key, Unit == TUnit::Inch ? "0.0000394" : "0.001"));
    return Length;
}

// A chord (over 0), where it is at least the cut line's shortest segment: a hundredth of a millimetre.
double RibChord(double Chord, const TValue& Value, const std::string& Key, TUnit Unit) {
    if (Chord < ShortestSegment(Unit))
        Fail(LineOf(Value),
             Say("\"{}\" muss mindestens {} sein: eine Rippe kürzer als 0,01 mm schneidet keine Maschine",
                 Key, Unit == TUnit::Inch ? "0.000394" : "0.01"));
    return Chord;
}

std::vector<double> Numbers(const TValue& Value, const std::string& Key) {
    if (!Value.is_array()) Fail(LineOf(Value), Say("\"{}\" muss eine Liste von Zahlen sein", Key));
    std::vector<double> List;
    for (const TValue& Item : Value.as_array()) List.push_back(Number(Item, Key));
    if (List.empty()) Fail(LineOf(Value), Say("\"{}\" ist leer", Key));
    return List;
}

std::string Text(const TValue& Value, const std::string& Key) {
    if (!Value.is_string()) Fail(LineOf(Value), Say("\"{}\" muss ein Text in Anführungszeichen sein", Key));
    return Value.as_string().str;
}

// TOML is UTF-8 text without control characters but tab and line ends. Anything else is refused here,
// before the TOML library sees it: its literal strings read past their end on bytes that are not UTF-8.
void RefuseNonText(std::string_view Bytes) {
    int64_t Line = 1;
    for (size_t I = 0; I < Bytes.size();) {
        const auto B = static_cast<unsigned char>(Bytes[I]);
        if (B == '\n') ++Line;
        if ((B < 0x20 && B != '\t' && B != '\n' && B != '\r') || B == 0x7F)
            Fail(Line, Say("kein gültiges TOML (ein Steuerzeichen, Byte {})", B));
        const size_t Length = Utf8Length(Bytes, I);
        if (Length == 0) Fail(Line, Tr("kein gültiges TOML (Bytes, die kein UTF-8 sind)"));
        I += Length;
    }
}

// Arrays and inline tables nested deeper than this are refused before the TOML library sees them: it
// reads them by recursion, and a small file nested ten thousand deep would overflow the stack. A set file
// nests two deep.
constexpr int MaxNesting = 64;
// So are lists of more entries than a set has ribs: the TOML library's time grows with the square of the
// entries on a line (20,000 take seconds).
constexpr int64_t MaxEntries = 10000;
// And so are more keys than a set can use (its keys, a hundred notches' and the [hotwire] table's): the
// library's time grows with the square of the keys of one table (80,000 took 82 s, an inline table of
// 10,000 keys 20 s).
constexpr int64_t MaxKeys = 2000;

void RefuseWhatTheParserCannotTake(std::string_view Text) {
    if (Text.size() > MaxSetFileBytes)
        Fail(1, Say("die Datei ist größer als {} Bytes: zu groß für einen Rippensatz", MaxSetFileBytes));
    int64_t Line = 1, Keys = 0;
    int Depth = 0;
    std::vector<int64_t> Entries(MaxNesting + 1, 0); // commas seen in the list or table open at each depth
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C == '\n') {
            ++Line;
        } else if (C == '#') { // a comment, to the end of its line
            while (I + 1 < Text.size() && Text[I + 1] != '\n') ++I;
        } else if (C == '"' || C == '\'') {
            // A string: basic ("...", with escapes) or literal ('...'), on one line, or tripled on many.
            const size_t Quotes = Text.substr(I, 3) == std::string(3, C) ? 3 : 1;
            const std::string_view End = Text.substr(I, Quotes);
            for (I += Quotes; I < Text.size(); ++I) {
                if (Text.substr(I, Quotes) == End) {
                    I += Quotes - 1;
                    break;
                }
                if (Text[I] == '\n') {
                    if (Quotes == 1) { // not closed on its line: the TOML library says so
                        --I;
                        break;
                    }
                    ++Line;
                }
                if (C == '"' && Text[I] == '\\') ++I;
            }
        } else if (C == '[' || C == '{') {
            if (++Depth > MaxNesting)
                Fail(Line, Say("kein gültiges TOML (Listen oder Tabellen mehr als {} Ebenen tief ineinander)",
                               MaxNesting));
            Entries[static_cast<size_t>(Depth)] = 0;
        } else if ((C == ']' || C == '}') && Depth > 0) {
            --Depth;
        } else if (C == ',' && Depth > 0 && ++Entries[static_cast<size_t>(Depth)] >= MaxEntries) {
            Fail(Line, Say("eine Liste mit mehr als {} Einträgen", MaxEntries));
        } else if (C == '=' && ++Keys > MaxKeys) {
            Fail(Line, Say("mehr als {} Schlüssel: so viele hat kein Rippensatz", MaxKeys));
        }
    }
}

// "ribs": a count of ribs, both ends included.
size_t RibCount(const TValue& Count) {
    if (!Count.is_integer() || Count.as_integer() < 2 || Count.as_integer() > 10000)
        Fail(LineOf(Count), Tr("\"ribs\" muss eine ganze Zahl von 2 bis 10000 sein"));
    return static_cast<size_t>(Count.as_integer());
}

// The value of Key in Table, or null.
const TValue* FindKey(const toml::table& Table, const std::string& Key) {
    const auto It = Table.find(Key);
    return It == Table.end() ? nullptr : &It->second;
}

// Every key of Table among Known; the first unknown one in the file (a typo) is an error, its message
// ending in Where.
void RefuseUnknownKeys(const toml::table& Table, const std::vector<std::string>& Known,
                       std::string_view Where) {
    // The first by its place in the file; its line is counted once (the library counts from the start).
    const TValue* First = nullptr;
    const std::string* FirstKey = nullptr;
    std::ptrdiff_t FirstAt = 0;
    for (const auto& [Key, Item] : Table)
        if (std::find(Known.begin(), Known.end(), Key) == Known.end()) {
            const auto* Region = dynamic_cast<const toml::detail::region*>(toml::detail::get_region(Item));
            const std::ptrdiff_t At = Region ? Region->first() - Region->begin() : 0;
            if (!First || At < FirstAt) First = &Item, FirstKey = &Key, FirstAt = At;
        }
    if (First) {
        Fail(LineOf(*First), Where.empty() ? Say("unbekannter Schlüssel \"{}\"", *FirstKey)
                                           : Say("unbekannter Schlüssel \"{}\" in {}", *FirstKey, Where));
    }
}

// Whether Line is G-code words only: a letter and a number each ("M3", "S1000", "P0.5"), blanks between
// and around them, at least one.
bool IsGCodeWords(const std::string& Line) {
    size_t I = 0, Words = 0;
    const auto Blanks = [&] {
        while (I < Line.size() && (Line[I] == ' ' || Line[I] == '\t')) ++I;
    };
    const auto Digits = [&] {
        const size_t From = I;
        while (I < Line.size() && Line[I] >= '0' && Line[I] <= '9') ++I;
        return I - From;
    };
    for (Blanks(); I < Line.size(); Blanks(), ++Words) {
        const char C = Line[I];
        if (!((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'))) return false;
        ++I;
        Blanks();
        if (I < Line.size() && (Line[I] == '-' || Line[I] == '+')) ++I;
        size_t Count = Digits();
        if (I < Line.size() && Line[I] == '.') {
            ++I;
            Count += Digits();
        }
        if (Count == 0) return false;
    }
    return Words > 0;
}

// The first word of Line (G-code words, as IsGCodeWords reads them) that stops or pauses the program where
// a controller reads it: M0 and M60 pause it, M1 where the optional stop is on, M2 and M30 end it, M99
// returns from it (and starts the main program over). Empty where there is none.
std::string StoppingWord(const std::string& Line) {
    for (size_t I = 0; I < Line.size();) {
        const char C = Line[I];
        if (!((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'))) {
            ++I;
            continue;
        }
        size_t End = I + 1;
        std::string Number;
        while (End < Line.size() &&
               !((Line[End] >= 'A' && Line[End] <= 'Z') || (Line[End] >= 'a' && Line[End] <= 'z'))) {
            if (Line[End] != ' ' && Line[End] != '\t') Number += Line[End];
            ++End;
        }
        if (!Number.empty() && Number.front() == '+') Number.erase(0, 1);
        double Value = -1;
        const auto Read = ReadDouble(Number.data(), Number.data() + Number.size(), Value);
        if ((C == 'M' || C == 'm') && Read.ec == std::errc() && Read.ptr == Number.data() + Number.size() &&
            (Value == 0 || Value == 1 || Value == 2 || Value == 30 || Value == 60 || Value == 99)) {
            std::string Word = Line.substr(I, End - I);
            while (!Word.empty() && (Word.back() == ' ' || Word.back() == '\t')) Word.pop_back();
            return Word;
        }
        I = End;
    }
    return {};
}

// A table's keys among Known, the Required ones there; Get finds a key (nullptr where absent).
struct TTableReader {
    const toml::table& Table;
    const TValue& Value;
    std::string Name; // as messages give it: "[holes]", "le_stock"
    TUnit Unit;
    const TValue* Find(const std::string& Key) const { return FindKey(Table, Key); }
    const TValue& Need(const std::string& Key) const {
        if (const TValue* V = Find(Key)) return *V;
        Fail(LineOf(Value), Say("der Schlüssel \"{}\" fehlt in {}", Key, Name));
    }
    // A length in the set's unit, from 0 (or above 0): V, or the key's value.
    double Length(const TValue& V, const std::string& Key, bool Positive) const {
        const double L = Bounded(Number(
                                     V, Key, [Positive](double N) { return Positive ? N > 0 : N >= 0; },
                                     Positive ? N_("eine Zahl über 0") : N_("eine Zahl ab 0")),
                                 V, Key);
        return Positive ? Drawable(L, V, Key, Unit) : L;
    }
    double Length(const std::string& Key, bool Positive) const { return Length(Need(Key), Key, Positive); }
    // A percentage of the chord, within 0 to 100, as a fraction.
    double Percent(const TValue& V, const std::string& Key) const {
        return Number(
                   V, Key, [](double N) { return N >= 0 && N <= 100; }, N_("von 0 bis 100 (% der Tiefe)")) /
               100;
    }
};

TTableReader TableOf(const TValue& Value, const std::string& Key, const std::string& Name,
                     const std::vector<std::string>& Known, TUnit Unit) {
    if (!Value.is_table()) Fail(LineOf(Value), Say("\"{}\" muss eine Tabelle sein ({})", Key, Name));
    RefuseUnknownKeys(Value.as_table(), Known, Name);
    return {Value.as_table(), Value, Name, Unit};
}

// The [hotwire] table: every key known, each value checked against the set's span.
THotwire ReadHotwire(const TValue& Value, const TRibSet& Set) {
    const TTableReader T = TableOf(Value, "hotwire", "[hotwire]",
                                   {"tower_distance", "block_left", "kerf", "tip_kerf", "feed", "feed_mode",
                                    "axes", "lead_in", "heat_on", "heat_off", "heat_delay", "travel"},
                                   Set.Unit);
    const auto Find = [&](const std::string& Key) { return T.Find(Key); };
    const auto Need = [&](const std::string& Key) -> const TValue& { return T.Need(Key); };
    const auto Length = [&](const TValue& V, const std::string& Key, bool Positive) {
        return T.Length(V, Key, Positive);
    };
    THotwire H;
    H.TowerDistance = Length(Need("tower_distance"), "tower_distance", true);
    H.BlockLeft = Length(Need("block_left"), "block_left", false);
    // The block from its root face at block_left to its tip face at the last rib.
    if (H.BlockLeft + CoreLength(Set) > H.TowerDistance)
        Fail(LineOf(Need("block_left")),
             Say("\"block_left\" + die Länge des Kerns von der ersten zur letzten Rippe ({}) reicht über "
                 "\"tower_distance\" ({}) hinaus: der Block muss zwischen den Türmen liegen",
                 Shortest(H.BlockLeft + CoreLength(Set)), Shortest(H.TowerDistance)));
    H.Kerf = Length(Need("kerf"), "kerf", false);
    H.TipKerf = H.Kerf;
    if (const TValue* V = Find("tip_kerf")) {
        H.TipKerf = Length(*V, "tip_kerf", false);
        H.TipKerfGiven = true;
    }
    H.Feed = Number(
        // Slower than a hundredth of the unit a minute no wire cuts: the machine would stand still.
        Need("feed"), "feed", [](double N) { return N >= 0.01 && N <= MaxLength; },
        Say("eine Zahl von 0.01 bis {} (je Minute)", static_cast<int64_t>(MaxLength)));
    if (const TValue* V = Find("feed_mode")) {
        const std::string Mode = Text(*V, "feed_mode");
        if (Mode != "units_per_minute" && Mode != "inverse_time")
            Fail(LineOf(*V), Tr("\"feed_mode\" muss \"units_per_minute\" oder \"inverse_time\" sein"));
        H.FeedMode =
            Mode == "inverse_time" ? THotwire::TFeedMode::InverseTime : THotwire::TFeedMode::UnitsPerMinute;
    }
    if (const TValue* V = Find("axes")) {
        const std::string Axes = Text(*V, "axes");
        if (Axes != "XYUV" && Axes != "XYZA")
            Fail(LineOf(*V), Tr("\"axes\" muss \"XYUV\" oder \"XYZA\" sein"));
        H.Axes = Axes == "XYZA" ? THotwire::TAxes::XYZA : THotwire::TAxes::XYUV;
    }
    H.LeadIn = Set.Unit == TUnit::Inch ? 0.4 : 10;
    if (const TValue* V = Find("lead_in")) {
        H.LeadIn = Length(*V, "lead_in", false);
        H.LeadInGiven = true;
    }
    // The wire starts outside the gap it melts: behind the outline's trailing edge by more than half the
    // kerf at either face.
    if (!(H.LeadIn > std::max(H.Kerf, H.TipKerf) / 2)) {
        const TValue* V = Find("lead_in");
        Fail(LineOf(V ? *V : Need("kerf")),
             Say("\"lead_in\" ({}) muss größer als die halbe Schnittfuge ({}) sein: sonst beginnt der Draht "
                 "in "
                 "seiner eigenen Schmelzspur",
                 Shortest(H.LeadIn), Shortest(std::max(H.Kerf, H.TipKerf) / 2)));
    }
    if (Set.Unit == TUnit::Inch) {
        H.TravelX = 40;
        H.TravelY = 20;
    }
    if (const TValue* V = Find("travel")) {
        const std::string_view Why =
            Tr("\"travel\" muss eine Liste aus zwei Zahlen über 0 sein: der Verfahrweg der "
               "Schlitten in der ersten und der zweiten Achse, [x, y]");
        if (!V->is_array() || V->as_array().size() != 2) Fail(LineOf(*V), Why);
        const auto Axis = [&](const TValue& A) {
            return Drawable(Bounded(Number(
                                        A, "travel", [](double N) { return N > 0; }, N_("eine Zahl über 0")),
                                    A, "travel"),
                            A, "travel", Set.Unit);
        };
        H.TravelX = Axis(V->as_array()[0]);
        H.TravelY = Axis(V->as_array()[1]);
        H.TravelGiven = true;
    }
    // A switching line is one line of G-code as every controller reads it: words of a letter and a number
    // ("M3", "M3 S1000", "M64 P0"), nothing else (no comment, no "%", no byte beyond ASCII).
    const auto Line = [&](const char* Key, std::string& Into) {
        if (const TValue* V = Find(Key)) {
            Into = Text(*V, Key);
            if (Into.size() > 200 || !IsGCodeWords(Into))
                Fail(LineOf(*V),
                     Say("\"{}\" muss eine G-Code-Zeile aus Wörtern wie \"M3\" oder \"M3 S1000\" sein (ein "
                         "Buchstabe und eine Zahl je Wort, höchstens 200 Zeichen)",
                         Key));
            if (const std::string Word = StoppingWord(Into); !Word.empty())
                Fail(LineOf(*V),
                     Say("\"{}\": \"{}\" hält das Programm an oder beendet es, der Draht schnitte "
                         "nichts mehr: nur Wörter, die den Draht schalten (\"M3\", \"M5\", \"M64 P0\")",
                         Key, Word));
        }
    };
    Line("heat_on", H.HeatOn);
    Line("heat_off", H.HeatOff);
    if (const TValue* V = Find("heat_delay"))
        H.HeatDelay = Number(
            *V, "heat_delay", [](double N) { return N >= 0 && N <= 3600; },
            N_("eine Zahl von 0 bis 3600 (Sekunden)"));
    return H;
}

// A table read by its rows ([balance], [materials]): every key its row's, a number within its row's range
// (a length as lengths are), a choice one of its words; a key left out takes its row's default. The tail
// of [balance] is given whole or not at all.
void ReadRowTable(const TValue& Value, std::string_view Table, TRibSet& Set) {
    const std::string Name = "[" + std::string(Table) + "]";
    const std::vector<const TSetKey*> Rows = KeysOf(Table);
    std::vector<std::string> Known;
    for (const TSetKey* Row : Rows) Known.emplace_back(Row->Key);
    const TTableReader T = TableOf(Value, std::string(Table), Name, Known, Set.Unit);
    FindSetKey(settables::Top, Table)->Member.Put(Set, 0, int64_t{1});
    for (const TSetKey* Row : Rows) {
        const std::string Key(Row->Key);
        const TValue* V = T.Find(Key);
        if (!V) {
            if (Row->Kind == TKeyKind::Choice)
                Row->Member.Put(Set, 0, int64_t{0});
            else
                Row->Member.Put(Set, 0, DefaultIn(*Row, Set.Unit));
            continue;
        }
        if (Row->Kind == TKeyKind::Choice) {
            const std::string Word = Text(*V, Key);
            const auto At = std::find(Row->Choices.begin(), Row->Choices.end(), Word);
            if (Word.empty() || At == Row->Choices.end()) Fail(LineOf(*V), Tr(Row->Refusal));
            Row->Member.Put(Set, 0, static_cast<int64_t>(At - Row->Choices.begin()));
        } else if (Row->Kind == TKeyKind::Length) {
            Row->Member.Put(Set, 0, T.Length(*V, Key, true));
        } else {
            Row->Member.Put(Set, 0,
                            Number(
                                *V, Key,
                                [Row](double N) {
                                    return (Row->MinOpen ? N > Row->Min : N >= Row->Min) &&
                                           (Row->MaxOpen ? N < Row->Max : N <= Row->Max);
                                },
                                Row->Range));
        }
    }
    if (Table == settables::Balance) {
        Set.Balance->FileLine = LineOf(Value) - 1;
        // The tail's area, arm and span go together: without one the neutral point has no tail.
        const char* Tail[] = {"tail_area", "tail_arm", "tail_span"};
        const bool Any =
            std::any_of(std::begin(Tail), std::end(Tail), [&](const char* K) { return T.Find(K); });
        for (const char* Key : Tail)
            if (Any && !T.Find(Key))
                Fail(LineOf(Value), Say("der Schlüssel \"{}\" fehlt in {}: das Höhenleitwerk braucht "
                                        "\"tail_area\", \"tail_arm\" "
                                        "und \"tail_span\"",
                                        Key, Name));
        if (!Any && T.Find("tail_efficiency"))
            Fail(LineOf(*T.Find("tail_efficiency")), Tr("\"tail_efficiency\" gilt nur mit dem Höhenleitwerk "
                                                        "(\"tail_area\", \"tail_arm\" und \"tail_span\")"));
    } else {
        Set.Materials->FileLine = LineOf(Value) - 1;
    }
}

TLeStock ReadLeStock(const TValue& Value, TUnit Unit) {
    const TTableReader T = TableOf(Value, "le_stock", "le_stock = { width = …, height = … }",
                                   {"width", "height", "shape"}, Unit);
    TLeStock Stock;
    Stock.Width = T.Length("width", true);
    Stock.Height = T.Length("height", true);
    if (const TValue* V = T.Find("shape")) {
        const std::string Shape = Text(*V, "shape");
        if (Shape != "square" && Shape != "diamond")
            Fail(LineOf(*V), Tr("\"shape\" muss \"square\" oder \"diamond\" sein"));
        Stock.Diamond = Shape == "diamond";
    }
    Stock.FileLine = LineOf(Value) - 1;
    return Stock;
}

THoles ReadHoles(const TValue& Value, TUnit Unit) {
    const TTableReader T =
        TableOf(Value, "holes", "[holes]", {"from", "to", "web", "min_size", "shape"}, Unit);
    THoles Holes;
    Holes.From = T.Percent(T.Need("from"), "from");
    Holes.To = T.Percent(T.Need("to"), "to");
    if (!(Holes.From < Holes.To)) Fail(LineOf(T.Need("to")), Tr("\"to\" muss hinter \"from\" liegen"));
    Holes.Web = T.Length("web", false);
    if (T.Find("min_size")) Holes.MinSize = T.Length("min_size", false);
    if (const TValue* V = T.Find("shape")) {
        const std::string Shape = Text(*V, "shape");
        if (Shape != "round" && Shape != "fitted")
            Fail(LineOf(*V), Tr("\"shape\" muss \"round\" oder \"fitted\" sein"));
        Holes.Fitted = Shape == "fitted";
    }
    Holes.FileLine = LineOf(Value) - 1;
    return Holes;
}

TTabs ReadTabs(const TValue& Value, TUnit Unit) {
    const TTableReader T = TableOf(Value, "tabs", "[tabs]", {"at", "width", "clearance"}, Unit);
    TTabs Tabs;
    const TValue& At = T.Need("at");
    if (!At.is_array() || At.as_array().empty())
        Fail(LineOf(At), Tr("\"at\" muss eine Liste von Zahlen sein (% der Tiefe)"));
    if (At.as_array().size() > 20) Fail(LineOf(At), Tr("\"at\": höchstens 20 Füße je Rippe"));
    for (const TValue& Item : At.as_array()) {
        Tabs.At.push_back(T.Percent(Item, "at"));
        if (Tabs.At.size() > 1 && !(Tabs.At.back() > Tabs.At[Tabs.At.size() - 2]))
            Fail(LineOf(Item), Tr("\"at\" muss von vorn nach hinten steigen"));
    }
    Tabs.Width = T.Length("width", true);
    Tabs.Clearance = T.Length("clearance", true);
    Tabs.FileLine = LineOf(Value) - 1;
    return Tabs;
}

// A section's path as the set file gives it under Key: relative ones from Folder.
std::string SectionPath(const TValue& V, const std::string& Key, const std::string& Folder) {
    const std::string File = Text(V, Key);
    if (File.empty()) Fail(LineOf(V), Say("\"{}\" nennt keine Datei", Key));
    return SectionFile(File, Folder);
}

// The [[panel]] tables, from the root outwards, into Set (whose Root, Unit and RootChord are read): each
// checked alone and against the panel inside it; then the ribs over all of them.
void ReadPanels(const TValue& Tables, TRibSet& Set, const std::string& Folder) {
    if (!Tables.is_array() || Tables.as_array().empty())
        Fail(LineOf(Tables), Tr("\"panel\" muss als [[panel]] stehen"));
    static const std::vector<std::string> Keys = {"span",      "ribs",      "stations", "tip",
                                                  "tip_chord", "chord_law", "sweep",    "sweep_line",
                                                  "dihedral",  "washout",   "break_rib"};
    double InnerChord = Set.RootChord, Twist = 0, Dihedral = 0;
    size_t Ribs = 1;
    for (const TValue& Item : Tables.as_array()) {
        if (!Item.is_table()) Fail(LineOf(Item), Tr("\"panel\" muss als [[panel]] stehen"));
        const int64_t Line = LineOf(Item);
        if (Set.Panels.size() == MaxPanels) Fail(Line, Say("mehr als {} Abschnitte ([[panel]])", MaxPanels));
        const std::string Which = Say("Abschnitt {}", Set.Panels.size() + 1);
        const auto& Table = Item.as_table();
        RefuseUnknownKeys(Table, Keys, "[[panel]]");
        const auto Find = [&](const std::string& Key) { return FindKey(Table, Key); };
        TPanel Panel;
        Panel.FileLine = Line - 1;
        const TValue* Span = Find("span");
        if (!Span) Fail(Line, Tr("[[panel]] ohne \"span\""));
        Panel.Span =
            Drawable(Bounded(Number(
                                 *Span, "span", [](double N) { return N > 0; }, N_("eine Zahl über 0")),
                             *Span, "span"),
                     *Span, "span", Set.Unit);
        const TValue* Count = Find("ribs");
        const TValue* Stations = Find("stations");
        if (Count && Stations)
            Fail(LineOf(*Stations), Tr("\"ribs\" und \"stations\" schließen einander aus"));
        if (Count) {
            Panel.Count = RibCount(*Count);
        } else if (Stations) {
            Panel.Stations = Numbers(*Stations, "stations");
            const std::vector<double>& S = Panel.Stations;
            if (S.size() < 2 || S.size() > 10000)
                Fail(LineOf(*Stations), Say("\"stations\" braucht 2 bis 10000 Einträge (hier {})", S.size()));
            // The panel's ends are ribs: its sections stand there, and a core is cut between them.
            if (S.front() != 0 || S.back() != Panel.Span)
                Fail(
                    LineOf(*Stations),
                    Say("\"stations\" eines Abschnitts beginnen bei 0 und enden bei \"span\" ({}): an beiden "
                        "Enden steht eine Rippe",
                        Shortest(Panel.Span)));
            for (size_t I = 1; I < S.size(); ++I)
                if (!(S[I] > S[I - 1]))
                    Fail(LineOf(*Stations),
                         Say("\"stations\" müssen von 0 bis \"span\" steigen (Eintrag {})", I + 1));
        } else {
            Fail(Line, Tr("[[panel]] ohne \"ribs\" oder \"stations\""));
        }
        Ribs += (Panel.Count > 0 ? Panel.Count : Panel.Stations.size()) - 1;
        if (Ribs > 10000) Fail(Line, Tr("mehr als 10000 Rippen über alle Abschnitte"));
        if (const TValue* V = Find("tip")) Panel.Tip = SectionPath(*V, "tip", Folder);
        Panel.TipChord = InnerChord;
        if (const TValue* V = Find("tip_chord")) {
            Panel.TipChord =
                RibChord(Bounded(Number(
                                     *V, "tip_chord", [](double N) { return N > 0; }, N_("eine Zahl über 0")),
                                 *V, "tip_chord"),
                         *V, "tip_chord", Set.Unit);
            Panel.TipChordGiven = true;
        }
        if (const TValue* V = Find("chord_law")) {
            const std::string Law = Text(*V, "chord_law");
            if (Law != "linear" && Law != "elliptic")
                Fail(LineOf(*V), Tr("\"chord_law\" muss \"linear\" oder \"elliptic\" sein"));
            Panel.ChordLaw = Law == "elliptic" ? TChordLaw::Elliptic : TChordLaw::Linear;
            // An ellipse falls from its inner chord: it meets only a smaller tip chord.
            if (Panel.ChordLaw == TChordLaw::Elliptic && !(Panel.TipChord < InnerChord))
                Fail(LineOf(*V), Say("{}: eine elliptische Tiefe fällt von {} am inneren Ende und erreicht "
                                     "\"tip_chord\" ({}) nicht: eine kleinere Endtiefe oder \"linear\"",
                                     Which, Shortest(InnerChord), Shortest(Panel.TipChord)));
        }
        if (const TValue* V = Find("sweep")) Panel.Sweep = Bounded(Number(*V, "sweep"), *V, "sweep");
        if (const TValue* V = Find("sweep_line"))
            Panel.SweepLine = Number(
                                  *V, "sweep_line", [](double N) { return N >= 0 && N <= 100; },
                                  N_("eine Zahl von 0 bis 100 (% der Tiefe)")) /
                              100;
        if (const TValue* V = Find("dihedral"))
            Panel.Dihedral = Number(
                *V, "dihedral", [](double N) { return std::fabs(N) <= 90; },
                N_("ein Winkel von -90 bis 90 Grad"));
        // So do the dihedrals: a wing's outer panel stands upright at most (a winglet), never beyond.
        if (const TValue* V = Find("dihedral"); V && !(std::fabs(Dihedral + Panel.Dihedral) <= 90))
            Fail(LineOf(*V), Say("{}: die V-Form wüchse bis hier auf {} Grad gegen das Brett, höchstens 90 "
                                 "gehen (ein senkrechter Abschnitt)",
                                 Which, Shortest(Dihedral + Panel.Dihedral)));
        if (const TValue* V = Find("washout")) {
            Panel.Washout = Number(
                *V, "washout", [](double N) { return std::fabs(N) <= 45; },
                N_("ein Winkel von -45 bis 45 Grad"));
            // Twists add up over the panels; the whole stays within what one set may have.
            if (!(std::fabs(Twist + Panel.Washout) <= 45))
                Fail(LineOf(*V), Say("{}: die Schränkung wüchse am Ende auf {} Grad, höchstens 45 gehen",
                                     Which, Shortest(Twist + Panel.Washout)));
        }
        if (const TValue* V = Find("break_rib")) {
            const std::string How = Text(*V, "break_rib");
            if (How != "bisector" && How != "square")
                Fail(LineOf(*V), Tr("\"break_rib\" muss \"bisector\" oder \"square\" sein"));
            Panel.BreakRib = How == "square" ? TBreakRib::Square : TBreakRib::Bisector;
            Panel.BreakRibGiven = true;
        }
        InnerChord = Panel.TipChord;
        Twist += Panel.Washout;
        Dihedral += Panel.Dihedral;
        Set.Panels.push_back(std::move(Panel));
    }
    // The panels' ends: the sections' paths where they change, and the ribs over all of them.
    for (size_t P = 0; P < Set.Panels.size(); ++P)
        if (Set.Panels[P].Tip.empty()) Set.Panels[P].Tip = P == 0 ? Set.Root : Set.Panels[P - 1].Tip;
    Set.HalfSpan = 0;
    for (const TRibPlace& Place : PlaceRibs(Set.Panels, Set.RootChord)) {
        Set.Stations.push_back(Place.Station);
        Set.Chords.push_back(Place.Chord);
    }
    // Numbers each within its range may still meet at a rounding: a panel too short beside a long one, a
    // chord that underflows.
    for (size_t I = 1; I < Set.Stations.size(); ++I)
        if (!(Set.Stations[I] - Set.Stations[I - 1] >= ShortestLength(Set.Unit)) || !(Set.Chords[I] > 0)) {
            const std::vector<TPanelRibs> Ends = RibsOfPanels(Set.Panels);
            size_t P = 0;
            while (Ends[P].Last < I) ++P;
            Fail(Set.Panels[P].FileLine + 1,
                 Set.Chords[I] > 0
                     ? Say("Abschnitt {}: zwei Rippen fallen auf eine Stelle (der Abschnitt ist zu "
                           "kurz für seine Rippen)",
                           P + 1)
                     : Say("Abschnitt {}: eine Rippe hätte keine Tiefe", P + 1));
        }
    Set.HalfSpan = Set.Stations.back();
    Set.Tip = Set.Panels.back().Tip;
    Set.TipChord = Set.Panels.back().TipChord;
}
} // namespace

TRibSet ReadRibSet(const std::string& Path) {
    // No more than a set file can be: a hundred megabytes are not read to be refused.
    const std::string Bytes = ReadFileHead(Path, MaxSetFileBytes + 1);
    return ParseRibSet(Bytes, std::filesystem::path(Path).parent_path().string(), ExtractFileName(Path));
}

std::string SectionFile(const std::string& Given, const std::string& Folder) {
    const std::filesystem::path Path(Given);
    return (Path.is_absolute() || Folder.empty() ? Path : std::filesystem::path(Folder) / Path).string();
}

TRibSet ParseRibSet(std::string_view Bytes, const std::string& Folder, const std::string& Name) {
    RefuseNonText(Bytes);
    RefuseWhatTheParserCannotTake(Bytes);
    TValue Data;
    try {
        std::istringstream In{std::string(Bytes)};
        Data = toml::parse(In, Name);
    } catch (const toml::exception& Error) {
        Fail(std::max<int64_t>(1, static_cast<int64_t>(Error.location().line())),
             Say("kein gültiges TOML ({})", TomlMistake(Error.what())));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        Fail(1, Tr("kein gültiges TOML"));
    }
    if (!Data.is_table()) Fail(1, Tr("die Datei ist keine TOML-Tabelle"));

    // Every key known; an unknown one (a typo) is an error, the first in the file named.
    static const std::vector<std::string> Known = {
        "root",     "tip",        "unit",      "half_span",       "ribs",
        "stations", "root_chord", "tip_chord", "chords",          "washout",
        "pivot",    "sweep",      "points",    "sheeting_top",    "sheeting_bottom",
        "notch",    "hotwire",    "panel",     "rib_thickness",   "te_stock",
        "le_stock", "holes",      "tabs",      "sheeting_top_to", "sheeting_bottom_to",
        "cap_top",  "cap_bottom", "balance",   "materials"};
    const auto& Table = Data.as_table();
    RefuseUnknownKeys(Table, Known, "");
    const auto Find = [&](const std::string& Key) { return FindKey(Table, Key); };
    const auto Need = [&](const std::string& Key) -> const TValue& {
        if (const TValue* V = Find(Key)) return *V;
        Fail(1, Say("der Schlüssel \"{}\" fehlt", Key));
    };

    TRibSet Set;
    const auto Section = [&](const std::string& Key) {
        const TValue& V = Need(Key);
        const std::string File = Text(V, Key);
        if (File.empty()) Fail(LineOf(V), Say("\"{}\" nennt keine Datei", Key));
        return SectionFile(File, Folder);
    };
    Set.Root = Section("root");
    Set.Tip = Find("tip") ? Section("tip") : Set.Root;
    if (const TValue* V = Find("unit")) {
        const std::string Unit = Text(*V, "unit");
        if (Unit != "mm" && Unit != "in") Fail(LineOf(*V), Tr("\"unit\" muss \"mm\" oder \"in\" sein"));
        Set.Unit = Unit == "in" ? TUnit::Inch : TUnit::Millimetre;
    }
    // The ribs' line for the messages about all of them.
    int64_t RibsLine = 1;
    if (const TValue* PanelTables = Find("panel")) {
        // A planform of panels says span, ribs, chords, sweep and washout per panel.
        for (const char* Key :
             {"half_span", "ribs", "stations", "tip", "tip_chord", "chords", "washout", "sweep"})
            if (const TValue* V = Find(Key))
                Fail(LineOf(*V), Say("\"{}\" und [[panel]] schließen einander aus: die Abschnitte geben es "
                                     "je Abschnitt an",
                                     Key));
        Set.RootChord = RibChord(Bounded(Number(
                                             Need("root_chord"), "root_chord", [](double N) { return N > 0; },
                                             N_("eine Zahl über 0")),
                                         Need("root_chord"), "root_chord"),
                                 Need("root_chord"), "root_chord", Set.Unit);
        ReadPanels(*PanelTables, Set, Folder);
        RibsLine = Set.Panels.front().FileLine + 1;
    } else {
        Set.HalfSpan = Drawable(Bounded(Number(
                                            Need("half_span"), "half_span", [](double N) { return N > 0; },
                                            N_("eine Zahl über 0")),
                                        Need("half_span"), "half_span"),
                                Need("half_span"), "half_span", Set.Unit);

        const TValue* Count = Find("ribs");
        const TValue* Stations = Find("stations");
        if (Count && Stations)
            Fail(LineOf(*Stations), Tr("\"ribs\" und \"stations\" schließen einander aus"));
        if (Count) {
            const size_t N = RibCount(*Count);
            Set.Count = N;
            for (size_t I = 0; I < N; ++I)
                Set.Stations.push_back(I + 1 == N ? Set.HalfSpan
                                                  : Set.HalfSpan * static_cast<double>(I) /
                                                        static_cast<double>(N - 1));
        } else if (Stations) {
            Set.Stations = Numbers(*Stations, "stations");
            if (Set.Stations.size() < 2 || Set.Stations.size() > 10000)
                Fail(LineOf(*Stations),
                     Say("\"stations\" braucht 2 bis 10000 Einträge (hier {})", Set.Stations.size()));
            for (size_t I = 0; I < Set.Stations.size(); ++I)
                if (Set.Stations[I] < 0 || Set.Stations[I] > Set.HalfSpan ||
                    (I > 0 && Set.Stations[I] <= Set.Stations[I - 1]))
                    Fail(LineOf(*Stations),
                         Say("\"stations\" müssen von 0 bis half_span steigen (Eintrag {})", I + 1));
        } else {
            Fail(1, Tr("der Schlüssel \"ribs\" oder \"stations\" fehlt"));
        }

        const TValue* Chords = Find("chords");
        const TValue* RootChord = Find("root_chord");
        const TValue* TipChord = Find("tip_chord");
        const auto Positive = [](double N) { return N > 0; };
        if (Chords && (RootChord || TipChord))
            Fail(LineOf(*Chords), Tr("\"chords\" und \"root_chord\"/\"tip_chord\" schließen einander aus"));
        if (Chords) {
            Set.Chords = Numbers(*Chords, "chords");
            if (Set.Chords.size() != Set.Stations.size())
                Fail(LineOf(*Chords), Say("\"chords\" braucht eine Tiefe je Rippe ({}, nicht {})",
                                          Set.Stations.size(), Set.Chords.size()));
            for (double C : Set.Chords) {
                if (!(C > 0)) Fail(LineOf(*Chords), Tr("\"chords\" müssen Zahlen über 0 sein"));
                RibChord(Bounded(C, *Chords, "chords"), *Chords, "chords", Set.Unit);
            }
        } else {
            const double Root =
                RibChord(Bounded(Number(Need("root_chord"), "root_chord", Positive, N_("eine Zahl über 0")),
                                 Need("root_chord"), "root_chord"),
                         Need("root_chord"), "root_chord", Set.Unit);
            const double Tip =
                TipChord ? RibChord(Bounded(Number(*TipChord, "tip_chord", Positive, N_("eine Zahl über 0")),
                                            *TipChord, "tip_chord"),
                                    *TipChord, "tip_chord", Set.Unit)
                         : Root;
            Set.RootChord = Root;
            Set.TipChord = Tip;
            for (double S : Set.Stations) Set.Chords.push_back(Root + (Tip - Root) * (S / Set.HalfSpan));
        }
        if (const TValue* V = Find("washout"))
            Set.Washout = Number(
                *V, "washout", [](double N) { return std::fabs(N) <= 45; },
                N_("ein Winkel von -45 bis 45 Grad"));
        if (const TValue* V = Find("sweep")) Set.Sweep = Bounded(Number(*V, "sweep"), *V, "sweep");
        RibsLine = LineOf(Count ? *Count : *Stations);
        // Ribs nearer than the drawings' last decimal would be drawn at one place.
        for (size_t I = 1; I < Set.Stations.size(); ++I)
            if (!(Set.Stations[I] - Set.Stations[I - 1] >= ShortestLength(Set.Unit)))
                Fail(RibsLine,
                     Say("\"{}\": die Rippen {} und {} lägen näher als 0,001 mm beieinander, an einer "
                         "Stelle der Zeichnung",
                         Count ? "ribs" : "stations", I, I + 1));
    }
    if (const TValue* V = Find("pivot"))
        Set.Pivot = Number(
                        *V, "pivot", [](double N) { return N >= 0 && N <= 100; },
                        N_("eine Zahl von 0 bis 100 (% der Tiefe)")) /
                    100;
    if (const TValue* V = Find("points")) {
        if (!V->is_integer() || V->as_integer() < static_cast<int64_t>(shape::MinRepanel) ||
            V->as_integer() > 100000)
            Fail(LineOf(*V),
                 Say("\"points\" muss eine ganze Zahl von {} bis 100000 sein", shape::MinRepanel));
        Set.Points = static_cast<size_t>(V->as_integer());
    }
    // No sheeting, or one the cut line can show: thinner than its shortest segment it would only leave
    // slivers of the rib.
    const double Thinnest = ShortestSegment(Set.Unit);
    const auto Sheeting = [Thinnest](double N) { return N == 0 || N >= Thinnest; };
    const std::string SheetingRange =
        Say("0 oder mindestens {} (dünner als 0,01 mm schneidet keine Maschine)",
            Set.Unit == TUnit::Inch ? "0.000394" : "0.01");
    if (const TValue* V = Find("sheeting_top"))
        Set.SheetingTop = Bounded(Number(*V, "sheeting_top", Sheeting, SheetingRange), *V, "sheeting_top");
    if (const TValue* V = Find("sheeting_bottom"))
        Set.SheetingBottom =
            Bounded(Number(*V, "sheeting_bottom", Sheeting, SheetingRange), *V, "sheeting_bottom");
    // A D-box: the sheeting ends at a share of the chord, cap strips behind.
    for (const auto& [Key, Into] : {std::pair{"sheeting_top_to", &Set.SheetingTopTo},
                                    std::pair{"sheeting_bottom_to", &Set.SheetingBottomTo}})
        if (const TValue* V = Find(Key))
            *Into = Number(
                        *V, Key, [](double N) { return N > 0 && N <= 100; },
                        N_("über 0 und höchstens 100 (% der Tiefe)")) /
                    100;
    for (const auto& [Key, Into] :
         {std::pair{"cap_top", &Set.CapTop}, std::pair{"cap_bottom", &Set.CapBottom}})
        if (const TValue* V = Find(Key)) *Into = Bounded(Number(*V, Key, Sheeting, SheetingRange), *V, Key);
    if (const TValue* V = Find("rib_thickness"))
        Set.RibThickness =
            Bounded(Number(
                        *V, "rib_thickness", [](double N) { return N >= 0; }, N_("eine Zahl ab 0")),
                    *V, "rib_thickness");
    if (const TValue* V = Find("te_stock")) {
        Set.TeStock = Bounded(Number(
                                  *V, "te_stock", [](double N) { return N >= 0; }, N_("eine Zahl ab 0")),
                              *V, "te_stock");
        Set.TeStockLine = LineOf(*V) - 1;
    }
    if (const TValue* V = Find("notch")) {
        if (!V->is_array()) Fail(LineOf(*V), Tr("\"notch\" muss als [[notch]] stehen"));
        for (const TValue& Item : V->as_array()) {
            if (!Item.is_table()) Fail(LineOf(Item), Tr("\"notch\" muss als [[notch]] stehen"));
            if (Set.Notches.size() == static_cast<size_t>(MaxNotches))
                Fail(LineOf(Item), Say("mehr als {} Ausschnitte ([[notch]])", MaxNotches));
            static const std::vector<std::string> Keys = {"at", "from_nose", "width", "depth", "side"};
            RefuseUnknownKeys(Item.as_table(), Keys, "[[notch]]");
            const auto Get = [&](const std::string& Key) -> const TValue& {
                const auto It = Item.as_table().find(Key);
                if (It == Item.as_table().end()) Fail(LineOf(Item), Say("[[notch]] ohne \"{}\"", Key));
                return It->second;
            };
            TNotch Notch;
            const auto At = Item.as_table().find("at"), FromNose = Item.as_table().find("from_nose");
            if (At != Item.as_table().end() && FromNose != Item.as_table().end())
                Fail(LineOf(FromNose->second),
                     Tr("[[notch]] mit \"at\" und \"from_nose\": nur eins von beiden"));
            if (FromNose != Item.as_table().end()) {
                Notch.At = Drawable(Bounded(Number(
                                                FromNose->second, "from_nose", [](double N) { return N > 0; },
                                                N_("eine Zahl über 0")),
                                            FromNose->second, "from_nose"),
                                    FromNose->second, "from_nose", Set.Unit);
                Notch.FromNose = true;
            } else {
                Notch.At = Number(
                               Get("at"), "at", [](double N) { return N > 0 && N < 100; },
                               N_("über 0 und unter 100 (% der Tiefe)")) /
                           100;
            }
            Notch.Width = Drawable(
                Bounded(Number(
                            Get("width"), "width", [](double N) { return N > 0; }, N_("eine Zahl über 0")),
                        Get("width"), "width"),
                Get("width"), "width", Set.Unit);
            Notch.Depth = Drawable(
                Bounded(Number(
                            Get("depth"), "depth", [](double N) { return N > 0; }, N_("eine Zahl über 0")),
                        Get("depth"), "depth"),
                Get("depth"), "depth", Set.Unit);
            const std::string Side = Text(Get("side"), "side");
            if (Side != "top" && Side != "bottom")
                Fail(LineOf(Get("side")), Tr("\"side\" muss \"top\" oder \"bottom\" sein"));
            Notch.Top = Side == "top";
            Notch.FileLine = LineOf(Item) - 1;
            Set.Notches.push_back(Notch);
        }
    }
    if (const TValue* V = Find("le_stock")) Set.LeStock = ReadLeStock(*V, Set.Unit);
    if (const TValue* V = Find("holes")) Set.Holes = ReadHoles(*V, Set.Unit);
    if (const TValue* V = Find("tabs")) Set.Tabs = ReadTabs(*V, Set.Unit);
    if (const TValue* V = Find("hotwire")) Set.Hotwire = ReadHotwire(*V, Set);
    if (const TValue* V = Find("balance")) ReadRowTable(*V, settables::Balance, Set);
    if (const TValue* V = Find("materials")) ReadRowTable(*V, settables::Materials, Set);
    // Each limit alone is not enough: ten thousand ribs of a hundred thousand points would need 50 GB.
    const double Total = static_cast<double>(Set.Stations.size()) * static_cast<double>(Set.Points);
    if (Total > MaxSetPoints) {
        const TValue* Points = Find("points");
        Fail(Points ? LineOf(*Points) : RibsLine,
             Say("die Rippen hätten zusammen {} Punkte, höchstens {} gehen (\"points\" mal Zahl der Rippen)",
                 static_cast<int64_t>(Total), MaxSetPoints));
    }
    return Set;
}

namespace {

// Value as the shortest TOML number that reads back as Value once divided by Per (100 for a percentage).
std::string TomlNumber(double Value, double Per = 1) {
    char Text[40];
    const auto Back = [&](const char* End) {
        double Read = 0;
        ReadDouble(Text, End, Read);
        return Read / Per == Value;
    };
    char* End = WriteShortest(Text, Value * Per);
    for (int Digits = 1; !Back(End) && Digits <= 17; ++Digits)
        End = WriteGeneralDigits(Text, Value * Per, Digits);
    // A fraction no percentage divides back to (not one typed as a percentage): the nearest there is.
    if (!Back(End)) End = WriteShortest(Text, Value * Per);
    std::string Out(Text, End);
    // Many digits and no point or exponent would be a TOML integer, which may not hold them.
    if (Out.find_first_of(".e") == std::string::npos && Out.size() > 15) Out += ".0";
    return Out;
}

std::string TomlString(const std::string& Text, const std::string& Key) {
    std::string Out = "\"";
    for (size_t I = 0; I < Text.size();) {
        const auto B = static_cast<unsigned char>(Text[I]);
        const size_t Length = Utf8Length(Text, I);
        if (Length == 0)
            throw EProfileError(Say(
                "\"{}\": der Pfad \"{}\" ist kein UTF-8-Text und kann nicht in der Datei stehen", Key, Text));
        if (B == '"' || B == '\\') {
            Out += '\\';
            Out += static_cast<char>(B);
        } else if (B < 0x20 || B == 0x7F) {
            static const char Hex[] = "0123456789ABCDEF";
            Out += "\\u00";
            Out += Hex[B >> 4];
            Out += Hex[B & 15];
        } else {
            Out.append(Text, I, Length);
        }
        I += Length;
    }
    return Out + "\"";
}

// Path as the file names it: relative to Folder where it lies in Folder or below, else absolute.
// Folder empty is the current folder; a path that cannot be made absolute stays as it is.
std::string PathFrom(const std::string& Path, const std::string& Folder) {
    namespace fs = std::filesystem;
    const auto Absolute = [](const std::string& P) {
        std::error_code Error;
        fs::path Full = fs::absolute(P.empty() ? fs::path(".") : fs::path(P), Error);
        return (Error ? fs::path(P) : Full).lexically_normal();
    };
    const fs::path Full = Absolute(Path);
    const fs::path Relative = Full.lexically_relative(Absolute(Folder));
    if (!Relative.empty() && *Relative.begin() != "..") return Relative.generic_string();
    return Full.string();
}

} // namespace

namespace {

// Whether the file of Set holds Key (of its Row-th panel or notch): as its row says, and not where a key
// that excludes it is written.
bool Written(const TSetKey& Key, const TRibSet& Set, size_t Row) {
    bool Holds = true;
    if (Key.Write == TWriteBack::WhenGiven) {
        Holds = Key.Given(Set, Row);
    } else if (Key.Write == TWriteBack::WhenNotDefault) {
        const TKeyValue Value = Key.Member.Get(Set, Row);
        if (const double* Number = std::get_if<double>(&Value))
            Holds = *Number != DefaultIn(Key, Set.Unit) / Key.Per;
        else
            Holds = std::get<int64_t>(Value) != 0;
    }
    if (!Holds) return false;
    for (const TKeyRule& Rule : KeyRules())
        if (Rule.Table == Key.Table &&
            std::find(Rule.Against.begin(), Rule.Against.end(), Key.Key) != Rule.Against.end())
            if (const TSetKey* Other = FindSetKey(Rule.Table, Rule.Key); Other && Written(*Other, Set, Row))
                return false;
    return true;
}

// The value of Key (of the Row-th panel or notch) in Set as the file writes it.
std::string ValueText(const TSetKey& Key, const TRibSet& Set, size_t Row, const std::string& Folder) {
    const TKeyValue Value = Key.Member.Get(Set, Row);
    switch (Key.Kind) {
    case TKeyKind::Count:
        return IntToStr(std::get<int64_t>(Value));
    case TKeyKind::Choice:
        return "\"" + std::string(Key.Choices[static_cast<size_t>(std::get<int64_t>(Value))]) + "\"";
    case TKeyKind::Path:
        return TomlString(PathFrom(std::get<std::string>(Value), Folder), std::string(Key.Key));
    case TKeyKind::GCode:
        return TomlString(std::get<std::string>(Value), std::string(Key.Key));
    case TKeyKind::List: {
        std::string Out = "[";
        for (double Item : std::get<std::vector<double>>(Value))
            Out += (Out.size() > 1 ? ", " : "") + TomlNumber(Item, Key.Per);
        return Out + "]";
    }
    default:
        return TomlNumber(std::get<double>(Value), Key.Per);
    }
}

// The keys of Table (of its Row-th panel or notch) that Set's file holds, each on a line, or, Inline, as
// one inline table's; then, of the top level, its tables, each under its heading.
std::string TableText(std::string_view Table, const TRibSet& Set, size_t Row, const std::string& Folder,
                      bool Inline = false) {
    std::string Out, Tables;
    for (const TSetKey* Key : KeysOf(Table)) {
        if (!Written(*Key, Set, Row)) continue;
        if (Key->Kind == TKeyKind::Tables) {
            const auto Count = static_cast<size_t>(std::get<int64_t>(Key->Member.Get(Set, 0)));
            for (size_t Item = 0; Item < Count; ++Item)
                Tables += "\n[[" + std::string(Key->Key) + "]]\n" + TableText(Key->Key, Set, Item, Folder);
        } else if (Key->Kind == TKeyKind::Table && Key->Inline) {
            Out += std::string(Key->Key) + " = { " + TableText(Key->Key, Set, 0, Folder, true) + " }\n";
        } else if (Key->Kind == TKeyKind::Table) {
            Tables += "\n[" + std::string(Key->Key) + "]\n" + TableText(Key->Key, Set, 0, Folder);
        } else {
            Out += (Inline && !Out.empty() ? ", " : "") + std::string(Key->Key) + " = " +
                   ValueText(*Key, Set, Row, Folder) + (Inline ? "" : "\n");
        }
    }
    return Out + Tables;
}

} // namespace

std::string RibSetText(const TRibSet& Set, const std::string& Folder) {
    return TableText(settables::Top, Set, 0, Folder);
}

void SaveRibSet(const TRibSet& Set, const std::string& Path) {
    const std::string Text = RibSetText(Set, std::filesystem::path(Path).parent_path().string());
    TSafeFile File(Path);
    File.Write(Text);
    File.Commit();
}
} // namespace ribs
