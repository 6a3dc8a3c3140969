/*
 * Turns a chord length into label text.
 */
#include "units.h"

#include "language.h"

using i18n::ShownNumber;
using i18n::TZeros;

// Nothing is converted: Chord must already be in Unit.
std::string ChordText(double Chord, TUnit Unit) {
    return ShownNumber(Chord, 3, TZeros::Dropped) + (Unit == TUnit::Inch ? " in" : " mm");
}
