// The future city: the layer that floats and moves. Mascot balloon, the elevated pod-train loop
// with its stations, skybridges, holograms, the far fountain, drones, the pod train and the flying
// guide robot; on its way it calls the sidewalk, green-space, banner and coin builders. Also the
// background towers of the skyline ring.
#include <cmath>
#include <numbers>
#include <string_view>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/acak.hpp"
#include "skrip/dunia.hpp"
#include "skrip/udara.hpp"

namespace skrip {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
using V = Ogre::Vector3;

// The tables below hold angles in degrees; everything placed on a ring takes radians, so each
// table angle passes through here first.
float rad(float derajat) { return derajat * PI / 180.0f; }

constexpr float R_KERETA = 58.0f;
// The train height and the deck follow this value, but the glow rings, pylons and station pieces
// carry their own literal heights (15.65, 15.1, 15.4), so raising the loop means changing those as
// well.
constexpr float Y_KERETA = 15.6f;
// Degrees, half a turn apart. The stations and the tower bridges that lead to them both loop over
// this table, which keeps them lined up.
constexpr float STASIUN[] = {67.5f, 247.5f};

struct RuteDrone {
  const char* distrik;  // centre: a district's, or the tower's when null
  float dz;             // offset along Z from that centre
  float r, tinggi, w;
};
// Row order matters: the index decides which drones carry a parcel and what offset each one gets.
// Inserting a row shifts both for the rows after it.
constexpr RuteDrone RUTE[] = {
    {nullptr, 0, 26, 36, 0.5f},    {nullptr, 0, 30, 24, -0.35f}, {nullptr, 0, 34, 15, 0.4f},
    {"ai", 0, 10, 18, 0.7f},       {"kreator", 0, 9, 14, -0.8f}, {"care", 0, 11, 16, 0.6f},
    {"hall", 0, 20, 12, -0.45f},   {"kantor", 0, 14, 14, 0.5f},  {"kantor", 18, 22, 10, -0.4f},
    {"akademi", 0, 12, 13, 0.55f}, {"taman", 0, 12, 11, -0.6f},
};

struct Hologram {
  float sudut;
  const char* teks;
  const char* warna;
};
constexpr Hologram HOLOGRAM[] = {
    {71.0f, "TELVIRA AI", "#4ff0ff"},
    {112.5f, "TELVIRA MEET", "#9b5cff"},
    {238.0f, "TELVIRA EVENT", "#ff5fb8"},
    {302.0f, "FUTURE TECH CITY", "#38d17a"},
};

// `inset` is how far short of `pusat` the bridge stops, measured back toward the city's axis;
// `tinggi` is the height of both ends.
struct JembatanDistrik {
  V pusat;
  float tinggi, inset;
};
constexpr float TINGGI_JEMBATAN_AI = 21.4f;
const JembatanDistrik JEMBATAN[] = {
    {{48, 0, -48}, TINGGI_JEMBATAN_AI, 5.2f},
    {{-52, 0, -44}, 13.4f, 4.4f},
    {{-62, 0, 0}, 5.6f, 8.6f},
    {{48, 0, 48}, 5.6f, 7.0f},
};

constexpr const char* AKSEN_LATAR[] = {"#4ff0ff", "#9b5cff", "#38d17a", "#ff5fb8"};

// Moving groups become a few draws each: their fixed parts merged once, kept out of the city's batches.
void gabung_sendiri(mesin::Simpul& s) {
  mesin::Gabungan::gabung(s, 0);
  s.atur_dinamis(true);
}

}  // namespace

