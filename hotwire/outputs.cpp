/*
 * Hands a request for a rib set to the writer for its kind of output and gathers the written paths
 * for the caller. WriteSet chooses the branch and puts the set's unit over the one in the
 * request's options. The branches that make several files open a TSafeFileSet before the first
 * write and commit it after the last, so an error or a cancel in between leaves without a commit.
 */
#include "outputs.h"

#include "gcode.h"
#include "plan.h"
#include "safefile.h"
#include "sheet.h"

namespace hotwire {

namespace {

// An empty Progress cannot cancel. An answer of false becomes an exception, which takes EachRib
// and the cores' loop past their Commit.
void Tell(const ribs::TProgress& Progress, size_t Done, size_t Of) {
    if (Progress && !Progress(Done, Of)) throw ribs::ECancelled();
}

TSetWritten EachRib(const std::vector<ribs::TRib>& Ribs, const TSetRequest& Request,
                    const TDrawingOptions& At, const ribs::TProgress& Progress) {
    TSetWritten Out;
    // Put in place together once every rib is written: an error or a full disk leaves the folder as it was.
    TSafeFileSet Together;
    for (size_t I = 0; I < Ribs.size(); ++I) {
        const ribs::TRib& Rib = Ribs[I];
        // An EProfileError is kept so that the remaining ribs are still tried. Tell stands outside
        // the try, so a cancel ends the loop instead of counting as a rib's failure.
        try {
            Out.Paths.push_back(ribs::SaveRib(Rib, Ribs.size(), Request.Format, At, Request.Path));
        } catch (const EProfileError&) {
            Out.Failed.push_back({Rib.Number, std::current_exception()});
        }
        Tell(Progress, I + 1, Ribs.size());
    }
    // Without the Commit below nothing is put in place, so the paths gathered so far must not be
    // reported as written.
    if (!Out.Failed.empty()) {
        Out.Paths.clear();
        return Out;
    }
    Together.Commit();
    // Looked at while the set still holds the folder: another run's set, put in meanwhile, is not taken
    // for an older one.
    std::vector<std::string> Written;
    for (const std::string& Path : Out.Paths)
        Written.push_back(std::filesystem::path(Path).filename().string());
    for (std::string& Name : ribs::OlderRibs(Request.Path, Request.Format, Written)) {
        // With an error_code these calls do not throw: a file deleted since the listing gets the
        // library's error values for time and size. Path is built before Name is moved from.
        std::error_code Error;
        const std::filesystem::path Path = std::filesystem::path(Request.Path) / Name;
        Out.Older.push_back({std::move(Name), std::filesystem::last_write_time(Path, Error),
                             std::filesystem::file_size(Path, Error)});
    }
    return Out;
}

} // namespace

TSetWritten WriteSet(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs,
                     const std::vector<TCut>& Cuts, const TSetRequest& Request,
                     const ribs::TProgress& Progress) {
    TDrawingOptions At = Request.Options;
    At.Unit = Set.Unit;
    TSetWritten Out;
    switch (Request.What) {
    case TSetOutput::Whole:
        Out.Paths.push_back(ribs::SaveRibs(Ribs, Request.Title, Request.Format, At, Request.Path, Progress));
        return Out;
    case TSetOutput::EachRib:
        return EachRib(Ribs, Request, At, Progress);
    case TSetOutput::Plan:
        Out.Paths.push_back(ribs::SavePlan(Set, Ribs, Request.Title, Request.Format, At, Request.Path,
                                           Progress, Request.Marks ? &*Request.Marks : nullptr));
        return Out;
    case TSetOutput::Cores: {
        const std::vector<TCut> Planned = Cuts.empty() ? PlanCuts(Set, Ribs) : std::vector<TCut>();
        const std::vector<TCut>& Made = Cuts.empty() ? Planned : Cuts;
        // One core per panel, put in place together.
        TSafeFileSet Together;
        for (size_t P = 0; P < Made.size() && P < Request.CorePaths.size(); ++P) {
            // Panel 0 stands for a set without panels; otherwise Made[0] is panel 1.
            SaveGCode(Made[P], Set, Request.SetName, Request.CorePaths[P], Set.Panels.empty() ? 0 : P + 1);
            Out.Paths.push_back(Request.CorePaths[P]);
            Tell(Progress, P + 1, Made.size());
        }
        Together.Commit();
        return Out;
    }
    }
    return Out;
}

} // namespace hotwire
