/*
 * Answers requests as Odpoved values that hold a status, a type, a body and headers, and leaves
 * the transport to its caller. A submission passes the address limit, the checks of its envelope
 * and signature, a lookup by digest, the replay in fronta_ and the player's limit before it is
 * stored. The boards go through rozeber_vyber first, so the JSON list and the HTML page accept the
 * same queries. A ChybaUloziste thrown by the storage becomes a 503 that invites another try. Only
 * the two limiters change state here, each under its own lock.
 */
#include "sluzba.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <algorithm>

#include "denni.h"
#include "obalka.h"

namespace server {
namespace {

// A whole decimal number in [od, do_], or nothing.
std::optional<std::int64_t> cislo(std::string_view s, std::int64_t od, std::int64_t do_) {
    // from_chars skips no spaces and takes no plus sign, and a number too large for 64 bits comes
    // back as an error. It stops at the first foreign character, so "12x" leaves konec before the
    // end and is refused.
    std::int64_t n = 0;
    const auto [konec, chyba] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || chyba != std::errc() || konec != s.data() + s.size() || n < od || n > do_)
        return std::nullopt;
    return n;
}

// Both kinds of quotes are escaped too, so the result fits an attribute as well as running text.
// Bytes of UTF-8 letters pass through unchanged.
std::string html_text(std::string_view s) {
    std::string o;
    for (char c : s)
        switch (c) {
        case '&':
            o += "&amp;";
            break;
        case '<':
            o += "&lt;";
            break;
        case '>':
            o += "&gt;";
            break;
        case '"':
            o += "&quot;";
            break;
        case '\'':
            o += "&#39;";
            break;
        default:
            o += c;
        }
    return o;
}

// For a name in a link's query: everything but unreserved ASCII percent-encoded.
std::string url_text(std::string_view s) {
    static constexpr char cislice[] = "0123456789ABCDEF";
    std::string o;
    for (char ch : s) {
        // Where char is signed, a byte from 0x80 up would be negative and c >> 4 would index
        // before the table. As unsigned, "á" (bytes C3 A1) becomes %C3%A1.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~')
            o += ch;
        else {
            o += '%';
            o += cislice[c >> 4];
            o += cislice[c & 15];
        }
    }
    return o;
}

// The day is taken in UTC, as in mesic_z, so a game's date and its month board agree whatever the
// server's time zone.
std::string datum(std::int64_t cas) {
    const std::time_t t = static_cast<std::time_t>(cas);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char s[32];
    std::strftime(s, sizeof s, "%Y-%m-%d", &tm);
    return s;
}

// The caller picks the status: 201 for a game stored just now, 200 for one that was already there.
// Both point to the entry by its id.
Odpoved prijato(unsigned status, const Polozka &p) {
    Odpoved o;
    o.status = status;
    o.telo = json(p);
    o.hlavicky.emplace_back("Location", "/api/hry/" + p.id);
    return o;
}

// Serves both a failing database and a verification that could not be taken on; in either case the
// same request may succeed a second later.
Odpoved pretizeno(std::string_view text) {
    Odpoved o = Sluzba::chyba(503, text);
    o.hlavicky.emplace_back("Retry-After", "1");
    return o;
}

} // namespace

