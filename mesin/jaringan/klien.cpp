/*
 * Talks to the server in two ways: short JSON requests over HTTP, and a long-lived WebSocket for
 * calls and match messages. `Klien` holds the connection settings and the running requests;
 * signing in gives a `Sesi`, whose token then authorises account changes and the socket. `Soket`
 * is a thin handle over a shared `Inti`, which pending asynchronous handlers keep alive after the
 * handle is gone. `Inti` resolves, connects, does TLS if needed and the WebSocket handshake, then
 * runs one read loop and one write queue. Errors reach callbacks as text, and an empty text means
 * success.
 */
#include "mesin/jaringan/klien.hpp"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "mesin/http/permintaan_http.hpp"
#include "mesin/inti/asio.hpp"
#include "mesin/inti/sistem.hpp"
#include "mesin/jaringan/protokol.hpp"

namespace mesin::jaringan {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using json = nlohmann::json;

namespace {
std::string tulis(const json& j) { return tulis_json(j); }

// Parsing with `false` yields a discarded value instead of an exception on bad JSON; that value is
// no object, so a plain error page ends as, say, "HTTP 502".
std::string pesan_dari(const std::string& isi, int status) {
  json j = json::parse(isi, nullptr, false);
  if (j.is_object() && j.contains("pesan") && j["pesan"].is_string()) return j["pesan"].get<std::string>();
  return "HTTP " + std::to_string(status);
}
}  // namespace

bool Sesi::habis() const { return habis(Sistem::waktu_unix()); }

// ---------------------------------------------------------------------------------------------

Klien::Klien(asio::io_context& io, std::string kunci, std::string host, int port, std::string skema, double batas_waktu,
             TingkatLog log, std::string berkas_ca)
    : _io(io),
      _kunci(std::move(kunci)),
      _host(std::move(host)),
      _skema(std::move(skema)),
      _berkas_ca(std::move(berkas_ca)),
      _port(port),
      _batas_waktu(batas_waktu),
      _log(log) {}

Klien::~Klien() = default;

void Klien::log(TingkatLog t, std::string_view baris) const {
  // Passes lines whose level number is not above the configured one.
  if (static_cast<int>(t) <= static_cast<int>(_log)) Sistem::log(std::string("jaringan: ").append(baris));
}

std::string Klien::_url(std::string_view jalur) const {
  bool bawaan = (_skema == "https" && _port == 443) || (_skema == "http" && _port == 80);
  std::string host = _host.find(':') != std::string::npos ? "[" + _host + "]" : _host;
  std::string u = _skema;
  u.append("://").append(host);
  if (!bawaan) u.append(":").append(std::to_string(_port));
  u.append(jalur);
  return u;
}

// `selesai` gets the error, the HTTP status and the body. Status 0 means that no usable answer
// came; any status but 200 is an error, with the body still passed on.
void Klien::_kirim(std::string metode, std::string jalur, std::string token, std::string isi,
                   std::function<void(std::string, int, std::string)> selesai) {
  OpsiHttp opsi;
  opsi.batas_waktu = _batas_waktu;
  opsi.batas_isi = 64 * 1024;
  opsi.berkas_ca = _berkas_ca;
  auto& http = _http.emplace_back(std::make_unique<PermintaanHttp>(_io, opsi));
  // The completion erases its own request through this iterator, so it has to stay valid while
  // other requests are added and removed.
  auto it = std::prev(_http.end());
  PesanHttp p;
  p.metode = std::move(metode);
  p.url = _url(jalur);
  p.header = {{"Content-Type", "application/json"}};
  if (!token.empty()) p.header.emplace_back("Authorization", "Bearer " + token);
  p.isi = std::move(isi);
  http->kirim(std::move(p), [this, it, selesai = std::move(selesai)](JawabanHttp j) {
    _http.erase(it);  // allowed: the request object is idle when its completion runs
    if (!j.sukses()) {
      log(TingkatLog::galat, std::string("permintaan gagal: ") + teks_hasil(j.hasil));
      return selesai(teks_hasil(j.hasil), 0, "");
    }
    if (j.status != 200) {
      // Taken out before the call: argument order is unspecified, and the body might otherwise be
      // moved away before it is read.
      std::string pesan = pesan_dari(j.isi, j.status);
      return selesai(std::move(pesan), j.status, std::move(j.isi));
    }
    selesai("", j.status, std::move(j.isi));
  });
}

void Klien::masuk_perangkat(const std::string& id, std::function<void(std::string, Sesi)> selesai) {
  _kirim("POST", JALUR_MASUK, "", tulis(json{{"kunci", _kunci}, {"id", id}}),
         [selesai = std::move(selesai)](std::string galat, int, std::string isi) {
           if (!galat.empty()) return selesai(std::move(galat), Sesi{});
           // Every field is checked for presence and type before it is read, because `get` throws
           // on a mismatch. A reply that fails a check gives an error and an empty `Sesi`.
           json j = json::parse(isi, nullptr, false);
           if (!j.is_object() || !j.contains("token") || !j["token"].is_string() || !j.contains("id_pengguna") ||
               !j["id_pengguna"].is_string() || !j.contains("kedaluwarsa") || !j["kedaluwarsa"].is_number_integer())
             return selesai("malformed sign-in reply", Sesi{});
           selesai("", Sesi{j["token"].get<std::string>(), j["id_pengguna"].get<std::string>(),
                            j["kedaluwarsa"].get<std::int64_t>()});
         });
}

void Klien::ubah_akun(const Sesi& sesi, const std::string& nama, std::function<void(std::string)> selesai) {
  _kirim("PUT", JALUR_AKUN, sesi.token, tulis(json{{"nama", nama}}),
         [selesai = std::move(selesai)](std::string galat, int, std::string) { selesai(std::move(galat)); });
}

// Relies on `batal` not running completions inside the call, since a completion erases from the
// list being walked.
void Klien::batal_semua() {
  for (auto& h : _http) h->batal();
}

std::shared_ptr<Soket> Klien::buat_soket() { return std::make_shared<Soket>(*this, _io); }

// ---------------------------------------------------------------------------------------------

struct Soket::Inti : std::enable_shared_from_this<Soket::Inti> {
  using Ws = websocket::stream<beast::tcp_stream>;
  using Wss = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
  // Moves forward only, and `tertutup` can be reached from each other state. Handlers test it
  // first, so a late completion after the end does nothing.
  enum class Keadaan { baru, menyambung, terbuka, tertutup };

