#include "ukladani.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "barvy.h"
#include "ceny.h"
#include "denni.h"
#include "formaty.h"
#include "hlaseni.h"
#include "okna.h"
#include "preklad.h"
#include "soubory.h"
#include "vstup.h"
#include "zaznam.h"

namespace {

// Reads a whole file with its message when it cannot be opened (a missing one too, unless
// told not to), read or closed.
Precteno precti(Relace &r, const char *soubor, std::string &obsah, bool hlasit_chybejici = true) {
    Precteno p = precti_soubor(soubor, obsah);
    ohlas_cteni(r, p, soubor, hlasit_chybejici);
    return p;
}

// A file that is there but cannot be read: nothing may be written from it.
bool necitelny(Precteno p) {
    return !precteno_cele(p) && p != Precteno::chybi;
}

// Writes a whole file, with its message when it fails; false then, and the old file stays:
// one the platform could not keep gets back its old content `stary`.
bool zapis(Relace &r, const char *soubor, const std::string &obsah, const std::optional<std::string> &stary) {
    Zapis z = zapis_atomicky(soubor, obsah);
    if (z == Zapis::neulozen)
        vrat_soubor(soubor, stary);
    return ohlas_zapis(r, z, soubor);
}

// The output window, the cursor and the colours of the screen being drawn, put back after a
// message has been written on the message line in between.
class MistoVystupu {
  public:
    explicit MistoVystupu(Konzole &kon) : kon(kon) {}
    ~MistoVystupu() {
        kon.window(l_, t_, r_, b_);
        kon.kx = x_, kon.ky = y_, kon.zalom_ceka = zalom_;
        kon.textattr(atribut_);
    }

  private:
    Konzole &kon;
    int l_ = kon.okno_l, t_ = kon.okno_t, r_ = kon.okno_r, b_ = kon.okno_b, x_ = kon.kx,
        y_ = kon.ky, atribut_ = kon.atribut;
    bool zalom_ = kon.zalom_ceka;
};

// While another game holds the files, the message line says so; it goes once the lock is had.
// The screen goes on drawing where it was.
class CekaniNaJinouHru {
  public:
    explicit CekaniNaJinouHru(Relace &r) : r(r) {}
    std::function<void()> pri_cekani() {
        return [this] {
            MistoVystupu misto(r.kon);
            r.hlaska(r.preloz("hlaska:80", "Jiná hra právě ukládá, čekám, až skončí..."_k),
                   barvy::hlaska);
            r.platforma().ukaz();
            ukazano_ = true;
        };
    }
    ~CekaniNaJinouHru() {
        if (ukazano_) {
            MistoVystupu misto(r.kon);
            r.smaz_znak(1, 24, r.my.smaz_text);
        }
    }

  private:
    Relace &r;
    bool ukazano_ = false;
};

// Sets right what a crash left, with its messages: a journal that is none is moved aside and
// the game goes on; false when one could not be carried out.
bool obnov_s_hlasenim(Relace &r) {
    std::string odlozeno;
    const bool ok = obnov_soubory(soubory_hry, &odlozeno);
    if (!odlozeno.empty())
        ohlas_odlozeny(r, zurnal, odlozeno.c_str());
    if (!ok)
        ohlas_cteni(r, Precteno::neotevren, zurnal);
    return ok;
}

// The game's files under the lock, with a save a crash interrupted completed or undone first;
// ok() is false, with its message, when they cannot be used. Only to read them, a folder on a
// read-only file system needs no lock: no game can be writing there.
class ZamceneSoubory {
  public:
    enum Ucel { k_zapisu, ke_cteni };
    explicit ZamceneSoubory(Relace &r, Ucel u = k_zapisu)
        : cekani_(r), zamek_(cekani_.pri_cekani()) {
        ok_ = (u == ke_cteni && zamek_.stav() == Zamek::jen_cteni) || ohlas_zamek(r, zamek_);
        if (ok_ && !obnov_s_hlasenim(r))
            ok_ = false;
    }
    bool ok() const { return ok_; }
    void uvolni() { zamek_.uvolni(); }

