/*
 * Moves drones and a train round circles and draws their meshes as instanced copies. Registering a
 * node hides its pieces and makes a copy of each, while the nodes stay as the transform hierarchy.
 * perbarui poses the nodes from their phases and then passes each piece's transform to its copy,
 * so a moved node shows only after that refresh.
 */
#include "skrip/udara.hpp"

#include <cmath>
#include <numbers>

namespace skrip {

namespace {
constexpr float DUA_PI = 2 * std::numbers::pi_v<float>;
}

Udara::Udara(mesin::Ruang& ruang) : mesin::Simpul(ruang, "udara") {
  atur_proses([this](double dt) {
    if (aktif) perbarui(dt);
  });
}

void Udara::tambah_drone(mesin::Simpul* node, std::vector<mesin::Simpul*> rotor, const Ogre::Vector3& pusat, float r,
                         float tinggi, float w, float fase, float ayun) {
  if (!node) return;
  node->atur_dinamis(true);
  _salin(*node, false);
  _drone.push_back({node, std::move(rotor), pusat, r, tinggi, w, fase, ayun});
}

void Udara::pasang_kereta(std::vector<mesin::Simpul*> gerbong, float r, float tinggi) {
  _kereta.clear();
  for (auto* g : gerbong)
    if (g) {
      g->atur_dinamis(true);
      _salin(*g, true);
      _kereta.push_back(g);
    }
  _pod_r = r;
  _pod_h = tinggi;
}

// Each car trails the head by arc length over radius: at radius 70, car 2 is 14 / 70 = 0.2 rad
// behind. A radius of 0 skips the division.
float Udara::sudut_gerbong(int k) const { return _pod_r > 0 ? _pod_s - JARAK_GERBONG * k / _pod_r : _pod_s; }

Ogre::Vector3 Udara::posisi_gerbong(int k) const {
  const float s = sudut_gerbong(k);
  return {_pod_r * std::cos(s), _pod_h, _pod_r * std::sin(s)};
}

void Udara::perbarui(double dt) {
  const float d = static_cast<float>(dt);
  _rotor = std::fmod(_rotor + PUTAR_ROTOR * d, DUA_PI);
  for (Drone& r : _drone) {
    r.fase += r.w * d;
    const float s = r.fase;
    // The double angle makes a drone bob twice in each round.
    r.node->atur_posisi(r.pusat +
                        Ogre::Vector3(r.r * std::cos(s), r.tinggi + r.ayun * std::sin(2 * s), r.r * std::sin(s)));
    // A yaw of -s follows the tangent of the circle. A negative speed reverses the flight, so half
    // a turn keeps the same end in front.
    r.node->atur_yaw(r.w >= 0 ? -s : -s + std::numbers::pi_v<float>);
    for (auto* rotor : r.rotor) rotor->atur_yaw(_rotor);
  }
  // Without a train the drones have still moved, so their copies need the refresh before
  // returning.
  if (_kereta.empty() || _pod_r <= 0) {
    _segarkan_salinan();
    return;
  }
  _pod_s = std::fmod(_pod_s + LAJU_KERETA * d / _pod_r, DUA_PI);
  // fmod keeps the sign, so a negative phase is lifted back into the range from 0 to 2π.
  if (_pod_s < 0) _pod_s += DUA_PI;
  for (int k = 0; k < static_cast<int>(_kereta.size()); ++k) {
    _kereta[k]->atur_posisi(posisi_gerbong(k));
    _kereta[k]->atur_yaw(-sudut_gerbong(k));
  }
  _segarkan_salinan();
}

void Udara::_salin(mesin::Simpul& node, bool bayangan) {
  if (auto* j = dynamic_cast<mesin::Jala*>(&node); j && j->terlihat() && j->bentuk() && j->bahan()) {
    const bool cast = bayangan && j->bayangan();
    // Pieces of one colour family share a palette group; others are grouped by material. Casting
    // is part of both keys because it is set for a whole group.
    if (const std::string k = mesin::InstansPalet::keluarga(j->bahan()); !k.empty()) {
      auto& p = _palet[{k, cast}];
      if (!p) {
        p = tambah<mesin::InstansPalet>();
        p->atur_bayangan(cast);
      }
      _salinan.push_back({j, nullptr, p, p->tambah(j->bentuk(), j->bahan())});
    } else {
      auto& ins = _instans[{j->bahan().get(), cast}];
      if (!ins) {
        ins = tambah<mesin::Instans>(nullptr, j->bahan());
        ins->atur_bayangan(cast);
      }
      _salinan.push_back({j, ins, nullptr, ins->tambah_bentuk(j->bentuk(), Ogre::Vector3::ZERO)});
    }
    // Hidden so that it is not drawn twice; a later pass over this piece skips it as well.
    j->atur_terlihat(false);
  }
  for (auto& a : node.anak()) _salin(*a, bayangan);
}

// Each copy takes its piece's place in the world (this node's parent, where the pieces' groups live).
void Udara::_segarkan_salinan() {
  const mesin::Simpul* dunia = induk();
  for (const Salinan& s : _salinan) {
    Ogre::Affine3 m = s.jala->transform_lokal();
    // Parents multiply from the left up to, but not including, this node's parent.
    for (const mesin::Simpul* n = s.jala->induk(); n && n != dunia; n = n->induk()) m = n->transform_lokal() * m;
    Ogre::Vector3 p, k;
    Ogre::Quaternion q;
    m.decomposition(p, k, q);
    if (s.palet) s.palet->atur(s.nomor, p, q, k);
    else s.instans->atur(s.nomor, p, q, k);
  }
}

}  // namespace skrip
