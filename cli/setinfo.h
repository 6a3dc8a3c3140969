// velmora-convert --ribs SET --info [--json]: the wing's numbers, its balance point for the first flight and
// what its wood weighs, as text in the language or as one JSON object.
#pragma once

#include "convert.h"

// The report of the set Options.Ribs: its Info the lines (or the JSON object, with a line break after it),
// Written where the set could be read and its ribs made; else the error with the set file's line. Never
// throws.
namespace velmora_convert {

TResult RibSetInfo(const TOptions& Options);

} // namespace velmora_convert
