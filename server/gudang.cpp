/*
 * Stores accounts in a single SQLite table whose primary key is a short random id and whose device
 * identifier is unique. Sign-in, rename and name lookup go to the PostgreSQL store as soon as
 * `_pg` is set, and otherwise run on `_db`, so one of the two opening calls has to come first. A
 * statement lives for one call: prepared, bound, stepped once and finalized at the end of its
 * scope.
 */
#include "server/gudang.hpp"

#include <sqlite3.h>

#include <ctime>

#include "server/catatan.hpp"
#include "server/gudang_pg.hpp"
#include "server/token.hpp"

namespace server {
namespace {

constexpr std::size_t ID_AKUN_PANJANG = 8;

// Finalizes on every path out.
struct Pernyataan {
  sqlite3_stmt* s = nullptr;
  Pernyataan(sqlite3* db, const char* sql) {
    // A failed prepare leaves null, which the bool test reports; finalizing null does nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  ~Pernyataan() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
  void teks(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `v` may go away before the step. Parameters
    // count from 1, the columns in `kolom` from 0.
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  std::string kolom(int i) {
    auto p = sqlite3_column_text(s, i);
    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
  }
};

}  // namespace

Gudang::Gudang() = default;

Gudang::~Gudang() {
  // SQLite usually hands out a handle even when opening fails, and that one is closed here too.
  if (_db) sqlite3_close(_db);
}

bool Gudang::_jalankan(const char* sql) {
  char* galat = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &galat) != SQLITE_OK) {
    catat(std::string("sqlite: ") + (galat ? galat : "?"));
    sqlite3_free(galat);
    return false;
  }
  return true;
}

bool Gudang::buka_pg(const std::string& info) {
  // `_pg` is set before the outcome is known: after a failed connection the calls still go there
  // and do not fall back to SQLite.
  _pg = std::make_unique<GudangPg>();
  return _pg->buka(info);
}

bool Gudang::buka(const std::filesystem::path& berkas) {
  if (sqlite3_open_v2(berkas.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    catat("tidak bisa membuka basis data " + berkas.string());
    return false;
  }
  // Waits up to 2 seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(_db, 2000);
  return _jalankan("PRAGMA journal_mode=WAL;") && _jalankan("PRAGMA synchronous=NORMAL;") &&
         _jalankan(
             "CREATE TABLE IF NOT EXISTS akun ("
             " id TEXT PRIMARY KEY,"
             " id_perangkat TEXT NOT NULL UNIQUE,"
             " nama TEXT NOT NULL DEFAULT '',"
             " dibuat INTEGER NOT NULL);");
}

std::optional<Akun> Gudang::masuk_perangkat(const std::string& id_perangkat) {
  if (_pg) return _pg->masuk_perangkat(id_perangkat);
  {
    Pernyataan q(_db, "SELECT id, nama FROM akun WHERE id_perangkat = ?1;");
    if (!q) return std::nullopt;
    q.teks(1, id_perangkat);
    if (sqlite3_step(q.s) == SQLITE_ROW) return Akun{q.kolom(0), q.kolom(1), false};
  }
  // Ids travel in every record of every list, so they are short: 8 characters of [0-9a-z]
  // (41 bits); a clash with an existing id is drawn again.
  for (int coba = 0; coba < 8; ++coba) {
    std::string id = acak_id(ID_AKUN_PANJANG);
    if (id.empty()) return std::nullopt;
    Pernyataan q(_db, "INSERT INTO akun (id, id_perangkat, nama, dibuat) VALUES (?1, ?2, '', ?3);");
    if (!q) return std::nullopt;
    q.teks(1, id);
    q.teks(2, id_perangkat);
    sqlite3_bind_int64(q.s, 3, static_cast<sqlite3_int64>(std::time(nullptr)));
    const int hasil = sqlite3_step(q.s);
    if (hasil == SQLITE_DONE) return Akun{id, "", true};
    // Only a broken unique key is worth another round; any other failure would repeat.
    if (hasil != SQLITE_CONSTRAINT) return std::nullopt;
    // Either the id clashed, or the same device signed in meanwhile: look again.
    Pernyataan lagi(_db, "SELECT id, nama FROM akun WHERE id_perangkat = ?1;");
    if (!lagi) return std::nullopt;
    lagi.teks(1, id_perangkat);
    // No row here means that the id was what clashed, so the loop draws a new one.
    if (sqlite3_step(lagi.s) == SQLITE_ROW) return Akun{lagi.kolom(0), lagi.kolom(1), false};
  }
  return std::nullopt;
}

bool Gudang::ubah_nama(const std::string& id, const std::string& nama) {
  if (_pg) return _pg->ubah_nama(id, nama);
  Pernyataan q(_db, "UPDATE akun SET nama = ?2 WHERE id = ?1;");
  if (!q) return false;
  q.teks(1, id);
  q.teks(2, nama);
  // An UPDATE that matches no row also ends in SQLITE_DONE; the change count is what tells an
  // unknown id.
  return sqlite3_step(q.s) == SQLITE_DONE && sqlite3_changes(_db) == 1;
}

std::optional<std::string> Gudang::nama(const std::string& id) {
  if (_pg) return _pg->nama(id);
  Pernyataan q(_db, "SELECT nama FROM akun WHERE id = ?1;");
  if (!q) return std::nullopt;
  q.teks(1, id);
  if (sqlite3_step(q.s) != SQLITE_ROW) return std::nullopt;
  return q.kolom(0);
}

}  // namespace server
