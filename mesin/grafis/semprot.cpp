#include "mesin/grafis/semprot.hpp"

#include <Ogre.h>

#include <cmath>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/ruang.hpp"

namespace mesin {

namespace {

// A soft round dot, lit from above, so a particle reads as a tiny sphere.
const std::string& tekstur_titik() {
  static std::string nama;
  if (!nama.empty() && Ogre::TextureManager::getSingleton().resourceExists(nama, Ogre::RGN_DEFAULT)) return nama;
  nama = "semprot/titik";
  const int N = 32;
  std::vector<std::uint8_t> px(N * N * 4);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N * 2 - 1, v = (y + 0.5f) / N * 2 - 1;
      const float d = std::sqrt(u * u + v * v);
      const float z = d < 1 ? std::sqrt(1 - d * d) : 0;
      const float terang = 0.75f + 0.25f * std::clamp(z * 0.7f - v * 0.5f, 0.0f, 1.0f);
      const float a = std::clamp((1 - d) * N / 2, 0.0f, 1.0f);
      auto* p = &px[(y * N + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(terang * 255);
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
  Tekstur::dari_rgba(nama, N, N, px, true);
  return nama;
}

}  // namespace

Semprot::Semprot(Ruang& ruang, SpesSemprot spes) : Simpul(ruang, "semprot"), _spes(spes), _acak(spes.benih) {
  _spes.jumlah = std::max(1, _spes.jumlah);
  _spes.tinggi = std::max(0.01f, _spes.tinggi);
  _partikel.resize(_spes.jumlah);
  // Spread over one lifetime so the jet is steady from the first frame.
  for (int i = 0; i < _spes.jumlah; ++i) {
    _lahir(_partikel[i]);
    _partikel[i].usia = umur() * i / _spes.jumlah;
  }
  SpesBahan sb;
  sb.albedo = _spes.warna;
  sb.tekstur = tekstur_titik();
  sb.tanpa_cahaya = true;
  sb.gunting = true;
  sb.ambang_gunting = 0.5f;
  sb.terima_bayangan = false;
  sb.cull = Cull::tidak;
  _papan = ruang.sm()->createBillboardSet(_spes.jumlah);
  _papan->setMaterial(Bahan::ambil(sb));
  _papan->setCastShadows(false);
  _papan->setAutoextend(false);
  _papan->setAutoUpdate(true);
  for (int i = 0; i < _spes.jumlah; ++i) _papan->createBillboard(posisi_partikel(i));
  const Ogre::AxisAlignedBox kotak({-4, -1, -4}, {4, _spes.tinggi + 2, 4});
  _papan->setBounds(kotak, kotak.getMaximum().length());
  pasang(_papan);
  atur_proses({});
  maju(0);
}

float Semprot::kecepatan() const { return std::sqrt(2 * GRAVITASI * _spes.tinggi); }
float Semprot::umur() const { return 2 * kecepatan() / GRAVITASI; }

void Semprot::_lahir(Partikel& p) {
  // The same seed sprays the same way on every machine: the standard distributions differ between libraries.
  auto u01 = [this] { return static_cast<float>(_acak.real(0, 1)); };
  // Uniform over the spherical cap of the spread cone.
  const float maks = Ogre::Degree(_spes.sebaran).valueRadians();
  const float cos_t = 1 - u01() * (1 - std::cos(maks));
  const float sin_t = std::sqrt(std::max(0.0f, 1 - cos_t * cos_t));
  const float phi = u01() * 2 * Ogre::Math::PI;
  const float v = kecepatan() * (0.85f + 0.15f * u01());
  p.kecepatan = Ogre::Vector3(sin_t * std::cos(phi), cos_t, sin_t * std::sin(phi)) * v;
  p.skala = 0.6f + 0.4f * u01();
  p.usia = 0;
}

Ogre::Vector3 Semprot::posisi_partikel(int i) const {
  const auto& p = _partikel[i];
  const float t = p.usia;
  return p.kecepatan * t + Ogre::Vector3(0, -0.5f * GRAVITASI * t * t, 0);
}

void Semprot::maju(double dt) {
  const float L = umur();
  for (auto& p : _partikel) {
    p.usia += static_cast<float>(dt);
    while (p.usia >= L) {
      const float sisa = p.usia - L;
      _lahir(p);
      p.usia = std::fmod(sisa, L);
    }
  }
  for (int i = 0; i < jumlah(); ++i) {
    auto* b = _papan->getBillboard(i);
    b->setPosition(posisi_partikel(i));
    const float d = 2 * _spes.r_partikel * _partikel[i].skala;
    b->setDimensions(d, d);
  }
  _papan->setBounds(Ogre::AxisAlignedBox({-4, -1, -4}, {4, _spes.tinggi + 2, 4}), 4 + _spes.tinggi + 2);
}

bool Semprot::terlihat_kamera() const {
  if (!terlihat_di_pohon()) return false;
  Ogre::AxisAlignedBox kotak({-4, -1, -4}, {4, _spes.tinggi + 2, 4});
  kotak.transform(transform_dunia());
  return ruang().kamera().ogre_kamera()->isVisible(kotak);
}

void Semprot::_proses(double dt) {
  // Out of view the jet only keeps time; the particles catch up when it comes back.
  _tertunda += dt;
  if (!terlihat_kamera()) return;
  maju(std::fmod(_tertunda, static_cast<double>(umur()) * 4));
  _tertunda = 0;
}

}  // namespace mesin
