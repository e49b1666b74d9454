// The engine's verifier: a record read with the game's own reader and played again headless
// by the game's own rules, in a private directory of the worker's, so that the server ranks
// only the fortune, months and voyages the replay reaches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "overovatel.h"

namespace server {

// The rules of one version: the program's version and its rules' number as a record's header
// names them (`hra`, `pravidla`), and the replay that plays a record of it. An older engine
// kept for the games ranked by it gets an entry of its own beside this build's.
struct VerzeHry {
    std::string hra;
    int pravidla = 0;
    // `mesta` is the town list's content; the replay runs with the thread's game directory set.
    Overeni (*over)(std::string_view zaznam, const std::string &mesta, const Meze &meze,
                    const Hlidac &hlidac) = nullptr;
};

// The versions this server has the rules of: today this build's only.
std::vector<VerzeHry> verze_serveru();

// This build's replay (the entry of verze_serveru() for it).
Overeni over_touto_verzi(std::string_view zaznam, const std::string &mesta, const Meze &meze,
                         const Hlidac &hlidac);

class Prehravac final : public Overovatel {
  public:
    // `mesta`: the content of the town list the games are played on.
    explicit Prehravac(std::string mesta, std::vector<VerzeHry> verze = verze_serveru());
    Overeni over(std::string_view zaznam, const Meze &meze, const Hlidac &hlidac) const override;

  private:
    std::string mesta_;
    std::vector<VerzeHry> verze_;
};

// The town list: `soubor` when given, else mesta.dat beside the program (a build), else the
// one the package installs (found relative to the program, so that an unpacked tree works,
// then at its configured place). False with the reason.
bool najdi_mesta(const std::string &soubor, std::string &obsah, std::string &chyba);

} // namespace server
