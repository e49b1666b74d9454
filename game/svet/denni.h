// The daily voyage: one game a day, the same for every player of that day. Its dice are
// streams keyed by the day, the month and what is drawn, so that opening a menu again or
// leaving it draws nothing that a later month sees; it is played at medium difficulty and
// ends after its 24th voyage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stav.h"

inline constexpr int obtiznost_denni = 2; // medium
inline constexpr int plaveb_denni = 24;   // January 1738 to December 1739

// A day as the number yyyymmdd (20261231), which is also how the streams are keyed.
// "2026-12-31" reads as 20261231; anything else, or a date the calendar lacks, as nothing.
std::optional<std::uint32_t> den_z_textu(std::string_view text);
// 20261231 as "2026-12-31".
std::string text_dne(std::uint32_t den);
// The day in UTC of a time in seconds since 1970-01-01 00:00 UTC.
std::uint32_t den_z_casu(std::int64_t sekundy);

// Whether the daily game has made its last voyage (Hra::pocet_plaveb counts voyages + 1).
inline bool denni_skoncila(const Hra &h) { return h.pocet_plaveb > plaveb_denni; }

// The daily dice. The stream of (day, month, tah) is SplitMix64 started from a state made of
// its key: s = mix(mix(mix(den) + mesic) + tah), and its i-th number (from 0) is
// mix(s + (i + 1) * 0x9e3779b97f4a7c15), where mix is SplitMix64's finaliser. So any number of
// any stream is found without drawing those before it, and a stream's numbers do not depend
// on how many another stream gave. nahodne(n) is that number modulo n (the bias of a 64-bit
// number reduced to at most 2^31 values is below 2^-32). Draws made before any zacni come
// from the stream of month 0 and kind 0.
class DenniNahoda : public ZdrojNahody {
  public:
    std::uint32_t den = 0; // yyyymmdd
    void nastav_den(std::uint32_t d) {
        den = d;
        start_ = klic(d, 0, 0);
        index_ = 0;
    }
    bool zacni(Tah tah, int mesic) override {
        start_ = klic(den, mesic, static_cast<std::uint8_t>(tah));
        index_ = 0;
        return true;
    }
    i32 nahodne(i32 n) override;
    // The i-th number of the stream of (den, mesic, tah).
    static std::uint64_t cislo(std::uint32_t den, int mesic, Tah tah, std::uint64_t i);

  private:
    static std::uint64_t klic(std::uint32_t den, int mesic, std::uint8_t tah);
    std::uint64_t start_ = klic(0, 0, 0);
    std::uint64_t index_ = 0;
};
