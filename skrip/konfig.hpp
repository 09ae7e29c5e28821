#pragma once
// Game-server settings of the deployment. The values are compiled-in defaults that a
// run can override, so that a local build talks to a local server:
//   1. environment variables TELVIRA_HOST, TELVIRA_PORT, TELVIRA_SKEMA, TELVIRA_KUNCI_SERVER,
//      TELVIRA_CA_FILE;
//   2. the settings file "server.cfg" in the user data directory, section "server",
//      keys "host", "port", "skema", "kunci_server", "ca_file";
//   3. the defaults below.
// Values are read once, on first use; `muat_ulang()` reads them again (tests).
#include <string>

namespace skrip {

class Konfig {
 public:
  static constexpr const char* HOST_BAWAAN = "metaverse.telvira.id";
  static constexpr int PORT_BAWAAN = 443;
  static constexpr const char* SKEMA_BAWAAN = "https";
  // The deployment's key; the server's default key is the same so local play works out of the box.
  static constexpr const char* KUNCI_SERVER_BAWAAN = "5f1c8e2a9b7d4036a1e4c7b92d6f0a38";

  static const std::string& HOST();
  static int PORT();
  static const std::string& SKEMA();  // "https" or "http"
  static const std::string& KUNCI_SERVER();
  // Extra CA bundle trusted for TLS (tests with a self-signed certificate); "" = system store only.
  static const std::string& CA_FILE();

  // SKEMA "://" HOST (bracketed when an IPv6 literal), with ":" PORT only when PORT is not the
  // scheme's default port.
  static std::string alamat_web();

  static void muat_ulang();
};

}  // namespace skrip
