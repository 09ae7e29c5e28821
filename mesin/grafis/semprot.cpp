/*
 * Simulates fountain jets on the CPU and draws them through one billboard set. Each jet owns a run
 * of billboards in step with its particle list, starting at its first index, so billboards must
 * not be removed or reordered. A particle stores only its launch velocity and age; its position is
 * computed from these, and one that outlives the jet's lifetime is launched again. The frame hook
 * gathers time while the fountain is out of view and spends it when it is seen again.
 */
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
  // The name alone is not enough: the texture is made again if the manager no longer has it.
  if (!nama.empty() && Ogre::TextureManager::getSingleton().resourceExists(nama, Ogre::RGN_DEFAULT)) return nama;
  nama = "semprot/titik";
  const int N = 32;
  std::vector<std::uint8_t> px(N * N * 4);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N * 2 - 1, v = (y + 0.5f) / N * 2 - 1;
      const float d = std::sqrt(u * u + v * v);
      const float z = d < 1 ? std::sqrt(1 - d * d) : 0;
      // Brightness stays between 0.75 and 1. Rows near the top have negative v, which raises it.
      const float terang = 0.75f + 0.25f * std::clamp(z * 0.7f - v * 0.5f, 0.0f, 1.0f);
      // The dot's radius is 16 texels, so this is the distance to the rim in texels: opaque until
      // the last texel, then fading to zero.
      const float a = std::clamp((1 - d) * N / 2, 0.0f, 1.0f);
      auto* p = &px[(y * N + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(terang * 255);
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
  Tekstur::dari_rgba(nama, N, N, px, true);
  return nama;
}

}  // namespace

Semprot::Semprot(Ruang& ruang, SpesSemprot spes) : Simpul(ruang, "semprot") {
  SpesBahan sb;
  sb.albedo = spes.warna;
  sb.tekstur = tekstur_titik();
  sb.tanpa_cahaya = true;
  sb.gunting = true;
  sb.ambang_gunting = 0.5f;
  sb.terima_bayangan = false;
  sb.cull = Cull::tidak;
  _papan = ruang.sm()->createBillboardSet(std::max(1, spes.jumlah));
  _papan->setMaterial(Bahan::ambil(sb));
  _papan->setCastShadows(false);
  _papan->setAutoextend(false);  // grown by each jet
  _papan->setAutoUpdate(true);
  pasang(_papan);
  // An empty function still enters the node in the world's hook list, which is what gets the
  // override below called.
  atur_proses({});
  tambah_jet(Ogre::Vector3::ZERO, spes);
}

int Semprot::tambah_jet(const Ogre::Vector3& pos, SpesSemprot spes) {
  spes.jumlah = std::max(1, spes.jumlah);
  spes.tinggi = std::max(0.01f, spes.tinggi);
  Jet& j = _jet.emplace_back(pos, spes);
  j.awal = _papan->getNumBillboards();
  j.partikel.resize(spes.jumlah);
  // Spread over one lifetime so the jet is steady from the first frame.
  for (int i = 0; i < spes.jumlah; ++i) {
    _lahir(j, j.partikel[i]);
    // With 4 particles the ages are 0, 1/4, 1/2 and 3/4 of the lifetime; none reaches the full
    // lifetime, so the zero step below launches nothing again.
    j.partikel[i].usia = j.umur() * i / spes.jumlah;
  }
  // The pool must grow before the billboards are made: with automatic growth off, a full set
  // returns null.
  if (_papan->getPoolSize() < static_cast<unsigned>(j.awal + spes.jumlah)) _papan->setPoolSize(j.awal + spes.jumlah);
  for (int i = 0; i < spes.jumlah; ++i) _papan->createBillboard(pos + _posisi(j, i));
  _maju(j, 0);
  const Ogre::AxisAlignedBox kotak = _kotak();
  _papan->setBounds(kotak, std::max(kotak.getMinimum().length(), kotak.getMaximum().length()));
  return jumlah_jet() - 1;
}

float Semprot::Jet::kecepatan() const { return std::sqrt(2 * GRAVITASI * spes.tinggi); }
float Semprot::Jet::umur() const { return 2 * kecepatan() / GRAVITASI; }
float Semprot::kecepatan() const { return _jet[0].kecepatan(); }
float Semprot::umur() const { return _jet[0].umur(); }

