#include "edits.h"

#include "language.h"
#include "numbers.h"
#include "portable.h"
#include "readouts.h"
#include "section.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

using i18n::Say;
using i18n::Tr;

namespace shape {

namespace {

std::string OfChord(const TReportScale& At) {
    return At.Scale > 0 ? Say(" bei {} Tiefe", ChordText(At.Scale, At.Unit)) : std::string(Tr(" der Tiefe"));
}

TProf Like(const TProf& Profile) {
    TProf P;
    P.Name = Profile.Name;
    P.FileName = Profile.FileName;
    return P;
}

double Distance(TVec A, TVec B) {
    return Hypot(A.X - B.X, A.Y - B.Y);
}

// Edited, where every coordinate it made is a finite number; a value that would carry the section beyond
// the numbers (a turn about a point 1e308 chords away) is refused, not written as nan or inf.
TEdited Finite(TEdited Edited) {
    for (const Tkoordi& P : Edited.Section.Points)
        if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(P.z))
            throw EEditValue(Tr("das Ergebnis hätte Koordinaten, die keine endlichen Zahlen sind"));
    return Edited;
}

double SegmentDistance(TVec P, TVec A, TVec B) {
    const double Dx = B.X - A.X, Dy = B.Y - A.Y, Squared = Dx * Dx + Dy * Dy;
    if (!(Squared > 0)) return Distance(P, A);
    const double T = std::clamp(((P.X - A.X) * Dx + (P.Y - A.Y) * Dy) / Squared, 0.0, 1.0);
    return Distance(P, {A.X + T * Dx, A.Y + T * Dy});
}

} // namespace

