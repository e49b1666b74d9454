// The game's files on disk: whole-file reads that never block, replaces that leave either the
// old file or the new one (for one file, or for several as one step), the lock that keeps two
// games in one directory from mixing their files, the shared hall of fame reached through a
// helper, and the hold of terminating signals while files change.
#pragma once

#include <signal.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "predani.h"

// The directory whose files this thread's game reads and writes: the current directory, or
// the one an AdresarHry names for as long as it lives. Games on several threads of one process
// (a server replaying records) each keep their files apart this way, as no thread can change
// the process's current directory for itself alone. Absolute names are not affected.
class AdresarHry {
  public:
    // `fd` is a directory opened by the caller, who keeps it open while this lives.
    explicit AdresarHry(int fd);
    ~AdresarHry();
    AdresarHry(const AdresarHry &) = delete;
    AdresarHry &operator=(const AdresarHry &) = delete;
    // The descriptor the file steps of this thread start from (AT_FDCWD when none is set).
    static int fd();

  private:
    int predchozi_;
};

// A directory of its own under `zaklad` for the files a replayed run writes: made empty
// (mode 0700), and at its end emptied and removed. fd() is below 0 when it could not be made
// (errno says why).
class SoukromyAdresar {
  public:
    SoukromyAdresar(const std::string &zaklad, const char *predpona);
    ~SoukromyAdresar();
    SoukromyAdresar(const SoukromyAdresar &) = delete;
    SoukromyAdresar &operator=(const SoukromyAdresar &) = delete;
    int fd() const { return fd_; }
    // Removes what is in it (files, and folders left empty), all but the entry `krome`.
    void vyprazdni(std::string_view krome = {}) const;

  private:
    int fd_ = -1;
    std::string cesta_;
};

enum class Precteno {
    ok,        // read whole
    chybi,     // no such file: counts as empty
    neotevren, // there, but it cannot be opened or is no regular file (a FIFO, a directory)
    necteno,   // a read failed part-way; nothing of it is given back
    neuzavren, // read whole, then closing failed; the content stands
};
// Reads a regular file whole, at most `nejvic` bytes of it; a FIFO or device is refused
// without waiting for a writer. `obsah` is empty unless the result is ok or neuzavren.
Precteno precti_soubor(const char *jmeno, std::string &obsah, std::size_t nejvic = 1u << 16);
// Whether what precti_soubor gave can be used (missing counts as empty, never as content).
inline bool precteno_cele(Precteno p) {
    return p == Precteno::ok || p == Precteno::neuzavren;
}

enum class Zapis {
    ok,
    neotevren, // the temporary file could not be made; the old file stays
    nezapsan,  // writing, syncing or the rename failed; the old file stays
    neulozen,  // the file was replaced, but the platform could not keep the change
};

// A file's new content, written and synced under a temporary name beside it; it takes the
// file's place only in proved(). One not carried out leaves no temporary file behind.
// A file-size limit makes the write fail (EFBIG) instead of ending the process.
class Nahrada {
  public:
    explicit Nahrada(std::string jmeno);
    ~Nahrada();
    Nahrada(const Nahrada &) = delete;
    Nahrada &operator=(const Nahrada &) = delete;

    // neotevren when the temporary file cannot be made, nezapsan when writing or syncing failed.
    Zapis priprav(const std::string &obsah);
    // Renames the prepared file over the old one, syncs the directory and tells the platform.
    Zapis proved();
    // The prepared file's name; opust() leaves it to the caller, who then removes it.
    const std::string &docasny() const { return docasny_; }
    void opust() { docasny_.clear(); }

  private:
    std::string jmeno_, docasny_;
};

// Replaces a file by way of a temporary file and a rename, so the old file stays whole unless
// the new one was written whole. The file keeps its permission bits, and its owner may always
// read and write it; a new one gets the mode a plain fopen would give it.
Zapis zapis_atomicky(const char *jmeno, const std::string &obsah);
// Puts back a file's earlier content, or removes the file when there was none; false when that
// failed too.
bool vrat_soubor(const char *jmeno, const std::optional<std::string> &stary);

// Several files of the current directory replaced as one step, whatever ends the process.
// Each new file is written and synced beside its old one; each old one is kept under a
// second name (a hard link, or a copy where links cannot be made); then a journal naming
// the files is synced, the new files are renamed into place and the journal is removed. A
// rename that fails puts back what was replaced from the kept old files, which are never read
// for it. A journal a crash left behind is completed or undone by obnov_soubory().
class Davka {
  public:
    void pridej(std::string jmeno, std::string obsah);
    // ok, or the failure of the file `chybny()` names; on a failure no file has changed, or,
    // when even the undo failed, the journal stays for obnov_soubory() to undo.
    Zapis proved();
    const std::string &chybny() const { return chybny_; }

  private:
    struct Polozka {
        std::string jmeno, obsah;
    };
    std::vector<Polozka> polozky_;
    std::string chybny_;
};

