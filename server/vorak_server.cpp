// vorak-server, the world hall of fame: every record replayed by the game's own rules, on the
// town list the server was given (--mesta) or finds beside itself.
#include <string>
#include <variant>
#include <vector>

#include "prehravac.h"
#include "server.h"
#include "zaznamnik.h"

int main(int argc, char **argv) {
    // --help, --version and a wrong option need no town list; hlavni answers them.
    const auto rozbor =
        server::rozeber_prikazovou_radku(std::vector<std::string>(argv + 1, argv + argc));
    std::string mesta, chyba;
    if (const auto *n = std::get_if<server::Nastaveni>(&rozbor);
        n && !server::najdi_mesta(n->mesta, mesta, chyba)) {
        server::zapis(server::Priorita::chyba, "vorak-server: " + chyba);
        return 1;
    }
    const server::Prehravac overovatel(mesta);
    return server::hlavni(argc, argv, overovatel);
}
