// Arcade machines, player side toward +Z. Authored in metres at the default scale of 2.2.
#include <cmath>
#include <numbers>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A glowing sign panel standing on `dasar`, its face toward +Z.
void papan_nyala(Model& m, Vek3 dasar, float lebar, float tinggi, Warna bingkai, Warna cahaya) {
  // balok stands on its base point and is centred in depth, so the frame's front is at 0.06. The
  // panel at 0.061 floats 1 mm before it, because two surfaces in the same plane would flicker.
  m.balok(dasar, {lebar, tinggi, 0.12f}, bingkai);
  m.panel(dasar + Vek3{0, tinggi / 2, 0.061f}, lebar - 0.08f, tinggi - 0.08f, cahaya, Bahan::nyala);
}

void tombol(Model& m, Vek3 p, Warna w) { m.tabung(p, 0.025f, 0.02f, w, 8); }

Model mesin_arkade() {
  Model m("arcade-machine", SKALA_PERABOT);
  // The profile points below are (depth, height). Turning by -PI/2 about Y sends the profile's x
  // to +Z, toward the player, and its thickness to X. The two panels are centred 0.32 from the
  // middle, so their outer faces are W apart.
  const float W = 0.7f, D = 0.8f;
  // Side panels in profile: tall back, screen recess, jutting control deck.
  const std::vector<g::Vek2> sisi{{-D / 2, 0},           {D / 2 - 0.1f, 0},      {D / 2 - 0.1f, 0.85f},
                                  {D / 2, 0.95f},        {D / 2 - 0.05f, 1.02f}, {D / 2 - 0.3f, 1.45f},
                                  {D / 2 - 0.2f, 1.62f}, {D / 2 - 0.2f, 1.85f},  {-D / 2, 1.85f}};
  for (const float sx : {-1.0f, 1.0f})
    m.bentuk(prisma(sisi, -0.03f, 0.03f),
             {.posisi = {sx * (W / 2 - 0.03f), 0, 0}, .rotasi = g::rotasi_sumbu({0, 1, 0}, -PI / 2)}, Warna::UNGU);
  m.balok({0, 0, -0.05f}, {W - 0.1f, 1.82f, D - 0.3f}, Warna::ARANG);
  m.bentuk(g::kotak({W - 0.1f, 0.05f, 0.32f}),
           {.posisi = {0, 0.98f, D / 2 - 0.17f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.25f)}, Warna::HITAM);
  tombol(m, {-0.18f, 1.0f, D / 2 - 0.15f}, Warna::MERAH);
  m.batang({-0.18f, 1.0f, D / 2 - 0.15f}, {-0.18f, 1.08f, D / 2 - 0.15f}, 0.01f, Warna::HITAM, 6);
  m.bola({-0.18f, 1.09f, D / 2 - 0.15f}, {0.025f, 0.025f, 0.025f}, Warna::MERAH, 6, 3);
  const Warna warna_tombol[] = {Warna::KUNING, Warna::BIRU, Warna::DAUN, Warna::MERAH};
  // The buttons run from x = 0.02 to 0.23, and the odd ones sit 3 cm further forward, which gives
  // a zigzag.
  for (int i = 0; i < 4; ++i)
    tombol(m, {0.02f + i * 0.07f, 1.0f + (i % 2) * 0.01f, D / 2 - 0.17f + (i % 2) * 0.03f}, warna_tombol[i]);
  // Screen, tilted back, then the lit marquee.
  m.bentuk(g::quad({W - 0.16f, 0.4f}),
           {.posisi = {0, 1.25f, D / 2 - 0.16f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, -0.35f)}, Warna::LAYAR,
           Bahan::nyala);
  m.bentuk(g::kotak({W - 0.1f, 0.2f, 0.02f}), {.posisi = {0, 1.73f, D / 2 - 0.21f}}, Warna::NEON_PINK, Bahan::nyala);
  m.balok({0, 0.3f, D / 2 - 0.095f}, {0.2f, 0.12f, 0.02f}, Warna::EMAS);  // coin door
  return m;
}

