/*
 * Splits absolute http and https URLs into scheme, host, port and target, and resolves redirect
 * locations against the URL that gave them. urai_url fills a local Url and assigns it to the
 * output only once every part has passed, so a refused text leaves the caller's value untouched.
 * gabung_url hands locations that carry their own host to urai_url; for the others it copies the
 * base and replaces only the target. Both ways end in urai_target, which cuts off the fragment.
 */
#include "mesin/http/url.hpp"

#include "mesin/inti/asio.hpp"

#include <algorithm>
#include <charconv>

namespace mesin::rinci {
namespace {

char kecil(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Only `s` is folded, so `awal` must be given in lower case.
bool awalan_huruf(std::string_view s, std::string_view awal) {
  if (s.size() < awal.size()) return false;
  for (std::size_t i = 0; i < awal.size(); ++i)
    if (kecil(s[i]) != awal[i]) return false;
  return true;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// control characters.
bool ada_kendali(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// Upper-case letters fail here, so the caller folds the host first.
bool host_sah(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  return std::all_of(h.begin(), h.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
  });
}

// Path and query from the rest of a URL after its authority; drops the fragment.
bool urai_target(std::string_view sisa, std::string& target) {
  sisa = sisa.substr(0, sisa.find('#'));
  if (ada_kendali(sisa)) return false;
  if (!sisa.empty() && sisa.front() != '/' && sisa.front() != '?') return false;
  target.clear();
  // A target must start with '/': "?a=1" becomes "/?a=1" and an empty rest becomes "/".
  if (sisa.empty() || sisa.front() == '?') target.push_back('/');
  target.append(sisa.data(), sisa.size());
  return true;
}

}  // namespace

std::string Url::host_header() const {
  // The brackets keep the colons of an IPv6 address apart from the one before the port.
  std::string h = ipv6 ? "[" + host + "]" : host;
  if (!port_bawaan()) h += ":" + port;
  return h;
}

bool urai_url(std::string_view teks, Url& keluar) {
  Url u;
  if (awalan_huruf(teks, "https://")) {
    u.tls = true;
    teks.remove_prefix(8);
  } else if (awalan_huruf(teks, "http://")) {
    teks.remove_prefix(7);
  } else {
    return false;
  }
  std::size_t akhir = teks.find_first_of("/?#");
  std::string_view otoritas = teks.substr(0, akhir);
  std::string_view sisa = akhir == std::string_view::npos ? std::string_view() : teks.substr(akhir);
  if (otoritas.find('@') != std::string_view::npos || ada_kendali(otoritas)) return false;

  std::string_view host, port;
  if (!otoritas.empty() && otoritas.front() == '[') {
    std::size_t tutup = otoritas.find(']');
    if (tutup == std::string_view::npos) return false;
    // For "[::1]:8080" `tutup` is 4, which gives the host "::1" and leaves ":8080" for the port.
    host = otoritas.substr(1, tutup - 1);
    std::string_view setelah = otoritas.substr(tutup + 1);
    if (!setelah.empty()) {
      if (setelah.front() != ':') return false;
      port = setelah.substr(1);
    }
    boost::system::error_code ec;
    auto alamat = boost::asio::ip::make_address_v6(std::string(host), ec);
    if (ec) return false;
    u.host = alamat.to_string();
    u.ipv6 = u.alamat_ip = true;
  } else {
    std::size_t titik_dua = otoritas.rfind(':');
    host = otoritas.substr(0, titik_dua);
    if (titik_dua != std::string_view::npos) port = otoritas.substr(titik_dua + 1);
    u.host.resize(host.size());
    std::transform(host.begin(), host.end(), u.host.begin(), kecil);
    if (!host_sah(u.host)) return false;
    boost::system::error_code ec;
    boost::asio::ip::make_address_v4(u.host, ec);
    u.alamat_ip = !ec;
  }
  if (port.empty()) {
    u.port = u.tls ? "443" : "80";
  } else {
    int n = 0;
    auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    if (ec != std::errc() || p != port.data() + port.size() || n < 1 || n > 65535) return false;
    // Printing the number again drops leading zeros: "0080" becomes "80", so port_bawaan can
    // compare strings.
    u.port = std::to_string(n);
  }
  if (!urai_target(sisa, u.target)) return false;
  keluar = std::move(u);
  return true;
}

bool gabung_url(const Url& dasar, std::string_view lokasi, Url& keluar) {
  if (awalan_huruf(lokasi, "http://") || awalan_huruf(lokasi, "https://")) return urai_url(lokasi, keluar);
  if (lokasi.substr(0, 2) == "//")
    return urai_url(std::string(dasar.tls ? "https:" : "http:") + std::string(lokasi), keluar);
  // Any other scheme ("ftp:", "javascript:") is not ours to follow.
  std::size_t titik_dua = lokasi.find(':');
  // A colon after a '/', '?' or '#' belongs to the path, query or fragment, so "a/b:c" is still
  // relative.
  if (titik_dua != std::string_view::npos && lokasi.find_first_of("/?#") > titik_dua) return false;

  Url u = dasar;
  // With the base target "/a/b?x", `jalur` is "/a/b"; the location "c" then replaces what follows
  // the last '/' and gives "/a/c".
  std::string_view jalur = std::string_view(dasar.target).substr(0, dasar.target.find('?'));
  std::string gabung;
  if (lokasi.empty() || lokasi.front() == '#') return false;
  if (lokasi.front() == '/') gabung = std::string(lokasi);
  else if (lokasi.front() == '?') gabung = std::string(jalur) + std::string(lokasi);
  else gabung = std::string(jalur.substr(0, jalur.rfind('/') + 1)) + std::string(lokasi);
  if (!urai_target(gabung, u.target)) return false;
  keluar = std::move(u);
  return true;
}

}  // namespace mesin::rinci
