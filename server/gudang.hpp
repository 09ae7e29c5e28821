#pragma once
// Account storage: one SQLite database (WAL) in the server's data folder, or, for several
// processes serving one world, a PostgreSQL database they share (`buka_pg`).
// Every statement is prepared with bound parameters; nothing from outside is spliced into SQL.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace server {

class GudangPg;

struct Akun {
  std::string id;
  std::string nama;
  bool baru = false;
};

class Gudang {
 public:
  Gudang();
  Gudang(const Gudang&) = delete;
  Gudang& operator=(const Gudang&) = delete;
  ~Gudang();

  bool buka(const std::filesystem::path& berkas);
  // The shared store instead (a libpq connection string); the calls below then go there.
  bool buka_pg(const std::string& info);
  // The account of a device identifier, created when never seen before.
  std::optional<Akun> masuk_perangkat(const std::string& id_perangkat);
  bool ubah_nama(const std::string& id, const std::string& nama);
  std::optional<std::string> nama(const std::string& id);

 private:
  bool _jalankan(const char* sql);
  sqlite3* _db = nullptr;
  std::unique_ptr<GudangPg> _pg;
};

}  // namespace server
