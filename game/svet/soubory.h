// The game's files on disk: whole-file reads that never block, replaces that leave either the
// old file or the new one, the lock that keeps two games in one directory from mixing their
// files, and the hold of terminating signals while files change.
#pragma once

#include <signal.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

  private:
    std::string jmeno_, docasny_;
};

// Replaces a file by way of a temporary file and a rename, so the old file stays whole unless
// the new one was written whole. The file keeps its permission bits; a new one gets the mode a
// plain fopen would give it.
Zapis zapis_atomicky(const char *jmeno, const std::string &obsah);
// Puts back a file's earlier content, or removes the file when there was none; false when that
// failed too.
bool vrat_soubor(const char *jmeno, const std::optional<std::string> &stary);

// The advisory lock of the game's files in the current directory (flock on a lock file that is
// removed again on release). Waits at most cekani_na_zamek_ms and never hangs.
class Zamek {
  public:
    enum Stav { ziskan, neotevren, obsazen };
    Zamek();
    ~Zamek() { uvolni(); }
    Zamek(const Zamek &) = delete;
    Zamek &operator=(const Zamek &) = delete;

    Stav stav() const { return stav_; }
    void uvolni();

    static constexpr const char *soubor = ".vorak.lock";

  private:
    int fd_ = -1;
    Stav stav_ = neotevren;
};
inline int cekani_na_zamek_ms = 3000;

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
// non-zero result makes the step fail with that errno. Reading opens and reads; a
// replacement makes its temporary file, writes, syncs and renames it.
enum class Krok { otevreni, cteni, vytvoreni, zapis, fsync, prejmenovani };
inline std::function<int(Krok, std::string_view)> zkouska_kroku;
