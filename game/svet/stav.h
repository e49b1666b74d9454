// The whole state of a game in one place, under the game's own names, and the pieces of
// state logic that belong to no single screen: the new-game reset and the difficulty table.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "cp852.h"
#include "znaky.h"

using i32 = std::int32_t;

// Money and amounts are 32-bit like the files; a sum or product that could leave that range
// is computed in 64 bits and held at its limit.
constexpr i32 omez(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<i32>::min();
    constexpr std::int64_t hi = std::numeric_limits<i32>::max();
    return static_cast<i32>(v < lo ? lo : v > hi ? hi : v);
}

// Whether a text holds only what the text fields accept (32..126 and 128..255): a name read
// from a file with a control byte in it is damaged.
constexpr bool tisknutelny(std::string_view text) {
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127)
            return false;
    }
    return true;
}

// The goods, by good index k: stav[slot_zbozi + k] holds good k (Hra::zbozi(k)).
enum Zbozi : int {
    konzervy, porcelan, hedvabi, opium, kapacita, zbrane, vodka, kaviar, kokain, lod
};
inline constexpr int pocet_zbozi = 10;

// The slots of Hra::stav: cash, bank account, debt, then the holding of each good.
inline constexpr int slot_hotovost = 0, slot_konto = 1, slot_dluh = 2, slot_zbozi = 3;
inline constexpr int pocet_slotu = slot_zbozi + pocet_zbozi;

inline constexpr i32 pocatecni_hotovost = 5000; // $ in cash when a game starts
inline constexpr int pocatecni_bedny = 50;      // empty crates when a game starts
inline constexpr int prvni_rok = 1738;          // the year of the first month
inline constexpr int beden_na_lod = 100;        // crates one ship carries
inline constexpr int nejvic_popularity = 100;   // points; the chance in % a town buys

// A row of a menu whose label is built at run time. 30 bytes: the market's leaving row
// "Zatím nechci nic prodávat ..." is 29 characters long.
struct DynamickyRadek {
    char text[30]{};
    char klavesa[2]{};
    int x_pismeno = 1; // the hotkey's column in the text, from 1
};

struct Tabulka {
    char jmeno[21]{};
    i32 prachy = 0;
    i32 obtiznost = 0;
};

struct Hra {
    // Player
    std::array<i32, pocet_slotu> stav{}; // by the slots above; reached by the names below
    char jmeno[25]{};     // player's name
    int obtiznost = 0;    // 1 small, 2 medium, 3 great; 0 before any game
    int popularita = 100; // points, at most 100: chance in % that a town buys from us
    int nakup_prodej = 1; // 1: this town's merchants buy from the player

    // Calendar and towns
    int pocet_plaveb = 1; // voyages made + 1; one voyage is one month
    int rok = prvni_rok;
    char mesic[9]{};
    char nazvy_mest[25][20]{};
    std::array<int, 5> pet_mest{}; // town-list rows of the five destinations last offered
    int aktualni_mesto = 0;        // slot of pet_mest that holds the current town
    char mesto[25]{};              // the town the player is in
    char mesto1[25]{};             // the town screen's copy of mesto
    std::array<DynamickyRadek, 6> menu_odjezd{};

    // Market of the current town
    std::array<i32, 10> cena{};
    i32 bedny_mesto[10][2]{}; // [k][0] town stock, [k][1] price of one unit in $
    int prodej = 0; // 0 buy / deposit / borrow, 1 sell / withdraw / repay

    // Difficulty coefficients
    int koef_naklady_za_lod = 0;   // $ per ship and month
    int koef_naklady_za_bedny = 0; // $ per crate and month
    double koef_mestska_dan = 0;   // town tax, % of cash + account per month
    int koef_popularita = 0;       // factor of the price of a popularity point
    int koef_prijem_z_banky = 1;   // bank interest, % per month
    int koef_vydej_lichvarovi = 5; // loan-shark interest, % per month

    // Monthly accounts
    i32 naklady_za_lod = 0, naklady_za_bedny = 0, prijem_z_banky = 0, vydej_lichvarovi = 0;
    i32 aktiva = 0;
    double mestska_dan = 0;
    i32 mestska_dan1 = 0, naklady_na_plavbu = 0;

    // Popularity's price
    i32 pasiva = 0; // the holdings' worth at this town's prices, as the popularity screen showed it
    i32 bod_popularita = 0;
    i32 oprava = 0;

