#include "setfile.h"

#include "edits.h"
#include "filebytes.h"
#include "filenames.h"
#include "language.h"
#include "load.h"
#include "numbers.h"
#include "portable.h"
#include "safefile.h"
#include "setcheck.h"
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
    // Line counts from 1 while the error's FileLine counts from 0. The FileLine fields kept in the
    // set (panels, notches, holes, tabs, stock) count from 0 as well, so code that fails with one
    // of those must add 1 first, as ReadPanels does at its end.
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

int64_t LineOf(const TValue& Value) {
    return static_cast<int64_t>(Value.location().line());
}

// Whole numbers and floats are taken alike, so 200 and 200.0 mean the same. TOML also allows inf
// and nan as floats; they are refused here, which is why the range checks further on need only
// think of finite values.
double Number(const TValue& Value, const std::string& Key) {
    if (Value.is_integer()) return static_cast<double>(Value.as_integer());
    if (Value.is_floating() && std::isfinite(Value.as_floating())) return Value.as_floating();
    Fail(LineOf(Value), Say("\"{}\" muss eine Zahl sein", Key));
}

// TOML is UTF-8 text without control characters but tab and line ends. Anything else is refused here,
// before the TOML library sees it: its literal strings read past their end on bytes that are not UTF-8.
void RefuseNonText(std::string_view Bytes) {
    // Line is raised at the newline itself, so an error in the bytes after it names the line they
    // stand on. Carriage return and tab pass as ordinary text.
    int64_t Line = 1;
    for (size_t I = 0; I < Bytes.size();) {
        const auto B = static_cast<unsigned char>(Bytes[I]);
        if (B == '\n') ++Line;
        if ((B < 0x20 && B != '\t' && B != '\n' && B != '\r') || B == 0x7F)
            Fail(Line, Say("kein gültiges TOML (ein Steuerzeichen, Byte {})", B));
        // A length of 0 means that no valid character begins here. Otherwise the loop steps over
        // the whole character, so the control character test above looks at first bytes only, not
        // at the bytes that continue a character.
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

// One pass over the text that knows just enough TOML to tell strings and comments from the rest.
// Brackets, commas and equals signs inside those must not count: a section's path may hold them.
// It does not judge the grammar; a stray closing bracket at depth 0 is passed over and left to the
// library.
void RefuseWhatTheParserCannotTake(std::string_view Text) {
    if (Text.size() > MaxSetFileBytes)
        Fail(1, Say("die Datei ist größer als {} Bytes: zu groß für einen Rippensatz", MaxSetFileBytes));
    // Keys is counted over the whole file, not per table, which is stricter than the library's
    // cost demands but needs no knowledge of which table is open. The 2000th equals sign still
    // passes and the next one is refused.
    int64_t Line = 1, Keys = 0;
    int Depth = 0;
    // Depth is raised before it is used as an index, so the open lists sit at 1 to MaxNesting,
    // which is why there is one element more than the limit. Element 0 stays unused, as commas
    // outside brackets are not counted.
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
            // End is the same quote, once or three times. An empty string such as "" at the end of
            // a line shows why three characters are compared: they are two quotes and the newline,
            // so Quotes is 1, the loop starts at the second quote and finds the end at once.
            const std::string_view End = Text.substr(I, Quotes);
            for (I += Quotes; I < Text.size(); ++I) {
                if (Text.substr(I, Quotes) == End) {
                    I += Quotes - 1;
                    break;
                }
                if (Text[I] == '\n') {
                    if (Quotes == 1) { // not closed on its line: the TOML library says so
                        // Steps back so that the outer loop arrives at this newline again and
                        // counts it. Without this the lines named in later errors would be one too
                        // low.
                        --I;
                        break;
                    }
                    ++Line;
                }
                // Only basic strings have escapes: there the character after a backslash is
                // skipped, so that an escaped quote does not end the string. In a literal string
                // the backslash is a plain character, and 'C:\foils\' ends at its last quote.
                if (C == '"' && Text[I] == '\\') ++I;
            }
        } else if (C == '[' || C == '{') {
            // Table headers pass through here too: [holes] opens and closes depth 1, and [[panel]]
            // reaches depth 2 for a moment. The test comes before the count is stored, so the
            // index below stays within Entries.
            if (++Depth > MaxNesting)
                Fail(Line, Say("kein gültiges TOML (Listen oder Tabellen mehr als {} Ebenen tief ineinander)",
                               MaxNesting));
            // Lists that follow one another at the same depth share this element, so it starts
            // afresh at each opening bracket. In [[1, 2], [3, 4]] the two inner lists count one
            // comma each at depth 2, and the comma between them counts at depth 1.
            Entries[static_cast<size_t>(Depth)] = 0;
        } else if ((C == ']' || C == '}') && Depth > 0) {
            --Depth;
        } else if (C == ',' && Depth > 0 && ++Entries[static_cast<size_t>(Depth)] >= MaxEntries) {
            // Entries are judged by their commas: 9,999 commas separate 10,000 entries and pass,
            // and the 10,000th comma is refused.
            Fail(Line, Say("eine Liste mit mehr als {} Einträgen", MaxEntries));
        } else if (C == '=' && ++Keys > MaxKeys) {
            Fail(Line, Say("mehr als {} Schlüssel: so viele hat kein Rippensatz", MaxKeys));
        }
    }
}

