/*
 * Finds texts by context and Czech text in the current catalogue and falls back to the Czech
 * wording when there is no entry. A `Jazyk` points at one catalogue and keeps a sorted index of
 * its entries, which `nastav` rebuilds on each switch and `najdi` searches by halving. Catalogues
 * come from the compiled-in table or from bytes taken by `nacti_katalog`, and the loaded ones win.
 * The free functions work on one shared `Jazyk`, `proces`, while the list of missing texts is
 * shared by every `Jazyk` and guarded by a mutex.
 */
#include "preklad.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>

#include "katalog.h"

namespace {

// The texts asked for that a catalogue lacks, from every game of the process.
std::mutex zamek_chybejicich;
std::vector<std::pair<std::string, std::string>> chybejici;

// Orders by context first, then by Czech text. Sorting and searching both rely on this one order,
// so a change here affects both alike.
int porovnej(const char *kontext, const char *text, const ZaznamKatalogu &z) {
    int k = std::strcmp(kontext, z.kontext);
    return k ? k : std::strcmp(text, z.text);
}

// A language's texts taken from bytes, which replace those compiled in: the copy of the
// bytes the entries point into, and the entries.
struct NactenyKatalog {
    // The strings of `zaznamy` and `tvary` point into this buffer. Moving the struct hands over
    // the heap blocks without copying them, so those pointers stay good.
    std::unique_ptr<char[]> bajty;
    std::vector<ZaznamKatalogu> zaznamy;
    std::vector<const char *> tvary;
    KatalogJazyka katalog;
};
std::list<NactenyKatalog> nactene; // a list: an entry stays where it is while others go

const KatalogJazyka *katalog(std::string_view kod) {
    // Loaded catalogues are searched first, which is how they replace a compiled-in one with the
    // same code.
    for (const NactenyKatalog &n : nactene)
        if (kod == n.katalog.kod)
            return &n.katalog;
    for (std::size_t i = 0; i < pocet_katalogu; ++i)
        if (kod == katalogy_jazyku[i].kod)
            return &katalogy_jazyku[i];
    return nullptr;
}

// The language code of one entry of a locale variable: "en" of "en_GB.UTF-8@euro".
std::string_view jazyk_polozky(std::string_view polozka) {
    // Without a separator `find_first_of` gives npos and the whole entry is kept: "en" stays "en".
    return polozka.substr(0, polozka.find_first_of("_.@"));
}

Jazyk proces;

} // namespace

const ZaznamKatalogu *Jazyk::najdi(const char *kontext, const char *text) const {
    // Finds the first entry not ordered before the wanted pair; the `nullptr` value is a dummy,
    // since the lambda captures the real key. The entry may still be a different pair, hence the
    // equality test that follows.
    auto it = std::lower_bound(rejstrik_.begin(), rejstrik_.end(), nullptr,
                               [&](const ZaznamKatalogu *z, std::nullptr_t) {
                                   return porovnej(kontext, text, *z) > 0;
                               });
    if (it != rejstrik_.end() && porovnej(kontext, text, **it) == 0)
        return *it;
    std::pair<std::string, std::string> p{kontext, text};
    std::lock_guard<std::mutex> z(zamek_chybejicich);
    // A pair is recorded once, however often it is asked for, so repeated drawing of the same text
    // does not grow the list.
    bool uz = false;
    for (const auto &c : chybejici)
        uz = uz || c == p;
    if (!uz)
        chybejici.push_back(std::move(p));
    return nullptr;
}

const char *Jazyk::kod() const {
    return katalog_ ? katalog_->kod : "cs";
}

bool Jazyk::nastav(std::string_view kod) {
    if (!ma_jazyk(kod))
        return false;
    katalog_ = katalog(kod);
    // The index holds pointers into the previous catalogue, so it is emptied even when switching
    // to Czech, which has no entries to put in it.
    rejstrik_.clear();
    if (katalog_) {
        for (std::size_t i = 0; i < katalog_->pocet; ++i)
            rejstrik_.push_back(&katalog_->zaznamy[i]);
        std::sort(rejstrik_.begin(), rejstrik_.end(), [](const ZaznamKatalogu *a, const ZaznamKatalogu *b) {
            return porovnej(a->kontext, a->text, *b) < 0;
        });
    }
    return true;
}

Jazyk &jazyk_procesu() {
    return proces;
}

const char *jazyk() {
    return proces.kod();
}

bool cesky() {
    return proces.cesky();
}

bool ma_jazyk(std::string_view kod) {
    return kod == "cs" || katalog(kod) != nullptr;
}

bool nastav_jazyk(std::string_view kod) {
    return proces.nastav(kod);
}

