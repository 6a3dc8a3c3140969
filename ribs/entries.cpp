#include "entries.h"

#include "drawing.h"
#include "errors.h"
#include "language.h"
#include "numbers.h"
#include "setcheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using i18n::N_;
using i18n::Say;
using i18n::Tr;
using i18n::TrC;

namespace ribs {

namespace {

// The entries' names by their labels (marked N_): the set's keys and those of its tables but the unit and
// [hotwire] itself, as the dialogs name them in messages.
std::vector<std::pair<std::string, const char*>> MakeLabels() {
    std::vector<std::pair<std::string, const char*>> Labels;
    for (const TSetKey& Row : SetKeys())
        if (Row.Table != settables::Panel && Row.Table != settables::Notch && Row.Key != "unit" &&
            Row.Key != settables::Hotwire)
            Labels.emplace_back(EntryName(Row), Row.Label);
    return Labels;
}
const std::vector<std::pair<std::string, const char*>>& Labels() {
    static const std::vector<std::pair<std::string, const char*>> Made = MakeLabels();
    return Made;
}

// The keys of the tables of notches and of panels a message names by the labels of their columns.
std::vector<std::pair<std::string, const char*>> ColumnLabels() {
    std::vector<std::pair<std::string, const char*>> Columns;
    for (const auto& [Table, Key] :
         {std::pair{settables::Panel, "span"}, std::pair{settables::Panel, "sweep_line"},
          std::pair{settables::Panel, "dihedral"}, std::pair{settables::Panel, "break_rib"},
          std::pair{settables::Panel, "chord_law"}, std::pair{settables::Notch, "from_nose"}})
        Columns.emplace_back(Key, FindSetKey(Table, Key)->Label);
    return Columns;
}

void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
}

// Says Message with Key's label in place of "Key" (and « Key »), as the dialogs name it.
void ByLabel(std::string& Message, std::string_view Key, std::string_view Label) {
    for (const auto& [Open, Close] : {std::pair{"\"", "\""}, std::pair{"« ", " »"}})
        ReplaceAll(Message, Open + std::string(Key) + Close, Open + std::string(Label) + Close);
}

[[noreturn]] void Fail(const std::string& Key, const std::string& Why) {
    std::string Said = InEntryWords(Why);
    // "Wurzeltiefe: \"Wurzeltiefe\" muss …" once: "Wurzeltiefe: muss …".
    const std::string Label = EntryLabel(Key);
    for (const std::string& Named : {"\"" + Label + "\" ", "« " + Label + " » "})
        if (!Label.empty() && Said.starts_with(Named)) Said.erase(0, Named.size());
    throw EProfileError(Label + ": " + Said);
}

// Strips blanks, tabs and line ends from both ends; a text of nothing else becomes empty, which
// callers take as "not given".
std::string Trimmed(const std::string& S) {
    const size_t B = S.find_first_not_of(" \t\r\n");
    if (B == std::string::npos) return {};
    return S.substr(B, S.find_last_not_of(" \t\r\n") - B + 1);
}

// Reads one number and reports a bad one under Key's label. An ambiguous number keeps the reader's
// own message, while other unreadable text is quoted as typed, less the surrounding blanks.
// Entries that may be blank are tested for that before they get here.
double Value(const std::string& Key, const std::string& Text) {
    const std::string T = Trimmed(Text);
    try {
        return TypedNumber(T);
    } catch (const EAmbiguousNumber& Error) {
        Fail(Key, Error.Message());
    } catch (const EConvertError&) {
        Fail(Key, Say("\"{}\" ist keine Zahl", T));
    }
}

// Splits at white space and semicolons but not at commas, so "1,5; 2,5" gives the two items "1,5"
// and "2,5", and what a comma means is left to TypedNumber. The first bad item ends the reading.
// Callers take an empty result as "no list given".
std::vector<double> List(const std::string& Key, const std::string& Text) {
    std::vector<double> Values;
    for (const std::string& Item : SplitTokens(Text, " \t\r\n;")) {
        try {
            Values.push_back(TypedNumber(Item));
        } catch (const EAmbiguousNumber& Error) {
            Fail(Key, Error.Message());
        } catch (const EConvertError&) {
            Fail(Key, Say("\"{}\" ist keine Zahl (Zahlen durch Leerzeichen oder ; trennen)", Item));
        }
    }
    return Values;
}

// A number as the entries show it: up to six decimals, without trailing zeros, with Decimal as the mark.
std::string Number(double V, char Decimal) {
    return ShownNumber(V, 6, i18n::TZeros::Dropped, Decimal);
}

} // namespace