// Builds the static pieces first, then the movers. `_udara` has to exist before drones and cars
// are handed to it, and the closing `perbarui(0)` has to follow the last of them, or a late one
// would miss its starting pose.
void Dunia::_kota_masa_depan() {
  _balon_maskot();
  _hyperloop();
  _jembatan_kota();
  _trotoar();
  _ruang_hijau();
  _panji_hall(ASAL_HALL);
  for (const Hologram& h : HOLOGRAM) _hologram(_di_cincin(rad(h.sudut), 54, 0), h.teks, h.warna);
  _hijau();
  _sebar_koin();
  _air_mancur({0, 0, 53.5f}, 1.5f);

  _udara = tambah<Udara>();
  for (int i = 0; i < static_cast<int>(std::size(RUTE)); ++i) {
    const RuteDrone& r = RUTE[i];
    // A null district means the tower at the origin, tested first so that a null key is not looked
    // up. The second "kantor" row circles a point 18 m along Z from that district's centre.
    const V pusat = (r.distrik ? pusat_distrik(r.distrik) : V::ZERO) + V(0, 0, r.dz);
    // Rows 0, 3, 6 and 9 carry a parcel, four of the eleven.
    auto [node, rotor] = _drone(i % 3 == 0);
    _udara->tambah_drone(node, rotor, pusat, r.r, r.tinggi, r.w, 0.7f * i);
  }
  std::vector<mesin::Simpul*> gerbong;
  for (int k = 0; k < 5; ++k) gerbong.push_back(_gerbong(k == 0));
  _udara->pasang_kereta(gerbong, R_KERETA, Y_KERETA + 0.35f);
  mesin::Simpul* robot = robot_pemandu();
  // The robot is registered with an empty rotor list, so nothing on it has to turn separately and
  // it can be merged whole.
  gabung_sendiri(*robot);
  _udara->tambah_drone(robot, {}, {1, 0, 0}, 5.2f, 0.12f, 0.35f, 0, 0);
  _udara->perbarui(0);  // everything at its starting pose before the first frame
}

// Three nested nodes split the motion: `b` bobs and sways, `orbit` holds a fixed tilt, and `putar`
// spins about its own Y inside that tilt, so the three balls circle in a slanted plane.
void Dunia::_balon_maskot() {
  constexpr float Y0 = 44.0f, Y1 = 44.8f;
  auto* b = _grup_gerak("balon_maskot");
  b->atur_posisi({10, Y0, 5});
  _maskot(*b);
  auto* orbit = b->tambah<mesin::Simpul>("orbit");
  orbit->atur_posisi({0, 4.4f, 0});
  orbit->atur_rotasi({0.35f, 0, 0});
  auto* putar = orbit->tambah<mesin::Simpul>("orbit_putar");
  constexpr const char* WARNA[] = {"#ffffff", "#ffb04a", "#ff5a5a"};
  for (int i = 0; i < 3; ++i) {
    const float a = 2 * PI * i / 3;
    _bola(0.42f, {5.4f * std::cos(a), 0, 5.4f * std::sin(a)}, WARNA[i], 3.0f, putar);
  }
  auto* l = _tulisan("TELVIRA AI", {0, -0.9f, 0}, 150, true, 0, b);
  l->atur_warna(mesin::warna("#ffd28a"));
  // Comes before `b` is merged: by then `putar` is already marked as moving and stays a node that
  // can spin.
  gabung_sendiri(*putar);
  ruang().putar_terus(*putar, V::UNIT_Y, 9.0f);
  // The mascot's fixed pieces become a few draws; the orbit and label stay apart.
  mesin::Gabungan::gabung(*b, 0);
  // Given in city coordinates and not parented to `b`, so it stands still while the balloon rides
  // between 44 and 44.8; its upper end, at 44.2, lies within that range.
  _batang({10, 44.2f, 5}, {11.5f, 32.1f, 6.0f}, 0.04f, "#d5dae4");
  // Bobbing over 3 s each way and swaying over 5 s each way, both eased in and out.
  double t = 0;
  // The lambda keeps its own copy of `t`, and `mutable` lets it add to that copy from frame to
  // frame. It holds `b` as a bare pointer, so the node must live as long as the callback.
  _tiap_bingkai([b, t](double dt) mutable {
    t += dt;
    const float fb = static_cast<float>(std::fmod(t, 6.0));
    const float y = fb < 3 ? Y0 + (Y1 - Y0) * mesin::Ruang::kurva_sinus(fb / 3)
                           : Y1 - (Y1 - Y0) * mesin::Ruang::kurva_sinus((fb - 3) / 3);
    const float fs = static_cast<float>(std::fmod(t, 10.0));
    // The first branch tests `t`, not `fs`, so it runs once: 0 to -0.35 from rest. After that the
    // yaw swings between -0.35 and 0.15, rising while `fs` is 5 to 10 and falling while it is 0 to
    // 5. Wrapping `t` itself would bring the first branch back and make the yaw jump from 0.15 to
    // 0.
    const float yaw = t < 5    ? -0.35f * mesin::Ruang::kurva_sinus(fs / 5)
                      : fs < 5 ? 0.15f - 0.5f * mesin::Ruang::kurva_sinus(fs / 5)
                               : -0.35f + 0.5f * mesin::Ruang::kurva_sinus((fs - 5) / 5);
    // Sets the whole position, so x and z must repeat the values the balloon was placed with
    // above.
    b->atur_posisi({10, y, 5});
    b->atur_yaw(yaw);
  });
}

