// Sending games to a world hall of fame: the configuration's lines, where its files are, the
// player's key file (made once, private, reused, a damaged one refused and kept), the signed
// envelope as libsodium checks it, and what an answer of the board means.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <thread>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "odesilani.h"
#include "pomocne.h"
#include "shell.h"

using namespace odesilani;

namespace {

// Opening in binary keeps every byte, so line ends compare exactly. A file that cannot be opened
// gives an empty string, the same as an empty file, so a test for absence has to ask the file
// system instead.
std::string obsah(const std::string &soubor) {
    std::ifstream f(soubor, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is closed, and its text
// flushed, before the next statement reads the file.
void zapis(const std::string &soubor, const std::string &text) {
    std::ofstream(soubor, std::ios::binary) << text;
}

// Gives each test a fresh directory of its own and deletes it with its contents afterwards, so
// files left by one test cannot change another.
class Adresar : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string vzor = std::filesystem::temp_directory_path() / "vorak-odesilani-XXXXXX";
        // mkdtemp writes the unique name over the six X characters in place, so it needs the
        // writable buffer of vzor and not a literal.
        cesta = mkdtemp(vzor.data());
    }
    void TearDown() override { std::filesystem::remove_all(cesta); }
    std::string cesta;
};

TEST(Konfigurace, RadkyATakeJejichZpravy) {
    struct Pripad {
        const char *text;
        // The two empty states differ: nullopt means no valid line set the key, while an empty
        // string means a line set it to nothing on purpose.
        std::optional<std::string> svet; // what the file leaves
        std::size_t zprav;
        // Rows expecting no message leave this empty; it is looked at only when zprav is not zero.
        const char *ve_zprave = ""; // the first message names this
    };
    const Pripad pripady[] = {
        {"", std::nullopt, 0},
        {"# jen poznámka\n\n   \n", std::nullopt, 0},
        {"svet = http://127.0.0.1:8080\n", "http://127.0.0.1:8080", 0},
        {"svet=https://hra.example.org/vorak/\n", "https://hra.example.org/vorak", 0},
        {"  svet\t=  http://a:1  \r\n", "http://a:1", 0},
        {"svet = http://a\nsvet = http://b\n", "http://b", 0},
        {"svet = http://a\nsvet =\n", "", 0}, // an empty one turns the world off
        {"svet = ftp://a\n", std::nullopt, 1, ":1: "},
        {"svet = http://\n", std::nullopt, 1, "http://"},
        {"svet = http://a b\n", std::nullopt, 1, ":1: "},
        {"svet = http://a/?x=1\n", std::nullopt, 1, ":1: "},
        {"\nsvett = http://a\n", std::nullopt, 1, ":2: "},
        {"http://a\n", std::nullopt, 1, "http://a"},
        {"svet = http://a\nnesmysl\nbarva = modra\n", "http://a", 2, ":2: "},
        {"svet = http://a", "http://a", 0}, // no line end at the end
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.text);
        // A new configuration for each row, so an address accepted in one row cannot pass for the
        // result of the next.
        Konfigurace k;
        std::vector<std::string> zpravy;
        cti_konfiguraci(p.text, "/etc/xdg/vorak/vorak.conf", k, zpravy);
        EXPECT_EQ(k.svet, p.svet);
        // An assertion that ends the test, because the lines below index zpravy[0], which must
        // exist.
        ASSERT_EQ(zpravy.size(), p.zprav);
        if (p.zprav) {
            EXPECT_NE(zpravy[0].find("/etc/xdg/vorak/vorak.conf"), std::string::npos) << zpravy[0];
            EXPECT_NE(zpravy[0].find(p.ve_zprave), std::string::npos) << zpravy[0];
        }
    }
}

