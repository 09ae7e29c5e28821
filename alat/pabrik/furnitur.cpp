// Furniture and office things. Authored in metres at the default scale of 2.2 (a seat at 0.45 m,
// a desk top at 0.84 m, a counter top at 0.92 m, where the world sets things on them).
// Seats open toward +Z. Screens and desks turn their user side toward -Z: the world places them
// with a yaw of π facing a chair in front, so that side ends up facing the chair.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Every builder below opens its model here, so all furniture shares one scale and the sizes in the
// builders can stay in metres.
Model baru(const char* nama) { return Model(nama, SKALA_PERABOT); }

// ---- seating -------------------------------------------------------------------------------

enum class Sandaran { kayu, bantal, cangkang };

// tinggi_duduk is the top of the seat slab above the floor. tinggi_sandaran is not a height above
// the floor: the back is measured upward from the seat, unlike in Sofa. kaki has no effect when
// rangka_luncur is set, because the sled replaces the legs.
struct Kursi {
  const char* nama;
  float lebar, dalam, tinggi_duduk, tinggi_sandaran;
  Kaki kaki;
  Sandaran sandaran;
  Warna rangka, kain;
  bool rangka_luncur;  // sled base instead of four legs
};

constexpr Kursi KURSI[] = {
    {"chair", 0.44f, 0.44f, 0.45f, 0.45f, Kaki::kotak, Sandaran::kayu, Warna::KAYU, Warna::KAYU, false},
    {"chairCushion", 0.46f, 0.46f, 0.45f, 0.45f, Kaki::kotak, Sandaran::bantal, Warna::KAYU_TUA, Warna::KAIN_MERAH,
     false},
    {"chairModernCushion", 0.48f, 0.5f, 0.45f, 0.4f, Kaki::bulat, Sandaran::cangkang, Warna::KROM, Warna::KAIN_ABU,
     false},
    {"chairModernFrameCushion", 0.5f, 0.5f, 0.45f, 0.42f, Kaki::bulat, Sandaran::bantal, Warna::HITAM, Warna::KAIN_BIRU,
     true},
};

Model kursi(const Kursi& k) {
  Model m = baru(k.nama);
  const float t = 0.04f, tebal_dudukan = 0.05f;
  // Underside of the seat slab: 0.45 - 0.05 = 0.40. Legs are cut to this height, and wooden backs
  // start here rather than on top, so they pass through the slab without a visible joint.
  const float y = k.tinggi_duduk - tebal_dudukan;
  if (k.rangka_luncur) {
    for (const float sx : {-1.0f, 1.0f}) {
      const float x = sx * (k.lebar / 2 - 0.02f);
      m.batang({x, 0.01f, -k.dalam / 2}, {x, 0.01f, k.dalam / 2}, 0.012f, k.rangka, 6);
      m.batang({x, 0.01f, k.dalam / 2}, {x, y, k.dalam / 2 - 0.05f}, 0.012f, k.rangka, 6);
      // The rear rod runs from the floor past the seat up to the top of the back, so it carries
      // the backrest as well as the seat; the front rod stops at the slab.
      m.batang({x, 0.01f, -k.dalam / 2}, {x, y + k.tinggi_sandaran, -k.dalam / 2 + 0.03f}, 0.012f, k.rangka, 6);
    }
  } else {
    kaki_empat(m, k.lebar, k.dalam, y, t, 0.01f, k.rangka, k.kaki);
  }
  m.balok({0, y, 0}, {k.lebar, tebal_dudukan, k.dalam}, k.rangka);
  // Plane of the back, 0.03 in from the rear edge. For a 0.44 deep chair that is z = -0.19, so
  // 0.04 thick uprights stay within the seat's outline.
  const float zb = -k.dalam / 2 + 0.03f;
  switch (k.sandaran) {
    case Sandaran::kayu:
      // Two uprights carrying three slats.
      for (const float sx : {-1.0f, 1.0f})
        m.balok({sx * (k.lebar / 2 - t / 2 - 0.01f), y, zb}, {t, k.tinggi_sandaran + 0.05f, t}, k.rangka);
      // With y = 0.40 the slats start at 0.58, 0.69 and 0.80. The last one ends at 0.86, under the
      // uprights' top at 0.90.
      for (int i = 0; i < 3; ++i) m.balok({0, y + 0.18f + i * 0.11f, zb}, {k.lebar - 0.06f, 0.06f, 0.025f}, k.kain);
      break;
    case Sandaran::bantal:
      // The pad lies on top of tinggi_duduk, so a 0.45 seat ends up at 0.52 at the crown of the
      // cushion.
      bantal(m, {0, k.tinggi_duduk, 0.02f}, {k.lebar - 0.04f, 0.07f, k.dalam - 0.08f}, k.kain);
      for (const float sx : {-1.0f, 1.0f})
        m.balok({sx * (k.lebar / 2 - t / 2 - 0.01f), y, zb}, {t, k.tinggi_sandaran, t}, k.rangka);
      // Starts where the seat pad's crown ends: 0.40 + 0.12 = 0.52. At a tinggi_sandaran of 0.45
      // it is 0.35 high and tops out at 0.87, just over the uprights at 0.85.
      bantal(m, {0, y + 0.12f, zb + 0.02f}, {k.lebar - 0.06f, k.tinggi_sandaran - 0.1f, 0.06f}, k.kain);
      break;
    case Sandaran::cangkang:
      // A moulded shell: seat pad and a back curving round the sides.
      bantal(m, {0, k.tinggi_duduk, 0.01f}, {k.lebar - 0.02f, 0.06f, k.dalam - 0.04f}, k.kain);
      // The back is two nested tubes flattened along Z, centred half their height above the seat
      // so that they start at tinggi_duduk. On a 0.48 wide chair the outer half depth is 0.24 *
      // 0.45 = 0.108 and the inner 0.22 * 0.4 = 0.088, which gives the shell its thickness.
      m.bentuk(g::silinder(k.lebar / 2, k.lebar / 2 - 0.03f, k.tinggi_sandaran, 12, 1, false, false),
               {.posisi = {0, y + k.tinggi_sandaran / 2 + 0.05f, zb + k.lebar * 0.12f}, .skala = {1, 1, 0.45f}},
               k.kain);
      m.bentuk(g::silinder(k.lebar / 2 - 0.02f, k.lebar / 2 - 0.05f, k.tinggi_sandaran, 12, 1, true, false),
               {.posisi = {0, y + k.tinggi_sandaran / 2 + 0.05f, zb + k.lebar * 0.12f + 0.01f}, .skala = {1, 1, 0.4f}},
               k.kain);
      break;
  }
  return m;
}

Model kursi_kantor() {
  Model m = baru("chairDesk");
  // Five-star base on casters, a gas lift, seat, tilted back and armrests.
  for (int i = 0; i < 5; ++i) {
    // Arms are 72 degrees apart with the first toward +Z, the front of the seat. Each caster is
    // placed from the same direction vector as its arm, so the two cannot drift apart when the
    // spread changes.
    const float a = 2 * PI * i / 5;
    const Vek3 arah{std::sin(a), 0, std::cos(a)};
    m.kapsul(Vek3{0, 0.08f, 0}, arah * 0.3f + Vek3{0, 0.07f, 0}, 0.022f, Warna::ARANG, 6);
    m.bola(arah * 0.3f + Vek3{0, 0.035f, 0}, {0.033f, 0.033f, 0.033f}, Warna::HITAM, 6, 3);
  }
  // Spans 0.08 to 0.40, exactly where the seat pad begins; a change of seat height needs the same
  // change here.
  m.tabung({0, 0.08f, 0}, 0.03f, 0.32f, Warna::KROM, 8);
  bantal(m, {0, 0.4f, 0.02f}, {0.5f, 0.08f, 0.48f}, Warna::KAIN_ABU);
  // A negative turn about X tips the top toward -Z. The bracket and the back pad share the angle
  // -0.14 so that they stay parallel.
  m.bentuk(g::kotak({0.06f, 0.35f, 0.04f}),
           {.posisi = {0, 0.55f, -0.24f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, -0.14f)}, Warna::ARANG);
  // The scale turns the 0.2 radius capsule into a pad 0.5 wide and 0.12 thick.
  m.bentuk(g::kapsul(0.2f, 0.55f, 12, 3),
           {.posisi = {0, 0.88f, -0.27f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, -0.14f), .skala = {1.25f, 1, 0.3f}},
           Warna::KAIN_ABU);
  for (const float sx : {-1.0f, 1.0f}) {
    m.balok({sx * 0.26f, 0.45f, 0}, {0.03f, 0.2f, 0.03f}, Warna::ARANG);
    // The pad's axis is at 0.66 with radius 0.03, so it sinks 0.02 into the post that ends at
    // 0.65.
    m.kapsul({sx * 0.26f, 0.66f, -0.14f}, {sx * 0.26f, 0.66f, 0.14f}, 0.03f, Warna::ARANG, 6);
  }
  return m;
}

