/*
 * Sends one HTTP or HTTPS request at a time per object, over Beast and OpenSSL on the caller's
 * io_context. `kirim` puts the request in a session whose handlers form a chain: resolve, connect,
 * TLS handshake for https, write, read header, read body. A followed redirect runs the chain
 * again. A normal ending goes through `tamatkan`, which detaches the session from its owner before
 * calling the completion, while `_batal_diam` ends it silently. Handlers still queued after that
 * see `tamat` and return. `Penunggu` wraps `kirim` for coroutines and shares the answer with the
 * callback through a `Titipan`.
 */
#include "mesin/http/permintaan_http.hpp"

#include "mesin/inti/asio.hpp"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

#include "mesin/http/url.hpp"

namespace mesin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr std::size_t BATAS_HEADER = 64 * 1024;

// Folds ASCII letters only, so the result does not depend on the locale. The size test must come
// first, because this form of std::equal reads b for the full length of a.
bool sama_huruf(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto kecil = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return kecil(x) == kecil(y);
         });
}

// Accepts the characters of an HTTP token: "X-Id" passes, while "X Id", "X:Id" and the empty
// string fail.
bool token_sah(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(char(c)) == std::string_view::npos) return false;
  }
  return true;
}

// A header value may not break out of its line.
bool nilai_header_sah(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// One bad name or value refuses the whole message; nothing is dropped or repaired on the way.
bool pesan_sah(const PesanHttp& p) {
  if (!token_sah(p.metode)) return false;
  for (auto& [nama, nilai] : p.header) {
    if (!token_sah(nama) || !nilai_header_sah(nilai)) return false;
    // These two are the transport's own business.
    if (sama_huruf(nama, "Host") || sama_huruf(nama, "Content-Length") || sama_huruf(nama, "Transfer-Encoding"))
      return false;
  }
  return true;
}

// Other 3xx codes, such as 304, are not redirects to follow and go back to the caller as the
// answer.
bool status_alih(int s) { return s == 301 || s == 302 || s == 303 || s == 307 || s == 308; }

}  // namespace

