// velmora-convert: batch conversion of airfoil coordinate files on the command line.
#include "convert.h"
#include "setinfo.h"

#include "Startup.h"
#include "errors.h"
#include "language.h"
#include "numbers.h"
#include "safefile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

using namespace velmora_convert;

namespace {

// Below this many inputs the files are converted one after the other.
constexpr size_t ParallelFrom = 4;

// Text to Stream in the charset of the user's locale; false where it could not be written.
bool Write(std::string_view Text, FILE* Stream) {
    const std::string Out = InLocaleCharset(Text);
    return std::fwrite(Out.data(), 1, Out.size(), Stream) == Out.size();
}

} // namespace

int main(int argc, char* argv[]) {
    const unsigned Closed = EnsureStandardStreams();
    // A reader of the output that goes away is an error to report, not a reason to die halfway.
    std::signal(SIGPIPE, SIG_IGN);
    RemoveTemporaryFilesOnSignals();
    // The user's regional separators, as the C library has them.
    const TRegionalSeparators Separators = SystemSeparators();
    SetLocaleSeparators(Separators.Decimal, Separators.Thousands);
    // The language of its messages as gettext chooses it; German, the reference, under C.
    i18n::SetLanguage(i18n::LanguageOfEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                  std::getenv("LC_MESSAGES"), std::getenv("LANG")));

    std::vector<std::string> Args(argv + 1, argv + argc);
    TOptions Options;
    try {
        Options = ParseArguments(Args);
    } catch (const TUsageError& E) {
        const std::string Text =
            i18n::Say("velmora-convert: {}\nHilfe mit: velmora-convert --help\n", E.Message);
        Write(Text, stderr);
        return 2;
    }
    if (Options.Help) {
        const std::string_view Help = i18n::Tr(HelpText);
        Write(Help, stdout);
        return 0;
    }
    if (Options.Version) {
        std::printf("%s\n", VersionBanner);
        return 0;
    }

    // "-o -" names standard output as the one output: with it closed, every byte would be lost.
    if (Options.Output == "-" && (Closed & 2u)) {
        Write(i18n::Tr("velmora-convert: die Standardausgabe ist geschlossen; mit -o - ließe sich nichts "
                       "schreiben\n"),
              stderr);
        return 1;
    }

    if (!Options.Ribs.empty() && Options.Info) {
        const TResult R = RibSetInfo(Options);
        Write(ReportLines(Options.Ribs, R), stderr);
        if (!R.Written) return 1;
        if (!Write(R.Info, stdout) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
            Write(i18n::Say("velmora-convert: die Standardausgabe ließ sich nicht schreiben ({})\n",
                            ErrnoCause(errno)),
                  stderr);
            return 1;
        }
        return 0;
    }
    if (!Options.Ribs.empty()) {
        bool Failed = false;
        int LostError = 0; // the cause of the first write to standard output that failed
        for (const TResult& R : ConvertRibs(Options)) {
            const std::string Report = ReportLines(Options.Ribs, R);
            Write(Report, stderr);
            if (R.Written) {
                if (std::printf("%s\n", ListedName(R.Path).c_str()) < 0 && LostError == 0) LostError = errno;
            } else {
                Failed = true;
            }
        }
        if (std::fflush(stdout) != 0 && LostError == 0) LostError = errno;
        if (LostError != 0 || std::ferror(stdout)) {
            Write(i18n::Say("velmora-convert: die Standardausgabe ließ sich nicht schreiben ({})\n",
                            ErrnoCause(LostError)),
                  stderr);
            return 1;
        }
        return Failed ? 1 : 0;
    }

    const size_t Count = Options.Inputs.size();
    const bool Progress = Count > 1 && ::isatty(STDERR_FILENO);
    const unsigned Workers = Count >= ParallelFrom ? std::max(1u, std::thread::hardware_concurrency()) : 1;
    bool AnyFailed = false, ReportLost = false, AnyObject = false;
    int LostError = 0;
    // The list of written files is the converter's answer: when it cannot be written (a full disk, a
    // reader that went away), the batch still converts every file and ends with status 1.
    // With "-o -" the one output is the section itself, whose failed write its result reports.
    const bool ToStandardOutput = Options.Output == "-";
    // The cause of the first write that failed, taken when it fails: a later call may change errno.
    const auto Lost = [&](bool Failed) {
        if (Failed && !ReportLost) {
            LostError = errno;
            ReportLost = true;
        }
    };
    if (Options.Json) Lost(std::fputs("[\n", stdout) < 0);
    ConvertAll(Options, Workers, [&](size_t Index, const TResult& R) {
        if (Progress) std::fputs("\r\033[K", stderr);
        const std::string Report = ReportLines(Options.Inputs[Index], R);
        Write(Report, stderr);
        if (Options.Info) {
            // A library of no files adds no object to the list.
            const std::string Object = R.Written ? R.Info : InfoError(Options.Inputs[Index], R);
            const std::string Info =
                Options.Json ? (AnyObject && !Object.empty() ? ",\n" : "") + Object : R.Info;
            AnyObject = AnyObject || !Object.empty();
            // JSON is UTF-8 whatever the locale.
            Lost(Options.Json ? std::fwrite(Info.data(), 1, Info.size(), stdout) != Info.size()
                              : !Write(Info, stdout));
            if (!R.Written || !R.AllRead) AnyFailed = true;
        } else if (R.Written && !ToStandardOutput)
            Lost(std::printf("%s\n", ListedName(R.Path).c_str()) < 0);
        else if (!R.Written)
            AnyFailed = true;
        if (!ToStandardOutput || Options.Info) Lost(std::fflush(stdout) != 0);
        if (Progress && Index + 1 < Count)
            Write(i18n::Say("{} von {}: {}", Index + 1, Count, Options.Inputs[Index + 1]), stderr);
        std::fflush(stderr);
    });
    if (Progress) std::fputs("\r\033[K", stderr);
    if (Options.Json) Lost(std::fputs("\n]\n", stdout) < 0 || std::fflush(stdout) != 0);
    if (ReportLost) {
        const std::string Text =
            ToStandardOutput
                ? i18n::Say("velmora-convert: die Standardausgabe ließ sich nicht schreiben ({})\n",
                            ErrnoCause(LostError))
            : Options.Info
                ? i18n::Say("velmora-convert: die Standardausgabe ließ sich nicht schreiben ({}); die "
                            "Angaben sind unvollständig\n",
                            ErrnoCause(LostError))
                : i18n::Say("velmora-convert: die Standardausgabe ließ sich nicht schreiben ({}); die "
                            "Liste der geschriebenen Dateien ist unvollständig\n",
                            ErrnoCause(LostError));
        Write(Text, stderr);
        return 1;
    }
    return AnyFailed ? 1 : 0;
}
