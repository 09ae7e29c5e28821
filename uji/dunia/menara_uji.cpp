// The mall tower, its lift and escalators, and the atrium's wayfinding, in the whole built city:
// piece counts per storey, the zone order, the real character body walking the escalators and
// riding the lift, and the doors that open for the local player's body alone.
#include <OgreMovableObject.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dunia_uji.hpp"
#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/grafis/gabungan.hpp"

using mesin::BadanKarakter;
using Ogre::Vector3;
using skrip::Dunia;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float LAJU_JALAN = 3.5f;
constexpr float GRAVITASI = 20.0f;
constexpr float PI = 3.14159265358979f;

// Every node below `s` with the given name.
void kumpul(mesin::Simpul& s, const std::string& nama, std::vector<mesin::Simpul*>& hasil) {
  if (s.nama() == nama) hasil.push_back(&s);
  for (auto& a : s.anak()) kumpul(*a, nama, hasil);
}
std::vector<mesin::Simpul*> cari_semua(const std::string& nama) {
  std::vector<mesin::Simpul*> hasil;
  kumpul(*uji::kota().dunia, nama, hasil);
  return hasil;
}

// How many of the named nodes stand on each storey (by their height).
std::map<int, int> per_lantai(const std::string& nama, float naik = 0) {
  std::map<int, int> n;
  for (auto* s : cari_semua(nama))
    ++n[static_cast<int>(std::lround((s->posisi_dunia().y - naik) / Dunia::TINGGI_LANTAI))];
  return n;
}

// The local player's body driven as the controller drives it: horizontal velocity from the input,
// gravity only while airborne, one move per physics tick. Tweens advance with the ticks.
struct Pejalan {
  BadanKarakter badan;
  explicit Pejalan(Vector3 mulai, bool pemain = true) : badan(uji::kota().fisika, mulai) {
    if (pemain) uji::kota().dunia->badan_pemain = badan.id();
    uji::kota().fisika.langkah(DT);
  }
  // Leaves every sensor first, so the doors it opened close behind it.
  ~Pejalan() {
    badan.pindah_ke({0, 0.3f, 60});
    uji::kota().fisika.langkah(DT);
    if (uji::kota().dunia->badan_pemain == badan.id()) uji::kota().dunia->badan_pemain = 0;
  }
  void langkah(Vector3 arah) {
    Vector3 v = badan.kecepatan;
    v.x = arah.x * LAJU_JALAN;
    v.z = arah.z * LAJU_JALAN;
    if (!badan.di_lantai()) v.y -= GRAVITASI * DT;
    badan.kecepatan = v;
    badan.gerak_dan_geser(DT);
    uji::kota().fisika.langkah(DT);
    uji::jendela().proses(DT);
  }
  void diam(int tik) {
    for (int i = 0; i < tik; ++i) langkah(Vector3::ZERO);
  }
  // Walks toward a point on the floor plan (x, z) until within 0.1 m; false when it takes longer
  // than `detik` (blocked).
  bool ke(float x, float z, float detik = 12) {
    for (int i = 0; i < static_cast<int>(detik / DT); ++i) {
      Vector3 d(x - badan.posisi().x, 0, z - badan.posisi().z);
      if (d.length() < 0.1f) return true;
      langkah(d.normalisedCopy());
    }
    return false;
  }
  // Teleports as the lift choice does.
  void pindah(Vector3 p) {
    badan.pindah_ke(p);
    uji::kota().fisika.langkah(DT);
  }
};

float yaw_daun(const mesin::Simpul* s) { return s->rotasi().y; }

// ---- Structure counts --------------------------------------------------------------------------

TEST(Menara, PanelFasadPerLantai) {
  const auto n = per_lantai("fasad", 2.0f);
  EXPECT_EQ(n.at(0), 22);
  for (int l = 1; l <= 7; ++l) EXPECT_EQ(n.at(l), 24) << "L" << l;
  EXPECT_EQ(n.count(8), 0u);
}

TEST(Menara, PanelPagarAtriumPerLantai) {
  const auto n = per_lantai("pagar_atrium");
  const std::map<int, int> harap = {{1, 34}, {2, 34}, {3, 34}, {4, 34}, {5, 34}, {6, 34}, {7, 37}};
  EXPECT_EQ(n, harap);
}

struct KasusCelah {
  int n;
  std::vector<Ogre::Vector2> titik;
};

class CelahUji : public ::testing::TestWithParam<KasusCelah> {};

