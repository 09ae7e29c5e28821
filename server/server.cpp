#include "server/server.hpp"

#include <openssl/crypto.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <list>
#include <optional>
#include <sstream>
#include <thread>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include <nlohmann/json.hpp>

#include "mesin/jaringan/protokol.hpp"
#include "server/catatan.hpp"
#include "server/dunia.hpp"
#include "server/gudang.hpp"
#include "server/gugus.hpp"
#include "server/padat.hpp"
#include "server/pembatas.hpp"
#include "server/penyangga.hpp"
#include "server/token.hpp"
#include "server/validasi.hpp"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using namespace std::chrono_literals;
namespace jar = mesin::jaringan;

namespace {

// What may wait for one socket before it counts as too slow: a join storm of a full world is
// two messages per player, and about 10 s of a crowded world's traffic fits in the bytes.
constexpr std::size_t ANTREAN_MAKS = 4096;
constexpr std::size_t ANTREAN_BYTE_MAKS = 4u << 20;
// The most one send takes from a socket's queue: a few crowded lists.
constexpr std::size_t PENYANGGA_MAKS = 128u << 10;
// A socket silent this long (a ping unanswered) is closed.
constexpr std::chrono::seconds DIAM_MAKS{300};

std::int64_t kini_unix() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string tulis(const json& j) { return jar::tulis_json(j); }

bool loopback(const std::string& alamat) {
  boost::system::error_code ec;
  auto a = asio::ip::make_address(alamat, ec);
  return !ec && a.is_loopback();
}

// The secret: read from its file, or generated once and written readable by the owner only.
bool siapkan_rahasia(const std::filesystem::path& berkas, std::string& rahasia) {
  std::error_code ec;
  if (std::filesystem::exists(berkas, ec)) {
    std::ifstream f(berkas);
    std::getline(f, rahasia);
    while (!rahasia.empty() && (rahasia.back() == '\r' || rahasia.back() == ' ')) rahasia.pop_back();
    if (rahasia.size() < 32) return catat("rahasia di " + berkas.string() + " terlalu pendek (min 32)"), false;
    return true;
  }
  rahasia = acak_hex(32);
  if (rahasia.empty()) return catat("tidak bisa membuat rahasia acak"), false;
  auto sementara = berkas;
  sementara += ".baru";
  mode_t lama = ::umask(077);
  {
    std::ofstream f(sementara, std::ios::trunc);
    f << rahasia << "\n";
    f.close();
    if (!f) {
      ::umask(lama);
      return catat("tidak bisa menulis " + sementara.string()), false;
    }
  }
  ::umask(lama);
  std::filesystem::permissions(sementara, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  std::filesystem::rename(sementara, berkas, ec);
  if (ec) return catat("tidak bisa menyimpan " + berkas.string()), false;
  catat("rahasia sesi baru dibuat di " + berkas.string());
  return true;
}

// The event feed file, re-read when its modification time or size changes.
class BerkasAcara {
 public:
  explicit BerkasAcara(std::filesystem::path p) : _p(std::move(p)) {}
  const std::string& isi() {
    struct stat st {};
    if (::stat(_p.c_str(), &st) != 0) {
      _tanda = {};
      _isi = "[]";
      return _isi;
    }
    std::pair<std::int64_t, std::int64_t> tanda{st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, st.st_size};
    if (tanda == _tanda) return _isi;
    _tanda = tanda;
    std::ifstream f(_p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string baru = ss.str();
    if (json::parse(baru, nullptr, false).is_discarded()) {
      catat_tolak("berkas acara bukan JSON", _p.string());
      if (_isi.empty()) _isi = "[]";  // keep serving the last good document
    } else {
      _isi = std::move(baru);
      catat("berkas acara dimuat (" + std::to_string(_isi.size()) + " byte)");
    }
    return _isi;
  }

 private:
  std::filesystem::path _p;
  std::pair<std::int64_t, std::int64_t> _tanda{};
  std::string _isi = "[]";
};

// One request's limits. The trailer of a chunked body counts against the header's share, and
// the whole request (chunk framing included) against their sum, so nothing a peer sends before
// the request ends is held beyond these bytes.
constexpr std::size_t KEPALA_MAKS = 8192;
constexpr std::size_t ISI_MAKS = 8192;
constexpr std::size_t PERMINTAAN_MAKS = 2 * KEPALA_MAKS + ISI_MAKS + 2048;

enum class HasilBaca { utuh, tutup, rusak, isi_kebesaran, kepala_kebesaran };

http::status status_dari(HasilBaca h) {
  switch (h) {
    case HasilBaca::isi_kebesaran:
      return http::status::payload_too_large;
    case HasilBaca::kepala_kebesaran:
      return http::status::request_header_fields_too_large;
    default:
      return http::status::bad_request;
  }
}

// Reads one request with the parser called from here, so whatever the library throws while
// parsing (a trailer field too long for its storage, say) stays with this connection.
template <class S>
asio::awaitable<HasilBaca> baca_permintaan(S& stream, beast::flat_buffer& buf,
                                           http::request_parser<http::string_body>& parser) {
  parser.header_limit(KEPALA_MAKS);
  parser.body_limit(ISI_MAKS);
  parser.eager(true);
  std::size_t terpakai = 0;
  boost::system::error_code ec;
  for (;;) {
    if (buf.size() > 0) {
      std::size_t n = 0;
      try {
        n = parser.put(buf.data(), ec);
      } catch (const std::exception& e) {
        catat_tolak("galat pustaka saat membaca permintaan", e.what());
        co_return HasilBaca::kepala_kebesaran;
      }
      buf.consume(n);
      terpakai += n;
      if (ec == http::error::body_limit) co_return HasilBaca::isi_kebesaran;
      if (ec == http::error::header_limit) co_return HasilBaca::kepala_kebesaran;
      if (ec && ec != http::error::need_more) co_return HasilBaca::rusak;
      if (parser.is_done()) co_return HasilBaca::utuh;
      if (!ec && n > 0) continue;
      ec = {};
    }
    if (terpakai + buf.size() >= PERMINTAAN_MAKS)
      co_return parser.is_header_done() && !parser.chunked() ? HasilBaca::isi_kebesaran : HasilBaca::kepala_kebesaran;
    const std::size_t boleh = std::min<std::size_t>(4096, PERMINTAAN_MAKS - terpakai - buf.size());
    std::size_t n = co_await stream.async_read_some(buf.prepare(boleh), asio::redirect_error(asio::use_awaitable, ec));
    buf.commit(n);
    if (ec == http::error::end_of_stream || ec == asio::error::eof) {
      if (terpakai + buf.size() == 0) co_return HasilBaca::tutup;
      ec = {};
      parser.put_eof(ec);
      if (!ec && parser.is_done()) co_return HasilBaca::utuh;
      co_return HasilBaca::rusak;
    }
    if (ec) co_return HasilBaca::tutup;
  }
}

std::string_view bearer(std::string_view h) {
  constexpr std::string_view awal = "Bearer ";
  if (h.substr(0, awal.size()) != awal) return {};
  return h.substr(awal.size());
}

}  // namespace

struct Server::Inti : std::enable_shared_from_this<Server::Inti> {
  asio::io_context& io;
  Pengaturan p;
  // The shared state below (storage, the world, the limits, the connection list) is used by the
  // connections of every thread: one lock, held briefly. Each connection's own work runs on its
  // strand without it.
  std::mutex kunci;
  // The relay keeps its rhythm on a thread of its own, however busy the sockets' threads are.
  asio::io_context io_relay{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> kerja_relay;
  std::thread benang_relay;
  Gudang gudang;
  // Account calls (sign-in, names, the event file and the sign-in limits) run on a thread of
  // their own under their own lock: a store that is slow or locked by another process holds up
  // the sign-ins waiting for it, never the relay or the sockets of players already in.
  std::mutex kunci_akun;
  asio::thread_pool kolam_akun{1};
  Dunia dunia;
  std::optional<ssl::context> tls;
  tcp::acceptor acceptor;
  std::string rahasia;
  std::optional<BerkasAcara> acara;
  std::list<std::function<void()>> penutup;  // closes one live connection each (posts to its strand)
  std::optional<std::string> balasan_gabung_uji;
  std::atomic<bool> berhenti = false;
  PembatasPerKunci masuk_per_alamat, masuk_per_perangkat, gabung_per_alamat, gabung_per_pengguna;
  std::unique_ptr<Gugus> gugus;  // with --redis: the other processes serving this world

  Inti(asio::io_context& io_, Pengaturan p_)
      : io(io_),
        p(std::move(p_)),
        dunia(io_relay, kunci,
              PengaturanDunia{std::chrono::milliseconds(p.detak_ms), p.radius_minat, p.kelipatan_jauh, p.jauh_maks,
                              p.redis.empty() ? std::nullopt : std::optional(Gugus::fase_relay(p.detak_ms)),
                              p.dekat_maks, p.tengah_maks}),
        acceptor(asio::make_strand(io_)),
        masuk_per_alamat(p.batas.masuk_per_alamat, 60s),
        masuk_per_perangkat(p.batas.masuk_per_perangkat, 60s),
        gabung_per_alamat(p.batas.gabung_per_alamat, 60s),
        gabung_per_pengguna(p.batas.gabung_per_pengguna, 60s) {}

  // Address limits leave loopback alone unless asked: behind a local proxy it is everyone.
  bool batas_alamat_berlaku(const std::string& dari) const { return p.batas.batasi_loopback || !loopback(dari); }

  bool boleh_gabung(const std::string& id_pengguna, const std::string& dari) {
    // The user's own window first: one user over its limit does not use up its address's.
    if (!gabung_per_pengguna.boleh(id_pengguna)) return catat_tolak("gabung terlalu sering", id_pengguna), false;
    if (batas_alamat_berlaku(dari) && !gabung_per_alamat.boleh(dari))
      return catat_tolak("gabung terlalu sering dari alamat", dari), false;
    return true;
  }

  std::optional<IsiToken> periksa(std::string_view token, std::string_view dari) {
    IsiToken isi;
    switch (periksa_token(rahasia, token, kini_unix(), &isi)) {
      case HasilToken::sah:
        return isi;
      case HasilToken::kedaluwarsa:
        catat_tolak("token kedaluwarsa", dari);
        break;
      case HasilToken::palsu:
        catat_tolak("token palsu", dari);
        break;
      case HasilToken::rusak:
        catat_tolak("token rusak atau tidak ada", dari);
        break;
    }
    return std::nullopt;
  }

  http::response<http::string_body> jawab(const http::request<http::string_body>& req, const std::string& dari) {
    auto balas = [&](http::status s, std::string body) {
      http::response<http::string_body> res{s, req.version()};
      res.set(http::field::content_type, "application/json");
      res.set(http::field::cache_control, "no-store");
      res.keep_alive(req.keep_alive());
      res.body() = std::move(body);
      res.prepare_payload();
      return res;
    };
    auto gagal = [&](http::status s, const char* pesan) { return balas(s, tulis(json{{"pesan", pesan}})); };
    std::string_view target = req.target();
    std::string_view jalur = target.substr(0, target.find('?'));

    if (jalur == jar::JALUR_ACARA && req.method() == http::verb::get) return balas(http::status::ok, acara->isi());

    if (jalur == jar::JALUR_MASUK && req.method() == http::verb::post) {
      json d = json::parse(req.body(), nullptr, false);
      if (!d.is_object() || !d.contains("kunci") || !d["kunci"].is_string() || !d.contains("id") ||
          !d["id"].is_string())
        return catat_tolak("permintaan masuk rusak", dari), gagal(http::status::bad_request, "malformed request");
      const auto& kunci = d["kunci"].get_ref<const std::string&>();
      if (kunci.size() != p.kunci.size() || CRYPTO_memcmp(kunci.data(), p.kunci.data(), kunci.size()) != 0)
        return catat_tolak("kunci server salah", dari), gagal(http::status::unauthorized, "invalid server key");
      const auto& id = d["id"].get_ref<const std::string&>();
      if (!id_perangkat_sah(id))
        return catat_tolak("id perangkat tidak sah", dari),
               gagal(http::status::bad_request, "device id must be 10-128 characters");
      if (!masuk_per_perangkat.boleh(id) || (batas_alamat_berlaku(dari) && !masuk_per_alamat.boleh(dari)))
        return catat_tolak("masuk terlalu sering", dari),
               gagal(http::status::too_many_requests, "too many sign-ins, try again shortly");
      auto akun = gudang.masuk_perangkat(id);
      if (!akun) return gagal(http::status::internal_server_error, "storage error");
      std::int64_t exp = kini_unix() + p.umur_sesi;
      catat(std::string(akun->baru ? "akun baru " : "masuk ") + akun->id + " dari " + dari);
      return balas(http::status::ok, tulis(json{{"token", buat_token(rahasia, akun->id, exp)},
                                                {"id_pengguna", akun->id},
                                                {"kedaluwarsa", exp},
                                                {"baru", akun->baru}}));
    }

    if (jalur == jar::JALUR_AKUN && req.method() == http::verb::put) {
      auto sesi = periksa(bearer(req[http::field::authorization]), dari);
      if (!sesi) return gagal(http::status::unauthorized, "invalid session");
      json d = json::parse(req.body(), nullptr, false);
      std::string nama;
      if (d.is_object() && d.contains("nama") && d["nama"].is_string())
        nama = rapikan_teks(d["nama"].get<std::string>(), NAMA_MAKS);
      if (nama.empty())
        return catat_tolak("nama tidak sah", sesi->id_pengguna),
               gagal(http::status::bad_request, "display name must be 1-20 characters");
      if (!gudang.ubah_nama(sesi->id_pengguna, nama)) return gagal(http::status::not_found, "no such account");
      return balas(http::status::ok, tulis(json{{"nama", nama}}));
    }
    catat_tolak("jalur tidak dikenal", dari);
    return gagal(http::status::not_found, "not found");
  }

  // Registers a connection so that `hentikan` can close it; unregisters on destruction.
  struct Daftar {
    Inti& inti;
    std::list<std::function<void()>>::iterator it;
    Daftar(Inti& i, std::function<void()> tutup) : inti(i) {
      std::lock_guard g(inti.kunci);
      it = i.penutup.insert(i.penutup.end(), std::move(tutup));
    }
    ~Daftar() {
      std::lock_guard g(inti.kunci);
      inti.penutup.erase(it);
    }
  };

  template <class S>
  asio::awaitable<void> layani(S stream, std::string dari);
  template <class S>
  asio::awaitable<void> tolak_lalu_tutup(S& stream, http::status status, unsigned versi);
  asio::awaitable<void> terima();
};

// ---------------------------------------------------------------------------------------------
// One realtime socket of a signed-in user.
template <class S>
class SesiWs : public Penyalur, public std::enable_shared_from_this<SesiWs<S>> {
 public:
  SesiWs(Server::Inti& inti, S stream, const IsiToken& sesi, std::string dari)
      : _inti(inti),
        _ws(std::move(stream)),
        _id(sesi.id_pengguna),
        _dari(std::move(dari)),
        _kedaluwarsa(sesi.kedaluwarsa),
        _jam_sesi(_ws.get_executor()),
        _jam_diam(_ws.get_executor()),
        _pesan(jar::PESAN_PER_DETIK, 1s) {}

  asio::awaitable<void> jalankan(http::request<http::string_body> req) {
    auto diri = this->shared_from_this();
    Server::Inti::Daftar daftar(_inti, [w = std::weak_ptr<SesiWs>(diri)] {
      if (auto s = w.lock()) s->putuskan();
    });  // putuskan posts to this socket's strand
    beast::get_lowest_layer(_ws).expires_never();
    _ws.next_layer().pemilik(this->weak_from_this(), [this] { _terkirim(); });
    // Beast's idle timer is restarted by every read (a cancelled wait and a new one per message,
    // thousands a second in a full world); `_awasi_diam` keeps the same rule on a fixed beat.
    auto batas = websocket::stream_base::timeout::suggested(beast::role_type::server);
    batas.idle_timeout = websocket::stream_base::none();
    batas.keep_alive_pings = false;
    _ws.set_option(batas);
    _ws.control_callback([this](websocket::frame_type, beast::string_view) { _ada_baca = true; });
    _ws.text(true);
    _ws.auto_fragment(false);
    _ws.read_message_max(0);   // we bound messages ourselves, so an oversized one is dropped, not fatal
    // Compression where the client offers it: the relay compresses each list once for all such
    // sockets, so each message must stand alone (no context takeover); nothing else is compressed.
    if (_inti.p.kempis && tawaran_kempis_cocok(req[http::field::sec_websocket_extensions])) {
      websocket::permessage_deflate pmd;
      pmd.server_enable = true;
      pmd.server_no_context_takeover = true;
      _ws.set_option(pmd);
      _padat = true;
    }
    boost::system::error_code ec;
    co_await _ws.async_accept(req, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    catat("soket " + _id + " dari " + _dari);
    _awasi_sesi();
    _awasi_diam();
    beast::flat_buffer buf;
    bool kebesaran = false;
    while (!_tutup) {
      co_await _ws.async_read_some(buf, jar::PESAN_SOKET_MAKS + 1, asio::redirect_error(asio::use_awaitable, ec));
      _ada_baca = true;
      if (ec) {
        // A TLS peer that just drops the connection (a phone losing its network, a client closing
        // without close_notify) is a leave, not a protocol violation.
        if (ec != websocket::error::closed && ec != asio::error::eof && ec != asio::error::operation_aborted &&
            ec != asio::error::connection_reset && ec != ssl::error::stream_truncated && !_putus)
          catat_tolak("soket diputus karena pelanggaran protokol", _id + ": " + ec.message());
        break;
      }
      if (buf.size() > jar::PESAN_SOKET_MAKS) {
        kebesaran = true;
        buf.clear();
      }
      if (!_ws.is_message_done()) continue;
      if (kebesaran) {
        catat_tolak("pesan soket lebih dari 4 KiB", _id);
      } else if (!_pesan.boleh()) {
        catat_tolak("banjir pesan soket", _id);
      } else if (_ws.got_binary()) {
        catat_tolak("pesan soket biner", _id);
      } else {
        auto d = buf.data();
        _olah(std::string_view(static_cast<const char*>(d.data()), d.size()));
        // A join reads the member's name from the account store first; this socket's next
        // messages wait for it, the other sockets and the relay do not.
        if (auto n = std::exchange(_gabung_tunda, std::nullopt)) co_await _gabung_dengan_nama(*n);
      }
      kebesaran = false;
      buf.clear();
    }
    _tutup = true;
    _jam_sesi.cancel();
    _jam_diam.cancel();
    {
      std::lock_guard g(_inti.kunci);
      _inti.dunia.tinggalkan(this, _id);
    }
    catat("soket tertutup " + _id);
  }

  // From any thread, in the order of the calls. What the relay hands over waits in a mailbox
  // that this socket's strand empties: at most one wake-up is posted per socket however far
  // its thread is behind, and a full state voids the lists still in the mailbox, so a socket
  // whose thread lags holds one period's state, not a backlog of periods in the executor.
  void kirim(Keluaran k) override {
    std::lock_guard g(_kotak_kunci);
    _ke_kotak(std::move(k));
    _bangunkan();
  }
  // A relay period's messages for this socket: taken together, written in one send.
  void kirim_semua(std::vector<Keluaran> semua) override {
    std::lock_guard g(_kotak_kunci);
    for (auto& k : semua) _ke_kotak(std::move(k));
    _bangunkan();
  }
  void putuskan() override {
    asio::post(_ws.get_executor(), [diri = this->shared_from_this()] { diri->_putuskan_di_sini(); });
  }
  bool tertinggal() const override {
    return _ada_tunggu.load(std::memory_order_relaxed) || _kotak_tertinggal.load(std::memory_order_relaxed);
  }
  bool terima_padat() const override { return _padat; }

 private:
  // Movement lists and full states: what tells whether the socket lags, and what a full state replaces.
  static bool daftar(const Keluaran& k) {
    return k.jenis == Keluaran::Jenis::daftar || k.jenis == Keluaran::Jenis::pengganti;
  }
  static bool lengkap_tunggu(const Keluaran& k) { return k.jenis == Keluaran::Jenis::pengganti && k.lengkap; }
  // Whether the full state `k` voids `lama`, waiting before it: a neighbourhood's full state
  // leaves far records and everyone's full state alone.
  static bool dibatalkan(const Keluaran& k, const Keluaran& lama) {
    if (k.lengkap) return daftar(lama) || lama.jenis == Keluaran::Jenis::jauh;
    return daftar(lama) && !lama.lengkap;
  }

  // With `_kotak_kunci` held. A list that finds an earlier one still in the mailbox marks the
  // socket behind (the relay answers with the full state); the full state drops the lists
  // before it that it holds, as it would in the queue.
  void _ke_kotak(Keluaran k) {
    if (k.jenis == Keluaran::Jenis::pengganti)
      std::erase_if(_kotak, [&k](const Keluaran& lama) { return dibatalkan(k, lama); });
    else if (k.jenis == Keluaran::Jenis::daftar && std::any_of(_kotak.begin(), _kotak.end(), daftar))
      _kotak_tertinggal.store(true, std::memory_order_relaxed);
    _kotak.push_back(std::move(k));
  }
  void _bangunkan() {
    if (std::exchange(_kotak_dipanggil, true)) return;
    asio::post(_ws.get_executor(), [diri = this->shared_from_this()] { diri->_ambil_kotak(); });
  }
  // On the strand: the mailbox into the queue, then write.
  // The two vectors trade places and keep their capacity: no allocation per period, and none
  // made on the relay's thread only to be freed on this one.
  void _ambil_kotak() {
    {
      std::lock_guard g(_kotak_kunci);
      _kotak_diambil.swap(_kotak);
      _kotak_dipanggil = false;
      _kotak_tertinggal.store(false, std::memory_order_relaxed);
    }
    for (auto& k : _kotak_diambil) _antrekan(std::move(k));
    _kotak_diambil.clear();
    _tulis();
  }

  // A movement list waits behind the one being written at most: the full state replaces every
  // list not yet sent, so a slow reader gets the newest state and its lists never pile up. Only
  // what must arrive in order (joins, leaves, chat) can pile up, and a socket that lets it pile
  // past the bounds has stopped reading.
  void _antrekan(Keluaran k) {
    if (_tutup) return;
    if (k.jenis == Keluaran::Jenis::jauh) k.nomor = ++_nomor_daftar;
    if (daftar(k)) {
      // Lists are numbered. The full state takes the place of the earliest list still waiting
      // (so it keeps moving up the queue however often it is renewed) and voids any later one.
      k.nomor = ++_nomor_daftar;
      if (k.jenis == Keluaran::Jenis::pengganti) _batal_sebelum = k.nomor;
      if (k.lengkap) _batal_lengkap_sebelum = k.nomor, _tunggu_dekat.reset();
      if (k.jenis == Keluaran::Jenis::pengganti && _tunggu) {
        Keluaran& depan = _antre[static_cast<std::size_t>(*_tunggu - _dipop)];
        // Everyone's full state keeps its place against a neighbourhood's: that one waits
        // right behind it, renewed in its own place.
        std::optional<std::uint64_t>& tempat = lengkap_tunggu(depan) && !k.lengkap ? _tunggu_dekat : _tunggu;
        if (!tempat) {
          tempat = _dipop + _antre.size();
          _antre_byte += k.ukuran();
          _antre.push_back(std::move(k));
          return;
        }
        Keluaran& lama = _antre[static_cast<std::size_t>(*tempat - _dipop)];
        _antre_byte = _antre_byte - lama.ukuran() + k.ukuran();
        lama = std::move(k);
        return;
      }
      // Behind only when a list still waits as the next one comes: a whole period late, not
      // just not yet picked up by this socket's thread.
      if (_tunggu) _ada_tunggu.store(true, std::memory_order_relaxed);
      else _tunggu = _dipop + _antre.size();
    }
    _antre_byte += k.ukuran();
    _antre.push_back(std::move(k));
    if (_antre.size() > ANTREAN_MAKS || _antre_byte > ANTREAN_BYTE_MAKS) {
      catat_tolak("klien terlalu lambat membaca", _id);
      _putuskan_di_sini();
    }
  }

  void _putuskan_di_sini() {
    if (_putus) return;
    _putus = true;
    _tutup = true;
    boost::system::error_code ec;
    beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(_ws).socket().close(ec);
  }

  // The socket lives as long as the session it was opened with; then it is closed with a reason
  // the client can show, and its reconnect signs in afresh.
  void _awasi_sesi() {
    _jam_sesi.expires_after(std::chrono::seconds(std::max<std::int64_t>(0, _kedaluwarsa - kini_unix())));
    _jam_sesi.async_wait([w = std::weak_ptr<SesiWs>(this->shared_from_this())](boost::system::error_code ec) {
      auto diri = w.lock();
      if (ec || !diri || diri->_tutup) return;
      if (kini_unix() < diri->_kedaluwarsa) return diri->_awasi_sesi();
      catat("sesi berakhir, soket ditutup " + diri->_id);
      diri->_tutup = true;
      {
        std::lock_guard g(diri->_inti.kunci);
        diri->_inti.dunia.tinggalkan(diri.get(), diri->_id);
      }
      diri->_ws.async_close(websocket::close_reason(websocket::close_code::policy_error, "session expired"),
                            [diri](boost::system::error_code) {});
    });
  }

  // A socket that sends nothing (not even a pong) for half the idle time is pinged; one still
  // silent half the idle time later is gone.
  void _awasi_diam() {
    _jam_diam.expires_after(DIAM_MAKS / 2);
    _jam_diam.async_wait([w = std::weak_ptr<SesiWs>(this->shared_from_this())](boost::system::error_code ec) {
      auto diri = w.lock();
      if (ec || !diri || diri->_tutup) return;
      if (std::exchange(diri->_ada_baca, false)) {
        diri->_diping = false;
      } else if (!diri->_diping) {
        diri->_diping = true;
        diri->_ws.async_ping({}, [diri](boost::system::error_code) {});
      } else {
        catat_tolak("soket diam terlalu lama", diri->_id);
        return diri->_putuskan_di_sini();
      }
      diri->_awasi_diam();
    });
  }

  void _balas(std::int64_t n, const std::string& payload) {
    kirim(Keluaran::utuh(std::make_shared<const std::string>(jar::tulis_kepala_balas(n) + payload)));
  }
  void _galat(std::int64_t n, const char* pesan) {
    kirim(Keluaran::utuh(std::make_shared<const std::string>(jar::tulis_kepala_galat(n, pesan))));
  }

  void _olah(std::string_view pesan) {
    // A movement whose header is byte for byte the one the protocol writes (all our clients'):
    // nine in ten messages, taken without reading the header as JSON.
    if (_kepala_gerak.empty()) _kepala_gerak = jar::tulis_kepala_op(_inti.dunia.id(), jar::Op::gerak);
    if (pesan.starts_with(_kepala_gerak)) {
      if (!_kotak_gerak) {
        std::lock_guard g(_inti.kunci);
        _kotak_gerak = _inti.dunia.kotak_gerak(this, _id);
        if (!_kotak_gerak) return _inti.dunia.terima(this, _id, jar::Op::gerak, pesan.substr(_kepala_gerak.size()));
      }
      return void(_kotak_gerak->terima(pesan.substr(_kepala_gerak.size()), _id));
    }
    auto p = jar::urai_pesan(pesan);
    if (!p) return catat_tolak("kepala pesan rusak", _id);
    const jar::Kepala& k = p->kepala;
    const std::string_view isi = p->isi;
    std::lock_guard g(_inti.kunci);
    switch (k.jenis) {
      case jar::JenisPesan::op:
        if (!k.o) return catat_tolak("op code rusak", _id);
        if (k.m != _inti.dunia.id()) return catat_tolak("match tidak dikenal", _id);
        if (!jar::op_dikenal(*k.o)) return catat_tolak("op code tidak dikenal", _id);
        return _inti.dunia.terima(this, _id, static_cast<jar::Op>(*k.o), isi);
      case jar::JenisPesan::rpc:
        if (k.id != "dunia_gabung") return catat_tolak("rpc tidak dikenal", _id), _galat(k.n, "unknown remote call");
        if (!json::parse(isi.begin(), isi.end(), nullptr, false).is_object())
          return catat_tolak("payload rpc rusak", _id), _galat(k.n, "payload must be a JSON object");
        if (_inti.balasan_gabung_uji) return _balas(k.n, *_inti.balasan_gabung_uji);
        return _balas(k.n, jar::tulis_json(json{{"match_id", _inti.dunia.id()}}));
      case jar::JenisPesan::gabung: {
        if (k.m != _inti.dunia.id())
          return catat_tolak("gabung match tidak dikenal", _id), _galat(k.n, "match not found");
        if (_inti.dunia.anggota_lewat(this, _id)) return _balas(k.n, "");  // already in: nothing changes
        if (!_inti.boleh_gabung(_id, _dari)) return _galat(k.n, "too many joins, try again shortly");
        _gabung_tunda = k.n;
        return;
      }
      default:
        return catat_tolak("jenis pesan tidak dikenal", _id);
    }
  }

  asio::awaitable<void> _gabung_dengan_nama(std::int64_t n) {
    auto nama = co_await asio::co_spawn(
        _inti.kolam_akun,
        [this]() -> asio::awaitable<std::optional<std::string>> {
          std::lock_guard g(_inti.kunci_akun);
          co_return _inti.gudang.nama(_id);
        },
        asio::use_awaitable);
    if (_tutup) co_return;
    if (!nama) co_return _galat(n, "no such account");
    std::lock_guard g(_inti.kunci);
    if (_inti.dunia.anggota_lewat(this, _id)) co_return _balas(n, "");
    _balas(n, "");
    _inti.dunia.gabung(this->shared_from_this(), _id, nama->empty() ? "Tamu" : *nama);
  }

  // Voided by a full state that came after it: lists and neighbourhoods' states by any, far
  // records and everyone's full state only by everyone's.
  bool _batal(const Keluaran& k) const {
    if (!daftar(k) && k.jenis != Keluaran::Jenis::jauh) return false;
    return k.nomor < _batal_lengkap_sebelum || (daftar(k) && !k.lengkap && k.nomor < _batal_sebelum);
  }

  void _buang_depan() {
    _antre_byte -= _antre.front().ukuran();
    _antre.pop_front();
    ++_dipop;
    if (_tunggu && *_tunggu < _dipop) {
      _tunggu = std::exchange(_tunggu_dekat, std::nullopt);  // a neighbourhood's state behind it is next
      _ada_tunggu.store(false, std::memory_order_relaxed);
    }
  }

  // While no send is in flight, moves what waits (up to a bound) into the socket's write buffer
  // and starts one send. While one is, messages stay in the queue, where the full state can
  // still take the place of lists not sent. The frames are whole text messages written straight
  // into the buffer, behind whatever the library wrote there (a pong, say): never interleaved.
  // Most sends finish at once (the kernel takes the bytes): then the next batch follows here.
  void _tulis() {
    auto& lapis = _ws.next_layer();
    while (!_tutup && _ws.is_open() && !lapis.menulis() && !lapis.galat()) {
      while (lapis.tertunda() < PENYANGGA_MAKS) {
        while (!_antre.empty() && _batal(_antre.front())) _buang_depan();
        if (_antre.empty()) break;
        const Keluaran& k = _antre.front();
        if (k.berbingkai) lapis.tambah_bingkai(k.data, {k.potong[0], k.potong[1]});
        else if (_padat && k.padat && !k.padat->empty()) lapis.tambah_teks(k.padat, {{0, k.padat->size()}}, true);
        else lapis.tambah_teks(k.data, {k.potong[0], k.potong[1]});
        _buang_depan();
      }
      lapis.siram();
      if (_antre.empty()) break;
    }
  }

  // After each socket write: a failed one ends the socket, else the queue refills the buffer.
  void _terkirim() {
    if (_ws.next_layer().galat()) return _putuskan_di_sini();
    _tulis();
  }

  Server::Inti& _inti;
  websocket::stream<Penyangga<S>> _ws;
  std::string _id, _dari, _kepala_gerak;
  std::int64_t _kedaluwarsa;
  asio::steady_timer _jam_sesi, _jam_diam;
  bool _ada_baca = false, _diping = false;
  JendelaGeser _pesan;
  std::deque<Keluaran> _antre;
  std::size_t _antre_byte = 0;
  // Movement lists by number (the latest full state voids those numbered before it), and where
  // in the queue (counted from the first entry ever) the earliest list not yet written waits.
  std::uint64_t _nomor_daftar = 0, _batal_sebelum = 0, _batal_lengkap_sebelum = 0, _dipop = 0;
  std::optional<std::uint64_t> _tunggu;
  // With interest management: where a neighbourhood's full state waits behind everyone's.
  std::optional<std::uint64_t> _tunggu_dekat;
  std::atomic<bool> _ada_tunggu{false};
  std::mutex _kotak_kunci;  // the mailbox's own: held only to add to it or take it
  std::vector<Keluaran> _kotak, _kotak_diambil;  // the second only on the strand
  bool _kotak_dipanggil = false;  // a wake-up is posted and has not taken the mailbox yet
  std::atomic<bool> _kotak_tertinggal{false};
  bool _tutup = false, _putus = false;
  bool _padat = false;  // set before the socket joins, read by the relay's thread after
  std::optional<std::int64_t> _gabung_tunda;  // a join's request number, waiting for the name
  std::shared_ptr<GerakMasuk> _kotak_gerak;    // its movements' way to the relay, once joined
};

// ---------------------------------------------------------------------------------------------

// After refusing a request: say why, stop sending, and read (and drop) what the peer still
// sends for a moment, so that the answer is not lost to a reset while the peer is mid-request.
template <class S>
asio::awaitable<void> Server::Inti::tolak_lalu_tutup(S& stream, http::status status, unsigned versi) {
  http::response<http::string_body> res{status, versi ? versi : 11};
  res.set(http::field::content_type, "application/json");
  res.set(http::field::cache_control, "no-store");
  res.keep_alive(false);
  res.body() = tulis(json{{"pesan", std::string(http::obsolete_reason(status))}});
  res.prepare_payload();
  boost::system::error_code ec;
  beast::get_lowest_layer(stream).expires_after(2s);
  co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
  if (ec) co_return;
  beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_send, ec);
  std::array<char, 4096> sisa;
  std::size_t dibuang = 0;
  beast::get_lowest_layer(stream).expires_after(1s);
  while (!ec && dibuang < (4u << 20))
    dibuang += co_await beast::get_lowest_layer(stream).async_read_some(asio::buffer(sisa),
                                                                        asio::redirect_error(asio::use_awaitable, ec));
}

template <class S>
asio::awaitable<void> Server::Inti::layani(S stream, std::string dari) {
  auto hidup = shared_from_this();
  boost::system::error_code ec;
  std::optional<Daftar> daftar;
  // Closed from any thread through this connection's strand, while this frame still lives.
  auto hidup_sini = std::make_shared<char>();
  daftar.emplace(*this, [ex = stream.get_executor(), w = std::weak_ptr<char>(hidup_sini),
                         sok = &beast::get_lowest_layer(stream).socket()] {
    asio::post(ex, [w, sok] {
      boost::system::error_code e;
      if (w.lock()) sok->close(e);
    });
  });
  if constexpr (!std::is_same_v<S, beast::tcp_stream>) {
    beast::get_lowest_layer(stream).expires_after(10s);
    co_await stream.async_handshake(ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
      catat_tolak("jabat tangan TLS gagal", dari);
      co_return;
    }
  }
  beast::flat_buffer buf;
  for (;;) {
    http::request_parser<http::string_body> parser;
    beast::get_lowest_layer(stream).expires_after(30s);
    const HasilBaca hasil = co_await baca_permintaan(stream, buf, parser);
    if (hasil == HasilBaca::tutup) break;
    if (hasil != HasilBaca::utuh) {
      catat_tolak(hasil == HasilBaca::rusak ? "permintaan HTTP rusak" : "permintaan HTTP terlalu besar", dari);
      co_await tolak_lalu_tutup(stream, status_dari(hasil), parser.is_header_done() ? parser.get().version() : 11);
      co_return;
    }
    auto req = parser.release();
    std::string_view target = req.target();
    if (websocket::is_upgrade(req)) {
      std::optional<IsiToken> sesi;
      if (target.substr(0, target.find('?')) == jar::JALUR_SOKET)
        sesi = periksa(bearer(req[http::field::authorization]), dari);
      else catat_tolak("jalur soket tidak dikenal", dari);
      if (!sesi) {
        http::response<http::string_body> res{http::status::unauthorized, req.version()};
        res.set(http::field::content_type, "application/json");
        res.body() = R"({"pesan":"invalid session"})";
        res.keep_alive(false);
        res.prepare_payload();
        co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
        break;
      }
      daftar.reset();  // the socket session registers itself
      auto ws = std::make_shared<SesiWs<S>>(*this, std::move(stream), *sesi, dari);
      co_await ws->jalankan(std::move(req));
      co_return;
    }
    auto res = co_await asio::co_spawn(
        kolam_akun,
        [&]() -> asio::awaitable<http::response<http::string_body>> {
          std::lock_guard g(kunci_akun);
          co_return jawab(req, dari);
        },
        asio::use_awaitable);
    co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
    if (ec || !res.keep_alive()) break;
  }
  beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_send, ec);
}

// Whatever escapes one connection's work ends that connection only.
static void catat_galat_sambungan(std::exception_ptr e) {
  if (!e) return;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    catat_tolak("galat pustaka, sambungan ditutup", x.what());
  } catch (...) {
    catat_tolak("galat pustaka, sambungan ditutup");
  }
}

asio::awaitable<void> Server::Inti::terima() {
  auto hidup = shared_from_this();
  for (;;) {
    boost::system::error_code ec;
    // Each connection gets a strand of its own: connections run on every thread of `io`.
    tcp::socket s =
        co_await acceptor.async_accept(asio::make_strand(io), asio::redirect_error(asio::use_awaitable, ec));
    if (berhenti) co_return;
    if (ec) {
      if (ec == asio::error::operation_aborted) co_return;
      continue;  // e.g. out of descriptors: keep serving the connected ones
    }
    s.set_option(tcp::no_delay(true), ec);
    if (p.buffer_kirim > 0) s.set_option(asio::socket_base::send_buffer_size(p.buffer_kirim), ec);
    std::string dari = s.remote_endpoint(ec).address().to_string();
    auto ex = s.get_executor();
    if (tls) {
      asio::co_spawn(ex, layani(beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(s)), *tls), dari),
                     catat_galat_sambungan);
    } else {
      asio::co_spawn(ex, layani(beast::tcp_stream(std::move(s)), dari), catat_galat_sambungan);
    }
  }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Paced: a pass over what is ready (the reactor polled without blocking), then a sleep to the
