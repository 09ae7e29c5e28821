// Shape builders: one primitive piece each, with its material from the cache and, where asked, a
// static body of the piece's size. Meshes are shared per shape through the toolkit's shape cache.
#include <OgreTexture.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

using mesin::geometri::Mesh;
using mesin::geometri::Vek2;
using mesin::geometri::Vek3;

// Turns sizes, colours and positions into child nodes of the world, or of `induk` where a parent
// is given. The helpers append quads to a Mesh and end by computing its bounds; the Dunia methods
// wrap such a mesh or a toolkit primitive, fetch a material through `_mat`, and place the result.
// Where a solid piece is wanted, its body is made from the same numbers as the drawing, so a size
// has to change for both together. Ring angles run in the XZ plane, from +X at 0 to +Z at PI/2.
constexpr float PI = 3.14159265358979f;

// Joins a prefix and numbers into a cache key: "logo" with 0.6 gives "logo|0.6000". Four decimals
// are kept, so two values that round alike share one cache entry. Every number that shapes the
// cached thing has to be in the list, or different things would answer to one key.
std::string kunci_angka(const char* awal, std::initializer_list<float> angka) {
  std::string k = awal;
  char buf[24];
  for (float a : angka) {
    std::snprintf(buf, sizeof buf, "|%.4f", a);
    k += buf;
  }
  return k;
}

