// Primitive shapes. Every curved shape is a surface of revolution round Y built from a profile, and
// every flat one from rectangular faces: two grid builders carry all the index bookkeeping.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "mesin/geometri/geometri.hpp"

namespace mesin::geometri {
namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr float PI = std::numbers::pi_v<float>;

void tambah_titik(Mesh& m, Vek3 p, Vek3 n, Vek2 uv) {
  m.posisi.push_back(p);
  m.normal.push_back(n);
  m.uv.push_back(uv);
}

// Indices for a grid of (kolom + 1) x (baris + 1) vertices appended from `awal`, row by row, rows running
// top to bottom and columns left to right as seen from the front. Zero-area triangles (at poles and
// cone points) are left out.
void indeks_grid(Mesh& m, std::uint32_t awal, int kolom, int baris) {
  const auto id = [&](int i, int j) { return awal + std::uint32_t(j * (kolom + 1) + i); };
  const auto segitiga = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vek3 pa = m.posisi[a], pb = m.posisi[b], pc = m.posisi[c];
    if (pa == pb || pb == pc || pa == pc) return;
    m.indeks.insert(m.indeks.end(), {a, b, c});
  };
  for (int j = 0; j < baris; ++j) {
    for (int i = 0; i < kolom; ++i) {
      const auto kiri_atas = id(i, j), kanan_atas = id(i + 1, j);
      const auto kiri_bawah = id(i, j + 1), kanan_bawah = id(i + 1, j + 1);
      segitiga(kiri_atas, kiri_bawah, kanan_bawah);
      segitiga(kiri_atas, kanan_bawah, kanan_atas);
    }
  }
}

// A flat rectangle: centre, half extents toward the image's right and up, seen from the front.
void muka(Mesh& m, Vek3 pusat, Vek3 kanan, Vek3 atas, int bagi_x = 1, int bagi_y = 1) {
  const Vek3 n = satuan(silang(kanan, atas));
  const auto awal = std::uint32_t(m.posisi.size());
  for (int j = 0; j <= bagi_y; ++j) {
    const float v = float(j) / float(bagi_y);
    for (int i = 0; i <= bagi_x; ++i) {
      const float u = float(i) / float(bagi_x);
      tambah_titik(m, pusat + kanan * (2 * u - 1) + atas * (1 - 2 * v), n, {u, v});
    }
  }
  indeks_grid(m, awal, bagi_x, bagi_y);
}

// One row of a surface of revolution: its radius and height, the outward normal in the (radius, y)
// plane, and its v coordinate.
struct Baris {
  float r, y, nr, ny, v;
};

// Turns a profile (rows top to bottom) round Y. Column angle t puts a point at (r sin t, y, r cos t):
// starting at +Z and moving toward +X, which is left to right seen from outside.
void putaran(Mesh& m, const std::vector<Baris>& profil, int sisi) {
  const auto awal = std::uint32_t(m.posisi.size());
  for (const Baris& b : profil) {
    for (int i = 0; i <= sisi; ++i) {
      const float u = float(i) / float(sisi);
      // The seam column repeats the first one exactly, so the surface closes without cracks.
      const float t = (i == sisi ? 0.0f : u * TAU);
      const float s = std::sin(t), c = std::cos(t);
      tambah_titik(m, {b.r * s, b.y, b.r * c}, satuan({b.nr * s, b.ny, b.nr * c}), {u, b.v});
    }
  }
  indeks_grid(m, awal, sisi, int(profil.size()) - 1);
}

// Flat disc at height y facing up (atas) or down, mapped onto the UV square as read from +Z.
void tutup(Mesh& m, float r, float y, bool atas, int sisi) {
  if (r <= 0) return;
  const Vek3 n{0, atas ? 1.0f : -1.0f, 0};
  const auto pusat = std::uint32_t(m.posisi.size());
  tambah_titik(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int i = 0; i < sisi; ++i) {
    const float t = float(i) / float(sisi) * TAU;
    const float x = r * std::sin(t), z = r * std::cos(t);
    tambah_titik(m, {x, y, z}, n, {0.5f + x / (2 * r), 0.5f + (atas ? z : -z) / (2 * r)});
  }
  for (int i = 0; i < sisi; ++i) {
    const auto a = pusat + 1 + std::uint32_t(i), b = pusat + 1 + std::uint32_t((i + 1) % sisi);
    // Angles grow from +Z toward +X: counter-clockwise seen from above.
    if (atas) m.indeks.insert(m.indeks.end(), {pusat, a, b});
    else m.indeks.insert(m.indeks.end(), {pusat, b, a});
  }
}

