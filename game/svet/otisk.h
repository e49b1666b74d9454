// Digests that name a game's content in 64 bits: of a byte string (the town list, a
// catalogue, a record's text) and of the state of a game, field by field. They tell where two
// games part and that a file is the one expected; they are no protection against a forger,
// which is what replaying a game is for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stav.h"

// 64-bit FNV-1a, fed byte by byte, integers as 8 bytes little-endian.
class Otisk {
  public:
    static constexpr std::uint64_t zaklad = 14695981039346656037ull;
    static constexpr std::uint64_t nasobek = 1099511628211ull;

    void bajt(unsigned char b) { h_ = (h_ ^ b) * nasobek; }
    void bajty(std::string_view s) {
        for (char c : s)
            bajt(static_cast<unsigned char>(c));
    }
    void cislo(std::int64_t v);
    std::uint64_t hodnota() const { return h_; }

  private:
    std::uint64_t h_ = zaklad;
};

std::uint64_t otisk_bajtu(std::string_view s);

// The state of the game a month changes and a replay must reach again: the player (money,
// holdings, name, difficulty, popularity, whether the town buys), the calendar, the town and
// the destinations last offered, the market, the difficulty's coefficients. Each field goes
// in by its value in a fixed order, a text as its length and its bytes up to its end, so the
// digest depends neither on padding nor on what lies behind a text's end.
std::uint64_t otisk_hry(const Hra &h);

// 16 lower-case hexadecimal digits, and back (exactly 16 of them, or false).
std::string sestnactkove(std::uint64_t v);
bool ze_sestnactkove(std::string_view s, std::uint64_t &v);
