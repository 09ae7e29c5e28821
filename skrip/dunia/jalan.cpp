// The ring road, sidewalks, fence, sports courts and the traffic node.
#include <OgreMovableObject.h>

#include <cmath>
#include <string_view>

#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"
#include "skrip/isi.hpp"
#include "skrip/lalu_lintas.hpp"

namespace skrip {

namespace {

constexpr float PI = 3.14159265358979f;
using V = Ogre::Vector3;

constexpr const char* GARIS = "#f4f6fb";
// Markings are 0.02 thick, so centred here they span 0.085 to 0.105: they rest on the surface, and
// their top faces never share a plane with it.
constexpr float Y_GARIS = 0.095f;  // line markings lie on the playing surface (top 0.085)

// One court kind: playing area, colours, title and fence height.
struct JenisLapangan {
  const char* jenis;
  // panjang is measured along the court's local X and lebar along its local Z, between the outer
  // lines; apron and fence are added outside them.
  float panjang, lebar;
  const char* permukaan;
  const char* apron;
  const char* judul;
  float pagar;
};
constexpr JenisLapangan JENIS_LAPANGAN[] = {
    {"futsal", 18, 11, "#2f7d5c", "#3b4458", "FUTSAL COURT", 2.2f},
    {"voli", 14, 8, "#d9c38c", "#cdb27a", "BEACH VOLLEYBALL", 0.9f},
    {"basket", 15, 9, "#b8613a", "#3b4458", "BASKETBALL COURT", 0.9f},
    {"tenis", 18, 9, "#3a6fb5", "#3b4458", "TENNIS COURT", 2.2f},
};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown kind.
const JenisLapangan* cari_jenis(std::string_view jenis) {
  for (const auto& j : JENIS_LAPANGAN)
    if (jenis == j.jenis) return &j;
  return nullptr;
}

}  // namespace

// One angle per district, in the order of DISTRIK, taken from the direction of its centre. atan2
// answers in -PI to PI, so negative results are moved up by a full turn: a centre straight along
// -Z gives -PI/2 and becomes 3 PI/2. The array has eight slots, so DISTRIK must not grow beyond
// eight entries, and with fewer the unused slots would read as a road at angle 0.
std::array<float, 8> Dunia::_sudut_jalan() {
  std::array<float, 8> a{};
  for (std::size_t i = 0; i < DISTRIK.size(); ++i) {
    float s = std::atan2(DISTRIK[i].pusat.z, DISTRIK[i].pusat.x);
    if (s < 0) s += 2 * PI;
    a[i] = s;
  }
  return a;
}

// Shortest way round between two angles, always within 0 to PI, whichever comes first. For 0.1 and
// 6.2 the plain difference is 6.1, which is more than PI, so the result is about 0.18.
float Dunia::_beda_sudut(float a, float b) {
  float d = std::fmod(std::abs(a - b), 2 * PI);
  return d > PI ? 2 * PI - d : d;
}

namespace {
// Walks the whole subtree and turns shadows off for meshes whose material glows. Nodes that are
// not meshes are passed through, so glowing parts inside groups are reached as well.
void glow_tanpa_bayangan(mesin::Simpul& s) {
  if (auto* j = dynamic_cast<mesin::Jala*>(&s)) {
    const mesin::SpesBahan* b = mesin::Bahan::spes(j->bahan());
    if (b && b->nyala > 0) j->atur_bayangan(false);
  }
  for (auto& a : s.anak()) glow_tanpa_bayangan(*a);
}
}  // namespace

// Unlike glow_tanpa_bayangan this ignores the material: every object attached to the node or its
// descendants stops casting.
static void tanpa_bayangan(mesin::Simpul& s) {
  for (auto* o : s.objek()) o->setCastShadows(false);
  for (auto& a : s.anak()) tanpa_bayangan(*a);
}

// Treats only the children from index dari on. Callers note anak().size() before they build and
// call this last; anything added after the call keeps its shadows.
void Dunia::_nyala_tanpa_bayangan(std::size_t dari) {
  for (std::size_t i = dari; i < anak().size(); ++i) glow_tanpa_bayangan(*anak()[i]);
}

// True when angle s is closer than batas, in radians, to any district road; used to keep dashes
// and lamps out of the junctions.
static bool dekat_jalan(float s, float batas) {
  for (float a : Dunia::_sudut_jalan())
    if (Dunia::_beda_sudut(s, a) < batas) return true;
  return false;
}

// The flat layers rise in small steps so they do not flicker against each other: asphalt at 0.035,
// edge lines at 0.045, centre dashes at 0.05, crossings at 0.055. A new layer needs a height of
// its own.
void Dunia::_jalan_lingkar() {
  const std::size_t awal = anak().size();
  constexpr float r = R_LINGKAR;
  _cincin_datar(r - 3.6f, r + 3.6f, 0.035f, "#2b3040");
  _cincin_datar(r - 3.45f, r - 3.3f, 0.045f, "#e9e6dc");
  _cincin_datar(r + 3.3f, r + 3.45f, 0.045f, "#e9e6dc");
  for (int i = 0; i < 72; ++i) {
    const float s = 2 * PI * i / 72;
    // Dashes are 5 degrees apart, about 0.087 rad, and the limit is just above that. A road at
    // angle 0 therefore removes three of them, at 355, 0 and 5 degrees.
    if (dekat_jalan(s, 0.09f)) continue;
    _kotak({0.18f, 0.02f, 2.2f}, _di_cincin(s, r, 0.05f), "#e9e6dc", false)->atur_yaw(-s);
  }
  for (float a : _sudut_jalan()) {
    // u points outward along the road and v along the ring. The six bars are spread along v, from
    // -2.5 to 2.5 around the road's axis.
    const V u(std::cos(a), 0, std::sin(a)), v(-std::sin(a), 0, std::cos(a));
    for (int j = 0; j < 6; ++j)
      _kotak({0.45f, 0.02f, 6.4f}, u * r + v * (-2.5f + j) + V(0, 0.055f, 0), "#f4f2ea", false)
          ->atur_yaw(_yaw_keluar(a));
  }
  _nyala_tanpa_bayangan(awal);
}

void Dunia::_trotoar() {
  const std::size_t awal = anak().size();
  constexpr float r = R_LINGKAR;
  _pelat_cincin(r - 6.2f, r - 3.6f, 0.09f, 0.09f, "#d9d4e0", "#d9d4e0", false, "keramik");
  _pelat_cincin(r + 3.6f, r + 6.4f, 0.09f, 0.09f, "#d9d4e0", "#d9d4e0", false, "keramik");
  // The kerbs straddle the seam between asphalt and sidewalk at 3.6 and stand 0.05 higher than the
  // paving, which hides the joint.
  _pelat_cincin(r - 3.75f, r - 3.55f, 0.14f, 0.14f, "#c3c9d6", "", false);
  _pelat_cincin(r + 3.55f, r + 3.75f, 0.14f, 0.14f, "#c3c9d6", "", false);
  for (int i = 0; i < 32; ++i) {
    // The half step puts the first lamp pair at 5.625 degrees, with 11.25 degrees between pairs.
    // Pairs too close to a district road are dropped, so fewer than 32 may remain.
    const float a = (i + 0.5f) * 2 * PI / 32;
    if (dekat_jalan(a, 0.1f)) continue;
    // Equals PI/2 - a up to a full turn: the yaw that lays a box's Z axis along the radius. Both
    // the arm and the lamp head are longest in Z and so reach across the road's direction.
    const float radial = std::atan2(std::cos(a), std::sin(a));
    for (float rr : {r - 5.2f, r + 5.4f}) {
      const V p = _di_cincin(a, rr, 0);
      const float kepala = rr < r ? rr + 0.5f : rr - 0.5f;  // the head hangs toward the road
      _silinder(0.07f, 0.1f, 4.2f, p + V(0, 2.1f, 0), "#d5dae4");
      _kotak({0.08f, 0.08f, 1.4f}, p + V(0, 4.15f, 0), "#d5dae4", false)->atur_yaw(radial);
      _kotak({0.3f, 0.05f, 1.0f}, _di_cincin(a, kepala, 4.08f), "#fff4d6", false, 3.0f)->atur_yaw(radial);
      _cincin(0.18f, 0.04f, p + V(0, 0.12f, 0), "#4ff0ff", 2.0f);
    }
  }
  _nyala_tanpa_bayangan(awal);
}

void Dunia::_pagar() {
  for (int i = 0; i < 4; ++i) {
    // Quarter turns: sin and cos of q give the side's outward direction, and the same q as yaw
    // sets the panel across it. Panels of 200 at a distance of 98 run past each other at the
    // corners, leaving no opening.
    const float q = i * PI / 2;
    _kotak({200, 1.0f, 0.4f}, V(std::sin(q), 0, std::cos(q)) * 98 + V(0, 0.5f, 0), "#8b5a2b")->atur_yaw(q);
  }
}

Ogre::Vector3 Dunia::_titik_lapangan(float sudut_derajat) {
  return _di_cincin(Ogre::Degree(sudut_derajat).valueRadians(), R_LAPANGAN, 0);
}

void Dunia::_semua_lapangan() {
  const std::size_t awal = anak().size();
  for (const auto& l : LAPANGAN) {
    const Ogre::Vector3 c = _titik_lapangan(l.sudut_derajat);
    _lapangan(l.jenis, c, Ogre::Degree(l.sudut_derajat).valueRadians());
    _titik_bebas.push_back(c);
  }
  _nyala_tanpa_bayangan(awal);
}

// An unknown kind returns before any node is created. All parts hang under g, so they are laid out
// as if the court were at the origin.
void Dunia::_lapangan(const std::string& jenis, const Ogre::Vector3& pusat, float sudut) {
  const JenisLapangan* k = cari_jenis(jenis);
  if (!k) return;
  // Local +X runs along the ring, local +Z toward the world's centre.
  auto* g = tambah<mesin::Simpul>("lapangan " + jenis);
  g->atur_posisi(pusat);
  // At angle 0 the court lies toward +X and the yaw is -PI/2, which turns local +Z to -X, back at
  // the centre.
  g->atur_yaw(-sudut - PI / 2);
  const float p = k->panjang, l = k->lebar;
  _kotak({p + 5, 0.06f, l + 5}, {0, 0.03f, 0}, k->apron, false, 0, g);
  _kotak({p, 0.03f, l}, {0, 0.07f, 0}, k->permukaan, false, 0, g);
  _bingkai_garis(*g, p, l);
  const std::string_view j = jenis;
  auto garis_tengah = [&](float r_lingkar) {
    _garis(*g, {0.1f, 0.02f, l}, {0, Y_GARIS, 0});
    _cincin(r_lingkar, 0.1f, {0, 0.09f, 0}, GARIS, 0, g);
  };
  if (j == "futsal") {
    garis_tengah(1.7f);
    for (float s : {-1.0f, 1.0f}) {
      // A 3 by 6 box centred 1.5 inside the end, so its outer line falls on the goal line: for
      // length 18 it covers x 6 to 9.
      _bingkai_garis(*g, 3, 6, {s * (p / 2 - 1.5f), 0, 0});
      const float x = s * (p / 2 + 0.05f);
      for (float z : {-1.5f, 1.5f}) _kotak({0.12f, 2.0f, 0.12f}, {x, 1.0f, z}, GARIS, true, 0, g);
      _kotak({0.12f, 0.12f, 3.1f}, {x, 2.0f, 0}, GARIS, false, 0, g);
      _kotak({0.05f, 2.0f, 3.0f}, {s * (p / 2 + 0.9f), 1.0f, 0}, "#c9d1df", true, 0, g);
    }
    _bola(0.22f, {2.0f, 0.3f, 1.0f}, "#ffffff", 0, g);
  } else if (j == "basket") {
    garis_tengah(1.6f);
    for (float s : {-1.0f, 1.0f}) {
      // The painted area ends at height 0.095, below the top of the white lines at 0.105, so lines
      // crossing it stay visible.
      _kotak({5.0f, 0.02f, 3.8f}, {s * (p / 2 - 2.5f), 0.085f, 0}, "#2f5f9e", false, 0, g);
      _kotak({0.22f, 3.6f, 0.22f}, {s * (p / 2 + 0.5f), 1.8f, 0}, "#2a3142", true, 0, g);
      _kotak({0.9f, 0.12f, 0.12f}, {s * (p / 2 + 0.05f), 3.4f, 0}, "#2a3142", false, 0, g);
      _kotak({0.06f, 1.05f, 1.8f}, {s * (p / 2 - 0.4f), 3.35f, 0}, GARIS, false, 0, g);
      _cincin(0.25f, 0.04f, {s * (p / 2 - 0.7f), 3.05f, 0}, "#ff6a1a", 0.6f, g);
    }
    _bola(0.13f, {-1.5f, 0.2f, 2.0f}, "#e2672b", 0, g);
  } else {
    // Every kind other than futsal and basket ends up here, and all but tennis get the 2.4 high
    // volleyball net. A new table row with different equipment needs a branch of its own.
    const bool tenis = j == "tenis";
    const float net = tenis ? 1.0f : 2.4f;
    if (tenis) {
      _garis(*g, {0.1f, 0.02f, l - 2.4f}, {0, Y_GARIS, 0});
      for (float s : {-1.0f, 1.0f}) {
        _garis(*g, {p, 0.02f, 0.1f}, {0, Y_GARIS, s * (l / 2 - 1.2f)});
        _garis(*g, {0.1f, 0.02f, l - 2.4f}, {4.2f * s, Y_GARIS, 0});
      }
    }
    for (float s : {-1.0f, 1.0f})
      _kotak({0.12f, net + 0.1f, 0.12f}, {0, (net + 0.1f) / 2, s * (l / 2 + 0.5f)}, "#2a3142", true, 0, g);
    _kotak({0.04f, 0.8f, l + 1.0f}, {0, net - 0.4f, 0}, "#20242c", false, 0, g);
    _kotak({0.06f, 0.08f, l + 1.0f}, {0, net, 0}, GARIS, false, 0, g);
    if (tenis) _bola(0.12f, {2.5f, 0.2f, -1.0f}, "#d4f04a", 0, g);
    else _bola(0.2f, {2.5f, 0.2f, -1.0f}, "#ffffff", 0, g);
  }
  const float h = k->pagar, pp = p + 4, ll = l + 4;
  _kotak({pp, h, 0.06f}, {0, h / 2, -ll / 2}, "#35503f", true, 0, g);
  for (float s : {-1.0f, 1.0f}) {
    _kotak({0.06f, h, ll}, {s * pp / 2, h / 2, 0}, "#35503f", true, 0, g);
    // Each panel is p / 2 long and starts 2 from the middle, leaving a 4 wide gate on the side
    // facing the centre. For p = 18 it runs from 2 to 11, where it meets the side fence at pp / 2.
    _kotak({p / 2, h, 0.06f}, {s * (p / 4 + 2), h / 2, ll / 2}, "#35503f", true, 0, g);  // the gate in between
  }
  for (float s : {-1.0f, 1.0f})
    Isi::taruh(*g, "furnitur/bench", {s * p / 4, 0, -l / 2 - 1.3f}, 0, Isi::SKALA_PERABOT, true, 60);
  // One lamp in each corner, 0.4 inside the fence. taruh may return null, and then that corner
  // just stays without a lamp.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      if (auto* lampu =
              Isi::taruh(*g, "jalan/light-square", {sx * (pp / 2 - 0.4f), 0, sz * (ll / 2 - 0.4f)}, 0, 6.0f, false, 80))
        tanpa_bayangan(*lampu);  // thin poles: their shadows are not worth a draw each
  _tulisan(k->judul, {0, 5.0f, 0}, 70, true, 0, g);
}

