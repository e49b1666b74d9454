#include "zaznamy.h"

#include <cstring>
#include <memory>
#include <vector>

#include "katalog.h"
#include "mesta.h"
#include "otisk.h"
#include "shell.h"
#include "soubory.h"

std::uint64_t otisk_katalogu(std::string_view jazyk) {
    Otisk o;
    if (jazyk == "cs")
        return o.hodnota();
    // The texts as the program has them now: the browser's program is handed its language's
    // at start, and holds none of the others.
    if (const KatalogJazyka *k = katalog_jazyka(jazyk)) {
        const KatalogJazyka &kat = *k;
        // Each text as its length and bytes, so that no two catalogues read the same.
        auto text = [&o](const char *t) {
            const std::string_view s = t ? t : "";
            o.cislo(static_cast<std::int64_t>(s.size()));
            o.bajty(s);
        };
        o.cislo(kat.pocet_tvaru);
        for (std::size_t i = 0; i < kat.pocet; ++i) {
            const ZaznamKatalogu &z = kat.zaznamy[i];
            text(z.kontext);
            text(z.text);
            o.cislo(z.pocet_tvaru);
            for (int t = 0; t < z.pocet_tvaru; ++t)
                text(z.tvary[t]);
            text(z.klavesa);
            o.cislo(z.x_pismeno);
        }
        return o.hodnota();
    }
    return 0;
}

Pravidla pravidla_programu(std::uint64_t otisk_mest) {
    Pravidla p;
    p.otisk_mest = otisk_mest;
    p.jazyky.emplace_back("cs", otisk_katalogu("cs"));
    for (std::size_t k = 0; k < pocet_katalogu; ++k)
        p.jazyky.emplace_back(katalogy_jazyku[k].kod, otisk_katalogu(katalogy_jazyku[k].kod));
    return p;
}

std::optional<std::uint64_t> otisk_seznamu_mest() {
    auto h = std::make_unique<Hra>();
    const NacteniMest n = nacti_seznam_mest(*h);
    if (!precteno_cele(n.precteno))
        return std::nullopt;
    return n.otisk;
}

ZaverHry zaver_hry(const Hra &h, int mesicu) {
    ZaverHry z;
    // As the hall of fame enters it.
    z.jmeni = omez(std::int64_t{h.hotovost()} + h.konto() - h.dluh());
    z.mesicu = mesicu;
    z.plaveb = h.pocet_plaveb - 1;
    z.obtiznost = h.obtiznost >= 1 && h.obtiznost <= 3 ? h.obtiznost : 1;
    z.jmeno.assign(h.jmeno, ::strnlen(h.jmeno, sizeof h.jmeno));
    if (z.jmeno.size() > nejdelsi_jmeno)
        z.jmeno.resize(nejdelsi_jmeno);
    return z;
}

// ---------------------------------------------------------------------------------------------
// Recording

Zaznamnik::Zaznamnik(Relace &r, Platforma &p, std::uint32_t seminko, std::string verze_hry)
    : r_(r), p_(p), posledni_(std::chrono::steady_clock::now()) {
    z_.verze_hry = std::move(verze_hry);
    z_.seminko = seminko;
    // A run that starts a daily voyage replays with that day's dice.
    if (r.den_startu)
        z_.denni = text_dne(r.den_startu);
}

void Zaznamnik::konec_mesice() {
    // A voyage ends one month; none makes two between two keys.
    if (r_.plaveb != plaveb_) {
        plaveb_ = r_.plaveb;
        z_.konec_mesice(otisk_hry(r_.hra));
    }
}

int Zaznamnik::getch() {
    konec_mesice();
    const int kod = p_.getch();
    const auto ted = std::chrono::steady_clock::now();
    // The first key's time is counted from the program's start.
    const std::int64_t desetin =
        std::chrono::duration_cast<std::chrono::milliseconds>(ted - posledni_).count() / 100;
    posledni_ = ted;
    z_.klavesa(kod, desetin);
    return kod;
}

Zaznam Zaznamnik::zaznam(bool skoncila) {
    if (skoncila)
        konec_mesice();
    Zaznam z = z_;
    z.otisk_mest = r_.otisk_mest;
    z.jazyk = r_.jazyk.kod();
    z.otisk_katalogu = otisk_katalogu(z.jazyk);
    if (skoncila && r_.hra.obtiznost >= 1)
        z.zaver = zaver_hry(r_.hra, static_cast<int>(z.mesice.size()));
    return z;
}

ZaznamyHry::Ulozeni Zaznamnik::pri_ulozeni(Relace &, const std::string &) {
    return {zapis_zaznamu(zaznam(false)), false};
}

std::string Zaznamnik::pri_zapisu_vysledku(Relace &) {
    return zapis_zaznamu(zaznam(true));
}