  private:
    CekaniNaJinouHru cekani_;
    Zamek zamek_;
    bool ok_ = false;
};

void soubor_pozice(char (&jmeno)[16], int pozice) {
    std::snprintf(jmeno, sizeof jmeno, "save%d.dat", pozice);
}

// Beside saveN.dat, whose format has no room for it, saveN.denni marks a daily game: the day
// as "2026-12-31" and a line end. A slot that had a daily game and now holds a classic one
// keeps the file, empty; a slot that never held a daily has none.
std::string znacka_pozice(const char *soubor) {
    std::string z = soubor;
    return z.substr(0, z.size() - 4) + ".denni";
}

// Beside saveN.dat, saveN.zaznam keeps the record of the game up to its save, in the same
// step; a save made without a record leaves the file empty where a record was before.
std::string zaznam_pozice(const char *soubor) {
    std::string z = soubor;
    return z.substr(0, z.size() - 4) + ".zaznam";
}

bool je_soubor(const std::string &jmeno) {
    std::string obsah;
    return precti_soubor(jmeno.c_str(), obsah, 1) != Precteno::chybi;
}

const char *const seznamy[2] = {"saves.dat", "time.dat"};

// Reads the slot list; false when a list is there but cannot be read. A list not there yet
// (no game saved so far) is empty, without a message.
bool cti_pozice(Relace &r) {
    char(*const texty[2])[26] = {r.hra.jmena_save, r.hra.time_save};
    bool ok = true;
    for (int k = 0; k < 2; ++k) {
        std::string obsah;
        Precteno p = precti(r, seznamy[k], obsah, false);
        // A damaged list gives no names, and like an unreadable one nothing is written from it.
        bool poskozen = precteno_cele(p) && !cti_seznam(obsah, texty[k]);
        if (poskozen)
            ohlas_poskozeny(r, seznamy[k]);
        ok = ok && !necitelny(p) && !poskozen;
    }
    return ok;
}

// The slot list as the screens show it: read under the lock, never from a save half done.
void cti_pozice_zamcene(Relace &r) {
    ZamceneSoubory soubory(r, ZamceneSoubory::ke_cteni);
    if (soubory.ok())
        cti_pozice(r);
}

// Slot s gets the name in jmenox and the time of day; the lists are read again first, as
// another game may have saved since they were shown. All or nothing, whatever ends the
// process: the game file, its record and both lists are replaced as one step (Davka).
// jako_nahrana: the records say the game goes on as loaded from this save.
bool zapis_pozici_zamcene(Relace &r, int s, const char *soubor, bool &jako_nahrana) {
    if (!cti_pozice(r))
        return false;
    kopiruj(r.hra.jmena_save[s], text(r.hra.jmenox));
    CasDne t = r.platforma().cas_dne();
    std::snprintf(r.hra.time_save[s], sizeof r.hra.time_save[s], "%2d:%02d:%02d", t.hodina, t.minuta,
                  t.sekunda);
    Davka davka;
    const std::string hra = zapis_hry(r.hra);
    davka.pridej(soubor, hra);
    const std::string znacka = znacka_pozice(soubor);
    if (r.denni())
        davka.pridej(znacka, text_dne(r.denni_nahoda.den) + "\n");
    else if (je_soubor(znacka))
        davka.pridej(znacka, "");
    ZaznamyHry::Ulozeni u;
    if (r.zaznamy)
        u = r.zaznamy->pri_ulozeni(r, hra);
    jako_nahrana = u.jako_nahrana;
    const std::string zaznam = zaznam_pozice(soubor);
    if (!u.zaznam.empty() || je_soubor(zaznam))
        davka.pridej(zaznam, u.zaznam);
    davka.pridej(seznamy[0], zapis_seznamu(r.hra.jmena_save));
    davka.pridej(seznamy[1], zapis_seznamu(r.hra.time_save));
    Zapis z = davka.proved();
    return ohlas_zapis(r, z, davka.chybny().c_str());
}

// The lock is waited for with the signals free; then they are held until the files are done.
bool zapis_pozici(Relace &r, int s, const char *soubor, bool &jako_nahrana) {
    ZamceneSoubory soubory(r);
    if (!soubory.ok())
        return false;
    DrzeniSignalu drzeni;
    char jmeno[26], cas[26]; // a save that failed leaves the slot list as it was
    std::memcpy(jmeno, r.hra.jmena_save[s], sizeof jmeno);
    std::memcpy(cas, r.hra.time_save[s], sizeof cas);
    bool ok = zapis_pozici_zamcene(r, s, soubor, jako_nahrana);
    if (!ok) {
        std::memcpy(r.hra.jmena_save[s], jmeno, sizeof jmeno);
        std::memcpy(r.hra.time_save[s], cas, sizeof cas);
    }
    soubory.uvolni(); // before a held signal ends the game
    return ok;
}

// The slot list with its prompt; reads the slot number until it is 1 to 5 and returns it.
int vyber_pozici(Relace &r, const char *titul, const char *vyzva) {
    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 1, titul, barvy::okno);
    // The headings stand over the columns: the slot's name from 15, its time from 38.
    r.barva_textxy(1, 3, r.preloz("okno:45", "Pozice        Název uložené hry      Čas"_k),
                 barvy::okno);
    for (int s = 1; s <= 5; ++s) {
        std::snprintf(r.hra.tisk, sizeof r.hra.tisk, "%d)            %s", s, r.hra.jmena_save[s - 1]);
        r.barva_textxy(1, 4 + s, r.hra.tisk, barvy::okno);
        r.barva_textxy(38, 4 + s, r.hra.time_save[s - 1], barvy::okno);
    }
    // The Czech prompts are 48 characters in a 45-column window: "[ ]" wraps to the start of
    // row 12, and the field goes with it.
    r.barva_textxy(1, 11, vyzva, barvy::okno);
    const MistoPole pole = misto_pole(vyzva, 11);
    return vloz_castku(r, 1, pole.x, pole.y, [&r](i32 pozice) {
        return (pozice >= 1 && pozice <= 5) ||
               odmitni(r, r.preloz("hlaska:80", "Zadej prosím číslo pozice v intervalu <1,5>!"_k));
    });
}

