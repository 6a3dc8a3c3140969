// A section as the readouts and the edits see it.
//
// The trailing edge is the middle of the first and the last point. The nose is the point of the outline
// farthest from it, as XFOIL finds its leading edge: on the spline through the points, near the point
// farthest from the trailing edge (the spline may run farther out between the points around it), where
// the tangent is square to the line to the trailing edge. The chord runs from the nose to the trailing
// edge; in the chord frame the nose is (0, 0), the trailing edge (1, 0), lengths are fractions of the
// chord and y is square to the chord. The two surfaces meet at the nose: the first runs from point 0 to
// the nose point (the point farthest from the trailing edge), the second from there to the last point.
// Points in the order of a Selig file (counter-clockwise: the upper surface first) make the first surface
// the upper one; points in the other order make it the lower one.
#pragma once

#include "profile_unit.h"
#include "spline.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shape {

struct TVec {
    double X = 0, Y = 0;
};

struct TSection {
    // The frame, in the section's own coordinates.
    TVec Nose, TrailingEdge;
    TVec Along, Across; // unit vectors: along the chord, and a quarter turn counter-clockwise from it
    double Chord = 0;
    size_t NoseIndex = 0; // the point farthest from the trailing edge, where the surfaces meet
    double NoseParameter = 0;
    bool FirstIsUpper = true;

    // Every point in the chord frame, and the parameter of each on the curve through them.
    std::vector<TVec> Local;
    std::vector<double> Parameter;
    // The cubic spline through the points (in the section's own coordinates), the smooth outline.
    spline::TCurve Curve;

    TVec ToLocal(double X, double Y) const;
    Tkoordi ToSection(TVec Local, double Z) const;
    // The outline's point at parameter U, in the chord frame.
    TVec At(double U) const;
};

// The frame and the curve of Profile. Throws EProfileError for fewer than three points or a nose that
// lies on the trailing edge.
TSection Analyse(const TProf& Profile);

// One surface's points as indices into Local, from the nose to the trailing edge.
struct TSurface {
    size_t From, To; // From is the nose; To is 0 or the last point
    size_t Count() const { return (From > To ? From - To : To - From) + 1; }
    size_t operator[](size_t I) const { return From > To ? From - I : From + I; }
};
TSurface UpperSurface(const TSection& S);
TSurface LowerSurface(const TSection& S);

// One side of the outline as the measurements walk it: from the nose (the point on the curve, which is
// (0, 0) in the chord frame) outward to the trailing edge, through the points whose parameter lies on
// that side of the nose's. Node 0 is the nose; node I > 0 is the point Index(I).
struct TNode {
    size_t Index; // SIZE_MAX for the nose
    double U;
    TVec P;
};
class TSide {
public:
    TSide(const TSection& S, bool First);
    size_t size() const { return FCount + 1; }
    size_t Index(size_t I) const { return FFirst ? FStart - (I - 1) : FStart + (I - 1); }
    TNode operator[](size_t I) const {
        if (I == 0) return {SIZE_MAX, FSection->NoseParameter, {0, 0}};
        const size_t K = Index(I);
        return {K, FSection->Parameter[K], FSection->Local[K]};
    }

private:
    const TSection* FSection;
    bool FFirst;
    size_t FStart = 0, FCount = 0; // the point next to the nose, and how many points the side has
};
TSide UpperSide(const TSection& S);
TSide LowerSide(const TSection& S);

// For each node of side A, the y of side B at the same x (in the chord frame), on the curve; NaN where B
// does not reach that x. A is taken from the nose outward, and B is searched onwards from where the last
// one was found, so that a whole side costs one walk along B.
std::vector<double> OppositeY(const TSection& S, const TSide& A, const TSide& B);

// How far the camber line of Is lies from that of Was: for each point of Is, the camber of Was at the
// point's x less the camber at the point (the middle between it and the other side at its x), each in its
// own chord frame; indexed like Is.Local, NaN where a side of either does not reach that x and before
// CamberFrom. So close to the nose both surfaces run nearly square to the chord: the middle between them
// at one x moves by more than a ten-thousandth of the chord when the nose moves by a millionth.
std::vector<double> CamberOffsets(const TSection& Was, const TSection& Is);
constexpr double CamberFrom = 0.002;

} // namespace shape