namespace {

// A refusal of the record's form, as a damaged file is one; the others are records of games
// this program cannot check, which leave the load unverified without a word.
bool poskozeny(Odmitnuti o) {
    switch (o) {
    case Odmitnuti::jina_pravidla:
    case Odmitnuti::jiny_seznam_mest:
    case Odmitnuti::jiny_jazyk:
    case Odmitnuti::neovereny:
        return false;
    default:
        return true;
    }
}

// While a record replays at a load: the town list is the one the game read, wherever the
// replay runs, and no entry goes to the shared hall of fame.
class ProstrediOvereni {
  public:
    ProstrediOvereni() : programu_(adresar_programu), pomocnik_(std::move(pomocnik_tabulky)) {
        pomocnik_tabulky.clear();
        std::error_code e;
        if (std::filesystem::is_regular_file("mesta.dat", e))
            adresar_programu = std::filesystem::current_path(e).string();
    }
    ~ProstrediOvereni() {
        adresar_programu = std::move(programu_);
        pomocnik_tabulky = std::move(pomocnik_);
    }
    ProstrediOvereni(const ProstrediOvereni &) = delete;
    ProstrediOvereni &operator=(const ProstrediOvereni &) = delete;

  private:
    std::string programu_, pomocnik_;
};

} // namespace

ZaznamyHry::Nahrani Zaznamnik::pri_nahrani(Relace &r, const std::string &hra,
                                           const std::optional<std::string> &text,
                                           std::uint32_t den) {
    auto neovereno = [this](Nahrani n) {
        if (!z_.neovereno)
            z_.neovereno = static_cast<int>(z_.mesice.size());
        return n;
    };
    if (!text)
        return neovereno(Nahrani::neoverena);
    const PrectenyZaznam p = cti_overitelny_zaznam(*text, pravidla_programu(r.otisk_mest));
    if (!p)
        return neovereno(poskozeny(p.odmitnuti) ? Nahrani::poskozena : Nahrani::neoverena);
    // The keys from here on are read in this game's language.
    if (p.zaznam.jazyk != r.jazyk.kod())
        return neovereno(Nahrani::neoverena);
    auto prehrana = std::make_unique<Relace>();
    Prehrani v;
    try {
        ProstrediOvereni prostredi;
        v = v_prazdnem_adresari([&] { return prehraj(p.zaznam, *prehrana); });
    } catch (const std::exception &) {
        return neovereno(Nahrani::neoverena);
    }
    if (!v.drzi || v.dohrana || !v.ulozena || *v.ulozena != hra || v.den_ulozene != den)
        return neovereno(Nahrani::neoverena);
    // The replay's game goes on here, its dice where the saved game's were.
    r.hra = prehrana->hra;
    r.tok = prehrana->tok;
    r.generator = prehrana->generator;
    r.denni_nahoda = prehrana->denni_nahoda;
    r.nahoda = prehrana->denni() ? static_cast<ZdrojNahody *>(&r.denni_nahoda) : &r.generator;
    z_ = p.zaznam;
    z_.nahrano.push_back(z_.pocet_kodu());
    plaveb_ = r.plaveb;
    return Nahrani::overena;
}

// ---------------------------------------------------------------------------------------------
// Replaying

namespace {

// The record's keys ran out before the run ended.
struct KonecZaznamu {};
// The replay parts from the record at month `mesic` (from 1).
struct Rozpor {
    int mesic;
};
// The watcher stopped the replay.
struct Zastaveno {};

struct Kod {
    unsigned char kod;
    int cas; // tenths before the key; -1 for the second code of a key
};

class Prehravac : public Platforma, public ZaznamyHry {
  public:
    Prehravac(Relace &r, const Zaznam &z, Platforma *zobrazeni, const PredKlavesou &pred)
        : r_(r), z_(z), zobrazeni_(zobrazeni), pred_(pred) {
        bool druhy = false;
        auto pridej = [&](const Usek &u) {
            std::size_t c = 0;
            for (char k : u.kody) {
                const auto b = static_cast<unsigned char>(k);
                int cas = -1;
                if (!druhy)
                    cas = c < u.casy.size() ? u.casy[c++] : 0;
                druhy = !druhy && b == 0;
                kody_.push_back({b, cas});
            }
        };
        for (const Mesic &m : z.mesice) {
            pridej(m);
            hranice_.push_back(kody_.size());
        }
        pridej(z.rozehrany);
    }

    // The game waits for the next key here or in getch, whichever comes first: that is where
    // the watcher sees the frame for the key's pause.
    bool kbhit() override {
        pust();
        return true;
    }
    void spi() override {}
    CasDne cas_dne() override { return zobrazeni_ ? zobrazeni_->cas_dne() : CasDne{12, 0, 0}; }
    void ukaz() override {
        if (zobrazeni_)
            zobrazeni_->ukaz();
    }

    int getch() override {
        konec_mesice();
        // A month's keys are all read by its end: more means the record's month ended where
        // the replay's did not. A load the record names comes before its next key.
        if ((mesicu_ < hranice_.size() && pozice_ == hranice_[mesicu_]) || ceka_nahrani())
            throw Rozpor{static_cast<int>(mesicu_) + 1};
        if (pozice_ >= kody_.size())
            throw KonecZaznamu{};
        pust();
        pusteno_ = false;
        return kody_[pozice_++].kod;
    }

