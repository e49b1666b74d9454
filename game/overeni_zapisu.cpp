/*
 * Replays a game record and turns the outcome into a result for the hall of fame. The town list is
 * read first, since its digest picks the rules the record is checked against; the same bytes then
 * go into a private directory, where prehraj plays the game. Name, money and difficulty are filled
 * in only for vstoupil.
 */
#include "overeni_zapisu.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "mesta.h"
#include "otisk.h"
#include "soubory.h"
#include "zaznamy.h"

namespace {

std::int64_t cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

} // namespace

predani::Prehrano over_zapis(std::string_view text, const char *mesta,
                             std::chrono::milliseconds cpu, const char *docasny) {
    using predani::Vysledek;
    predani::Prehrano ven;
    std::string seznam;
    if (!precteno_cele(precti_soubor(mesta, seznam, 1u << 20)))
        return ven;
    const PrectenyZaznam p = cti_overitelny_zaznam(text, pravidla_programu(otisk_bajtu(seznam)));
    if (!p) {
        ven.vysledek = p.odmitnuti == Odmitnuti::neovereny ? Vysledek::neovereny : Vysledek::neplatny;
        return ven;
    }
    const Zaznam &z = p.zaznam;
    if (!z.zaver) // a record without the result it entered with
        return ven;

    const SoukromyAdresar adresar(docasny, "vorak-tabulka");
    if (adresar.fd() < 0)
        return ven;
    // Declared after adresar, so it is destroyed first, while adresar is still alive.
    const AdresarHry tady(adresar.fd());
    // The replay reads exactly the list digested above, and nothing beside any program.
    adresar_programu.clear();
    pomocnik_tabulky.clear();
    if (zapis_atomicky("mesta.dat", seznam) != Zapis::ok)
        return ven;

    const std::int64_t konec = cpu_ms() + cpu.count();
    const std::uint64_t nejvic_klaves = z.pocet_kodu() + 1;
    std::uint64_t klaves = 0;
    bool dlouho = false;
    auto r = std::make_unique<Relace>();
    const Prehrani v = prehraj(z, *r, nullptr, [&](std::uint16_t, Relace &) {
        // With 10 recorded codes the count stops the replay at the 12th call; the clock is read at
        // calls 1, 257, 513 and so on.
        if (++klaves > nejvic_klaves || (klaves % 256 == 1 && cpu_ms() >= konec)) {
            dlouho = true;
            return false;
        }
        return true;
    });
    // Tested before v, because a replay stopped by the lambda is reported as dlouhy whatever
    // v.drzi says.
    if (dlouho) {
        ven.vysledek = Vysledek::dlouhy;
        return ven;
    }
    // Only a classic game enters: a daily voyage has its own board.
    if (!v.drzi || r->hra.obtiznost < 1 || r->denni())
        return ven;
    ven.vysledek = Vysledek::vstoupil;
    ven.jmeno = v.dosazeno.jmeno;
    ven.prachy = static_cast<i32>(v.dosazeno.jmeni);
    ven.obtiznost = v.dosazeno.obtiznost;
    return ven;
}
