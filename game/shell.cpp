/*
 * Runs the game as a chain of screens: each screen function returns a Prechod naming the next, and
 * hraj feeds it back to spust until a KonecProgramu exception carries out the exit code. The
 * screens share one Relace: its hra holds the game itself, and its tok flags say whether a game is
 * running, was loaded, or leaves the main menu to draw the panel. A classic game passes through
 * the difficulty menu and gets its name and counters in game, while the daily game sets all of
 * that up beforehand. The daily dice must be in place before its market is drawn, and the classic
 * ones come back when it ends.
 */
#include "shell.h"

#include <cstdio>
#include <cstring>

#include "barvy.h"
#include "cp852.h"
#include "ceny.h"
#include "denni.h"
#include "finance.h"
#include "hlaseni.h"
#include "mesta.h"
#include "napoveda.h"
#include "okna.h"
#include "otisk.h"
#include "plavba.h"
#include "preklad.h"
#include "stav.h"
#include "trh.h"
#include "ukladani.h"
#include "vstup.h"
#include "vyber.h"

namespace {

// The position of a row is the number hlavni_menu switches on, so rows and cases must be moved
// together. The last row, number 8, is taken by the default branch.
const MenuRadek menu[9] = {
    {k_prekladu("menu hlavni:45", "Začít novou hru ............"_k), "Z"},
    {k_prekladu("menu hlavni:45", "Vrátit se k aktuální hře ..."_k), "V"},
    {k_prekladu("menu hlavni:45", "Nahrát již uloženou hru ...."_k), "N"},
    {k_prekladu("menu hlavni:45", "Uložit aktuální hru ........"_k), "U"},
    {k_prekladu("menu hlavni:45", "Informace o hře ............"_k), "I"},
    {k_prekladu("menu hlavni:45", "Jak hrát hru ..............."_k), "J"},
    {k_prekladu("menu hlavni:45", "Legenda ...................."_k), "L"},
    {k_prekladu("menu hlavni:45", "Tabulka nejlepších hráčů ..."_k), "T"},
    {k_prekladu("menu hlavni:45", "Konec ......................"_k), "K"},
};

// The order is the scale of difficulty, because menu_nova_hra adds one to the row number: the
// middle row, 1, gives difficulty 2. Row 3 is the way back and must stay last.
const MenuRadek menu_1[4] = {
    {k_prekladu("menu obtiznost:45", "Malá obtížnost hry ........"_k), "M"},
    {k_prekladu("menu obtiznost:45", "Střední obtižnost hry ....."_k), "S"},
    {k_prekladu("menu obtiznost:45", "Velká obtížnost hry ......."_k), "V"},
    {k_prekladu("menu obtiznost:45", "Zpátky do hlavního menu ..."_k), "Z"},
};

// Rows 0 to 5 match the cases in game by position; row 6 falls to the default branch there.
const MenuRadek menu_2[7] = {
    {k_prekladu("menu mesto:45", "Nákup zboží ..............."_k), "N"},
    {k_prekladu("menu mesto:45", "Prodej zboží .............."_k), "P"},
    {k_prekladu("menu mesto:45", "Odjezd do jiného města ...."_k), "O"},
    {k_prekladu("menu mesto:45", "Lichvář ..................."_k), "L"},
    {k_prekladu("menu mesto:45", "Banka ....................."_k), "B"},
    {k_prekladu("menu mesto:45", "Jak zvýšit popularitu ....."_k), "J"},
    {k_prekladu("menu mesto:45", "Zpátky do hlavního menu ..."_k), "Z"},
};

// Item V before any game: the message stands across the whole message line until a key.
bool vratit_se_pred_hrou(Relace &r, int radek) {
    // Only the return row is dealt with here, and only while no game is running; for everything
    // else the answer is false.
    if (radek != 1 || r.tok.rozehrana)
        return false;
    oznam(r, r.preloz("hlaska:80", "Jěště jsi nezačal. Radím začít novou hru. Pro pokračování "
                              "stiskni klávesu SPACE!"_k));
    return true;
}

} // namespace