Model meja_hoki() {
  Model m("air-hockey", SKALA_PERABOT);
  // Heights are tied to H: the blue slab ends at 0.75 (H - 0.05), the white surface at 0.76 (H -
  // 0.04), and the side rails reach 0.81. Mallets and puck use H - 0.04 as their base, so a change
  // to one layer has to be carried to them.
  const float W = 1.1f, L = 2.0f, H = 0.8f;
  m.balok({0, 0, 0}, {W - 0.15f, H - 0.15f, L - 0.3f}, Warna::BIRU_TUA);
  m.balok({0, H - 0.15f, 0}, {W, 0.1f, L}, Warna::BIRU);
  m.balok({0, H - 0.05f, 0}, {W - 0.1f, 0.01f, L - 0.1f}, Warna::PUTIH);
  for (const float sx : {-1.0f, 1.0f}) m.balok({sx * (W / 2 - 0.025f), H - 0.05f, 0}, {0.05f, 0.06f, L}, Warna::MERAH);
  for (const float sz : {-1.0f, 1.0f}) {
    // Each end rail is two pieces of W / 3, centred at W / 3.2 either side. They cover x from 0.16
    // to 0.53 and leave a goal mouth of about 0.32 in the middle.
    m.balok({-W / 3.2f, H - 0.05f, sz * (L / 2 - 0.025f)}, {W / 3, 0.06f, 0.05f}, Warna::MERAH);
    m.balok({W / 3.2f, H - 0.05f, sz * (L / 2 - 0.025f)}, {W / 3, 0.06f, 0.05f}, Warna::MERAH);
    m.tabung({0, H - 0.04f, sz * 0.6f}, 0.05f, 0.03f, sz > 0 ? Warna::MERAH : Warna::BIRU, 10);  // mallets
    m.tabung({0, H - 0.01f, sz * 0.6f}, 0.02f, 0.05f, sz > 0 ? Warna::MERAH : Warna::BIRU, 8);
  }
  m.kotak({0, H - 0.039f, 0}, {W - 0.1f, 0.005f, 0.02f}, Warna::MERAH);  // centre line
  m.tabung({0.15f, H - 0.04f, -0.1f}, 0.035f, 0.01f, Warna::HITAM, 10);  // puck
  // Score tower at the side.
  m.balok({W / 2 - 0.05f, H, 0}, {0.06f, 0.5f, 0.06f}, Warna::ABU_TUA);
  papan_nyala(m, {W / 2 - 0.05f, H + 0.5f, 0}, 0.5f, 0.25f, Warna::ARANG, Warna::NEON_MERAH);
  return m;
}

Model lempar_basket() {
  Model m("basketball-game", SKALA_PERABOT);
  // The ramp's profile runs along L and is turned to Z as in mesin_arkade: 1.2 high at the back,
  // 0.9 at the player's end.
  const float W = 1.0f, L = 2.4f;
  // The ramp slopes up toward the hoop at the back (-Z).
  m.bentuk(prisma({{-L / 2, 0}, {L / 2, 0}, {L / 2, 0.9f}, {-L / 2, 1.2f}}, -W / 2, W / 2),
           {.rotasi = g::rotasi_sumbu({0, 1, 0}, -PI / 2)}, Warna::ORANYE);
  for (const float sx : {-1.0f, 1.0f}) {
    m.balok({sx * (W / 2 - 0.03f), 0.9f, 0}, {0.06f, 1.4f, L - 0.2f}, Warna::KACA, Bahan::kaca);
    m.balok({sx * (W / 2 - 0.03f), 0.9f, -L / 2 + 0.05f}, {0.08f, 1.6f, 0.08f}, Warna::ARANG);
  }
  m.balok({0, 1.2f, -L / 2 + 0.05f}, {W, 1.3f, 0.08f}, Warna::ARANG);
  m.kotak({0, 2.0f, -L / 2 + 0.12f}, {0.7f, 0.5f, 0.03f}, Warna::PUTIH);  // backboard
  m.kotak({0, 1.9f, -L / 2 + 0.14f}, {0.25f, 0.18f, 0.01f}, Warna::MERAH);
  m.torus({0, 1.82f, -L / 2 + 0.32f}, 0.16f, 0.012f, Warna::ORANYE, {0, 1, 0}, 14, 4);
  // The net is an open tube, wide end up. Its centre at 1.69 plus half its height, 0.125, puts the
  // top edge at 1.815, where it meets the ring at 1.82.
  m.bentuk(g::silinder(0.16f, 0.1f, 0.25f, 10, 1, false, false), {.posisi = {0, 1.69f, -L / 2 + 0.32f}}, Warna::PUTIH);
  papan_nyala(m, {0, 2.5f, -L / 2 + 0.1f}, 0.9f, 0.3f, Warna::ARANG, Warna::NEON_KUNING);
  for (int i = 0; i < 5; ++i)
    m.bola({-0.3f + i * 0.15f, 0.98f + 0.02f * i, L / 2 - 0.3f - 0.06f * i}, {0.11f, 0.11f, 0.11f}, Warna::ORANYE, 8,
           5);
  return m;
}