std::int64_t ted() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Parameters left out keep the defaults of Vyber, unknown ones are ignored, and the first wrong
// value ends the parsing with its reason. An empty hrac counts as left out.
std::variant<Vyber, std::string> rozeber_vyber(const Parametry &p, std::int64_t cas) {
    Vyber v;
    if (auto i = p.find("obtiznost"); i != p.end()) {
        const auto n = cislo(i->second, 1, 3);
        if (!n)
            return std::string("obtiznost je 1, 2 nebo 3");
        v.obtiznost = static_cast<int>(*n);
    }
    if (auto i = p.find("obdobi"); i != p.end()) {
        if (i->second == "mesic")
            v.mesic = mesic_z(cas);
        else if (i->second != "vse")
            return std::string("obdobi je vse nebo mesic");
    }
    if (auto i = p.find("hrac"); i != p.end() && !i->second.empty()) {
        if (!je_jmeno(i->second))
            return std::string("hrac není jméno hráče");
        v.hrac = i->second;
    }
    // A day's board: every daily voyage of it, all of one difficulty, whatever the query says.
    if (auto i = p.find("den"); i != p.end()) {
        // This block has to follow obtiznost and obdobi, because it overwrites what they set. They
        // are still checked, so obtiznost=7 is refused even beside a valid den.
        if (!den_z_textu(i->second))
            return std::string("den je datum RRRR-MM-DD");
        v.den = i->second;
        v.obtiznost = obtiznost_denni;
        v.mesic.clear();
    }
    if (auto i = p.find("pocet"); i != p.end()) {
        const auto n = cislo(i->second, 1, 1000);
        if (!n)
            return std::string("pocet je 1 až 1000");
        v.pocet = static_cast<int>(*n);
    }
    if (auto i = p.find("od"); i != p.end()) {
        const auto n = cislo(i->second, 0, 100'000'000);
        if (!n)
            return std::string("od je 0 až 100000000");
        // The upper bound checked above keeps the value within int, so the cast loses nothing.
        v.od = static_cast<int>(*n);
    }
    return v;
}

bool Omezovac::povol(const std::string &klic, std::int64_t cas) {
    if (za_minutu_ == 0)
        return true;
    // Requests on several threads share the map and the window number, so the lock covers both the
    // change of window and the count.
    std::lock_guard<std::mutex> z(zamek_);
    // Windows are fixed minutes, not sliding ones: times 120 to 179 all fall in window 2. A change
    // of window drops all counts, which also keeps the map from growing beyond the keys of one
    // minute.
    const std::int64_t okno = cas / 60;
    if (okno != okno_) {
        okno_ = okno;
        pocty_.clear();
    }
    // Refused attempts are counted too. With a limit of 2, the third call raises the count to 3
    // and gets false until the next window.
    return ++pocty_[klic] <= za_minutu_;
}

// The result includes its surrounding quotes. Bytes from 0x80 up are copied as they are, so the
// input must already be valid UTF-8 for the output to be valid JSON.
std::string json_text(std::string_view s) {
    std::string o = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            o += '\\';
            o += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);
            o += u;
        } else
            o += ch;
    }
    return o + "\"";
}

// The object must end with its closing brace, because Sluzba::hra removes that brace to append
// another field. A classic game has den null, not an empty string.
std::string json(const Polozka &p) {
    return "{\"id\":" + json_text(p.id) + ",\"jmeno\":" + json_text(p.jmeno) +
           ",\"majetek\":" + std::to_string(p.majetek) +
           ",\"obtiznost\":" + std::to_string(p.obtiznost) +
           ",\"mesicu\":" + std::to_string(p.mesicu) + ",\"plaveb\":" + std::to_string(p.plaveb) +
           ",\"verze\":" + json_text(p.verze) + ",\"datum\":" + json_text(datum(p.cas)) +
           ",\"poradi\":" + std::to_string(p.poradi) +
           ",\"den\":" + (p.den.empty() ? std::string("null") : json_text(p.den)) + "}";
}

// Only references to the storage and the queue are kept, so both must outlive this object.
// Addresses and players are counted in separate limiters, so a name never shares a count with an
// address.
Sluzba::Sluzba(Uloziste &uloziste, Fronta &fronta, unsigned za_minutu_adresa,
               unsigned za_minutu_hrac, bool stranka)
    : uloziste_(uloziste), fronta_(fronta), adresy_(za_minutu_adresa), hraci_(za_minutu_hrac),
      stranka_(stranka) {}

Odpoved Sluzba::chyba(unsigned status, std::string_view text) {
    Odpoved o;
    o.status = status;
    o.telo = "{\"chyba\":" + json_text(text) + "}";
    return o;
}

