// The raw lines of the last loaded file for the listing. One buffer and a line index behind a list model,
// so that a file of a million lines costs no more than its bytes and eight bytes a line, and only the
// lines on screen are ever turned into text.
#pragma once

#include "lines.h"

#include <QAbstractListModel>

class TLineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void SetLines(TLineList Lines);
    const TLineList& Lines() const { return FLines; }

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

    // Lines longer than this are shown cut short; the file itself is read whole.
    static constexpr qsizetype ShownLength = 4000;

private:
    TLineList FLines;
};