TEST_P(CelahUji, UjungEskalatorDiTepiAtrium) {
  const auto& k = GetParam();
  const auto c = uji::kota().dunia->_celah(k.n);
  ASSERT_EQ(c.size(), k.titik.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_NEAR(c[i].x, k.titik[i].x, 1e-5f);
    EXPECT_NEAR(c[i].y, k.titik[i].y, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Menara, CelahUji,
                         ::testing::Values(KasusCelah{0, {{-5.9f, 6.8f}}},
                                           KasusCelah{1, {{5.9f, -6.8f}, {-5.9f, -6.8f}}},
                                           KasusCelah{2, {{-5.9f, 6.8f}, {5.9f, 6.8f}}},
                                           KasusCelah{6, {{-5.9f, 6.8f}, {5.9f, 6.8f}}},
                                           KasusCelah{7, {{-5.9f, -6.8f}}}));

// Which storeys' store interiors are drawn from an eye point: inside, the eye's storey and its
// neighbours and those seen across the atrium; from the roof, through the skylight; from outside,
// all of them.
struct KasusLantai {
  const char* nama;
  Vector3 mata;
  std::vector<int> lantai;
};

class LantaiUji : public ::testing::TestWithParam<KasusLantai> {};

TEST_P(LantaiUji, LantaiTerlihat) {
  const auto& k = GetParam();
  const auto v = Dunia::lantai_terlihat(k.mata);
  std::vector<int> dapat;
  for (int n = 0; n < Dunia::TERTUTUP; ++n)
    if (v[static_cast<std::size_t>(n)]) dapat.push_back(n);
  EXPECT_EQ(dapat, k.lantai) << k.nama;
}

INSTANTIATE_TEST_SUITE_P(
    Menara, LantaiUji,
    ::testing::Values(KasusLantai{"poros_gf", {0, 1.7f, 0}, {0, 1, 2}},
                      KasusLantai{"atrium_gf", {1.5f, 1.7f, 6.9f}, {0, 1, 2, 3}},
                      KasusLantai{"koridor_l4", {0, 18.6f, 11.2f}, {0, 1, 2, 3, 4, 5, 6, 7}},
                      KasusLantai{"koridor_l7", {0, 29.6f, 11.2f}, {3, 4, 5, 6, 7}},
                      KasusLantai{"dek_atap", {2.7f, 33.8f, 15.3f}, {6, 7}},
                      KasusLantai{"di_atas_atap", {6, 41, 26}, {5, 6, 7}},
                      KasusLantai{"jauh_di_atas", {60, 80, 0}, {0, 1, 2, 3, 4, 5, 6, 7}},
                      KasusLantai{"pelataran", {1.5f, 1.6f, 29.5f}, {0, 1, 2, 3, 4, 5, 6, 7}}),
    [](const auto& i) { return std::string(i.param.nama); });

// The groups follow the camera: from the ground-floor atrium the top storeys' interiors are cut
// from the drawn graph and the bands' sets are off; from outside every storey shows through the
// bands' sets, the storeys' own off. Of the storeys drawn, the eye's draws its near sectors and
// the others their far set.
struct KasusSetDalam {
  const char* nama;
  Vector3 mata;
  bool pita;                 // the bands' sets drawn
  std::vector<int> lantai;   // the storeys whose own sets are drawn
  int dekat;                 // the storey drawn from its near sectors (-1: none)
};

class SetDalamUji : public ::testing::TestWithParam<KasusSetDalam> {};

TEST_P(SetDalamUji, IkutKamera) {
  const auto& k = GetParam();
  auto& d = *uji::kota().dunia;
  auto& kamera = uji::jendela().ruang().kamera();
  const Vector3 semula = kamera.posisi_dunia();
  kamera.atur_posisi(k.mata);
  uji::bingkai(2);
  std::vector<int> dapat;
  for (int n = 0; n < Dunia::TERTUTUP; ++n) {
    const auto i = static_cast<std::size_t>(n);
    ASSERT_NE(d._dalam_lantai[i], nullptr) << n;
    ASSERT_NE(d._dalam_dekat[i], nullptr) << n;
    ASSERT_NE(d._dalam_jauh[i], nullptr) << n;
    if (!d._dalam_lantai[i]->terlihat()) continue;
    dapat.push_back(n);
    EXPECT_EQ(d._dalam_dekat[i]->terlihat(), n == k.dekat) << k.nama << " " << n;
    EXPECT_EQ(d._dalam_jauh[i]->terlihat(), n != k.dekat) << k.nama << " " << n;
  }
  EXPECT_EQ(dapat, k.lantai) << k.nama;
  for (auto* p : d._dalam_pita) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->terlihat(), k.pita) << k.nama;
  }
  // A band of sky lounges shows while one of its storeys does (from outside, all of them).
  for (std::size_t b = 0; b < d._prop_lounge.size(); ++b) {
    ASSERT_NE(d._prop_lounge[b], nullptr) << b;
    bool ada = k.pita;
    for (int n : k.lantai) ada |= n >= 1 && Dunia::_pita_prop(n) == static_cast<int>(b);
    EXPECT_EQ(d._prop_lounge[b]->terlihat(), ada) << k.nama << " lounge " << b;
  }
  kamera.atur_posisi(semula);
  uji::bingkai(2);
}

