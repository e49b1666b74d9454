/*
 * Builds the complete line in memory, prefix and newline included, then hands it to standard
 * error.
 */
#include "zaznamnik.h"

#include <unistd.h>

#include <string>

namespace server {

void zapis(Priorita p, std::string_view text) {
    std::string radek = "<" + std::to_string(static_cast<int>(p)) + ">";
    for (char c : text)
        radek += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    radek += '\n';
    std::size_t hotovo = 0;
    while (hotovo < radek.size()) {
        // After a short write, the loop goes on from the first unsent byte.
        const ssize_t n = ::write(STDERR_FILENO, radek.data() + hotovo, radek.size() - hotovo);
        if (n <= 0)
            return;
        hotovo += static_cast<std::size_t>(n);
    }
}

} // namespace server
