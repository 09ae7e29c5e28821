#pragma once
// The game server: HTTP endpoints, the realtime WebSocket and the event feed on one port.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "mesin/inti/asio.hpp"
#include "server/pengaturan.hpp"

namespace server {

// Runs `io` until it has no work left. What a library throws from inside a handler (beyond the
// connection's own code, which contains its errors) is logged and the loop goes on, so no
// single connection can end the process. With `thread` > 1, that many threads run it.
// `jeda_ms` > 0: each thread runs what is ready, then sleeps out the rest of that many
// milliseconds, so what arrives in between (movements on a thousand sockets) is taken in one
// pass of the reactor instead of one wake-up each.
void jalankan(boost::asio::io_context& io, int thread = 1, int jeda_ms = 0);
// The same with one thread to begin with and another, up to `maks`, each time those running
// have been busy for a few seconds in a row: one socket thread costs less per player (no
// handoffs between threads, no shared counts moving between cores) for as long as it keeps up.
void jalankan_menyesuaikan(boost::asio::io_context& io, int maks, int jeda_ms = 0);
// The threads to run: the setting, or (0) the cores this process may use, at most 8.
int jumlah_thread(const Pengaturan& p);

class Server {
 public:
  Server(boost::asio::io_context& io, Pengaturan p);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens storage and the secret, binds and starts accepting. False (with a log line) on failure.
  bool mulai();
  std::uint16_t port() const;
  // Stops accepting and closes every connection; the io_context then runs out of work.
  void hentikan();
  const std::string& rahasia() const;
  std::size_t jumlah_pemain() const;

  // Test seams (call on the server's io thread): the reply payload of "dunia_gabung" instead of
  // the real one, and a raw match-state message to every member, bypassing the relay's checks.
  void uji_balasan_gabung(std::optional<std::string> payload);
  void uji_siarkan(int op, const std::string& payload);

  struct Inti;

 private:
  std::shared_ptr<Inti> _inti;
};

}  // namespace server
