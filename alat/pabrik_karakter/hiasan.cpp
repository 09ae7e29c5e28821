// Hair and hats. Each is modelled in the frame the figure hangs it in: the origin is the head bone
// lifted by GESER_HIASAN (near the crown), axes as the model's (+Z forward), so it fits the head's
// ellipsoid (PUSAT_KEPALA, JARI_KEPALA) in the rest pose and follows the head from there.
// Also the carried cardboard box.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kerangka.hpp"
#include "pakaian.hpp"

namespace pabrik::karakter {

namespace {

const V3 KEPALA = PUSAT_KEPALA - (TULANG[HEAD].posisi + GESER_HIASAN);  // head centre in the accessory frame

struct Potongan {
  Jala jala;
  int bahan;
};

// A shell over the head, `tebal` beyond the scalp, between two polar angles and around from u0 to u1.
Jala cangkang(float tebal, float a0, float a1, float u0 = 0, float u1 = 1, int segmen = 28, int cincin = 9) {
  Elipsoid e;
  e.pusat = KEPALA;
  e.r_sumbu = JARI_KEPALA.y + tebal;
  e.r1 = JARI_KEPALA.z + tebal;
  e.r2 = JARI_KEPALA.x + tebal;
  e.a0 = a0;
  e.a1 = a1;
  e.u0 = u0;
  e.u1 = u1;
  e.segmen = segmen;
  e.cincin = cincin;
  return buat_elipsoid(e);
}

// A lock of hair or a tail: round sections through the given centres, closed at its tip.
Jala untai(const std::vector<std::pair<V3, float>>& titik, float pipih = 1.0f) {
  Tabung t;
  t.e1 = {1, 0, 0};
  t.e2 = {0, 0, 1};
  t.segmen = 12;
  for (std::size_t i = 0; i < titik.size(); ++i)
    t.cincin.push_back({titik[i].first, titik[i].second, titik[i].second * pipih, float(i) / (titik.size() - 1), {}});
  t.tutup_awal = t.tutup_akhir = true;
  t.ujung_awal = titik.front().first + V3{0, 0.02f, 0};
  t.ujung_akhir = titik.back().first - V3{0, 0.03f, 0};
  return buat_tabung(t);
}

// A flat ring (brims, bands): inner and outer radii in x and z, at two heights.
Jala cincin_datar(V3 pusat, float rx_dalam, float rz_dalam, float y_dalam, float rx_luar, float rz_luar, float y_luar,
                  int segmen = 32) {
  Tabung t;
  t.e1 = {0, 0, -1};
  t.e2 = {-1, 0, 0};
  t.segmen = segmen;
  t.cincin.push_back({pusat + V3{0, y_dalam, 0}, rz_dalam, rx_dalam, 0, {}});
  t.cincin.push_back({pusat + V3{0, y_luar, 0}, rz_luar, rx_luar, 1, {}});
  Jala j = buat_tabung(t);
  // A flat ring has no inside: face it up, and let the material show both sides.
  for (std::size_t i = 0; i + 2 < j.indeks.size(); i += 3) {
    V3 a = j.posisi[j.indeks[i]], b = j.posisi[j.indeks[i + 1]], c = j.posisi[j.indeks[i + 2]];
    if (cross(b - a, c - a).y < 0) std::swap(j.indeks[i + 1], j.indeks[i + 2]);
  }
  hitung_normal(j);
  return j;
}

Jala bola(V3 pusat, float rx, float ry, float rz, int segmen = 16, int cincin = 8) {
  Elipsoid e;
  e.pusat = pusat;
  e.r_sumbu = ry;
  e.r1 = rz;
  e.r2 = rx;
  e.segmen = segmen;
  e.cincin = cincin;
  return buat_elipsoid(e);
}

// The crown and back of a hair style, leaving the face open below the fringe.
Jala rambut_dasar(float poni, float bawah_belakang, float tebal = 0.03f) {
  Jala j = cangkang(tebal, 0, poni);
  const float lebar_wajah = 0.13f;  // half of the face opening, as a fraction of the circle
  j.gabung(cangkang(tebal, poni - 1, bawah_belakang, 0.5f + lebar_wajah, 1.5f - lebar_wajah, 22, 7));
  return j;
}

std::vector<Potongan> bobcut(int rambut) {
  Jala j = rambut_dasar(66, 122, 0.035f);
  // The bob's rounded ends flip out slightly over the jaw.
  j.gabung(cangkang(0.055f, 112, 124, 0.62f, 1.38f, 22, 3));
  return {{j, rambut}};
}

std::vector<Potongan> ponytail(int rambut, int ikat) {
  Jala j = rambut_dasar(62, 100);
  j.gabung(untai({{KEPALA + V3{0, 0.10f, -0.30f}, 0.07f},
                  {KEPALA + V3{0, -0.02f, -0.40f}, 0.085f},
                  {KEPALA + V3{0, -0.22f, -0.44f}, 0.08f},
                  {KEPALA + V3{0, -0.42f, -0.42f}, 0.06f},
                  {KEPALA + V3{0, -0.56f, -0.38f}, 0.025f}}));
  Jala karet = untai({{KEPALA + V3{0, 0.10f, -0.31f}, 0.078f}, {KEPALA + V3{0, 0.05f, -0.35f}, 0.082f}});
  return {{j, rambut}, {karet, ikat}};
}

std::vector<Potongan> pigtail(int rambut, int ikat) {
  Jala j = rambut_dasar(62, 104);
  Jala karet;
  for (float s : {-1.0f, 1.0f}) {
    const V3 pangkal = KEPALA + V3{s * 0.29f, -0.02f, -0.06f};
    j.gabung(untai({{pangkal + V3{s * 0.0f, 0.04f, 0}, 0.06f},
                    {pangkal + V3{s * 0.06f, -0.10f, -0.01f}, 0.075f},
                    {pangkal + V3{s * 0.09f, -0.28f, -0.02f}, 0.065f},
                    {pangkal + V3{s * 0.09f, -0.44f, 0.0f}, 0.045f},
                    {pangkal + V3{s * 0.08f, -0.54f, 0.01f}, 0.02f}}));
    karet.gabung(untai(
        {{pangkal + V3{s * 0.03f, -0.03f, -0.005f}, 0.07f}, {pangkal + V3{s * 0.045f, -0.07f, -0.008f}, 0.073f}}));
  }
  return {{j, rambut}, {karet, ikat}};
}

std::vector<Potongan> rambut_panjang(int rambut) {
  Jala j = rambut_dasar(64, 112);
  // Long hair falling down the back past the shoulders, wide and flat.
  Tabung t;
  t.e1 = {0, 0, -1};
  t.e2 = {-1, 0, 0};
  t.segmen = 16;
  const struct {
    float y, z, lebar, tebal;
  } baris[] = {{-0.05f, -0.17f, 0.27f, 0.12f}, {-0.25f, -0.24f, 0.27f, 0.10f}, {-0.45f, -0.29f, 0.26f, 0.08f},
               {-0.65f, -0.32f, 0.26f, 0.07f}, {-0.85f, -0.34f, 0.24f, 0.05f}, {-0.98f, -0.33f, 0.19f, 0.03f}};
  int i = 0;
  for (const auto& b : baris) t.cincin.push_back({KEPALA + V3{0, b.y, b.z}, b.tebal, b.lebar, float(i++) / 5, {}});
  t.tutup_akhir = true;
  t.ujung_akhir = KEPALA + V3{0, -1.02f, -0.32f};
  j.gabung(buat_tabung(t));
  return {{j, rambut}};
}

// A peaked cap: a dome over the crown, a brim toward +Z and a button on top.
std::vector<Potongan> topi_pet(int kain, int depan, int paruh, int kancing, float paruh_panjang) {
  const V3 dasar = KEPALA + V3{0, 0.15f, 0};
  Elipsoid kubah;
  kubah.pusat = dasar;
  kubah.r_sumbu = 0.20f;
  kubah.r1 = 0.305f;
  kubah.r2 = 0.29f;
  kubah.a0 = 0;
  kubah.a1 = 90;
  kubah.segmen = 28;
  kubah.cincin = 7;
  std::vector<Potongan> hasil;
  if (depan == kain) {
    hasil.push_back({buat_elipsoid(kubah), kain});
  } else {  // a lighter front panel (a field cap)
    Elipsoid belakang = kubah;
    belakang.u0 = -0.32f;
    belakang.u1 = 0.32f;
    Elipsoid muka = kubah;
    muka.u0 = 0.32f;
    muka.u1 = 0.68f;
    hasil.push_back({buat_elipsoid(belakang), kain});
    hasil.push_back({buat_elipsoid(muka), depan});
  }
  // The brim starts under the dome's front edge and reaches forward.
  const float setengah = 0.09f + paruh_panjang * 0.5f;
  Jala p = bola(dasar + V3{0, -0.005f, 0.25f + setengah}, 0.25f, 0.018f, setengah, 20, 6);
  putar_jala(p, RX(-8), dasar + V3{0, 0, 0.28f});
  hasil.push_back({p, paruh});
  hasil.push_back({bola(dasar + V3{0, 0.195f, 0}, 0.03f, 0.02f, 0.03f, 10, 4), kancing});
  return hasil;
}

std::vector<Potongan> topi_jerami(int jerami, int pita) {
  const V3 dasar = KEPALA + V3{0, 0.12f, 0};
  Tabung mahkota;
  mahkota.e1 = {0, 0, -1};
  mahkota.e2 = {-1, 0, 0};
  mahkota.segmen = 28;
  mahkota.cincin = {{dasar + V3{0, -0.02f, 0}, 0.31f, 0.295f, 0, {}},
                    {dasar + V3{0, 0.12f, 0}, 0.29f, 0.275f, 0.5f, {}},
                    {dasar + V3{0, 0.20f, 0}, 0.24f, 0.23f, 0.9f, {}}};
  mahkota.tutup_akhir = true;
  mahkota.ujung_akhir = dasar + V3{0, 0.22f, 0};
  Jala j = buat_tabung(mahkota);
  j.gabung(cincin_datar(dasar, 0.295f, 0.31f, -0.01f, 0.62f, 0.64f, -0.06f, 36));
  Tabung band = mahkota;
  band.cincin = {{dasar + V3{0, 0.0f, 0}, 0.318f, 0.302f, 0, {}}, {dasar + V3{0, 0.07f, 0}, 0.305f, 0.29f, 1, {}}};
  band.tutup_akhir = false;
  return {{j, jerami}, {buat_tabung(band), pita}};
}

std::vector<Potongan> baret(int kain, int tali, int lencana) {
  // A wide, flat dome resting on the crown, overhanging all round and drooping to the wearer's right.
  const V3 dasar = KEPALA + V3{0, 0.12f, 0};
  Elipsoid kubah;
  kubah.pusat = dasar + V3{-0.03f, 0, -0.01f};
  kubah.r_sumbu = 0.22f;
  kubah.r1 = 0.37f;
  kubah.r2 = 0.38f;
  kubah.a0 = 0;
  kubah.a1 = 96;
  kubah.segmen = 28;
  kubah.cincin = 8;
  Jala b = buat_elipsoid(kubah);
  putar_jala(b, RZ(10), dasar);
  // The leather band round the head, just above the ears.
  Tabung pita;
  pita.e1 = {0, 0, -1};
  pita.e2 = {-1, 0, 0};
  pita.segmen = 28;
  pita.cincin = {{dasar + V3{0, -0.03f, 0}, 0.285f, 0.268f, 0, {}}, {dasar + V3{0, 0.03f, 0}, 0.28f, 0.262f, 1, {}}};
  Jala pt = buat_tabung(pita);
  Jala lc = bola(dasar + V3{0.09f, 0.01f, 0.285f}, 0.045f, 0.05f, 0.015f, 12, 5);
  return {{b, kain}, {pt, tali}, {lc, lencana}};
}

struct Bahan {
  const char* nama;
  std::array<float, 4> warna;
  float kasar;
};

std::array<float, 4> rgb(const char* h) {
  unsigned v = static_cast<unsigned>(std::strtoul(h + 1, nullptr, 16));
  // glTF factors are linear; these are the sRGB picks.
  auto lin = [](unsigned c) {
    float s = c / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
  };
  return {lin((v >> 16) & 255), lin((v >> 8) & 255), lin(v & 255), 1.0f};
}

bool tulis_satu(const std::filesystem::path& jalur, const std::string& nama, const std::vector<Bahan>& bahan,
                const std::vector<Potongan>& potongan) {
  Glb g;
  std::vector<int> id;
  for (const auto& b : bahan) id.push_back(g.bahan(b.nama, b.warna, b.kasar, true));
  // Rigid: the figure hangs them on the head bone, so they carry no joints of their own.
  std::vector<Jala> kaku;
  for (const auto& p : potongan) {
    kaku.push_back(p.jala);
    kaku.back().sendi.clear();
    kaku.back().bobot.clear();
  }
  std::vector<std::pair<const Jala*, int>> bagian;
  for (std::size_t i = 0; i < potongan.size(); ++i) bagian.push_back({&kaku[i], id[potongan[i].bahan]});
  g.simpul(nama, -1, {}, {}, g.mesh(nama, bagian));
  return tulis_berkas(jalur, g.bita());
}

}  // namespace

bool tulis_hiasan(const std::filesystem::path& akar) {
  const auto dir = akar / "aset/karakter/Accessories";
  auto jalur = [&](const char* stem) { return dir / (std::string(stem) + ".glb"); };
  bool ok = true;
  ok = tulis_satu(jalur("hairBobcut"), "hairBobcut", {{"rambut", rgb("#3a2418"), 0.7f}}, bobcut(0)) && ok;
  ok = tulis_satu(jalur("hairPonytail"), "hairPonytail",
                  {{"rambut", rgb("#8a4f24"), 0.7f}, {"ikat", rgb("#d82429"), 0.5f}}, ponytail(0, 1)) &&
       ok;
  ok = tulis_satu(jalur("hairPigtail"), "hairPigtail",
                  {{"rambut", rgb("#1c1512"), 0.7f}, {"ikat", rgb("#ffd23d"), 0.5f}}, pigtail(0, 1)) &&
       ok;
  ok = tulis_satu(jalur("hairTail"), "hairTail", {{"rambut", rgb("#d9b26a"), 0.7f}}, rambut_panjang(0)) && ok;
  ok = tulis_satu(jalur("cap"), "cap",
                  {{"kain", rgb("#d82429"), 0.8f}, {"paruh", rgb("#b11e22"), 0.8f}, {"kancing", rgb("#ffffff"), 0.6f}},
                  topi_pet(0, 0, 1, 2, 0.10f)) &&
       ok;
  ok = tulis_satu(jalur("farmerCap"), "farmerCap",
                  {{"kain", rgb("#4f7a32"), 0.9f}, {"depan", rgb("#efe6cf"), 0.9f}, {"paruh", rgb("#3b5a25"), 0.9f}},
                  topi_pet(0, 1, 2, 0, 0.16f)) &&
       ok;
  ok = tulis_satu(jalur("strawhat"), "strawhat", {{"jerami", rgb("#e3c27a"), 0.95f}, {"pita", rgb("#8a2a1e"), 0.7f}},
                  topi_jerami(0, 1)) &&
       ok;
  ok = tulis_satu(jalur("militaryBeret"), "militaryBeret",
                  {{"kain", rgb("#5a2030"), 0.95f}, {"tali", rgb("#1a1a1a"), 0.6f}, {"lencana", rgb("#e0b43a"), 0.3f}},
                  baret(0, 1, 2)) &&
       ok;
  return ok;
}

// A closed carton with taped flaps. Its footprint runs from the origin along +X (so that carried at the
// figure's offset it sits centred in front of the chest) and is centred across Z.
bool tulis_kardus(const std::filesystem::path& akar) {
  const float w = 0.21f, d = 0.21f, h = 0.17f;
  Jala kotak = buat_balok({0, 0, -d / 2}, {w, h, d / 2});
  Jala selotip = buat_balok({w / 2 - 0.02f, h, -d / 2 - 0.002f}, {w / 2 + 0.02f, h + 0.002f, d / 2 + 0.002f});
  selotip.gabung(buat_balok({w / 2 - 0.02f, h - 0.05f, d / 2}, {w / 2 + 0.02f, h + 0.002f, d / 2 + 0.002f}));
  selotip.gabung(buat_balok({w / 2 - 0.02f, h - 0.05f, -d / 2 - 0.002f}, {w / 2 + 0.02f, h + 0.002f, -d / 2}));
  Jala lipatan = buat_balok({0.003f, h, -0.0015f}, {w - 0.003f, h + 0.001f, 0.0015f});
  Glb g;
  const int karton = g.bahan("karton", rgb("#c08a4e"), 0.95f);
  const int pita = g.bahan("selotip", rgb("#e8d2a0"), 0.5f);
  const int garis = g.bahan("lipatan", rgb("#8a5f32"), 0.95f);
  g.simpul("cardboardBoxClosed", -1, {}, {},
           g.mesh("cardboardBoxClosed", {{&kotak, karton}, {&selotip, pita}, {&lipatan, garis}}));
  return tulis_berkas(akar / "aset/furnitur/cardboardBoxClosed.glb", g.bita());
}

}  // namespace pabrik::karakter
