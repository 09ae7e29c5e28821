// Plants and trees. Authored in metres at the scale of 3.0 that the flower rings, bushes and grass are
// placed at (the scattered trees go up to 4.2). Trees come from one table: trunk, crown kind, colours.
#include <cmath>
#include <numbers>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

constexpr float SKALA_ALAM = 3.0f;
constexpr float PI = std::numbers::pi_v<float>;

// A unit vector on the floor: 0 points along +Z and PI/2 along +X.
Vek3 arah_yaw(float a) { return {std::sin(a), 0, std::cos(a)}; }

// A clump of flowers: stems with five-petal blossoms over a few leaves.
Model bunga(const char* nama, Warna kelopak, std::uint32_t benih) {
  Model m(nama, SKALA_ALAM);
  Acak acak(benih);
  for (int i = 0; i < 4; ++i) {
    const float a = i * PI / 2 + 0.4f;
    bilah(m, {0, 0.02f, 0}, arah_yaw(a) * 0.2f + Vek3{0, 0.08f, 0}, 0.07f, 0.01f, Warna::DAUN);
  }
  for (int i = 0; i < 5; ++i) {
    // Stems stand 72 degrees apart plus up to 0.6 rad, about half the gap, so two never swap
    // places; stem 0 goes in the middle.
    const float a = i * 2 * PI / 5 + acak.antara(0, 0.6f);
    const float r = i == 0 ? 0 : acak.antara(0.06f, 0.13f);
    const float h = acak.antara(0.28f, 0.45f);
    const Vek3 atas = arah_yaw(a) * r + Vek3{0, h, 0};
    m.batang(arah_yaw(a) * r * 0.5f, atas, 0.008f, Warna::DAUN_TUA, 5);
    // Yellow petals get an orange centre, since a yellow one would not stand out.
    m.bola(atas, {0.025f, 0.02f, 0.025f}, kelopak == Warna::KUNING ? Warna::ORANYE : Warna::KUNING, 6, 3);
    for (int k = 0; k < 5; ++k) {
      const float b = k * 2 * PI / 5 + a;
      m.bola(atas + arah_yaw(b) * 0.04f, {0.032f, 0.012f, 0.032f}, kelopak, 6, 3);
    }
  }
  return m;
}

Model rumput() {
  Model m("grass_large", SKALA_ALAM);
  Acak acak(21);
  for (int i = 0; i < 16; ++i) {
    const float a = acak.antara(0, 2 * PI), r = acak.antara(0, 0.18f);
    const float h = acak.antara(0.35f, 0.65f), condong = acak.antara(0.1f, 0.25f);
    const Vek3 kaki = arah_yaw(a) * r + Vek3{0, 0.035f * condong, 0};  // the tilted base's rim stays above the floor
    // Points up and out, scaled to length 1, so that moving h / 2 along it from kaki puts the
    // blade's middle exactly half its length from the foot.
    const Vek3 arah = g::satuan(arah_yaw(a) * condong + Vek3{0, 1, 0});
    m.bentuk(g::silinder(0, 0.035f, h, 4, 1, false, false),
             {.posisi = kaki + arah * (h / 2), .rotasi = dari_atas_ke(arah), .skala = {1, 1, 0.35f}},
             i % 3 ? Warna::RUMPUT : Warna::DAUN_MUDA);
  }
  return m;
}

Model semak(const char* nama, float r, int gumpal, bool berbunga, std::uint32_t benih) {
  Model m(nama, SKALA_ALAM);
  Acak acak(benih);
  rimbun(m, {0, r * 0.75f, 0}, r, gumpal, berbunga ? Warna::DAUN_TUA : Warna::DAUN, acak, 0.75f);
  if (berbunga) {
    for (int i = 0; i < 14; ++i) {
      // a goes round the bush and t is the angle from straight up. Stopping at 1.2 rad keeps
      // blossoms on the upper part: the lowest sits at about 1.05 r, from 0.8 * cos(1.2) * 1.02 +
      // 0.75. The factor 1.02 puts them just outside the radius r.
      const float a = acak.antara(0, 2 * PI), t = acak.antara(0.1f, 1.2f);
      const Vek3 p = Vek3{std::cos(a) * std::sin(t), std::cos(t) * 0.8f, std::sin(a) * std::sin(t)} * (r * 1.02f);
      m.bola(p + Vek3{0, r * 0.75f, 0}, {0.05f, 0.05f, 0.05f}, i % 2 ? Warna::MERAH_MUDA : Warna::PUTIH, 5, 3);
    }
  }
  return m;
}

