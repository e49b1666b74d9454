#include "ukladani.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "barvy.h"
#include "ceny.h"
#include "formaty.h"
#include "hlaseni.h"
#include "okna.h"
#include "preklad.h"
#include "soubory.h"
#include "vstup.h"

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

// While another game holds the files, the message line says so; it goes once the lock is had.
class CekaniNaJinouHru {
  public:
    explicit CekaniNaJinouHru(Relace &r) : r(r) {}
    std::function<void()> pri_cekani() {
        return [this] {
            r.hlaska(r.preloz("hlaska:80", "Jiná hra právě ukládá, čekám, až skončí..."_k),
                   barvy::hlaska);
            r.platforma().ukaz();
            ukazano_ = true;
        };
    }
    ~CekaniNaJinouHru() {
        if (ukazano_)
            r.smaz_znak(1, 24, r.my.smaz_text);
    }

  private:
    Relace &r;
    bool ukazano_ = false;
};

// The game's files under the lock, with a save a crash interrupted completed or undone first;
// ok() is false, with its message, when they cannot be used.
class ZamceneSoubory {
  public:
    explicit ZamceneSoubory(Relace &r) : cekani_(r), zamek_(cekani_.pri_cekani()) {
        ok_ = ohlas_zamek(r, zamek_);
        if (ok_ && !obnov_soubory(soubory_hry)) {
            ohlas_cteni(r, Precteno::neotevren, zurnal);
            ok_ = false;
        }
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
    ZamceneSoubory soubory(r);
    if (soubory.ok())
        cti_pozice(r);
}

// Slot s gets the name in jmenox and the time of day; the lists are read again first, as
// another game may have saved since they were shown. All or nothing, whatever ends the
// process: the game file and both lists are replaced as one step (Davka).
bool zapis_pozici_zamcene(Relace &r, int s, const char *soubor) {
    if (!cti_pozice(r))
        return false;
    kopiruj(r.hra.jmena_save[s], text(r.hra.jmenox));
    CasDne t = r.platforma().cas_dne();
    std::snprintf(r.hra.time_save[s], sizeof r.hra.time_save[s], "%2d:%02d:%02d", t.hodina, t.minuta,
                  t.sekunda);
    Davka davka;
    davka.pridej(soubor, zapis_hry(r.hra));
    davka.pridej(seznamy[0], zapis_seznamu(r.hra.jmena_save));
    davka.pridej(seznamy[1], zapis_seznamu(r.hra.time_save));
    Zapis z = davka.proved();
    return ohlas_zapis(r, z, davka.chybny().c_str());
}

// The lock is waited for with the signals free; then they are held until the files are done.
bool zapis_pozici(Relace &r, int s, const char *soubor) {
    ZamceneSoubory soubory(r);
    if (!soubory.ok())
        return false;
    DrzeniSignalu drzeni;
    char jmeno[26], cas[26]; // a save that failed leaves the slot list as it was
    std::memcpy(jmeno, r.hra.jmena_save[s], sizeof jmeno);
    std::memcpy(cas, r.hra.time_save[s], sizeof cas);
    bool ok = zapis_pozici_zamcene(r, s, soubor);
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
    bool ok = zapis_pozici(r, pozice - 1, soubor);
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
    std::string obsah;
    bool precteno = false;
    {
        ZamceneSoubory soubory(r);
        precteno = soubory.ok() && precteno_cele(precti(r, soubor, obsah));
    }
    if (!precteno || !cti_hru(obsah, r.hra)) {
        oznam(r, r.preloz("hlaska:80", "Pozice je prázdná nebo poškozená. Pro pokračování stiskni "
                                  "klávesu SPACE!"_k));
        return Obrazovka::hlavni_menu;
    }
    oznam(r, 
        r.preloz("hlaska:80", "Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"_k));
    r.tok.nahrana = true;
    nastav_koeficienty(r.hra, r.hra.obtiznost);
    std::memcpy(r.hra.mesto1, r.hra.mesto, sizeof r.hra.mesto1);
    return {Obrazovka::game, Prichod::po_nahrani};
}

namespace {

struct VysledekZapisu {
    const char *zprava; // for the player
    bool zapsan;        // the game entered the table
};

// The hall of fame under its lock: tabulka.dat here, or the table every player of the machine
// shares, whose two files the helper opens. A table read without the lock (it was not had)
// may still turn the player away, as that writes nothing; the shared one is read only under
// it, as its file may be half written by a game that crashed.
class MistoTabulky {
  public:
    explicit MistoTabulky(Relace &r) : r(r), cekani_(r) {
        if (!sdilena_) {
            zamek_.emplace(cekani_.pri_cekani());
        } else if (Otevreno o = otevri_sdilenou_tabulku(pomocnik_tabulky, soubory_);
                   o == Otevreno::ok) {
            zamek_.emplace(soubory_.zamek, cekani_.pri_cekani());
        } else {
            ohlas_cteni(r, Precteno::neotevren, o == Otevreno::zamek ? Zamek::soubor : "tabulka.dat");
            return;
        }
        // What a crash interrupted is set right first; without the lock nothing is.
        if (zamek_->stav() != Zamek::ziskan)
            dokonceno_ = !sdilena_;
        else if (sdilena_ ? !dokonci_tabulku(soubory_) : !obnov_soubory(soubory_hry))
            ohlas_zapis(r, Zapis::nezapsan, "tabulka.dat");
        else
            dokonceno_ = true;
    }
    Precteno precti(std::string &obsah) {
        if (!dokonceno_) {
            if (zamek_ && sdilena_)
                ohlas_zamek(r, *zamek_);
            return Precteno::neotevren;
        }
        if (!sdilena_)
            return ::precti(r, "tabulka.dat", obsah, false); // none yet: an empty table
        Precteno p = precti_tabulku(soubory_, obsah);
        ohlas_cteni(r, p, "tabulka.dat");
        return p;
    }
    bool zapis(const std::string &obsah, const std::optional<std::string> &stara) {
        if (!zamek_ || !ohlas_zamek(r, *zamek_) || !dokonceno_)
            return false;
        return sdilena_ ? ohlas_zapis(r, zapis_tabulku(soubory_, obsah), "tabulka.dat")
                        : ::zapis(r, "tabulka.dat", obsah, stara);
    }
    void uvolni() {
        if (zamek_)
            zamek_->uvolni();
    }