Model bangku_bar() {
  Model m = baru("stoolBar");
  m.kerucut({}, 0.2f, 0.18f, 0.03f, Warna::KROM, 14);
  // The post ends at 0.71, a centimetre inside the seat that starts at 0.70, which hides the
  // joint.
  m.tabung({0, 0.03f, 0}, 0.025f, 0.68f, Warna::KROM, 8);
  m.torus({0, 0.28f, 0}, 0.15f, 0.012f, Warna::KROM, {0, 1, 0}, 14, 4);
  m.kerucut({0, 0.7f, 0}, 0.17f, 0.19f, 0.08f, Warna::KULIT, 14);
  return m;
}

// Sofas, armchairs and benches from one builder: a base, seat cushions, a back, optional arms.
enum class Lengan { tidak, kotak, bulat };

// Both heights are measured from the floor, so a back of 0.78 tops out at 0.78 whatever the seat
// height. Cushions and arms are derived from them by subtracting the base below.
struct Sofa {
  const char* nama;
  float lebar, dalam;
  int dudukan;  // seat cushions
  float tinggi_duduk, tinggi_sandaran;
  Lengan lengan;
  bool kaki_tinggi;  // slim legs instead of a plinth
  Warna kain, rangka;
};

constexpr Sofa SOFA[] = {
    {"loungeChair", 0.85f, 0.85f, 1, 0.43f, 0.75f, Lengan::kotak, false, Warna::KAIN_TOSKA, Warna::KAYU_TUA},
    {"loungeDesignChair", 0.8f, 0.8f, 1, 0.42f, 0.8f, Lengan::bulat, true, Warna::KAIN_ORANYE, Warna::HITAM},
    {"loungeDesignSofa", 1.8f, 0.85f, 2, 0.42f, 0.75f, Lengan::bulat, true, Warna::KAIN_ABU, Warna::HITAM},
    {"loungeSofa", 2.0f, 0.9f, 3, 0.43f, 0.78f, Lengan::kotak, false, Warna::KAIN_BIRU, Warna::KAYU_TUA},
    {"loungeSofaLong", 2.7f, 0.9f, 4, 0.43f, 0.78f, Lengan::kotak, false, Warna::KAIN_HIJAU, Warna::KAYU_TUA},
};

// One straight run of sofa `lebar` wide, turned by `yaw` and then moved by `geser`.
void sofa_badan(Model& m, const Sofa& s, float lebar, bool lengan_kiri, bool lengan_kanan, float yaw = 0,
                Vek3 geser = {}) {
  const g::Rotasi r = g::rotasi_sumbu({0, 1, 0}, yaw);
  // Maps a point of the unturned run to its final place, rotation first and offset second. It
  // moves positions only: each box must also be given yaw, or a turned run would have its parts in
  // the right places but facing the wrong way.
  const auto di = [&](Vek3 p) { return g::putar(r, p) + geser; };
  const float plint = s.kaki_tinggi ? 0.14f : 0.08f;
  if (s.kaki_tinggi) {
    for (const float sx : {-1.0f, 1.0f})
      for (const float sz : {-1.0f, 1.0f})
        m.kerucut(di({sx * (lebar / 2 - 0.08f), 0, sz * (s.dalam / 2 - 0.08f)}), 0.015f, 0.025f, plint, s.rangka, 6);
  } else {
    m.balok(di({0, 0, 0}), {lebar - 0.1f, plint, s.dalam - 0.1f}, s.rangka, Bahan::cat, yaw);
  }
  // Arms take their width out of the run rather than adding to it, so lebar stays the full outer
  // width.
  const float lengan = s.lengan == Lengan::tidak ? 0 : 0.16f;
  const float dalam_kiri = lengan_kiri ? lengan : 0, dalam_kanan = lengan_kanan ? lengan : 0;
  const float lebar_isi = lebar - dalam_kiri - dalam_kanan;
  // Shifts the cushions away from a single arm. A 2.0 wide run with only a right arm has 1.84 left
  // and tengah = -0.08, so the cushions fill -1.0 to 0.84.
  const float tengah = (dalam_kiri - dalam_kanan) / 2;
  // Top of the padded base, on which cushions stand: 0.20 over a plinth and 0.26 over slim legs.
  // Both cushion heights subtract it, so a seat of 0.43 over a plinth gets a 0.23 thick cushion.
  const float y_dasar = plint + 0.12f;
  m.balok(di({0, plint, 0}), {lebar, 0.12f, s.dalam}, s.kain, Bahan::cat, yaw);
  // Cushions are aimed at 0.62 wide and then stretched to fill the space. A 2.0 sofa with two arms
  // has 1.68 inside, 1.68 / 0.62 rounds to 3, and each gets 0.56. max keeps one cushion on a very
  // narrow run, where rounding could give 0 and the next line would divide by it.
  const int n = std::max(1, int(std::round(lebar_isi / 0.62f)));
  const float w = lebar_isi / n;
  for (int i = 0; i < n; ++i) {
    const float cx = tengah - lebar_isi / 2 + w * (i + 0.5f);
    bantal(m, di({cx, y_dasar, 0.08f}), {w - 0.02f, s.tinggi_duduk - y_dasar, s.dalam - 0.22f}, s.kain, yaw);
    // The back cushions reuse the seat cushions' columns, so the seams line up. They reach up to
    // tinggi_sandaran and press slightly into the back panel, leaving no slit behind them.
    bantal(m, di({cx, y_dasar, -s.dalam / 2 + 0.12f}), {w - 0.02f, s.tinggi_sandaran - y_dasar, 0.18f}, s.kain, yaw);
  }
  m.balok(di({0, plint, -s.dalam / 2 + 0.04f}), {lebar, s.tinggi_sandaran - plint, 0.08f}, s.kain, Bahan::cat, yaw);
  for (const auto& [ada, sx] : {std::pair{lengan_kiri, -1.0f}, std::pair{lengan_kanan, 1.0f}}) {
    if (!ada || s.lengan == Lengan::tidak) continue;
    // The arm's outer face is flush with the end of the base, and it rises from the plinth so that
    // it covers the base's end.
    const Vek3 p{sx * (lebar / 2 - lengan / 2), plint, 0};
    if (s.lengan == Lengan::kotak) {
      m.balok(di(p), {lengan, s.tinggi_duduk + 0.18f - plint, s.dalam}, s.kain, Bahan::cat, yaw);
    } else {
      m.balok(di(p), {lengan, s.tinggi_duduk + 0.06f - plint, s.dalam}, s.kain, Bahan::cat, yaw);
      // The capsule lies along the arm and rounds off its top. The quarter turn about X applies
      // first and lays it along Z; yaw is on the left so that it turns the already lying capsule
      // with the rest of the run. Its axis sits on the box's top edge, so only the upper half
      // shows.
      m.bentuk(g::kapsul(lengan / 2, s.dalam, 10, 3),
               {.posisi = di(p + Vek3{0, s.tinggi_duduk + 0.06f - plint, 0}),
                .rotasi = r * g::rotasi_sumbu({1, 0, 0}, PI / 2)},
               s.kain);
    }
  }
}

Model sofa(const Sofa& s) {
  Model m = baru(s.nama);
  sofa_badan(m, s, s.lebar, true, true);
  return m;
}

// An L-shaped corner sofa: a run along X with its back at -Z, and a return on the left coming
// toward +Z with its back at -X; the whole footprint is centred on the origin.
Model sofa_sudut() {
  Model m = baru("loungeSofaCorner");
  // The width stays 0 here because each run passes its own to sofa_badan, which reads only the
  // heights, depth, style and colours from this record.
  const Sofa s{"", 0, 0.9f, 0, 0.43f, 0.78f, Lengan::kotak, false, Warna::KAIN_UNGU, Warna::KAYU_TUA};
  // Before centring, the first run covers x -0.65 to 1.35 and z -0.45 to 0.45, the return x -1.55
  // to -0.65 and z -0.45 to 0.85. The middle of both together is (-0.1, 0.2). Changing a run's
  // size or offset means working this out again.
  const Vek3 pusat{-0.1f, 0, 0.2f};  // centre of the L's bounding box before centring
  // No left arm, because that end butts against the return at x = -0.65.
  sofa_badan(m, s, 2.0f, false, true, 0, Vek3{0.35f, 0, 0} - pusat);
  // The quarter turn takes local -Z to -X, which puts the back on the outside, and local -X to +Z.
  // The left arm therefore lands on the open front end, and the armless right end goes into the
  // corner.
  sofa_badan(m, s, 1.3f, true, false, PI / 2, Vek3{-1.1f, 0, 0.2f} - pusat);
  // The return's own back faces -X only, so this panel closes the corner along -Z. It continues
  // the first run's back panel in the same plane, at the same height and thickness.
  m.balok(Vek3{-1.1f, 0.08f, -0.41f} - pusat, {0.9f, s.tinggi_sandaran - 0.08f, 0.08f},
          s.kain);  // back of the corner seat
  return m;
}

