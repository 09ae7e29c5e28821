// Static batching, instancing and offscreen views, measured in draws on a real frame.
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMesh.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <OgreViewport.h>

#include <cmath>

#include "bantu.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/pandangan.hpp"

using namespace mesin;
using Ogre::Vector3;

namespace {
Ogre::MaterialPtr bahan_ke(int i) {
  SpesBahan s;
  s.albedo = Ogre::ColourValue(0.1f * (i % 10), 0.5f, 0.3f);
  if (i == 3) s.nyala = 2.0f;
  return Bahan::ambil(s);
}
// The tests' sun, low from one side so that shadows fall clear of their casters; `jarak_bayangan`
// > 0 sets the shadow reach.
Matahari matahari_uji(float jarak_bayangan = 0) {
  Matahari m;
  m.pitch = Ogre::Degree(-38).valueRadians();
  m.yaw = Ogre::Degree(-55).valueRadians();
  if (jarak_bayangan > 0) m.jarak_bayangan = jarak_bayangan;
  return m;
}
}  // namespace

TEST(Gabungan, BanyakPotonganMenjadiSatuPerKeluargaBahan) {
  auto& r = uji::jendela().ruang();
  auto* kota = r.akar().tambah<Simpul>("kota");
  for (int i = 0; i < 200; ++i) {
    auto* j = kota->tambah<Jala>(bentuk::kotak({1, 1.0f + i % 3, 1}), bahan_ke(i % 4));
    j->atur_posisi({static_cast<float>(i % 20) * 2, 0, -static_cast<float>(i / 20) * 2});
    j->atur_yaw(0.1f * i);
  }
  auto* pintu = kota->tambah<Jala>(bentuk::kotak({1, 2, 0.1f}), bahan_ke(0));
  pintu->atur_dinamis(true);  // moves: stays separate
  auto h = Gabungan::gabung(*kota, 0);
  uji::bingkai();
  EXPECT_EQ(h.potongan, 200u);
  // Materials that differ only in colour and glow share a batch: three colours, one of them glowing.
  EXPECT_EQ(h.kelompok, 1u);
  EXPECT_FALSE(pintu->sudah_digabung());
  // Pieces keep their places in the tree, but leave OGRE's graph (the cameras do not walk them)
  // until something below them is drawn on its own.
  auto* potong = static_cast<Jala*>(kota->anak()[0].get());
  EXPECT_TRUE(potong->sudah_digabung());
  EXPECT_EQ(potong->ogre()->getParent(), nullptr);
  EXPECT_NE(pintu->ogre()->getParent(), nullptr);
  auto* lampu = potong->tambah<Jala>(bentuk::kotak({0.2f, 0.2f, 0.2f}), bahan_ke(1));
  EXPECT_EQ(potong->ogre()->getParent(), kota->ogre());
  EXPECT_EQ(lampu->ogre()->getParent(), potong->ogre());
  kota->hapus();
  uji::bingkai();
}

TEST(Gabungan, SelMemisahkanDanBayanganKeMeshTersendiri) {
  auto& r = uji::jendela().ruang();
  auto* kota = r.akar().tambah<Simpul>("kota");
  // Five pieces in four 10 m cells, one of them casting no shadow beside a casting one; round
  // ones, enough triangles for a kind that keeps its cells.
  const Vector3 pos[] = {{1, 0, 1}, {12, 0, 1}, {1, 0, 12}, {12, 0, 12}, {13, 0, 13}};
  for (int i = 0; i < 5; ++i) {
    auto* j = kota->tambah<Jala>(bentuk::bola(0.5f, 48, 24), bahan_ke(i % 2));
    j->atur_posisi(pos[i]);
    if (i == 4) j->atur_bayangan(false);
  }
  // The ground under them can shade nothing above it: it stays out of the shadow map.
  kota->tambah<Jala>(bentuk::bidang(8, 8), bahan_ke(0))->atur_posisi({1, -0.5f, 1});
  auto h = Gabungan::gabung(*kota, 10);
  EXPECT_EQ(h.potongan, 6u);
  // One batch per cell whether its pieces cast or not; the four casting pieces' shadow is drawn
  // by one shadow-only mesh of a part per cell.
  EXPECT_EQ(h.kelompok, 4u);
  EXPECT_EQ(h.bayangan, 1u);
  Simpul* bayangan = kota->cari("bayangan");
  ASSERT_NE(bayangan, nullptr);
  ASSERT_EQ(bayangan->anak().size(), 1u);
  EXPECT_EQ(static_cast<Kaster*>(bayangan->anak()[0].get())->jumlah_petak(), 4u);
  Simpul* gabungan = kota->cari("gabungan");
  ASSERT_NE(gabungan, nullptr);
  for (auto& a : gabungan->anak()) {
    EXPECT_FALSE(static_cast<Jala*>(a.get())->bayangan());
    // Each batch sits in the middle of its pieces (the nearest-first sort measures from there).
    const auto b = static_cast<Jala*>(a.get())->batas_dunia();
    EXPECT_LT(a->posisi_dunia().distance(b.getCenter()), 1e-3f);
  }
  kota->hapus();
  uji::bingkai();
}

// Cells by how much a kind holds: a kind of a few boxes is one batch wherever its pieces stand
// (a draw per cell would cost more than drawing it whole); a kind with more triangles keeps its
// cells, and so do blended kinds (their batches are sorted back to front).
struct KasusSel {
  const char* nama;
  bool bulat;  // balls of some two thousand triangles, else boxes of twelve
  bool kaca;
  std::size_t kelompok;
};
const KasusSel KASUS_SEL[] = {
    {"kotak_kecil_dua_sel", false, false, 1},
    {"bola_dua_sel", true, false, 2},
    {"kaca_kecil_dua_sel", false, true, 2},
};
class SelMenurutIsi : public ::testing::TestWithParam<KasusSel> {};

TEST_P(SelMenurutIsi, BatchPerSelAtauSatu) {
  const KasusSel& k = GetParam();
  auto& r = uji::jendela().ruang();
  auto* kota = r.akar().tambah<Simpul>("kota");
  SpesBahan s;
  s.albedo = Ogre::ColourValue(0.8f, 0.4f, 0.2f, k.kaca ? 0.4f : 1.0f);
  s.transparan = k.kaca;
  const auto bahan = Bahan::ambil(s);
  for (const Vector3 p : {Vector3(1, 0, 1), Vector3(31, 0, 1)}) {
    auto* j = kota->tambah<Jala>(k.bulat ? bentuk::bola(0.5f, 48, 24) : bentuk::kotak({1, 1, 1}), bahan);
    j->atur_posisi(p);
  }
  EXPECT_EQ(Gabungan::gabung(*kota, 10).kelompok, k.kelompok);
  kota->hapus();
  uji::bingkai();
}

INSTANTIATE_TEST_SUITE_P(Gabungan, SelMenurutIsi, ::testing::ValuesIn(KASUS_SEL),
                         [](const auto& i) { return std::string(i.param.nama); });

