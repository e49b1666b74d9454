// PostgreSQL through libpq: every statement prepared once per connection, parameters sent
// apart from the text; a connection that broke (the database restarted) is opened again on
// its next use, and the request that met the break fails so that its client tries again.
#include <libpq-fe.h>

#include <map>
#include <string>

#include "bazen.h"
#include "uloziste.h"

namespace server {
namespace {

// The index is the version a step starts from: migrace[v] takes a database from version v to v +
// 1, so a database at 1 runs only the second entry. New steps go at the end; a change to an old
// entry never reaches a database already past it. The strings of one entry join into a single text
// of several statements.
const char *const migrace[] = {
    "CREATE TABLE hraci (jmeno TEXT PRIMARY KEY, klic TEXT NOT NULL, cas BIGINT NOT NULL);"
    "CREATE TABLE hry (cislo BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " id TEXT NOT NULL UNIQUE, jmeno TEXT NOT NULL, majetek BIGINT NOT NULL,"
    " obtiznost INTEGER NOT NULL, mesicu INTEGER NOT NULL, plaveb INTEGER NOT NULL,"
    " verze TEXT NOT NULL, otisk_stavu TEXT NOT NULL, klic TEXT NOT NULL, cas BIGINT NOT NULL,"
    " mesic TEXT NOT NULL, zaznam TEXT NOT NULL);"
    "CREATE INDEX hry_tabulka ON hry (obtiznost, majetek DESC, cislo);"
    "CREATE INDEX hry_mesic ON hry (obtiznost, mesic, majetek DESC, cislo);"
    "CREATE INDEX hry_hrac ON hry (jmeno);",
    // The daily voyages: each on its day's board only. The boards' indexes lead with the day.
    "ALTER TABLE hry ADD COLUMN den TEXT NOT NULL DEFAULT '';"
    "DROP INDEX hry_tabulka;"
    "DROP INDEX hry_mesic;"
    "CREATE INDEX hry_tabulka ON hry (den, obtiznost, majetek DESC, cislo);"
    "CREATE INDEX hry_mesic ON hry (den, obtiznost, mesic, majetek DESC, cislo);",
};

// A result that frees itself.
struct Vysledky {
    PGresult *r;
    explicit Vysledky(PGresult *r) : r(r) {}
    ~Vysledky() { PQclear(r); }
    // A copy would hand the same PGresult to PQclear twice.
    Vysledky(const Vysledky &) = delete;
    Vysledky &operator=(const Vysledky &) = delete;
    int radku() const { return PQntuples(r); }
    std::string text(int radek, int sloupec) const {
        return std::string(PQgetvalue(r, radek, sloupec),
                           static_cast<std::size_t>(PQgetlength(r, radek, sloupec)));
    }
    // Results come in text format, so the number is parsed from its digits; the column must hold
    // an integer and not NULL, since stoll throws on an empty string.
    std::int64_t cislo(int radek, int sloupec) const {
        return std::stoll(PQgetvalue(r, radek, sloupec));
    }
};

class Spojeni {
  public:
    explicit Spojeni(const std::string &url) : db_(PQconnectdb(url.c_str())) {
        if (PQstatus(db_) != CONNECTION_OK) {
            // PQconnectdb gives back an object even when it fails, and the destructor doesn't run
            // for a constructor that throws, so it is closed here. The message is copied first
            // because PQfinish frees it.
            const std::string chyba = PQerrorMessage(db_);
            PQfinish(db_);
            throw ChybaUloziste("PostgreSQL: " + chyba);
        }
    }
    ~Spojeni() { PQfinish(db_); }
    Spojeni(const Spojeni &) = delete;
    Spojeni &operator=(const Spojeni &) = delete;

    // For fixed text only: the schema and transaction control, never data.
    void proved(const char *sql) {
        spoj_znovu();
        // PQexec takes several statements in one text, which the migrations rely on, and stops at
        // the first that fails. A statement that returns rows would count as an error here.
        Vysledky v(PQexec(db_, sql));
        over(v, PGRES_COMMAND_OK);
    }