Model kursi_santai() {
  // A pool lounger: slatted frame, raised back rest, long pad.
  Model m = baru("loungeChairRelax");
  const float L = 1.9f, W = 0.65f;
  for (const float sx : {-1.0f, 1.0f}) {
    const float x = sx * (W / 2 - 0.03f);
    m.balok({x, 0, L / 2 - 0.1f}, {0.04f, 0.3f, 0.04f}, Warna::PUTIH);
    m.balok({x, 0, -L / 2 + 0.25f}, {0.04f, 0.3f, 0.04f}, Warna::PUTIH);
    m.balok({x, 0.26f, 0.1f}, {0.04f, 0.06f, L - 0.6f}, Warna::PUTIH);
  }
  m.balok({0, 0.3f, 0.25f}, {W, 0.04f, L - 0.6f}, Warna::PUTIH);
  bantal(m, {0, 0.34f, 0.25f}, {W - 0.06f, 0.07f, L - 0.62f}, Warna::KAIN_TOSKA);
  // The back rest rises from the pad's -Z end, leaning back toward -Z.
  const g::Rotasi miring = g::rotasi_sumbu({1, 0, 0}, 0.9f);
  // A positive turn about X raises the -Z end. The board's half length of 0.35 reaches 0.35 *
  // sin(0.9) = 0.27 down and 0.35 * cos(0.9) = 0.22 forward, so its lower end is near y = 0.28, z
  // = -0.38, where the deck ends at z = -0.40. A new angle or length needs a new centre.
  m.bentuk(g::kotak({W, 0.04f, 0.7f}), {.posisi = {0, 0.55f, -L / 2 + 0.35f}, .rotasi = miring}, Warna::PUTIH);
  // Moved 0.05 up and 0.03 forward, which is about 0.055 at right angles to the board: half the
  // board's thickness plus half the pad's, so the pad rests on it.
  m.bentuk(g::kotak({W - 0.06f, 0.07f, 0.68f}), {.posisi = {0, 0.6f, -L / 2 + 0.38f}, .rotasi = miring},
           Warna::KAIN_TOSKA);
  return m;
}

Model bangku(const char* nama, bool berbantal) {
  // A park bench: cast legs, seat slats, back slats, armrests.
  Model m = baru(nama);
  const float W = 1.6f, D = 0.55f;
  for (const float sx : {-1.0f, 1.0f}) {
    const float x = sx * (W / 2 - 0.1f);
    m.balok({x, 0, 0.1f}, {0.06f, 0.42f, 0.06f}, Warna::ARANG);
    m.balok({x, 0, -0.18f}, {0.06f, 0.42f, 0.06f}, Warna::ARANG);
    // The rear uprights lean back by the same 0.2 as the slats fixed to them.
    m.bentuk(g::kotak({0.06f, 0.5f, 0.06f}),
             {.posisi = {x, 0.65f, -0.24f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, -0.2f)}, Warna::ARANG);
    m.balok({x, 0.6f, 0}, {0.06f, 0.04f, D - 0.1f}, Warna::ARANG);
    m.balok({x, 0.42f, 0.15f}, {0.05f, 0.18f, 0.05f}, Warna::ARANG);
  }
  // Four slats 0.1 deep at a pitch of 0.13 leave gaps of 0.03. Their top is at 0.435, the height
  // at which the optional cushion is laid.
  for (int i = 0; i < 4; ++i) m.balok({0, 0.4f, -0.2f + i * 0.13f}, {W, 0.035f, 0.1f}, Warna::KAYU);
  // Each slat moves back 0.025 for 0.12 of rise, a slope of about 0.21, which follows the tangent
  // of the 0.2 lean. If the angle changes, this step has to change with it.
  for (int i = 0; i < 3; ++i)
    m.bentuk(g::kotak({W, 0.09f, 0.03f}),
             {.posisi = {0, 0.55f + i * 0.12f, -0.25f - i * 0.025f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, -0.2f)},
             Warna::KAYU);
  if (berbantal) bantal(m, {0, 0.435f, 0}, {W - 0.3f, 0.07f, 0.45f}, Warna::KAIN_MERAH);
  return m;
}

// ---- tables and desks -------------------------------------------------------------------------

enum class Alas { empat, silang, tiang, rangka, laci };

// dalam = 0 goes with Alas::tiang, as in the tableRound row. The other bases place their parts
// from dalam / 2 and need a real depth.
struct Meja {
  const char* nama;
  float lebar, dalam, tinggi;  // dalam = 0: round top of diameter `lebar`
  Alas alas;
  Warna daun_meja, kaki;
  bool kaca;
};

constexpr Meja MEJA[] = {
    {"sideTable", 0.45f, 0.45f, 0.55f, Alas::laci, Warna::KAYU_MUDA, Warna::KAYU_MUDA, false},
    {"table", 1.6f, 0.9f, 0.76f, Alas::empat, Warna::KAYU, Warna::KAYU, false},
    {"tableCoffee", 1.0f, 0.55f, 0.42f, Alas::empat, Warna::KAYU, Warna::KAYU_TUA, false},
    {"tableCoffeeGlass", 1.1f, 0.6f, 0.42f, Alas::rangka, Warna::KACA, Warna::KROM, true},
    {"tableCoffeeGlassSquare", 0.75f, 0.75f, 0.42f, Alas::rangka, Warna::KACA, Warna::KROM, true},
    {"tableCross", 1.4f, 0.8f, 0.74f, Alas::silang, Warna::PUTIH, Warna::ARANG, false},
    {"tableRound", 1.0f, 0, 0.74f, Alas::tiang, Warna::KAYU_MUDA, Warna::ARANG, false},
};

Model meja(const Meja& d) {
  Model m = baru(d.nama);
  // y is the underside of the top and so the length of the legs: 0.76 - 0.04 = 0.72 for the dining
  // table. A glass top is half as thick, which makes its legs slightly longer for the same tinggi.
  const float tebal = d.kaca ? 0.02f : 0.04f, y = d.tinggi - tebal;
  const Bahan bahan = d.kaca ? Bahan::kaca : Bahan::cat;
  if (d.dalam == 0) m.tabung({0, y, 0}, d.lebar / 2, tebal, d.daun_meja, 20, bahan);
  else m.balok({0, y, 0}, {d.lebar, tebal, d.dalam}, d.daun_meja, bahan);
  switch (d.alas) {
    case Alas::empat:
      kaki_empat(m, d.lebar, d.dalam, y, 0.05f, 0.04f, d.kaki);
      // The height decides this, not the name: a 0.42 coffee table gets the shelf, a 0.76 table
      // does not.
      if (d.tinggi < 0.5f) m.balok({0, 0.1f, 0}, {d.lebar - 0.12f, 0.025f, d.dalam - 0.12f}, d.kaki);  // lower shelf
      break;
    case Alas::silang:
      for (const float sx : {-1.0f, 1.0f}) {
        const float x = sx * (d.lebar / 2 - 0.15f);
        // the rods' ends sit a radius up so their rims stay on the floor
        m.batang({x, 0.02f, -d.dalam / 2 + 0.05f}, {x, y, d.dalam / 2 - 0.05f}, 0.02f, d.kaki, 6);
        m.batang({x, 0.02f, d.dalam / 2 - 0.05f}, {x, y, -d.dalam / 2 + 0.05f}, 0.02f, d.kaki, 6);
      }
      for (const float sx : {-1.0f, 1.0f})  // foot rails under the crossed legs
        m.balok({sx * (d.lebar / 2 - 0.15f), 0, 0}, {0.05f, 0.025f, d.dalam - 0.06f}, d.kaki);
      // The stretcher joins the two crossed pairs at z = 0, where their rods meet. The rods start
      // at 0.02, so they cross at (y + 0.02) / 2, only 0.01 above the stretcher's axis, and the
      // rods' thickness covers the difference.
      m.batang({-d.lebar / 2 + 0.15f, y / 2, 0}, {d.lebar / 2 - 0.15f, y / 2, 0}, 0.018f, d.kaki, 6);
      break;
    case Alas::tiang:
      m.kerucut({}, 0.26f, 0.22f, 0.03f, d.kaki, 16);
      m.tabung({0, 0.03f, 0}, 0.035f, y - 0.03f, d.kaki, 10);
      break;
    case Alas::rangka:
      kaki_empat(m, d.lebar, d.dalam, y, 0.025f, 0.03f, d.kaki, Kaki::bulat);
      m.balok({0, 0.12f, 0}, {d.lebar - 0.1f, 0.02f, d.dalam - 0.1f}, Warna::KAYU_TUA);
      // Two rails along X, with their tops 0.005 below the glass, tie the thin legs together.
      for (const float sz : {-1.0f, 1.0f})
        m.balok({0, y - 0.03f, sz * (d.dalam / 2 - 0.04f)}, {d.lebar - 0.06f, 0.025f, 0.025f}, d.kaki);
      break;
    case Alas::laci:
      kaki_empat(m, d.lebar, d.dalam, y, 0.04f, 0.01f, d.kaki);
      // The drawer box hangs from the top: with y = 0.51 it spans 0.37 to 0.51.
      m.balok({0, y - 0.14f, 0}, {d.lebar - 0.04f, 0.14f, d.dalam - 0.04f}, d.kaki);
      // kotak takes the centre of the box, while balok takes the middle of its underside. That is
      // why y - 0.07 here puts the front at half the height of the 0.14 tall drawer box above.
      m.kotak({0, y - 0.07f, d.dalam / 2 - 0.015f}, {d.lebar - 0.1f, 0.1f, 0.01f}, Warna::KAYU);
      m.kotak({0, y - 0.07f, d.dalam / 2 - 0.005f}, {0.08f, 0.02f, 0.02f}, Warna::KROM);
      m.balok({0, 0.1f, 0}, {d.lebar - 0.04f, 0.02f, d.dalam - 0.04f}, d.kaki);
      break;
  }
  return m;
}

