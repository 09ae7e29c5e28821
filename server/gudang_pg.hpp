#pragma once
// Account storage shared by the processes of a cluster: one PostgreSQL database.
// The same calls as `Gudang` (which forwards to it); every query has its values bound as
// parameters, nothing from outside is spliced into SQL. A lost connection is reset on the next
// call.
#include <optional>
#include <string>

#include "server/gudang.hpp"

struct pg_conn;

namespace server {

class GudangPg {
 public:
  GudangPg() = default;
  GudangPg(const GudangPg&) = delete;
  GudangPg& operator=(const GudangPg&) = delete;
  ~GudangPg();

  // `info` is a libpq connection string ("host=/tmp/x port=5432 dbname=telvira user=...").
  bool buka(const std::string& info);
  std::optional<Akun> masuk_perangkat(const std::string& id_perangkat);
  bool ubah_nama(const std::string& id, const std::string& nama);
  std::optional<std::string> nama(const std::string& id);

 private:
  bool _siap();
  pg_conn* _db = nullptr;
};

}  // namespace server