Odpoved Sluzba::podani(std::string_view telo, const std::string &adresa) {
    // One reading of the clock serves both limits, the Retry-After values and the stored time.
    const std::int64_t cas = ted();
    if (!adresy_.povol(adresa, cas)) {
        Odpoved o = chyba(429, "příliš mnoho podání z jedné adresy za minutu");
        // Seconds to the end of the limiter's window: at cas 125 the window ends at 180, and 60 -
        // 5 gives 55.
        o.hlavicky.emplace_back("Retry-After", std::to_string(60 - cas % 60));
        return o;
    }
    // Checked before parsing, so an oversized body costs no further work.
    if (telo.size() > fronta_.meze().bajtu)
        return chyba(413, "záznam je příliš velký");
    auto rozbor = rozeber_obalku(telo);
    if (auto *c = std::get_if<std::string>(&rozbor))
        return chyba(400, "poškozený záznam: " + *c);
    const Obalka &obalka = std::get<Obalka>(rozbor);
    // The record is later sent out as UTF-8 text and inside JSON, where json_text copies such
    // bytes unchecked.
    if (!je_text(obalka.zaznam))
        return chyba(400, "poškozený záznam: není to text v UTF-8");
    // Every game that submits signs its records; an unsigned one could only take a name that
    // its owner has not yet bound.
    if (!obalka.podepsana)
        return chyba(403, "záznam není podepsán");
    if (!podpis_plati(obalka))
        return chyba(403, "podpis záznamu neplatí");

    // The digest covers the record alone, not the key or the signature, so one record has one id
    // whoever sends it.
    const std::string id = otisk(obalka.zaznam);
    // The same record again is answered from the board without replaying it.
    try {
        if (std::optional<Polozka> p = uloziste_.hra(id))
            return prijato(200, *p);
    } catch (const ChybaUloziste &) {
        return pretizeno("databáze je nedostupná, zkuste to znovu");
    }

    // Replaying is the costly step, so it comes after all checks that need only the envelope. An
    // empty result means that no verdict was reached, which is why it is answered with 503 and not
    // as a refusal.
    std::optional<Overeni> overeni = fronta_.over(std::string(obalka.zaznam));
    if (!overeni)
        return pretizeno("server je přetížen, zkuste to znovu");
    if (auto *o = std::get_if<Odmitnuti>(&*overeni)) {
        switch (o->duvod) {
        case Duvod::prilis_velky:
            return chyba(413, o->text);
        case Duvod::poskozeny:
            return chyba(400, o->text);
        default:
            return chyba(422, o->text);
        }
    }
    const Vysledek &v = std::get<Vysledek>(*overeni);
    // The difficulty later indexes the table of names in stranka_tabulky, so it must stay within 1
    // to 3. The name must pass the same test as the hrac parameter, or its games could not be
    // looked up.
    if (!je_jmeno(v.jmeno) || v.obtiznost < 1 || v.obtiznost > 3 || v.mesicu < 0 || v.plaveb < 0)
        return chyba(422, "přehraná hra nemá platné jméno nebo obtížnost");
    // The player's name is known only from the replay, so this limit cannot be applied earlier.
    // Nothing is stored on refusal, and a later attempt is replayed again.
    if (!hraci_.povol(v.jmeno, cas)) {
        Odpoved o = chyba(429, "příliš mnoho podání jednoho hráče za minutu");
        o.hlavicky.emplace_back("Retry-After", std::to_string(60 - cas % 60));
        return o;
    }

    NovaHra h;
    // The values follow the order of the fields in Polozka; several neighbours are plain integers,
    // so a swapped pair would still compile. The 0 is the rank, which the storage works out.
    h.polozka = Polozka{id, v.jmeno, v.majetek, v.obtiznost, v.mesicu, v.plaveb, v.verze, cas, 0, v.den};
    h.klic = hex(obalka.klic.data(), obalka.klic.size());
    h.otisk_stavu = v.otisk_stavu;
    h.zaznam = std::string(obalka.zaznam);
    h.cas = cas;
    try {
        const VysledekVlozeni r = uloziste_.vloz(h);
        // The same record may have been stored by another request since the lookup above; uz_byla
        // then gives the same 200 as an early hit.
        switch (r.jak) {
        case Vlozeni::nova:
            return prijato(201, r.polozka);
        case Vlozeni::uz_byla:
            return prijato(200, r.polozka);
        case Vlozeni::jmeno_cizi:
            return chyba(409, "jméno " + v.jmeno + " patří jinému klíči");
        }
    } catch (const ChybaUloziste &) {
    }
    // Each case of the switch returns, so this is reached after a ChybaUloziste.
    return pretizeno("databáze je nedostupná, zkuste to znovu");
}