INSTANTIATE_TEST_SUITE_P(Menara, SetDalamUji,
                         ::testing::Values(KasusSetDalam{"atrium_gf", {1.5f, 1.7f, 6.9f}, false, {0, 1, 2, 3}, 0},
                                           KasusSetDalam{"koridor_l4", {0, 18.6f, 11.2f}, false,
                                                         {0, 1, 2, 3, 4, 5, 6, 7}, 4},
                                           KasusSetDalam{"di_atas_atap", {6, 41, 26}, false, {5, 6, 7}, -1},
                                           KasusSetDalam{"pelataran", {1.5f, 1.6f, 29.5f}, true, {}, -1},
                                           KasusSetDalam{"jauh_di_atas", {60, 80, 0}, true, {}, -1}),
                         [](const auto& i) { return std::string(i.param.nama); });

// Triangles of the batches a group holds (in its "gabungan" children), and their merged bounds.
std::size_t segitiga_set(const mesin::Simpul& g) {
  std::size_t n = 0;
  for (const auto& a : g.anak())
    if (a->nama() == "gabungan")
      for (const auto& b : a->anak())
        if (auto* j = dynamic_cast<const mesin::Jala*>(b.get()); j && j->bentuk()) n += j->bentuk()->segitiga;
  return n;
}
Ogre::AxisAlignedBox batas_set(const mesin::Simpul& g) {
  Ogre::AxisAlignedBox kotak;
  for (const auto& a : g.anak())
    if (a->nama() == "gabungan")
      for (const auto& b : a->anak())
        if (auto* j = dynamic_cast<const mesin::Jala*>(b.get()); j && j->bentuk()) {
          const auto& bt = j->bentuk()->data.batas;
          Ogre::AxisAlignedBox k({bt.min.x, bt.min.y, bt.min.z}, {bt.max.x, bt.max.y, bt.max.z});
          k.transform(j->transform_dunia());
          kotak.merge(k);
        }
  return kotak;
}

// A storey's far set holds the larger pieces of its near sectors, from the far copies: the same
// bounds within a few centimetres, fewer triangles, in fewer batches.
TEST(Menara, SetJauhLantaiSepertiSektorDekat) {
  auto& d = *uji::kota().dunia;
  for (std::size_t n = 0; n < Dunia::TERTUTUP; ++n) {
    ASSERT_NE(d._dalam_dekat[n], nullptr) << n;
    const auto& dekat = *d._dalam_dekat[n];
    const auto& jauh = *d._dalam_jauh[n];
    EXPECT_GT(segitiga_set(jauh), 0u) << n;
    EXPECT_LT(segitiga_set(jauh), segitiga_set(dekat)) << n;
    std::size_t sektor = 0;
    for (const auto& a : dekat.anak()) sektor += a->nama() == "gabungan";
    EXPECT_GT(sektor, 1u) << n;
    EXPECT_LE(sektor, static_cast<std::size_t>(Dunia::SEKTOR_DALAM)) << n;
    const auto bd = batas_set(dekat), bj = batas_set(jauh);
    EXPECT_LT((bd.getMinimum() - bj.getMinimum()).length(), 0.02f) << n;
    EXPECT_LT((bd.getMaximum() - bj.getMaximum()).length(), 0.02f) << n;
  }
}

// The bands' sets draw what the storeys' far sets and the rest of their pieces draw, band by band,
// from coarser copies still: more than the rest alone, no more than all of it.
TEST(Menara, SetPitaDariSetJauhLantai) {
  auto& d = *uji::kota().dunia;
  for (std::size_t b = 0; b < d._dalam_pita.size(); ++b) {
    ASSERT_NE(d._dalam_pita[b], nullptr);
    const int awal = Dunia::AWAL_PITA_DALAM[b];
    const int akhir = b + 1 < d._dalam_pita.size() ? Dunia::AWAL_PITA_DALAM[b + 1] : Dunia::TERTUTUP;
    std::size_t sisa = 0, jauh = 0;
    for (int n = awal; n < akhir; ++n) {
      sisa += segitiga_set(*d._dalam_lantai[static_cast<std::size_t>(n)]);
      jauh += segitiga_set(*d._dalam_jauh[static_cast<std::size_t>(n)]);
    }
    const std::size_t pita = segitiga_set(*d._dalam_pita[b]);
    EXPECT_GT(pita, sisa) << b;
    EXPECT_LE(pita, sisa + jauh) << b;
  }
}

