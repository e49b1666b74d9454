// Test helpers: a fresh toolkit and game on a scripted console, keys to feed it, and views
// of the screen model as UTF-8 text.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "MY.h"
#include "obrazovka.h"
#include "relace.h"
#include "stav.h"

// The arrow keys as the program reads them: 0 then the second code.
namespace sipka {
inline const std::vector<int> nahoru{klavesa::rozsirena, klavesa::nahoru},
    dolu{klavesa::rozsirena, klavesa::dolu}, vlevo{klavesa::rozsirena, klavesa::vlevo},
    vpravo{klavesa::rozsirena, klavesa::vpravo};
} // namespace sipka

// Keys in order, from single codes and arrows: sled(sipka::vpravo, 'H', klavesa::enter).
template <class... Kusy> std::vector<int> sled(const Kusy &...kusy) {
    std::vector<int> v;
    auto pridej = [&v](const auto &kus) {
        if constexpr (std::is_convertible_v<decltype(kus), int>)
            v.push_back(kus);
        else
            v.insert(v.end(), kus.begin(), kus.end());
    };
    (pridej(kusy), ...);
    return v;
}

// A transition as a test failure shows it: the screen's number and how it is entered.
inline void PrintTo(const Prechod &p, std::ostream *os) {
    *os << "{obrazovka " << static_cast<int>(p.kam) << ", prichod " << static_cast<int>(p.jak)
        << "}";
}

// Keys by their names, for a table row's description: "vpravo H enter".
std::string popis_klaves(const std::vector<int> &kody);

// A scripted random source: returns the listed results of nahodne(n) in order, then
// falls back to 0.
class SkriptovanaNahoda : public ZdrojNahody {
  public:
    std::vector<i32> hodnoty;
    std::size_t pozice = 0;
    i32 nahodne(i32 n) override;
};

class Konzolovy : public ::testing::Test {
  protected:
    SkriptovanaPlatforma p;
    // The game under test, and its parts by the names the code gives them.
    Relace r{&p};
    Hra &hra = r.hra;
    Tok &tok = r.tok;
    StavMY &my = r.my;
    Konzole &kon = r.kon;
    void SetUp() override;
    void TearDown() override;

    // Queues keys: a UTF-8 text typed key by key (as code page 852 codes).
    void pis(const std::string &utf8);
    void stiskni(int kod) { p.klavesy.push_back(kod); }
    void stiskni(const std::vector<int> &kody) {
        for (int k : kody)
            p.klavesy.push_back(k);
    }
    // Row y of the screen, or n columns of it from x, as UTF-8.
    std::string radek(int y) const { return kon.radek(y); }
    std::string usek(int x, int y, int n) const { return kon.usek(x, y, n); }
    // Row y of the main window (screen row 6 + y), from its first column.
    std::string okno(int y) const { return kon.usek(3, 6 + y, 45); }
    int atribut(int x, int y) const { return kon.bunka(x, y).atribut; }
    // Runs a piece of the program until the scripted keys run out; false if it ended the
    // program instead.
    template <class F> bool dobehni(F &&f) {
        try {
            if constexpr (std::is_invocable_v<F, Relace &>)
                f(r); // a screen or a widget, given the game under test
            else
                f();
        } catch (const KonecSkriptu &) {
            return true;
        } catch (const KonecProgramu &) {
            return false;
        }
        return true;
    }
};

std::string vypis_obrazovky(const Konzole &kon);

// Whether a UTF-8 text starts with the given text (with both shown when it does not).
inline ::testing::AssertionResult ZacinaNa(const std::string &text, const std::string &vzor) {
    if (text.compare(0, vzor.size(), vzor) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << text << "\" does not start with \"" << vzor << "\"";
}

// The name of a table row's test: its number, then the letters and digits of how the row
// prints (its PrintTo), a minus as "m"; so the list of tests already says which row is which.
template <class Radek> std::string jmeno_radku(const ::testing::TestParamInfo<Radek> &info) {
    std::string s = std::to_string(info.index);
    bool novy_kus = true;
    for (char c : ::testing::PrintToString(info.param)) {
        if (s.size() >= 64)
            break;
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
            if (novy_kus)
                s += '_';
            s += c;
            novy_kus = false;
        } else if (c == '-') {
            s += novy_kus ? "_m" : "m";
            novy_kus = false;
        } else {
            novy_kus = true;
        }
    }
    return s;
}

// The name of a row that is one letter key.
inline std::string jmeno_klavesy(const ::testing::TestParamInfo<int> &info) {
    return std::string(1, static_cast<char>(info.param));
}

// A 45-column row of the main window with UTF-8 texts placed at their columns.
std::string rada(std::initializer_list<std::pair<int, std::string>> kusy);
// The message line holding a text and blanks after it, as UTF-8.
std::string hlaseni(const std::string &utf8);

// Files of a test's working directory, and the fixtures in tests/data.
std::optional<std::string> soubor(const std::filesystem::path &jmeno); // nullopt: no file
void vytvor(const std::filesystem::path &jmeno, const std::string &obsah);
std::string predloha(const char *jmeno);
std::set<std::string> adresar(); // the names in the current directory
// The town list the program comes with: a loaded game's town must be on it.
void mesta_z_dat(Hra &h);
