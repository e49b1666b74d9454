/*
 * Keeps a played game as keys, times and state digests, and turns it into lines of text and back.
 * Zaznam::klavesa collects codes and times in the open stretch, and konec_mesice closes that
 * stretch as a month. zapis_zaznamu writes the whole record and seals it with a digest of the
 * lines before. cti_zaznam reads the lines in the same order, adding up the digest as it goes, and
 * on the first thing it cannot accept gives a reason and a line number with an empty record. The
 * other readers start from that result and add checks against the rules and for unverified games.
 */
#include "zaznam.h"

#include <charconv>

#include "hex.h"
#include "otisk.h"
#include "preklad.h"
#include "stav.h"

// The layout, a line each, every line ending in LF:
//   vorak-zaznam 1                    the format and its version
//   hra 1.0.0                         the header: "key value"; a key that begins with '?' is
//   pravidla 1                        optional and skipped when unknown, any other is
//   mesta <digest>                    required
//   jazyk cs <digest>
//   seminko 1738
//   nahrano 812 1730                  where a save was loaded: codes before each point
//   ?neovereno 3
//   m <digest> <keys> <times>         a month: the state's digest at its end, then its keys
//   k <keys> <times>                  the keys after the last month
//   vysledek <fortune> <months> <voyages> <difficulty> <name>
//   konec <digest>                    the digest of every line above it
// Keys: a printable ASCII code stands for itself except \ _ ~; '_' is a blank, '~' Enter;
// \\ \_ \~ the three themselves, \e Esc, \b Backspace, \^ \v \< \> the arrows (0 and 72, 80,
// 75, 77) and \xHH any code. Times: one character a key, 0-9 a-z A-Z for 0..61 tenths of a
// second, {N} for more.

namespace {

// The blank at the end belongs to the mark, so what follows it on the first line is the version
// number alone.
constexpr std::string_view znacka = "vorak-zaznam ";

// An arrow is two codes, 0 and then kod; in the text it is a backslash and znak. Writer and reader
// share the table below, so the two directions cannot drift apart.
struct Sipka {
    char znak;
    unsigned char kod;
};
constexpr Sipka sipky[] = {{'^', 72}, {'v', 80}, {'<', 75}, {'>', 77}};

// No blank or control byte may reach the output, because blanks separate the fields of a line and
// LF ends it.
void zapis_kody(std::string &ven, std::string_view kody) {
    static const char cifry[] = "0123456789abcdef";
    for (std::size_t i = 0; i < kody.size(); ++i) {
        auto k = static_cast<unsigned char>(kody[i]);
        // Only a 0 followed by an arrow's code is shortened: 0 72 becomes \^, while 0 59 becomes
        // \x00 and then a plain semicolon. Key boundaries are not looked at, and need not be: 0 0
        // 72 becomes \x00\^, which reads back as the same three codes.
        if (k == 0 && i + 1 < kody.size()) {
            auto druhy = static_cast<unsigned char>(kody[i + 1]);
            bool sipka = false;
            for (const Sipka &s : sipky)
                if (s.kod == druhy) {
                    ven += '\\', ven += s.znak, sipka = true;
                    break;
                }
            if (sipka) {
                // Steps over the second code, which the arrow's letter already stands for.
                ++i;
                continue;
            }
        }
        switch (k) {
        case ' ':
            ven += '_';
            break;
        case 13:
            ven += '~';
            break;
        case 27:
            ven += "\\e";
            break;
        case 8:
            ven += "\\b";
            break;
        case '\\':
            ven += "\\\\";
            break;
        case '_':
            ven += "\\_";
            break;
        case '~':
            ven += "\\~";
            break;
        default:
            if (k > ' ' && k < 127) {
                ven += static_cast<char>(k);
            } else {
                ven += "\\x";
                ven += cifry[k >> 4];
                ven += cifry[k & 15];
            }
        }
    }
}

// The codes of a field of keys, appended; false on anything that is no key.
bool cti_kody(std::string_view s, std::string &kody) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '_') {
            kody += ' ';
        } else if (c == '~') {
            kody += '\r';
        } else if (c != '\\') {
            // A raw blank, control or non-ASCII byte is refused here, since the writer gives each
            // of these an escape or a sign of its own.
            if (c <= ' ' || c >= 127)
                return false;
            kody += c;
        } else {
            if (++i >= s.size())
                return false;
            char d = s[i];
            bool sipka = false;
            for (const Sipka &sp : sipky)
                if (sp.znak == d) {
                    // One escape yields two codes, so the number of codes read can exceed the
                    // number of signs a reader sees as keys.
                    kody += '\0', kody += static_cast<char>(sp.kod), sipka = true;
                    break;
                }
            if (sipka)
                continue;
            switch (d) {
            case '\\':
            case '_':
            case '~':
                kody += d;
                break;
            case 'e':
                kody += '\x1b';
                break;
            case 'b':
                kody += '\b';
                break;
            case 'x': {
                // Both digits must lie inside the field: for \x4 the index stands on the x at 1,
                // the size is 3, and 1 + 2 is already past the end.
                if (i + 2 >= s.size())
                    return false;
                int a = hodnota_hex(s[i + 1]), b = hodnota_hex(s[i + 2]);
                if (a < 0 || b < 0)
                    return false;
                // \x81 gives 8 << 4 | 1 = 129. A code with a plain form is accepted here too, so
                // \x41 is read as A.
                kody += static_cast<char>(a << 4 | b);
                i += 2;
                break;
            }
            default:
                return false;
            }
        }
    }
    return true;
}

