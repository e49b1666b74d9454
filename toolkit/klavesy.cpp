#include "klavesy.h"

#include "cp852.h"

namespace {
constexpr unsigned char ESC = klavesa::esc;
using namespace klavesa;

int sipka(unsigned char koncovy) {
    switch (koncovy) {
    case 'A':
        return nahoru;
    case 'B':
        return dolu;
    case 'C':
        return vpravo;
    case 'D':
        return vlevo;
    case 'H':
        return home;
    case 'F':
        return end;
    default:
        return -1;
    }
}

// "ESC [ n ~" keys: the editing block and F1..F10 (F-key numbers skip 16).
int vlnovkova(int n) {
    switch (n) {
    case 1:
    case 7:
        return home;
    case 2:
        return insert;
    case 3:
        return del;
    case 4:
    case 8:
        return end;
    case 5:
        return pgup;
    case 6:
        return pgdn;
    default:
        break;
    }
    if (n >= 11 && n <= 15)
        return f1 + n - 11;
    if (n >= 17 && n <= 21)
        return f1 + 5 + n - 17;
    return -1;
}
} // namespace

void DekoderKlaves::bajty(std::string_view data, std::int64_t ted_ms) {
    if (!data.empty())
        cas(ted_ms);
    for (char c : data)
        bajt(static_cast<unsigned char>(c));
    posledni_ms_ = ted_ms;
}

void DekoderKlaves::cas(std::int64_t ted_ms) {
    // The replayed bytes may end in an Esc of their own, which has waited as long.
    while (v_sekvenci() && ted_ms >= termin())
        nebyla_sekvence();
}

// What began with Esc turned out to be no sequence: it was typed, Esc and then the bytes
// after it, each read as a key again. An overlong one is dropped.
void DekoderKlaves::nebyla_sekvence() {
    const std::string bajty = std::move(cekajici_);
    const bool cela = !pretekla_;
    stav_ = Stav::zaklad;
    sekvence_.clear();
    cekajici_.clear();
    pretekla_ = false;
    if (!cela)
        return;
    klavesy.push_back(27);
    for (char c : bajty)
        bajt(static_cast<unsigned char>(c));
}

// Everything started by Esc; a character in progress is not, it waits for its bytes.
bool DekoderKlaves::v_sekvenci() const {
    return stav_ != Stav::zaklad && stav_ != Stav::utf8 && stav_ != Stav::vicebajt;
}

std::int64_t DekoderKlaves::termin() const {
    return v_sekvenci() ? posledni_ms_ + cekani_esc_ms : -1;
}

// One byte; inside a sequence it is also kept, until the sequence ends either way.
void DekoderKlaves::bajt(unsigned char b) {
    if (v_sekvenci()) {
        if (cekajici_.size() < nejdelsi_cekajici)
            cekajici_.push_back(static_cast<char>(b));
        else
            pretekla_ = true;
    }
    krok(b);
    if (!v_sekvenci())
        cekajici_.clear(), pretekla_ = false;
}

void DekoderKlaves::krok(unsigned char b) {
    switch (stav_) {
    case Stav::zaklad:
        zakladni(b);
        return;
    case Stav::esc:
        stav_ = Stav::zaklad;
        if (b == '[')
            stav_ = Stav::csi;
        else if (b == 'O')
            stav_ = Stav::ss3;
        else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X')
            stav_ = Stav::retezec;
        else {
            // No sequence starts so (Esc and a key typed quickly, or Alt with one): a lone
            // Esc, then the key itself, which may be another Esc.
            klavesy.push_back(27);
            cekajici_.clear(); // the key may be an Esc that begins anew
            zakladni(b);
        }
        if (stav_ != Stav::utf8 && stav_ != Stav::vicebajt)
            sekvence_.clear();
        return;
    case Stav::csi:
    case Stav::ss3:
        if (b >= 0x20 && b <= 0x3F) {
            sekvence_.push_back(static_cast<char>(b));
            return;
        }
        if (b >= 0x40 && b <= 0x7E) {
            Stav byl = stav_;
            stav_ = Stav::zaklad;
            byl == Stav::csi ? konec_csi(b) : konec_ss3(b);
            sekvence_.clear();
            return;
        }
        // A control byte or a letter above ASCII is part of no sequence a terminal sends:
        // this one was typed, the byte too.
        if (pretekla_) {
            stav_ = Stav::zaklad;
            sekvence_.clear();
            zakladni(b);
        } else {
            nebyla_sekvence();
        }
        return;
    case Stav::retezec:
        if (b == 7)
            stav_ = Stav::zaklad;
        else if (b == ESC)
            stav_ = Stav::retezec_esc;
        return;
    case Stav::retezec_esc:
        stav_ = b == '\\' ? Stav::zaklad : Stav::retezec;
        return;
    case Stav::linux_f:
        stav_ = Stav::zaklad;
        if (b >= 'A' && b <= 'E')
            rozsirena(f1 + b - 'A');
        return;
    case Stav::mys:
        if (--zbyva_ == 0)
            stav_ = Stav::zaklad;
        return;
    case Stav::vicebajt:
        dalsi_vicebajtovy(b);
        return;
    case Stav::utf8:
        if ((b & 0xC0) != 0x80) {
            stav_ = Stav::zaklad; // a broken character is dropped
            sekvence_.clear();
            zakladni(b);
            return;
        }
        sekvence_.push_back(static_cast<char>(b));
        if (--zbyva_ == 0) {
            std::size_t i = 0;
            char32_t c = cp852::dekoduj_utf8(sekvence_, i);
            int kod = c == 0xFFFFFFFF ? -1 : cp852::z_unicode(c);
            if (kod >= 128)
                klavesy.push_back(kod);
            stav_ = Stav::zaklad;
            sekvence_.clear();
        }
        return;
    }
}