void Dunia::_garis(mesin::Simpul& grup, const Ogre::Vector3& ukuran, const Ogre::Vector3& pos) {
  _kotak(ukuran, pos, GARIS, false, 0, &grup);
}

// Only x and z of pusat count; the height is replaced by Y_GARIS. Lines are centred on the edges,
// so the frame reaches 0.05 beyond the given size.
void Dunia::_bingkai_garis(mesin::Simpul& grup, float panjang, float lebar, const Ogre::Vector3& pusat) {
  const V c(pusat.x, Y_GARIS, pusat.z);
  for (float s : {-1.0f, 1.0f}) {
    _garis(grup, {panjang, 0.02f, 0.1f}, c + V(0, 0, s * lebar / 2));
    _garis(grup, {0.1f, 0.02f, lebar}, c + V(s * panjang / 2, 0, 0));
  }
}

void Dunia::_lalu_lintas() {
  _lalu = tambah<LaluLintas>();
  for (int i = 0; i < static_cast<int>(LaluLintas::MODEL.size()); ++i) {
    auto* mobil = Isi::taruh(*_lalu, LaluLintas::MODEL[i], V::ZERO, 0, LaluLintas::SKALA, false, LaluLintas::JARAK);
    if (!mobil) continue;  // a missing model leaves that car out
    // Outer cars get a larger radius and direction 1, inner cars a smaller one and -1, so the two
    // lanes run against each other. Lane, start angle and speed depend on the index alone, so a
    // skipped car does not shift the rest.
    const bool luar = LaluLintas::lajur_luar(i);
    _lalu->tambah(mobil, LaluLintas::sudut_awal(i), R_LINGKAR + (luar ? LaluLintas::LAJUR : -LaluLintas::LAJUR),
                  luar ? 1.0f : -1.0f, LaluLintas::laju(i));
    // tambah_bagian takes no car argument, so it is called right after the tambah of the car whose
    // parts these are. The mesh data is moved, not copied, out of the temporary list.
    std::vector<LaluLintas::Bagian> bagian;
    for (auto& b : Isi::pecah_gerak(*mobil)) bagian.push_back({b.bahan, std::move(b.data), b.simpul, b.bayangan});
    _lalu->tambah_bagian(std::move(bagian));
  }
}

}  // namespace skrip
