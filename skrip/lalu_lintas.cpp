#include "skrip/lalu_lintas.hpp"

#include <cmath>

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

LaluLintas::LaluLintas(mesin::Ruang& ruang) : mesin::Simpul(ruang, "lalu_lintas") {
  atur_proses([this](double dt) {
    if (aktif) perbarui(dt);
    segarkan_gambar();
  });
}

float LaluLintas::bungkus(float s) {
  s = std::fmod(s, DUA_PI);
  if (s < 0) s += DUA_PI;
  return s >= DUA_PI ? 0.0f : s;  // fmod of a value just under 0 can round up to 2pi
}

float LaluLintas::sudut_awal(int i) { return DUA_PI * static_cast<float>(i) / 10; }
float LaluLintas::laju(int i) { return 7.0f + 1.5f * static_cast<float>(i % 3); }

void LaluLintas::tambah(mesin::Simpul* node, float sudut_awal, float r_lajur, float arah, float laju) {
  if (!node || r_lajur <= 0) return;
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
  _bagian.resize(_mobil.size());
  auto& b = _bagian[_mobil.size() - 1];
  for (auto& x : bagian) {
    x.data.tangen.clear();
    b.push_back(std::move(x));
  }
  _terakhir.clear();  // made again on the next frame
}

void LaluLintas::segarkan_gambar() {
  if (_bagian.empty()) return;
  // Which pieces show (each keeps its own range) and where each car stands.
  bool berubah = _terakhir.size() != _bagian.size();
  _terakhir.resize(_bagian.size());
  for (std::size_t i = 0; i < _bagian.size(); ++i) {
    std::uint64_t tampak = 0;
    for (std::size_t k = 0; k < _bagian[i].size() && k < 64; ++k)
      if (_bagian[i][k].simpul && _bagian[i][k].simpul->terlihat_di_pohon()) tampak |= std::uint64_t{1} << k;
    const Ogre::Affine3 m = i < _mobil.size() && _mobil[i].node ? _mobil[i].node->transform_lokal() : Ogre::Affine3();
    if (_terakhir[i].first != m || _terakhir[i].second != tampak) berubah = true;
    _terakhir[i] = {m, tampak};
  }
  if (!berubah) return;
  std::map<std::pair<int, const Ogre::Material*>, std::pair<Bagian*, mesin::geometri::Mesh>> isi;
  for (std::size_t i = 0; i < _bagian.size(); ++i) {
    if (i >= _mobil.size() || !_mobil[i].node || !_terakhir[i].second) continue;
    const Ogre::Vector3 p = _mobil[i].node->posisi();
    const float sudut = bungkus(std::atan2(p.z, p.x));
    const int sektor = std::min(SEKTOR - 1, static_cast<int>(sudut / (2 * 3.14159265f) * SEKTOR));
    for (std::size_t k = 0; k < _bagian[i].size(); ++k) {
      if (!(_terakhir[i].second >> k & 1)) continue;
      Bagian& b = _bagian[i][k];
      auto& [contoh, data] = isi[{sektor * 2 + (b.bayangan ? 1 : 0), b.bahan.get()}];
      contoh = &b;
      mesin::geometri::Mesh d = b.data;
      mesin::ubah_data(d, _terakhir[i].first);
      mesin::geometri::tambahkan(data, std::move(d));
    }
  }
  for (auto& [kunci, j] : _gambar)
    if (!isi.count(kunci)) j->atur_terlihat(false);
  for (auto& [kunci, x] : isi) {
    auto& [contoh, data] = x;
    mesin::geometri::hitung_batas(data);
    mesin::Jala*& j = _gambar[kunci];
    if (!j) {
      j = mesin::Simpul::tambah<mesin::Jala>(mesin::bentuk::dari(std::move(data)), contoh->bahan);
      j->atur_nama("armada");
      j->atur_dinamis(true);
      j->atur_bayangan(contoh->bayangan);
    } else {
      j->atur_bentuk(mesin::bentuk::dari(std::move(data)));
      j->atur_terlihat(true);
    }
  }
}

}  // namespace skrip
