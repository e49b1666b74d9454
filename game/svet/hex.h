// Bytes as lowercase hexadecimal digits and back, as the game's records, keys and signatures
// write them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A lowercase hex digit's value, or -1.
inline int hodnota_hex(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// n bytes as 2*n lowercase digits.
inline std::string hex(const std::uint8_t *data, std::size_t n) {
    static constexpr char cislice[] = "0123456789abcdef";
    std::string s(2 * n, '0');
    for (std::size_t i = 0; i < n; ++i) {
        s[2 * i] = cislice[data[i] >> 4];
        s[2 * i + 1] = cislice[data[i] & 15];
    }
    return s;
}

// Exactly 2*N lowercase hex digits into out; false for anything else.
template <std::size_t N> bool z_hex(std::string_view s, std::array<std::uint8_t, N> &out) {
    if (s.size() != 2 * N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const int a = hodnota_hex(s[2 * i]), b = hodnota_hex(s[2 * i + 1]);
        if (a < 0 || b < 0)
            return false;
        out[i] = static_cast<std::uint8_t>(a * 16 + b);
    }
    return true;
}
