/*
 * Moves cars around a ring and draws them as merged meshes instead of one by one. A car is added
 * first and its pieces straight after, since pieces go to the last car; both lists share the car's
 * index. Each frame the angles advance and place the nodes, then the drawing step compares
 * transforms and visible pieces with the previous frame. Only when something differs does it
 * rebuild the meshes per sector and material, along with the single shadow mesh.
 */
#include "skrip/lalu_lintas.hpp"

#include <OgrePass.h>
#include <OgreTechnique.h>

#include <cmath>

#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/gabungan.hpp"

namespace skrip {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float DUA_PI = 2 * PI;
}  // namespace

const std::array<const char*, 10> LaluLintas::MODEL = {
    "mobil/sedan",      "mobil/taxi",     "mobil/suv",       "mobil/sedan-sports",
    "mobil/van",        "mobil/truck",    "mobil/ambulance", "mobil/hatchback-sports",
    "mobil/suv-luxury", "mobil/delivery",
};

// Cars move before the meshes are refreshed, so the drawing matches this frame's positions. The
// refresh also runs while traffic is paused, because pieces can still come in or out of range.
LaluLintas::LaluLintas(mesin::Ruang& ruang) : mesin::Simpul(ruang, "lalu_lintas") {
  atur_proses([this](double dt) {
    if (aktif) perbarui(dt);
    segarkan_gambar();
  });
}

float LaluLintas::bungkus(float s) {
  // fmod keeps the sign of its argument, so -0.5 stays -0.5 and the next line lifts it to about
  // 5.78.
  s = std::fmod(s, DUA_PI);
  if (s < 0) s += DUA_PI;
  return s >= DUA_PI ? 0.0f : s;  // fmod of a value just under 0 can round up to 2pi
}

float LaluLintas::sudut_awal(int i) { return DUA_PI * static_cast<float>(i) / 10; }
float LaluLintas::laju(int i) { return 7.0f + 1.5f * static_cast<float>(i % 3); }

void LaluLintas::tambah(mesin::Simpul* node, float sudut_awal, float r_lajur, float arah, float laju) {
  if (!node || r_lajur <= 0) return;
  // Angular speed is speed over radius: 7 m/s on a 35 m lane gives 0.2 rad/s. The check above
  // keeps the radius positive.
  Mobil m{node, bungkus(sudut_awal), r_lajur, arah >= 0 ? 1.0f : -1.0f, laju / r_lajur};
  _mobil.push_back(m);
  _letakkan(_mobil.back());
}

void LaluLintas::_letakkan(const Mobil& m) {
  if (!m.node) return;
  m.node->atur_posisi({m.r * std::cos(m.s), 0, m.r * std::sin(m.s)});
  // Models face their local +Z; yaw -s turns it along the direction of increasing angle.
  m.node->atur_yaw(m.arah > 0 ? -m.s : -m.s + PI);
}

void LaluLintas::perbarui(double dt) {
  for (Mobil& m : _mobil) {
    m.s = bungkus(m.s + m.arah * m.w * static_cast<float>(dt));
    _letakkan(m);
  }
}

void LaluLintas::tambah_bagian(std::vector<Bagian> bagian) {
  if (_mobil.empty()) return;
  // Cars added without pieces get empty lists, so the indices keep matching `_mobil`.
  _bagian.resize(_mobil.size());
  auto& b = _bagian[_mobil.size() - 1];
  // Materials of one texture that differ only in their glow (lights) share a mesh, the glow on the
  // vertices (mesin::kunci_rona); the family draws with a material of its unlit members' roughness.
  for (bool bernyala : {false, true})
    for (auto& x : bagian) {
      const Ogre::ColourValue w = mesin::warna_rona(x.bahan);
      const std::string rona = mesin::kunci_rona(x.bahan);
      if (rona.empty() || (w.a < 1) != bernyala) continue;
      auto [it, baru] = _rona.try_emplace(rona);
      if (baru) it->second = mesin::bahan_rona(x.bahan);
      x.bahan = it->second;
      x.data.warna.assign(x.data.posisi.size(), {w.r, w.g, w.b, w.a});
    }
  for (auto& x : bagian) {
    x.data.tangen.clear();
    b.push_back(std::move(x));
  }
  _terakhir.clear();  // made again on the next frame
}

void LaluLintas::tambah_kaster(const mesin::geometri::Mesh& d, const Ogre::MaterialPtr& bahan,
                               std::vector<mesin::geometri::Vek3>& posisi, std::vector<std::uint16_t>& indeks,
                               mesin::Kaster::Petak& mobil) {
  const auto* t = bahan->getTechnique(0);
  const bool dua_sisi = t->getNumPasses() > 0 && t->getPass(0)->getCullingMode() == Ogre::CULL_NONE;
  const std::size_t dasar = posisi.size() - mobil.dasar;  // a car's vertices are numbered from its first
  // Indices are 16-bit, so a car can number at most 65536 vertices. A piece that would pass this
  // is left out whole: 65000 present plus 600 more is skipped.
  if (dasar + d.posisi.size() > 65536) return;
  for (const auto& v : d.posisi) {
    posisi.push_back(v);
    mobil.batas.merge(Ogre::Vector3(v.x, v.y, v.z));
  }
  const std::size_t n = d.posisi.size();
  for (std::size_t t3 = 0; t3 + 2 < d.indeks.size(); t3 += 3) {
    const std::uint32_t a = d.indeks[t3], b = d.indeks[t3 + 1], c = d.indeks[t3 + 2];
    if (a >= n || b >= n || c >= n) continue;
    for (std::uint32_t i : {a, b, c}) indeks.push_back(static_cast<std::uint16_t>(dasar + i));
    // A two-sided material gets each triangle again with reversed winding, so both faces cast.
    if (dua_sisi)
      for (std::uint32_t i : {a, c, b}) indeks.push_back(static_cast<std::uint16_t>(dasar + i));
  }
}