  private:
    Relace &r;
    const bool sdilena_ = !pomocnik_tabulky.empty();
    SdilenaTabulka soubory_;
    CekaniNaJinouHru cekani_;
    std::optional<Zamek> zamek_;
    bool dokonceno_ = false;
};

// Reads the table, decides and writes. A table that is there but cannot be read, or is
// damaged, is neither judged nor replaced.
VysledekZapisu zapis_do_tabulky_zamcene(Relace &r, MistoTabulky &misto) {
    const VysledekZapisu nezdar{
        r.preloz("hlaska:80", "Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"_k), false};
    std::string obsah;
    Precteno p = misto.precti(obsah); // none yet: an empty table
    if (necitelny(p))
        return nezdar;
    if (precteno_cele(p) && !cti_tabulku(obsah, r.hra.z)) {
        ohlas_poskozeny(r, "tabulka.dat");
        return nezdar;
    }
    r.hra.aktiva = omez(std::int64_t{r.hra.hotovost()} + r.hra.konto() - r.hra.dluh());
    if (!zarad_do_tabulky(r.hra.z, text(r.hra.jmeno), r.hra.aktiva, r.hra.obtiznost))
        return {r.preloz("hlaska:80", "Hra Vorak se s tebou loučí, nezapíšeš se však do tabulky. "
                                    "Stiskni SPACE!"_k),
                false};
    const std::optional<std::string> stara =
        precteno_cele(p) ? std::optional(obsah) : std::nullopt;
    if (!misto.zapis(zapis_tabulky(r.hra.z), stara))
        return nezdar;
    return {r.preloz("hlaska:80",
                   "Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"_k),
            true};
}

} // namespace

// Under the lock, so that two games quitting at once both enter.
bool zapis_do_tabulky(Relace &r) {
    VysledekZapisu v;
    {
        MistoTabulky misto(r);
        DrzeniSignalu drzeni;
        v = zapis_do_tabulky_zamcene(r, misto);
        misto.uvolni();
    }
    oznam(r, v.zprava);
    return v.zapsan;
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
    {
        MistoTabulky misto(r);
        p = misto.precti(obsah);
    }
    if (precteno_cele(p)) {
        std::array<Tabulka, 5> t;
        for (int i = 0; i < 5; ++i) {
            kopiruj(t[i].jmeno, text(r.hra.jmeno1[i]));
            t[i].prachy = r.hra.majetek1[i];
            t[i].obtiznost = r.hra.obtiznost1[i];
        }
        if (!cti_tabulku(obsah, t))
            ohlas_poskozeny(r, "tabulka.dat"); // the rows stay as they were
        for (int i = 0; i < 5; ++i) {
            kopiruj(r.hra.jmeno1[i], text(t[i].jmeno));
            r.hra.majetek1[i] = t[i].prachy;
            r.hra.obtiznost1[i] = t[i].obtiznost;
        }
    }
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
    oznam(r, r.preloz("hlaska:80", "Pro pokračování stiskni klávesu SPACE!"_k));
}
