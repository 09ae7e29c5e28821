#include "uji/http/server_uji.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace uji {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

// ---------------------------------------------------------------------------------------------

Sertifikat buat_sertifikat(const std::filesystem::path& folder, const std::string& nama,
                           const std::vector<std::string>& dns, const std::vector<std::string>& ip) {
  std::filesystem::create_directories(folder);
  Sertifikat hasil{folder / (nama + ".crt"), folder / (nama + ".key")};

  EVP_PKEY* kunci = EVP_EC_gen("P-256");
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), static_cast<long>(std::hash<std::string>{}(nama)&0x7fffffff));
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400);
  X509_set_pubkey(x, kunci);
  X509_NAME* subjek = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(subjek, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(nama.c_str()), -1, -1,
                             0);
  X509_set_issuer_name(x, subjek);

  std::string san;
  for (auto& d : dns) san += (san.empty() ? "" : ",") + std::string("DNS:") + d;
  for (auto& a : ip) san += (san.empty() ? "" : ",") + std::string("IP:") + a;
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  auto tambah = [&](int nid, const std::string& nilai) {
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, nilai.c_str())) {
      X509_add_ext(x, ext, -1);
      X509_EXTENSION_free(ext);
    }
  };
  tambah(NID_basic_constraints, "critical,CA:TRUE");
  tambah(NID_key_usage, "critical,digitalSignature,keyCertSign");
  tambah(NID_subject_key_identifier, "hash");
  if (!san.empty()) tambah(NID_subject_alt_name, san);
  X509_sign(x, kunci, EVP_sha256());

  if (FILE* f = std::fopen(hasil.sertifikat.c_str(), "wb")) {
    PEM_write_X509(f, x);
    std::fclose(f);
  }
  if (FILE* f = std::fopen(hasil.kunci.c_str(), "wb")) {
    PEM_write_PrivateKey(f, kunci, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
  }
  X509_free(x);
  EVP_PKEY_free(kunci);
  return hasil;
}

// ---------------------------------------------------------------------------------------------

struct ServerUji::Inti : std::enable_shared_from_this<ServerUji::Inti> {
  Inti(asio::io_context& io) : io(io), penerima(io) {}
  asio::io_context& io;
  tcp::acceptor penerima;
  std::optional<asio::ssl::context> tls;
  std::map<std::string, Penjawab> jalur;
  std::vector<Diterima> diterima;
  std::vector<std::function<void()>> penutup;
  std::vector<std::shared_ptr<void>> tahan;  // connections kept open without an answer
  bool hidup = true;

  void terima();
};

namespace {

template <class Aliran>
struct Koneksi : std::enable_shared_from_this<Koneksi<Aliran>> {
  std::shared_ptr<ServerUji::Inti> inti;
  Aliran aliran;
  beast::flat_buffer buf;
  http::request<http::string_body> req;
  asio::steady_timer jam;
  std::string mentah;
  http::response<http::string_body> res;

  template <class... A>
  Koneksi(std::shared_ptr<ServerUji::Inti> i, A&&... a)
      : inti(std::move(i)), aliran(std::forward<A>(a)...), jam(inti->io) {}

  void tutup() {
    error_code ec;
    beast::get_lowest_layer(aliran).socket().shutdown(tcp::socket::shutdown_send, ec);
    beast::get_lowest_layer(aliran).socket().close(ec);
    jam.cancel();
  }