    // A prepared statement run with text parameters.
    std::unique_ptr<Vysledky> spust(const char *sql, std::initializer_list<std::string> parametry) {
        spoj_znovu();
        // The key is the address of the text, not its content, so sql must be a constant that
        // outlives the connection. The name is built from the size before the insertion: the first
        // statement is p0, the next p1.
        auto [it, novy] = pripravene_.try_emplace(sql, "p" + std::to_string(pripravene_.size()));
        if (novy) {
            // With no parameter types given, the server infers each from its place in the
            // statement.
            Vysledky v(PQprepare(db_, it->second.c_str(), sql, 0, nullptr));
            if (PQresultStatus(v.r) != PGRES_COMMAND_OK) {
                // Taken out before over throws; otherwise the next call would run a name the
                // server doesn't know.
                pripravene_.erase(it);
                over(v, PGRES_COMMAND_OK);
            }
        }
        // These pointers lead into the caller's strings, which live until the call returns.
        std::vector<const char *> hodnoty;
        for (const std::string &p : parametry)
            hodnoty.push_back(p.c_str());
        auto v = std::make_unique<Vysledky>(PQexecPrepared(db_, it->second.c_str(),
                                                           static_cast<int>(hodnoty.size()),
                                                           hodnoty.data(), nullptr, nullptr, 0));
        // A query ends with PGRES_TUPLES_OK, even with no rows, and an INSERT or UPDATE with
        // PGRES_COMMAND_OK; both pass, anything else throws.
        const ExecStatusType s = PQresultStatus(v->r);
        if (s != PGRES_TUPLES_OK)
            over(*v, PGRES_COMMAND_OK);
        return v;
    }

    // Ends a transaction that an error left open.
    void uvolni() {
        // Any state but idle counts, including a transaction that a failed statement has aborted.
        // On a lost connection there is nothing to send: the server drops the transaction with the
        // session.
        if (PQstatus(db_) == CONNECTION_OK && PQtransactionStatus(db_) != PQTRANS_IDLE)
            PQclear(PQexec(db_, "ROLLBACK"));
    }

  private:
    void over(const Vysledky &v, ExecStatusType cekany) {
        // libpq reports a null result as a fatal error, so that case throws here as well.
        if (PQresultStatus(v.r) == cekany)
            return;
        throw ChybaUloziste(std::string("PostgreSQL: ") + PQresultErrorMessage(v.r) +
                            (PQstatus(db_) != CONNECTION_OK ? " (connection lost)" : ""));
    }
    // A connection the database dropped is opened again; its prepared statements went with it.
    void spoj_znovu() {
        if (PQstatus(db_) == CONNECTION_OK)
            return;
        // PQreset reconnects with the same parameters but as a new session, so the map must be
        // emptied with it, or PQexecPrepared would use names that no longer exist.
        PQreset(db_);
        pripravene_.clear();
        if (PQstatus(db_) != CONNECTION_OK)
            throw ChybaUloziste(std::string("PostgreSQL: ") + PQerrorMessage(db_));
    }

    PGconn *db_;
    std::map<const char *, std::string> pripravene_;
};

// Reads columns by position, so sql::polozka and sql::tabulka must both select them in this order.
Polozka polozka_z(const Vysledky &v, int r) {
    Polozka p;
    p.id = v.text(r, 0);
    p.jmeno = v.text(r, 1);
    p.majetek = v.cislo(r, 2);
    p.obtiznost = static_cast<int>(v.cislo(r, 3));
    p.mesicu = static_cast<int>(v.cislo(r, 4));
    p.plaveb = static_cast<int>(v.cislo(r, 5));
    p.verze = v.text(r, 6);
    p.cas = v.cislo(r, 7);
    p.poradi = v.cislo(r, 8);
    p.den = v.text(r, 9);
    return p;
}

std::optional<Polozka> najdi(Spojeni &s, std::string_view id) {
    auto v = s.spust(sql::polozka, {std::string(id)});
    if (v->radku() == 0)
        return std::nullopt;
    return polozka_z(*v, 0);
}

std::string c(std::int64_t n) {
    return std::to_string(n);
}

class Postgres final : public Uloziste {
  public:
    Postgres(const std::string &url, unsigned spojeni) : bazen_(url, spojeni, migruj) {}

