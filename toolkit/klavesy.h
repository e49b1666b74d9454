// Turns the bytes a terminal sends into the console's key codes: a key with a character
// comes as its code page 852 code, a key without one as 0 followed by its second code.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

// The console's key codes, by name. A key with a character comes as its code page 852 code;
// a key without one as `rozsirena` (0) followed by its second code.
namespace klavesa {
inline constexpr int rozsirena = 0;
inline constexpr int backspace = 8, enter = 13, esc = 27, mezera = ' ';
// Second codes. Several equal letters: Up's 72 is 'H', Down's 80 is 'P', Left's 75 'K',
// Right's 77 'M'; the menus' arrow flag is what tells them apart.
inline constexpr int nahoru = 72, dolu = 80, vlevo = 75, vpravo = 77;
inline constexpr int home = 71, end = 79, pgup = 73, pgdn = 81, insert = 82, del = 83, f1 = 59;
} // namespace klavesa

// A pure decoder of bytes and time: the terminal feeds it what it reads and when, and
// tells it when time passes; tests drive it with made-up times.
class DekoderKlaves {
  public:
    // A lone Esc becomes a key once this long passes without a further byte. Over a slow
    // link the bytes of one arrow key may come 150 ms apart; 200 ms still joins them, and a
    // lone Esc still answers within a fifth of a second.
    static constexpr std::int64_t cekani_esc_ms = 200;

    std::deque<int> klavesy; // decoded key codes, oldest first
    bool prekreslit = false; // set by Ctrl-L; the terminal clears it when it redraws

    // Bytes received at `ted_ms` (a monotonic time in milliseconds).
    void bajty(std::string_view data, std::int64_t ted_ms);
    // Time has reached `ted_ms` with no further byte: a pending Esc is delivered, and an
    // unfinished sequence was no sequence: its Esc and then its bytes come as keys (Esc and
    // "O" typed quickly are the two keys).
    void cas(std::int64_t ted_ms);
    // When an unfinished sequence times out, or -1 when none is pending.
    std::int64_t termin() const;
    // Typed bytes 128..255 are single characters of a one-byte set: `kody` gives each one's
    // code page 852 code, or -1 to drop it. Without this they are read as UTF-8.
    void jednobajtova_sada(const std::array<int, 128> &kody) { sada_ = kody, jednobajtova_ = true; }
    // Typed bytes 128..255 begin characters of a multi-byte set (GB18030): `prevod` gives
    // the code page 852 code of a character's bytes, or one of the three answers below.
    static constexpr int mimo_sadu = -1; // a whole character that code page 852 lacks
    static constexpr int neuplny = -2;   // the bytes so far begin a character
    static constexpr int chybny = -3;    // the bytes begin no character
    void vicebajtova_sada(std::function<int(std::string_view)> prevod) {
        prevod_ = std::move(prevod);
    }

  private:
    enum class Stav { zaklad, esc, csi, ss3, retezec, retezec_esc, linux_f, mys, utf8, vicebajt };
    Stav stav_ = Stav::zaklad;
    std::string sekvence_; // parameters of a CSI or SS3 sequence, or UTF-8 bytes so far
    // The bytes after the Esc of an unfinished sequence, for it to time out into keys. A
    // sequence longer than this is a terminal's string, never typing: it is dropped.
    static constexpr std::size_t nejdelsi_cekajici = 256;
    std::string cekajici_;
    bool pretekla_ = false;
    int zbyva_ = 0;        // bytes still expected of a UTF-8 character or a mouse report
    std::int64_t posledni_ms_ = 0;
    bool jednobajtova_ = false;
    std::array<int, 128> sada_{};
    std::function<int(std::string_view)> prevod_;

    bool v_sekvenci() const;
    void bajt(unsigned char b);
    void krok(unsigned char b);
    void nebyla_sekvence();
    void zakladni(unsigned char b);
    void konec_csi(unsigned char koncovy);
    void konec_ss3(unsigned char koncovy);
    void dalsi_vicebajtovy(unsigned char b);
    void rozsirena(int druhy) { klavesy.push_back(0), klavesy.push_back(druhy); }
};
