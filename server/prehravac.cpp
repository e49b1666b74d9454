/*
 * Replays a submitted record with the game's engine and turns the outcome into a result or a
 * refusal. Prehravac::over checks the size and the first bytes, picks a version entry by two
 * header values and calls that entry's replay function. The one for this build parses the record,
 * plays it in a directory owned by the current thread, and takes the ranked figures from the
 * replay. The town list that najdi_mesta loads goes to the constructor and from there into each
 * replay.
 */
#include "prehravac.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "cp852.h"
#include "denni.h"
#include "otisk.h"
#include "shell.h"
#include "soubory.h"
#include "zaznamy.h"

#ifndef VORAK_VERZE
#define VORAK_VERZE "0"
#endif

namespace server {
namespace {

// The worker's own directory for the files a replayed run writes (its saves, its hall of
// fame), with the town list in it; made on the thread's first record, emptied of all but the
// town list after each, removed with the thread. Thread-local by design: every worker replays
// in a directory no other thread touches.
class AdresarPrace {
  public:
    // The descriptor, the directory made (with `mesta`) when this thread has none yet.
    int fd(const std::string &mesta) {
        // The list is written just once per thread, when the directory is made, so `mesta` must
        // stay the same for the thread's whole life.
        if (a_)
            return a_->fd();
        const char *tmp = std::getenv("TMPDIR");
        a_.emplace(tmp && tmp[0] == '/' ? tmp : "/tmp", "vorak-server");
        if (a_->fd() < 0) {
            // The text is taken before reset(), whose cleanup may change errno.
            const std::string chyba = std::strerror(errno);
            a_.reset();
            throw std::runtime_error(chyba);
        }
        const AdresarHry tady(a_->fd());
        if (zapis_atomicky(mesta_dat, mesta) != Zapis::ok)
            throw std::runtime_error("the town list cannot be written");
        return a_->fd();
    }

    // Removes what a replay left; the town list stays.
    void vyprazdni() const {
        if (a_)
            a_->vyprazdni(mesta_dat);
    }

    static constexpr const char *mesta_dat = "mesta.dat";