void Dunia::_hyperloop() {
  _pelat_cincin(56.7f, 59.3f, Y_KERETA, 0.5f, "#e9edf3", "", false);
  _cincin(57.4f, 0.08f, {0, 15.65f, 0}, "#4ff0ff", 2.2f);
  _cincin(58.6f, 0.08f, {0, 15.65f, 0}, "#4ff0ff", 2.2f);
  _cincin(59.32f, 0.05f, {0, 15.35f, 0}, "#9b5cff", 2.0f);
  _cincin(56.68f, 0.05f, {0, 15.35f, 0}, "#9b5cff", 2.0f);
  // Sixteen candidate pylons, one every 22.5 degrees. One that would stand within 30 m of the hall
  // or office centre, or 20 m of another district's, is left out, and the deck simply spans the
  // gap.
  for (int i = 0; i < 16; ++i) {
    const float s = 2 * PI * i / 16;
    const V p = _di_cincin(s, R_KERETA, 0);
    bool bebas = true;
    for (const auto& d : DISTRIK) {
      const std::string_view k = d.kunci;
      const float batas = (k == "hall" || k == "kantor") ? 30.0f : 20.0f;
      if (p.distance(d.pusat) < batas) bebas = false;
    }
    if (!bebas) continue;
    // Centred at half its height, so it runs from the ground to 15.1; the crossbeam, 14.8 to 15.2,
    // covers its top.
    _silinder(0.45f, 0.7f, 15.1f, p + V(0, 7.55f, 0), "#d5dae4", true);
    _kotak({3.0f, 0.4f, 1.0f}, p + V(0, 15.0f, 0), "#d5dae4", false)->atur_yaw(_yaw_keluar(s));
  }
  for (float a : STASIUN) _stasiun(rad(a));
}

// `a` is in radians. The posts are 3.6 m tall about 17.4, so they fill exactly the space from the
// platform's top at 15.6 to the canopy at 19.2.
void Dunia::_stasiun(float a) {
  _busur_kotak(60.6f, a - 0.12f, a + 0.12f, 15.4f, 0.4f, 2.4f, "#f4f6fb", 0, true);
  _busur_kotak(59.45f, a - 0.12f, a + 0.12f, 15.62f, 0.05f, 0.12f, "#ffc35a", 2.0f);
  _busur_kotak(60.6f, a - 0.13f, a + 0.13f, 19.2f, 0.12f, 3.2f, "#bfe6ff", 0.6f);
  for (float d : {-0.11f, 0.0f, 0.11f}) _silinder(0.08f, 0.08f, 3.6f, _di_cincin(a + d, 61.6f, 17.4f), "#e9edf3");
  const V L = _di_cincin(a, 63.2f, 0);
  // The lookup creates an empty entry the first time; the glass is made then, and the second
  // station reuses it.
  auto& kaca = _mat["stasiun|tabung"];
  if (!kaca) kaca = _bahan_kaca("#9fd3ff", 0.3f, 0.4f);
  auto* tabung = tambah<mesin::Jala>(mesin::bentuk::silinder(1.3f, 1.3f, 19.4f, 24), kaca);
  tabung->atur_posisi(L + V(0, 9.7f, 0));
  tabung->atur_bayangan(false);
  _cincin(1.35f, 0.08f, L + V(0, 19.4f, 0), "#4ff0ff", 2.0f);
  _cincin(1.35f, 0.08f, L + V(0, 0.1f, 0), "#4ff0ff", 2.0f);
  auto* l = _tulisan("TELVIRA LOOP\nSTATION", _di_cincin(a, 61.4f, 20.2f), 70, true);
  l->atur_warna(mesin::warna("#8fefff"));
  _logo(nullptr, _di_cincin(a, 63.2f, 21.2f), 2.0f, _yaw_ke_pusat(a), 0.5f);
}

