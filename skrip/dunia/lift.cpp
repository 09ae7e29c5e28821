// Lifts and escalators: one glass-and-metal capsule per storey with curved doors, and the seven
// static ramps that zigzag across the atrium.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "skrip/dunia.hpp"
#include "skrip/dunia/menara_label.hpp"

namespace skrip {

namespace {

using mesin::geometri::Mesh;
using mesin::geometri::Vek3;

constexpr float PI = 3.14159265358979f;
constexpr float DERAJAT = PI / 180.0f;
constexpr const char* CYAN = "#4ff0ff";

// Capsule. Angles t inside it are measured like yaws: t points along (sin t, 0, cos t), 0 being
// the door side.
constexpr float PINTU_SETENGAH = 0.75f;  // half the door opening, rad
constexpr float BUKA_DAUN = 0.82f;       // yaw of an open leaf's pivot
constexpr float LAMA_DAUN = 0.7f;
constexpr float R_ZONA_LIFT = 1.4f;
// Each leaf is a draw of its own (it turns); farther away the doorway's detail is not made out.
constexpr float JARAK_DAUN = 25.0f;

// Escalator.
constexpr float PANJANG_ESK = 14.176f;  // sqrt(13.6² + 4²)
constexpr float MIRING_ESK = 0.2861f;   // atan2(4, 13.6)
constexpr float JARAK_ANAK_TANGGA = 0.6f;

Vek3 di_sudut(float r, float t, float y) { return {r * std::sin(t), y, r * std::cos(t)}; }

// A quad whose front faces along `depan`, whatever order its corners were given in.
void quad(Mesh& m, Vek3 a, Vek3 b, Vek3 c, Vek3 d, Vek3 na, Vek3 nb, Vek3 nc, Vek3 nd, Vek3 depan) {
  const Ogre::Vector3 A(a.x, a.y, a.z), B(b.x, b.y, b.z), C(c.x, c.y, c.z);
  if ((B - A).crossProduct(C - A).dotProduct(Ogre::Vector3(depan.x, depan.y, depan.z)) < 0) {
    std::swap(b, d);
    std::swap(nb, nd);
  }
  const auto i = static_cast<std::uint32_t>(m.posisi.size());
  for (auto [p, n] : {std::pair{a, na}, {b, nb}, {c, nc}, {d, nd}}) {
    m.posisi.push_back(p);
    m.normal.push_back(n);
    m.uv.push_back({p.x + p.z, p.y});
  }
  m.indeks.insert(m.indeks.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

}  // namespace

// Outer, inner and top faces of each segment; no bottom or end faces. Sides are shaded smooth.
void Dunia::_busur_mesh(mesin::Simpul& induk, float r, float a0, float a1, float y0, float y1, float tebal,
                        const std::string& warna, float nyala, bool padat) {
  const int n = std::max(3, static_cast<int>(std::abs(a1 - a0) / (4.0f * DERAJAT)));
  const float ri = r - tebal / 2, ro = r + tebal / 2;
  Mesh m;
  for (int i = 0; i < n; ++i) {
    const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
    const Vek3 n0{std::sin(t0), 0, std::cos(t0)}, n1{std::sin(t1), 0, std::cos(t1)};
    const Vek3 nm{std::sin((t0 + t1) / 2), 0, std::cos((t0 + t1) / 2)};
    const Vek3 d0{-n0.x, 0, -n0.z}, d1{-n1.x, 0, -n1.z}, dm{-nm.x, 0, -nm.z};
    quad(m, di_sudut(ro, t0, y0), di_sudut(ro, t1, y0), di_sudut(ro, t1, y1), di_sudut(ro, t0, y1), n0, n1, n1, n0, nm);
    quad(m, di_sudut(ri, t0, y0), di_sudut(ri, t1, y0), di_sudut(ri, t1, y1), di_sudut(ri, t0, y1), d0, d1, d1, d0, dm);
    const Vek3 atas{0, 1, 0};
    quad(m, di_sudut(ri, t0, y1), di_sudut(ri, t1, y1), di_sudut(ro, t1, y1), di_sudut(ro, t0, y1), atas, atas, atas,
         atas, atas);
  }
  mesin::geometri::hitung_batas(m);

  mesin::SpesBahan spes = *mesin::Bahan::spes(_bahan(warna, nyala));
  spes.cull = mesin::Cull::tidak;
  spes.kekasaran = 0.45f;
  spes.logam = 0.2f;
  char kunci[96];
  std::snprintf(kunci, sizeof kunci, "busur|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f", r, a0, a1, y0, y1, tebal);
  auto* j = induk.tambah<mesin::Jala>(mesin::bentuk::dari(m, kunci), mesin::Bahan::ambil(spes));
  if (padat) _badan_mesh(*j, m);
}

void Dunia::_lift(int n, float, const Ogre::Vector3& c) {
  auto* g = tambah<mesin::Simpul>("lift " + kode_lantai(n));
  g->atur_posisi(c);
  g->atur_yaw(std::atan2(-LIFT_MALL.x, -LIFT_MALL.z));  // local +Z, the door side, toward the axis

  _silinder(1.35f, 1.35f, 0.04f, {0, 0.12f, 0}, "#4aa8ff", false, 1.6f, g);
  _busur_mesh(*g, 1.62f, PINTU_SETENGAH, 2 * PI - PINTU_SETENGAH, 0.1f, 3.0f, 0.14f, "#c9d0dc", 0, true);
  for (float t : {PI - 1.2f, PI, PI + 1.2f})
    _kotak({0.05f, 2.6f, 0.02f}, {1.54f * std::sin(t), 1.55f, 1.54f * std::cos(t)}, CYAN, false, 1.8f, g)->atur_yaw(t);
  for (float t : {-PINTU_SETENGAH, PINTU_SETENGAH})
    _halus(0.09f, 0.09f, 2.9f, {1.64f * std::sin(t), 1.55f, 1.64f * std::cos(t)}, "#e9edf3", *g);

  // Roof, its glowing rim and the ceiling light.
  _halus(1.86f, 1.8f, 0.2f, {0, 3.1f, 0}, "#e3e7ee", *g);
  _cincin(1.87f, 0.06f, {0, 3.0f, 0}, CYAN, 2.2f, g);
  _halus(1.2f, 1.2f, 0.02f, {0, 2.98f, 0}, "#fff4d6", *g, Ogre::Vector3::UNIT_SCALE, 1.6f);

  // Over the door, outside: the storey plate.
  _kotak({0.9f, 0.28f, 0.04f}, {0, 2.72f, 1.78f}, "#10162a", false, 0, g);
  menara::label(*g, "LIFT  " + kode_lantai(n), {0, 2.72f, 1.81f}, 0, {.ukuran = 26, .warna = "#ffc35a", .garis = 0});

  // Call panel beside the door: a disc whose faces look along local Z, two buttons.
  const float t_panel = 0.98f;
  const Ogre::Vector3 panel(1.74f * std::sin(t_panel), 1.2f, 1.74f * std::cos(t_panel));
  _halus(0.09f, 0.09f, 0.03f, panel, "#2a3142", *g)
      ->atur_orientasi(Ogre::Quaternion(Ogre::Radian(PI / 2), Ogre::Vector3::UNIT_X));
  for (float dy : {0.04f, -0.04f}) _bola(0.035f, panel + Ogre::Vector3(0, dy, 0.02f), "#ffc35a", 2.0f, g);

  menara::label(*g, "LEVEL " + kode_lantai(n) + "\n" + LANTAI[n].nama, {0, 2.0f, -1.5f}, 0, {.ukuran = 28, .garis = 6});

  // Door leaves on pivots at the capsule's axis; closed they meet at t = 0.
  std::vector<mesin::Simpul*> daun;
  for (float s : {-1.0f, 1.0f}) {
    auto* poros = _grup_gerak(s < 0 ? "daun_lift_kiri" : "daun_lift_kanan", g);
    const float t0 = s < 0 ? -PINTU_SETENGAH : 0, t1 = s < 0 ? 0 : PINTU_SETENGAH;
    _busur_mesh(*poros, 1.52f, t0, t1, 0.12f, 2.75f, 0.04f, "#dfe5ee");
    _busur_mesh(*poros, 1.495f, s < 0 ? -0.05f : 0.02f, s < 0 ? -0.02f : 0.05f, 0.5f, 2.4f, 0.01f, CYAN, 1.8f);
    // Under the capsule's roof the leaves' shadows are not seen; they would cost a shadow draw each.
    for (auto& a : poros->anak())
      if (auto* j = dynamic_cast<mesin::Jala*>(a.get())) j->atur_bayangan(false);
    poros->atur_jarak(JARAK_DAUN, 1.0f);
    daun.push_back(poros);
  }
  _daun_lift.push_back(daun);

  // The sensor reaches 4.1 m out in front of the door.
  const Ogre::Quaternion putar = g->orientasi();
  _fisika->tambah_pemicu({3.0f, 2.0f, 5.4f}, {c + putar * Ogre::Vector3(0, 1.0f, 1.4f), putar},
                         [this, daun](mesin::IdBadan badan, bool masuk) { _lift_pintu(badan, daun, masuk); });

  Zona z;
  z.jenis = "lift";
  z.pos = c;
  z.r = R_ZONA_LIFT;
  z.lantai = n;
  zona.push_back(z);
}

// Each pivot turns from wherever it is; a later turn overrides an earlier one still running.
void Dunia::_lift_pintu(mesin::IdBadan badan, const std::vector<mesin::Simpul*>& daun, bool buka) {
  if (badan == 0 || badan != badan_pemain) return;
  for (std::size_t i = 0; i < daun.size(); ++i) {
    if (!daun[i]) continue;
    const float s = i == 0 ? -1.0f : 1.0f;
    ruang().tween_rotasi(*daun[i], {0, buka ? BUKA_DAUN * s : 0.0f, 0}, LAMA_DAUN);
  }
}

void Dunia::_eskalator(int k) {
  const bool genap = k % 2 == 0;
  auto* g = tambah<mesin::Simpul>("eskalator " + std::to_string(k));
  g->atur_posisi({genap ? -5.9f : 5.9f, TINGGI_LANTAI * static_cast<float>(k) + 2, 0});
  g->atur_orientasi(Ogre::Quaternion(Ogre::Radian(genap ? MIRING_ESK : -MIRING_ESK), Ogre::Vector3::UNIT_X));
  const float L = PANJANG_ESK;

  // The ramp's top face passes through the group's centre: the walking surface.
  _kotak({1.4f, 0.3f, L}, {0, -0.15f, 0}, "#3a4152", true, 0, g);
  _kotak({1.15f, 0.02f, L}, {0, 0.01f, 0}, "#8d97ab", false, 0, g);
  const int anak_tangga = static_cast<int>(L / JARAK_ANAK_TANGGA);
  for (int i = 0; i < anak_tangga; ++i)
    _kotak({1.15f, 0.025f, 0.05f}, {0, 0.025f, -L / 2 + JARAK_ANAK_TANGGA * static_cast<float>(i)}, "#5c6578", false, 0,
           g);
  for (float s : {-1.0f, 1.0f}) {
    _kaca({0.06f, 1.0f, L}, {0.74f * s, 0.55f, 0}, true, g);
    _kotak({0.1f, 0.1f, L}, {0.74f * s, 1.08f, 0}, CYAN, false, 1.8f, g);
    _kotak({0.12f, 0.5f, L}, {0.74f * s, -0.4f, 0}, "#c3c9d6", false, 0, g);
  }
}

}  // namespace skrip