// The keys that begin in a run of codes. `ceka` says on entry that the run begins with the
// second code of a key whose 0 came before it, and on exit that the run ends with a key's 0.
long pocet_klaves(std::string_view kody, bool &ceka) {
    long n = 0;
    // For the codes 0 72 65 the count is two: the 0 opens a key, 72 only completes it, and 65 is a
    // key by itself. A 0 standing as a second code is skipped like any other and opens nothing.
    for (char c : kody) {
        if (ceka) {
            ceka = false;
            continue;
        }
        ++n;
        ceka = c == '\0';
    }
    return n;
}

// The position of a character is the time it stands for: f is 15 and Z is 61.
constexpr char znaky_casu[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The array's size includes the closing null, so one is taken off and 62 remain; 62 is thus the
// first time written in braces.
constexpr unsigned jednoznakovych = sizeof znaky_casu - 1;

void zapis_casy(std::string &ven, const std::vector<std::uint16_t> &casy) {
    for (std::uint16_t t : casy) {
        if (t < jednoznakovych) {
            ven += znaky_casu[t];
        } else {
            ven += '{';
            ven += std::to_string(t);
            ven += '}';
        }
    }
}

// A plain decimal number no greater than `nejvic`: no sign, no leading zero.
template <typename T> bool cislo(std::string_view s, T nejvic, T &v) {
    // The first character must be a digit because from_chars would take a minus sign for a signed
    // T. With leading zeros refused as well, a number has a single spelling: 0 passes, 07 does
    // not.
    if (s.empty() || (s.size() > 1 && s[0] == '0') || s[0] < '0' || s[0] > '9')
        return false;
    T h{};
    auto [p, chyba] = std::from_chars(s.data(), s.data() + s.size(), h);
    // Three failures meet here: a number too large for T, characters left after the digits as in
    // 12a, and a value over the limit. The result sits in h until then, so v keeps its old value
    // on failure.
    if (chyba != std::errc{} || p != s.data() + s.size() || h > nejvic)
        return false;
    v = h;
    return true;
}

bool cti_casy(std::string_view s, std::vector<std::uint16_t> &casy) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '{') {
            // A time in braces must be one that needs them: {62} is read, {61} is refused because
            // Z says the same. The missing brace is tested first, before its position is used as a
            // length.
            std::size_t konec = s.find('}', i);
            std::uint16_t t = 0;
            if (konec == std::string_view::npos ||
                !cislo<std::uint16_t>(s.substr(i + 1, konec - i - 1), nejdelsi_pauza, t) ||
                t < jednoznakovych)
                return false;
            casy.push_back(t);
            i = konec;
        } else {
            std::size_t t = std::string_view(znaky_casu).find(c);
            if (t == std::string_view::npos)
                return false;
            casy.push_back(static_cast<std::uint16_t>(t));
        }
    }
    return true;
}

