// Verification behind one small interface: a verifier replays a record's bytes and returns what
// the replay reached, or a refusal with its reason. The server ranks only what a verifier
// returns, never a value the record claims.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace server {

// The limits of one verification, kept by the server and handed to the verifier.
struct Meze {
    std::size_t bajtu = 1 << 20;         // the largest record accepted
    std::uint64_t klaves = 2'000'000;    // the most keys a replay may read
    std::chrono::milliseconds cpu{2000}; // CPU time of one verification
};

// The CPU time the verifying thread has used since it began this record; the verifier asks
// it now and then during a replay and stops with a refusal once it is spent.
class Hlidac {
  public:
    explicit Hlidac(std::chrono::milliseconds limit);
    bool vycerpano() const;

  private:
    std::chrono::nanoseconds zacatek_;
    std::chrono::milliseconds limit_;
};

// What a replay reached.
struct Vysledek {
    std::string jmeno;
    std::int64_t majetek = 0; // the fortune the replay ends with
    int obtiznost = 0;        // 1..3
    int mesicu = 0;           // months played
    int plaveb = 0;           // voyages made
    std::string verze;        // the record's version, as its first line names it
    std::string otisk_stavu;  // the digest of the final state the record gives
    std::string den;          // a daily voyage's day, YYYY-MM-DD; empty for the classic game
};

enum class Duvod { neznama_verze, nesouhlasi, prilis_velky, prilis_dlouhy, poskozeny };

struct Odmitnuti {
    Duvod duvod;
    std::string text; // for the player: which month differs, which version, ...
};

using Overeni = std::variant<Vysledek, Odmitnuti>;

class Overovatel {
  public:
    virtual ~Overovatel() = default;
    // Called from several threads at once.
    virtual Overeni over(std::string_view zaznam, const Meze &meze, const Hlidac &hlidac) const = 0;
};

// A verifier with the rules of no version: it refuses every record as one of a version it
// does not know.
class BezVerzi final : public Overovatel {
  public:
    Overeni over(std::string_view zaznam, const Meze &meze, const Hlidac &hlidac) const override;
};

// The version a record names in its first line, cut to printable ASCII for a message.
std::string prvni_radek(std::string_view zaznam);

} // namespace server