std::vector<std::string> SetTextKeys() {
    std::vector<std::string> Keys;
    for (const TSetKey& Row : SetKeys())
        if (TypedAsText(Row) && Row.Table != settables::Hotwire) Keys.push_back(EntryName(Row));
    return Keys;
}

std::vector<std::string> HotwireTextKeys() {
    std::vector<std::string> Keys;
    for (const TSetKey* Row : KeysOf(settables::Hotwire))
        if (TypedAsText(*Row)) Keys.push_back(EntryName(*Row));
    return Keys;
}

std::string& EntryText(TRibEntries& E, std::string_view Key) {
    const auto It = E.Texts.find(Key);
    if (It == E.Texts.end()) throw EProfileError(Say("kein Eintrag \"{}\"", Key));
    return It->second;
}

std::string InEntryWords(std::string_view Message) {
    std::string Said(Message);
    // A section by its entry at the start: "root: …", "root (clarky.dat): …", "tip (Abschnitt 2): …".
    for (const char* Key : {"root", "tip"}) {
        const std::string_view K(Key);
        if (Said.starts_with(std::string(K) + ":") || Said.starts_with(std::string(K) + " ("))
            Said.replace(0, K.size(), EntryLabel(Key));
    }
    const bool French = i18n::Language() == i18n::TLanguage::French;
    ReplaceAll(Said, "break_rib = \"square\"",
               std::string(Tr("Knickrippe")) + (French ? " « " : " \"") + std::string(Tr("rechtwinklig")) +
                   (French ? " »" : "\""));
    // "min_size" in [holes]: the entry "holes_min_size".
    for (const auto& [Key, Label] : Labels()) {
        const std::string_view Entry(Key);
        for (const char* Table : {"holes", "tabs", "le_stock", "sheet", "materials"}) {
            const std::string Prefix = std::string(Table) + "_";
            if (!Entry.starts_with(Prefix)) continue;
            const std::string Sub(Entry.substr(Prefix.size()));
            for (const char* In : {" in [", " dans ["})
                for (const auto& [Open, Close] : {std::pair{"\"", "\""}, std::pair{"« ", " »"}}) {
                    const std::string Was = Open + Sub + Close;
                    const size_t At = Said.find(Was);
                    if (At == std::string::npos) continue;
                    // Its table named after it, or before it ("un « min_size » plus grand dans [holes]").
                    const std::string After = In + std::string(Table) + "]";
                    const size_t TableAt = Said.find(After, At);
                    if (TableAt == std::string::npos) continue;
                    Said.erase(TableAt, After.size());
                    Said.replace(At, Was.size(), Open + std::string(Tr(Label)) + Close);
                }
        }
    }
    const auto Named = [&](std::string_view Key, std::string_view Label) {
        ByLabel(Said, Key, Label);
        // A key of two words is a key also where no quotes mark it ("bis half_span steigen").
        if (Key.find('_') == std::string_view::npos) return;
        // Between blanks and punctuation only: a file's name that holds it ("my-half_span.dat") stays.
        const auto Apart = [](char C) {
            return std::string_view(" (),:;").find(C) != std::string_view::npos;
        };
        const std::string Quoted = (French ? "« " : "\"") + std::string(Label) + (French ? " »" : "\"");
        for (size_t At = Said.find(Key); At != std::string::npos; At = Said.find(Key, At + 1))
            if ((At == 0 || Apart(Said[At - 1])) &&
                (At + Key.size() == Said.size() || Apart(Said[At + Key.size()])))
                Said.replace(At, Key.size(), Quoted);
    };
    for (const auto& [Key, Label] : Labels()) Named(Key, Tr(Label));
    for (const auto& [Key, Label] : ColumnLabels()) Named(Key, Tr(Label));
    return Said;
}

std::string EntryLabel(const std::string& Key) {
    for (const auto& [K, Label] : Labels())
        if (Key == K) return std::string(Tr(Label));
    return {};
}

