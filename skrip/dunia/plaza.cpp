// The plaza round the tower's foot and the set pieces several areas share: road, bench, district
// sign, fountain and its jets, solar dome, skybridge, pod tower, guide robot and the mascot.
#include <cmath>
#include <cstdint>
#include <vector>

#include "mesin/grafis/bahan.hpp"
#include "skrip/dunia.hpp"

namespace skrip {

namespace {

// Builds the plaza and the shared pieces from the primitives of Dunia: boxes, cylinders, rings,
// balls and rods. `_plaza` lays the ground, then has `_jalan`, `_air_mancur` and `_bangku` fill
// it; `_air_mancur` makes its jets through `_semprot`, `_pod` closes its top with `_kubah`, and
// `_maskot` draws its arcs with `_busur`. The solar and glass materials are made at first use and
// kept in `_surya` and `_mat`, so later pieces share them.
constexpr float PI = 3.14159265358979f;
using V = Ogre::Vector3;

float rad(float derajat) { return derajat * PI / 180.0f; }

}  // namespace

void Dunia::_plaza() {
  // The tops step up, 0.04 m here and 0.06 m for the inner disc, so the two surfaces don't share a
  // plane and flicker.
  _silinder(36, 36, 0.04f, {0, 0.02f, 0}, "#2b3040");
  _silinder(28, 28, 0.06f, {0, 0.03f, 0}, "#bdb7c9");
  _lantai({30, 0.02f, 7}, {0, 0.07f, 21.5f}, "keramik", "#e8e4f0", 0.3f);
  _cincin(28.4f, 0.3f, {0, 0.08f, 0}, "#4aa8ff");
  _cincin(36, 0.3f, {0, 0.06f, 0}, "#9b5cff");
  for (const auto& d : DISTRIK) {
    const V arah = V(d.pusat.x, 0, d.pusat.z).normalisedCopy();
    // The road stops this far short of the district's centre: one 100 m out gets a road from 35 m
    // to 86 m. `_kota_latar` ends its street lights by the same 26 and 14, so change both
    // together.
    const float pendek = std::string_view(d.kunci) == "hall" ? 26.0f : 14.0f;
    _jalan(arah * 35.0f, d.pusat - arah * pendek);
  }
  _air_mancur({-13, 0, 21.5f}, 1.0f);
  _air_mancur({13, 0, 21.5f}, 1.0f);
  for (const V& p : {V(-21, 0, 25), V(21, 0, 25), V(-6, 0, 27), V(6, 0, 27)}) _bangku(p, 0);
}

// Both ends should be at one height: the boxes are turned by yaw alone and lie flat at the mean
// height. Their length runs along Z, which the yaw turns onto the direction: d = (10, 0, 0) gives
// 90 degrees.
void Dunia::_jalan(const V& dari, const V& ke, float lebar) {
  const V d = ke - dari;
  const float panjang = d.length();
  const float yaw = std::atan2(d.x, d.z);
  const V tengah = (dari + ke) / 2;
  _kotak({lebar, 0.03f, panjang}, tengah + V(0, 0.03f, 0), "#2b3040", false)->atur_yaw(yaw);
  _kotak({0.15f, 0.04f, panjang}, tengah + V(0, 0.05f, 0), "#4aa8ff", false, 1.5f)->atur_yaw(yaw);
}

void Dunia::_bangku(const V& p, float yaw) {
  _kotak({2.4f, 0.45f, 0.6f}, p + V(0, 0.225f, 0), "#8b5a2b")->atur_yaw(yaw);
  // `atur_yaw` turns the back about its own centre, so its 0.3 m offset from the seat has to be
  // turned by hand. It spans 0.45 to 0.95 m, starting at the seat's top.
  _kotak({2.4f, 0.5f, 0.1f}, p + V(std::sin(yaw), 0, std::cos(yaw)) * 0.3f + V(0, 0.7f, 0), "#7a4e25")->atur_yaw(yaw);
}

void Dunia::_papan(const std::string& judul, const std::string& subjudul, const V& p) {
  _tulisan(judul, p, 110, true);
  _tulisan(subjudul, p - V(0, 1.2f, 0), 64, true)->atur_warna(mesin::warna("#c9d6ff"));
  // The pole reaches from y = 0 to 1.6 m below the title, clear of the subtitle: p.y = 6 gives 4.4
  // m, centred at 2.2. A sign at 1.6 m or lower gets none.
  const float tinggi = p.y - 1.6f;
  if (tinggi > 0) _silinder(0.08f, 0.08f, tinggi, {p.x, tinggi / 2, p.z}, "#4aa8ff", false, 1.5f);
}

// `s` scales the radii and the column but not the basin's 0.6 m height, hence the offsets of the
// form 0.6 + k * s. The column ends at 0.6 + 1.5s, inside the bowl that starts at 0.6 + 1.425s.
void Dunia::_air_mancur(const V& c, float s) {
  _silinder(2.8f * s, 3.0f * s, 0.6f, c + V(0, 0.3f, 0), "#c9ced8", true);
  _silinder(2.55f * s, 2.55f * s, 0.05f, c + V(0, 0.62f, 0), "#4fa3e0", false, 0.6f);
  _cincin(2.9f * s, 0.12f, c + V(0, 0.63f, 0), "#9fd3ff", 1.5f);
  _silinder(0.3f * s, 0.45f * s, 1.5f * s, c + V(0, 0.6f + 0.75f * s, 0), "#c9ced8", true);
  _silinder(1.3f * s, 0.5f * s, 0.35f * s, c + V(0, 0.6f + 1.6f * s, 0), "#c9ced8");
  _silinder(1.15f * s, 1.15f * s, 0.04f, c + V(0, 0.6f + 1.78f * s, 0), "#4fa3e0", false, 0.6f);
  auto* pancur = _semprot(c + V(0, 0.6f + 1.8f * s, 0), 2.6f * s, 6, 90);
  for (int i = 0; i < 6; ++i) _semprot(c + _di_cincin(rad(60.0f * i), 2.2f * s, 0.65f), 1.3f * s, 4, 24, pancur);
}

// With a Semprot as `induk`, `pos` is in world space, converted here, and the result is that same
// first jet, not a new node. With another parent `pos` is in the parent's frame; with null the jet
// hangs on the world.
mesin::Semprot* Dunia::_semprot(const V& pos, float tinggi, float sebaran, int jumlah, mesin::Simpul* induk) {
  mesin::SpesSemprot s;
  s.tinggi = tinggi;
  s.sebaran = sebaran;
  s.jumlah = jumlah;
  s.r_partikel = 0.07f;
  s.warna = mesin::warna("#cfeeff");
  s.benih = static_cast<std::uint32_t>(1 + _nomor++);  // fixed per build order, so every run looks alike
  // A fountain's further jets are drawn with its first.
  if (auto* utama = dynamic_cast<mesin::Semprot*>(induk)) {
    utama->tambah_jet(utama->ke_lokal(pos), s);
    return utama;
  }
  auto* j = (induk ? induk : this)->tambah<mesin::Semprot>(s);
  j->atur_posisi(pos);
  return j;
}

// The early return also keeps the texture name from being registered a second time.
Ogre::MaterialPtr Dunia::_bahan_surya() {
  if (_surya) return _surya;
  constexpr int N = 64;
  std::vector<std::uint8_t> px(N * N * 4);
  auto isi = [&](int x, int y, const char* hex) {
    const auto c = mesin::warna(hex);
    std::uint8_t* p = &px[(y * N + x) * 4];
    // Adding 0.5 rounds to nearest; a product just under a whole number, such as 31.9999, would
    // otherwise be cut to 31.
    p[0] = static_cast<std::uint8_t>(c.r * 255 + 0.5f);
    p[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5f);
    p[2] = static_cast<std::uint8_t>(c.b * 255 + 0.5f);
    p[3] = 255;
  };
  auto garis = [](int i, std::initializer_list<int> baris) {
    for (int b : baris)
      if (i == b) return true;
    return false;
  };
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const char* hex = "#203f86";
      if (garis(x, {16, 48}) || garis(y, {16, 48})) hex = "#4d6fbd";
      // Tested last so the white lines win where they cross the thin ones. They lie at the start
      // of each half tile, not at its end, so repeated tiles keep an even 32 pixel pitch without a
      // doubled line at the seam.
      if (garis(x, {0, 1, 32, 33}) || garis(y, {0, 1, 32, 33})) hex = "#e3e8f2";
      isi(x, y, hex);
    }
  mesin::Tekstur::dari_rgba("dunia/surya", N, N, px, true);
  mesin::SpesBahan s;
  s.tekstur = "dunia/surya";
  s.skala_uv = {22, 6, 1};
  s.logam = 0.5f;
  s.kekasaran = 0.3f;
  _surya = mesin::Bahan::ambil(s);
  return _surya;
}

