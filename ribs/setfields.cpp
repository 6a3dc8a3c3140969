#include "setfields.h"

#include "language.h"

#include <algorithm>

namespace ribs {

namespace {

// Whether Row stands as a field of its own: a value of the set or of one of its tables written in one
// piece, not a table's heading, nor a column of the tables of panels and notches.
bool IsField(const TSetKey& Row) {
    if (Row.Kind == TKeyKind::Table || Row.Kind == TKeyKind::Tables) return false;
    return Row.Table != settables::Panel && Row.Table != settables::Notch;
}

// The key that stands beside Key below its "top": "sheeting_top_to" → "sheeting_bottom_to"; where the
// dialogs show another key elsewhere than the file writes it, that key (the machine's travel beside the
// distance of its towers); else empty.
std::string BesideOf(std::string_view Table, std::string_view Key) {
    if (Table == settables::Hotwire && Key == "tower_distance") return "travel";
    const size_t At = Key.find("top");
    if (At == std::string_view::npos) return {};
    return std::string(Key.substr(0, At)) + "bottom" + std::string(Key.substr(At + 3));
}

} // namespace

std::vector<TSetGroup> SetFieldGroups() {
    std::vector<TSetGroup> Groups;
    const auto GroupOf = [&](const char* Title) -> TSetGroup& {
        for (TSetGroup& G : Groups)
            if (std::string_view(G.Title) == Title) return G;
        return Groups.emplace_back(TSetGroup{Title, {}, {}});
    };
    for (const TSetKey& Row : SetKeys()) {
        TSetGroup& Group = GroupOf(Row.Group);
        // A table of the set whose label is its group's title is the group: ticked, the set has it.
        if (Row.Kind == TKeyKind::Table && *Row.Group && std::string_view(Row.Label) == Row.Group)
            Group.Table = Row.Key;
        if (!IsField(Row)) continue;
        const auto Has = [&](const std::string& Name) {
            return std::any_of(Group.Fields.begin(), Group.Fields.end(),
                               [&](const TSetField& F) { return F.Name == Name; });
        };
        if (Has(EntryName(Row))) continue; // shown already beside its top
        Group.Fields.push_back({&Row, EntryName(Row)});
        if (const std::string Beside = BesideOf(Row.Table, Row.Key); !Beside.empty())
            if (const TSetKey* Partner = FindSetKey(Row.Table, Beside);
                Partner && IsField(*Partner) && std::string_view(Partner->Group) == Row.Group &&
                !Has(EntryName(*Partner)))
                Group.Fields.push_back({Partner, EntryName(*Partner)});
    }
    return Groups;
}

std::string FieldLabel(const TSetKey& Row) {
    return *Row.Caption ? std::string(i18n::Tr(Row.Caption)) : std::string(ShownLabel(Row));
}

} // namespace ribs
