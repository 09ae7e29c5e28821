// Floor textures (seamless: every pattern and noise repeats exactly over the picture), the brand's
// emblem, and the logistics hub's box prints.
#include "tekstur.hpp"

#include <algorithm>
#include <cmath>

#include "glb.hpp"
#include "kanvas.hpp"

namespace pabrik::karakter {

namespace {

// Paints pictures in memory, then encodes them and writes them under a given root folder. The
// painters return a finished Kanvas; the tulis_ functions choose paths and formats and report
// whether the writes succeeded. The floor painters work in u and v, which run from 0 up to 1
// across the picture, with frequencies chosen so that opposite edges meet. The box prints come
// from the CETAK table, which also supplies the list of names. Shapes are painted over one
// another, so the order of the calls decides what stays visible.
constexpr int SISI_LANTAI = 512;

Kanvas kayu() {
  Kanvas k(SISI_LANTAI, SISI_LANTAI);
  // Both counts must divide 512 evenly: rows are 512 / 16 = 32 pixels high and planks 512 / 4 =
  // 128 wide. With a fraction left over, the truncated int(tinggi) below would drift away from the
  // seams found with fmod.
  const int baris = 16, papan_per_baris = 4;  // about 0.3 m by 1.25 m planks at the floors' usual scale
  const float tinggi = float(SISI_LANTAI) / baris;
  k.setiap([&](int x, int y, Warna) {
    const int b = y / int(tinggi);
    // Shifts a whole row by its own random amount so that plank ends do not line up. The fmod lets
    // a plank leave at one edge and continue at the other: with a shift of 100, x = 450 becomes
    // 550, then 38, in plank 0.
    const float geser = acak01(b, 11) * SISI_LANTAI;
    const float xs = std::fmod(x + geser, float(SISI_LANTAI));
    const int papan = int(xs / (SISI_LANTAI / papan_per_baris));
    // A row has four planks, so a step of 7 keeps the ids distinct: row 2, plank 3 gives 17. The
    // id sets the plank's tint, ring phase and grain seed (22 + 17 % 5 = 24).
    const std::uint32_t id = static_cast<std::uint32_t>(b * 7 + papan);
    // Grain: noise stretched along the plank, bent by a slower noise.
    const float u = float(x) / SISI_LANTAI, v = float(y) / SISI_LANTAI;
    // The factors on u and v are repeated as the next two arguments. Change them in pairs, or the
    // noise no longer meets itself at the picture's edges.
    const float lengkung = derau_fbm(u * 4, v * 8, 4, 8, 3, 21);
    const float serat = derau_fbm(u * 8, v * 128 + lengkung * 6, 8, 128, 3, 22 + id % 5);
    const float cincin = 0.5f + 0.5f * std::sin((v * 64 + lengkung * 5 + acak01(id, 3) * 8) * 2 * PI);
    Warna dasar = campur(hex("#9c6a3c"), hex("#c4915c"), acak01(id, 5));
    Warna w = kali(dasar, 0.82f + 0.22f * serat + 0.06f * cincin);
    const float dy = std::fmod(float(y), tinggi), dx = std::fmod(xs, float(SISI_LANTAI / papan_per_baris));
    if (dy < 1 || dy >= tinggi - 1 || dx < 1 || dx >= SISI_LANTAI / papan_per_baris - 1)
      w = kali(w, 0.55f);  // the gaps between planks
    return w;
  });
  return k;
}

Kanvas marmer() {
  Kanvas k(SISI_LANTAI, SISI_LANTAI);
  k.setiap([&](int x, int y, Warna) {
    const float u = float(x) / SISI_LANTAI, v = float(y) / SISI_LANTAI;
    const float awan = derau_fbm(u * 4, v * 4, 4, 4, 5, 31);
    const float belok = derau_fbm(u * 3, v * 3, 3, 3, 4, 32);
    // Veins lie where the sine is zero. The factors on u and v are whole, so crossing the picture
    // adds whole turns and the veins join up at the edges.
    const float urat = std::abs(std::sin((2 * u + v + 1.6f * belok) * 2 * PI));
    const float urat_halus = std::abs(std::sin((u - 3 * v + 2.2f * awan) * 2 * PI));
    Warna w = kali(hex("#f3f3f1"), 0.95f + 0.06f * awan);
    // The high power thins the veins: on the zero the blend is 0.75, but where urat is 0.1 it is
    // down to 0.75 * 0.9^18, about 0.11.
    w = campur(w, hex("#8c919b"), 0.75f * std::pow(1 - urat, 18.0f));
    w = campur(w, hex("#b5b9c1"), 0.45f * std::pow(1 - urat_halus, 30.0f));
    return w;
  });
  return k;
}

Kanvas karpet() {
  Kanvas k(SISI_LANTAI, SISI_LANTAI);
  k.setiap([&](int x, int y, Warna) {
    const float u = float(x) / SISI_LANTAI, v = float(y) / SISI_LANTAI;
    const float serat = derau(u * 256, v * 256, 256, 256, 41);
    const float gumpal = derau_fbm(u * 16, v * 16, 16, 16, 3, 42);
    // A faint woven diamond pattern, eight repeats across.
    const float a = std::abs(std::sin((u + v) * 8 * PI)), b = std::abs(std::sin((u - v) * 8 * PI));
    // The smaller of a and b is zero on both sets of diagonals, so pola is 1 along them and drops
    // quickly between: at 0.2 it is 0.8^8, about 0.17.
    const float pola = std::pow(1 - std::min(a, b), 8.0f);
    return kali(hex("#dcdcdc"), 0.80f + 0.16f * serat + 0.08f * gumpal - 0.08f * pola);
  });
  return k;
}

Kanvas keramik() {
  Kanvas k(SISI_LANTAI, SISI_LANTAI);
  const int ubin = 4;
  const float s = float(SISI_LANTAI) / ubin;
  k.setiap([&](int x, int y, Warna) {
    const int ix = int(x / s), iy = int(y / s);
    const float lx = std::fmod(float(x), s), ly = std::fmod(float(y), s);
    const float u = float(x) / SISI_LANTAI, v = float(y) / SISI_LANTAI;
    const float nat = std::min({lx, ly, s - 1 - lx, s - 1 - ly});
    // Pixels 0, 1 and 2 from an edge are grout, so the joint between two tiles is six pixels wide.
    // Returning here keeps the tint, speckles and bevel off it.
    if (nat < 2.5f) return kali(hex("#b9b7b2"), 0.95f + 0.08f * derau(u * 128, v * 128, 128, 128, 51));
    Warna w = kali(hex("#f0efeb"), 0.96f + 0.05f * acak01(ix, iy, 52));
    w = kali(w, 0.97f + 0.05f * derau_fbm(u * 8, v * 8, 8, 8, 3, 53));
    if (acak01(x, y, 54) > 0.996f) w = kali(w, 0.85f);               // speckles in the glaze
    const float tepi = std::clamp((nat - 2.5f) / 6.0f, 0.0f, 1.0f);  // bevelled edges
    return kali(w, 0.9f + 0.1f * tepi);
  });
  return k;
}

// The emblem: a red disc ringed in the dark primary, a white "T" standing as a tower, and an orbit
// around it with a cyan satellite; on a transparent ground.
Kanvas emblem(int sisi, bool garis_luar) {
  Kanvas k(sisi, sisi);
  // Measures below are in units of a 512 picture: at sisi = 256 the disc of 240 gets a radius of
  // 120.
  const float c = sisi / 2.0f, s = sisi / 512.0f;
  if (garis_luar) k.lingkaran(c, c, 252 * s, hex("#ffffff"));
  k.lingkaran(c, c, 240 * s, hex("#b11e22"));
  k.lingkaran(c, c, 222 * s, hex("#d82429"));
  // Draws one half of a tilted ellipse. It is called before the tower and again after it, so the
  // ring passes behind the stem and then in front.
  auto orbit = [&](float tebal, Warna w, bool belakang) {
    const float rx = 190 * s, ry = 62 * s, sudut = -0.35f;
    const float cs = std::cos(sudut), sn = std::sin(sudut);
    k.isi_jarak(
        c - rx - tebal, c - rx - tebal, c + rx + tebal, c + rx + tebal,
        [=](float x, float y) {
          float dx = x - c, dy = y - c;
          float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
          // Only the half behind the tower (ly < 0) or in front of it.
          if ((ly < 0) != belakang) return 1e9f;
          // n is 1 on the ellipse. Scaling by the short radius is exact across the short axis but
          // too small along the long one, so the 14 unit band widens to about 14 * 190 / 62 = 43
          // at the far ends.
          float n = std::hypot(lx / rx, ly / ry);
          return std::abs((n - 1) * std::min(rx, ry)) - tebal / 2;
        },
        w);
  };
  orbit(14 * s, hex("#ffffff", 0.55f), true);
  // The "T": a wide cap and a tapered stem.
  const Warna putih = hex("#ffffff");
  k.kotak(c - 120 * s, c - 150 * s, c + 120 * s, c - 92 * s, putih, 14 * s);
  // Two triangles sharing a diagonal make the stem, 72 units wide at the top and 44 at the foot.
  // It starts 8 units inside the cap, so no gap shows.
  k.segitiga(c - 36 * s, c - 100 * s, c + 36 * s, c - 100 * s, c + 22 * s, c + 160 * s, putih);
  k.segitiga(c - 36 * s, c - 100 * s, c + 22 * s, c + 160 * s, c - 22 * s, c + 160 * s, putih);
  k.kotak(c - 12 * s, c - 80 * s, c + 12 * s, c + 120 * s, hex("#b11e22", 0.35f), 6 * s);  // window line
  orbit(14 * s, putih, false);
  k.lingkaran(c + 150 * s, c + 72 * s, 20 * s, hex("#4ff0ff"));
  return k;
}

// One box print. nama goes into the file name and the list of names; label is the printed word,
// and an empty one turns off the symbol, word and colour bar. Both are read for every row, so
// neither may be null.
struct Cetak {
  const char* nama;
  const char* label;
  const char* warna;
  int simbol;  // 0 none, 1 ring, 2 coin, 3 bolt, 4 leaf, 5 fruit, 6 star, 7 waves, 8 tree
};

const std::vector<Cetak> CETAK = {
    {"telvira", "TELVIRA", "#d82429", 1},     {"zema", "ZEMA", "#a8670c", 2},   {"kilat", "KILAT", "#2f6fde", 3},
    {"nusantara", "NUSANTARA", "#1f9d4a", 4}, {"segar", "SEGAR", "#f07a14", 5}, {"bintang", "BINTANG", "#1f2f57", 6},
    {"ombak", "OMBAK", "#1fa7a0", 7},         {"rimba", "RIMBA", "#3b5a25", 8}, {"polos", "", "#000000", 0},
};

void simbol(Kanvas& k, int jenis, float cx, float cy, float r, Warna w) {
  switch (jenis) {
    case 1:
      k.cincin(cx, cy, r * 0.8f, r * 0.3f, w);
      k.kotak(cx - r * 0.5f, cy - r * 0.45f, cx + r * 0.5f, cy - r * 0.25f, w);
      k.kotak(cx - r * 0.1f, cy - r * 0.3f, cx + r * 0.1f, cy + r * 0.5f, w);
      break;
    case 2:
      k.lingkaran(cx, cy, r, w);
      k.cincin(cx, cy, r * 0.78f, r * 0.08f, hex("#ffffff", 0.8f));
      k.teks("Z", cx, cy + r * 0.42f, r * 1.2f, hex("#ffffff"));
      break;
    case 3:
      k.segitiga(cx + r * 0.2f, cy - r, cx - r * 0.55f, cy + r * 0.15f, cx + r * 0.05f, cy + r * 0.1f, w);
      k.segitiga(cx - r * 0.2f, cy + r, cx + r * 0.55f, cy - r * 0.15f, cx - r * 0.05f, cy - r * 0.1f, w);
      break;
    case 4:
      k.isi_jarak(
          cx - r, cy - r, cx + r, cy + r,
          [=](float x, float y) {
            float a = std::hypot(x - (cx - r * 0.45f), y - (cy + r * 0.45f)) - r * 1.05f;
            float b = std::hypot(x - (cx + r * 0.45f), y - (cy - r * 0.45f)) - r * 1.05f;
            // The larger of the two distances is negative only where both are, which leaves the
            // lens shared by the two discs.
            return std::max(a, b);
          },
          w);
      k.garis(cx - r * 0.6f, cy + r * 0.6f, cx + r * 0.5f, cy - r * 0.5f, r * 0.08f, hex("#ffffff", 0.7f));
      break;
    case 5:
      k.lingkaran(cx, cy + r * 0.1f, r * 0.85f, w);
      k.garis(cx, cy - r * 0.7f, cx + r * 0.1f, cy - r, r * 0.12f, hex("#6b4424"));
      k.lingkaran(cx + r * 0.35f, cy - r * 0.8f, r * 0.25f, hex("#1f9d4a"));
      break;
    case 6:
      for (int i = 0; i < 5; ++i) {
        // Joins a tip to the one two places on, 144 degrees away: for i = 0, from -90 to 54
        // degrees. With the centre as third corner, the five triangles also fill the middle.
        float a = -PI / 2 + i * 2 * PI / 5, b = a + 2 * PI / 5 * 2;
        k.segitiga(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b), cy + r * std::sin(b), w);
      }
      break;
    case 7:
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 8; ++i) {
          float x0 = cx - r + 2 * r * i / 8, x1 = cx - r + 2 * r * (i + 1) / 8;
          float y0 = cy - r * 0.5f + j * r * 0.5f;
          // The sine is sampled at quarter turns (0, 1, 0, -1), so eight segments make two zigzag
          // waves per row.
          k.garis(x0, y0 + r * 0.15f * std::sin(i * PI / 2), x1, y0 + r * 0.15f * std::sin((i + 1) * PI / 2), r * 0.16f,
                  w);
        }
      break;
    case 8:
      k.segitiga(cx, cy - r, cx - r * 0.8f, cy + r * 0.6f, cx + r * 0.8f, cy + r * 0.6f, w);
      k.kotak(cx - r * 0.12f, cy + r * 0.5f, cx + r * 0.12f, cy + r, hex("#6b4424"));
      break;
    default:
      break;
  }
}

