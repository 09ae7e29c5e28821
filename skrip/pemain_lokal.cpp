#include "skrip/pemain_lokal.hpp"

#include <algorithm>
#include <cmath>

#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/avatar.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/pemain_jauh.hpp"

namespace skrip {

namespace {

float bungkus_sudut(float a) {
  const float dua_pi = 2 * Ogre::Math::PI;
  a = std::fmod(a + Ogre::Math::PI, dua_pi);
  if (a < 0) a += dua_pi;
  return a - Ogre::Math::PI;
}

Ogre::Quaternion yaw_q(float yaw) { return Ogre::Quaternion(Ogre::Radian(yaw), Ogre::Vector3::UNIT_Y); }

}  // namespace

PemainLokal::PemainLokal(mesin::Ruang& ruang, mesin::DuniaFisika& fisika, const Ogre::Vector3& titik_muncul)
    : mesin::Simpul(ruang, "pemain_lokal"), _fisika(&fisika), _titik_muncul(titik_muncul) {
  // Before the figure's own step: the camera and figure see this frame's ticks.
  atur_proses([this](double) { _pasang_kamera(); });
  atur_dinamis(true);
  _badan = std::make_unique<mesin::BadanKarakter>(fisika, titik_muncul);
  atur_posisi(titik_muncul);
  avatar = tambah<Avatar>();
  avatar->label_nama->atur_terlihat(false);  // the user does not see their own name
  _poros = tambah<mesin::Simpul>("poros");
  _poros->atur_posisi({0, TINGGI_POROS, 0});
  _poros->atur_orientasi(yaw_q(_yaw) * Ogre::Quaternion(Ogre::Radian(_pitch), Ogre::Vector3::UNIT_X));
  ruang.kamera().atur_fov(Ogre::Degree(FOV_KAMERA).valueRadians());

  mesin::Putaran::utama().tik.sambung(_lingkup, [this](double dt) { _tik(static_cast<float>(dt)); });
  _pasang_kamera();
}

PemainLokal::~PemainLokal() = default;

Ogre::Vector3 PemainLokal::kecepatan() const { return _badan->kecepatan; }
bool PemainLokal::di_lantai() const { return _badan->di_lantai(); }

void PemainLokal::putar_kamera(mesin::ui::Vek2 geser) {
  _yaw -= YAW_PER_PX * geser.x;
  _pitch = std::clamp(_pitch - PITCH_PER_PX * geser.y, PITCH_MIN, PITCH_MAX);
  _poros->atur_orientasi(yaw_q(_yaw) * Ogre::Quaternion(Ogre::Radian(_pitch), Ogre::Vector3::UNIT_X));
  _pasang_kamera();
}

void PemainLokal::pindah_ke(const Ogre::Vector3& posisi) {
  _badan->pindah_ke(posisi);
  atur_posisi(_badan->posisi());
}

// The arrow keys win over the joystick only when strictly longer (a diagonal is shortened to 1).
Ogre::Vector2 PemainLokal::_masukan() const {
  Ogre::Vector2 tombol(static_cast<float>(tombol_arah[1]) - static_cast<float>(tombol_arah[0]),
                       static_cast<float>(tombol_arah[3]) - static_cast<float>(tombol_arah[2]));
  if (const auto* ui = mesin::ui::Antarmuka::aktif()) {
    const mesin::ui::Vek2 k = ui->arah_tombol();
    tombol += Ogre::Vector2(k.x, k.y);
  }
  if (tombol.length() > 1) tombol.normalise();
  const Ogre::Vector2 joy(arah_joystick.x, arah_joystick.y);
  return tombol.length() > joy.length() ? tombol : joy;
}

void PemainLokal::_tik(float delta) {
  // 1-3: input turned by the camera's yaw into a horizontal velocity.
  const Ogre::Vector2 masuk = _masukan();
  const Ogre::Vector3 arah = yaw_q(_yaw) * Ogre::Vector3(masuk.x, 0, masuk.y);
  Ogre::Vector3 v = arah * (lari ? LAJU_LARI : LAJU_JALAN);
  // 4-5: jumping from the floor, gravity in the air; a request never outlives its tick.
  v.y = _badan->kecepatan.y;
  if (_badan->di_lantai()) {
    if (minta_lompat) {
      v.y = LONCAT;
      emote = "diam";
    }
  } else {
    v.y -= GRAVITASI * delta;
  }
  minta_lompat = false;
  // 6-8: move and slide, stay inside the city, respawn after a fall.
  _badan->kecepatan = v;
  _badan->gerak_dan_geser(delta);
  Ogre::Vector3 p = _badan->posisi();
  const Ogre::Vector3 dalam(std::clamp(p.x, -BATAS, BATAS), p.y, std::clamp(p.z, -BATAS, BATAS));
  if (dalam != p) _badan->atur_posisi(dalam);
  if (_badan->posisi().y < Y_JATUH) pindah_ke(_titik_muncul);
  atur_posisi(_badan->posisi());
  // 9: walking ends a gesture and turns the figure toward the way it goes.
  if (arah.length() > AMBANG_ARAH) {
    emote = "diam";
    const float tuju = std::atan2(-arah.x, -arah.z);
    const float kini = avatar->yaw();
    const float baru = kini + selisih_sudut(kini, tuju) * std::min(delta * LAJU_HADAP, 1.0f);
    avatar->atur_orientasi(yaw_q(baru));
  }
  // 10: what the figure plays.
  std::string id = emote;
  const Ogre::Vector3 sisa = _badan->kecepatan;
  if (!_badan->di_lantai()) id = "lompat";
  else if (Ogre::Vector2(sisa.x, sisa.z).length() > AMBANG_LAJU) id = lari ? "lari" : "jalan";
  avatar->anim = id;
  // 11: at most every JEDA_KIRIM, and only on a change.
  _kirim_bila_berubah(delta, id);
}

void PemainLokal::_kirim_bila_berubah(float delta, const std::string& id) {
  _jeda_kirim -= delta;
  // Six ticks of 1/60 s leave a rounding crumb above zero; it must not cost a seventh tick.
  if (_jeda_kirim > 1e-5f) return;
  _jeda_kirim = JEDA_KIRIM;
  const float yaw = bungkus_sudut(avatar->yaw());
  const Ogre::Vector3 p = _badan->posisi();
  // An unsent first position is infinitely far: the first check always sends.
  const bool pindah = !std::isfinite(_pos_kirim.x) || p.distance(_pos_kirim) > BEDA_POS;
  if (!pindah && std::abs(yaw - _rot_kirim) <= BEDA_ROT && id == _anim_kirim) return;
  Jaringan::utama().kirim_gerak({p.x, p.y, p.z}, yaw, id);
  // Remembered as sent even when the link dropped it: after a reconnect only a change sends.
  _pos_kirim = p;
  _rot_kirim = yaw;
  _anim_kirim = id;
  gerak_terkirim.pancar(Gerak{p, yaw, id});
}

Ogre::Vector3 PemainLokal::posisi_kamera() const {
  const Ogre::Vector3 poros = posisi_dunia() + Ogre::Vector3(0, TINGGI_POROS, 0);
  const Ogre::Vector3 arah(std::cos(_pitch) * std::sin(_yaw), -std::sin(_pitch), std::cos(_pitch) * std::cos(_yaw));
  return poros + arah * _panjang_lengan;
}

void PemainLokal::_pasang_kamera() {
  const Ogre::Vector3 poros = posisi_dunia() + Ogre::Vector3(0, TINGGI_POROS, 0);
  const Ogre::Vector3 arah(std::cos(_pitch) * std::sin(_yaw), -std::sin(_pitch), std::cos(_pitch) * std::cos(_yaw));
  _panjang_lengan = _fisika->panjang_lengan(poros, arah, PANJANG_LENGAN, MARGIN_LENGAN);
  auto& kam = ruang().kamera();
  kam.atur_posisi(poros + arah * _panjang_lengan);
  // Looking back along the boom at the pivot: the pivot's own turn.
  kam.atur_orientasi(yaw_q(_yaw) * Ogre::Quaternion(Ogre::Radian(_pitch), Ogre::Vector3::UNIT_X));
}

}  // namespace skrip