// Which faces a shadow-only mesh keeps: those facing the sun, both sides of two-sided pieces,
// every face when the sun is not known.
struct KasusKaster {
  const char* nama;
  bool kotak;  // a unit box, else a quad facing +Z
  bool dua_sisi;
  Vector3 arah;  // where the light travels
  std::size_t segitiga;
};
const KasusKaster KASUS_KASTER[] = {
    {"kotak_tanpa_matahari", true, false, {0, 0, 0}, 12},
    {"kotak_matahari_tegak", true, false, {0, -1, 0}, 2},
    {"kotak_matahari_miring", true, false, {1, -1, 1}, 6},
    {"quad_menghadap", false, false, {0, 0, -1}, 2},
    {"quad_membelakangi", false, false, {0, 0, 1}, 0},
    {"quad_dua_sisi_membelakangi", false, true, {0, 0, 1}, 2},
    {"quad_dua_sisi_tanpa_matahari", false, true, {0, 0, 0}, 4},
};
class SisiKaster : public ::testing::TestWithParam<KasusKaster> {};
TEST_P(SisiKaster, MenghadapMatahari) {
  const auto& k = GetParam();
  BayanganStatis b(10, k.arah);
  auto data = k.kotak ? geometri::kotak({1, 1, 1}) : geometri::quad(geometri::Vek2{1, 1});
  geometri::hitung_batas(data);
  b.tambah(data, k.dua_sisi);
  EXPECT_EQ(b.jumlah_segitiga(), k.segitiga) << k.nama;
}
INSTANTIATE_TEST_SUITE_P(Gabungan, SisiKaster, ::testing::ValuesIn(KASUS_KASTER),
                         [](const auto& i) { return std::string(i.param.nama); });

// A shadow-only mesh is one draw of the shadow pass and none on screen; the batch beside it
// casts nothing.
TEST(Gabungan, MeshBayanganHanyaDiPetaBayangan) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  Matahari m = matahari_uji();
  r.lingkungan().atur_matahari(m);
  r.kamera().atur_posisi({0, 4, 8});
  r.kamera().lihat_ke({0, 0, 0});
  auto* kota = r.akar().tambah<Simpul>("kota");
  kota->tambah<Jala>(bentuk::bidang(20, 20), bahan_ke(0));
  for (int i = 0; i < 6; ++i)
    kota->tambah<Jala>(bentuk::kotak({1, 1 + 0.5f * i, 1}), bahan_ke(i))->atur_posisi({-3.0f + i, 0.5f, 0});
  const auto h = Gabungan::gabung(*kota, 0);
  EXPECT_EQ(h.bayangan, 1u);
  uji::bingkai(2);
  auto* sm = r.sm();
  ASSERT_NE(sm->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
  auto* peta = sm->getShadowTexture(0)->getBuffer()->getRenderTarget();
  EXPECT_EQ(peta->getStatistics().batchCount, 1u);
  const std::size_t layar = r.viewport()->getTarget()->getStatistics().batchCount;
  // Hidden with its root, as the batches are.
  kota->cari("bayangan")->atur_terlihat(false);
  uji::bingkai(2);
  EXPECT_EQ(peta->getStatistics().batchCount, 0u);
  EXPECT_EQ(r.viewport()->getTarget()->getStatistics().batchCount, layar);
  kota->hapus();
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}

// A piece handed to the shadow-only meshes casts the shadow it cast itself, from a group placed
// anywhere under the root: with a range at least the shadow reach it joins the cells (its range
// makes no difference there), with a shorter one it is a part of the same range.
struct KasusLipat {
  const char* nama;
  float jarak;      // the piece's range, 0: none
  Vector3 grup;     // where its group stands under the root
  bool jarak_sendiri;  // its caster keeps the range
};
const KasusLipat KASUS_LIPAT[] = {
    {"tanpa_jarak", 0, {0, 0, 0}, false},
    {"jarak_sejauh_jangkau", 45, {1.5f, 0, -1}, false},
    {"jarak_lebih_jauh", 80, {-1, 0, 0.5f}, false},
    {"jarak_pendek", 12, {1, 0, 0}, true},
};
class KasterDilipat : public ::testing::TestWithParam<KasusLipat> {};
TEST_P(KasterDilipat, BayanganSamaDenganPotongannya) {
  const auto& k = GetParam();
  auto& j = uji::jendela();
  auto& r = j.ruang();
  Matahari m = matahari_uji(45);
  r.lingkungan().atur_matahari(m);
  r.kamera().atur_posisi({0, 4, 6});
  r.kamera().lihat_ke({0, 0, -1});
  auto* kota = r.akar().tambah<Simpul>("kota");
  kota->atur_posisi({0.5f, 0, 0});
  kota->tambah<Jala>(bentuk::bidang(30, 30), bahan_ke(0))->atur_bayangan(false);
  auto* grup = kota->tambah<Simpul>("grup");
  grup->atur_posisi(k.grup);
  auto* kotak = grup->tambah<Jala>(bentuk::kotak({1, 2, 1}), bahan_ke(1));
  kotak->atur_posisi({0, 1, 0});
  kotak->atur_yaw(0.4f);
  if (k.jarak > 0) kotak->atur_jarak(k.jarak, 2);
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, dilipat, tanpa;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));

  BayanganStatis b(0, BayanganStatis::arah_matahari(r), BayanganStatis::jangkau_bayangan(r));
  EXPECT_FLOAT_EQ(BayanganStatis::jangkau_bayangan(r), 45);
  b.atur_bingkai(kota->transform_dunia().inverse() * grup->transform_dunia());
  ASSERT_TRUE(b.ambil(*kotak, kotak->transform_lokal()));
  b.atur_bingkai(Ogre::Affine3::IDENTITY);
  EXPECT_FALSE(kotak->bayangan());
  ASSERT_EQ(b.pasang(*kota), 1u);
  auto* wadah = kota->cari("bayangan");
  ASSERT_NE(wadah, nullptr);
  ASSERT_EQ(wadah->anak().size(), 1u);
  const auto* kaster = static_cast<Kaster*>(wadah->anak()[0].get());
  ASSERT_EQ(kaster->jumlah_petak(), 1u);
  EXPECT_EQ(kaster->petak()[0].jarak > 0, k.jarak_sendiri) << k.nama;
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(dilipat, w, h));
  wadah->atur_terlihat(false);
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(tanpa, w, h));
  // Pixels differing clearly in some channel.
  auto beda = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& c) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < a.size() && i + 2 < c.size(); i += 3)
      for (std::size_t b = 0; b < 3; ++b)
        if (std::abs(static_cast<int>(a[i + b]) - static_cast<int>(c[i + b])) > 24) {
          ++n;
          break;
        }
    return n;
  };
  const int bayangan = beda(dilipat, tanpa);
  EXPECT_GT(bayangan, 200) << k.nama;                          // there is a shadow
  EXPECT_LT(beda(sendiri, dilipat), bayangan / 50) << k.nama;  // the one the piece cast itself
  kota->hapus();
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}
INSTANTIATE_TEST_SUITE_P(Gabungan, KasterDilipat, ::testing::ValuesIn(KASUS_LIPAT),
                         [](const auto& i) { return std::string(i.param.nama); });

// Pixels differing clearly in some channel.
static int beda_jelas(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& c) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < a.size() && i + 2 < c.size(); i += 3)
    for (std::size_t b = 0; b < 3; ++b)
      if (std::abs(static_cast<int>(a[i + b]) - static_cast<int>(c[i + b])) > 24) {
        ++n;
        break;
      }
  return n;
}

