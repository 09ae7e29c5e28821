#pragma once
// The synthetic city both benchmarks draw: 3,000 static pieces (half boxes, a third cylinders, some
// spheres and flat rings) in 40 materials, some emissive, some glass, on a 240 m ground. The world
// benchmark draws it beside the world, so a change shows as a ratio of the two.
#include <cmath>
#include <random>
#include <vector>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/ruang.hpp"

namespace bench {

inline constexpr int POTONGAN_KOTA = 3000;
inline constexpr int BAHAN_KOTA = 40;

inline std::vector<Ogre::MaterialPtr> bahan_kota() {
  std::vector<Ogre::MaterialPtr> b;
  std::mt19937 acak(7);
  std::uniform_real_distribution<float> u(0.1f, 0.95f);
  for (int i = 0; i < BAHAN_KOTA; ++i) {
    mesin::SpesBahan s;
    s.albedo = Ogre::ColourValue(u(acak), u(acak), u(acak));
    s.kekasaran = 0.9f;
    if (i % 5 == 1) s.nyala = 2.0f;  // glowing strips and rings
    if (i % 8 == 3) {                // glass
      s.albedo.a = 0.3f;
      s.transparan = true;
      s.cull = mesin::Cull::tidak;
      s.nyala = 0.2f;
    }
    b.push_back(mesin::Bahan::ambil(s));
  }
  return b;
}

// Pieces scattered over 220 x 220 m, denser toward the centre like the tower's plaza.
inline mesin::Simpul* bangun_kota(mesin::Simpul& induk, const std::vector<Ogre::MaterialPtr>& bahan) {
  using mesin::Jala;
  using Ogre::Vector3;
  namespace bentuk = mesin::bentuk;
  auto* kota = induk.tambah<mesin::Simpul>("kota");
  mesin::SpesBahan tanah;
  tanah.albedo = mesin::warna("#4f8a46");
  kota->tambah<Jala>(bentuk::bidang(240, 240), mesin::Bahan::ambil(tanah));
  std::mt19937 acak(42);
  std::uniform_real_distribution<float> u(0, 1);
  for (int i = 0; i < POTONGAN_KOTA; ++i) {
    const float rr = 110 * std::sqrt(u(acak)), a = 2 * Ogre::Math::PI * u(acak);
    const Vector3 p(rr * std::cos(a), 0, rr * std::sin(a));
    const auto& m = bahan[i % BAHAN_KOTA];
    Jala* j = nullptr;
    // Mostly boxes and cylinders, some spheres, a few flat glowing rings: the city's mix.
    const int jenis = i % 20 < 10 ? 0 : i % 20 < 17 ? 1 : i % 20 < 19 ? 2 : 3;
    switch (jenis) {
      case 0: {
        const Vector3 uk(0.5f + 4 * u(acak), 0.3f + 6 * u(acak), 0.5f + 4 * u(acak));
        j = kota->tambah<Jala>(bentuk::kotak(uk), m);
        j->atur_posisi(p + Vector3(0, uk.y / 2, 0));
        break;
      }
      case 1: {
        const float t = 0.5f + 5 * u(acak);
        j = kota->tambah<Jala>(bentuk::silinder(0.3f + u(acak), 0.3f + u(acak), t, 24), m);
        j->atur_posisi(p + Vector3(0, t / 2, 0));
        break;
      }
      case 2:
        j = kota->tambah<Jala>(bentuk::bola(0.4f + u(acak), 16, 8), m);
        j->atur_posisi(p + Vector3(0, 1, 0));
        break;
      default:
        j = kota->tambah<Jala>(bentuk::torus(1 + 2 * u(acak), 0.08f, 64, 6), m);
        j->atur_posisi(p + Vector3(0, 0.1f, 0));
        j->atur_skala({1, 0.15f, 1});
        break;
    }
    j->atur_yaw(2 * Ogre::Math::PI * u(acak));
  }
  return kota;
}

// The camera of frame i of the measured run: turning slowly so culling and the shadow camera work.
inline void kamera_kota(mesin::Kamera& k, int i) {
  k.atur_posisi({30 * std::sin(i * 0.01f), 5.7f, 30 * std::cos(i * 0.01f)});
  k.lihat_ke({0, 2, 0});
}

}  // namespace bench
