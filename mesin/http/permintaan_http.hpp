#pragma once
// The one HTTP/HTTPS client: a request object on the frame loop's io_context.
//
// One request at a time per object. Its completion runs on the loop thread, inside the loop's poll
// of the io_context (between frames), with the transport result, status, headers and body. HTTPS
// always verifies the peer's certificate chain and host name; a CA file adds trust anchors (tests,
// private deployments) but verification is never switched off. Redirects are followed only when
// `OpsiHttp::alih_maks` allows. Destroying the object cancels the request in flight: its completion
// is then never called.
//
//   mesin::PermintaanHttp http(putaran.io(), {.batas_waktu = 15});
//   http.get(url, [this](mesin::JawabanHttp j) { if (j.sukses() && j.status == 200) ... });
//
//   // inside a Tugas coroutine:
//   mesin::JawabanHttp j = co_await http.tunggu({.metode = "POST", .url = u,
//       .header = {{"Content-Type", "application/json"}}, .isi = teks});
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace mesin {

// Where a request stands. The TLS handshake belongs to `sambung`.
enum class KeadaanHttp { diam, resolusi, sambung, kirim, terima };

// How the transport ended. `sukses` means that a whole response was read, whatever its status.
enum class HasilHttp {
  sukses,
  permintaan_salah,     // not an http(s) URL, or a method or header that cannot be sent
  gagal_resolusi,       // the host name did not resolve
  gagal_sambung,        // no TCP connection to any address
  gagal_tls,            // handshake failed, or the certificate or host name did not verify
  gagal_kirim,          // the connection broke while sending
  gagal_terima,         // the connection broke or the response was malformed
  terlalu_besar,        // the body exceeds `OpsiHttp::batas_isi`
  waktu_habis,          // `OpsiHttp::batas_waktu` passed
  terlalu_banyak_alih,  // more redirects than `OpsiHttp::alih_maks`
  dibatalkan,           // `batal()` was called
  sibuk,                // (awaitable form only) the object already had a request in flight
};

// A short English text for a result: it may reach the user inside a connection failure message.
const char* teks_hasil(HasilHttp hasil);

using HeaderHttp = std::vector<std::pair<std::string, std::string>>;

struct JawabanHttp {
  HasilHttp hasil = HasilHttp::dibatalkan;
  int status = 0;     // 0 unless a response was read
  HeaderHttp header;  // in the order received
  std::string isi;    // the body

  bool sukses() const { return hasil == HasilHttp::sukses; }
  // First header of that name (case-insensitive), "" when absent.
  std::string_view header_nilai(std::string_view nama) const;
};

struct PesanHttp {
  std::string metode = "GET";
  std::string url;    // http:// or https://, host, optional port, path and query
  HeaderHttp header;  // sent as given; Host is added, Content-Length too when there is a body
  std::string isi;
};

struct OpsiHttp {
  double batas_waktu = 15.0;                     // seconds for the whole request, redirects included
  std::size_t batas_isi = std::size_t{4} << 20;  // body cap in bytes
  int alih_maks = 0;                             // redirects to follow; 0 = none (3xx is the answer)
  std::string berkas_ca;                         // PEM file of extra trust anchors; "" = system store
};

class PermintaanHttp {
 public:
  using Selesai = std::function<void(JawabanHttp)>;

  explicit PermintaanHttp(boost::asio::io_context& io, OpsiHttp opsi = {});
  ~PermintaanHttp();
  PermintaanHttp(const PermintaanHttp&) = delete;
  PermintaanHttp& operator=(const PermintaanHttp&) = delete;

  // Starts a request. False (and no completion) when one is already in flight; otherwise
  // `selesai` is called exactly once, always later from the io_context, never from inside `kirim`,
  // unless `batal` or destruction comes first. The object is idle again when `selesai` runs, so it
  // may start the next request or destroy this object.
  bool kirim(PesanHttp pesan, Selesai selesai);
  bool get(std::string url, Selesai selesai);

  // Ends the request in flight at once; its completion comes later with `dibatalkan`.
  void batal();

  KeadaanHttp keadaan() const;
  bool diam() const { return keadaan() == KeadaanHttp::diam; }
  const OpsiHttp& opsi() const { return _opsi; }
  // Applies from the next request on.
  void atur_opsi(OpsiHttp opsi);

  // Awaitable form for coroutines: resumes with the answer (`sibuk` at once when not idle).
  // Destroying the waiting coroutine cancels the request; nothing resumes into it.
  class Penunggu;
  Penunggu tunggu(PesanHttp pesan);

  struct Sesi;  // one request in flight (internal)

 private:
  struct KonteksTls;

  boost::asio::io_context& _io;
  OpsiHttp _opsi;
  std::shared_ptr<KonteksTls> _tls;  // made on the first https request, dropped when options change
  std::shared_ptr<Sesi> _sesi;
  std::uint64_t _nomor = 0;  // serial of the latest request
  // Lets awaiters outliving this object find out that it is gone.
  std::shared_ptr<PermintaanHttp*> _diri;

  friend struct Sesi;
  std::shared_ptr<KonteksTls> _konteks();
  void _lepas(Sesi& sesi);
  void _batal_diam();
};

class PermintaanHttp::Penunggu {
 public:
  Penunggu(PermintaanHttp& http, PesanHttp pesan);
  Penunggu(Penunggu&&) = default;
  Penunggu(const Penunggu&) = delete;
  ~Penunggu();

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h);
  JawabanHttp await_resume() { return std::move(_titipan->jawaban); }

 private:
  struct Titipan {
    std::coroutine_handle<> h;
    JawabanHttp jawaban;
    bool selesai = false;
  };
  std::weak_ptr<PermintaanHttp*> _pemilik;
  PesanHttp _pesan;
  std::uint64_t _nomor = 0;
  std::shared_ptr<Titipan> _titipan;
};

}  // namespace mesin