namespace {

TGiven Typed(const std::string& Name, const std::string& Text) {
    return TGiven{Value(Name, Text), 0, {}};
}
TGiven Word(std::string_view Word) {
    return TGiven{std::string(Word), 0, {}};
}
TGiven Whole(size_t N) {
    return TGiven{static_cast<int64_t>(N), 0, {}};
}

// Whether the entries give Row's key: a typed key where its text is not empty, a table of rows where it
// has one.
bool Typed(const TRibEntries& E, std::string_view Table, std::string_view Key) {
    if (Table == settables::Top && Key == settables::Panel) return !E.Panels.empty();
    const TSetKey* Row = FindSetKey(Table, Key);
    if (!Row || !TypedAsText(*Row)) return false;
    const auto It = E.Texts.find(EntryName(*Row));
    if (It == E.Texts.end()) return false;
    // A list of no numbers (";") is none.
    return Row->Kind == TKeyKind::List ? !SplitTokens(It->second, " \t\r\n;").empty()
                                       : !Trimmed(It->second).empty();
}

// Whether a key the entries give excludes Key of Table ("chords" typed: "root_chord" and "tip_chord").
bool Excluded(const TRibEntries& E, std::string_view Table, std::string_view Key) {
    for (const TKeyRule& Rule : KeyRules())
        if (Rule.Table == Table &&
            std::find(Rule.Against.begin(), Rule.Against.end(), Key) != Rule.Against.end() &&
            Typed(E, Table, Rule.Key))
            return true;
    return false;
}

// The typed keys of Table into Keys, each read from its text by its row's kind: a number, a list, a G-code
// line. An empty text of a key whose field says what empty means (its hint) is not given; nor is a key
// another given key excludes.
void TypedKeys(const TRibEntries& E, std::string_view Table, TGivenTable& Keys) {
    for (const TSetKey* Row : KeysOf(Table)) {
        if (!TypedAsText(*Row) || Excluded(E, Table, Row->Key)) continue;
        const std::string Name = EntryName(*Row);
        const auto It = E.Texts.find(Name);
        const std::string Text = It == E.Texts.end() ? std::string() : It->second;
        if (*Row->Hint && !Typed(E, Table, Row->Key)) continue;
        // An empty key of the wing's tables takes its default.
        if ((Table == settables::Balance || Table == settables::Materials) && Trimmed(Text).empty()) continue;
        const std::string Key(Row->Key);
        if (Row->Kind == TKeyKind::GCode)
            Keys.Keys[Key] = Word(Trimmed(Text));
        else if (Row->Kind == TKeyKind::List)
            Keys.Keys[Key] = TGiven{List(Name, Text), 0, {}};
        else
            Keys.Keys[Key] = Typed(Name, Text);
    }
}

// A table of the set as typed, among the top level's keys as well.
TGivenTable& AddTable(TGivenSet& Given, std::string_view Name) {
    Given.Tables[""].front().Keys[std::string(Name)] = Whole(1);
    std::vector<TGivenTable>& Rows = Given.Tables[std::string(Name)];
    Rows.emplace_back();
    return Rows.back();
}

// The set's own keys as typed: its sections, its unit, its planform's and its cut's numbers.
void TypedTop(const TRibEntries& E, TGivenTable& Top) {
    const std::string Root = Trimmed(E.Root);
    if (Root.empty()) Fail("root", std::string(Tr("kein Profil gewählt")));
    Top.Keys["root"] = Word(Root);
    if (const std::string Tip = Trimmed(E.Tip); !Tip.empty() && !Excluded(E, settables::Top, "tip"))
        Top.Keys["tip"] = Word(Tip);
    Top.Keys["unit"] = Word(E.Unit == TUnit::Inch ? "in" : "mm");
    TypedKeys(E, settables::Top, Top);
    if (!Excluded(E, settables::Top, "ribs") && !Top.Find("stations")) Top.Keys["ribs"] = Whole(E.Count);
    Top.Keys["points"] = Whole(E.Points);
}

// The tables of the details as typed: le_stock where it has a width or a height, and those ticked.
void TypedTables(const TRibEntries& E, TGivenSet& Given) {
    TGivenTable Stock;
    TypedKeys(E, settables::LeStock, Stock);
    if (std::get<double>(Stock.Keys["width"].Value) != 0 ||
        std::get<double>(Stock.Keys["height"].Value) != 0) {
        Stock.Keys["shape"] = Word(E.LeDiamond ? "diamond" : "square");
        AddTable(Given, settables::LeStock) = Stock;
    }
    if (E.Holes.Given) {
        TGivenTable& Holes = AddTable(Given, settables::Holes);
        TypedKeys(E, settables::Holes, Holes);
        Holes.Keys["shape"] = Word(E.Holes.Fitted ? "fitted" : "round");
    }
    if (E.Tabs.Given) TypedKeys(E, settables::Tabs, AddTable(Given, settables::Tabs));
}

void TypedNotches(const TRibEntries& E, TGivenSet& Given) {
    for (size_t Row = 0; Row < E.Notches.size(); ++Row) {
        const TNotchEntries& N = E.Notches[Row];
        // A cell that holds no number: its row and its column by its label, as a panel's.
        const auto Cell = [&](std::string_view Key, const std::string& Text) {
            const std::string T = Trimmed(Text);
            const std::string_view Column = ShownLabel(*FindSetKey(settables::Notch, Key));
            try {
                return TGiven{TypedNumber(T), 0, {}};
            } catch (const EAmbiguousNumber& Error) {
                Fail("notch", Say("Zeile {}: {}: {}", Row + 1, Column, Error.Message()));
            } catch (const EConvertError&) {
                Fail("notch", Say("Zeile {}: {}: \"{}\" ist keine Zahl", Row + 1, Column, T));
            }
        };
        Given.Tables[""].front().Keys["notch"] = Whole(1);
        TGivenTable Notch;
        const std::string_view Place = N.FromNose ? "from_nose" : "at";
        Notch.Keys[std::string(Place)] = Cell(Place, N.At);
        Notch.Keys["width"] = Cell("width", N.Width);
        Notch.Keys["depth"] = Cell("depth", N.Depth);
        Notch.Keys["side"] = Word(N.Top ? "top" : "bottom");
        Given.Tables["notch"].push_back(std::move(Notch));
    }
}

void TypedHotwire(const TRibEntries& E, TGivenSet& Given) {
    if (!E.Hotwire.Given) return;
    TGivenTable& Hot = AddTable(Given, settables::Hotwire);
    TypedKeys(E, settables::Hotwire, Hot);
    Hot.Keys["feed_mode"] = Word(E.Hotwire.InverseTime ? "inverse_time" : "units_per_minute");
    Hot.Keys["axes"] = Word(E.Hotwire.Xyza ? "XYZA" : "XYUV");
    if (const TGiven* Travel = Hot.Find("travel");
        Travel && std::get<std::vector<double>>(Travel->Value).size() != 2)
        Fail("travel",
             std::string(
                 Tr("zwei Zahlen, die erste und die zweite Achse (durch Leerzeichen oder ; getrennt)")));
}

void TypedSheet(const TRibEntries& E, TGivenSet& Given) {
    if (!E.Sheet.Given) return;
    TGivenTable& Sheet = AddTable(Given, settables::Sheet);
    TypedKeys(E, settables::Sheet, Sheet);
    const TSetKey& Grain = *FindSetKey(settables::Sheet, "grain");
    Sheet.Keys["grain"] = Word(Grain.Choices.at(static_cast<size_t>(std::clamp(E.Sheet.Grain, 0, 2))));
    Sheet.Keys["copies"] = Whole(E.Sheet.Copies);
}

// The [balance] and [materials] tables as typed, where given.
void TypedWing(const TRibEntries& E, TGivenSet& Given) {
    if (E.BalanceTable.Given) TypedKeys(E, settables::Balance, AddTable(Given, settables::Balance));
    if (!E.MaterialsTable.Given) return;
    TGivenTable& Materials = AddTable(Given, settables::Materials);
    TypedKeys(E, settables::Materials, Materials);
    for (const auto& [Key, Index] :
         {std::pair{"ribs", E.MaterialsTable.Ribs}, std::pair{"spars", E.MaterialsTable.Spars}}) {
        const TSetKey& Row = *FindSetKey(settables::Materials, Key);
        Materials.Keys[Key] = Word(Row.Choices.at(static_cast<size_t>(std::clamp(Index, 0, 1))));
    }
}

// A panel as typed: its cells' numbers, its ribs as a count or the stations within it.
TGivenTable TypedPanel(const TPanelEntries& P, size_t Row) {
    const auto Cell = [&](const char* Key, const std::string& Text) {
        const std::string_view Name = FindSetKey(settables::Panel, Key)->Label;
        const std::string T = Trimmed(Text);
        try {
            return TypedNumber(T);
        } catch (const EAmbiguousNumber& Error) {
            Fail("panel", Say("Zeile {}: {}: {}", Row + 1, Tr(Name), Error.Message()));
        } catch (const EConvertError&) {
            Fail("panel", Say("Zeile {}: {}: \"{}\" ist keine Zahl", Row + 1, Tr(Name), T));
        }
    };
    TGivenTable Panel;
    Panel.Keys["span"] = TGiven{Cell("span", P.Span), 0, {}};
    const std::vector<std::string> Ribs = SplitTokens(P.Ribs, " \t\r\n;");
    if (Ribs.size() == 1) {
        const double Count = Cell("ribs", Ribs.front());
        const TSetKey& Counted = *FindSetKey(settables::Panel, "ribs");
        if (!(Count >= Counted.Min && Count <= Counted.Max && Count == std::floor(Count)))
            Fail("panel",
                 Say("Zeile {}: Rippen: eine ganze Zahl von 2 bis 10000 oder die Stationen im Abschnitt",
                     Row + 1));
        Panel.Keys["ribs"] = Whole(static_cast<size_t>(Count));
    } else {
        std::vector<double> Stations;
        for (const std::string& Item : Ribs) Stations.push_back(Cell("ribs", Item));
        Panel.Keys["stations"] = TGiven{Stations, 0, {}};
    }
    if (const std::string Tip = Trimmed(P.Tip); !Tip.empty()) Panel.Keys["tip"] = Word(Tip);
    if (!Trimmed(P.TipChord).empty()) Panel.Keys["tip_chord"] = TGiven{Cell("tip_chord", P.TipChord), 0, {}};
    if (P.Elliptic) Panel.Keys["chord_law"] = Word("elliptic");
    for (const auto& [Key, Text] : {std::pair{"sweep", &P.Sweep}, std::pair{"sweep_line", &P.SweepLine},
                                    std::pair{"dihedral", &P.Dihedral}, std::pair{"washout", &P.Washout}})
        Panel.Keys[Key] = TGiven{Cell(Key, *Text), 0, {}};
    if (P.Square) Panel.Keys["break_rib"] = Word("square");
    return Panel;
}

// An error of the check in the entries' words: the entry at fault by its label, a panel's or a notch's by
// its table's row.
[[noreturn]] void InEntries(const ESetError& Error) {
    const std::string& Message = Error.Message();
    if (Error.Table == settables::Panel && Error.Row >= 0)
        Fail("panel", Say("Zeile {}: {}", Error.Row + 1, Message));
    if (Error.Table == settables::Notch && Error.Row >= 0) {
        // Its keys by the table's columns.
        std::string Said = Message;
        for (const TSetKey* Row : KeysOf(settables::Notch)) ByLabel(Said, Row->Key, ShownLabel(*Row));
        Fail("notch", Say("Zeile {}: {}", Error.Row + 1, Said));
    }
    const TSetKey* Row = FindSetKey(Error.Table, Error.Key);
    const std::string Name = Row ? EntryName(*Row) : Error.Table;
    if (EntryLabel(Name).empty()) throw EProfileError(Message);
    // A key of a table of the details ("web" of [holes]) by the entry's label as well.
    std::string Said = Message;
    if (Row && Name != Error.Key) ByLabel(Said, Error.Key, EntryLabel(Name));
    Fail(Name, Said);
}

} // namespace

