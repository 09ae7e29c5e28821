#pragma once
// Several server processes serving one world: the exchange of members through Redis.
//
// Each process publishes, once per relay period, one message with what its own members did
// (joins, wardrobes, chat and leaves in order, then the latest movement of each that moved) on
// one channel that every process subscribes to. What the others publish is applied to the local
// world as members without a socket of this process (`Dunia::gabung_luar`), so the lists, the
// roster and the count cover the whole cluster.
//
// Liveness: each process refreshes a key with a short lifetime every second and checks the keys
// of the processes it knows; when one lapses (the process died or lost Redis), its members leave.
// A process that (re)connects says hello with its full state, and every other answers with its
// own; while Redis is unreachable a process keeps serving its own players and retries with backoff.
//
// Typical use (the world's lock is the one the relay holds):
//   auto g = Gugus::buat(io_relay, kunci, dunia, pengaturan);   // before listening
//   g->mulai(); dunia.mulai();  ...  g->hentikan();              // before the relay's io ends
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesin/inti/asio.hpp"
#include "server/dunia.hpp"
#include "server/pengaturan.hpp"

namespace server {

struct PengaturanGugus {
  std::string host = "127.0.0.1";
  std::uint16_t port = 6379;
  std::string nama = "telvira";  // the cluster: key and channel prefix, and the shared match id
  std::string id_proses;         // a readable name for this process ("" = random); made unique per run
  std::chrono::milliseconds detak{100};
  std::chrono::milliseconds umur_kunci{3000};  // the liveness key's lifetime; refreshed every third of it
  std::string sandi;                           // Redis AUTH password; "" = none
};

class Gugus final : public PengamatDunia {
 public:
  // Runs on `io` (one thread: the relay's); every touch of `dunia` holds `kunci`.
  Gugus(boost::asio::io_context& io, std::mutex& kunci, Dunia& dunia, PengaturanGugus p);
  ~Gugus() override;
  // From the server's settings (--redis and the rest); nullptr, logged, when they are unusable.
  static std::unique_ptr<Gugus> buat(boost::asio::io_context& io, std::mutex& kunci, Dunia& dunia, const Pengaturan& p);
  // Where the relay's periods fall behind the moment every process publishes its batch.
  static std::chrono::milliseconds fase_relay(int detak_ms) {
    return std::chrono::milliseconds(std::max(2, detak_ms / 10));
  }
  Gugus(const Gugus&) = delete;
  Gugus& operator=(const Gugus&) = delete;

  // The match id every process of the cluster gives its clients.
  std::string id_match() const { return "dunia-" + _p.nama; }
  const std::string& asal() const { return _asal; }
  // Registers with the world, gives it the shared match id and starts the exchange (before
  // `Dunia::mulai`, with `kunci` held).
  void mulai();
  // From any thread: says goodbye (the others drop this process's members at once) and closes
  // the connections; the io_context then runs out of this object's work.
  void hentikan();

  // PengamatDunia: the local members, called with `kunci` held.
  void masuk(const std::string& id, const std::string& nama) override;
  void keluar(const std::string& id) override;
  void gerak(const std::string& id, const std::array<double, 3>& p, double r, const std::string& a) override;
  void avatar(const std::string& id, const std::array<int, 6>& av) override;
  void chat(const std::string& id, const std::string& nama, const std::string& t) override;

  struct Inti;

 private:
  PengaturanGugus _p;
  std::string _asal;
  std::shared_ptr<Inti> _inti;
};

}  // namespace server