TEST(Konfigurace, SouboryOdSystemuPoUzivatele) {
    struct Pripad {
        std::map<std::string, std::string> prostredi;
        std::vector<std::string> soubory;
    };
    // The last row traced: "/a:relativni::/b" splits into "/a", "relativni", an empty item and
    // "/b". The relative and the empty one are dropped and the other two reversed, giving /b, /a
    // and then the user's own file.
    const Pripad pripady[] = {
        {{}, {"/etc/xdg/vorak/vorak.conf", "/home/h/.config/vorak/vorak.conf"}},
        {{{"XDG_CONFIG_HOME", "/k"}}, {"/etc/xdg/vorak/vorak.conf", "/k/vorak/vorak.conf"}},
        {{{"XDG_CONFIG_HOME", "relativni"}},
         {"/etc/xdg/vorak/vorak.conf", "/home/h/.config/vorak/vorak.conf"}},
        // The most important of the system's first in the list, so read last of them.
        {{{"XDG_CONFIG_DIRS", "/a:relativni::/b"}},
         {"/b/vorak/vorak.conf", "/a/vorak/vorak.conf", "/home/h/.config/vorak/vorak.conf"}},
    };
    for (const Pripad &p : pripady) {
        // Stands in for getenv, with nullptr for an unset variable. The returned pointer belongs
        // to the row's map, which outlives the call.
        auto prostredi = [&](const char *j) -> const char * {
            auto i = p.prostredi.find(j);
            return i == p.prostredi.end() ? nullptr : i->second.c_str();
        };
        EXPECT_EQ(soubory_konfigurace(prostredi, "/home/h"), p.soubory);
    }
}

TEST_F(Adresar, UzivateluvSouborPrebijeSystemovy) {
    zapis(cesta + "/system", "svet = http://system.example\n");
    zapis(cesta + "/uzivatel", "# jeho vlastní\nsvet = http://127.0.0.1:9\n");
    std::vector<std::string> zpravy;
    // The list is read from first to last and a later file wins. The missing file in the middle is
    // passed over without a message, since having no configuration is normal.
    EXPECT_EQ(nacti_konfiguraci({cesta + "/system", cesta + "/chybi", cesta + "/uzivatel"}, zpravy)
                  .svet,
              "http://127.0.0.1:9");
    EXPECT_TRUE(zpravy.empty());
    // A folder where the file should be cannot be read: said, and the others still count.
    std::filesystem::create_directory(cesta + "/slozka");
    // The same message vector is reused; it was just checked to be empty, so the single message
    // counted below comes from this call.
    EXPECT_EQ(nacti_konfiguraci({cesta + "/system", cesta + "/slozka"}, zpravy).svet,
              "http://system.example");
    ASSERT_EQ(zpravy.size(), 1u);
    EXPECT_NE(zpravy[0].find("/slozka"), std::string::npos);
}

TEST_F(Adresar, KlicJeJedenSoukromyAZnovuTentyz) {
    const std::string soubor = cesta + "/" + soubor_klice;
    // klic_hrace returns either a key or a message saying why there is none. This first call finds
    // no file and has to create one; the second call further down has to read it back.
    const auto prvni = klic_hrace(soubor);
    ASSERT_TRUE(std::holds_alternative<Klic>(prvni)) << std::get<std::string>(prvni);
    struct stat st {};
    ASSERT_EQ(stat(soubor.c_str(), &st), 0);
    // The mask 07777 strips the file type but keeps the setuid, setgid and sticky bits, so the
    // check demands exactly read and write for the owner and nothing more.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string text = obsah(soubor);
    const auto druhy = klic_hrace(soubor);
    ASSERT_TRUE(std::holds_alternative<Klic>(druhy));
    EXPECT_EQ(std::get<Klic>(druhy).verejny, std::get<Klic>(prvni).verejny);
    EXPECT_EQ(std::get<Klic>(druhy).tajny, std::get<Klic>(prvni).tajny);
    // Reading the key must leave the file as it was, byte for byte; equal keys alone would not
    // show a rewrite.
    EXPECT_EQ(obsah(soubor), text);
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cesta), {}), 1);
    // Another folder, another key.
    std::filesystem::create_directory(cesta + "/jiny");
    const auto jiny = klic_hrace(cesta + "/jiny/" + soubor_klice);
    ASSERT_TRUE(std::holds_alternative<Klic>(jiny));
    EXPECT_NE(std::get<Klic>(jiny).verejny, std::get<Klic>(prvni).verejny);
}

