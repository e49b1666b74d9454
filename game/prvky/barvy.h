// The game's colour pairs by name; the toolkit's writers take a pair (Barvy).
#pragma once

#include "MY.h"

namespace barvy {
inline constexpr Barvy okno{barva::zelena, barva::cervena};   // text and hotkeys of the main window
inline constexpr Barvy vyber{barva::azurova, barva::cervena}; // the highlight bar
inline constexpr Barvy hlaska{barva::zelena, barva::bila};    // the message line
inline constexpr Barvy podklad{barva::zelena, barva::cerna};  // labels of menu rows
} // namespace barvy