// A drawer pedestal standing on `dasar`, its drawers facing the user side (-Z).
void laci_meja(Model& m, Vek3 dasar, float tinggi) {
  m.balok(dasar, {0.42f, tinggi, 0.6f}, Warna::PUTIH);
  for (int i = 0; i < 3; ++i) {
    // The drawers share what is left after 0.06 for the margins. For a height of 0.80 the pitch is
    // 0.74 / 3 = 0.247 and each front is 0.03 shorter, which leaves the gap between drawers.
    const float y = dasar.y + 0.05f + i * (tinggi - 0.06f) / 3;
    // The pedestal's face is at dasar.z - 0.3, so the front stands 0.006 proud of it. Flush faces
    // would share a plane and flicker.
    m.balok({dasar.x, y, dasar.z - 0.301f}, {0.38f, (tinggi - 0.06f) / 3 - 0.03f, 0.01f}, Warna::ABU_MUDA);
    m.kotak({dasar.x, y + (tinggi - 0.06f) / 6, dasar.z - 0.31f}, {0.12f, 0.02f, 0.02f}, Warna::KROM);
  }
}

Model meja_kerja() {
  Model m = baru("desk");
  const float W = 1.5f, D = 0.75f, H = 0.84f;
  m.balok({0, H - 0.04f, 0}, {W, 0.04f, D}, Warna::KAYU_MUDA);
  // The pedestal is cut to the underside of the top, 0.80, and acts as the desk's right support;
  // the panel that follows is the left one.
  laci_meja(m, {W / 2 - 0.25f, 0, 0.05f}, H - 0.04f);
  m.balok({-W / 2 + 0.03f, 0, 0}, {0.05f, H - 0.04f, D - 0.04f}, Warna::PUTIH);
  m.balok({0, 0.3f, D / 2 - 0.04f}, {W - 0.1f, H - 0.34f, 0.02f}, Warna::PUTIH);  // modesty panel, away from the user
  return m;
}

Model meja_sudut() {
  Model m = baru("deskCorner");
  const float H = 0.84f;
  // The main run along the back (+Z), the return on the left coming toward the user side.
  m.balok({-0.05f, H - 0.04f, 0.5f}, {1.9f, 0.04f, 0.7f}, Warna::KAYU_MUDA);
  // The two tops meet edge to edge at z = 0.15 and share the left edge at x = -1.0. They are at
  // the same height, so overlapping them would put two faces in one plane.
  m.balok({-0.65f, H - 0.04f, -0.3f}, {0.7f, 0.04f, 0.9f}, Warna::KAYU_MUDA);
  m.balok({0.87f, 0, 0.5f}, {0.05f, H - 0.04f, 0.66f}, Warna::PUTIH);
  m.balok({-0.65f, 0, -0.72f}, {0.66f, H - 0.04f, 0.05f}, Warna::PUTIH);
  laci_meja(m, {-0.7f, 0, 0.45f}, H - 0.04f);
  m.balok({0.1f, 0.3f, 0.83f}, {1.5f, H - 0.34f, 0.02f}, Warna::PUTIH);
  return m;
}

// ---- storage -----------------------------------------------------------------------------------

// A carcass of shelves (back, sides, top, bottom, `rak` inner shelves) standing on the floor.
std::vector<float> lemari(Model& m, float lebar, float tinggi, float dalam, int rak, Warna w, float y0 = 0) {
  const float t = 0.03f;
  // tinggi is the top of the case above the floor and not its own height, so every upright is
  // shortened by y0 when the case stands on a base cabinet.
  m.balok({0, y0, -dalam / 2 + t / 2}, {lebar, tinggi - y0, t}, w);
  for (const float sx : {-1.0f, 1.0f}) m.balok({sx * (lebar / 2 - t / 2), y0, 0}, {t, tinggi - y0, dalam}, w);
  m.balok({0, tinggi - t, 0}, {lebar, t, dalam}, w);
  m.balok({0, y0, 0}, {lebar, 0.06f, dalam}, w);
  // The returned heights are the surfaces things stand on, from the bottom up, beginning with the
  // top of the 0.06 bottom board. There are rak + 1 of them.
  std::vector<float> y{y0 + 0.06f};
  for (int i = 1; i <= rak; ++i) {
    // Divides the inside into rak + 1 bays. A 1.9 tall case with 3 shelves from the floor gives
    // 0.06, 0.52, 0.98 and 1.44. h is the upper face, so the board itself is hung t below it.
    const float h = y0 + 0.06f + i * (tinggi - y0 - 0.06f) / float(rak + 1);
    m.balok({0, h - t, 0}, {lebar - 2 * t, t, dalam - t}, w);
    y.push_back(h);
  }
  return y;
}

Model rak_buku(const char* nama, float lebar, float tinggi, int rak, bool pintu, std::uint32_t benih) {
  Model m = baru(nama);
  const float D = 0.38f;
  // One generator serves all the shelves, so they differ from each other while the same seed
  // rebuilds the same bookcase.
  Acak acak(benih);
  // With doors, the lower 0.75 is a solid cabinet and the open shelves start on top of it; without
  // doors they start at the floor.
  const float y_pintu = pintu ? 0.75f : 0;
  if (pintu) {
    m.balok({}, {lebar, y_pintu, D}, Warna::KAYU_TUA);
    for (const float sx : {-1.0f, 1.0f}) {
      m.kotak({sx * lebar / 4, y_pintu / 2, D / 2 + 0.005f}, {lebar / 2 - 0.04f, y_pintu - 0.08f, 0.01f}, Warna::KAYU);
      m.kotak({sx * 0.04f, y_pintu / 2 + 0.1f, D / 2 + 0.015f}, {0.02f, 0.12f, 0.02f}, Warna::KROM);
    }
  }
  const auto tingkat = lemari(m, lebar, tinggi, D, rak, Warna::KAYU_TUA, y_pintu);
  for (std::size_t i = 0; i < tingkat.size(); ++i) {
    // Free height above this shelf, less 0.03 for the board overhead; the topmost bay measures up
    // to 0.03 under the case's top. In the 1.9 tall case with doors the top bay starts at 1.537
    // and leaves 0.303, so its books are limited to 0.283 instead of the usual 0.3.
    const float jarak = (i + 1 < tingkat.size() ? tingkat[i + 1] : tinggi - 0.03f) - tingkat[i] - 0.03f;
    deret_buku(m, {-lebar / 2 + 0.04f, tingkat[i], -D / 2 + 0.04f}, lebar - 0.08f, std::min(0.3f, jarak - 0.02f),
               D - 0.06f, acak);
  }
  return m;
}

Model tumpukan_buku() {
  Model m = baru("books");
  const Warna w[] = {Warna::MERAH, Warna::BIRU_TUA, Warna::KUNING, Warna::DAUN};
  const float tebal[] = {0.04f, 0.03f, 0.05f, 0.035f};
  float y = 0;
  for (int i = 0; i < 4; ++i) {
    m.balok({0, y, 0}, {0.24f - i * 0.015f, tebal[i], 0.17f - i * 0.01f}, w[i], Bahan::cat, i * 0.12f - 0.15f);
    m.balok({0.005f, y + 0.004f, 0.0f}, {0.225f - i * 0.015f, tebal[i] - 0.008f, 0.162f - i * 0.01f}, Warna::PUTIH,
            Bahan::cat,
            i * 0.12f - 0.15f);  // pages
    // Books vary in thickness, so the next one starts at the running total instead of at a
    // multiple of i.
    y += tebal[i];
  }
  return m;
}