  asio::io_context& io;
  // Plain back pointer, cleared by `~Soket`, because handlers may keep this object alive longer
  // than its owner.
  Soket* pemilik;
  std::string host, port;
  bool pakai_tls;
  std::string berkas_ca;
  double batas_waktu;
  TingkatLog tingkat_log;

  tcp::resolver resolver;
  asio::steady_timer jam_sambung;
  // Filled before the TLS stream is built, as the stream is made from it.
  std::optional<ssl::context> ctx;
  // Empty until `mulai`. Handlers hold references to the stream inside, so it must not be replaced
  // once connecting has begun.
  std::variant<std::monostate, Ws, Wss> ws;
  Keadaan keadaan = Keadaan::baru;
  // Set by `tutup`: a close the owner asked for does not raise `pada_tutup`.
  bool diam = false;
  std::function<void(std::string)> selesai_sambung;
  std::string token;
  // During a write the front message is the buffer being sent. Appending to a deque leaves
  // references to its elements valid, so `kirim` may add meanwhile.
  std::deque<std::string> antre;
  // A WebSocket stream allows one write at a time; this marks the one in progress.
  bool menulis = false;
  beast::flat_buffer buf;
  struct Panggilan {
    std::function<void(std::string, std::string)> selesai;
    std::shared_ptr<asio::steady_timer> jam;
  };
  // Calls waiting for a reply, by the number sent in their header.
  std::map<std::int64_t, Panggilan> panggilan;
  std::int64_t nomor = 0;

  Inti(Soket* s, Klien& k, asio::io_context& io_)
      : io(io_),
        pemilik(s),
        host(k.host()),
        port(std::to_string(k.port())),
        pakai_tls(k.tls()),
        berkas_ca(k.berkas_ca()),
        batas_waktu(k.batas_waktu()),
        tingkat_log(k.tingkat_log()),
        resolver(io_),
        jam_sambung(io_) {}

  template <class F>
  void kunjungi(F&& f) {
    // Before `mulai` neither type matches and `f` is not run, so closing an unused socket is
    // harmless here.
    if (auto* a = std::get_if<Ws>(&ws)) f(*a);
    else if (auto* b = std::get_if<Wss>(&ws)) f(*b);
  }