// next beat; a pass that overruns its beat starts the next at once. The loop ends when `io`
// runs out of work, as `run` does.
void jalankan_berirama(asio::io_context& io, int jeda_ms) {
  using Jam = std::chrono::steady_clock;
  const auto jeda = std::chrono::milliseconds(jeda_ms);
  auto ketuk = Jam::now();
  while (!io.stopped()) {
    io.poll();
    ketuk += jeda;
    const auto kini = Jam::now();
    if (ketuk > kini) std::this_thread::sleep_until(ketuk);
    else ketuk = kini;
  }
}

void jalankan_satu(asio::io_context& io, int jeda_ms) {
  for (;;) {
    try {
      if (jeda_ms > 0) jalankan_berirama(io, jeda_ms);
      else io.run();
      break;
    } catch (const std::exception& e) {
      catat_tolak("galat pustaka di luar sambungan", e.what());
    } catch (...) {
      catat_tolak("galat pustaka di luar sambungan");
    }
  }
}

// How long a thread has run and waited to run (nanoseconds), from the scheduler's own counts:
// waiting counts as demand too, since the relay's thread shares the same cores.
std::uint64_t waktu_minta(pid_t tid) {
  std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/schedstat");
  std::uint64_t jalan = 0, tunggu = 0;
  f >> jalan >> tunggu;
  return f ? jalan + tunggu : 0;
}