Model kabinet_tv() {
  Model m = baru("cabinetTelevision");
  const float W = 1.4f, H = 0.5f, D = 0.45f;
  m.balok({0, 0.06f, 0}, {W, H - 0.06f, D}, Warna::KAYU);
  // The legs are exactly as tall as the gap left under the body, 0.06.
  kaki_empat(m, W, D, 0.06f, 0.04f, 0.03f, Warna::KAYU_TUA);
  // Two doors, an open middle bay with a console, a drawer band.
  for (const float sx : {-1.0f, 1.0f}) {
    m.kotak({sx * 0.48f, 0.27f, D / 2 + 0.005f}, {0.4f, 0.36f, 0.01f}, Warna::KAYU_MUDA);
    m.kotak({sx * 0.31f, 0.3f, D / 2 + 0.015f}, {0.02f, 0.1f, 0.02f}, Warna::KROM);
  }
  m.kotak({0, 0.27f, D / 2 - 0.1f}, {0.5f, 0.36f, 0.25f}, Warna::KAYU_TUA);
  m.balok({0, 0.1f, D / 2 - 0.22f}, {0.34f, 0.07f, 0.25f}, Warna::ARANG);
  m.kotak({0, 0.135f, D / 2 - 0.095f}, {0.05f, 0.01f, 0.005f}, Warna::NEON_BIRU, Bahan::nyala);
  return m;
}

Model kardus(const char* nama, bool terbuka) {
  Model m = baru(nama);
  const float W = 0.45f, H = 0.35f, D = 0.4f;
  if (!terbuka) {
    m.balok({}, {W, H, D}, Warna::KARDUS);
    // The tape is 0.002 longer than the lid, so it reaches the two strips that continue it down
    // the front and back.
    m.balok({0, H, 0}, {0.07f, 0.003f, D + 0.002f}, Warna::KARDUS_TUA);  // tape over the seam
    m.kotak({0, H - 0.05f, D / 2 + 0.001f}, {0.07f, 0.1f, 0.003f}, Warna::KARDUS_TUA);
    m.kotak({0, H - 0.05f, -D / 2 - 0.001f}, {0.07f, 0.1f, 0.003f}, Warna::KARDUS_TUA);
    m.kotak({0, H - 0.001f, 0}, {0.004f, 0.004f, D}, Warna::KARDUS_TUA);
    return m;
  }
  // Open: four walls, a floor, and the four flaps folded outward.
  const float t = 0.01f;
  m.balok({}, {W, t, D}, Warna::KARDUS);
  m.balok({0, 0, D / 2 - t / 2}, {W, H, t}, Warna::KARDUS);
  m.balok({0, 0, -D / 2 + t / 2}, {W, H, t}, Warna::KARDUS);
  for (const float sx : {-1.0f, 1.0f}) m.balok({sx * (W / 2 - t / 2), 0, 0}, {t, H, D}, Warna::KARDUS);
  for (const float s : {-1.0f, 1.0f}) {
    // A flap is placed by its centre, so the hinge on the wall's top edge is moved half a flap
    // length along the lean. With D = 0.4 the flap is 0.2 long, and its centre goes 0.1 * cos(0.5)
    // = 0.088 up and 0.1 * sin(0.5) = 0.048 out. The angle appears three times and must stay
    // equal, or the flap leaves its hinge.
    m.bentuk(g::kotak({W, D / 2, t}),
             {.posisi = {0, H + D / 4 * std::cos(0.5f), s * (D / 2 + D / 4 * std::sin(0.5f))},
              .rotasi = g::rotasi_sumbu({1, 0, 0}, s * 0.5f)},
             Warna::KARDUS_TUA);
    // The side flaps work the same way about Z. The sign is reversed because a positive turn about
    // Z carries +Y toward -X, which would fold the +X flap inward.
    m.bentuk(g::kotak({t, W / 2, D}),
             {.posisi = {s * (W / 2 + W / 4 * std::sin(0.6f)), H + W / 4 * std::cos(0.6f), 0},
              .rotasi = g::rotasi_sumbu({0, 0, 1}, -s * 0.6f)},
             Warna::KARDUS_TUA);
  }
  return m;
}

// ---- kitchen -----------------------------------------------------------------------------------

void gagang(Model& m, Vek3 p, float panjang, bool tegak) {
  // p is the centre of the handle, so callers give a z in front of the door's face.
  m.kotak(p, tegak ? Vek3{0.02f, panjang, 0.025f} : Vek3{panjang, 0.02f, 0.025f}, Warna::KROM);
}

Model bar_dapur() {
  Model m = baru("kitchenBar");
  const float W = 0.95f, H = 0.92f, D = 0.6f;
  m.balok({0, 0, -0.03f}, {W - 0.04f, 0.08f, D - 0.1f}, Warna::ARANG);
  // Ends at 0.08 + 0.80 = 0.88, the underside of the counter.
  m.balok({0, 0.08f, 0}, {W, H - 0.12f, D - 0.06f}, Warna::KAYU_TUA);
  // Five strips with the outer two 0.1 in from the ends: the pitch is 0.75 / 4 = 0.1875, from
  // -0.375 to 0.375.
  for (int i = 0; i < 5; ++i)
    m.kotak({-W / 2 + 0.1f + i * (W - 0.2f) / 4, 0.48f, D / 2 - 0.025f}, {0.06f, H - 0.3f, 0.02f}, Warna::KAYU);
  m.balok({0, H - 0.04f, 0.03f}, {W + 0.02f, 0.04f, D + 0.06f}, Warna::PUTIH);  // counter with an overhang for guests
  m.kotak({0, H - 0.1f, D / 2 + 0.01f}, {W, 0.03f, 0.02f}, Warna::LAMPU, Bahan::nyala);
  return m;
}

Model kabinet_dapur() {
  Model m = baru("kitchenCabinet");
  const float W = 0.6f, H = 0.9f, D = 0.6f;
  m.balok({0, 0, -0.03f}, {W - 0.02f, 0.1f, D - 0.06f}, Warna::ARANG);
  m.balok({0, 0.1f, 0}, {W, H - 0.14f, D - 0.02f}, Warna::PUTIH);
  m.kotak({0, H - 0.2f, D / 2 - 0.005f}, {W - 0.04f, 0.14f, 0.01f}, Warna::ABU_MUDA);
  m.kotak({0, 0.42f, D / 2 - 0.005f}, {W - 0.04f, 0.52f, 0.01f}, Warna::ABU_MUDA);
  gagang(m, {0, H - 0.2f, D / 2 + 0.01f}, 0.2f, false);
  gagang(m, {W / 2 - 0.08f, 0.55f, D / 2 + 0.01f}, 0.15f, true);
  m.balok({0, H - 0.04f, 0.01f}, {W + 0.01f, 0.04f, D + 0.02f}, Warna::ABU_TUA);
  return m;
}

Model mesin_kopi() {
  Model m = baru("kitchenCoffeeMachine");
  m.balok({0, 0, -0.06f}, {0.28f, 0.4f, 0.24f}, Warna::ARANG);
  m.balok({0, 0, 0.06f}, {0.28f, 0.03f, 0.2f}, Warna::KROM);        // drip tray
  m.balok({0, 0.28f, 0.08f}, {0.28f, 0.12f, 0.16f}, Warna::ARANG);  // head
  m.tabung({0, 0.22f, 0.1f}, 0.035f, 0.06f, Warna::KROM, 10);       // portafilter
  // A millimetre in front of the head, whose face is at z = 0.16, so that the glowing panel is not
  // lost in the same plane.
  m.panel({0, 0.34f, 0.161f}, 0.12f, 0.05f, Warna::NEON_BIRU, Bahan::nyala);
  m.kerucut({0, 0.03f, 0.1f}, 0.03f, 0.038f, 0.07f, Warna::PUTIH, 10);     // a cup under the spout
  m.tabung({0, 0.4f, -0.08f}, 0.08f, 0.1f, Warna::KACA, 10, Bahan::kaca);  // bean hopper
  // The beans stay inside the glass hopper, with a smaller radius and 0.43 to 0.48 against the
  // hopper's 0.40 to 0.50, so they show through it.
  m.tabung({0, 0.43f, -0.08f}, 0.06f, 0.05f, Warna::KAYU_TUA, 8);
  return m;
}

Model kulkas(const char* nama, bool besar) {
  Model m = baru(nama);
  const float W = besar ? 1.0f : 0.7f, H = besar ? 1.9f : 1.7f, D = 0.7f;
  m.balok({}, {W, H, D}, besar ? Warna::KROM : Warna::PUTIH);
  if (besar) {
    for (const float sx : {-1.0f, 1.0f}) {
      m.kotak({sx * W / 4, H / 2 + 0.02f, D / 2 + 0.005f}, {W / 2 - 0.02f, H - 0.08f, 0.01f}, Warna::ABU_MUDA);
      // The two handles sit side by side at the middle seam, one on each door.
      gagang(m, {sx * 0.04f, H * 0.55f, D / 2 + 0.025f}, 0.6f, true);
    }
    m.panel({-W / 4, H * 0.7f, D / 2 + 0.011f}, 0.12f, 0.16f, Warna::NEON_BIRU, Bahan::nyala);  // water dispenser
  } else {
    // The upper door covers 0.67 to 0.97 of the height and the lower one 0.03 to 0.65, leaving a
    // seam of 0.02 * H. Both handles are on the right, so the doors read as hinged on the left.
    m.kotak({0, H * 0.82f, D / 2 + 0.005f}, {W - 0.04f, H * 0.3f, 0.01f}, Warna::ABU_MUDA);
    m.kotak({0, H * 0.34f, D / 2 + 0.005f}, {W - 0.04f, H * 0.62f, 0.01f}, Warna::ABU_MUDA);
    gagang(m, {W / 2 - 0.07f, H * 0.75f, D / 2 + 0.025f}, 0.18f, true);
    gagang(m, {W / 2 - 0.07f, H * 0.5f, D / 2 + 0.025f}, 0.35f, true);
  }
  return m;
}

