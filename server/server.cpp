/*
 * Runs the HTTP side of the server, from reading the settings to an orderly stop. hlavni opens the
 * database, starts the verification pool and the libmicrohttpd daemon, then sleeps until a signal
 * comes. The daemon gives each connection a thread and calls obsluha several times per request;
 * the body gathers in a Pozadavek kept between the calls and freed by dokonceno. Finished requests
 * go to Sluzba or to the page's folder, and posli sends and logs the answers Sluzba makes. The
 * handlers share one Kontext, whose fields do not change once the daemon runs, so the daemon must
 * stop before the objects behind it go.
 */
#include "server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <signal.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "fronta.h"
#include "sluzba.h"
#include "uloziste.h"
#include "zaznamnik.h"

#ifndef VORAK_VERZE
#define VORAK_VERZE "0"
#endif

namespace server {
namespace {

constexpr const char *napoveda =
    "Použití: vorak-server [VOLBY]\n"
    "Světová síň slávy hry Vorak: přijímá záznamy her, přehrává je a řadí jen to, co přehrání\n"
    "dosáhne.\n\n"
    "  --port N               port (výchozí 8080; 0 vybere volný)\n"
    "  --adresa A             adresa, na které naslouchá (výchozí 127.0.0.1; IPv6 též)\n"
    "  --databaze D           soubor SQLite (výchozí vorak.sqlite) nebo URL postgresql://...\n"
    "  --stranka ADRESAR      složka stránky hry, podávaná pod /hra/\n"
    "  --mesta SOUBOR         seznam měst, na kterém se hry hrají (výchozí mesta.dat vedle\n"
    "                         programu, jinak ten z balíčku)\n"
    "  --konfigurace SOUBOR   čte nastavení ze souboru (řádky jmeno = hodnota)\n"
    "  --vlaken N             vlákna ověřování (výchozí jedno na jádro)\n"
    "  --spojeni-databaze N   spojení s databází (výchozí 16)\n"
    "  --max-spojeni N        spojení najednou (výchozí 512)\n"
    "  --max-spojeni-adresa N spojení najednou z jedné adresy (výchozí 32)\n"
    "  --za-minutu-adresa N   podání za minutu z jedné adresy (výchozí 60; 0 bez omezení)\n"
    "  --za-minutu-hrac N     podání za minutu jednoho hráče (výchozí 20; 0 bez omezení)\n"
    "  --max-zaznam B         největší záznam v bajtech (výchozí 1048576)\n"
    "  --max-klaves N         nejvíc kláves jednoho záznamu (výchozí 2000000)\n"
    "  --cpu-ms N             čas procesoru na ověření jednoho záznamu (výchozí 2000)\n"
    "  --casovy-limit S       sekundy, po které smí spojení nečinně čekat (výchozí 15)\n"
    "  --help                 vypíše tuto nápovědu\n"
    "  --version              vypíše verzi\n";

// Zero is accepted despite the name; callers that cannot use it refuse it themselves. The whole
// string must be digits, so "12x", "-1", " 5" and a number too large for 64 bits all give nothing.
std::optional<std::uint64_t> kladne(const std::string &s, std::uint64_t nejvic) {
    std::uint64_t n = 0;
    const auto [konec, chyba] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || chyba != std::errc() || konec != s.data() + s.size() || n > nejvic)
        return std::nullopt;
    return n;
}

// One option by its name (without dashes); the reason when its value is wrong.
std::optional<std::string> nastav(Nastaveni &n, const std::string &jmeno,
                                  const std::string &hodnota) {
    // Each option name leads to its field and its largest value. These ceilings all fit in 32
    // bits, so the cast to unsigned below loses nothing; a new entry must keep to that.
    const std::map<std::string, std::pair<unsigned *, std::uint64_t>> cisla = {
        {"port", {&n.port, 65535}},
        {"vlaken", {&n.vlaken, 1024}},
        {"spojeni-databaze", {&n.spojeni_db, 1024}},
        {"max-spojeni", {&n.max_spojeni, 100000}},
        {"max-spojeni-adresa", {&n.max_spojeni_adresa, 100000}},
        {"za-minutu-adresa", {&n.za_minutu_adresa, 100000000}},
        {"za-minutu-hrac", {&n.za_minutu_hrac, 100000000}},
        {"casovy-limit", {&n.casovy_limit, 3600}},
    };
    if (auto i = cisla.find(jmeno); i != cisla.end()) {
        const auto c = kladne(hodnota, i->second.second);
        if (!c)
            return "--" + jmeno + " potřebuje číslo 0 až " + std::to_string(i->second.second);
        *i->second.first = static_cast<unsigned>(*c);
        return std::nullopt;
    }
    // These limits have no "unlimited" setting, and zero would leave no room for a record, a key
    // or any CPU time, so it is refused here.
    if (jmeno == "max-zaznam" || jmeno == "max-klaves" || jmeno == "cpu-ms") {
        const auto c = kladne(hodnota, 1'000'000'000);
        if (!c || *c == 0)
            return "--" + jmeno + " potřebuje číslo 1 až 1000000000";
        if (jmeno == "max-zaznam")
            n.meze.bajtu = *c;
        else if (jmeno == "max-klaves")
            n.meze.klaves = *c;
        else
            n.meze.cpu = std::chrono::milliseconds(*c);
        return std::nullopt;
    }
    if (hodnota.empty())
        return "--" + jmeno + " potřebuje hodnotu";
    if (jmeno == "adresa")
        n.adresa = hodnota;
    else if (jmeno == "databaze")
        n.databaze = hodnota;
    else if (jmeno == "stranka")
        n.stranka = hodnota;
    else if (jmeno == "mesta")
        n.mesta = hodnota;
    else
        return "neznámá volba --" + jmeno;
    return std::nullopt;
}

// The carriage return counts as blank, so that a configuration file with CRLF line ends reads the
// same.
std::string orizni(const std::string &s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Everything of one connection between the handler's calls.
struct Pozadavek {
    // Grows with each piece of the body, up to Kontext::max_telo.
    std::string telo;
    // Set once the 413 answer has been tried, so that later calls for the same request do not
    // answer again.
    bool prilis_velky = false;
    std::chrono::steady_clock::time_point zacatek = std::chrono::steady_clock::now();
};

struct Kontext {
    Sluzba &sluzba;
    // Counts the whole body, trailer included. A full trailer takes 71 + 137 = 208 bytes, so at
    // the default of 1048576 a signed record can have at most 1048368 bytes.
    std::size_t max_telo;
    int stranka = -1; // the page's folder, opened
};

// The text stays "?" when the library gives no address or one of another family.
std::string adresa_klienta(MHD_Connection *c) {
    const MHD_ConnectionInfo *i = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    char s[INET6_ADDRSTRLEN] = "?";
    if (i && i->client_addr) {
        if (i->client_addr->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(i->client_addr)->sin_addr, s,
                      sizeof s);
        else if (i->client_addr->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(i->client_addr)->sin6_addr,
                      s, sizeof s);
    }
    return s;
}

// Called once per query argument; MHD_YES asks for the next. An argument without "=" comes with a
// null value, which is stored as empty text.
MHD_Result parametr(void *cls, MHD_ValueKind, const char *klic, const char *hodnota) {
    static_cast<Parametry *>(cls)->emplace(klic, hodnota ? hodnota : "");
    return MHD_YES;
}

// Queues the answer and writes one log line for it, with the time since the request's first call.
// Server errors are logged as warnings, client errors as notices and the rest as information. The
// address and an error's text are cut to 200 bytes each, so that a request cannot make the line
// arbitrarily long.
MHD_Result posli(MHD_Connection *c, const Odpoved &o, const char *metoda, const char *url,
                 const Pozadavek &p) {
    // The library must copy the body: the answer is often a temporary that is gone before the
    // bytes are sent.
    MHD_Response *r = MHD_create_response_from_buffer(
        o.telo.size(), const_cast<char *>(o.telo.data()), MHD_RESPMEM_MUST_COPY);
    if (!r)
        return MHD_NO;
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, o.typ.c_str());
    MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
    if (o.typ.rfind("text/html", 0) == 0)
        MHD_add_response_header(r, "Content-Security-Policy",
                                "default-src 'none'; style-src 'unsafe-inline'");
    for (const auto &[k, v] : o.hlavicky)
        MHD_add_response_header(r, k.c_str(), v.c_str());
    const MHD_Result v = MHD_queue_response(c, o.status, r);
    // This drops only the reference held here; a queued response is kept by the library until it
    // has been sent.
    MHD_destroy_response(r);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - p.zacatek)
                        .count();
    const Priorita pr = o.status >= 500   ? Priorita::varovani
                        : o.status >= 400 ? Priorita::oznameni
                                          : Priorita::informace;
    std::string radek = std::string(metoda) + " " + std::string(url).substr(0, 200) + " " +
                        std::to_string(o.status) + " " + adresa_klienta(c) + " " +
                        std::to_string(ms) + " ms";
    if (o.status >= 400)
        radek += " " + o.telo.substr(0, 200);
    zapis(pr, radek);
    return v;
}

// The comparison is by suffix and case-sensitive: "app.js" is JavaScript, while "APP.JS" gets the
// general binary type. A new kind of page file needs an entry here, because nosniff keeps browsers
// from guessing.
const char *typ_souboru(std::string_view cesta) {
    static const std::pair<std::string_view, const char *> typy[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".gz", "application/gzip"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto &[pripona, typ] : typy)
        if (cesta.size() >= pripona.size() &&
            cesta.substr(cesta.size() - pripona.size()) == pripona)
            return typ;
    return "application/octet-stream";
}

// A file of the page's folder: no part of the path may climb out of it or follow a link.
MHD_Result soubor_stranky(MHD_Connection *c, const Kontext &k, std::string cesta,
                          const char *metoda, const char *url, const Pozadavek &p) {
    // Each part between slashes is a name: none empty (an absolute path would leave the
    // folder), "." or "..". Only the last part may be empty, for the folder's index.html.
    std::string_view zbytek = cesta;
    for (;;) {
        const auto lomitko = zbytek.find('/');
        const std::string_view cast = zbytek.substr(0, lomitko);
        const bool posledni = lomitko == std::string_view::npos;
        if ((cast.empty() && !(posledni || lomitko + 1 == zbytek.size())) || cast == "." ||
            cast == ".." || cast.find('\0') != std::string_view::npos)
            return posli(c, Sluzba::chyba(404, "takový soubor tu není"), metoda, url, p);
        if (posledni || lomitko + 1 == zbytek.size())
            break;
        zbytek.remove_prefix(lomitko + 1);
    }
    // The name is completed before the type is looked up, so a folder's index is sent as HTML.
    if (cesta.empty() || cesta.back() == '/')
        cesta += "index.html";
    // Without O_NONBLOCK, opening a named pipe would block this thread until a writer came; the
    // check for a regular file then refuses it.
    const int fd = openat(k.stranka, cesta.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        return posli(c, Sluzba::chyba(404, "takový soubor tu není"), metoda, url, p);
    }
    // From here the response owns the descriptor and closes it when destroyed, so it is closed by
    // hand only when the response could not be made.
    MHD_Response *r = MHD_create_response_from_fd(static_cast<std::uint64_t>(st.st_size), fd);
    if (!r) {
        close(fd);
        return MHD_NO;
    }
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, typ_souboru(cesta));
    MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
    const MHD_Result v = MHD_queue_response(c, MHD_HTTP_OK, r);
    MHD_destroy_response(r);
    zapis(Priorita::informace, std::string(metoda) + " " + std::string(url).substr(0, 200) +
                                   " 200 " + adresa_klienta(c));
    return v;
}