  void selesaikan_sambung(std::string galat) {
    if (!selesai_sambung) return;
    // Moved out and cleared, so the result of connecting is told once, even if a timeout and a
    // failure both arrive. It is posted and thus does not run inside the caller's `sambung` or
    // `tutup`.
    auto fn = std::move(selesai_sambung);
    selesai_sambung = nullptr;
    asio::post(io, [fn = std::move(fn), galat = std::move(galat)] { fn(galat); });
  }

  void gagalkan_panggilan(const std::string& galat) {
    // Emptied before the callbacks are posted: a timer handler that is already queued finds no
    // entry and cannot complete a call twice.
    auto semua = std::move(panggilan);
    panggilan.clear();
    for (auto& [n, p] : semua) {
      if (p.jam) p.jam->cancel();
      asio::post(io, [fn = std::move(p.selesai), galat] { fn(galat, ""); });
    }
  }

  void tutup_tcp() {
    // Errors are ignored on purpose of order: shutting down a socket that never connected fails,
    // and the close must still follow.
    boost::system::error_code ec;
    resolver.cancel();
    jam_sambung.cancel();
    kunjungi([&](auto& w) {
      auto& s = beast::get_lowest_layer(w).socket();
      s.shutdown(tcp::socket::shutdown_both, ec);
      s.close(ec);
    });
  }

  // The connection ended (by `tutup`, a failure, or the peer).
  void berakhir(const std::string& sebab) {
    if (keadaan == Keadaan::tertutup) return;
    bool tadi_terbuka = keadaan == Keadaan::terbuka;
    // Set before the clean-up, so that operations cancelled by it see the end in their handlers,
    // and a second call returns at the top.
    keadaan = Keadaan::tertutup;
    tutup_tcp();
    antre.clear();
    selesaikan_sambung(sebab);
    gagalkan_panggilan("socket closed");
    // A connection that never opened reports through the callback of `sambung` instead.
    if (tadi_terbuka && !diam) {
      if (static_cast<int>(tingkat_log) >= static_cast<int>(TingkatLog::info))
        Sistem::log("jaringan: soket tertutup: " + sebab);
      asio::post(io, [diri = shared_from_this()] {
        // Tested again when the posted handler runs, since the owner may have closed or destroyed
        // the socket in between.
        if (diri->pemilik && !diri->diam && diri->pemilik->pada_tutup) diri->pemilik->pada_tutup();
      });
    }
  }

  bool siapkan_tls() {
    ctx.emplace(ssl::context::tls_client);
    boost::system::error_code ec;
    ctx->set_default_verify_paths(ec);
    // Adds to the system's authorities rather than replacing them.
    if (!berkas_ca.empty()) ctx->load_verify_file(berkas_ca, ec);
    if (ec) return false;
    ctx->set_verify_mode(ssl::verify_peer);
    return true;
  }

  void mulai(std::string token_) {
    token = std::move(token_);
    // Must come before the steps below, whose handlers return at once in any other state.
    keadaan = Keadaan::menyambung;
    if (pakai_tls && !siapkan_tls()) return berakhir("cannot load CA file");
    if (pakai_tls) ws.emplace<Wss>(io, *ctx);
    else ws.emplace<Ws>(io);
    // One deadline for the whole path: name lookup, TCP, TLS and WebSocket handshake. A limit of
    // 2.5 seconds becomes 2500 ms.
    jam_sambung.expires_after(std::chrono::milliseconds(static_cast<long>(batas_waktu * 1000)));
    // Holds a weak reference, so the timer alone does not keep the object alive; the network
    // operations hold shared ones.
    jam_sambung.async_wait([w = weak_from_this()](boost::system::error_code ec) {
      if (auto d = w.lock(); d && !ec && d->keadaan == Keadaan::menyambung) d->berakhir("timed out");
    });
    resolver.async_resolve(host, port,
                           [d = shared_from_this()](boost::system::error_code ec, tcp::resolver::results_type r) {
                             if (d->keadaan != Keadaan::menyambung) return;
                             if (ec) return d->berakhir("cannot resolve host");
                             d->kunjungi([&](auto& w) { d->hubungkan(w, r); });
                           });
  }

