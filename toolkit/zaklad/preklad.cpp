#include "preklad.h"

#include <cstring>
#include <unordered_map>

#include "katalog.h"

namespace {

const KatalogJazyka *aktivni = nullptr; // nullptr: Czech
std::unordered_map<std::string, const ZaznamKatalogu *> rejstrik;
std::vector<std::pair<std::string, std::string>> chybejici;

std::string klic(const char *kontext, const char *text) {
    std::string k(kontext);
    k += '\x04'; // gettext's own separator of a context and its message
    k += text;
    return k;
}

const KatalogJazyka *katalog(std::string_view kod) {
    for (std::size_t i = 0; i < pocet_katalogu; ++i)
        if (kod == katalogy_jazyku[i].kod)
            return &katalogy_jazyku[i];
    return nullptr;
}

const ZaznamKatalogu *najdi(const char *kontext, const char *text) {
    auto it = rejstrik.find(klic(kontext, text));
    if (it != rejstrik.end())
        return it->second;
    std::pair<std::string, std::string> p{kontext, text};
    bool uz = false;
    for (const auto &c : chybejici)
        uz = uz || c == p;
    if (!uz)
        chybejici.push_back(std::move(p));
    return nullptr;
}

// The language code of one entry of a locale variable: "en" of "en_GB.UTF-8@euro".
std::string_view jazyk_polozky(std::string_view polozka) {
    return polozka.substr(0, polozka.find_first_of("_.@"));
}

} // namespace

const char *jazyk() {
    return aktivni ? aktivni->kod : "cs";
}

bool cesky() {
    return aktivni == nullptr;
}

bool ma_jazyk(std::string_view kod) {
    return kod == "cs" || katalog(kod) != nullptr;
}

bool nastav_jazyk(std::string_view kod) {
    if (!ma_jazyk(kod))
        return false;
    aktivni = katalog(kod);
    rejstrik.clear();
    if (aktivni)
        for (std::size_t i = 0; i < aktivni->pocet; ++i)
            rejstrik.emplace(klic(aktivni->zaznamy[i].kontext, aktivni->zaznamy[i].text),
                             &aktivni->zaznamy[i]);
    return true;
}

std::string jazyk_z_prostredi(PromennaProstredi promenna) {
    auto hodnota = [&](const char *jmeno) -> std::string_view {
        const char *h = promenna(jmeno);
        return h ? h : "";
    };
    std::string_view locale;
    for (const char *jmeno : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = hodnota(jmeno); !locale.empty())
            break;
    std::string_view seznam = locale;
    if (std::string_view language = hodnota("LANGUAGE");
        !language.empty() && locale != "C" && locale != "POSIX")
        seznam = language;
    while (!seznam.empty()) {
        std::size_t dvojtecka = seznam.find(':');
        std::string_view kod = jazyk_polozky(seznam.substr(0, dvojtecka));
        if (!kod.empty() && ma_jazyk(kod))
            return std::string(kod);
        seznam = dvojtecka == std::string_view::npos ? "" : seznam.substr(dvojtecka + 1);
    }
    return "cs";
}

const char *preloz(const char *kontext, const char *text) {
    if (!aktivni)
        return text;
    const ZaznamKatalogu *z = najdi(kontext, text);
    return z ? z->tvary[0] : text;
}

const char *preloz_n(const char *kontext, const char *jedna, const char *vice, unsigned long n) {
    if (!aktivni)
        return n == 1 ? jedna : vice;
    const ZaznamKatalogu *z = najdi(kontext, jedna);
    if (!z)
        return n == 1 ? jedna : vice;
    int tvar = aktivni->tvar(n);
    return z->tvary[tvar >= 0 && tvar < z->pocet_tvaru ? tvar : 0];
}

PrelozenyRadek preloz_radek(const char *kontext, const char *text, const char *klavesa) {
    if (!aktivni)
        return {text, klavesa, 1};
    const ZaznamKatalogu *z = najdi(kontext, text);
    if (!z || !z->klavesa)
        return {text, klavesa, 1};
    return {z->tvary[0], z->klavesa, z->x_pismeno};
}

const std::vector<std::pair<std::string, std::string>> &chybejici_preklady() {
    return chybejici;
}