// The end of a load: its message, then the town screen of the loaded game.
Prechod dokonci_nahrani(Relace &r) {
    oznam(r,
          r.preloz("hlaska:80", "Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"_k));
    r.tok.nahrana = true;
    nastav_koeficienty(r.hra, r.hra.obtiznost);
    std::memcpy(r.hra.mesto1, r.hra.mesto, sizeof r.hra.mesto1);
    return {Obrazovka::game, Prichod::po_nahrani};
}

} // namespace

Prechod save_game(Relace &r) {
    if (!r.tok.rozehrana) {
        oznam(r, r.preloz("hlaska:80", "Není co ukládat. Radím začít novou hru. Pro pokračování "
                                  "stiskni klávesu SPACE!"_k));
        return Obrazovka::hlavni_menu;
    }
    cti_pozice_zamcene(r);
    const int pozice =
        vyber_pozici(r, r.preloz("okno:45", "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:"_k),
                     r.preloz("okno:90", "Zadej pozici <1,5>, kam si chceš uložit hru: [ ]"_k));
    init_hlavni_okno(r);
    r.barva_textxy(1, 13, r.preloz("okno:45", "Napiš, jak se bude jmenovat uložená hra:"_k),
                 barvy::okno);
    r.barva_textxy(1, 14, "[", barvy::okno);
    r.barva_textxy(27, 14, "]", barvy::okno);
    vloz_text_do(r, 25, 4, 20, r.hra.jmenox);

    char soubor[16];
    soubor_pozice(soubor, pozice);
    bool jako_nahrana = false;
    bool ok = zapis_pozici(r, pozice - 1, soubor, jako_nahrana);
    // Where a record's replay reaches the save a later run loaded, the game goes on from
    // here as that run's did.
    if (ok && jako_nahrana)
        return dokonci_nahrani(r);
    oznam(r, ok ? r.preloz("hlaska:80", "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"_k)
             : r.preloz("hlaska:80",
                      "Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"_k));
    return Obrazovka::hlavni_menu;
}