Prechod hlavni_menu(Relace &r) {
    // Set by start_programu and konec_denni, and cleared when the town menu leads here, where the
    // panel has already been drawn.
    if (r.tok.popisky_panelu)
        aktualni_stav(r);
    VolbyMenu v;
    v.v_miste = vratit_se_pred_hrou;
    v.kontext = "menu hlavni:45";
    switch (vyber_z_menu(r, menu, 9, r.preloz("okno:45", "HLAVNI MENU:"), v)) {
    case 0:
        aktualni_stav(r);
        // game passes this mark to urci_mesto, so one left by an earlier load must not reach the
        // new game.
        r.tok.nahrana = false;
        return Obrazovka::nova_hra;
    case 1:
        return zpet_do_mesta();
    case 2:
        return Obrazovka::load_game;
    case 3:
        return Obrazovka::save_game;
    case 4:
        return Obrazovka::info_o_hre;
    case 5:
        return Obrazovka::jak_hrat_hru;
    case 6:
        return Obrazovka::legenda;
    case 7:
        return Obrazovka::tabulka;
    default:
        return Obrazovka::konec;
    }
}

Prechod konec_hry(Relace &r) {
    // A chosen difficulty is at least 1, and konec_denni puts it back to 0, so quitting after a
    // finished daily game sends nothing from here.
    if (r.svet && r.hra.obtiznost >= 1)
        r.svet->odesli(); // while the local table is entered
    if (zapis_do_tabulky(r))
        cist_tabulka(r);
    // The key left by the hall of fame's wait is taken only once this message is up.
    r.hlaska(r.preloz("hlaska:80", "Pro ukončení programu stiskni klávesu SPACE!"_k), barvy::hlaska);
    r.getch();
    r.cekej_na_klavesu(r.my.b_poz, r.my.b_tex);
    r.smaz_znak(1, 24, r.my.smaz_text);
    // No transition is returned after this call, so end must not come back; the loop in hraj is
    // left through KonecProgramu.
    r.end();
}

Prechod menu_nova_hra(Relace &r) {
    VolbyMenu v;
    v.kontext = "menu obtiznost:45";
    int volba = vyber_z_menu(r, menu_1, 4, r.preloz("okno:45", "OBTIZNOST HRY:"), v);
    // Going back comes before any change to hra, so a game in progress keeps its difficulty and
    // coefficients.
    if (volba == 3)
        return Obrazovka::hlavni_menu;
    r.hra.obtiznost = volba + 1;
    nastav_koeficienty(r.hra, r.hra.obtiznost);
    // A daily game left through the town menu still has its dice in place when a new game is
    // chosen.
    if (r.denni())
        r.nastav_nahodu(nullptr); // the classic game's own dice again
    return {Obrazovka::game, Prichod::nova_hra};
}

Prechod denni_hra(Relace &r) {
    r.hra.obtiznost = obtiznost_denni;
    nastav_koeficienty(r.hra, r.hra.obtiznost);
    if (!nacti_jmeno_denni(r)) {
        input_jmeno(r);
        uloz_jmeno_denni(r);
    }
    // The counters come before the market, because nove_hodnoty keys its draw by pocet_plaveb; the
    // day's dice must be set between the two.
    init_pocty_vseho(r.hra);
    r.hraj_denni(r.den_startu);
    nove_hodnoty(r.hra, *r.nahoda); // the first month's market of the day
    r.tok.nahrana = false;
    aktualni_stav(r); // the panel's labels: no main menu has drawn them before this game
    // This kind of arrival keeps game from asking for the name and resetting the counters a second
    // time.
    return {Obrazovka::game, Prichod::denni_hra};
}

// Lines are built in the game's own CP852 and converted once at the end. It reads the difficulty,
// worth and state from hra, so it must run before konec_denni clears them.
std::string text_sdileni(Relace &r, std::string_view adresa) {
    const Obtiznost *o = radek_obtiznosti(r.hra.obtiznost);
    char radek[160];
    std::string t;
    std::snprintf(radek, sizeof radek, r.preloz("sdileni:72", "Vorak, dnešní plavba %s"_k),
                  text_dne(r.denni_nahoda.den).c_str());
    (t += radek) += '\n';
    // pocet_plaveb is one more than the voyages made: a daily game that ends at 25 reports 24. A
    // difficulty without a table row prints as an empty word.
    std::snprintf(radek, sizeof radek,
                  r.preloz("sdileni:72", "Majetek %ld$ po %d plavbách, obtížnost %s"_k),
                  static_cast<long>(r.hra.aktiva), r.hra.pocet_plaveb - 1,
                  o ? r.preloz("obtiznost:7", o->slovo) : "");
    (t += radek) += '\n';
    std::snprintf(radek, sizeof radek, r.preloz("sdileni:72", "Otisk hry %s"_k),
                  sestnactkove(otisk_hry(r.hra)).c_str());
    (t += radek) += '\n';
    if (!adresa.empty())
        (t += adresa) += '\n';
    return cp852::do_utf8(t);
}

