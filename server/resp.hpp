#pragma once
// A small Redis client: the RESP2 wire format and one connection driven by C++20 coroutines.
//
// Typical use (inside a coroutine on the connection's executor):
//   resp::Sambungan s(ex);
//   if (!co_await s.sambung("127.0.0.1", 6379)) ...;
//   auto r = co_await s.perintah({"PUBLISH", "kanal", pesan});  // nullopt: the connection is gone
//
// Replies are read into a bounded buffer: a value larger than `BULK_MAKS`, deeper than
// `KEDALAMAN_MAKS` or otherwise malformed ends the connection instead of growing memory.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/inti/asio.hpp"

namespace server::resp {

constexpr std::size_t BULK_MAKS = 8u << 20;
constexpr std::size_t LARIK_MAKS = 1u << 20;
constexpr int KEDALAMAN_MAKS = 4;

struct Nilai {
  enum class Jenis : std::uint8_t { teks, galat, angka, bulk, kosong, larik };
  Jenis jenis = Jenis::kosong;
  std::string s;  // teks, galat, bulk
  long long n = 0;
  std::vector<Nilai> isi;
  bool galat() const { return jenis == Jenis::galat; }
};

// A command as RESP: an array of bulk strings (binary-safe, nothing is escaped or spliced).
std::string tulis_perintah(const std::vector<std::string_view>& bagian);

enum class HasilUrai : std::uint8_t { utuh, kurang, rusak };
// Reads one value from the start of `buf`; on `utuh`, `dipakai` is the bytes it took.
HasilUrai urai(std::string_view buf, std::size_t& dipakai, Nilai& keluar);

// One TCP connection. Calls are made from coroutines on its executor, one at a time.
class Sambungan {
 public:
  explicit Sambungan(boost::asio::any_io_executor ex) : _s(ex) {}
  boost::asio::awaitable<bool> sambung(const std::string& host, std::uint16_t port);
  // Writes the command and reads its reply, within `batas`; nullopt when the connection failed.
  boost::asio::awaitable<std::optional<Nilai>> perintah(const std::vector<std::string_view>& bagian,
                                                        std::chrono::milliseconds batas = std::chrono::seconds(2));
  // The next value the server pushes (a subscriber's messages), within `batas`.
  boost::asio::awaitable<std::optional<Nilai>> baca(std::chrono::milliseconds batas);
  void tutup();
  bool terbuka() const { return _s.socket().is_open(); }

 private:
  boost::beast::tcp_stream _s;
  std::string _buf;
};

// "host:port" (a name, an IPv4 address or "[v6]"); false when malformed.
bool urai_alamat(std::string_view teks, std::string& host, std::uint16_t& port);

}  // namespace server::resp
