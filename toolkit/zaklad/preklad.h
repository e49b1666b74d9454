// The game's words in the player's language. Czech is the source language: its texts are the
// program's own literals and come back untouched, so the Czech game cannot change by a byte.
// Another language comes from its catalogue (po/<code>.po), compiled into the program, where
// each text is found by its context and its Czech text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct KatalogJazyka;
struct ZaznamKatalogu;

// A menu row: its label, its hotkey and the hotkey's column in the label (from 1). A Czech
// row's hotkey is its first character; a translated row's is marked in the catalogue.
struct PrelozenyRadek {
    const char *text;
    const char *klavesa;
    int x_pismeno;
};

// A language in use, as a value: every game holds its own, so games in other languages can
// run side by side. Czech until set.
class Jazyk {
  public:
    // Its code, "cs" for the source.
    const char *kod() const;
    bool cesky() const { return katalog_ == nullptr; }
    // Switches to a language the game has; false, and nothing changes, for any other.
    bool nastav(std::string_view kod);

    // A text in this language. The context is the catalogue's: "field:width".
    const char *preloz(const char *kontext, const char *text) const;
    // The form of a word that goes with the number n; Czech picks its forms itself.
    const char *preloz_n(const char *kontext, const char *jedna, const char *vice,
                         unsigned long n) const;
    // A text whose words go with the number n in another language ("1 ship", "2 ships") where
    // the Czech text has one form for every n: Czech gets the text itself, another language
    // the form its catalogue gives for n.
    const char *preloz_pocet(const char *kontext, const char *text, unsigned long n) const {
        return preloz_n(kontext, text, text, n);
    }
    PrelozenyRadek preloz_radek(const char *kontext, const char *text, const char *klavesa) const;

  private:
    const ZaznamKatalogu *najdi(const char *kontext, const char *text) const;
    const KatalogJazyka *katalog_ = nullptr; // nullptr: Czech
    // The entries of the language, ordered by context and Czech text.
    std::vector<const ZaznamKatalogu *> rejstrik_;
};

// The process's own language: the command line's messages, the terminal's, and the one a
// game starts in. Set once at start, before any game runs.
Jazyk &jazyk_procesu();
// The process's language: its code, "cs" for the source.
const char *jazyk();
bool cesky();
// Whether the game has a language: Czech, or one with a catalogue.
bool ma_jazyk(std::string_view kod);
// Switches the process's language to one the game has; false, and nothing changes, for any other.
bool nastav_jazyk(std::string_view kod);
// Takes a language's texts as bytes, in the form tools/katalog.py writes for the page (the
// browser's program is built with the languages' names only, so that a Czech page loads no
// English): they replace the texts the program holds for that language. The bytes are
// copied. False, and nothing changes, when they are not the texts of a language the game has.
bool nacti_katalog(const unsigned char *data, std::size_t n);

// The catalogue of a language as the program has it now (its texts loaded by nacti_katalog, or
// those compiled in); nullptr for Czech and for a language the game lacks.
const KatalogJazyka *katalog_jazyka(std::string_view kod);
// The language that the environment asks for, as gettext reads it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty is the locale; unless that is "C" or
// "POSIX", a non-empty LANGUAGE (a list of entries separated by ':') comes before it. The
// first entry naming a language the game has wins ("en", "en_GB.UTF-8"); with none, Czech.
using PromennaProstredi = const char *(*)(const char *jmeno);
std::string jazyk_z_prostredi(PromennaProstredi promenna);

// A text in the process's language (Jazyk::preloz).
const char *preloz(const char *kontext, const char *text);
const char *preloz_n(const char *kontext, const char *jedna, const char *vice, unsigned long n);
// A text whose words go with the number n (Jazyk::preloz_pocet), in the process's language.
inline const char *preloz_pocet(const char *kontext, const char *text, unsigned long n) {
    return preloz_n(kontext, text, text, n);
}
PrelozenyRadek preloz_radek(const char *kontext, const char *text, const char *klavesa);

// Marks a text in a table for the catalogue; the table's reader translates it where it is
// shown, in the same context.
constexpr const char *k_prekladu(const char *, const char *text) {
    return text;
}

// Every context and text looked up in a language other than Czech that its catalogue lacks,
// in the order first asked, by any game of the process; the tests read it.
std::vector<std::pair<std::string, std::string>> chybejici_preklady();
