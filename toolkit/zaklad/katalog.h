// The message catalogues compiled into the program: tools/katalog.py writes one table per
// po/<language>.po at build time, its texts turned into code page 852 like every literal.
#pragma once

#include <cstddef>

struct ZaznamKatalogu {
    const char *kontext;      // "field:width", as msgctxt has it
    const char *text;         // the Czech text, the msgid
    const char *const *tvary; // the translation; one form per plural form of the language
    int pocet_tvaru;
    const char *klavesa; // a menu row's hotkey, marked with '&' in the catalogue
    int x_pismeno;       // the hotkey's column in the row, from 1
};

struct KatalogJazyka {
    const char *kod; // "en"
    const ZaznamKatalogu *zaznamy;
    std::size_t pocet;
    int pocet_tvaru;
    int (*tvar)(unsigned long n); // the catalogue's Plural-Forms: which form goes with n
};

extern const KatalogJazyka katalogy_jazyku[];
extern const std::size_t pocet_katalogu;
