/*
 * Serves a line list to Qt views, converting a line to display text only when a view asks for its
 * row.
 */
#include "LineListModel.h"

#include "Platform.h"

#include <limits>

void TLineListModel::SetLines(TLineList Lines) {
    beginResetModel();
    FLines = std::move(Lines);
    endResetModel();
}

int TLineListModel::rowCount(const QModelIndex& Parent) const {
    // The list is flat: rows have no children.
    if (Parent.isValid()) return 0;
    // Qt counts rows in int, so larger counts are capped.
    return static_cast<int>(std::min<size_t>(FLines.Count(), std::numeric_limits<int>::max()));
}

QVariant TLineListModel::data(const QModelIndex& Index, int Role) const {
    if (Role != Qt::DisplayRole || !Index.isValid() || Index.row() < 0) return {};
    std::string_view Line = FLines[static_cast<size_t>(Index.row())];
    if (static_cast<qsizetype>(Line.size()) > ShownLength)
        return DisplayText(Line.substr(0, static_cast<size_t>(ShownLength))) + QStringLiteral("…");
    return DisplayText(Line);
}