// Splits off the next blank-separated word of a line.
std::string_view slovo(std::string_view &s) {
    // With no blank left the whole rest is the word and s becomes empty. Two blanks in a row give
    // an empty word at the next call, which the callers' checks then refuse; a single blank at the
    // end vanishes unnoticed.
    std::size_t mezera = s.find(' ');
    std::string_view w = s.substr(0, mezera);
    s.remove_prefix(mezera == std::string_view::npos ? s.size() : mezera + 1);
    return w;
}

bool hlavicka_hodnota(std::string_view s) {
    return !s.empty() && s.find(' ') == std::string_view::npos;
}

} // namespace

void Zaznam::klavesa(int kod, std::int64_t desetin) {
    // The second code of a key without a character follows its 0 and takes no time of its own.
    bool druhy = druhy_kod;
    druhy_kod = !druhy && kod == 0;
    rozehrany.kody += static_cast<char>(static_cast<unsigned char>(kod));
    // One time is stored per key, not per code, which is the balance cti_zaznam demands of a line.
    // A negative time is stored as 0, one over the limit as nejdelsi_pauza.
    if (!druhy)
        rozehrany.casy.push_back(static_cast<std::uint16_t>(desetin < 0 ? 0
                                                            : desetin > nejdelsi_pauza
                                                                ? nejdelsi_pauza
                                                                : desetin));
}

void Zaznam::konec_mesice(std::uint64_t otisk) {
    Mesic m;
    // Moves just the codes and times into the month. The open stretch is then replaced by a fresh
    // one, since a moved-from value cannot be relied on to be empty. druhy_kod is left alone: a
    // key's 0 may end one month and its second code begin the next.
    static_cast<Usek &>(m) = std::move(rozehrany);
    m.otisk = otisk;
    mesice.push_back(std::move(m));
    rozehrany = Usek{};
}

std::size_t Zaznam::pocet_kodu() const {
    // Counts codes, not keys, so an arrow adds two. Positions in nahrano are checked against a
    // count in the same unit.
    std::size_t n = rozehrany.kody.size();
    for (const Mesic &m : mesice)
        n += m.kody.size();
    return n;
}

const char *zprava(Odmitnuti o) {
    switch (o) {
    case Odmitnuti::zadne:
        return preloz("zaznam:80", "Záznam je v pořádku."_k);
    case Odmitnuti::prilis_velky:
        return preloz("zaznam:80", "Záznam je příliš velký."_k);
    case Odmitnuti::neni_zaznam:
        return preloz("zaznam:80", "Soubor není záznam hry."_k);
    case Odmitnuti::jina_verze:
        return preloz("zaznam:80", "Záznam je v jiné verzi, než jakou tato hra čte."_k);
    case Odmitnuti::useknuty:
        return preloz("zaznam:80", "Záznam je useknutý."_k);
    case Odmitnuti::upraveny:
        return preloz("zaznam:80", "Záznam byl upraven: jeho součet nesouhlasí."_k);
    case Odmitnuti::poskozeny:
        return preloz("zaznam:80", "Záznam je poškozený."_k);
    case Odmitnuti::neznamy_udaj:
        return preloz("zaznam:80", "Záznam má údaj, kterému tato hra nerozumí."_k);
    case Odmitnuti::jina_pravidla:
        return preloz("zaznam:80", "Záznam je hra podle jiných pravidel."_k);
    case Odmitnuti::jiny_seznam_mest:
        return preloz("zaznam:80", "Záznam je hra s jiným seznamem měst (mesta.dat)."_k);
    case Odmitnuti::jiny_jazyk:
        return preloz("zaznam:80", "Záznam je hra v jazyce, který tato hra nemá."_k);
    case Odmitnuti::neovereny:
        return preloz("zaznam:80", "Záznam je neověřený: hra v něm pokračovala z uložené hry bez záznamu."_k);
    }
    // Reached only by a value that none of the cases lists.
    return "";
}

