// The skyline's buildings, entrance toward +Z. Authored in metres at the skyline's scale of 7.0:
// low blocks from about 9 m up to skyscrapers of 40 m. One builder per style, one table row per model.
#include <cmath>
#include <numbers>

#include "alat/pabrik/bagian.hpp"
#include "alat/pabrik/katalog.hpp"

namespace pabrik {
namespace {

// gedung() hands this to each Model, whose hasil() divides by it, so a 14 m wide block leaves as a
// mesh 2 units wide.
constexpr float SKALA_KOTA = 7.0f;
constexpr float PI = std::numbers::pi_v<float>;
constexpr float TINGGI_LANTAI = 3.2f;

// Each value has its own branch in gedung(), except that menara_kaca and menara_sirip share one.
// The switch has no default, so a style without a branch would yield a model with no geometry.
enum class Gaya { kantor, toko, bata, bertingkat, menara_kaca, menara_sirip, menara_bulat, menara_bertingkat };

// lebar runs along x and dalam along z. The styles menara_bulat and menara_bertingkat read only
// lebar for their plan, so their rows keep both equal.
struct Gedung {
  const char* nama;
  float lebar, dalam, tinggi;
  Gaya gaya;
  Warna badan, aksen;
};

// The row order is the order of model_kota()'s result. tinggi and lebar also feed the random seed,
// so resizing a building can reshuffle its clutter as well.
constexpr Gedung GEDUNG[] = {
    {"building-a", 12, 10, 12.5f, Gaya::toko, Warna::BATA, Warna::KAIN_MERAH},
    {"building-b", 11, 11, 16, Gaya::kantor, Warna::BETON, Warna::BIRU_TUA},
    {"building-c", 14, 11, 19, Gaya::bata, Warna::BATA_MUDA, Warna::PUTIH},
    {"building-d", 10, 10, 9.5f, Gaya::toko, Warna::KREM, Warna::KAIN_HIJAU},
    {"building-e", 13, 12, 22, Gaya::kantor, Warna::ABU_MUDA, Warna::TOSKA},
    {"building-f", 12, 12, 18, Gaya::bertingkat, Warna::PUTIH, Warna::BIRU},
    {"building-g", 15, 11, 14, Gaya::bata, Warna::BATA, Warna::KREM},
    {"building-h", 11, 10, 11, Gaya::toko, Warna::KUNING, Warna::KAIN_BIRU},
    {"building-i", 12, 12, 25, Gaya::kantor, Warna::ABU, Warna::ORANYE},
    {"building-j", 13, 13, 21, Gaya::bertingkat, Warna::KREM, Warna::KAYU},
    {"building-k", 14, 12, 16.5f, Gaya::bata, Warna::KAYU_MUDA, Warna::PUTIH},
    {"building-l", 10, 9, 13, Gaya::kantor, Warna::HIJAU_MINT, Warna::ABU_TUA},
    {"building-m", 16, 12, 26, Gaya::bertingkat, Warna::ABU_MUDA, Warna::MERAH},
    {"building-n", 12, 10, 10.5f, Gaya::toko, Warna::UNGU_MUDA, Warna::KAIN_ORANYE},
    {"building-skyscraper-a", 13, 13, 38, Gaya::menara_kaca, Warna::KACA_GEDUNG, Warna::ABU_MUDA},
    {"building-skyscraper-b", 12, 12, 34, Gaya::menara_sirip, Warna::KACA_GEDUNG, Warna::PUTIH},
    {"building-skyscraper-c", 13, 13, 40, Gaya::menara_bulat, Warna::KACA_GEDUNG, Warna::KROM},
    {"building-skyscraper-d", 14, 14, 36, Gaya::menara_bertingkat, Warna::ABU, Warna::LANGIT},
    {"building-skyscraper-e", 12, 12, 31, Gaya::menara_kaca, Warna::BIRU_TUA, Warna::NEON_BIRU},
};

// Windows on all four sides of a block standing on `dasar`.
void jendela_keliling(Model& m, Vek3 dasar, float lebar, float dalam, float tinggi, Jendela j, Acak& acak,
                      bool kecuali_depan_bawah = false) {
  for (int s = 0; s < 4; ++s) {
    const float hadap = s * PI / 2;  // +Z, +X, -Z, -X
    // Even sides (front and back) are lebar wide and stand dalam / 2 from the centre; odd sides
    // swap the two. For a 12 by 10 block the front is 12 wide at z = 5 and the +X side 10 wide at
    // x = 6.
    const float muka = (s % 2 == 0) ? lebar : dalam;
    const float jauh = (s % 2 == 0) ? dalam / 2 : lebar / 2;
    const Vek3 pusat = dasar + Vek3{std::sin(hadap) * jauh, 0, std::cos(hadap) * jauh};
    // A copy per side, so raising y0 for the front does not carry over to the other three. The
    // caller's lebar and tinggi are overwritten here, which is why the templates leave them at 0.
    Jendela jj = j;
    jj.lebar = muka - 1.0f;
    jj.tinggi = tinggi;
    if (s == 0 && kecuali_depan_bawah) {
      // the ground floor's front holds the entrance
      jj.y0 += TINGGI_LANTAI;
    }
    jendela(m, pusat, hadap, jj, acak);
  }
}

// Roof clutter: parapet, air-conditioning boxes, a water tank.
void atap(Model& m, float y, float lebar, float dalam, Warna aksen, Acak& acak) {
  // y is the roof surface. Each wall is 0.3 thick and set in by half of that, so its outer face is
  // flush with the block: at depth 10 the front one spans z = 4.7 to 5.
  m.balok({0, y, dalam / 2 - 0.15f}, {lebar, 0.8f, 0.3f}, Warna::BETON);
  m.balok({0, y, -dalam / 2 + 0.15f}, {lebar, 0.8f, 0.3f}, Warna::BETON);
  m.balok({lebar / 2 - 0.15f, y, 0}, {0.3f, 0.8f, dalam}, Warna::BETON);
  m.balok({-lebar / 2 + 0.15f, y, 0}, {0.3f, 0.8f, dalam}, Warna::BETON);
  // Draws stay within a third of the size either way from the centre, which keeps the boxes inside
  // the parapet at the table's sizes. Braced initialisers evaluate left to right, so x is drawn
  // before z.
  for (int i = 0; i < 3; ++i)
    m.balok({acak.antara(-lebar / 3, lebar / 3), y, acak.antara(-dalam / 3, dalam / 3)}, {1.4f, 1.0f, 1.2f},
            Warna::ABU_MUDA);
  const Vek3 tangki{lebar / 4, y, -dalam / 4};
  for (const float sx : {-0.6f, 0.6f})
    for (const float sz : {-0.6f, 0.6f}) m.balok(tangki + Vek3{sx, 0, sz}, {0.15f, 1.6f, 0.15f}, Warna::ABU_TUA);
  m.tabung(tangki + Vek3{0, 1.6f, 0}, 1.0f, 1.6f, aksen, 10);
}

void pintu_masuk(Model& m, float z, float lebar, Warna aksen) {
  m.balok({0, 0, z + 0.02f}, {lebar, 2.6f, 0.1f}, Warna::KACA_GELAP);
  m.kotak({0, 3.0f, z + 0.7f}, {lebar + 1.2f, 0.2f, 1.4f}, aksen);
}

Model gedung(const Gedung& d) {
  Model m(d.nama, SKALA_KOTA);
  // The seed comes from the row alone: 12.5 m high and 12 wide gives 1262.
  Acak acak(std::uint32_t(d.tinggi * 100 + d.lebar));
  const float W = d.lebar, D = d.dalam, H = d.tinggi;
  const Jendela biasa{
      .lebar = 0, .tinggi = 0, .kaca_x = 1.4f, .kaca_y = 1.5f, .jarak_x = 2.6f, .jarak_y = TINGGI_LANTAI, .y0 = 1.7f};
  switch (d.gaya) {
    case Gaya::toko: {
      m.balok({}, {W, H, D}, d.badan);
      // Shop front: a glazed ground floor under a striped awning, a sign band above.
      m.balok({0, 0.2f, D / 2 + 0.02f}, {W - 1.5f, 2.8f, 0.1f}, Warna::KACA, Bahan::kaca);
      m.balok({0, 0, D / 2 + 0.03f}, {1.8f, 2.6f, 0.1f}, Warna::KACA_GELAP);
      for (int i = 0; i < 6; ++i) {
        const float x = -W / 2 + 0.5f + (W - 1.0f) * (i + 0.5f) / 6;
        // Built through bentuk() because kotak() can only turn about the vertical; here the strip
        // tilts about x by some 20 degrees, which lowers its outer edge.
        m.bentuk(g::kotak({(W - 1.0f) / 6, 0.12f, 1.6f}),
                 {.posisi = {x, 3.45f, D / 2 + 0.75f}, .rotasi = g::rotasi_sumbu({1, 0, 0}, 0.35f)},
                 i % 2 ? Warna::PUTIH : d.aksen);
      }
      m.balok({0, 3.9f, D / 2 + 0.05f}, {W * 0.6f, 0.9f, 0.15f}, Warna::LAMPU, Bahan::nyala);
      Jendela j = biasa;
      // Lifts the first row by one floor on all four sides, where the flag of jendela_keliling()
      // would lift only the front.
      j.y0 = TINGGI_LANTAI + 1.7f;
      jendela_keliling(m, {}, W, D, H - 0.5f, j, acak);
      m.balok({0, H, 0}, {W + 0.4f, 0.4f, D + 0.4f}, d.aksen);
      // Starts on top of the 0.4 thick slab above; the two values must change together.
      atap(m, H + 0.4f, W, D, d.aksen, acak);
      break;
    }
    case Gaya::kantor: {
      m.balok({}, {W, H, D}, d.badan);
      Jendela j = biasa;
      j.kaca_x = 2.2f;
      j.jarak_x = 2.6f;
      j.kaca_y = 2.0f;
      jendela_keliling(m, {}, W, D, H - 0.5f, j, acak, true);
      // Vertical accent strips at the corners.
      for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) m.balok({sx * W / 2, 0, sz * D / 2}, {0.6f, H + 0.3f, 0.6f}, d.aksen);
      pintu_masuk(m, D / 2, 3.0f, d.aksen);
      atap(m, H, W, D, d.aksen, acak);
      break;
    }
    case Gaya::bata: {
      m.balok({}, {W, H, D}, d.badan);
      Jendela j = biasa;
      j.kaca_x = 1.2f;
      j.kaca_y = 1.6f;
      j.kaca = Warna::KACA_GELAP;
      jendela_keliling(m, {}, W, D, H - 0.5f, j, acak, true);
      // Balconies on the front, every other floor.
      for (float y = TINGGI_LANTAI; y < H - 2; y += 2 * TINGGI_LANTAI)
        for (const float x : {-W / 4, W / 4}) {
          // The rows start one floor up and stop 2 m below the roof: at H = 19 they sit at 3.2,
          // 9.6 and 16. The slab reaches 1 m out, and the railing's outer face ends flush with its
          // edge.
          m.balok({x, y, D / 2 + 0.5f}, {3.2f, 0.2f, 1.0f}, d.aksen);
          m.balok({x, y + 0.2f, D / 2 + 0.95f}, {3.2f, 0.9f, 0.1f}, d.aksen);
        }
      pintu_masuk(m, D / 2, 2.2f, Warna::KAIN_MERAH);
      m.balok({0, H, 0}, {W + 0.3f, 0.5f, D + 0.3f}, d.aksen);
      atap(m, H + 0.5f, W, D, Warna::KAYU, acak);
      break;
    }
    case Gaya::bertingkat: {
      // Three setbacks, each narrower and with its own window grid.
      float y = 0, w = W, dd = D;
      // The shares add up to H, but each tier also gets a 0.35 ledge, so the block ends at H +
      // 1.05. For H = 18 the tiers start at 0, 9.35 and 15.1, and the mast at 19.05.
      const float tinggi[] = {H * 0.5f, H * 0.3f, H * 0.2f};
      for (int t = 0; t < 3; ++t) {
        m.balok({0, y, 0}, {w, tinggi[t], dd}, d.badan);
        Jendela j = biasa;
        j.kaca_x = 1.8f;
        jendela_keliling(m, {0, y, 0}, w, dd, tinggi[t] - 0.4f, j, acak, t == 0);
        m.balok({0, y + tinggi[t], 0}, {w + 0.3f, 0.35f, dd + 0.3f}, d.aksen);
        y += tinggi[t] + 0.35f;
        w *= 0.75f;
        dd *= 0.75f;
      }
      pintu_masuk(m, D / 2, 3.0f, d.aksen);
      m.tabung({0, y, 0}, 0.15f, 3.0f, Warna::ABU_TUA, 6);
      break;
    }
    case Gaya::menara_kaca:
    case Gaya::menara_sirip: {
      const bool sirip = d.gaya == Gaya::menara_sirip;
      m.balok({}, {W, 5.0f, D}, Warna::BETON);  // lobby podium
      m.balok({0, 0, D / 2 + 0.02f}, {W * 0.6f, 4.0f, 0.1f}, Warna::KACA, Bahan::kaca);
      // The shaft runs from the podium's top at 5 up to H - 3, where the plant room begins. It is
      // W - 1 wide, the window plane W - 0.9 and the bands W - 0.8, so each layer stands 5 cm in
      // front of the last.
      m.balok({0, 5.0f, 0}, {W - 1.0f, H - 8.0f, D - 1.0f}, d.badan);
      // Floor bands wrap the glass; fins run up the faces.
      for (float y = 5.0f + TINGGI_LANTAI; y < H - 3.5f; y += TINGGI_LANTAI)
        m.balok({0, y, 0}, {W - 0.8f, 0.25f, D - 0.8f}, d.aksen);
      Jendela j{.lebar = 0,
                .tinggi = 0,
                .kaca_x = 2.0f,
                .kaca_y = 2.4f,
                .jarak_x = 2.4f,
                .jarak_y = TINGGI_LANTAI,
                .y0 = 6.6f,
                .kaca = d.badan,
                .nyala = 0.3f};
      if (sirip) j.kaca = Warna::BIRU_MUDA;
      jendela_keliling(m, {}, W - 0.9f, D - 0.9f, H - 3.5f, j, acak);
      if (sirip) {
        for (int i = -2; i <= 2; ++i)
          for (int s = 0; s < 4; ++s) {
            const float hadap = s * PI / 2;
            const float jauh = (s % 2 == 0 ? D : W) / 2 - 0.4f;
            // The spacing comes from W on all four faces, so the plan has to be square: at W = 12
            // the five fins sit at -4.4, -2.2, 0, 2.2 and 4.4.
            const float geser = i * (W - 1.0f) / 5;
            const Vek3 p{std::sin(hadap) * jauh + std::cos(hadap) * geser, 5.0f,
                         std::cos(hadap) * jauh - std::sin(hadap) * geser};
            m.balok(p, {0.3f, H - 8.0f, 0.3f}, d.aksen, Bahan::cat, hadap);
          }
      }
      m.balok({0, H - 3.0f, 0}, {W - 2.0f, 2.0f, D - 2.0f}, Warna::ABU_TUA);  // plant room
      m.balok({0, H - 1.0f, 0}, {W - 0.6f, 0.5f, D - 0.6f}, d.aksen,
              d.aksen == Warna::NEON_BIRU ? Bahan::nyala : Bahan::cat);
      m.tabung({0, H - 1.0f, 0}, 0.2f, 1.0f + 0.5f, Warna::ABU, 6);
      break;
    }
    case Gaya::menara_bulat: {
      const float r = W / 2;
      m.tabung({}, r + 0.6f, 5.0f, Warna::BETON, 16);
      m.tabung({0, 5.0f, 0}, r, H - 10.0f, d.badan, 16);
      for (float y = 5.0f + TINGGI_LANTAI; y < H - 5.0f; y += TINGGI_LANTAI) {
        m.tabung({0, y, 0}, r + 0.15f, 0.3f, d.aksen, 16);
        // Lit rooms here and there round the glass.
        for (int k = 0; k < 16; ++k) {
          if (acak.antara(0, 1) > 0.3f) continue;
          const float a = (k + 0.5f) * 2 * PI / 16;
          // The centre lies 1.5 below the band, so the 2 m panel fits between two bands: under the
          // band at 8.2 it spans 5.7 to 7.7. The yaw turns it to face outward.
          m.panel({std::sin(a) * (r + 0.02f), y - TINGGI_LANTAI / 2 + 0.1f, std::cos(a) * (r + 0.02f)}, 2.2f, 2.0f,
                  Warna::LAMPU, Bahan::nyala, a);
        }
      }
      m.balok({0, 0, r + 0.3f}, {4.0f, 4.0f, 0.8f}, Warna::KACA, Bahan::kaca);
      m.kerucut({0, H - 5.0f, 0}, r, r * 0.5f, 3.0f, d.aksen, 16);
      m.kerucut({0, H - 2.0f, 0}, 0.5f, 0.05f, 2.0f, Warna::KROM, 6);
      m.bola({0, H - 1.0f, 0}, {0.35f, 0.35f, 0.35f}, Warna::NEON_MERAH, 6, 4, Bahan::nyala);
      break;
    }
    case Gaya::menara_bertingkat: {
      float y = 0, w = W;
      // These shares total 0.92 of H - 3, leaving room for the ledges and the spire. With H = 36
      // the tiers and ledges end at 31.56.
      const float bagian[] = {0.45f, 0.3f, 0.17f};
      for (int t = 0; t < 3; ++t) {
        const float h = (H - 3.0f) * bagian[t];
        m.balok({0, y, 0}, {w, h, w}, d.badan);
        Jendela j{.lebar = 0,
                  .tinggi = 0,
                  .kaca_x = 1.4f,
                  .kaca_y = 2.2f,
                  .jarak_x = 1.9f,
                  .jarak_y = TINGGI_LANTAI,
                  .y0 = t == 0 ? 5.0f : 1.6f,
                  .kaca = Warna::KACA_GEDUNG,
                  .nyala = 0.3f};
        jendela_keliling(m, {0, y, 0}, w, w, h - 0.5f, j, acak);
        m.balok({0, y + h, 0}, {w + 0.4f, 0.4f, w + 0.4f}, d.aksen, Bahan::nyala);
        y += h + 0.4f;
        w *= 0.72f;
      }
      pintu_masuk(m, W / 2, 4.0f, d.aksen);
      // Takes up the height that is left, so the tip lands at H: 4.44 m of spire for H = 36.
      m.kerucut({0, y, 0}, 0.3f, 0.05f, H - y, Warna::KROM, 6);
      break;
    }
  }
  return m;
}

}  // namespace

std::vector<Model> model_kota() {
  std::vector<Model> hasil;
  for (const auto& d : GEDUNG) hasil.push_back(gedung(d));
  return hasil;
}

}  // namespace pabrik
