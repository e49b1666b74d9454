/*
 * Checks a small text record line by line and builds its result from the lines as it goes. The
 * size and the header line are tested first, then each line is split at its first space into a
 * word and the rest. Month lines carry the replay: they move the fortune and compare it with the
 * one claimed. The first line that fails ends the check with its reason, so the order of the tests
 * decides which refusal is reported.
 */
#include "overovatel_zkouska.h"

#include <charconv>
#include <string>

using namespace server;

namespace {

// True only when the whole text is a number between the two bounds, both excluded. from_chars
// takes no leading plus, so one is removed first. With "12x" the result is false although n
// already holds 12, so n counts only after true.
bool cislo(std::string_view s, std::int64_t &n) {
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    const auto [konec, chyba] = std::from_chars(s.data(), s.data() + s.size(), n);
    return !s.empty() && chyba == std::errc() && konec == s.data() + s.size() &&
           n > -1'000'000'000'000 && n < 1'000'000'000'000;
}

Odmitnuti poskozeny(int radek) {
    return {Duvod::poskozeny, "poškozený záznam: řádek " + std::to_string(radek)};
}

} // namespace

Overeni OverovatelZkouska::over(std::string_view z, const Meze &meze, const Hlidac &hlidac) const {
    if (z.size() > meze.bajtu)
        return Odmitnuti{Duvod::prilis_velky, "záznam je příliš velký"};
    if (z.substr(0, z.find('\n')) != "vorak-zkouska 1")
        return Odmitnuti{Duvod::neznama_verze, "neznámá verze záznamu: " + prvni_radek(z)};
    Vysledek v;
    v.verze = "vorak-zkouska 1";
    v.majetek = 5000;
    std::uint64_t klaves = 0;
    int radek = 1;
    // Here i is the newline before the line to read. A final newline ends the loop without an
    // extra empty line, while an empty line in the middle has no space and is refused.
    std::size_t i = z.find('\n');
    while (i != std::string_view::npos && i + 1 < z.size()) {
        const std::size_t konec = z.find('\n', i + 1);
        const std::string_view r =
            z.substr(i + 1, konec == std::string_view::npos ? konec : konec - i - 1);
        i = konec;
        ++radek;
        const std::size_t mezera = r.find(' ');
        if (mezera == std::string_view::npos)
            return poskozeny(radek);
        const std::string_view slovo = r.substr(0, mezera), zbytek = r.substr(mezera + 1);
        std::int64_t n = 0;
        // A known word with a bad number fails its condition, falls through the rest of the chain
        // and is refused by the last else.
        if (slovo == "jmeno")
            v.jmeno = std::string(zbytek);
        else if (slovo == "obtiznost" && cislo(zbytek, n))
            v.obtiznost = static_cast<int>(n);
        else if (slovo == "plaveb" && cislo(zbytek, n))
            v.plaveb = static_cast<int>(n);
        else if (slovo == "tvrdi" && cislo(zbytek, n)) {
        } else if (slovo == "pocitej" && cislo(zbytek, n)) {
            // The volatile keeps the compiler from dropping a loop whose result is unused. The
            // guard is asked at k = 0 and then every 4096 rounds.
            volatile std::uint64_t x = 0;
            for (std::int64_t k = 0; k < n; ++k) {
                x = x * 31 + static_cast<std::uint64_t>(k);
                if (k % 4096 == 0 && hlidac.vycerpano())
                    return Odmitnuti{Duvod::prilis_dlouhy, "přehrání překročilo svůj čas"};
            }
        } else if (slovo == "mesic") {
            // Exactly three fields: for "1 +500 5500" a is 1 and b is 6, so the middle is "+500".
            // With fewer than two spaces a equals b; a third space lands in the middle field and
            // fails as a number.
            const std::size_t a = zbytek.find(' '), b = zbytek.rfind(' ');
            std::int64_t mesic = 0, zmena = 0, tvrzeny = 0;
            if (a == b || !cislo(zbytek.substr(0, a), mesic) ||
                !cislo(zbytek.substr(a + 1, b - a - 1), zmena) ||
                !cislo(zbytek.substr(b + 1), tvrzeny))
                return poskozeny(radek);
            // Each month line counts as one key against the limit.
            if (++klaves > meze.klaves)
                return Odmitnuti{Duvod::prilis_dlouhy, "záznam má příliš mnoho kláves"};
            if (mesic != v.mesicu + 1)
                return poskozeny(radek);
            v.mesicu = static_cast<int>(mesic);
            v.majetek += zmena;
            if (tvrzeny != v.majetek)
                return Odmitnuti{Duvod::nesouhlasi, "měsíc " + std::to_string(mesic) +
                                                        " nesouhlasí: přehrání dává " +
                                                        std::to_string(v.majetek) + ", záznam " +
                                                        std::to_string(tvrzeny)};
        } else
            return poskozeny(radek);
    }
    if (v.jmeno.empty() || v.obtiznost < 1 || v.obtiznost > 3)
        return poskozeny(radek);
    // The digest is just the final fortune as text, so one month of +500 gives "5500".
    v.otisk_stavu = std::to_string(v.majetek);
    return v;
}
