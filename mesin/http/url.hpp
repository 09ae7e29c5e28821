#pragma once
// The part of URL handling the HTTP client needs: absolute http(s) URLs and redirect targets.
#include <string>
#include <string_view>

namespace mesin::rinci {

struct Url {
  bool tls = false;        // https
  std::string host;        // lower case; an IPv6 address without its brackets
  std::string port;        // decimal, the scheme's default when the URL has none
  std::string target;      // path and query, always starting with '/'; no fragment
  bool alamat_ip = false;  // host is an IPv4 or IPv6 address literal
  bool ipv6 = false;

  bool port_bawaan() const { return port == (tls ? "443" : "80"); }
  // The Host header: the port only when it is not the scheme's default.
  std::string host_header() const;
};

// False for anything that is not a clean absolute http:// or https:// URL: other schemes, user
// information, bad ports, white space or control characters.
bool urai_url(std::string_view teks, Url& keluar);

// The target of a Location header against the URL that gave it: absolute, scheme-relative,
// path-absolute, query-only or relative.
bool gabung_url(const Url& dasar, std::string_view lokasi, Url& keluar);

}  // namespace mesin::rinci