Model mesin_capit() {
  Model m("claw-machine", SKALA_PERABOT);
  // Layers from the floor: cabinet to 0.85, white rim to 0.88, glass and posts to 1.73, roof to
  // 1.95, which is H. The parts are placed by these numbers directly, so changing H alone moves
  // nothing but the sign.
  const float W = 0.9f, H = 1.95f;
  m.balok({}, {W, 0.85f, W}, Warna::MERAH_MUDA);
  m.balok({0, 0.85f, 0}, {W, 0.03f, W}, Warna::PUTIH);
  // The glass box with four corner posts, a prize pile and the claw on its gantry.
  for (const float sx : {-1.0f, 1.0f})
    for (const float sz : {-1.0f, 1.0f})
      m.balok({sx * (W / 2 - 0.02f), 0.88f, sz * (W / 2 - 0.02f)}, {0.04f, 0.85f, 0.04f}, Warna::PUTIH);
  m.balok({0, 0.88f, W / 2 - 0.01f}, {W - 0.06f, 0.85f, 0.01f}, Warna::KACA, Bahan::kaca);
  m.balok({0, 0.88f, -W / 2 + 0.01f}, {W - 0.06f, 0.85f, 0.01f}, Warna::KACA, Bahan::kaca);
  for (const float sx : {-1.0f, 1.0f})
    m.balok({sx * (W / 2 - 0.01f), 0.88f, 0}, {0.01f, 0.85f, W - 0.06f}, Warna::KACA, Bahan::kaca);
  Acak acak(7);
  const Warna boneka[] = {Warna::KUNING,    Warna::BIRU_MUDA, Warna::MERAH_MUDA,
                          Warna::DAUN_MUDA, Warna::UNGU_MUDA, Warna::ORANYE};
  for (int i = 0; i < 14; ++i) {
    // Braces evaluate left to right, so the draws are taken as x, y, z; in a plain function call
    // the order would be up to the compiler and the pile could change. The lowest toy, centred at
    // 0.95 with radius 0.07, just touches the floor at 0.88.
    const Vek3 p{acak.antara(-0.3f, 0.3f), 0.95f + acak.antara(0, 0.12f), acak.antara(-0.3f, 0.25f)};
    const Warna w = boneka[acak.pilih(6)];
    m.bola(p, {0.07f, 0.07f, 0.07f}, w, 8, 4);
    m.bola(p + Vek3{0, 0.08f, 0}, {0.045f, 0.045f, 0.045f}, w, 6, 3);  // a plush head
  }
  m.balok({0.28f, 0.88f, 0.28f}, {0.2f, 0.25f, 0.2f}, Warna::KACA, Bahan::kaca);  // prize chute
  m.balok({0, 1.62f, 0.1f}, {W - 0.08f, 0.03f, 0.03f}, Warna::KROM);
  m.balok({-0.05f, 1.6f, 0}, {0.08f, 0.06f, W - 0.1f}, Warna::KROM);
  // The cable ends at 1.35, the top of the claw's hub, which is 0.05 high from 1.3. Its x and z
  // are those of the two rails, so the claw hangs under their crossing.
  m.batang({-0.05f, 1.6f, 0.1f}, {-0.05f, 1.35f, 0.1f}, 0.006f, Warna::KROM, 5);
  m.tabung({-0.05f, 1.3f, 0.1f}, 0.03f, 0.05f, Warna::KROM, 8);
  for (int i = 0; i < 3; ++i) {
    const Vek3 a = Vek3{-0.05f, 1.3f, 0.1f}, arah{std::sin(i * 2.1f), 0, std::cos(i * 2.1f)};
    m.batang(a, a + arah * 0.06f + Vek3{0, -0.08f, 0}, 0.008f, Warna::KROM, 5);
  }
  m.balok({0, 1.73f, 0}, {W, 0.22f, W}, Warna::MERAH_MUDA);
  papan_nyala(m, {0, H - 0.02f, 0.3f}, W, 0.28f, Warna::PUTIH, Warna::NEON_PINK);
  m.bentuk(g::kotak({W - 0.1f, 0.06f, 0.2f}),
           {.posisi = {0, 0.82f, W / 2 + 0.06f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.3f)}, Warna::PUTIH);
  tombol(m, {0.2f, 0.83f, W / 2 + 0.06f}, Warna::MERAH);
  m.bola({-0.15f, 0.9f, W / 2 + 0.06f}, {0.025f, 0.025f, 0.025f}, Warna::MERAH, 6, 3);
  return m;
}