// The car's length lies along Z and its origin is at the underside: the lowest piece, the glowing
// strip, starts 0.04 above it.
mesin::Simpul* Dunia::_gerbong(bool kepala) {
  auto* g = _grup_gerak(kepala ? "gerbong_kepala" : "gerbong");
  auto* badan = g->tambah<mesin::Jala>(mesin::bentuk::kapsul(1.05f, 6.4f, 16, 6), _bahan("#f4f6fb", 0.2f));
  badan->atur_posisi({0, 1.0f, 0});
  badan->atur_rotasi({PI / 2, 0, 0});  // its own Y along the car's Z
  badan->atur_skala({1, 1, 0.85f});    // its own Z is the world's height once lying
  // The body is 2.1 m wide, so this band stands 0.01 proud on each side and the stripe below it
  // 0.02, which keeps their faces from coinciding with the hull.
  _kotak({2.12f, 0.42f, 4.4f}, {0, 1.35f, 0}, "#163a7a", false, 0.9f, g);
  _kotak({2.14f, 0.07f, 6.0f}, {0, 0.75f, 0}, "#4ff0ff", false, 2.4f, g);
  _kotak({1.4f, 0.12f, 5.6f}, {0, 0.1f, 0}, "#9b5cff", false, 2.0f, g);
  if (kepala) {
    _bola(1.0f, {0, 1.05f, 2.9f}, "#f4f6fb", 0.2f, g)->atur_skala({1.0f, 0.85f, 1.6f});
    _kotak({1.4f, 0.35f, 0.05f}, {0, 1.4f, 4.1f}, "#163a7a", false, 1.0f, g);
    for (float x : {-0.6f, 0.6f}) _bola(0.12f, {x, 0.8f, 4.25f}, "#fff4d6", 3.0f, g);
  }
  return g;  // `Udara` draws its pieces as instances
}

void Dunia::_jembatan_kota() {
  constexpr float R = 19.2f;
  for (float a : STASIUN) _jembatan(_di_cincin(rad(a), R, 17.4f), _di_cincin(rad(a), 59.6f, 16.9f));
  for (const JembatanDistrik& j : JEMBATAN) {
    const V arah = V(j.pusat.x, 0, j.pusat.z).normalisedCopy();
    const float a = std::atan2(arah.z, arah.x);
    // For the first row the centre is 67.9 m from the axis, so with an inset of 5.2 the bridge
    // ends about 62.7 m out.
    _jembatan(_di_cincin(a, R, j.tinggi), j.pusat - arah * j.inset + V(0, j.tinggi, 0), "#9b5cff");
  }
  const V p{-52, 0, -44}, q{-43, 0, -52};
  // Links two points 12.0 m apart; taking 4 m off each end leaves a span of about 4 m.
  const V u = (q - p).normalisedCopy();
  _jembatan(p + 4 * u + V(0, 9, 0), q - 4 * u + V(0, 9, 0), "#ff5fb8");
}

namespace {
constexpr int SISI_ROTOR = 12;  // a rotor's disc, 0.4 m across on the drone
constexpr int SISI_LAMPU = 8;   // its lamp, 8 cm across
}  // namespace

// Sizes under `isi` are doubled by its scale, so the 0.5 body is 1 m wide. The scale sits on the
// inner node, leaving the returned root unscaled for whoever moves it.
std::pair<mesin::Simpul*, std::vector<mesin::Simpul*>> Dunia::_drone(bool paket) {
  auto* g = _grup_gerak("drone");
  auto* isi = g->tambah<mesin::Simpul>("badan");
  isi->atur_skala(2.0f);
  _kotak({0.5f, 0.14f, 0.5f}, V::ZERO, "#1f2638", false, 0, isi);
  _kotak({0.3f, 0.06f, 0.3f}, {0, 0.1f, 0}, "#4ff0ff", false, 1.8f, isi);
  std::vector<mesin::Simpul*> rotor;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      // `atan2(x, z)` is the yaw that points +Z at the corner; the arm is long along X, hence the
      // extra quarter turn. For x = z = 1 that is 45 + 90 = 135 degrees, along the diagonal.
      _kotak({0.5f, 0.04f, 0.06f}, V(x, 0, z) * 0.28f, "#2a3142", false, 0, isi)->atur_yaw(std::atan2(x, z) + PI / 2);
      auto* r = isi->tambah<mesin::Simpul>("rotor");
      r->atur_dinamis(true);
      r->atur_posisi({0.42f * x, 0.08f, 0.42f * z});
      // Small and seen overhead: a dozen sides keep the disc round to a centimetre or so.
      r->tambah<mesin::Jala>(mesin::bentuk::silinder(0.2f, 0.2f, 0.02f, SISI_ROTOR), _bahan("#9aa3b5"));
      rotor.push_back(r);
    }
  isi->tambah<mesin::Jala>(mesin::bentuk::bola(0.04f, SISI_LAMPU, SISI_LAMPU / 2), _bahan("#ff3b3b", 3.0f))
      ->atur_posisi({0, -0.02f, 0.27f});
  if (paket) _kotak({0.28f, 0.24f, 0.28f}, {0, -0.22f, 0}, "#c8955a", false, 0, isi);
  return {g, rotor};  // `Udara` draws its pieces as instances
}