// Which interior pieces the far sets and the bands leave out: round pieces of the palette's
// material under the size, not boxes, not larger ones, not textured ones.
struct KasusKecil {
  const char* nama;
  int bentuk;  // 0 box, 1 cylinder, 2 sphere, 3 torus
  float diagonal;
  bool bertekstur;
  bool kecil;
};
constexpr KasusKecil KASUS_KECIL[] = {
    {"lampu_sorot", 1, 0.37f, false, true},   {"cangkir", 1, 0.15f, false, true},
    {"bola_robot", 2, 0.4f, false, true},     {"cincin_kecil", 3, 0.5f, false, true},
    {"kotak_kecil", 0, 0.2f, false, false},   {"meja_bulat", 1, 1.3f, false, false},
    {"tepat_batas", 1, Dunia::UKURAN_KECIL_DALAM, false, false}, {"bertekstur", 1, 0.3f, true, false},
};

TEST(Menara, PotonganKecilDalam) {
  auto& d = *uji::kota().dunia;
  auto* g = d.tambah<mesin::Simpul>("uji_kecil");
  const Ogre::MaterialPtr polos = d._bahan("#d5dae4");
  const Ogre::MaterialPtr tekstur = d._bahan_tekstur("karpet", "#8a92b8", 0.35f, 0.7f);
  for (const KasusKecil& k : KASUS_KECIL) {
    const mesin::BentukPtr b = k.bentuk == 0   ? mesin::bentuk::kotak({0.1f, 0.1f, 0.1f})
                               : k.bentuk == 1 ? mesin::bentuk::silinder(0.1f, 0.1f, 0.1f)
                               : k.bentuk == 2 ? mesin::bentuk::bola(0.1f)
                                               : mesin::bentuk::torus(0.1f, 0.02f);
    auto* j = g->tambah<mesin::Jala>(b, k.bertekstur ? tekstur : polos);
    EXPECT_EQ(Dunia::kecil_dalam(*j, k.diagonal), k.kecil) << k.nama;
  }
  g->hapus();
  uji::bingkai();
}

// Ring sectors about the tower's axis, by angle from -X round through -Z.
struct KasusSektor {
  float sudut_derajat;  // atan2(z, x)
  int sektor;
};
constexpr KasusSektor KASUS_SEKTOR[] = {
    {-179.0f, 0}, {-136.0f, 0}, {-134.0f, 1}, {-90.0f, 2}, {-1.0f, 3}, {1.0f, 4}, {90.0f, 6}, {179.0f, 7},
};

TEST(Menara, SektorDalamMenurutSudut) {
  for (const KasusSektor& k : KASUS_SEKTOR) {
    const float a = k.sudut_derajat * PI / 180.0f;
    for (float r : {9.5f, 15.0f})
      EXPECT_EQ(Dunia::sektor_dalam({r * std::cos(a), 8.0f, r * std::sin(a)}), k.sektor) << k.sudut_derajat;
  }
}

// The eye's region for the tower's batches: a box that holds the eye with its margin to spare,
// inside the tower one of the storey's own, outside one of the sectors' while the far copies do
// not yet take over, none farther out.
struct KasusWilayah {
  const char* nama;
  Vector3 mata;
  int jenis;  // 1: inside or over the roof, 0: outside, -1: none
};

class WilayahUji : public ::testing::TestWithParam<KasusWilayah> {};

TEST_P(WilayahUji, KotakMemuatMata) {
  const auto& k = GetParam();
  const int w = Dunia::wilayah_dari(k.mata);
  const int jenis = w < 0 ? -1 : static_cast<std::size_t>(w) >= Dunia::WILAYAH_LUAR ? 1 : 0;
  ASSERT_EQ(jenis, k.jenis) << k.nama;
  if (w < 0) return;
  const auto& b = Dunia::wilayah_mata()[static_cast<std::size_t>(w)];
  const float m = Dunia::TEPI_WILAYAH;
  EXPECT_TRUE(k.mata.x >= b.min.x + m && k.mata.x <= b.max.x - m && k.mata.y >= b.min.y + m &&
              k.mata.y <= b.max.y - m && k.mata.z >= b.min.z + m && k.mata.z <= b.max.z - m)
      << k.nama;
}

INSTANTIATE_TEST_SUITE_P(
    Menara, WilayahUji,
    ::testing::Values(KasusWilayah{"poros_gf", {0, 1.7f, 0}, 1}, KasusWilayah{"koridor_l4", {0, 18.6f, 11.2f}, 1},
                      KasusWilayah{"toko_l1", {-9.8f, 6.0f, -2.8f}, 1},
                      KasusWilayah{"dek_atap", {2.7f, 33.8f, 15.3f}, 1},
                      KasusWilayah{"pelataran", {1.5f, 1.6f, 29.5f}, 0}, KasusWilayah{"depan_gedung", {8, 4.5f, 44}, 0},
                      KasusWilayah{"belakang_rendah", {-30, 2, -52}, 0}, KasusWilayah{"tinggi_di_luar", {30, 26, 52}, -1},
                      KasusWilayah{"jauh", {200, 10, 0}, -1}, KasusWilayah{"jauh_di_atas", {0, 120, 0}, -1}),
    [](const auto& i) { return std::string(i.param.nama); });