Model mesin_dansa() {
  Model m("dance-machine", SKALA_PERABOT);
  // Stage in front with the four arrow pads, cabinet with screen and speakers behind.
  m.balok({0, 0, 0.35f}, {1.1f, 0.18f, 1.1f}, Warna::ABU_TUA);
  for (int i = 0; i < 4; ++i) {
    // Pads lie 0.32 from the stage centre at z = 0.35: i = 0 gives the front one at z = 0.67, i =
    // 1 the one at x = 0.32. Their base, 0.18, is the stage's top.
    const float a = i * PI / 2;
    const Vek3 pusat{std::sin(a) * 0.32f, 0.18f, 0.35f + std::cos(a) * 0.32f};
    m.balok(pusat, {0.3f, 0.01f, 0.3f}, Warna::ARANG);
    // The arrow is drawn upright with its tip at +Y. The right-hand rotation acts first and lays
    // it flat with the tip toward -Z; the turn by a + PI then points it away from the stage
    // centre. Half its 0.012 thickness above the pad's top at 0.19 puts its middle at 0.196.
    m.bentuk(prisma({{-0.1f, -0.06f}, {0.1f, -0.06f}, {0, 0.1f}}, -0.006f, 0.006f),
             {.posisi = pusat + Vek3{0, 0.016f, 0},
              .rotasi = g::rotasi_sumbu({0, 1, 0}, a + PI) * g::rotasi_sumbu({1, 0, 0}, -PI / 2)},
             i % 2 ? Warna::NEON_PINK : Warna::NEON_BIRU, Bahan::nyala);
  }
  m.batang({-0.5f, 0.18f, -0.15f}, {-0.5f, 1.1f, -0.15f}, 0.02f, Warna::KROM, 6);
  m.batang({0.5f, 0.18f, -0.15f}, {0.5f, 1.1f, -0.15f}, 0.02f, Warna::KROM, 6);
  m.batang({-0.5f, 1.1f, -0.15f}, {0.5f, 1.1f, -0.15f}, 0.02f, Warna::KROM, 6);
  m.balok({0, 0, -0.5f}, {1.1f, 2.1f, 0.6f}, Warna::BIRU_TUA);
  // The cabinet is 0.6 deep round z = -0.5, so its front is at -0.2 and the screen lies 1 mm
  // before it.
  m.panel({0, 1.45f, -0.199f}, 0.8f, 0.55f, Warna::LAYAR, Bahan::nyala);
  for (const float sx : {-0.42f, 0.42f}) {
    m.bentuk(g::silinder(0.11f, 0.11f, 0.03f, 12, 1),
             {.posisi = {sx, 0.7f, -0.19f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, PI / 2)}, Warna::HITAM);
    m.balok({sx, 0.95f, -0.2f}, {0.08f, 1.1f, 0.02f}, Warna::NEON_HIJAU, Bahan::nyala);
  }
  papan_nyala(m, {0, 2.1f, -0.45f}, 1.1f, 0.3f, Warna::BIRU_TUA, Warna::NEON_PINK);
  return m;
}

