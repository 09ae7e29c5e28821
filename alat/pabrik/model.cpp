/*
 * Collects simple solids into one coloured mesh per material and hands each out at placement
 * scale. The shape methods work out a position and rotation in metres and go through bentuk(),
 * which moves the mesh, paints it and appends it to the buffer of its material; hasil() then
 * returns a rescaled copy and leaves the buffer as it is. Outlines take a longer path: prisma()
 * fixes their direction, cuts them into triangles by ear clipping and closes the walls between the
 * two caps.
 */
#include "alat/pabrik/model.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pabrik {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Twice the signed area of a polygon: positive when counter-clockwise.
float luas2(const std::vector<g::Vek2>& p) {
  float s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const g::Vek2 a = p[i], b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s;
}

float silang2(g::Vek2 o, g::Vek2 a, g::Vek2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool di_dalam(g::Vek2 p, g::Vek2 a, g::Vek2 b, g::Vek2 c) {
  // Strict comparisons: a point on an edge counts as outside, so a vertex touching a candidate ear
  // does not block it. The triangle must be counter-clockwise.
  return silang2(a, b, p) > 0 && silang2(b, c, p) > 0 && silang2(c, a, p) > 0;
}

// Ear clipping of a simple counter-clockwise polygon: index triples, counter-clockwise.
std::vector<std::array<std::size_t, 3>> pecah_segitiga(const std::vector<g::Vek2>& p) {
  std::vector<std::size_t> sisa(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) sisa[i] = i;
  std::vector<std::array<std::size_t, 3>> hasil;
  std::size_t tanpa_telinga = 0;
  while (sisa.size() > 3 && tanpa_telinga < sisa.size()) {
    bool ketemu = false;
    for (std::size_t k = 0; k < sisa.size(); ++k) {
      // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero at
      // k = 0.
      const std::size_t ia = sisa[(k + sisa.size() - 1) % sisa.size()], ib = sisa[k], ic = sisa[(k + 1) % sisa.size()];
      if (silang2(p[ia], p[ib], p[ic]) <= 0) continue;  // reflex corner
      bool kosong = true;
      for (const std::size_t j : sisa) {
        if (j != ia && j != ib && j != ic && di_dalam(p[j], p[ia], p[ib], p[ic])) {
          kosong = false;
          break;
        }
      }
      if (!kosong) continue;
      hasil.push_back({ia, ib, ic});
      // Erasing shifts the remaining corners, so the scan restarts from the first. Each cut
      // removes one corner; an outline of n points cut to the end gives n - 2 triangles.
      sisa.erase(sisa.begin() + std::ptrdiff_t(k));
      ketemu = true;
      break;
    }
    tanpa_telinga = ketemu ? 0 : tanpa_telinga + 1;
    // No ear found, as can happen with a self-crossing outline: the rest stays uncut and the loop
    // ends.
    if (!ketemu) break;
  }
  if (sisa.size() == 3) hasil.push_back({sisa[0], sisa[1], sisa[2]});
  return hasil;
}

}  // namespace

g::Rotasi dari_atas_ke(Vek3 arah) {
  const Vek3 a = g::satuan(arah);
  const Vek3 y{0, 1, 0};
  const float c = g::titik(y, a);
  // Along the y axis the cross product vanishes and gives no axis to turn about, so both
  // directions are handled apart: no turn for up, a half turn about x for down.
  if (c > 0.99999f) return {};
  if (c < -0.99999f) return g::rotasi_sumbu({1, 0, 0}, PI);
  return g::rotasi_sumbu(g::silang(y, a), std::acos(std::clamp(c, -1.0f, 1.0f)));
}

Model::Model(std::string nama, float skala_tempat) : _nama(std::move(nama)), _skala(skala_tempat) {}

Model& Model::bentuk(const g::Mesh& mesh, const g::Ubah& ubah, Warna w, Bahan b) {
  g::Mesh m = g::diubah(mesh, ubah);
  const g::Vek2 uv = uv_warna(w);
  // A colour is one point of the palette, given to all vertices; the mesh's own uv layout is lost.
  std::fill(m.uv.begin(), m.uv.end(), uv);
  m.tangen.clear();
  m.warna.clear();
  g::gabung(_bagian[std::size_t(b)], m);
  return *this;
}

Model& Model::kotak(Vek3 pusat, Vek3 ukuran, Warna w, Bahan b, float yaw) {
  return bentuk(g::kotak(ukuran), {.posisi = pusat, .rotasi = g::rotasi_sumbu({0, 1, 0}, yaw)}, w, b);
}

