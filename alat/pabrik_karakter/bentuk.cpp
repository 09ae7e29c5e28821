/*
 * Generates skinned tube, ellipsoid and box meshes and offers helpers to move, rotate, re-bind and
 * recolour them. An ellipsoid is turned into a stack of rings and passed to the tube builder,
 * which joins the rings, closes the ends, orients the faces and then computes normals. The
 * per-vertex arrays run in parallel, so whatever adds a vertex must extend each of them, and
 * normals have to follow any change of winding.
 */
#include "bentuk.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace pabrik::karakter {

namespace {

// Rounds or squares a ring: p = 2 leaves the circle alone, while p = 4 at 45° raises 0.707 to
// 0.841, pushing the corner outward. The power is taken of the absolute value because a negative
// base with a fractional exponent gives NaN.
float super(float c, float p) { return std::copysign(std::pow(std::abs(c), 2.0f / p), c); }

void tambah_ikatan(Jala& j, const Ikatan& ik) {
  // A slot without weight names joint 0, as glTF asks.
  auto sendi = [](const std::pair<int, float>& t) { return static_cast<std::uint8_t>(t.second > 0 ? t.first : 0); };
  j.sendi.push_back({sendi(ik.tulang[0]), sendi(ik.tulang[1]), 0, 0});
  j.bobot.push_back({ik.tulang[0].second, ik.tulang[1].second, 0, 0});
}

}  // namespace

Jala buat_tabung(const Tabung& t) {
  Jala j;
  std::vector<V3> pusat;
  const int n = t.segmen;
  const float lw = t.wilayah.x1 - t.wilayah.x0, lh = t.wilayah.y1 - t.wilayah.y0;
  for (const auto& c : t.cincin) {
    // One vertex more than there are segments: on a full turn the first and last coincide in space
    // but need different u values at the texture seam.
    for (int s = 0; s <= n; ++s) {
      float u = t.u0 + (t.u1 - t.u0) * float(s) / n;
      float a = 2 * PI * u;
      V3 p = c.pusat + t.e1 * (c.r1 * super(std::cos(a), t.pangkat)) + t.e2 * (c.r2 * super(std::sin(a), t.pangkat));
      j.posisi.push_back(p);
      pusat.push_back(c.pusat);
      j.uv.push_back((t.wilayah.x0 + u * lw) / t.sisi);
      j.uv.push_back((t.wilayah.y0 + c.v * lh) / t.sisi);
      tambah_ikatan(j, c.ikatan);
    }
  }
  const std::uint32_t baris = n + 1;
  for (std::uint32_t r = 0; r + 1 < t.cincin.size(); ++r)
    for (std::uint32_t s = 0; s < std::uint32_t(n); ++s) {
      // Two triangles per quad. With 12 segments a row holds 13 vertices, so r = 1, s = 0 joins 13
      // and 14 to 26 and 27. Winding is settled later by `rapikan_arah`.
      std::uint32_t a = r * baris + s, b = a + 1, c = a + baris, d = c + 1;
      j.indeks.insert(j.indeks.end(), {a, c, b, b, c, d});
    }
  auto tutup = [&](std::size_t ci, V3 ujung) {
    const Cincin& c = t.cincin[ci];
    std::uint32_t tengah = j.jumlah();
    j.posisi.push_back(ujung);
    // The tip is mirrored through the ring's centre: centre at height 1 and tip at 1.2 give a
    // reference at 0.8, so the cap's outward side is toward the tip.
    pusat.push_back(c.pusat * 2.0f - ujung);  // faces look away from the ring's inside, toward the tip
    j.uv.push_back((t.wilayah.x0 + 0.5f * (t.u0 + t.u1) * lw) / t.sisi);
    j.uv.push_back((t.wilayah.y0 + c.v * lh) / t.sisi);
    tambah_ikatan(j, c.ikatan);
    std::uint32_t awal = std::uint32_t(ci) * baris;
    for (std::uint32_t s = 0; s < std::uint32_t(n); ++s)
      j.indeks.insert(j.indeks.end(), {tengah, awal + s, awal + s + 1});
  };
  // Tip vertices are appended after all rings, start before end; `buat_elipsoid` finds them by
  // that order.
  if (t.tutup_awal) tutup(0, t.ujung_awal);
  if (t.tutup_akhir) tutup(t.cincin.size() - 1, t.ujung_akhir);
  rapikan_arah(j, pusat);
  hitung_normal(j);
  return j;
}