// `k` flattens the height alone: r = 10 with k = 0.5 is 5 m high and still 10 m in radius.
mesin::Jala* Dunia::_kubah(const V& p, float r, float k, mesin::Simpul* induk) {
  auto* j = (induk ? induk : this)->tambah<mesin::Jala>(mesin::bentuk::setengah_bola(r, 48, 16), _bahan_surya());
  j->atur_posisi(p);  // its flat side is its lowest point
  j->atur_skala({1, k, 1});
  return j;
}

mesin::Simpul* Dunia::_jembatan(const V& a, const V& b, const std::string& aksen) {
  const V d = b - a;
  const float datar = std::hypot(d.x, d.z);
  const float L = d.length();
  auto* g = tambah<mesin::Simpul>("jembatan");
  g->atur_posisi((a + b) / 2);
  // A positive turn about X tips +Z down, so the pitch is negated to raise the end at `b`. A rise
  // of 3 over 4 on the flat gives L = 5 and a pitch of about -36.9 degrees.
  g->atur_rotasi({-std::atan2(d.y, datar), std::atan2(d.x, d.z), 0});
  _kotak({2.8f, 0.25f, L}, {0, -1.2f, 0}, "#f2f4f8", false, 0, g);
  auto& kaca = _mat["jembatan|kaca"];
  if (!kaca) kaca = _bahan_kaca("#bfe6ff", 0.22f, 0.35f);
  // The glass box encloses the walkway, and a shadow from it would darken the deck as a solid box
  // does. It spans 1.2 m either side of the line from `a` to `b`, so the deck lies at its lower
  // edge.
  g->tambah<mesin::Jala>(mesin::bentuk::kotak({2.8f, 2.4f, L}), kaca)->atur_bayangan(false);
  for (float s : {-1.0f, 1.0f}) {
    _kotak({0.08f, 0.08f, L}, {1.42f * s, -1.1f, 0}, aksen, false, 2.2f, g);
    _kotak({0.08f, 0.08f, L}, {1.42f * s, 1.2f, 0}, aksen, false, 1.4f, g);
  }
  return g;
}

