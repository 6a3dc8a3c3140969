// The pictures of "Rippensatz …": the half wing from above, one rib true to its shape, the foam core, and
// the ribs nested on their sheets.
#pragma once

#include "cut.h"
#include "plan.h"
#include "ribparts.h"
#include "ribset.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What is in error on the pictures (the rib or panel a message names) is drawn in this colour.
inline QColor WarningColour() {
    return QColor(230, 120, 0);
}

// A picture of the dialog: white, growing with the dialog from its smallest size.
class TPicture : public QWidget {
public:
    TPicture(QSize Smallest, QWidget* Parent);
};

// The half wing from above: the root at the left, the leading edge at the top, a line per rib from its
// nose to its trailing edge at its station, the one chosen in red, the breaks between panels dashed in blue
// beyond the edges, the ribs in error in the warning colour, the mean aerodynamic chord and the balance
// point in magenta; one scale on both axes. A click picks the rib nearest to it.
class TPlanformView : public TPicture {
    Q_OBJECT

public:
    explicit TPlanformView(QWidget* Parent = nullptr);
    // Faulty: whether the rib of that index is in error (none is where not given).
    void SetRibs(const std::vector<ribs::TRib>* Ribs, int Selected, std::function<bool(int)> Faulty = {});
    bool Faulty(int Index) const { return FFaulty && FFaulty(Index); }
    // Where the point at Station along the span and X along the chord (the set's unit) is drawn.
    QPointF ToPixel(double Station, double X) const;
    // The rib's nose and trailing edge along the chord, as drawn.
    static std::pair<double, double> NoseAndTail(const ribs::TRib& Rib);
    // The mean aerodynamic chord drawn across the wing at its station (its line in magenta, strokes at its
    // ends and its quarter point) and the balance point as a cross on it; none where not given.
    void SetMarks(std::optional<ribs::TPlanMarks> Marks);
    const std::optional<ribs::TPlanMarks>& Marks() const { return FMarks; }

signals:
    void Picked(int Index);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    const std::vector<ribs::TRib>* FRibs = nullptr;
    int FSelected = 0;
    std::function<bool(int)> FFaulty;
    std::optional<ribs::TPlanMarks> FMarks;
};

// One rib true to its shape: its outline in grey and the line to cut in black (in the warning colour where
// the rib is in error), one scale on both axes.
class TRibView : public TPicture {
    Q_OBJECT

public:
    explicit TRibView(QWidget* Parent = nullptr);
    void SetRib(const ribs::TRib* Rib, bool Faulty = false);
    QPointF ToPixel(double X, double Y) const;
    bool Faulty() const { return FFaulty; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const ribs::TRib* FRib = nullptr;
    bool FFaulty = false;
};

// The foam core from above and at its faces: above, the block between the two towers (the carriage planes
// at the sides) with the wire at the nose and the trailing edge; below, the paths of the wire at the root
// face (red) and the tip face (blue) and the carriages' paths at the towers (grey), one scale on both axes.
class THotwireView : public TPicture {
public:
    explicit THotwireView(QWidget* Parent = nullptr);
    void SetCut(const hotwire::TCut* Cut);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const hotwire::TCut* FCut = nullptr;
};

// The sheets of wood with the ribs nested on them, one under the other, each with its length across: the
// sheet's outline in grey, every part's outline and holes in black where the layout places them; one scale
// for all.
class TSheetsView : public TPicture {
public:
    explicit TSheetsView(QWidget* Parent = nullptr);
    void SetNested(const nest::TNestedSet* Nested);
    const nest::TNestedSet* Nested() const { return FNested; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const nest::TNestedSet* FNested = nullptr;
};