Jala buat_elipsoid(const Elipsoid& e) {
  Tabung t;
  t.e1 = e.e1;
  t.e2 = e.e2;
  t.segmen = e.segmen;
  t.wilayah = e.wilayah;
  t.sisi = e.sisi;
  t.u0 = e.u0;
  t.u1 = e.u1;
  const bool kutub_atas = e.a0 <= 0.01f, kutub_bawah = e.a1 >= 179.99f;
  // A closed pole becomes a fan tip instead of a ring of zero radius, so the rings stop one step
  // short of it. Five rings with both poles closed lie at 30°, 60°, 90°, 120° and 150°.
  const float a0 = kutub_atas ? 180.0f / (e.cincin + 1) : e.a0;
  const float a1 = kutub_bawah ? 180.0f - 180.0f / (e.cincin + 1) : e.a1;
  for (int i = 0; i < e.cincin; ++i) {
    float a = rad(a0 + (a1 - a0) * float(i) / std::max(1, e.cincin - 1));
    Cincin c;
    c.pusat = e.pusat + e.sumbu * (e.r_sumbu * std::cos(a));
    c.r1 = e.r1 * std::sin(a);
    c.r2 = e.r2 * std::sin(a);
    c.v = a / PI;
    c.ikatan = e.ikatan;
    t.cincin.push_back(c);
  }
  t.tutup_awal = kutub_atas;
  t.tutup_akhir = kutub_bawah;
  t.ujung_awal = e.pusat + e.sumbu * e.r_sumbu;
  t.ujung_akhir = e.pusat - e.sumbu * e.r_sumbu;
  Jala j = buat_tabung(t);
  // Fans at the poles: their uv rows are the poles' own.
  if (kutub_atas || kutub_bawah) {
    std::uint32_t k = j.jumlah();
    // The bottom tip is the last vertex; stepping k back then leaves the top tip as the last one,
    // whether or not a bottom exists.
    if (kutub_bawah) j.uv[2 * (k - 1) + 1] = e.wilayah.y1 / e.sisi, --k;
    if (kutub_atas) j.uv[2 * (k - 1) + 1] = e.wilayah.y0 / e.sisi;
  }
  // Shells and ellipsoids: faces look away from the centre.
  std::vector<V3> pusat(j.jumlah(), e.pusat);
  rapikan_arah(j, pusat);
  hitung_normal(j);
  return j;
}

// Needs one reference point per vertex. A triangle whose normal points toward the average of its
// three references has two indices swapped, which reverses its winding.
void rapikan_arah(Jala& j, const std::vector<V3>& pusat) {
  for (std::size_t i = 0; i + 2 < j.indeks.size(); i += 3) {
    V3 a = j.posisi[j.indeks[i]], b = j.posisi[j.indeks[i + 1]], c = j.posisi[j.indeks[i + 2]];
    V3 n = cross(b - a, c - a);
    V3 tengah = (a + b + c) * (1.0f / 3);
    V3 dalam = (pusat[j.indeks[i]] + pusat[j.indeks[i + 1]] + pusat[j.indeks[i + 2]]) * (1.0f / 3);
    if (dot(n, tengah - dalam) < 0) std::swap(j.indeks[i + 1], j.indeks[i + 2]);
  }
}

// Sums face normals by position rounded to 1e-5, so vertices duplicated at a seam share one normal
// and no crease shows. Any edge whose faces meet at equal positions is smoothed as well.
void hitung_normal(Jala& j) {
  using Kunci = std::tuple<long, long, long>;
  auto kunci = [](V3 p) { return Kunci{std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)}; };
  std::map<Kunci, V3> jumlah;
  for (std::size_t i = 0; i + 2 < j.indeks.size(); i += 3) {
    V3 a = j.posisi[j.indeks[i]], b = j.posisi[j.indeks[i + 1]], c = j.posisi[j.indeks[i + 2]];
    V3 n = cross(b - a, c - a);  // area-weighted
    for (int k = 0; k < 3; ++k) {
      auto& s = jumlah[kunci(j.posisi[j.indeks[i + k]])];
      s = s + n;
    }
  }
  j.normal.resize(j.jumlah());
  for (std::size_t i = 0; i < j.posisi.size(); ++i) j.normal[i] = satuan(jumlah[kunci(j.posisi[i])]);
}

void ikat_semua(Jala& j, Ikatan ik) {
  // Clearing first replaces the old binding; appending to it would leave more entries than
  // vertices.
  j.sendi.clear();
  j.bobot.clear();
  for (std::size_t i = 0; i < j.posisi.size(); ++i) tambah_ikatan(j, ik);
}

void uv_titik(Jala& j, float u, float v) {
  for (std::size_t i = 0; i < j.uv.size(); i += 2) j.uv[i] = u, j.uv[i + 1] = v;
}

void geser(Jala& j, V3 d) {
  for (auto& p : j.posisi) p = p + d;
}

void putar_jala(Jala& j, Q q, V3 poros) {
  // Positions turn about `poros`, whereas normals are directions and are only rotated.
  for (auto& p : j.posisi) p = poros + putar(q, p - poros);
  for (auto& n : j.normal) n = putar(q, n);
}

// The result has no joints or weights; `ikat_semua` can supply them.
Jala dari_geometri(const mesin::geometri::Mesh& m, V3 d) {
  Jala j;
  for (std::size_t i = 0; i < m.posisi.size(); ++i) {
    j.posisi.push_back(V3{m.posisi[i].x, m.posisi[i].y, m.posisi[i].z} + d);
    j.normal.push_back({m.normal[i].x, m.normal[i].y, m.normal[i].z});
    j.uv.push_back(m.uv[i].x);
    j.uv.push_back(m.uv[i].y);
  }
  j.indeks = m.indeks;
  return j;
}

Jala buat_balok(V3 a, V3 b) {
  const V3 ukuran = b - a, tengah = (a + b) * 0.5f;
  return dari_geometri(mesin::geometri::kotak({ukuran.x, ukuran.y, ukuran.z}), tengah);
}

}  // namespace pabrik::karakter
