/*
 * Turns timed chunks of terminal output into asciicast v2 text: a JSON header line, then one "o"
 * event line for each chunk that yields text. Bytes pass through the UTF-8 decoder, whose
 * characters are escaped for JSON and gathered until the chunk ends. One decoder serves the whole
 * output, so a character split between two chunks comes out whole in the later one's event. The
 * title has a decoder of its own.
 */
#include "asciicast.h"

#include <cstdio>

namespace {

constexpr char32_t nahradni = 0xFFFD;

// Expects a valid code point, which the decoder below ensures. U+010D, for example, takes two
// bytes: 0x10D >> 6 is 4, giving 0xC4, and the low six bits give 0x8D.
void pridej_utf8(std::string &ven, char32_t c) {
    if (c < 0x80) {
        ven += static_cast<char>(c);
    } else if (c < 0x800) {
        ven += static_cast<char>(0xC0 | c >> 6);
        ven += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        ven += static_cast<char>(0xE0 | c >> 12);
        ven += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        ven += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        ven += static_cast<char>(0xF0 | c >> 18);
        ven += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        ven += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        ven += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character into a JSON string: the quote, the backslash and every control character
// escaped, the rest as its UTF-8.
void pridej_json(std::string &ven, char32_t c) {
    switch (c) {
    case '"':
        ven += "\\\"";
        return;
    case '\\':
        ven += "\\\\";
        return;
    case '\n':
        ven += "\\n";
        return;
    case '\r':
        ven += "\\r";
        return;
    case '\t':
        ven += "\\t";
        return;
    case '\b':
        ven += "\\b";
        return;
    case '\f':
        ven += "\\f";
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
        char s[8];
        std::snprintf(s, sizeof s, "\\u%04x", static_cast<unsigned>(c));
        ven += s;
        return;
    }
    pridej_utf8(ven, c);
}

// A strict UTF-8 decoder, byte by byte: no overlong forms, no surrogates, nothing past
// U+10FFFF. A byte that cannot go on the character under way ends it as U+FFFD and is
// looked at again.
class Utf8 {
  public:
    // Feeds one byte; characters decoded go to `znak`.
    template <typename F> void bajt(unsigned char b, F &&znak) {
        if (zbyva_ > 0) {
            if (b >= dolni_ && b <= horni_) {
                c_ = c_ << 6 | (b & 0x3F);
                // Only the first continuation byte can have a narrowed range; later ones take the
                // full one.
                dolni_ = 0x80, horni_ = 0xBF;
                if (--zbyva_ == 0)
                    znak(c_);
                return;
            }
            // No return here: the bytes E2 41 give U+FFFD and then the letter A.
            zbyva_ = 0;
            znak(nahradni);
        }
        if (b < 0x80) {
            znak(b);
        } else if (b >= 0xC2 && b <= 0xDF) {
            zacni(b & 0x1F, 1, 0x80, 0xBF);
        } else if (b >= 0xE0 && b <= 0xEF) {
            // After E0 a byte under A0 would be an overlong form; after ED one over 9F would be a
            // surrogate.
            zacni(b & 0x0F, 2, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF);
        } else if (b >= 0xF0 && b <= 0xF4) {
            zacni(b & 0x07, 3, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF);
        } else {
            znak(nahradni);
        }
    }
    bool uprostred() const { return zbyva_ > 0; }
    template <typename F> void konec(F &&znak) {
        if (zbyva_ > 0)
            znak(nahradni);
        zbyva_ = 0;
    }

  private:
    char32_t c_ = 0;
    int zbyva_ = 0;
    unsigned char dolni_ = 0x80, horni_ = 0xBF; // the range of the next continuation byte

    void zacni(char32_t c, int zbyva, unsigned char dolni, unsigned char horni) {
        c_ = c, zbyva_ = zbyva, dolni_ = dolni, horni_ = horni;
    }
};

// The padding keeps the fraction right: 50 ms is written as 0.050. Expects a time that is not
// negative.
void pridej_cas(std::string &ven, std::int64_t ms) {
    char s[32];
    std::snprintf(s, sizeof s, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    ven += s;
}

} // namespace

std::string asciicast(const std::vector<VystupTerminalu> &vystup, int sirka, int vyska,
                      std::string_view titulek) {
    std::string ven = "{\"version\": 2, \"width\": " + std::to_string(sirka) +
                      ", \"height\": " + std::to_string(vyska);
    if (!titulek.empty()) {
        ven += ", \"title\": \"";
        Utf8 d;
        auto znak = [&ven](char32_t c) { pridej_json(ven, c); };
        for (char b : titulek)
            d.bajt(static_cast<unsigned char>(b), znak);
        d.konec(znak);
        ven += '"';
    }
    ven += "}\n";

    Utf8 d;
    std::string text;
    auto znak = [&text](char32_t c) { pridej_json(text, c); };
    std::int64_t cas = 0;
    auto udalost = [&]() {
        // A chunk that is empty or holds only the start of a character writes no event.
        if (text.empty())
            return;
        ven += '[';
        pridej_cas(ven, cas);
        ven += ", \"o\", \"";
        ven += text;
        ven += "\"]\n";
        text.clear();
    };
    for (const VystupTerminalu &v : vystup) {
        // Time never runs backwards: chunks stamped 500 and then 300 are both written at 0.500.
        if (v.ms > cas)
            cas = v.ms;
        for (char b : v.bajty)
            d.bajt(static_cast<unsigned char>(b), znak);
        udalost();
    }
    // A character cut off by the end of the output becomes U+FFFD, in a last event at the last
    // time reached.
    d.konec(znak);
    udalost();
    return ven;
}
