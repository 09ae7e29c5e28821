// Shop fittings for the market and the café. Authored in metres at the default scale of 2.2; shoppers
// stand on the +Z side.
#include <numbers>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Both places that pick from this list use a literal 8 as its length, so adding or removing a
// colour means changing them too.
constexpr Warna WARNA_BARANG[] = {Warna::MERAH, Warna::KUNING, Warna::BIRU,  Warna::ORANYE,
                                  Warna::DAUN,  Warna::UNGU,   Warna::TOSKA, Warna::MERAH_MUDA};

// An open shelving unit: back panel, sides, `rak` shelves; returns the shelf heights.
std::vector<float> rak_terbuka(Model& m, float lebar, float tinggi, float dalam, int rak, Warna w) {
  m.balok({0, 0, -dalam / 2 + 0.02f}, {lebar, tinggi, 0.04f}, w);
  for (const float sx : {-1.0f, 1.0f}) m.balok({sx * (lebar / 2 - 0.02f), 0, 0}, {0.04f, tinggi, dalam}, w);
  std::vector<float> y;
  for (int i = 0; i < rak; ++i) {
    // Spreads the boards evenly from 0.1 above the floor to 0.1 below the top, so `rak` must be at
    // least 2 or the division is by zero. With `tinggi` 1.6 and 5 shelves the heights are 0.1,
    // 0.45, 0.8, 1.15 and 1.5.
    const float h = 0.1f + i * (tinggi - 0.2f) / float(rak - 1);
    m.balok({0, h - 0.03f, 0}, {lebar - 0.04f, 0.03f, dalam}, Warna::ABU_MUDA);
    m.kotak({0, h - 0.04f, dalam / 2}, {lebar - 0.04f, 0.06f, 0.01f}, Warna::KUNING);  // price strip
    // h is the upper face of the board, since the board starts 0.03 lower and is 0.03 thick, so
    // goods can stand directly on the returned height. The topmost board is left out: five shelves
    // return four heights.
    if (i < rak - 1) y.push_back(h);
  }
  return y;
}

Model kasir() {
  Model m("cash-register", SKALA_PERABOT);
  m.balok({}, {0.42f, 0.1f, 0.4f}, Warna::ABU_TUA);                // cash drawer
  m.kotak({0, 0.05f, 0.201f}, {0.2f, 0.02f, 0.01f}, Warna::KROM);  // drawer handle
  m.bentuk(g::kotak({0.36f, 0.06f, 0.2f}), {.posisi = {0, 0.13f, 0.06f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.3f)},
           Warna::ARANG);
  // Each key row is 0.055 further forward and 0.018 lower, a slope of about 0.33. That keeps the
  // keys on the base plate, which is tilted by 0.3 rad (tangent about 0.31); change the tilt and
  // these steps together.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k)
      m.bentuk(g::kotak({0.05f, 0.02f, 0.04f}),
               {.posisi = {-0.1f + k * 0.067f, 0.165f - r * 0.018f, 0.02f + r * 0.055f},
                .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.3f)},
               k == 3 ? Warna::MERAH : Warna::ABU_MUDA);
  m.balok({0, 0.1f, -0.12f}, {0.04f, 0.18f, 0.04f}, Warna::ABU_TUA);
  m.kotak({0, 0.32f, -0.12f}, {0.3f, 0.16f, 0.04f}, Warna::ABU_TUA);
  // The display box ends at z = -0.1, so the panel sits 1 mm in front of it. In the same plane the
  // two surfaces would flicker.
  m.panel({0, 0.32f, -0.099f}, 0.26f, 0.12f, Warna::NEON_HIJAU, Bahan::nyala);
  m.balok({0.15f, 0.1f, -0.14f}, {0.1f, 0.06f, 0.08f}, Warna::PUTIH);  // receipt printer
  return m;
}