Prechod load_game(Relace &r) {
    cti_pozice_zamcene(r);
    const int pozice =
        vyber_pozici(r, r.preloz("okno:45", "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:"),
                     r.preloz("okno:90", "Zadej pozici <1,5>, odkud chceš nahrát hru:  [ ]"_k));
    char soubor[16];
    soubor_pozice(soubor, pozice);
    std::string obsah, znacka, zaznam;
    bool precteno = false;
    Precteno p_znacky = Precteno::chybi, p_zaznamu = Precteno::chybi;
    {
        ZamceneSoubory soubory(r, ZamceneSoubory::ke_cteni);
        precteno = soubory.ok() && precteno_cele(precti(r, soubor, obsah));
        if (precteno) {
            p_znacky = precti_soubor(znacka_pozice(soubor).c_str(), znacka, 64);
            if (r.zaznamy)
                p_zaznamu =
                    precti_soubor(zaznam_pozice(soubor).c_str(), zaznam, nejvetsi_zaznam + 1);
        }
    }
    // The mark: none or empty for a classic game, else the day of a daily one, which loads
    // only while it has voyages left.
    std::optional<std::uint32_t> den;
    bool znacka_plati = p_znacky == Precteno::chybi || (precteno_cele(p_znacky) && znacka.empty());
    if (precteno_cele(p_znacky) && !znacka.empty() && znacka.back() == '\n') {
        den = den_z_textu(std::string_view(znacka).substr(0, znacka.size() - 1));
        znacka_plati = den.has_value();
    }
    Hra nahrana = r.hra;
    if (!precteno || !znacka_plati || !cti_hru(obsah, nahrana) ||
        (den && (denni_skoncila(nahrana) || nahrana.obtiznost != obtiznost_denni))) {
        oznam(r, r.preloz("hlaska:80", "Pozice je prázdná nebo poškozená. Pro pokračování stiskni "
                                  "klávesu SPACE!"_k));
        return Obrazovka::hlavni_menu;
    }
    // The record beside the save: none (or an empty file), one that did not read (empty),
    // or its text.
    std::optional<std::string> text_zaznamu;
    if (precteno_cele(p_zaznamu) && !zaznam.empty())
        text_zaznamu = std::move(zaznam);
    else if (p_zaznamu != Precteno::chybi && !precteno_cele(p_zaznamu))
        text_zaznamu.emplace();
    const ZaznamyHry::Nahrani overeni =
        r.zaznamy ? r.zaznamy->pri_nahrani(r, obsah, text_zaznamu, den.value_or(0))
                  : ZaznamyHry::Nahrani::neoverena;
    if (overeni == ZaznamyHry::Nahrani::poskozena)
        ohlas_poskozeny(r, zaznam_pozice(soubor).c_str());
    // A verified load holds the replay's game already, its dice with it.
    if (overeni != ZaznamyHry::Nahrani::overena) {
        r.hra = nahrana;
        if (den)
            r.hraj_denni(*den);
        else if (r.denni())
            r.nastav_nahodu(nullptr); // the classic game's own dice again
    }
    return dokonci_nahrani(r);
}