// A city's shadow-only mesh draws, in one draw, the parts whose shadow can reach the view: the
// view's shadows as the pieces cast them, the far parts left out. Rows: where the camera stands
// along a street of towers and what it looks at.
struct KasusPetak {
  const char* nama;
  Vector3 kamera, lihat;
};
const KasusPetak KASUS_PETAK[] = {
    {"ujung_jalan", {0, 4, 6}, {0, 0, -2}},
    {"tengah_jalan", {0, 6, -140}, {3, 0, -150}},
    {"dari_atas", {-10, 30, -60}, {0, 0, -75}},
};
class KasterPetak : public ::testing::TestWithParam<KasusPetak> {};
TEST_P(KasterPetak, HanyaYangBayangannyaSampai) {
  const auto& k = GetParam();
  auto& j = uji::jendela();
  auto& r = j.ruang();
  Matahari m = matahari_uji(45);
  r.lingkungan().atur_matahari(m);
  r.kamera().atur_posisi(k.kamera);
  r.kamera().lihat_ke(k.lihat);
  auto* kota = r.akar().tambah<Simpul>("kota");
  kota->tambah<Jala>(bentuk::bidang(60, 400), bahan_ke(0))->atur_posisi({0, 0, -150});
  // Towers of several heights every 6 m on both sides of a 300 m street.
  for (int i = 0; i < 100; ++i) {
    const float tinggi = 2.0f + static_cast<float>(i % 7) * 3;
    auto* t = kota->tambah<Jala>(bentuk::kotak({2, tinggi, 2}), bahan_ke(1 + i % 3));
    t->atur_posisi({i % 2 ? 4.0f : -4.0f, tinggi / 2, -6.0f * static_cast<float>(i / 2)});
    t->atur_yaw(0.2f * static_cast<float>(i));
  }
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, dipetak, tanpa;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));
  BayanganStatis b(SEL_BAYANGAN_KOTA, BayanganStatis::arah_matahari(r), BayanganStatis::jangkau_bayangan(r));
  const auto hasil = Gabungan::gabung(*kota, 20, &b);
  EXPECT_EQ(hasil.bayangan, 0u);  // handed to `b`
  ASSERT_EQ(b.pasang(*kota), 1u);
  auto* kaster = static_cast<Kaster*>(kota->cari("bayangan")->anak()[0].get());
  EXPECT_GT(kaster->jumlah_petak(), 30u);
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(dipetak, w, h));
  auto* peta = r.sm()->getShadowTexture(0)->getBuffer()->getRenderTarget();
  EXPECT_EQ(peta->getStatistics().batchCount, 1u) << k.nama;
  EXPECT_TRUE(kaster->tergambar());
  EXPECT_LT(kaster->segitiga_tergambar() * 3, kaster->jumlah_segitiga()) << k.nama;  // the far ones left out
  kota->cari("bayangan")->atur_terlihat(false);
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(tanpa, w, h));
  const int bayangan = beda_jelas(dipetak, tanpa);
  EXPECT_GT(bayangan, 2000) << k.nama;                              // there are shadows
  EXPECT_LT(beda_jelas(sendiri, dipetak), bayangan / 50) << k.nama;  // the ones the pieces cast
  if (std::getenv("TELVIRA_UJI_SIMPAN")) j.tangkap_png(std::string("/tmp/telvira_uji_petak_") + k.nama + ".png");
  kota->hapus();
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}
INSTANTIATE_TEST_SUITE_P(Gabungan, KasterPetak, ::testing::ValuesIn(KASUS_PETAK),
                         [](const auto& i) { return std::string(i.param.nama); });

// A shadow-only mesh whose pieces move is given new parts, and casts where they now stand as the
// pieces did themselves. Rows: where it goes.
struct KasusGanti {
  const char* nama;
  Vector3 dari, ke;
};
const KasusGanti KASUS_GANTI[] = {
    {"ke_samping", {-3, 0, 0}, {2, 0, -1}},
    {"ke_belakang", {1, 0, 1}, {-1, 0, -4}},
};
class KasterGanti : public ::testing::TestWithParam<KasusGanti> {};
TEST_P(KasterGanti, BayanganIkutBagianBaru) {
  const auto& k = GetParam();
  auto& j = uji::jendela();
  auto& r = j.ruang();
  Matahari m = matahari_uji(45);
  r.lingkungan().atur_matahari(m);
  r.kamera().atur_posisi({0, 5, 7});
  r.kamera().lihat_ke({0, 0, -1});
  auto* kota = r.akar().tambah<Simpul>("kota");
  kota->tambah<Jala>(bentuk::bidang(30, 30), bahan_ke(0))->atur_bayangan(false);
  auto* kotak = kota->tambah<Jala>(bentuk::kotak({1, 2, 1}), bahan_ke(1));
  kotak->atur_posisi(k.ke + Vector3(0, 1, 0));
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, di_dari, di_ke, tanpa;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));
  kotak->atur_bayangan(false);
  // The same box as a part, first where it came from.
  auto bagian = [](const Vector3& di, std::vector<geometri::Vek3>& posisi, std::vector<std::uint16_t>& indeks) {
    auto d = geometri::kotak({1, 2, 1});
    Kaster::Petak p;
    for (auto& v : d.posisi) {
      v = {v.x + di.x, v.y + di.y + 1, v.z + di.z};
      p.batas.merge(Vector3(v.x, v.y, v.z));
    }
    posisi = d.posisi;
    indeks.assign(d.indeks.begin(), d.indeks.end());
    p.jumlah = static_cast<std::uint32_t>(indeks.size());
    return std::vector<Kaster::Petak>{p};
  };
  std::vector<geometri::Vek3> posisi;
  std::vector<std::uint16_t> indeks;
  auto petak = bagian(k.dari, posisi, indeks);
  auto* kaster = kota->tambah<Kaster>(posisi, std::vector<std::uint32_t>{}, BayanganStatis::arah_matahari(r),
                                      std::move(petak), std::move(indeks));
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(di_dari, w, h));
  petak = bagian(k.ke, posisi, indeks);
  kaster->ganti(posisi, std::move(petak), std::move(indeks));
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(di_ke, w, h));
  kaster->atur_terlihat(false);
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(tanpa, w, h));
  const int bayangan = beda_jelas(di_ke, tanpa);
  EXPECT_GT(bayangan, 200) << k.nama;                          // there is a shadow
  EXPECT_LT(beda_jelas(sendiri, di_ke), bayangan / 50) << k.nama;  // the one the box cast itself
  EXPECT_GT(beda_jelas(di_dari, di_ke), bayangan / 2) << k.nama;   // and not the old one
  kota->hapus();
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}
INSTANTIATE_TEST_SUITE_P(Gabungan, KasterGanti, ::testing::ValuesIn(KASUS_GANTI),
                         [](const auto& i) { return std::string(i.param.nama); });