    // Files and their buffers
    char jmena_save[5][26]{};
    char time_save[5][26]{};
    char jmenox[26]{};
    std::array<Tabulka, 5> z{};
    char jmeno1[5][21]{};
    std::array<i32, 5> majetek1{}, obtiznost1{};

    // Scratch
    char tisk[80]{}, tisk2[80]{}, tisk3[80]{};

    // Money and holdings by name.
    i32 &hotovost() { return stav[slot_hotovost]; } // cash in $
    i32 hotovost() const { return stav[slot_hotovost]; }
    i32 &konto() { return stav[slot_konto]; } // bank account in $
    i32 konto() const { return stav[slot_konto]; }
    i32 &dluh() { return stav[slot_dluh]; } // debt to the loan shark in $
    i32 dluh() const { return stav[slot_dluh]; }
    i32 &zbozi(int k) { return stav[slot_zbozi + k]; } // holding of good k
    i32 zbozi(int k) const { return stav[slot_zbozi + k]; }
    i32 &prazdne_bedny() { return zbozi(kapacita); } // crates free for goods
    i32 &pocet_zbrani() { return zbozi(zbrane); }
    i32 &pocet_lodi() { return zbozi(lod); }
    // Crates on board: every unit of goods travels in one, and empty crates count; ships do not.
    std::int64_t pocet_beden() const {
        std::int64_t n = 0;
        for (int k = konzervy; k < lod; ++k)
            n += zbozi(k);
        return n;
    }
};

// Resets the player for a new game; the market, destinations and coefficients stay.
void init_pocty_vseho(Hra &hra);

struct Obtiznost {
    int koef_naklady_za_lod, koef_naklady_za_bedny;
    double koef_mestska_dan;
    int koef_popularita;
    const char *slovo; // as the status panel (followed by a blank) and the hall of fame show it
};
// Row for obtiznost 1..3, or nullptr for any other value.
const Obtiznost *radek_obtiznosti(int obtiznost);
// Sets the four coefficients for obtiznost 1..3; any other value leaves them.
void nastav_koeficienty(Hra &hra, int obtiznost);

// What a run of draws is for: the rules name it before they draw (ZdrojNahody::zacni).
enum class Tah : std::uint8_t {
    trh = 1,        // the market of a month (nove_hodnoty)
    cile = 2,       // the five destinations the departure offers in a month
    udalost = 3,    // the events at sea of a month's voyage, and what they take or give
    popularita = 4, // whether the town reached in a month buys from the player
};

// Random whole numbers: nahodne(n) is uniform in 0..n-1.
class ZdrojNahody {
  public:
    virtual ~ZdrojNahody() = default;
    virtual i32 nahodne(i32 n) = 0;
    // Called before the draws of `tah` in month `mesic` (Hra::pocet_plaveb). A source whose
    // numbers are keyed by what is drawn starts that stream here and answers true: the draws
    // that follow then depend on nothing drawn before. A source of one sequence goes on as
    // it was and answers false.
    virtual bool zacni(Tah tah, int mesic) {
        (void)tah, (void)mesic;
        return false;
    }
};
// The most numbers a generator's state may say it has drawn (restoring draws them again).
inline constexpr std::uint64_t nejvic_tahu = 100'000'000;

// The game's own generator: a Mersenne twister, seeded with 1 until seeded.
class Generator : public ZdrojNahody {
  public:
    std::mt19937 g{1};
    std::uint32_t seminko = 1;
    std::uint64_t tahu = 0; // numbers drawn from g since it was seeded
    void zasej(std::uint32_t s) {
        g.seed(s);
        seminko = s;
        tahu = 0;
    }
    i32 nahodne(i32 n) override {
        if (n <= 0)
            return 0;
        ++tahu;
        return static_cast<i32>(g() % static_cast<std::uint32_t>(n));
    }
    // The whole state as text ("mt19937 SEED DRAWN": its seed and how many numbers it has
    // drawn since), and back: a restored generator draws the very numbers the saved one would
    // have. False, and the state unchanged, for a text that is no such state or that has
    // drawn more than nejvic_tahu numbers.
    std::string stav() const;
    bool obnov(std::string_view text);
};
// A uniform whole number od..do, both included.
inline i32 nahodne_mezi(ZdrojNahody &z, i32 od, i32 po) { return od + z.nahodne(po - od + 1); }