// The value of Key in Table, or null.
const TValue* FindKey(const toml::table& Table, const std::string& Key) {
    // The pointer leads into the parsed document, so it holds only as long as that document does.
    // A null result stands for an absent key, which callers use both for optional keys and for
    // telling two exclusive keys apart.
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
    // The table is a hash map in the library, so walking through it does not follow the file. The
    // unknown keys are therefore compared by how far their values lie from the start of the text,
    // and the smallest distance wins.
    std::ptrdiff_t FirstAt = 0;
    for (const auto& [Key, Item] : Table)
        if (std::find(Known.begin(), Known.end(), Key) == Known.end()) {
            // The region is the library's record of where a value was read. An item without one
            // counts as standing at the very start, so it is the one reported.
            const auto* Region = dynamic_cast<const toml::detail::region*>(toml::detail::get_region(Item));
            const std::ptrdiff_t At = Region ? Region->first() - Region->begin() : 0;
            if (!First || At < FirstAt) First = &Item, FirstKey = &Key, FirstAt = At;
        }
    if (First) {
        Fail(LineOf(*First), Where.empty() ? Say("unbekannter Schlüssel \"{}\"", *FirstKey)
                                           : Say("unbekannter Schlüssel \"{}\" in {}", *FirstKey, Where));
    }
}

// Row's value as the file gives it (Value), by its kind: a number (an integer too), a count as the file's
// integer, a text, a list of numbers (each one's line kept).
TGiven GivenValue(const TSetKey& Row, const TValue& Value) {
    const std::string Key(Row.Key);
    TGiven Given;
    Given.Line = LineOf(Value);
    switch (Row.Kind) {
    case TKeyKind::Count:
        // Anything but an integer is no count: the check refuses it in the row's words.
        if (Value.is_integer()) Given.Value = static_cast<int64_t>(Value.as_integer());
        break;
    case TKeyKind::Choice:
    case TKeyKind::Path:
    case TKeyKind::GCode:
        if (!Value.is_string()) Fail(Given.Line, Say("\"{}\" muss ein Text in Anführungszeichen sein", Key));
        Given.Value = Value.as_string().str;
        break;
    case TKeyKind::List: {
        const auto Refused = [&](std::string_view Otherwise) {
            Fail(Given.Line, *Row.Refusal ? std::string(Tr(Row.Refusal)) : Say(Otherwise, Key));
        };
        if (!Value.is_array()) Refused(N_("\"{}\" muss eine Liste von Zahlen sein"));
        std::vector<double> List;
        for (const TValue& Item : Value.as_array()) {
            List.push_back(Number(Item, Key));
            Given.ItemLines.push_back(LineOf(Item));
        }
        if (List.empty()) Refused(N_("\"{}\" ist leer"));
        Given.Value = std::move(List);
        break;
    }
    default:
        Given.Value = Number(Value, Key);
    }
    return Given;
}

// The keys of Table (the file's table named Name at Line) as given, each read by its row; the first key
// no row knows is an error, its message ending in Where.
TGivenTable GivenTable(std::string_view Name, const toml::table& Table, int64_t Line,
                       std::string_view Where) {
    std::vector<std::string> Known;
    for (const TSetKey* Row : KeysOf(Name)) Known.emplace_back(Row->Key);
    RefuseUnknownKeys(Table, Known, Where);
    TGivenTable Given;
    Given.Line = Line;
    // A table stands among the keys too (its own keys in its rows, GivenTables), so that the rules see it.
    for (const TSetKey* Row : KeysOf(Name))
        if (const TValue* Value = FindKey(Table, std::string(Row->Key)))
            Given.Keys.emplace(std::string(Row->Key),
                               Row->Kind == TKeyKind::Table || Row->Kind == TKeyKind::Tables
                                   ? TGiven{int64_t{1}, LineOf(*Value), {}}
                                   : GivenValue(*Row, *Value));
    return Given;
}

