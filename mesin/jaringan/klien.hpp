#pragma once
// The game-backend client: device sign-in, sessions, display-name update, and the realtime
// socket (remote calls, match join, match-state messages both ways, closed notification).
//
// Everything runs on the io_context given at creation (the frame loop's, polled once per frame),
// so every completion and notification arrives on the loop thread. Completions are never called
// from inside the call that started them. TLS always verifies the certificate chain and the host
// name; a CA file adds trust anchors for private deployments and tests.
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace boost::asio {
class io_context;
}
namespace mesin {
class PermintaanHttp;
}

namespace mesin::jaringan {

enum class TingkatLog { galat, peringatan, info };

// The error of `Soket::sambung` when the server turned the session down (not a network failure).
inline constexpr const char* GALAT_SESI_DITOLAK = "session refused";

struct Sesi {
  std::string token;
  std::string id_pengguna;
  std::int64_t kedaluwarsa = 0;  // unix seconds
  // Expired, or about to: a minute of margin so a session does not lapse mid-connection.
  bool habis(std::int64_t kini_unix) const { return kini_unix + 60 >= kedaluwarsa; }
  bool habis() const;
};

class Soket;

class Klien {
 public:
  // In the order the connection settings are listed: key, host, port, scheme ("https" or
  // "http"), time-out in seconds, log level; then an optional extra CA file.
  Klien(boost::asio::io_context& io, std::string kunci_server, std::string host, int port, std::string skema,
        double batas_waktu, TingkatLog log, std::string berkas_ca = "");
  ~Klien();
  Klien(const Klien&) = delete;
  Klien& operator=(const Klien&) = delete;

  // `selesai(galat, sesi)`: galat "" on success, else a short message (the server's own when it gave one).
  void masuk_perangkat(const std::string& id_perangkat, std::function<void(std::string, Sesi)> selesai);
  void ubah_akun(const Sesi& sesi, const std::string& nama, std::function<void(std::string)> selesai);
  // Ends the HTTP requests in flight; their completions come with an error.
  void batal_semua();

  std::shared_ptr<Soket> buat_soket();

  boost::asio::io_context& io() { return _io; }
  const std::string& host() const { return _host; }
  int port() const { return _port; }
  bool tls() const { return _skema == "https"; }
  double batas_waktu() const { return _batas_waktu; }
  const std::string& berkas_ca() const { return _berkas_ca; }
  TingkatLog tingkat_log() const { return _log; }
  void log(TingkatLog t, std::string_view baris) const;

 private:
  void _kirim(std::string metode, std::string jalur, std::string token, std::string isi,
              std::function<void(std::string galat, int status, std::string isi)> selesai);
  std::string _url(std::string_view jalur) const;

  boost::asio::io_context& _io;
  std::string _kunci, _host, _skema, _berkas_ca;
  int _port;
  double _batas_waktu;
  TingkatLog _log;
  std::list<std::unique_ptr<PermintaanHttp>> _http;  // one object per request in flight
};

// One realtime connection. Create it with `Klien::buat_soket`; keep the shared_ptr.
class Soket : public std::enable_shared_from_this<Soket> {
 public:
  using PadaPesan = std::function<void(const std::string& match_id, int op, const std::string& data)>;

  Soket(Klien& klien, boost::asio::io_context& io);
  ~Soket();

  // Incoming match-state messages, and the notification that the connection closed by itself
  // (never raised after `tutup()`, nor for a connection that never opened).
  PadaPesan pada_pesan;
  std::function<void()> pada_tutup;

  void sambung(const Sesi& sesi, std::function<void(std::string galat)> selesai);
  void rpc(const std::string& id, const std::string& payload,
           std::function<void(std::string galat, std::string payload)> selesai);
  void gabung_match(const std::string& match_id, std::function<void(std::string galat)> selesai);
  // Queued and written in order; dropped when not connected.
  void kirim_match(const std::string& match_id, int op, std::string_view data);
  // Closes quietly: `pada_tutup` is not called; calls in flight complete with an error.
  void tutup();
  bool tersambung() const;

  struct Inti;

 private:
  std::shared_ptr<Inti> _inti;
};

}  // namespace mesin::jaringan
