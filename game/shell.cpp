#include "shell.h"

#include <cstdio>
#include <cstring>

#include "finance.h"
#include "mesta.h"
#include "plavba.h"
#include "trh.h"
#include "ukladani.h"

namespace {

const MenuRadek menu[9] = {
    {"Začít novou hru ............"_k, "Z"},  {"Vrátit se k aktuální hře ..."_k, "V"},
    {"Nahrát již uloženou hru ...."_k, "N"},  {"Uložit aktuální hru ........"_k, "U"},
    {"Informace o hře ............"_k, "I"},  {"Jak hrát hru ..............."_k, "J"},
    {"Legenda ...................."_k, "L"},  {"Tabulka nejlepších hráčů ..."_k, "T"},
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

const MenuRadek souhlas[2] = {{"Ano", "A"}, {"Ne", "N"}};

int velke(int k) { return (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k; }
int male(int k) { return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k; }

template <class Radek>
void kresli_radek(const Radek *tab, int r, bool vybrany, Umisteni u) {
    const char *text = tab[r].text, *klavesa = tab[r].klavesa;
    if (u == Umisteni::na_stred) {
        if (vybrany)
            barva_centr_radka(46, 6 + r, text, 1, klavesa, 3, 4);
        else
            centr_radka(46, 6 + r, text, 1, klavesa, 2, 4);
    } else {
        if (vybrany)
            barva_radka(15, 6 + r, text, 1, klavesa, 3, 4);
        else
            radka(15, 6 + r, text, 1, klavesa, 2, 4);
    }
}

template <class Radek>
int vyber(const Radek *tab, int n, const char *titul, const VolbyMenu &v) {
    hra.cislo_radku = 0;
    init_hlavni_okno();
    clrscr();
    barva_centr_text(46, 5, titul, 2, 4);
    for (int r = 0; r < n; ++r)
        kresli_radek(tab, r, false, v.umisteni);
    kresli_radek(tab, 0, true, v.umisteni);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        if (v.po_cekani)
            v.po_cekani();
        int kod = getch(), k;
        auto klavesa = [&](int r) { return static_cast<unsigned char>(tab[r].klavesa[0]); };
        if (v.varianta == Varianta::velka) {
            k = kod;
            if (kod == 0)
                k = getch(), hra.sipka = 1;
            k = velke(k);
            if (k == 13)
                k = klavesa(hra.cislo_radku);
        } else {
            k = male(kod);
            if (k == 13)
                k = male(klavesa(hra.cislo_radku));
            else if (k == 0)
                k = getch(), hra.sipka = 1;
        }
        hra.stisk = k;
        if (v.po_klavese)
            v.po_klavese();
        int posun = 0;
        if (k == 72 && hra.sipka == 1)
            posun = n - 1;
        else if (k == 80 && hra.sipka == 1)
            posun = 1;
        if (posun) {
            init_hlavni_okno();
            int novy = (hra.cislo_radku + posun) % n;
            kresli_radek(tab, hra.cislo_radku, false, v.umisteni);
            kresli_radek(tab, novy, true, v.umisteni);
            hra.cislo_radku = novy;
            hra.sipka = 0;
            continue;
        }
        for (int r = 0; r < n; ++r) {
            int h = v.varianta == Varianta::velka ? velke(klavesa(r)) : male(klavesa(r));
            if (k == h) {
                if (v.v_miste && v.v_miste(r))
                    break;
                return r;
            }
        }
    }
}

void napis(int x, int y, const char *format, i32 hodnota) {
    char s[40];
    std::snprintf(s, sizeof s, format, static_cast<long>(hodnota));
    gotoxy(x, y);
    tiskni(s);
}

// Item V before any game: the message stands across the whole message line until a key.
bool vratit_se_pred_hrou(int radek) {
    if (radek != 1 || hra.poprve != 1)
        return false;
    hlaska("Jěště jsi nezačal. Radím začít novou hru. Pro pokračování stiskni klávesu SPACE!"_k,
           2, 15);
    cekej_na_klavesu(my.b_poz, my.b_tex);
    smaz_znak(1, 24, my.smaz_text);
    return true;
}

void mesto_ze_seznamu() {
    int radek = hra.pet_mest[hra.aktualni_mesto];
    if (radek < 0 || radek >= 25)
        radek = 0;
    std::memcpy(hra.mesto, hra.nazvy_mest[radek], sizeof hra.nazvy_mest[radek]);
}

} // namespace

int vyber_z_menu(const MenuRadek *tabulka, int radku, const char *titul, const VolbyMenu &volby) {
    return vyber(tabulka, radku, titul, volby);
}

int vyber_z_menu(const DynamickyRadek *tabulka, int radku, const char *titul,
                 const VolbyMenu &volby) {
    return vyber(tabulka, radku, titul, volby);
}

bool vyber_ano_ne() {
    hra.cislo_sloupce = 0;
    window(3, 7, 47, 23);
    const int x[2] = {40, 44};
    radka(x[0], 16, souhlas[0].text, 1, souhlas[0].klavesa, 2, 4);
    radka(x[1], 16, souhlas[1].text, 1, souhlas[1].klavesa, 2, 4);
    barva_radka(x[0], 16, souhlas[0].text, 1, souhlas[0].klavesa, 3, 4);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        int k = getch();
        if (k == 0)
            k = getch(), hra.sipka = 1;
        if (k == 13)
            k = souhlas[hra.cislo_sloupce].klavesa[0];
        k = velke(k);
        hra.stisk = k;
        if (k == 'A')
            return true;
        if (k == 'N')
            return false;
        if ((k == 75 || k == 77) && hra.sipka == 1) {
            window(3, 7, 47, 23);
            int s = hra.cislo_sloupce;
            radka(x[s], 16, souhlas[s].text, 1, souhlas[s].klavesa, 2, 4);
            s = 1 - s;
            barva_radka(x[s], 16, souhlas[s].text, 1, souhlas[s].klavesa, 3, 4);
            hra.cislo_sloupce = s;
            hra.sipka = 0;
        }
    }
}

