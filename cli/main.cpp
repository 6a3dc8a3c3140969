// velmora-convert: batch conversion of airfoil coordinate files on the command line.
#include "convert.h"

#include "Startup.h"

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

using namespace velmora_convert;

namespace {

// Below this many inputs the files are converted one after the other.
constexpr size_t ParallelFrom = 4;

} // namespace

int main(int argc, char* argv[]) {
    // The user's regional settings, read as the window reads them.
    ApplyRegionalSettings();

    std::vector<std::string> Args(argv + 1, argv + argc);
    TOptions Options;
    try {
        Options = ParseArguments(Args);
    } catch (const TUsageError& E) {
        std::fprintf(stderr, "velmora-convert: %s\nHilfe mit: velmora-convert --help\n", E.Message.c_str());
        return 2;
    }
    if (Options.Help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (Options.Version) {
        std::printf("%s\n", VersionBanner);
        return 0;
    }

    const size_t Count = Options.Inputs.size();
    const bool Progress = Count > 1 && ::isatty(STDERR_FILENO);
    const unsigned Workers = Count >= ParallelFrom ? std::max(1u, std::thread::hardware_concurrency()) : 1;
    bool AnyFailed = false;
    ConvertAll(Options, Workers, [&](size_t Index, const TResult& R) {
        if (Progress) std::fputs("\r\033[K", stderr);
        const std::string Report = ReportLines(Options.Inputs[Index], R);
        std::fwrite(Report.data(), 1, Report.size(), stderr);
        if (R.Written)
            std::printf("%s\n", R.Path.c_str());
        else
            AnyFailed = true;
        std::fflush(stdout);
        if (Progress && Index + 1 < Count)
            std::fprintf(stderr, "%zu von %zu: %s", Index + 1, Count, Options.Inputs[Index + 1].c_str());
        std::fflush(stderr);
    });
    if (Progress) std::fputs("\r\033[K", stderr);
    return AnyFailed ? 1 : 0;
}