// Appends a quad (four corners counter-clockwise seen from its front) with one normal.
void quad(Mesh& m, Vek3 a, Vek3 b, Vek3 c, Vek3 d, Vek3 n) {
  // The index base is read before the corners go in: a second quad starts at 4 and gets the
  // triangles 4 5 6 and 4 6 7.
  const auto i = static_cast<std::uint32_t>(m.posisi.size());
  for (Vek3 p : {a, b, c, d}) {
    m.posisi.push_back(p);
    m.normal.push_back(n);
    // Mapped straight down from above, so the upper and lower corners of a vertical wall share a
    // uv.
    m.uv.push_back({p.x, p.z});
  }
  m.indeks.insert(m.indeks.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// An annular slab, top at 0 and bottom at -tebal, 72 sectors; r1 = 0 gives a full disc.
Mesh mesh_pelat_cincin(float r1, float r2, float tebal) {
  constexpr int SEKTOR = 72;
  Mesh m;
  for (int i = 0; i < SEKTOR; ++i) {
    // Both edges come from integer steps instead of a running sum, so rounding does not build up
    // round the circle and neighbouring sectors compute their shared edge from the same step.
    const float a0 = 2 * PI * i / SEKTOR, a1 = 2 * PI * (i + 1) / SEKTOR;
    const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    const float b = -tebal;
    // Counter-clockwise seen from above (+Y) means going from a1 to a0 on the outer edge.
    quad(m, {r1 * c0, 0, r1 * s0}, {r1 * c1, 0, r1 * s1}, {r2 * c1, 0, r2 * s1}, {r2 * c0, 0, r2 * s0}, {0, 1, 0});
    // The underside lists the radii the other way round, which turns its front downward. With r1 =
    // 0 two corners of each top and bottom quad coincide, leaving one empty triangle and one that
    // covers the wedge.
    quad(m, {r1 * c0, b, r1 * s0}, {r2 * c0, b, r2 * s0}, {r2 * c1, b, r2 * s1}, {r1 * c1, b, r1 * s1}, {0, -1, 0});
    // The wall normal is taken at the sector's middle angle and used for all four corners, so the
    // rim is shaded as 72 flat facets.
    const float cm = std::cos((a0 + a1) / 2), sm = std::sin((a0 + a1) / 2);
    quad(m, {r2 * c0, 0, r2 * s0}, {r2 * c1, 0, r2 * s1}, {r2 * c1, b, r2 * s1}, {r2 * c0, b, r2 * s0}, {cm, 0, sm});
    // A full disc has no inner wall; at r1 = 0 these quads would have no area.
    if (r1 > 0)
      quad(m, {r1 * c1, 0, r1 * s1}, {r1 * c0, 0, r1 * s0}, {r1 * c0, b, r1 * s0}, {r1 * c1, b, r1 * s1},
           {-cm, 0, -sm});
  }
  mesin::geometri::hitung_batas(m);
  return m;
}

// A flat annulus of no thickness facing up, 120 segments.
Mesh mesh_cincin_datar(float r1, float r2) {
  constexpr int SEGMEN = 120;
  Mesh m;
  for (int i = 0; i < SEGMEN; ++i) {
    const float a0 = 2 * PI * i / SEGMEN, a1 = 2 * PI * (i + 1) / SEGMEN;
    const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    quad(m, {r1 * c0, 0, r1 * s0}, {r1 * c1, 0, r1 * s1}, {r2 * c1, 0, r2 * s1}, {r2 * c0, 0, r2 * s0}, {0, 1, 0});
  }
  mesin::geometri::hitung_batas(m);
  return m;
}

// Appends a quad turned to face `n` whichever way round its corners are given.
void quad_hadap(Mesh& m, Vek3 a, Vek3 b, Vek3 c, Vek3 d, Vek3 n) {
  using mesin::geometri::silang;
  using mesin::geometri::titik;
  // The first triangle's cross product shows which way the quad faces now; swapping b and d
  // reverses the order round it. Example: corners (0,0,0), (1,0,0), (1,0,1) with n = +Y give a
  // cross product of (0,-1,0) and a dot of -1, so they are swapped. The corners a, b and c must
  // not lie on one line, or there is no sign to read.
  if (titik(silang(b - a, c - a), n) < 0) std::swap(b, d);
  quad(m, a, b, c, d, n);
}

// The band of `n` boxes round an arc (each `lebar` wide, centred on radius r in its own slice),
// drawn as one closed band: each slice keeps its box's faces, the faces between neighbours go, and
// the ends are the end boxes' ends.
Mesh mesh_busur(float r, float a0, float a1, float y, float h, float tebal, int n, float lebar) {
  // Signed: negative when the arc runs from a larger angle to a smaller one. `arah_akhir` carries
  // the same sign to the ends, and n must be at least 1.
  const float langkah = (a1 - a0) / static_cast<float>(n);
  const float arah_akhir = a1 > a0 ? 1.0f : -1.0f;
  auto arah = [](float a) { return Vek3{std::cos(a), 0, std::sin(a)}; };
  auto singgung = [](float a) { return Vek3{-std::sin(a), 0, std::cos(a)}; };  // toward larger angles
  const float ri = r - tebal / 2, ro = r + tebal / 2, yb = y - h / 2, yt = y + h / 2;
  // Slice boundary k at radius rr: where neighbouring boxes' faces meet, or at the ends the end box's corner.
  auto titik_batas = [&](int k, float rr, float yy) {
    Vek3 p;
    // An end point is the corner of the end box: out to rr along that box's middle direction, then
    // half of `lebar` sideways, away from the band. The end is therefore flat like a box and
    // follows `lebar`, not the exact angle a0 or a1.
    if (k == 0 || k == n) {
      const float a = k == 0 ? a0 + langkah / 2 : a1 - langkah / 2;
      const float tanda = k == 0 ? -arah_akhir : arah_akhir;
      p = arah(a) * rr + singgung(a) * (tanda * lebar / 2);
    } else {
      // Two flat faces at distance rr, turned one step apart, meet on the boundary angle a little
      // farther out than rr. For a 5 degree step and rr = 10 that is 10 / cos 2.5 = 10.0095. Using
      // rr itself would pull the faces inside those of the boxes.
      p = arah(a0 + langkah * static_cast<float>(k)) * (rr / std::cos(langkah / 2));
    }
    p.y = yy;
    return p;
  };
  Mesh m;
  for (int i = 0; i < n; ++i) {
    const float a = a0 + langkah * (static_cast<float>(i) + 0.5f);
    // Eight corners of the slice: o/i for outer or inner, t/b for top or bottom, 0/1 for the
    // boundary before or after it. Neighbouring slices compute the shared boundary with the same
    // k, so the band has no cracks.
    const Vek3 ot0 = titik_batas(i, ro, yt), ot1 = titik_batas(i + 1, ro, yt);
    const Vek3 ob0 = titik_batas(i, ro, yb), ob1 = titik_batas(i + 1, ro, yb);
    const Vek3 it0 = titik_batas(i, ri, yt), it1 = titik_batas(i + 1, ri, yt);
    const Vek3 ib0 = titik_batas(i, ri, yb), ib1 = titik_batas(i + 1, ri, yb);
    // The direction of these corners flips with the sign of `langkah`, so the facing is left to
    // `quad_hadap`. The normal is the slice's middle direction, which keeps each slice as flat as
    // the box it stands for.
    quad_hadap(m, ot0, ot1, ob1, ob0, arah(a));
    quad_hadap(m, it0, it1, ib1, ib0, arah(a) * -1.0f);
    quad_hadap(m, ot0, ot1, it1, it0, {0, 1, 0});
    quad_hadap(m, ob0, ob1, ib1, ib0, {0, -1, 0});
    if (i == 0) quad_hadap(m, ot0, it0, ib0, ob0, singgung(a) * -arah_akhir);
    if (i == n - 1) quad_hadap(m, ot1, it1, ib1, ob1, singgung(a) * arah_akhir);
  }
  mesin::geometri::hitung_batas(m);
  return m;
}

}  // namespace

// A point at angle a and radius r round the origin, at height y: a = 0 lies on +X and a = PI/2 on
// +Z. Callers add a centre for rings elsewhere.
Ogre::Vector3 Dunia::_di_cincin(float a, float r, float y) { return {r * std::cos(a), y, r * std::sin(a)}; }
// Yaw t turns local +Z to (sin t, 0, cos t), so PI/2 - a points it along (cos a, 0, sin a),
// outward at ring angle a. At a = 0 the yaw is PI/2 and +Z faces +X.
float Dunia::_yaw_keluar(float a) { return PI / 2 - a; }
// The opposite of `_yaw_keluar`: local +Z is turned to (-cos a, 0, -sin a), back to the ring's
// centre.
float Dunia::_yaw_ke_pusat(float a) { return std::atan2(-std::cos(a), -std::sin(a)); }

namespace {

// A piece placed under `ke`: the mesh itself, or (solid) a node of its own holding the mesh, which
// `badan` gives its body.
template <class Badan>
mesin::Simpul* taruh_bentuk(mesin::Simpul& ke, mesin::BentukPtr bentuk, Ogre::MaterialPtr bahan,
                            const Ogre::Vector3& pos, bool padat, Badan&& badan) {
  // In both cases the returned node is the one that carries the position. In the solid case the
  // mesh stays at its holder's origin, since giving it `pos` too would shift it twice.
  if (!padat) {
    auto* j = ke.tambah<mesin::Jala>(std::move(bentuk), std::move(bahan));
    j->atur_posisi(pos);
    return j;
  }
  auto* n = ke.tambah<mesin::Simpul>("padat");
  n->atur_posisi(pos);
  n->tambah<mesin::Jala>(std::move(bentuk), std::move(bahan));
  badan(*n);
  return n;
}

}  // namespace

mesin::Simpul* Dunia::_kotak(const Ogre::Vector3& ukuran, const Ogre::Vector3& pos, const std::string& warna,
                             bool padat, float nyala, mesin::Simpul* induk) {
  return taruh_bentuk(induk ? *induk : *this, mesin::bentuk::kotak(ukuran), _bahan(warna, nyala), pos, padat,
                      [&](mesin::Simpul& n) { _badan_kotak(n, ukuran); });
}

mesin::Simpul* Dunia::_silinder(float r_atas, float r_bawah, float tinggi, const Ogre::Vector3& pos,
                                const std::string& warna, bool padat, float nyala, mesin::Simpul* induk) {
  // The body is a straight cylinder of the wider radius: a cone of 4.7 above and 5.0 below
  // collides as 5.0 over its full height.
  return taruh_bentuk(induk ? *induk : *this, mesin::bentuk::silinder(r_atas, r_bawah, tinggi, 24),
                      _bahan(warna, nyala), pos, padat,
                      [&](mesin::Simpul& n) { _badan_silinder(n, std::max(r_atas, r_bawah), tinggi); });
}

mesin::Jala* Dunia::_halus(float r_atas, float r_bawah, float tinggi, const Ogre::Vector3& pos,
                           const std::string& warna, mesin::Simpul& induk, const Ogre::Vector3& skala, float nyala) {
  auto* j = induk.tambah<mesin::Jala>(mesin::bentuk::silinder(r_atas, r_bawah, tinggi, 48, 1), _bahan(warna, nyala));
  j->atur_posisi(pos);
  j->atur_skala(skala);
  return j;
}

mesin::Jala* Dunia::_cincin(float r, float tebal, const Ogre::Vector3& pos, const std::string& warna, float nyala,
                            mesin::Simpul* induk) {
  // The tube spans r - tebal .. r, squashed flat. Four sides round it (a flat diamond) keep the
  // outline six did from above and from the side: the six-sided tube reached cos 30 of its radius
  // across and all of it up, so the diamond is that much narrower and stretched back up.
  constexpr float LEBAR_ENAM_SISI = 0.8660254f;
  // Here r is the outer edge and `tebal` the band's nominal full width. With r = 9 and tebal = 0.6
  // the tube's centre runs at 8.7 and its radius is 0.3 * 0.866 = 0.26.
  auto* j = (induk ? induk : this)
                ->tambah<mesin::Jala>(mesin::bentuk::torus(r - tebal / 2, tebal / 2 * LEBAR_ENAM_SISI, 64, 4),
                                      _bahan(warna, nyala));
  j->atur_posisi(pos);
  // Dividing by the same factor cancels the narrowing in height only: half the height is tebal / 2
  // * 0.15, or 0.045 for a tebal of 0.6.
  j->atur_skala({1, 0.15f / LEBAR_ENAM_SISI, 1});
  j->atur_bayangan(false);
  return j;
}

mesin::Jala* Dunia::_pita(float r, float tebal, const Ogre::Vector3& pos, const std::string& warna,
                          mesin::Simpul* induk, float nyala) {
  // Unlike in `_cincin`, r is the middle of the tube and `tebal` its radius, so the band reaches
  // from r - tebal to r + tebal and is not flattened.
  auto* j = (induk ? induk : this)->tambah<mesin::Jala>(mesin::bentuk::torus(r, tebal, 48, 8), _bahan(warna, nyala));
  j->atur_posisi(pos);
  return j;
}

mesin::Jala* Dunia::_bola(float r, const Ogre::Vector3& pos, const std::string& warna, float nyala,
                          mesin::Simpul* induk) {
  auto* j = (induk ? induk : this)->tambah<mesin::Jala>(mesin::bentuk::bola(r, 16, 8), _bahan(warna, nyala));
  j->atur_posisi(pos);
  return j;
}

mesin::Jala* Dunia::_batang(const Ogre::Vector3& dari, const Ogre::Vector3& ke, float r, const std::string& warna,
                            mesin::Simpul* induk, float nyala) {
  const Ogre::Vector3 arah = ke - dari;
  const float panjang = arah.length();
  auto* j =
      (induk ? induk : this)->tambah<mesin::Jala>(mesin::bentuk::silinder(r, r, panjang, 12), _bahan(warna, nyala));
  // The cylinder stands along Y round its own centre, so it goes to the midpoint and is turned
  // from +Y to the rod's direction. From (0,0,0) to (4,0,0) it is 4 long, sits at (2,0,0) and
  // points along +X.
  j->atur_posisi((dari + ke) / 2);
  // Two equal ends give no direction and a division by zero, so such a rod keeps its default
  // orientation.
  if (panjang > 1e-6f) j->atur_orientasi(Ogre::Vector3::UNIT_Y.getRotationTo(arah / panjang));
  return j;
}

mesin::Label* Dunia::_tulisan(const std::string& teks, const Ogre::Vector3& pos, int ukuran, bool putar, float rot_y,
                              mesin::Simpul* induk) {
  mesin::SpesLabel s;
  s.teks = teks;
  s.ukuran_font = ukuran;
  s.ukuran_piksel = 0.01f;
  s.garis = 12;
  s.warna_garis = mesin::warna("#10162a");
  s.hadap = putar ? mesin::Hadap::sumbu_y : mesin::Hadap::tetap;
  auto* l = (induk ? induk : this)->tambah<mesin::Label>(s);
  l->atur_posisi(pos);
  // `rot_y` counts only for a fixed label; with `putar` it is ignored.
  if (!putar) l->atur_yaw(rot_y);
  return l;
}

Ogre::MaterialPtr Dunia::_bahan_logo(float nyala) {
  // The lookup inserts an empty entry, and the block below fills it through the reference. If the
  // logo has no texture, the plain material is stored under this key and later calls get that one.
  auto& m = _mat[kunci_angka("logo", {nyala})];
  if (!m) {
    mesin::SpesBahan s;
    if (auto a = Isi::ambil(LOGO); a && a->tekstur) s.tekstur = a->tekstur->getName();
    s.gunting = true;
    s.ambang_gunting = 0.3f;
    s.nyala = nyala;
    s.cull = mesin::Cull::belakang;
    m = mesin::Bahan::ambil(s);
  }
  return m;
}

mesin::Jala* Dunia::_logo(mesin::Simpul* induk, const Ogre::Vector3& pos, float ukuran, float rot, float nyala) {
  auto* j = (induk ? induk : this)->tambah<mesin::Jala>(mesin::bentuk::quad(ukuran, ukuran), _bahan_logo(nyala));
  j->atur_posisi(pos);
  j->atur_yaw(rot);
  return j;
}

Ogre::MaterialPtr Dunia::_bahan_tekstur(const std::string& tekstur, const std::string& warna, float skala,
                                        float kekasaran) {
  // The key holds all four parameters, and its "tekstur|" prefix keeps it apart from the colour
  // keys `_bahan` puts in the same table.
  auto& m = _mat["tekstur|" + tekstur + "|" + warna + kunci_angka("", {skala, kekasaran})];
  if (!m) {
    mesin::SpesBahan s;
    s.albedo = mesin::warna(warna);
    s.kekasaran = kekasaran;
    // Without the image the material remains a flat colour and `skala` has no effect; it is cached
    // all the same.
    if (auto a = Isi::ambil("aset/tekstur/" + tekstur + ".jpg"); a && a->tekstur) {
      s.tekstur = a->tekstur->getName();
      s.triplanar = true;
      s.skala_triplanar = skala;
    }
    m = mesin::Bahan::ambil(s);
  }
  return m;
}

void Dunia::_lantai(const Ogre::Vector3& ukuran, const Ogre::Vector3& pos, const std::string& tekstur,
                    const std::string& warna, float ulang) {
  // Adds a drawn slab and no body, so whatever is to stand on it needs a body from elsewhere.
  auto* j = tambah<mesin::Jala>(mesin::bentuk::kotak(ukuran), _bahan_tekstur(tekstur, warna, ulang, 0.7f));
  j->atur_posisi(pos);
}

void Dunia::_kaca(const Ogre::Vector3& ukuran, const Ogre::Vector3& pos, bool padat, mesin::Simpul* induk) {
  // `_bahan_kaca` makes a new, numbered material on each call, so the result is kept here and
  // shared by the panels.
  if (!_kaca_panel) _kaca_panel = _bahan_kaca("#bfe6ff", 0.25f, 0.2f);
  mesin::Simpul& ke = induk ? *induk : *this;
  mesin::Simpul* node = &ke;
  if (padat) {
    node = ke.tambah<mesin::Simpul>("padat");
    node->atur_posisi(pos);
    _badan_kotak(*node, ukuran);
  }
  auto* j = node->tambah<mesin::Jala>(mesin::bentuk::kotak(ukuran), _kaca_panel);
  j->atur_bayangan(false);
  // A solid panel has its position on the "padat" node already; only a panel without a body takes
  // it on the mesh.
  if (!padat) j->atur_posisi(pos);
}

void Dunia::_pelat_cincin(float r1, float r2, float y, float tebal, const std::string& warna,
                          const std::string& tekstur_warna, bool padat, const std::string& tekstur) {
  // The mesh is built even when the shape is already cached, because the body below needs its
  // vertices. Height is left out of the key: it sits on the node, so slabs at different heights
  // can share one shape.
  Mesh data = mesh_pelat_cincin(r1, r2, tebal);
  auto bahan = tekstur_warna.empty() ? _bahan(warna) : _bahan_tekstur(tekstur, tekstur_warna, 0.2f, 0.35f);
  auto bentuk = mesin::bentuk::dari(data, kunci_angka("pelat_cincin", {r1, r2, tebal}));
  auto* j = tambah<mesin::Jala>(bentuk, bahan);
  // The mesh hangs down from 0, so `y` is the height of the walking surface, not the slab's
  // middle.
  j->atur_posisi({0, y, 0});
  // A body from the triangles keeps the hole inside r1 open, which a box or cylinder would close.
  if (padat) _badan_mesh(*j, data);
}

void Dunia::_busur_kotak(float r, float a0, float a1, float y, float h, float tebal, const std::string& warna,
                         float nyala, bool padat) {
  const float lebar_sudut = std::abs(a1 - a0);
  // One box per full 5 degrees, at least two. The small addend keeps an exact multiple from being
  // rounded down: 90 degrees may divide to 17.9999 and must still give 18. An arc of 12 degrees
  // gives 2 boxes of 6.
  const int n = std::max(2, static_cast<int>(lebar_sudut / Ogre::Degree(5).valueRadians() + 1e-4f));
  // The chord across one slice plus 0.03 of overlap, so neighbouring boxes leave no slit. For r =
  // 10 over 90 degrees: 20 * sin 2.5 + 0.03 = 0.90.
  const float lebar = 2 * r * std::sin(lebar_sudut / (2.0f * n)) + 0.03f;
  if (padat)
    for (int i = 0; i < n; ++i) {
      const float a = a0 + (a1 - a0) * (i + 0.5f) / n;
      auto* badan = tambah<mesin::Simpul>("padat");
      badan->atur_posisi(_di_cincin(a, r, y));
      // With local +Z turned outward, the box's x is its width along the arc and its z the wall's
      // thickness.
      badan->atur_yaw(_yaw_keluar(a));
      _badan_kotak(*badan, {lebar, h, tebal});
    }
  // The node at the band's middle: batching puts a piece in the ground cell of its origin.
  const Ogre::Vector3 tengah = _di_cincin((a0 + a1) / 2, r, y);
  Mesh m = mesh_busur(r, a0, a1, y, h, tebal, n, lebar);
  // The vertices move by -tengah and the node by +tengah, so the band stays where it was. The
  // bounds from `mesh_busur` belong to the old place and are computed again.
  for (Vek3& p : m.posisi) p = p - Vek3{tengah.x, tengah.y, tengah.z};
  mesin::geometri::hitung_batas(m);
  tambah<mesin::Jala>(mesin::bentuk::dari(std::move(m)), _bahan(warna, nyala))->atur_posisi(tengah);
}

void Dunia::_pelat_bulat(mesin::Simpul* induk, const Ogre::Vector3& pos, const Ogre::Vector2& ukuran, float tebal,
                         float r, const std::string& warna, float nyala) {
  mesin::Simpul& ke = induk ? *induk : *this;
  // Two crossing boxes leave four square notches of side r, and a cylinder of radius r rounds
  // each. A 4 by 3 plate with r = 0.5 uses boxes of 3 by 3 and 4 by 2 and cylinders at x = ±1.5, z
  // = ±1. The radius must stay below half the shorter side, or a box size drops to zero or less.
  _kotak({ukuran.x - 2 * r, tebal, ukuran.y}, pos, warna, false, nyala, &ke);
  _kotak({ukuran.x, tebal, ukuran.y - 2 * r}, pos, warna, false, nyala, &ke);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      _halus(r, r, tebal, pos + Ogre::Vector3(sx * (ukuran.x / 2 - r), 0, sz * (ukuran.y / 2 - r)), warna, ke,
             Ogre::Vector3::UNIT_SCALE, nyala);
}

void Dunia::_padat(mesin::Simpul* induk, const Ogre::Vector3& ukuran, const Ogre::Vector3& pos) {
  // A body with nothing drawn, for shapes whose visible parts are built separately.
  auto* node = (induk ? induk : this)->tambah<mesin::Simpul>("padat");
  node->atur_posisi(pos);
  _badan_kotak(*node, ukuran);
}

void Dunia::_cincin_datar(float r1, float r2, float y, const std::string& warna, float nyala) {
  auto bentuk = mesin::bentuk::dari(mesh_cincin_datar(r1, r2), kunci_angka("cincin_datar", {r1, r2}));
  auto* j = tambah<mesin::Jala>(bentuk, _bahan(warna, nyala));
  j->atur_posisi({0, y, 0});
  j->atur_bayangan(false);
}

}  // namespace skrip