const char* teks_hasil(HasilHttp hasil) {
  switch (hasil) {
    case HasilHttp::sukses:
      return "ok";
    case HasilHttp::permintaan_salah:
      return "bad request";
    case HasilHttp::gagal_resolusi:
      return "host not found";
    case HasilHttp::gagal_sambung:
      return "could not connect";
    case HasilHttp::gagal_tls:
      return "secure connection failed";
    case HasilHttp::gagal_kirim:
      return "could not send";
    case HasilHttp::gagal_terima:
      return "could not receive";
    case HasilHttp::terlalu_besar:
      return "response too large";
    case HasilHttp::waktu_habis:
      return "timed out";
    case HasilHttp::terlalu_banyak_alih:
      return "too many redirects";
    case HasilHttp::dibatalkan:
      return "cancelled";
    case HasilHttp::sibuk:
      return "busy";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new result lacks a text.
  return "?";
}

std::string_view JawabanHttp::header_nilai(std::string_view nama) const {
  for (auto& [n, v] : header)
    if (sama_huruf(n, nama)) return v;
  return {};
}

// ---------------------------------------------------------------------------------------------
// TLS context: one per request object, with peer verification always on.

struct PermintaanHttp::KonteksTls {
  asio::ssl::context ctx{asio::ssl::context::tls_client};
  // Stays false until `_konteks` has set up verification; `hop` refuses https while it is false.
  bool sah = false;
};

// ---------------------------------------------------------------------------------------------
// One request in flight. Every handler holds the session alive; the request object only points
// at it, and detaches it (pemilik = nullptr) when it is cancelled or destroyed.

struct PermintaanHttp::Sesi : std::enable_shared_from_this<PermintaanHttp::Sesi> {
  explicit Sesi(asio::io_context& io) : io(io), resolver(io), jam(io) {}

  asio::io_context& io;
  // Null once the session has ended or been cancelled, so it must be tested before use.
  PermintaanHttp* pemilik = nullptr;
  Selesai selesai;
  OpsiHttp opsi;
  // The session's own copy: a redirect may change its method, body and headers for the next hop.
  PesanHttp pesan;
  rinci::Url url;
  int alih = 0;
  KeadaanHttp keadaan = KeadaanHttp::resolusi;
  bool tamat = false;
  bool habis = false;

  std::shared_ptr<KonteksTls> konteks;  // outlives the TLS stream that uses it
  tcp::resolver resolver;
  asio::steady_timer jam;
  // At most one of `polos` and `aman` is engaged. Each hop builds a new one, since it needs a
  // fresh connection.
  std::optional<beast::tcp_stream> polos;
  std::optional<beast::ssl_stream<beast::tcp_stream>> aman;
  beast::flat_buffer buf;
  http::request<http::string_body> req;
  std::optional<http::response_parser<http::string_body>> parser;

  // `f` must be a generic lambda, as it is compiled for both stream types. One stream has to exist
  // already, so call this only after `saat_resolusi` has made it.
  template <class F>
  void dengan_aliran(F&& f) {
    if (aman) f(*aman);
    else f(*polos);
  }

  void mulai() {
    if (!pesan_sah(pesan) || !rinci::urai_url(pesan.url, url)) return tunda(HasilHttp::permintaan_salah);
    // Zero or a negative limit means no timer at all. The timer is armed here and not in `hop`, so
    // redirects share one limit.
    if (opsi.batas_waktu > 0) {
      jam.expires_after(
          std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(opsi.batas_waktu)));
      jam.async_wait([self = shared_from_this()](error_code ec) {
        // Cancelling the timer arrives here as an error. A timer that had already expired when it
        // was cancelled arrives without one, hence the second test.
        if (ec || self->tamat) return;
        self->habis = true;
        // Finish now: a name lookup cannot be interrupted, and its handler would come only when
        // the system resolver gives up, long after the time-out.
        self->tamatkan(HasilHttp::waktu_habis);
      });
    }
    hop();
  }

  // One hop: the first request, or the next one after a redirect.
  void hop() {
    if (url.tls) {
      // Taken from the owner but then held by the session, so a change of options cannot free it
      // under a running stream.
      if (pemilik) konteks = pemilik->_konteks();
      if (!konteks || !konteks->sah) return tunda(HasilHttp::gagal_tls);
    }
    req = {};
    req.method_string(pesan.metode);
    req.target(url.target);
    req.version(11);
    req.set(http::field::host, url.host_header());
    // `insert` keeps repeated names as separate fields, where `set` would replace the earlier one.
    for (auto& [nama, nilai] : pesan.header) req.insert(nama, nilai);
    req.body() = pesan.isi;
    // An empty POST or PUT goes through here too, so that it carries Content-Length: 0.
    if (!pesan.isi.empty() || pesan.metode == "POST" || pesan.metode == "PUT" || pesan.metode == "PATCH")
      req.prepare_payload();
    keadaan = KeadaanHttp::resolusi;
    resolver.async_resolve(url.host, url.port,
                           [self = shared_from_this()](error_code ec, tcp::resolver::results_type hasil) {
                             self->saat_resolusi(ec, std::move(hasil));
                           });
  }

  void saat_resolusi(error_code ec, tcp::resolver::results_type hasil) {
    if (tamat) return;
    if (ec) return gagal(HasilHttp::gagal_resolusi);
    keadaan = KeadaanHttp::sambung;
    polos.reset();
    aman.reset();
    if (url.tls) {
      try {
        aman.emplace(io, konteks->ctx);
      } catch (...) {  // OpenSSL could not make the connection object
        return gagal(HasilHttp::gagal_tls);
      }
      if (!siapkan_tls()) return gagal(HasilHttp::gagal_tls);
    } else {
      polos.emplace(io);
    }
    dengan_aliran([&](auto& a) {
      // Tries the resolved addresses in turn and reports an error only when none of them accepts.
      beast::get_lowest_layer(a).async_connect(
          hasil, [self = shared_from_this()](error_code ec, const tcp::endpoint&) { self->saat_sambung(ec); });
    });
  }

  // Host name for SNI and for verification; an address literal is checked against the IP SANs.
  bool siapkan_tls() {
    SSL* ssl = aman->native_handle();
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    // A wildcard in a certificate must fill its whole label: `*` can match, `w*` cannot.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // Returns before the SNI call, because SNI carries DNS names and not address literals.
    if (url.alamat_ip) return X509_VERIFY_PARAM_set1_ip_asc(param, url.host.c_str()) == 1;
    if (SSL_set_tlsext_host_name(ssl, url.host.c_str()) != 1) return false;
    return X509_VERIFY_PARAM_set1_host(param, url.host.c_str(), url.host.size()) == 1;
  }

  void saat_sambung(error_code ec) {
    if (tamat) return;
    if (ec) return gagal(HasilHttp::gagal_sambung);
    if (aman) {
      aman->async_handshake(asio::ssl::stream_base::client,
                            [self = shared_from_this()](error_code ec) { self->saat_jabat(ec); });
    } else {
      tulis();
    }
  }

  void saat_jabat(error_code ec) {
    if (tamat) return;
    // A certificate or name that fails verification also ends up here, because `verify_peer` makes
    // the handshake itself fail.
    if (ec) return gagal(HasilHttp::gagal_tls);
    tulis();
  }

  void tulis() {
    keadaan = KeadaanHttp::kirim;
    dengan_aliran([&](auto& a) {
      // The write refers to `req` without copying it, so it is a member and must stay untouched
      // until `saat_tulis`.
      http::async_write(a, req, [self = shared_from_this()](error_code ec, std::size_t) { self->saat_tulis(ec); });
    });
  }

  void saat_tulis(error_code ec) {
    if (tamat) return;
    if (ec) return gagal(HasilHttp::gagal_kirim);
    keadaan = KeadaanHttp::terima;
    // Drops bytes left from the previous hop's connection. The parser is replaced too, since one
    // parser reads one message.
    buf.clear();
    parser.emplace();
    parser->header_limit(BATAS_HEADER);
    parser->body_limit(opsi.batas_isi);
    if (pesan.metode == "HEAD") parser->skip(true);  // its Content-Length describes a body never sent
    // The header first: Beast 1.74's eager parse (async_read) loses the body-limit error that a
    // Content-Length over the cap raises, so the declared length is checked here.
    dengan_aliran([&](auto& a) {
      http::async_read_header(a, buf, *parser,
                              [self = shared_from_this()](error_code ec, std::size_t) { self->saat_kepala(ec); });
    });
  }

  void saat_kepala(error_code ec) {
    if (tamat) return;
    if (ec == http::error::body_limit) return gagal(HasilHttp::terlalu_besar);
    if (ec) return gagal(HasilHttp::gagal_terima);
    // With the default cap of 4194304 bytes, a declared length of 4194304 passes and 4194305 is
    // refused before its body is read.
    if (auto n = parser->content_length(); n && *n > opsi.batas_isi) return gagal(HasilHttp::terlalu_besar);
    // No body follows, as after HEAD or a zero length, so the finishing step runs directly.
    if (parser->is_done()) return saat_baca({});
    // Chunked bodies and bodies that run to the end of the connection are capped while parsed.
    dengan_aliran([&](auto& a) {
      // Must use the same `buf`: the header read may already have pulled in the start of the body.
      http::async_read(a, buf, *parser,
                       [self = shared_from_this()](error_code ec, std::size_t) { self->saat_baca(ec); });
    });
  }

  void saat_baca(error_code ec) {
    if (tamat) return;
    if (ec == http::error::body_limit) return gagal(HasilHttp::terlalu_besar);
    if (ec) return gagal(HasilHttp::gagal_terima);
    auto jawab = parser->release();
    int status = static_cast<int>(jawab.result_int());
    // A missing Location gives an empty view, which `ikuti_alih` declines. The view points into
    // `jawab`, which outlives the call.
    if (opsi.alih_maks > 0 && status_alih(status) && ikuti_alih(status, jawab[http::field::location])) return;
    HeaderHttp header;
    for (auto& f : jawab) header.emplace_back(std::string(f.name_string()), std::string(f.value()));
    tamatkan(HasilHttp::sukses, status, std::move(header), std::move(jawab.body()));
  }

  // True when the redirect is taken (or the session ended); false hands the 3xx back as the answer.
  bool ikuti_alih(int status, std::string_view lokasi) {
    rinci::Url baru;
    if (lokasi.empty() || !rinci::gabung_url(url, lokasi, baru)) return false;
    if (url.tls && !baru.tls) return false;  // never downgrade to plain HTTP
    // With `alih_maks` = 2, two redirects raise `alih` to 1 and then 2; a third finds 2 >= 2 and
    // ends the request, passing on its 3xx status.
    if (alih >= opsi.alih_maks) {
      tamatkan(HasilHttp::terlalu_banyak_alih, status);
      return true;
    }
    ++alih;
    // 307 and 308 skip this block and so repeat the same method and body at the new place.
    if (status == 303 || ((status == 301 || status == 302) && pesan.metode == "POST")) {
      pesan.metode = "GET";
      pesan.isi.clear();
      std::erase_if(pesan.header, [](auto& h) { return sama_huruf(h.first, "Content-Type"); });
    }
    // Compares with the hop just finished, so it has to run before `url` is overwritten below. A
    // different port on the same host counts as another place.
    if (baru.host != url.host || baru.port != url.port) {
      // Credentials stay with the host they were meant for.
      std::erase_if(pesan.header,
                    [](auto& h) { return sama_huruf(h.first, "Authorization") || sama_huruf(h.first, "Cookie"); });
    }
    tutup_aliran();
    url = std::move(baru);
    hop();
    return true;
  }

  void gagal(HasilHttp jenis) { tamatkan(habis ? HasilHttp::waktu_habis : jenis); }

  // A failure found before any I/O: still reported later, never from inside `kirim`.
  void tunda(HasilHttp jenis) {
    asio::post(io, [self = shared_from_this(), jenis] { self->tamatkan(jenis); });
  }

  // Closing makes pending operations finish with an error. Errors from the close itself are
  // ignored, as the connection is being given up anyway.
  void tutup_aliran() {
    error_code ec;
    resolver.cancel();
    if (polos) polos->socket().close(ec);
    if (aman) beast::get_lowest_layer(*aman).socket().close(ec);
  }

  // Ends the work without telling anyone; `tamat` is what makes the handlers still to come return
  // at once.
  void hentikan() {
    tamat = true;
    keadaan = KeadaanHttp::diam;
    jam.cancel();
    tutup_aliran();
  }

  // The first ending wins and later calls do nothing. The completion is called last, after the
  // owner has let go, because it may start a new request on the owner or destroy it; nothing may
  // touch `p` after that.
  void tamatkan(HasilHttp hasil, int status = 0, HeaderHttp header = {}, std::string isi = {}) {
    if (tamat) return;
    auto tahan = shared_from_this();  // the owner lets go of us below
    hentikan();
    PermintaanHttp* p = std::exchange(pemilik, nullptr);
    if (!p) return;
    p->_lepas(*this);
    auto fn = std::move(selesai);
    selesai = nullptr;
    if (fn) fn(JawabanHttp{hasil, status, std::move(header), std::move(isi)});
  }
};