TEST_F(Adresar, PoskozenyKlicSeOdmitneAZustane) {
    const std::string soubor = cesta + "/" + soubor_klice;
    ASSERT_TRUE(std::holds_alternative<Klic>(klic_hrace(soubor)));
    const std::string dobry = obsah(soubor);
    std::string jiny_verejny = dobry;
    // The last character is the line end, so size() - 2 is the final hex digit. A '0' becomes '1'
    // and anything else becomes '0', so the digit is sure to change while the layout stays valid,
    // and only comparing the two halves can reveal it.
    jiny_verejny[jiny_verejny.size() - 2] = jiny_verejny[jiny_verejny.size() - 2] == '0' ? '1' : '0';
    std::string velka = dobry;
    // The header "vorak-klic 1" and its line end take 13 characters, so index 13 is the first
    // after them. The header stays intact and only the letters of the hex digits change case.
    for (std::size_t i = 13; i < velka.size(); ++i)
        velka[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(velka[i])));
    const std::string poskozene[] = {
        "",
        dobry.substr(0, dobry.size() - 1),        // no line end
        dobry.substr(0, dobry.size() / 2),        // cut short
        dobry + "x\n",                            // something after it
        "vorak-klic 2" + dobry.substr(12),        // another version
        jiny_verejny,                             // the public half not the seed's
        velka,                                    // not the hex it writes
        std::string(dobry).replace(20, 1, "g"),   // no hex digit
    };
    for (const std::string &p : poskozene) {
        SCOPED_TRACE(p);
        // Each damaged text overwrites the one before, so the rows do not depend on their order.
        zapis(soubor, p);
        const auto k = klic_hrace(soubor);
        ASSERT_TRUE(std::holds_alternative<std::string>(k));
        EXPECT_NE(std::get<std::string>(k).find(soubor), std::string::npos);
        // Overwriting a damaged file would lose whatever could still be recovered from it, so a
        // refusal has to leave the bytes alone.
        EXPECT_EQ(obsah(soubor), p); // never replaced
    }
    std::filesystem::remove(soubor);
    // A directory under the key's name can be neither read as a key nor replaced by one, and must
    // end in a message as well. The file has to go first, as the name is taken.
    std::filesystem::create_directory(soubor);
    EXPECT_TRUE(std::holds_alternative<std::string>(klic_hrace(soubor)));
}

TEST(Obalka, PodpisOveriLibsodiumAZmenaHoZrusi) {
    // sodium_init returns 0 the first time and 1 when the library is already initialised, so both
    // count as success; only -1 is a failure.
    ASSERT_GE(sodium_init(), 0);
    Klic k;
    crypto_sign_keypair(k.verejny.data(), k.tajny.data());
    const std::string zaznam = "vorak-zaznam 1\nhra 1.0.0\nkonec 0123\n";
    // Ed25519 signing is deterministic: the same record and key give the same envelope. The
    // comparison at the end of this test relies on that.
    const std::string o = obalka(zaznam, k);
    ASSERT_TRUE(o.starts_with(zaznam));
    const std::size_t podpis = o.find("#podpis ");
    ASSERT_NE(podpis, std::string::npos);
    const std::string klicovy = o.substr(zaznam.size(), podpis - zaznam.size());
    // Six characters of "#klic ", 64 hex digits for the 32-byte public key and one line end: 71 in
    // all.
    ASSERT_EQ(klicovy.size(), 6 + 64 + 1);
    EXPECT_TRUE(klicovy.starts_with("#klic ") && klicovy.back() == '\n');
    const std::string podpisovy = o.substr(podpis);
    // Eight characters of "#podpis ", 128 hex digits for the 64-byte signature and one line end:
    // 137 in all.
    ASSERT_EQ(podpisovy.size(), 8 + 128 + 1);
    EXPECT_EQ(podpisovy.back(), '\n');
    // Byte i comes from the characters 2i and 2i + 1, so "0a1f" with n = 2 gives 10 and 31. The
    // caller makes sure there are at least 2n characters, which the size checks above do.
    auto bajty = [](std::string_view hex, std::size_t n) {
        std::vector<unsigned char> b(n);
        for (std::size_t i = 0; i < n; ++i)
            b[i] = static_cast<unsigned char>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
        return b;
    };
    const std::vector<unsigned char> verejny = bajty(std::string_view(klicovy).substr(6), 32);
    EXPECT_TRUE(std::equal(verejny.begin(), verejny.end(), k.verejny.begin()));
    const std::vector<unsigned char> sig = bajty(std::string_view(podpisovy).substr(8), 64);
    // Verifies with the key and signature read back from the envelope's text, not with those in k,
    // so the written form is tested too. libsodium returns 0 for a valid signature.
    auto plati = [&](const std::string &podepsano) {
        return crypto_sign_verify_detached(sig.data(),
                                           reinterpret_cast<const unsigned char *>(podepsano.data()),
                                           podepsano.size(), verejny.data()) == 0;
    };
    // Over the record and the key line, as the board checks it.
    EXPECT_TRUE(plati(o.substr(0, podpis)));
    std::string upraveny = o.substr(0, podpis);
    // The first line takes 15 characters, so index 20 is the first dot of "1.0.0"; flipping its
    // lowest bit makes it '/'. One changed bit in the record must be enough to break the
    // signature.
    upraveny[20] ^= 1;
    EXPECT_FALSE(plati(upraveny));
    EXPECT_FALSE(plati(zaznam)); // the key line is signed too
    // A record without its last line end gets one before the key line.
    EXPECT_EQ(obalka(zaznam.substr(0, zaznam.size() - 1), k), o);
}