enum class Tajuk { bulat, rimbun, cemara, kerucut, datar, palem };

// One row of POHON. Two fields matter only for some crowns: lengkung is read for palem, and
// kerucut ignores gumpal.
struct Pohon {
  const char* nama;
  float tinggi_batang, r_batang;
  Tajuk tajuk;
  float r_tajuk;   // crown radius (palms: frond length)
  int gumpal;      // extra clumps / tiers / fronds
  float lengkung;  // palms: how far the trunk's top leans toward +X
  Warna daun;
};

// The row order matters: model_alam seeds each tree with 10 plus its index, so a row put in the
// middle gives the later palem and rimbun trees other random draws. Add new trees at the end to
// keep the others as they are.
constexpr Pohon POHON[] = {
    {"tree_cone", 1.6f, 0.2f, Tajuk::kerucut, 1.7f, 1, 0, Warna::PINUS},
    {"tree_default", 2.6f, 0.24f, Tajuk::rimbun, 1.8f, 5, 0, Warna::DAUN},
    {"tree_default_dark", 2.6f, 0.24f, Tajuk::rimbun, 1.8f, 5, 0, Warna::DAUN_TUA},
    {"tree_detailed", 3.0f, 0.26f, Tajuk::rimbun, 1.6f, 9, 0, Warna::LUMUT},
    {"tree_fat", 1.6f, 0.32f, Tajuk::bulat, 2.3f, 3, 0, Warna::DAUN},
    {"tree_oak", 2.4f, 0.36f, Tajuk::rimbun, 2.4f, 7, 0, Warna::ZAITUN},
    {"tree_palmBend", 4.6f, 0.17f, Tajuk::palem, 2.0f, 7, 1.6f, Warna::PALEM},
    {"tree_palmDetailedTall", 7.0f, 0.19f, Tajuk::palem, 2.4f, 10, 0.5f, Warna::PALEM},
    {"tree_palmTall", 6.6f, 0.18f, Tajuk::palem, 2.2f, 7, 0.25f, Warna::DAUN},
    {"tree_pineRoundA", 1.4f, 0.22f, Tajuk::cemara, 1.6f, 3, 0, Warna::PINUS},
    {"tree_pineRoundC", 1.2f, 0.2f, Tajuk::cemara, 1.3f, 4, 0, Warna::DAUN_TUA},
    {"tree_plateau", 3.4f, 0.22f, Tajuk::datar, 2.6f, 4, 0, Warna::ZAITUN},
    {"tree_simple", 2.2f, 0.2f, Tajuk::bulat, 1.5f, 0, 0, Warna::DAUN_MUDA},
};

// One drooping frond: slats along a falling arc, widest a third of the way out.
void pelepah(Model& m, Vek3 pangkal, float yaw, float panjang, Warna w) {
  const Vek3 arah = arah_yaw(yaw);
  const int ruas = 5;
  Vek3 sebelum = pangkal;
  for (int i = 1; i <= ruas; ++i) {
    const float t = float(i) / ruas;
    // Height along the frond is panjang * (0.35 t - 0.75 t squared): it rises slightly at first,
    // 0.04 of the length at t = 0.2, then falls until the tip is 0.4 of the length below the
    // start.
    const Vek3 p = pangkal + arah * (panjang * t) + Vek3{0, panjang * (0.35f * t - 0.75f * t * t), 0};
    // t - 0.5 / ruas is the middle of the slat. The five widths come out at about 0.28, 0.49,
    // 0.55, 0.44 and 0.19.
    const float lebar = 0.55f * std::sin(PI * (t - 0.5f / ruas) * 0.9f + 0.25f);
    bilah(m, sebelum, p, lebar, 0.04f, w);
    sebelum = p;
  }
}