// A ranged piece's part casts while the piece is in range of the camera, as the piece shows.
TEST(Gabungan, PetakBerjarakIkutJaraknya) {
  auto& r = uji::jendela().ruang();
  Matahari m = matahari_uji(45);
  r.lingkungan().atur_matahari(m);
  auto* kota = r.akar().tambah<Simpul>("kota");
  kota->tambah<Jala>(bentuk::bidang(60, 60), bahan_ke(0))->atur_bayangan(false);
  auto* dekat = kota->tambah<Jala>(bentuk::kotak({1, 2, 1}), bahan_ke(1));
  dekat->atur_posisi({0, 1, 0});
  dekat->atur_jarak(12, 1);
  auto* tetap = kota->tambah<Jala>(bentuk::kotak({1, 2, 1}), bahan_ke(2));
  tetap->atur_posisi({3, 1, 0});
  BayanganStatis b(SEL_BAYANGAN_KOTA, BayanganStatis::arah_matahari(r), BayanganStatis::jangkau_bayangan(r));
  ASSERT_TRUE(b.ambil(*dekat, dekat->transform_lokal()));
  ASSERT_TRUE(b.ambil(*tetap, tetap->transform_lokal()));
  ASSERT_EQ(b.pasang(*kota), 1u);
  auto* kaster = static_cast<Kaster*>(kota->cari("bayangan")->anak()[0].get());
  std::size_t berjarak = 0;  // the ranged part's triangles
  for (const auto& p : kaster->petak())
    if (p.jarak > 0) berjarak += p.jumlah / 3;
  ASSERT_GT(berjarak, 0u);
  const std::size_t semua = kaster->jumlah_segitiga();
  // Rows: camera distance from the pieces and whether the ranged one casts.
  const std::pair<float, bool> baris[] = {{6, true}, {20, false}, {9, true}};
  for (const auto& [jauh, ada] : baris) {
    r.kamera().atur_posisi({1.5f, 4, jauh});
    r.kamera().lihat_ke({1.5f, 0, 0});
    uji::bingkai(2);
    EXPECT_EQ(dekat->dalam_jarak(), ada) << jauh;
    EXPECT_EQ(kaster->segitiga_tergambar(), ada ? semua : semua - berjarak) << jauh;
  }
  kota->hapus();
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}

// A view drawn through another camera than the world's own (photo shots do so) gets the
// shadows that fall into it: what may cast is judged against the camera the map is fitted to.
TEST(Gabungan, MeshBayanganUntukKameraYangDipakai) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  Matahari m = matahari_uji();
  r.lingkungan().atur_matahari(m);
  // The world's camera far off, looking away from the pieces.
  r.kamera().atur_posisi({400, 30, 400});
  r.kamera().lihat_ke({800, 30, 800});
  auto* kota = r.akar().tambah<Simpul>("kota");
  kota->tambah<Jala>(bentuk::bidang(20, 20), bahan_ke(0));
  kota->tambah<Jala>(bentuk::kotak({1, 3, 1}), bahan_ke(1))->atur_posisi({0, 1.5f, 0});
  Gabungan::gabung(*kota, 0);
  auto* sm = r.sm();
  Ogre::Camera* lain = sm->createCamera("uji/kamera_lain");
  lain->setNearClipDistance(0.1f);
  lain->setAutoAspectRatio(true);
  auto* simpul = sm->getRootSceneNode()->createChildSceneNode();
  simpul->attachObject(lain);
  simpul->setPosition(0, 4, 8);
  simpul->lookAt({0, 0, 0}, Ogre::Node::TS_WORLD);
  Ogre::Camera* milik_dunia = r.viewport()->getCamera();
  r.viewport()->setCamera(lain);
  uji::bingkai(2);
  auto* peta = sm->getShadowTexture(0)->getBuffer()->getRenderTarget();
  EXPECT_EQ(peta->getStatistics().batchCount, 1u);
  r.viewport()->setCamera(milik_dunia);
  sm->getRootSceneNode()->removeAndDestroyChild(simpul);
  sm->destroyCamera(lain);
  kota->hapus();
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}

// A piece casting on its own (a figure, a door leaf) is drawn into the shadow map only where its
// shadow can fall within the view, as the shadow-only mesh's parts are.
struct KasusSendiri {
  const char* nama;
  Vector3 di;
  unsigned draw;  // of the shadow pass: the city's shadow-only mesh, and the piece where it casts
};
// The camera 10 m up looking level along -Z: the ground below it and the ground past the shadow
// reach lie in OGRE's shadow camera box, yet no shadow of theirs is in view.
const KasusSendiri KASUS_SENDIRI[] = {
    {"di_depan", {0, 1, -20}, 2},
    {"di_bawah_kamera", {0, 1, 0}, 1},
    {"lewat_jangkau", {0, 1, -50}, 1},
    {"lewat_jangkau_samping", {30, 1, -40}, 1},
};
class KasterSendiri : public ::testing::TestWithParam<KasusSendiri> {};
TEST_P(KasterSendiri, DigambarBilaBayangannyaTerlihat) {
  const KasusSendiri& k = GetParam();
  auto& r = uji::jendela().ruang();
  Matahari m = matahari_uji(45);
  r.lingkungan().atur_matahari(m);
  r.kamera().atur_posisi({0, 10, 10});
  r.kamera().lihat_ke({0, 10, -30});
  auto* kota = r.akar().tambah<Simpul>("kota");
  kota->tambah<Jala>(bentuk::bidang(20, 20), bahan_ke(0));
  kota->tambah<Jala>(bentuk::kotak({1, 3, 1}), bahan_ke(1))->atur_posisi({-3, 1.5f, 0});
  Gabungan::gabung(*kota, 0);  // the city's shadow-only mesh
  auto* sendiri = r.akar().tambah<Jala>(bentuk::kotak({1, 2, 1}), bahan_ke(2));
  sendiri->atur_dinamis(true);
  sendiri->atur_posisi(k.di);
  uji::bingkai(2);
  auto* peta = r.sm()->getShadowTexture(0)->getBuffer()->getRenderTarget();
  EXPECT_EQ(peta->getStatistics().batchCount, k.draw) << k.nama;
  sendiri->hapus();
  kota->hapus();
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}
INSTANTIATE_TEST_SUITE_P(Gabungan, KasterSendiri, ::testing::ValuesIn(KASUS_SENDIRI),
                         [](const auto& i) { return std::string(i.param.nama); });

// Batched pieces look as they did alone: colours in sun and in shade, and glow.
TEST(Gabungan, GambarSamaDenganPotonganTerpisah) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  auto& l = r.lingkungan();
  l.atur_latar(warna("#203050"));
  l.atur_ambien(warna("#c3cbe6"), 0.75f);
  l.atur_tonemap(true);
  l.atur_glow(true);
  Matahari m = matahari_uji();
  m.energi = 1.25f;
  l.atur_matahari(m);
  auto* kota = r.akar().tambah<Simpul>("kota");
  SpesBahan tanah;
  tanah.albedo = warna("#4f8a46");
  kota->tambah<Jala>(bentuk::bidang(30, 30), Bahan::ambil(tanah));
  const char* warna_kotak[] = {"#d82429", "#2a8cd8", "#e8c020", "#30c060", "#ffffff", "#8040c0"};
  for (int i = 0; i < 12; ++i) {
    SpesBahan s;
    s.albedo = warna(warna_kotak[i % 6]);
    s.kekasaran = 0.9f;
    if (i % 4 == 3) s.nyala = 2.0f;
    auto* k = kota->tambah<Jala>(bentuk::kotak({0.8f, 0.5f + 0.25f * (i % 3), 0.8f}), Bahan::ambil(s));
    k->atur_posisi({-3.0f + 1.3f * (i % 6), 0.5f, -1.5f * (i / 6)});
    k->atur_yaw(0.3f * i);
  }
  r.kamera().atur_posisi({0, 4, 6});
  r.kamera().lihat_ke({0, 0, -1});
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, gabung;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));
  const auto hasil = Gabungan::gabung(*kota, 0);
  EXPECT_EQ(hasil.kelompok, 2u);  // the ground; the boxes, plain and glowing, in one palette
  EXPECT_EQ(hasil.bayangan, 1u);  // the boxes' shadow
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(gabung, w, h));
  double beda = 0;
  for (std::size_t i = 0; i < sendiri.size(); ++i)
    beda += std::abs(static_cast<int>(sendiri[i]) - static_cast<int>(gabung[i]));
  EXPECT_LT(beda / sendiri.size(), 1.0);
  if (std::getenv("TELVIRA_UJI_SIMPAN")) j.tangkap_png("/tmp/telvira_uji_gabungan.png");
  kota->hapus();
  l.atur_tonemap(false);
  l.atur_glow(false);
  m.bayangan = false;
  l.atur_matahari(m);
  uji::bingkai();
}