TEST(Odpoved, CoZnamenaKteraOdpoved) {
    struct Pripad {
        long status;
        const char *telo;
        Ishod ishod;
        std::optional<long> poradi;
        const char *duvod;
    };
    const Pripad pripady[] = {
        {201, R"({"id":"ab","jmeno":"Li","majetek":9,"obtiznost":2,"poradi":3})", Ishod::prijat, 3, ""},
        {200, R"({"poradi" : 12, "id": "x"})", Ishod::prijat, 12, ""},
        {201, R"({"id":"poradi","poradi":1})", Ishod::prijat, 1, ""}, // a value is no key
        {201, R"({"id":"x"})", Ishod::prijat, std::nullopt, ""},
        {201, R"({"poradi":-4})", Ishod::prijat, std::nullopt, ""},
        {201, "", Ishod::prijat, std::nullopt, ""},
        {422, R"({"chyba": "hra se od z\u00e1znamu li\u0161\u00ed v m\u011bs\u00edci 3"})",
         Ishod::odmitnut, std::nullopt, "hra se od záznamu liší v měsíci 3"},
        {409, R"({"chyba":"jméno \"Li\" patří jinému klíči\n"})", Ishod::odmitnut, std::nullopt,
         "jméno \"Li\" patří jinému klíči "},
        {400, "nesmysl", Ishod::odmitnut, std::nullopt, ""},
        {413, R"({"chyba":"neukončený)", Ishod::odmitnut, std::nullopt, ""},
        {429, R"({"chyba":"moc rychle"})", Ishod::pozdeji, std::nullopt, ""},
        {408, "", Ishod::pozdeji, std::nullopt, ""},
        {503, R"({"chyba":"fronta je plná"})", Ishod::pozdeji, std::nullopt, ""},
        {500, "", Ishod::pozdeji, std::nullopt, ""},
        {302, "", Ishod::pozdeji, std::nullopt, ""},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.telo);
        const Odpoved o = rozeber_odpoved(p.status, p.telo);
        EXPECT_EQ(o.ishod, p.ishod);
        EXPECT_EQ(o.poradi, p.poradi);
        EXPECT_EQ(o.duvod, p.duvod);
        // The status is kept as received, whatever outcome it led to.
        EXPECT_EQ(o.status, p.status);
    }
}