double FarthestFrom(const std::vector<TVec>& Points, const std::vector<TVec>& Line) {
    if (Line.size() == 1) {
        double D = 0;
        for (const TVec P : Points) D = std::max(D, Distance(P, Line[0]));
        return D;
    }
    const size_t Segments = Line.size() - 1;
    double MinX = Line[0].X, MaxX = MinX, MinY = Line[0].Y, MaxY = MinY, Total = 0;
    for (size_t I = 0; I < Line.size(); ++I) {
        MinX = std::min(MinX, Line[I].X);
        MaxX = std::max(MaxX, Line[I].X);
        MinY = std::min(MinY, Line[I].Y);
        MaxY = std::max(MaxY, Line[I].Y);
        if (I > 0) Total += Distance(Line[I - 1], Line[I]);
    }
    // Cells a few segments long: the outline runs through each in a handful of unbroken runs of segments,
    // and a run is one entry of the grid. The entries sorted by cell make the grid.
    const double Extent = std::max(MaxX - MinX, MaxY - MinY);
    const double Cell = std::max(4 * Total / static_cast<double>(Segments), Extent * 1e-6);
    if (!(Cell > 0)) // every point of Line the same one
        return FarthestFrom(Points, std::vector<TVec>{Line[0]});
    const auto Column = [&](double X) { return static_cast<int64_t>(std::floor((X - MinX) / Cell)); };
    const auto Row = [&](double Y) { return static_cast<int64_t>(std::floor((Y - MinY) / Cell)); };
    const int64_t Rows = Row(MaxY) + 1, Columns = Column(MaxX) + 1;
    const auto Key = [&](int64_t C, int64_t R) { return C * Rows + R; };
    struct TRun {
        int64_t Key;
        uint32_t First, Last; // segments
        bool operator<(const TRun& Other) const {
            return Key < Other.Key || (Key == Other.Key && First < Other.First);
        }
    };
    std::vector<TRun> Cells;
    Cells.reserve(Segments / 2 + 16);
    for (size_t I = 0; I < Segments; ++I) {
        const TVec A = Line[I], B = Line[I + 1];
        for (int64_t C = Column(std::min(A.X, B.X)); C <= Column(std::max(A.X, B.X)); ++C)
            for (int64_t R = Row(std::min(A.Y, B.Y)); R <= Row(std::max(A.Y, B.Y)); ++R) {
                const int64_t K = Key(C, R);
                if (!Cells.empty() && Cells.back().Key == K && Cells.back().Last + 1 == I)
                    Cells.back().Last = static_cast<uint32_t>(I);
                else
                    Cells.push_back({K, static_cast<uint32_t>(I), static_cast<uint32_t>(I)});
            }
    }
    std::sort(Cells.begin(), Cells.end());

    double Farthest = 0;
    for (const TVec P : Points) {
        double Best = INFINITY;
        const auto Look = [&](int64_t C, int64_t R) {
            if (C < 0 || R < 0 || C >= Columns || R >= Rows) return;
            const int64_t K = Key(C, R);
            auto It = std::lower_bound(Cells.begin(), Cells.end(), TRun{K, 0, 0});
            for (; It != Cells.end() && It->Key == K; ++It)
                for (uint32_t I = It->First; I <= It->Last; ++I)
                    Best = std::min(Best, SegmentDistance(P, Line[I], Line[I + 1]));
        };
        // Rings of cells around the point's cell: after ring N, a segment not yet seen is farther than
        // N cells. Far from the line (more rings than the grid has cells), every segment is looked at.
        const int64_t C0 = std::clamp<int64_t>(Column(P.X), -1, Columns),
                      R0 = std::clamp<int64_t>(Row(P.Y), -1, Rows);
        bool Done = false;
        for (int64_t N = 0; !Done; ++N) {
            if ((2 * N + 1) * (2 * N + 1) > 4 * static_cast<int64_t>(Segments) + 64) {
                for (size_t I = 0; I < Segments; ++I)
                    Best = std::min(Best, SegmentDistance(P, Line[I], Line[I + 1]));
                break;
            }
            if (N == 0) {
                Look(C0, R0);
            } else {
                for (int64_t D = -N; D <= N; ++D) {
                    Look(C0 + D, R0 - N);
                    Look(C0 + D, R0 + N);
                    if (D > -N && D < N) {
                        Look(C0 - N, R0 + D);
                        Look(C0 + N, R0 + D);
                    }
                }
            }
            Done = Best <= static_cast<double>(N) * Cell;
        }
        Farthest = std::max(Farthest, Best);
    }
    return Farthest;
}

namespace {

// Whether S's nose and trailing edge lie within 1e-9 of the chord of (0, 0) and (1, 0).
bool Normalised(const TSection& S) {
    return std::fabs(S.Nose.X) <= 1e-9 && std::fabs(S.Nose.Y) <= 1e-9 &&
           std::fabs(S.TrailingEdge.X - 1) <= 1e-9 && std::fabs(S.TrailingEdge.Y) <= 1e-9;
}

} // namespace

TEdited Normalise(const TProf& Profile) {
    const TSection S = Analyse(Profile);
    if (Normalised(S))
        return {Profile, std::string(Tr("schon normalisiert: Nase bei (0; 0), Hinterkante bei (1; 0)"))};
    TEdited E{Like(Profile), {}};
    const TSection* From = &S;
    TSection Next;
    // Once is enough for a section: its nose is found again where it was put. Where a cloud of points
    // has no clear nose, the one found after the turn may lie elsewhere; a few more rounds settle it, or
    // the section is refused, so that whatever comes out is normalised already.
    for (int Round = 0;; ++Round) {
        std::vector<Tkoordi> Points;
        Points.reserve(Profile.Points.size());
        for (size_t I = 0; I < From->Local.size(); ++I)
            Points.push_back({From->Local[I].X, From->Local[I].Y, Profile.Points[I].z});
        E.Section.Points = std::move(Points);
        Next = Analyse(E.Section);
        if (Normalised(Next)) break;
        if (Round == 3)
            throw EEditValue(Tr("das Profil hat keine eindeutige Nase, auf die es sich ausrichten ließe"));
        From = &Next;
    }
    const double Turned = -std::atan2(S.Along.Y, S.Along.X) * 180 / std::numbers::pi;
    E.Report =
        Say("normalisiert: Nase ({}; {}) → (0; 0), Tiefe {} → 1, um {}° gedreht", ShownNumber(S.Nose.X, 5),
            ShownNumber(S.Nose.Y, 5), ShownNumber(S.Chord, 5), ShownNumber(Turned, 3));
    return Finite(std::move(E));
}

