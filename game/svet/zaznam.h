// A game's record: what makes the game play again exactly (the version of its rules, the
// digest of its town list, its language and the digest of that language's catalogue, the
// seed and the key codes the game read), the keys' times for watching, a digest of the game
// state at the end of every month and the result. A text of short lines, versioned in its
// first line; README.md ("Records") shows it. Pure: text in, values or a refusal out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr int verze_zaznamu = 1;  // of the format, in its first line
inline constexpr int verze_pravidel = 1; // of the rules: another when the same keys play otherwise
inline constexpr std::size_t nejvetsi_zaznam = 1 << 20; // bytes of a record
inline constexpr std::size_t nejvic_kodu = 250'000;     // key codes in a record
inline constexpr std::uint16_t nejdelsi_pauza = 65'535; // tenths of a second between keys
inline constexpr std::size_t nejdelsi_jmeno = 24;       // bytes of the player's name

// A run of keys: the codes as the game reads them (code page 852; a key without a character is
// 0 followed by its second code) and, for each key that begins in the run (such a pair is
// one), the tenths of a second since the key before it.
struct Usek {
    std::string kody;
    std::vector<std::uint16_t> casy;
    bool operator==(const Usek &) const = default;
};

// One month of play: its keys and the digest of the game state when it ended (otisk_hry).
struct Mesic : Usek {
    std::uint64_t otisk = 0;
    bool operator==(const Mesic &) const = default;
};

// The result as the game ended it.
struct ZaverHry {
    std::int64_t jmeni = 0; // cash + bank account - debt, in $
    int mesicu = 0;         // months played: the record's months
    int plaveb = 0;         // voyages made
    int obtiznost = 1;      // 1..3
    std::string jmeno;      // the player's name, code page 852
    bool operator==(const ZaverHry &) const = default;
};

struct Zaznam {
    std::string verze_hry;            // the program's version, for the reader's information
    int pravidla = verze_pravidel;    // what the replay must play by
    std::uint64_t otisk_mest = 0;     // of mesta.dat's bytes
    std::string jazyk = "cs";         // the language the game spoke
    std::uint64_t otisk_katalogu = 0; // of that language's catalogue
    std::uint32_t seminko = 0;        // the seed of the random generator
    std::optional<int> neovereno;     // months after which it went on unverified
    std::string denni;                // reserved for a game of the day; kept as read
    // Where the game was saved and a later run loaded it: the count of codes before each
    // such point, in order. The replay goes on from there as a load goes on.
    std::vector<std::size_t> nahrano;
    std::vector<Mesic> mesice;        // every month ended, in order
    Usek rozehrany;                   // the keys after the last month's end
    std::optional<ZaverHry> zaver;    // once the game has ended
    bool druhy_kod = false;           // the last code is a key's 0: its second code is due
    bool operator==(const Zaznam &) const = default;

    // Recording as the game reads: a code `desetin` tenths after the key before it (the
    // second code of a key without a character takes the time of its 0; a pause longer than
    // nejdelsi_pauza counts as that).
    void klavesa(int kod, std::int64_t desetin);
    // The month has ended in the state whose digest is `otisk`: the keys so far are its own.
    // A key's two codes may fall into two months: the game may read the 0 before a voyage
    // and the second code after it.
    void konec_mesice(std::uint64_t otisk);
    std::size_t pocet_kodu() const;
};

// Why a record is refused; zadne for one that holds.
enum class Odmitnuti {
    zadne,
    prilis_velky,     // more bytes than nejvetsi_zaznam, or more codes than nejvic_kodu
    neni_zaznam,      // the first line is no record's
    jina_verze,       // a record of another version of the format
    useknuty,         // it ends before its last line
    upraveny,         // its lines are not those its last line sums up
    poskozeny,        // a line that does not read, or lines out of their order
    neznamy_udaj,     // a required header line this program does not know
    jina_pravidla,    // played by other rules
    jiny_seznam_mest, // played on another town list
    jiny_jazyk,       // in a language, or a catalogue of it, that this program lacks
    neovereny,        // the game went on from a save that no record backs
};

// The message for a refusal, in the language in use.
const char *zprava(Odmitnuti o);

struct PrectenyZaznam {
    Odmitnuti odmitnuti = Odmitnuti::zadne;
    std::size_t radek = 0; // the line that refused it, from 1; 0 when it is the whole
    Zaznam zaznam;         // what was read, when nothing refused it
    explicit operator bool() const { return odmitnuti == Odmitnuti::zadne; }
};

std::string zapis_zaznamu(const Zaznam &z);
// Reads a record: its form only, whatever rules and town list it names.
PrectenyZaznam cti_zaznam(std::string_view text);

// What this program plays by: its rules, its town list and its languages with the digests of
// their catalogues.
struct Pravidla {
    int verze = verze_pravidel;
    std::uint64_t otisk_mest = 0;
    std::vector<std::pair<std::string, std::uint64_t>> jazyky;
};
Odmitnuti over_pravidla(const Zaznam &z, const Pravidla &p);
// Reads a record and checks that this program can play it again.
PrectenyZaznam cti_zaznam(std::string_view text, const Pravidla &p);
// Reads a record that this program can check whole: as above, and refused as unverified
// (neovereny, the line of none) when the game went on from a save that no record backs.
PrectenyZaznam cti_overitelny_zaznam(std::string_view text, const Pravidla &p);
