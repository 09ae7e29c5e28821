/*
 * Turns sparse movement records into steady motion of another user's figure. A record only moves a
 * target position and yaw, and the per-frame step carries the current state toward it. Position is
 * applied to this node and yaw to the figure beneath it. The first full record skips the glide by
 * copying the target straight into the current state.
 */
#include "skrip/pemain_jauh.hpp"

#include <algorithm>
#include <cmath>

#include "skrip/avatar.hpp"
#include "mesin/grafis/label.hpp"

namespace skrip {

float selisih_sudut(float dari, float ke) {
  const float dua_pi = 2 * Ogre::Math::PI;
  // The remainder keeps the sign of the difference and stays within one full turn, so one
  // correction is enough. From 3.0 to -3.0, d is -6.0, which becomes about 0.28.
  float d = std::fmod(ke - dari, dua_pi);
  if (d > Ogre::Math::PI) d -= dua_pi;
  if (d < -Ogre::Math::PI) d += dua_pi;
  return d;
}

PemainJauh::PemainJauh(mesin::Ruang& ruang) : mesin::Simpul(ruang, "pemain_jauh") {
  // Before the figure's own step, so the figure cross-fades to what this frame asked for.
  atur_proses([this](double dt) { _bingkai(dt); });
  avatar = tambah<Avatar>();
}

void PemainJauh::siapkan(const nlohmann::json& data) {
  if (!data.is_object()) return;
  std::string nama = NAMA_TAMU;
  if (auto it = data.find("nama"); it != data.end() && !it->is_null())
    nama = it->is_string() ? it->get<std::string>() : it->dump();
  avatar->label_nama->atur_teks(nama);
  if (auto it = data.find("av"); it != data.end() && it->is_object()) avatar->terapkan(*it);
  // Must come before the copies below, which read the targets it sets.
  perbarui(data);
  atur_posisi(_tuju_pos);
  _rot = _tuju_rot;
  avatar->atur_orientasi(Ogre::Quaternion(Ogre::Radian(_rot), Ogre::Vector3::UNIT_Y));
}

void PemainJauh::perbarui(const nlohmann::json& data) {
  if (!data.is_object()) return;
  // The whole list is checked before reading, so a malformed position never changes the target
  // partly.
  if (auto it = data.find("p"); it != data.end() && it->is_array() && it->size() == 3 &&
                                std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number(); }))
    _tuju_pos = Ogre::Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
  if (auto it = data.find("r"); it != data.end() && it->is_number()) _tuju_rot = it->get<float>();
  if (auto it = data.find("a"); it != data.end()) avatar->anim = it->is_string() ? it->get<std::string>() : it->dump();
}

void PemainJauh::_bingkai(double dt) {
  if (posisi().distance(_tuju_pos) > JARAK_LONCAT) atur_posisi(_tuju_pos);
  // A 1/60 s frame gives about 0.17; from 0.1 s up it is 1 and the target is reached exactly,
  // without overshoot.
  const float k = std::clamp(static_cast<float>(dt) * LAJU_HALUS, 0.0f, 1.0f);
  atur_posisi(k >= 1 ? _tuju_pos : posisi() + (_tuju_pos - posisi()) * k);
  _rot = k >= 1 ? _tuju_rot : _rot + selisih_sudut(_rot, _tuju_rot) * k;
  avatar->atur_orientasi(Ogre::Quaternion(Ogre::Radian(_rot), Ogre::Vector3::UNIT_Y));
}

}  // namespace skrip
