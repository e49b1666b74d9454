/*
 * Takes a submitted body apart into the record and its optional key and signature lines, and
 * checks signatures, digests and texts. The split runs from the end of the body backwards by whole
 * lines, so the record's own contents are not interpreted. The resulting envelope holds views into
 * the body, which podpis_plati later reads through, so the body must outlive the envelope and stay
 * unchanged.
 */
#include "obalka.h"

#include <sodium.h>

namespace server {
namespace {

constexpr std::string_view radek_klice = "#klic ";
constexpr std::string_view radek_podpisu = "#podpis ";

// The start of the last line of s[0, konec), where s[konec-1] is the line's '\n' (or konec is
// the end of a last line without one).
std::size_t zacatek_radku(std::string_view s, std::size_t konec) {
    // The callers pass the index of the line's own newline as konec, so searching from konec - 1
    // finds the newline before the line. At zero the subtraction would wrap round and search the
    // whole string.
    const std::size_t nl = konec == 0 ? std::string_view::npos : s.rfind('\n', konec - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
}

} // namespace

std::variant<Obalka, std::string> rozeber_obalku(std::string_view telo) {
    Obalka o;
    o.zaznam = telo;
    o.podepsano = telo;
    if (telo.empty())
        return std::string("prázdný záznam");
    // The last line, without its newline (a body may end without one).
    std::size_t konec = telo.size();
    if (telo[konec - 1] == '\n')
        --konec;
    const std::size_t zac_podpisu = zacatek_radku(telo, konec);
    const std::string_view posledni = telo.substr(zac_podpisu, konec - zac_podpisu);
    // Without a signature line the whole body is the record, unless its last line is a key line,
    // which would otherwise pass silently as part of the record.
    if (posledni.substr(0, radek_podpisu.size()) != radek_podpisu) {
        if (posledni.substr(0, radek_klice.size()) == radek_klice)
            return std::string("klíč bez podpisu");
        return o;
    }
    // The byte at zac_podpisu - 1 is the newline ending the key line; at zero there is no such
    // line and the subtraction below would wrap.
    if (zac_podpisu == 0)
        return std::string("podpis bez klíče");
    const std::size_t zac_klice = zacatek_radku(telo, zac_podpisu - 1);
    const std::string_view klic = telo.substr(zac_klice, zac_podpisu - 1 - zac_klice);
    if (klic.substr(0, radek_klice.size()) != radek_klice)
        return std::string("podpis bez klíče");
    if (!z_hex(klic.substr(radek_klice.size()), o.klic))
        return std::string("klíč není 64 šestnáctkových číslic");
    if (!z_hex(posledni.substr(radek_podpisu.size()), o.podpis))
        return std::string("podpis není 128 šestnáctkových číslic");
    // For a 100-byte record the key line takes 6 + 64 + 1 = 71 bytes, so zac_klice is 100 and
    // zac_podpisu 171: the record is the first 100 bytes, the signature covers the first 171.
    o.zaznam = telo.substr(0, zac_klice);
    o.podepsano = telo.substr(0, zac_podpisu);
    o.podepsana = true;
    if (o.zaznam.empty())
        return std::string("prázdný záznam");
    return o;
}

// False means either unsigned or wrongly signed; podepsana tells the two apart.
bool podpis_plati(const Obalka &o) {
    return o.podepsana &&
           crypto_sign_verify_detached(o.podpis.data(),
                                       reinterpret_cast<const unsigned char *>(o.podepsano.data()),
                                       o.podepsano.size(), o.klic.data()) == 0;
}

std::string otisk(std::string_view zaznam) {
    std::array<std::uint8_t, crypto_hash_sha256_BYTES> h{};
    crypto_hash_sha256(h.data(), reinterpret_cast<const unsigned char *>(zaznam.data()),
                       zaznam.size());
    return hex(h.data(), h.size());
}

bool je_text(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n;
        std::uint32_t kod;
        if ((c & 0xE0) == 0xC0)
            n = 1, kod = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            n = 2, kod = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            n = 3, kod = c & 0x07;
        else
            return false;
        for (int k = 1; k <= n; ++k) {
            if (i + static_cast<std::size_t>(k) >= s.size())
                return false;
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            // For E2 82 AC, kod goes 0x2, 0x82, 0x20AC; n is 2, the least value allowed is 0x800,
            // and i moves by 3.
            kod = (kod << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        static constexpr std::uint32_t nejmene[] = {0, 0x80, 0x800, 0x10000};
        if (kod < nejmene[n] || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

bool je_jmeno(std::string_view s) {
    if (s.empty() || s.size() > nejdelsi_jmeno || !je_text(s))
        return false;
    bool neprazdne = false;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c != ' ')
            neprazdne = true;
    }
    return neprazdne;
}

} // namespace server