// A thread is added once those running have wanted this share of their time for this many
// checks in a row (one a second).
constexpr double SIBUK_TAMBAH = 0.7;
constexpr int SIBUK_BERTURUT = 3;

}  // namespace

void jalankan(asio::io_context& io, int thread, int jeda_ms) {
  std::vector<std::thread> lain;
  for (int i = 1; i < thread; ++i) lain.emplace_back([&io, jeda_ms] { jalankan_satu(io, jeda_ms); });
  jalankan_satu(io, jeda_ms);
  for (auto& t : lain) t.join();
}

void jalankan_menyesuaikan(asio::io_context& io, int maks, int jeda_ms) {
  std::mutex kunci;
  std::vector<pid_t> tid;
  std::vector<std::thread> lain;
  auto catat_tid = [&] {
    std::lock_guard g(kunci);
    tid.push_back(::gettid());
  };
  std::condition_variable bangun;
  bool selesai = false;  // under `kunci`
  std::thread pengawas([&] {
    using Jam = std::chrono::steady_clock;
    auto dulu = Jam::now();
    std::uint64_t minta_dulu = 0;
    std::size_t n_dulu = 0;
    int berturut = 0;
    for (;;) {
      std::uint64_t minta = 0;
      std::size_t n;
      {
        std::unique_lock g(kunci);
        if (bangun.wait_for(g, std::chrono::seconds(1), [&] { return selesai; })) break;
        for (pid_t t : tid) minta += waktu_minta(t);
        n = tid.size();
      }
      const auto kini = Jam::now();
      const double dinding = std::chrono::duration<double, std::nano>(kini - dulu).count();
      const bool sibuk = n == n_dulu && n > 0 && minta >= minta_dulu &&
                         static_cast<double>(minta - minta_dulu) > SIBUK_TAMBAH * dinding * static_cast<double>(n);
      berturut = sibuk ? berturut + 1 : 0;
      dulu = kini, minta_dulu = minta, n_dulu = n;
      if (berturut < SIBUK_BERTURUT || static_cast<int>(n) >= maks || io.stopped()) continue;
      berturut = 0;
      catat("thread soket ditambah: " + std::to_string(n + 1));
      lain.emplace_back([&] {
        catat_tid();
        jalankan_satu(io, jeda_ms);
      });
    }
  });
  catat_tid();
  jalankan_satu(io, jeda_ms);
  {
    std::lock_guard g(kunci);
    selesai = true;
  }
  bangun.notify_all();
  pengawas.join();
  for (auto& t : lain) t.join();
}