// Rows of a sphere's surface between polar angles f0 and f1 (0 = top pole), its centre at height y0.
void baris_bola(std::vector<Baris>& profil, float r, float y0, float f0, float f1, int cincin, float v0, float v1) {
  for (int j = 0; j <= cincin; ++j) {
    const float k = float(j) / float(cincin);
    const float f = f0 + (f1 - f0) * k;
    // Poles and equators land exactly on their axis, so seams and rims meet point for point.
    float s = std::sin(f), c = std::cos(f);
    if (std::fabs(s) < 1e-6f) s = 0;
    if (std::fabs(c) < 1e-6f) c = 0;
    profil.push_back({r * s, y0 + r * c, s, c, v0 + (v1 - v0) * k});
  }
}

Mesh selesai(Mesh m) {
  hitung_batas(m);
  return m;
}

}  // namespace

Mesh kotak(Vek3 ukuran) {
  const Vek3 h = ukuran * 0.5f;
  Mesh m;
  muka(m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});    // +Z
  muka(m, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0});  // -Z
  muka(m, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});   // +X
  muka(m, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});   // -X
  muka(m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});   // +Y
  muka(m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});   // -Y
  return selesai(std::move(m));
}

Mesh silinder(float r_atas, float r_bawah, float tinggi, int sisi, int cincin, bool tutup_atas, bool tutup_bawah) {
  sisi = std::max(sisi, 3);
  cincin = std::max(cincin, 1);
  const float h = tinggi * 0.5f;
  // Outward normal of the slanted side in the (radius, y) plane.
  const float nr = tinggi, ny = r_bawah - r_atas;
  std::vector<Baris> profil;
  for (int j = 0; j <= cincin; ++j) {
    const float k = float(j) / float(cincin);
    profil.push_back({r_atas + (r_bawah - r_atas) * k, h - tinggi * k, nr, ny, k});
  }
  Mesh m;
  putaran(m, profil, sisi);
  if (tutup_atas) tutup(m, r_atas, h, true, sisi);
  if (tutup_bawah) tutup(m, r_bawah, -h, false, sisi);
  return selesai(std::move(m));
}

Mesh bola(float r, int sisi, int cincin) {
  sisi = std::max(sisi, 3);
  cincin = std::max(cincin, 2);
  std::vector<Baris> profil;
  baris_bola(profil, r, 0, 0, PI, cincin, 0, 1);
  Mesh m;
  putaran(m, profil, sisi);
  return selesai(std::move(m));
}

Mesh setengah_bola(float r, int sisi, int cincin, bool ada_tutup) {
  sisi = std::max(sisi, 3);
  cincin = std::max(cincin, 1);
  std::vector<Baris> profil;
  baris_bola(profil, r, 0, 0, PI / 2, cincin, 0, 1);
  profil.back().y = 0;  // the rim sits exactly on y = 0
  Mesh m;
  putaran(m, profil, sisi);
  if (ada_tutup) tutup(m, r, 0, false, sisi);
  return selesai(std::move(m));
}

Mesh torus(float r_cincin, float r_tabung, int cincin, int segmen) {
  cincin = std::max(cincin, 3);
  segmen = std::max(segmen, 3);
  // Rows go round the tube starting at its top and heading outward first.
  std::vector<Baris> profil;
  for (int j = 0; j <= segmen; ++j) {
    const float k = float(j) / float(segmen);
    const float p = (j == segmen ? 0.0f : k * TAU);
    float s = std::sin(p), c = std::cos(p);
    if (std::fabs(s) < 1e-6f) s = 0;
    if (std::fabs(c) < 1e-6f) c = 0;
    profil.push_back({r_cincin + r_tabung * s, r_tabung * c, s, c, k});
  }
  Mesh m;
  putaran(m, profil, cincin);
  return selesai(std::move(m));
}

Mesh kapsul(float r, float panjang, int sisi, int cincin) {
  sisi = std::max(sisi, 3);
  cincin = std::max(cincin, 1);
  panjang = std::max(panjang, 2 * r);
  const float h = panjang * 0.5f - r;  // half the straight part
  const float v_tengah = r / panjang;  // v where each end meets the straight part
  std::vector<Baris> profil;
  baris_bola(profil, r, h, 0, PI / 2, cincin, 0, v_tengah);
  baris_bola(profil, r, -h, PI / 2, PI, cincin, 1 - v_tengah, 1);
  Mesh m;
  putaran(m, profil, sisi);
  return selesai(std::move(m));
}

Mesh bidang(Vek2 ukuran, int bagi_x, int bagi_z) {
  Mesh m;
  muka(m, {}, {ukuran.x * 0.5f, 0, 0}, {0, 0, -ukuran.y * 0.5f}, std::max(bagi_x, 1), std::max(bagi_z, 1));
  return selesai(std::move(m));
}

Mesh quad(Vek2 ukuran) {
  Mesh m;
  muka(m, {}, {ukuran.x * 0.5f, 0, 0}, {0, ukuran.y * 0.5f, 0});
  return selesai(std::move(m));
}

}  // namespace mesin::geometri
