/*
 * Turns ribs into nested parts, and those into drawing files. NestRibSet comes first: SheetOf
 * copies the sheet's measures, RibParts brings the ribs into their nesting position, Nest places
 * them and Faults checks the placement. The layout names parts by their index, so a TNestedSet's
 * Parts must keep their order once Layout is made. WriteSheets then has SaveSheets draw that
 * result, in one call or one per sheet.
 */
#include "ribparts.h"

#include "filenames.h"
#include "language.h"
#include "portable.h"
#include "safefile.h"
#include "sheets.h"

#include <cmath>
#include <filesystem>

using i18n::Say;
using i18n::Tr;

namespace nest {

// Sends the nose and the chord's end through PlaceOnRib, so the direction is that of the placed
// rib and not of the raw section.
TXY ChordDirection(const ribs::TRibSet& Set, const ribs::TRib& Rib) {
    const std::vector<Tkoordi> Ends = ribs::PlaceOnRib(Set, Rib, {{0, 0, 0}, {Rib.Chord, 0, 0}});
    const double Dx = Ends[1].x - Ends[0].x, Dy = Ends[1].y - Ends[0].y;
    // A level chord gets exactly 1 or -1 and 0, which RibPart's equality test relies on. This also
    // keeps a zero length out of the division below, since Length can only be 0 when Dy is.
    if (Dy == 0) return {Dx > 0 ? 1.0 : -1.0, 0};
    const double Length = shape::Length(Dx, Dy);
    return {Dx / Length, Dy / Length};
}

TPart RibPart(const ribs::TRibSet& Set, const ribs::TRib& Rib) {
    TPart Part;
    Part.Name = Say("Rippe {}", Rib.Number);
    // Its number and station, as its drawing's label ends.
    Part.Label = {Say("Rippe {} bei {}", Rib.Number,
                      i18n::ShownNumber(Rib.Station, 1, i18n::TZeros::Dropped) +
                          (Set.Unit == TUnit::Inch ? " in" : " mm"))};
    const TXY Chord = ChordDirection(Set, Rib);
    // Turned by the chord's angle back onto +x: x along the chord, y square to it.
    const auto Turned = [&](const Tkoordi& P) {
        if (Chord.X == 1 && Chord.Y == 0) return TXY{P.x, P.y};
        // With the chord along (0.6, 0.8) the point (6, 8) becomes (3.6 + 6.4, 4.8 - 4.8) = (10,
        // 0).
        return TXY{P.x * Chord.X + P.y * Chord.Y, P.y * Chord.X - P.x * Chord.Y};
    };
    // A ring without a point given twice in a row (a section's trailing edge given at its start and end).
    const auto Ring = [&](const std::vector<Tkoordi>& Points) {
        TRing Out;
        for (const Tkoordi& P : Points) {
            const TXY A = Turned(P);
            // Comparing exactly is enough, because equal points give equal results when turned.
            if (Out.empty() || A.X != Out.back().X || A.Y != Out.back().Y) Out.push_back(A);
        }
        // The ring closes itself, so A, B, C, A is kept as A, B, C. The size check leaves one
        // point where they all coincide.
        while (Out.size() > 1 && Out.front().X == Out.back().X && Out.front().Y == Out.back().Y)
            Out.pop_back();
        return Out;
    };
    Part.Outline = Ring(Rib.Outline.Points);
    for (const std::vector<Tkoordi>& Hole : Rib.Holes) Part.Holes.push_back(Ring(Hole));
    // Marks are open lines: they are turned but keep repeated points, and an end that meets the
    // start stays.
    for (const std::vector<Tkoordi>& Mark : Rib.TabCuts) {
        Part.Marks.emplace_back();
        for (const Tkoordi& P : Mark) Part.Marks.back().push_back(Turned(P));
    }
    return Part;
}

std::vector<TPart> RibParts(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs) {
    std::vector<TPart> Out;
    Out.reserve(Ribs.size());
    for (const ribs::TRib& Rib : Ribs) Out.push_back(RibPart(Set, Rib));
    return Out;
}

TSheet SheetOf(const ribs::TRibSet& Set) {
    if (!Set.Sheet)
        throw EProfileError(Tr("der Rippensatz hat keine Tabelle [sheet]: Plattengröße und Abstand fehlen"));
    const ribs::TSheetStock& Stock = *Set.Sheet;
    TSheet Sheet;
    Sheet.Width = Stock.Width;
    Sheet.Length = Stock.Length;
    Sheet.Gap = Stock.Gap;
    // The set's grain and the nester's are separate enums, so the values are matched by name;
    // whatever is neither Width nor None counts as Length.
    Sheet.Grain = Stock.Grain == ribs::TSheetStock::TGrain::Width  ? TGrain::Width
                  : Stock.Grain == ribs::TSheetStock::TGrain::None ? TGrain::None
                                                                   : TGrain::Length;
    Sheet.Copies = static_cast<int>(Stock.Copies);
    Sheet.Kerf = Stock.Kerf;
    Sheet.Unit = Set.Unit;
    return Sheet;
}

TNestedSet NestRibSet(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs) {
    TNestedSet Out;
    // Stays outside the try: it throws when the set has no sheet table, and the handler below
    // reads Set.Sheet.
    Out.Sheet = SheetOf(Set);
    Out.Parts = RibParts(Set, Ribs);
    try {
        Out.Layout = Nest(Out.Parts, Out.Sheet);
    } catch (EProfileError& E) {
        // E is caught by reference, so the bare throw passes on the same error with the table's
        // line in it.
        E.FileLine = Set.Sheet->FileLine;
        throw;
    }
    // Proven before anything is written: a placement that failed its proof would be a fault of the placer.
    if (const std::vector<std::string> Found = Faults(Out.Parts, Out.Sheet, Out.Layout); !Found.empty())
        throw EProfileError(Say("die Verschachtelung hält ihre Prüfung nicht: {}", Found.front()));
    return Out;
}

std::vector<std::string> WriteSheets(const TNestedSet& Nested, TFormat Format, const std::string& Title,
                                     const TDrawingOptions& Options, const std::string& File,
                                     const std::string& Folder, const ribs::TProgress& Progress) {
    const TLayout& L = Nested.Layout;
    // Without a callback nothing can cancel. The exception leaves WriteSheets before Commit is
    // reached, even when it comes after the last sheet.
    const auto Tell = [&](size_t Done, size_t Of) {
        if (Progress && !Progress(Done, Of)) throw ribs::ECancelled();
    };
    std::vector<std::string> Paths;
    TSafeFileSet Together;
    if (!File.empty()) {
        Paths.push_back(
            SaveSheets(Nested.Parts, Nested.Sheet, L, static_cast<size_t>(-1), Format, Title, Options, File));
        Tell(1, 1);
    } else {
        for (size_t S = 0; S < L.Sheets; ++S) {
            Paths.push_back(
                SaveSheets(Nested.Parts, Nested.Sheet, L, S, Format, Title, Options,
                           ForceExtension((std::filesystem::path(Folder) / SheetName(S, L.Sheets)).string(),
                                          FormatInfo(Format).Extension)));
            Tell(S + 1, L.Sheets);
        }
    }
    // Must stay last, after the final Tell, so that a failed or cancelled run never commits.
    Together.Commit();
    return Paths;
}

} // namespace nest