Model mesin_slot() {
  Model m("gambling-machine", SKALA_PERABOT);
  const float W = 0.65f, D = 0.6f;
  m.balok({}, {W, 1.05f, D}, Warna::MERAH_TUA);
  m.balok({0, 1.05f, -0.05f}, {W, 0.55f, D - 0.1f}, Warna::MERAH);
  // Three reels behind a window, each showing a symbol colour.
  m.balok({0, 1.12f, D / 2 - 0.1f}, {W - 0.1f, 0.4f, 0.04f}, Warna::EMAS);
  const Warna simbol[] = {Warna::MERAH, Warna::KUNING, Warna::DAUN};
  for (int i = 0; i < 3; ++i) {
    // Layers from back to front: the gold frame ends at D / 2 - 0.08, the white reel is 1 mm
    // before it and the symbol's centre 4 mm before the reel. The symbol is a ball squashed to
    // 0.01 in depth, so it reads as a disc.
    m.panel({-0.17f + i * 0.17f, 1.32f, D / 2 - 0.079f}, 0.14f, 0.28f, Warna::PUTIH, Bahan::nyala);
    m.bola({-0.17f + i * 0.17f, 1.32f, D / 2 - 0.075f}, {0.04f, 0.04f, 0.01f}, simbol[i], 8, 3);
  }
  m.bentuk(g::kotak({W, 0.05f, 0.2f}),
           {.posisi = {0, 1.02f, D / 2 + 0.04f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.3f)}, Warna::ARANG);
  for (int i = 0; i < 3; ++i) tombol(m, {-0.15f + i * 0.15f, 1.04f, D / 2 + 0.05f}, Warna::NEON_KUNING);
  m.balok({0, 0.25f, D / 2}, {0.4f, 0.12f, 0.08f}, Warna::KROM);  // payout tray
  // The lever on the right side.
  m.tabung({W / 2, 1.1f, 0}, 0.05f, 0.04f, Warna::KROM, 8);
  m.batang({W / 2 + 0.04f, 1.12f, 0}, {W / 2 + 0.06f, 1.55f, 0.05f}, 0.015f, Warna::KROM, 6);
  m.bola({W / 2 + 0.06f, 1.58f, 0.05f}, {0.045f, 0.045f, 0.045f}, Warna::MERAH, 8, 4);
  papan_nyala(m, {0, 1.6f, -0.05f}, W, 0.25f, Warna::EMAS, Warna::NEON_KUNING);
  return m;
}

Model pinbal() {
  Model m("pinball", SKALA_PERABOT);
  const float W = 0.75f, L = 1.35f;
  kaki_empat(m, W, L, 0.75f, 0.06f, 0.02f, Warna::KROM);
  // The playfield tilts up toward the back box.
  const g::Rotasi miring = g::rotasi_sumbu({1, 0, 0}, -0.12f);
  // The cabinet, field, bumpers and glass share miring, so they stay parallel. A part added on the
  // field has to be turned by it as well.
  m.bentuk(g::kotak({W, 0.25f, L}), {.posisi = {0, 0.9f, 0}, .rotasi = miring}, Warna::BIRU_TUA);
  m.bentuk(g::kotak({W - 0.08f, 0.01f, L - 0.08f}), {.posisi = {0, 1.025f, 0}, .rotasi = miring}, Warna::UNGU_MUDA,
           Bahan::nyala);
  Acak acak(9);
  for (int i = 0; i < 5; ++i) {
    // p is a place on the untilted field; putar carries it onto the tilted one before it is raised
    // to 1.05. At the field's middle a bumper 0.05 high then fills about 1.025 to 1.075, between
    // the field and the glass at 1.09.
    const Vek3 p{acak.antara(-0.25f, 0.25f), 0, acak.antara(-0.5f, 0.1f)};
    m.bentuk(g::silinder(0.04f, 0.04f, 0.05f, 8, 1),
             {.posisi = Vek3{0, 1.05f, 0} + g::putar(miring, p), .rotasi = miring},
             i % 2 ? Warna::NEON_MERAH : Warna::NEON_KUNING, Bahan::nyala);
  }
  m.bentuk(g::kotak({W, 0.01f, L}), {.posisi = {0, 1.09f, 0}, .rotasi = miring}, Warna::KACA, Bahan::kaca);
  m.balok({0, 0.95f, -L / 2 + 0.06f}, {W, 0.75f, 0.14f}, Warna::BIRU_TUA);
  m.panel({0, 1.35f, -L / 2 + 0.131f}, W - 0.1f, 0.5f, Warna::NEON_PINK, Bahan::nyala);
  m.balok({0, 0.65f, L / 2}, {0.2f, 0.12f, 0.04f}, Warna::EMAS);
  m.batang({0.25f, 0.85f, L / 2}, {0.25f, 0.85f, L / 2 + 0.08f}, 0.012f, Warna::KROM, 6);  // plunger
  return m;
}

