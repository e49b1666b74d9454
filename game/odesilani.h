// Sending the player's games to a world hall of fame: where it is (the command line, the
// system's and the user's configuration file), the player's key that signs every record, the
// queue of records not sent yet (a folder beside the saves, one file a record), and the
// background sender that the game never waits on longer than a second.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "relace.h"
#include "zaznamy.h"

namespace odesilani {

// ---------------------------------------------------------------------------------------------
// Where the games go

// The board's address as the game uses it: http:// or https://, a host, no query, fragment,
// blank or control character; without a trailing slash. nullopt for anything else.
std::optional<std::string> adresa_sveta(std::string_view url);

struct Konfigurace {
    // The world's address; an empty one turns off a world an earlier file configured.
    std::optional<std::string> svet;
};

// Reads one configuration file's text into k: "svet = URL" lines, blank lines and "#"
// comments. Each line not understood is skipped and leaves a message (UTF-8, naming the file
// and the line) in zpravy.
void cti_konfiguraci(std::string_view text, std::string_view soubor, Konfigurace &k,
                     std::vector<std::string> &zpravy);

// The configuration files in the order they are read, each later one overriding: the
// system's, $XDG_CONFIG_DIRS/vorak/vorak.conf (/etc/xdg without it, its least important
// first), then the user's, $XDG_CONFIG_HOME/vorak/vorak.conf (~/.config without it). Relative
// values count as unset. `prostredi` reads the environment.
std::vector<std::string>
soubory_konfigurace(const std::function<const char *(const char *)> &prostredi,
                    const std::string &domov);

// Reads the files that exist; one that cannot be read leaves a message.
Konfigurace nacti_konfiguraci(const std::vector<std::string> &soubory,
                              std::vector<std::string> &zpravy);

// ---------------------------------------------------------------------------------------------
// The player's key

// An Ed25519 key pair (libsodium's): the secret key holds the seed and the public key.
struct Klic {
    std::array<std::uint8_t, 64> tajny{};
    std::array<std::uint8_t, 32> verejny{};
};

inline constexpr const char *soubor_klice = "svet.klic";

// The player's key from `soubor`, made there (mode 0600, never replacing a file that is
// there) when there is none; or, when the file is damaged or cannot be made, the message why
// (UTF-8). A damaged file is left as it is: the key binds the player's name.
std::variant<Klic, std::string> klic_hrace(const std::string &soubor);

// The record as the world's board reads it: the record, the key line, and the signature
// over both: "#klic <64 hex>\n#podpis <128 hex>\n".
std::string obalka(std::string_view zaznam, const Klic &klic);

// The record to send as the game enters a hall of fame: the run's record as it stands, with
// its result. A classic game's end screens from there (the entry's message, the table, the last
// message, the credits) each wait for a key: its record is closed with one for each, so that
// the board's replay plays it to the program's end, as a finished run's record. A daily's
// ends on its result, which it shows with the game still whole.
std::string zaznam_k_odeslani(Zaznamnik &zaznamnik, const Relace &r);

// ---------------------------------------------------------------------------------------------
// The answer of the board

enum class Ishod {
    prijat,   // 201 or 200: on the board
    odmitnut, // a refusal (4xx but 408 and 429): it will never be taken
    pozdeji,  // unreachable, overloaded (5xx, 408, 429) or cut off: try again later
};

struct Odpoved {
    Ishod ishod = Ishod::pozdeji;
    long status = 0;            // the HTTP status, 0 when none came
    std::optional<long> poradi; // "poradi" of an entry taken
    std::string duvod;          // "chyba" of a refusal, or what went wrong (UTF-8)
};

// The outcome of an HTTP answer's status and body (JSON).
Odpoved rozeber_odpoved(long status, std::string_view telo);

// ---------------------------------------------------------------------------------------------
// The sender

inline constexpr const char *adresar_fronty = "svet-fronta";
inline constexpr const char *soubor_hlaseni = "svet.log";
// The most the game waits for a board's answer, from the moment a game was sent.
inline constexpr std::chrono::milliseconds cekani_na_odpoved{900};

// The world board of one run of the game, in the current directory (the player's data
// directory): records are queued there and sent by one thread of its own, which the
// destructor stops at once (a record cut off stays queued). A record refused leaves the
// queue with its reason in svet.log.
class Svet final : public SvetovaTabulka {
  public:
    // `zaznam` gives the record of the run as it stands, ended where it is asked for.
    // Messages for the player (a damaged key) go to zpravy, for once the terminal is back.
    Svet(std::string adresa, std::function<std::string()> zaznam,
         std::vector<std::string> &zpravy);
    ~Svet() override;
    Svet(const Svet &) = delete;
    Svet &operator=(const Svet &) = delete;

    // Sends the records earlier runs left queued (at most nejvic_z_fronty), in the
    // background; it stops at the first the board cannot take now.
    void posli_frontu();
    static constexpr std::size_t nejvic_z_fronty = 100;

    void odesli() override;
    std::optional<long> poradi() override;

    // For the tests: waits until every queued job has been tried (or `do_kdy` passes).
    bool pockej_na_vse(std::chrono::steady_clock::time_point do_kdy);

  private:
    struct Uloha {
        std::string soubor;
        bool z_fronty = false; // left by an earlier run
        std::uint64_t cislo = 0;
    };
    void bez();
    void spust_vlakno();
    Odpoved posli(const std::string &telo);
    void zapis_hlaseni(const std::string &soubor, const Odpoved &o);

    std::string adresa_;
    std::function<std::string()> zaznam_;
    std::vector<std::string> &zpravy_;

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Uloha> ulohy_;
    bool pracuje_ = false;
    std::uint64_t posledni_ = 0;   // the number of the game sent last (0: none)
    std::uint64_t vyrizena_ = 0;   // the number whose answer has come
    std::optional<long> poradi_;   // its rank
    std::chrono::steady_clock::time_point do_kdy_{}; // the wait for it ends
    std::atomic<bool> konec_{false};
    void *multi_ = nullptr; // CURLM
    std::thread vlakno_;
    std::uint64_t pocitadlo_ = 0;
};

} // namespace odesilani