    VysledekVlozeni vloz(const NovaHra &h) override {
        return bazen_.s_spojenim([&](Spojeni &s) {
            const Polozka &p = h.polozka;
            s.proved("BEGIN");
            // A record sent again gets the entry already stored, before its name or key is looked
            // at.
            if (s.spust(sql::hra_podle_id, {p.id})->radku() > 0) {
                s.proved("COMMIT");
                return VysledekVlozeni{Vlozeni::uz_byla, *najdi(s, p.id)};
            }
            // A name another server binds at the same moment: the insert waits for its
            // transaction, and the read after it sees whichever key came first.
            s.spust(sql::novy_hrac, {p.jmeno, h.klic, c(h.cas)});
            auto klic = s.spust(sql::klic_hrace, {p.jmeno});
            // A name bound to one key refuses a record carrying another. The rollback leaves
            // nothing of the attempt behind, and the caller gets its own entry back, not a stored
            // one.
            if (klic->radku() == 0 || klic->text(0, 0) != h.klic) {
                s.proved("ROLLBACK");
                return VysledekVlozeni{Vlozeni::jmeno_cizi, p};
            }
            // The order is that of $1 to $13 in the statement; the month is derived from the same
            // time that is stored.
            auto vlozeno = s.spust(sql::nova_hra, {p.id, p.jmeno, c(p.majetek), c(p.obtiznost),
                                                   c(p.mesicu), c(p.plaveb), p.verze, h.otisk_stavu,
                                                   h.klic, c(h.cas), mesic_z(h.cas), h.zaznam, p.den});
            // Another server stored the same record at the same moment: one entry, theirs.
            const bool nova = std::string_view(PQcmdTuples(vlozeno->r)) == "1";
            s.proved("COMMIT");
            return VysledekVlozeni{nova ? Vlozeni::nova : Vlozeni::uz_byla, *najdi(s, p.id)};
        });
    }

    std::vector<Polozka> tabulka(const Vyber &v) override {
        return bazen_.s_spojenim([&](Spojeni &s) {
            auto r = s.spust(sql::tabulka, {c(v.obtiznost), v.mesic, v.hrac, c(v.pocet), c(v.od), v.den});
            std::vector<Polozka> vysledek;
            for (int i = 0; i < r->radku(); ++i)
                vysledek.push_back(polozka_z(*r, i));
            return vysledek;
        });
    }

    std::vector<std::string> dny(int pocet) override {
        return bazen_.s_spojenim([&](Spojeni &s) {
            auto r = s.spust(sql::dny, {c(pocet)});
            std::vector<std::string> vysledek;
            for (int i = 0; i < r->radku(); ++i)
                vysledek.push_back(r->text(i, 0));
            return vysledek;
        });
    }

    std::optional<Polozka> hra(std::string_view id) override {
        return bazen_.s_spojenim([&](Spojeni &s) { return najdi(s, id); });
    }

    std::optional<std::string> zaznam(std::string_view id) override {
        return bazen_.s_spojenim([&](Spojeni &s) -> std::optional<std::string> {
            auto r = s.spust(sql::zaznam, {std::string(id)});
            if (r->radku() == 0)
                return std::nullopt;
            return r->text(0, 0);
        });
    }

    bool zdravi() override {
        try {
            return bazen_.s_spojenim([](Spojeni &s) {
                // Healthy means that the version table can be read and holds exactly one row; a
                // storage error becomes false instead of reaching the caller.
                return s.spust("SELECT verze FROM verze_schematu", {})->radku() == 1;
            });
        } catch (const ChybaUloziste &) {
            return false;
        }
    }

  private:
    // Servers starting together take turns: the lock holds until the transaction ends.
    static void migruj(Spojeni &s) {
        // All steps and the new version number share one transaction, and PostgreSQL rolls back
        // schema changes too, so a failed step leaves the database at its old version.
        s.proved("BEGIN");
        s.spust("SELECT pg_advisory_xact_lock(1738)", {});
        s.proved("CREATE TABLE IF NOT EXISTS verze_schematu (verze INTEGER NOT NULL)");
        // Read only after the lock is held, so a server that waited sees the version the one
        // before it wrote and runs no step twice.
        auto r = s.spust("SELECT verze FROM verze_schematu", {});
        std::int64_t verze = 0;
        if (r->radku() > 0)
            verze = r->cislo(0, 0);
        else
            s.proved("INSERT INTO verze_schematu (verze) VALUES (0)");
        const auto posledni = static_cast<std::int64_t>(std::size(migrace));
        if (verze > posledni)
            throw ChybaUloziste("the database's schema (version " + std::to_string(verze) +
                                ") is newer than this server's");
        // A new database starts at 0 and runs both steps, then stores 2; one already at 2 skips
        // the loop.
        for (std::int64_t v = verze; v < posledni; ++v)
            s.proved(migrace[v]);
        s.spust("UPDATE verze_schematu SET verze = $1", {c(posledni)});
        s.proved("COMMIT");
    }

    Bazen<Spojeni> bazen_;
};

} // namespace

std::unique_ptr<Uloziste> otevri_postgres(const std::string &url, unsigned spojeni) {
    // A request for zero connections gets one.
    return std::make_unique<Postgres>(url, spojeni == 0 ? 1 : spojeni);
}

} // namespace server