// The journal of an interrupted Davka, in the directory of its files.
inline constexpr const char *zurnal = ".vorak.zurnal";
// The files the game writes: their temporary and kept copies are what a recovery removes.
inline const std::initializer_list<const char *> soubory_hry = {
    "save1.dat", "save2.dat", "save3.dat", "save4.dat", "save5.dat",
    "saves.dat", "time.dat",  "tabulka.dat",
    "save1.denni", "save2.denni", "save3.denni", "save4.denni", "save5.denni", "denni-jmeno.dat",
    "save1.zaznam", "save2.zaznam", "save3.zaznam", "save4.zaznam", "save5.zaznam",
    "tabulka-1.zaznam", "tabulka-2.zaznam", "tabulka-3.zaznam", "tabulka-4.zaznam",
    "tabulka-5.zaznam"};

// Under the lock: completes the save a journal names (or undoes it when it was being undone),
// then removes the temporary files and kept old files that any crash left (.NAME.XXXXXX beside
// each file of `jmena`, and the journal's own). False when a journal is there and could not be
// carried out: no file it names may be read then. Given `odlozeno`, a journal that is no
// journal at all (no regular file, or not one this game wrote) is moved aside under the
// name stored there (.vorak.zurnal.neplatny, with a number when that is taken), the files it
// names left as they are; false only when even that failed.
bool obnov_soubory(std::initializer_list<const char *> jmena, std::string *odlozeno = nullptr);

// As long as a save of a slow disk can take (every step synced): a lock never had is a
// reported failure, never a hang.
inline int cekani_na_zamek_ms = 60000;
// How long the lock is waited for before `pri_cekani` is called.
inline int ukaz_cekani_po_ms = 250;

// The advisory lock of the game's files in the current directory: flock on the lock file,
// which stays. The file is opened without following a link and without waiting for a device,
// and only a regular file is taken; one this game makes can be used by every user who may
// write the directory. Waits at most cekani_na_zamek_ms; `pri_cekani` is called once when the
// lock is still taken after a moment, so that the player can be told another game is saving.
class Zamek {
  public:
    // jen_cteni: the directory is on a read-only file system and holds no lock file; no game
    // can write there, so its files may be read without a lock, but nothing can be written.
    enum Stav { ziskan, neotevren, obsazen, jen_cteni };
    explicit Zamek(const std::function<void()> &pri_cekani = {},
                   int cekani_ms = cekani_na_zamek_ms);
    // The lock of a file opened elsewhere (the shared hall of fame's); the descriptor stays
    // the caller's.
    Zamek(int fd, const std::function<void()> &pri_cekani);
    ~Zamek() { uvolni(); }
    Zamek(const Zamek &) = delete;
    Zamek &operator=(const Zamek &) = delete;

    Stav stav() const { return stav_; }
    void uvolni();

    static constexpr const char *soubor = ".vorak.lock";

  private:
    int fd_ = -1;
    bool vlastni_ = true;    // the descriptor is closed on release
    bool platforma_ = false; // the platform's own lock is held beside it
    Stav stav_ = neotevren;
};
// The shared hall of fame: the table file and its lock file, both opened by the game's
// helper, which alone may open them (its group may write them). The lock file also holds the
// table's next content while it is written in place, so a crash at any step leaves the old
// table or the new one.
struct SdilenaTabulka {
    int tabulka = -1, zamek = -1;
    SdilenaTabulka() = default;
    SdilenaTabulka(const SdilenaTabulka &) = delete;
    SdilenaTabulka &operator=(const SdilenaTabulka &) = delete;
    ~SdilenaTabulka();
};
// Under its lock: carries out a write a crash interrupted; false when that failed.
bool dokonci_tabulku(const SdilenaTabulka &t);
Precteno precti_tabulku(const SdilenaTabulka &t, std::string &obsah);
// Without the lock: the table as a write under way (or cut short) will leave it, from a whole
// record in the lock file, else the table as it stands.
Precteno precti_tabulku_bez_zamku(const SdilenaTabulka &t, std::string &obsah);
// Under its lock: the new content, first into the lock file (synced), then into the table.
Zapis zapis_tabulku(const SdilenaTabulka &t, const std::string &obsah);

// Where the hall of fame lives: empty for tabulka.dat in the current directory, else the
// path of the helper that keeps the shared one.
inline std::string pomocnik_tabulky;
// For tests: the environment the helper is started with (none otherwise).
inline std::vector<std::string> prostredi_pomocnika;
// Asks the helper to enter a game into the shared table or to give it for the view.
predani::Odpoved pozadej_tabulku(const predani::Zadost &z, const std::function<void()> &pri_cekani);

// Blocks the signals that end the game (and Ctrl-Z) for as long as it lives; any that came in
// the meantime act the moment it ends.
class DrzeniSignalu {
  public:
    DrzeniSignalu();
    ~DrzeniSignalu();
    DrzeniSignalu(const DrzeniSignalu &) = delete;
    DrzeniSignalu &operator=(const DrzeniSignalu &) = delete;

  private:
    sigset_t puvodni_;
};

// For tests: called before each step taken on a file, with the name the caller gave; a
// non-zero result makes the step fail with that errno. Reading opens and reads, and opening
// the lock file to write or make it is an opening too; a replacement makes its temporary
// file, writes, syncs and renames it.
// Keeping an old file takes a hard link, a finished save removes what it kept, and the shared
// table is cut to its new length.
enum class Krok {
    otevreni,
    cteni,
    vytvoreni,
    zapis,
    fsync,
    prejmenovani,
    odkaz,
    odstraneni,
    zkraceni
};
inline std::function<int(Krok, std::string_view)> zkouska_kroku;
