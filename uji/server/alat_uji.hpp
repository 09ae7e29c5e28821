#pragma once
// Test helpers: a real server in-process on its own thread (loopback, free port), and a small
// synchronous protocol client that speaks the wire format directly.
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "mesin/inti/asio.hpp"
#include "mesin/jaringan/protokol.hpp"
#include "server/catatan.hpp"
#include "server/server.hpp"

namespace uji {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;

inline std::filesystem::path folder_sementara(const std::string& awalan) {
  std::random_device rd;
  auto p = std::filesystem::temp_directory_path() / (awalan + "-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(p);
  return p;
}

class ServerUji {
 public:
  explicit ServerUji(server::Pengaturan p = {}) : _p(std::move(p)) {
    if (_p.folder.empty()) _p.folder = folder_sementara("telvira-server-uji");
    _p.port = 0;
    _p.senyap = true;
    mulai();
  }
  ~ServerUji() {
    hentikan();
    std::error_code ec;
    std::filesystem::remove_all(_p.folder, ec);
  }
  template <class F>
  auto di_server(F f) {
    std::packaged_task<decltype(f())()> tugas(std::move(f));
    auto hasil = tugas.get_future();
    asio::post(_io, [&tugas] { tugas(); });
    return hasil.get();
  }
  // (Re)starts on the same port after the first start.
  bool mulai() {
    _io.restart();
    _srv = std::make_unique<server::Server>(_io, _p);
    if (!_srv->mulai()) return false;
    _p.port = _srv->port();
    _t = std::thread([this] { server::jalankan(_io, server::jumlah_thread(_p), _p.jeda_baca_ms); });
    return true;
  }
  void hentikan() {
    if (!_t.joinable()) return;
    di_server([this] { _srv->hentikan(); });
    _t.join();
    _srv.reset();
  }
  std::uint16_t port() const { return _p.port; }
  const server::Pengaturan& pengaturan() const { return _p; }
  server::Server& srv() { return *_srv; }
  std::string rahasia() {
    return di_server([this] { return _srv->rahasia(); });
  }

 private:
  server::Pengaturan _p;
  asio::io_context _io;
  std::unique_ptr<server::Server> _srv;
  std::thread _t;
};

struct JawabanUji {
  int status = 0;
  json isi;
  std::string mentah;
};

inline JawabanUji http_uji(std::uint16_t port, http::verb metode, const std::string& target,
                           const std::string& isi = "", const std::string& token = "") {
  JawabanUji j;
  asio::io_context io;
  beast::tcp_stream s(io);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return j;
  http::request<http::string_body> req{metode, target, 11};
  req.set(http::field::host, "127.0.0.1");
  if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
  req.body() = isi;
  req.prepare_payload();
  http::write(s, req, ec);
  beast::flat_buffer buf;
  http::response<http::string_body> res;
  http::read(s, buf, res, ec);
  if (ec) return j;
  j.status = res.result_int();
  j.mentah = res.body();
  j.isi = json::parse(j.mentah, nullptr, false);
  return j;
}

// Writes `awal`, then `ulang` copies of `potongan`, then `akhir` on one raw connection, watching
// for an answer between writes (the server may answer and close before everything is sent),
// then ends its sending side.
// The answer's status, 0 when the connection closed without one, -1 when it could not connect.
inline int http_mentah(std::uint16_t port, const std::string& awal, const std::string& potongan = "",
                       std::size_t ulang = 0, const std::string& akhir = "") {
  asio::io_context io;
  tcp::socket s(io);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return -1;
  std::string terima;
  auto ada_jawaban = [&](int tunggu_ms) {
    pollfd p{s.native_handle(), POLLIN, 0};
    while (::poll(&p, 1, tunggu_ms) > 0) {
      char b[4096];
      auto n = ::recv(s.native_handle(), b, sizeof b, 0);
      if (n <= 0) break;
      terima.append(b, static_cast<std::size_t>(n));
      if (terima.find("\r\n\r\n") != std::string::npos) return true;
      tunggu_ms = 200;
    }
    return terima.find("\r\n\r\n") != std::string::npos;
  };
  bool selesai = false;
  auto tulis = [&](const std::string& b) {
    if (selesai || b.empty()) return;
    asio::write(s, asio::buffer(b), ec);
    if (ec || ada_jawaban(0)) selesai = true;
  };
  tulis(awal);
  for (std::size_t i = 0; i < ulang && !selesai; ++i) tulis(potongan);
  tulis(akhir);
  s.shutdown(tcp::socket::shutdown_send, ec);  // a request cut short ends here, as a closing peer's would
  if (!ada_jawaban(3000) || terima.rfind("HTTP/1.1 ", 0) != 0) return 0;
  return std::atoi(terima.c_str() + 9);
}

inline const char* KUNCI_UJI = mesin::jaringan::KUNCI_SERVER_BAWAAN;

// How long a test waits for a message it expects: generous, since a loaded machine answers late
// but never wrongly; a wait for a message that must not come names its own short span.
constexpr double TUNGGU_UJI = 20.0;

struct SesiUji {
  std::string token, id;
};

inline std::optional<SesiUji> masuk_uji(std::uint16_t port, const std::string& id,
                                        const std::string& kunci = KUNCI_UJI) {
  auto j = http_uji(port, http::verb::post, mesin::jaringan::JALUR_MASUK, json{{"kunci", kunci}, {"id", id}}.dump());
  if (j.status != 200) return std::nullopt;
  return SesiUji{j.isi["token"], j.isi["id_pengguna"]};
}

struct PesanUji {
  json kepala;
  std::string isi;
  json data() const { return json::parse(isi, nullptr, false); }
  int op() const { return kepala.value("o", 0); }
};

// A realtime socket with one read always pending; `pompa` runs it for a while.
class WsUji {
 public:
  // `buffer_terima` > 0 shrinks this end's receive buffer, so that a reader that pauses makes
  // the server's writes wait within a few kilobytes.
  bool buka(std::uint16_t port, const std::string& token, int* status = nullptr, int buffer_terima = 0,
            bool kempis = false) {
    boost::system::error_code ec;
    if (kempis) {
      websocket::permessage_deflate pmd;
      pmd.client_enable = true;
      _ws.set_option(pmd);
    }
    auto& sok = beast::get_lowest_layer(_ws).socket();
    sok.open(tcp::v4(), ec);
    if (buffer_terima > 0) sok.set_option(asio::socket_base::receive_buffer_size(buffer_terima), ec);
    sok.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    if (ec) return false;
    _ws.set_option(websocket::stream_base::decorator([token](websocket::request_type& r) {
      if (!token.empty()) r.set(http::field::authorization, "Bearer " + token);
    }));
    websocket::response_type res;
    _ws.handshake(res, "127.0.0.1", mesin::jaringan::JALUR_SOKET, ec);
    if (status) *status = res.result_int();
    if (ec) return false;
    _ws.text(true);
    _ws.control_callback([this](websocket::frame_type jenis, beast::string_view isi) {
      if (jenis == websocket::frame_type::pong) _pong.emplace_back(std::string(isi), _jumlah_masuk);
    });
    _baca();
    return true;
  }
  bool ping(const std::string& isi) {
    boost::system::error_code ec;
    _ws.ping(websocket::ping_data(isi.c_str()), ec);
    return !ec;
  }
  // Pongs received: their text, and how many messages had come before each.
  const std::vector<std::pair<std::string, std::size_t>>& pong() const { return _pong; }
  bool kirim_mentah(const std::string& m) {
    boost::system::error_code ec;
    _ws.write(asio::buffer(m), ec);
    if (ec) _tutup = true;
    return !ec;
  }
  bool kirim_biner(const std::string& m) {
    _ws.binary(true);
    bool ok = kirim_mentah(m);
    _ws.text(true);
    return ok;
  }
  bool kirim_op(const std::string& match, int op, const std::string& isi) {
    return kirim_mentah(mesin::jaringan::tulis_kepala_op(match, static_cast<mesin::jaringan::Op>(op)) + isi);
  }
  // Joins the world through the real calls; the match id, or "" on failure.
  std::string gabung_dunia() {
    kirim_mentah(mesin::jaringan::tulis_kepala_rpc(1, "dunia_gabung") + "{}");
    auto b = tunggu([](const PesanUji& p) { return p.kepala.value("n", 0) == 1; });
    if (!b || b->kepala.value("k", "") != "balas") return "";
    std::string m = b->data().value("match_id", "");
    kirim_mentah(mesin::jaringan::tulis_kepala_gabung(2, m));
    auto g = tunggu([](const PesanUji& p) { return p.kepala.value("n", 0) == 2; });
    return g && g->kepala.value("k", "") == "balas" ? m : "";
  }
  // Runs until a message matching `cocok` arrives (earlier ones stay queued) or time runs out.
  template <class F>
  std::optional<PesanUji> tunggu(F cocok, double detik = TUNGGU_UJI) {
    auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
    for (;;) {
      for (auto it = _masuk.begin(); it != _masuk.end(); ++it)
        if (cocok(*it)) {
          PesanUji p = std::move(*it);
          _masuk.erase(it);
          return p;
        }
      auto kini = std::chrono::steady_clock::now();
      if (kini >= batas || _tutup) return std::nullopt;
      _io.run_one_for(std::chrono::duration_cast<std::chrono::milliseconds>(batas - kini) +
                      std::chrono::milliseconds(1));
    }
  }
  std::optional<PesanUji> tunggu_op(int op, double detik = TUNGGU_UJI) {
    return tunggu([op](const PesanUji& p) { return p.kepala.value("k", "") == "op" && p.op() == op; }, detik);
  }
  // Everything that arrives within `detik`.
  std::deque<PesanUji> kumpulkan(double detik) {
    pompa(detik);
    return std::exchange(_masuk, {});
  }
  void pompa(double detik) {
    auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
    while (std::chrono::steady_clock::now() < batas && !_tutup) _io.run_one_for(std::chrono::milliseconds(5));
  }
  bool tertutup() const { return _tutup; }
  // The connection itself, for writing frames by hand while this end only reads.
  int soket() { return beast::get_lowest_layer(_ws).socket().native_handle(); }
  // Handles what has arrived, without waiting.
  void poll() { _io.poll(); }
  std::deque<PesanUji>& masuk() { return _masuk; }
  // The reason text of the server's close frame, once the socket has closed.
  const std::string& alasan_tutup() const { return _alasan; }
  void tutup() {
    boost::system::error_code ec;
    beast::get_lowest_layer(_ws).close();
    (void)ec;
  }

 private:
  void _baca() {
    _ws.async_read(_buf, [this](boost::system::error_code ec, std::size_t) {
      if (ec) {
        _tutup = true;
        if (ec == websocket::error::closed) _alasan = std::string(_ws.reason().reason.c_str());
        return;
      }
      std::string s = beast::buffers_to_string(_buf.data());
      _buf.clear();
      auto nl = s.find('\n');
      PesanUji p;
      p.kepala = json::parse(s.substr(0, nl), nullptr, false);
      p.isi = nl == std::string::npos ? "" : s.substr(nl + 1);
      _masuk.push_back(std::move(p));
      ++_jumlah_masuk;
      _baca();
    });
  }
  asio::io_context _io;
  websocket::stream<beast::tcp_stream> _ws{_io};
  beast::flat_buffer _buf;
  std::deque<PesanUji> _masuk;
  bool _tutup = false;
  std::string _alasan;
  std::size_t _jumlah_masuk = 0;
  std::vector<std::pair<std::string, std::size_t>> _pong;
};

// A signed-in, joined player.
struct PemainUji {
  SesiUji sesi;
  WsUji ws;
  std::string match;
  bool siap(std::uint16_t port, const std::string& id_perangkat, const std::string& nama = "", int buffer_terima = 0,
            bool kempis = false) {
    auto s = masuk_uji(port, id_perangkat);
    if (!s) return false;
    sesi = *s;
    if (!nama.empty())
      http_uji(port, http::verb::put, mesin::jaringan::JALUR_AKUN, json{{"nama", nama}}.dump(), sesi.token);
    if (!ws.buka(port, sesi.token, nullptr, buffer_terima, kempis)) return false;
    match = ws.gabung_dunia();
    return !match.empty();
  }
};

}  // namespace uji
