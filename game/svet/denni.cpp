/*
 * Turns days between text, clock time and the number yyyymmdd, and makes the daily dice from that
 * number. Each stream's start is hashed from day, month and kind of draw, and each draw hashes the
 * start plus a counter, so no draw depends on another stream.
 */
#include "denni.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::uint64_t gama = 0x9e3779b97f4a7c15ULL;

constexpr std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

std::optional<std::uint32_t> den_z_textu(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    auto cislo = [&](std::size_t od, std::size_t n, unsigned &v) {
        v = 0;
        for (std::size_t i = od; i < od + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            v = v * 10 + static_cast<unsigned>(t[i] - '0');
        }
        return true;
    };
    unsigned r = 0, m = 0, d = 0;
    if (!cislo(0, 4, r) || !cislo(5, 2, m) || !cislo(8, 2, d) || r < 1)
        return std::nullopt;
    // The shape alone is not enough: 2026-02-30 passes the digit checks and is refused by ok().
    const std::chrono::year_month_day datum{std::chrono::year{static_cast<int>(r)},
                                            std::chrono::month{m}, std::chrono::day{d}};
    if (!datum.ok())
        return std::nullopt;
    return static_cast<std::uint32_t>(r * 10000 + m * 100 + d);
}

std::string text_dne(std::uint32_t den) {
    char t[16];
    std::snprintf(t, sizeof t, "%04u-%02u-%02u", den / 10000 % 10000, den / 100 % 100, den % 100);
    return t;
}

std::uint32_t den_z_casu(std::int64_t sekundy) {
    using namespace std::chrono;
    // Floor rather than truncation keeps times before 1970 right: -1 second gives 19691231.
    const year_month_day d{floor<days>(sys_seconds{seconds{sekundy}})};
    return static_cast<std::uint32_t>(static_cast<int>(d.year()) * 10000 +
                                      static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
                                      static_cast<int>(static_cast<unsigned>(d.day())));
}

std::uint64_t DenniNahoda::klic(std::uint32_t den, int mesic, std::uint8_t tah) {
    return mix(mix(mix(den) + static_cast<std::uint64_t>(static_cast<std::uint32_t>(mesic))) +
               tah);
}

std::uint64_t DenniNahoda::cislo(std::uint32_t den, int mesic, Tah tah, std::uint64_t i) {
    return mix(klic(den, mesic, static_cast<std::uint8_t>(tah)) + (i + 1) * gama);
}

i32 DenniNahoda::nahodne(i32 n) {
    // An empty range gives 0 and uses up no number of the stream.
    if (n <= 0)
        return 0;
    // The counter rises before use, so the first draw equals cislo with i = 0.
    const std::uint64_t x = mix(start_ + (++index_) * gama);
    return static_cast<i32>(x % static_cast<std::uint64_t>(n));
}