TEST(Menara, SudutSlot) {
  const float harap[] = {90, 126, 162, 198, 234, 270, 306, 342, 378, 414};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(Dunia::_sudut_slot(i), harap[i] * PI / 180, 1e-5f) << i;
}

// Lift zones, one per storey in storey order, each after its storey's stores; the concierge's
// zone right after the rooftop's lift zone.
TEST(Menara, ZonaLiftUrutBangun) {
  const auto& z = uji::kota().dunia->zona;
  std::vector<int> lift;
  for (int i = 0; i < static_cast<int>(z.size()); ++i)
    if (z[i].jenis == "lift") lift.push_back(i);
  ASSERT_EQ(lift.size(), 9u);
  for (int n = 0; n < 9; ++n) {
    const auto& l = z[lift[n]];
    EXPECT_EQ(l.lantai, n);
    EXPECT_NEAR(l.r, 1.4f, 1e-6f);
    EXPECT_NEAR(l.pos.distance(Dunia::LIFT_MALL + Vector3(0, 4.0f * n, 0)), 0, 1e-4f);
    for (int i = 0; i < static_cast<int>(z.size()); ++i) {
      if (z[i].jenis != "toko") continue;
      if (z[i].lantai == n) {
        EXPECT_LT(i, lift[n]) << "store zone after the lift zone on " << n;
      } else if (z[i].lantai > n) {
        EXPECT_GT(i, lift[n]) << "store zone of a higher storey before lift " << n;
      }
    }
  }
  ASSERT_LT(lift[8] + 1, static_cast<int>(z.size()));
  EXPECT_EQ(z[lift[8] + 1].jenis, "asisten");
  EXPECT_NEAR(z[lift[8] + 1].pos.distance({0, 0, 4.4f}), 0, 1e-5f);
  EXPECT_NEAR(z[lift[8] + 1].r, 2.0f, 1e-6f);
  EXPECT_EQ(std::count_if(z.begin(), z.end(), [](auto& a) { return a.jenis == "asisten"; }), 1);
}

TEST(Menara, DirektoriDanBannerLantai) {
  // One directory at 292° on every enclosed storey, one more in the atrium; none on the roof.
  const auto dir = cari_semua("direktori");
  ASSERT_EQ(dir.size(), 9u);
  int di_292 = 0;
  for (auto* d : dir) {
    const Vector3 p = d->posisi_dunia();
    EXPECT_LT(p.y, 29.0f);
    const float a = std::atan2(p.z, p.x) * 180 / PI + 360;
    if (std::abs(std::fmod(a, 360.0f) - 292) < 0.01f && std::abs(std::hypot(p.x, p.z) - 11.6f) < 0.01f) ++di_292;
  }
  EXPECT_EQ(di_292, 8);
  // Nine rows, rooftop first; names left-aligned: they start at their anchor x = -0.45.
  auto* gf = *std::find_if(dir.begin(), dir.end(), [](auto* d) {
    return d->posisi().distance({-3.6f, 0, 5.6f}) < 1e-3f;
  });
  std::vector<mesin::Label*> nama;
  for (auto& a : gf->anak())
    if (auto* l = dynamic_cast<mesin::Label*>(a.get()); l && l->spes().ukuran_font == 12) nama.push_back(l);
  ASSERT_EQ(nama.size(), 9u);
  EXPECT_EQ(nama.front()->teks(), "ROOFTOP");
  EXPECT_EQ(nama.back()->teks(), "SHOP");
  for (auto* l : nama) EXPECT_NEAR(l->posisi().x - l->ukuran().x / 2, -0.45f, 1e-4f) << l->teks();
}

TEST(Menara, BusurMeshJumlahSegmen) {
  mesin::DuniaFisika f;
  auto& d = uji::dunia_baru(f);
  const std::pair<float, int> baris[] = {{10, 3}, {274.06f, 68}, {4, 3}, {40, 10}};
  for (auto [derajat, segmen] : baris) {
    auto* g = d.tambah<mesin::Simpul>("uji");
    d._busur_mesh(*g, 1.62f, 0, derajat * PI / 180, 0.1f, 3.0f, 0.14f, "#c9d0dc");
    auto* j = dynamic_cast<mesin::Jala*>(g->anak().at(0).get());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->bentuk()->data.jumlah_segitiga(), 6u * segmen) << derajat;  // outer, inner, top
  }
  uji::buang(d);
}