// ---------------------------------------------------------------------------------------------

PermintaanHttp::PermintaanHttp(asio::io_context& io, OpsiHttp opsi)
    : _io(io), _opsi(std::move(opsi)), _diri(std::make_shared<PermintaanHttp*>(this)) {}

// Clearing the token tells awaiters and posted cancellations that the object is gone.
PermintaanHttp::~PermintaanHttp() {
  _batal_diam();
  *_diri = nullptr;
}

void PermintaanHttp::atur_opsi(OpsiHttp opsi) {
  // The context depends on no other option, so it is rebuilt only for a new CA file. A request in
  // flight keeps its own options and context.
  if (opsi.berkas_ca != _opsi.berkas_ca) _tls.reset();
  _opsi = std::move(opsi);
}

// Returns null when the context cannot be created. One whose setup failed is cached with `sah`
// false, so https keeps failing until `berkas_ca` changes.
std::shared_ptr<PermintaanHttp::KonteksTls> PermintaanHttp::_konteks() {
  if (_tls) return _tls;
  std::shared_ptr<KonteksTls> k;
  try {
    k = std::make_shared<KonteksTls>();
  } catch (...) {
    return nullptr;
  }
  error_code ec;
  SSL_CTX_set_min_proto_version(k->ctx.native_handle(), TLS1_2_VERSION);
  k->ctx.set_verify_mode(asio::ssl::verify_peer, ec);
  bool sah = !ec;
  // Kept apart from `ec`: a system store that fails to load matters only when no CA file is given.
  error_code ec_sistem;
  k->ctx.set_default_verify_paths(ec_sistem);
  if (!_opsi.berkas_ca.empty()) {
    error_code ec_ca;
    k->ctx.load_verify_file(_opsi.berkas_ca, ec_ca);
    sah = sah && !ec_ca;  // a CA file that cannot be read fails every request instead of trusting less
  } else {
    sah = sah && !ec_sistem;
  }
  k->sah = sah;
  _tls = k;
  return _tls;
}