int jumlah_thread(const Pengaturan& p) {
  if (p.thread > 0) return p.thread;
  cpu_set_t set;
  CPU_ZERO(&set);
  int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp(n, 1, 8);
}

Server::Server(asio::io_context& io, Pengaturan p) : _inti(std::make_shared<Inti>(io, std::move(p))) {}
Server::~Server() { hentikan(); }

bool Server::mulai() {
  Inti& i = *_inti;
  catat_senyap(i.p.senyap);
  std::error_code fe;
  std::filesystem::create_directories(i.p.folder, fe);
  if (fe) return catat("tidak bisa membuat folder data " + i.p.folder.string()), false;
  std::filesystem::permissions(i.p.folder, std::filesystem::perms::owner_all, fe);
  if (!(i.p.postgres.empty() ? i.gudang.buka(i.p.folder / "telvira.db") : i.gudang.buka_pg(i.p.postgres))) return false;
  if (!siapkan_rahasia(i.p.berkas_rahasia.empty() ? i.p.folder / "rahasia.key" : i.p.berkas_rahasia, i.rahasia))
    return false;
  if (!i.p.redis.empty() && !(i.gugus = Gugus::buat(i.io_relay, i.kunci, i.dunia, i.p))) return false;
  i.acara.emplace(i.p.berkas_acara.empty() ? i.p.folder / "acara.json" : i.p.berkas_acara);
  if (!i.p.sertifikat.empty()) {
    i.tls.emplace(ssl::context::tls_server);
    boost::system::error_code ec;
    i.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                           ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1,
                       ec);
    i.tls->use_certificate_chain_file(i.p.sertifikat.string(), ec);
    if (!ec) i.tls->use_private_key_file(i.p.kunci_tls.string(), ssl::context::pem, ec);
    if (ec) return catat("sertifikat/kunci TLS tidak bisa dibaca: " + ec.message()), false;
  } else if (!loopback(i.p.alamat) && !i.p.izinkan_tanpa_tls) {
    return catat("menolak HTTP tanpa TLS di " + i.p.alamat +
                 ": beri --sertifikat/--kunci-tls (atau --tanpa-tls di balik proxy TLS)"),
           false;
  }
  boost::system::error_code ec;
  auto alamat = asio::ip::make_address(i.p.alamat, ec);
  if (ec) return catat("alamat tidak sah: " + i.p.alamat), false;
  tcp::endpoint ep(alamat, i.p.port);
  i.acceptor.open(ep.protocol(), ec);
  if (!ec) i.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) i.acceptor.bind(ep, ec);
  if (!ec) i.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec)
    return catat("tidak bisa mendengar di " + i.p.alamat + ":" + std::to_string(i.p.port) + ": " + ec.message()), false;
  {
    std::lock_guard g(i.kunci);
    if (i.gugus) i.gugus->mulai();
    i.dunia.mulai();
  }
  i.kerja_relay.emplace(i.io_relay.get_executor());
  i.benang_relay = std::thread([&io = i.io_relay] { jalankan(io, 1); });
  asio::co_spawn(i.acceptor.get_executor(), i.terima(), asio::detached);
  catat(std::string("telvira-server mendengar di ") + (i.tls ? "https://" : "http://") + i.p.alamat + ":" +
        std::to_string(port()) + ", data " + i.p.folder.string() + ", match " + i.dunia.id());
  return true;
}

