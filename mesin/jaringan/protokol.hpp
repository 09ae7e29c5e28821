#pragma once
// The wire shapes shared by the game server and the backend client.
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
namespace mesin::jaringan {

inline constexpr const char* JALUR_MASUK = "/v1/masuk/perangkat";
inline constexpr const char* JALUR_AKUN = "/v1/akun";
inline constexpr const char* JALUR_SOKET = "/v1/soket";
inline constexpr const char* JALUR_ACARA = "/data/acara.json";
inline constexpr std::size_t PESAN_SOKET_MAKS = 4096;

}  // namespace mesin::jaringan