// The pole ends at 9 m and the panel spans 10.1 to 13.1, so the sign floats clear of it. The two
// texts sit 0.03 off the panel's faces, the second turned by π to read from behind.
void Dunia::_hologram(const V& c, const std::string& teks, const std::string& warna) {
  _silinder(0.25f, 0.4f, 9.0f, c + V(0, 4.5f, 0), "#2a3142", true);
  _cincin(1.2f, 0.15f, c + V(0, 0.08f, 0), warna, 2.0f);
  auto* h = _grup_gerak("hologram");
  h->atur_posisi(c + V(0, 11.6f, 0));
  auto& kaca = _mat["hologram|" + warna];
  if (!kaca) kaca = _bahan_kaca(warna, 0.3f, 1.4f);
  h->tambah<mesin::Jala>(mesin::bentuk::kotak({7.0f, 3.0f, 0.06f}), kaca)->atur_bayangan(false);
  _tulisan(teks, {0, 0, 0.06f}, 120, false, 0, h);
  _tulisan(teks, {0, 0, -0.06f}, 120, false, PI, h);
  ruang().putar_terus(*h, V::UNIT_Y, 18.0f);
}

// The random source is seeded from `i` alone, so a given index gives the same tower on each run.
// Adding or reordering draws changes the sizes of existing towers.
void Dunia::menara_latar(const V& p, int i) {
  mesin::Acak acak(31 * static_cast<std::uint64_t>(i) + 5);
  // The double modulo keeps a negative `i` in range: -1 gives -1, then 3, the last accent.
  const std::string aksen = AKSEN_LATAR[((i % 4) + 4) % 4];
  switch (((i % 3) + 3) % 3) {
    case 0:
      _pod(p, 4.4f, static_cast<int>(acak.bulat(3, 5)), aksen);
      break;
    case 1: {
      const float h = static_cast<float>(acak.real(18, 30));
      _silinder(3.6f, 4.0f, h, p + V(0, h / 2, 0), "#1c3a6e", true, 0.25f);
      // One floor slab every 3.5 m, strictly below the top: a 20 m tower gets five, the last at
      // 17.5.
      for (float y = 3.5f; y < h; y += 3.5f) _silinder(4.3f, 4.3f, 0.25f, p + V(0, y, 0), "#eef1f6");
      _cincin(4.35f, 0.06f, p + V(0, h - 0.4f, 0), aksen, 2.2f);
      _silinder(0.1f, 0.4f, 4.0f, p + V(0, h + 2, 0), aksen, false, 2.0f);
      break;
    }
    default: {
      // At least 10, which keeps the highest ring, at 9.5, on the lower drum. The upper drum, slab
      // and dome are all stacked from `h1` and `h2`.
      const float h1 = static_cast<float>(acak.real(10, 14));
      const float h2 = static_cast<float>(acak.real(8, 12));
      _silinder(4.5f, 4.5f, h1, p + V(0, h1 / 2, 0), "#dfe8f2", true);
      for (float y : {2.5f, 6.0f, 9.5f}) _cincin(4.55f, 0.08f, p + V(0, y, 0), aksen, 2.0f);
      _silinder(3.0f, 3.2f, h2, p + V(0, h1 + h2 / 2, 0), "#7fb4e0", false, 0.2f);
      _silinder(3.6f, 3.6f, 0.3f, p + V(0, h1 + h2, 0), "#eef1f6");
      _kubah(p + V(0, h1 + h2 + 0.15f, 0), 3.0f);
      break;
    }
  }
}

}  // namespace skrip
