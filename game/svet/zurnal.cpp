// Several files replaced as one step through a journal, and the recovery of a journal a
// crash left behind.
#include "soubory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "kroky.h"
#include "platforma.h"

using namespace kroky;

namespace {

// A kept old file or a temporary one: the file's name behind a dot, a dot and six characters,
// as mkstemp makes them.
bool je_pomocny(std::string_view jmeno, std::string_view soubor) {
    if (jmeno.size() != soubor.size() + 8 || jmeno[0] != '.' ||
        jmeno.substr(1, soubor.size()) != soubor || jmeno[soubor.size() + 1] != '.')
        return false;
    for (char c : jmeno.substr(soubor.size() + 2))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The old file kept under a second name beside it: a hard link, which needs no reading, or
// where the file system has none a copy. Empty when that failed.
std::string uschovej(const std::string &jmeno) {
    for (int pokus = 0; pokus < 100; ++pokus) {
        std::string kopie = "." + jmeno + "." + nahodna_pripona();
        int r;
        if (int e = krok(Krok::odkaz, jmeno))
            errno = e, r = -1;
        else
            r = link_v(jmeno.c_str(), kopie.c_str());
        if (r == 0)
            return kopie;
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT || errno == EINTR)
            return {};
        break;
    }
    std::string obsah;
    if (!precteno_cele(precti_soubor(jmeno.c_str(), obsah, 1u << 20)))
        return {};
    Nahrada n(jmeno);
    if (n.priprav(obsah) != Zapis::ok)
        return {};
    std::string kopie = n.docasny();
    n.opust();
    return kopie;
}

struct Zaznam {
    std::string cil, novy, stary; // stary empty: there was no file
};

std::string text_zurnalu(bool zpet, const std::vector<Zaznam> &z) {
    std::string t = std::string("vorak-zurnal 1\n") + (zpet ? "zpet\n" : "vpred\n");
    for (const Zaznam &r : z)
        t += r.cil + '\t' + r.novy + '\t' + (r.stary.empty() ? "-" : r.stary) + '\n';
    return t + "konec\n";
}

// The journal takes its place by a rename of its own, so that it is there whole or not at all.
// The names it points at reach the disk first: a file system may keep the directory's changes
// in any order until the directory is synced, and a journal whose files never got their names
// would be carried out with some of them missing.
bool zapis_zurnal(const std::string &text) {
    Nahrada n(zurnal);
    if (n.priprav(text) != Zapis::ok)
        return false;
    synchronizuj_adresar(zurnal);
    if (!prejmenuj(n.docasny(), zurnal))
        return false;
    n.opust();
    synchronizuj_adresar(zurnal);
    return true;
}

// A journal read back: only lines that name the game's own files and their helpers are taken.
bool cti_zurnal(std::string_view t, std::initializer_list<const char *> jmena, bool &zpet,
                std::vector<Zaznam> &z) {
    auto radek = [&t]() {
        std::size_t lf = t.find('\n');
        if (lf == std::string_view::npos)
            return std::optional<std::string_view>();
        std::string_view r = t.substr(0, lf);
        t.remove_prefix(lf + 1);
        return std::optional(r);
    };
    if (radek() != std::optional<std::string_view>("vorak-zurnal 1"))
        return false;
    auto smer = radek();
    if (!smer || (*smer != "zpet" && *smer != "vpred"))
        return false;
    zpet = *smer == "zpet";
    for (;;) {
        auto r = radek();
        if (!r)
            return false;
        if (*r == "konec")
            return t.empty();
        std::size_t a = r->find('\t'), b = r->find('\t', a + 1);
        if (b == std::string_view::npos)
            return false;
        Zaznam x{std::string(r->substr(0, a)), std::string(r->substr(a + 1, b - a - 1)),
                 std::string(r->substr(b + 1))};
        if (x.stary == "-")
            x.stary.clear();
        bool znamy = std::any_of(jmena.begin(), jmena.end(),
                                 [&x](const char *j) { return x.cil == j; });
        if (!znamy || !je_pomocny(x.novy, x.cil) ||
            (!x.stary.empty() && !je_pomocny(x.stary, x.cil)))
            return false;
        z.push_back(std::move(x));
    }
}

// Carries a journal out: forward renames what is still waiting, back puts the kept old files
// in place (and removes a file that was new). Every step can be taken again after a crash.
bool proved_zurnal(bool zpet, const std::vector<Zaznam> &z) {
    for (const Zaznam &r : z) {
        if (!zpet) {
            if (je_tam(r.novy) && !prejmenuj(r.novy, r.cil))
                return false;
        } else if (!r.stary.empty()) {
            if (je_tam(r.stary) && !prejmenuj(r.stary, r.cil))
                return false;
        } else if (!je_tam(r.novy) && !odstran(r.cil, r.cil)) {
            return false;
        }
    }
    synchronizuj_adresar(zurnal);
    return true;
}

// A journal that is none (no regular file, or not what this game writes) goes aside under a
// name that says so and that no recovery removes; `kam` gets it. Nothing it names is touched.
bool odloz_zurnal(std::string &kam) {
    for (int k = 0; k < 100; ++k) {
        kam = std::string(zurnal) + ".neplatny" + (k > 0 ? std::to_string(k) : "");
        if (je_tam(kam))
            continue; // one moved aside before stays
        if (!prejmenuj(zurnal, kam))
            break;
        synchronizuj_adresar(zurnal);
        return true;
    }
    kam.clear();
    return false;
}

// After a journal is done: it goes, then what it kept and wrote beside the files.
void uzavri_zurnal(const std::vector<Zaznam> &z) {
    if (!odstran(zurnal, zurnal))
        return; // it stays, done; the next recovery finds nothing left to do and removes it
    synchronizuj_adresar(zurnal);
    for (const Zaznam &r : z) {
        odstran(r.novy, r.cil);
        if (!r.stary.empty())
            odstran(r.stary, r.cil);
    }
}

} // namespace

