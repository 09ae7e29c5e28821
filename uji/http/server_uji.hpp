#pragma once
// A small HTTP/HTTPS server for tests, on loopback and a free port, running on the same io_context
// as the client under test (the test's loop drives both). Each path answers from a table; what
// it received is kept for the test to read.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mesin/inti/asio.hpp"

namespace uji {

// How the server answers one request.
struct Balasan {
  enum class Cara {
    biasa,         // status, headers and body, then close
    putus_tengah,  // announces the whole body, sends half of it and closes
    bisu,          // never answers (the connection stays open)
    potongan,      // chunked transfer encoding
    sampai_tutup,  // no length: the body ends when the connection closes
  };
  using Header = std::vector<std::pair<std::string, std::string>>;
  Balasan(int status = 200, std::string isi = {}, Header header = {}, Cara cara = Cara::biasa, double tunda = 0)
      : status(status), isi(std::move(isi)), header(std::move(header)), cara(cara), tunda(tunda) {}
  int status;
  std::string isi;
  Header header;
  Cara cara;
  double tunda;  // seconds before answering
};

struct Diterima {
  std::string metode;
  std::string target;
  std::map<std::string, std::string> header;  // names in lower case
  std::string isi;
};

// A self-signed certificate for the given DNS names and IP addresses, written as PEM files.
struct Sertifikat {
  std::filesystem::path sertifikat;
  std::filesystem::path kunci;
};
Sertifikat buat_sertifikat(const std::filesystem::path& folder, const std::string& nama,
                           const std::vector<std::string>& dns, const std::vector<std::string>& ip);

class ServerUji {
 public:
  using Penjawab = std::function<Balasan(const Diterima&)>;

  // Plain HTTP, or HTTPS with the given certificate.
  explicit ServerUji(boost::asio::io_context& io, const Sertifikat* tls = nullptr);
  ~ServerUji();

  unsigned short port() const;
  // "http(s)://127.0.0.1:<port>" followed by the path.
  std::string url(const std::string& jalur) const;

  // Answers for a path (the target without its query); other paths get 404.
  void jawab(const std::string& jalur, Balasan b);
  void jawab(const std::string& jalur, Penjawab fn);

  const std::vector<Diterima>& diterima() const;
  std::size_t jumlah() const { return diterima().size(); }

  struct Inti;

 private:
  std::shared_ptr<Inti> _inti;
};

// Runs the io_context until `selesai` holds or `batas` seconds of real time pass; true if it held.
bool putar_sampai(boost::asio::io_context& io, const std::function<bool()>& selesai, double batas = 10);

}  // namespace uji