// Faces nobody sees leave the batch: the picture stays as it was with every face drawn, from above
// and from the side, the sun's shadow included.
struct PotongSembunyi {
  bool silinder;
  Vector3 ukuran;  // box size; cylinder: radius, height
  Vector3 pos;
  float yaw = 0;
};
struct SusunanSembunyi {
  const char* nama;
  std::vector<PotongSembunyi> potong;
  std::size_t segitiga;  // the batch's, the ground's two included
};
const SusunanSembunyi KASUS_SEMBUNYI[] = {
    // A closed box on the ground has 10 triangles.
    {"kotak_di_tanah", {{false, {1, 1, 1}, {0, 0.5f, 0}}}, 2 + 10},
    // Two touching boxes: each loses the face against the other.
    {"dua_kotak_bersentuhan", {{false, {1, 1, 1}, {-0.5f, 0.5f, 0}}, {false, {1, 1, 1}, {0.5f, 0.5f, 0}}}, 2 + 8 + 8},
    // A turned stack: the upper box's bottom goes; the lower one's top, only partly covered, stays.
    {"tumpukan_diputar",
     {{false, {2, 0.6f, 2}, {0, 0.3f, 0}, 0.4f}, {false, {0.8f, 0.8f, 0.8f}, {0.2f, 1.0f, 0.1f}, 1.0f}},
     2 + 10 + 10},
    // A box on a round table standing on the ground (its bottom cap goes too).
    {"kotak_di_meja_bulat",
     {{true, {0.9f, 0.7f, 0}, {0, 0.35f, 0}}, {false, {0.4f, 0.4f, 0.4f}, {0.1f, 0.9f, 0}, 0.5f}},
     2 + (24 * 4 - 24) + 10},
};

void PrintTo(const SusunanSembunyi& k, std::ostream* os) { *os << k.nama; }

class GabunganSembunyi : public ::testing::TestWithParam<SusunanSembunyi> {};

TEST_P(GabunganSembunyi, GambarSamaSegitigaLebihSedikit) {
  const SusunanSembunyi& k = GetParam();
  auto& j = uji::jendela();
  auto& r = j.ruang();
  auto& l = r.lingkungan();
  l.atur_latar(warna("#203050"));
  l.atur_ambien(warna("#c3cbe6"), 0.75f);
  Matahari m = matahari_uji();
  l.atur_matahari(m);
  auto* kota = r.akar().tambah<Simpul>("kota");
  SpesBahan tanah;
  tanah.albedo = warna("#4f8a46");
  kota->tambah<Jala>(bentuk::bidang(30, 30), Bahan::ambil(tanah));
  for (std::size_t i = 0; i < k.potong.size(); ++i) {
    const PotongSembunyi& p = k.potong[i];
    auto b = p.silinder ? bentuk::silinder(p.ukuran.x, p.ukuran.x, p.ukuran.y, 24) : bentuk::kotak(p.ukuran);
    auto* jala = kota->tambah<Jala>(b, bahan_ke(static_cast<int>(i) + 1));
    jala->atur_posisi(p.pos);
    jala->atur_yaw(p.yaw);
  }
  const Vector3 mata[] = {{0.5f, 4, 3}, {3, 1.2f, 2}};
  auto tangkap = [&](std::vector<std::vector<std::uint8_t>>& gambar) {
    for (const Vector3& e : mata) {
      r.kamera().atur_posisi(e);
      r.kamera().lihat_ke({0, 0.5f, 0});
      uji::bingkai(2);
      int w = 0, h = 0;
      gambar.emplace_back();
      ASSERT_TRUE(j.tangkap_rgb(gambar.back(), w, h));
    }
  };
  std::vector<std::vector<std::uint8_t>> sendiri, gabung;
  tangkap(sendiri);
  Gabungan::gabung(*kota, 0);
  std::size_t segitiga = 0;
  for (const auto& a : kota->cari("gabungan")->anak())
    if (auto* g = dynamic_cast<Jala*>(a.get())) segitiga += g->bentuk()->segitiga;
  EXPECT_EQ(segitiga, k.segitiga);
  tangkap(gabung);
  for (std::size_t v = 0; v < sendiri.size(); ++v) {
    double beda = 0;
    for (std::size_t i = 0; i < sendiri[v].size(); ++i)
      beda += std::abs(static_cast<int>(sendiri[v][i]) - static_cast<int>(gabung[v][i]));
    EXPECT_LT(beda / sendiri[v].size(), 0.5) << "view " << v;
  }
  kota->hapus();
  m.bayangan = false;
  l.atur_matahari(m);
  uji::bingkai();
}

INSTANTIATE_TEST_SUITE_P(Gabungan, GabunganSembunyi, ::testing::ValuesIn(KASUS_SEMBUNYI),
                         [](const auto& info) { return std::string(info.param.nama); });

// Round pieces far away are drawn from a batch's coarser copies, in the batch's own material, and
// fully from inside its box.
struct Jenjang {
  const char* nama;
  Vector3 kamera;
  int level;  // of the batch's mesh in use
};
const Jenjang KASUS_JENJANG[] = {
    {"di_dalam", {0, 1, 2}, 0},
    {"dekat", {0, 2, 5}, 0},
    {"agak_jauh", {0, 3, 12}, 1},
    {"jauh", {0, 8, 30}, 2},
    {"sangat_jauh", {0, 20, 70}, 3},
};

