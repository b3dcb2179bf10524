#pragma once

#include <ostream>

#include "core/GameMode.h"

// Test names and messages say the mode ("Modes/ItemTest.InitReadiesTheItemForTheBoard/Tripple"
// with testing_support::PrintedName).
inline void PrintTo(GameMode mode, std::ostream* os) {
  *os << GameModeName(mode);
}
