#include "setcheck.h"

#include "edits.h"
#include "language.h"
#include "numbers.h"
#include "setfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using i18n::N_;
using i18n::Say;
using i18n::Tr;

namespace ribs {

const TGivenTable* TGivenSet::Table(std::string_view Name) const {
    const auto It = Tables.find(Name);
    return It == Tables.end() || It->second.empty() ? nullptr : &It->second.front();
}

const std::vector<TGivenTable>& TGivenSet::Rows(std::string_view Name) const {
    static const std::vector<TGivenTable> None;
    const auto It = Tables.find(Name);
    return It == Tables.end() ? None : It->second;
}

namespace {

// Where a check stands: a table's keys as given, and its row of an array (else -1).
struct TAt {
    std::string_view Table;
    const TGivenTable& Keys;
    int64_t Row = -1;
};

// An error on Key (empty: the table) at Line (from 1; 0: none).
[[noreturn]] void Fail(const TAt& At, std::string_view Key, int64_t Line, std::string_view Message) {
    ESetError Error(Message, At.Table, Key, At.Row);
    Error.FileLine = Line - 1;
    throw Error;
}

// One at Key's line, the table's where the key is not given.
[[noreturn]] void FailAt(const TAt& At, std::string_view Key, std::string_view Message) {
    const TGiven* Value = At.Keys.Find(Key);
    Fail(At, Key, Value ? Value->Line : At.Keys.Line, Message);
}

// A table as messages name it: "[holes]", "le_stock = { width = …, height = … }".
std::string TableName(std::string_view Table) {
    if (Table == settables::LeStock) return "le_stock = { width = …, height = … }";
    return "[" + std::string(Table) + "]";
}

[[noreturn]] void Missing(const TAt& At, std::string_view Key) {
    if (At.Table == settables::Top) Fail(At, Key, At.Keys.Line, Say("der Schlüssel \"{}\" fehlt", Key));
    if (At.Table == settables::Notch) Fail(At, Key, At.Keys.Line, Say("[[notch]] ohne \"{}\"", Key));
    if (At.Table == settables::Panel) Fail(At, Key, At.Keys.Line, Tr("[[panel]] ohne \"span\""));
    Fail(At, Key, At.Keys.Line, Say("der Schlüssel \"{}\" fehlt in {}", Key, TableName(At.Table)));
}

const TGiven& Need(const TAt& At, std::string_view Key) {
    if (const TGiven* Value = At.Keys.Find(Key)) return *Value;
    Missing(At, Key);
}

// Whether N ribs are as many as a set may have: the range of "ribs", whether counted or listed.
bool RibsInRange(size_t N) {
    const TSetKey& Ribs = *FindSetKey(settables::Top, "ribs");
    return static_cast<double>(N) >= Ribs.Min && static_cast<double>(N) <= Ribs.Max;
}

// Value in its shortest form, for messages.
std::string Shortest(double Value) {
    char Text[40];
    return std::string(Text, WriteShortest(Text, Value));
}

// The shortest length the drawings' last decimal holds: a thousandth of a millimetre (in inches its
// equivalent). Shorter, ribs fall on one place and outlines on one point.
double ShortestLength(TUnit Unit) {
    return Unit == TUnit::Inch ? 0.001 / 25.4 : 0.001;
}

// A row's range in the messages' words.
std::string RangeWords(const TSetKey& Row, TUnit Unit) {
    if (Row.Kind == TKeyKind::Sheeting)
        // No sheeting, or one the cut line can show: thinner than its shortest segment it would only leave
        // slivers of the rib.
        return Say("0 oder mindestens {} (dünner als 0,01 mm schneidet keine Maschine)",
                   Unit == TUnit::Inch ? "0.000394" : "0.01");
    if (std::string_view(Row.Range).find("{}") != std::string_view::npos)
        return Say(Row.Range, static_cast<int64_t>(MaxLength));
    return std::string(Tr(Row.Range));
}

bool InRange(const TSetKey& Row, TKeyKind Kind, double N, TUnit Unit) {
    if (Kind == TKeyKind::Sheeting) return N == 0 || N >= ShortestSegment(Unit);
    return (Row.MinOpen ? N > Row.Min : N >= Row.Min) && (Row.MaxOpen ? N < Row.Max : N <= Row.Max);
}

// N, a number of Row (of the kind Kind: a list's numbers are of its Items) given at Line, checked: within
// its range, a length within MaxLength and as long as a drawing or a cut holds; a percentage as its
// fraction.
double Checked(const TAt& At, const TSetKey& Row, TKeyKind Kind, double N, int64_t Line, TUnit Unit) {
    const std::string Key(Row.Key);
    if (!std::isfinite(N)) Fail(At, Key, Line, Say("\"{}\" muss eine Zahl sein", Key));
    if (!InRange(Row, Kind, N, Unit))
        Fail(At, Key, Line, Say("\"{}\" muss {} sein", Key, RangeWords(Row, Unit)));
    const bool Length = Kind == TKeyKind::Length || Kind == TKeyKind::Chord ||
                        Kind == TKeyKind::LengthFrom0 || Kind == TKeyKind::Offset ||
                        Kind == TKeyKind::Sheeting;
    if (Length && std::fabs(N) > MaxLength)
        Fail(At, Key, Line, Say("\"{}\" darf höchstens {} sein", Key, static_cast<int64_t>(MaxLength)));
    if (Kind == TKeyKind::Length && N < ShortestLength(Unit))
        Fail(At, Key, Line,
             Say("\"{}\" muss mindestens {} sein: kürzer als 0,001 mm hält keine Zeichnung", Key,
                 Unit == TUnit::Inch ? "0.0000394" : "0.001"));
    if (Kind == TKeyKind::Chord && N < ShortestSegment(Unit))
        Fail(At, Key, Line,
             Say("\"{}\" muss mindestens {} sein: eine Rippe kürzer als 0,01 mm schneidet keine Maschine",
                 Key, Unit == TUnit::Inch ? "0.000394" : "0.01"));
    return Kind == TKeyKind::Percent || Row.Per != 1 ? N / Row.Per : N;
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
    const auto Letter = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); };
    for (size_t I = 0; I < Line.size();) {
        const char C = Line[I];
        if (!Letter(C)) {
            ++I;
            continue;
        }
        size_t End = I + 1;
        std::string Number;
        for (; End < Line.size() && !Letter(Line[End]); ++End)
            if (Line[End] != ' ' && Line[End] != '\t') Number += Line[End];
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

// A switching line is one line of G-code as every controller reads it: words of a letter and a number
// ("M3", "M3 S1000", "M64 P0"), nothing else (no comment, no "%", no byte beyond ASCII).
void CheckGCode(const TAt& At, const std::string& Key, const TGiven& Value, const std::string& Line) {
    if (Line.size() > 200 || !IsGCodeWords(Line))
        Fail(At, Key, Value.Line,
             Say("\"{}\" muss eine G-Code-Zeile aus Wörtern wie \"M3\" oder \"M3 S1000\" sein (ein "
                 "Buchstabe und eine Zahl je Wort, höchstens 200 Zeichen)",
                 Key));
    if (const std::string Word = StoppingWord(Line); !Word.empty())
        Fail(At, Key, Value.Line,
             Say("\"{}\": \"{}\" hält das Programm an oder beendet es, der Draht schnitte "
                 "nichts mehr: nur Wörter, die den Draht schalten (\"M3\", \"M5\", \"M64 P0\")",
                 Key, Word));
}

// The text of a value: a file's string, a typed text.
const std::string& TextOf(const TAt& At, const std::string& Key, const TGiven& Value) {
    if (const auto* Text = std::get_if<std::string>(&Value.Value)) return *Text;
    Fail(At, Key, Value.Line, Say("\"{}\" muss ein Text in Anführungszeichen sein", Key));
}

// Row's value as given, checked by its kind, into Set (of the R-th panel or notch).
void PutKey(const TAt& At, const TSetKey& Row, const TGiven& Value, TRibSet& Set, size_t R,
            const std::string& Folder) {
    const std::string Key(Row.Key);
    switch (Row.Kind) {
    case TKeyKind::Count: {
        const auto* N = std::get_if<int64_t>(&Value.Value);
        if (!N || static_cast<double>(*N) < Row.Min || static_cast<double>(*N) > Row.Max)
            Fail(At, Key, Value.Line, Say(Row.Refusal, static_cast<int64_t>(Row.Min)));
        return Row.Member.Put(Set, R, *N);
    }
    case TKeyKind::Choice: {
        const std::string& Word = TextOf(At, Key, Value);
        const auto It = std::find(Row.Choices.begin(), Row.Choices.end(), Word);
        if (Word.empty() || It == Row.Choices.end()) Fail(At, Key, Value.Line, Tr(Row.Refusal));
        return Row.Member.Put(Set, R, static_cast<int64_t>(It - Row.Choices.begin()));
    }
    case TKeyKind::Path: {
        const std::string& File = TextOf(At, Key, Value);
        if (File.empty()) Fail(At, Key, Value.Line, Say("\"{}\" nennt keine Datei", Key));
        return Row.Member.Put(Set, R, SectionFile(File, Folder));
    }
    case TKeyKind::GCode:
        CheckGCode(At, Key, Value, TextOf(At, Key, Value));
        return Row.Member.Put(Set, R, Value.Value);
    case TKeyKind::List: {
        std::vector<double> List = std::get<std::vector<double>>(Value.Value);
        for (size_t I = 0; I < List.size(); ++I)
            List[I] = Checked(At, Row, Row.Items, List[I],
                              I < Value.ItemLines.size() ? Value.ItemLines[I] : Value.Line, Set.Unit);
        return Row.Member.Put(Set, R, List);
    }
    case TKeyKind::Table:
    case TKeyKind::Tables:
        return;
    default:
        return Row.Member.Put(
            Set, R, Checked(At, Row, Row.Kind, std::get<double>(Value.Value), Value.Line, Set.Unit));
    }
}

// The keys of At's table into Set (of its R-th panel or notch), each by its row, but those of Skip; a
// required one not given is an error.
void PutKeys(const TAt& At, TRibSet& Set, size_t R, const std::string& Folder,
             std::initializer_list<std::string_view> Skip = {}) {
    for (const TSetKey* Row : KeysOf(At.Table)) {
        if (std::find(Skip.begin(), Skip.end(), Row->Key) != Skip.end()) continue;
        if (const TGiven* Value = At.Keys.Find(Row->Key))
            PutKey(At, *Row, *Value, Set, R, Folder);
        else if (Row->Required)
            Missing(At, Row->Key);
    }
}

// The keys of At's table that exclude each other.
void CheckRules(const TAt& At) {
    for (const TKeyRule& Rule : KeyRules()) {
        if (Rule.Table != At.Table || !At.Keys.Find(Rule.Key)) continue;
        for (std::string_view Other : Rule.Against)
            if (!Other.empty() && At.Keys.Find(Other)) {
                const std::string_view Key = Rule.AtKey ? Rule.Key : Other;
                FailAt(At, Key,
                       std::string_view(Rule.Message).find("{}") != std::string_view::npos
                           ? Say(Rule.Message, Other)
                           : std::string(Tr(Rule.Message)));
            }
    }
}

// A trapezoid's planform: its half span, its ribs and its chords. Returns the ribs' line.
int64_t CheckTrapezoid(const TAt& Top, TRibSet& Set, const std::string& Folder) {
    PutKey(Top, *FindSetKey("", "half_span"), Need(Top, "half_span"), Set, 0, Folder);
    const TGiven* Count = Top.Keys.Find("ribs");
    const TGiven* Stations = Top.Keys.Find("stations");
    if (Count) {
        PutKey(Top, *FindSetKey("", "ribs"), *Count, Set, 0, Folder);
        const size_t N = Set.Count;
        for (size_t I = 0; I < N; ++I)
            Set.Stations.push_back(I + 1 == N
                                       ? Set.HalfSpan
                                       : Set.HalfSpan * static_cast<double>(I) / static_cast<double>(N - 1));
    } else if (Stations) {
        PutKey(Top, *FindSetKey("", "stations"), *Stations, Set, 0, Folder);
        if (!RibsInRange(Set.Stations.size()))
            FailAt(Top, "stations",
                   Say("\"stations\" braucht 2 bis 10000 Einträge (hier {})", Set.Stations.size()));
        for (size_t I = 0; I < Set.Stations.size(); ++I)
            if (Set.Stations[I] < 0 || Set.Stations[I] > Set.HalfSpan ||
                (I > 0 && Set.Stations[I] <= Set.Stations[I - 1]))
                FailAt(Top, "stations",
                       Say("\"stations\" müssen von 0 bis half_span steigen (Eintrag {})", I + 1));
    } else {
        Fail(Top, "ribs", Top.Keys.Line, Tr("der Schlüssel \"ribs\" oder \"stations\" fehlt"));
    }
    if (const TGiven* Chords = Top.Keys.Find("chords")) {
        PutKey(Top, *FindSetKey("", "chords"), *Chords, Set, 0, Folder);
        if (Set.Chords.size() != Set.Stations.size())
            FailAt(Top, "chords",
                   Say("\"chords\" braucht eine Tiefe je Rippe ({}, nicht {})", Set.Stations.size(),
                       Set.Chords.size()));
        for (double C : Set.Chords) {
            if (!(C > 0)) FailAt(Top, "chords", Tr("\"chords\" müssen Zahlen über 0 sein"));
            Checked(Top, *FindSetKey("", "chords"), TKeyKind::Chord, C, Chords->Line, Set.Unit);
        }
    } else {
        PutKey(Top, *FindSetKey("", "root_chord"), Need(Top, "root_chord"), Set, 0, Folder);
        Set.TipChord = Set.RootChord;
        if (const TGiven* Tip = Top.Keys.Find("tip_chord"))
            PutKey(Top, *FindSetKey("", "tip_chord"), *Tip, Set, 0, Folder);
        for (double S : Set.Stations)
            Set.Chords.push_back(Set.RootChord + (Set.TipChord - Set.RootChord) * (S / Set.HalfSpan));
    }
    const int64_t RibsLine = (Count ? Count : Stations)->Line;
    // Ribs nearer than the drawings' last decimal would be drawn at one place.
    for (size_t I = 1; I < Set.Stations.size(); ++I)
        if (!(Set.Stations[I] - Set.Stations[I - 1] >= ShortestLength(Set.Unit)))
            Fail(Top, Count ? "ribs" : "stations", RibsLine,
                 Say("\"{}\": die Rippen {} und {} lägen näher als 0,001 mm beieinander, an einer "
                     "Stelle der Zeichnung",
                     Count ? "ribs" : "stations", I, I + 1));
    return RibsLine;
}

// A panel's ribs given as its stations: from 0 to its span, rising.
void CheckPanelStations(const TAt& At, const TPanel& Panel) {
    const std::vector<double>& S = Panel.Stations;
    if (!RibsInRange(S.size()))
        FailAt(At, "stations", Say("\"stations\" braucht 2 bis 10000 Einträge (hier {})", S.size()));
    // The panel's ends are ribs: its sections stand there, and a core is cut between them.
    if (S.front() != 0 || S.back() != Panel.Span)
        FailAt(At, "stations",
               Say("\"stations\" eines Abschnitts beginnen bei 0 und enden bei \"span\" ({}): an beiden "
                   "Enden steht eine Rippe",
                   Shortest(Panel.Span)));
    for (size_t I = 1; I < S.size(); ++I)
        if (!(S[I] > S[I - 1]))
            FailAt(At, "stations", Say("\"stations\" müssen von 0 bis \"span\" steigen (Eintrag {})", I + 1));
}

// What a panel's keys say together and with the panels inside it: Inner the chord at its inner end, Twist
// and Dihedral the sums of theirs, Ribs the ribs so far.
void CheckPanel(const TAt& At, const TPanel& Panel, double Inner, double Twist, double Dihedral,
                size_t& Ribs) {
    const std::string Which = Say("Abschnitt {}", At.Row + 1);
    if (Panel.Count == 0) {
        if (!At.Keys.Find("stations"))
            Fail(At, "", At.Keys.Line, Tr("[[panel]] ohne \"ribs\" oder \"stations\""));
        CheckPanelStations(At, Panel);
    }
    Ribs += (Panel.Count > 0 ? Panel.Count : Panel.Stations.size()) - 1;
    if (!RibsInRange(Ribs)) Fail(At, "", At.Keys.Line, Tr("mehr als 10000 Rippen über alle Abschnitte"));
    // An ellipse falls from its inner chord: it meets only a smaller tip chord.
    if (Panel.ChordLaw == TChordLaw::Elliptic && !(Panel.TipChord < Inner))
        FailAt(At, "chord_law",
               Say("{}: eine elliptische Tiefe fällt von {} am inneren Ende und erreicht "
                   "\"tip_chord\" ({}) nicht: eine kleinere Endtiefe oder \"linear\"",
                   Which, Shortest(Inner), Shortest(Panel.TipChord)));
    // So do the dihedrals: a wing's outer panel stands upright at most (a winglet), never beyond.
    if (!(std::fabs(Dihedral + Panel.Dihedral) <= 90))
        FailAt(At, "dihedral",
               Say("{}: die V-Form wüchse bis hier auf {} Grad gegen das Brett, höchstens 90 "
                   "gehen (ein senkrechter Abschnitt)",
                   Which, Shortest(Dihedral + Panel.Dihedral)));
    // Twists add up over the panels; the whole stays within what one set may have.
    if (!(std::fabs(Twist + Panel.Washout) <= 45))
        FailAt(At, "washout",
               Say("{}: die Schränkung wüchse am Ende auf {} Grad, höchstens 45 gehen", Which,
                   Shortest(Twist + Panel.Washout)));
}

// The ribs over all panels of Set, their sections' paths where they change; numbers each within its
// range may still meet at a rounding: a panel too short beside a long one, a chord that underflows.
void PlacePanelRibs(const TGivenSet& Given, TRibSet& Set) {
    for (size_t P = 0; P < Set.Panels.size(); ++P)
        if (Set.Panels[P].Tip.empty()) Set.Panels[P].Tip = P == 0 ? Set.Root : Set.Panels[P - 1].Tip;
    Set.HalfSpan = 0;
    for (const TRibPlace& Place : PlaceRibs(Set.Panels, Set.RootChord)) {
        Set.Stations.push_back(Place.Station);
        Set.Chords.push_back(Place.Chord);
    }
    for (size_t I = 1; I < Set.Stations.size(); ++I)
        if (!(Set.Stations[I] - Set.Stations[I - 1] >= ShortestLength(Set.Unit)) || !(Set.Chords[I] > 0)) {
            const std::vector<TPanelRibs> Ends = RibsOfPanels(Set.Panels);
            size_t P = 0;
            while (Ends[P].Last < I) ++P;
            const TAt At{settables::Panel, Given.Rows(settables::Panel)[P], static_cast<int64_t>(P)};
            Fail(At, "", At.Keys.Line,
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

// A planform of panels: the root's chord, each panel checked alone and against the one inside it. Returns
// the ribs' line.
int64_t CheckPanels(const TAt& Top, const TGivenSet& Given, TRibSet& Set, const std::string& Folder) {
    PutKey(Top, *FindSetKey("", "root_chord"), Need(Top, "root_chord"), Set, 0, Folder);
    double Inner = Set.RootChord, Twist = 0, Dihedral = 0;
    size_t Ribs = 1;
    const std::vector<TGivenTable>& Rows = Given.Rows(settables::Panel);
    for (size_t P = 0; P < Rows.size(); ++P) {
        const TAt At{settables::Panel, Rows[P], static_cast<int64_t>(P)};
        CheckRules(At);
        Set.Panels.emplace_back();
        TPanel& Panel = Set.Panels.back();
        Panel.FileLine = Rows[P].Line - 1;
        Panel.TipChord = Inner;
        PutKeys(At, Set, P, Folder);
        CheckPanel(At, Panel, Inner, Twist, Dihedral, Ribs);
        Inner = Panel.TipChord;
        Twist += Panel.Washout;
        Dihedral += Panel.Dihedral;
    }
    PlacePanelRibs(Given, Set);
    return Rows.front().Line;
}

void CheckNotches(const TGivenSet& Given, TRibSet& Set, const std::string& Folder) {
    const std::vector<TGivenTable>& Rows = Given.Rows(settables::Notch);
    for (size_t N = 0; N < Rows.size(); ++N) {
        const TAt At{settables::Notch, Rows[N], static_cast<int64_t>(N)};
        CheckRules(At);
        Set.Notches.emplace_back();
        Set.Notches.back().FileLine = Rows[N].Line - 1;
        if (!Rows[N].Find("from_nose")) Need(At, "at");
        PutKeys(At, Set, N, Folder);
    }
}

void CheckHoles(const TAt& At, TRibSet& Set) {
    if (!(Set.Holes->From < Set.Holes->To)) FailAt(At, "to", Tr("\"to\" muss hinter \"from\" liegen"));
    Set.Holes->FileLine = At.Keys.Line - 1;
}

void CheckTabs(const TAt& At, TRibSet& Set) {
    const TGiven& Places = Need(At, "at");
    const std::vector<double>& List = Set.Tabs->At;
    if (List.empty()) FailAt(At, "at", Tr(FindSetKey(At.Table, "at")->Refusal));
    if (List.size() > 20) FailAt(At, "at", Tr("\"at\": höchstens 20 Füße je Rippe"));
    for (size_t I = 1; I < List.size(); ++I)
        if (!(List[I] > List[I - 1]))
            Fail(At, "at", I < Places.ItemLines.size() ? Places.ItemLines[I] : Places.Line,
                 Tr("\"at\" muss von vorn nach hinten steigen"));
    Set.Tabs->FileLine = At.Keys.Line - 1;
}

void CheckHotwire(const TAt& At, TRibSet& Set) {
    THotwire& H = *Set.Hotwire;
    // The block from its root face at block_left to its tip face at the last rib.
    if (H.BlockLeft + CoreLength(Set) > H.TowerDistance)
        FailAt(At, "block_left",
               Say("\"block_left\" + die Länge des Kerns von der ersten zur letzten Rippe ({}) reicht über "
                   "\"tower_distance\" ({}) hinaus: der Block muss zwischen den Türmen liegen",
                   Shortest(H.BlockLeft + CoreLength(Set)), Shortest(H.TowerDistance)));
    if (!H.TipKerfGiven) H.TipKerf = H.Kerf;
    // The wire starts outside the gap it melts: behind the outline's trailing edge by more than half the
    // kerf at either face.
    if (!(H.LeadIn > std::max(H.Kerf, H.TipKerf) / 2))
        Fail(At, "lead_in", (At.Keys.Find("lead_in") ? At.Keys.Find("lead_in") : &Need(At, "kerf"))->Line,
             Say("\"lead_in\" ({}) muss größer als die halbe Schnittfuge ({}) sein: sonst beginnt der Draht "
                 "in "
                 "seiner eigenen Schmelzspur",
                 Shortest(H.LeadIn), Shortest(std::max(H.Kerf, H.TipKerf) / 2)));
}

// The sheets the ribs are nested on: the kerf is a part of the gap between two parts.
void CheckSheet(const TAt& At, TRibSet& Set) {
    TSheetStock& S = *Set.Sheet;
    if (S.Kerf > S.Gap)
        FailAt(At, "kerf",
               Say("\"kerf\" ({}) darf nicht breiter als \"gap\" ({}) sein: die Schnittfuge ist ein Teil des "
                   "Abstands zwischen den Teilen",
                   Shortest(S.Kerf), Shortest(S.Gap)));
    S.FileLine = At.Keys.Line - 1;
}

// The horizontal tail of [balance]: its area, arm and span together or not at all (without one the neutral
// point has no tail), its efficiency only with them.
void CheckBalance(const TAt& At, TRibSet& Set) {
    const char* Tail[] = {"tail_area", "tail_arm", "tail_span"};
    const bool Any =
        std::any_of(std::begin(Tail), std::end(Tail), [&](const char* Key) { return At.Keys.Find(Key); });
    for (const char* Key : Tail)
        if (Any && !At.Keys.Find(Key))
            Fail(At, Key, At.Keys.Line,
                 Say("der Schlüssel \"{}\" fehlt in {}: das Höhenleitwerk braucht \"tail_area\", "
                     "\"tail_arm\" und "
                     "\"tail_span\"",
                     Key, TableName(At.Table)));
    if (!Any && At.Keys.Find("tail_efficiency"))
        FailAt(At, "tail_efficiency",
               Tr("\"tail_efficiency\" gilt nur mit dem Höhenleitwerk (\"tail_area\", \"tail_arm\" und "
                  "\"tail_span\")"));
    Set.Balance->FileLine = At.Keys.Line - 1;
}

// The defaults a table takes in the set's unit before its keys are read.
void TableDefaults(std::string_view Table, TRibSet& Set) {
    if (Table != settables::Hotwire) return;
    THotwire& H = *Set.Hotwire;
    H.LeadIn = DefaultIn(*FindSetKey(Table, "lead_in"), Set.Unit);
    if (Set.Unit == TUnit::Inch) {
        H.TravelX = setdefaults::InchTravelX;
        H.TravelY = setdefaults::InchTravelY;
    }
}

// A table of the set (le_stock, [holes], [tabs], [hotwire], …), where it is given: its keys, then what they
// say together.
void CheckTable(const TSetKey& Row, const TGivenSet& Given, TRibSet& Set, const std::string& Folder) {
    const TGivenTable* Keys = Given.Table(Row.Key);
    if (!Keys) return;
    const TAt At{Row.Key, *Keys, -1};
    Row.Member.Put(Set, 0, int64_t{1});
    TableDefaults(Row.Key, Set);
    if (const TGiven* Travel = Keys->Find("travel");
        Row.Key == settables::Hotwire && Travel && std::get<std::vector<double>>(Travel->Value).size() != 2)
        Fail(At, "travel", Travel->Line, Tr(FindSetKey(Row.Key, "travel")->Refusal));
    if (const TGiven* Size = Keys->Find("size");
        Row.Key == settables::Sheet && Size && std::get<std::vector<double>>(Size->Value).size() != 2)
        Fail(At, "size", Size->Line, Tr(FindSetKey(Row.Key, "size")->Refusal));
    PutKeys(At, Set, 0, Folder);
    if (Row.Key == settables::LeStock) Set.LeStock->FileLine = Keys->Line - 1;
    if (Row.Key == settables::Holes) CheckHoles(At, Set);
    if (Row.Key == settables::Tabs) CheckTabs(At, Set);
    if (Row.Key == settables::Hotwire) CheckHotwire(At, Set);
    if (Row.Key == settables::Sheet) CheckSheet(At, Set);
    if (Row.Key == settables::Balance) CheckBalance(At, Set);
    if (Row.Key == settables::Materials) Set.Materials->FileLine = Keys->Line - 1;
}

// No more tables of an array than a set may have.
void CheckRowCounts(const TGivenSet& Given) {
    const std::pair<std::string_view, std::pair<size_t, const char*>> Limits[] = {
        {settables::Panel, {MaxPanels, N_("mehr als {} Abschnitte ([[panel]])")}},
        {settables::Notch, {static_cast<size_t>(MaxNotches), N_("mehr als {} Ausschnitte ([[notch]])")}}};
    for (const auto& [Table, Limit] : Limits)
        if (Given.Rows(Table).size() > Limit.first)
            Fail(TAt{Table, Given.Rows(Table)[Limit.first], static_cast<int64_t>(Limit.first)}, "",
                 Given.Rows(Table)[Limit.first].Line, Say(Limit.second, Limit.first));
}

} // namespace

TRibSet CheckRibSet(const TGivenSet& Given, const std::string& Folder) {
    const TAt Top{settables::Top, Given.Top(), -1};
    TRibSet Set;
    CheckRules(Top);
    CheckRowCounts(Given);
    PutKeys(Top, Set, 0, Folder, {"half_span", "ribs", "stations", "root_chord", "tip_chord", "chords"});
    if (!Top.Keys.Find("tip")) Set.Tip = Set.Root;
    if (const TGiven* Line = Top.Keys.Find("te_stock")) Set.TeStockLine = Line->Line - 1;
    const int64_t RibsLine = Given.Rows(settables::Panel).empty() ? CheckTrapezoid(Top, Set, Folder)
                                                                  : CheckPanels(Top, Given, Set, Folder);
    CheckNotches(Given, Set, Folder);
    for (const TSetKey* Row : KeysOf(settables::Top))
        if (Row->Kind == TKeyKind::Table) CheckTable(*Row, Given, Set, Folder);
    // Each limit alone is not enough: ten thousand ribs of a hundred thousand points would need 50 GB.
    const double Total = static_cast<double>(Set.Stations.size()) * static_cast<double>(Set.Points);
    if (Total > MaxSetPoints) {
        const TGiven* Points = Top.Keys.Find("points");
        Fail(Top, "points", Points ? Points->Line : RibsLine,
             Say("die Rippen hätten zusammen {} Punkte, höchstens {} gehen (\"points\" mal Zahl der Rippen)",
                 static_cast<int64_t>(Total), MaxSetPoints));
    }
    return Set;
}

} // namespace ribs
