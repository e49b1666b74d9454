// A terminal recording in asciicast v2, the format terminal-recording players read: a JSON
// header line, then one output event a line, [seconds, "o", "text"]. Pure: what the terminal
// was sent and when, in; the file's text out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VystupTerminalu {
    std::int64_t ms = 0; // since the recording began
    std::string bajty;   // as written to the terminal: UTF-8
};

// The events' texts are the bytes as UTF-8, escaped for JSON; a character whose bytes are
// split over two writes goes out whole with the second, and a byte that begins or continues
// no character becomes U+FFFD. A time earlier than the one before it counts as that one.
std::string asciicast(const std::vector<VystupTerminalu> &vystup, int sirka = 80, int vyska = 25,
                      std::string_view titulek = {});