// The file's tables as given: a table (le_stock, [holes], …) as one row, an array of tables ([[panel]])
// as its rows.
void GivenTables(const toml::table& File, TGivenSet& Given) {
    for (const TSetKey* Row : KeysOf(settables::Top)) {
        const TValue* Value = FindKey(File, std::string(Row->Key));
        if (!Value || (Row->Kind != TKeyKind::Table && Row->Kind != TKeyKind::Tables)) continue;
        const std::string Name(Row->Key);
        std::vector<TGivenTable>& Rows = Given.Tables[Name];
        if (Row->Kind == TKeyKind::Table) {
            const std::string Where = Row->Inline ? "le_stock = { width = …, height = … }" : "[" + Name + "]";
            if (!Value->is_table())
                Fail(LineOf(*Value), Say("\"{}\" muss eine Tabelle sein ({})", Name, Where));
            Rows.push_back(GivenTable(Name, Value->as_table(), LineOf(*Value), Where));
            continue;
        }
        if (!Value->is_array() || static_cast<double>(Value->as_array().size()) < Row->Min)
            Fail(LineOf(*Value), Tr(Row->Refusal));
        for (const TValue& Item : Value->as_array()) {
            if (!Item.is_table()) Fail(LineOf(Item), Tr(Row->Refusal));
            Rows.push_back(GivenTable(Name, Item.as_table(), LineOf(Item), "[[" + Name + "]]"));
        }
    }
}

} // namespace

// One byte more than the limit is read on purpose: a file that is too large then gives a text
// longer than MaxSetFileBytes, which the scan before parsing refuses. Reading exactly the limit
// would cut such a file short unnoticed. Relative section paths start from the folder of the set
// file.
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
    TGivenSet Given;
    Given.Tables[""].push_back(GivenTable(settables::Top, Data.as_table(), 1, ""));
    GivenTables(Data.as_table(), Given);
    return CheckRibSet(Given, Folder);
}

namespace {

// Value as the shortest TOML number that reads back as Value once divided by Per (100 for a percentage).
std::string TomlNumber(double Value, double Per = 1) {
    // Back reads the digits as the parser later will and divides as the reading code does, so the
    // test is exact equality with Value. For 0.25 as a percentage the text is 25, and 25 / 100
    // gives 0.25 again.
    char Text[40];
    const auto Back = [&](const char* End) {
        double Read = 0;
        ReadDouble(Text, End, Read);
        return Read / Per == Value;
    };
    char* End = WriteShortest(Text, Value * Per);
    // Entered only where the product's shortest form does not divide back to Value, because the
    // multiplication was rounded. The digits are then raised one at a time, so that the shortest
    // text that works is found; 17 significant digits tell any two doubles apart, so more would
    // not help.
    for (int Digits = 1; !Back(End) && Digits <= 17; ++Digits)
        End = WriteGeneralDigits(Text, Value * Per, Digits);
    // A fraction no percentage divides back to (not one typed as a percentage): the nearest there is.
    if (!Back(End)) End = WriteShortest(Text, Value * Per);
    std::string Out(Text, End);
    // Many digits and no point or exponent would be a TOML integer, which may not hold them.
    if (Out.find_first_of(".e") == std::string::npos && Out.size() > 15) Out += ".0";
    return Out;
}

// Writes a basic string, one whole character at a time. Text that is not UTF-8 is refused here
// with the key's name, since the reader would refuse the saved file.
std::string TomlString(const std::string& Text, const std::string& Key) {
    std::string Out = "\"";
    for (size_t I = 0; I < Text.size();) {
        const auto B = static_cast<unsigned char>(Text[I]);
        const size_t Length = Utf8Length(Text, I);
        if (Length == 0)
            throw EProfileError(Say(
                "\"{}\": der Pfad \"{}\" ist kein UTF-8-Text und kann nicht in der Datei stehen", Key, Text));
        // The two characters with a meaning inside a basic string get a backslash before them:
        // C:\foils is written as C:\\foils and read back as it was.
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
    // The whole text is made before the file is touched: a path that is not UTF-8 throws here,
    // when nothing has been opened or written. The folder of Path is passed on so that the section
    // paths are relative to where this file will lie, not to where the set was read.
    const std::string Text = RibSetText(Set, std::filesystem::path(Path).parent_path().string());
    TSafeFile File(Path);
    File.Write(Text);
    File.Commit();
}
} // namespace ribs