    // A voyage ended a month: it must end where the record's did, in the state it names.
    void konec_mesice() {
        if (r_.plaveb == plaveb_)
            return;
        plaveb_ = r_.plaveb;
        const int mesic = static_cast<int>(mesicu_) + 1;
        if (mesicu_ >= hranice_.size() || pozice_ != hranice_[mesicu_] ||
            otisk_hry(r_.hra) != z_.mesice[mesicu_].otisk)
            throw Rozpor{mesic};
        ++mesicu_;
    }
    std::size_t mesicu() const { return mesicu_; }
    bool nahrani_chybi() const { return nahrani_ < z_.nahrano.size(); }
    bool ceka_nahrani() const {
        return nahrani_ < z_.nahrano.size() && pozice_ == z_.nahrano[nahrani_];
    }

    // A save where the record names a load goes on as that load; the save made once every
    // code has been read is the one the record leads to. The replay keeps no record itself.
    Ulozeni pri_ulozeni(Relace &r, const std::string &hra) override {
        Ulozeni u;
        if (ceka_nahrani()) {
            ++nahrani_;
            u.jako_nahrana = true;
        }
        if (pozice_ == kody_.size()) {
            ulozena = hra;
            den_ulozene = r.denni() ? r.denni_nahoda.den : 0;
        }
        return u;
    }
    Nahrani pri_nahrani(Relace &, const std::string &, const std::optional<std::string> &,
                        std::uint32_t) override {
        return Nahrani::neoverena;
    }
    std::string pri_zapisu_vysledku(Relace &) override { return {}; }
    std::optional<std::string> ulozena;
    std::uint32_t den_ulozene = 0;

  private:
    // The next code's pause, once.
    void pust() {
        if (pusteno_ || pozice_ >= kody_.size())
            return;
        const int cas = kody_[pozice_].cas;
        if (pred_ && !pred_(static_cast<std::uint16_t>(cas < 0 ? 0 : cas), r_))
            throw Zastaveno{};
        pusteno_ = true;
    }

    Relace &r_;
    const Zaznam &z_;
    Platforma *zobrazeni_;
    const PredKlavesou &pred_;
    std::vector<Kod> kody_;
    std::vector<std::size_t> hranice_; // where each month's keys end
    std::size_t pozice_ = 0, mesicu_ = 0, nahrani_ = 0;
    bool pusteno_ = false; // the pause before kody_[pozice_] has passed
    std::uint64_t plaveb_ = 0;
};

} // namespace

Prehrani prehraj(const Zaznam &z) {
    auto r = std::make_unique<Relace>();
    return prehraj(z, *r);
}

Prehrani prehraj(const Zaznam &z, Relace &relace, Platforma *zobrazeni, const PredKlavesou &pred) {
    Relace *r = &relace;
    r->nastav_jazyk(z.jazyk);
    r->zasej_nahodu(z.seminko);
    if (!z.denni.empty()) {
        const std::optional<std::uint32_t> den = den_z_textu(z.denni);
        if (!den) {
            Prehrani v;
            v.rozdilny_mesic = 1; // no day a daily voyage can have
            return v;
        }
        r->den_startu = *den;
    }
    Prehravac p(*r, z, zobrazeni, pred);
    r->nastav_platformu(&p);
    r->zaznamy = &p;
    struct Odpoj {
        Relace *r;
        ~Odpoj() { r->zaznamy = nullptr; }
    } odpoj{r};
    Prehrani v;
    bool zastaveno = false;
    try {
        hraj(*r);
        v.dohrana = true;
        p.konec_mesice();
    } catch (const KonecZaznamu &) {
        try {
            p.konec_mesice();
        } catch (const Rozpor &rozpor) {
            v.rozdilny_mesic = rozpor.mesic;
        }
    } catch (const Rozpor &rozpor) {
        v.rozdilny_mesic = rozpor.mesic;
    } catch (const Zastaveno &) {
        zastaveno = true;
    }
    v.mesicu = static_cast<int>(p.mesicu());
    v.dosazeno = zaver_hry(r->hra, v.mesicu);
    v.ulozena = std::move(p.ulozena);
    v.den_ulozene = p.den_ulozene;
    // Every load the record names must have come.
    if (!v.rozdilny_mesic && !zastaveno && p.nahrani_chybi())
        v.rozdilny_mesic = v.mesicu + 1;
    if (v.rozdilny_mesic || zastaveno)
        return v;
    if (static_cast<std::size_t>(v.mesicu) != z.mesice.size()) {
        v.rozdilny_mesic = v.mesicu + 1;
        return v;
    }
    // The result claimed must be the one reached.
    if (z.zaver && (r->hra.obtiznost < 1 || !(*z.zaver == v.dosazeno))) {
        v.rozdilny_mesic = v.mesicu + 1;
        return v;
    }
    v.drzi = true;
    return v;
}