// The library calls this first with *stav null, when just the headers are known, then once per
// piece of the body, and a last time with *velikost zero. Returning MHD_YES without a queued
// answer means go on. Setting *velikost to zero reports the piece as consumed; otherwise the
// library would offer the same bytes again.
MHD_Result obsluha(void *cls, MHD_Connection *c, const char *url, const char *metoda, const char *,
                   const char *data, std::size_t *velikost, void **stav) {
    Kontext &k = *static_cast<Kontext *>(cls);
    const std::string_view m = metoda;
    const std::string_view cesta = url;
    const bool podani = cesta == "/api/hry";
    if (!*stav) {
        auto *p = new Pozadavek;
        *stav = p;
        // A body announced too large is refused before a byte of it is read.
        if (m == "POST" && podani)
            if (const char *delka = MHD_lookup_connection_value(c, MHD_HEADER_KIND,
                                                                MHD_HTTP_HEADER_CONTENT_LENGTH)) {
                // A length that cannot be read as a number is passed over here; the count of
                // received bytes below still applies.
                const auto n = kladne(delka, UINT64_MAX);
                if (n && *n > k.max_telo) {
                    p->prilis_velky = true;
                    return posli(c, Sluzba::chyba(413, "záznam je příliš velký"), metoda, url, *p);
                }
            }
        return MHD_YES;
    }
    Pozadavek &p = *static_cast<Pozadavek *>(*stav);
    if (*velikost != 0) {
        if (p.prilis_velky)
            return MHD_YES; // answered already
        // Needed besides the announced length, because a chunked body announces none. A body of
        // exactly max_telo bytes is accepted, and the limit holds on other paths too.
        if (p.telo.size() + *velikost > k.max_telo) {
            p.prilis_velky = true;
            *velikost = 0;
            return posli(c, Sluzba::chyba(413, "záznam je příliš velký"), metoda, url, p);
        }
        p.telo.append(data, *velikost);
        *velikost = 0;
        return MHD_YES;
    }
    if (p.prilis_velky)
        return MHD_YES;

    const bool cteni = m == "GET" || m == "HEAD";
    // This path is settled before the general check of methods, since it alone takes POST;
    // otherwise its submissions would get the 405 meant for pages that can only be read.
    if (podani) {
        if (m != "POST") {
            Odpoved o = Sluzba::chyba(405, "sem se záznamy posílají metodou POST");
            o.hlavicky.emplace_back("Allow", "POST");
            return posli(c, o, metoda, url, p);
        }
        return posli(c, k.sluzba.podani(p.telo, adresa_klienta(c)), metoda, url, p);
    }
    if (!cteni) {
        Odpoved o = Sluzba::chyba(405, "tady lze jen číst (GET)");
        o.hlavicky.emplace_back("Allow", "GET, HEAD");
        return posli(c, o, metoda, url, p);
    }
    Parametry parametry;
    MHD_get_connection_values(c, MHD_GET_ARGUMENT_KIND, parametr, &parametry);
    if (cesta == "/")
        return posli(c, k.sluzba.stranka_tabulky(parametry), metoda, url, p);
    if (cesta == "/api/tabulka")
        return posli(c, k.sluzba.tabulka(parametry), metoda, url, p);
    if (cesta == "/api/zdravi")
        return posli(c, k.sluzba.zdravi(), metoda, url, p);
    constexpr std::string_view hry = "/api/hry/";
    // For "/api/hry/abc/zaznam" id is "abc" and the record itself is sent; "/api/hry/abc" gives
    // the game's entry. An id of just "/zaznam" is not longer than the ending, so it goes to hra
    // whole.
    if (cesta.substr(0, hry.size()) == hry) {
        std::string_view id = cesta.substr(hry.size());
        constexpr std::string_view konec = "/zaznam";
        if (id.size() > konec.size() && id.substr(id.size() - konec.size()) == konec)
            return posli(c, k.sluzba.zaznam(id.substr(0, id.size() - konec.size())), metoda, url,
                         p);
        return posli(c, k.sluzba.hra(id), metoda, url, p);
    }
    if (k.stranka >= 0 && (cesta == "/hra" || cesta.substr(0, 5) == "/hra/")) {
        // The redirect adds the slash so that the page's relative links resolve under /hra/ and
        // not under the root.
        if (cesta == "/hra") {
            Odpoved o;
            o.status = 301;
            o.typ = "text/plain; charset=utf-8";
            o.hlavicky.emplace_back("Location", "/hra/");
            return posli(c, o, metoda, url, p);
        }
        return soubor_stranky(c, k, std::string(cesta.substr(5)), metoda, url, p);
    }
    return posli(c, Sluzba::chyba(404, "taková stránka tu není"), metoda, url, p);
}