// ---- Walking the real body through the tower ---------------------------------------------------

struct KasusJalan {
  const char* nama;
  Vector3 mulai;
  Vector3 arah;
  float detik;
  std::function<void(const std::vector<Vector3>&, const BadanKarakter&)> periksa;
};

class JalanUji : public ::testing::TestWithParam<KasusJalan> {};

TEST_P(JalanUji, Menyusuri) {
  const auto& k = GetParam();
  Pejalan p(k.mulai, false);
  std::vector<Vector3> jejak;
  for (int i = 0; i < static_cast<int>(k.detik / DT); ++i) {
    p.langkah(k.arah);
    jejak.push_back(p.badan.posisi());
  }
  k.periksa(jejak, p.badan);
}

INSTANTIATE_TEST_SUITE_P(Menara, JalanUji,
                         ::testing::Values(
                             // Up escalator 0: past z = -9 on L1 after about 5 s of walking.
                             KasusJalan{"naik_eskalator_0",
                                        {-5.9f, 0.3f, 8.5f},
                                        {0, 0, -1},
                                        6.0f,
                                        [](const std::vector<Vector3>& j, const BadanKarakter& b) {
                                          auto lewat =
                                              std::find_if(j.begin(), j.end(), [](auto& p) { return p.z < -9.0f; });
                                          ASSERT_NE(lewat, j.end()) << b.posisi();
                                          EXPECT_NEAR(lewat->y, 4.0f, 0.1f);
                                          const float detik = static_cast<float>(lewat - j.begin() + 1) * DT;
                                          EXPECT_GT(detik, 4.5f);
                                          EXPECT_LT(detik, 5.6f);
                                          EXPECT_TRUE(b.di_lantai());
                                        }},
                             // Through the railing gap beside escalator 0's head: into the atrium, down to GF.
                             KasusJalan{"celah_pagar_jatuh",
                                        {-4.6f, 4.3f, -9.0f},
                                        {0, 0, 1},
                                        3.0f,
                                        [](const std::vector<Vector3>&, const BadanKarakter& b) {
                                          EXPECT_NEAR(b.posisi().y, 0.0f, 0.1f);
                                          EXPECT_TRUE(b.di_lantai());
                                        }},
                             // Along escalator 0's axis from L1: down the ramp to GF.
                             KasusJalan{"turun_eskalator_0",
                                        {-5.9f, 4.3f, -9.0f},
                                        {0, 0, 1},
                                        6.0f,
                                        [](const std::vector<Vector3>& j, const BadanKarakter& b) {
                                          EXPECT_NEAR(b.posisi().y, 0.0f, 0.1f);
                                          EXPECT_GT(b.posisi().z, 6.8f);
                                          // On the ramp the body follows it down; it never drops more than a tick's
                                          // worth.
                                          for (std::size_t i = 1; i < j.size(); ++i)
                                            EXPECT_GT(j[i].y, j[i - 1].y - 0.2f) << i;
                                        }},
                             // Down escalator 1 from its head on L2: ends on L1 at the atrium edge.
                             KasusJalan{"turun_eskalator_1",
                                        {5.9f, 8.3f, 6.8f},
                                        {0, 0, -1},
                                        4.4f,
                                        [](const std::vector<Vector3>&, const BadanKarakter& b) {
                                          EXPECT_NEAR(b.posisi().y, 4.0f, 0.1f);
                                          EXPECT_LT(b.posisi().z, -6.8f);
                                          EXPECT_TRUE(b.di_lantai());
                                        }},
                             // The atrium railing of L1 stops a player walking at it.
                             KasusJalan{"pagar_menahan",
                                        {0, 4.3f, -10.5f},
                                        {0, 0, 1},
                                        2.0f,
                                        [](const std::vector<Vector3>&, const BadanKarakter& b) {
                                          EXPECT_NEAR(b.posisi().y, 4.0f, 0.1f);
                                          EXPECT_LT(b.posisi().z, -8.9f);
                                        }},
                             // The façade keeps players inside on L3.
                             KasusJalan{"fasad_menahan",
                                        {0, 12.3f, -14.0f},
                                        {0, 0, -1},
                                        3.0f,
                                        [](const std::vector<Vector3>&, const BadanKarakter& b) {
                                          EXPECT_NEAR(b.posisi().y, 12.0f, 0.1f);
                                          EXPECT_GT(b.posisi().z, -17.8f);
                                        }}),
                         [](const auto& i) { return std::string(i.param.nama); });

