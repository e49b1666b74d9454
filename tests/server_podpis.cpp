// The player's side of the envelope for the server's tests: keys from a seed, and records
// signed with them.
//   vorak_server_podpis klic SEMINKO            the public key, hex
//   vorak_server_podpis podepis SEMINKO         the record on stdin, signed, to stdout
//   vorak_server_podpis mnoho N HRACU SLOZKA    N different signed records of HRACU players
//                                               into SLOZKA/<i>.zaznam, one "i name fortune
//                                               difficulty" line each on stdout
#include <sodium.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "obalka.h"

namespace {

struct Klice {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> verejny;
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> tajny;
};

Klice klice(const std::string &seminko) {
    std::array<unsigned char, crypto_sign_SEEDBYTES> s{};
    crypto_hash_sha256(s.data(), reinterpret_cast<const unsigned char *>(seminko.data()),
                       seminko.size());
    Klice k{};
    crypto_sign_seed_keypair(k.verejny.data(), k.tajny.data(), s.data());
    return k;
}

std::string podepis(const std::string &zaznam, const Klice &k) {
    std::string s = zaznam + "#klic " + hex(k.verejny.data(), k.verejny.size()) + "\n";
    std::array<unsigned char, crypto_sign_BYTES> podpis{};
    crypto_sign_detached(podpis.data(), nullptr, reinterpret_cast<const unsigned char *>(s.data()),
                         s.size(), k.tajny.data());
    return s + "#podpis " + hex(podpis.data(), podpis.size()) + "\n";
}

} // namespace

int main(int argc, char **argv) {
    if (sodium_init() < 0)
        return 1;
    const std::string prikaz = argc > 1 ? argv[1] : "";
    if (prikaz == "klic" && argc == 3) {
        const Klice k = klice(argv[2]);
        std::cout << hex(k.verejny.data(), k.verejny.size()) << "\n";
        return 0;
    }
    if (prikaz == "podepis" && argc == 3) {
        const std::string zaznam((std::istreambuf_iterator<char>(std::cin)), {});
        std::cout << podepis(zaznam, klice(argv[2]));
        return 0;
    }
    if (prikaz == "mnoho" && argc == 5) {
        const long n = std::stol(argv[2]), hracu = std::stol(argv[3]);
        for (long i = 0; i < n; ++i) {
            const long h = i % hracu;
            const std::string jmeno = "Hráč " + std::to_string(h);
            const int obtiznost = static_cast<int>(h % 3) + 1;
            std::string z = "vorak-zkouska 1\njmeno " + jmeno + "\nobtiznost " +
                            std::to_string(obtiznost) + "\nplaveb " + std::to_string(i % 50) + "\n";
            long majetek = 5000;
            for (long m = 1; m <= 3; ++m) {
                const long zmena = (i * 7919 + m * 104729) % 100000;
                majetek += zmena;
                z += "mesic " + std::to_string(m) + " " + std::to_string(zmena) + " " +
                     std::to_string(majetek) + "\n";
            }
            z += "tvrdi " + std::to_string(i) + "\n"; // makes each record different
            std::ofstream(std::string(argv[4]) + "/" + std::to_string(i) + ".zaznam")
                << podepis(z, klice("hrac-" + std::to_string(h)));
            std::cout << i << " " << jmeno << " " << majetek << " " << obtiznost << "\n";
        }
        return 0;
    }
    std::cerr << "usage: vorak_server_podpis klic SEED | podepis SEED | mnoho N PLAYERS DIR\n";
    return 2;
}