// A handling mark: two upward arrows over a bar ("this way up").
void panah_atas(Kanvas& k, float x, float y, float s, Warna w) {
  for (float dx : {0.0f, 0.55f * s}) {
    k.segitiga(x + dx, y - s * 0.5f, x + dx - s * 0.22f, y - s * 0.15f, x + dx + s * 0.22f, y - s * 0.15f, w);
    k.kotak(x + dx - s * 0.07f, y - s * 0.16f, x + dx + s * 0.07f, y + s * 0.25f, w);
  }
  k.kotak(x - s * 0.25f, y + s * 0.32f, x + s * 0.8f, y + s * 0.4f, w);
}

Kanvas cetak_kardus(const Cetak& c) {
  constexpr int S = 256;
  Kanvas k(S, S);
  k.setiap([&](int x, int y, Warna) {
    const float u = float(x) / S, v = float(y) / S;
    const float serat = derau_fbm(u * 64, v * 8, 64, 8, 2, 61);
    const float noda = derau_fbm(u * 6, v * 6, 6, 6, 3, 62);
    Warna w = kali(hex("#c99a62"), 0.9f + 0.1f * serat + 0.06f * noda);
    // Darkens the outer ten pixels: the factor is 0.82 at the border, 0.91 five pixels in and 1
    // from ten onwards.
    const float tepi = std::min({x, y, S - 1 - x, S - 1 - y}) / 10.0f;
    return kali(w, 0.82f + 0.18f * std::min(1.0f, tepi));
  });
  k.kotak(0, S * 0.47f, S, S * 0.53f, hex("#7a5530", 0.25f));        // the flaps' seam
  k.kotak(S * 0.42f, 0, S * 0.58f, S * 0.2f, hex("#eadcb8", 0.8f));  // tape over the top edge
  if (c.label[0]) {
    const Warna w = hex(c.warna);
    simbol(k, c.simbol, S * 0.5f, S * 0.36f, S * 0.13f, w);
    // Fits the word into 84% of the width, about 215 pixels, with a ceiling of 48. A word 6 wide
    // at size 1 gets about 36; one 4 wide would get 54 and is held at 48. The max keeps the
    // divisor above zero.
    float t = std::min(48.0f, (S * 0.84f) / std::max(1.0f, k.lebar_teks(c.label, 1.0f)));
    k.teks(c.label, S * 0.5f, S * 0.72f, t, w);
    k.kotak(S * 0.18f, S * 0.78f, S * 0.82f, S * 0.8f, w);
  }
  panah_atas(k, S * 0.08f, S * 0.9f, S * 0.1f, hex("#3a2a1a", 0.8f));
  // A fragile mark: a wine glass.
  const float gx = S * 0.88f, gy = S * 0.88f, gr = S * 0.045f;
  k.isi_jarak(
      gx - gr, gy - 2 * gr, gx + gr, gy,
      [=](float x, float y) {
        // Keeps the part of the disc above gy - 1.3 * gr. The stem starts slightly higher, at 1.4
        // * gr, so the two join.
        return std::max(std::hypot(x - gx, y - (gy - 2 * gr)) - gr * 1.1f, y - (gy - 1.3f * gr));
      },
      hex("#3a2a1a", 0.8f));
  k.kotak(gx - gr * 0.12f, gy - 1.4f * gr, gx + gr * 0.12f, gy + gr * 0.6f, hex("#3a2a1a", 0.8f));
  k.kotak(gx - gr * 0.6f, gy + gr * 0.5f, gx + gr * 0.6f, gy + gr * 0.75f, hex("#3a2a1a", 0.8f));
  return k;
}

}  // namespace