TEdited SetTrailingEdge(const TProf& Profile, double Thickness, double Blend, const TReportScale& At) {
    if (!(Thickness >= 0)) throw EEditValue(Tr("die Dicke der Hinterkante ist negativ"));
    if (!(Blend > 0 && Blend <= 1))
        throw EEditValue(Tr("die Übergangslänge muss über 0 und höchstens die ganze Tiefe sein"));
    const TSection S = Analyse(Profile);
    const TReadouts Before = Measure(S);
    if (Thickness / S.Chord > Before.Thickness.Value)
        throw EEditValue(Say("die Hinterkante ({}) wäre dicker als das Profil ({})",
                             LengthText(Thickness, S.Chord, At, 2),
                             LengthText(Before.Thickness.Value * S.Chord, S.Chord, At, 2)));
    const TVec First = S.Local.front(), Last = S.Local.back();
    const double Gap = Distance(First, Last);
    // The new ends lie square to the chord about the old ends' middle, the first surface's on its own side,
    // however the file's last points lay (side by side along the chord, where a file closes its edge by a
    // hair): each surface moves by the step from its old end to its new one.
    const double Sign = S.FirstIsUpper ? 1 : -1, Half = Thickness / S.Chord / 2;
    const TVec Middle{First.X / 2 + Last.X / 2, First.Y / 2 + Last.Y / 2};
    const TVec MoveFirst{Middle.X - First.X, Middle.Y + Sign * Half - First.Y};
    const TVec MoveLast{Middle.X - Last.X, Middle.Y - Sign * Half - Last.Y};
    const double Start = 1 - Blend;
    TEdited E{Like(Profile), {}};
    E.Section.Points.reserve(Profile.Points.size());
    for (size_t I = 0; I < S.Local.size(); ++I) {
        const TVec P = S.Local[I];
        const double T = (P.X - Start) / Blend;
        // The ends move all the way, wherever they lie along the chord.
        const bool End = I == 0 || I + 1 == S.Local.size();
        const double Step = End ? 1 : I == S.NoseIndex || T <= 0 ? 0 : T >= 1 ? 1 : T * T * (3 - 2 * T);
        const TVec Move = I < S.NoseIndex ? MoveFirst : MoveLast;
        // A point the edit does not move keeps its bits.
        E.Section.Points.push_back(
            Step == 0 ? Profile.Points[I]
                      : S.ToSection({P.X + Step * Move.X, P.Y + Step * Move.Y}, Profile.Points[I].z));
    }
    if (Thickness == 0) {
        Tkoordi& A = E.Section.Points.front();
        Tkoordi& B = E.Section.Points.back();
        A.x = B.x = A.x / 2 + B.x / 2;
        A.y = B.y = A.y / 2 + B.y / 2;
    }
    const Tkoordi& A = E.Section.Points.front();
    const Tkoordi& B = E.Section.Points.back();
    const double After = std::hypot(A.x - B.x, A.y - B.y) / S.Chord;
    E.Report =
        Say("Hinterkante {} → {}{}, Übergang über {} % der Tiefe", LengthText(Gap * S.Chord, S.Chord, At, 2),
            LengthText(After * S.Chord, S.Chord, At, 2), OfChord(At), ShownNumber(Blend * 100, 0));
    return Finite(std::move(E));
}