std::uint16_t Server::port() const {
  boost::system::error_code ec;
  auto ep = _inti->acceptor.local_endpoint(ec);
  return ec ? 0 : ep.port();
}

void Server::hentikan() {
  Inti& i = *_inti;
  if (i.berhenti.exchange(true)) return;
  asio::post(i.acceptor.get_executor(), [hidup = _inti] {
    boost::system::error_code ec;
    hidup->acceptor.close(ec);
  });
  {
    std::lock_guard g(i.kunci);
    i.dunia.hentikan();
    for (auto& tutup : i.penutup) tutup();  // each posts its close
  }
  if (i.gugus) i.gugus->hentikan();
  i.kerja_relay.reset();
  if (i.benang_relay.joinable()) i.benang_relay.join();
  catat("telvira-server berhenti");
}

const std::string& Server::rahasia() const { return _inti->rahasia; }
std::size_t Server::jumlah_pemain() const {
  std::lock_guard g(_inti->kunci);
  return _inti->dunia.jumlah();
}
void Server::uji_balasan_gabung(std::optional<std::string> payload) {
  std::lock_guard g(_inti->kunci);
  _inti->balasan_gabung_uji = std::move(payload);
}
void Server::uji_siarkan(int op, const std::string& payload) {
  std::lock_guard g(_inti->kunci);
  _inti->dunia.siarkan_mentah(static_cast<jar::Op>(op), payload);
}

}  // namespace server