namespace {

struct VysledekZapisu {
    const char *zprava; // for the player
    bool zapsan;        // the game entered the table
};

const char *zprava_nezdaru(Relace &r) {
    return r.preloz("hlaska:80", "Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"_k);
}
const char *zprava_nevstoupil(Relace &r) {
    return r.preloz("hlaska:80",
                  "Hra Vorak se s tebou loučí, nezapíšeš se však do tabulky. Stiskni SPACE!"_k);
}
// The shared table takes a game only with a record its helper replays.
const char *zprava_bez_zaznamu(Relace &r) {
    return r.preloz("hlaska:80", "Hra bez záznamu do společné tabulky nevstoupí. Stiskni SPACE!"_k);
}
const char *zprava_neoverena(Relace &r) {
    return r.preloz("hlaska:80",
                    "Hra z neověřené uložené hry do tabulky nevstoupí. Stiskni SPACE!"_k);
}
const char *zprava_neplatna(Relace &r) {
    return r.preloz("hlaska:80", "Záznam hry neplatí, do tabulky nevstoupíš. Stiskni SPACE!"_k);
}
const char *zprava_vstoupil(Relace &r) {
    return r.preloz("hlaska:80",
                  "Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"_k);
}

// The hall of fame of this directory, tabulka.dat (or the daily board of a day), under the
// lock of the game's files. A table read without the lock (it was not had) may still turn the
// player away, as that writes nothing.
class MistoTabulky {
  public:
    explicit MistoTabulky(Relace &r, std::string soubor = "tabulka.dat")
        : r(r), soubor_(std::move(soubor)), cekani_(r), zamek_(cekani_.pri_cekani()) {
        // What a crash interrupted is set right first; without the lock nothing is.
        if (zamek_.stav() != Zamek::ziskan)
            dokonceno_ = true;
        else if (!obnov_s_hlasenim(r))
            ohlas_zapis(r, Zapis::nezapsan, soubor_.c_str());
        else
            dokonceno_ = true;
    }
    Precteno precti(std::string &obsah) {
        if (!dokonceno_)
            return Precteno::neotevren;
        return ::precti(r, soubor(), obsah, false); // none yet: an empty table
    }
    bool zapis(const std::string &obsah, const std::optional<std::string> &stara) {
        if (!ohlas_zamek(r, zamek_) || !dokonceno_)
            return false;
        return ::zapis(r, soubor(), obsah, stara);
    }
    // Whether the entries keep their records beside this table: tabulka-N.zaznam for its
    // N-th row, best first. Those of a table without them stay as they were.
    bool ma_zaznamy() const { return soubor_ == "tabulka.dat"; }
    // The table with the records of its rows, in one step: row i of the new table (ascending,
    // as entered) was row puvod[i] of the old one (best first, as read), or the new entry,
    // whose record is `novy`. A row without a record keeps an empty file where one was; one that went off
    // the table takes its record with it.
    bool zapis_se_zaznamy(const std::string &obsah, const std::optional<std::string> &stara,
                          const std::array<int, 5> &puvod, const std::string &novy) {
        if (!ohlas_zamek(r, zamek_) || !dokonceno_)
            return false;
        std::array<std::string, 5> stare;
        std::array<bool, 5> byl{};
        for (int i = 0; i < 5; ++i) {
            Precteno p = precti_soubor(zaznam_radku(i + 1).c_str(),
                                       stare[static_cast<std::size_t>(i)], nejvetsi_zaznam + 1);
            byl[static_cast<std::size_t>(i)] = p != Precteno::chybi;
            if (!precteno_cele(p))
                stare[static_cast<std::size_t>(i)].clear(); // unreadable: no record to keep
        }
        Davka davka;
        davka.pridej(soubor_, obsah);
        bool zaznamu = false;
        for (int i = 0; i < 5; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const int odkud = puvod[u];
            const std::string &zaznam =
                odkud == 5 ? novy : stare[static_cast<std::size_t>(odkud)];
            const auto radek = static_cast<std::size_t>(4 - i); // as read, best first
            if (zaznam != stare[radek] || (byl[radek] && zaznam.empty())) {
                davka.pridej(zaznam_radku(5 - i), zaznam);
                zaznamu = true;
            }
        }
        if (!zaznamu) // no record to keep or move: the table alone
            return ::zapis(r, soubor(), obsah, stara);
        const Zapis z = davka.proved();
        return ohlas_zapis(r, z, davka.chybny().c_str());
    }
    void uvolni() { zamek_.uvolni(); }
    const char *soubor() const { return soubor_.c_str(); }

