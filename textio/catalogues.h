// The catalogues of the languages, compiled in from i18n/*.po at build time (scripts/catalogue.py): each an
// array sorted by its German words, byte by byte. For language.cpp only.
#pragma once

#include <span>
#include <string_view>

namespace i18n {

struct TEntry {
    std::string_view German, Text; // Text empty: not translated yet
};

std::span<const TEntry> English();
std::span<const TEntry> French();

} // namespace i18n
