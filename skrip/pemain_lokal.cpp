#include "skrip/pemain_lokal.hpp"

#include <OgreViewport.h>

#include <algorithm>
#include <cmath>

#include "mesin/antarmuka/kontrol.hpp"
#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/avatar.hpp"
#include "skrip/dunia.hpp"
#include "skrip/jaringan.hpp"

namespace skrip {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float PANJANG_LENGAN = 5.0f, MARGIN_LENGAN = 0.2f;
}  // namespace

PemainLokal::PemainLokal(mesin::Ruang& ruang, mesin::DuniaFisika& fisika)
    : mesin::Simpul(ruang, "pemain_lokal"), _fisika(fisika) {
  _badan = std::make_unique<mesin::BadanKarakter>(_fisika, Dunia::TITIK_MUNCUL + Ogre::Vector3(0, 1, 2));
  avatar = tambah<Avatar>();
  if (avatar->label_nama) avatar->label_nama->atur_terlihat(false);
  _poros = tambah<mesin::Simpul>("poros");
  _poros->atur_posisi({0, 1.5f, 0});
  _kamera = _poros->tambah<mesin::Kamera>("kamera_pemain");
  _kamera->atur_fov(65 * PI / 180);
  _atur_poros();
  jadikan_kamera();
  atur_dinamis(true);
  atur_posisi(_badan->posisi());
  mesin::Putaran::utama().tik.sambung(_lingkup, [this](double dt) { _tik(dt); });
  atur_proses([this](double) { _kamera_ikut(); });
}

PemainLokal::~PemainLokal() {
  _lingkup.hentikan_semua();
  _badan.reset();
}

void PemainLokal::jadikan_kamera() {
  if (auto* vp = ruang().viewport()) vp->setCamera(_kamera->ogre_kamera());
}

void PemainLokal::putar_kamera(mesin::ui::Vek2 geser) {
  _yaw -= 0.006f * geser.x;
  _pitch = std::clamp(_pitch - 0.004f * geser.y, -1.1f, 0.25f);
  _atur_poros();
}

void PemainLokal::_atur_poros() {
  _poros->atur_orientasi(Ogre::Quaternion(Ogre::Radian(_yaw), Ogre::Vector3::UNIT_Y) *
                         Ogre::Quaternion(Ogre::Radian(_pitch), Ogre::Vector3::UNIT_X));
  _kamera_ikut();
}

void PemainLokal::_kamera_ikut() {
  // The boom reaches along the pivot's +Z and shortens against what is solid between.
  const Ogre::Vector3 poros = posisi_dunia() + Ogre::Vector3(0, 1.5f, 0);
  const Ogre::Vector3 arah = _poros->orientasi() * Ogre::Vector3::UNIT_Z;
  const float panjang = _fisika.panjang_lengan(poros, arah, PANJANG_LENGAN, MARGIN_LENGAN);
  _kamera->atur_posisi({0, 0, panjang});
}

void PemainLokal::pindah_ke(const Ogre::Vector3& p) {
  _badan->pindah_ke(p);
  atur_posisi(_badan->posisi());
}

void PemainLokal::_tik(double dt_d) {
  const float dt = static_cast<float>(dt_d);
  // 1. Input: the arrow keys win only when strictly longer than the joystick.
  Ogre::Vector2 masuk(arah_joystick.x, arah_joystick.y);
  if (auto* ui = mesin::ui::Antarmuka::aktif()) {
    const auto k = ui->arah_tombol();
    const Ogre::Vector2 tombol(k.x, k.y);
    if (tombol.length() > masuk.length()) masuk = tombol;
  }
  // 2. Direction relative to the camera's yaw.
  const Ogre::Vector3 arah = Ogre::Quaternion(Ogre::Radian(_yaw), Ogre::Vector3::UNIT_Y) * Ogre::Vector3(masuk.x, 0, masuk.y);
  // 3-4. Velocity.
  Ogre::Vector3 v = arah * (lari ? LAJU_LARI : LAJU_JALAN);
  float vy = _badan->kecepatan.y;
  if (_badan->di_lantai()) {
    vy = 0;
    if (minta_lompat) {
      vy = LONCAT;
      emote = "diam";
    }
  } else {
    vy -= GRAVITASI * dt;
  }
  minta_lompat = false;
  v.y = vy;
  _badan->kecepatan = v;
  _badan->gerak_dan_geser(dt);
  // 7-8. Bounds and respawn.
  Ogre::Vector3 p = _badan->posisi();
  const Ogre::Vector3 terbatas(std::clamp(p.x, -BATAS, BATAS), p.y, std::clamp(p.z, -BATAS, BATAS));
  if (terbatas != p) _badan->atur_posisi(terbatas);
  if (_badan->posisi().y < -5.0f) _badan->pindah_ke(Dunia::TITIK_MUNCUL + Ogre::Vector3(0, 1, 2));
  atur_posisi(_badan->posisi());
  // 9. Facing the travel.
  if (arah.length() > 0.05f) {
    emote = "diam";
    const float tuju = std::atan2(-arah.x, -arah.z);
    const float kini = avatar->yaw();
    const float beda = std::remainder(tuju - kini, 2 * PI);
    avatar->atur_yaw(kini + beda * std::min(dt * 12, 1.0f));
  }
  // 10. Animation.
  std::string id = emote;
  const Ogre::Vector3 kec = _badan->kecepatan;
  if (!_badan->di_lantai()) id = "lompat";
  else if (Ogre::Vector2(kec.x, kec.z).length() > 0.3f) id = lari ? "lari" : "jalan";
  avatar->anim = id;
  // 11. Send throttle.
  _jeda_kirim -= dt_d;
  if (_jeda_kirim <= 0) {
    _jeda_kirim = JEDA_KIRIM;
    const float yaw = std::remainder(avatar->yaw(), 2 * PI);
    const Ogre::Vector3 pos = _badan->posisi();
    if (pos.distance(_pos_kirim) > 0.02f || std::abs(yaw - _rot_kirim) > 0.02f || id != _anim_kirim) {
      Jaringan::utama().kirim_gerak({pos.x, pos.y, pos.z}, yaw, id);
      _pos_kirim = pos;
      _rot_kirim = yaw;
      _anim_kirim = id;
    }
  }
}

}  // namespace skrip
