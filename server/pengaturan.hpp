#pragma once
// The server's settings: defaults that work on loopback, a settings file, then the command line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace server {

struct Pengaturan {
  std::filesystem::path folder;  // data folder: database, secret, default feed file
  std::string alamat = "127.0.0.1";
  std::uint16_t port = 8765;     // 0 picks a free port
  std::string kunci = "5f1c8e2a9b7d4036a1e4c7b92d6f0a38";  // the deployment's server key
  std::filesystem::path berkas_rahasia;  // HMAC secret; "" = <folder>/rahasia.key (made on first start)
  std::filesystem::path berkas_acara;    // event feed; "" = <folder>/acara.json
  std::filesystem::path sertifikat, kunci_tls;  // both set: serve HTTPS/WSS
  std::int64_t umur_sesi = 24 * 3600;  // seconds
  bool izinkan_tanpa_tls = false;      // plain HTTP on a non-loopback address (behind a TLS proxy)
  int detak_ms = 100;                  // relay period: movement lists go out about 10 times a second
  bool senyap = false;
};

std::filesystem::path folder_bawaan();
// Reads "--setelan=FILE" first (lines "key = value", same keys as the options), then the other
// options. Returns false with a message for an unknown option or a bad value.
bool baca_pengaturan(const std::vector<std::string>& argumen, Pengaturan& p, std::string& galat);
std::string bantuan();

}  // namespace server