void Semprot::_lahir(Jet& j, Partikel& p) {
  // The same seed sprays the same way on every machine: the standard distributions differ between libraries.
  auto u01 = [&j] { return static_cast<float>(j.acak.real(0, 1)); };
  // Uniform over the spherical cap of the spread cone.
  const float maks = Ogre::Degree(j.spes.sebaran).valueRadians();
  // Even steps in the cosine cover equal areas of the cap, where even steps in the angle would
  // crowd the axis. For a 5 degree spread, a draw of 0.5 gives about 3.5 degrees. The order of the
  // draws in this function is part of what a seed means: moving one changes the whole spray.
  const float cos_t = 1 - u01() * (1 - std::cos(maks));
  const float sin_t = std::sqrt(std::max(0.0f, 1 - cos_t * cos_t));
  const float phi = u01() * 2 * Ogre::Math::PI;
  const float v = j.kecepatan() * (0.85f + 0.15f * u01());
  p.kecepatan = Ogre::Vector3(sin_t * std::cos(phi), cos_t, sin_t * std::sin(phi)) * v;
  p.skala = 0.6f + 0.4f * u01();
  p.usia = 0;
}

Ogre::Vector3 Semprot::_posisi(const Jet& j, int i) {
  const auto& p = j.partikel[i];
  const float t = p.usia;
  return p.kecepatan * t + Ogre::Vector3(0, -0.5f * GRAVITASI * t * t, 0);
}

void Semprot::_maju(Jet& j, double dt) {
  const float L = j.umur();
  for (auto& p : j.partikel) {
    p.usia += static_cast<float>(dt);
    while (p.usia >= L) {
      const float sisa = p.usia - L;
      _lahir(j, p);
      // The time past the end carries into the new flight, so launches stay spaced out. The
      // remainder is cut below one lifetime, so the loop launches a particle at most once per
      // step, however long the step.
      p.usia = std::fmod(sisa, L);
    }
  }
  for (int i = 0; i < static_cast<int>(j.partikel.size()); ++i) {
    auto* b = _papan->getBillboard(j.awal + i);
    b->setPosition(j.pos + _posisi(j, i));
    const float d = 2 * j.spes.r_partikel * j.partikel[i].skala;
    b->setDimensions(d, d);
  }
}

void Semprot::maju(double dt) {
  for (Jet& j : _jet) _maju(j, dt);
  const Ogre::AxisAlignedBox kotak = _kotak();
  _papan->setBounds(kotak, std::max(kotak.getMinimum().length(), kotak.getMaximum().length()));
}

Ogre::AxisAlignedBox Semprot::_kotak() const {
  Ogre::AxisAlignedBox kotak;
  for (const Jet& j : _jet)
    kotak.merge(
        Ogre::AxisAlignedBox(j.pos + Ogre::Vector3(-4, -1, -4), j.pos + Ogre::Vector3(4, j.spes.tinggi + 2, 4)));
  return kotak;
}

bool Semprot::terlihat_kamera() const {
  if (!terlihat_di_pohon()) return false;
  // The box is moved into the world and tested against the world's own camera, whichever camera
  // the viewport uses.
  Ogre::AxisAlignedBox kotak = _kotak();
  kotak.transform(transform_dunia());
  return ruang().kamera().ogre_kamera()->isVisible(kotak);
}

void Semprot::_proses(double dt) {
  // Out of view the fountain only keeps time; the particles catch up when it comes back.
  _tertunda += dt;
  if (!terlihat_kamera()) return;
  // In view, the gathered time is just this frame's step. After a long absence it is cut to under
  // four lifetimes: for a height of 1 the lifetime is about 0.904 s, so 60 s away becomes a step
  // of about 2.18 s. Each jet wraps by its own lifetime.
  for (Jet& j : _jet) _maju(j, std::fmod(_tertunda, static_cast<double>(j.umur()) * 4));
  const Ogre::AxisAlignedBox kotak = _kotak();
  _papan->setBounds(kotak, std::max(kotak.getMinimum().length(), kotak.getMaximum().length()));
  _tertunda = 0;
}

}  // namespace mesin