TEST(Gabungan, BulatDariJauhDenganSegitigaLebihSedikit) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  r.lingkungan().atur_latar(warna("#203050"));
  auto* kota = r.akar().tambah<Simpul>("kota");
  for (int i = 0; i < 24; ++i) {
    const Vector3 p(-2.5f + 1.0f * (i % 6), 0.5f, -1.5f * (i / 6));
    if (i % 3 == 0) kota->tambah<Jala>(bentuk::bola(0.4f, 32, 16), bahan_ke(i % 3 + 1))->atur_posisi(p);
    else if (i % 3 == 1) kota->tambah<Jala>(bentuk::silinder(0.35f, 0.35f, 1, 48), bahan_ke(i % 3 + 1))->atur_posisi(p);
    else kota->tambah<Jala>(bentuk::torus(0.3f, 0.08f, 48, 12), bahan_ke(i % 3 + 1))->atur_posisi(p);
  }
  Gabungan::gabung(*kota, 0);
  Ogre::Entity* e = nullptr;
  for (const auto& a : kota->cari("gabungan")->anak())
    if (auto* g = dynamic_cast<Jala*>(a.get())) e = g->entitas();
  ASSERT_NE(e, nullptr);
  // The levels are index lists into the batch's own vertices.
  ASSERT_EQ(e->getMesh()->getNumLodLevels(), 4u);
  EXPECT_EQ(e->getNumManualLodLevels(), 0u);
  std::size_t sebelum = 0;
  for (const Jenjang& k : KASUS_JENJANG) {
    r.kamera().atur_posisi(k.kamera);
    r.kamera().lihat_ke({0, 0.5f, -0.75f});
    uji::bingkai();
    EXPECT_EQ(e->getCurrentLodIndex(), k.level) << k.nama;
    const std::size_t segitiga = j.jumlah_segitiga();
    if (sebelum > 0 && k.level > 0) EXPECT_LT(segitiga, sebelum) << k.nama;
    sebelum = segitiga;
    // The coarse copy looks as the fine mesh would from there.
    std::vector<std::uint8_t> kasar, halus;
    int w = 0, h = 0;
    ASSERT_TRUE(j.tangkap_rgb(kasar, w, h));
    e->setMeshLodBias(1, 0, 0);
    uji::bingkai();
    ASSERT_TRUE(j.tangkap_rgb(halus, w, h));
    e->setMeshLodBias(1);
    double beda = 0;
    std::size_t lain = 0;
    for (std::size_t i = 0; i < kasar.size(); ++i) {
      beda += std::abs(static_cast<int>(kasar[i]) - static_cast<int>(halus[i]));
      lain += kasar[i] != halus[i];
    }
    EXPECT_LT(beda / kasar.size(), 0.5) << k.nama;
    if (k.level == 0) EXPECT_EQ(lain, 0u) << k.nama;
  }
  kota->hapus();
  uji::bingkai();
}

// A set only drawn from afar takes a far level's copies as its own shapes: fewer triangles than
// the near batch, and from that level's distance it looks as the near batch does there.
struct SetJauh {
  const char* nama;
  std::size_t jenjang_awal;
  Vector3 kamera;  // at least that level's distance from the pieces' box
};
const SetJauh KASUS_SET_JAUH[] = {
    {"dari_7_5_m", 1, {0, 3, 12}},
    {"dari_22_5_m", 2, {0, 8, 30}},
};

class SetJauhUji : public ::testing::TestWithParam<SetJauh> {};

TEST_P(SetJauhUji, SepertiBatchDekatDariJauh) {
  const SetJauh& k = GetParam();
  auto& j = uji::jendela();
  auto& r = j.ruang();
  r.lingkungan().atur_latar(warna("#203050"));
  auto isi = [](Simpul& kota) {
    for (int i = 0; i < 24; ++i) {
      const Vector3 p(-2.5f + 1.0f * (i % 6), 0.5f, -1.5f * (i / 6));
      if (i % 3 == 0) kota.tambah<Jala>(bentuk::bola(0.4f, 32, 16), bahan_ke(1))->atur_posisi(p);
      else if (i % 3 == 1) kota.tambah<Jala>(bentuk::silinder(0.35f, 0.35f, 1, 48), bahan_ke(2))->atur_posisi(p);
      else kota.tambah<Jala>(bentuk::torus(0.3f, 0.08f, 48, 12), bahan_ke(3))->atur_posisi(p);
    }
  };
  auto* dekat = r.akar().tambah<Simpul>("dekat");
  auto* jauh = r.akar().tambah<Simpul>("jauh");
  isi(*dekat);
  isi(*jauh);
  Gabungan::gabung(*dekat, 0);
  Gabungan::gabung(*jauh, 0, nullptr, k.jenjang_awal);
  auto entitas = [](Simpul& s) {
    Ogre::Entity* e = nullptr;
    for (const auto& a : s.cari("gabungan")->anak())
      if (auto* g = dynamic_cast<Jala*>(a.get())) e = g->entitas();
    return e;
  };
  Ogre::Entity* ed = entitas(*dekat);
  Ogre::Entity* ej = entitas(*jauh);
  ASSERT_NE(ed, nullptr);
  ASSERT_NE(ej, nullptr);
  // Only the levels coarser than its own remain.
  EXPECT_EQ(ej->getMesh()->getNumLodLevels(), ed->getMesh()->getNumLodLevels() - k.jenjang_awal);
  r.kamera().atur_posisi(k.kamera);
  r.kamera().lihat_ke({0, 0.5f, -0.75f});
  std::vector<std::uint8_t> gambar_dekat, gambar_jauh;
  int w = 0, h = 0;
  jauh->atur_terlihat(false);
  uji::bingkai();
  const std::size_t segitiga_dekat = j.jumlah_segitiga();
  ASSERT_TRUE(j.tangkap_rgb(gambar_dekat, w, h));
  EXPECT_EQ(ed->getCurrentLodIndex(), k.jenjang_awal);
  jauh->atur_terlihat(true);
  dekat->atur_terlihat(false);
  uji::bingkai();
  ASSERT_TRUE(j.tangkap_rgb(gambar_jauh, w, h));
  EXPECT_EQ(j.jumlah_segitiga(), segitiga_dekat) << k.nama;  // the near batch's level there
  ej->setMeshLodBias(1, 0, 0);
  uji::bingkai();
  EXPECT_LE(j.jumlah_segitiga(), segitiga_dekat) << k.nama;  // never finer than that level
  double beda = 0;
  for (std::size_t i = 0; i < gambar_dekat.size(); ++i)
    beda += std::abs(static_cast<int>(gambar_dekat[i]) - static_cast<int>(gambar_jauh[i]));
  EXPECT_LT(beda / gambar_dekat.size(), 0.05) << k.nama;
  dekat->hapus();
  jauh->hapus();
  uji::bingkai();
}

INSTANTIATE_TEST_SUITE_P(Gabungan, SetJauhUji, ::testing::ValuesIn(KASUS_SET_JAUH),
                         [](const auto& i) { return std::string(i.param.nama); });

// Pieces of different glow in one batch look as they did alone, in the sun, in shade and under a
// lamp (its highlight included); another roughness keeps a batch of its own.
struct PotonganPalet {
  const char* warna;
  float kekasaran;
  float nyala;
};
constexpr PotonganPalet POTONGAN_PALET[] = {
    {"#d82429", 0.9f, 0.0f}, {"#2a8cd8", 1.0f, 0.0f},  {"#e8c020", 0.85f, 0.4f}, {"#30c060", 0.9f, 2.0f},
    {"#ffffff", 0.9f, 3.0f}, {"#8040c0", 0.95f, 1.2f}, {"#c08040", 0.5f, 0.0f},  {"#40c0c0", 0.5f, 0.8f},
    {"#d82429", 0.9f, 2.5f}, {"#ffffff", 1.0f, 0.25f},
};

