// How a drawing is made: the DXF entity, the unit, the paper and where the section goes. Shared by every
// drawing's writer, by SaveAs, which dispatches to them, and by the front ends' options.
#pragma once

#include "units.h"

#include <cstdint>

// How a DXF drawing holds the outline: the R12 drawing's LINE entities or closed 3D POLYLINE, or the
// R2000 drawing's closed LWPOLYLINE or cubic SPLINE through every point.
enum class TDxfEntity { Lines, Polyline, LwPolyline, Spline };
// The paper of a PDF template.
enum class TPage { A4, A3, Letter };

// Where a drawing puts the section: the nose at the offset, the chord Scale units long; and how it is
// drawn. The defaults are the DXF parameter dialog's first values.
struct TDrawingOptions {
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double OffsetZ = 0.0;
    double Scale = 1.0;
    TDxfEntity Entity = TDxfEntity::Polyline;
    TUnit Unit = TUnit::Millimetre;
    TPage Page = TPage::A4;
    // The most pages a PDF template may have: a chord typed with three zeros too many must not fill a disk.
    int64_t MaxPages = 500;
};