Model microwave() {
  Model m = baru("kitchenMicrowave");
  const float W = 0.5f, H = 0.3f, D = 0.36f;
  m.balok({}, {W, H, D}, Warna::PUTIH);
  m.kotak({-0.06f, H / 2, D / 2 + 0.004f}, {0.32f, 0.22f, 0.008f}, Warna::KACA_GELAP);
  m.kotak({0.17f, H * 0.7f, D / 2 + 0.004f}, {0.1f, 0.05f, 0.008f}, Warna::NEON_HIJAU, Bahan::nyala);
  // Cylinders stand along Y; the quarter turn about X points the knobs out of the front.
  for (int i = 0; i < 3; ++i)
    m.bentuk(g::silinder(0.018f, 0.018f, 0.015f, 8, 1),
             {.posisi = {0.17f, 0.15f - i * 0.045f, D / 2 + 0.008f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, PI / 2)},
             Warna::ABU_TUA);
  gagang(m, {0.1f, H / 2, D / 2 + 0.015f}, 0.18f, true);
  return m;
}

Model kompor() {
  Model m = baru("kitchenStove");
  const float W = 0.6f, H = 0.9f, D = 0.6f;
  m.balok({}, {W, H - 0.04f, D}, Warna::KROM);
  m.balok({0, H - 0.04f, 0}, {W, 0.04f, D}, Warna::ARANG);
  for (const float sx : {-0.14f, 0.14f})
    for (const float sz : {-0.13f, 0.13f}) {
      // The ring's centre is 0.005 above the hob while its tube radius is 0.01, so it is partly
      // sunk in and does not hover.
      m.torus({sx, H + 0.005f, sz}, 0.08f, 0.01f, Warna::HITAM, {0, 1, 0}, 12, 4);
      m.tabung({sx, H, sz}, 0.035f, 0.012f, Warna::HITAM, 8);
    }
  m.kotak({0, 0.4f, D / 2 + 0.005f}, {W - 0.1f, 0.38f, 0.01f}, Warna::KACA_GELAP);  // oven window
  gagang(m, {0, 0.65f, D / 2 + 0.03f}, 0.45f, false);
  for (int i = 0; i < 4; ++i)
    m.bentuk(g::silinder(0.022f, 0.022f, 0.02f, 8, 1),
             {.posisi = {-0.2f + i * 0.133f, 0.78f, D / 2 + 0.01f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, PI / 2)},
             Warna::HITAM);
  return m;
}

// ---- lamps, plants, electronics ------------------------------------------------------------------

Model lampu_lantai(const char* nama, float tinggi, bool bulat, float r_kap) {
  Model m = baru(nama);
  if (bulat) {
    m.kerucut({}, 0.16f, 0.14f, 0.03f, Warna::ARANG, 14);
  } else {
    m.balok({}, {0.26f, 0.03f, 0.26f}, Warna::ARANG);
  }
  // The pole goes up into the shade instead of stopping at its rim. For 1.6 and r_kap 0.2 it ends
  // at 1.40, while the shade starts at 1.60 - 0.26 = 1.34. For the square lamp r_kap is half the
  // shade's width.
  m.tabung({0, 0.03f, 0}, 0.012f, tinggi - 0.03f - r_kap, Warna::ARANG, 6);
  if (bulat) {
    m.kerucut({0, tinggi - r_kap * 1.3f, 0}, r_kap, r_kap * 0.75f, r_kap * 1.3f, Warna::KAIN_KREM, 16);
    // The glowing disc straddles the shade's lower rim and shows 0.005 below it, so the light is
    // visible from underneath.
    m.tabung({0, tinggi - r_kap * 1.3f - 0.005f, 0}, r_kap * 0.9f, 0.01f, Warna::LAMPU, 14, Bahan::nyala);
  } else {
    m.balok({0, tinggi - r_kap * 1.4f, 0}, {r_kap * 2, r_kap * 1.4f, r_kap * 2}, Warna::KAIN_KREM);
    m.balok({0, tinggi - r_kap * 1.4f - 0.01f, 0}, {r_kap * 1.8f, 0.01f, r_kap * 1.8f}, Warna::LAMPU, Bahan::nyala);
  }
  return m;
}

Model lampu_meja() {
  Model m = baru("lampSquareTable");
  m.balok({}, {0.14f, 0.03f, 0.14f}, Warna::KAYU_TUA);
  // Ends at 0.25, inside the shade that starts at 0.22.
  m.balok({0, 0.03f, 0}, {0.04f, 0.22f, 0.04f}, Warna::KAYU_TUA);
  m.balok({0, 0.22f, 0}, {0.24f, 0.2f, 0.24f}, Warna::KAIN_KREM);
  m.balok({0, 0.215f, 0}, {0.2f, 0.01f, 0.2f}, Warna::LAMPU, Bahan::nyala);
  return m;
}

// A pot with soil and a clump of leaves, standing on the floor.
Model tanaman(const char* nama, float r_pot, float tinggi_pot, float r_daun, int gumpal, Warna pot, bool daun_panjang,
              std::uint32_t benih) {
  Model m = baru(nama);
  Acak acak(benih);
  m.kerucut({}, r_pot * 0.75f, r_pot, tinggi_pot, pot, 12);
  // The soil ends 0.005 above the rim, and its radius is kept under the pot's so that the rim
  // still shows around it.
  m.tabung({0, tinggi_pot - 0.02f, 0}, r_pot * 0.92f, 0.025f, Warna::TANAH, 12);
  if (daun_panjang) {
    // Sword-like leaves fanning out of the pot.
    for (int i = 0; i < gumpal; ++i) {
      // Leaves are spread evenly by index and take nothing from acak, so this form is the same for
      // any seed.
      const float a = i * 2 * PI / float(gumpal);
      // The lean cycles through 0.25, 0.40 and 0.55, so neighbouring leaves open at different
      // widths. r_daun is the height of each leaf here, not a clump's radius.
      const float condong = 0.25f + 0.3f * float(i % 3) / 2;
      const Vek3 ujung = Vek3{std::sin(a) * condong, 1.0f, std::cos(a) * condong} * r_daun;
      bilah(m, {0, tinggi_pot, 0}, ujung + Vek3{0, tinggi_pot, 0}, r_daun * 0.12f, 0.01f,
            i % 2 ? Warna::DAUN : Warna::DAUN_TUA);
    }
  } else {
    // The stem ends r_daun above the pot and the crown's centre is at 1.3 * r_daun. The central
    // ball reaches 0.9 * r_daun below that, down to 0.4, so the stem's tip is hidden in the
    // leaves.
    m.batang({0, tinggi_pot, 0}, {0, tinggi_pot + r_daun, 0}, 0.015f, Warna::BATANG, 5);
    rimbun(m, {0, tinggi_pot + r_daun * 1.3f, 0}, r_daun, gumpal, Warna::DAUN, acak, 0.9f);
  }
  return m;
}

Model radio() {
  Model m = baru("radio");
  const float W = 0.32f, H = 0.18f, D = 0.11f;
  m.balok({}, {W, H, D}, Warna::KAYU);
  m.kotak({-0.06f, H / 2, D / 2 + 0.003f}, {0.17f, 0.13f, 0.006f}, Warna::KAIN_KREM);  // speaker grille
  // The bars stand 0.003 in front of the grille's face, which keeps them visible over it.
  for (int i = 0; i < 4; ++i)
    m.kotak({-0.06f, 0.04f + i * 0.033f, D / 2 + 0.007f}, {0.16f, 0.006f, 0.004f}, Warna::KAYU_TUA);
  m.kotak({0.09f, 0.13f, D / 2 + 0.004f}, {0.1f, 0.04f, 0.008f}, Warna::LAMPU, Bahan::nyala);  // tuning dial
  for (const float x : {0.06f, 0.12f})
    m.bentuk(g::silinder(0.016f, 0.016f, 0.02f, 8, 1),
             {.posisi = {x, 0.06f, D / 2 + 0.01f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, PI / 2)}, Warna::ARANG);
  m.batang({W / 2 - 0.03f, H, -0.02f}, {W / 2 + 0.05f, H + 0.22f, -0.02f}, 0.004f, Warna::KROM, 4);
  m.kapsul({-0.1f, H + 0.03f, 0}, {0.05f, H + 0.03f, 0}, 0.01f, Warna::ARANG, 6);  // handle
  m.balok({-0.1f, H, 0}, {0.015f, 0.03f, 0.015f}, Warna::ARANG);
  m.balok({0.05f, H, 0}, {0.015f, 0.03f, 0.015f}, Warna::ARANG);
  return m;
}