Model& Model::balok(Vek3 dasar, Vek3 ukuran, Warna w, Bahan b, float yaw) {
  return kotak(dasar + Vek3{0, ukuran.y / 2, 0}, ukuran, w, b, yaw);
}

Model& Model::tabung(Vek3 dasar, float r, float tinggi, Warna w, int sisi, Bahan b) {
  return kerucut(dasar, r, r, tinggi, w, sisi, b);
}

Model& Model::kerucut(Vek3 dasar, float r_bawah, float r_atas, float tinggi, Warna w, int sisi, Bahan b) {
  // g::silinder takes the upper radius first, the reverse of this method's order.
  return bentuk(g::silinder(r_atas, r_bawah, tinggi, sisi, 1), {.posisi = dasar + Vek3{0, tinggi / 2, 0}}, w, b);
}

Model& Model::bola(Vek3 pusat, Vek3 jari, Warna w, int sisi, int cincin, Bahan b) {
  return bentuk(g::bola(1, sisi, cincin), {.posisi = pusat, .skala = jari}, w, b);
}

Model& Model::batang(Vek3 dari, Vek3 ke, float r, Warna w, int sisi, Bahan b) {
  const Vek3 d = ke - dari;
  return bentuk(g::silinder(r, r, g::panjang(d), sisi, 1), {.posisi = (dari + ke) * 0.5f, .rotasi = dari_atas_ke(d)}, w,
                b);
}

Model& Model::kapsul(Vek3 dari, Vek3 ke, float r, Warna w, int sisi, Bahan b) {
  const Vek3 d = ke - dari;
  // Adds r at each end so that the round caps extend past dari and ke.
  return bentuk(g::kapsul(r, g::panjang(d) + 2 * r, sisi, 3), {.posisi = (dari + ke) * 0.5f, .rotasi = dari_atas_ke(d)},
                w, b);
}

Model& Model::torus(Vek3 pusat, float r_cincin, float r_tabung, Warna w, Vek3 sumbu, int cincin, int segmen, Bahan b) {
  return bentuk(g::torus(r_cincin, r_tabung, cincin, segmen), {.posisi = pusat, .rotasi = dari_atas_ke(sumbu)}, w, b);
}

Model& Model::panel(Vek3 pusat, float lebar, float tinggi, Warna w, Bahan b, float yaw) {
  return bentuk(g::quad({lebar, tinggi}), {.posisi = pusat, .rotasi = g::rotasi_sumbu({0, 1, 0}, yaw)}, w, b);
}

g::Mesh prisma(const std::vector<g::Vek2>& garis_masuk, float z0, float z1) {
  std::vector<g::Vek2> garis = garis_masuk;
  if (garis.size() < 3) return {};
  // Ear clipping accepts only corners that turn left, and the walls below face outward only for
  // this direction.
  if (luas2(garis) < 0) std::reverse(garis.begin(), garis.end());
  std::vector<Vek3> t;
  for (const auto& s : pecah_segitiga(garis)) {
    const g::Vek2 a = garis[s[0]], b = garis[s[1]], c = garis[s[2]];
    t.insert(t.end(), {{a.x, a.y, z1}, {b.x, b.y, z1}, {c.x, c.y, z1}});  // front, +Z
    t.insert(t.end(), {{a.x, a.y, z0}, {c.x, c.y, z0}, {b.x, b.y, z0}});  // back, -Z
  }
  for (std::size_t i = 0; i < garis.size(); ++i) {
    const g::Vek2 a = garis[i], c = garis[(i + 1) % garis.size()];
    const Vek3 a0{a.x, a.y, z0}, b0{c.x, c.y, z0}, b1{c.x, c.y, z1}, a1{a.x, a.y, z1};
    t.insert(t.end(), {a0, b0, b1, a0, b1, a1});
  }
  return g::dari_segitiga(t, g::Normal::datar);
}

Model& Model::prisma(const std::vector<g::Vek2>& garis, float z0, float z1, Warna w, Bahan b) {
  // Qualified, since the bare name would find this method.
  return bentuk(pabrik::prisma(garis, z0, z1), {}, w, b);
}

g::Mesh Model::hasil(Bahan b) const {
  // The scale given to the constructor must not be 0.
  const float s = 1.0f / _skala;
  return g::diubah(_bagian[std::size_t(b)], {.skala = {s, s, s}});
}

}  // namespace pabrik