TEdited Repanel(const TProf& Profile, size_t Count, const TReportScale& At) {
    if (Count < MinRepanel) throw EEditValue(Say("weniger als {} Punkte", MinRepanel));
    if (Count > MaxRepanel) throw EEditValue(Say("mehr als {} Punkte", MaxRepanel));
    const TSection S = Analyse(Profile);
    const size_t Upper = Count % 2 ? (Count - 1) / 2 : Count / 2; // steps on each surface
    const size_t Lower = Count - 1 - Upper;
    // One surface's points from the nose on, Steps + 1 of them: the nose is the curve's (where the
    // readouts and normalising find it), not the point nearest to it, and the surface's last point is kept
    // as it is. The parameters measure the length along the points, so the cosine steps are taken in them.
    const auto Place = [&](size_t End, size_t Steps) {
        const double From = S.NoseParameter, To = S.Parameter[End];
        std::vector<std::pair<TVec, Tkoordi>> Points; // in the chord frame, and as they are
        Points.reserve(Steps + 1);
        for (size_t I = 0; I < Steps; ++I) {
            double Sin = 0, Cos = 0;
            SinCos(std::numbers::pi * static_cast<double>(I) / static_cast<double>(Steps), Sin, Cos);
            const double U = From + (To - From) * (1 - Cos) / 2;
            const spline::TPoint3 P = spline::Evaluate(S.Curve, U);
            Points.emplace_back(S.ToLocal(P.X, P.Y), Tkoordi{P.X, P.Y, P.Z});
        }
        Points.emplace_back(S.Local[End], Profile.Points[End]);
        return Points;
    };
    const bool UpperFirst = S.FirstIsUpper;
    const auto A = Place(0, UpperFirst ? Upper : Lower);
    const auto B = Place(S.Local.size() - 1, UpperFirst ? Lower : Upper);

    TEdited E{Like(Profile), {}};
    E.Section.Points.reserve(Count);
    std::vector<TVec> New;
    New.reserve(Count);
    for (size_t I = A.size(); I-- > 0;) {
        New.push_back(A[I].first);
        E.Section.Points.push_back(A[I].second);
    }
    for (size_t I = 1; I < B.size(); ++I) {
        New.push_back(B[I].first);
        E.Section.Points.push_back(B[I].second);
    }

    for (const TVec Q : New)
        if (!std::isfinite(Q.X) || !std::isfinite(Q.Y))
            throw EProfileError(Tr("das Profil ist zu groß oder zu klein, um es zu vermessen"));
    const double Deviation = std::max(FarthestFrom(S.Local, New), FarthestFrom(New, S.Local));
    E.Deviation = Deviation;
    E.Report = Say("neu verteilt: {} Punkte (oben {}, unten {} mit der Nase), größte Abweichung {}{}", Count,
                   Upper + 1, Lower + 1, LengthText(Deviation * S.Chord, S.Chord, At, 3), OfChord(At));
    return Finite(std::move(E));
}