Prechod konec_denni(Relace &r) {
    // The first operand is widened so that the whole sum is done in 64 bits, then omez holds it
    // within 32. Cash 5000, bank 2000 and debt 3000 give 4000; goods still held count for nothing.
    r.hra.aktiva = omez(std::int64_t{r.hra.hotovost()} + r.hra.konto() - r.hra.dluh());
    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 3, r.preloz("okno:45", "DNEŠNÍ PLAVBA SKONČILA!"_k), barvy::okno);
    // The same buffer serves all three result lines, so each is drawn before the next is
    // formatted.
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk, r.preloz("okno:45", "Plavba dne %s"_k),
                  text_dne(r.denni_nahoda.den).c_str());
    r.barva_textxy(1, 5, r.hra.tisk, barvy::okno);
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk, r.preloz("okno:45", "Počet plaveb: %d"_k),
                  r.hra.pocet_plaveb - 1);
    r.barva_textxy(1, 6, r.hra.tisk, barvy::okno);
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk, r.preloz("okno:45", "Tvůj majetek: %ld$"_k),
                  static_cast<long>(r.hra.aktiva));
    r.barva_textxy(1, 7, r.hra.tisk, barvy::okno);
    // Each message's key is taken, so that the next screen waits for one of its own; the
    // board's is left to the main menu, as the hall of fame's is.
    oznam(r, r.preloz("hlaska:80", "Pro pokračování stiskni klávesu SPACE!"_k));
    r.getch();
    const std::uint32_t den = r.denni_nahoda.den;
    if (r.svet)
        r.svet->odesli();
    // Made while hra still holds the result. Without an address text_sdileni gets an empty one and
    // leaves that line out; with one, the line ends in the day, such as 2026-12-31.
    r.sdileni = text_sdileni(
        r, r.adresa_sveta.empty() ? std::string() : r.adresa_sveta + "/?den=" + text_dne(den));
    // The callback is optional; the text stays in r.sdileni either way.
    if (r.pri_sdileni)
        r.pri_sdileni(r.sdileni);
    zapis_do_denni_tabulky(r, den);
    r.getch();
    cist_denni_tabulku(r, den);
    // Over: it can be neither continued nor saved, a new game has the classic dice, and
    // quitting now enters no daily fortune into the classic table, as before any game.
    r.nastav_nahodu(nullptr);
    r.hra.stav.fill(0);
    r.hra.obtiznost = 0;
    // With this off, the main menu's return row gives its message instead of reopening the
    // finished game.
    r.tok.rozehrana = false;
    // Makes hlavni_menu draw the panel again, now from the emptied game.
    r.tok.popisky_panelu = true;
    return Obrazovka::hlavni_menu;
}

void input_jmeno(Relace &r) {
    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 5, r.preloz("okno:45", "PROSIM ZADEJTE VASE JMENO:"), barvy::okno);
    r.textxy(11, 7, "[");
    r.textxy(33, 7, "]");
    // The brackets in columns 11 and 33 enclose columns 12 to 32, which are the 21 characters
    // allowed here.
    vloz_text_do(r, 21, 14, 13, r.hra.jmeno);
}

