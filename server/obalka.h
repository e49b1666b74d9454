// The envelope of a submission: the game's record as it stands, optionally followed by the
// player's Ed25519 public key and a signature over the record and that key line:
//     <record bytes>#klic <64 hex digits>\n#podpis <128 hex digits>\n
// The record itself is the game's own format; the server reads only these two trailer lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "hex.h"

namespace server {

struct Obalka {
    std::string_view zaznam;    // the record, without the trailer
    std::string_view podepsano; // the bytes the signature covers: the record and the key line
    bool podepsana = false;     // whether the trailer is there
    std::array<std::uint8_t, 32> klic{};
    std::array<std::uint8_t, 64> podpis{};
};

// The envelope read from a body, or the reason it is malformed. The views point into telo.
std::variant<Obalka, std::string> rozeber_obalku(std::string_view telo);

// Whether the signature of a signed envelope verifies with its key (libsodium's Ed25519).
bool podpis_plati(const Obalka &o);

// The record's digest, SHA-256 as 64 lowercase hex digits: one record is one entry.
std::string otisk(std::string_view zaznam);

// Whether the bytes are UTF-8 without NUL (a record is text); the name check is stricter.
bool je_text(std::string_view s);
// A name the boards show: 1..nejdelsi_jmeno bytes of UTF-8 with no control characters and not
// blank. The game's names are 24 characters of code page 852, each at most 3 bytes in UTF-8.
inline constexpr std::size_t nejdelsi_jmeno = 72;
bool je_jmeno(std::string_view s);

} // namespace server