Odpoved Sluzba::tabulka(const Parametry &p) {
    auto vyber = rozeber_vyber(p, ted());
    if (auto *c = std::get_if<std::string>(&vyber))
        return chyba(400, *c);
    try {
        std::string telo = "[";
        // The body holds just "[" before the first game, so a size above 1 means a comma is due.
        // An empty board gives "[]".
        for (const Polozka &h : uloziste_.tabulka(std::get<Vyber>(vyber))) {
            if (telo.size() > 1)
                telo += ',';
            telo += json(h);
        }
        Odpoved o;
        o.telo = telo + "]";
        return o;
    } catch (const ChybaUloziste &) {
        return pretizeno("databáze je nedostupná, zkuste to znovu");
    }
}

Odpoved Sluzba::stranka_tabulky(const Parametry &p) {
    auto rozbor = rozeber_vyber(p, ted());
    // A wrong query gets a small HTML page, while the storage failures below still answer in JSON.
    if (auto *c = std::get_if<std::string>(&rozbor)) {
        Odpoved o;
        o.status = 400;
        o.typ = "text/html; charset=utf-8";
        o.telo = "<!DOCTYPE html>\n<title>Vorak</title>\n<p>" + html_text(*c) + "</p>\n";
        return o;
    }
    const Vyber &v = std::get<Vyber>(rozbor);
    std::vector<Polozka> hry;
    try {
        hry = uloziste_.tabulka(v);
    } catch (const ChybaUloziste &) {
        return pretizeno("databáze je nedostupná, zkuste to znovu");
    }
    std::vector<std::string> dny;
    try {
        dny = uloziste_.dny(14);
    } catch (const ChybaUloziste &) {
        return pretizeno("databáze je nedostupná, zkuste to znovu");
    }
    // The empty first entry lets difficulties 1 to 3 serve as indexes directly.
    static constexpr const char *obtiznosti[] = {"", "malá", "střední", "velká"};
    // Carries the chosen period into the difficulty links. On a day's board mesic was cleared, so
    // they lead to the all-time boards.
    const std::string obdobi = v.mesic.empty() ? "vse" : "mesic";
    std::string s = "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<title>Vorak: světová síň slávy</title>\n"
                    "<style>body{font-family:monospace;background:#0a0;color:#000;margin:1em}"
                    "table{border-collapse:collapse}td,th{padding:0 .6em;text-align:left}"
                    "td.c{text-align:right}a{color:#000}</style>\n</head>\n<body>\n"
                    "<h1>Světová síň slávy</h1>\n<p>";
    const bool klasicka = v.den.empty();
    for (int o = 1; o <= 3; ++o) {
        const bool tato = klasicka && o == v.obtiznost;
        s += "<a href=\"/?obtiznost=" + std::to_string(o) + "&amp;obdobi=" + obdobi + "\">" +
             (tato ? "<b>" : "") + "obtížnost " + obtiznosti[o] + (tato ? "</b>" : "") + "</a> ";
    }
    s += "| <a href=\"/?obtiznost=" + std::to_string(v.obtiznost) +
         "&amp;obdobi=vse\">celkově</a> "
         "<a href=\"/?obtiznost=" +
         std::to_string(v.obtiznost) + "&amp;obdobi=mesic\">tento měsíc</a>";
    if (!v.hrac.empty())
        s += " | hráč " + html_text(v.hrac);
    s += "</p>\n<p>Plavba dne:";
    // Only the 14 latest days are fetched; an older day, or one without games, is put in front so
    // that the board shown has its own link.
    if (!klasicka && std::find(dny.begin(), dny.end(), v.den) == dny.end())
        dny.insert(dny.begin(), v.den);
    for (const std::string &d : dny) {
        const bool tento = d == v.den;
        s += " <a href=\"/?den=" + d + "\">" + (tento ? "<b>" : "") + d + (tento ? "</b>" : "") +
             "</a>";
    }
    if (dny.empty())
        s += " zatím žádná";
    if (!klasicka)
        s += "</p>\n<h2>Plavba dne " + v.den + "</h2>\n<p>";
    s += "</p>\n<table>\n<tr><th>#</th><th>Jméno</th><th>Majetek</th><th>Obtížnost</th>"
         "<th>Měsíců</th><th>Datum</th><th></th></tr>\n";
    for (const Polozka &h : hry) {
        // The path stands plain in the download link but percent-encoded in the replay link, where
        // it is the value of a query parameter and its slashes become %2F.
        const std::string zaznam = "/api/hry/" + h.id + "/zaznam";
        s += "<tr><td class=\"c\">" + std::to_string(h.poradi) +
             "</td><td><a href=\"/?" +
             (h.den.empty() ? "obtiznost=" + std::to_string(h.obtiznost) : "den=" + h.den) +
             "&amp;hrac=" + url_text(h.jmeno) + "\">" + html_text(h.jmeno) +
             "</a></td><td class=\"c\">" + std::to_string(h.majetek) + "$</td><td>" +
             obtiznosti[h.obtiznost] + "</td><td class=\"c\">" + std::to_string(h.mesicu) +
             "</td><td>" + datum(h.cas) + "</td><td>";
        if (stranka_)
            s += "<a href=\"/hra/?zaznam=" + url_text(zaznam) + "\">přehrát</a> ";
        s += "<a href=\"" + zaznam + "\">stáhnout</a></td></tr>\n";
    }
    s += "</table>\n";
    if (hry.empty())
        s += "<p>Zatím tu není žádná hra.</p>\n";
    s += "</body>\n</html>\n";
    Odpoved o;
    o.typ = "text/html; charset=utf-8";
    o.telo = std::move(s);
    return o;
}

