#include "Startup.h"

#include <cerrno>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

const char* const VersionBanner = "Velmora , Vers.1.01 , 24.11.2017 , Dastrel";

char SeparatorOf(std::string_view Text, char Fallback) {
    if (Text.size() != 1) return Fallback;
    const auto C = static_cast<unsigned char>(Text[0]);
    return C < 0x20 || C > 0x7F ? Fallback : Text[0];
}

TRegionalSeparators SystemSeparators() {
    TRegionalSeparators Separators;
    // A locale object of its own: setlocale() would change what every C library function of the process
    // reads and writes, and threads may already run.
    const locale_t Numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (Numeric == static_cast<locale_t>(nullptr)) return Separators;
    Separators.Decimal = SeparatorOf(::nl_langinfo_l(RADIXCHAR, Numeric), '.');
    Separators.Thousands = SeparatorOf(::nl_langinfo_l(THOUSEP, Numeric), ',');
    ::freelocale(Numeric);
    return Separators;
}

unsigned EnsureStandardStreams() {
    unsigned Closed = 0;
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (::fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
        Closed |= 1u << Fd;
        // The lowest free number is Fd itself; should it be another, that one is closed again.
        const int Opened = ::open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
        if (Opened >= 0 && Opened != Fd) ::close(Opened);
    }
    return Closed;
}
