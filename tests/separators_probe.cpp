// Prints the regional separators both ways the programs read them, for the environment it runs in: the
// window's (the toolkit's QLocale) and the converter's (the C library's). For tests/test_locales.py.
#include "Platform.h"
#include "Startup.h"

#include <cstdio>

int main() {
    const TRegionalSeparators Toolkit = ToolkitSeparators();
    const TRegionalSeparators Library = SystemSeparators();
    std::printf("toolkit %c %c\nlibrary %c %c\n", Toolkit.Decimal, Toolkit.Thousands, Library.Decimal,
                Library.Thousands);
    return 0;
}