TEdited SetThickness(const TProf& Profile, double Thickness, const TReportScale& At) {
    if (!(Thickness > 0)) throw EEditValue(Tr("die Dicke muss größer als 0 sein"));
    const TSection S = Analyse(Profile);
    const TReadouts Before = Measure(S);
    if (!(Before.Thickness.Value > 0))
        throw EEditValue(Tr("das Profil hat keine Dicke, die sich ändern ließe"));
    // Each point's camber (the middle between it and the other surface at its x), found once; where the
    // other surface does not reach, the camber last found toward the nose.
    std::vector<double> Camber(S.Local.size(), NAN); // NaN at a point on neither side (at the nose)
    const TSide Top = UpperSide(S), Bottom = LowerSide(S);
    for (const auto& [A, B] : {std::pair{&Top, &Bottom}, std::pair{&Bottom, &Top}}) {
        const std::vector<double> Other = OppositeY(S, *A, *B);
        double Last = 0;
        for (size_t I = 1; I < A->size(); ++I) {
            if (!std::isnan(Other[I])) Last = ((*A)[I].P.Y + Other[I]) / 2;
            Camber[A->Index(I)] = Last;
        }
    }
    // Each point moved square to the chord, toward or away from the camber line at its x, by Factor, and
    // lifted by Lift: the spline through the moved points, and the nose and chord it has, are not those of
    // the old points scaled, so that the camber the new section shows would drift. The lifts are found by
    // putting back what drifted, until the camber line is where it was.
    std::vector<double> Lift(S.Local.size(), 0);
    const auto Scaled = [&](double Factor) {
        TProf Out = Like(Profile);
        Out.Points.reserve(Profile.Points.size());
        for (size_t I = 0; I < S.Local.size(); ++I) {
            const TVec P = S.Local[I];
            const double Y = std::isnan(Camber[I]) ? P.Y : Camber[I] + Factor * (P.Y - Camber[I]) + Lift[I];
            Out.Points.push_back(S.ToSection({P.X, Y}, Profile.Points[I].z));
        }
        return Out;
    };
    struct TShaped {
        TProf Section;
        TSection Made; // its analysis
        TReadouts Readouts;
        double Drift = 0; // the largest distance of the camber line from where it was
        std::vector<double> Lift;
    };
    // Each round puts back what drifted; a round that drifts further is taken back and half its step
    // tried. Done when the drift is far below what is allowed and no longer shrinks by a tenth a round,
    // twelve rounds at most: the work stays in proportion to the section's points, whatever the section.
    const auto Shaped = [&](double Factor) {
        TShaped Best;
        Best.Drift = INFINITY;
        std::vector<double> Back;
        double Step = 1;
        for (int Round = 0; Round < 12; ++Round) {
            TShaped Now;
            Now.Section = Scaled(Factor);
            Now.Made = Analyse(Now.Section);
            std::vector<double> Offset = CamberOffsets(S, Now.Made);
            for (const double D : Offset)
                if (!std::isnan(D)) Now.Drift = std::max(Now.Drift, std::fabs(D));
            if (Now.Drift < Best.Drift) {
                const bool Slowing = Now.Drift > Best.Drift * 0.9;
                Now.Lift = Lift;
                Best = std::move(Now);
                Back = std::move(Offset);
                if (Best.Drift <= 1e-9 || (Slowing && Best.Drift <= MaxCamberDrift / 10)) break;
            } else if ((Step /= 2) < 1.0 / 64) {
                break;
            }
            for (size_t I = 0; I < Lift.size(); ++I)
                Lift[I] = Best.Lift[I] + (std::isnan(Back[I]) ? 0 : Step * Back[I]);
        }
        Lift = Best.Lift;
        Best.Readouts = Measure(Best.Made); // measured once, for the round kept
        return Best;
    };
    // The thickness is measured on the spline through the moved points, whose largest thickness need not
    // grow by the factor exactly (few points, a thickness far from the old): the factor is found by the
    // secant method until the section is as thick as asked, to a millionth of the chord.
    constexpr double Within = 1e-6;
    double Factor = Thickness / Before.Thickness.Value, Previous = 1, Got = 0, Was = Before.Thickness.Value;
    TShaped Made;
    for (int Round = 0;; ++Round) {
        Made = Shaped(Factor);
        Got = Made.Readouts.Thickness.Value;
        if (std::fabs(Got - Thickness) <= Within) break;
        if (Round == 20 || !std::isfinite(Got) || Got == Was)
            throw EEditValue(
                Say("die Dicke lässt sich bei diesem Profil nicht auf {} % bringen (erreicht: {} %)",
                    ShownNumber(Thickness * 100, 2), ShownNumber(Got * 100, 3)));
        const double Next = Factor + (Thickness - Got) * (Factor - Previous) / (Got - Was);
        Previous = Factor;
        Was = Got;
        Factor = Next;
        if (!(Factor > 0) || !std::isfinite(Factor))
            throw EEditValue(Say("die Dicke lässt sich bei diesem Profil nicht auf {} % bringen",
                                 ShownNumber(Thickness * 100, 2)));
    }
    // The camber line kept to MaxCamberDrift of the chord; where few points leave the spline free to bend,
    // it cannot be.
    const TReadouts& After = Made.Readouts;
    if (Made.Drift > MaxCamberDrift || std::fabs(After.Camber.Value - Before.Camber.Value) > MaxCamberDrift)
        throw EEditValue(
            Say("die Wölbungslinie bliebe bei so wenigen Punkten nicht, wo sie ist (Wölbung {} % → {} %); "
                "erst neu verteilen",
                ShownNumber(Before.Camber.Value * 100, 2), ShownNumber(After.Camber.Value * 100, 2)));
    TEdited E{std::move(Made.Section), {}};
    E.Report = Say("Dicke {} % → {} % der Tiefe", ShownNumber(Before.Thickness.Value * 100, 2),
                   ShownNumber(After.Thickness.Value * 100, 2));
    const std::string EdgeBefore = LengthText(Before.TeThickness * Before.Chord, Before.Chord, At, 2);
    const std::string EdgeAfter = LengthText(After.TeThickness * After.Chord, After.Chord, At, 2);
    if (EdgeAfter != EdgeBefore) E.Report += Say("; Hinterkante {} → {}", EdgeBefore, EdgeAfter);
    return Finite(std::move(E));
}