std::string zapis_zaznamu(const Zaznam &z) {
    std::string ven;
    ven += znacka;
    ven += std::to_string(verze_zaznamu) + "\n";
    ven += "hra " + z.verze_hry + "\n";
    ven += "pravidla " + std::to_string(z.pravidla) + "\n";
    ven += "mesta " + sestnactkove(z.otisk_mest) + "\n";
    ven += "jazyk " + z.jazyk + " " + sestnactkove(z.otisk_katalogu) + "\n";
    ven += "seminko " + std::to_string(z.seminko) + "\n";
    // Lines without content are left out altogether, because the reader refuses a header key that
    // has no value.
    if (!z.nahrano.empty()) {
        ven += "nahrano";
        for (std::size_t n : z.nahrano)
            ven += " " + std::to_string(n);
        ven += "\n";
    }
    if (z.neovereno)
        ven += "?neovereno " + std::to_string(*z.neovereno) + "\n";
    if (!z.denni.empty())
        ven += "?denni " + z.denni + "\n";
    // Writes its own leading blank, so a month without keys ends right after its digest. The
    // reader allows that for a month but not for a k line, which is why the k line below is
    // written only when there are codes.
    auto usek = [&ven](const Usek &u) {
        if (u.kody.empty())
            return;
        ven += ' ';
        zapis_kody(ven, u.kody);
        ven += ' ';
        zapis_casy(ven, u.casy);
    };
    for (const Mesic &m : z.mesice) {
        ven += "m " + sestnactkove(m.otisk);
        usek(m);
        ven += '\n';
    }
    if (!z.rozehrany.kody.empty()) {
        ven += 'k';
        usek(z.rozehrany);
        ven += '\n';
    }
    if (z.zaver) {
        const ZaverHry &v = *z.zaver;
        ven += "vysledek " + std::to_string(v.jmeni) + " " + std::to_string(v.mesicu) + " " +
               std::to_string(v.plaveb) + " " + std::to_string(v.obtiznost) + " ";
        // Escaping keeps the name a single word: a blank in it becomes an underscore, as the
        // reader expects of the last field.
        zapis_kody(ven, v.jmeno);
        ven += '\n';
    }
    // The digest is computed before this line is appended, so it covers everything up to and
    // including the LF of the line above, and nothing of its own line.
    ven += "konec " + sestnactkove(otisk_bajtu(ven)) + "\n";
    return ven;
}