TEST(Adresa, JenHttpAHttpsBezDotazu) {
    // An accepted address comes back without its trailing slashes, however many: "/vorak//"
    // becomes "/vorak". The scheme must be in lower case and the host not empty, so ":80" alone is
    // refused, and so are a user name, a query, a fragment or white space.
    const std::pair<const char *, std::optional<std::string>> pripady[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://hra.example.org/", "https://hra.example.org"},
        {"http://[::1]:80/vorak//", "http://[::1]:80/vorak"},
        {"HTTP://a", std::nullopt},
        {"ftp://a", std::nullopt},
        {"http:/a", std::nullopt},
        {"http://", std::nullopt},
        {"http:///cesta", std::nullopt},
        {"http://:80", std::nullopt},
        {"http://uzivatel:heslo@a", std::nullopt},
        {"http://a/?den=1", std::nullopt},
        {"http://a/#x", std::nullopt},
        {"http://a\tb", std::nullopt},
        {"a", std::nullopt},
    };
    for (const auto &[url, ocekavana] : pripady)
        EXPECT_EQ(adresa_sveta(url), ocekavana) << url;
}

// A board on loopback for one test: it answers every request with `odpoved`, a whole HTTP
// answer, or, without one, takes the connection and never answers.
class MistniTabule {
  public:
    // Runs on the test's own thread until the server thread starts, so a failed socket call is
    // reported as a test failure here.
    explicit MistniTabule(std::string odpoved = {}) : odpoved_(std::move(odpoved)) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        // The port in a is zero, so the kernel picks a free one and tests running side by side do
        // not collide. getsockname below learns which it was.
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        EXPECT_EQ(listen(fd_, 8), 0);
        EXPECT_EQ(getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n), 0);
        port_ = ntohs(a.sin_port);
        // Started last, when the socket is already listening, so the thread never sees a
        // half-prepared object and a client may connect as soon as the constructor returns.
        vlakno_ = std::thread([this] { obsluhuj(); });
    }
    // The order matters: the flag ends the loop, join waits for the thread, and only then are the
    // descriptors closed. Closed earlier, their numbers could be reused while the thread still
    // polls them. After join, otevrena_ needs no lock.
    ~MistniTabule() {
        konec_ = true;
        vlakno_.join();
        for (int c : otevrena_)
            close(c);
        close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, as the server thread may be appending at the same time.
    std::vector<std::string> tela() {
        std::lock_guard l(m_);
        return tela_;
    }

  private:
    // Serves one connection at a time on the server thread: reads a request, records its body,
    // then answers or leaves the connection open.
    void obsluhuj() {
        while (!konec_) {
            pollfd p{fd_, POLLIN, 0};
            // The wait is cut into pieces of 20 ms so that the thread notices konec_ soon; with an
            // endless wait the destructor would hang in join.
            if (poll(&p, 1, 20) <= 0)
                continue;
            const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            std::string pozadavek;
            char buf[4096];
            std::size_t konec_hlavicek = std::string::npos, delka = 0;
            // Goes on until the blank line after the headers has come and then delka bytes more.
            // With that line at offset 100 and a length of 30, the request is complete at 134
            // bytes, the 4 being the separator itself.
            while (konec_hlavicek == std::string::npos ||
                   pozadavek.size() < konec_hlavicek + 4 + delka) {
                pollfd q{c, POLLIN, 0};
                // Two seconds of silence end the reading, so a stalled client cannot hold the
                // thread for good; what has come by then is still recorded.
                if (poll(&q, 1, 2000) <= 0)
                    break;
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0)
                    break;
                pozadavek.append(buf, static_cast<std::size_t>(n));
                // Searched again in the whole text after each read, because the separator may be
                // split between two reads.
                konec_hlavicek = pozadavek.find("\r\n\r\n");
                const std::size_t d = pozadavek.find("Content-Length: ");
                // The match counts only ahead of the end of the headers, so the same words inside
                // a body cannot change the length.
                if (d != std::string::npos && d < konec_hlavicek)
                    delka = std::stoul(pozadavek.substr(d + 16));
            }
            {
                // The body is recorded before the answer is written, so a client that has its
                // answer can already find the body in tela(). Headers that never finished leave an
                // empty string, which still counts as a request.
                std::lock_guard l(m_);
                tela_.push_back(konec_hlavicek == std::string::npos
                                    ? std::string()
                                    : pozadavek.substr(konec_hlavicek + 4));
            }
            if (odpoved_.empty()) {
                // Kept open on purpose: closing it would tell the client that the request failed,
                // whereas this case is about silence.
                otevrena_.push_back(c); // never answered
                continue;
            }
            [[maybe_unused]] ssize_t n = write(c, odpoved_.data(), odpoved_.size());
            close(c);
        }
    }

    std::string odpoved_;
    int fd_ = -1, port_ = 0;
    // Set by the destructor's thread and read by the server thread, hence atomic.
    std::atomic<bool> konec_{false};
    std::thread vlakno_;
    // Guards tela_ alone; otevrena_ belongs to the server thread until it has been joined.
    std::mutex m_;
    std::vector<std::string> tela_;
    std::vector<int> otevrena_;
};

