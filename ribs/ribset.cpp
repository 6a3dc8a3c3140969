#include "ribset.h"

#include "board.h"
#include "edits.h"
#include "language.h"
#include "load.h"
#include "numbers.h"
#include "polygons.h"
#include "portable.h"
#include "readouts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

using i18n::N_;
using i18n::Say;
using i18n::Tr;

namespace ribs {

namespace {

// A message on rib Rib: "Rippe 3: …".
std::string OfRib(const TRib& Rib, std::string_view Message) {
    return Say("Rippe {}: {}", Rib.Number, Message);
}

// What a rib of the blend T between the sections Inner and Outer is made of, as its label names it: the one
// section where it is one ("CLARK Y AIRFOIL"), else both and the second's share ("CLARK Y AIRFOIL → E193,
// 73 %"), that share with a decimal more where whole percent would round it to either end.
std::string BlendName(const TProf& Inner, const TProf& Outer, double T) {
    const auto Same = [&] {
        if (Inner.Name != Outer.Name || Inner.Points.size() != Outer.Points.size()) return false;
        for (size_t K = 0; K < Inner.Points.size(); ++K)
            if (Inner.Points[K].x != Outer.Points[K].x || Inner.Points[K].y != Outer.Points[K].y)
                return false;
        return true;
    };
    if (T == 0 || Same()) return Inner.Name;
    if (T == 1) return Outer.Name;
    std::string Share;
    for (int Decimals = 0; Decimals <= 3; ++Decimals) {
        Share = shape::ShownNumber(T * 100, Decimals);
        if (Share != shape::ShownNumber(0, Decimals) && Share != shape::ShownNumber(100, Decimals)) break;
    }
    return Say("{} → {}, {} %", Inner.Name, Outer.Name, Share);
}

// The rib's section at its chord, in its frame (the set's unit, the nose at the origin).
std::vector<Tkoordi> AtChord(const TRib& Rib) {
    std::vector<Tkoordi> Points;
    Points.reserve(Rib.Section.Points.size());
    for (const Tkoordi& P : Rib.Section.Points) Points.push_back({P.x * Rib.Chord, P.y * Rib.Chord, 0});
    return Points;
}

} // namespace

std::vector<Tkoordi> PlaceOnRib(const TRibSet& Set, const TRib& Rib, const std::vector<Tkoordi>& Points) {
    const double Angle = Rib.Twist * std::numbers::pi / 180; // nose down: counter-clockwise
    double Sin = 0, Cos = 0;
    shape::SinCos(Angle, Sin, Cos);
    const double PivotX = Set.Pivot * Rib.Chord, Shift = Rib.Shift;
    std::vector<Tkoordi> Placed;
    Placed.reserve(Points.size());
    for (const Tkoordi& P : Points) {
        if (Angle == 0) {
            Placed.push_back({P.x + Shift, P.y, 0});
        } else {
            const double Dx = P.x - PivotX;
            Placed.push_back({PivotX + Dx * Cos - P.y * Sin + Shift, Dx * Sin + P.y * Cos, 0});
        }
    }
    return Placed;
}

std::vector<Tkoordi> RibCore(const TRibSet& Set, const TRib& Rib) {
    try {
        // The D-box's sheeting, not the ribs' cap strips: a core is cut whole.
        TSheeting Sheeting = SheetingOf(Set);
        Sheeting.CapTop = Sheeting.CapBottom = 0;
        if (!Sheeting.Any()) {
            std::vector<Tkoordi> Outline = AtChord(Rib);
            RefuseCrossing(Outline, Rib.Chord);
            return PlaceOnRib(Set, Rib, Outline);
        }
        return PlaceOnRib(Set, Rib, CutLine(Rib.Section, Rib.Chord, Sheeting, {}, ShortestSegment(Set.Unit)));
    } catch (const EProfileError& Error) {
        throw EProfileError(OfRib(Rib, Error.Message()));
    }
}

namespace {

// The points a rib's cut line has at Chord: those the offsets keep within their tolerance (about twice the
// square root of a curve's length over eight times the tolerance, per surface) where there is sheeting,
// the section's own where the notches are cut into its outline.
double LinePoints(const TRibSet& Set, double Chord, bool Sheeted) {
    const double Tolerance = ShortestSegment(Set.Unit) / 50;
    const auto Points = static_cast<double>(Set.Points);
    return Sheeted ? std::min(Points, 4 * std::sqrt(Chord / (8 * Tolerance))) : Points;
}

} // namespace

double NotchWork(const TRibSet& Set) {
    // Each notch goes over every point of the line it is cut into (it finds the surface, is taken from the
    // line, the pieces left are counted): some 20 nanoseconds a point, a 150th of a unit. Each jig tab finds
    // the lowest point under it and is joined to the line: some 45, a 60th with a margin.
    const double PerPoint = static_cast<double>(Set.Notches.size()) / 150 +
                            (Set.Tabs ? static_cast<double>(Set.Tabs->At.size()) / 60 : 0);
    if (PerPoint == 0) return 0;
    const bool Sheeted = SheetingOf(Set).Thickest() > 0;
    double Work = 0;
    for (const double Chord : Set.Chords) {
        if (!(Set.SheetingTop + Set.SheetingBottom < Chord)) continue;
        Work += PerPoint * LinePoints(Set, Chord, Sheeted);
    }
    return Work;
}

double CutLineWork(const TRibSet& Set) {
    const double Sheeting = SheetingOf(Set).Thickest();
    if (!(Sheeting > 0) && Set.Notches.empty()) return NotchWork(Set); // the tabs'
    double Work = 0;
    for (const double Chord : Set.Chords) {
        // A sheeting thicker than the rib is refused before any offset is made.
        if (!(Set.SheetingTop + Set.SheetingBottom < Chord)) continue;
        const double Kept = LinePoints(Set, Chord, true);
        Work += Kept * (1 + Sheeting * Kept / Chord);
    }
    return Work + NotchWork(Set);
}

namespace {

// The largest thickness of Section (unit chord, nose at (0, 0), trailing edge at (1, 0)) square to its chord:
// each point's distance from the other surface at its place along the chord.
double ThicknessOf(const TProf& Section) {
    const std::vector<Tkoordi>& P = Section.Points;
    if (P.size() < 3) return 0;
    size_t Nose = 0;
    for (size_t I = 1; I < P.size(); ++I)
        if (P[I].x < P[Nose].x) Nose = I;
    // Of a section of many points, every Step-th of each surface: a pass over the other surface for each
    // point would take the square of the points.
    const size_t Step = std::max<size_t>(1, P.size() / 800);
    // The distance from (X, Y) to the other surface where it passes X.
    const auto Across = [&](size_t From, size_t To, double X, double Y) {
        double Most = 0;
        for (size_t I = From; I < To; I += Step) {
            const Tkoordi &A = P[I], &B = P[std::min(I + Step, To)];
            if ((A.x - X) * (B.x - X) > 0) continue;
            const double T = A.x == B.x ? 0 : (X - A.x) / (B.x - A.x);
            Most = std::max(Most, std::fabs(Y - (A.y + (B.y - A.y) * T)));
        }
        return Most;
    };
    double Thickest = 0;
    for (size_t I = 0; I < Nose; I += Step)
        Thickest = std::max(Thickest, Across(Nose, P.size() - 1, P[I].x, P[I].y));
    return Thickest;
}

} // namespace

double RibStepWork(const TRibSet& Set, double Chord, double Thickness) {
    const TSheeting Sheeting = SheetingOf(Set);
    if (!Sheeting.Any() || !(Set.SheetingTop + Set.SheetingBottom < Chord)) return 0;
    const double Thickest = Sheeting.Thickest();
    const double Kept = LinePoints(Set, Chord, true);
    const double Units = Kept * (1 + Thickest * Kept / Chord);
    const double Arc = ShortestSegment(Set.Unit) / 10;
    const double Circle =
        static_cast<double>(polygons::PointsPerCircle(Thickest, std::max(Arc, Thickest * 1e-5))) / 172;
    // The share of the rib's thickness that sheeting or caps on both surfaces take: from half of it on, the
    // offsets run close.
    const double Both = std::max(Sheeting.Top + Sheeting.Bottom, Sheeting.CapTop + Sheeting.CapBottom);
    const double Share = Thickness > 0 ? Both / (Thickness * Chord) : 1;
    const double Near = 1 + 1.5 * std::clamp((Share - 0.5) / 0.5, 0.0, 1.0);
    // And the rib's points blended, placed and cleaned: a fourth of a unit each.
    return Units * std::max(1.0, Circle) * Near + static_cast<double>(Set.Points) / 4;
}

TRibMaker::TRibMaker(const TRibSet& Set, TMake What)
    : FSet(Set), FCut(What == TMake::Drawings && (SheetingOf(Set).Any() || !Set.Notches.empty() ||
                                                  Set.TeStock > 0 || Set.LeStock || Set.Holes || Set.Tabs)) {
    if (FCut && !(CutLineWork(Set) <= MaxCutLineWork))
        throw EProfileError(
            !(CutLineWork(Set) - NotchWork(Set) <= MaxCutLineWork)
                ? Say("die Schnittlinien von {} Rippen zu je {} Punkten wären zu viel Arbeit (geschätzt über "
                      "10 s): weniger Rippen, weniger Punkte (\"points\") oder eine dünnere Beplankung",
                      Set.Chords.size(), Set.Points)
                : Say("die Ausschnitte von {} Rippen zu je {} Punkten wären zu viel Arbeit (geschätzt über "
                      "10 s): weniger Ausschnitte ([[notch]]) oder Füße (\"tabs\"), weniger Rippen oder "
                      "weniger Punkte (\"points\")",
                      Set.Chords.size(), Set.Points));
    // The two sections on one distribution of points.
    const auto Prepare = [&](const std::string& Path, const std::string& Key) {
        try {
            TProf Section;
            const TLoadResult Loaded = LoadProfileFile(Section, Path, TReadAs::Auto);
            for (const TLoadNote& Note : Loaded.Notes) FNotes.push_back(Key + ": " + Note.Text);
            if (Section.Count() == 0) throw EProfileError(Tr("keine Koordinaten in der Datei"));
            const shape::TEdited Normalised = shape::Normalise(Section);
            shape::TEdited Repanelled = shape::Repanel(Normalised.Section, Set.Points, {});
            const std::string Deviation = shape::ShownNumber(Repanelled.Deviation * 100, 3);
            // The ribs follow the spline through the file's points: where it runs far from them (a point out
            // of place, a surface too sparse for its curve), the ribs would not be the section.
            if (!(Repanelled.Deviation <= MaxRepanelDeviation))
                throw EProfileError(
                    Say("auf {} Punkte verteilt, weicht das Profil bis {} % der Tiefe von den Punkten "
                        "der Datei ab (höchstens 1 %): einen Punkt an falscher Stelle berichtigen "
                        "oder mehr Punkte verlangen (\"points\")",
                        Set.Points, Deviation));
            FNotes.push_back(Say("{}: auf {} Punkte verteilt, größte Abweichung {} % der Tiefe", Key,
                                 Set.Points, Deviation));
            return std::move(Repanelled.Section);
        } catch (const EProfileError& Error) {
            throw EProfileError(Error.FileLine >= 0 ? Say("{} ({}, Zeile {}): {}", Key, Path,
                                                          Error.FileLine + 1, Error.Message())
                                                    : Say("{} ({}): {}", Key, Path, Error.Message()));
        }
    };
    FEnds.push_back(Prepare(Set.Root, "root"));
    if (Set.Panels.empty()) {
        FEnds.push_back(Set.Tip == Set.Root ? FEnds.front() : Prepare(Set.Tip, "tip"));
    } else {
        // Each section once, however many panels end in it.
        std::vector<std::string> Paths = {Set.Root};
        for (size_t P = 0; P < Set.Panels.size(); ++P) {
            const std::string& Tip = Set.Panels[P].Tip;
            const auto Same = std::find(Paths.begin(), Paths.end(), Tip);
            FEnds.push_back(Same != Paths.end() ? FEnds[static_cast<size_t>(Same - Paths.begin())]
                                                : Prepare(Tip, Say("{} (Abschnitt {})", "tip", P + 1)));
            Paths.push_back(Tip);
        }
        FPlaces = PlaceRibs(Set.Panels, Set.RootChord);
        // A dihedral is against the panel inside: the first has none, and lies flat on the board.
        if (const TPanel& First = Set.Panels.front(); First.Dihedral != 0) {
            std::string Angle = shape::ShownNumber(First.Dihedral, 2); // "5,5": no trailing zeros
            while (Angle.back() == '0') Angle.pop_back();
            if (Angle.back() == i18n::DecimalMark()) Angle.pop_back();
            FNotes.push_back(
                First.FileLine >= 0
                    ? Say("Abschnitt 1 (Zeile {}): \"dihedral\" ({}°) gilt gegen den Abschnitt innen, den "
                          "der "
                          "erste nicht hat: er liegt flach auf dem Brett, Rippen, Bauplan und Kerne ohne "
                          "diese "
                          "V-Form",
                          First.FileLine + 1, Angle)
                    : Say("Abschnitt 1: \"dihedral\" ({}°) gilt gegen den Abschnitt innen, den der erste "
                          "nicht "
                          "hat: er liegt flach auf dem Brett, Rippen, Bauplan und Kerne ohne diese V-Form",
                          Angle));
        }
    }
    if (What == TMake::Ends) {
        FWanted.assign(Set.Stations.size(), false);
        FWanted.front() = FWanted.back() = true;
        if (!Set.Panels.empty())
            for (const TPanelRibs& Ends : RibsOfPanels(Set.Panels))
                FWanted[Ends.First] = FWanted[Ends.Last] = true;
    }
    if (FCut && SheetingOf(Set).Any()) {
        // The thinner of the sections at the ends of each rib's panel: no blend between them is thinner.
        std::vector<double> Thickness;
        for (const TProf& End : FEnds) Thickness.push_back(ThicknessOf(End));
        for (size_t I = 0; I < Set.Stations.size(); ++I) {
            const size_t Panel = FPlaces.empty() ? 0 : FPlaces[I].Panel;
            const double Work =
                RibStepWork(Set, Set.Chords[I], std::min(Thickness[Panel], Thickness[Panel + 1]));
            if (Work > FHeaviestWork) {
                FHeaviestWork = Work;
                FHeaviest = I + 1;
            }
        }
    }
    FRibs.reserve(Set.Stations.size());
}

std::vector<TNotch> NotchesOnRib(const TRibSet& Set, const TRib& Rib) {
    std::vector<TNotch> Notches = Set.Notches;
    if (Set.Panels.empty() || Rib.Along == 0 || Rib.Along == 1) return Notches;
    const TPanel& Panel = Set.Panels[Rib.Panel];
    TPanelEnd Inner{0, Set.RootChord, 0, 0};
    for (size_t P = 0; P < Rib.Panel; ++P) Inner = OuterEnd(Set.Panels[P], Inner);
    const TPanelEnd Outer = OuterEnd(Panel, Inner);
    for (TNotch& Notch : Notches)
        if (Notch.FromNose)
            Notch.At = Inner.Shift + Notch.At + (Outer.Shift - Inner.Shift) * Rib.Along - Rib.Shift;
    return Notches;
}

void TRibMaker::Next() {
    const TRibSet& Set = FSet;
    const size_t I = FRibs.size();
    TRib Rib;
    Rib.Number = I + 1;
    Rib.Station = Set.Stations[I];
    Rib.Chord = Set.Chords[I];
    // The blend between the sections at the ends of the rib's panel (of the set where it has none).
    double T = 0;
    const TProf* Inner = &FEnds[0];
    const TProf* Outer = &FEnds[1];
    if (Set.Panels.empty()) {
        T = Rib.Station / Set.HalfSpan;
        Rib.Twist = Set.Washout * T;
        Rib.Shift = Set.Sweep * T;
    } else {
        const TRibPlace& Place = FPlaces[I];
        T = Place.Along;
        Rib.Twist = Place.Twist;
        Rib.Shift = Place.Shift;
        Rib.Stretch = Place.Stretch;
        Rib.Panel = Place.Panel;
        Inner = &FEnds[Place.Panel];
        Outer = &FEnds[Place.Panel + 1];
    }
    Rib.Along = T;
    if (!FWanted.empty() && !FWanted[I]) {
        FRibs.push_back(std::move(Rib));
        return;
    }
    const std::vector<TNotch> Notches = NotchesOnRib(Set, Rib);
    const TProf& Root = *Inner;
    const TProf& Tip = *Outer;
    // The name in the coordinate files, the same bytes in every language: German, "." as the decimal mark.
    std::string Station;
    AppendFixed(Station, Rib.Station, 1, '.');
    if (Station.size() > 2 && Station.compare(Station.size() - 2, 2, ".0") == 0)
        Station.resize(Station.size() - 2);
    const char* Unit = Set.Unit == TUnit::Inch ? " in" : " mm";
    Rib.Section.Name =
        FEnds[0].Name + " Rippe " + IntToStr(static_cast<int64_t>(Rib.Number)) + " bei " + Station + Unit;
    Rib.Title = Say("{} · Rippe {} bei {}", BlendName(Root, Tip, T), Rib.Number,
                    shape::ShownNumber(Rib.Station, 1, i18n::TZeros::Dropped) + Unit);
    Rib.Section.FileName = RibName(Rib.Number, Set.Stations.size());
    Rib.Outline.Name = Rib.Section.Name;
    Rib.Outline.FileName = Rib.Section.FileName;
    TProf Blend;
    Blend.Points.reserve(Root.Points.size());
    for (size_t K = 0; K < Root.Points.size(); ++K) {
        const Tkoordi& A = Root.Points[K];
        const Tkoordi& B = Tip.Points[K];
        Blend.Points.push_back(T == 0   ? A
                               : T == 1 ? B
                                        : Tkoordi{A.x + (B.x - A.x) * T, A.y + (B.y - A.y) * T, 0});
    }
    // Normalised once more: the blend's nose, found on its own spline, is at (0, 0) and its chord 1, so
    // that the rib's chord is the one asked for.
    Rib.Section.Points = shape::Normalise(Blend).Section.Points;
    // Said where it shows: ends that meet within a rounding of their trailing edge are joined silently.
    if (const std::optional<double> CutOff = MendTail(Rib.Section); CutOff && *CutOff >= 5e-6) {
        FMended.push_back(Rib.Number);
        FShortest = std::max(FShortest, *CutOff);
    }
    if (Rib.Stretch != 1) RefuseBreakRibCrossing(Rib);
    // The cut line where the set asks for one (in the rib's frame, the nose at the origin), else the
    // section at its chord; then stretched where the rib stands in a bisector plane, turned and moved into
    // place.
    std::vector<Tkoordi> Shape;
    if (FCut) {
        try {
            // No segment shorter than a hundredth of a millimetre: what a controller can still move.
            Shape = CutLine(Rib.Section, Rib.Chord, SheetingOf(Set), Notches, ShortestSegment(Set.Unit));
        } catch (const EProfileError& Error) {
            EProfileError ForRib(OfRib(Rib, Error.Message()));
            ForRib.FileLine = Error.FileLine;
            throw ForRib;
        }
    } else {
        Shape = AtChord(Rib);
    }
    // An error of the details names the rib and the key's line.
    const auto Detail = [&](int64_t FileLine, const auto& Make) {
        try {
            return Make();
        } catch (const EProfileError& Error) {
            EProfileError ForRib(OfRib(Rib, Error.Message()));
            ForRib.FileLine = FileLine;
            throw ForRib;
        }
    };
    if (FCut && Set.LeStock) {
        TStockFit Fit;
        Shape = Detail(Set.LeStock->FileLine,
                       [&] { return NotchForStock(Shape, *Set.LeStock, ShortestSegment(Set.Unit), &Fit); });
        // Where the rib ends square at the stock, the builder carves the stock to the section once sheeted.
        if (Fit.Square) {
            const auto Fixed = [](double Value) { return shape::ShownNumber(Value, 2); };
            char Width[40], Height[40];
            const std::string_view W(Width,
                                     static_cast<size_t>(WriteShortest(Width, Set.LeStock->Width) - Width)),
                H(Height, static_cast<size_t>(WriteShortest(Height, Set.LeStock->Height) - Height));
            FNotes.push_back(OfRib(
                Rib,
                Fit.Above > 0 || Fit.Below > 0
                    ? Say("die Rippe endet gerade an der Nasenleiste (\"le_stock\", {} × {}), die dort {} "
                          "über und {} unter der Schnittlinie steht: nach dem Beplanken aufs Profil "
                          "schleifen",
                          W, H, Fixed(Fit.Above), Fixed(Fit.Below))
                    : Say("die Rippe endet gerade an der Nasenleiste (\"le_stock\", {} × {}): über und "
                          "unter ihr blieben nur {} und {} stehen",
                          W, H, Fixed(-Fit.Above), Fixed(-Fit.Below))));
        }
    }
    if (FCut && Set.TeStock > 0) Shape = EndAtStock(Rib, Notches, std::move(Shape));
    const auto Stretched = [&](std::vector<Tkoordi> Points) {
        if (Rib.Stretch != 1)
            for (Tkoordi& P : Points) P.y *= Rib.Stretch;
        return Points;
    };
    Shape = Stretched(std::move(Shape));
    if (FCut && Set.Holes) {
        THoleCut Holes = Detail(Set.Holes->FileLine, [&] {
            return CutHoles(Shape, Notches, *Set.Holes, Rib.Chord, ShortestSegment(Set.Unit));
        });
        // The holes count towards the points a set may have: a min_size far below the ribs' size would ask
        // for millions of small circles.
        for (const std::vector<Tkoordi>& Hole : Holes.Holes) FHolePoints += Hole.size();
        if (static_cast<double>(Set.Stations.size()) * static_cast<double>(Set.Points) +
                static_cast<double>(FHolePoints) >
            static_cast<double>(MaxSetPoints)) {
            EProfileError Error(
                OfRib(Rib, Say("die Rippen und ihre Erleichterungslöcher hätten zusammen mehr als {} "
                               "Punkte: weniger Rippen, weniger Punkte oder ein größeres "
                               "\"min_size\"",
                               MaxSetPoints)));
            Error.FileLine = Set.Holes->FileLine;
            throw Error;
        }
        for (const std::vector<Tkoordi>& Hole : Holes.Holes) Rib.Holes.push_back(PlaceOnRib(Set, Rib, Hole));
        Rib.HolesLeftOut = Holes.LeftOut;
    }
    Rib.Outline.Points = PlaceOnRib(Set, Rib, Shape);
    if (FCut) {
        Rib.Border.Name = Rib.Section.Name;
        Rib.Border.Points = PlaceOnRib(Set, Rib, Stretched(AtChord(Rib)));
    }
    FRibs.push_back(std::move(Rib));
    if (FCut && Set.Tabs && Done()) AddBoardTabs();
}

void TRibMaker::AddBoardTabs() {
    const TTabs& Tabs = *FSet.Tabs;
    // Each rib's tabs in the wing's frame: straight down from their places on its chord.
    std::vector<std::vector<TTab>> Places(FRibs.size());
    double Lowest = INFINITY;
    for (size_t I = 0; I < FRibs.size(); ++I) {
        const TRib& Rib = FRibs[I];
        for (size_t K = 0; K < Tabs.At.size(); ++K) {
            const double X = PlaceOnRib(FSet, Rib, {{Tabs.At[K] * Rib.Chord, 0, 0}}).front().x;
            const TTab Tab{X - Tabs.Width / 2, X + Tabs.Width / 2};
            const auto Refuse = [&](std::string_view Why) {
                EProfileError Error(OfRib(Rib, Say(Why, K + 1)));
                Error.FileLine = Tabs.FileLine;
                return Error;
            };
            if (K > 0 && !(Tab.Left > Places[I].back().Right))
                throw Refuse(N_("Fuß {} (\"tabs\") überdeckt den Fuß davor"));
            double Y = 0;
            if (!LowestBetween(Rib.Outline.Points, Tab.Left, Tab.Right, Y))
                throw Refuse(N_("Fuß {} (\"tabs\") reicht über die Rippe hinaus"));
            Places[I].push_back(Tab);
        }
    }
    // One board line for the set, the clearance below the lowest point of any rib: no rib touches the board
    // between its tabs (a nose turned down by the washout reaches lower than the tabs).
    for (const TRib& Rib : FRibs)
        for (const Tkoordi& P : Rib.Outline.Points) Lowest = std::min(Lowest, P.y);
    const double Board = Lowest - Tabs.Clearance;
    for (size_t I = 0; I < FRibs.size(); ++I) {
        TRib& Rib = FRibs[I];
        try {
            TTabbed Tabbed = AddTabs(Rib.Outline.Points, Places[I], Board);
            Rib.Outline.Points = std::move(Tabbed.Outline);
            Rib.TabCuts = std::move(Tabbed.Cuts);
            Rib.TabLengths = std::move(Tabbed.Lengths);
        } catch (const EProfileError& Error) {
            EProfileError ForRib(OfRib(Rib, Error.Message()));
            ForRib.FileLine = Tabs.FileLine;
            throw ForRib;
        }
    }
}

std::vector<Tkoordi> TRibMaker::EndAtStock(const TRib& Rib, const std::vector<TNotch>& Notches,
                                           std::vector<Tkoordi> Shape) {
    const double End = Rib.Chord - FSet.TeStock;
    const auto Failure = [&](const std::string& Why) {
        EProfileError Error(OfRib(Rib, Why));
        Error.FileLine = FSet.TeStockLine;
        return Error;
    };
    const auto Shortest = [](double Value) {
        char Text[40];
        return std::string(Text, WriteShortest(Text, Value));
    };
    // The notches lie in front of the stock: a spar cut in two by it holds nothing.
    double Rear = 0;
    for (const TNotch& Notch : Notches)
        Rear = std::max(Rear, (Notch.FromNose ? Notch.At : Notch.At * Rib.Chord) + Notch.Width / 2);
    if (!(End > Rear))
        throw Failure(
            Say("\"te_stock\" ({}) ist länger als die Tiefe ({}) hinter den Ausschnitten (bis {} von der "
                "Nase): eine kürzere Endleiste",
                Shortest(FSet.TeStock), Shortest(Rib.Chord), Shortest(Rear)));
    double Back = -INFINITY;
    for (const Tkoordi& P : Shape) Back = std::max(Back, P.x);
    if (End >= Back) {
        // The cut line ends in front of it already (the sheetings meet there): the rib stops short of the
        // stock, which the notes say.
        if (End - Back > ShortestSegment(FSet.Unit)) {
            FShortOfStock.push_back(Rib.Number);
            FShortOfStockBy = std::max(FShortOfStockBy, End - Back);
        }
        return Shape;
    }
    try {
        return CutSquareAt(Shape, End);
    } catch (const EProfileError& Error) {
        throw Failure(Error.Message());
    }
}

void TRibMaker::RefuseBreakRibCrossing(const TRib& Rib) const {
    // Tilted by half the change of dihedral, the rib reaches along the span by its height times the
    // tangent of that half, above and below its chord: it must stay clear of its neighbours.
    const TPanel& Outer = FSet.Panels[Rib.Panel + 1];
    double Height = 0;
    for (const Tkoordi& P : Rib.Section.Points) Height = std::max(Height, std::fabs(P.y));
    const double Reach =
        Height * Rib.Chord * std::fabs(std::tan(Outer.Dihedral / 2 * std::numbers::pi / 180));
    const size_t I = Rib.Number - 1;
    const double Gap = std::min(Rib.Station - FSet.Stations[I - 1], FSet.Stations[I + 1] - Rib.Station);
    if (!(Reach < Gap)) {
        const auto Length = [&](double Value) {
            return shape::ShownNumber(Value, FSet.Unit == TUnit::Inch ? 3 : 2) +
                   (FSet.Unit == TUnit::Inch ? " in" : " mm");
        };
        EProfileError Error(
            Say("Abschnitt {}: die Rippe {} am Knick steht in der Winkelhalbierenden schräg und reicht {} "
                "zur Seite, weiter als bis zur nächsten Rippe ({}): die Rippen dort weiter auseinander "
                "oder break_rib = \"square\"",
                Rib.Panel + 2, Rib.Number, Length(Reach), Length(Gap)));
        Error.FileLine = Outer.FileLine;
        throw Error;
    }
}

std::vector<TRib> TRibMaker::Take(std::vector<std::string>& Notes) {
    Notes.insert(Notes.end(), FNotes.begin(), FNotes.end());
    if (!FMended.empty()) {
        const std::string Shorter = shape::ShownNumber(FShortest * 100, 3);
        Notes.push_back(FMended.size() == 1
                            ? Say("Rippe {}: Ober- und Unterseite kreuzen sich vor der Hinterkante; dort "
                                  "zusammengeführt, die Rippe {} % der Tiefe kürzer",
                                  FMended.front(), Shorter)
                            : Say("{} Rippen (Rippe {} bis {}): Ober- und Unterseite kreuzen sich vor der "
                                  "Hinterkante; dort zusammengeführt, die Rippe bis zu {} % der Tiefe kürzer",
                                  FMended.size(), FMended.front(), FMended.back(), Shorter));
    }
    if (!FShortOfStock.empty()) {
        const std::string By = shape::ShownNumber(FShortOfStockBy, FSet.Unit == TUnit::Inch ? 3 : 2) +
                               (FSet.Unit == TUnit::Inch ? " in" : " mm");
        Notes.push_back(
            FShortOfStock.size() == 1
                ? Say("Rippe {}: die Beplankungen treffen sich {} vor der Endleiste (\"te_stock\"); "
                      "dort endet die Rippe",
                      FShortOfStock.front(), By)
                : Say("{} Rippen (Rippe {} bis {}): die Beplankungen treffen sich bis zu {} vor der "
                      "Endleiste (\"te_stock\"); dort enden die Rippen",
                      FShortOfStock.size(), FShortOfStock.front(), FShortOfStock.back(), By));
    }
    return std::move(FRibs);
}

std::vector<TRib> MakeRibs(const TRibSet& Set, std::vector<std::string>& Notes, TMake What,
                           const TProgress& Progress) {
    TRibMaker Maker(Set, What);
    while (!Maker.Done()) {
        Maker.Next();
        if (Progress && !Progress(Maker.Made(), Maker.Count())) throw ECancelled();
    }
    return Maker.Take(Notes);
}

std::string RibName(size_t Number, size_t Count) {
    std::string Digits = IntToStr(static_cast<int64_t>(Number));
    // As many digits as the count has, two at least: the names sort as the ribs do at every count.
    const size_t Width = std::max<size_t>(2, IntToStr(static_cast<int64_t>(Count)).size());
    if (Digits.size() < Width) Digits.insert(0, Width - Digits.size(), '0');
    return "rib" + Digits;
}

} // namespace ribs