TRibSet SetFromEntries(const TRibEntries& E, const std::string& Folder) {
    TGivenSet Given;
    TGivenTable& Top = Given.Tables[""].emplace_back();
    TypedTop(E, Top);
    TypedTables(E, Given);
    TypedNotches(E, Given);
    TypedHotwire(E, Given);
    TypedSheet(E, Given);
    TypedWing(E, Given);
    for (size_t Row = 0; Row < E.Panels.size(); ++Row) {
        Top.Keys["panel"] = Whole(1);
        Given.Tables["panel"].push_back(TypedPanel(E.Panels[Row], Row));
    }
    try {
        TRibSet Set = CheckRibSet(Given, Folder);
        if (!E.BalanceTable.Given) Set.Balance = E.Balance;
        if (!E.MaterialsTable.Given) Set.Materials = E.Materials;
        return Set;
    } catch (const ESetError& Error) {
        InEntries(Error);
    }
}

TRibEntries EntriesFromSet(const TRibSet& Set, char Decimal) {
    const auto Num = [Decimal](double V) { return Number(V, Decimal); };
    const auto Joined = [&](const std::vector<double>& Values, double Per) {
        std::string S;
        for (double V : Values) S += (S.empty() ? "" : " ") + Num(V * Per);
        return S;
    };
    TRibEntries E;
    // The typed keys by their rows: where the set has their table, those it gives, empty where it does not.
    for (const TSetKey& Row : SetKeys()) {
        if (!TypedAsText(Row)) continue;
        if (const TSetKey* Table = FindSetKey(settables::Top, Row.Table);
            Table && std::get<int64_t>(Table->Member.Get(Set, 0)) == 0)
            continue;
        std::string& Text = E.Texts[EntryName(Row)];
        if (Row.Write == TWriteBack::WhenGiven && !Row.Given(Set, 0)) {
            Text.clear();
            continue;
        }
        const TKeyValue Value = Row.Member.Get(Set, 0);
        // A key of the wing's tables at its default is shown empty, as it is written.
        if (const auto* N = std::get_if<double>(&Value);
            N && (Row.Table == settables::Balance || Row.Table == settables::Materials) &&
            Row.Write == TWriteBack::WhenNotDefault && *N == DefaultIn(Row, Set.Unit)) {
            Text.clear();
            continue;
        }
        if (const auto* N = std::get_if<double>(&Value)) Text = Num(*N * Row.Per);
        if (const auto* List = std::get_if<std::vector<double>>(&Value)) Text = Joined(*List, Row.Per);
        if (const auto* Line = std::get_if<std::string>(&Value)) Text = *Line;
    }
    std::string Inner = Set.Root;
    for (const TPanel& P : Set.Panels) {
        TPanelEntries Row;
        Row.Span = Num(P.Span);
        Row.Ribs = P.Count > 0 ? std::to_string(P.Count) : Joined(P.Stations, 1);
        Row.Tip = P.Tip == Inner ? std::string() : P.Tip;
        Inner = P.Tip;
        Row.TipChord = P.TipChordGiven ? Num(P.TipChord) : std::string();
        Row.Elliptic = P.ChordLaw == TChordLaw::Elliptic;
        Row.Sweep = Num(P.Sweep);
        Row.SweepLine = Num(P.SweepLine * 100);
        Row.Dihedral = Num(P.Dihedral);
        Row.Washout = Num(P.Washout);
        Row.Square = P.BreakRib == TBreakRib::Square;
        E.Panels.push_back(std::move(Row));
    }
    E.Root = Set.Root;
    E.Tip = Set.Tip == Set.Root ? std::string() : Set.Tip;
    E.Unit = Set.Unit;
    E.Count = Set.Count > 0 ? Set.Count : Set.Stations.size();
    E.Points = Set.Points;
    if (const std::optional<TLeStock>& S = Set.LeStock) E.LeDiamond = S->Diamond;
    if (const std::optional<THoles>& H = Set.Holes) E.Holes = {true, H->Fitted};
    E.Tabs.Given = Set.Tabs.has_value();
    for (const TNotch& N : Set.Notches)
        E.Notches.push_back(
            {Num(N.FromNose ? N.At : N.At * 100), Num(N.Width), Num(N.Depth), N.FromNose, N.Top});
    if (const std::optional<THotwire>& H = Set.Hotwire)
        E.Hotwire = {true, H->FeedMode == THotwire::TFeedMode::InverseTime, H->Axes == THotwire::TAxes::XYZA};
    E.Balance = Set.Balance;
    E.Materials = Set.Materials;
    E.BalanceTable.Given = Set.Balance.has_value();
    if (const std::optional<TMaterialKeys>& M = Set.Materials)
        E.MaterialsTable = {true, static_cast<int>(M->Ribs), static_cast<int>(M->Spars)};
    if (const std::optional<TSheetStock>& S = Set.Sheet)
        E.Sheet = {true, static_cast<int>(S->Grain), static_cast<size_t>(S->Copies)};
    return E;
}

} // namespace ribs