// The whole zigzag from GF to L7 on foot, then the lift to the roof.
TEST(Menara, EskalatorZigzagSampaiAtap) {
  Pejalan p({-5.9f, 0.3f, 9.6f});
  p.diam(30);
  const float TEPI = 9.6f;  // corridor line just past the atrium edge
  for (int k = 0; k < 7; ++k) {
    const bool genap = k % 2 == 0;
    const float x = genap ? -5.9f : 5.9f;
    const float z0 = genap ? TEPI : -TEPI;
    ASSERT_TRUE(p.ke(x, z0)) << "to the foot of escalator " << k << " from " << p.badan.posisi();
    ASSERT_NEAR(p.badan.posisi().y, 4.0f * k, 0.1f) << k;
    ASSERT_TRUE(p.ke(x, -z0)) << "up escalator " << k << ", stuck at " << p.badan.posisi();
    EXPECT_NEAR(p.badan.posisi().y, 4.0f * (k + 1), 0.1f) << k;
    EXPECT_TRUE(p.badan.di_lantai()) << k;
    // Across the corridor to the next foot.
    if (k < 6) {
      ASSERT_TRUE(p.ke(-x, -z0)) << "across L" << k + 1 << " from " << p.badan.posisi();
    }
  }
  // L7 to the lift, then up.
  const Vector3 lift = Dunia::LIFT_MALL + Vector3(0, 28, 0);
  const Vector3 depan = lift + (-Dunia::LIFT_MALL).normalisedCopy() * 3.0f;
  ASSERT_TRUE(p.ke(depan.x, depan.z)) << p.badan.posisi();
  ASSERT_TRUE(p.ke(lift.x, lift.z)) << "into the L7 capsule: " << p.badan.posisi();
  auto* z = uji::kota().dunia->zona_di(p.badan.posisi());
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->jenis, "lift");
  EXPECT_EQ(z->lantai, 7);
}

// Riding the lift: from each storey's capsule to the next, as the storey choice teleports.
TEST(Menara, LiftKeSetiapLantai) {
  auto& d = *uji::kota().dunia;
  ASSERT_EQ(d._daun_lift.size(), 9u);
  const Vector3 di_dalam = Dunia::LIFT_MALL + Vector3(0, 0.3f, 0.5f);
  Pejalan p(di_dalam);
  p.diam(60);
  const auto* z0 = d.zona_di(p.badan.posisi());
  ASSERT_NE(z0, nullptr);
  EXPECT_EQ(z0->jenis, "lift");
  EXPECT_EQ(z0->lantai, 0);
  for (int n = 1; n <= 8; ++n) {
    p.pindah({p.badan.posisi().x, 4.0f * n + 0.3f, p.badan.posisi().z});
    p.diam(60);
    // The roof deck belongs to the rooftop; without it the body has nothing to stand on.
    if (n == 8 && !uji::kota().fisika.sinar(di_dalam + Vector3(0, 33, 0), di_dalam + Vector3(0, 30, 0))) {
      GTEST_SKIP() << "no roof deck to stand on yet";
    }
    EXPECT_NEAR(p.badan.posisi().y, 4.0f * n, 0.05f) << n;
    EXPECT_TRUE(p.badan.di_lantai()) << n;
    const auto* z = d.zona_di(p.badan.posisi());
    ASSERT_NE(z, nullptr) << n;
    EXPECT_EQ(z->lantai, n);
    // Arrival opens this capsule; the one left behind closes; the rest stay shut.
    for (int m = 0; m <= 8; ++m) {
      const float harap = m == n ? 0.82f : 0.0f;
      EXPECT_NEAR(yaw_daun(d._daun_lift[m][1]), harap, 0.01f) << "capsule " << m << " on arrival at " << n;
      EXPECT_NEAR(yaw_daun(d._daun_lift[m][0]), -harap, 0.01f) << "capsule " << m << " on arrival at " << n;
    }
  }
}

TEST(Menara, PintuLiftHanyaUntukPemain) {
  auto& d = *uji::kota().dunia;
  const Vector3 depan = Dunia::LIFT_MALL + Vector3(0, 4.3f, 0) + (-Dunia::LIFT_MALL).normalisedCopy() * 2.0f;
  {
    Pejalan lain(depan, false);
    lain.diam(60);
    EXPECT_NEAR(yaw_daun(d._daun_lift[1][1]), 0, 1e-4f);
  }
  Pejalan p(depan);
  p.diam(60);
  EXPECT_NEAR(yaw_daun(d._daun_lift[1][1]), 0.82f, 0.01f);
  EXPECT_NEAR(yaw_daun(d._daun_lift[2][1]), 0, 1e-4f);
  p.pindah(depan + Vector3(0, 0, 0) + Dunia::LIFT_MALL.normalisedCopy() * -6.0f);
  p.diam(60);
  EXPECT_NEAR(yaw_daun(d._daun_lift[1][1]), 0, 0.01f);
}