  template <class W>
  void hubungkan(W& w, const tcp::resolver::results_type& r) {
    beast::get_lowest_layer(w).async_connect(r, [d = shared_from_this(), &w](boost::system::error_code ec, auto) {
      if (d->keadaan != Keadaan::menyambung) return;
      if (ec) return d->berakhir("cannot connect");
      boost::system::error_code e;
      // Sends small messages at once instead of letting TCP gather them. A failure here costs only
      // delay, so it is ignored.
      beast::get_lowest_layer(w).socket().set_option(tcp::no_delay(true), e);
      if constexpr (std::is_same_v<W, Wss>) {
        SSL* ssl = w.next_layer().native_handle();
        boost::system::error_code ae;
        auto ip = asio::ip::make_address(d->host, ae);
        if (ae) {
          SSL_set_tlsext_host_name(ssl, d->host.c_str());
          SSL_set1_host(ssl, d->host.c_str());
        } else {
          X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), d->host.c_str());
        }
        w.next_layer().async_handshake(ssl::stream_base::client, [d, &w](boost::system::error_code ec) {
          if (d->keadaan != Keadaan::menyambung) return;
          if (ec) return d->berakhir("TLS handshake failed");
          d->jabat(w);
        });
      } else {
        d->jabat(w);
      }
    });
  }

  template <class W>
  void jabat(W& w) {
    // The token is copied into the decorator, which runs later, when the upgrade request is built.
    w.set_option(websocket::stream_base::decorator(
        [t = token](websocket::request_type& req) { req.set(http::field::authorization, "Bearer " + t); }));
    w.read_message_max(PESAN_MASUK_MAKS);
    // Crowded lists come compressed from a server that offers it; what we send is small, so it
    // goes as stored blocks. A server without the extension simply declines it.
    websocket::permessage_deflate pmd;
    pmd.client_enable = true;
    pmd.compLevel = 0;
    w.set_option(pmd);
    // The Host value follows the same bracket and default-port rules as `Klien::_url`.
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (!((pakai_tls && port == "443") || (!pakai_tls && port == "80"))) h += ":" + port;
    w.async_handshake(h, JALUR_SOKET, [d = shared_from_this(), &w](boost::system::error_code ec) {
      if (d->keadaan != Keadaan::menyambung) return;
      // The server answered but refused the upgrade. This gets its own text, so a caller can tell
      // it from a network failure.
      if (ec == websocket::error::upgrade_declined) return d->berakhir(GALAT_SESI_DITOLAK);
      if (ec) return d->berakhir("handshake failed");
      d->jam_sambung.cancel();
      // The WebSocket stream has its own timeouts, set on the next line, so the one of the TCP
      // layer is turned off.
      beast::get_lowest_layer(w).expires_never();
      w.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
      w.text(true);
      // Set before reading starts, because the read and write handlers return in any other state.
      d->keadaan = Keadaan::terbuka;
      d->selesaikan_sambung("");
      d->baca(w);
      // `kirim` also accepts messages while connecting; whatever is queued goes out now.
      if (!d->antre.empty() && !d->menulis) d->tulis_berikut(w);
    });
  }

  template <class W>
  void baca(W& w) {
    w.async_read(buf, [d = shared_from_this(), &w](boost::system::error_code ec, std::size_t) {
      if (d->keadaan != Keadaan::terbuka) return;
      if (ec) return d->berakhir(ec.message());
      auto data = d->buf.data();
      // Copied out before the buffer is cleared for the next message.
      std::string pesan(static_cast<const char*>(data.data()), data.size());
      d->buf.clear();
      d->olah(pesan);
      // A handler called by `olah` may have closed the socket, so the state is tested again before
      // the next read.
      if (d->keadaan == Keadaan::terbuka) d->baca(w);
    });
  }

  void olah(const std::string& pesan) {
    // Text that does not parse is dropped and the connection stays open.
    auto p = urai_pesan(pesan);
    if (!p) return;
    const Kepala& k = p->kepala;
    std::string isi(p->isi);
    if (k.jenis == JenisPesan::op) {
      if (!k.o || k.m.empty()) return;
      if (pemilik && pemilik->pada_pesan) pemilik->pada_pesan(k.m, static_cast<int>(*k.o), isi);
      return;
    }
    if (k.jenis != JenisPesan::balas && k.jenis != JenisPesan::galat) return;
    auto it = panggilan.find(k.n);
    // No entry means that the call has already ended, for instance by its timeout; the late reply
    // is dropped.
    if (it == panggilan.end()) return;
    auto c = std::move(it->second);
    // Removed before the callback runs, which may itself start a new call or close the socket.
    panggilan.erase(it);
    if (c.jam) c.jam->cancel();
    if (k.jenis == JenisPesan::balas) return c.selesai("", std::move(isi));
    // An empty error would read as success, so it is replaced.
    c.selesai(k.pesan.empty() ? "error" : k.pesan, "");
  }

  template <class W>
  void tulis_berikut(W& w) {
    menulis = true;
    w.async_write(asio::buffer(antre.front()), [d = shared_from_this(), &w](boost::system::error_code ec, std::size_t) {
      d->menulis = false;
      // Tested before the pop: `berakhir` has emptied the queue by then, and popping an empty
      // deque is undefined.
      if (d->keadaan != Keadaan::terbuka) return;
      d->antre.pop_front();
      if (ec) return d->berakhir(ec.message());
      if (!d->antre.empty()) d->tulis_berikut(w);
    });
  }

  void kirim(std::string pesan) {
    if (keadaan != Keadaan::terbuka && keadaan != Keadaan::menyambung) return;
    antre.push_back(std::move(pesan));
    // While a write is running the message just waits; the write handler picks it up.
    if (keadaan == Keadaan::terbuka && !menulis) kunjungi([&](auto& w) { tulis_berikut(w); });
  }

  // `kepala` writes the call's header for its number.
  void panggil(std::function<std::string(std::int64_t)> kepala, const std::string& isi,
               std::function<void(std::string, std::string)> selesai) {
    if (keadaan != Keadaan::terbuka) {
      // Posted, so the callback does not run before `panggil` returns.
      asio::post(io, [selesai = std::move(selesai)] { selesai("socket not connected", ""); });
      return;
    }
    std::int64_t n = ++nomor;
    auto jam = std::make_shared<asio::steady_timer>(io);
    jam->expires_after(std::chrono::milliseconds(static_cast<long>(batas_waktu * 1000)));
    // On expiry the call is removed and then told "timed out". A cancelled timer arrives with an
    // error and does nothing.
    jam->async_wait([w = weak_from_this(), n](boost::system::error_code ec) {
      auto d = w.lock();
      if (!d || ec) return;
      auto it = d->panggilan.find(n);
      if (it == d->panggilan.end()) return;
      auto fn = std::move(it->second.selesai);
      d->panggilan.erase(it);
      fn("timed out", "");
    });
    // Registered before sending, so a reply finds its entry.
    panggilan[n] = Panggilan{std::move(selesai), jam};
    kirim(kepala(n) + isi);
  }
};