bool PermintaanHttp::kirim(PesanHttp pesan, Selesai selesai) {
  if (_sesi) return false;
  auto s = std::make_shared<Sesi>(_io);
  s->pemilik = this;
  s->selesai = std::move(selesai);
  s->opsi = _opsi;
  s->pesan = std::move(pesan);
  // Set before `mulai`, so the object already counts as busy while the request starts.
  _sesi = s;
  ++_nomor;
  try {
    s->mulai();
  } catch (...) {
    s->tunda(HasilHttp::permintaan_salah);
  }
  return true;
}

bool PermintaanHttp::get(std::string url, Selesai selesai) {
  PesanHttp p;
  p.url = std::move(url);
  return kirim(std::move(p), std::move(selesai));
}

KeadaanHttp PermintaanHttp::keadaan() const { return _sesi ? _sesi->keadaan : KeadaanHttp::diam; }

void PermintaanHttp::_lepas(Sesi& sesi) {
  // The identity test keeps an ended session from releasing a newer one.
  if (_sesi.get() == &sesi) _sesi.reset();
}

void PermintaanHttp::_batal_diam() {
  if (!_sesi) return;
  auto s = std::move(_sesi);
  s->pemilik = nullptr;
  s->hentikan();
  s->selesai = nullptr;
}

