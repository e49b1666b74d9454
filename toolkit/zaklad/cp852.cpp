/*
 * Converts text between code page 852 and UTF-8 at run time, character by character, through the
 * header's table and decoder.
 */
#include "cp852.h"

namespace cp852 {

void pridej_utf8(std::string &ven, char32_t c) {
    if (c < 0x80) {
        ven += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+010D becomes C4 8D: 0x10D >> 6 is 4, and its low six bits are 0x0D.
        ven += static_cast<char>(0xC0 | (c >> 6));
        ven += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        ven += static_cast<char>(0xE0 | (c >> 12));
        ven += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ven += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        ven += static_cast<char>(0xF0 | (c >> 18));
        ven += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        ven += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ven += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string do_utf8(std::string_view bajty) {
    std::string ven;
    // Only an estimate: frame characters take three bytes each, so the string may still grow.
    ven.reserve(bajty.size() * 2);
    for (char b : bajty)
        pridej_utf8(ven, na_unicode(static_cast<unsigned char>(b)));
    return ven;
}

std::string z_utf8(std::string_view utf8) {
    std::string ven;
    for (std::size_t i = 0; i < utf8.size();) {
        // The decoder moves i on by at least one byte; a malformed sequence gives 0xFFFFFFFF,
        // which the table lacks, hence -1.
        int b = z_unicode(dekoduj_utf8(utf8, i));
        ven += b < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(b));
    }
    return ven;
}

} // namespace cp852