Model pengeras(const char* nama, float W, float H, float D) {
  Model m = baru(nama);
  m.balok({}, {W, H, D}, Warna::ARANG);
  // A tweeter above a woofer on the front, each a cone in a ring.
  const float r_besar = W * 0.36f, r_kecil = W * 0.16f;
  const g::Rotasi hadap = g::rotasi_sumbu({1, 0, 0}, PI / 2);
  m.bentuk(g::torus(r_besar, 0.012f * W / 0.35f, 14, 4), {.posisi = {0, H * 0.33f, D / 2}, .rotasi = hadap},
           Warna::ABU_TUA);
  m.bentuk(g::silinder(r_besar * 0.3f, r_besar, 0.02f, 14, 1, true, false),
           {.posisi = {0, H * 0.33f, D / 2 - 0.005f}, .rotasi = hadap}, Warna::HITAM);
  m.bentuk(g::torus(r_kecil, 0.008f * W / 0.35f, 10, 4), {.posisi = {0, H * 0.72f, D / 2}, .rotasi = hadap},
           Warna::ABU_TUA);
  m.bentuk(g::silinder(r_kecil * 0.4f, r_kecil, 0.015f, 10, 1, true, false),
           {.posisi = {0, H * 0.72f, D / 2 - 0.004f}, .rotasi = hadap}, Warna::HITAM);
  m.kotak({0, H * 0.9f, D / 2 + 0.002f}, {W * 0.1f, W * 0.04f, 0.004f}, Warna::NEON_BIRU, Bahan::nyala);
  return m;
}

Model layar_komputer() {
  Model m = baru("computerScreen");
  m.balok({}, {0.24f, 0.015f, 0.18f}, Warna::ARANG);
  m.balok({0, 0.015f, 0.04f}, {0.04f, 0.16f, 0.03f}, Warna::ARANG);
  m.balok({0, 0.1f, 0.02f}, {0.6f, 0.36f, 0.03f}, Warna::HITAM);
  // The casing's -Z face is at z = 0.005, so the panel sits a millimetre in front of it. Without
  // the half turn the panel would face +Z, into the casing.
  m.panel({0, 0.28f, 0.004f}, 0.57f, 0.32f, Warna::LAYAR, Bahan::nyala, PI);  // the display faces the user (-Z)
  return m;
}

Model papan_ketik() {
  Model m = baru("computerKeyboard");
  // The negative turn about X lifts the +Z edge, the one away from the user.
  m.bentuk(g::kotak({0.44f, 0.02f, 0.14f}), {.posisi = {0, 0.012f, 0}, .rotasi = g::rotasi_sumbu({1, 0, 0}, -0.06f)},
           Warna::ARANG);
  // The rows rise 0.002 for every 0.03 of depth, which roughly follows the body's tilt of 0.06; 14
  // keys at a pitch of 0.03 run from -0.195 to 0.195.
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 14; ++k)
      m.kotak({-0.195f + k * 0.03f, 0.027f + r * 0.002f, -0.045f + r * 0.03f}, {0.024f, 0.008f, 0.024f},
              Warna::ABU_MUDA);
  m.kotak({0, 0.025f, -0.075f}, {0.18f, 0.008f, 0.024f}, Warna::ABU_MUDA);  // space bar, nearest the user
  return m;
}

Model tetikus() {
  Model m = baru("computerMouse");
  // The unit half ball takes its size from the scale alone: 0.064 wide, 0.035 high and 0.11 long.
  m.bentuk(g::setengah_bola(1, 10, 4), {.skala = {0.032f, 0.035f, 0.055f}}, Warna::ARANG);
  m.kotak({0, 0.03f, 0.02f}, {0.003f, 0.01f, 0.05f}, Warna::ABU);
  return m;
}

Model laptop() {
  Model m = baru("laptop");
  const float W = 0.34f, D = 0.24f;
  m.balok({}, {W, 0.018f, D}, Warna::ABU_MUDA);
  m.kotak({0, 0.019f, 0.01f}, {W - 0.04f, 0.002f, 0.1f}, Warna::ARANG);  // keys
  m.kotak({0, 0.019f, -0.07f}, {0.1f, 0.002f, 0.06f}, Warna::ABU);       // touch pad, nearest the user
  // The lid hinges at the far edge (+Z) and leans back past upright, its display toward the user (-Z).
  const g::Rotasi buka = g::rotasi_sumbu({1, 0, 0}, 0.3f);
  const Vek3 engsel{0, 0.018f, D / 2};
  // The lid's centre is half its height above the hinge, turned by the same rotation, so the lower
  // edge stays on the hinge whatever the angle.
  m.bentuk(g::kotak({W, D, 0.012f}), {.posisi = engsel + g::putar(buka, {0, D / 2, 0.006f}), .rotasi = buka},
           Warna::ABU_MUDA);
  // Local z = -0.001 is a millimetre in front of the lid's user side, whose face is at 0. The half
  // turn comes first and faces the quad toward -Z; the lid's tilt is then applied to it.
  m.bentuk(g::quad({W - 0.03f, D - 0.03f}),
           {.posisi = engsel + g::putar(buka, {0, D / 2, -0.001f}), .rotasi = buka * g::rotasi_sumbu({0, 1, 0}, PI)},
           Warna::LAYAR, Bahan::nyala);
  return m;
}

Model tv_modern() {
  Model m = baru("televisionModern");
  const float W = 1.0f, H = 0.58f;
  m.balok({}, {0.3f, 0.015f, 0.14f}, Warna::ARANG);
  m.balok({0, 0.015f, -0.02f}, {0.05f, 0.08f, 0.03f}, Warna::ARANG);
  m.balok({0, 0.07f, 0}, {W, H, 0.04f}, Warna::HITAM);
  // Unlike the computer screen this one faces +Z and needs no turn; it sits 0.001 in front of the
  // casing's face at z = 0.02.
  m.panel({0, 0.07f + H / 2, 0.021f}, W - 0.03f, H - 0.03f, Warna::LAYAR, Bahan::nyala);
  m.kotak({0, 0.08f, 0.021f}, {0.03f, 0.008f, 0.004f}, Warna::PUTIH);
  return m;
}

Model tempat_sampah() {
  Model m = baru("trashcan");
  m.kerucut({}, 0.14f, 0.16f, 0.5f, Warna::ABU, 14);
  m.tabung({0, 0.5f, 0}, 0.165f, 0.04f, Warna::ABU_TUA, 14);
  // Flattened to 0.4, so the lid rises only 0.064 above the collar's top at 0.54.
  m.bentuk(g::setengah_bola(0.16f, 14, 3, false), {.posisi = {0, 0.54f, 0}, .skala = {1, 0.4f, 1}}, Warna::ABU_TUA);
  m.tabung({0, 0.05f, 0}, 0.142f, 0.05f, Warna::ABU_TUA, 14);
  return m;
}

Model gantungan_mantel() {
  Model m = baru("coatRackStanding");
  const float H = 1.8f;
  for (int i = 0; i < 4; ++i) {
    const float a = i * PI / 2 + PI / 4;
    // The foot ends with its axis at 0.016, just over the rod's radius of 0.015, so it rests on
    // the floor without going through.
    m.batang({0, 0.2f, 0}, {std::sin(a) * 0.26f, 0.016f, std::cos(a) * 0.26f}, 0.015f, Warna::KAYU_TUA, 6);
  }
  m.tabung({}, 0.03f, H, Warna::KAYU_TUA, 8);
  m.bola({0, H, 0}, {0.04f, 0.04f, 0.04f}, Warna::KAYU_TUA, 8, 4);
  for (int i = 0; i < 4; ++i) {
    // The same 45 degree offset as the feet, so each hook is above a foot. The coat and scarf
    // below are placed by hand at two of these hooks, (+X, +Z) and (-X, -Z), and will not follow a
    // change of angle.
    const float a = i * PI / 2 + PI / 4;
    const Vek3 arah{std::sin(a), 0, std::cos(a)};
    m.batang({0, H - 0.15f, 0}, arah * 0.15f + Vek3{0, H - 0.05f, 0}, 0.01f, Warna::KAYU_TUA, 5);
  }
  // A coat and a scarf hanging on two hooks.
  m.bentuk(g::silinder(0.12f, 0.2f, 0.75f, 8, 1), {.posisi = {0.11f, H - 0.5f, 0.11f}, .skala = {1, 1, 0.5f}},
           Warna::KAIN_BIRU);
  bilah(m, {-0.1f, H - 0.08f, -0.1f}, {-0.12f, H - 0.55f, -0.12f}, 0.08f, 0.02f, Warna::MERAH);
  return m;
}

