// The logistics hub: warehouse, docks, racks of printed boxes, conveyor, forklifts, trucks, vans,
// parcel lockers and the yard's zone. Everything that moves is placed from one clock in one pass.
#include <OgreMovableObject.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

constexpr float PI = 3.14159265358979f;
using V = Ogre::Vector3;

// Loop lengths of the hub's movements, seconds.
constexpr double SIKLUS_TRUK = 15.0;
constexpr double SIKLUS_FORKLIFT = 10.0;
constexpr double SIKLUS_PAKET = 17.5;
constexpr float LAJU_BELT = 1.6f;    // m/s
constexpr float MUNDUR_TRUK = 4.3f;  // how far the truck backs toward the dock
constexpr float GESER_FORKLIFT = 6.0f;

// Sine easing, in and out.
float mulus(double u) { return static_cast<float>((1 - std::cos(std::clamp(u, 0.0, 1.0) * PI)) / 2); }

std::vector<std::uint8_t> baca_berkas(const std::string& jalur) {
  const auto f = mesin::JalurAset::berkas(jalur);
  if (!f) return {};
  std::ifstream in(*f, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

const std::array<const char*, 9> Dunia::MEREK_KARDUS = {
    "telvira", "zema", "nusantara", "kilat", "bintang", "ombak", "rimba", "segar", "polos",
};

Ogre::MaterialPtr Dunia::_bahan_kardus(const std::string& merek) {
  auto& m = _mat["kardus|" + merek];
  if (!m) {
    mesin::SpesBahan s;
    s.kekasaran = 0.9f;
    // Box prints are not part of the catalogue: read here, once per run.
    const std::string nama = "gudang/kardus-" + merek;
    auto& tm = Ogre::TextureManager::getSingleton();
    if (tm.resourceExists(nama, Ogre::RGN_DEFAULT)) {
      s.tekstur = nama;
    } else if (auto data = baca_berkas("aset/gudang/kardus-" + merek + ".png"); !data.empty()) {
      if (mesin::Tekstur::dari_berkas(nama, data, "png")) s.tekstur = nama;
    }
    m = mesin::Bahan::ambil(s);  // a missing print leaves plain white
  }
  return m;
}

float Dunia::_z_truk(double t) {
  const double u = std::fmod(std::max(0.0, t), SIKLUS_TRUK);
  if (u < 4) return -MUNDUR_TRUK * static_cast<float>(std::sin(u / 4 * PI / 2));  // eases out
  if (u < 8) return -MUNDUR_TRUK;
  if (u < 12) return -MUNDUR_TRUK * (1 - mulus((u - 8) / 4));
  return 0;
}

float Dunia::_x_forklift(double t) {
  const double u = std::fmod(std::max(0.0, t), SIKLUS_FORKLIFT);
  if (u < 4) return GESER_FORKLIFT * mulus(u / 4);
  if (u < 5) return GESER_FORKLIFT;
  if (u < 9) return GESER_FORKLIFT * (1 - mulus((u - 5) / 4));
  return 0;
}

float Dunia::_x_paket(float x0, float setengah, double t) {
  const double u = std::fmod(std::max(0.0, t), SIKLUS_PAKET);
  const double pertama = std::max(0.05, static_cast<double>((setengah - x0) / LAJU_BELT));  // to the belt's end
  if (u < pertama) return std::min(setengah, x0 + static_cast<float>((setengah - x0) * u / pertama));
  // Back at the start at once, then on to x0 in what is left of the loop.
  const double kedua = std::max(0.05, SIKLUS_PAKET - pertama);
  return -setengah + static_cast<float>((x0 + setengah) * std::min(1.0, (u - pertama) / kedua));
}

void Dunia::_gerak_gudang(double dt) {
  GerakGudang& g = _gudang_gerak;
  g.t += dt;
  if (g.truk) {
    g.truk->atur_posisi(g.truk_awal + V(0, 0, _z_truk(g.t)));
    if (g.truk_badan) _fisika->selaraskan(g.truk_badan);
  }
  if (g.pembawa) g.pembawa->atur_posisi({_x_forklift(g.t), 0, 0});
  for (auto& [p, x0] : g.paket)
    p->atur_posisi({g.pusat_belt.x + _x_paket(x0, g.setengah_belt, g.t), p->posisi().y, g.pusat_belt.z});
  for (std::size_t i = 0; i < g.salinan_paket.size() && i < g.paket.size(); ++i)
    g.salinan_paket[i].first->atur(g.salinan_paket[i].second,
                                   g.paket[i].first->posisi() - g.salinan_paket[i].first->posisi(),
                                   Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE);
}

void Dunia::_langkah_gudang() { _gudang(ASAL_GUDANG); }

void Dunia::_gudang(const Ogre::Vector3& O) {
  const std::size_t awal = anak().size();
  const V W = O + V(0, 0, -7);
  _lantai({34, 0.1f, 15}, W + V(0, 0.05f, 0), "beton", "#c9ccd4", 0.15f);
  _lantai({38, 0.06f, 9.5f}, O + V(0, 0.03f, 4.75f), "beton", "#9aa0ab", 0.12f);
  for (int i = 0; i < 5; ++i) _kotak({0.15f, 0.02f, 7.5f}, O + V(-16.0f + 8 * i, 0.07f, 4.5f), "#ffd23d", false);

  _kotak({34, 8, 0.4f}, W + V(0, 4, -7.5f), "#eef1f6");
  for (float s : {-1.0f, 1.0f}) {
    _kotak({0.4f, 8, 15}, W + V(17 * s, 4, 0), "#eef1f6");
    _kotak({0.06f, 0.3f, 15}, W + V(17.22f * s, 7, 0), "#4ff0ff", false, 2.0f);
  }
  for (int i = 0; i <= 6; ++i) _silinder(0.25f, 0.25f, 8, W + V(-16.7f + 33.4f * i / 6, 4, 7.5f), "#d5dae4", true);

  // Barrel roof: a cylinder laid along X (its own Y), squashed vertically (its own X after the turn).
  auto* atap = tambah<mesin::Jala>(mesin::bentuk::silinder(8.3f, 8.3f, 35, 48), _bahan_surya());
  atap->atur_posisi(W + V(0, 8, 0));
  atap->atur_skala({0.32f, 1, 1});
  atap->atur_rotasi({0, 0, PI / 2});

  _kotak({35, 0.25f, 0.3f}, W + V(0, 8.05f, 8.2f), "#f4f6fa", false);
  _kotak({35, 0.08f, 0.06f}, W + V(0, 7.88f, 8.36f), "#4ff0ff", false, 2.4f);
  auto* nama = _tulisan("TELVIRA LOGISTICS", W + V(0, 7, 8.4f), 150);
  nama->atur_warna(mesin::warna("#10162a"));
  nama->atur_garis(12, Ogre::ColourValue::White);
  _logo(nullptr, W + V(-11.5f, 7, 8.4f), 2.2f, 0, 0.4f);

  _kotak({33, 1.1f, 2.0f}, W + V(0, 0.55f, 6.5f), "#8d93a0");
  _kotak({33, 0.08f, 0.1f}, W + V(0, 1.12f, 7.52f), "#ffd23d", false, 0.8f);
  for (int i = 0; i < 4; ++i) {
    const float x = -12.0f + 8 * i;
    for (float s : {-1.0f, 1.0f}) _kotak({0.3f, 0.4f, 0.2f}, W + V(x + 1.4f * s, 0.7f, 7.6f), "#1a1d26", false);
    _bola(0.12f, W + V(x, 3.4f, 7.8f), i % 2 == 0 ? "#38d17a" : "#ff9f1c", 2.5f);
    _tulisan("DOCK " + std::to_string(i + 1), W + V(x, 4.2f, 7.8f), 50);
  }

  _rak_gudang(W, 34, 15);
  _konveyor(W + V(0, 0, 1.2f), 28);

  const V L = O + V(-19.5f, 0, 6.0f);
  static constexpr const char* LOKER[] = {"#2f6fde", "#1fa7a0", "#d82429"};
  for (int i = 0; i < 12; ++i)
    _kotak({0.5f, 0.5f, 0.58f}, L + V(0, 0.45f + 0.55f * (i % 4), -2.0f + 0.62f * (i / 4)), LOKER[i / 4], false, 0.3f);
  _kotak({0.6f, 2.4f, 2.0f}, L + V(-0.3f, 1.2f, -1.4f), "#eef1f6");
  _kotak({0.05f, 0.5f, 0.7f}, L + V(0.27f, 1.4f, 0.5f), "#4ff0ff", false, 1.6f);
  _tulisan("TELVIRA PARCEL", L + V(0.3f, 2.75f, -1.0f), 44, true);

  for (float x : {-12.0f, 12.0f}) _truk_boks()->atur_posisi(O + V(x, 0, 4.3f));
  Isi::taruh(*this, "mobil/delivery", O + V(17, 0, 7.0f), PI / 2, 1.6f, true, 0);
  Isi::taruh(*this, "mobil/delivery", O + V(-16, 0, 7.6f), -PI / 2, 1.6f, true, 0);

  GerakGudang& g = _gudang_gerak;
  g.truk = _truk_boks();
  g.truk_badan = _truk_badan_baru;
  g.truk_awal = O + V(-4, 0, 8.6f);
  g.truk->atur_posisi(g.truk_awal);
  // The two forklifts run in step: they stand on one carrier that moves, and are drawn as one.
  g.pembawa = _grup_gerak("forklift");
  for (int i = 0; i < 2; ++i) {
    auto* f = _forklift();
    const V mulai = W + V(-9.0f + 16 * i, 1.1f, 6.0f);
    f->atur_posisi(mulai);
    f->pindah_ke(*g.pembawa);
    g.forklift.emplace_back(f, mulai);
  }
  _nyala_tanpa_bayangan(awal);
  // The moving pieces are merged into a few draws each, then kept out of the world's static batches.
  for (mesin::Simpul* s : {g.truk, g.pembawa}) {
    mesin::Gabungan::gabung(*s, 0);
    s->atur_dinamis(true);
  }
  _tiap_bingkai([this](double dt) { _gerak_gudang(dt); });

  _papan("LOGISTICS HUB", "Fast & Reliable Delivery", O + V(0, 13.5f, -16));
  Zona z;
  z.jenis = "gudang";
  z.pos = O + V(0, 0, 8);
  z.r = 3.0f;
  zona.push_back(z);
}

void Dunia::_rak_gudang(const Ogre::Vector3& W, float, float) {
  std::vector<V> kardus;
  for (int b = 0; b < 3; ++b) {
    const float z = -6.2f + 2.6f * b;
    for (float x0 : {-9.5f, 9.5f}) {
      for (float y : {1.6f, 3.2f}) _kotak({10.0f, 0.1f, 1.1f}, W + V(x0, y, z), "#e0761f", false);
      for (int u = 0; u <= 4; ++u) _kotak({0.1f, 4.6f, 1.1f}, W + V(x0 - 5 + 2.5f * u, 2.3f, z), "#2f6fde", false);
      for (int lv = 0; lv < 3; ++lv)
        for (int j = 0; j < 10; ++j) {
          if ((j + lv + b) % 4 == 0) continue;
          kardus.push_back(W + V(x0 - 4.5f + j, 0.45f + 1.6f * lv + (lv > 0 ? 0.1f : 0), z));
        }
    }
  }
  // One instanced draw per print: the n-th box takes print n mod 9. Each is drawn within a prop's
  // range of the racks (measured from the racks' middle, widened by their half length): from the
  // forecourt and the far side of the city the boxes under the roof cost no draw.
  auto bentuk = mesin::bentuk::kotak({0.9f, 0.7f, 0.9f});
  constexpr float SETENGAH_RAK = 15.0f;
  for (std::size_t m = 0; m < MEREK_KARDUS.size(); ++m) {
    auto* ins = tambah<mesin::Instans>(bentuk, _bahan_kardus(MEREK_KARDUS[m]));
    ins->atur_nama(std::string("kardus ") + MEREK_KARDUS[m]);
    ins->atur_posisi(W);
    for (std::size_t n = m; n < kardus.size(); n += MEREK_KARDUS.size()) ins->tambah(kardus[n] - W);
    ins->atur_jarak(Isi::JARAK_PROP + SETENGAH_RAK, Isi::MARGIN_JARAK);
    ins->segarkan();
    ins->atur_bayangan(false);  // under the roof, in its shade
  }
}

void Dunia::_konveyor(const Ogre::Vector3& K, float panjang) {
  const float h = panjang / 2;
  _kotak({panjang, 0.12f, 0.9f}, K + V(0, 0.95f, 0), "#2b3040", false);
  _kotak({panjang, 0.04f, 0.95f}, K + V(0, 1.03f, 0), "#4a5163", false);
  for (int i = 0; i < 8; ++i)
    _kotak({0.12f, 0.9f, 0.12f}, K + V(-(h - 0.5f) + (panjang - 1) * i / 7, 0.45f, 0), "#c3c9d6", false);
  _kotak({panjang, 0.05f, 0.05f}, K + V(0, 1.08f, 0.47f), "#ffd23d", false, 1.2f);
  GerakGudang& g = _gudang_gerak;
  g.pusat_belt = K;
  g.setengah_belt = h;
  auto* grup = _grup_gerak("paket", nullptr);
  auto bentuk = mesin::bentuk::kotak({0.55f, 0.45f, 0.55f});
  for (int i = 0; i < 8; ++i) {
    const float x0 = -h + 3.5f * i;  // in the belt's frame
    auto* p = grup->tambah<mesin::Jala>(bentuk, _bahan_kardus(MEREK_KARDUS[i]));
    p->atur_posisi({K.x + x0, K.y + 1.28f, K.z});
    p->atur_bayangan(false);  // under the roof, in its shade
    g.paket.emplace_back(p, x0);
    // Drawn as one more copy in the racks' draw of its print (made just before, as children of
    // this world like the belt's group, at the racks' middle).
    for (const auto& a : anak())
      if (auto* ins = dynamic_cast<mesin::Instans*>(a.get());
          ins && ins->nama() == std::string("kardus ") + MEREK_KARDUS[i]) {
        g.salinan_paket.push_back({ins, ins->tambah_bentuk(bentuk, p->posisi() - ins->posisi())});
        p->atur_terlihat(false);
      }
  }
}

mesin::Simpul* Dunia::_forklift() {
  auto* f = tambah<mesin::Simpul>("forklift");
  _pelat_bulat(f, {0, 0.35f, 0}, {1.2f, 0.8f}, 0.5f, 0.2f, "#ff9f1c");
  _kotak({0.7f, 0.6f, 0.7f}, {-0.2f, 0.9f, 0}, "#1f2638", false, 0, f);
  _kotak({0.08f, 1.6f, 0.6f}, {0.62f, 0.9f, 0}, "#3a3f4d", false, 0, f);
  for (float z : {-0.2f, 0.2f}) _kotak({0.8f, 0.05f, 0.1f}, {1.0f, 0.25f, z}, "#3a3f4d", false, 0, f);
  f->tambah<mesin::Jala>(mesin::bentuk::kotak({0.7f, 0.5f, 0.6f}), _bahan_kardus(MEREK_KARDUS[4]))
      ->atur_posisi({1.0f, 0.55f, 0});
  _bola(0.08f, {-0.2f, 1.3f, 0}, "#ffc83d", 3.0f, f);
  for (float x : {-0.4f, 0.4f})
    for (float z : {-0.4f, 0.4f})
      _halus(0.16f, 0.16f, 0.12f, {x, 0.16f, z}, "#1a1d26", *f)->atur_rotasi({PI / 2, 0, 0});
  return f;
}

mesin::Simpul* Dunia::_truk_boks() {
  auto* t = tambah<mesin::Simpul>("truk_boks");
  _kotak({2.0f, 0.35f, 6.6f}, {0, 0.7f, 0}, "#2b3040", false, 0, t);
  _pelat_bulat(t, {0, 1.75f, 2.45f}, {2.3f, 1.8f}, 2.1f, 0.25f, "#f4f6fa");
  _pelat_bulat(t, {0, 2.25f, 3.36f}, {2.0f, 0.02f}, 0.85f, 0.01f, "#1b3a6e");
  _kotak({2.32f, 0.18f, 1.82f}, {0, 1.05f, 2.45f}, "#d82429", false, 0, t);
  for (float s : {-1.0f, 1.0f}) {
    _bola(0.12f, {0.8f * s, 1.15f, 3.37f}, "#fff4d6", 3.0f, t);
    _kotak({0.02f, 0.7f, 0.9f}, {1.16f * s, 2.25f, 2.6f}, "#1b3a6e", false, 0, t);
  }
  _kotak({2.5f, 2.8f, 4.8f}, {0, 2.3f, -0.95f}, "#f6f7fa", false, 0, t);
  _kotak({2.52f, 0.3f, 4.82f}, {0, 1.15f, -0.95f}, "#d82429", false, 0, t);
  _kotak({2.52f, 0.08f, 4.82f}, {0, 1.36f, -0.95f}, "#ff8a3d", false, 0, t);
  for (float s : {-1.0f, 1.0f}) {
    _logo(t, {1.27f * s, 2.75f, -0.1f}, 1.0f, s * PI / 2, 0.3f);
    auto* l = _tulisan("Telvira Express", {1.27f * s, 2.05f, -1.4f}, 44, false, s * PI / 2, t);
    l->atur_warna(mesin::warna("#1f2638"));
    l->atur_garis(0, mesin::warna("#10162a"));
  }
  _kotak({2.3f, 2.5f, 0.04f}, {0, 2.25f, -3.37f}, "#e3e7ee", false, 0, t);
  for (float s : {-1.0f, 1.0f}) _bola(0.1f, {1.0f * s, 1.1f, -3.38f}, "#ff3b3b", 2.5f, t);
  for (float z : {2.3f, -1.6f, -2.7f})
    for (float s : {-1.0f, 1.0f}) {
      _halus(0.48f, 0.48f, 0.32f, {1.05f * s, 0.48f, z}, "#1a1d26", *t)->atur_rotasi({0, 0, PI / 2});
      _halus(0.24f, 0.24f, 0.34f, {1.05f * s, 0.48f, z}, "#c3c9d6", *t)->atur_rotasi({0, 0, PI / 2});
    }
  auto* badan = t->tambah<mesin::Simpul>("padat");
  badan->atur_posisi({0, 1.8f, 0});
  _truk_badan_baru = _badan_kotak(*badan, {2.5f, 3.6f, 6.8f});
  return t;
}

}  // namespace skrip
