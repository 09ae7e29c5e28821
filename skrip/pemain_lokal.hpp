#pragma once
// The user's own body: a kinematic capsule in the city's collision world carrying the user's figure
// and a third-person camera on a boom that shortens against walls. Every physics tick it turns the
// joystick or the arrow keys into walking or running relative to the camera, applies gravity and
// jumps, keeps the body inside the city, respawns it after a fall, faces the figure along the way,
// chooses the figure's animation and, at most every 0.1 s and only when something changed, sends
// its state with `kirim_gerak` of `Jaringan`.
//
// Typical use (the main controller at world entry):
//   auto* p = akar.tambah<PemainLokal>(fisika, Dunia::TITIK_MUNCUL + Ogre::Vector3(0, 1, 2));
//   p->avatar->terapkan(cfg_avatar);
//   hud.pemain = p;          // the HUD writes arah_joystick, lari, minta_lompat, emote, putar_kamera
//   p->pindah_ke(tujuan);    // teleports (lifts, concierge, chairs)
// Ticks come from the frame loop's `tik` signal (`_tik` may also be called by hand in tests); the
// world's camera is placed at the end of the boom every frame.
#include <OgreVector.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "mesin/inti/sinyal.hpp"
#include "mesin/inti/tugas.hpp"
#include "mesin/grafis/simpul.hpp"
#include "skrip/hud.hpp"

namespace mesin {
class BadanKarakter;
class DuniaFisika;
}  // namespace mesin

namespace skrip {

class Avatar;

// One movement message as sent: position, yaw in [-π, π) and animation id.
struct Gerak {
  Ogre::Vector3 p;
  float r;
  std::string a;
};

class PemainLokal : public mesin::Simpul, public KendaliPemain {
 public:
  static constexpr float LAJU_JALAN = 3.5f;
  static constexpr float LAJU_LARI = 7.0f;
  static constexpr float GRAVITASI = 20.0f;
  static constexpr float LONCAT = 7.0f;
  static constexpr float BATAS = 95.0f;
  static constexpr float Y_JATUH = -5.0f;        // below this the body respawns
  static constexpr float JEDA_KIRIM = 0.1f;      // seconds between send checks
  static constexpr float BEDA_POS = 0.02f;       // metres moved that count as a change
  static constexpr float BEDA_ROT = 0.02f;       // radians turned that count as a change
  static constexpr float AMBANG_ARAH = 0.05f;    // input shorter than this does not walk or turn
  static constexpr float AMBANG_LAJU = 0.3f;     // m/s above which the figure walks or runs
  static constexpr float LAJU_HADAP = 12.0f;     // fraction of the turn made per second
  static constexpr float TINGGI_POROS = 1.5f;    // camera pivot above the feet
  static constexpr float PANJANG_LENGAN = 5.0f;  // camera boom
  static constexpr float MARGIN_LENGAN = 0.2f;
  static constexpr float FOV_KAMERA = 65.0f;  // degrees, vertical
  static constexpr float PITCH_MIN = -1.1f, PITCH_MAX = 0.25f, PITCH_AWAL = -0.35f;
  static constexpr float YAW_PER_PX = 0.006f, PITCH_PER_PX = 0.004f;

  // `fisika`: the city's collision world, which the body walks in and the boom is shortened by.
  // `titik_muncul`: where the body starts and where a fall puts it back.
  PemainLokal(mesin::Ruang& ruang, mesin::DuniaFisika& fisika, const Ogre::Vector3& titik_muncul);
  ~PemainLokal() override;

  // Inputs: the HUD writes the joystick, run, jump and gesture members of `KendaliPemain`; the
  // arrow keys and WASD come from the interface's input layer, or from `tombol_arah` when set by code.
  Avatar* avatar = nullptr;
  std::array<bool, 4> tombol_arah{};  // left, right, up, down

  // The HUD's camera finger, in pixels: yaw and pitch turn at once, pitch kept in its range.
  void putar_kamera(mesin::ui::Vek2 geser_px) override;
  // Teleport: the body stands at `posisi`, stopped; the next send check sends it.
  void pindah_ke(const Ogre::Vector3& posisi);

  // State for others (the controller's zone and coin checks, the HUD, tests).
  Ogre::Vector3 kecepatan() const;
  bool di_lantai() const;
  float yaw_kamera() const { return _yaw; }
  float pitch_kamera() const { return _pitch; }
  // Camera boom length now (shorter than PANJANG_LENGAN when something solid is in the way).
  float panjang_lengan() const { return _panjang_lengan; }
  Ogre::Vector3 posisi_kamera() const;
  const mesin::BadanKarakter& badan() const { return *_badan; }

  // Raised after every movement message handed to `Jaringan` (sent or dropped for want of a link).
  mesin::Sinyal<const Gerak&> gerak_terkirim;

  // One physics tick of `delta` seconds.
  void _tik(float delta);
  // Places the world's camera at the end of the boom (every frame, after the ticks).
  void _pasang_kamera();

 private:
  Ogre::Vector2 _masukan() const;
  void _kirim_bila_berubah(float delta, const std::string& id);

  mesin::DuniaFisika* _fisika;
  std::unique_ptr<mesin::BadanKarakter> _badan;
  Ogre::Vector3 _titik_muncul;
  mesin::Simpul* _poros = nullptr;
  float _yaw = 0.0f;
  float _pitch = PITCH_AWAL;
  float _panjang_lengan = PANJANG_LENGAN;
  float _jeda_kirim = 0.0f;
  Ogre::Vector3 _pos_kirim{std::numeric_limits<float>::infinity(), 0, 0};
  float _rot_kirim = 999.0f;
  std::string _anim_kirim;
  mesin::Lingkup _lingkup;
};

}  // namespace skrip
