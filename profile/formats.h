// The readers' parsing step on bytes already in memory, for callers that have read the file themselves.
// Each expects Profile cleared and its FileName set, and behaves exactly like the matching TProf reader.
#pragma once

#include "profile_unit.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace formats {
void ParseSelig(TProf& Profile, std::string_view Bytes);
void ParseKonopka(TProf& Profile, std::string_view Bytes);
void ParseWiechers(TProf& Profile, std::string_view Bytes);
// A Wiechers header line: sets Name and returns the highest index it announces. Throws as the reader does.
int32_t ParseWiechersHeader(std::string_view Line, std::string& Name);
} // namespace formats
