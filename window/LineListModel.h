// The raw lines of the last loaded file for the listing. One buffer and a line index behind a list model,
// so that a file of a million lines costs no more than its bytes and eight bytes a line, and only the
// lines on screen are ever turned into text.
#pragma once

#include "linelist.h"

#include <QAbstractListModel>

#include <utility>
#include <vector>

class TLineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // New lines, none marked.
    void SetLines(TLineList Lines);
    const TLineList& Lines() const { return FLines; }
    // Shows lines First to Last (0-based, both included) greyed: lines a load skipped or took as a header.
    void Mark(int64_t First, int64_t Last);
    bool IsMarked(int Row) const;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

    // Lines longer than this are shown cut short; the file itself is read whole.
    static constexpr qsizetype ShownLength = 4000;

private:
    TLineList FLines;
    std::vector<std::pair<int64_t, int64_t>> FMarked;
};
