/*
 * Finds the world board's address in the configuration, signs finished games with the player's key
 * and posts them over HTTP from a thread of its own. A record is wrapped by obalka, written as a
 * file in the queue folder and then handed to the worker loop bez as a job; the file goes away
 * once the board has taken or refused it, so a crash or a dead network leaves it for a later
 * start. The game and the worker share the job list and the last answer under m_, and talk through
 * cv_. posli_frontu, odesli and poradi belong to the game's one thread, with poradi asked after
 * odesli.
 */
#include "odesilani.h"

#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hex.h"
#include "preklad.h"
#include "soubory.h"

namespace odesilani {
namespace {

// The carriage return counts as a blank so that a file with CRLF line ends reads like one with LF.
bool mezera(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view orizni(std::string_view s) {
    while (!s.empty() && mezera(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && mezera(s.back()))
        s.remove_suffix(1);
    return s;
}

// A message with the file and the line it is about.
std::string o_radku(std::string_view soubor, std::size_t radek, const char *co,
                    std::string_view text) {
    // The buffer is sized from the parts plus 24 bytes, enough for a line number of up to 20
    // digits and the closing zero; snprintf's return value then cuts the string to the length
    // really written.
    const char *format = preloz("vystup chyba:160", "vorak: %s:%zu: %s „%s“ (řádek vynechán)");
    const std::string s(soubor), t(text);
    std::string v(std::strlen(format) + s.size() + std::strlen(co) + t.size() + 24, '\0');
    v.resize(static_cast<std::size_t>(
        std::snprintf(v.data(), v.size(), format, s.c_str(), radek, co, t.c_str())));
    return v;
}

// write may take fewer bytes than offered, so the rest is offered again until nothing is left. An
// interrupted call is repeated; a return of 0 counts as a failure, or the loop could spin without
// end. An empty text succeeds at once.
bool zapis_vse(int fd, std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = ::write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Syncs the folder that holds the file, because the fsync of a file does not make its new
// directory entry last through a power cut. A name without a slash, such as svet.klic, means the
// current directory. It is best effort: a failure here is not reported.
void synchronizuj_adresar_souboru(const std::string &soubor) {
    const std::size_t lomitko = soubor.rfind('/');
    const std::string adresar = lomitko == std::string::npos ? "." : soubor.substr(0, lomitko);
    const int fd = ::open(adresar.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a new file whole under its name, private to the player, or nothing: written and
// synced under a temporary name beside it, then linked to its name, which fails when that is
// taken (EEXIST in errno), so that no file there is ever replaced.
bool zapis_novy(const std::string &soubor, std::string_view obsah) {
    std::string docasny;
    int fd = -1;
    // O_EXCL makes the open fail when the random name is taken, and another is drawn then, up to
    // 100 times. Other errors, such as a missing folder or no rights, would not go away with a new
    // name and end the attempt.
    for (int pokus = 0; pokus < 100 && fd < 0; ++pokus) {
        std::uint8_t nahodne[6];
        randombytes_buf(nahodne, sizeof nahodne);
        docasny = soubor + ".tmp-" + hex(nahodne, sizeof nahodne);
        fd = ::open(docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The data must be on the disk before the link gives it the real name; otherwise a crash could
    // leave the final name on a file that is empty or cut short.
    bool ok = zapis_vse(fd, obsah) && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed write, and its own
    // error counts as a failure too.
    ok = ::close(fd) == 0 && ok;
    int chyba = 0;
    if (ok && ::link(docasny.c_str(), soubor.c_str()) != 0) {
        chyba = errno;
        ok = false;
    }
    ::unlink(docasny.c_str());
    if (ok)
        synchronizuj_adresar_souboru(soubor);
    // The link's error is put back after unlink and the folder's sync, which may have changed
    // errno: klic_hrace and odesli both decide by EEXIST what to do next.
    errno = chyba;
    return ok;
}

// A file read whole by a plain read, never a FIFO's writer waited for.
bool precti(const std::string &soubor, std::string &obsah, std::size_t nejvic) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from hanging before fstat can tell that this is no regular file.
    const int fd = ::open(soubor.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::size_t>(st.st_size) <= nejvic;
    obsah.clear();
    char buf[8192];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is checked again on the bytes read, since the file may grow after fstat gave
        // its size. On failure obsah may hold a part of the file, so callers must go by the
        // result.
        if (n < 0 || obsah.size() + static_cast<std::size_t>(n) > nejvic)
            ok = false;
        else if (n == 0)
            break;
        else
            obsah.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// The key file is this 13-byte header, 128 hex digits for the 64 bytes of the secret key and a
// newline: 142 bytes in all. klic_hrace checks for exactly this shape.
constexpr std::string_view hlavicka_klice = "vorak-klic 1\n";

} // namespace

// ---------------------------------------------------------------------------------------------
// Where the games go

std::optional<std::string> adresa_sveta(std::string_view url) {
    std::size_t zacatek = 0;
    if (url.starts_with("http://"))
        zacatek = 7;
    else if (url.starts_with("https://"))
        zacatek = 8;
    else
        return std::nullopt;
    // The whole address is checked, not just the host, because posli appends its path to it: a
    // query or a fragment would swallow that path. The unsigned char keeps bytes above 0x7f from
    // comparing as negative and so as control characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '?' || c == '#' || c == '"' || c == '\\')
            return std::nullopt;
    // The bound at zacatek protects the slashes of the scheme. An address of slashes alone after
    // the scheme shrinks to the bare scheme and then fails on its empty host.
    while (url.size() > zacatek && url.back() == '/')
        url.remove_suffix(1);
    // Without a further slash find gives npos; the count is then still huge after the subtraction,
    // and substr cuts it to the end of the address.
    const std::string_view hostitel = url.substr(zacatek, url.find('/', zacatek) - zacatek);
    // A leading colon would be a port without a host, and an @ would put a user name or password
    // into the address.
    if (hostitel.empty() || hostitel.front() == ':' || hostitel.find('@') != std::string_view::npos)
        return std::nullopt;
    return std::string(url);
}

void cti_konfiguraci(std::string_view text, std::string_view soubor, Konfigurace &k,
                     std::vector<std::string> &zpravy) {
    // Blank lines and comments are counted as well, so the number in a message is the one an
    // editor shows.
    std::size_t cislo = 0;
    while (!text.empty()) {
        const std::size_t konec = text.find('\n');
        const std::string_view radek = orizni(text.substr(0, konec));
        // A last line without a newline takes all the remaining text, which ends the loop.
        text.remove_prefix(konec == std::string_view::npos ? text.size() : konec + 1);
        ++cislo;
        if (radek.empty() || radek.front() == '#')
            continue;
        const std::size_t rovnase = radek.find('=');
        if (rovnase == std::string_view::npos) {
            zpravy.push_back(o_radku(soubor, cislo,
                                     preloz("vystup chyba:160", "řádek není NASTAVENÍ = HODNOTA:"),
                                     radek));
            continue;
        }
        const std::string_view klic = orizni(radek.substr(0, rovnase));
        const std::string_view hodnota = orizni(radek.substr(rovnase + 1));
        if (klic != "svet") {
            zpravy.push_back(
                o_radku(soubor, cislo, preloz("vystup chyba:160", "neznámé nastavení"), klic));
            continue;
        }
        // An empty value is stored as a present but empty string, which differs from nullopt, the
        // state when no file says anything. A later file can still set an address over it.
        if (hodnota.empty()) {
            k.svet = std::string();
            continue;
        }
        // An address that is refused leaves k.svet as it was, so a typing error in the user's file
        // does not undo the system's setting.
        if (const std::optional<std::string> a = adresa_sveta(hodnota))
            k.svet = *a;
        else
            zpravy.push_back(o_radku(
                soubor, cislo,
                preloz("vystup chyba:160", "adresa světa musí začínat http:// nebo https://, ne"),
                hodnota));
    }
}

std::vector<std::string>
soubory_konfigurace(const std::function<const char *(const char *)> &prostredi,
                    const std::string &domov) {
    constexpr const char *cesta = "/vorak/vorak.conf";
    std::vector<std::string> systemove;
    const char *dirs = prostredi("XDG_CONFIG_DIRS");
    // A variable that is set but empty counts as unset and gives the default folder.
    std::string_view seznam = dirs && *dirs ? dirs : "/etc/xdg";
    while (!seznam.empty()) {
        const std::size_t dvojtecka = seznam.find(':');
        const std::string_view d = seznam.substr(0, dvojtecka);
        seznam.remove_prefix(dvojtecka == std::string_view::npos ? seznam.size() : dvojtecka + 1);
        if (!d.empty() && d.front() == '/')
            systemove.push_back(std::string(d) + cesta);
    }
    // XDG_CONFIG_DIRS names its most important folder first, while here the last file read wins,
    // hence the reversal: /a:/b gives the file under /b, then the one under /a, and the user's own
    // after both.
    std::vector<std::string> soubory(systemove.rbegin(), systemove.rend());
    const char *home = prostredi("XDG_CONFIG_HOME");
    if (home && home[0] == '/')
        soubory.push_back(std::string(home) + cesta);
    else if (!domov.empty() && domov[0] == '/')
        soubory.push_back(domov + "/.config" + cesta);
    return soubory;
}

Konfigurace nacti_konfiguraci(const std::vector<std::string> &soubory,
                              std::vector<std::string> &zpravy) {
    // One Konfigurace passes through all the files in turn, which is what lets a later one
    // override an earlier one. A missing file is normal and says nothing; one that cannot be read
    // whole is reported and passed over, and the rest still count.
    Konfigurace k;
    for (const std::string &s : soubory) {
        std::string text;
        const Precteno p = precti_soubor(s.c_str(), text, 1u << 16);
        if (p == Precteno::chybi)
            continue;
        if (!precteno_cele(p)) {
            zpravy.push_back(std::string("vorak: ") + s + ": " +
                             preloz("vystup chyba:160", "nastavení nejde přečíst"));
            continue;
        }
        cti_konfiguraci(text, s, k, zpravy);
    }
    return k;
}

// ---------------------------------------------------------------------------------------------
// The player's key

std::variant<Klic, std::string> klic_hrace(const std::string &soubor) {
    // sodium_init gives 1 when the library was set up before, so just a negative result is a
    // failure. It has to come before the random bytes and signatures used further on.
    if (sodium_init() < 0)
        return std::string(preloz("vystup chyba:160", "vorak: knihovna libsodium nejde použít"));
    auto poskozeny = [&] {
        return std::string("vorak: ") + soubor + ": " +
               preloz("vystup chyba:160",
                      "klíč hráče je poškozený, hry se na světovou tabulku neposílají (soubor "
                      "zůstává, jak je: klíč drží hráčovo jméno)");
    };
    Klic k;
    // The first pass reads the key or makes one. The second is for the case when another process
    // linked its key between the failed read and zapis_novy: that file is then read, so both
    // processes sign with the same key.
    for (int pokus = 0; pokus < 2; ++pokus) {
        std::string obsah;
        if (precti(soubor, obsah, 4096)) {
            const std::string_view s = obsah;
            // 129 is the 128 hex digits and the newline. A file with anything more or less is
            // called damaged and never replaced, as a new key would part the player from the name
            // bound to the old one.
            if (!s.starts_with(hlavicka_klice) || s.size() != hlavicka_klice.size() + 129 ||
                s.back() != '\n' || !z_hex(s.substr(hlavicka_klice.size(), 128), k.tajny))
                return poskozeny();
            // The public key is the secret's second half, and must be the seed's.
            std::array<std::uint8_t, 64> znovu{};
            // The first 32 bytes of the secret key are the seed. Making the pair from it again
            // fills in verejny, and comparing all 64 bytes catches a changed digit in either half,
            // before records go out with signatures that do not fit the key.
            crypto_sign_seed_keypair(k.verejny.data(), znovu.data(), k.tajny.data());
            const bool plati = sodium_memcmp(znovu.data(), k.tajny.data(), 64) == 0;
            sodium_memzero(znovu.data(), znovu.size());
            if (!plati)
                return poskozeny();
            return k;
        }
        if (errno != ENOENT) // there, but no regular file that can be read
            return poskozeny();
        crypto_sign_keypair(k.verejny.data(), k.tajny.data());
        std::string text(hlavicka_klice);
        (text += hex(k.tajny.data(), k.tajny.size())) += '\n';
        const bool zapsan = zapis_novy(soubor, text);
        // The text holds the secret key in hex, so it is wiped as soon as the file is written,
        // whether that worked or not.
        sodium_memzero(text.data(), text.size());
        if (zapsan)
            return k;
        if (errno != EEXIST)
            return std::string("vorak: ") + soubor + ": " +
                   preloz("vystup chyba:160", "klíč hráče nejde uložit:") + " " +
                   std::strerror(errno);
        // Another game made it at the same moment: that one is the player's.
    }
    return poskozeny();
}

// The signature covers the record, the newline added when it lacks one, and the whole #klic line
// with its newline; the #podpis line comes after and is not covered. Changing a single byte before
// it, or the order of these steps, makes the signature invalid.
std::string obalka(std::string_view zaznam, const Klic &klic) {
    std::string s(zaznam);
    if (!s.empty() && s.back() != '\n')
        s += '\n';
    ((s += "#klic ") += hex(klic.verejny.data(), klic.verejny.size())) += '\n';
    std::array<std::uint8_t, 64> podpis{};
    crypto_sign_detached(podpis.data(), nullptr, reinterpret_cast<const unsigned char *>(s.data()),
                         s.size(), klic.tajny.data());
    ((s += "#podpis ") += hex(podpis.data(), podpis.size())) += '\n';
    return s;
}

std::string zaznam_k_odeslani(Zaznamnik &zaznamnik, const Relace &r) {
    // One key for each end screen that waits, and one to spare.
    constexpr int klavesy_konce = 4;
    Zaznam z = zaznamnik.zaznam(true);
    if (!r.denni())
        for (int i = 0; i < klavesy_konce; ++i)
            z.klavesa(' ', 0);
    return zapis_zaznamu(z);
}

// ---------------------------------------------------------------------------------------------
// The answer

namespace {

// The value of a top-level key of a JSON object: where it starts, after the colon.
std::size_t za_klicem(std::string_view json, std::string_view klic) {
    // The quotes are part of the search, so a longer key that merely contains the name does not
    // match. A match without a colon after it is a value, not a key, and the search goes on behind
    // it.
    const std::string hledany = "\"" + std::string(klic) + "\"";
    for (std::size_t i = json.find(hledany); i != std::string_view::npos;
         i = json.find(hledany, i + 1)) {
        std::size_t j = i + hledany.size();
        while (j < json.size() && (json[j] == ' ' || json[j] == '\n' || json[j] == '\t'))
            ++j;
        if (j < json.size() && json[j] == ':') {
            ++j;
            while (j < json.size() && (json[j] == ' ' || json[j] == '\n' || json[j] == '\t'))
                ++j;
            return j;
        }
    }
    return std::string_view::npos;
}

// Three bytes are enough because the caller passes four hex digits at most, and it has dropped the
// surrogates already. For example 0x159 gives 0xc0 | 5 = 0xc5 and 0x80 | 0x19 = 0x99.
void do_utf8(std::string &s, std::uint32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xc0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        s += static_cast<char>(0xe0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        s += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// A JSON string at json[i] (its quote), its escapes decoded and control characters left
// out; nullopt when there is none.
std::optional<std::string> retezec(std::string_view json, std::size_t i) {
    if (i >= json.size() || json[i] != '"')
        return std::nullopt;
    std::string s;
    for (++i; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"')
            return s;
        if (c != '\\') {
            if (static_cast<unsigned char>(c) >= ' ')
                s += c;
            continue;
        }
        if (++i >= json.size())
            break;
        switch (json[i]) {
        // Line breaks and tabs become spaces so that the board's reason stays on one line in the
        // log that zapis_hlaseni writes.
        case 'n':
        case 't':
        case 'r':
            s += ' ';
            break;
        case 'u': {
            std::uint32_t c16 = 0;
            // All four digits must lie inside the text; a sequence cut off by its end makes the
            // whole string invalid.
            if (i + 4 >= json.size())
                return std::nullopt;
            for (int k = 1; k <= 4; ++k) {
                const char h = json[i + static_cast<std::size_t>(k)];
                const int v = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
                if (v < 0)
                    return std::nullopt;
                c16 = c16 * 16 + static_cast<std::uint32_t>(v);
            }
            i += 4;
            // Control characters are left out here too, or an escape would slip past the check on
            // plain characters. Both halves of a surrogate pair are dropped, so a character beyond
            // 0xffff leaves no trace.
            if (c16 >= ' ' && (c16 < 0xd800 || c16 > 0xdfff))
                do_utf8(s, c16);
            break;
        }
        default:
            if (static_cast<unsigned char>(json[i]) >= ' ')
                s += json[i];
        }
    }
    // The text ended before the closing quote: what was read so far is given up, not returned as a
    // shorter string.
    return std::nullopt;
}

} // namespace

Odpoved rozeber_odpoved(long status, std::string_view telo) {
    Odpoved o;
    o.status = status;
    if (status == 200 || status == 201) {
        // The status alone decides that the game was taken. A body without a usable rank just
        // leaves poradi unset.
        o.ishod = Ishod::prijat;
        const std::size_t i = za_klicem(telo, "poradi");
        if (i != std::string_view::npos) {
            long n = 0;
            std::size_t j = i;
            // At most 12 digits are read, and a run that reaches 12 is refused, not cut to a wrong
            // rank. So 17 gives 17, while 0, a negative number or one in quotes gives no rank.
            while (j < telo.size() && j - i < 12 && telo[j] >= '0' && telo[j] <= '9')
                n = n * 10 + (telo[j++] - '0');
            if (j > i && j - i < 12 && n > 0)
                o.poradi = n;
        }
        return o;
    }
    // 408 (timeout) and 429 (too many requests) are passing states, so they fall through to a
    // later try with the 5xx answers, redirects and whatever else is not handled above.
    if (status >= 400 && status < 500 && status != 408 && status != 429) {
        o.ishod = Ishod::odmitnut;
        if (const std::size_t i = za_klicem(telo, "chyba"); i != std::string_view::npos)
            o.duvod = retezec(telo, i).value_or("");
        if (o.duvod.size() > 500)
            o.duvod.resize(500);
        return o;
    }
    o.ishod = Ishod::pozdeji;
    return o;
}

// ---------------------------------------------------------------------------------------------
// The sender

Svet::Svet(std::string adresa, std::function<std::string()> zaznam,
           std::vector<std::string> &zpravy)
    : adresa_(std::move(adresa)), zaznam_(std::move(zaznam)), zpravy_(zpravy) {
    // Before any thread: libcurl's global set-up is not for threads.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK)
        multi_ = curl_multi_init();
}

// The order matters. konec_ is set first, and the lock around the notify ensures that a worker
// which has just tested the condition is already asleep and gets the signal. The wakeup breaks a
// poll under way in posli. The multi handle may be freed only after the join, because the worker
// uses it until then.
Svet::~Svet() {
    konec_ = true;
    {
        std::lock_guard l(m_);
        cv_.notify_all();
    }
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM *>(multi_));
    if (vlakno_.joinable())
        vlakno_.join();
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM *>(multi_));
    curl_global_cleanup();
}

// Starts the worker on the first job and does nothing afterwards. The test of vlakno_ takes no
// lock, so the callers must be on one thread. Without a multi handle no worker starts, and the
// records wait as files.
void Svet::spust_vlakno() {
    if (vlakno_.joinable() || !multi_)
        return;
    // The game's signals stay the game's: the sender's thread takes none of them.
    sigset_t vse, puvodni;
    // A new thread inherits the signal mask of its maker, so all signals are blocked just before
    // it is made and the game's own mask is put back right after.
    sigfillset(&vse);
    pthread_sigmask(SIG_SETMASK, &vse, &puvodni);
    vlakno_ = std::thread([this] { bez(); });
    pthread_sigmask(SIG_SETMASK, &puvodni, nullptr);
}

// Call it before odesli: the file of a game just queued matches the same pattern and would be
// listed a second time. The .txt ending keeps out the temporary files of zapis_novy, whose names
// end in a random suffix.
void Svet::posli_frontu() {
    std::vector<std::string> jmena;
    if (DIR *d = opendir(adresar_fronty)) {
        while (const dirent *e = readdir(d)) {
            const std::string_view n = e->d_name;
            if (n.starts_with("hra-") && n.ends_with(".txt"))
                jmena.emplace_back(n);
        }
        closedir(d);
    }
    if (jmena.empty())
        return;
    // The names begin with the UTC time in fields of fixed width, so the order of the text is the
    // order of time. What is beyond the limit stays in the folder for a later start.
    std::sort(jmena.begin(), jmena.end()); // the oldest first
    if (jmena.size() > nejvic_z_fronty)
        jmena.resize(nejvic_z_fronty);
    {
        std::lock_guard l(m_);
        // The number 0 says that nobody waits for the answer of these jobs.
        for (const std::string &j : jmena)
            ulohy_.push_back({std::string(adresar_fronty) + "/" + j, true, 0});
    }
    spust_vlakno();
    cv_.notify_all();
}

void Svet::odesli() {
    // The clock starts before the key is read and the record synced to the disk, so slow storage
    // shortens the wait in poradi instead of adding to it.
    const std::chrono::steady_clock::time_point zacatek = std::chrono::steady_clock::now();
    const std::variant<Klic, std::string> klic = klic_hrace(soubor_klice);
    if (const std::string *chyba = std::get_if<std::string>(&klic)) {
        // The same trouble with the key would come up with each game sent; the player is told
        // once.
        if (std::find(zpravy_.begin(), zpravy_.end(), *chyba) == zpravy_.end())
            zpravy_.push_back(*chyba);
        return;
    }
    const std::string zaznam = zaznam_();
    if (zaznam.empty())
        return;
    const std::string telo = obalka(zaznam, std::get<Klic>(klic));
    if (mkdir(adresar_fronty, 0700) != 0 && errno != EEXIST)
        return;
    const std::time_t ted = std::time(nullptr);
    std::tm t{};
    gmtime_r(&ted, &t);
    std::string soubor;
    // The counter rises with each attempt, so a taken name is followed by a different one. The
    // process number keeps two games running in the same folder apart.
    for (int pokus = 0; pokus < 100; ++pokus) {
        char jmeno[96];
        std::snprintf(jmeno, sizeof jmeno, "%s/hra-%04d%02d%02d-%02d%02d%02d-%ld-%llu.txt",
                      adresar_fronty, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                      t.tm_min, t.tm_sec, static_cast<long>(getpid()),
                      static_cast<unsigned long long>(++pocitadlo_));
        if (zapis_novy(jmeno, telo)) {
            soubor = jmeno;
            break;
        }
        if (errno != EEXIST)
            return;
    }
    if (soubor.empty())
        return;
    {
        std::lock_guard l(m_);
        // The job's number comes from the same counter as the file names, so it is never 0 and
        // differs from earlier games: when the first file name is free the file takes 1 and the
        // job 2. The old rank is cleared in the same locked step, or poradi could give it out for
        // the new game.
        posledni_ = ++pocitadlo_;
        poradi_.reset();
        do_kdy_ = zacatek + cekani_na_odpoved;
        // Before the older ones: its answer is awaited.
        ulohy_.push_front({soubor, false, posledni_});
    }
    spust_vlakno();
    cv_.notify_all();
}

// Waits until the worker reports this game's number or do_kdy_ passes; the wait lets go of m_, so
// the worker can store its answer. An answer that is already there is given even after the
// deadline. nullopt can mean that nothing was sent, that the answer is late, or that the game was
// not taken or came back without a rank.
std::optional<long> Svet::poradi() {
    std::unique_lock l(m_);
    if (!posledni_)
        return std::nullopt;
    const std::uint64_t cekany = posledni_;
    cv_.wait_until(l, do_kdy_, [&] { return vyrizena_ == cekany; });
    posledni_ = 0; // told once
    if (vyrizena_ != cekany)
        return std::nullopt;
    return poradi_;
}

bool Svet::pockej_na_vse(std::chrono::steady_clock::time_point do_kdy) {
    std::unique_lock l(m_);
    // A job leaves ulohy_ before it is sent, so an empty list is not enough: pracuje_ covers the
    // one in hand.
    return cv_.wait_until(l, do_kdy, [&] { return ulohy_.empty() && !pracuje_; });
}

// The worker's loop: take a job under the lock, read and send it without the lock, then store the
// outcome under the lock again. Holding m_ during the transfer would block the game in odesli and
// poradi for as long as the network takes.
void Svet::bez() {
    for (;;) {
        Uloha u;
        {
            std::unique_lock l(m_);
            cv_.wait(l, [&] { return konec_ || !ulohy_.empty(); });
            if (konec_)
                return;
            u = std::move(ulohy_.front());
            ulohy_.pop_front();
            pracuje_ = true;
        }
        std::string telo;
        Odpoved o;
        const bool precteno = precti(u.soubor, telo, 2u << 20);
        if (precteno)
            o = posli(telo);
        if (konec_)
            return; // cut off: it stays queued
        // The file is removed after a final answer, taken or refused. On pozdeji, or when it could
        // not be read, it stays for a later start; within this run the job is not tried again.
        if (precteno && o.ishod != Ishod::pozdeji) {
            if (o.ishod == Ishod::odmitnut)
                zapis_hlaseni(u.soubor, o);
            ::unlink(u.soubor.c_str());
        }
        std::lock_guard l(m_);
        pracuje_ = false;
        // The number is reported after a failure too, so that poradi stops waiting at once and
        // does not sit out its time.
        if (u.cislo) {
            vyrizena_ = u.cislo;
            poradi_ = o.poradi;
        }
        // The board cannot take records now: those of earlier runs wait for the next start.
        if (o.ishod == Ishod::pozdeji)
            ulohy_.erase(std::remove_if(ulohy_.begin(), ulohy_.end(),
                                        [](const Uloha &x) { return x.z_fronty; }),
                         ulohy_.end());
        cv_.notify_all();
    }
}

namespace {
// libcurl takes a return smaller than the bytes it offered as an error and ends the transfer, so
// an answer over 64 KiB comes out as pozdeji.
std::size_t do_retezce(char *data, std::size_t velikost, std::size_t pocet, void *cil) {
    auto *s = static_cast<std::string *>(cil);
    const std::size_t n = velikost * pocet;
    if (s->size() + n > (64u << 10))
        return 0; // no answer of the board is that long
    s->append(data, n);
    return n;
}
} // namespace

// The multi interface is used for a single transfer because curl_easy_perform could not be broken
// off from the destructor. Each early way out returns an Odpoved still at its default, pozdeji, so
// the record stays queued.
Odpoved Svet::posli(const std::string &telo) {
    Odpoved o;
    CURL *c = curl_easy_init();
    if (!c)
        return o;
    CURLM *m = static_cast<CURLM *>(multi_);
    const std::string url = adresa_ + "/api/hry";
    std::string odpoved;
    curl_slist *hlavicky = curl_slist_append(nullptr, "Content-Type: text/plain; charset=utf-8");
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which does not go with a program of
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl does not copy this data, so telo must live until the handle is cleaned up; with the
    // size given, the body is not measured as a C string.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, telo.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(telo.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, hlavicky);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "vorak");
    // 5 seconds to connect and 20 for the whole transfer. They bind the worker alone: the game
    // stops waiting after cekani_na_odpoved.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 20000L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, do_retezce);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &odpoved);
    curl_multi_add_handle(m, c);
    // This value stands unless libcurl reports the transfer as done, so a loop left because of
    // konec_ or an error of the multi handle never passes for a success.
    CURLcode vysledek = CURLE_ABORTED_BY_CALLBACK;
    for (int bezi = 1; bezi && !konec_;) {
        if (curl_multi_perform(m, &bezi) != CURLM_OK)
            break;
        int zprav = 0;
        // The messages are read after each perform, also the one that sets bezi to 0, since that
        // is where the result of the finished transfer turns up.
        while (CURLMsg *zprava = curl_multi_info_read(m, &zprav))
            if (zprava->msg == CURLMSG_DONE && zprava->easy_handle == c)
                vysledek = zprava->data.result;
        // curl_multi_wakeup ends this poll early; the limit of 200 ms has konec_ looked at again
        // in any case.
        if (bezi)
            curl_multi_poll(m, nullptr, 0, 200, nullptr);
    }
    long status = 0;
    if (vysledek == CURLE_OK)
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // The handle leaves the multi handle before it is freed, and the header list goes last because
    // the transfer refers to it without a copy.
    curl_multi_remove_handle(m, c);
    curl_easy_cleanup(c);
    curl_slist_free_all(hlavicky);
    // This is a failure of the transfer itself. An HTTP error such as 404 still counts as CURLE_OK
    // and goes on to rozeber_odpoved with its body.
    if (vysledek != CURLE_OK) {
        o.duvod = curl_easy_strerror(vysledek);
        return o;
    }
    return rozeber_odpoved(status, odpoved);
}

// Appends one line for a refused game: the UTC time, the board's address, the HTTP status, the
// record's file name without its folder, and the reason, or a dash when the board gave none. The
// line is put together first and written to a file opened with O_APPEND, so earlier lines stay as
// they are.
void Svet::zapis_hlaseni(const std::string &soubor, const Odpoved &o) {
    const std::time_t ted = std::time(nullptr);
    std::tm t{};
    gmtime_r(&ted, &t);
    char cas[32];
    std::strftime(cas, sizeof cas, "%Y-%m-%dT%H:%M:%SZ", &t);
    char status[16];
    std::snprintf(status, sizeof status, "%ld", o.status);
    std::string radek = std::string(cas) + " " + adresa_ + " " + status + " " +
                        soubor.substr(soubor.rfind('/') + 1) + ": " +
                        preloz("vystup:80", "hru světová tabulka odmítla:") + " " +
                        (o.duvod.empty() ? std::string("-") : o.duvod) + "\n";
    const int fd =
        ::open(soubor_hlaseni, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    zapis_vse(fd, radek);
    ::close(fd);
}

} // namespace odesilani
