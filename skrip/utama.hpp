#pragma once
// The main controller: the root of the main scene. It takes the user from start-up through the
// avatar creator and the connection into the world, keeps the roster of remote players in step
// with the network object's events, reconnects after a loss, edits the avatar and logs out (by
// reloading the scene: `Jaringan` and the asset cache live on). It also runs the zone machinery
// (utama/zona.cpp) and the command-line check modes (utama/mode.cpp).
//
// Stages, one at a time (`Tahap`):
//   memuat -> pembuat -> menyambung -> menyiapkan -> di_dunia <-> (sambung_ulang | mengedit) -> keluar
//   memuat -> mode (the check modes and photo capture quit the application themselves)
#include <OgreVector.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/tugas.hpp"
#include "skrip/acara.hpp"
#include "skrip/avatar.hpp"
#include "skrip/dunia.hpp"
#include "skrip/utama/aturan.hpp"
#include "skrip/hud.hpp"
#include "skrip/pembuat_avatar.hpp"
#include "skrip/zema.hpp"

namespace mesin {
class Jendela;
class Simpul;
}  // namespace mesin

namespace skrip {

class PembuatAvatar;
class PemainLokal;
class PemainJauh;
class Hud;
class Foto;

class Utama : public mesin::Adegan {
 public:
  enum class Tahap { memuat, mode, pembuat, menyambung, menyiapkan, di_dunia, sambung_ulang, mengedit, keluar };

  static constexpr double JEDA_SAMBUNG_ULANG = 2.0;
  static constexpr const char* TEKS_PUTUS = "Connection lost, reconnecting...";
  static constexpr const char* TEKS_MENYAMBUNG = "Connecting to server...";
  static constexpr const char* TEKS_MENYIAPKAN = "Preparing the world...";
  static constexpr const char* TEKS_COBA_LAGI = " Check your internet connection and tap the button again.";

  explicit Utama(mesin::Jendela& jendela);
  ~Utama() override;

  Tahap tahap() const { return _tahap; }
  mesin::Jendela& jendela() { return _jendela; }
  // The scene's root node: everything the controller creates hangs below it.
  mesin::Simpul& akar() { return *_akar; }

  // ---- State (application flow) ----
  std::string nama;
  CfgAvatar cfg_avatar = Avatar::bawaan();
  std::unique_ptr<PembuatAvatar> pembuat;
  Dunia* dunia = nullptr;
  PemainLokal* pemain = nullptr;
  std::unique_ptr<Hud> hud;
  std::unique_ptr<Zema> zema;
  std::unique_ptr<Acara> acara;
  std::map<std::string, PemainJauh*> lain;
  bool di_dunia = false;
  bool luring = false;

  // ---- Application flow ----
  void _muat_akun();
  void _simpan_akun();
  mesin::Tugas<> _on_pembuat_selesai(std::string n, CfgAvatar av);
  mesin::Tugas<> _masuk_dunia();
  void _on_snapshot(const nlohmann::json& daftar);
  void _on_masuk(const nlohmann::json& data);
  void _on_keluar(const std::string& id);
  void _on_avatar(const std::string& id, const nlohmann::json& av);
  void _on_chat(const std::string& id, const std::string& n, const std::string& teks);
  void _on_putus();
  void _tambah_lain(const nlohmann::json& data);
  void _hitung();
  void _on_ubah_avatar();
  void _on_batal();
  void _minta_keluar();
  void _keluar_akun();
  void _on_kembali_aktif();

  // ---- Zone machinery ----
  void _on_pilih(const std::string& id, int i);
  void _on_minta_kerja();
  void _on_minta_misi();
  void _tahan_panel();
  void _misi(const std::string& id);
  void _cek_koin(double delta);
  std::string url_meet(const Zona& z, bool dengan_nama) const;
  std::string _isi_papan(int i) const;
  const Zona* _zona_terdekat(const std::string& jenis) const;
  void _on_acara(const std::vector<DataAcara>& daftar);

  double _jeda_zona = 0.0;
  std::string _zona_kini;
  Ogre::Vector3 _pos_lalu = Ogre::Vector3::ZERO;
  double _koin_jeda = 0.0;
  double _lift_terakhir = -100.0;
  int _idx_acara = 0;
  std::optional<Zona> _meet_kini;
  std::string _meet_terakhir;
  std::string _papan_kini;

  // ---- Check modes ----
  mesin::Tugas<> _uji_luring();
  mesin::Tugas<> _uji_jaringan(std::string id);

  bool _sambung_ulang = false;
  int _lain_maks = 0;
  std::string _id_uji;
  int _chat_uji = 0;

  // Seconds since the application started (the millisecond tick counter).
  static double _sekarang();
  // A remote player made under the controller but outside the roster (photo capture's cast).
  PemainJauh* _buat_pemain_jauh(const nlohmann::json& rekaman);
  // Removes every remote player below the controller, roster or not, at the end of the frame.
  void _hapus_semua_jauh();
  // An avatar creator owned by the controller (not kept in `pembuat`), built and shown.
  PembuatAvatar* _buat_pembuat();
  // Removes such a creator at the end of the frame.
  void _buang_pembuat(PembuatAvatar* p);

 private:
  mesin::Tugas<> _mulai();
  mesin::Tugas<> _loop_sambung_ulang();
  void _bingkai(double delta);
  void _scan_zona();
  void _buka_panel(const Zona& z);
  void _hubungkan_hud();
  void _hapus_lain(const std::string& id);
  std::string _nama_label(PemainJauh& p) const;

  mesin::Jendela& _jendela;
  mesin::Simpul* _akar = nullptr;
  Tahap _tahap = Tahap::memuat;
  bool _akun_rusak = false;
  std::vector<PemainJauh*> _jauh_lepas;  // staged people outside the roster
  std::vector<std::unique_ptr<PembuatAvatar>> _pembuat_lain;
  mesin::DuniaFisika _fisika;  // the city's collision world: outlives the world and the player
  std::unique_ptr<Foto> _foto;
  mesin::Lingkup _lingkup;  // last: tasks and subscriptions end before the members they use
};

}  // namespace skrip