  private:
    // The record of the file's row k, from 1, best first.
    static std::string zaznam_radku(int k) { return "tabulka-" + std::to_string(k) + ".zaznam"; }
    Relace &r;
    std::string soubor_;
    CekaniNaJinouHru cekani_;
    Zamek zamek_;
    bool dokonceno_ = false;
};

// The table every player of the machine shares: the helper reads, decides and writes it.
// The file message of what went wrong; true when the answer holds the table.
bool ohlas_odpoved(Relace &r, const predani::Odpoved &o) {
    using predani::Vysledek;
    switch (o.vysledek) {
    case Vysledek::vstoupil:
    case Vysledek::nevstoupil:
    case Vysledek::precteno:
        return true;
    case Vysledek::neotevren:
        ohlas_cteni(r, Precteno::neotevren, o.soubor.c_str());
        break;
    case Vysledek::necteno:
        ohlas_cteni(r, Precteno::necteno, "tabulka.dat");
        break;
    case Vysledek::poskozen:
        ohlas_poskozeny(r, "tabulka.dat");
        break;
    case Vysledek::nezapsan:
        ohlas_zapis(r, Zapis::nezapsan, "tabulka.dat");
        break;
    case Vysledek::obsazen:
        ohlas_zamek(r, Zamek::obsazen);
        break;
    case Vysledek::neovereny: // the caller says these
    case Vysledek::neplatny:
    case Vysledek::dlouhy:
        break;
    case Vysledek::chybna_zadost:
    case Vysledek::jina_verze:
    case Vysledek::bez_pomocnika:
        ohlas_cteni(r, Precteno::neotevren, "tabulka.dat");
        break;
    }
    return false;
}

predani::Odpoved pozadej(Relace &r, const predani::Zadost &z) {
    CekaniNaJinouHru cekani(r);
    return pozadej_tabulku(z, cekani.pri_cekani());
}

// Reads the table, decides and writes. A table that is there but cannot be read, or is
// damaged, is neither judged nor replaced.
VysledekZapisu zapis_do_tabulky_zamcene(Relace &r, MistoTabulky &misto) {
    const VysledekZapisu nezdar{zprava_nezdaru(r), false};
    std::string obsah;
    Precteno p = misto.precti(obsah); // none yet: an empty table
    if (necitelny(p))
        return nezdar;
    if (precteno_cele(p) && !cti_tabulku(obsah, r.hra.z)) {
        ohlas_poskozeny(r, misto.soubor());
        return nezdar;
    }
    r.hra.aktiva = omez(std::int64_t{r.hra.hotovost()} + r.hra.konto() - r.hra.dluh());
    std::array<int, 5> puvod{};
    if (!zarad_do_tabulky(r.hra.z, text(r.hra.jmeno), r.hra.aktiva, r.hra.obtiznost, &puvod))
        return {zprava_nevstoupil(r), false};
    const std::optional<std::string> stara =
        precteno_cele(p) ? std::optional(obsah) : std::nullopt;
    const bool zapsano =
        misto.ma_zaznamy()
            ? misto.zapis_se_zaznamy(zapis_tabulky(r.hra.z), stara, puvod,
                                     r.zaznamy ? r.zaznamy->pri_zapisu_vysledku(r) : "")
            : misto.zapis(zapis_tabulky(r.hra.z), stara);
    if (!zapsano)
        return nezdar;
    return {zprava_vstoupil(r), true};
}

// The shared table: the entry goes to the helper with the game's record, and the helper
// answers whether the record's replay entered it. A game without a record is not sent.
VysledekZapisu zapis_do_sdilene_tabulky(Relace &r) {
    r.hra.aktiva = omez(std::int64_t{r.hra.hotovost()} + r.hra.konto() - r.hra.dluh());
    predani::Zadost z;
    z.ukon = predani::Ukon::zapis;
    z.jmeno = text(r.hra.jmeno).substr(0, sizeof(Tabulka::jmeno) - 1); // what an entry holds
    z.prachy = r.hra.aktiva;
    z.obtiznost = r.hra.obtiznost;
    if (r.zaznamy)
        z.zaznam = r.zaznamy->pri_zapisu_vysledku(r);
    if (z.zaznam.empty())
        return {zprava_bez_zaznamu(r), false};
    predani::Odpoved o = pozadej(r, z);
    if (o.vysledek == predani::Vysledek::neovereny)
        return {zprava_neoverena(r), false};
    if (o.vysledek == predani::Vysledek::neplatny || o.vysledek == predani::Vysledek::dlouhy)
        return {zprava_neplatna(r), false};
    if (!ohlas_odpoved(r, o))
        return {zprava_nezdaru(r), false};
    if (o.vysledek == predani::Vysledek::vstoupil)
        return {zprava_vstoupil(r), true};
    return {zprava_nevstoupil(r), false};
}

} // namespace

