// The readers' parsing step on bytes already in memory, for callers that have read the file themselves.
// Each expects Profile cleared and its FileName set, and behaves exactly like the matching TProf reader.
#pragma once

#include "profile_unit.h"

#include <string_view>

namespace formats {
void ParseSelig(TProf& Profile, std::string_view Bytes);
void ParseKonopka(TProf& Profile, std::string_view Bytes);
void ParseWiechers(TProf& Profile, std::string_view Bytes);
} // namespace formats