TEdited Rotate(const TProf& Profile, double Degrees, double Pivot) {
    if (!std::isfinite(Degrees) || !std::isfinite(Pivot)) throw EEditValue(Tr("keine endliche Zahl"));
    if (std::fabs(Pivot) > MaxPivot)
        throw EEditValue(
            Say("der Drehpunkt muss zwischen -{0} und {0} % der Tiefe liegen", IntToStr(MaxPivot * 100)));
    const TSection S = Analyse(Profile);
    const Tkoordi Centre = S.ToSection({Pivot, 0}, 0);
    // Whole turns taken off first: a turn by 1e308 degrees is a turn by less than 360, not by infinity.
    const double Turn = std::fmod(Degrees, 360);
    if (Turn == 0) { // no turn: the section as it is, not moved in its last bits
        TEdited Same{Profile, std::string(Tr("nicht gedreht: der Winkel ist 0° (oder ganze Umdrehungen)"))};
        return Same;
    }
    const double Angle = -Turn * std::numbers::pi / 180;
    double Sin = 0, Cos = 0;
    SinCos(Angle, Sin, Cos);
    TEdited E{Like(Profile), {}};
    E.Section.Points.reserve(Profile.Points.size());
    for (const Tkoordi& P : Profile.Points) {
        const double Dx = P.x - Centre.x, Dy = P.y - Centre.y;
        E.Section.Points.push_back({Centre.x + Dx * Cos - Dy * Sin, Centre.y + Dx * Sin + Dy * Cos, P.z});
    }
    E.Report = Degrees >= 0 ? Say("um {}° gedreht (Nase hoch), Drehpunkt bei {} % der Tiefe",
                                  ShownNumber(std::fabs(Degrees), 2), ShownNumber(Pivot * 100, 1))
                            : Say("um {}° gedreht (Nase runter), Drehpunkt bei {} % der Tiefe",
                                  ShownNumber(std::fabs(Degrees), 2), ShownNumber(Pivot * 100, 1));
    return Finite(std::move(E));
}

TEdited Flip(const TProf& Profile) {
    const TSection S = Analyse(Profile);
    TEdited E{Like(Profile), {}};
    E.Section.Points.reserve(Profile.Points.size());
    for (size_t I = S.Local.size(); I-- > 0;)
        E.Section.Points.push_back(S.ToSection({S.Local[I].X, -S.Local[I].Y}, Profile.Points[I].z));
    E.Report = Tr("umgedreht: Ober- und Unterseite getauscht");
    return Finite(std::move(E));
}

} // namespace shape
