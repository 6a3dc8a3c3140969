/*
 * Feeds a list view from a TLineList, turning a line into text only when the view asks for its
 * row. SetLines replaces the lines and drops the marks, so Mark has to follow it; data then
 * answers grey for rows within a marked range.
 */
#include "LineListModel.h"

#include "Platform.h"
#include "linelist.h"

#include <QColor>

#include <algorithm>
#include <limits>

void TLineListModel::SetLines(TLineList Lines) {
    beginResetModel();
    FLines = std::move(Lines);
    FMarked.clear();
    endResetModel();
}

void TLineListModel::Mark(int64_t First, int64_t Last) {
    if (First < 0 || Last < First || First >= rowCount()) return;
    FMarked.emplace_back(First, Last);
    // The range is stored as given, but the signal needs existing rows: with 10 lines, Mark(8, 20)
    // reports rows 8 to 9.
    emit dataChanged(index(static_cast<int>(First)),
                     index(static_cast<int>(std::min<int64_t>(Last, rowCount() - 1))), {Qt::ForegroundRole});
}

bool TLineListModel::IsMarked(int Row) const {
    return std::any_of(FMarked.begin(), FMarked.end(),
                       [Row](const auto& Range) { return Row >= Range.first && Row <= Range.second; });
}

int TLineListModel::rowCount(const QModelIndex& Parent) const {
    if (Parent.isValid()) return 0;
    return static_cast<int>(std::min<size_t>(FLines.Count(), std::numeric_limits<int>::max()));
}

QVariant TLineListModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() < 0) return {};
    if (Role == Qt::ForegroundRole) return IsMarked(Index.row()) ? QVariant(QColor(Qt::gray)) : QVariant();
    if (Role != Qt::DisplayRole) return {};
    std::string_view Line = FLines[static_cast<size_t>(Index.row())];
    // Cut before the conversion, so a huge line costs no more than its first ShownLength bytes.
    if (static_cast<qsizetype>(Line.size()) > ShownLength)
        return DisplayText(Line.substr(0, static_cast<size_t>(ShownLength))) + QStringLiteral("…");
    return DisplayText(Line);
}