void Davka::pridej(std::string jmeno, std::string obsah) {
    polozky_.push_back({std::move(jmeno), std::move(obsah)});
}

Zapis Davka::proved() {
    chybny_.clear();
    std::vector<std::unique_ptr<Nahrada>> nove;
    std::vector<Zaznam> z;
    auto selhalo = [this](const std::string &jmeno, Zapis v) {
        chybny_ = jmeno;
        return v;
    };
    for (const Polozka &p : polozky_) {
        nove.push_back(std::make_unique<Nahrada>(p.jmeno));
        if (Zapis v = nove.back()->priprav(p.obsah); v != Zapis::ok)
            return selhalo(p.jmeno, v);
        z.push_back({p.jmeno, nove.back()->docasny(), {}});
    }
    // The kept old files go again, unless a journal names them.
    struct Uschovane {
        std::vector<Zaznam> *z;
        bool plati = true;
        ~Uschovane() {
            for (const Zaznam &r : *z)
                if (plati && !r.stary.empty())
                    unlink_v(r.stary.c_str());
        }
    } uschovane{&z};
    for (Zaznam &r : z) {
        struct stat st {};
        if (lstat_v(r.cil.c_str(), st) != 0) {
            if (errno != ENOENT)
                return selhalo(r.cil, Zapis::neotevren);
            continue;
        }
        if (S_ISDIR(st.st_mode)) // no rename replaces it
            return selhalo(r.cil, Zapis::nezapsan);
        if ((r.stary = uschovej(r.cil)).empty())
            return selhalo(r.cil, Zapis::neotevren);
    }
    if (!zapis_zurnal(text_zurnalu(false, z)))
        return selhalo(zurnal, Zapis::nezapsan);
    uschovane.plati = false;
    for (auto &n : nove)
        n->opust(); // from here the journal knows them

    // What was renamed so far goes back when a rename fails or the platform cannot keep it;
    // the journal says so first, so that a crash in between still ends in the old files.
    auto zpet = [&](std::size_t prejmenovano, const std::string &jmeno, Zapis v) {
        std::vector<Zaznam> vracene(z.begin(), z.begin() + static_cast<long>(prejmenovano));
        if (prejmenovano == 0 ||
            (zapis_zurnal(text_zurnalu(true, z)) && proved_zurnal(true, vracene))) {
            uzavri_zurnal(z);
            if (prejmenovano > 0)
                platforma().uloz_soubory();
        }
        return selhalo(jmeno, v);
    };
    for (std::size_t k = 0; k < z.size(); ++k)
        if (!prejmenuj(z[k].novy, z[k].cil))
            return zpet(k, z[k].cil, Zapis::nezapsan);
    synchronizuj_adresar(zurnal);
    if (!platforma().uloz_soubory())
        return zpet(z.size(), z.front().cil, Zapis::neulozen);
    uzavri_zurnal(z);
    return Zapis::ok;
}

bool obnov_soubory(std::initializer_list<const char *> jmena, std::string *odlozeno) {
    if (odlozeno)
        odlozeno->clear();
    std::string t;
    Precteno p = precti_soubor(zurnal, t);
    bool zmena = false;
    if (p != Precteno::chybi) {
        bool zpet = false;
        std::vector<Zaznam> z;
        // A FIFO, a directory or a link is no journal; neither is a file this game did not
        // write. One that cannot be read (another user's, a read error) may be a real one.
        struct stat st {};
        const bool zadny = lstat_v(zurnal, st) == 0 && !S_ISREG(st.st_mode);
        const bool platny = !zadny && precteno_cele(p) && cti_zurnal(t, jmena, zpet, z);
        if (!platny && odlozeno && (zadny || precteno_cele(p))) {
            if (!odloz_zurnal(*odlozeno))
                return false;
        } else {
            if (!platny || !proved_zurnal(zpet, z))
                return false;
            uzavri_zurnal(z);
        }
        zmena = true;
    }
    if (DIR *d = opendir_v()) {
        while (dirent *e = readdir(d)) {
            std::string_view n = e->d_name;
            bool pomocny = je_pomocny(n, zurnal) ||
                           std::any_of(jmena.begin(), jmena.end(),
                                       [n](const char *j) { return je_pomocny(n, j); });
            if (pomocny && odstran(std::string(n), n.substr(1, n.size() - 8)))
                zmena = true;
        }
        closedir(d);
    }
    if (zmena) {
        synchronizuj_adresar(zurnal);
        platforma().uloz_soubory();
    }
    return true;
}