// Builds a whole answer from a status with its reason phrase, such as "200 OK", and a JSON body.
// The length is in bytes, so accented letters in UTF-8 count for more than one.
std::string http(const char *status, const std::string &json) {
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           std::to_string(json.size()) + "\r\n\r\n" + json;
}

// The sender in a private directory of its own, as the current one.
class OdesilaniNaPozadi : public Adresar {
  protected:
    void SetUp() override {
        Adresar::SetUp();
        for (const char *p : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY",
                              "all_proxy"})
            unsetenv(p); // loopback only
        puvodni = std::filesystem::current_path();
        // The queue, the key and the log are opened by relative names in these tests, so the
        // current directory must be the private one before a sender is created. The base SetUp has
        // to run first, as it makes cesta.
        std::filesystem::current_path(cesta);
    }
    void TearDown() override {
        // The process leaves the directory before the base class deletes it, so that the next test
        // does not start in a directory that is gone.
        std::filesystem::current_path(puvodni);
        Adresar::TearDown();
    }
    // Counts the queued records by their "hra-" prefix. With the error code, a queue directory
    // that does not exist counts as 0 instead of throwing.
    std::size_t ve_fronte() {
        std::error_code e;
        std::size_t n = 0;
        for (const auto &f : std::filesystem::directory_iterator(adresar_fronty, e))
            n += f.path().filename().string().starts_with("hra-");
        return n;
    }
    std::filesystem::path puvodni;
    std::vector<std::string> zpravy;
    const std::string zaznam = "vorak-zaznam 1\nkonec 0\n";
};

// Each kind of answer: its rank told once, and what stays queued or goes to svet.log.
TEST_F(OdesilaniNaPozadi, OdpovedRozhodneOFronte) {
    struct Pripad {
        const char *nazev;
        std::string odpoved;
        std::optional<long> poradi;
        // The number of records still in the queue once the sender has been destroyed.
        std::size_t zustava;
        const char *v_hlaseni; // empty: no svet.log
    };
    const Pripad pripady[] = {
        {"taken", http("201 Created", R"({"id":"a","poradi":5})"), 5, 0, ""},
        {"already there", http("200 OK", R"({"id":"a","poradi":2})"), 2, 0, ""},
        {"refused", http("422 Unprocessable Entity", R"({"chyba":"hra se li\u0161\u00ed v m\u011bs\u00edci 2"})"),
         std::nullopt, 0, " 422 hra-"},
        {"overloaded", http("503 Service Unavailable", R"({"chyba":"plno"})"), std::nullopt, 1, ""},
        {"no answer", "", std::nullopt, 1, ""},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The rows share one directory, so the queue and the log of the previous row are cleared.
        // The key file stays, and later rows reuse it.
        std::filesystem::remove_all(adresar_fronty);
        std::filesystem::remove(soubor_hlaseni);
        // Declared outside the sender's block, so the board still stands while the sender shuts
        // down.
        MistniTabule tabule(p.odpoved);
        {
            Svet svet(tabule.url(), [&] { return zaznam; }, zpravy);
            EXPECT_EQ(svet.poradi(), std::nullopt) << "nothing sent yet";
            svet.odesli();
            // Asked straight after odesli(), so poradi() itself has to allow the answer time to
            // come. With the silent board it has to give up and return nothing.
            EXPECT_EQ(svet.poradi(), p.poradi);
            EXPECT_EQ(svet.poradi(), std::nullopt) << "told once";
            // The silent board would leave the transfer unfinished until the time limit, so that
            // row goes straight on to the destructor.
            if (!p.odpoved.empty()) {
                EXPECT_TRUE(svet.pockej_na_vse(std::chrono::steady_clock::now() +
                                               std::chrono::seconds(10)));
            }
        } // a transfer still waiting is cut off here
        EXPECT_EQ(ve_fronte(), p.zustava);
        const std::vector<std::string> tela = tabule.tela();
        // One game makes one request in each row, the silent one included, since the board records
        // a body before deciding whether to answer.
        ASSERT_EQ(tela.size(), 1u);
        EXPECT_TRUE(tela[0].starts_with(zaznam + "#klic ")) << tela[0];
        std::ifstream hlaseni(soubor_hlaseni);
        std::string h((std::istreambuf_iterator<char>(hlaseni)), {});
        // Only the refused row names a log text, so the reason checked below can be a fixed one.
        // It also shows that the JSON escapes reach the log as plain UTF-8.
        if (*p.v_hlaseni) {
            EXPECT_NE(h.find(p.v_hlaseni), std::string::npos) << h;
            EXPECT_NE(h.find("hra se liší v měsíci 2"), std::string::npos) << h;
        } else {
            EXPECT_EQ(h, "");
        }
    }
    EXPECT_TRUE(zpravy.empty());
}