Model roda_hadiah() {
  Model m("prize-wheel", SKALA_PERABOT);
  const float r = 0.75f, y = 1.15f;
  m.balok({}, {0.8f, 0.1f, 0.5f}, Warna::ARANG);
  m.balok({0, 0.1f, -0.1f}, {0.12f, y - 0.1f, 0.12f}, Warna::ARANG);
  // Wedges in alternating colours round the hub, facing +Z.
  const Warna ruas[] = {Warna::MERAH, Warna::KUNING, Warna::BIRU, Warna::DAUN, Warna::ORANYE, Warna::UNGU};
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    // Angles start at the top and run clockwise seen from the front, 30 degrees a wedge. Twelve
    // wedges use the six colours twice; with 13 the last would be red again, right beside the
    // first.
    const float a0 = i * 2 * PI / n, a1 = (i + 1) * 2 * PI / n;
    m.bentuk(prisma({{0, 0}, {r * std::sin(a0), r * std::cos(a0)}, {r * std::sin(a1), r * std::cos(a1)}}, 0, 0.05f),
             {.posisi = {0, y, -0.02f}}, ruas[i % 6]);
    m.bola({r * 1.02f * std::sin(a0), y + r * 1.02f * std::cos(a0), 0.03f}, {0.025f, 0.025f, 0.025f},
           Warna::NEON_KUNING, 6, 3, Bahan::nyala);
  }
  m.torus({0, y, 0.005f}, r, 0.03f, Warna::EMAS, {0, 0, 1}, 24, 4);
  m.tabung({0, y, 0.03f}, 0.08f, 0.04f, Warna::EMAS, 10);
  m.bentuk(g::silinder(0.08f, 0.08f, 0.04f, 10, 1),
           {.posisi = {0, y, 0.05f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, PI / 2)}, Warna::EMAS);
  // The pointer's base is at y + r + 0.1 = 2.0 and its tip 0.14 lower at 1.86, so it overlaps the
  // wheel's top at 1.9 and lies in front of the wedges.
  m.bentuk(prisma({{-0.06f, 0}, {0.06f, 0}, {0, -0.14f}}, 0.03f, 0.09f), {.posisi = {0, y + r + 0.1f, 0}},
           Warna::MERAH_TUA);
  return m;
}

