#include "setinfo.h"

#include "errors.h"
#include "language.h"
#include "ribset.h"
#include "wingreport.h"

using i18n::Tr;

namespace velmora_convert {

TResult RibSetInfo(const TOptions& Options) {
    TResult R;
    try {
        const ribs::TRibSet Set = ribs::ReadRibSet(Options.Ribs);
        // The materials as the set is drawn: its ribs' drawings (where they cannot be made, the numbers
        // without the materials, as the plan has them).
        const wing::TWingReport Report = wing::Report(Set, wing::RibsForPlan(Set, R.Notes));
        if (Options.Json) {
            R.Info = wing::ReportJson(Report) + "\n";
        } else {
            for (const std::string& Line : wing::ReportLines(Report)) R.Info += Line + "\n";
        }
        R.Written = true;
    } catch (const EProfileError& E) {
        R.Error = ShortMessage(E.Message());
        R.ErrorLine = E.FileLine >= 0 ? E.FileLine + 1 : 0;
    } catch (const std::bad_alloc&) {
        R.Error = Tr("nicht genug Speicher");
    }
    return R;
}

} // namespace velmora_convert
