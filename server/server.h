// vorak-server: the command line and configuration file, and the HTTP server around Sluzba.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "overovatel.h"

namespace server {

struct Nastaveni {
    unsigned port = 8080; // 0: any free port (the log names it)
    std::string adresa = "127.0.0.1";
    std::string databaze = "vorak.sqlite";
    std::string stranka;              // a folder served below /hra/, or none
    std::string mesta;                // the town list's file; empty: the one found by itself
    unsigned vlaken = 0;              // verification workers; 0: one a core
    unsigned spojeni_db = 16;         // database connections
    unsigned max_spojeni = 512;       // connections at once
    unsigned max_spojeni_adresa = 32; // connections at once from one address
    unsigned za_minutu_adresa = 60;   // submissions a minute from one address (0: no limit)
    unsigned za_minutu_hrac = 20;     // submissions a minute of one player (0: no limit)
    unsigned casovy_limit = 15;       // seconds a connection may stay idle or slow
    Meze meze;
};

// The settings from the command line (and the configuration file it names); a message and an
// exit code when the program is to end at once (--help, --version, a wrong option).
struct Konec {
    int kod;
    std::string text;
};
std::variant<Nastaveni, Konec> rozeber_prikazovou_radku(const std::vector<std::string> &argumenty);

// Reads "name = value" lines (the long options without their dashes) into n; # begins a
// comment. The reason for the first wrong line, or nothing.
std::optional<std::string> cti_konfiguraci(const std::string &text, Nastaveni &n);

// The program: serves until SIGTERM or SIGINT, with the given verifier.
int hlavni(int argc, char **argv, const Overovatel &overovatel);

} // namespace server