TEST(Gabungan, NyalaDanKilauPerTitikSepertiSendiri) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  auto& l = r.lingkungan();
  l.atur_latar(warna("#203050"));
  l.atur_ambien(warna("#c3cbe6"), 0.6f);
  l.atur_tonemap(true);
  l.atur_glow(true);
  Matahari m;
  m.pitch = Ogre::Degree(-35).valueRadians();
  m.yaw = Ogre::Degree(-50).valueRadians();
  m.energi = 1.25f;
  l.atur_matahari(m);
  auto* kota = r.akar().tambah<Simpul>("kota");
  SpesBahan tanah;
  tanah.albedo = warna("#4f8a46");
  tanah.kekasaran = 0.9f;
  kota->tambah<Jala>(bentuk::bidang(30, 30), Bahan::ambil(tanah));
  // A wall that shades half of the pieces.
  SpesBahan dinding;
  dinding.albedo = warna("#b0a090");
  dinding.kekasaran = 0.9f;
  kota->tambah<Jala>(bentuk::kotak({8, 3, 0.3f}), Bahan::ambil(dinding))->atur_posisi({-2, 1.5f, -4});
  int n = 0;
  for (const PotonganPalet& p : POTONGAN_PALET) {
    SpesBahan s;
    s.albedo = warna(p.warna);
    s.kekasaran = p.kekasaran;
    s.nyala = p.nyala;
    // Coarse enough that the batch keeps them whole for the shadow pass too: this is about colour.
    auto* k = kota->tambah<Jala>(bentuk::bola(0.45f, 10, 6), Bahan::ambil(s));
    k->atur_posisi({-3.0f + 1.3f * (n % 5), 0.5f, -1.6f * (n / 5)});
    ++n;
  }
  auto* lampu = r.akar().tambah<Lampu>(warna("#ffcc88"), 2.5f, 8.0f);
  lampu->atur_posisi({0, 2.0f, 0.5f});
  r.kamera().atur_posisi({0, 3.5f, 5});
  r.kamera().lihat_ke({0, 0, -1});
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, gabung;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));
  if (std::getenv("TELVIRA_UJI_SIMPAN")) j.tangkap_png("/tmp/telvira_uji_palet_sendiri.png");
  const auto hasil = Gabungan::gabung(*kota, 0);
  // One palette per roughness: 0.9 (the ground, the wall's and most pieces), 1, 0.85, 0.95, 0.5.
  EXPECT_EQ(hasil.kelompok, 5u);
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(gabung, w, h));
  if (std::getenv("TELVIRA_UJI_SIMPAN")) j.tangkap_png("/tmp/telvira_uji_palet_titik.png");
  double beda = 0;
  std::size_t jauh = 0;
  for (std::size_t i = 0; i < sendiri.size(); ++i) {
    const int d = std::abs(static_cast<int>(sendiri[i]) - static_cast<int>(gabung[i]));
    beda += d;
    jauh += d > 8;
  }
  // A stray texel where the shadow-only mesh's shadow edge falls differently is all that may differ.
  EXPECT_LT(beda / sendiri.size(), 0.1);
  EXPECT_LE(jauh, sendiri.size() / 1000);
  kota->hapus();
  lampu->hapus();
  l.atur_tonemap(false);
  l.atur_glow(false);
  m.bayangan = false;
  l.atur_matahari(m);
  uji::bingkai();
}

// Textured pieces of different tints (in a world-mapped texture too) share one batch and look as
// they did alone, in sun and shade; a glowing tint keeps its glow in its own colour.
struct PotonganRona {
  const char* warna;
  bool triplanar;
  float nyala;
};
constexpr PotonganRona POTONGAN_RONA[] = {
    {"#ffffff", false, 0}, {"#d82429", false, 0}, {"#2a8cd8", false, 0},   {"#e8c020", true, 0},
    {"#30c060", true, 0},  {"#8040c0", false, 0}, {"#c08040", false, 0.6f}, {"#40c0c0", false, 0.6f},
};

TEST(Gabungan, RonaPerTitikSepertiSendiri) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  auto& l = r.lingkungan();
  l.atur_latar(warna("#203050"));
  l.atur_ambien(warna("#c3cbe6"), 0.6f);
  Matahari m;
  m.pitch = Ogre::Degree(-35).valueRadians();
  m.yaw = Ogre::Degree(-50).valueRadians();
  l.atur_matahari(m);
  std::vector<std::uint8_t> px(16 * 16 * 4);
  for (int i = 0; i < 16 * 16; ++i) {
    const bool terang = ((i % 16) / 4 + (i / 16) / 4) % 2 == 0;
    for (int c = 0; c < 3; ++c) px[i * 4 + c] = static_cast<std::uint8_t>(terang ? 230 : 90 + 40 * c);
    px[i * 4 + 3] = 255;
  }
  ASSERT_TRUE(Tekstur::dari_rgba("uji/kotak_rona", 16, 16, px));
  auto* kota = r.akar().tambah<Simpul>("kota");
  SpesBahan tanah;
  tanah.albedo = warna("#4f8a46");
  kota->tambah<Jala>(bentuk::bidang(30, 30), Bahan::ambil(tanah));
  int n = 0;
  for (const PotonganRona& p : POTONGAN_RONA) {
    SpesBahan s;
    s.albedo = warna(p.warna);
    s.tekstur = "uji/kotak_rona";
    s.kekasaran = 0.7f;
    s.triplanar = p.triplanar;
    s.nyala = p.nyala;
    auto* k = kota->tambah<Jala>(bentuk::kotak({0.9f, 0.9f, 0.9f}), Bahan::ambil(s));
    k->atur_posisi({-2.6f + 1.3f * (n % 5), 0.45f, -1.6f * (n / 5)});
    k->atur_yaw(0.4f * n);
    ++n;
  }
  r.kamera().atur_posisi({0, 3.5f, 5});
  r.kamera().lihat_ke({0, 0, -1});
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, gabung;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));
  const auto hasil = Gabungan::gabung(*kota, 0);
  EXPECT_EQ(hasil.kelompok, 3u);  // the ground's palette; the plain tints; the glowing ones
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(gabung, w, h));
  if (std::getenv("TELVIRA_UJI_SIMPAN")) j.tangkap_png("/tmp/telvira_uji_rona_titik.png");
  double beda = 0;
  std::size_t jauh = 0;
  for (std::size_t i = 0; i < sendiri.size(); ++i) {
    const int d = std::abs(static_cast<int>(sendiri[i]) - static_cast<int>(gabung[i]));
    beda += d;
    jauh += d > 8;
  }
  // GLES2 rounds the tint a level here and there (a lower precision on the way to the pixel).
  EXPECT_LT(beda / sendiri.size(), 0.5);
  EXPECT_LE(jauh, sendiri.size() / 1000);
  kota->hapus();
  m.bayangan = false;
  l.atur_matahari(m);
  uji::bingkai();
  Tekstur::hapus("uji/kotak_rona");
}