// The library calls this at the end of a request however it ended, so a body abandoned halfway is
// freed as well. Deleting a null pointer does nothing.
void dokonceno(void *, MHD_Connection *, void **stav, MHD_RequestTerminationCode) {
    delete static_cast<Pozadavek *>(*stav);
    *stav = nullptr;
}

// Messages longer than 511 bytes are cut by vsnprintf. The library ends its lines with a newline,
// which is removed before the text is logged.
void zaznam_knihovny(void *, const char *format, va_list ap) {
    char s[512];
    std::vsnprintf(s, sizeof s, format, ap);
    std::string t = s;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    zapis(Priorita::varovani, "libmicrohttpd: " + t);
}

} // namespace

// Returns the reason for the first faulty line, numbered from 1; the settings of the lines before
// it are already in n by then.
std::optional<std::string> cti_konfiguraci(const std::string &text, Nastaveni &n) {
    std::istringstream vstup(text);
    std::string radek;
    for (int cislo = 1; std::getline(vstup, radek); ++cislo) {
        // Everything from "#" on is a comment, so a value cannot contain that character: "port =
        // 8080 # test" sets port to "8080".
        radek = orizni(radek.substr(0, radek.find('#')));
        if (radek.empty())
            continue;
        // The split is at the first "=", so a database URL with its own "=" signs stays whole.
        const auto rovna = radek.find('=');
        if (rovna == std::string::npos)
            return "řádek " + std::to_string(cislo) + ": chybí '='";
        const std::string jmeno = orizni(radek.substr(0, rovna));
        if (jmeno == "konfigurace")
            return "řádek " + std::to_string(cislo) + ": neznámá volba konfigurace";
        if (auto chyba = nastav(n, jmeno, orizni(radek.substr(rovna + 1))))
            return "řádek " + std::to_string(cislo) + ": " + *chyba;
    }
    return std::nullopt;
}

