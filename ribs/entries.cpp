#include "entries.h"

#include "drawing.h"
#include "errors.h"
#include "language.h"
#include "numbers.h"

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

constexpr std::array<std::pair<const char*, const char*>, 46> Labels = {{
    {"root", N_("Wurzelprofil")},
    {"tip", N_("Endprofil")},
    {"half_span", N_("Halbspannweite")},
    {"ribs", N_("Rippen")},
    {"stations", N_("Stationen")},
    {"root_chord", N_("Wurzeltiefe")},
    {"tip_chord", N_("Endtiefe")},
    {"chords", N_("Tiefen")},
    {"washout", N_("Schränkung")},
    {"pivot", N_("Drehachse")},
    {"sweep", N_("Pfeilung")},
    {"points", N_("Punkte je Rippe")},
    {"sheeting_top", N_("Beplankung oben")},
    {"sheeting_bottom", N_("Beplankung unten")},
    {"sheeting_top_to", N_("Beplankung oben bis")},
    {"sheeting_bottom_to", N_("Beplankung unten bis")},
    {"cap_top", N_("Aufleimer oben")},
    {"cap_bottom", N_("Aufleimer unten")},
    {"rib_thickness", N_("Rippendicke")},
    {"te_stock", N_("Endleiste")},
    {"le_stock_width", N_("Nasenleiste Breite")},
    {"le_stock_height", N_("Nasenleiste Höhe")},
    {"le_stock", N_("Nasenleiste")},
    {"holes_from", N_("Löcher ab")},
    {"holes_to", N_("Löcher bis")},
    {"holes_web", N_("Steg")},
    {"holes_min_size", N_("Mindestgröße")},
    {"holes", N_("Erleichterungslöcher")},
    {"tabs_at", N_("Füße bei")},
    {"tabs_width", N_("Fußbreite")},
    {"tabs_clearance", N_("Bodenfreiheit")},
    {"tabs", N_("Helling")},
    {"notch", N_("Ausschnitte")},
    {"panel", N_("Abschnitte")},
    {"block_left", N_("Block ab Turm X/Y")},
    {"tower_distance", N_("Turmabstand")},
    {"tip_kerf", N_("Schnittfuge am Ende")},
    {"kerf", N_("Schnittfuge")},
    {"feed_mode", N_("Vorschub als")},
    {"feed", N_("Vorschub")},
    {"axes", N_("Achsen")},
    {"lead_in", N_("Einlauf")},
    {"heat_on", N_("Heizung an")},
    {"heat_off", N_("Heizung aus")},
    {"heat_delay", N_("Wartezeit")},
    {"travel", N_("Verfahrweg")},
}};

// The keys of the tables of notches and of panels, by the labels of their columns.
constexpr std::array<std::pair<const char*, const char*>, 6> ColumnLabels = {{
    {"span", N_("Länge")},
    {"sweep_line", N_("Pfeillinie")},
    {"dihedral", N_("V-Form")},
    {"break_rib", N_("Knickrippe")},
    {"chord_law", N_("Tiefe")},
    {"from_nose", N_("Lage")},
}};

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

std::string Trimmed(const std::string& S) {
    const size_t B = S.find_first_not_of(" \t\r\n");
    if (B == std::string::npos) return {};
    return S.substr(B, S.find_last_not_of(" \t\r\n") - B + 1);
}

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

std::string Number(double V, char Decimal) {
    std::string S = drawing::PlainNumber(V, 6);
    if (S.find('.') != std::string::npos) {
        while (S.back() == '0') S.pop_back();
        if (S.back() == '.') S.pop_back();
    }
    std::replace(S.begin(), S.end(), '.', Decimal);
    return S;
}

} // namespace

