// The steps on a file that reading, replacing, the journal, the lock and the shared table all
// take: each passes the tests' seam first, and a signal that interrupts one takes it again.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "soubory.h"

namespace kroky {

// The test seam: the errno a step is to fail with, or 0.
int krok(Krok k, std::string_view jmeno);
std::string adresar_souboru(const std::string &jmeno);
// fsync, taken again when a signal interrupted it.
bool synchronizuj(int fd, std::string_view jmeno);
// Makes a rename or removal in the file's directory last. Some file systems cannot sync a
// directory; the change is made all the same, so a failure here is not the write's.
void synchronizuj_adresar(const std::string &jmeno);
// What a plain fopen would give a new file; the owner may always read and write it.
mode_t vychozi_mod();
bool prejmenuj(const std::string &z, const std::string &na);
bool odstran(const std::string &jmeno, std::string_view pro);
bool je_tam(const std::string &jmeno);

// open, lstat, unlink, link and opendir(".") on names relative to the thread's game directory
// (AdresarHry), as the plain calls are to the current directory.
int open_v(const char *jmeno, int priznaky, mode_t mod = 0);
int lstat_v(const char *jmeno, struct stat &st);
int unlink_v(const char *jmeno);
int link_v(const char *z, const char *na);
DIR *opendir_v();
// Six random letters and digits, as mkstemp puts at a name's end.
std::string nahodna_pripona();
// Makes a new private file `zacatek` + a random suffix (O_EXCL), its name into `jmeno`: the
// descriptor, or -1 with errno.
int vytvor_docasny(const std::string &zacatek, std::string &jmeno);

// SIGXFSZ ignored while it lives: a write past the file-size limit then fails with EFBIG.
class BezSigxfsz {
  public:
    BezSigxfsz() {
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGXFSZ, &ign, &puvodni_);
    }
    ~BezSigxfsz() { sigaction(SIGXFSZ, &puvodni_, nullptr); }

  private:
    struct sigaction puvodni_ {};
};

// Writes the whole content from the file's start.
bool zapis_vse(int fd, const std::string &obsah, std::string_view jmeno);

} // namespace kroky
