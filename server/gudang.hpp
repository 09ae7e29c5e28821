#pragma once
// Account storage: one SQLite database (WAL) in the server's data folder.
// Every statement is prepared with bound parameters; nothing from outside is spliced into SQL.
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace server {

struct Akun {
  std::string id;
  std::string nama;
  bool baru = false;
};

class Gudang {
 public:
  Gudang() = default;
  Gudang(const Gudang&) = delete;
  Gudang& operator=(const Gudang&) = delete;
  ~Gudang();

  bool buka(const std::filesystem::path& berkas);
  // The account of a device identifier, created when never seen before.
  std::optional<Akun> masuk_perangkat(const std::string& id_perangkat);
  bool ubah_nama(const std::string& id, const std::string& nama);
  std::optional<std::string> nama(const std::string& id);

 private:
  bool _jalankan(const char* sql);
  sqlite3* _db = nullptr;
};

}  // namespace server
