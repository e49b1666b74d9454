// The shared hall of fame: its table written in place by way of a record in its lock file,
// and the request to the helper that opens both.
#include "soubory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "kroky.h"

using namespace kroky;

namespace {

// FNV-1a over the bytes: a record cut short by a crash does not pass for a whole one.
std::uint64_t otisk(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}


bool zkrat(int fd, std::size_t delka, std::string_view jmeno) {
    if (int e = krok(Krok::zkraceni, jmeno))
        return errno = e, false;
    return ftruncate(fd, static_cast<off_t>(delka)) == 0;
}

// A file's content from its start, at most `nejvic` bytes; false when a read failed or there
// is more.
bool precti_od_zacatku(int fd, std::string &obsah, std::size_t nejvic, std::string_view jmeno) {
    obsah.clear();
    char blok[4096];
    for (;;) {
        ssize_t n;
        if (int e = krok(Krok::cteni, jmeno))
            errno = e, n = -1;
        else
            n = pread(fd, blok, sizeof blok, static_cast<off_t>(obsah.size()));
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        obsah.append(blok, static_cast<std::size_t>(n));
        if (obsah.size() > nejvic)
            return false;
    }
}

// The content a record in the lock file holds, when it is whole.
std::optional<std::string> obsah_zaznamu(const std::string &z) {
    std::size_t lf = z.find('\n');
    unsigned long long delka = 0, h = 0;
    char konec = 0;
    if (lf == std::string::npos ||
        std::sscanf(z.substr(0, lf).c_str(), "vorak-tabulka %llu %llx%c", &delka, &h, &konec) != 2 ||
        z.size() - lf - 1 != delka)
        return std::nullopt;
    std::string obsah = z.substr(lf + 1);
    if (otisk(obsah) != h)
        return std::nullopt;
    return obsah;
}

bool prepis(int fd, const std::string &obsah, std::string_view jmeno) {
    return zapis_vse(fd, obsah, jmeno) && zkrat(fd, obsah.size(), jmeno) &&
           synchronizuj(fd, jmeno);
}

} // namespace

SdilenaTabulka::~SdilenaTabulka() {
    if (tabulka >= 0)
        close(tabulka);
    if (zamek >= 0)
        close(zamek);
}

bool dokonci_tabulku(const SdilenaTabulka &t) {
    std::string z;
    if (!precti_od_zacatku(t.zamek, z, 1u << 17, Zamek::soubor))
        return z.size() > (1u << 17); // a big file in the lock's place holds no record
    if (z.empty())
        return true;
    // A whole record is written again into the table; one cut short was never begun there.
    if (std::optional<std::string> obsah = obsah_zaznamu(z))
        if (!prepis(t.tabulka, *obsah, "tabulka.dat"))
            return false;
    return zkrat(t.zamek, 0, Zamek::soubor) && synchronizuj(t.zamek, Zamek::soubor);
}

Precteno precti_tabulku(const SdilenaTabulka &t, std::string &obsah) {
    if (!precti_od_zacatku(t.tabulka, obsah, 1u << 16, "tabulka.dat")) {
        obsah.clear();
        return Precteno::necteno;
    }
    return Precteno::ok;
}

Zapis zapis_tabulku(const SdilenaTabulka &t, const std::string &obsah) {
    char hlavicka[64];
    std::snprintf(hlavicka, sizeof hlavicka, "vorak-tabulka %zu %llx\n", obsah.size(),
                  static_cast<unsigned long long>(otisk(obsah)));
    if (!prepis(t.zamek, hlavicka + obsah, Zamek::soubor))
        return Zapis::nezapsan; // the table is untouched; a record cut short counts for nothing
    if (!prepis(t.tabulka, obsah, "tabulka.dat"))
        return Zapis::nezapsan; // the whole record stays, and the next game completes it
    zkrat(t.zamek, 0, Zamek::soubor);
    synchronizuj(t.zamek, Zamek::soubor);
    return Zapis::ok;
}

Precteno precti_tabulku_bez_zamku(const SdilenaTabulka &t, std::string &obsah) {
    std::string z;
    if (precti_od_zacatku(t.zamek, z, 1u << 17, Zamek::soubor))
        if (std::optional<std::string> zaznam = obsah_zaznamu(z)) {
            obsah = std::move(*zaznam);
            return Precteno::ok;
        }
    return precti_tabulku(t, obsah);
}

predani::Odpoved pozadej_tabulku(const predani::Zadost &z, const std::function<void()> &pri_cekani) {
#ifdef __EMSCRIPTEN__
    (void)z, (void)pri_cekani;
    return {};
#else
    return predani::pozadej(pomocnik_tabulky, z, pri_cekani, prostredi_pomocnika);
#endif
}
