// Code page 852 (Central European DOS): the one table, and UTF-8 literals turned into
// code page 852 bytes at compile time, so that every length counts screen columns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp852 {

// Unicode code point of each byte 128..255; bytes 0..127 are ASCII.
inline constexpr std::array<char32_t, 128> horni = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, //
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106, //
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, //
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E, //
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, //
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510, //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, //
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, //
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580, //
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, //
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, //
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8, //
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0, //
};

// Unicode code point shown for a byte.
constexpr char32_t na_unicode(unsigned char b) {
    return b < 128 ? char32_t(b) : horni[b - 128];
}

// Byte for a code point, or -1 when code page 852 lacks it.
constexpr int z_unicode(char32_t c) {
    if (c < 128)
        return int(c);
    for (std::size_t i = 0; i < horni.size(); ++i)
        if (horni[i] == c)
            return int(128 + i);
    return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFFFFFF on a malformed sequence.
constexpr char32_t dekoduj_utf8(std::string_view s, std::size_t &i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80)
        return b;
    int dalsich = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (dalsich < 0)
        return 0xFFFFFFFF;
    char32_t c = b & (0x3F >> dalsich);
    for (int k = 0; k < dalsich; ++k) {
        if (i >= s.size())
            return 0xFFFFFFFF;
        auto d = static_cast<unsigned char>(s[i++]);
        if ((d & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        c = (c << 6) | (d & 0x3F);
    }
    return c;
}

// UTF-8 text of code page 852 bytes (for tests, the renderer and messages to stderr).
std::string do_utf8(std::string_view bajty);
// Code page 852 bytes of a UTF-8 text; characters the code page lacks become '?'.
std::string z_utf8(std::string_view utf8);
// Appends the UTF-8 form of one code point.
void pridej_utf8(std::string &ven, char32_t c);

template <std::size_t N> struct Utf8 {
    char data[N]{};
    constexpr Utf8(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            data[i] = s[i];
    }
    constexpr std::string_view text() const { return {data, N - 1}; }
};

template <Utf8 L> constexpr std::size_t delka() {
    std::size_t n = 0;
    auto s = L.text();
    for (std::size_t i = 0; i < s.size();) {
        dekoduj_utf8(s, i);
        ++n;
    }
    return n;
}

// Throwing here in a constant evaluation is what makes a literal with a character outside
// code page 852 fail to compile.
template <Utf8 L> constexpr auto preved() {
    std::array<char, delka<L>() + 1> ven{};
    auto s = L.text();
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        int b = z_unicode(dekoduj_utf8(s, i));
        if (b < 0)
            throw "znak, ktery kodova stranka 852 nema";
        ven[n++] = static_cast<char>(static_cast<unsigned char>(b));
    }
    return ven;
}

template <Utf8 L> inline constexpr auto ulozeno = preved<L>();

} // namespace cp852

// "Příliš"_k is the NUL-terminated code page 852 form of a UTF-8 literal, made at compile time.
template <cp852::Utf8 L> constexpr const char *operator""_k() {
    return cp852::ulozeno<L>.data();
}
