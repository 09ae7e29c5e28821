// Green spaces and housing: the jogging track and its footpaths, the promenade with its pots, the
// housing blocks, the playground, and the planting of the plaza, the tower, the avenues and the park.
#include <cmath>
#include <cstdio>
#include <string_view>

#include "skrip/dunia.hpp"
#include <OgreMovableObject.h>

#include "mesin/grafis/bahan.hpp"
#include "skrip/isi.hpp"

namespace skrip {

namespace {

// Lays out the grounds around the tower in polar terms: nearly everything is an angle and a radius
// from the world centre, which _di_cincin turns into a point. _ruang_hijau drives the track,
// paths, promenade, housing and playground, then hands the child count it took at the start to a
// last pass; _hijau plants the rest on its own. The SETAPAK table is shared: the paths are drawn
// from it and the track's hedge asks _dekat_setapak where to leave gaps, so moving a path moves
// its gap too. Small plants go through tanam, which switches their shadows off.
constexpr float PI = 3.14159265358979f;
using V = Ogre::Vector3;
using mesin::geometri::Mesh;

float rad(float derajat) { return derajat * PI / 180.0f; }

// The loops below index these lists with a literal count (% 4, % 3 or j < 4) that equals the
// list's length, so a list that loses an entry must have its loop changed too or it is read past
// the end.
constexpr const char* BUNGA_POT[] = {"alam/flower_redA", "alam/plant_bushDetailed", "alam/flower_purpleA",
                                     "alam/flower_yellowA"};
constexpr const char* PAGAR_HIDUP[] = {"alam/plant_bushLarge", "alam/flower_yellowA", "alam/plant_bushDetailed",
                                       "alam/flower_purpleA"};
constexpr const char* BUNGA_PLANTER[] = {"alam/flower_redA", "alam/flower_yellowA", "alam/flower_purpleA",
                                         "alam/plant_bushSmall"};
constexpr const char* BUNGA_BEDENG[] = {"alam/flower_redA", "alam/flower_purpleA", "alam/flower_yellowA"};
constexpr const char* BUNGA_TAMAN[] = {"alam/flower_redA", "alam/flower_yellowA", "alam/flower_purpleA",
                                       "alam/grass_large"};
constexpr float JARAK_TANAMAN = 60.0f;  // hedge, pots, rooftop plants

// Recurses because a model may hang its meshes on child nodes. It reaches only the objects
// attached at the time of the call.
void tanpa_bayangan(mesin::Simpul& s) {
  for (auto* o : s.objek()) o->setCastShadows(false);
  for (auto& a : s.anak()) tanpa_bayangan(*a);
}

// A small plant: its shadow would be a few pixels, so it casts none (half the draws per plant).
void tanam(mesin::Simpul& induk, const char* nama, const V& pos, float yaw, float skala = Isi::SKALA_PERABOT,
           float jarak = Isi::JARAK_PROP) {
  // When nothing could be placed, taruh gives null and the plant is simply left out.
  if (auto* p = Isi::taruh(induk, nama, pos, yaw, skala, false, jarak)) tanpa_bayangan(*p);
}

}  // namespace

// Each entry is an angle in degrees, then the inner and outer radius. A path that appears twice
// with the same angle is broken in the middle, as at 26.5° between 61.4 and 78.6.
const std::array<Dunia::Setapak, 13> Dunia::SETAPAK = {{
    {26.5f, 51.6f, 61.4f},
    {26.5f, 78.6f, 91.9f},
    {161.5f, 51.6f, 61.4f},
    {161.5f, 78.6f, 91.9f},
    {206.5f, 51.6f, 61.4f},
    {206.5f, 78.6f, 91.9f},
    {341.5f, 51.6f, 61.4f},
    {341.5f, 78.6f, 91.9f},
    {64.5f, 51.6f, 76.8f},
    {245.0f, 51.6f, 91.9f},
    {295.0f, 51.6f, 91.9f},
    {55.0f, 79.2f, 91.9f},
    {125.0f, 79.2f, 91.9f},
}};

// Order matters: _ruang_hijau gives the name sign to the first two entries only.
const std::array<Dunia::Hunian, 6> Dunia::HUNIAN = {{
    {74.0f, 72.0f},
    {106.0f, 72.0f},
    {81.0f, 85.5f},
    {99.0f, 85.5f},
    {63.0f, 84.0f},
    {117.0f, 84.0f},
}};

bool Dunia::_dekat_setapak(float a, float r, float jarak) const {
  for (const Setapak& s : SETAPAK) {
    // Paths are matched by radius first, with 2 m of slack at both ends. At r = 91 the path ending
    // at 76.8 is passed over, while those ending at 91.9 go on to the angle test.
    if (r < s.dari - 2 || r > s.ke + 2) continue;
    // Angle times radius is the distance along the arc. With r = 91 and jarak = 2.6, a point
    // 1.625° away is 2.58 m off and counts as near.
    if (_beda_sudut(a, rad(s.sudut_derajat)) * r < jarak) return true;
  }
  return false;
}

void Dunia::_ruang_hijau() {
  // Taken before anything is added, so that the closing call can tell this method's children from
  // earlier ones. New pieces belong between the two.
  const std::size_t awal = anak().size();
  _jogging_track();
  for (const Setapak& s : SETAPAK) _setapak(rad(s.sudut_derajat), s.dari, s.ke);
  // The promenade runs from 55° to 125°. Its inner edge at 76.8 is where the 64.5° path ends, and
  // its outer edge at 79.2 is where the 55° and 125° paths begin, so these radii must change
  // together with SETAPAK.
  _sektor_datar(76.8f, 79.2f, rad(55), rad(125), 0.06f, "#dcd7e4");
  _sektor_datar(76.65f, 76.8f, rad(55), rad(125), 0.07f, "#38d17a", 1.2f);
  _sektor_datar(79.2f, 79.35f, rad(55), rad(125), 0.07f, "#38d17a", 1.2f);
  // Pots alternate between the two sides, each 1.4 m clear of the promenade's edge: 80.6 - 79.2
  // outside and 76.8 - 75.4 inside.
  for (int i = 0; i < 15; ++i) _pot_bunga(_di_cincin(rad(57.5f + 5.0f * i), i % 2 == 0 ? 80.6f : 75.4f, 0), i);
  for (std::size_t i = 0; i < HUNIAN.size(); ++i)
    _hunian(_di_cincin(rad(HUNIAN[i].sudut_derajat), HUNIAN[i].r, 0), i < 2);
  _taman_bermain(_di_cincin(rad(90), 84.5f, 0));
  _nyala_tanpa_bayangan(awal);
}

void Dunia::_sektor_datar(float r_dalam, float r_luar, float a0, float a1, float y, const std::string& warna,
                          float nyala) {
  // One segment per 2°, never fewer than four. The small addend keeps rounding from losing a
  // segment: 70° / 2° may come out just under 35, which the cast would cut to 34.
  const int n = std::max(4, static_cast<int>(std::abs(a1 - a0) / rad(2) + 1e-4f));
  Mesh m;
  for (int i = 0; i < n; ++i) {
    const float s0 = a0 + (a1 - a0) * i / n, s1 = a0 + (a1 - a0) * (i + 1) / n;
    const auto idx = static_cast<std::uint32_t>(m.posisi.size());
    // Every segment gets four vertices of its own, in the order inner start, inner end, outer end,
    // outer start; the index lists below rely on that order.
    for (auto [r, s] : {std::pair{r_dalam, s0}, {r_dalam, s1}, {r_luar, s1}, {r_luar, s0}}) {
      m.posisi.push_back({r * std::cos(s), y, r * std::sin(s)});
      m.normal.push_back({0, 1, 0});
      // The texture coordinates are the ground position itself, so a pattern runs on across
      // segments and between neighbouring sectors without a seam.
      m.uv.push_back({r * std::cos(s), r * std::sin(s)});
    }
    // Counter-clockwise seen from above whichever way the angles run.
    if (a1 >= a0) m.indeks.insert(m.indeks.end(), {idx, idx + 1, idx + 2, idx, idx + 2, idx + 3});
    else m.indeks.insert(m.indeks.end(), {idx, idx + 2, idx + 1, idx, idx + 3, idx + 2});
  }
  // Must follow the last vertex, since the bounds are worked out from the finished mesh.
  mesin::geometri::hitung_batas(m);
  auto* j = tambah<mesin::Jala>(mesin::bentuk::dari(m), _bahan(warna, nyala));
  j->atur_bayangan(false);
}

void Dunia::_jogging_track() {
  // The centre line lies inside the track's own ring, so it sits 1 cm higher to keep the two
  // surfaces from flickering. The pale borders only touch the track's edges at 91.9 and 94.5.
  _cincin_datar(91.9f, 94.5f, 0.05f, "#c4553f");
  _cincin_datar(93.15f, 93.25f, 0.06f, "#f4f2ea");
  _cincin_datar(91.75f, 91.9f, 0.065f, "#e9e6dc");
  _cincin_datar(94.5f, 94.65f, 0.065f, "#e9e6dc");
  for (int i = 0; i < 40; ++i) {
    const V p = _di_cincin(rad((i + 0.5f) * 360.0f / 40), 95.4f, 0);
    _silinder(0.06f, 0.09f, 3.6f, p + V(0, 1.8f, 0), "#d5dae4");
    _bola(0.22f, p + V(0, 3.7f, 0), "#fff4d6", 2.5f);
  }
  for (int i = 0; i < 64; ++i) {
    const float a = rad(i * 360.0f / 64);
    // Leaves the hedge open where a path meets the track. Plants stand 5.625° apart, so for the
    // path at 26.5° only the one at 28.125° is dropped.
    if (_dekat_setapak(a, 91.0f, 2.6f)) continue;
    tanam(*this, PAGAR_HIDUP[i % 4], _di_cincin(a, 90.9f, 0), a, 2.6f, JARAK_TANAMAN);
  }
  for (int i = 0; i < 12; ++i) {
    // No path check is needed here: the nearest path to any bench is 3.5° away, about 5.5 m at
    // this radius. Recheck that if either set of angles changes.
    const float a = rad(15.0f + 30.0f * i);
    _bangku(_di_cincin(a, 89.6f, 0), 3 * PI / 2 - a);
  }
  for (int i = 0; i < 8; ++i) {
    const float a = rad(45.0f * i + 8);
    const V p = _di_cincin(a, 95.8f, 0);
    _kotak({0.12f, 2.4f, 0.12f}, p + V(0, 1.2f, 0), "#2a3142", false);
    // This yaw lays the board's width along the radius, so its broad faces look along the track at
    // people coming round it.
    _kotak({1.6f, 0.8f, 0.08f}, p + V(0, 2.4f, 0), "#c4553f", false, 0.6f)->atur_yaw(PI - a);
    char teks[48];
    // The distance shown is the arc length from angle zero, R_JOGING times the angle in radians,
    // rounded to a whole metre.
    std::snprintf(teks, sizeof teks, "JOGGING TRACK\n%d m", static_cast<int>(std::lround(R_JOGING * a)));
    _tulisan(teks, _di_cincin(a, 95.73f, 2.4f), 22, true)->atur_garis(4, mesin::warna("#10162a"));
  }
}

void Dunia::_setapak(float a, float r0, float r1) {
  // u points outward along the path and v across it, so the rest of the method can work in path
  // terms at any angle.
  const V u(std::cos(a), 0, std::sin(a)), v(-std::sin(a), 0, std::cos(a));
  const V m = u * ((r0 + r1) / 2);
  const float L = r1 - r0, yaw = _yaw_keluar(a);
  _kotak({2.4f, 0.03f, L}, m + V(0, 0.06f, 0), "#dcd7e4", false)->atur_yaw(yaw);
  // A 0.12 m strip centred at 1.26 starts exactly at 1.2, the edge of the 2.4 m slab.
  for (float s : {-1.26f, 1.26f})
    _kotak({0.12f, 0.04f, L}, m + v * s + V(0, 0.07f, 0), "#38d17a", false, 1.2f)->atur_yaw(yaw);
  int k = 0;
  // Pots start 4 m in, follow every 8 m on alternating sides, and stop 3 m short of the end. The
  // stretch from 51.6 to 61.4 gets one, at 55.6; the one from 51.6 to 91.9 gets five.
  for (float t = r0 + 4; t < r1 - 3; t += 8, ++k) _pot_bunga(u * t + v * (k % 2 == 0 ? -2.4f : 2.4f), k);
}

void Dunia::_pot_bunga(const Ogre::Vector3& p, int i) {
  _silinder(0.95f, 1.05f, 0.5f, p + V(0, 0.25f, 0), "#eef1f6", true);
  _silinder(0.85f, 0.85f, 0.04f, p + V(0, 0.52f, 0), "#4a7a3a");
  // The double modulo keeps the index in 0 to 3 for a negative i as well: -1 gives 3.
  tanam(*this, BUNGA_POT[((i % 4) + 4) % 4], p + V(0, 0.5f, 0), 1.3f * i, 2.4f, JARAK_TANAMAN);
}

void Dunia::_hunian(const Ogre::Vector3& p, bool papan) {
  // The angle is recovered from the position, so p has to be off the world centre for the block to
  // face properly.
  const float a = std::atan2(p.z, p.x);
  auto* g = tambah<mesin::Simpul>("hunian");
  g->atur_posisi(p);
  g->atur_yaw(_yaw_keluar(a));  // local +Z away from the centre, -Z toward it
  // The first block creates the glass material and stores it under this key; the other blocks find
  // it there and share it.
  auto& kaca = _mat["hunian|kaca"];
  if (!kaca) kaca = _bahan_kaca("#8fc4ea", 0.85f, 0.3f);
  // A box with a cylinder at either end makes a plan with rounded ends, 11.8 m long and 6.8 m
  // deep. The slabs, core and roof repeat the same box and two cylinders at other sizes.
  g->tambah<mesin::Jala>(mesin::bentuk::kotak({5.0f, 12.8f, 6.8f}), kaca)->atur_posisi({0, 6.4f, 0});
  for (float s : {-2.5f, 2.5f})
    g->tambah<mesin::Jala>(mesin::bentuk::silinder(3.4f, 3.4f, 12.8f, 24), kaca)->atur_posisi({s, 6.4f, 0});
  // The dark core stays 0.2 m inside the glass all round, so the two surfaces never coincide.
  _kotak({5.0f, 12.8f, 6.4f}, {0, 6.4f, 0}, "#1c2a44", true, 0, g);
  for (float s : {-2.5f, 2.5f}) _silinder(3.2f, 3.2f, 12.8f, {s, 6.4f, 0}, "#1c2a44", true, 0, g);
  for (int i = 0; i < 4; ++i) {
    // y is the top of each storey's slab: 3.2, 6.4, 9.6 and 12.8, the last level with the top of
    // the glass.
    const float y = 3.2f * (i + 1);
    _kotak({5.0f, 0.3f, 8.0f}, {0, y - 0.15f, 0}, "#f2f4f8", false, 0, g);
    for (float s : {-2.5f, 2.5f}) {
      _silinder(4.0f, 4.0f, 0.3f, {s, y - 0.15f, 0}, "#f2f4f8", false, 0, g);
      _pita(3.75f, 0.16f, {s, y + 0.1f, 0}, "#4f9a4a", g);
    }
    for (float z : {-3.85f, 3.85f}) _kotak({5.0f, 0.3f, 0.3f}, {0, y + 0.1f, z}, "#4f9a4a", false, 0, g);
    _kotak({5.0f, 0.06f, 0.06f}, {0, y - 0.32f, -4.0f}, "#4ff0ff", false, 2.0f, g);
  }
  _kotak({5.0f, 0.2f, 6.8f}, {0, 12.92f, 0}, "#e9edf3", false, 0, g);
  for (float s : {-2.5f, 2.5f}) _silinder(3.4f, 3.4f, 0.2f, {s, 12.92f, 0}, "#e9edf3", false, 0, g);
  for (int i = 0; i < 3; ++i)
    _kotak({1.4f, 0.08f, 2.2f}, {-2.6f + 1.7f * i, 13.25f, 0.6f}, "#203f86", false, 0.2f, g)
        ->atur_rotasi({-0.35f, 0, 0});
  tanam(*g, "alam/plant_bushSmall", {4.2f, 12.9f, 0}, 0, 2.4f, JARAK_TANAMAN);
  tanam(*g, "alam/plant_bushSmall", {-4.6f, 12.9f, -0.8f}, 1.0f, 2.4f, JARAK_TANAMAN);
  _kotak({2.2f, 2.6f, 0.1f}, {0, 1.3f, -3.42f}, "#ffe2b0", false, 0.8f, g);
  _kotak({3.2f, 0.15f, 1.6f}, {0, 2.9f, -4.1f}, "#f2f4f8", false, 0, g);
  // Turned by PI to be read from the -Z side, which faces the centre and also holds the door.
  if (papan) _tulisan("TELVIRA RESIDENCES", {0, 13.8f, -4.1f}, 70, false, PI, g);
}

// Offsets are along the world axes and nothing is turned to the angle of c. The sign and seats lie
// toward the centre only because the caller uses 90°, where the centre is in -Z.
void Dunia::_taman_bermain(const Ogre::Vector3& c) {
  _silinder(5.2f, 5.2f, 0.05f, c + V(0, 0.05f, 0), "#3a7bd5");
  _cincin(5.2f, 0.12f, c + V(0, 0.09f, 0), "#f4f2ea", 0.3f);
  _silinder(1.8f, 1.8f, 0.06f, c + V(-1.8f, 0.08f, 0.6f), "#f2b33d");
  const V m = c + V(-1.8f, 0, 0.6f);
  _kotak({1.4f, 2.0f, 1.4f}, m + V(0, 1.0f, 0), "#eef1f6", true);
  _silinder(0.9f, 0.9f, 0.12f, m + V(0, 2.6f, 0), "#f2b33d");
  for (float sx : {-0.6f, 0.6f})
    for (float sz : {-0.6f, 0.6f}) _silinder(0.06f, 0.06f, 0.6f, m + V(sx, 2.3f, sz), "#eef1f6");
  // The tilt drops the +Z end: a 3.4 m slide at 0.62 rad falls about 1.98 m, from the top of the 2
  // m tower almost to the ground.
  _kotak({0.9f, 0.12f, 3.4f}, m + V(0, 1.0f, 2.2f), "#f2b33d", false)->atur_rotasi({0.62f, 0, 0});
  const V k = c + V(2.4f, 0, -0.6f);
  for (int i = 0; i < 4; ++i) _pita(1.6f - 0.35f * i, 0.05f, k + V(0, 0.2f + 0.42f * i, 0), "#4ff0ff", nullptr, 0.8f);
  for (int i = 0; i < 6; ++i) _busur_tegak(k, 1.6f, rad(60.0f * i), "#4ff0ff");
  static constexpr const char* KURSI[] = {"#ff5fb8", "#38d17a", "#f2b33d"};
  for (int i = 0; i < 3; ++i) {
    const V p = c + V(-0.4f + 1.3f * i, 0, -3.2f);
    _silinder(0.06f, 0.06f, 0.5f, p + V(0, 0.25f, 0), "#9aa3b5");
    _bola(0.32f, p + V(0, 0.65f, 0), KURSI[i]);
  }
  _tulisan("PLAYGROUND", c + V(0, 3.6f, -4.4f), 50, true)->atur_warna(mesin::warna("#ffe9a8"));
}

// Draws a quarter circle as six straight rods of 15° each, from r out in direction a up to a point
// r above the start. Six calls spread over the full circle meet at that top point and form a dome.
void Dunia::_busur_tegak(const Ogre::Vector3& k, float r, float a, const std::string& warna) {
  auto titik = [&](int i) {
    const float t = (i / 6.0f) * PI / 2;
    return k + V(r * std::cos(a) * std::cos(t), 0.2f + r * std::sin(t), r * std::sin(a) * std::cos(t));
  };
  for (int i = 0; i < 6; ++i) _batang(titik(i), titik(i + 1), 0.05f, warna, nullptr, 0.8f);
}

void Dunia::_hijau() {
  for (int i = 0; i < 8; ++i) {
    if (i == 1 || i == 2) continue;  // the two flanking the entrance
    const float s = rad(22.5f + 45.0f * i);
    const V p = _di_cincin(s, 22, 0);
    _silinder(1.3f, 1.4f, 0.6f, p + V(0, 0.3f, 0), "#d5d0dc", true);
    _silinder(1.15f, 1.15f, 0.05f, p + V(0, 0.62f, 0), "#4a7a3a");
    Isi::taruh(*this, i % 2 == 0 ? "alam/tree_palmDetailedTall" : "alam/tree_detailed", p + V(0, 0.6f, 0), s, 2.4f);
    for (int j = 0; j < 4; ++j) {
      // The 0.4 rad offset only turns the group; at 0.8 m the four flowers stay inside the soil's
      // 1.15 m radius.
      const float b = j * PI / 2 + 0.4f;
      tanam(*this, BUNGA_PLANTER[j], p + V(0.8f * std::cos(b), 0.6f, 0.8f * std::sin(b)), b);
    }
  }
  for (int i = 0; i < 30; ++i) {
    const float a = rad(12.0f * i);
    // Keeps the entrance at 90° free. 0.45 rad is about 25.8°, so the plants at 72°, 84°, 96° and
    // 108° are dropped and those at 60° and 120° stay.
    if (_beda_sudut(a, PI / 2) < 0.45f) continue;
    tanam(*this, i % 2 == 0 ? "alam/plant_bushLarge" : "alam/flower_yellowA", _di_cincin(a, R_GEDUNG + 2.4f, 0), a,
          2.6f);
  }
  for (const Distrik& d : DISTRIK) {
    if (std::string_view(d.kunci) == "hall") continue;
    // u points from the centre to the district and v is u turned a quarter, so the two beds flank
    // the avenue 5.2 m to either side.
    const V u = V(d.pusat.x, 0, d.pusat.z).normalisedCopy(), v(-u.z, 0, u.x);
    for (float sigma : {-1.0f, 1.0f}) {
      const V c = u * 51.5f + v * (5.2f * sigma);
      _silinder(1.6f, 1.6f, 0.12f, c + V(0, 0.06f, 0), "#4a7a3a");
      for (int j = 0; j < 6; ++j) {
        const float b = rad(60.0f * j);
        tanam(*this, BUNGA_BEDENG[j % 3], c + V(std::cos(b), 0, std::sin(b)), b, 2.6f);
      }
      tanam(*this, "alam/plant_bushDetailed", c, 0, 2.4f);
    }
  }
  const V taman = pusat_distrik("taman");
  // 28 is a multiple of the four kinds, so the sequence closes round the circle without a repeat
  // at the joint.
  for (int j = 0; j < 28; ++j) {
    const float b = rad(360.0f * j / 28);
    tanam(*this, BUNGA_TAMAN[j % 4], taman + V(11.2f * std::cos(b), 0, 11.2f * std::sin(b)), b, 2.8f);
  }
}

}  // namespace skrip
