/*
 * Turns commands into RESP bytes and received bytes back into values over one TCP connection.
 * `perintah` writes a command and then leaves the reply to `baca`, which parses `_buf` and reads
 * more from the socket while the value is incomplete. Parsing keeps no state between tries: each
 * one starts again at the front of `_buf`, and bytes leave it only once a whole value came out.
 * Replies carry no request number and match commands by order alone, so a failed write or read, or
 * a malformed reply, closes the connection.
 */
#include "server/resp.hpp"

#include <charconv>

namespace server::resp {
namespace {

namespace asio = boost::asio;

// The line at `dari` up to CRLF; false when it is not all here yet.
bool baris(std::string_view buf, std::size_t dari, std::string_view& keluar, std::size_t& sesudah) {
  auto crlf = buf.find("\r\n", dari);
  if (crlf == std::string_view::npos) return false;
  keluar = buf.substr(dari, crlf - dari);
  sesudah = crlf + 2;
  return true;
}

// The whole of `s` must be a number: "12x" and an empty string are refused, and so is a leading
// plus.
bool bilangan(std::string_view s, long long& n) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// A line longer than this without its CRLF is no reply of ours.
constexpr std::size_t BARIS_MAKS = 64 * 1024;

HasilUrai urai_di(std::string_view buf, std::size_t dari, std::size_t& sesudah, Nilai& v, int kedalaman) {
  if (kedalaman > KEDALAMAN_MAKS) return HasilUrai::rusak;
  if (dari >= buf.size()) return HasilUrai::kurang;
  std::string_view l;
  // The type byte at `dari` is skipped here; the switch below reads it.
  if (!baris(buf, dari + 1, l, sesudah)) return buf.size() - dari > BARIS_MAKS ? HasilUrai::rusak : HasilUrai::kurang;
  long long n = 0;
  switch (buf[dari]) {
    case '+':
      v.jenis = Nilai::Jenis::teks;
      v.s = l;
      return HasilUrai::utuh;
    case '-':
      v.jenis = Nilai::Jenis::galat;
      v.s = l;
      return HasilUrai::utuh;
    case ':':
      if (!bilangan(l, n)) return HasilUrai::rusak;
      v.jenis = Nilai::Jenis::angka;
      v.n = n;
      return HasilUrai::utuh;
    case '$': {
      if (!bilangan(l, n) || n < -1 || n > static_cast<long long>(BULK_MAKS)) return HasilUrai::rusak;
      if (n == -1) return v.jenis = Nilai::Jenis::kosong, HasilUrai::utuh;
      const auto len = static_cast<std::size_t>(n);
      // For "$5\r\nhello\r\n", `sesudah` is 4 here, so 4 + 5 + 2 = 11 bytes must be present, and
      // 11 is where the next value starts.
      if (buf.size() < sesudah + len + 2) return HasilUrai::kurang;
      if (buf.substr(sesudah + len, 2) != "\r\n") return HasilUrai::rusak;
      v.jenis = Nilai::Jenis::bulk;
      v.s = buf.substr(sesudah, len);
      sesudah += len + 2;
      return HasilUrai::utuh;
    }
    case '*': {
      if (!bilangan(l, n) || n < -1 || n > static_cast<long long>(LARIK_MAKS)) return HasilUrai::rusak;
      if (n == -1) return v.jenis = Nilai::Jenis::kosong, HasilUrai::utuh;
      v.jenis = Nilai::Jenis::larik;
      v.isi.clear();
      for (long long i = 0; i < n; ++i) {
        Nilai anak;
        // `dari` is taken by value, so `sesudah` can serve as both start and result: each element
        // begins where the previous one ended.
        auto h = urai_di(buf, sesudah, sesudah, anak, kedalaman + 1);
        if (h != HasilUrai::utuh) return h;
        v.isi.push_back(std::move(anak));
      }
      return HasilUrai::utuh;
    }
    default:
      return HasilUrai::rusak;
  }
}

}  // namespace

// {"GET", "k"} becomes "*2\r\n$3\r\nGET\r\n$1\r\nk\r\n"; the lengths count bytes.
std::string tulis_perintah(const std::vector<std::string_view>& bagian) {
  std::string s = "*" + std::to_string(bagian.size()) + "\r\n";
  for (auto b : bagian) {
    s += "$" + std::to_string(b.size()) + "\r\n";
    s += b;
    s += "\r\n";
  }
  return s;
}

HasilUrai urai(std::string_view buf, std::size_t& dipakai, Nilai& keluar) {
  std::size_t sesudah = 0;
  auto h = urai_di(buf, 0, sesudah, keluar, 0);
  // An incomplete array may already have moved `sesudah`, so the caller sees a count only for a
  // whole value.
  if (h == HasilUrai::utuh) dipakai = sesudah;
  return h;
}

bool urai_alamat(std::string_view t, std::string& host, std::uint16_t& port) {
  // The last colon splits the text, so "[::1]:6379" gives host "::1" and port 6379. Both outputs
  // stay untouched on failure.
  auto titik2 = t.rfind(':');
  if (titik2 == std::string_view::npos || titik2 == 0) return false;
  std::string_view h = t.substr(0, titik2), p = t.substr(titik2 + 1);
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  unsigned v = 0;
  auto [ujung, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
  if (ec != std::errc() || ujung != p.data() + p.size() || v == 0 || v > 65535 || h.empty()) return false;
  host = h;
  port = static_cast<std::uint16_t>(v);
  return true;
}

asio::awaitable<bool> Sambungan::sambung(const std::string& host, std::uint16_t port) {
  boost::system::error_code ec;
  asio::ip::tcp::resolver r(_s.get_executor());
  auto hasil = co_await r.async_resolve(host, std::to_string(port), asio::redirect_error(asio::use_awaitable, ec));
  if (ec) co_return false;
  _s.expires_after(std::chrono::seconds(2));
  co_await _s.async_connect(hasil, asio::redirect_error(asio::use_awaitable, ec));
  if (ec) co_return false;
  _s.socket().set_option(asio::ip::tcp::no_delay(true), ec);
  // Bytes left from an earlier connection would be parsed as the start of the first reply.
  _buf.clear();
  co_return true;
}

asio::awaitable<std::optional<Nilai>> Sambungan::perintah(const std::vector<std::string_view>& bagian,
                                                          std::chrono::milliseconds batas) {
  boost::system::error_code ec;
  const std::string pesan = tulis_perintah(bagian);
  _s.expires_after(batas);
  co_await asio::async_write(_s, asio::buffer(pesan), asio::redirect_error(asio::use_awaitable, ec));
  if (ec) {
    tutup();
    co_return std::nullopt;
  }
  co_return co_await baca(batas);
}

asio::awaitable<std::optional<Nilai>> Sambungan::baca(std::chrono::milliseconds batas) {
  for (;;) {
    Nilai v;
    std::size_t dipakai = 0;
    // Parse before reading: an earlier read may have brought several values at once. An error
    // reply is a whole value too and is returned, not turned into nullopt.
    switch (urai(_buf, dipakai, v)) {
      case HasilUrai::utuh:
        _buf.erase(0, dipakai);
        co_return v;
      case HasilUrai::rusak:
        tutup();
        co_return std::nullopt;
      case HasilUrai::kurang:
        break;
    }
    boost::system::error_code ec;
    char b[16384];
    _s.expires_after(batas);
    std::size_t n = co_await _s.async_read_some(asio::buffer(b), asio::redirect_error(asio::use_awaitable, ec));
    // A timeout also lands here. Were the connection kept, a late reply would be taken for the
    // answer to the next command.
    if (ec) {
      tutup();
      co_return std::nullopt;
    }
    _buf.append(b, n);
  }
}

void Sambungan::tutup() {
  boost::system::error_code ec;
  _s.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  _s.socket().close(ec);
  _buf.clear();
}

}  // namespace server::resp