// Ends with code 0 for help and version, 1 for a configuration file that cannot be read or is
// wrong, and 2 for a faulty command line. When an option is repeated, the later value holds, among
// configuration files as well.
std::variant<Nastaveni, Konec> rozeber_prikazovou_radku(const std::vector<std::string> &a) {
    Nastaveni n;
    // The configuration file first, so that the command line overrides it.
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        if (a[i] == "--konfigurace") {
            std::ifstream f(a[i + 1]);
            std::stringstream obsah;
            // An empty file sets the fail bit of obsah and not of f, so it counts as a
            // configuration that changes nothing.
            obsah << f.rdbuf();
            if (!f)
                return Konec{1, "vorak-server: nelze číst " + a[i + 1] + "\n"};
            if (auto chyba = cti_konfiguraci(obsah.str(), n))
                return Konec{1, "vorak-server: " + a[i + 1] + ", " + *chyba + "\n"};
        }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--help")
            return Konec{0, napoveda};
        if (a[i] == "--version")
            return Konec{0, "vorak-server " VORAK_VERZE "\n"};
        if (a[i].rfind("--", 0) != 0)
            return Konec{2, "vorak-server: nečekaný argument " + a[i] + " (--help vypíše volby)\n"};
        if (i + 1 >= a.size())
            return Konec{2, "vorak-server: " + a[i] + " potřebuje hodnotu (--help vypíše volby)\n"};
        const std::string jmeno = a[i].substr(2);
        // The next argument is taken as the value whatever it looks like, and the increment keeps
        // the loop from reading it as an option.
        const std::string &hodnota = a[++i];
        if (jmeno == "konfigurace")
            continue;
        if (auto chyba = nastav(n, jmeno, hodnota))
            return Konec{2, "vorak-server: " + *chyba + " (--help vypíše volby)\n"};
    }
    return n;
}

