#include "server/gudang_pg.hpp"

#include <libpq-fe.h>

#include <ctime>
#include <vector>

#include "server/catatan.hpp"
#include "server/token.hpp"

namespace server {
namespace {

constexpr std::size_t ID_AKUN_PANJANG = 8;
constexpr const char* SQLSTATE_UNIK = "23505";

// Clears on every path out.
struct Hasil {
  PGresult* r = nullptr;
  Hasil(pg_conn* db, const char* sql, const std::vector<std::string>& nilai) {
    std::vector<const char*> p;
    for (const auto& v : nilai) p.push_back(v.c_str());
    r = PQexecParams(db, sql, static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
  }
  ~Hasil() { PQclear(r); }
  ExecStatusType status() const { return PQresultStatus(r); }
  bool ok() const { return status() == PGRES_TUPLES_OK || status() == PGRES_COMMAND_OK; }
  int baris() const { return PQntuples(r); }
  std::string kolom(int b, int k) const { return PQgetvalue(r, b, k); }
  bool unik_dilanggar() const {
    const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return s && std::string_view(s) == SQLSTATE_UNIK;
  }
};

void catat_galat(pg_conn* db, const char* apa) {
  std::string m = PQerrorMessage(db);
  while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
  catat(std::string("postgresql: ") + apa + ": " + m);
}

}  // namespace

GudangPg::~GudangPg() {
  if (_db) PQfinish(_db);
}

bool GudangPg::_siap() {
  if (!_db) return false;
  if (PQstatus(_db) == CONNECTION_OK) return true;
  PQreset(_db);
  if (PQstatus(_db) == CONNECTION_OK) return true;
  catat_galat(_db, "sambungan");
  return false;
}

bool GudangPg::buka(const std::string& info) {
  // Calls are made with the world's lock held: an unreachable database must not hold it for
  // long. A value in `info` (which comes later) overrides this one.
  const bool uri = info.rfind("postgres://", 0) == 0 || info.rfind("postgresql://", 0) == 0;
  _db = PQconnectdb((uri ? info : "connect_timeout=3 " + info).c_str());
  if (PQstatus(_db) != CONNECTION_OK) {
    catat_galat(_db, "tidak bisa tersambung");
    return false;
  }
  PQsetNoticeProcessor(
      _db, [](void*, const char*) {}, nullptr);  // "already exists, skipping" and the like
  // Several processes may start at once: the table is created under an advisory lock.
  Hasil kunci(_db, "SELECT pg_advisory_lock(7265)", {});
  Hasil buat(_db,
             "CREATE TABLE IF NOT EXISTS akun ("
             " id TEXT PRIMARY KEY,"
             " id_perangkat TEXT NOT NULL UNIQUE,"
             " nama TEXT NOT NULL DEFAULT '',"
             " dibuat BIGINT NOT NULL)",
             {});
  Hasil lepas(_db, "SELECT pg_advisory_unlock(7265)", {});
  if (!buat.ok()) return catat_galat(_db, "membuat tabel"), false;
  return true;
}

std::optional<Akun> GudangPg::masuk_perangkat(const std::string& id_perangkat) {
  if (!_siap()) return std::nullopt;
  auto cari = [&]() -> std::optional<Akun> {
    Hasil q(_db, "SELECT id, nama FROM akun WHERE id_perangkat = $1", {id_perangkat});
    if (!q.ok() || q.baris() == 0) return std::nullopt;
    return Akun{q.kolom(0, 0), q.kolom(0, 1), false};
  };
  if (auto a = cari()) return a;
  // As the single-machine store: 8 characters of [0-9a-z], drawn again on a clash. The unique
  // keys decide between processes creating at the same moment.
  for (int coba = 0; coba < 8; ++coba) {
    std::string id = acak_id(ID_AKUN_PANJANG);
    if (id.empty()) return std::nullopt;
    Hasil q(_db, "INSERT INTO akun (id, id_perangkat, nama, dibuat) VALUES ($1, $2, '', $3)",
            {id, id_perangkat, std::to_string(static_cast<long long>(std::time(nullptr)))});
    if (q.ok()) return Akun{id, "", true};
    if (!q.unik_dilanggar()) return catat_galat(_db, "membuat akun"), std::nullopt;
    if (auto a = cari()) return a;  // the same device signed in meanwhile
  }
  return std::nullopt;
}

bool GudangPg::ubah_nama(const std::string& id, const std::string& nama) {
  if (!_siap()) return false;
  Hasil q(_db, "UPDATE akun SET nama = $2 WHERE id = $1", {id, nama});
  return q.ok() && std::string_view(PQcmdTuples(q.r)) == "1";
}

std::optional<std::string> GudangPg::nama(const std::string& id) {
  if (!_siap()) return std::nullopt;
  Hasil q(_db, "SELECT nama FROM akun WHERE id = $1", {id});
  if (!q.ok() || q.baris() == 0) return std::nullopt;
  return q.kolom(0, 0);
}

}  // namespace server