// Gives the height of the top slab above `c`, 3.6 m a storey: n = 5 gives 18. `r` must be above
// 0.7, as the core is that much narrower.
float Dunia::_pod(const V& c, float r, int n, const std::string& aksen) {
  const float h = 3.6f * static_cast<float>(n);
  auto& kaca = _mat["pod|kaca"];
  if (!kaca) kaca = _bahan_kaca("#8fc4ea", 0.82f, 0.35f);
  auto* inti = tambah<mesin::Simpul>("pod_inti");
  inti->atur_posisi(c + V(0, h / 2, 0));
  inti->tambah<mesin::Jala>(mesin::bentuk::silinder(r - 0.7f, r - 0.7f, h, 32), kaca);
  _badan_silinder(*inti, r - 0.7f, h);
  for (int i = 0; i < n; ++i) {
    // The top of this storey's slab. For i = 0 it is 3.6: the posts fill 0 to 3.2, the slab 3.2 to
    // 3.6, and the glowing ring hangs just under the slab's edge.
    const float y = 3.6f * static_cast<float>(i + 1);
    _silinder(r, r, 0.4f, c + V(0, y - 0.2f, 0), "#f2f4f8");
    _pita(r - 0.35f, 0.22f, c + V(0, y + 0.1f, 0), "#4f9a4a");
    _cincin(r + 0.02f, 0.07f, c + V(0, y - 0.42f, 0), aksen, 2.2f);
    for (int k = 0; k < 12; ++k)
      _silinder(0.07f, 0.07f, 3.2f, c + _di_cincin(rad(30.0f * k), r - 0.72f, y - 2.0f), "#f2f4f8");
  }
  _kubah(c + V(0, h, 0), r - 0.4f);
  _cincin(r - 0.35f, 0.08f, c + V(0, h + 0.05f, 0), aksen, 2.0f);
  return h;
}