bool nacti_katalog(const unsigned char *data, std::size_t n) {
    static constexpr char hlavicka[] = "VORAK KATALOG 1"; // with its NUL
    // The length test comes first so that `memcmp` and `data[n - 1]` stay within the data. The
    // final NUL is what stops `strlen` inside the buffer later.
    if (n < sizeof hlavicka || std::memcmp(data, hlavicka, sizeof hlavicka) != 0 || data[n - 1] != '\0')
        return false;
    NactenyKatalog novy;
    novy.bajty = std::make_unique<char[]>(n);
    std::memcpy(novy.bajty.get(), data, n);
    const char *p = novy.bajty.get() + sizeof hlavicka, *const konec = novy.bajty.get() + n;
    // The next part, or nullptr past the end; every part ends with a NUL, the last byte.
    auto dalsi = [&]() -> const char * {
        if (p >= konec)
            return nullptr;
        const char *cast = p;
        p += std::strlen(p) + 1;
        return cast;
    };
    auto cislo = [&](int nejvic) {
        const char *c = dalsi();
        // At most three digits keeps `atoi` far from overflow. A missing, empty, non-numeric or
        // too large part gives -1, so 0 remains a valid number.
        if (!c || !*c || std::strlen(c) > 3 || std::strspn(c, "0123456789") != std::strlen(c))
            return -1;
        int v = std::atoi(c);
        return v <= nejvic ? v : -1;
    };
    const char *kod = dalsi();
    // Bytes can only replace a language already known: its code, number of forms and plural rule
    // are taken over from the existing catalogue.
    const KatalogJazyka *vzor = kod ? katalog(kod) : nullptr;
    if (!vzor)
        return false;
    std::vector<std::size_t> prvni_tvar; // where each entry's forms begin in novy.tvary
    while (p < konec) {
        ZaznamKatalogu z{};
        z.kontext = dalsi();
        z.text = dalsi();
        z.klavesa = dalsi();
        z.x_pismeno = cislo(255);
        z.pocet_tvaru = cislo(vzor->pocet_tvaru);
        if (!z.kontext || !z.text || !z.klavesa || z.x_pismeno < 0 || z.pocet_tvaru < 1)
            return false;
        if (!*z.klavesa)
            z.klavesa = nullptr;
        prvni_tvar.push_back(novy.tvary.size());
        for (int i = 0; i < z.pocet_tvaru; ++i) {
            const char *t = dalsi();
            if (!t)
                return false;
            novy.tvary.push_back(t);
        }
        novy.zaznamy.push_back(z);
    }
    // Set only now, because `tvary` may move its storage while it grows. With entries of 1 and 2
    // forms, `prvni_tvar` is 0, 1.
    for (std::size_t i = 0; i < novy.zaznamy.size(); ++i)
        novy.zaznamy[i].tvary = novy.tvary.data() + prvni_tvar[i];
    novy.katalog = {vzor->kod, novy.zaznamy.data(), novy.zaznamy.size(), vzor->pocet_tvaru, vzor->tvar};
    const bool v_pouziti = std::strcmp(proces.kod(), novy.katalog.kod) == 0;
    for (auto it = nactene.begin(); it != nactene.end(); ++it)
        if (std::strcmp(it->katalog.kod, novy.katalog.kod) == 0) {
            // `proces` must let go of the old catalogue before `erase` frees the entries its index
            // points to; it is switched back below, which also rebuilds the index.
            if (v_pouziti)
                proces.nastav("cs");
            nactene.erase(it);
            break;
        }
    nactene.push_back(std::move(novy));
    if (v_pouziti)
        nastav_jazyk(nactene.back().katalog.kod);
    return true;
}

const KatalogJazyka *katalog_jazyka(std::string_view kod) {
    return katalog(kod);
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
    // With "xx:en_GB" and no language "xx", the first pass drops "xx" and the second cuts "en_GB"
    // to "en". Empty entries are skipped, and a list without a colon ends after one pass.
    while (!seznam.empty()) {
        std::size_t dvojtecka = seznam.find(':');
        std::string_view kod = jazyk_polozky(seznam.substr(0, dvojtecka));
        if (!kod.empty() && ma_jazyk(kod))
            return std::string(kod);
        seznam = dvojtecka == std::string_view::npos ? "" : seznam.substr(dvojtecka + 1);
    }
    return "cs";
}

const char *Jazyk::preloz(const char *kontext, const char *text) const {
    if (!katalog_)
        return text;
    const ZaznamKatalogu *z = najdi(kontext, text);
    return z ? z->tvary[0] : text;
}

const char *Jazyk::preloz_n(const char *kontext, const char *jedna, const char *vice,
                            unsigned long n) const {
    if (!katalog_)
        return n == 1 ? jedna : vice;
    const ZaznamKatalogu *z = najdi(kontext, jedna);
    if (!z)
        return n == 1 ? jedna : vice;
    int tvar = katalog_->tvar(n);
    // An entry may have fewer forms than its language: with one form and a rule giving 1, form 0
    // is used.
    return z->tvary[tvar >= 0 && tvar < z->pocet_tvaru ? tvar : 0];
}

PrelozenyRadek Jazyk::preloz_radek(const char *kontext, const char *text,
                                   const char *klavesa) const {
    if (!katalog_)
        return {text, klavesa, 1};
    const ZaznamKatalogu *z = najdi(kontext, text);
    // An entry without a hotkey counts as untranslated for a menu row, so the label, key and
    // column always come from the same language.
    if (!z || !z->klavesa)
        return {text, klavesa, 1};
    return {z->tvary[0], z->klavesa, z->x_pismeno};
}

const char *preloz(const char *kontext, const char *text) {
    return proces.preloz(kontext, text);
}

const char *preloz_n(const char *kontext, const char *jedna, const char *vice, unsigned long n) {
    return proces.preloz_n(kontext, jedna, vice, n);
}

PrelozenyRadek preloz_radek(const char *kontext, const char *text, const char *klavesa) {
    return proces.preloz_radek(kontext, text, klavesa);
}

std::vector<std::pair<std::string, std::string>> chybejici_preklady() {
    // The copy is made under the lock, so the caller can read it while games go on adding to the
    // list.
    std::lock_guard<std::mutex> z(zamek_chybejicich);
    return chybejici;
}
