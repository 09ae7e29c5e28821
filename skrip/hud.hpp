#pragma once
// The heads-up display over the world: log, status line, coin and online counters, the chat,
// avatar and log-out buttons, the chat row, the choice and info panels, and (drawn by `Kanvas`)
// the floating joystick and six touch buttons. Touches become movement, camera turns and
// gestures of the local player; the user's requests go up as events. It knows nothing of zones,
// missions or the network.
//
// Typical use (the main controller, on entering the world; a `mesin::ui::Antarmuka` exists):
//   _hud = std::make_unique<Hud>();        // builds its controls at once, layer order 1
//   _hud->pemain = _pemain.get();          // before the player is placed
//   _hud->pilih.sambung(_lingkup, [this](std::string id, int i) { ... _hud->tutup_panel(); });
//   _hud->set_status("");
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "mesin/antarmuka/kendali.hpp"
#include "mesin/antarmuka/wadah.hpp"
#include "mesin/geometri/vektor.hpp"
#include "mesin/inti/sinyal.hpp"

namespace skrip {

// What the HUD drives on the local player. `PemainLokal` derives from it, so these are its own
// members under their own names.
struct KendaliPemain {
  virtual ~KendaliPemain() = default;
  mesin::ui::Vek2 arah_joystick{0, 0};  // length at most 1; x to the right, y downward on screen
  bool lari = false;
  bool minta_lompat = false;
  std::string emote = "diam";
  // A drag of the camera finger, in screen pixels.
  virtual void putar_kamera(mesin::ui::Vek2 geser) = 0;
};

struct TombolSentuh {
  const char* id;
  const char* teks;
  mesin::ui::Vek2 pusat;
  float jari_jari;
};

class Hud : public mesin::ui::Lapisan {
 public:
  static constexpr float R_JOYSTICK = 110.0f;
  static constexpr int URUTAN = 1;
  static constexpr std::size_t BARIS_LOG = 6;
  static constexpr std::size_t BATAS_CHAT = 200;
  static constexpr const char* PETUNJUK_AWAL = "Use the left circle to walk, swipe the right side to turn the camera.";

  class Kanvas;

  Hud();
  ~Hud() override;

  KendaliPemain* pemain = nullptr;
  bool aktif = true;
  std::string id_pilih;

  mesin::Sinyal<> ubah_avatar;
  mesin::Sinyal<std::string> kirim_chat;
  mesin::Sinyal<std::string, int> pilih;
  mesin::Sinyal<> minta_kerja;
  mesin::Sinyal<> minta_misi;
  mesin::Sinyal<> minta_keluar;

  void tampilkan_pilihan(const std::string& id, const std::string& judul, const std::vector<std::string>& daftar,
                         int dipilih = -1);
  void tampilkan_info(const std::string& teks);
  void tutup_panel();
  void set_status(const std::string& teks);
  void set_koin(int n);
  void set_jumlah(int n);
  void tambah_log(const std::string& teks);

  mesin::ui::Vek2 posisi_joy_awal() const;
  std::array<TombolSentuh, 6> tombol_sentuh() const;

  // Read by tests and the self-check.
  const std::vector<std::string>& baris_log() const { return _baris_log; }
  int jari_joystick() const { return _jari_joy; }
  int jari_kamera() const { return _jari_kamera; }
  mesin::ui::Vek2 kenop() const { return _kenop; }
  mesin::ui::Vek2 pusat_joystick() const { return _jari_joy >= 0 ? _pusat_joy : posisi_joy_awal(); }
  const std::string& ditekan() const { return _ditekan; }
  const Kanvas& kanvas() const { return *_kanvas; }
  struct Kontrol {
    mesin::ui::Panel* panel_log;
    mesin::ui::Label* log;
    mesin::ui::Label* status;
    mesin::ui::Tombol* koin;
    mesin::ui::Label* online;
    mesin::ui::Tombol* chat;
    mesin::ui::Tombol* avatar;
    mesin::ui::Tombol* keluar;
    mesin::ui::Baris* baris_chat;
    mesin::ui::Isian* isian_chat;
    mesin::ui::Tombol* kirim;
    mesin::ui::Tombol* tutup_chat;
    mesin::ui::Panel* panel_pilih;
    mesin::ui::Label* judul_pilih;
    mesin::ui::Gulir* gulir_pilih;
    mesin::ui::Alir* alir_pilih;
    mesin::ui::Panel* panel_info;
    mesin::ui::Label* info;
  };
  const Kontrol& kontrol() const { return _k; }

  void _sentuh_tekan(const mesin::ui::Jari& j) override;
  void _sentuh_seret(const mesin::ui::Jari& j) override;
  void _sentuh_lepas(const mesin::ui::Jari& j) override;

 private:
  friend class Kanvas;
  void _bangun();
  void _kirim();
  bool _milik_gui(mesin::ui::Vek2 p) const;
  void _aksi_tombol(const std::string& id);
  mesin::ui::Vek2 _ukuran() const;

  int _jari_joy = -1;
  mesin::ui::Vek2 _pusat_joy{0, 0};
  mesin::ui::Vek2 _kenop{0, 0};
  int _jari_kamera = -1;
  std::string _ditekan;
  std::vector<std::string> _baris_log;
  Kanvas* _kanvas = nullptr;
  Kontrol _k{};
  mesin::Lingkup _lingkup;
};

}  // namespace skrip