// Textured pieces of one texture that differ in tint and glow, drawn as one mesh with the family's
// material, their tint and glow on the vertices (as the kit batches of trees, props and cars draw
// them), look as they did drawn each with its own material.
TEST(Gabungan, NyalaRonaPerTitikSepertiSendiri) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  std::vector<std::uint8_t> px(16 * 16 * 4);
  for (int i = 0; i < 16 * 16; ++i)
    for (int c = 0; c < 4; ++c) px[i * 4 + c] = static_cast<std::uint8_t>(c == 3 ? 255 : 60 + 50 * c + (i % 7) * 10);
  ASSERT_TRUE(Tekstur::dari_rgba("uji/kotak_nyala_rona", 16, 16, px));
  auto* kota = r.akar().tambah<Simpul>("kota");
  struct Potong {
    const char* warna;
    float nyala;
  };
  constexpr Potong POTONG[] = {{"#ffffff", 0}, {"#ffffff", 1}, {"#d82429", 0.5f}, {"#2a8cd8", 0}, {"#e8c020", 0.25f}};
  std::vector<Ogre::MaterialPtr> bahan;
  geometri::Mesh semua;
  for (std::size_t n = 0; n < std::size(POTONG); ++n) {
    SpesBahan s;
    s.albedo = warna(POTONG[n].warna);
    s.tekstur = "uji/kotak_nyala_rona";
    s.kekasaran = 0.7f;
    s.nyala = POTONG[n].nyala;
    bahan.push_back(Bahan::ambil(s));
    EXPECT_EQ(kunci_rona(bahan.back()), kunci_rona(bahan.front()));
    auto* k = kota->tambah<Jala>(bentuk::kotak({0.9f, 0.9f, 0.9f}), bahan.back());
    k->atur_posisi({-2.6f + 1.3f * static_cast<float>(n), 0.45f, -1.0f});
    k->atur_yaw(0.4f * static_cast<float>(n));
    geometri::Mesh d = k->bentuk()->data;
    const Ogre::ColourValue w = warna_rona(bahan.back());
    d.warna.assign(d.posisi.size(), {w.r, w.g, w.b, w.a});
    ubah_data(d, k->transform_lokal());
    geometri::tambahkan(semua, std::move(d));
  }
  r.kamera().atur_posisi({0, 2.5f, 4});
  r.kamera().lihat_ke({0, 0, -1});
  uji::bingkai(2);
  std::vector<std::uint8_t> sendiri, gabung;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(sendiri, w, h));
  for (auto& a : kota->anak()) a->atur_terlihat(false);
  kota->tambah<Jala>(bentuk::dari(std::move(semua)), bahan_rona(bahan.front()));
  uji::bingkai(2);
  ASSERT_TRUE(j.tangkap_rgb(gabung, w, h));
  double beda = 0;
  std::size_t jauh = 0;
  for (std::size_t i = 0; i < sendiri.size(); ++i) {
    const int d = std::abs(static_cast<int>(sendiri[i]) - static_cast<int>(gabung[i]));
    beda += d;
    jauh += d > 8;
  }
  EXPECT_LT(beda / static_cast<double>(sendiri.size()), 0.5);
  EXPECT_LE(jauh, sendiri.size() / 1000);
  kota->hapus();
  uji::bingkai();
  Tekstur::hapus("uji/kotak_nyala_rona");
}

TEST(Instans, SatuGambarDenganWarnaTiapInstans) {
  auto& r = uji::jendela().ruang();
  SpesBahan s;
  auto* m = r.akar().tambah<Instans>(bentuk::kapsul(0.25f, 1.6f), Bahan::ambil(s));
  for (int i = 0; i < 340; ++i)
    m->tambah({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}, Ogre::Quaternion::IDENTITY,
              Vector3::UNIT_SCALE, Ogre::ColourValue(i / 340.0f, 0.5f, 1 - i / 340.0f));
  m->segarkan();
  ASSERT_EQ(m->objek().size(), 1u);
  EXPECT_EQ(m->jumlah(), 340);
  m->atur_warna(3, Ogre::ColourValue::Red);
  m->atur(3, {0, 5, 0}, Ogre::Quaternion::IDENTITY, Vector3(2));
  uji::bingkai();
  EXPECT_EQ(m->objek().size(), 1u);
  m->hapus();
  uji::bingkai();
}

// Pieces of different shapes sharing a material: one draw holding every shape's triangles, each
// copy where it was put.
TEST(Instans, BanyakBentukSatuBahanSatuGambar) {
  auto& r = uji::jendela().ruang();
  SpesBahan s;
  s.albedo = warna("#3a7bd5");
  auto* m = r.akar().tambah<Instans>(nullptr, Bahan::ambil(s));
  const BentukPtr bentuk[] = {bentuk::kotak({1, 2, 3}), bentuk::bola(0.5f), bentuk::kapsul(0.25f, 1.6f)};
  std::size_t segitiga = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m->tambah_bentuk(bentuk[i], {static_cast<float>(4 * i), 0, 0}), i);
    segitiga += bentuk[i]->data.jumlah_segitiga();
  }
  EXPECT_EQ(m->tambah_bentuk(nullptr, Vector3::ZERO), -1);  // nothing to copy
  m->segarkan();
  ASSERT_EQ(m->objek().size(), 1u);
  auto* e = dynamic_cast<Ogre::Entity*>(m->objek()[0]);
  ASSERT_NE(e, nullptr);
  const auto& data = e->getMesh()->getSubMesh(0)->indexData;
  EXPECT_EQ(data->indexCount, 3 * segitiga);
  // The sphere's copy stands 4 m along X: the bounds reach from the box's -0.5 to the capsule's 8.25.
  const Ogre::AxisAlignedBox b = e->getBoundingBox();
  EXPECT_NEAR(b.getMinimum().x, -0.5f, 1e-4f);
  EXPECT_NEAR(b.getMaximum().x, 8.25f, 1e-4f);
  m->hapus();
  uji::bingkai();
}

TEST(Pandangan, DuniaSendiriDenganMsaaDitampilkanDiLayar) {
  auto& j = uji::jendela();
  {
    Pandangan p(j, 128, 160, 2);
    EXPECT_NE(p.ruang().sm(), j.ruang().sm());
    EXPECT_EQ(p.msaa(), 2);
    auto& r = p.ruang();
    r.lingkungan().atur_latar(warna("#1c2c4f"));
    r.lingkungan().atur_ambien(warna("#c8d6f0"), 0.7f);
    Matahari m;
    m.pitch = Ogre::Degree(-35).valueRadians();
    m.yaw = Ogre::Degree(-30).valueRadians();
    m.bayangan = false;
    r.lingkungan().atur_matahari(m);
    r.kamera().atur_posisi({0, 1.15f, 3.4f});
    r.kamera().atur_rotasi({Ogre::Degree(-4).valueRadians(), 0, 0});
    r.kamera().atur_fov(Ogre::Degree(45).valueRadians());
    SpesBahan sb;
    sb.albedo = warna("#f03a2e");
    auto* b = r.akar().tambah<Jala>(bentuk::bola(0.6f), Bahan::ambil(sb));
    b->atur_posisi({0, 1, 0});
    p.tampilkan_di(0, 0, 120, 240);
    uji::bingkai(2);
    // The preview shows in the window's left part: a red disc on blue.
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(j.tangkap_rgb(px, w, h));
    const auto* tengah = &px[(static_cast<std::size_t>(h / 2) * w + 60) * 3];
    EXPECT_GT(tengah[0], 120);
    EXPECT_LT(tengah[2], 110);
    const auto* tepi = &px[(static_cast<std::size_t>(10) * w + 5) * 3];
    EXPECT_GT(tepi[2], tepi[0]);
  }
  uji::bingkai();
}
