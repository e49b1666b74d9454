// The replay the shared hall of fame's helper makes of an entry's record before it enters it:
// the record read by the game's own reader, on the town list the program is installed with,
// played again headless in a private empty directory, within a bound of CPU time.
#pragma once

#include <chrono>
#include <string_view>

#include "predani.h"

// `mesta` is the absolute name of the town list the games must have been played on; the
// replay's files go to a new directory below `docasny` (absolute), removed afterwards.
predani::Prehrano over_zapis(std::string_view zaznam, const char *mesta,
                             std::chrono::milliseconds cpu = std::chrono::milliseconds(3000),
                             const char *docasny = "/tmp");
