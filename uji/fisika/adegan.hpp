#pragma once
// Pieces of the city rebuilt with their real sizes for the physics tests and the benchmark, and a
// walker that drives a character body the way the local player's controller does.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <OgreMath.h>

#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/fisika/dunia_fisika.hpp"

namespace uji_fisika {

constexpr float DT = 1.0f / 60.0f;
constexpr float LAJU_JALAN = 3.5f;
constexpr float GRAVITASI = 20.0f;
constexpr float PANJANG_ESK = 14.176f;
constexpr float MIRING_ESK = 0.2861f;

inline Ogre::Quaternion putar_x(float a) { return Ogre::Quaternion(Ogre::Radian(a), Ogre::Vector3::UNIT_X); }
inline Ogre::Quaternion putar_y(float a) { return Ogre::Quaternion(Ogre::Radian(a), Ogre::Vector3::UNIT_Y); }

// The ground: a 240 m box whose top is at y = 0.
inline mesin::IdBadan tanah(mesin::DuniaFisika& d, float atas = 0) {
  return d.tambah_kotak({240, 2, 240}, {{0, atas - 1, 0}});
}

// Triangles of a flat annular slab (r1 = 0: a disc), top at y, `sisi` segments round.
struct Segitiga {
  std::vector<Ogre::Vector3> titik;
  std::vector<std::uint32_t> indeks;
};

inline Segitiga pelat_cincin(float r1, float r2, float y, float tebal, int sisi = 120) {
  Segitiga m;
  for (int i = 0; i < sisi; ++i) {
    const float a = Ogre::Math::TWO_PI * i / sisi;
    const float c = std::cos(a), s = std::sin(a);
    m.titik.push_back({r1 * c, y, r1 * s});
    m.titik.push_back({r2 * c, y, r2 * s});
    m.titik.push_back({r1 * c, y - tebal, r1 * s});
    m.titik.push_back({r2 * c, y - tebal, r2 * s});
  }
  auto quad = [&m](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indeks.insert(m.indeks.end(), {a, b, c, a, c, d});
  };
  for (int i = 0; i < sisi; ++i) {
    const std::uint32_t k = 4 * i, n = 4 * ((i + 1) % sisi);
    quad(k + 0, n + 0, n + 1, k + 1);  // top
    quad(k + 2, k + 3, n + 3, n + 2);  // bottom
    quad(k + 1, n + 1, n + 3, k + 3);  // outer side
    quad(k + 0, k + 2, n + 2, n + 0);  // inner side
  }
  return m;
}

// A curved wall like the lift capsule's: outer, inner and top faces between angles a0 and a1
// (measured like yaws: angle t points along (sin t, 0, cos t)), no bottom and no end faces.
inline Segitiga busur(float r, float a0, float a1, float y0, float y1, float tebal) {
  Segitiga m;
  const int n = std::max(3, static_cast<int>(std::abs(a1 - a0) / (4 * Ogre::Math::PI / 180)));
  const float ri = r - tebal / 2, ro = r + tebal / 2;
  for (int i = 0; i <= n; ++i) {
    const float t = a0 + (a1 - a0) * i / n;
    const float s = std::sin(t), c = std::cos(t);
    m.titik.insert(m.titik.end(),
                   {{ro * s, y0, ro * c}, {ro * s, y1, ro * c}, {ri * s, y0, ri * c}, {ri * s, y1, ri * c}});
  }
  for (int i = 0; i < n; ++i) {
    const std::uint32_t k = 4 * i, l = 4 * (i + 1);
    m.indeks.insert(m.indeks.end(), {k, l, l + 1, k, l + 1, k + 1,                // outer
                                     k + 2, k + 3, l + 3, k + 2, l + 3, l + 2,    // inner
                                     k + 1, l + 1, l + 3, k + 1, l + 3, k + 3});  // top
  }
  return m;
}

// Escalator k's solid parts: the ramp and its two glass balustrades, in the pitched group at
// (x, 4k + 2, 0). Even escalators rise toward -Z at x = -5.9, odd ones toward +Z at x = 5.9.
inline void eskalator(mesin::DuniaFisika& d, int k) {
  const bool genap = k % 2 == 0;
  const Ogre::Vector3 pusat(genap ? -5.9f : 5.9f, 4.0f * k + 2, 0);
  const Ogre::Quaternion q = putar_x(genap ? MIRING_ESK : -MIRING_ESK);
  d.tambah_kotak({1.4f, 0.3f, PANJANG_ESK}, {pusat + q * Ogre::Vector3(0, -0.15f, 0), q});
  for (float s : {-1.0f, 1.0f})
    d.tambah_kotak({0.06f, 1.0f, PANJANG_ESK}, {pusat + q * Ogre::Vector3(0.74f * s, 0.55f, 0), q});
}

// Drives a body like the local player: horizontal velocity from the input, gravity only while
// airborne, one move and slide per tick.
struct Pejalan {
  mesin::BadanKarakter& badan;
  int tik = 0;

  void langkah(mesin::DuniaFisika& d, Ogre::Vector3 arah, float laju = LAJU_JALAN) {
    Ogre::Vector3 v = badan.kecepatan;
    v.x = arah.x * laju;
    v.z = arah.z * laju;
    if (!badan.di_lantai()) v.y -= GRAVITASI * DT;
    badan.kecepatan = v;
    badan.gerak_dan_geser(DT);
    d.langkah(DT);
    ++tik;
  }
};

}  // namespace uji_fisika
