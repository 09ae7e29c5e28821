#pragma once
// The server's settings: defaults that work on loopback, a settings file, then the command line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mesin/jaringan/protokol.hpp"

namespace server {

// Limits per minute on sign-in and world joins, set well above what reconnects need (a client
// keeps its session for its whole lifetime and reconnects at most every 2 s). Loopback peers are
// exempt unless `batasi_loopback`: behind a local TLS proxy every player shares its address.
struct BatasLaju {
  std::size_t masuk_per_alamat = 120;
  std::size_t masuk_per_perangkat = 10;
  std::size_t gabung_per_alamat = 240;
  std::size_t gabung_per_pengguna = 20;
  bool batasi_loopback = false;
};

struct Pengaturan {
  std::filesystem::path folder;  // data folder: database, secret, default feed file
  std::string alamat = "127.0.0.1";
  std::uint16_t port = 8765;                                 // 0 picks a free port
  std::string kunci = mesin::jaringan::KUNCI_SERVER_BAWAAN;  // the deployment's server key
  std::filesystem::path berkas_rahasia;         // HMAC secret; "" = <folder>/rahasia.key (made on first start)
  std::filesystem::path berkas_acara;           // event feed; "" = <folder>/acara.json
  std::filesystem::path sertifikat, kunci_tls;  // both set: serve HTTPS/WSS
  std::int64_t umur_sesi = 24 * 3600;           // seconds
  bool izinkan_tanpa_tls = false;               // plain HTTP on a non-loopback address (behind a TLS proxy)
  int detak_ms = 100;                           // relay period: movement lists go out about 10 times a second
  int buffer_kirim = 0;                         // socket send buffer in bytes; 0 = the kernel's (it grows to MBs,
                                                // which a slow reader then receives stale, before the newest state)
  double radius_minat = 0;                      // interest management: near radius in metres; 0 = off
  int kelipatan_jauh = 5;                       // with it on, far movement goes out every this many periods
  std::size_t jauh_maks = 200;                  // and at most this many far records a period (they take turns)
  std::size_t dekat_maks = 50;                  // in a crowd, the full rate for a neighbourhood of at most this many
  std::size_t tengah_maks = 50;                 // and the rest of it at a middle rate, about this many a period
  int thread = 0;                               // threads serving sockets; 0 = one per core the process may use
  int jeda_baca_ms = 2;                         // socket threads take what arrived in passes this far apart; 0 = at once
  bool kempis = true;                           // compressed lists to clients that offer permessage-deflate
  bool senyap = false;
  BatasLaju batas;
  // Several processes serving one world: the exchange (Redis "host:port"; "" = one process
  // alone), the cluster's name, this process's name ("" = random) and the shared account store
  // (a libpq connection string; "" = SQLite in the data folder).
  std::string redis;
  std::filesystem::path berkas_sandi_redis;  // a file holding Redis's AUTH password; "" = none
  std::string gugus = "telvira";
  std::string id_proses;
  std::string postgres;
};

std::filesystem::path folder_bawaan();
// Reads "--setelan=FILE" first (lines "key = value", same keys as the options), then the other
// options. Returns false with a message for an unknown option or a bad value.
bool baca_pengaturan(const std::vector<std::string>& argumen, Pengaturan& p, std::string& galat);
std::string bantuan();

}  // namespace server