mesin::Simpul* Dunia::robot_pemandu() {
  auto* g = tambah<mesin::Simpul>("robot_pemandu");
  _bola(0.45f, {0, 0.75f, 0}, "#f4f6fb", 0, g)->atur_skala({1, 1.5f, 1});
  _kotak({0.5f, 0.36f, 0.05f}, {0, 1.05f, 0.38f}, "#0b1640", false, 0, g);
  // The screen's front face is at z = 0.405; the text sits 5 mm before it so as not to sink in.
  auto* l = _tulisan("Need\nhelp?", {0, 1.05f, 0.41f}, 9, false, 0, g);
  l->atur_garis(0, mesin::warna("#10162a"));
  l->atur_warna(mesin::warna("#8fefff"));
  _cincin(0.42f, 0.06f, {0, 0.1f, 0}, "#4ff0ff", 2.0f, g);
  return g;
}

void Dunia::_busur(const V& c, float r, float a0, float a1, float tebal, const std::string& warna,
                   mesin::Simpul& induk) {
  constexpr int N = 14;
  // Straight pieces leave wedge gaps on the outer side of the curve, which the extra 0.06 m
  // closes. For r = 3.9 over 85 degrees a piece is 0.41 + 0.06 = 0.47 m, and the outer edge of a
  // 0.7 m wide band needs 0.45.
  const float panjang = std::abs(rad(a1 - a0)) * r / N + 0.06f;
  for (int i = 0; i < N; ++i) {
    const float a = rad(a0 + (a1 - a0) * (i + 0.5f) / N);
    auto* k = _kotak({tebal, panjang, 0.35f}, c + V(std::cos(a), std::sin(a), 0) * r, warna, false, 0.25f, &induk);
    // Turned by its own angle, the box has its `tebal` side along the radius and its length along
    // the arc.
    k->atur_rotasi({0, 0, a});
  }
}

