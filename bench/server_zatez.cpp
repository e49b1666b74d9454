// The server's benchmark client (bench/server.py runs it):
//   vorak_server_zatez overeni SLOZKA N VLAKEN [MESTA]
//                                                 the bare verification of SLOZKA/0..N-1.zaznam
//                                                 (envelope, signature, replay) on VLAKEN threads:
//                                                 by the tests' verifier, or with MESTA (a town
//                                                 list) by the engine's replay
//   vorak_server_zatez podani PORT SLOZKA N KLIENTU
//                                                 the same records POSTed to 127.0.0.1:PORT by
//                                                 KLIENTU clients, each on a kept-alive connection
// Each prints one line: records a second, and for podani the p50 and p99 latency in ms.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "obalka.h"
#include "overovatel_zkouska.h"
#include "prehravac.h"

namespace {

using Hodiny = std::chrono::steady_clock;

// Reads records 0 to n-1 whole into memory, so that disk reads stay out of the timed part. A file
// that does not open leaves an empty string in its place, so the index still matches the file's
// number and the size is still n.
std::vector<std::string> nacti(const std::string &slozka, long n) {
    std::vector<std::string> z;
    for (long i = 0; i < n; ++i) {
        std::ifstream f(slozka + "/" + std::to_string(i) + ".zaznam", std::ios::binary);
        z.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    return z;
}

// The threads take records from one shared counter and all use the same verifier at once, so its
// check has to bear concurrent calls. The rate counts accepted records only, though refused ones
// take their time too; the result is 0 only when every record was accepted.
int overeni(const std::vector<std::string> &zaznamy, unsigned vlaken,
            const server::Overovatel &o) {
    const server::Meze meze;
    std::atomic<long> dalsi{0}, prijato{0};
    const auto zacatek = Hodiny::now();
    std::vector<std::thread> t;
    for (unsigned v = 0; v < vlaken; ++v)
        t.emplace_back([&] {
            // The atomic increment gives each index to exactly one thread, so a slow record holds
            // up only its own. Each thread ends on its first index past the end.
            for (long i; (i = dalsi++) < static_cast<long>(zaznamy.size());) {
                auto r = server::rozeber_obalku(zaznamy[i]);
                const auto *ob = std::get_if<server::Obalka>(&r);
                if (!ob || !server::podpis_plati(*ob))
                    continue;
                // The result is dropped: the call is here for its cost, which so falls within the
                // measured time.
                server::otisk(ob->zaznam);
                // Made anew for each record, so no record starts with what an earlier one used up.
                const server::Hlidac h(meze.cpu);
                if (std::holds_alternative<server::Vysledek>(o.over(ob->zaznam, meze, h)))
                    ++prijato;
            }
        });
    for (auto &v : t)
        v.join();
    const double s = std::chrono::duration<double>(Hodiny::now() - zacatek).count();
    std::printf("overeni %ld %.0f\n", prijato.load(), prijato / s);
    return prijato == static_cast<long>(zaznamy.size()) ? 0 : 1;
}

// One request on a kept-alive connection; the status, or 0 when the connection failed.
int posli(int fd, const std::string &telo, std::string &buf) {
    const std::string hlava = "POST /api/hry HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              std::to_string(telo.size()) + "\r\n\r\n";
    const std::string vse = hlava + telo;
    // A closed connection gives an error here instead of SIGPIPE, which would end the whole
    // client. A partial send counts as a failure too.
    if (send(fd, vse.data(), vse.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(vse.size()))
        return 0;
    buf.clear();
    std::size_t konec_hlavy;
    char kus[8192];
    // The head may come in several pieces, so the whole buffer is searched again after each one;
    // bytes of the body may already follow it.
    while ((konec_hlavy = buf.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = recv(fd, kus, sizeof kus, 0);
        if (n <= 0)
            return 0;
        buf.append(kus, static_cast<std::size_t>(n));
    }
    // The status starts after the nine characters of "HTTP/1.1 ": "HTTP/1.1 201 Created" gives
    // 201.
    const int status = std::atoi(buf.c_str() + 9);
    std::size_t delka = 0;
    const auto cl = buf.find("Content-Length: ");
    if (cl != std::string::npos && cl < konec_hlavy)
        delka = std::stoul(buf.substr(cl + 16));
    // The body is read to its end though nobody looks at it: what stayed in the socket would be
    // taken for the start of the next response. The 4 is the blank line's "\r\n\r\n".
    while (buf.size() < konec_hlavy + 4 + delka) {
        const ssize_t n = recv(fd, kus, sizeof kus, 0);
        if (n <= 0)
            return 0;
        buf.append(kus, static_cast<std::size_t>(n));
    }
    return status;
}

// Returns a connected socket, which the caller closes, or -1.
int spoj(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int jedna = 1;
    // Without this a small last segment could wait for an acknowledgement, and that wait would
    // show in the latencies.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &jedna, sizeof jedna);
    // After 30 seconds without data recv fails, so posli returns 0 instead of hanging the client.
    timeval cas{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &cas, sizeof cas);
    if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Each client sends its next record only after the answer to the last, so at most klientu requests
// are under way at once.
int podani(int port, const std::vector<std::string> &zaznamy, unsigned klientu) {
    std::atomic<long> dalsi{0}, chyb{0};
    // One list of times for each client, made before the threads start, so they write without a
    // lock.
    std::vector<std::vector<double>> casy(klientu);
    const auto zacatek = Hodiny::now();
    std::vector<std::thread> t;
    for (unsigned k = 0; k < klientu; ++k)
        t.emplace_back([&, k] {
            int fd = spoj(port);
            std::string buf;
            for (long i; (i = dalsi++) < static_cast<long>(zaznamy.size());) {
                const auto a = Hodiny::now();
                int status = fd >= 0 ? posli(fd, zaznamy[i], buf) : 0;
                if (status == 0) { // the server closed the kept-alive connection: once more
                    if (fd >= 0)
                        close(fd);
                    fd = spoj(port);
                    status = fd >= 0 ? posli(fd, zaznamy[i], buf) : 0;
                }
                // The time covers a failed first try and the reconnection as well; the client's
                // first connection is made before its clock starts.
                casy[k].push_back(
                    std::chrono::duration<double, std::milli>(Hodiny::now() - a).count());
                if (status != 201)
                    ++chyb;
            }
            if (fd >= 0)
                close(fd);
        });
    for (auto &v : t)
        v.join();
    const double s = std::chrono::duration<double>(Hodiny::now() - zacatek).count();
    std::vector<double> vse;
    for (auto &c : casy)
        vse.insert(vse.end(), c.begin(), c.end());
    std::sort(vse.begin(), vse.end());
    // The index is cut down, not interpolated: of 1000 times, p50 is element 499 and p99 element
    // 989 of the sorted list.
    const auto kvantil = [&](double q) {
        return vse[static_cast<std::size_t>(q * (vse.size() - 1))];
    };
    // The rate is of all records tried, failed ones included; the last number is how many did not
    // end in 201.
    std::printf("podani %ld %.0f %.2f %.2f %ld\n", static_cast<long>(vse.size()), vse.size() / s,
                kvantil(0.5), kvantil(0.99), chyb.load());
    return chyb == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    // Only a negative result is a failure; libsodium returns 1 when it is already initialised.
    if (sodium_init() < 0)
        return 1;
    const std::string prikaz = argc > 1 ? argv[1] : "";
    // The number of arguments picks the verifier. The temporary one outlives the threads, as
    // overeni joins them before it returns.
    if (prikaz == "overeni" && argc == 5)
        return overeni(nacti(argv[2], std::stol(argv[3])),
                       static_cast<unsigned>(std::stoul(argv[4])), OverovatelZkouska());
    if (prikaz == "overeni" && argc == 6) {
        std::string mesta, chyba;
        if (!server::najdi_mesta(argv[5], mesta, chyba)) {
            std::fprintf(stderr, "%s\n", chyba.c_str());
            return 2;
        }
        return overeni(nacti(argv[2], std::stol(argv[3])),
                       static_cast<unsigned>(std::stoul(argv[4])), server::Prehravac(mesta));
    }
    if (prikaz == "podani" && argc == 6)
        return podani(std::stoi(argv[2]), nacti(argv[3], std::stol(argv[4])),
                      static_cast<unsigned>(std::stoul(argv[5])));
    std::fprintf(stderr,
                 "usage: vorak_server_zatez overeni DIR N THREADS [TOWNS] | podani PORT DIR N CLIENTS\n");
    return 2;
}