Model ranjang() {
  Model m = baru("bedDouble");
  const float W = 1.6f, L = 2.1f;
  m.balok({0, 0.06f, 0}, {W, 0.3f, L}, Warna::KAYU);
  kaki_empat(m, W, L, 0.06f, 0.08f, 0.02f, Warna::KAYU_TUA);
  // Layers are stacked by height: the frame ends at 0.36 and the mattress at 0.56, where both the
  // duvet and the pillows begin.
  m.balok({0, 0.36f, 0.02f}, {W - 0.08f, 0.2f, L - 0.08f}, Warna::PUTIH);        // mattress
  m.balok({0, 0, -L / 2 + 0.04f}, {W, 1.0f, 0.08f}, Warna::KAYU_TUA);            // headboard at -Z
  m.balok({0, 0.56f, 0.3f}, {W - 0.06f, 0.05f, L * 0.6f}, Warna::KAIN_BIRU);     // duvet
  // Follows the duvet's edge toward the headboard: its centre 0.3 less half of L * 0.6.
  m.kotak({0, 0.6f, 0.3f - L * 0.3f}, {W - 0.06f, 0.06f, 0.12f}, Warna::PUTIH);  // folded edge
  for (const float sx : {-0.38f, 0.38f}) bantal(m, {sx, 0.56f, -L / 2 + 0.3f}, {0.6f, 0.14f, 0.35f}, Warna::PUTIH);
  return m;
}

// ---- rugs ------------------------------------------------------------------------------------

Model karpet(const char* nama, float lebar, float dalam, bool bulat, float sudut, Warna isi, Warna tepi) {
  Model m = baru(nama);
  const float t = 0.012f;
  if (bulat) {
    // A round rug uses lebar as its diameter and ignores dalam. Each layer starts slightly higher
    // than the one below ends or lies, so the colours never share an upper face.
    m.tabung({}, lebar / 2, t, tepi, 28);
    m.tabung({0, t, 0}, lebar / 2 - 0.1f, 0.002f, isi, 28);
    m.tabung({0, t + 0.001f, 0}, lebar / 4, 0.002f, tepi, 24);
    return m;
  }
  if (sudut > 0) {
    // Rounded corners: a cross of two boxes and a disc in each corner.
    m.balok({}, {lebar - 2 * sudut, t, dalam}, tepi);
    m.balok({}, {lebar, t, dalam - 2 * sudut}, tepi);
    for (const float sx : {-1.0f, 1.0f})
      for (const float sz : {-1.0f, 1.0f})
        m.tabung({sx * (lebar / 2 - sudut), 0, sz * (dalam / 2 - sudut)}, sudut, t, tepi, 10);
  } else {
    m.balok({}, {lebar, t, dalam}, tepi);
  }
  m.balok({0, t, 0}, {lebar - 0.16f, 0.002f, dalam - 0.16f}, isi);
  // A centre motif; on a square rug it turns into a diamond.
  const float putar = (sudut == 0 && lebar == dalam) ? PI / 4 : 0;
  // Starts 0.001 above the field's underside with the same thickness, so its upper face is 0.001
  // higher and stays visible.
  m.balok({0, t + 0.001f, 0}, {lebar * 0.4f, 0.002f, dalam * 0.4f}, tepi, Bahan::cat, putar);
  return m;
}

Model keset() {
  Model m = baru("rugDoormat");
  m.balok({}, {0.9f, 0.015f, 0.6f}, Warna::ARANG);
  // Seven ribs 0.04 wide at a pitch of 0.08 leave equal gaps and run symmetrically from -0.24 to
  // 0.24.
  for (int i = 0; i < 7; ++i) m.balok({0, 0.015f, -0.24f + i * 0.08f}, {0.8f, 0.004f, 0.04f}, Warna::KARDUS_TUA);
  return m;
}

}  // namespace

// Builds the whole set anew on each call and returns it by value, in alphabetical order of the
// model names. A new row in KURSI, SOFA or MEJA does not appear by itself; it also needs a
// push_back here.
std::vector<Model> model_furnitur() {
  std::vector<Model> h;
  // Finds a table row by name. The string_view makes == compare the text, where two plain char
  // pointers would compare addresses. A name that matches nothing gives the table's first row, so
  // the result then carries that row's name. The chair and table lookups work the same way.
  const auto sofa_bernama = [](const char* nama) {
    for (const auto& s : SOFA)
      if (std::string_view(s.nama) == nama) return sofa(s);
    return sofa(SOFA[0]);
  };
  const auto kursi_bernama = [](const char* nama) {
    for (const auto& k : KURSI)
      if (std::string_view(k.nama) == nama) return kursi(k);
    return kursi(KURSI[0]);
  };
  const auto meja_bernama = [](const char* nama) {
    for (const auto& d : MEJA)
      if (std::string_view(d.nama) == nama) return meja(d);
    return meja(MEJA[0]);
  };
  h.push_back(ranjang());
  h.push_back(bangku("bench", false));
  h.push_back(bangku("benchCushion", true));
  // The last argument is the seed. The three bookcases use different ones so that their books are
  // not arranged alike.
  h.push_back(rak_buku("bookcaseClosedWide", 1.45f, 1.9f, 2, true, 31));
  h.push_back(rak_buku("bookcaseOpen", 0.9f, 1.9f, 3, false, 32));
  h.push_back(rak_buku("bookcaseOpenLow", 0.9f, 0.9f, 1, false, 33));
  h.push_back(tumpukan_buku());
  h.push_back(kabinet_tv());
  h.push_back(kardus("cardboardBoxClosed", false));
  h.push_back(kardus("cardboardBoxOpen", true));
  h.push_back(kursi_bernama("chair"));
  h.push_back(kursi_bernama("chairCushion"));
  h.push_back(kursi_kantor());
  h.push_back(kursi_bernama("chairModernCushion"));
  h.push_back(kursi_bernama("chairModernFrameCushion"));
  h.push_back(gantungan_mantel());
  h.push_back(papan_ketik());
  h.push_back(tetikus());
  h.push_back(layar_komputer());
  h.push_back(meja_kerja());
  h.push_back(meja_sudut());
  h.push_back(bar_dapur());
  h.push_back(kabinet_dapur());
  h.push_back(mesin_kopi());
  h.push_back(kulkas("kitchenFridge", false));
  h.push_back(kulkas("kitchenFridgeLarge", true));
  h.push_back(microwave());
  h.push_back(kompor());
  h.push_back(lampu_lantai("lampRoundFloor", 1.6f, true, 0.2f));
  h.push_back(lampu_lantai("lampSquareFloor", 1.5f, false, 0.17f));
  h.push_back(lampu_meja());
  h.push_back(laptop());
  h.push_back(sofa_bernama("loungeChair"));
  h.push_back(kursi_santai());
  h.push_back(sofa_bernama("loungeDesignChair"));
  h.push_back(sofa_bernama("loungeDesignSofa"));
  h.push_back(sofa_bernama("loungeSofa"));
  h.push_back(sofa_sudut());
  h.push_back(sofa_bernama("loungeSofaLong"));
  h.push_back(tanaman("plantSmall1", 0.09f, 0.14f, 0.12f, 4, Warna::PUTIH, false, 41));
  // With long leaves the 9 is a number of leaves, 40 degrees apart; for the other two plants it is
  // the number of balls added around the central one.
  h.push_back(tanaman("plantSmall2", 0.08f, 0.12f, 0.28f, 9, Warna::BATA, true, 42));
  h.push_back(tanaman("pottedPlant", 0.22f, 0.42f, 0.38f, 7, Warna::ABU_TUA, false, 43));
  h.push_back(radio());
  h.push_back(keset());
  h.push_back(karpet("rugRectangle", 2.0f, 1.4f, false, 0, Warna::KAIN_MERAH, Warna::KAIN_KREM));
  h.push_back(karpet("rugRound", 1.8f, 1.8f, true, 0, Warna::KAIN_BIRU, Warna::KAIN_KREM));
  h.push_back(karpet("rugRounded", 2.2f, 1.5f, false, 0.3f, Warna::KAIN_TOSKA, Warna::PUTIH));
  h.push_back(karpet("rugSquare", 1.6f, 1.6f, false, 0, Warna::KAIN_UNGU, Warna::KAIN_KREM));
  h.push_back(meja_bernama("sideTable"));
  h.push_back(pengeras("speaker", 0.35f, 1.0f, 0.32f));
  h.push_back(pengeras("speakerSmall", 0.14f, 0.24f, 0.15f));
  h.push_back(bangku_bar());
  h.push_back(meja_bernama("table"));
  h.push_back(meja_bernama("tableCoffee"));
  h.push_back(meja_bernama("tableCoffeeGlass"));
  h.push_back(meja_bernama("tableCoffeeGlassSquare"));
  h.push_back(meja_bernama("tableCross"));
  h.push_back(meja_bernama("tableRound"));
  h.push_back(tv_modern());
  h.push_back(tempat_sampah());
  return h;
}

}  // namespace pabrik