  private:
    std::optional<SoukromyAdresar> a_;
};

thread_local AdresarPrace adresar_prace;

Odmitnuti odmitni(Duvod d, std::string text) {
    return Odmitnuti{d, std::move(text)};
}

// The reader's refusal: a version (of the format, the rules, the town list or the language)
// this server has no rules for, too large, or malformed at its line.
Odmitnuti odmitnuti_ctenare(const PrectenyZaznam &p) {
    // The engine's messages are in code page 852, while the texts added here are UTF-8, so the
    // conversion must come before the joining.
    std::string text = cp852::do_utf8(zprava(p.odmitnuti));
    if (p.radek)
        text += " (řádek " + std::to_string(p.radek) + ")";
    switch (p.odmitnuti) {
    // The leading :: picks the engine's enumeration; a bare Odmitnuti here is the server's own
    // refusal structure.
    case ::Odmitnuti::prilis_velky:
        return odmitni(Duvod::prilis_velky, "záznam je příliš velký: " + text);
    case ::Odmitnuti::jina_verze:
    case ::Odmitnuti::jina_pravidla:
    case ::Odmitnuti::jiny_seznam_mest:
    case ::Odmitnuti::jiny_jazyk:
        return odmitni(Duvod::neznama_verze, "neznámá verze záznamu: " + text);
    default:
        return odmitni(Duvod::poskozeny, "poškozený záznam: " + text);
    }
}

// The value of the first header line with this key, before the months begin.
std::optional<std::string_view> udaj_hlavicky(std::string_view zaznam, std::string_view klic) {
    // Sixteen lines bound the search, however long the record. The key must be followed by a
    // space: for "hra", the line "hra 1.0" gives "1.0" and "hrac 1.0" does not match.
    for (int radek = 0; radek < 16 && !zaznam.empty(); ++radek) {
        const std::size_t lf = zaznam.find('\n');
        const std::string_view r = zaznam.substr(0, lf);
        if (r.size() > klic.size() && r.substr(0, klic.size()) == klic && r[klic.size()] == ' ')
            return r.substr(klic.size() + 1);
        if (lf == std::string_view::npos)
            break;
        zaznam.remove_prefix(lf + 1);
    }
    return std::nullopt;
}

std::string vytisknutelne(std::string_view s) {
    return prvni_radek(s.substr(0, s.find('\n')));
}

} // namespace

Overeni over_touto_verzi(std::string_view text, const std::string &mesta, const Meze &meze,
                         const Hlidac &hlidac) {
    // The checks run from cheap to costly: parsing, the recorded key count, the unverified part,
    // and only then the replay.
    const PrectenyZaznam p = cti_zaznam(text, pravidla_programu(otisk_bajtu(mesta)));
    if (!p)
        return odmitnuti_ctenare(p);
    const Zaznam &z = p.zaznam;
    if (z.pocet_kodu() > meze.klaves)
        return odmitni(Duvod::prilis_dlouhy, "záznam má příliš mnoho kláves (" +
                                                 std::to_string(z.pocet_kodu()) + ", nejvýš " +
                                                 std::to_string(meze.klaves) + ")");
    if (z.neovereno)
        return odmitni(Duvod::nesouhlasi, "hra v záznamu pokračuje bez záznamu od měsíce " +
                                              std::to_string(*z.neovereno + 1));

    const int fd = adresar_prace.fd(mesta);
    // Declared before tady and r, so it is destroyed after both, on every return and on an
    // exception. The directory is thus emptied once the replay no longer uses it, and the thread's
    // next record does not meet this one's saves.
    struct Uklid {
        ~Uklid() { adresar_prace.vyprazdni(); }
    } uklid;
    const AdresarHry tady(fd);

    enum class Stop { ne, cpu, klavesy } stop = Stop::ne;
    std::uint64_t klaves = 0;
    std::optional<ZaverHry> denni; // the daily voyage as it ended, once it has
    // The session is owned here and outlives prehraj, because the daily branch below still reads
    // its final state.
    auto r = std::make_unique<Relace>();
    const Prehrani v = prehraj(z, *r, nullptr, [&](std::uint16_t, Relace &hra) {
        // Returning false stops the replay. With a limit of 2,000,000 the key numbered 2,000,001
        // is the one that stops it.
        if (++klaves > meze.klaves) {
            stop = Stop::klavesy;
            return false;
        }
        // Reading the clock on each key would slow the replay, so the budget is asked at keys 256,
        // 512 and so on; it may be overrun by the work of the keys in between.
        if (klaves % 256 == 0 && hlidac.vycerpano()) {
            stop = Stop::cpu;
            return false;
        }
        // Its end screens wait for keys while the voyage's state is still whole.
        if (hra.denni() && denni_skoncila(hra.hra))
            denni = zaver_hry(hra.hra, hra.hra.pocet_plaveb - 1);
        return true;
    });
    // The limits come before v.drzi, so that a replay cut short here is refused as too long and
    // not as one that differs from its record.
    if (stop == Stop::cpu)
        return odmitni(Duvod::prilis_dlouhy, "přehrání záznamu trvalo příliš dlouho");
    if (stop == Stop::klavesy)
        return odmitni(Duvod::prilis_dlouhy, "záznam má příliš mnoho kláves");
    if (!v.drzi) {
        // A difference in the closing result is reported as the month after the last. With 12
        // recorded months, rozdilny_mesic 13 and 12 months played, the message names the result,
        // not a thirteenth month the player never had.
        if (z.zaver && static_cast<std::size_t>(v.rozdilny_mesic) == z.mesice.size() + 1 &&
            v.mesicu == static_cast<int>(z.mesice.size()))
            return odmitni(Duvod::nesouhlasi, "hra se od záznamu liší ve výsledku (po měsíci " +
                                                  std::to_string(v.mesicu) + ")");
        return odmitni(Duvod::nesouhlasi,
                       "hra se od záznamu liší v měsíci " + std::to_string(v.rozdilny_mesic));
    }

    Vysledek ven;
    ven.verze = z.verze_hry;
    // The two kinds of game prove their end differently: a daily voyage by the snapshot in
    // `denni`, a classic game by a closing entry in the record together with a replay that played
    // to the end.
    if (!z.denni.empty()) {
        // A record that ends on the daily's last screen still holds its state.
        if (r->denni() && denni_skoncila(r->hra))
            denni = zaver_hry(r->hra, r->hra.pocet_plaveb - 1);
        if (!denni)
            return odmitni(Duvod::nesouhlasi, "denní plavba v záznamu neskončila");
        ven.den = z.denni;
        ven.jmeno = cp852::do_utf8(denni->jmeno);
        ven.majetek = denni->jmeni;
        ven.obtiznost = denni->obtiznost;
        ven.mesicu = denni->mesicu;
        ven.plaveb = denni->plaveb;
    } else {
        if (!z.zaver || !v.dohrana)
            return odmitni(Duvod::nesouhlasi, "hra v záznamu neskončila");
        ven.jmeno = cp852::do_utf8(v.dosazeno.jmeno);
        ven.majetek = v.dosazeno.jmeni;
        ven.obtiznost = v.dosazeno.obtiznost;
        ven.mesicu = v.mesicu;
        ven.plaveb = v.dosazeno.plaveb;
    }
    // A record without months gets the digest text of zero, since back() on an empty vector is
    // undefined.
    ven.otisk_stavu = sestnactkove(z.mesice.empty() ? 0 : z.mesice.back().otisk);
    return ven;
}

std::vector<VerzeHry> verze_serveru() {
    return {VerzeHry{VORAK_VERZE, verze_pravidel, &over_touto_verzi}};
}

Prehravac::Prehravac(std::string mesta, std::vector<VerzeHry> verze)
    : mesta_(std::move(mesta)), verze_(std::move(verze)) {}

// The refusals before the loop need no engine. The header values must equal an entry's exactly, so
// "07" does not match rules number 7, and a header lacking either value matches no entry.
Overeni Prehravac::over(std::string_view zaznam, const Meze &meze, const Hlidac &hlidac) const {
    if (zaznam.size() > meze.bajtu)
        return odmitni(Duvod::prilis_velky, "záznam je příliš velký");
    if (zaznam.substr(0, 13) != "vorak-zaznam ")
        return odmitni(Duvod::poskozeny, "poškozený záznam: není to záznam hry");
    const auto hra = udaj_hlavicky(zaznam, "hra");
    const auto pravidla = udaj_hlavicky(zaznam, "pravidla");
    for (const VerzeHry &v : verze_)
        if (hra && pravidla && *hra == v.hra && *pravidla == std::to_string(v.pravidla))
            return v.over(zaznam, mesta_, meze, hlidac);
    return odmitni(Duvod::neznama_verze,
                   "neznámá verze záznamu: " + vytisknutelne(zaznam) + ", hra " +
                       vytisknutelne(hra.value_or("?")) + ", pravidla " +
                       vytisknutelne(pravidla.value_or("?")));
}

namespace {
bool precti_mesta(const std::string &cesta, std::string &obsah) {
    return precteno_cele(precti_soubor(cesta.c_str(), obsah, 1u << 20));
}
} // namespace

// A file given by name is final: when it cannot be read, the usual places are not tried, so games
// are not silently replayed on another list.
bool najdi_mesta(const std::string &soubor, std::string &obsah, std::string &chyba) {
    if (!soubor.empty()) {
        if (precti_mesta(soubor, obsah))
            return true;
        chyba = "seznam měst " + soubor + " nelze číst";
        return false;
    }
    std::vector<std::string> mista;
    char cesta[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", cesta, sizeof cesta - 1);
    if (n > 0) {
        std::string program(cesta, static_cast<std::size_t>(n));
        program = program.substr(0, program.rfind('/'));
        mista.push_back(program + "/mesta.dat");
#ifdef VORAK_SERVER_MESTA_RELATIVNE
        mista.push_back(program + "/" VORAK_SERVER_MESTA_RELATIVNE);
#endif
    }
#ifdef VORAK_SERVER_MESTA
    mista.push_back(VORAK_SERVER_MESTA);
#endif
    for (const std::string &m : mista)
        if (precti_mesta(m, obsah))
            return true;
    chyba = "seznam měst mesta.dat tu není (--mesta SOUBOR jej určí)";
    return false;
}

} // namespace server
