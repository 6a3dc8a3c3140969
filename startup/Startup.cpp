#include "Startup.h"

#include "numbers.h"

#include <QLocale>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

const char* const VersionBanner = "Velmora , Vers.1.01 , 24.11.2017 , Dastrel";

namespace {

// The first character of a regional separator, or Fallback where it is not a single-byte character.
char SeparatorOf(const QString& Text, char Fallback) {
    if (Text.size() != 1 || Text.at(0).unicode() > 0x7F || Text.at(0).unicode() < 0x20) return Fallback;
    return static_cast<char>(Text.at(0).unicode());
}

} // namespace

void ApplyRegionalSettings() {
    const QLocale Locale = QLocale::system();
    SetLocaleSeparators(SeparatorOf(Locale.decimalPoint(), '.'), SeparatorOf(Locale.groupSeparator(), ','));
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
