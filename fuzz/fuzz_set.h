// What the set targets share: a set's ribs made as drawings, its plan laid out and one file of each kind
// written (the whole set, a rib, the plan, the cores), each checked for what no output may hold.
#pragma once

#include "fuzz_common.h"
#include "gcode.h"
#include "plan.h"
#include "sheet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

inline void CheckLine(const std::vector<Tkoordi>& Line, const char* What) {
    for (const Tkoordi& P : Line)
        if (!std::isfinite(P.x) || !std::isfinite(P.y)) Fail(What, P.x, P.y);
}

// Makes and writes Set's outputs into Folder, the formats chosen by Choice. A set beyond a fuzzer's pace
// is left at its reading: the bound on work is the sets' own matter, tested with the sets that reach it;
// here every input is to take a fraction of a second under the sanitizers.
inline void MakeAndWrite(const ribs::TRibSet& Set, const std::filesystem::path& Folder, unsigned Choice) {
    if (static_cast<double>(Set.Stations.size()) * static_cast<double>(Set.Points) > 20000 ||
        ribs::CutLineWork(Set) > 20000)
        return;
    std::vector<std::string> Notes;
    std::vector<ribs::TRib> Ribs;
    try {
        Ribs = ribs::MakeRibs(Set, Notes);
    } catch (const EProfileError& Error) {
        if (Error.Message().empty()) Fail("a rib's error without words");
        return;
    }
    for (const ribs::TRib& Rib : Ribs) {
        CheckLine(Rib.Outline.Points, "a rib's point not finite");
        CheckLine(Rib.Border.Points, "a rib's border point not finite");
        for (const std::vector<Tkoordi>& Hole : Rib.Holes) CheckLine(Hole, "a hole's point not finite");
        for (const std::vector<Tkoordi>& Cut : Rib.TabCuts) CheckLine(Cut, "a tab's cut not finite");
    }
    std::filesystem::create_directories(Folder);
    const auto Write = [&](const auto& Save) {
        try {
            Save();
        } catch (const EProfileError& Error) {
            if (Error.Message().empty()) Fail("a writer's error without words");
        }
    };
    static const TFormat Drawings[] = {TFormat::Svg, TFormat::Dxf, TFormat::Pdf};
    TDrawingOptions Options;
    Options.Unit = Set.Unit;
    Write([&] {
        ribs::SaveRibs(Ribs, "fuzz", Drawings[Choice % 3], Options,
                       SaveName(Drawings[Choice % 3], (Folder / "all").string()));
    });
    const TSaveChoice& Each = SaveChoices[(Choice / 3) % SaveChoices.size()];
    TDrawingOptions At = Options;
    At.Entity = Each.Entity;
    Write([&] { ribs::SaveRib(Ribs[Choice % Ribs.size()], Ribs.size(), Each.Format, At, Folder.string()); });
    Write([&] {
        const TFormat Plan = Drawings[(Choice / 24) % 3];
        ribs::SavePlan(Set, Ribs, "fuzz", Plan, Options, SaveName(Plan, (Folder / "plan").string()));
    });
    if (Set.Hotwire)
        Write([&] {
            const std::vector<hotwire::TCut> Cuts = hotwire::PlanCuts(Set, Ribs);
            for (size_t P = 0; P < Cuts.size(); ++P) {
                const std::string Code =
                    hotwire::GCode(Cuts[P], Set, "fuzz.toml", Set.Panels.empty() ? 0 : P + 1);
                if (Code.find("nan") != std::string::npos || Code.find("inf") != std::string::npos)
                    Fail("a core's G-code with a number that is none");
            }
        });
}

} // namespace fuzz