Model pohon(const Pohon& p, std::uint32_t benih) {
  Model m(p.nama, SKALA_ALAM);
  Acak acak(benih);
  const float H = p.tinggi_batang;
  switch (p.tajuk) {
    case Tajuk::palem: {
      // A ringed trunk leaning along a curve toward +X.
      const int ruas = 8;
      m.kerucut({}, p.r_batang * 1.5f, p.r_batang * 1.2f, 0.3f, Warna::BATANG, 7);  // root flare
      // Starts inside the 0.3 m root flare, so no gap shows where the trunk leaves it.
      Vek3 sebelum{0, 0.15f, 0};
      for (int i = 1; i <= ruas; ++i) {
        const float t = float(i) / ruas;
        // The lean grows with t squared, so the trunk leaves the ground nearly upright. With
        // lengkung 1.6 it is 0.4 off at half height and 1.6 at the top.
        const Vek3 q{p.lengkung * t * t, H * t, 0};
        const float r = p.r_batang * (1.25f - 0.35f * t);
        m.batang(sebelum, q, r, i % 2 ? Warna::BATANG : Warna::KAYU, 7);
        // The ring is turned along the segment just drawn, so it needs the old sebelum; the update
        // comes after it.
        m.bentuk(g::torus(r, r * 0.25f, 7, 3), {.posisi = q, .rotasi = dari_atas_ke(q - sebelum)}, Warna::KAYU_TUA);
        sebelum = q;
      }
      // sebelum is now the leaning trunk's top. The crown parts hang from it rather than from x =
      // 0.
      m.bola(sebelum + Vek3{0, 0.1f, 0}, {0.3f, 0.25f, 0.3f}, Warna::DAUN_TUA, 7, 4);
      for (int i = 0; i < 3; ++i)
        m.bola(sebelum + arah_yaw(i * 2.1f) * 0.18f + Vek3{0, -0.12f, 0}, {0.12f, 0.12f, 0.12f}, Warna::KAYU_TUA, 6, 3);
      for (int i = 0; i < p.gumpal; ++i) {
        // Ten fronds are 0.63 rad apart and the jitter is at most 0.2 each way, so neighbours keep
        // their order.
        const float yaw = i * 2 * PI / p.gumpal + acak.antara(-0.2f, 0.2f);
        pelepah(m, sebelum + Vek3{0, 0.12f, 0}, yaw, p.r_tajuk * acak.antara(0.85f, 1.1f),
                i % 2 ? p.daun : Warna::DAUN);
      }
      break;
    }
    case Tajuk::datar: {
      // Acacia-like: the trunk forks into branches under a wide, flat canopy.
      m.kerucut({}, p.r_batang * 1.3f, p.r_batang, H * 0.55f, Warna::BATANG, 7);
      // Three branches climb the remaining 0.45 H and end at height H, inside the canopy, whose
      // underside at the centre is at H - 0.15.
      const Vek3 garpu{0, H * 0.55f, 0};
      for (int i = 0; i < 3; ++i) {
        const Vek3 ujung = garpu + arah_yaw(i * 2.1f) * (p.r_tajuk * 0.45f) + Vek3{0, H * 0.45f, 0};
        m.batang(garpu, ujung, p.r_batang * 0.6f, Warna::BATANG, 6);
      }
      m.bentuk(g::bola(1, 10, 5), {.posisi = {0, H + 0.3f, 0}, .skala = {p.r_tajuk, 0.45f, p.r_tajuk}}, p.daun);
      for (int i = 0; i < p.gumpal; ++i) {
        const Vek3 c = arah_yaw(i * 2 * PI / p.gumpal + 0.5f) * (p.r_tajuk * 0.6f) + Vek3{0, H + 0.55f, 0};
        m.bentuk(g::bola(1, 8, 4), {.posisi = c, .skala = {p.r_tajuk * 0.45f, 0.3f, p.r_tajuk * 0.45f}}, Warna::DAUN);
      }
      break;
    }
    case Tajuk::kerucut:
      m.kerucut({}, p.r_batang * 1.2f, p.r_batang * 0.8f, H, Warna::BATANG, 7);
      // Begins at 0.8 H so that the trunk's top is hidden. The crown of tree_cone runs from 1.28
      // to 6.72.
      m.kerucut({0, H * 0.8f, 0}, p.r_tajuk, 0, p.r_tajuk * 3.2f, p.daun, 8);
      break;
    case Tajuk::cemara: {
      m.kerucut({}, p.r_batang * 1.2f, p.r_batang * 0.8f, H, Warna::BATANG, 7);
      // Rounded tiers: each a squat cone with a soft ball under it.
      float y = H * 0.8f, r = p.r_tajuk;
      for (int i = 0; i < p.gumpal; ++i) {
        m.bentuk(g::bola(1, 9, 5), {.posisi = {0, y + r * 0.35f, 0}, .skala = {r, r * 0.45f, r}}, p.daun);
        m.kerucut({0, y + r * 0.35f, 0}, r * 0.95f, r * 0.1f, r * 1.1f, p.daun, 9);
        // y moves up by the current radius before that shrinks. tree_pineRoundA gets tiers of
        // radius 1.6, 1.2 and 0.9 at heights 1.12, 2.4 and 3.36, each overlapping the one below.
        y += r * 0.8f;
        r *= 0.75f;
      }
      break;
    }
    case Tajuk::bulat:
      m.kerucut({}, p.r_batang * 1.2f, p.r_batang * 0.8f, H + p.r_tajuk * 0.5f, Warna::BATANG, 7);
      m.bola({0, H + p.r_tajuk * 0.8f, 0}, {p.r_tajuk, p.r_tajuk * 0.9f, p.r_tajuk}, p.daun, p.gumpal ? 10 : 7,
             p.gumpal ? 6 : 4);
      for (int i = 0; i < p.gumpal; ++i) {
        const Vek3 c = arah_yaw(i * 2.3f) * (p.r_tajuk * 0.6f) + Vek3{0, H + p.r_tajuk * 1.1f, 0};
        m.bola(c, Vek3{1, 0.85f, 1} * (p.r_tajuk * 0.55f), p.daun, 8, 4);
      }
      break;
    case Tajuk::rimbun: {
      m.kerucut({}, p.r_batang * 1.3f, p.r_batang * 0.8f, H + p.r_tajuk * 0.4f, Warna::BATANG, 7);
      // Two branches reaching into the crown.
      for (const float a : {0.6f, 3.5f})
        m.batang({0, H * 0.7f, 0}, arah_yaw(a) * (p.r_tajuk * 0.6f) + Vek3{0, H + p.r_tajuk * 0.3f, 0},
                 p.r_batang * 0.45f, Warna::BATANG, 6);
      rimbun(m, {0, H + p.r_tajuk * 0.75f, 0}, p.r_tajuk, p.gumpal, p.daun, acak, 0.85f);
      break;
    }
  }
  return m;
}

}  // namespace

std::vector<Model> model_alam() {
  std::vector<Model> hasil;
  hasil.push_back(bunga("flower_purpleA", Warna::UNGU, 1));
  hasil.push_back(bunga("flower_redA", Warna::MERAH, 2));
  hasil.push_back(bunga("flower_yellowA", Warna::KUNING, 3));
  hasil.push_back(rumput());
  hasil.push_back(semak("plant_bushDetailed", 0.55f, 8, true, 4));
  hasil.push_back(semak("plant_bushLarge", 0.65f, 6, false, 5));
  hasil.push_back(semak("plant_bushSmall", 0.38f, 4, false, 6));
  std::uint32_t benih = 10;
  for (const auto& p : POHON) hasil.push_back(pohon(p, benih++));
  return hasil;
}

}  // namespace pabrik
