#pragma once
// The wire, declared once: shared by the game client, the game server, the load tool and the
// tests. Nothing else writes or reads a message header or spells an op code.
//
// HTTP (JSON bodies):
//   POST JALUR_MASUK  {"kunci": server key, "id": device id}
//        -> 200 {"token", "id_pengguna", "kedaluwarsa" (unix s), "baru"}; else 4xx {"pesan"}
//   PUT  JALUR_AKUN   {"nama"} with "Authorization: Bearer <token>" -> 200 {"nama"}
//   GET  JALUR_SOKET  WebSocket upgrade, with "Authorization: Bearer <token>"
// WebSocket text messages: one JSON header line, "\n", then the raw payload text:
//   client: {"k":"rpc","n":<call>,"id":<name>}      payload = the call's payload
//           {"k":"gabung","n":<call>,"m":<match>}
//           {"k":"op","m":<match>,"o":<op>}          payload = the match-state payload
//   server: {"k":"balas","n":<call>}                payload = the reply's payload
//           {"k":"galat","n":<call>,"pesan":<text>}
//           {"k":"op","m":<match>,"o":<op>}          payload = the match-state payload
//
// Typical use:
//   std::string m = tulis_kepala_op(match, Op::gerak) + tulis_json(payload);
//   auto p = urai_pesan(diterima);
//   if (p && p->kepala.jenis == JenisPesan::op && op_dikenal(p->kepala.o)) ...p->isi...
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mesin::jaringan {

inline constexpr const char* JALUR_MASUK = "/v1/masuk/perangkat";
inline constexpr const char* JALUR_AKUN = "/v1/akun";
inline constexpr const char* JALUR_SOKET = "/v1/soket";
inline constexpr const char* JALUR_ACARA = "/data/acara.json";

// The server key a build signs in with unless its deployment sets another.
inline constexpr const char* KUNCI_SERVER_BAWAAN = "5f1c8e2a9b7d4036a1e4c7b92d6f0a38";

// ---- Limits ----------------------------------------------------------------------------------
inline constexpr std::size_t PESAN_SOKET_MAKS = 4096;                  // one client message, header included
inline constexpr std::size_t PESAN_MASUK_MAKS = std::size_t{8} << 20;  // one server message (a crowded snapshot)
inline constexpr std::size_t NAMA_MAKS = 20;                           // display name, characters
inline constexpr std::size_t CHAT_MAKS = 200;                          // chat line, characters
inline constexpr std::size_t ID_PERANGKAT_MIN = 10;
inline constexpr std::size_t ID_PERANGKAT_MAKS = 128;
inline constexpr std::size_t GERAK_PER_DETIK = 30;  // movements taken per member
inline constexpr std::size_t CHAT_PER_10_DETIK = 5;
inline constexpr std::size_t PESAN_PER_DETIK = 60;  // any socket message, before its own limit

// ---- Match op codes --------------------------------------------------------------------------
enum class Op : int { gerak = 1, snapshot = 2, avatar = 3, chat = 4, masuk = 5, keluar = 6 };
constexpr int kode(Op op) { return static_cast<int>(op); }
constexpr bool op_dikenal(std::int64_t o) { return o >= kode(Op::gerak) && o <= kode(Op::keluar); }

// ---- JSON writing policy ---------------------------------------------------------------------
// Compact, and invalid UTF-8 in a text becomes U+FFFD instead of an exception.
inline std::string tulis_json(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- Message headers -------------------------------------------------------------------------
enum class JenisPesan { rpc, gabung, op, balas, galat, lain };

struct Kepala {
  JenisPesan jenis = JenisPesan::lain;
  std::string k;                  // the kind as sent (for logs of unknown kinds)
  std::int64_t n = 0;             // call number; 0 when missing
  std::string m;                  // match id; "" when missing or not a text
  std::optional<std::int64_t> o;  // op code, when an integer
  std::string id;                 // remote call name
  std::string pesan;              // error text of "galat"
};

struct PesanSoket {
  Kepala kepala;
  std::string_view isi;  // the payload: everything after the first "\n" (a view into the message)
};

namespace detail {
inline void tulis_teks(std::string& keluar, std::string_view s) {
  keluar += tulis_json(nlohmann::json(std::string(s)));
}
}  // namespace detail

// Each header as one line ending in "\n", keys in the order above.
inline std::string tulis_kepala_op(std::string_view match, Op op) {
  std::string s = R"({"k":"op","m":)";
  detail::tulis_teks(s, match);
  s += R"(,"o":)";
  s += std::to_string(kode(op));
  s += "}\n";
  return s;
}
inline std::string tulis_kepala_rpc(std::int64_t n, std::string_view id) {
  std::string s = R"({"k":"rpc","n":)" + std::to_string(n) + R"(,"id":)";
  detail::tulis_teks(s, id);
  return s + "}\n";
}
inline std::string tulis_kepala_gabung(std::int64_t n, std::string_view match) {
  std::string s = R"({"k":"gabung","n":)" + std::to_string(n) + R"(,"m":)";
  detail::tulis_teks(s, match);
  return s + "}\n";
}
inline std::string tulis_kepala_balas(std::int64_t n) { return R"({"k":"balas","n":)" + std::to_string(n) + "}\n"; }
inline std::string tulis_kepala_galat(std::int64_t n, std::string_view pesan) {
  std::string s = R"({"k":"galat","n":)" + std::to_string(n) + R"(,"pesan":)";
  detail::tulis_teks(s, pesan);
  return s + "}\n";
}

// Splits a message into its header and payload; nullopt when the header line is not a JSON
// object with a text "k". Fields of the wrong type read as missing.
inline std::optional<PesanSoket> urai_pesan(std::string_view pesan) {
  const auto nl = pesan.find('\n');
  const std::string_view baris = pesan.substr(0, nl);
  nlohmann::json j = nlohmann::json::parse(baris.begin(), baris.end(), nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto k = j.find("k");
  if (k == j.end() || !k->is_string()) return std::nullopt;
  PesanSoket p;
  p.isi = nl == std::string_view::npos ? std::string_view{} : pesan.substr(nl + 1);
  Kepala& h = p.kepala;
  h.k = k->get<std::string>();
  constexpr std::pair<const char*, JenisPesan> JENIS[] = {{"rpc", JenisPesan::rpc},
                                                          {"gabung", JenisPesan::gabung},
                                                          {"op", JenisPesan::op},
                                                          {"balas", JenisPesan::balas},
                                                          {"galat", JenisPesan::galat}};
  for (auto [nama, jenis] : JENIS)
    if (h.k == nama) h.jenis = jenis;
  auto teks = [&](const char* kunci) {
    auto it = j.find(kunci);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (auto it = j.find("n"); it != j.end() && it->is_number_integer()) h.n = it->get<std::int64_t>();
  if (auto it = j.find("o"); it != j.end() && it->is_number_integer()) h.o = it->get<std::int64_t>();
  h.m = teks("m");
  h.id = teks("id");
  h.pesan = teks("pesan");
  return p;
}

}  // namespace mesin::jaringan