void PermintaanHttp::batal() {
  if (!_sesi) return;
  // Taken out first, because `_batal_diam` discards the callback. The object is idle on return, so
  // a new request may start before this cancellation is delivered.
  auto fn = std::move(_sesi->selesai);
  _batal_diam();
  if (!fn) return;
  // Delivered like any completion, unless this object is gone by then.
  asio::post(_io, [fn = std::move(fn), hidup = std::weak_ptr<PermintaanHttp*>(_diri)]() mutable {
    auto p = hidup.lock();
    if (!p || !*p) return;
    fn(JawabanHttp{HasilHttp::dibatalkan, 0, {}, {}});
  });
}

// ---------------------------------------------------------------------------------------------

PermintaanHttp::Penunggu PermintaanHttp::tunggu(PesanHttp pesan) { return Penunggu(*this, std::move(pesan)); }

PermintaanHttp::Penunggu::Penunggu(PermintaanHttp& http, PesanHttp pesan)
    : _pemilik(http._diri), _pesan(std::move(pesan)), _titipan(std::make_shared<Titipan>()) {}

// Returning false resumes the coroutine at once, with the reason already in `jawaban`.
bool PermintaanHttp::Penunggu::await_suspend(std::coroutine_handle<> h) {
  auto p = _pemilik.lock();
  if (!p || !*p) {
    _titipan->jawaban.hasil = HasilHttp::dibatalkan;
    return false;
  }
  PermintaanHttp& http = **p;
  _titipan->h = h;
  // The callback holds the `Titipan` and not the awaiter, so it stays valid if the coroutine is
  // destroyed first.
  bool mulai = http.kirim(std::move(_pesan), [t = _titipan](JawabanHttp j) {
    t->jawaban = std::move(j);
    t->selesai = true;
    // The handle is cleared before resuming, since the resumed coroutine may destroy this awaiter.
    if (auto lanjut = std::exchange(t->h, {})) lanjut.resume();
  });
  if (!mulai) {
    // Without this the destructor would take the request for its own.
    _titipan->h = {};
    _titipan->jawaban.hasil = HasilHttp::sibuk;
    return false;
  }
  // `kirim` never completes inline, so this is still the serial of the request just started.
  _nomor = http._nomor;
  return true;
}

PermintaanHttp::Penunggu::~Penunggu() {
  // Nothing to cancel when the awaiter was moved from, was answered or never suspended.
  if (!_titipan || _titipan->selesai || !_titipan->h) return;
  // The waiting coroutine is being destroyed: nobody to resume, so the request has no purpose.
  _titipan->h = {};
  auto p = _pemilik.lock();
  // If the serial has moved on, the object is serving a later request, which must be left running.
  if (p && *p && (*p)->_nomor == _nomor) (*p)->_batal_diam();
}

}  // namespace mesin
