// Any bytes as the server's input: a submission's envelope (nothing passes that does not put
// the same bytes back together), a board's query string, and a configuration file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "obalka.h"
#include "server.h"
#include "sluzba.h"

namespace {

// "a=b&c=d" as the server's parameters (without the percent-decoding the HTTP library does).
server::Parametry dotaz(std::string_view s) {
    server::Parametry p;
    while (!s.empty()) {
        // Without a further '&', find gives npos and the piece is all that remains, which ends the
        // loop below.
        const std::string_view cast = s.substr(0, s.find('&'));
        const auto rovna = cast.find('=');
        // Only the first '=' splits: "a=b=c" gives a the value "b=c", and a bare "a" gets an empty
        // one.
        p.emplace(std::string(cast.substr(0, rovna)),
                  rovna == std::string_view::npos ? "" : std::string(cast.substr(rovna + 1)));
        if (cast.size() == s.size())
            break;
        s.remove_prefix(cast.size() + 1);
    }
    return p;
}

} // namespace

// Feeds the same bytes to each parser in turn; a broken promise traps, which the fuzzer reports as
// a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view vstup(reinterpret_cast<const char *>(data), size);
    auto o = server::rozeber_obalku(vstup);
    if (auto *obalka = std::get_if<server::Obalka>(&o)) {
        // Without a signature, the record must be the entire input.
        if (!obalka->podepsana) {
            if (obalka->zaznam != vstup)
                __builtin_trap();
        } else {
            // Rebuilds the signed text from the parsed parts, so a key spelled in any way but
            // hex()'s own must have been refused. One newline after the signature is the only
            // freedom left.
            const std::string podepsano = std::string(obalka->zaznam) + "#klic " +
                                          hex(obalka->klic.data(), obalka->klic.size()) +
                                          "\n";
            const std::string cele =
                podepsano + "#podpis " + hex(obalka->podpis.data(), obalka->podpis.size());
            if (obalka->zaznam.empty() || obalka->podepsano != podepsano ||
                (vstup != cele && vstup != cele + "\n"))
                __builtin_trap();
            // The answer doesn't matter, as random bytes rarely carry a valid signature; the call
            // only has to return.
            server::podpis_plati(*obalka);
        }
    }
    if (server::je_jmeno(vstup) &&
        (!server::je_text(vstup) || vstup.size() > server::nejdelsi_jmeno))
        __builtin_trap();

    // An accepted selection must lie within these limits, however odd the query was.
    auto v = server::rozeber_vyber(dotaz(vstup), 1798761600);
    if (auto *vyber = std::get_if<server::Vyber>(&v))
        if (vyber->obtiznost < 1 || vyber->obtiznost > 3 || vyber->pocet < 1 ||
            vyber->pocet > 1000 || vyber->od < 0 ||
            (!vyber->hrac.empty() && !server::je_jmeno(vyber->hrac)))
            __builtin_trap();

    server::Nastaveni n;
    // The port is checked only when the reader returns a false value.
    if (!server::cti_konfiguraci(std::string(vstup), n) && n.port > 65535)
        __builtin_trap();
    server::json_text(vstup);
    return 0;
}