const std::vector<std::string>& merek_kardus() {
  // Filled on the first call and kept for the whole run, so the returned reference stays valid.
  // That call must come after CETAK is constructed, hence not from another file's static
  // initialiser.
  static const std::vector<std::string> nama = [] {
    std::vector<std::string> v;
    for (const auto& c : CETAK) v.push_back(c.nama);
    return v;
  }();
  return nama;
}

bool tulis_lantai(const std::filesystem::path& akar) {
  const auto dir = akar / "aset/tekstur";
  bool ok = tulis_berkas(dir / "kayu.jpg", kayu().jpeg(90));
  // The write stands left of && ok, so it runs even after an earlier failure, while one false
  // still carries to the end. Swapping the operands would skip the remaining files.
  ok = tulis_berkas(dir / "marmer.jpg", marmer().jpeg(90)) && ok;
  ok = tulis_berkas(dir / "karpet.jpg", karpet().jpeg(90)) && ok;
  ok = tulis_berkas(dir / "keramik.jpg", keramik().jpeg(90)) && ok;
  return ok;
}

bool tulis_logo(const std::filesystem::path& akar) {
  bool ok = tulis_berkas(akar / "merek/logo.png", emblem(256, false).png());
  ok = tulis_berkas(akar / "aset/merek/telvira-logo.png", emblem(512, true).png()) && ok;
  return ok;
}

bool tulis_cetak_kardus(const std::filesystem::path& akar) {
  bool ok = true;
  for (const auto& c : CETAK)
    ok = tulis_berkas(akar / "aset/gudang" / ("kardus-" + std::string(c.nama) + ".png"), cetak_kardus(c).png(false)) &&
         ok;
  return ok;
}

}  // namespace pabrik::karakter
