// What the server answers, apart from HTTP itself: a submission verified and stored, the
// boards as JSON and as a plain HTML page, one game with its record, the health check.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "fronta.h"
#include "uloziste.h"

namespace server {

struct Odpoved {
    unsigned status = 200;
    std::string typ = "application/json";
    std::string telo;
    std::vector<std::pair<std::string, std::string>> hlavicky;
};

using Parametry = std::map<std::string, std::string, std::less<>>;

// A board asked for by its query: obtiznost=1..3, obdobi=vse|mesic, hrac=NAME, pocet=1..1000,
// od=0.. (a page); the month is the one of ted (seconds since 1970). A wrong value is refused
// with its reason.
std::variant<Vyber, std::string> rozeber_vyber(const Parametry &p, std::int64_t ted);

// Submissions counted per key (a client's address, a player's name) in windows of a minute.
class Omezovac {
  public:
    explicit Omezovac(unsigned za_minutu) : za_minutu_(za_minutu) {}
    // Whether one more is allowed now; 0 a minute allows everything.
    bool povol(const std::string &klic, std::int64_t ted);

  private:
    unsigned za_minutu_;
    std::mutex zamek_;
    std::int64_t okno_ = 0;
    std::unordered_map<std::string, unsigned> pocty_;
};

std::string json_text(std::string_view s);
std::string json(const Polozka &p);

class Sluzba {
  public:
    Sluzba(Uloziste &uloziste, Fronta &fronta, unsigned za_minutu_adresa, unsigned za_minutu_hrac,
           bool stranka);

    Odpoved podani(std::string_view telo, const std::string &adresa);
    Odpoved tabulka(const Parametry &p);
    Odpoved stranka_tabulky(const Parametry &p);
    Odpoved hra(std::string_view id);
    Odpoved zaznam(std::string_view id);
    Odpoved zdravi();

    static Odpoved chyba(unsigned status, std::string_view text);

  private:
    Uloziste &uloziste_;
    Fronta &fronta_;
    Omezovac adresy_, hraci_;
    bool stranka_;
};

// Seconds since 1970 now.
std::int64_t ted();

} // namespace server