Odpoved Sluzba::hra(std::string_view id) {
    try {
        // The entry and its record are read by two separate calls, and the game counts as found
        // only if both return something.
        std::optional<Polozka> p = uloziste_.hra(id);
        std::optional<std::string> z = uloziste_.zaznam(id);
        if (!p || !z)
            return chyba(404, "taková hra tu není");
        Odpoved o;
        o.telo = json(*p);
        // Reopens the object by dropping its closing brace: {...,"den":null} becomes
        // {...,"den":null,"zaznam":"..."}.
        o.telo.pop_back();
        o.telo += ",\"zaznam\":" + json_text(*z) + "}";
        return o;
    } catch (const ChybaUloziste &) {
        return pretizeno("databáze je nedostupná, zkuste to znovu");
    }
}

Odpoved Sluzba::zaznam(std::string_view id) {
    try {
        std::optional<std::string> z = uloziste_.zaznam(id);
        if (!z)
            return chyba(404, "taková hra tu není");
        Odpoved o;
        o.typ = "text/plain; charset=utf-8";
        o.telo = std::move(*z);
        // The file name takes the first 16 characters of the id; substr accepts a shorter one and
        // uses it whole.
        o.hlavicky.emplace_back("Content-Disposition", "attachment; filename=\"vorak-" +
                                                           std::string(id.substr(0, 16)) +
                                                           ".zaznam\"");
        return o;
    } catch (const ChybaUloziste &) {
        return pretizeno("databáze je nedostupná, zkuste to znovu");
    }
}

Odpoved Sluzba::zdravi() {
    if (!uloziste_.zdravi())
        return pretizeno("databáze je nedostupná");
    Odpoved o;
    o.telo = "{\"stav\":\"v pořádku\"}";
    return o;
}

} // namespace server