void LaluLintas::segarkan_gambar() {
  if (_bagian.empty()) return;
  // Which pieces show (each keeps its own range) and where each car stands.
  bool berubah = _terakhir.size() != _bagian.size();
  _terakhir.resize(_bagian.size());
  for (std::size_t i = 0; i < _bagian.size(); ++i) {
    // One bit per piece, set while its node is visible; a changed bit forces a rebuild just as a
    // changed transform does.
    std::uint64_t tampak = 0;
    for (std::size_t k = 0; k < _bagian[i].size() && k < 64; ++k)
      if (_bagian[i][k].simpul && _bagian[i][k].simpul->terlihat_di_pohon()) tampak |= std::uint64_t{1} << k;
    const Ogre::Affine3 m = i < _mobil.size() && _mobil[i].node ? _mobil[i].node->transform_lokal() : Ogre::Affine3();
    if (_terakhir[i].first != m || _terakhir[i].second != tampak) berubah = true;
    _terakhir[i] = {m, tampak};
  }
  if (!berubah) return;
  std::map<std::pair<int, const Ogre::Material*>, std::pair<Bagian*, mesin::geometri::Mesh>> isi;
  // The cars' shadow: one shadow-only mesh, a part per car, whatever their materials.
  std::vector<mesin::geometri::Vek3> posisi;
  std::vector<std::uint16_t> indeks;
  std::vector<mesin::Kaster::Petak> petak;
  for (std::size_t i = 0; i < _bagian.size(); ++i) {
    if (i >= _mobil.size() || !_mobil[i].node || !_terakhir[i].second) continue;
    const Ogre::Vector3 p = _mobil[i].node->posisi();
    const float sudut = bungkus(std::atan2(p.z, p.x));
    // An angle of 2.0 gives 2.0 / 6.283 * 4 = 1.27, so sector 1. The min keeps an angle rounded up
    // to a full turn in the last sector.
    const int sektor = std::min(SEKTOR - 1, static_cast<int>(sudut / (2 * 3.14159265f) * SEKTOR));
    mesin::Kaster::Petak mobil;
    mobil.awal = static_cast<std::uint32_t>(indeks.size());
    mobil.dasar = static_cast<std::uint32_t>(posisi.size());
    for (std::size_t k = 0; k < _bagian[i].size(); ++k) {
      if (!(_terakhir[i].second >> k & 1)) continue;
      Bagian& b = _bagian[i][k];
      auto& [contoh, data] = isi[{sektor, b.bahan.get()}];
      contoh = &b;
      // Works on a copy: the stored piece must stay in the car's own frame for the next rebuild.
      mesin::geometri::Mesh d = b.data;
      mesin::ubah_data(d, _terakhir[i].first);
      if (b.bayangan && mesin::BayanganStatis::bahan_kaster(b.bahan)) tambah_kaster(d, b.bahan, posisi, indeks, mobil);
      mesin::geometri::tambahkan(data, std::move(d));
    }
    mobil.jumlah = static_cast<std::uint32_t>(indeks.size()) - mobil.awal;
    // A car with no casting faces gets no part in the shadow mesh.
    if (mobil.jumlah > 0) petak.push_back(mobil);
  }
  if (_kaster) {
    _kaster->ganti(posisi, std::move(petak), std::move(indeks));
  } else if (!petak.empty()) {
    _kaster = mesin::Simpul::tambah<mesin::Kaster>(posisi, std::vector<std::uint32_t>{},
                                    mesin::BayanganStatis::arah_matahari(ruang()), std::move(petak), std::move(indeks));
  }
  // Meshes whose sector and material have no car now are hidden but kept, to be refilled when a
  // car returns.
  for (auto& [kunci, j] : _gambar)
    if (!isi.count(kunci)) j->atur_terlihat(false);
  for (auto& [kunci, x] : isi) {
    auto& [contoh, data] = x;
    mesin::geometri::hitung_batas(data);
    // A key seen for the first time yields a null pointer, which makes the mesh below. Later
    // rebuilds swap only the shape, as the material is part of the key.
    mesin::Jala*& j = _gambar[kunci];
    if (!j) {
      j = mesin::Simpul::tambah<mesin::Jala>(mesin::bentuk::dari(std::move(data)), contoh->bahan);
      j->atur_nama("armada");
      j->atur_dinamis(true);
      j->atur_bayangan(false);  // the fleet's shadow-only mesh casts
    } else {
      j->atur_bentuk(mesin::bentuk::dari(std::move(data)));
      j->atur_terlihat(true);
    }
  }
}

}  // namespace skrip