// Under the lock, so that two games quitting at once both enter.
bool zapis_do_tabulky(Relace &r) {
    VysledekZapisu v;
    if (!pomocnik_tabulky.empty()) {
        DrzeniSignalu drzeni;
        v = zapis_do_sdilene_tabulky(r);
    } else {
        MistoTabulky misto(r);
        DrzeniSignalu drzeni;
        v = zapis_do_tabulky_zamcene(r, misto);
        misto.uvolni();
    }
    oznam(r, v.zprava);
    return v.zapsan;
}

namespace {

// The rows of a table (as read, best first) under their headings, and the message to go on.
void vypis_tabulky(Relace &r) {
    // The headings stand over the columns: the difficulty from 24, the worth from 36.
    r.barva_textxy(1, 3, r.preloz("okno:45", "Jméno a pořadí         Obtížnost   Majetek"_k),
                 barvy::okno);
    for (int i = 1; i <= 5; ++i) {
        std::snprintf(r.hra.tisk, sizeof r.hra.tisk, "%d) %-21s", i, r.hra.jmeno1[i - 1]);
        r.barva_textxy(1, 4 + i, r.hra.tisk, barvy::okno);
        i32 o = r.hra.obtiznost1[i - 1];
        const Obtiznost *radek = radek_obtiznosti(o);
        std::snprintf(r.hra.tisk, sizeof r.hra.tisk, "%-7s     %-10ld",
                      radek ? r.preloz("obtiznost:7", radek->slovo) : "",
                      static_cast<long>(r.hra.majetek1[i - 1]));
        r.barva_textxy(24, 4 + i, r.hra.tisk, barvy::okno);
    }
    // The world rank of the game just sent, when its answer has come in time.
    if (r.svet)
        if (const std::optional<long> poradi = r.svet->poradi()) {
            std::snprintf(r.hra.tisk, sizeof r.hra.tisk, r.preloz("okno:45", "Světové pořadí: %ld."_k),
                          *poradi);
            r.barva_textxy(1, 11, r.hra.tisk, barvy::okno);
        }
    oznam(r, r.preloz("hlaska:80", "Pro pokračování stiskni klávesu SPACE!"_k));
}

// The rows the table screen shows, from a table's content; a damaged one leaves them.
void nacti_radky(Relace &r, const std::string &obsah, const char *soubor) {
    std::array<Tabulka, 5> t;
    for (int i = 0; i < 5; ++i) {
        kopiruj(t[i].jmeno, text(r.hra.jmeno1[i]));
        t[i].prachy = r.hra.majetek1[i];
        t[i].obtiznost = r.hra.obtiznost1[i];
    }
    if (!cti_tabulku(obsah, t))
        ohlas_poskozeny(r, soubor); // the rows stay as they were
    for (int i = 0; i < 5; ++i) {
        kopiruj(r.hra.jmeno1[i], text(t[i].jmeno));
        r.hra.majetek1[i] = t[i].prachy;
        r.hra.obtiznost1[i] = t[i].obtiznost;
    }
}

} // namespace

