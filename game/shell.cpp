#include "shell.h"

#include <cstdio>
#include <cstring>

#include "barvy.h"
#include "ceny.h"
#include "finance.h"
#include "hlaseni.h"
#include "mesta.h"
#include "napoveda.h"
#include "okna.h"
#include "plavba.h"
#include "stav.h"
#include "trh.h"
#include "ukladani.h"
#include "vstup.h"
#include "vyber.h"

namespace {

const MenuRadek menu[9] = {
    {"Začít novou hru ............"_k, "Z"}, {"Vrátit se k aktuální hře ..."_k, "V"},
    {"Nahrát již uloženou hru ...."_k, "N"}, {"Uložit aktuální hru ........"_k, "U"},
    {"Informace o hře ............"_k, "I"}, {"Jak hrát hru ..............."_k, "J"},
    {"Legenda ...................."_k, "L"}, {"Tabulka nejlepších hráčů ..."_k, "T"},
    {"Konec ......................"_k, "K"},
};

const MenuRadek menu_1[4] = {
    {"Malá obtížnost hry ........"_k, "M"},
    {"Střední obtižnost hry ....."_k, "S"},
    {"Velká obtížnost hry ......."_k, "V"},
    {"Zpátky do hlavního menu ..."_k, "Z"},
};

const MenuRadek menu_2[7] = {
    {"Nákup zboží ..............."_k, "N"}, {"Prodej zboží .............."_k, "P"},
    {"Odjezd do jiného města ...."_k, "O"}, {"Lichvář ..................."_k, "L"},
    {"Banka ....................."_k, "B"}, {"Jak zvýšit popularitu ....."_k, "J"},
    {"Zpátky do hlavního menu ..."_k, "Z"},
};

// Item V before any game: the message stands across the whole message line until a key.
bool vratit_se_pred_hrou(int radek) {
    if (radek != 1 || tok.poprve != 1)
        return false;
    oznam("Jěště jsi nezačal. Radím začít novou hru. Pro pokračování stiskni klávesu SPACE!"_k);
    return true;
}

void mesto_ze_seznamu() {
    int radek = hra.pet_mest[hra.aktualni_mesto];
    if (radek < 0 || radek >= 25)
        radek = 0;
    std::memcpy(hra.mesto, hra.nazvy_mest[radek], sizeof hra.nazvy_mest[radek]);
}

} // namespace

Obrazovka hlavni_menu() {
    if (tok.nova_hra == 1)
        aktualni_stav();
    VolbyMenu v;
    v.v_miste = vratit_se_pred_hrou;
    switch (vyber_z_menu(menu, 9, "HLAVNI MENU:", v)) {
    case 0:
        tok.vracim_se = 1;
        aktualni_stav();
        tok.load = 0;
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

Obrazovka konec_hry() {
    if (zapis_do_tabulky())
        cist_tabulka();
    // The key left by the hall of fame's wait is taken only once this message is up.
    hlaska("Pro ukončení programu stiskni klávesu SPACE!"_k, barvy::hlaska);
    getch();
    cekej_na_klavesu(my.b_poz, my.b_tex);
    smaz_znak(1, 24, my.smaz_text);
    end();
}

Obrazovka menu_nova_hra() {
    int r = vyber_z_menu(menu_1, 4, "OBTIZNOST HRY:", VolbyMenu{});
    if (r == 3)
        return Obrazovka::hlavni_menu;
    hra.obtiznost = r + 1;
    nastav_koeficienty(hra.obtiznost);
    return Obrazovka::game;
}

void input_jmeno() {
    init_hlavni_okno();
    clrscr();
    barva_centr_text(sirka_okna, 5, "PROSIM ZADEJTE VASE JMENO:", barvy::okno);
    textxy(11, 7, "[");
    textxy(33, 7, "]");
    vloz_text_do(21, 14, 13, hra.jmeno);
}

// The town screen's entry, in the order of its steps, then its menu.
Obrazovka game() {
    // 1. Unless a loaded game is in play: a new game when asked for (the name, the reset), and
    //    the town from the town list after a voyage, else the kept one.
    if (tok.load == 0) {
        if (tok.vracim_se == 1) {
            input_jmeno();
            init_pocty_vseho();
            tok.poprve = 1;
        } else {
            tok.poprve = 0;
        }
        if (tok.zadna_zmena == 0)
            mesto_ze_seznamu();
        else
            std::memcpy(hra.mesto, hra.mesto1, sizeof hra.mesto);
    }
    // 2. In a loaded game the town comes from the town list, except on the one entry right
    //    after the load or the popularity screen, and while the cash is the starting cash.
    if (tok.load == 1 && tok.popik == 0 && hra.hotovost() != pocatecni_hotovost)
        mesto_ze_seznamu();
    // 3. That one entry is over.
    tok.popik = 0;
    // 4. The panel's values (the town settled once more, the date).
    tisk_aktualni_stav();

    // 5. The menu; every key first refreshes the town screen's copy of the town.
    VolbyMenu v;
    v.varianta = Varianta::mala;
    v.po_klavese = zapamatuj_mesto;
    switch (vyber_z_menu(menu_2, 7, "CO MUZES PODNIKNOUT:", v)) {
    case 0:
        return Obrazovka::nakup;
    case 1:
        if (hra.nakup_prodej == 1)
            return Obrazovka::prodej_zbozi;
        oznam("Bohužel máš nízkou popularitu a nikdo v tomto městě od tebe nechce nic koupit."_k);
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
        tok.nova_hra = 0;
        return Obrazovka::hlavni_menu;
    }
}

void start_programu() {
    logo(barva::zelena, barva::cerna);
    ramecek(78, 3, 2, 1, "TEXTOVÁ HRA VORAK"_k, my.b_poz, barva::modra, 1);
    ramecek(30, 19, 50, 5, "Aktualni stav:", my.b_poz, my.b_tex, 0);
    ramecek(47, 19, 2, 5, "Hlavni okno:", my.b_poz, my.b_tex, 0);
    init_menu();
    tok.nova_hra = 1;
    tok.poprve = 1;
    hra.aktualni_mesto = 0;
    nove_hodnoty();
}

Obrazovka spust(Obrazovka o) {
    switch (o) {
    case Obrazovka::hlavni_menu:
        return hlavni_menu();
    case Obrazovka::nova_hra:
        return menu_nova_hra();
    case Obrazovka::game:
        return game();
    case Obrazovka::nakup:
        return nakup();
    case Obrazovka::prodej_zbozi:
        return prodej_zbozi();
    case Obrazovka::odjezd:
        return odjezd();
    case Obrazovka::lichvar:
        return lichvar();
    case Obrazovka::banka:
        return banka();
    case Obrazovka::zvyseni_popularity:
        return zvyseni_popularity();
    case Obrazovka::load_game:
        return load_game();
    case Obrazovka::save_game:
        return save_game();
    case Obrazovka::info_o_hre:
        return info_o_hre();
    case Obrazovka::jak_hrat_hru:
        return jak_hrat_hru();
    case Obrazovka::legenda:
        return legenda();
    case Obrazovka::tabulka:
        cist_tabulka();
        return Obrazovka::hlavni_menu;
    case Obrazovka::konec:
        return konec_hry();
    }
    return Obrazovka::hlavni_menu;
}

int hraj(Platforma &p) {
    nastav_platformu(&p);
    try {
        start_programu();
        for (Obrazovka o = Obrazovka::hlavni_menu;;)
            o = spust(o);
    } catch (const KonecProgramu &k) {
        return k.kod;
    }
}
