#pragma once
// The one network object: signs the device in, joins the shared world match and turns match
// messages into events. It lives for the whole run, outside the scene, so its client and session
// survive a log out. Everything runs on the frame loop's thread.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "mesin/inti/sinyal.hpp"
#include "mesin/inti/tugas.hpp"
#include "mesin/jaringan/klien.hpp"
#include "mesin/jaringan/protokol.hpp"

namespace skrip {

class Jaringan {
 public:
  static constexpr int OP_GERAK = mesin::jaringan::kode(mesin::jaringan::Op::gerak);
  static constexpr int OP_SNAPSHOT = mesin::jaringan::kode(mesin::jaringan::Op::snapshot);
  static constexpr int OP_AVATAR = mesin::jaringan::kode(mesin::jaringan::Op::avatar);
  static constexpr int OP_CHAT = mesin::jaringan::kode(mesin::jaringan::Op::chat);
  static constexpr int OP_MASUK = mesin::jaringan::kode(mesin::jaringan::Op::masuk);
  static constexpr int OP_KELUAR = mesin::jaringan::kode(mesin::jaringan::Op::keluar);
  static constexpr double BATAS_WAKTU = 10.0;

  // The global object (never destroyed: sockets may outlive the loop at exit).
  static Jaringan& utama();

  Jaringan();
  ~Jaringan();
  Jaringan(const Jaringan&) = delete;
  Jaringan& operator=(const Jaringan&) = delete;

  std::unique_ptr<mesin::jaringan::Klien> client;
  std::optional<mesin::jaringan::Sesi> session;
  std::shared_ptr<mesin::jaringan::Soket> socket;
  std::string match_id;
  std::string id_saya;
  std::string pesan_galat;

  mesin::Sinyal<const nlohmann::json&> snapshot;                                         // the array of records
  mesin::Sinyal<const nlohmann::json&> masuk;                                            // one record
  mesin::Sinyal<const std::string&> keluar;                                              // id
  mesin::Sinyal<const std::string&, const nlohmann::json&> avatar_berubah;               // id, wardrobe object
  mesin::Sinyal<const std::string&, const std::string&, const std::string&> chat_masuk;  // id, name, text
  mesin::Sinyal<> putus;

  std::string id_perangkat(const std::string& id_khusus = "");
  // `avatar` is the `CfgAvatar` record (its six keys), sent as it is with op code 3.
  mesin::Tugas<bool> mulai(std::string nama, nlohmann::json avatar, std::string id_khusus = "");
  void mulai_proses();
  void tutup();
  bool tersambung() const;

  void kirim_gerak(const std::array<double, 3>& p, double r, const std::string& a);
  void kirim_avatar(const nlohmann::json& avatar);
  void kirim_chat(const std::string& teks);

  // The platform's unique device identifier; tests replace it.
  std::function<std::string()> id_platform;

 private:
  struct Pesan {
    int op;
    std::string data;
  };
  void _kirim(int op, const nlohmann::json& payload);
  void _terima(const std::shared_ptr<mesin::jaringan::Soket>& dari, int op, std::string data);
  void _tangani(int op, const std::string& data);
  void _tertutup(const std::shared_ptr<mesin::jaringan::Soket>& dari);

  bool _siap = false;
  std::deque<Pesan> _antrean;
  bool _sibuk = false;
  std::uint64_t _percobaan = 0;  // bumped by tutup(): an attempt that sees another number was cut short
};

}  // namespace skrip
