// The districts round the ring road: AI tower, creator pods, academy, gaming arena, service centre
// and the circular tech park.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"

namespace skrip {

namespace {

// Builds six districts, each by a method that gets its centre and adds pieces at offsets from it,
// in the world's coordinates. Fronts that should look inward are aimed with `ke_pusat` and
// `yaw_arah`. Curved walls and tiers go through `_busur_kotak2`, which makes a two-sided mesh and,
// on request, a body from the same triangles. The arena's tiers and its crowd are computed
// separately from the same row formula, so they have to be changed together.
constexpr float PI = 3.14159265358979f;
using V = Ogre::Vector3;
using mesin::geometri::Mesh;
using mesin::geometri::Vek3;

Vek3 vek(const V& v) { return {v.x, v.y, v.z}; }

// The corners must run counter-clockwise seen from the side n points to; n is only stored as the
// normal and does not correct the order.
void quad(Mesh& m, const V& a, const V& b, const V& c, const V& d, const V& n) {
  const auto i = static_cast<std::uint32_t>(m.posisi.size());
  for (const V* p : {&a, &b, &c, &d}) {
    m.posisi.push_back(vek(*p));
    m.normal.push_back(vek(n));
    m.uv.push_back({p->x, p->z});
  }
  m.indeks.insert(m.indeks.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// The unit direction from a district centre toward the world's centre.
V ke_pusat(const V& c) { return V(-c.x, 0, -c.z).normalisedCopy(); }
// The yaw that turns local +Z along a horizontal direction.
float yaw_arah(const V& d) { return std::atan2(d.x, d.z); }

// `_penonton` picks from this list modulo 4, so a change in its length needs the same change
// there.
constexpr const char* WARNA_PENONTON[] = {"#4ff0ff", "#b06bff", "#5cff9d", "#ff6fd0"};

}  // namespace

void Dunia::_distrik() {
  // Taken before anything is built, so the last call gets the index of the first child the
  // districts add. The keys must stand in DISTRIK: an unknown one yields the origin, from which
  // `ke_pusat` has no direction to give.
  const std::size_t awal = anak().size();
  _ai(pusat_distrik("ai"));
  _kreator(pusat_distrik("kreator"));
  _akademi(pusat_distrik("akademi"));
  _arena(pusat_distrik("arena"));
  _care(pusat_distrik("care"));
  _taman(pusat_distrik("taman"));
  _nyala_tanpa_bayangan(awal);
}

mesin::Jala* Dunia::_busur_kotak2(const Ogre::Vector3& c, float r, float a0, float a1, float y_tengah, float tinggi,
                                  float tebal, const std::string& warna, float nyala, bool padat) {
  // One slice per full 4 degrees and at least two, with a small addend so that an exact multiple
  // is not rounded down.
  const int n = std::max(2, static_cast<int>(std::abs(a1 - a0) / Ogre::Degree(4).valueRadians() + 1e-4f));
  const float ri = r - tebal / 2, ro = r + tebal / 2, yb = y_tengah - tinggi / 2, yt = y_tengah + tinggi / 2;
  // The centre is added to the vertices themselves, so the mesh node stays at its parent's origin,
  // and so does the body made from it.
  auto titik = [&](float a, float rr, float y) { return c + V(rr * std::cos(a), y, rr * std::sin(a)); };
  Mesh m;
  for (int i = 0; i < n; ++i) {
    // The corner orders and end normals below assume a1 > a0; a reversed arc would turn the faces
    // against their normals. To wrap past a full turn, pass a larger end angle, as `_arena` does
    // with 3 * PI.
    const float s0 = a0 + (a1 - a0) * i / n, s1 = a0 + (a1 - a0) * (i + 1) / n;
    const V keluar(std::cos(s0), 0, std::sin(s0));
    quad(m, titik(s0, ri, yt), titik(s1, ri, yt), titik(s1, ro, yt), titik(s0, ro, yt), V::UNIT_Y);
    quad(m, titik(s0, ri, yb), titik(s0, ro, yb), titik(s1, ro, yb), titik(s1, ri, yb), V::NEGATIVE_UNIT_Y);
    quad(m, titik(s0, ro, yt), titik(s1, ro, yt), titik(s1, ro, yb), titik(s0, ro, yb), keluar);
    quad(m, titik(s1, ri, yt), titik(s0, ri, yt), titik(s0, ri, yb), titik(s1, ri, yb), -keluar);
    if (i == 0)
      quad(m, titik(s0, ro, yt), titik(s0, ri, yt), titik(s0, ri, yb), titik(s0, ro, yb),
           V(std::sin(a0), 0, -std::cos(a0)));
    if (i == n - 1)
      quad(m, titik(s1, ri, yt), titik(s1, ro, yt), titik(s1, ro, yb), titik(s1, ri, yb),
           V(-std::sin(a1), 0, std::cos(a1)));
  }
  mesin::geometri::hitung_batas(m);
  char kunci[48];
  // The prefix separates this material from the one `_bahan` stores for the same colour and glow,
  // which keeps its own culling.
  std::snprintf(kunci, sizeof kunci, "dua_sisi|%s|%.3f", warna.c_str(), nyala);
  auto& bahan = _mat[kunci];
  if (!bahan) {
    mesin::SpesBahan s;
    // Copies the ordinary material's settings and then changes only the culling, so both look
    // alike. `_bahan` may insert into `_mat` while `bahan` still refers to an entry, so `_mat` has
    // to be a container whose references survive insertion.
    if (const auto* asal = mesin::Bahan::spes(_bahan(warna, nyala))) s = *asal;
    s.cull = mesin::Cull::tidak;
    bahan = mesin::Bahan::ambil(s);
  }
  auto* j = tambah<mesin::Jala>(mesin::bentuk::dari(m), bahan);
  // The body reads the vertices and indices after the drawn shape is made, so `m` must not be
  // moved into `dari` above.
  if (padat) _badan_mesh(*j, m);
  return j;
}

namespace {
constexpr float JARAK_PENONTON_KASAR = 40.0f;  // from the crowd's bounds
}

mesin::Instans* Dunia::_penonton(const Ogre::Vector3& c, float g0, float g1) {
  mesin::SpesBahan s;
  s.tanpa_cahaya = true;
  s.transparan = true;
  s.albedo = Ogre::ColourValue(1, 1, 1, 0.75f);
  auto* ins = tambah<mesin::Instans>(mesin::bentuk::kapsul(0.2f, 0.9f, 6, 2), mesin::Bahan::ambil(s));
  ins->atur_nama("penonton");
  // Flat-coloured figures: from afar their round caps are a few centimetres of a pixel or two.
  ins->atur_jauh(mesin::bentuk::kapsul(0.2f, 0.9f, 6, 1), JARAK_PENONTON_KASAR);
  int m = 0;
  for (int i = 0; i < 6; ++i) {
    // Same radii as the tiers in `_arena`. The height used below is the tier's top, 0.55 * (i +
    // 1), plus 0.45, half of a figure's 0.9, so that the figures stand on the step.
    const float rr = 7.6f + 0.9f * i;
    // One seat per 0.75 of arc length, so the outer rows hold more: over the arena's 5.44 radians
    // the first row has 55 seats and the last 87.
    const int n = static_cast<int>((g1 - g0) * rr / 0.75f);
    for (int j = 0; j < n; ++j) {
      // Leaves one seat in five empty. The condition holds when j and i are equal modulo 5, so row
      // 0 skips seats 0, 5, 10 and row 1 skips 1, 6, 11; the gaps shift by one per row instead of
      // lining up as an aisle.
      if ((7 * i + 3 * j) % 5 == 0) continue;
      const float a = g0 + (g1 - g0) * (j + 0.5f) / n;
      ins->tambah(c + _di_cincin(a, rr, 0.55f * (i + 1) + 0.45f), Ogre::Quaternion::IDENTITY, V::UNIT_SCALE,
                  mesin::warna(WARNA_PENONTON[(7 * m) % 4]));
      // Counts seated figures only, so the colour order 0, 3, 2, 1 continues across the empty
      // seats.
      ++m;
    }
  }
  return ins;
}

void Dunia::_ai(const Ogre::Vector3& c) {
  // Cylinders are placed by their centre: 32 high at y = 16 stands on the ground. The pieces on
  // top follow the same sum, the cone from 32 to 35 and the mast from 35 to 42.
  _silinder(4.7f, 5.0f, 32, c + V(0, 16, 0), "#1c3a6e", true, 0.3f);
  for (int i = 0; i < 8; ++i) {
    const float y = 4.0f + 4 * i;
    _silinder(5.4f, 5.4f, 0.3f, c + V(0, y, 0), "#eef1f6");
    _cincin(5.45f, 0.06f, c + V(0, y - 0.18f, 0), "#4ff0ff", 2.2f);
  }
  for (int i = 0; i < 12; ++i) {
    const float a0 = i * 2 * PI / 12;
    // Each of the twelve strands is eight straight rods, rising 4 and turning 0.12 radians per
    // rod. One rod ends where the next begins, and radius 5.55 keeps the strand's centre line
    // outside the 5.4 floor discs.
    for (int s = 0; s < 8; ++s)
      _batang(c + _di_cincin(a0 + 0.12f * s, 5.55f, 4.0f * s),
              c + _di_cincin(a0 + 0.12f * (s + 1), 5.55f, 4.0f * (s + 1)), 0.1f, "#9fe8ff", nullptr, 1.0f);
  }
  _silinder(3.2f, 5.2f, 3, c + V(0, 33.5f, 0), "#eef1f6");
  _cincin(4.2f, 0.1f, c + V(0, 33.2f, 0), "#4ff0ff", 2.5f);
  _silinder(0.15f, 0.6f, 7, c + V(0, 38.5f, 0), "#4ff0ff", false, 2.5f);
  // At y = 30 and 3.2 high the logo spans 28.4 to 31.6, between the discs at 28 and 32, and lies
  // just off the wall on the side facing the world's centre.
  _logo(nullptr, c + V(0, 30, 0) + ke_pusat(c) * 5.1f, 3.2f, std::atan2(-c.x, -c.z), 0.6f);
  _papan("AI INNOVATION", "Future is Now", c + V(0, 43, 0));
}

void Dunia::_kreator(const Ogre::Vector3& c) {
  _pod(c + V(-4, 0, 4), 4.6f, 5, "#b06bff");
  _pod(c + V(5, 0, -4), 4.6f, 4, "#ff5fb8");
  _papan("CREATOR DISTRICT", "Create Without Limits", c + V(0, 27, 0));
}

void Dunia::_akademi(const Ogre::Vector3& c) {
  _pod(c, 9.0f, 2, "#38d17a");
  const V d = ke_pusat(c);
  _kotak({2.4f, 3.0f, 0.15f}, c + d * 8.5f + V(0, 1.5f, 0), "#bfe6ff", false, 0.6f)->atur_yaw(yaw_arah(d));
  for (float sz : {-8.0f, 8.0f}) {
    const V p = c + V(-12, 0, sz);
    _pod(p, 4.6f, 2, "#38d17a");
    const V u = V(p.x - c.x, 0, p.z - c.z).normalisedCopy();
    // The bridge runs along the line between the two centres, starting 8.6 from the main one and
    // stopping 4.2 short of the side one, slightly less than the 9.0 and 4.6 given to the pods.
    _jembatan(c + u * 8.6f + V(0, 5.4f, 0), p - u * 4.2f + V(0, 5.4f, 0), "#38d17a");
  }
  _papan("ACADEMY", "Learn. Grow. Lead", c + V(0, 16, 0));
}

void Dunia::_arena(const Ogre::Vector3& c) {
  // Leaves an opening of 0.84 radians round angle PI, the -X side, which faces the world's centre
  // from this district. The end goes past 2 * PI so that g1 stays larger than g0.
  const float g0 = PI + 0.42f, g1 = 3 * PI - 0.42f;
  _silinder(13, 13, 0.06f, c + V(0, 0.03f, 0), "#151a2c");
  for (int i = 0; i < 6; ++i) {
    // Centred at h / 2, each tier reaches from the ground to its own top, so there is no hollow
    // under the higher rows.
    const float h = 0.55f * (i + 1);
    _busur_kotak2(c, 7.6f + 0.9f * i, g0, g1, h / 2, h, 0.9f, i % 2 == 0 ? "#272a44" : "#30335a", 0, true);
  }
  _penonton(c, g0, g1);
  _busur_kotak2(c, 13, g0, g1, 4.25f, 8.5f, 0.4f, "#1b1f33", 0, true);
  // The wall's outer face is at 13.2. These strips span 13.19 to 13.25, sunk slightly into it and
  // standing proud, which avoids two surfaces in one place.
  _busur_kotak2(c, 13.22f, g0, g1, 6.9f, 1.3f, 0.06f, "#6a2cff", 1.3f);
  _busur_kotak2(c, 13.22f, g0, g1, 1.0f, 0.18f, 0.06f, "#4ff0ff", 2.5f);
  _busur_kotak2(c, 13.22f, g0, g1, 8.1f, 0.14f, 0.06f, "#4ff0ff", 2.5f);
  // The lintel over the entrance: it overlaps the wall by 0.02 radians on each side and spans
  // heights 7.0 to 8.5, flush with the wall's top and open below.
  _busur_kotak2(c, 13, PI - 0.44f, PI + 0.44f, 7.75f, 1.5f, 0.5f, "#1b1f33");
  _tulisan("TELVIRA ESPORTS", c + V(-13.3f, 7.75f, 0), 100, false, -PI / 2)->atur_warna(mesin::warna("#e9dcff"));
  _cincin(13.25f, 0.12f, c + V(0, 8.5f, 0), "#b06bff", 2.0f);

  _silinder(3.6f, 3.8f, 0.7f, c + V(0, 0.35f, 0), "#141a2e", true);
  _cincin(3.82f, 0.1f, c + V(0, 0.72f, 0), "#4ff0ff", 2.5f);
  for (float s : {-1.0f, 1.0f}) {
    _kotak({1.0f, 0.8f, 3.0f}, c + V(1.6f * s, 1.1f, 0), "#1f6bff", false, 1.6f);
    _kotak({0.1f, 0.5f, 2.6f}, c + V(1.15f * s, 1.75f, 0), "#0f1428", false);
  }
  for (int k = 0; k < 4; ++k) {
    const float a = k * PI / 2;
    // The direction local +Z takes under yaw `a`, so the same angle places a screen and turns it
    // outward. The screen's face ends at 1.91 and the text stands at 1.93, just in front.
    const V arah(std::sin(a), 0, std::cos(a));
    _kotak({3.6f, 2.2f, 0.12f}, c + arah * 1.85f + V(0, 8.2f, 0), "#2050c8", false, 1.4f)->atur_yaw(a);
    auto* l = _tulisan("LIVE\nTELVIRA CUP", c + arah * 1.93f + V(0, 8.2f, 0), 46, false, a);
    l->atur_garis(4, mesin::warna("#10162a"));
  }
  _kotak({3.8f, 0.2f, 3.8f}, c + V(0, 9.4f, 0), "#0f1428", false);

  _pita(9.0f, 0.14f, c + V(0, 11, 0), "#3a3f55");
  for (int k = 0; k < 4; ++k) {
    const float b = PI / 4 + k * PI / 2;
    const V atas = c + _di_cincin(b, 9, 11);
    _batang(c + V(0, 9.5f, 0), atas, 0.08f, "#3a3f55");
    _batang(atas, c + _di_cincin(b, 13.1f, 8.5f), 0.12f, "#3a3f55");
  }
  auto& sinar = _mat["arena|sinar"];
  // Kept under a key of its own because `_bahan_kaca` creates a new material each time; the six
  // beams share this one.
  if (!sinar) sinar = _bahan_kaca("#7fd8ff", 0.12f, 1.2f);
  for (int k = 0; k < 6; ++k) {
    const float b = 2 * PI * k / 6 + 0.3f;
    const V atas = c + _di_cincin(b, 9, 10.9f), bawah = c + _di_cincin(b + 0.6f, 2, 0.8f);
    // Points from the foot up to the lamp, so the cylinder's narrow top of 0.08 ends at the lamp
    // and its base of 1.0 on the stage. The ends differ by 10.1 in height, so L cannot be zero.
    const V d = atas - bawah;
    const float L = d.length();
    auto* j = tambah<mesin::Jala>(mesin::bentuk::silinder(0.08f, 1.0f, L, 16), sinar);
    j->atur_posisi((atas + bawah) / 2);
    j->atur_orientasi(V::UNIT_Y.getRotationTo(d / L));
    j->atur_bayangan(false);
  }
  _papan("GAMING ARENA", "Play Beyond Limits", c + V(0, 17, 0));
}

void Dunia::_care(const Ogre::Vector3& c) {
  const V d = ke_pusat(c), p(-d.z, 0, d.x);
  // A ring angle as `_di_cincin` uses it, measured from +X, unlike `yaw_arah`, which measures from
  // +Z.
  const float ad = std::atan2(d.z, d.x);
  _silinder(7, 7, 10, c + V(0, 5, 0), "#1c2438", true);
  for (int k = 0; k < 40; ++k) {
    const float a = 2 * PI * k / 40;
    // Keeps the fins off the entrance. They stand 9 degrees (0.157) apart and the entrance looks
    // along the diagonal at 225 degrees, so the limit drops five: the one in the middle and two on
    // each side.
    if (_beda_sudut(a, ad) < 0.32f) continue;
    _kotak({0.12f, 10, 0.5f}, c + _di_cincin(a, 7.15f, 5.0f), "#2c3550", false)->atur_yaw(PI / 2 - a);
  }
  _kotak({4.6f, 8.6f, 0.2f}, c + d * 6.95f + V(0, 4.3f, 0), "#ffd9a0", false, 0.9f)->atur_yaw(yaw_arah(d));
  for (float s : {-1.0f, 1.0f})
    _silinder(0.75f, 0.75f, 10.4f, c + d * 7.2f + p * (3.0f * s) + V(0, 5.2f, 0), "#141a2c", true);
  _silinder(7.9f, 7.6f, 2.4f, c + V(0, 11.2f, 0), "#141a2c");
  _cincin(7.85f, 0.08f, c + V(0, 9.98f, 0), "#ffd9a0", 2.6f);
  _cincin(7.95f, 0.06f, c + V(0, 12.4f, 0), "#ffd9a0", 2.0f);
  auto* nama = _tulisan("TELVIRA CARE", c + d * 7.98f + V(0, 11.2f, 0), 110, false, yaw_arah(d));
  nama->atur_garis(0, mesin::warna("#10162a"));
  const V k = c + d * 11.2f;
  _silinder(5.6f, 5.6f, 0.06f, k + V(0, 0.04f, 0), "#d9d4e0");
  _silinder(4.0f, 4.1f, 0.5f, k + V(0, 0.25f, 0), "#e7e9ef", true);
  _silinder(3.75f, 3.75f, 0.05f, k + V(0, 0.48f, 0), "#3d8fd6", false, 0.5f);
  _cincin(4.05f, 0.06f, k + V(0, 0.52f, 0), "#ffd9a0", 2.0f);
  // The central jet is made first because the eight small ones below are given its pointer.
  auto* pancur = _semprot(k + V(0, 0.5f, 0), 2.8f, 4, 70);
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * PI * i / 8;
    _semprot(k + _di_cincin(a, 2.4f, 0.5f), 1.3f, 3, 22, pancur);
    _bola(0.45f, k + _di_cincin(a + 0.4f, 4.9f, 0.45f), "#2a3142");
  }
  _papan("SERVICE CENTER", "Care That Lasts", c + V(0, 19, 0));
}

void Dunia::_taman(const Ogre::Vector3& c) {
  _silinder(14, 14, 0.05f, c + V(0, 0.025f, 0), "#5fa356");
  // The flat layers lie at slightly rising heights, lawn top 0.05, then 0.06 and 0.08, so that
  // they do not share a plane.
  _cincin(9, 0.6f, c + V(0, 0.06f, 0), "#bdb7c9", 0);
  _cincin(9.6f, 0.15f, c + V(0, 0.08f, 0), "#38d17a", 1.8f);
  _silinder(3, 3, 0.3f, c + V(0, 0.15f, 0), "#7d8696", true);
  // The posts run from 0.3, the base's top, to 2.5, where the roof disc begins; changing one
  // height means changing the others.
  for (int i = 0; i < 3; ++i)
    _kotak({0.35f, 2.2f, 0.35f}, c + _di_cincin(2 * PI * i / 3, 2.2f, 1.4f), "#38d17a", false, 1.5f);
  _silinder(2.8f, 2.8f, 0.2f, c + V(0, 2.6f, 0), "#38d17a", false, 0.8f);
  for (int i = 0; i < 6; ++i) {
    const float b = 2 * PI * i / 6 + 0.3f;
    _bangku(c + _di_cincin(b, 6.0f, 0), b + PI / 2);
  }
  _papan("CIRCULAR TECH PARK", "Better Tech, Better Future", c + V(0, 10, 0));
}

}  // namespace skrip
