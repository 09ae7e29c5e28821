/*
 * Resolves the server settings by layering: compiled-in defaults first, then server.cfg, then
 * environment variables, each setting on its own. An empty or unacceptable value leaves the layer
 * below standing. The getters and the address builder all read the one static record that results.
 */
#include "skrip/konfig.hpp"

#include <charconv>
#include <cstdlib>

#include "mesin/inti/setelan.hpp"
#include "mesin/inti/sistem.hpp"

namespace skrip {
namespace {

struct Nilai {
  std::string host = Konfig::HOST_BAWAAN;
  int port = Konfig::PORT_BAWAAN;
  std::string skema = Konfig::SKEMA_BAWAAN;
  std::string kunci = Konfig::KUNCI_SERVER_BAWAAN;
  std::string ca_file;
};

std::string env(const char* nama) {
  const char* v = std::getenv(nama);
  return v ? std::string(v) : std::string();
}

// Takes a whole decimal number from 1 to 65535 and leaves `keluar` untouched otherwise: "8080x",
// "0" and "70000" all fail.
bool port_sah(const std::string& teks, int& keluar) {
  int n = 0;
  auto [p, ec] = std::from_chars(teks.data(), teks.data() + teks.size(), n);
  if (ec != std::errc() || p != teks.data() + teks.size() || n < 1 || n > 65535) return false;
  keluar = n;
  return true;
}

// Section "server" of server.cfg in the user data directory.
void baca_berkas(Nilai& n) {
  mesin::Setelan f;
  if (!f.muat(mesin::Sistem::direktori_data() / "server.cfg")) return;
  if (auto v = f.teks("server", "host"); !v.empty()) n.host = v;
  if (auto v = f.bulat("server", "port", 0); v >= 1 && v <= 65535) n.port = static_cast<int>(v);
  if (auto v = f.teks("server", "skema"); v == "http" || v == "https") n.skema = v;
  if (auto v = f.teks("server", "kunci_server"); !v.empty()) n.kunci = v;
  if (auto v = f.teks("server", "ca_file"); !v.empty()) n.ca_file = v;
}

Nilai baca() {
  Nilai n;
  baca_berkas(n);
  if (auto v = env("TELVIRA_HOST"); !v.empty()) n.host = v;
  // The result can be ignored, because a rejected value leaves the file's or the default port in
  // place.
  if (auto v = env("TELVIRA_PORT"); !v.empty()) port_sah(v, n.port);
  if (auto v = env("TELVIRA_SKEMA"); v == "http" || v == "https") n.skema = v;
  if (auto v = env("TELVIRA_KUNCI_SERVER"); !v.empty()) n.kunci = v;
  if (auto v = env("TELVIRA_CA_FILE"); !v.empty()) n.ca_file = v;
  return n;
}

Nilai& nilai() {
  static Nilai n = baca();
  return n;
}

}  // namespace

const std::string& Konfig::HOST() { return nilai().host; }
int Konfig::PORT() { return nilai().port; }
const std::string& Konfig::SKEMA() { return nilai().skema; }
const std::string& Konfig::KUNCI_SERVER() { return nilai().kunci; }
const std::string& Konfig::CA_FILE() { return nilai().ca_file; }

std::string Konfig::alamat_web() {
  const Nilai& n = nilai();
  // With https, port 443 is left out of the address while 7350 is appended as ":7350".
  int bawaan = n.skema == "https" ? 443 : 80;
  std::string a = n.skema;
  // An IPv6 literal needs brackets, or its colons read as a port.
  if (n.host.find(':') != std::string::npos) a.append("://[").append(n.host).append("]");
  else a.append("://").append(n.host);
  if (n.port != bawaan) a.append(":").append(std::to_string(n.port));
  return a;
}

// Assigns into the same static record, so references handed out earlier by the getters stay valid
// but show the new values.
void Konfig::muat_ulang() { nilai() = baca(); }

}  // namespace skrip
