/*
 * Counts a profile's points and empties it.
 */
#include "profile_unit.h"

int32_t TProf::Count() const {
    return static_cast<int32_t>(Points.size());
}

void TProf::Clear() {
    FileName.clear();
    Name.clear();
    Points.clear();
    // clear() alone would keep the capacity.
    Points.shrink_to_fit();
}
