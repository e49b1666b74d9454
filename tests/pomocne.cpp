/*
 * Supports tests that run the game on a scripted console. The fixture resets the session before
 * each test and unhooks what it lent out afterwards; keys go in through its queue, and the screen
 * comes back as UTF-8 text. Texts are laid out in code page 852, where one byte is one column, and
 * converted only at the end. The remaining helpers read and write files of the working directory
 * and load fixtures from the source tree.
 */
#include "pomocne.h"

#include <iterator>

#include <fstream>
#include <sstream>

#include "cp852.h"
#include "mesta.h"
#include "obrazovka.h"

namespace fs = std::filesystem;

// An exhausted script yields 0 without a check. A scripted value outside 0..n-1 marks the test as
// failed but is still returned, as EXPECT does not stop the run.
i32 SkriptovanaNahoda::nahodne(i32 n) {
    if (pozice >= hodnoty.size())
        return 0;
    i32 v = hodnoty[pozice++];
    EXPECT_GE(v, 0) << "scripted draw out of range for n=" << n;
    EXPECT_LT(v, n) << "scripted draw out of range for n=" << n;
    return v;
}

void Konzolovy::SetUp() {
    // These names are references into r, so assigning replaces the contents and leaves the
    // references bound.
    my = StavMY{};
    kon = Konzole{};
    hra = Hra{};
    tok = Tok{};
    nastav_platformu(&p);
    r.nastav_nahodu(nullptr);
    r.zasej_nahodu(1);
}

void Konzolovy::TearDown() {
    if (HasFailure())
        std::fprintf(stderr, "%s", vypis_obrazovky(kon).c_str());
    // The source may have been a local of the test body, and p goes away with the fixture, so
    // neither may stay registered.
    r.nastav_nahodu(nullptr);
    nastav_platformu(nullptr);
}

void Konzolovy::pis(const std::string &utf8) {
    // Without the cast, a letter above 127 would be queued as a negative code where char is
    // signed: á is 160, not -96.
    for (char c : cp852::z_utf8(utf8))
        p.klavesy.push_back(static_cast<unsigned char>(c));
}

std::string vypis_obrazovky(const Konzole &kon) {
    std::string s =
        "+--------------------------------------------------------------------------------+\n";
    for (int y = 1; y <= Konzole::vyska; ++y)
        s += "|" + kon.radek(y) + "|\n";
    return s +
           "+--------------------------------------------------------------------------------+\n";
}

std::string popis_klaves(const std::vector<int> &kody) {
    static const std::pair<int, const char *> druhe[] = {
        {klavesa::nahoru, "nahoru"}, {klavesa::dolu, "dolu"}, {klavesa::vlevo, "vlevo"},
        {klavesa::vpravo, "vpravo"}, {klavesa::home, "home"}, {klavesa::end, "end"},
        {klavesa::pgup, "pgup"},     {klavesa::pgdn, "pgdn"}, {klavesa::insert, "insert"},
        {klavesa::del, "del"},       {klavesa::f1, "f1"}};
    std::string s;
    for (auto k = kody.begin(); k != kody.end(); ++k) {
        if (!s.empty())
            s += ' ';
        // The second code is consumed together with its prefix, so it is not printed again as a
        // key of its own. One with no name here, say 99, shows as "0,99"; a prefix at the very end
        // falls through and prints as a plain number.
        if (*k == klavesa::rozsirena && std::next(k) != kody.end()) {
            ++k;
            std::string jmeno = "0," + std::to_string(*k);
            for (const auto &[kod, nazev] : druhe)
                if (kod == *k)
                    jmeno = nazev;
            s += jmeno;
        } else if (*k == klavesa::enter) {
            s += "enter";
        } else if (*k == klavesa::esc) {
            s += "esc";
        } else if (*k == klavesa::backspace) {
            s += "backspace";
        } else if (*k == klavesa::mezera) {
            s += "mezera";
        } else if (*k > ' ' && *k < 127) {
            s += static_cast<char>(*k);
        } else {
            s += std::to_string(*k);
        }
    }
    return s;
}

std::string rada(std::initializer_list<std::pair<int, std::string>> kusy) {
    std::string b(45, ' ');
    for (const auto &[x, t] : kusy) {
        std::string c = cp852::z_utf8(t);
        // Columns count from 1, so {3, "á"} overwrites the single byte at index 2, and a later
        // piece wins over an earlier one. A text running past column 45 makes the row longer
        // instead of being cut.
        b.replace(static_cast<std::size_t>(x - 1), c.size(), c);
    }
    return cp852::do_utf8(b);
}

std::string hlaseni(const std::string &utf8) {
    std::string c = cp852::z_utf8(utf8);
    // Pads to 80 columns, and cuts a longer text there.
    c.resize(80, ' ');
    return cp852::do_utf8(c);
}

std::optional<std::string> soubor(const fs::path &jmeno) {
    std::ifstream f(jmeno, std::ios::binary);
    if (!f)
        return std::nullopt;
    std::ostringstream s;
    // An empty file gives an empty string, distinct from the nullopt of a file that cannot be
    // opened.
    s << f.rdbuf();
    return s.str();
}

void vytvor(const fs::path &jmeno, const std::string &obsah) {
    std::ofstream(jmeno, std::ios::binary) << obsah;
}

std::string predloha(const char *jmeno) {
    auto s = soubor(fs::path(VORAK_ZDROJE) / "tests" / "data" / jmeno);
    // A missing fixture fails the test, which still goes on with an empty text.
    EXPECT_TRUE(s) << "fixture " << jmeno;
    return s.value_or("");
}

std::set<std::string> adresar() {
    std::set<std::string> jmena;
    for (const auto &e : fs::directory_iterator("."))
        if (e.path().filename() != ".vorak.lock") // it stays; the lock tests look at it
            jmena.insert(e.path().filename().string());
    return jmena;
}

void mesta_z_dat(Hra &h) {
    auto s = soubor(fs::path(VORAK_ZDROJE) / "data" / "mesta.dat");
    // ASSERT leaves only this helper, so the calling test continues after a failure.
    ASSERT_TRUE(s);
    ASSERT_EQ(nacti_mesta(*s, h.nazvy_mest), 20);
}
