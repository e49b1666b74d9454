// Storage behind one small interface with two implementations: SQLite, one file beside the
// server, and PostgreSQL, which several servers share. Both hold the same schema, brought up
// to date by their migrations at open; every statement is prepared; ranks are computed in the
// database, so a server keeps nothing of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// One game on the boards.
struct Polozka {
    std::string id; // the record's digest
    std::string jmeno;
    std::int64_t majetek = 0;
    int obtiznost = 0;
    int mesicu = 0;
    int plaveb = 0;
    std::string verze;
    std::int64_t cas = 0;    // when it was first submitted, seconds since 1970 (UTC)
    std::int64_t poradi = 0; // its rank on the board it is shown on (1 = best)
    std::string den;         // a daily voyage's day (YYYY-MM-DD), ranked on that day's board only
};

// A verified game to be stored.
struct NovaHra {
    Polozka polozka;  // without cas and poradi
    std::string klic; // the player's public key, hex
    std::string otisk_stavu;
    std::string zaznam; // the record itself, for watching and download
    std::int64_t cas = 0;
};

enum class Vlozeni { nova, uz_byla, jmeno_cizi };

struct VysledekVlozeni {
    Vlozeni jak;
    Polozka polozka; // the entry with its all-time rank (not for jmeno_cizi)
};

// Which board: a difficulty's, all time or of one month ("YYYY-MM"), or one day's daily
// voyages ("YYYY-MM-DD", all of the daily's difficulty); optionally only one player's games
// (ranked on that board); a page of it. The classic boards hold no daily voyage.
struct Vyber {
    int obtiznost = 1;
    std::string mesic; // empty: all time
    std::string hrac;  // empty: every player
    int pocet = 100;
    int od = 0;
    std::string den; // empty: the classic game's boards
};

// The database cannot be reached or failed; the request may be tried again.
struct ChybaUloziste : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Uloziste {
  public:
    virtual ~Uloziste() = default;
    // Safe to call from several threads at once.
    virtual VysledekVlozeni vloz(const NovaHra &hra) = 0;
    virtual std::vector<Polozka> tabulka(const Vyber &v) = 0;
    virtual std::optional<Polozka> hra(std::string_view id) = 0;
    virtual std::optional<std::string> zaznam(std::string_view id) = 0;
    // The days that have daily voyages on their boards, the latest first.
    virtual std::vector<std::string> dny(int pocet) = 0;
    virtual bool zdravi() = 0;
};

// A postgresql:// (or postgres://) URL opens PostgreSQL, anything else names a SQLite file.
// spojeni is the number of connections kept open. Throws ChybaUloziste.
std::unique_ptr<Uloziste> otevri_uloziste(const std::string &databaze, unsigned spojeni);
std::unique_ptr<Uloziste> otevri_sqlite(const std::string &soubor, unsigned spojeni);
std::unique_ptr<Uloziste> otevri_postgres(const std::string &url, unsigned spojeni);

// The statements both databases run, numbered $1.. in order of first use.
namespace sql {
inline constexpr const char *hra_podle_id = "SELECT 1 FROM hry WHERE id = $1";
inline constexpr const char *klic_hrace = "SELECT klic FROM hraci WHERE jmeno = $1";
inline constexpr const char *novy_hrac =
    "INSERT INTO hraci (jmeno, klic, cas) VALUES ($1, $2, $3) ON CONFLICT (jmeno) DO NOTHING";
inline constexpr const char *nova_hra =
    "INSERT INTO hry (id, jmeno, majetek, obtiznost, mesicu, plaveb, verze, otisk_stavu, klic,"
    " cas, mesic, zaznam, den) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13)"
    " ON CONFLICT (id) DO NOTHING";
// One entry with its all-time rank among the games of its board (its day's and difficulty);
// ties go to the earlier. Both queries follow the index on (den, obtiznost, majetek, cislo).
inline constexpr const char *polozka =
    "SELECT h.id, h.jmeno, h.majetek, h.obtiznost, h.mesicu, h.plaveb, h.verze, h.cas,"
    " (SELECT count(*) FROM hry d WHERE d.den = h.den AND d.obtiznost = h.obtiznost"
    " AND (d.majetek > h.majetek OR (d.majetek = h.majetek AND d.cislo < h.cislo))) + 1, h.den"
    " FROM hry h WHERE h.id = $1";
inline constexpr const char *tabulka =
    "SELECT id, jmeno, majetek, obtiznost, mesicu, plaveb, verze, cas, poradi, den FROM"
    " (SELECT id, jmeno, majetek, obtiznost, mesicu, plaveb, verze, cas, den,"
    " row_number() OVER (ORDER BY majetek DESC, cislo) AS poradi"
    " FROM hry WHERE den = $6 AND obtiznost = $1 AND ($2 = '' OR mesic = $2)) t"
    " WHERE ($3 = '' OR jmeno = $3) ORDER BY poradi LIMIT $4 OFFSET $5";
inline constexpr const char *dny =
    "SELECT den FROM hry WHERE den <> '' GROUP BY den ORDER BY den DESC LIMIT $1";
inline constexpr const char *zaznam = "SELECT zaznam FROM hry WHERE id = $1";
} // namespace sql

// "YYYY-MM" of a time in seconds since 1970, in UTC: the month board's key.
std::string mesic_z(std::int64_t cas);

} // namespace server