void DekoderKlaves::zakladni(unsigned char b) {
    if (b == ESC) {
        stav_ = Stav::esc;
        return;
    }
    if (b >= 0x80 && prevod_) {
        stav_ = Stav::vicebajt;
        sekvence_.clear();
        dalsi_vicebajtovy(b);
        return;
    }
    if (b >= 0x80 && jednobajtova_) {
        if (int kod = sada_[b - 0x80]; kod >= 0)
            klavesy.push_back(kod);
        return;
    }
    if (b >= 0xC2 && b <= 0xF4) {
        stav_ = Stav::utf8;
        zbyva_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        sekvence_.assign(1, static_cast<char>(b));
        return;
    }
    if (b >= 0x80)
        return; // a stray continuation byte or an invalid lead byte
    // Bytes a terminal sends for keys: Enter as CR or LF, Backspace as DEL or BS, Ctrl-L.
    switch (b) {
    case 0:
        return; // 0 alone would read as the first half of a key without a character
    case '\n':
    case '\r':
        klavesy.push_back(enter);
        return;
    case 0x7F:
    case '\b':
        klavesy.push_back(backspace);
        return;
    case 0x0C:
        prekreslit = true;
        return;
    default:
        klavesy.push_back(b);
    }
}

void DekoderKlaves::konec_csi(unsigned char koncovy) {
    if (sekvence_.empty()) {
        if (koncovy == '[') {
            stav_ = Stav::linux_f; // the Linux console's F1..F5: ESC [ [ A..E
            return;
        }
        if (koncovy == 'M') {
            stav_ = Stav::mys; // an X10 mouse report carries three raw bytes
            zbyva_ = 3;
            return;
        }
        int k = sipka(koncovy);
        if (k >= 0)
            rozsirena(k);
        return;
    }
    if (koncovy != '~' || sekvence_.size() > 2)
        return;
    int n = 0;
    for (char c : sekvence_) {
        if (c < '0' || c > '9')
            return; // modifiers, private markers: not a plain key
        n = n * 10 + (c - '0');
    }
    int k = vlnovkova(n);
    if (k >= 0)
        rozsirena(k);
}

void DekoderKlaves::konec_ss3(unsigned char koncovy) {
    if (!sekvence_.empty())
        return;
    // The keypad in application mode: Enter, '=', the operators, the point and the digits
    // ("ESC O j" .. "ESC O y" are * + , - . / 0..9) as the keys they stand for.
    if (koncovy == 'M') {
        klavesy.push_back(enter);
        return;
    }
    if (koncovy == 'X' || (koncovy >= 'j' && koncovy <= 'y')) {
        klavesy.push_back(koncovy == 'X' ? '=' : '*' + (koncovy - 'j'));
        return;
    }
    int k = sipka(koncovy);
    if (k < 0 && koncovy >= 'P' && koncovy <= 'S')
        k = f1 + koncovy - 'P';
    if (k >= 0)
        rozsirena(k);
}

// One more byte of a multi-byte set's character; a byte that cannot continue it ends it
// (the broken start is dropped, as a broken UTF-8 character is) and counts on its own.
void DekoderKlaves::dalsi_vicebajtovy(unsigned char b) {
    if (!sekvence_.empty() && b < 0x30) {
        stav_ = Stav::zaklad;
        sekvence_.clear();
        zakladni(b);
        return;
    }
    sekvence_.push_back(static_cast<char>(b));
    int kod = prevod_(sekvence_);
    if (kod == neuplny && sekvence_.size() < 4)
        return;
    stav_ = Stav::zaklad;
    std::string zbytek = sekvence_.substr(1);
    sekvence_.clear();
    if (kod >= 128 && kod <= 255) {
        klavesy.push_back(kod);
    } else if (kod == chybny || kod == neuplny) {
        for (char c : zbytek) // the first byte begins nothing: the others count on their own
            bajt(static_cast<unsigned char>(c));
    }
}
