// The fields of the "Rippensatz" dialogs of the window and the page, made from the rows of the set file's
// keys: the set's own fields and its groups (the sheeting, the stock, the holes, the jig, the foam core),
// each field with its row (label, kind, unit, range, the text a new set holds, the hint where it is empty).
// The tables of notches and panels are the dialogs' own.
#pragma once

#include "setkeys.h"

#include <string>
#include <vector>

namespace ribs {

struct TSetField {
    const TSetKey* Row = nullptr;
    std::string Name; // the entry's name, by which the dialogs hold it: EntryName ("holes_web")
};

struct TSetGroup {
    const char* Title = ""; // marked N_; "" for the set's own fields, which stand above the groups
    // The table the group is (ticked, the set has it: "holes"), or "" for a group that is no table of its
    // own (the sheeting: keys of the set's own).
    std::string_view Table{};
    std::vector<TSetField> Fields;
};

// The groups in the order the dialogs show them, each with its fields: in the order of the rows, a key's
// "…_bottom…" partner beside its "…_top…" one (the sheeting above and below, to where it ends, the caps),
// the machine's travel beside the distance of its towers.
std::vector<TSetGroup> SetFieldGroups();

// The label a field shows in the language of the texts: its caption where the row has one, else its key's
// label.
std::string FieldLabel(const TSetKey& Row);

} // namespace ribs