// Records left queued by earlier runs go in the background, the oldest first, and leave the
// queue once taken; a board that cannot take them now keeps the rest for the next start.
TEST_F(OdesilaniNaPozadi, FrontaZMinulaJdePriStartu) {
    std::filesystem::create_directory(adresar_fronty);
    // Written out of order, so the expected sequence can come only from sorting the names and not
    // from the order of creation.
    for (const char *j : {"hra-2.txt", "hra-1.txt", "hra-3.txt"})
        zapis(std::string(adresar_fronty) + "/" + j, std::string("telo ") + j);
    // Lacks the "hra-" prefix, so it must be neither sent nor deleted, as the last check confirms.
    zapis(std::string(adresar_fronty) + "/jiny.txt", "no record of the queue");
    {
        MistniTabule dole(http("503 Service Unavailable", "{}"));
        Svet svet(dole.url(), [&] { return zaznam; }, zpravy);
        // The first record gets a 503 and the other two are not tried, so the board sees one body
        // and the queue keeps 3 files.
        svet.posli_frontu();
        ASSERT_TRUE(svet.pockej_na_vse(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
        EXPECT_EQ(dole.tela(), std::vector<std::string>{"telo hra-1.txt"}) << "it stops at the first";
    }
    EXPECT_EQ(ve_fronte(), 3u);
    MistniTabule tabule(http("201 Created", R"({"poradi":1})"));
    {
        // A second sender over the same directory plays the part of the next start of the program.
        Svet svet(tabule.url(), [&] { return zaznam; }, zpravy);
        svet.posli_frontu();
        ASSERT_TRUE(svet.pockej_na_vse(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    }
    EXPECT_EQ(tabule.tela(),
              (std::vector<std::string>{"telo hra-1.txt", "telo hra-2.txt", "telo hra-3.txt"}));
    EXPECT_EQ(ve_fronte(), 0u);
    EXPECT_TRUE(std::filesystem::exists(std::string(adresar_fronty) + "/jiny.txt"));
}

// A damaged key sends nothing, queues nothing, and says so once.
TEST_F(OdesilaniNaPozadi, PoskozenyKlicNicNeposle) {
    // The first line is a proper header and the second is no key, so the file is refused for its
    // content and not taken for a missing one.
    zapis(soubor_klice, "vorak-klic 1\nnesmysl\n");
    MistniTabule tabule(http("201 Created", R"({"poradi":1})"));
    {
        Svet svet(tabule.url(), [&] { return zaznam; }, zpravy);
        svet.odesli();
        // The second attempt fails in the same way but must add no further message; the count of 1
        // below depends on it.
        svet.odesli();
        EXPECT_EQ(svet.poradi(), std::nullopt);
    }
    EXPECT_TRUE(tabule.tela().empty());
    EXPECT_EQ(ve_fronte(), 0u);
    ASSERT_EQ(zpravy.size(), 1u);
    EXPECT_NE(zpravy[0].find("svet.klic"), std::string::npos);
    EXPECT_EQ(obsah(soubor_klice), "vorak-klic 1\nnesmysl\n");
}

// A world board that answers at once with rank 3, counting what it is sent and asked.
struct SvetNaZkousku : SvetovaTabulka {
    int odeslano = 0, dotazu = 0;
    void odesli() override { ++odeslano; }
    std::optional<long> poradi() override {
        ++dotazu;
        // There is a rank only after something has been sent, so a game that asks without sending
        // gets none.
        return odeslano ? std::optional<long>(3) : std::nullopt;
    }
};

class KonecHry : public Konzolovy {
  protected:
    // The base SetUp comes first, as the screen belongs to it. The old directory is remembered
    // before the change, and the hall of fame's file then lands in the temporary one.
    void SetUp() override {
        Konzolovy::SetUp();
        r.init_screen(2, 0);
        puvodni = std::filesystem::current_path();
        std::string vzor = std::filesystem::temp_directory_path() / "vorak-konec-XXXXXX";
        docasny = mkdtemp(vzor.data());
        std::filesystem::current_path(docasny);
        mesta_z_dat(hra);
    }
    // Undoes SetUp in reverse: back to the old directory, then the temporary one is deleted, then
    // the base class cleans up.
    void TearDown() override {
        std::filesystem::current_path(puvodni);
        std::filesystem::remove_all(docasny);
        Konzolovy::TearDown();
    }
    std::filesystem::path puvodni, docasny;
    SvetNaZkousku svet;
};

// Quitting a game sends it once, as the hall of fame is entered, and the table gains the one
// line of its world rank under its rows, which stay as they were.
TEST_F(KonecHry, HraJdeNaSvetAPoradiStojiPodTabulkou) {
    // Plays one ending from the same start each time: keys, console, screen, game state and saved
    // table are all reset. The two runs then differ only in r.svet, and without removing
    // tabulka.dat the first run's entry would still be in the second table.
    auto hraj = [&] {
        p.klavesy.clear();
        kon = Konzole{};
        r.init_screen(2, 0);
        std::filesystem::remove("tabulka.dat");
        hra = Hra{};
        mesta_z_dat(hra);
        std::strcpy(hra.jmeno, "Wang Li");
        hra.hotovost() = 7000;
        hra.obtiznost = 1;
        stiskni(klavesa::mezera); // the entry's message; the table's wait takes it too
        dobehni(konec_hry);
    };
    hraj();
    // Rows of the run without a board, kept as the pattern for the second run.
    const std::string bez[] = {okno(3), okno(5), okno(6)};
    EXPECT_EQ(okno(11), std::string(45, ' '));
    EXPECT_NE(okno(5).find("Wang Li"), std::string::npos);

    // The same with a board: sent once, the rank under the table.
    r.svet = &svet;
    hraj();
    EXPECT_EQ(svet.odeslano, 1);
    // Asking again could lose the rank, since the real sender tells it once.
    EXPECT_EQ(svet.dotazu, 1);
    EXPECT_EQ(okno(3), bez[0]);
    EXPECT_EQ(okno(5), bez[1]);
    EXPECT_EQ(okno(6), bez[2]);
    // The text takes 18 columns, though more bytes in UTF-8, so 27 spaces fill the window's row of
    // 45.
    EXPECT_EQ(okno(11), "Světové pořadí: 3." + std::string(45 - 18, ' '));
}

// Quitting before any game sends nothing and shows no rank.
TEST_F(KonecHry, BezHryNicNejde) {
    // The board is attached, so the absence of a sent game comes from there being no game and not
    // from there being no board.
    r.svet = &svet;
    stiskni(klavesa::mezera);
    stiskni(klavesa::mezera);
    dobehni(konec_hry);
    EXPECT_EQ(svet.odeslano, 0);
    // Looks through rows 1 to 16 and not just row 11, so a rank printed in another place would be
    // found as well.
    for (int y = 1; y <= 16; ++y)
        EXPECT_EQ(okno(y).find("Světové"), std::string::npos) << y;
}

} // namespace