// ---- The entrance doors ------------------------------------------------------------------------

float x_daun(int i) { return uji::kota().dunia->_daun_pintu.at(i)->posisi().x; }

TEST(Menara, PintuMasukTidakBukaUntukBadanLain) {
  auto& d = *uji::kota().dunia;
  ASSERT_EQ(d._daun_pintu.size(), 2u);
  Pejalan pemain({0, 0.3f, 30});  // the local player, far away
  Pejalan lain({0, 0.3f, 18.0f}, false);
  lain.diam(90);
  EXPECT_NEAR(x_daun(0), -0.9f, 1e-4f);
  EXPECT_NEAR(x_daun(1), 0.9f, 1e-4f);
  // Someone calling the doors with another body is ignored too.
  d._pintu_geser(lain.badan.id(), d._daun_pintu, d._sensor_pintu, true);
  lain.diam(60);
  EXPECT_NEAR(x_daun(1), 0.9f, 1e-4f);
}

// From the forecourt straight in: the doors open ahead of the player, close behind, and the
// concierge desk stops the walk inside the concierge's zone.
TEST(Menara, MasukSampaiMejaConcierge) {
  auto& d = *uji::kota().dunia;
  Pejalan p({0, 0.3f, 24});
  float z_buka = 0, z_tutup = 0;
  bool buka = false;
  for (int i = 0; i < static_cast<int>(10 / DT); ++i) {
    p.langkah({0, 0, -1});
    const float z = p.badan.posisi().z;
    if (!buka && x_daun(1) > 0.9f + 1e-3f) {
      buka = true;
      z_buka = z;
    }
    if (buka && z_tutup == 0 && x_daun(1) < 2.65f - 1e-3f && z < 17) z_tutup = z;
  }
  const float garis = 17.143f;
  ASSERT_TRUE(buka);
  EXPECT_NEAR(z_buka - garis, 3.5f + BadanKarakter::JARI, 0.15f);
  ASSERT_NE(z_tutup, 0);
  EXPECT_NEAR(garis - z_tutup, 3.5f + BadanKarakter::JARI, 0.15f);
  p.diam(50);
  EXPECT_NEAR(x_daun(0), -0.9f, 1e-3f);
  EXPECT_NEAR(x_daun(1), 0.9f, 1e-3f);
  // Stopped against the desk's middle, whose outer face is 3.55 m from the axis.
  EXPECT_NEAR(p.badan.posisi().z, 3.55f + BadanKarakter::JARI, 0.1f);
  EXPECT_NEAR(p.badan.posisi().x, 0, 0.05f);
  const auto* z = d.zona_di(p.badan.posisi());
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->jenis, "asisten");
}

TEST(Menara, PintuGeserDipanggilLangsung) {
  auto& d = *uji::kota().dunia;
  Pejalan p({0, 0.3f, 30});
  d._pintu_geser(p.badan.id(), d._daun_pintu, d._sensor_pintu, true);
  p.diam(50);
  EXPECT_NEAR(x_daun(0), -2.65f, 1e-3f);
  EXPECT_NEAR(x_daun(1), 2.65f, 1e-3f);
  // Closing started while still opening: the later slide decides.
  d._pintu_geser(p.badan.id(), d._daun_pintu, d._sensor_pintu, false);
  p.diam(10);
  d._pintu_geser(p.badan.id(), d._daun_pintu, d._sensor_pintu, true);
  d._pintu_geser(p.badan.id(), d._daun_pintu, d._sensor_pintu, false);
  p.diam(50);
  EXPECT_NEAR(x_daun(1), 0.9f, 1e-3f);
}

// The leaves are drawn together, frames in one draw and glass in another: what is drawn follows
// the leaves, open and shut.
float x_terjauh_daun_digambar() {
  auto& d = *uji::kota().dunia;
  float x = 0;
  int n = 0;
  for (auto& a : d._daun_pintu.at(0)->induk()->anak())
    if (dynamic_cast<mesin::InstansPalet*>(a.get()))
      for (auto* o : a->objek()) {
        x = std::max(x, o->getWorldBoundingBox(true).getMaximum().x);
        ++n;
      }
  EXPECT_EQ(n, 2);  // frames, glass
  return x;
}

TEST(Menara, DaunPintuDigambarBersamaMengikutiGeser) {
  auto& d = *uji::kota().dunia;
  Pejalan p({0, 0.3f, 30});
  for (bool buka : {true, false}) {
    d._pintu_geser(p.badan.id(), d._daun_pintu, d._sensor_pintu, buka);
    p.diam(50);
    const float x = x_terjauh_daun_digambar();
    if (buka) EXPECT_GT(x, 3.4f);
    else EXPECT_LT(x, 1.9f);
  }
}

}  // namespace