Soket::Soket(Klien& klien, asio::io_context& io) : _inti(std::make_shared<Inti>(this, klien, io)) {}

Soket::~Soket() {
  // Cleared first, so no handler reaches the destroyed owner. Callbacks of pending calls still run
  // afterwards, with "socket closed", and must not rely on this object.
  _inti->pemilik = nullptr;
  tutup();
}

void Soket::sambung(const Sesi& sesi, std::function<void(std::string)> selesai) {
  // A socket serves one connection. After a failure or a `tutup`, even one before the first use, a
  // new one is needed from `buat_soket`.
  if (_inti->keadaan != Inti::Keadaan::baru) {
    asio::post(_inti->io, [selesai = std::move(selesai)] { selesai("socket already used"); });
    return;
  }
  _inti->selesai_sambung = std::move(selesai);
  _inti->mulai(sesi.token);
}

void Soket::rpc(const std::string& id, const std::string& payload,
                std::function<void(std::string, std::string)> selesai) {
  _inti->panggil([id](std::int64_t n) { return tulis_kepala_rpc(n, id); }, payload, std::move(selesai));
}

void Soket::gabung_match(const std::string& match_id, std::function<void(std::string)> selesai) {
  // The reply's body is ignored; joining reports just its error.
  _inti->panggil([match_id](std::int64_t n) { return tulis_kepala_gabung(n, match_id); }, "",
                 [selesai = std::move(selesai)](std::string galat, std::string) { selesai(std::move(galat)); });
}

void Soket::kirim_match(const std::string& match_id, int op, std::string_view data) {
  // Match messages have no reply, so one sent while not connected is dropped silently.
  if (_inti->keadaan != Inti::Keadaan::terbuka) return;
  std::string pesan = tulis_kepala_op(match_id, static_cast<Op>(op));
  pesan.append(data);
  _inti->kirim(std::move(pesan));
}

void Soket::tutup() {
  // Must precede `berakhir`, which reads it to decide whether to raise `pada_tutup`. Calling this
  // twice is harmless.
  _inti->diam = true;
  _inti->berakhir("closed");
}

bool Soket::tersambung() const { return _inti->keadaan == Inti::Keadaan::terbuka; }

}  // namespace mesin::jaringan