  void mulai() {
    if constexpr (std::is_same_v<Aliran, beast::tcp_stream>) {
      baca();
    } else {
      aliran.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](error_code ec) {
        if (!ec) self->baca();
      });
    }
  }

  void baca() {
    http::async_read(aliran, buf, req, [self = this->shared_from_this()](error_code ec, std::size_t) {
      if (ec || !self->inti->hidup) return;
      self->jawab();
    });
  }

  void jawab() {
    Diterima d;
    d.metode = std::string(req.method_string());
    d.target = std::string(req.target());
    for (auto& f : req) {
      std::string n(f.name_string());
      for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      d.header[n] = std::string(f.value());
    }
    d.isi = req.body();
    inti->diterima.push_back(d);
    std::string jalur = d.target.substr(0, d.target.find('?'));
    Balasan b;
    if (auto it = inti->jalur.find(jalur); it != inti->jalur.end()) b = it->second(d);
    else b = Balasan{404, "not found"};
    if (b.cara == Balasan::Cara::bisu) {
      inti->tahan.push_back(this->shared_from_this());
      return;
    }
    jam.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(b.tunda)));
    jam.async_wait([self = this->shared_from_this(), b](error_code ec) {
      if (ec || !self->inti->hidup) return;
      self->kirim(b);
    });
  }

  void kirim(const Balasan& b) {
    if (b.cara == Balasan::Cara::putus_tengah || b.cara == Balasan::Cara::sampai_tutup) {
      const bool putus = b.cara == Balasan::Cara::putus_tengah;
      mentah = "HTTP/1.1 " + std::to_string(b.status) + " OK\r\nConnection: close\r\n";
      if (putus) mentah += "Content-Length: " + std::to_string(b.isi.size()) + "\r\n";
      mentah += "\r\n" + (putus ? b.isi.substr(0, b.isi.size() / 2) : b.isi);
      asio::async_write(aliran, asio::buffer(mentah),
                        [self = this->shared_from_this()](error_code, std::size_t) { self->tutup(); });
      return;
    }
    res = {};
    res.result(static_cast<unsigned>(b.status));
    res.version(11);
    for (auto& [n, v] : b.header) res.insert(n, v);
    res.set(http::field::connection, "close");
    res.body() = b.isi;
    if (b.cara == Balasan::Cara::potongan) res.chunked(true);
    else res.prepare_payload();
    http::async_write(aliran, res, [self = this->shared_from_this()](error_code, std::size_t) { self->tutup(); });
  }
};

}  // namespace

void ServerUji::Inti::terima() {
  penerima.async_accept([self = shared_from_this()](error_code ec, tcp::socket s) {
    if (ec || !self->hidup) return;
    if (self->tls) {
      using A = beast::ssl_stream<beast::tcp_stream>;
      auto k = std::make_shared<Koneksi<A>>(self, std::move(s), *self->tls);
      self->penutup.push_back([w = std::weak_ptr<Koneksi<A>>(k)] {
        if (auto k = w.lock()) k->tutup();
      });
      k->mulai();
    } else {
      using A = beast::tcp_stream;
      auto k = std::make_shared<Koneksi<A>>(self, std::move(s));
      self->penutup.push_back([w = std::weak_ptr<Koneksi<A>>(k)] {
        if (auto k = w.lock()) k->tutup();
      });
      k->mulai();
    }
    self->terima();
  });
}

ServerUji::ServerUji(asio::io_context& io, const Sertifikat* tls) : _inti(std::make_shared<Inti>(io)) {
  if (tls) {
    _inti->tls.emplace(asio::ssl::context::tls_server);
    _inti->tls->use_certificate_chain_file(tls->sertifikat.string());
    _inti->tls->use_private_key_file(tls->kunci.string(), asio::ssl::context::pem);
  }
  tcp::endpoint ujung(asio::ip::make_address("127.0.0.1"), 0);
  _inti->penerima.open(ujung.protocol());
  _inti->penerima.set_option(tcp::acceptor::reuse_address(true));
  _inti->penerima.bind(ujung);
  _inti->penerima.listen();
  _inti->terima();
}

ServerUji::~ServerUji() {
  _inti->hidup = false;
  error_code ec;
  _inti->penerima.close(ec);
  for (auto& t : _inti->penutup) t();
  _inti->tahan.clear();  // they hold the core: let the cycle go
}

unsigned short ServerUji::port() const { return _inti->penerima.local_endpoint().port(); }

std::string ServerUji::url(const std::string& jalur) const {
  return std::string(_inti->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port()) + jalur;
}

void ServerUji::jawab(const std::string& jalur, Balasan b) {
  _inti->jalur[jalur] = [b](const Diterima&) { return b; };
}

void ServerUji::jawab(const std::string& jalur, Penjawab fn) { _inti->jalur[jalur] = std::move(fn); }

const std::vector<Diterima>& ServerUji::diterima() const { return _inti->diterima; }

bool putar_sampai(asio::io_context& io, const std::function<bool()>& selesai, double batas) {
  auto akhir = std::chrono::steady_clock::now() + std::chrono::duration<double>(batas);
  while (!selesai()) {
    if (std::chrono::steady_clock::now() > akhir) return false;
    io.restart();
    if (io.run_for(std::chrono::milliseconds(5)) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace uji
