// A rib set's values as a file or the dialogs give them, key by key, and the one check that makes a set of
// them: every value within its row's range (setkeys.h), the keys together as a set needs them. The file's
// reader (setfile.h) and the dialogs' entries (entries.h) each give the values; an error names the key,
// its table and row, and, for a file, its line.
#pragma once

#include "errors.h"
#include "setkeys.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ribs {

// A key's value as given: a number, a whole number (only a count's), a text, or a list of numbers.
struct TGiven {
    TKeyValue Value;
    int64_t Line = 0;               // in the file, from 1; 0 where it was typed
    std::vector<int64_t> ItemLines; // a list's: each number's line
};

// A table's keys as given, and the line of its heading (the top level's: 1).
struct TGivenTable {
    std::map<std::string, TGiven, std::less<>> Keys;
    int64_t Line = 0;
    const TGiven* Find(std::string_view Key) const {
        const auto It = Keys.find(Key);
        return It == Keys.end() ? nullptr : &It->second;
    }
};

// A set's keys as given: each table by its name ("" the top level), an array of tables ("panel", "notch")
// by its rows, a table by one.
struct TGivenSet {
    std::map<std::string, std::vector<TGivenTable>, std::less<>> Tables;
    const TGivenTable& Top() const { return Tables.at("").front(); }
    // The table of that name (null where it is not given) and an array's rows.
    const TGivenTable* Table(std::string_view Name) const;
    const std::vector<TGivenTable>& Rows(std::string_view Name) const;
};

// An error in a set's values: the key (of Table, of its Row-th table of an array) it concerns; FileLine
// its line in a file, -1 for typed values.
class ESetError : public EProfileError {
public:
    ESetError(std::string_view Message, std::string_view ATable, std::string_view AKey, int64_t ARow)
        : EProfileError(Message), Table(ATable), Key(AKey), Row(ARow) {}
    std::string Table, Key; // Key empty: the table itself
    int64_t Row = -1;       // of a panel or a notch, from 0
};

// The set Given describes, every value checked; relative sections taken from Folder.
TRibSet CheckRibSet(const TGivenSet& Given, const std::string& Folder);

} // namespace ribs