// Returns the process exit code: 0 after a stop by signal, 1 when something cannot be started or
// opened, 2 for a wrong address, or the code chosen while reading the command line. The verifier
// is only referred to, so it must live until this returns.
int hlavni(int argc, char **argv, const Overovatel &overovatel) {
    auto rozbor = rozeber_prikazovou_radku(std::vector<std::string>(argv + 1, argv + argc));
    if (auto *k = std::get_if<Konec>(&rozbor)) {
        std::fputs(k->text.c_str(), k->kod == 0 ? stdout : stderr);
        return k->kod;
    }
    const Nastaveni &n = std::get<Nastaveni>(rozbor);
    // Must come before the signature and digest calls of the handlers. A positive result means the
    // library was already initialised, so only a negative one is a failure.
    if (sodium_init() < 0) {
        zapis(Priorita::chyba, "vorak-server: libsodium cannot start");
        return 1;
    }
    sockaddr_in6 a6{};
    sockaddr_in a4{};
    const sockaddr *adresa;
    bool ipv6 = false;
    // inet_pton takes numeric addresses only, so a host name such as localhost ends in the error
    // below. IPv4 is tried first.
    if (inet_pton(AF_INET, n.adresa.c_str(), &a4.sin_addr) == 1) {
        a4.sin_family = AF_INET;
        a4.sin_port = htons(static_cast<std::uint16_t>(n.port));
        adresa = reinterpret_cast<const sockaddr *>(&a4);
    } else if (inet_pton(AF_INET6, n.adresa.c_str(), &a6.sin6_addr) == 1) {
        a6.sin6_family = AF_INET6;
        a6.sin6_port = htons(static_cast<std::uint16_t>(n.port));
        adresa = reinterpret_cast<const sockaddr *>(&a6);
        ipv6 = true;
    } else {
        std::fprintf(stderr, "vorak-server: --adresa %s is not an IPv4 or IPv6 address\n",
                     n.adresa.c_str());
        return 2;
    }

    // Termination is taken by sigwait below; every thread started after this inherits the mask.
    sigset_t signaly;
    sigemptyset(&signaly);
    sigaddset(&signaly, SIGTERM);
    sigaddset(&signaly, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signaly, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // Locals are destroyed in reverse order, so the service and the pool go before the database
    // they were built over; keep the declarations in this order.
    std::unique_ptr<Uloziste> uloziste;
    try {
        uloziste = otevri_uloziste(n.databaze, n.spojeni_db);
    } catch (const ChybaUloziste &e) {
        zapis(Priorita::chyba,
              std::string("vorak-server: the database cannot be opened: ") + e.what());
        return 1;
    }
    // Zero means one worker per core, and hardware_concurrency may itself return 0 when it does
    // not know, hence the minimum of one. Eight workers get a queue of 16 * 8 = 128.
    const unsigned vlaken = n.vlaken ? n.vlaken : std::max(1u, std::thread::hardware_concurrency());
    Fronta fronta(overovatel, n.meze, vlaken, 16 * vlaken);
    Sluzba sluzba(*uloziste, fronta, n.za_minutu_adresa, n.za_minutu_hrac, !n.stranka.empty());
    Kontext kontext{sluzba, n.meze.bajtu};
    if (!n.stranka.empty()) {
        // The folder is held open and page files are opened relative to it, so the setting's path
        // is resolved just once. Without the option the descriptor stays -1 and obsluha answers
        // /hra/ with 404.
        kontext.stranka = open(n.stranka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (kontext.stranka < 0) {
            zapis(Priorita::chyba,
                  "vorak-server: --stranka " + n.stranka + ": " + std::strerror(errno));
            return 1;
        }
    }

    // With a thread per connection, a handler that waits for the database or a verification holds
    // up only its own client.
    unsigned volby =
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG;
    if (ipv6)
        volby |= MHD_USE_IPv6;
    // The options are variadic and the library reads each with a fixed type, so the casts must
    // match those types exactly, and MHD_OPTION_END must close the list.
    MHD_Daemon *d = MHD_start_daemon(
        volby, static_cast<std::uint16_t>(n.port), nullptr, nullptr, obsluha, &kontext,
        // The logger first, so that the library reports even the other options' faults there.
        MHD_OPTION_EXTERNAL_LOGGER, zaznam_knihovny, nullptr, MHD_OPTION_SOCK_ADDR, adresa,
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(n.max_spojeni),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(n.max_spojeni_adresa),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(n.casovy_limit),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<std::size_t>(64 * 1024),
        MHD_OPTION_NOTIFY_COMPLETED, dokonceno, nullptr, MHD_OPTION_END);
    if (!d) {
        zapis(Priorita::chyba, "vorak-server: cannot listen on " + n.adresa + " port " +
                                   std::to_string(n.port) + ": " + std::strerror(errno));
        return 1;
    }
    // With port 0 the system picks the port, so the number logged is read back from the daemon.
    const MHD_DaemonInfo *info = MHD_get_daemon_info(d, MHD_DAEMON_INFO_BIND_PORT);
    // A PostgreSQL URL may contain a password, so the log gets the database's kind in its place;
    // an SQLite file is named as given.
    zapis(Priorita::oznameni,
          "vorak-server " VORAK_VERZE ": listening on " + (ipv6 ? "[" + n.adresa + "]" : n.adresa) +
              ":" + std::to_string(info ? info->port : n.port) + ", database " +
              (n.databaze.rfind("postgres", 0) == 0 ? std::string("PostgreSQL") : n.databaze) +
              ", " + std::to_string(vlaken) + " verification workers");
    int signal_cislo = 0;
    // The main thread sleeps here. The wait works only because both signals were blocked before
    // the other threads started; left unblocked, they would end the process by default.
    sigwait(&signaly, &signal_cislo);
    zapis(Priorita::oznameni, std::string("vorak-server: stopping on ") + strsignal(signal_cislo));
    // This ends the connection threads before returning, so nothing uses the folder's descriptor
    // or the service when they are closed and destroyed after it.
    MHD_stop_daemon(d);
    if (kontext.stranka >= 0)
        close(kontext.stranka);
    return 0;
}

} // namespace server
