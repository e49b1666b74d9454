// The log: one line an event on standard error, with the priority prefix that journald reads
// (sd-daemon(3)): <3> error, <4> warning, <5> notice, <6> information.
#pragma once

#include <string_view>

namespace server {

enum class Priorita { chyba = 3, varovani = 4, oznameni = 5, informace = 6 };

// Writes the line in one write(2), so that lines of several threads never mix; control
// characters in it are shown as '?', so that nothing a client sends breaks a line.
void zapis(Priorita p, std::string_view text);

} // namespace server