PrectenyZaznam cti_zaznam(std::string_view text) {
    PrectenyZaznam p;
    std::size_t cislo_radku = 0;
    // Clears the half-read record before returning, so a refusal carries only its reason and line.
    // Places that refuse because a line is absent raise the counter first, to name the line where
    // it should have stood.
    auto odmitni = [&p, &cislo_radku](Odmitnuti o) {
        p.odmitnuti = o;
        p.radek = cislo_radku;
        p.zaznam = Zaznam{};
        return p;
    };
    if (text.size() > nejvetsi_zaznam)
        return odmitni(Odmitnuti::prilis_velky);

    Zaznam &z = p.zaznam;
    Otisk soucet;
    std::size_t pozice = 0;
    std::string_view r;
    // The next whole line, its LF and a CR before it taken off; false at the end of the text
    // or of its last whole line.
    auto radek = [&]() {
        std::size_t lf = text.find('\n', pozice);
        if (lf == std::string_view::npos)
            return false;
        r = text.substr(pozice, lf - pozice);
        pozice = lf + 1;
        ++cislo_radku;
        if (!r.empty() && r.back() == '\r')
            r.remove_suffix(1);
        return true;
    };
    auto tisknutelny_ascii = [](std::string_view s) {
        for (char c : s)
            if (c < ' ' || c > '~')
                return false;
        return true;
    };

    if (!radek()) {
        // Only the beginning of a first line: cut off, or no record at all.
        std::string_view zacatek = text.substr(0, znacka.size());
        ++cislo_radku;
        // Without any LF, "vorak-z" or a first line lacking only its end counts as cut off, and so
        // does an empty text, while "abc" is no record.
        return odmitni(std::string_view(znacka).starts_with(zacatek) || zacatek.starts_with(znacka)
                           ? Odmitnuti::useknuty
                           : Odmitnuti::neni_zaznam);
    }
    if (!r.starts_with(znacka))
        return odmitni(Odmitnuti::neni_zaznam);
    int verze = 0;
    if (!cislo(r.substr(znacka.size()), 1'000'000, verze))
        return odmitni(Odmitnuti::neni_zaznam);
    // Checked before any other line is read, so a different layout is reported as another version
    // and not as damage.
    if (verze != verze_zaznamu)
        return odmitni(Odmitnuti::jina_verze);
    // The line enters the digest without its CR and with a single LF, so a record whose line ends
    // became CRLF still gives the same sum.
    soucet.bajty(r), soucet.bajt('\n');

    // The header, up to the first line of play.
    bool ma_hru = false, ma_pravidla = false, ma_mesta = false, ma_jazyk = false,
         ma_seminko = false;
    std::size_t radek_neovereno = 0, radek_nahrano = 0;
    // The blank is part of each comparison; without it the header key mesta would pass for a
    // month.
    auto je_hra = [](std::string_view s) {
        return s == "m" || s.starts_with("m ") || s.starts_with("k ") ||
               s.starts_with("vysledek ") || s.starts_with("konec ");
    };
    for (;;) {
        // The first line of play is only peeked at. Position and line number go back so that the
        // second loop reads it again, and it is not added to the digest here, or it would count
        // twice.
        std::size_t zpet = pozice, zpet_radek = cislo_radku;
        if (!radek())
            return ++cislo_radku, odmitni(Odmitnuti::useknuty);
        if (!tisknutelny_ascii(r))
            return odmitni(Odmitnuti::poskozeny);
        if (je_hra(r)) {
            pozice = zpet, cislo_radku = zpet_radek;
            break;
        }
        soucet.bajty(r), soucet.bajt('\n');
        std::string_view hodnota = r;
        std::string_view klic = slovo(hodnota);
        // Each branch for a known key clears this when its key has been seen before; the test
        // after the chain then refuses the repeated line.
        bool jednou = true;
        auto prvni = [&jednou](bool &ma) { jednou = !ma, ma = true; };
        if (klic.empty() || hodnota.empty())
            return odmitni(Odmitnuti::poskozeny);
        if (klic == "hra") {
            prvni(ma_hru);
            if (!hlavicka_hodnota(hodnota) || hodnota.size() > 32)
                return odmitni(Odmitnuti::poskozeny);
            z.verze_hry = hodnota;
        } else if (klic == "pravidla") {
            prvni(ma_pravidla);
            if (!cislo(hodnota, 1'000'000, z.pravidla))
                return odmitni(Odmitnuti::poskozeny);
        } else if (klic == "mesta") {
            prvni(ma_mesta);
            if (!ze_sestnactkove(hodnota, z.otisk_mest))
                return odmitni(Odmitnuti::poskozeny);
        } else if (klic == "jazyk") {
            prvni(ma_jazyk);
            // Takes the language code off the front, leaving only the catalogue's digest in
            // hodnota.
            std::string_view kod = slovo(hodnota);
            bool pismena = !kod.empty() && kod.size() <= 8;
            for (char c : kod)
                pismena = pismena && c >= 'a' && c <= 'z';
            if (!pismena || !ze_sestnactkove(hodnota, z.otisk_katalogu))
                return odmitni(Odmitnuti::poskozeny);
            z.jazyk = kod;
        } else if (klic == "seminko") {
            prvni(ma_seminko);
            if (!cislo<std::uint32_t>(hodnota, 0xFFFFFFFFu, z.seminko))
                return odmitni(Odmitnuti::poskozeny);
        } else if (klic == "nahrano") {
            // The line number doubles as the mark that the key was seen: lines count from 1, so 0
            // means not yet. It is also the line reported if the positions later prove too large.
            jednou = radek_nahrano == 0;
            radek_nahrano = cislo_radku;
            // Strictly rising, a few numbers: as many as a record has codes at most; one
            // blank between each two, as they are written.
            if (hodnota.back() == ' ')
                return odmitni(Odmitnuti::poskozeny);
            while (!hodnota.empty()) {
                // Taking 812 1730 passes, 812 812 does not. A doubled blank yields an empty word,
                // which cislo refuses.
                std::size_t n = 0;
                if (z.nahrano.size() >= 10'000 || !cislo(slovo(hodnota), nejvic_kodu, n) ||
                    (!z.nahrano.empty() && n <= z.nahrano.back()))
                    return odmitni(Odmitnuti::poskozeny);
                z.nahrano.push_back(n);
            }
        } else if (klic == "?neovereno") {
            int m = 0;
            jednou = !z.neovereno;
            if (!cislo(hodnota, 1'000'000, m))
                return odmitni(Odmitnuti::poskozeny);
            z.neovereno = m;
            radek_neovereno = cislo_radku;
        } else if (klic == "?denni") {
            // An empty value was refused above, so a filled field proves an earlier line.
            jednou = z.denni.empty();
            if (hodnota.size() > 32)
                return odmitni(Odmitnuti::poskozeny);
            z.denni = hodnota;
        } else if (klic[0] != '?') {
            // An unknown key with a question mark falls through and is ignored, even when
            // repeated, but its line is already in the digest, so altering it still breaks the
            // sum.
            return odmitni(Odmitnuti::neznamy_udaj);
        }
        if (!jednou)
            return odmitni(Odmitnuti::poskozeny);
    }
    // Stepping back left the counter on the last header line, so one more names the line where
    // play begins, the place where the lacking key was still possible.
    if (!(ma_hru && ma_pravidla && ma_mesta && ma_jazyk && ma_seminko))
        return ++cislo_radku, odmitni(Odmitnuti::poskozeny);

    // The play: months, the keys after them, the result, the end.
    enum { mesice, rozehrano, vysledek } cast = mesice;
    std::size_t kodu = 0;
    // The keys and the times of a line, appended to u.
    bool ceka = false; // the codes so far end with a key's 0
    auto usek = [&kodu, &ceka](std::string_view zbytek, Usek &u, bool prazdny) {
        if (zbytek.empty())
            return prazdny ? Odmitnuti::zadne : Odmitnuti::poskozeny;
        std::string_view kody = slovo(zbytek);
        if (kody.empty() || zbytek.empty() || !cti_kody(kody, u.kody))
            return Odmitnuti::poskozeny;
        // The limit holds for all lines of play together, not for each one.
        if ((kodu += u.kody.size()) > nejvic_kodu)
            return Odmitnuti::prilis_velky;
        // ceka runs on from line to line. If a month ends with a key's 0 and the next line holds
        // the codes 59 65, then 59 completes the old key and that line needs one time, not two.
        if (!cti_casy(zbytek, u.casy) ||
            pocet_klaves(u.kody, ceka) != static_cast<long>(u.casy.size()))
            return Odmitnuti::poskozeny;
        return Odmitnuti::zadne;
    };
    for (;;) {
        if (!radek())
            return ++cislo_radku, odmitni(Odmitnuti::useknuty);
        if (!tisknutelny_ascii(r))
            return odmitni(Odmitnuti::poskozeny);
        std::string_view zbytek = r;
        std::string_view znak = slovo(zbytek);
        // Handled before the line is added to the digest, because a digest cannot cover itself.
        // Nothing may follow this line, not even an empty one.
        if (znak == "konec") {
            std::uint64_t v = 0;
            if (!ze_sestnactkove(zbytek, v))
                return odmitni(Odmitnuti::poskozeny);
            if (v != soucet.hodnota())
                return odmitni(Odmitnuti::upraveny);
            if (pozice != text.size())
                return ++cislo_radku, odmitni(Odmitnuti::poskozeny);
            break;
        }
        soucet.bajty(r), soucet.bajt('\n');
        // Damaged until a branch succeeds, so an unknown word or a line out of turn is refused
        // without a case of its own. cast only moves forward: months, then at most one k line,
        // then at most one result.
        Odmitnuti o = Odmitnuti::poskozeny;
        if (znak == "m" && cast == mesice) {
            Mesic m;
            std::string_view otisk = slovo(zbytek);
            if (ze_sestnactkove(otisk, m.otisk))
                o = usek(zbytek, m, true);
            if (o == Odmitnuti::zadne)
                z.mesice.push_back(std::move(m));
        } else if (znak == "k" && cast == mesice) {
            o = usek(zbytek, z.rozehrany, false);
            cast = rozehrano;
        } else if (znak == "vysledek" && cast != vysledek) {
            ZaverHry v;
            // The bound is 3 x 2^31 = 6442450944 on either side of zero, beyond 32 bits, hence the
            // 64-bit type.
            constexpr std::int64_t mez = std::int64_t{3} << 31;
            std::int64_t jmeni = 0;
            std::string_view j = slovo(zbytek);
            // The sign is taken off by hand because cislo accepts none; -0 is refused below, so
            // zero has one spelling.
            bool zaporne = j.starts_with('-');
            if (zaporne)
                j.remove_prefix(1);
            // The words are consumed from left to right, so the order of these conditions is the
            // order of the fields. The month count must equal the number of m lines already read,
            // and the name is judged printable only after its escapes are decoded.
            if (cislo(j, mez, jmeni) && !(zaporne && jmeni == 0) &&
                cislo(slovo(zbytek), 1'000'000, v.mesicu) &&
                cislo(slovo(zbytek), 1'000'000, v.plaveb) && cislo(slovo(zbytek), 3, v.obtiznost) &&
                v.obtiznost >= 1 && static_cast<std::size_t>(v.mesicu) == z.mesice.size() &&
                !zbytek.empty() && zbytek.find(' ') == std::string_view::npos &&
                cti_kody(zbytek, v.jmeno) && v.jmeno.size() <= nejdelsi_jmeno &&
                tisknutelny(v.jmeno)) {
                v.jmeni = zaporne ? -jmeni : jmeni;
                z.zaver = std::move(v);
                o = Odmitnuti::zadne;
            }
            cast = vysledek;
        }
        if (o != Odmitnuti::zadne)
            return odmitni(o);
    }
    // Lets a record that ends with a key's 0 be continued: the next code given to klavesa is then
    // taken as that key's second one and gets no time.
    z.druhy_kod = ceka;
    // Possible only now that the months are counted: 3 with three months passes, 3 with two is
    // refused. The line reported is the header's, not the last one read.
    if (z.neovereno && static_cast<std::size_t>(*z.neovereno) > z.mesice.size()) {
        cislo_radku = radek_neovereno;
        return odmitni(Odmitnuti::poskozeny);
    }
    // The positions rise strictly, so testing the last one covers them all. A position equal to
    // the number of codes is allowed: a save loaded after the last key.
    if (!z.nahrano.empty() && z.nahrano.back() > kodu) {
        cislo_radku = radek_nahrano;
        return odmitni(Odmitnuti::poskozeny);
    }
    return p;
}