Model etalase_roti() {
  Model m("display-bread", SKALA_PERABOT);
  const float W = 1.3f, H = 1.1f, D = 0.7f;
  m.balok({}, {W, 0.55f, D}, Warna::KAYU);
  m.balok({0, 0.55f, -0.05f}, {W, 0.03f, D - 0.1f}, Warna::ABU_MUDA);
  // Curved-front glass case approximated by a sloped pane and side panes.
  m.bentuk(g::kotak({W - 0.04f, 0.6f, 0.02f}),
           {.posisi = {0, 0.85f, D / 2 - 0.12f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, -0.35f)}, Warna::KACA,
           Bahan::kaca);
  for (const float sx : {-1.0f, 1.0f})
    m.balok({sx * (W / 2 - 0.01f), 0.55f, -0.05f}, {0.02f, 0.55f, D - 0.1f}, Warna::KACA, Bahan::kaca);
  m.balok({0, H, -0.05f}, {W, 0.03f, D - 0.1f}, Warna::KAYU_TUA);
  m.balok({0, 0.8f, -0.1f}, {W - 0.06f, 0.02f, 0.4f}, Warna::ABU_MUDA);
  Acak acak(3);
  for (const float y : {0.6f, 0.82f})
    for (int i = 0; i < 6; ++i) {
      // The centre is raised by 0.05, the vertical half axis of both loaf shapes, so a loaf's
      // underside is at y; for the upper row that is 0.82, the top of the shelf. Along the case
      // the six loaves run from -0.5 to 0.5 in steps of 0.2.
      const Vek3 p{-W / 2 + 0.15f + i * (W - 0.3f) / 5, y + 0.05f, -0.1f + acak.antara(-0.08f, 0.08f)};
      const bool bulat = (i + int(y * 10)) % 2 == 0;
      m.bola(p, bulat ? Vek3{0.07f, 0.05f, 0.07f} : Vek3{0.1f, 0.05f, 0.05f}, i % 3 ? Warna::KARDUS : Warna::KAYU_MUDA,
             8, 4);
    }
  // Baskets of baguettes on top.
  for (const float x : {-0.35f, 0.35f}) {
    m.balok({x, H + 0.03f, -0.05f}, {0.4f, 0.1f, 0.3f}, Warna::KAYU_MUDA);
    for (int i = 0; i < 3; ++i)
      m.kapsul({x - 0.12f + i * 0.12f, H + 0.15f, -0.15f}, {x - 0.1f + i * 0.12f, H + 0.25f, 0.05f}, 0.03f,
               Warna::KARDUS, 6);
  }
  return m;
}

Model stan_buah() {
  Model m("display-fruit", SKALA_PERABOT);
  const Warna buah[] = {Warna::MERAH, Warna::ORANYE, Warna::KUNING, Warna::DAUN_MUDA, Warna::UNGU, Warna::MERAH_TUA};
  kaki_empat(m, 1.3f, 0.9f, 0.5f, 0.06f, 0.02f, Warna::KAYU_TUA);
  Acak acak(5);
  // Two tiers of tilted crates facing the shopper.
  for (int t = 0; t < 2; ++t) {
    // The back tier is 0.3 higher and 0.35 further from the shopper: the crates start at y 0.5, z
    // 0.2 and then at y 0.8, z -0.15.
    const float y = 0.5f + t * 0.3f, z = 0.2f - t * 0.35f;
    for (int c = 0; c < 3; ++c) {
      const float x = -0.42f + c * 0.42f;
      const g::Rotasi miring = g::rotasi_sumbu({1, 0, 0}, 0.25f);
      m.bentuk(g::kotak({0.4f, 0.12f, 0.36f}), {.posisi = {x, y + 0.06f, z}, .rotasi = miring}, Warna::KAYU_MUDA);
      // The index runs from 0 to 5 over the two tiers of three crates, so each crate gets its own
      // entry; the remainder keeps it in range if crates are added.
      const Warna w = buah[(t * 3 + c) % 6];
      for (int i = 0; i < 9; ++i) {
        // A 3 by 3 grid in the crate's own untilted frame, measured from the crate's centre. Fruit
        // 5 is in column 2, row 1, so it lies at x 0.13, z 0.
        const Vek3 lokal{-0.13f + (i % 3) * 0.13f, 0.1f + acak.antara(0, 0.02f), -0.11f + (i / 3) * 0.11f};
        // The offset is turned by the same rotation as the crate before the crate's position is
        // added, so the fruit follows the sloping top instead of lying in a level layer.
        m.bola(Vek3{x, y + 0.06f, z} + g::putar(miring, lokal), {0.055f, 0.055f, 0.055f}, w, 6, 4);
      }
    }
  }
  m.balok({0, 0.5f, -0.4f}, {1.3f, 0.9f, 0.05f}, Warna::KAYU_TUA);
  m.balok({0, 1.4f, -0.4f}, {1.0f, 0.25f, 0.04f}, Warna::DAUN_TUA);  // sign board
  return m;
}