void init_hlavni_okno() { window(3, 7, 47, 22); }

void zapamatuj_mesto() { std::memcpy(hra.mesto1, hra.mesto, sizeof hra.mesto1); }

Obrazovka hlavni_menu() {
    if (hra.nova_hra == 1)
        aktualni_stav();
    VolbyMenu v;
    v.v_miste = vratit_se_pred_hrou;
    switch (vyber_z_menu(menu, 9, "HLAVNI MENU:", v)) {
    case 0:
        hra.vracim_se = 1;
        aktualni_stav();
        hra.load = 0;
        return Obrazovka::nova_hra;
    case 1:
        hra.vracim_se = 0;
        hra.zadna_zmena = 1;
        return Obrazovka::game;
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
    zapis_do_tabulky();
    if (hra.ano == 1)
        cist_tabulka();
    hlaska("Pro ukončení programu stiskni klávesu SPACE!"_k, 2, 15);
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
    barva_centr_text(46, 5, "PROSIM ZADEJTE VASE JMENO:", 2, 4);
    textxy(11, 7, "[");
    textxy(33, 7, "]");
    vloz_text(21, "", 14, 13);
    std::memcpy(hra.jmeno, my.string, sizeof hra.jmeno - 1);
    hra.jmeno[sizeof hra.jmeno - 1] = 0;
}

Obrazovka game() {
    if (hra.load == 0) {
        if (hra.vracim_se == 1) {
            input_jmeno();
            init_pocty_vseho();
            hra.poprve = 1;
        } else {
            hra.poprve = 0;
        }
        if (hra.zadna_zmena == 0)
            mesto_ze_seznamu();
        else
            std::memcpy(hra.mesto, hra.mesto1, sizeof hra.mesto);
    }
    if (hra.load == 1 && hra.popik == 0 && hra.stav[0] != 5000)
        mesto_ze_seznamu();
    hra.popik = 0;
    tisk_aktualni_stav();

    VolbyMenu v;
    v.varianta = Varianta::mala;
    v.po_klavese = zapamatuj_mesto;
    switch (vyber_z_menu(menu_2, 7, "CO MUZES PODNIKNOUT:", v)) {
    case 0:
        return Obrazovka::nakup;
    case 1:
        if (hra.nakup_prodej == 1)
            return Obrazovka::prodej_zbozi;
        hlaska("Bohužel máš nízkou popularitu a nikdo v tomto městě od tebe nechce nic koupit."_k,
               2, 15);
        cekej_na_klavesu(my.b_poz, my.b_tex);
        smaz_znak(1, 24, my.smaz_text);
        hra.vracim_se = 0;
        hra.zadna_zmena = 1;
        return Obrazovka::game;
    case 2:
        return Obrazovka::odjezd;
    case 3:
        return Obrazovka::lichvar;
    case 4:
        return Obrazovka::banka;
    case 5:
        return Obrazovka::zvyseni_popularity;
    default:
        hra.nova_hra = 0;
        return Obrazovka::hlavni_menu;
    }
}

void aktualni_stav() {
    static const char *const podtrzeni = "____________________________";
    window(51, 7, 78, 22);
    clrscr();
    static const struct {
        int x, y;
        const char *text;
    } popisky[] = {
        {1, 1, podtrzeni},          {1, 2, "Hotovost:"},
        {1, 3, "Konto v bance:"},   {1, 4, "Dluh lichvářovi:"_k},
        {1, 5, "Město:"_k},         {1, 6, "Počet plaveb:"_k},
        {1, 7, "Datum:"},           {1, 8, podtrzeni},
        {1, 9, "Konzervy:"},        {17, 9, "Zbraně:"_k},
        {1, 10, "Porcelán:"_k},     {17, 10, "Vodka:"},
        {1, 11, "Hedvábí:"_k},      {17, 11, "Kaviár:"_k},
        {1, 12, "Opium:"},          {17, 12, "Kokain:"},
        {1, 13, "Kapacita:"},       {17, 13, "Loď:"_k},
        {1, 14, podtrzeni},
    };
    for (const auto &p : popisky)
        textxy(p.x, p.y, p.text);
}

void tisk_aktualni_stav() {
    window(51, 7, 78, 22);
    gotoxy(1, 16);
    tiskni("Obtížnost:"_k);
    if (hra.poprve == 1 && hra.load == 0)
        std::strcpy(hra.mesto, "Honkong");
    else if (hra.zadna_zmena == 1)
        std::memcpy(hra.mesto, hra.mesto1, sizeof hra.mesto);
    hra.poprve = 0;
    gotoxy(12, 16);
    if (const Obtiznost *o = radek_obtiznosti(hra.obtiznost))
        tiskni(o->slovo);
    char s[48];
    std::snprintf(s, sizeof s, "Pop: %-4d", hra.popularita);
    gotoxy(20, 16);
    tiskni(s);
    gotoxy(1, 15);
    tiskni("Jméno:"_k);
    gotoxy(7, 15);
    tiskni(hra.jmeno);
    napis(11, 2, "%17ld$", hra.stav[0]);
    napis(16, 3, "%12ld$", hra.stav[1]);
    napis(18, 4, "%10ld$", hra.stav[2]);
    std::snprintf(s, sizeof s, "%21s", hra.mesto);
    gotoxy(8, 5);
    tiskni(s);
    napis(14, 6, "%15ld", omez(std::int64_t{hra.pocet_plaveb} - 1));
    vypocti_mesic();
    std::snprintf(s, sizeof s, "  %8s %4d", hra.mesic, hra.rok);
    gotoxy(14, 7);
    tiskni(s);
    for (int r = 0; r < 5; ++r) {
        napis(11, 9 + r, "%4ld", hra.stav[3 + r]);
        napis(25, 9 + r, "%4ld", hra.stav[8 + r]);
    }
}

void start_programu() {
    logo(2, 0);
    ramecek(78, 3, 2, 1, "TEXTOVÁ HRA VORAK"_k, my.b_poz, 1, 1);
    ramecek(30, 19, 50, 5, "Aktualni stav:", my.b_poz, my.b_tex, 0);
    ramecek(47, 19, 2, 5, "Hlavni okno:", my.b_poz, my.b_tex, 0);
    init_menu();
    hra.nova_hra = 1;
    hra.poprve = 1;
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