void Dunia::_maskot(mesin::Simpul& b) {
  const std::string putih = "#eef1f6";
  struct Bola {
    float r;
    V pos, skala;
    const char* warna;
    float nyala;
  };
  static const Bola BOLA[] = {
      {0.62f, {-0.75f, 0.45f, 0.15f}, {1, 0.65f, 1.3f}, "#2D6BD8", 0},
      {0.62f, {0.75f, 0.45f, 0.15f}, {1, 0.65f, 1.3f}, "#F03A2E", 0},
      {0.16f, {-0.42f, 2.95f, 1.2f}, {1, 1, 1}, "#2D6BD8", 0.4f},
      {0.16f, {0, 2.95f, 1.2f}, {1, 1, 1}, "#F7931E", 0.4f},
      {0.16f, {0.42f, 2.95f, 1.2f}, {1, 1, 1}, "#F03A2E", 0.4f},
      {0.14f, {0, 1.95f, 1.12f}, {1, 1, 1}, "#F7931E", 0.6f},
      {0.5f, {-2.35f, 2.1f, 0.35f}, {1, 1, 1}, "#2D6BD8", 0},
      {0.5f, {2.6f, 4.85f, 0.45f}, {1, 1, 1}, "#F7931E", 0},
      {1.9f, {0, 5.6f, 0}, {1.08f, 1, 1}, "#eef1f6", 0},
      {1.45f, {0, 5.65f, 1.2f}, {1.12f, 0.62f, 0.55f}, "#0b1640", 0},
      {0.26f, {-0.55f, 5.8f, 1.95f}, {1, 1.35f, 0.6f}, "#8fefff", 2.4f},
      {0.26f, {0.55f, 5.8f, 1.95f}, {1, 1.35f, 0.6f}, "#8fefff", 2.4f},
      {0.17f, {-1.2925f, 5.0f, 1.62f}, {1, 1, 1}, "#ff9ab0", 0},
      {0.17f, {1.2925f, 5.0f, 1.62f}, {1, 1, 1}, "#ff9ab0", 0},
      {0.36f, {0, 8.65f, 0}, {1, 1, 1}, "#2D6BD8", 0.8f},
  };
  for (const Bola& p : BOLA) _bola(p.r, p.pos, p.warna, p.nyala, &b)->atur_skala(p.skala);
  for (float sx : {-1.0f, 1.0f}) {
    _silinder(0.35f, 0.35f, 0.7f, {0.75f * sx, 1.0f, 0}, putih, false, 0, &b);
    // The turn lays the cylinder's axis along X. 2.05 is the side of the head: radius 1.9
    // stretched by 1.08.
    _silinder(0.42f, 0.42f, 0.25f, {2.05f * sx, 5.6f, 0}, "#c3c9d6", false, 0, &b)->atur_rotasi({0, 0, PI / 2});
    _silinder(0.06f, 0.06f, 1.0f, {0.22f * sx, 7.85f, 0}, "#9aa3b5", false, 0, &b);
  }
  _kotak({3.0f, 2.6f, 2.2f}, {0, 2.6f, 0}, putih, false, 0, &b);
  _kotak({3.1f, 0.3f, 2.3f}, {0, 3.95f, 0}, "#d5dae4", false, 0, &b);
  _kotak({1.6f, 0.8f, 0.08f}, {0, 2.95f, 1.12f}, "#d5dae4", false, 0, &b);
  _kotak({0.56f, 0.1f, 0.1f}, {0, 8.35f, 0}, "#9aa3b5", false, 0, &b);
  _batang({-1.55f, 3.5f, 0}, {-2.3f, 2.3f, 0.3f}, 0.28f, putih, &b);
  _batang({1.55f, 3.4f, 0}, {2.5f, 4.6f, 0.4f}, 0.28f, putih, &b);
  // The centre of the raised hand's ball in `BOLA`; move both together. The fingers start here
  // and, at 0.85 m, stand 0.35 m out of the 0.5 m ball.
  const V tangan(2.6f, 4.85f, 0.45f);
  for (float a : {40.0f, 65.0f, 90.0f, 115.0f, 140.0f}) {
    const V arah = V(std::cos(rad(a)), std::sin(rad(a)), 0.1f).normalisedCopy();
    _batang(tangan, tangan + arah * 0.85f, 0.06f, "#F7931E", &b);
  }
  for (int i = 0; i < 7; ++i) {
    // Runs from 205 to 335.2 degrees, the lower part of an ellipse, so the ends turn up in a
    // smile. Its z of 2.02 clears the dark face, whose front is at 1.2 + 1.45 * 0.55, about 2.0.
    const float a = rad(205.0f + 21.7f * i);
    _bola(0.075f, {0.42f * std::cos(a), 5.55f + 0.3f * std::sin(a), 2.02f}, "#8fefff", 2.4f, &b);
  }
  // Behind the body: the arcs are 0.35 m deep, so their front is at z = -1.225, and the body's
  // back is at -1.1.
  const V punggung(0, 4.4f, -1.4f);
  _busur(punggung, 3.9f, 120, 205, 0.7f, "#2D6BD8", b);
  _busur(punggung, 3.9f, 50, 105, 0.7f, "#F7931E", b);
  _busur(punggung, 3.5f, 210, 262, 0.8f, "#F03A2E", b);
}

}  // namespace skrip