Model lemari_beku() {
  Model m("freezers-standing", SKALA_PERABOT);
  const float W = 0.75f, H = 2.0f, D = 0.75f;
  // Two cabinets side by side, centred half a width either side of the middle. Each is 0.02
  // narrower than W, which leaves a visible gap between them.
  for (const float x : {-W / 2, W / 2}) {
    // A hollow cabinet, so the goods show through the glass door.
    const float w = W - 0.02f;
    m.balok({x, 0, 0}, {w, 0.12f, D}, Warna::PUTIH);
    m.balok({x, H - 0.33f, 0}, {w, 0.33f, D}, Warna::PUTIH);
    m.balok({x, 0, -D / 2 + 0.02f}, {w, H, 0.04f}, Warna::ABU_MUDA);
    for (const float sx : {-1.0f, 1.0f}) m.balok({x + sx * (w / 2 - 0.02f), 0, 0}, {0.04f, H, D}, Warna::PUTIH);
    // The pane fills the opening exactly: it starts on the 0.12 plinth and, being 1.55 high, ends
    // at 1.67, where the head section begins. Its height has to follow any change to those two
    // parts.
    m.balok({x, 0.12f, D / 2 + 0.01f}, {W - 0.1f, H - 0.45f, 0.02f}, Warna::KACA, Bahan::kaca);
    // Shelves of goods seen through the door.
    for (int r = 0; r < 4; ++r) {
      const float y = 0.2f + r * 0.38f;
      m.balok({x, y, 0}, {W - 0.12f, 0.02f, D - 0.08f}, Warna::KROM);
      // The x term gives the two cabinets different colour sequences. For the left one int(-3.75)
      // is -3, and % keeps the sign in C++, so 8 is added before the second remainder: r = 0, i =
      // 0 gives -3, then 5, a valid index.
      for (int i = 0; i < 4; ++i)
        m.balok({x - 0.24f + i * 0.16f, y + 0.02f, D / 2 - 0.08f}, {0.12f, 0.26f, 0.1f},
                WARNA_BARANG[((r * 4 + i + int(x * 10)) % 8 + 8) % 8]);  // x < 0 for the left door
    }
    // Each handle is shifted toward the middle, to x = -0.075 and 0.075, so the two doors appear
    // to open away from each other.
    m.balok({x + (x < 0 ? 0.3f : -0.3f), 0.8f, D / 2 + 0.03f}, {0.03f, 0.5f, 0.03f}, Warna::KROM);  // handle
    m.balok({x, H - 0.3f, D / 2 + 0.01f}, {W - 0.1f, 0.2f, 0.02f}, Warna::NEON_BIRU, Bahan::nyala);
  }
  return m;
}

Model rak_barang(const char* nama, bool kantong) {
  Model m(nama, SKALA_PERABOT);
  const float W = 1.2f, H = 1.6f, D = 0.45f;
  const auto tingkat = rak_terbuka(m, W, H, D, 5, Warna::ABU);
  Acak acak(kantong ? 11 : 13);
  for (std::size_t t = 0; t < tingkat.size(); ++t) {
    // x is the left edge of the next item, which is why the shapes below are centred at x + l / 2.
    // Bags advance by 0.19 from -0.54, so six go on a shelf, the last from 0.41 to 0.58.
    float x = -W / 2 + 0.06f;
    while (x < W / 2 - 0.16f) {
      const Warna w = WARNA_BARANG[acak.pilih(8)];
      if (kantong) {
        // chip bags: puffed pillows with a crimped top
        const float l = 0.17f;
        m.bola({x + l / 2, tingkat[t] + 0.13f, 0.02f}, {l / 2, 0.13f, 0.07f}, w, 8, 4);
        m.balok({x + l / 2, tingkat[t] + 0.24f, 0.02f}, {l * 0.9f, 0.03f, 0.03f}, w);
        x += l + 0.02f;
      } else {
        // Shelves are 0.35 apart, and the price strip of the board above hangs 0.07 below that
        // board's top, leaving 0.28 clear. The tallest box asked for, 0.26, still fits under it.
        const float l = acak.antara(0.14f, 0.22f), h = acak.antara(0.18f, 0.26f);
        m.balok({x + l / 2, tingkat[t], 0}, {l, h, 0.3f}, w);
        // The box front is at z = 0.15 and the label's at 0.1535, so the label stands slightly
        // proud and stays visible.
        m.kotak({x + l / 2, tingkat[t] + h * 0.6f, 0.151f}, {l * 0.6f, h * 0.3f, 0.005f}, Warna::PUTIH);  // label
        x += l + 0.015f;
      }
    }
  }
  m.balok({0, H, 0}, {W, 0.2f, 0.05f}, kantong ? Warna::ORANYE : Warna::BIRU);  // aisle header
  return m;
}