Odmitnuti over_pravidla(const Zaznam &z, const Pravidla &p) {
    // The order decides which reason is given when several things differ: rules first, then towns,
    // then language.
    if (z.pravidla != p.verze)
        return Odmitnuti::jina_pravidla;
    if (z.otisk_mest != p.otisk_mest)
        return Odmitnuti::jiny_seznam_mest;
    // Code and digest must match in the same entry, so a known language with a different catalogue
    // is refused like an unknown one.
    for (const auto &[jazyk, otisk] : p.jazyky)
        if (jazyk == z.jazyk && otisk == z.otisk_katalogu)
            return Odmitnuti::zadne;
    return Odmitnuti::jiny_jazyk;
}

PrectenyZaznam cti_zaznam(std::string_view text, const Pravidla &pravidla) {
    PrectenyZaznam p = cti_zaznam(text);
    if (p) {
        Odmitnuti o = over_pravidla(p.zaznam, pravidla);
        if (o != Odmitnuti::zadne) {
            p.odmitnuti = o;
            p.radek = 0;
            p.zaznam = Zaznam{};
        }
    }
    return p;
}

PrectenyZaznam cti_overitelny_zaznam(std::string_view text, const Pravidla &pravidla) {
    PrectenyZaznam p = cti_zaznam(text, pravidla);
    // The mere presence of the mark refuses the record here, whatever its number, 0 included; the
    // plain readers let such a record through.
    if (p && p.zaznam.neovereno) {
        p.odmitnuti = Odmitnuti::neovereny;
        p.zaznam = Zaznam{};
    }
    return p;
}
