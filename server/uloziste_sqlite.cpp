// SQLite: one file in WAL mode, so that readers never wait for the writer; a submission is one
// immediate transaction, so that two servers on the same file bind a name once.
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

#include "bazen.h"
#include "uloziste.h"

namespace server {
namespace {

// The schema, one step a version; a database is brought from its version to the last.
const char *const migrace[] = {
    "CREATE TABLE hraci (jmeno TEXT PRIMARY KEY, klic TEXT NOT NULL, cas INTEGER NOT NULL);"
    "CREATE TABLE hry (cislo INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
    " jmeno TEXT NOT NULL, majetek INTEGER NOT NULL, obtiznost INTEGER NOT NULL,"
    " mesicu INTEGER NOT NULL, plaveb INTEGER NOT NULL, verze TEXT NOT NULL,"
    " otisk_stavu TEXT NOT NULL, klic TEXT NOT NULL, cas INTEGER NOT NULL, mesic TEXT NOT NULL,"
    " zaznam TEXT NOT NULL);"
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

class Spojeni {
  public:
    explicit Spojeni(const std::string &soubor) {
        const int r = sqlite3_open_v2(
            soubor.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (r != SQLITE_OK) {
            const std::string chyba = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(r);
            sqlite3_close(db_);
            throw ChybaUloziste("SQLite " + soubor + ": " + chyba);
        }
        sqlite3_busy_timeout(db_, 10000);
        proved("PRAGMA journal_mode=WAL");
        // An acknowledged submission survives a crash of the machine too.
        proved("PRAGMA synchronous=FULL");
    }
    ~Spojeni() {
        for (auto &[_, st] : pripravene_)
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    Spojeni(const Spojeni &) = delete;
    Spojeni &operator=(const Spojeni &) = delete;

    // For fixed text only: the schema and transaction control, never data.
    void proved(const char *sql) {
        char *chyba = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &chyba) != SQLITE_OK) {
            const std::string text = chyba ? chyba : "?";
            sqlite3_free(chyba);
            throw ChybaUloziste(std::string("SQLite: ") + text);
        }
    }

    // A prepared statement, reset, with its parameters bound; kept for the next use.
    sqlite3_stmt *priprav(const char *sql) {
        sqlite3_stmt *&st = pripravene_[sql];
        if (!st &&
            sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw ChybaUloziste(std::string("SQLite: ") + sqlite3_errmsg(db_));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    // $N by its name: SQLite numbers named parameters in the order they first appear.
    void vaz(sqlite3_stmt *st, int i, std::string_view s) {
        sqlite3_bind_text(st, cislo(st, i), s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void vaz(sqlite3_stmt *st, int i, std::int64_t n) { sqlite3_bind_int64(st, cislo(st, i), n); }
    // The next row (true), or the end (false).
    bool krok(sqlite3_stmt *st) {
        const int r = sqlite3_step(st);
        if (r == SQLITE_ROW)
            return true;
        if (r == SQLITE_DONE)
            return false;
        throw ChybaUloziste(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    // Resets every statement, so that none keeps a read of the file open between requests.
    void uvolni() {
        for (auto &[_, st] : pripravene_)
            sqlite3_reset(st);
    }

  private:
    static int cislo(sqlite3_stmt *st, int i) {
        return sqlite3_bind_parameter_index(st, ("$" + std::to_string(i)).c_str());
    }
    sqlite3 *db_ = nullptr;
    std::map<const char *, sqlite3_stmt *> pripravene_;
};

std::string text(sqlite3_stmt *st, int i) {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
             : std::string();
}

Polozka polozka_z(sqlite3_stmt *st) {
    Polozka p;
    p.id = text(st, 0);
    p.jmeno = text(st, 1);
    p.majetek = sqlite3_column_int64(st, 2);
    p.obtiznost = sqlite3_column_int(st, 3);
    p.mesicu = sqlite3_column_int(st, 4);
    p.plaveb = sqlite3_column_int(st, 5);
    p.verze = text(st, 6);
    p.cas = sqlite3_column_int64(st, 7);
    p.poradi = sqlite3_column_int64(st, 8);
    p.den = text(st, 9);
    return p;
}

// Rolls back a transaction left open by an exception.
struct Transakce {
    Spojeni &s;
    bool hotovo = false;
    explicit Transakce(Spojeni &s) : s(s) { s.proved("BEGIN IMMEDIATE"); }
    void potvrd() {
        s.proved("COMMIT");
        hotovo = true;
    }
    ~Transakce() {
        if (!hotovo)
            try {
                s.proved("ROLLBACK");
            } catch (const ChybaUloziste &) {
            }
    }
};

std::optional<Polozka> najdi(Spojeni &s, std::string_view id) {
    sqlite3_stmt *st = s.priprav(sql::polozka);
    s.vaz(st, 1, id);
    if (!s.krok(st))
        return std::nullopt;
    return polozka_z(st);
}

class SQLite final : public Uloziste {
  public:
    SQLite(const std::string &soubor, unsigned spojeni) : bazen_(soubor, spojeni, migruj) {}

    VysledekVlozeni vloz(const NovaHra &h) override {
        // SQLite has one writer at a time: the threads of this process take turns here rather
        // than in the busy handler's sleeps; other processes on the file still wait there.
        std::lock_guard<std::mutex> jeden_zapis(zapis_);
        return bazen_.s_spojenim([&](Spojeni &s) {
            Transakce t(s);
            const Polozka &p = h.polozka;
            sqlite3_stmt *st = s.priprav(sql::hra_podle_id);
            s.vaz(st, 1, p.id);
            if (s.krok(st)) {
                t.potvrd();
                return VysledekVlozeni{Vlozeni::uz_byla, *najdi(s, p.id)};
            }
            st = s.priprav(sql::novy_hrac);
            s.vaz(st, 1, p.jmeno);
            s.vaz(st, 2, h.klic);
            s.vaz(st, 3, h.cas);
            s.krok(st);
            st = s.priprav(sql::klic_hrace);
            s.vaz(st, 1, p.jmeno);
            if (!s.krok(st) || text(st, 0) != h.klic)
                return VysledekVlozeni{Vlozeni::jmeno_cizi, p};
            st = s.priprav(sql::nova_hra);
            s.vaz(st, 1, p.id);
            s.vaz(st, 2, p.jmeno);
            s.vaz(st, 3, p.majetek);
            s.vaz(st, 4, std::int64_t{p.obtiznost});
            s.vaz(st, 5, std::int64_t{p.mesicu});
            s.vaz(st, 6, std::int64_t{p.plaveb});
            s.vaz(st, 7, p.verze);
            s.vaz(st, 8, h.otisk_stavu);
            s.vaz(st, 9, h.klic);
            s.vaz(st, 10, h.cas);
            s.vaz(st, 11, mesic_z(h.cas));
            s.vaz(st, 12, h.zaznam);
            s.vaz(st, 13, p.den);
            s.krok(st);
            Polozka ulozena = *najdi(s, p.id);
            t.potvrd();
            return VysledekVlozeni{Vlozeni::nova, std::move(ulozena)};
        });
    }

    std::vector<Polozka> tabulka(const Vyber &v) override {
        return bazen_.s_spojenim([&](Spojeni &s) {
            sqlite3_stmt *st = s.priprav(sql::tabulka);
            s.vaz(st, 1, std::int64_t{v.obtiznost});
            s.vaz(st, 2, v.mesic);
            s.vaz(st, 3, v.hrac);
            s.vaz(st, 4, std::int64_t{v.pocet});
            s.vaz(st, 5, std::int64_t{v.od});
            s.vaz(st, 6, v.den);
            std::vector<Polozka> vysledek;
            while (s.krok(st))
                vysledek.push_back(polozka_z(st));
            return vysledek;
        });
    }

    std::optional<Polozka> hra(std::string_view id) override {
        return bazen_.s_spojenim([&](Spojeni &s) { return najdi(s, id); });
    }

    std::optional<std::string> zaznam(std::string_view id) override {
        return bazen_.s_spojenim([&](Spojeni &s) -> std::optional<std::string> {
            sqlite3_stmt *st = s.priprav(sql::zaznam);
            s.vaz(st, 1, id);
            if (!s.krok(st))
                return std::nullopt;
            return text(st, 0);
        });
    }

    std::vector<std::string> dny(int pocet) override {
        return bazen_.s_spojenim([&](Spojeni &s) {
            sqlite3_stmt *st = s.priprav(sql::dny);
            s.vaz(st, 1, std::int64_t{pocet});
            std::vector<std::string> vysledek;
            while (s.krok(st))
                vysledek.push_back(text(st, 0));
            return vysledek;
        });
    }

    bool zdravi() override {
        try {
            return bazen_.s_spojenim([](Spojeni &s) {
                sqlite3_stmt *st = s.priprav("SELECT count(*) FROM verze_schematu");
                return s.krok(st);
            });
        } catch (const ChybaUloziste &) {
            return false;
        }
    }

  private:
    static void migruj(Spojeni &s) {
        Transakce t(s);
        s.proved("CREATE TABLE IF NOT EXISTS verze_schematu (verze INTEGER NOT NULL)");
        sqlite3_stmt *st = s.priprav("SELECT verze FROM verze_schematu");
        std::int64_t verze = 0;
        if (s.krok(st))
            verze = sqlite3_column_int64(st, 0);
        else
            s.proved("INSERT INTO verze_schematu (verze) VALUES (0)");
        // A statement left on its row holds the table: the migrations' DROP would fail.
        s.uvolni();
        const std::int64_t posledni = static_cast<std::int64_t>(std::size(migrace));
        if (verze > posledni)
            throw ChybaUloziste("the database's schema (version " + std::to_string(verze) +
                                ") is newer than this server's");
        for (std::int64_t v = verze; v < posledni; ++v)
            s.proved(migrace[v]);
        st = s.priprav("UPDATE verze_schematu SET verze = $1");
        s.vaz(st, 1, posledni);
        s.krok(st);
        t.potvrd();
    }

    Bazen<Spojeni> bazen_;
    std::mutex zapis_;
};

} // namespace

std::unique_ptr<Uloziste> otevri_sqlite(const std::string &soubor, unsigned spojeni) {
    return std::make_unique<SQLite>(soubor, spojeni == 0 ? 1 : spojeni);
}

} // namespace server