Model mesin_tiket() {
  Model m("ticket-machine", SKALA_PERABOT);
  m.balok({}, {0.5f, 1.3f, 0.45f}, Warna::BIRU);
  m.balok({0, 1.3f, -0.03f}, {0.5f, 0.3f, 0.39f}, Warna::BIRU_TUA);
  m.panel({0, 1.45f, 0.171f}, 0.4f, 0.2f, Warna::NEON_HIJAU, Bahan::nyala);
  m.panel({0, 1.1f, 0.226f}, 0.3f, 0.16f, Warna::LAYAR, Bahan::nyala);
  m.balok({0, 0.75f, 0.225f}, {0.3f, 0.04f, 0.04f}, Warna::HITAM);       // ticket slot
  m.bentuk(prisma({{0, 0}, {0.06f, 0}, {0.06f, 0.02f}}, -0.04f, 0.04f),  // a strip of tickets coming out
           {.posisi = {-0.06f, 0.7f, 0.25f}, .rotasi = g::rotasi_sumbu({0, 1, 0}, -PI / 2)}, Warna::MERAH_MUDA);
  m.balok({0.12f, 0.95f, 0.225f}, {0.08f, 0.1f, 0.03f}, Warna::EMAS);  // card reader
  return m;
}

Model mesin_jual() {
  Model m("vending-machine", SKALA_PERABOT);
  const float W = 0.95f, H = 1.85f, D = 0.8f;
  // A hollow body: back, sides, top and bottom around rows of drinks behind the glass.
  m.balok({}, {W, 0.3f, D}, Warna::MERAH);
  m.balok({0, H - 0.12f, 0}, {W, 0.12f, D}, Warna::MERAH);
  m.balok({0, 0, -D / 2 + 0.03f}, {W, H, 0.06f}, Warna::MERAH);
  m.balok({-W / 2 + 0.03f, 0, 0}, {0.06f, H, D}, Warna::MERAH);
  m.balok({W / 2 - 0.12f, 0, 0}, {0.24f, H, D}, Warna::MERAH);
  const Warna minuman[] = {Warna::BIRU, Warna::KUNING, Warna::DAUN, Warna::ORANYE, Warna::PUTIH, Warna::MERAH_TUA};
  for (int r = 0; r < 5; ++r) {
    // y is the shelf's top, at 0.35, 0.62, 0.89, 1.16 and 1.43. The highest drinks end at 1.59,
    // below the lid at 1.73.
    const float y = 0.35f + r * 0.27f;
    m.balok({-0.12f, y - 0.02f, 0}, {W - 0.3f, 0.02f, D - 0.1f}, Warna::ABU);
    // Adding r shifts the colours by one on each shelf, so a column does not repeat one colour.
    for (int k = 0; k < 5; ++k) m.tabung({-0.4f + k * 0.14f, y, 0.15f}, 0.035f, 0.16f, minuman[(r + k) % 6], 8);
  }
  // From 0.3 with height H - 0.42 the glass ends at H - 0.12, exactly where the lid begins.
  m.balok({-0.12f, 0.3f, D / 2 - 0.02f}, {W - 0.3f, H - 0.42f, 0.02f}, Warna::KACA, Bahan::kaca);
  m.panel({W / 2 - 0.12f, 1.25f, D / 2 + 0.001f}, 0.14f, 0.1f, Warna::NEON_HIJAU, Bahan::nyala);
  // i % 3 is the column and i / 3 the row from the top: key 5 is the right column of the middle
  // row.
  for (int i = 0; i < 9; ++i)
    m.kotak({W / 2 - 0.16f + (i % 3) * 0.04f, 1.1f - (i / 3) * 0.04f, D / 2 + 0.005f}, {0.03f, 0.03f, 0.01f},
            Warna::ABU_MUDA);
  m.balok({-0.12f, 0.08f, D / 2}, {0.5f, 0.15f, 0.04f}, Warna::HITAM);  // collection flap
  m.panel({-0.12f, H - 0.06f, D / 2 + 0.001f}, W - 0.3f, 0.08f, Warna::LAMPU, Bahan::nyala);
  return m;
}

}  // namespace

std::vector<Model> model_arkade() {
  std::vector<Model> hasil;
  hasil.push_back(meja_hoki());
  hasil.push_back(mesin_arkade());
  hasil.push_back(lempar_basket());
  hasil.push_back(mesin_capit());
  hasil.push_back(mesin_dansa());
  hasil.push_back(mesin_slot());
  hasil.push_back(pinbal());
  hasil.push_back(roda_hadiah());
  hasil.push_back(mesin_tiket());
  hasil.push_back(mesin_jual());
  return hasil;
}

}  // namespace pabrik