// Basket of bars and a handle, standing on `dasar`.
void keranjang(Model& m, Vek3 dasar, Vek3 ukuran, Warna w, bool pegangan) {
  const float t = 0.012f;
  m.balok(dasar, {ukuran.x, t, ukuran.z}, w);
  for (int i = 0; i < 3; ++i) {
    // Three rails at about one third, two thirds and the full height, each lowered by half its own
    // thickness so that it is centred there. For the 0.24 high basket the top rail runs from
    // 0.2256 to 0.2496, round the rim.
    const float y = dasar.y + ukuran.y * (0.33f + 0.33f * i) - t;
    m.balok({dasar.x, y, dasar.z + ukuran.z / 2}, {ukuran.x, t * 2, t}, w);
    m.balok({dasar.x, y, dasar.z - ukuran.z / 2}, {ukuran.x, t * 2, t}, w);
    m.balok({dasar.x + ukuran.x / 2, y, dasar.z}, {t, t * 2, ukuran.z}, w);
    m.balok({dasar.x - ukuran.x / 2, y, dasar.z}, {t, t * 2, ukuran.z}, w);
  }
  // The inclusive bound gives seven bars for six gaps, so there is a bar at both ends. The bars
  // along z below also start and end at the corners, where the two sets coincide.
  for (int i = 0; i <= 6; ++i) {
    const float x = dasar.x - ukuran.x / 2 + i * ukuran.x / 6;
    m.balok({x, dasar.y, dasar.z + ukuran.z / 2}, {t, ukuran.y, t}, w);
    m.balok({x, dasar.y, dasar.z - ukuran.z / 2}, {t, ukuran.y, t}, w);
  }
  for (int i = 0; i <= 4; ++i) {
    const float z = dasar.z - ukuran.z / 2 + i * ukuran.z / 4;
    m.balok({dasar.x + ukuran.x / 2, dasar.y, z}, {t, ukuran.y, t}, w);
    m.balok({dasar.x - ukuran.x / 2, dasar.y, z}, {t, ukuran.y, t}, w);
  }
  if (pegangan)
    for (const float sz : {-0.3f, 0.3f}) {  // U-shaped handles over the rim
      // Here x is a half span, not a position: each handle covers the middle half of the basket's
      // width.
      const float y = dasar.y + ukuran.y, z = dasar.z + sz * ukuran.z, x = ukuran.x * 0.25f;
      m.batang({dasar.x - x, y, z}, {dasar.x - x, y + 0.1f, z}, 0.008f, Warna::HITAM, 6);
      m.batang({dasar.x + x, y, z}, {dasar.x + x, y + 0.1f, z}, 0.008f, Warna::HITAM, 6);
      // The grip is thicker than the uprights and its rounded ends are centred on their tops, so
      // the joints are covered.
      m.kapsul({dasar.x - x, y + 0.1f, z}, {dasar.x + x, y + 0.1f, z}, 0.012f, Warna::HITAM, 6);
    }
}

Model keranjang_belanja() {
  Model m("shopping-basket", SKALA_PERABOT);
  keranjang(m, {}, {0.45f, 0.24f, 0.3f}, Warna::MERAH, true);
  return m;
}

Model troli() {
  Model m("shopping-cart", SKALA_PERABOT);
  // The basket occupies y 0.42 to 0.82 and z -0.4 to 0.4. The frame below relies on this: the
  // uprights end at 0.42 and the handle arms start at the rear rim, at 0.82 and -0.4.
  keranjang(m, {0, 0.42f, 0}, {0.52f, 0.4f, 0.8f}, Warna::KROM, false);
  // Frame, handle (toward -Z, where the shopper pushes), child seat flap, wheels.
  for (const float sx : {-0.22f, 0.22f}) {
    m.batang({sx, 0.08f, 0.35f}, {sx, 0.42f, 0.35f}, 0.015f, Warna::ABU);
    m.batang({sx, 0.08f, -0.35f}, {sx, 0.42f, -0.35f}, 0.015f, Warna::ABU);
    m.batang({sx, 0.1f, -0.4f}, {sx, 0.1f, 0.38f}, 0.015f, Warna::ABU);
    m.batang({sx, 0.82f, -0.4f}, {sx, 1.0f, -0.52f}, 0.015f, Warna::ABU);
  }
  m.batang({-0.26f, 1.0f, -0.52f}, {0.26f, 1.0f, -0.52f}, 0.022f, Warna::MERAH);
  m.balok({0, 0.1f, 0}, {0.44f, 0.02f, 0.7f}, Warna::KROM);
  for (const float sx : {-0.22f, 0.22f})
    for (const float sz : {-0.35f, 0.35f}) {
      // These posts reach from 0.05 to 0.1, joining the wheels to the lower frame rods at y = 0.1.
      m.balok({sx, 0.05f, sz}, {0.02f, 0.05f, 0.02f}, Warna::ABU);
      roda(m, {sx, 0.045f, sz}, 0.045f, 0.03f, Warna::HITAM, Warna::ABU);
    }
  return m;
}

}  // namespace

// The builders above are local to this source, so a new fitting reaches the catalogue only when it
// is added here.
std::vector<Model> model_pasar() {
  std::vector<Model> hasil;
  hasil.push_back(kasir());
  hasil.push_back(etalase_roti());
  hasil.push_back(stan_buah());
  hasil.push_back(lemari_beku());
  hasil.push_back(rak_barang("shelf-bags", true));
  hasil.push_back(rak_barang("shelf-boxes", false));
  hasil.push_back(keranjang_belanja());
  hasil.push_back(troli());
  return hasil;
}

}  // namespace pabrik
