// Whether the locale a test claims is the one in force. A locale named in the environment (LC_ALL, LC_*,
// LANG) but missing on the machine leaves the C library in "C" without a word, and a test run so would
// prove nothing about that locale: the test command generates the locales the tests use, and a test that
// claims one fails where it cannot be set.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace testutil {

// What keeps the locale of this process's environment from being set, as setlocale(LC_ALL, "") sets it;
// empty where it is set.
inline std::string LocaleFault() {
    const locale_t Locale = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (Locale != static_cast<locale_t>(nullptr)) {
        ::freelocale(Locale);
        return {};
    }
    std::string Named;
    for (const char* Name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_MESSAGES", "LANG"})
        if (const char* Value = std::getenv(Name); Value != nullptr && *Value != '\0')
            Named += std::string(Named.empty() ? "" : " ") + Name + "=" + Value;
    return "the locale of " + Named + " cannot be set on this machine (locale -a lacks it): " +
           "'scripts/deps.sh test' generates the locales the tests use";
}

// The same for a program started with Environment ("LC_ALL= LANG=de_DE.UTF-8", put before the command as a
// shell puts it): asked of such a program itself (locale(1), which says when it cannot set one).
inline std::string LocaleFault(const std::string& Environment) {
    const std::string Command = "env " + Environment + " locale 2>&1 > /dev/null";
    FILE* Pipe = ::popen(Command.c_str(), "r");
    if (Pipe == nullptr) return "cannot start locale(1)";
    std::string Said;
    char Buffer[256];
    for (size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;) Said.append(Buffer, N);
    const int Status = ::pclose(Pipe);
    if (Status == 0 && Said.empty()) return {};
    return "the locale of \"" + Environment + "\" cannot be set on this machine (" +
           (Said.empty() ? "locale(1) failed" : Said.substr(0, Said.find('\n'))) +
           "): 'scripts/deps.sh test' generates the locales the tests use";
}

} // namespace testutil