std::string soubor_denni_tabulky(std::uint32_t den) {
    return "denni-" + text_dne(den) + ".dat";
}

// The daily board is the player's own, beside the saves, even where the hall of fame is
// shared: the shared table's helper keeps one table.
bool zapis_do_denni_tabulky(Relace &r, std::uint32_t den) {
    MistoTabulky misto(r, soubor_denni_tabulky(den));
    VysledekZapisu v;
    {
        DrzeniSignalu drzeni;
        v = zapis_do_tabulky_zamcene(r, misto);
        misto.uvolni();
    }
    oznam(r, v.zprava);
    return v.zapsan;
}

void cist_denni_tabulku(Relace &r, std::uint32_t den) {
    init_hlavni_okno(r);
    r.clrscr();
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk,
                  r.preloz("okno:45", "PLAVBA DNE %s->5 NEJLEPSICH"), text_dne(den).c_str());
    r.barva_centr_text(sirka_okna, 1, r.hra.tisk, barvy::okno);
    const std::string soubor = soubor_denni_tabulky(den);
    std::string obsah;
    Precteno p;
    {
        MistoTabulky misto(r, soubor);
        p = misto.precti(obsah);
    }
    // Another day's rows are not this day's: a board not made yet shows none.
    for (int i = 0; i < 5; ++i) {
        r.hra.jmeno1[i][0] = 0;
        r.hra.majetek1[i] = 0;
        r.hra.obtiznost1[i] = 0;
    }
    if (precteno_cele(p))
        nacti_radky(r, obsah, soubor.c_str());
    vypis_tabulky(r);
}

// denni-jmeno.dat: the daily game's name as typed (code page 852) and a line end.
bool nacti_jmeno_denni(Relace &r) {
    std::string obsah;
    if (!precteno_cele(precti_soubor("denni-jmeno.dat", obsah, 256)) || obsah.empty() ||
        obsah.back() != '\n')
        return false;
    obsah.pop_back();
    if (obsah.empty() || obsah.size() >= sizeof r.hra.jmeno || !tisknutelny(obsah))
        return false;
    kopiruj(r.hra.jmeno, obsah);
    return true;
}

void uloz_jmeno_denni(Relace &r) {
    ::zapis(r, "denni-jmeno.dat", std::string(text(r.hra.jmeno)) + "\n", std::nullopt);
}

void cist_tabulka(Relace &r) {
    init_hlavni_okno(r);
    r.clrscr();
    // 45 characters centre at column 0, so the text stays at the cursor: column 1.
    r.barva_centr_text(sirka_okna, 1,
                     r.preloz("okno:45", "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!"),
                     barvy::okno);
    std::string obsah;
    Precteno p;
    if (!pomocnik_tabulky.empty()) {
        // The helper waits only a moment for the lock before it reads without it: no message.
        predani::Odpoved o = pozadej_tabulku(predani::Zadost{}, {});
        p = ohlas_odpoved(r, o) ? Precteno::ok : Precteno::neotevren;
        obsah = std::move(o.tabulka);
    } else {
        MistoTabulky misto(r);
        p = misto.precti(obsah);
    }
    if (precteno_cele(p))
        nacti_radky(r, obsah, "tabulka.dat");
    vypis_tabulky(r);
}