std::string& EntryText(TRibEntries& E, std::string_view Key) {
    THotwireEntries& H = E.Hotwire;
    const std::pair<const char*, std::string*> Texts[] = {{"half_span", &E.HalfSpan},
                                                          {"stations", &E.Stations},
                                                          {"root_chord", &E.RootChord},
                                                          {"tip_chord", &E.TipChord},
                                                          {"chords", &E.Chords},
                                                          {"washout", &E.Washout},
                                                          {"pivot", &E.Pivot},
                                                          {"sweep", &E.Sweep},
                                                          {"sheeting_top", &E.SheetingTop},
                                                          {"sheeting_bottom", &E.SheetingBottom},
                                                          {"sheeting_top_to", &E.SheetingTopTo},
                                                          {"sheeting_bottom_to", &E.SheetingBottomTo},
                                                          {"cap_top", &E.CapTop},
                                                          {"cap_bottom", &E.CapBottom},
                                                          {"rib_thickness", &E.RibThickness},
                                                          {"te_stock", &E.TeStock},
                                                          {"le_stock_width", &E.LeStockWidth},
                                                          {"le_stock_height", &E.LeStockHeight},
                                                          {"holes_from", &E.Holes.From},
                                                          {"holes_to", &E.Holes.To},
                                                          {"holes_web", &E.Holes.Web},
                                                          {"holes_min_size", &E.Holes.MinSize},
                                                          {"tabs_at", &E.Tabs.At},
                                                          {"tabs_width", &E.Tabs.Width},
                                                          {"tabs_clearance", &E.Tabs.Clearance},
                                                          {"tower_distance", &H.TowerDistance},
                                                          {"block_left", &H.BlockLeft},
                                                          {"kerf", &H.Kerf},
                                                          {"tip_kerf", &H.TipKerf},
                                                          {"feed", &H.Feed},
                                                          {"lead_in", &H.LeadIn},
                                                          {"heat_on", &H.HeatOn},
                                                          {"heat_off", &H.HeatOff},
                                                          {"heat_delay", &H.HeatDelay},
                                                          {"travel", &H.Travel}};
    for (const auto& [K, Text] : Texts)
        if (Key == K) return *Text;
    throw EProfileError(Say("kein Eintrag \"{}\"", Key));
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
    for (const auto& [Key, Label] : Labels) {
        const std::string_view Entry(Key);
        for (const char* Table : {"holes", "tabs", "le_stock"}) {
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
    for (const auto& [Key, Label] : Labels) Named(Key, Tr(Label));
    for (const auto& [Key, Label] : ColumnLabels) Named(Key, Tr(Label));
    return Said;
}

std::string EntryLabel(const std::string& Key) {
    for (const auto& [K, Label] : Labels)
        if (Key == K) return std::string(Tr(Label));
    return {};
}

TRibSet SetFromEntries(const TRibEntries& E, const std::string& Folder) {
    TRibSet Set;
    // A section typed by name is the file of that name in Folder, as the set file would have it.
    Set.Root = Trimmed(E.Root);
    if (Set.Root.empty()) Fail("root", std::string(Tr("kein Profil gewählt")));
    Set.Root = SectionFile(Set.Root, Folder);
    const std::string Tip = Trimmed(E.Tip);
    Set.Tip = Tip.empty() ? Set.Root : SectionFile(Tip, Folder);
    Set.Unit = E.Unit;
    if (!E.Panels.empty()) {
        // A planform of panels: its root chord here, the rest in the panels.
        Set.RootChord = Value("root_chord", E.RootChord);
        if (!(Set.RootChord > 0)) Fail("root_chord", Say("\"{}\" muss eine Zahl über 0 sein", "root_chord"));
    } else {
        Set.HalfSpan = Value("half_span", E.HalfSpan);
        Set.Stations = List("stations", E.Stations);
        if (Set.Stations.empty()) Set.Count = E.Count;
        Set.Chords = List("chords", E.Chords);
        if (Set.Chords.empty()) {
            Set.RootChord = Value("root_chord", E.RootChord);
            Set.TipChord = Value("tip_chord", E.TipChord);
            // Zero or less is no chord given: the reader would take the chords from a list that is not there.
            for (const auto& [Key, Chord] :
                 {std::pair{"root_chord", Set.RootChord}, std::pair{"tip_chord", Set.TipChord}})
                if (!(Chord > 0)) Fail(Key, Say("\"{}\" muss eine Zahl über 0 sein", Key));
        }
        Set.Washout = Value("washout", E.Washout);
        Set.Sweep = Value("sweep", E.Sweep);
    }
    Set.Pivot = Value("pivot", E.Pivot) / 100;
    Set.Points = E.Points;
    Set.SheetingTop = Value("sheeting_top", E.SheetingTop);
    Set.SheetingBottom = Value("sheeting_bottom", E.SheetingBottom);
    Set.SheetingTopTo = Value("sheeting_top_to", E.SheetingTopTo) / 100;
    Set.SheetingBottomTo = Value("sheeting_bottom_to", E.SheetingBottomTo) / 100;
    Set.CapTop = Value("cap_top", E.CapTop);
    Set.CapBottom = Value("cap_bottom", E.CapBottom);
    Set.RibThickness = Value("rib_thickness", E.RibThickness);
    Set.TeStock = Value("te_stock", E.TeStock);
    const double LeWidth = Value("le_stock_width", E.LeStockWidth),
                 LeHeight = Value("le_stock_height", E.LeStockHeight);
    if (LeWidth != 0 || LeHeight != 0) Set.LeStock = TLeStock{LeWidth, LeHeight, E.LeDiamond, -1};
    if (E.Holes.Given)
        Set.Holes = THoles{Value("holes_from", E.Holes.From) / 100,
                           Value("holes_to", E.Holes.To) / 100,
                           Value("holes_web", E.Holes.Web),
                           Value("holes_min_size", E.Holes.MinSize),
                           E.Holes.Fitted,
                           -1};
    if (E.Tabs.Given) {
        TTabs Tabs{List("tabs_at", E.Tabs.At), Value("tabs_width", E.Tabs.Width),
                   Value("tabs_clearance", E.Tabs.Clearance), -1};
        for (double& At : Tabs.At) At /= 100;
        Set.Tabs = std::move(Tabs);
    }
    for (size_t Row = 0; Row < E.Notches.size(); ++Row) {
        const TNotchEntries& N = E.Notches[Row];
        const auto Cell = [&](const std::string& Text) {
            const std::string T = Trimmed(Text);
            try {
                return TypedNumber(T);
            } catch (const EAmbiguousNumber& Error) {
                Fail("notch", Say("Zeile {}: {}", Row + 1, Error.Message()));
            } catch (const EConvertError&) {
                Fail("notch", Say("Zeile {}: \"{}\" ist keine Zahl", Row + 1, T));
            }
        };
        TNotch Notch;
        Notch.FromNose = N.FromNose;
        Notch.At = N.FromNose ? Cell(N.At) : Cell(N.At) / 100;
        Notch.Width = Cell(N.Width);
        Notch.Depth = Cell(N.Depth);
        Notch.Top = N.Top;
        Set.Notches.push_back(Notch);
    }
    if (E.Hotwire.Given) {
        const THotwireEntries& H = E.Hotwire;
        THotwire Hw;
        Hw.TowerDistance = Value("tower_distance", H.TowerDistance);
        Hw.BlockLeft = Value("block_left", H.BlockLeft);
        Hw.Kerf = Value("kerf", H.Kerf);
        Hw.TipKerfGiven = !Trimmed(H.TipKerf).empty();
        Hw.TipKerf = Hw.TipKerfGiven ? Value("tip_kerf", H.TipKerf) : Hw.Kerf;
        Hw.Feed = Value("feed", H.Feed);
        Hw.FeedMode = H.InverseTime ? THotwire::TFeedMode::InverseTime : THotwire::TFeedMode::UnitsPerMinute;
        Hw.Axes = H.Xyza ? THotwire::TAxes::XYZA : THotwire::TAxes::XYUV;
        Hw.LeadInGiven = !Trimmed(H.LeadIn).empty();
        Hw.LeadIn = Hw.LeadInGiven ? Value("lead_in", H.LeadIn) : Set.Unit == TUnit::Inch ? 0.4 : 10;
        Hw.HeatOn = Trimmed(H.HeatOn);
        Hw.HeatOff = Trimmed(H.HeatOff);
        Hw.HeatDelay = Value("heat_delay", H.HeatDelay);
        const std::vector<double> Travel = List("travel", H.Travel);
        Hw.TravelGiven = !Travel.empty();
        if (Hw.TravelGiven && Travel.size() != 2)
            Fail("travel",
                 std::string(
                     Tr("zwei Zahlen, die erste und die zweite Achse (durch Leerzeichen oder ; getrennt)")));
        if (Hw.TravelGiven) {
            Hw.TravelX = Travel[0];
            Hw.TravelY = Travel[1];
        }
        Set.Hotwire = Hw;
    }
    for (size_t Row = 0; Row < E.Panels.size(); ++Row) {
        const TPanelEntries& P = E.Panels[Row];
        const auto Cell = [&](const char* Name, const std::string& Text) {
            const std::string T = Trimmed(Text);
            try {
                return TypedNumber(T);
            } catch (const EAmbiguousNumber& Error) {
                Fail("panel", Say("Zeile {}: {}: {}", Row + 1, Tr(Name), Error.Message()));
            } catch (const EConvertError&) {
                Fail("panel", Say("Zeile {}: {}: \"{}\" ist keine Zahl", Row + 1, Tr(Name), T));
            }
        };
        TPanel Panel;
        Panel.Span = Cell(N_("Länge"), P.Span);
        const std::vector<std::string> Ribs = SplitTokens(P.Ribs, " \t\r\n;");
        if (Ribs.size() == 1) {
            const double Count = Cell(N_("Rippen"), Ribs.front());
            if (!(Count >= 2 && Count <= 10000 && Count == std::floor(Count)))
                Fail("panel",
                     Say("Zeile {}: Rippen: eine ganze Zahl von 2 bis 10000 oder die Stationen im Abschnitt",
                         Row + 1));
            Panel.Count = static_cast<size_t>(Count);
        } else {
            for (const std::string& Item : Ribs) Panel.Stations.push_back(Cell(N_("Rippen"), Item));
        }
        Panel.Tip = Trimmed(P.Tip);
        Panel.Tip =
            Panel.Tip.empty() ? Row == 0 ? Set.Root : Set.Panels.back().Tip : SectionFile(Panel.Tip, Folder);
        Panel.TipChordGiven = !Trimmed(P.TipChord).empty();
        Panel.TipChord = Panel.TipChordGiven ? Cell(N_("Endtiefe"), P.TipChord)
                         : Row == 0          ? Set.RootChord
                                             : Set.Panels.back().TipChord;
        Panel.ChordLaw = P.Elliptic ? TChordLaw::Elliptic : TChordLaw::Linear;
        Panel.Sweep = Cell(N_("Pfeilung"), P.Sweep);
        Panel.SweepLine = Cell(N_("Pfeillinie"), P.SweepLine) / 100;
        Panel.Dihedral = Cell(N_("V-Form"), P.Dihedral);
        Panel.Washout = Cell(N_("Schränkung"), P.Washout);
        Panel.BreakRib = P.Square ? TBreakRib::Square : TBreakRib::Bisector;
        Panel.BreakRibGiven = P.Square;
        Set.Panels.push_back(std::move(Panel));
    }
    // Checked as the file is: the set as its file would have it, read back. An error names its key, the
    // message the entry as well; one in a panel's table the panel's row.
    const std::string Text = RibSetText(Set, Folder);
    try {
        return ParseRibSet(Text, Folder, std::string(Tr("Rippensatz")));
    } catch (const EProfileError& Error) {
        const std::string Message = Error.Message();
        // The row whose [[panel]] or [[notch]] table holds the line (-1: another table, or none).
        const auto RowOf = [&](std::string_view Heading) {
            int64_t Line = 0, Row = -1, Rows = -1;
            for (size_t At = 0; At < Text.size() && Line <= Error.FileLine;
                 At = Text.find('\n', At) + 1, ++Line) {
                if (Text[At] == '[') Row = Text.compare(At, Heading.size(), Heading) == 0 ? ++Rows : -1;
                if (Text.find('\n', At) == std::string::npos) break;
            }
            return Row;
        };
        if (!Set.Panels.empty() && Error.FileLine >= 0)
            if (const int64_t Row = RowOf("[[panel]]\n"); Row >= 0)
                Fail("panel", Say("Zeile {}: {}", Row + 1, Message));
        if (!Set.Notches.empty() && Error.FileLine >= 0)
            if (const int64_t Row = RowOf("[[notch]]\n"); Row >= 0) {
                // Its keys by the table's columns.
                std::string Said = Message;
                for (const auto& [Key, Label] :
                     {std::pair{"at", Tr("Lage")}, std::pair{"width", Tr("Breite")},
                      std::pair{"depth", TrC("Ausschnitt", "Tiefe")}, std::pair{"side", Tr("Seite")}})
                    ByLabel(Said, Key, Label);
                Fail("notch", Say("Zeile {}: {}", Row + 1, Said));
            }
        // One in a table of the details: the entry its key names ("web" of [holes]: "holes_web").
        if (Error.FileLine >= 0) {
            std::string Table;
            int64_t Line = 0;
            for (size_t At = 0; At < Text.size() && Line <= Error.FileLine; ++Line) {
                const size_t End = std::min(Text.find('\n', At), Text.size());
                const std::string_view Row(Text.data() + At, End - At);
                if (Row.starts_with("[")) Table = Row == "[holes]" ? "holes" : Row == "[tabs]" ? "tabs" : "";
                if (Line == Error.FileLine && Row.starts_with("le_stock")) Table = "le_stock";
                At = End + 1;
            }
            if (!Table.empty()) {
                // The key named first: "\"to\" muss hinter \"from\" liegen" is about "to".
                const char* First = nullptr;
                size_t FirstAt = std::string::npos;
                for (const auto& [Key, Label] : Labels) {
                    const std::string_view Entry(Key);
                    if (!Entry.starts_with(Table + "_")) continue;
                    const size_t At = Message.find("\"" + std::string(Entry.substr(Table.size() + 1)) + "\"");
                    if (At < FirstAt) First = Key, FirstAt = At;
                }
                // Its key in the table ("web" of [holes]) by the entry's label as well.
                std::string Said = Message;
                if (First) ByLabel(Said, std::string_view(First).substr(Table.size() + 1), EntryLabel(First));
                Fail(First ? First : Table.c_str(), Said);
            }
        }
        for (const auto& [Key, Label] : Labels)
            if (Message.find("\"" + std::string(Key) + "\"") != std::string::npos) Fail(Key, Message);
        throw EProfileError(Message);
    }
}

TRibEntries EntriesFromSet(const TRibSet& Set, char Decimal) {
    const auto Num = [Decimal](double V) { return Number(V, Decimal); };
    const auto Joined = [&](const std::vector<double>& Values) {
        std::string S;
        for (double V : Values) S += (S.empty() ? "" : " ") + Num(V);
        return S;
    };
    TRibEntries E;
    std::string Inner = Set.Root;
    for (const TPanel& P : Set.Panels) {
        TPanelEntries Row;
        Row.Span = Num(P.Span);
        Row.Ribs = P.Count > 0 ? std::to_string(P.Count) : Joined(P.Stations);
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
    E.HalfSpan = Num(Set.HalfSpan);
    E.Count = Set.Count > 0 ? Set.Count : Set.Stations.size();
    E.Stations = Set.Count > 0 ? std::string() : Joined(Set.Stations);
    E.RootChord = Set.RootChord > 0 ? Num(Set.RootChord) : std::string();
    E.TipChord = Set.RootChord > 0 ? Num(Set.TipChord) : std::string();
    E.Chords = Set.RootChord > 0 ? std::string() : Joined(Set.Chords);
    E.Washout = Num(Set.Washout);
    E.Pivot = Num(Set.Pivot * 100);
    E.Sweep = Num(Set.Sweep);
    E.Points = Set.Points;
    E.SheetingTop = Num(Set.SheetingTop);
    E.SheetingBottom = Num(Set.SheetingBottom);
    E.SheetingTopTo = Num(Set.SheetingTopTo * 100);
    E.SheetingBottomTo = Num(Set.SheetingBottomTo * 100);
    E.CapTop = Num(Set.CapTop);
    E.CapBottom = Num(Set.CapBottom);
    E.RibThickness = Num(Set.RibThickness);
    E.TeStock = Num(Set.TeStock);
    if (const std::optional<TLeStock>& S = Set.LeStock) {
        E.LeStockWidth = Num(S->Width);
        E.LeStockHeight = Num(S->Height);
        E.LeDiamond = S->Diamond;
    }
    if (const std::optional<THoles>& H = Set.Holes)
        E.Holes = {true, Num(H->From * 100), Num(H->To * 100), Num(H->Web), Num(H->MinSize), H->Fitted};
    if (const std::optional<TTabs>& T = Set.Tabs) {
        std::vector<double> At = T->At;
        for (double& A : At) A *= 100;
        E.Tabs = {true, Joined(At), Num(T->Width), Num(T->Clearance)};
    }
    for (const TNotch& N : Set.Notches)
        E.Notches.push_back(
            {Num(N.FromNose ? N.At : N.At * 100), Num(N.Width), Num(N.Depth), N.FromNose, N.Top});
    if (const std::optional<THotwire>& H = Set.Hotwire) {
        THotwireEntries& Hw = E.Hotwire;
        Hw.Given = true;
        Hw.TowerDistance = Num(H->TowerDistance);
        Hw.BlockLeft = Num(H->BlockLeft);
        Hw.Kerf = Num(H->Kerf);
        Hw.TipKerf = H->TipKerfGiven ? Num(H->TipKerf) : std::string();
        Hw.Feed = Num(H->Feed);
        Hw.InverseTime = H->FeedMode == THotwire::TFeedMode::InverseTime;
        Hw.Xyza = H->Axes == THotwire::TAxes::XYZA;
        Hw.LeadIn = H->LeadInGiven ? Num(H->LeadIn) : std::string();
        Hw.HeatOn = H->HeatOn;
        Hw.HeatOff = H->HeatOff;
        Hw.HeatDelay = Num(H->HeatDelay);
        Hw.Travel = H->TravelGiven ? Num(H->TravelX) + " " + Num(H->TravelY) : std::string();
    }
    return E;
}

} // namespace ribs
