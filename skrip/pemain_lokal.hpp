#pragma once
// The user's own body: a kinematic character body carrying the user's figure and a third-person
// camera on a boom. Each physics tick it turns the joystick or the arrow keys into walking or
// running relative to the camera, applies gravity and jumps, keeps the body inside the city,
// respawns it after a fall, turns the figure toward the travel, picks the figure's animation and
// sends its state (at most every 0.1 s, only when it changed).
#include <OgreVector.h>

#include <memory>
#include <string>

#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/grafis/simpul.hpp"
#include "mesin/inti/tugas.hpp"
#include "skrip/hud.hpp"

namespace mesin {
class Kamera;
class DuniaFisika;
}  // namespace mesin

namespace skrip {

class Avatar;

class PemainLokal : public mesin::Simpul, public KendaliPemain {
 public:
  static constexpr float LAJU_JALAN = 3.5f;
  static constexpr float LAJU_LARI = 7.0f;
  static constexpr float GRAVITASI = 20.0f;
  static constexpr float LONCAT = 7.0f;
  static constexpr float BATAS = 95.0f;
  static constexpr double JEDA_KIRIM = 0.1;

  PemainLokal(mesin::Ruang& ruang, mesin::DuniaFisika& fisika);
  ~PemainLokal() override;

  Avatar* avatar = nullptr;

  void putar_kamera(mesin::ui::Vek2 geser) override;
  // Teleport: the body stands there, stopped.
  void pindah_ke(const Ogre::Vector3& p);

  // The body: position of the feet, velocity, floor report, its collision id.
  Ogre::Vector3 posisi_badan() const { return _badan->posisi(); }
  Ogre::Vector3 kecepatan() const { return _badan->kecepatan; }
  bool di_lantai() const { return _badan->di_lantai(); }
  mesin::IdBadan id_badan() const { return _badan->id(); }
  mesin::Kamera* kamera() const { return _kamera; }
  // Makes the player's camera the window's current one.
  void jadikan_kamera();

  void _tik(double dt);

 private:
  void _atur_poros();
  void _kamera_ikut();

  mesin::DuniaFisika& _fisika;
  std::unique_ptr<mesin::BadanKarakter> _badan;
  mesin::Simpul* _poros = nullptr;
  mesin::Kamera* _kamera = nullptr;
  float _yaw = 0, _pitch = -0.35f;
  double _jeda_kirim = 0;
  Ogre::Vector3 _pos_kirim{1e30f, 0, 0};
  float _rot_kirim = 999.0f;
  std::string _anim_kirim;
  mesin::Lingkup _lingkup;
};

}  // namespace skrip