// The town screen: on a new game the name and the reset, then the town the player is in,
// the calendar and the panel; then its menu.
Prechod game(Relace &r, Prichod jak) {
    // Tested before anything is drawn or updated, so once pocet_plaveb reaches 25 the daily game
    // goes to its result instead of another town menu.
    if (r.denni() && denni_skoncila(r.hra))
        return Obrazovka::denni_konec;
    if (jak == Prichod::nova_hra) {
        input_jmeno(r);
        init_pocty_vseho(r.hra);
    }
    urci_mesto(r.hra, jak, r.tok.nahrana);
    vypocti_mesic(r.hra);
    zapamatuj_mesto(r.hra);
    // From the first town on, the main menu can lead back into the game.
    r.tok.rozehrana = true;
    tisk_aktualni_stav(r);

    VolbyMenu v;
    v.varianta = Varianta::mala;
    v.kontext = "menu mesto:45";
    switch (vyber_z_menu(r, menu_2, 7, r.preloz("okno:45", "CO MUZES PODNIKNOUT:"), v)) {
    case 0:
        return Obrazovka::nakup;
    case 1:
        // Selling opens only while nakup_prodej is 1; any other value ends in the message and a
        // return to the town.
        if (r.hra.nakup_prodej == 1)
            return Obrazovka::prodej_zbozi;
        oznam(r, r.preloz("hlaska:80", "Bohužel máš nízkou popularitu a nikdo v tomto městě od tebe "
                                  "nechce nic koupit."_k));
        return zpet_do_mesta();
    case 2:
        return Obrazovka::odjezd;
    case 3:
        return Obrazovka::lichvar;
    case 4:
        return Obrazovka::banka;
    case 5:
        return Obrazovka::zvyseni_popularity;
    default:
        r.tok.popisky_panelu = false;
        return Obrazovka::hlavni_menu;
    }
}

void start_programu(Relace &r) {
    r.logo(barva::zelena, barva::cerna);
    r.ramecek(78, 3, 2, 1, r.preloz("ramecek:76", "TEXTOVÁ HRA VORAK"_k), r.my.b_poz, barva::modra, 1);
    r.ramecek(30, 19, 50, 5, r.preloz("ramecek:28", "Aktualni stav:"), r.my.b_poz, r.my.b_tex, 0);
    r.ramecek(47, 19, 2, 5, r.preloz("ramecek:45", "Hlavni okno:"), r.my.b_poz, r.my.b_tex, 0);
    init_menu(r);
    r.tok.popisky_panelu = true;
    r.tok.rozehrana = false;
    r.hra.aktualni_mesto = 0;
    nove_hodnoty(r.hra, *r.nahoda);
}

// Only the town screen uses p.jak; for the other screens the target alone decides.
Prechod spust(Relace &r, Prechod p) {
    switch (p.kam) {
    case Obrazovka::hlavni_menu:
        return hlavni_menu(r);
    case Obrazovka::nova_hra:
        return menu_nova_hra(r);
    case Obrazovka::game:
        return game(r, p.jak);
    case Obrazovka::nakup:
        return nakup(r);
    case Obrazovka::prodej_zbozi:
        return prodej_zbozi(r);
    case Obrazovka::odjezd:
        return odjezd(r);
    case Obrazovka::lichvar:
        return lichvar(r);
    case Obrazovka::banka:
        return banka(r);
    case Obrazovka::zvyseni_popularity:
        return zvyseni_popularity(r);
    case Obrazovka::load_game:
        return load_game(r);
    case Obrazovka::save_game:
        return save_game(r);
    case Obrazovka::info_o_hre:
        return info_o_hre(r);
    case Obrazovka::jak_hrat_hru:
        return jak_hrat_hru(r);
    case Obrazovka::legenda:
        return legenda(r);
    case Obrazovka::tabulka:
        // cist_tabulka names no next screen, since konec_hry calls it too, so the way back is
        // fixed here.
        cist_tabulka(r);
        return Obrazovka::hlavni_menu;
    case Obrazovka::konec:
        return konec_hry(r);
    case Obrazovka::denni:
        return denni_hra(r);
    case Obrazovka::denni_konec:
        return konec_denni(r);
    }
    // Reached only by a value outside the listed screens, which then leads to the main menu.
    return Obrazovka::hlavni_menu;
}

int hraj(Relace &r) {
    // The title screen is inside the try as well, so a KonecProgramu thrown there also becomes the
    // exit code.
    try {
        start_programu(r);
        // The loop has no condition and ends only by an exception. A nonzero den_startu opens the
        // daily game first, skipping the main menu.
        for (Prechod p = r.den_startu ? Obrazovka::denni : Obrazovka::hlavni_menu;;)
            p = spust(r, p);
    } catch (const KonecProgramu &k) {
        return k.kod;
    }
}
