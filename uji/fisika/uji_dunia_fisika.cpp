// The collision world: bodies added and removed at run time, bodies that follow scene nodes,
// triggers, ray casts and the camera boom, against real Bullet and a real OGRE scene graph.
#include <gtest/gtest.h>

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>
#include <vector>

#include "adegan.hpp"

using namespace uji_fisika;
using mesin::BadanKarakter;
using mesin::DuniaFisika;
using mesin::IdBadan;

namespace {

// A scene graph without a window: nodes and their transforms need no render system.
class AdeganOgre : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    _log = new Ogre::LogManager();
    _log->createLog("", true, false, true);  // quiet: no file, no console
    _root = new Ogre::Root("", "", "");
    _sm = _root->createSceneManager();
  }
  static void TearDownTestSuite() {
    delete _root;
    _root = nullptr;
    delete _log;
    _log = nullptr;
  }
  void TearDown() override { _sm->clearScene(); }
  static Ogre::LogManager* _log;
  static Ogre::Root* _root;
  static Ogre::SceneManager* _sm;
};
Ogre::LogManager* AdeganOgre::_log = nullptr;
Ogre::Root* AdeganOgre::_root = nullptr;
Ogre::SceneManager* AdeganOgre::_sm = nullptr;

std::optional<float> jarak_ke_bawah(const DuniaFisika& d, Ogre::Vector3 dari) {
  auto kena = d.sinar(dari, dari - Ogre::Vector3(0, 100, 0));
  if (!kena) return std::nullopt;
  return kena->jarak;
}

TEST(Dunia, BentukDitambahDanDihapusSaatBerjalan) {
  DuniaFisika d;
  const IdBadan a = d.tambah_kotak({1, 2, 3}, {{0, 0, 0}});
  const IdBadan b = d.tambah_kotak({1, 2, 3}, {{5, 0, 0}});
  const IdBadan c = d.tambah_silinder(0.5f, 2, {{10, 0, 0}});
  const Segitiga m = pelat_cincin(1, 2, 0, 0.2f, 12);
  const IdBadan e = d.tambah_mesh(m.titik, m.indeks, {{20, 0, 0}});
  ASSERT_TRUE(a && b && c && e);
  EXPECT_EQ(d.jumlah_badan_statis(), 4u);
  EXPECT_EQ(d.jumlah_bentuk(), 3u);  // the two equal boxes share one shape

  EXPECT_TRUE(d.hapus(b));
  EXPECT_FALSE(d.hapus(b));
  EXPECT_FALSE(d.ada(b));
  EXPECT_EQ(d.jumlah_badan_statis(), 3u);
  EXPECT_EQ(d.jumlah_bentuk(), 3u);
  EXPECT_TRUE(d.hapus(a));
  EXPECT_EQ(d.jumlah_bentuk(), 2u);
  EXPECT_FALSE(d.sinar({0, 5, 0}, {0, -5, 0}));  // gone from the world, not only from the count
  EXPECT_TRUE(d.hapus(c));
  EXPECT_TRUE(d.hapus(e));
  EXPECT_EQ(d.jumlah_badan_statis(), 0u);
  EXPECT_EQ(d.jumlah_bentuk(), 0u);
}

TEST(Dunia, MasukanRusakDitolak) {
  DuniaFisika d;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(d.tambah_kotak({-1, 1, 1}), 0u);
  EXPECT_EQ(d.tambah_kotak({nan, 1, 1}), 0u);
  EXPECT_EQ(d.tambah_silinder(1, -2), 0u);
  EXPECT_EQ(d.tambah_kotak({1, 1, 1}, {{0, 0, 0}, Ogre::Quaternion(0, 0, 0, 0)}), 0u);
  const std::vector<Ogre::Vector3> titik = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const std::vector<std::uint32_t> rusak = {0, 1, 3};
  const std::vector<std::uint32_t> tak_lengkap = {0, 1};
  EXPECT_EQ(d.tambah_mesh(titik, rusak), 0u);
  EXPECT_EQ(d.tambah_mesh(titik, tak_lengkap), 0u);
  EXPECT_EQ(d.tambah_mesh(std::span<const Ogre::Vector3>{}, rusak), 0u);
  EXPECT_EQ(d.jumlah_badan_statis(), 0u);
  EXPECT_FALSE(d.atur_letak(12345, {}));
  EXPECT_FALSE(d.sinar({0, 0, 0}, {0, 0, 0}));
  EXPECT_EQ(d.panjang_lengan({0, 0, 0}, {0, 0, 0}, 5), 0.0f);
}

// Each shape hit from above and from the side where its surface really is.
TEST(Dunia, SinarMengenaiPermukaanBentuk) {
  DuniaFisika d;
  d.tambah_kotak({2, 1, 2}, {{0, 0.5f, 0}});
  d.tambah_silinder(1.5f, 4, {{10, 2, 0}});
  const Segitiga m = pelat_cincin(2, 3, 1, 0.3f);
  d.tambah_mesh(m.titik, m.indeks, {{-10, 0, 0}});
  d.tambah_kotak({2, 2, 2}, {{0, 1, 10}, putar_y(Ogre::Math::PI / 4)});

  EXPECT_NEAR(*jarak_ke_bawah(d, {0, 5, 0}), 4.0f, 1e-3f);
  EXPECT_NEAR(*jarak_ke_bawah(d, {10, 5, 0}), 1.0f, 1e-3f);
  EXPECT_NEAR(*jarak_ke_bawah(d, {-7.5f, 5, 0}), 4.0f, 1e-3f);  // on the ring
  EXPECT_FALSE(jarak_ke_bawah(d, {-10, 5, 0}));                 // through its hole
  auto samping = d.sinar({20, 2, 0}, {0, 2, 0});
  ASSERT_TRUE(samping);
  EXPECT_NEAR(samping->titik.x, 11.5f, 0.01f);
  EXPECT_NEAR(samping->normal.x, 1.0f, 1e-3f);
  // A turned box: its corner, not its face, points along +X.
  auto sudut = d.sinar({5, 1, 10}, {0, 1, 10});
  ASSERT_TRUE(sudut);
  EXPECT_NEAR(sudut->titik.x, std::sqrt(2.0f), 0.01f);
}

TEST(Dunia, SinarMelewatiKarakterDanPemicu) {
  DuniaFisika d;
  tanah(d);
  BadanKarakter badan(d, {0, 0, 0});
  d.tambah_pemicu({4, 4, 4}, {{0, 1, 0}}, nullptr);
  auto kena = d.sinar({0, 5, 0}, {0, -5, 0});
  ASSERT_TRUE(kena);
  EXPECT_NEAR(kena->titik.y, 0.0f, 1e-3f);
}

TEST(Dunia, PemicuMelaporkanMasukDanKeluarSekaliSaja) {
  DuniaFisika d;
  tanah(d);
  BadanKarakter pemain(d, {0, 0, 0});
  BadanKarakter lain(d, {2, 0, 0});
  struct Laporan {
    IdBadan badan;
    bool masuk;
  };
  std::vector<Laporan> pintu, semua, untuk_lain;
  // The entrance sensor of the mall, crossed by the local player walking toward -Z.
  const Ogre::Vector3 ukuran(4.0f, 2.4f, 7.0f);
  const mesin::Letak letak{{0, 1.2f, -8}};
  d.tambah_pemicu(
      ukuran, letak,
      [&](IdBadan b, bool m) {
        pintu.push_back({b, m});
      },
      pemain.id());
  d.tambah_pemicu(ukuran, letak, [&](IdBadan b, bool m) { semua.push_back({b, m}); });
  d.tambah_pemicu(
      ukuran, letak,
      [&](IdBadan b, bool m) {
        untuk_lain.push_back({b, m});
      },
      99999);
  EXPECT_EQ(d.jumlah_pemicu(), 3u);

  Pejalan jalan{pemain};
  for (int i = 0; i < 6 * 60; ++i) jalan.langkah(d, {0, 0, -1});  // 21 m: through and out
  ASSERT_LT(pemain.posisi().z, -12.0f);
  ASSERT_EQ(pintu.size(), 2u);
  EXPECT_EQ(pintu[0].badan, pemain.id());
  EXPECT_TRUE(pintu[0].masuk);
  EXPECT_EQ(pintu[1].badan, pemain.id());
  EXPECT_FALSE(pintu[1].masuk);
  EXPECT_EQ(semua.size(), 2u);  // the other body never came near
  EXPECT_TRUE(untuk_lain.empty());

  // Teleporting into the volume and out again reports as well.
  pemain.pindah_ke({0, 0, -8});
  d.langkah(DT);
  pemain.pindah_ke({0, 0, 20});
  d.langkah(DT);
  ASSERT_EQ(pintu.size(), 4u);
  EXPECT_TRUE(pintu[2].masuk);
  EXPECT_FALSE(pintu[3].masuk);
}

TEST(Dunia, PemicuBisaDiarahkanKeBadanLainNanti) {
  DuniaFisika d;
  // Built before the player exists, as the world builds its doors; watches everyone until told.
  std::vector<IdBadan> masuk;
  const IdBadan p = d.tambah_pemicu({2, 2, 2}, {{0, 1, 0}}, [&](IdBadan b, bool m) {
    if (m) masuk.push_back(b);
  });
  BadanKarakter tamu(d, {0, 0, 0});
  BadanKarakter pemain(d, {10, 0, 0});
  d.langkah(DT);
  ASSERT_EQ(masuk, std::vector<IdBadan>{tamu.id()});
  ASSERT_TRUE(d.atur_diamati(p, pemain.id()));
  EXPECT_FALSE(d.atur_diamati(12345, pemain.id()));
  tamu.pindah_ke({0, 0, 30});
  d.langkah(DT);
  tamu.pindah_ke({0, 0, 0});
  pemain.pindah_ke({0.5f, 0, 0});
  d.langkah(DT);
  EXPECT_EQ(masuk, (std::vector<IdBadan>{tamu.id(), pemain.id()}));
}

TEST(Dunia, PemicuTerputarMemakaiBentuknyaBukanKotakSejajar) {
  DuniaFisika d;
  int masuk = 0;
  // A lift sensor turned 45°: its axis-aligned bounds cover the point (1.9, 1, 1.9), the box does not.
  d.tambah_pemicu({3, 2, 3}, {{0, 1, 0}, putar_y(Ogre::Math::PI / 4)}, [&](IdBadan, bool m) { masuk += m ? 1 : -1; });
  BadanKarakter badan(d, {1.9f + 0.3f, 0, 1.9f + 0.3f});
  d.langkah(DT);
  EXPECT_EQ(masuk, 0);
  badan.pindah_ke({0.5f, 0, 0.5f});
  d.langkah(DT);
  EXPECT_EQ(masuk, 1);
}

TEST(Dunia, PemicuBolehMenghapusDirinyaSendiri) {
  DuniaFisika d;
  IdBadan id = 0;
  int laporan = 0;
  id = d.tambah_pemicu({2, 2, 2}, {{0, 1, 0}}, [&](IdBadan, bool) {
    ++laporan;
    d.hapus(id);
  });
  BadanKarakter badan(d, {0, 0, 0});
  d.langkah(DT);
  d.langkah(DT);
  EXPECT_EQ(laporan, 1);
  EXPECT_FALSE(d.ada(id));
}

TEST(Dunia, LenganKameraMemendekDiDinding) {
  DuniaFisika d;
  tanah(d);
  d.tambah_kotak({10, 4, 0.5f}, {{0, 2, 3.25f}});  // face at z = 3, 3 m behind the pivot
  BadanKarakter pemain(d, {0, 0, 0});              // the pivot is inside the player's own body
  const Ogre::Vector3 poros(0, 1.5f, 0);
  EXPECT_NEAR(d.panjang_lengan(poros, {0, 0, 1}, 5.0f, 0.2f), 2.8f, 1e-3f);
  EXPECT_NEAR(d.panjang_lengan(poros, {0, 0, -1}, 5.0f, 0.2f), 5.0f, 1e-6f);
  EXPECT_NEAR(d.panjang_lengan(poros, {0, 0, 1}, 2.5f, 0.2f), 2.5f, 1e-6f);  // wall beyond its end
  EXPECT_NEAR(d.panjang_lengan(poros, {0, 0, 1}, 5.0f, 0.2f, 0.1f), 2.7f, 0.01f);
  // Looking steeply down: the ground 1.5 m below stops it.
  EXPECT_NEAR(d.panjang_lengan(poros, {0, -1, 0}, 5.0f, 0.2f), 1.3f, 1e-3f);
  EXPECT_EQ(d.panjang_lengan({0, 1.5f, 2.9f}, {0, 0, 1}, 5.0f, 0.2f), 0.0f);  // closer than the margin
}

TEST_F(AdeganOgre, BadanMengikutiNodeYangBergerak) {
  DuniaFisika d;
  Ogre::SceneNode* induk = _sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 0, 0));
  Ogre::SceneNode* node = induk->createChildSceneNode(Ogre::Vector3(0, 1, 0));
  const IdBadan bergerak = d.tambah_kotak({2, 2, 2});
  ASSERT_TRUE(d.ikuti_node(bergerak, node, true));
  EXPECT_NEAR(*jarak_ke_bawah(d, {10, 5, 0}), 3.0f, 1e-3f);

  // Moving and turning the parent moves the body on the next tick.
  induk->setPosition(0, 0, 10);
  d.langkah(DT);
  EXPECT_FALSE(jarak_ke_bawah(d, {10, 5, 0}));
  EXPECT_NEAR(*jarak_ke_bawah(d, {0, 5, 10}), 3.0f, 1e-3f);
  induk->yaw(Ogre::Degree(45));
  d.langkah(DT);
  auto sudut = d.sinar({5, 1, 10}, {0, 1, 10});
  ASSERT_TRUE(sudut);
  EXPECT_NEAR(sudut->titik.x, std::sqrt(2.0f), 0.01f);
  // Scaling the node scales the body.
  node->setScale(2, 2, 2);
  d.langkah(DT);
  EXPECT_NEAR(*jarak_ke_bawah(d, {0, 5, 10}), 2.0f, 1e-3f);

  // A body that is not marked as moving keeps its place until it is synchronised.
  Ogre::SceneNode* tetap = _sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(-10, 0, 0));
  const IdBadan diam = d.tambah_silinder(1, 2);
  ASSERT_TRUE(d.ikuti_node(diam, tetap, false, {{0, 1, 0}}));
  EXPECT_NEAR(*jarak_ke_bawah(d, {-10, 5, 0}), 3.0f, 1e-3f);
  tetap->setPosition(-20, 0, 0);
  d.langkah(DT);
  EXPECT_TRUE(jarak_ke_bawah(d, {-10, 5, 0}));
  EXPECT_TRUE(d.selaraskan(diam));
  EXPECT_FALSE(jarak_ke_bawah(d, {-10, 5, 0}));
  EXPECT_NEAR(*jarak_ke_bawah(d, {-20, 5, 0}), 3.0f, 1e-3f);
  EXPECT_EQ(d.jumlah_bergerak(), 1u);

  // Destroying a node removes its bodies; its parent's body is untouched.
  _sm->destroySceneNode(node);
  EXPECT_FALSE(d.ada(bergerak));
  EXPECT_EQ(d.jumlah_bergerak(), 0u);
  EXPECT_EQ(d.jumlah_badan_statis(), 1u);
  d.langkah(DT);
}

TEST_F(AdeganOgre, PemicuPadaNodeBergerakMenemukanBadan) {
  DuniaFisika d;
  tanah(d);
  BadanKarakter badan(d, {0, 0, 0});
  int masuk = 0;
  Ogre::SceneNode* node = _sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 0, 0));
  const IdBadan p = d.tambah_pemicu({2, 2, 2}, {}, [&](IdBadan, bool m) { masuk += m; });
  ASSERT_TRUE(d.ikuti_node(p, node, true, {{0, 1, 0}}));
  d.langkah(DT);
  EXPECT_EQ(masuk, 0);
  node->setPosition(0.5f, 0, 0);
  d.langkah(DT);
  EXPECT_EQ(masuk, 1);
  EXPECT_NEAR(d.letak(p)->posisi.y, 1.0f, 1e-5f);
}

TEST_F(AdeganOgre, PendengarNodeLamaTetapDipanggil) {
  struct Hitung : Ogre::Node::Listener {
    int hancur = 0;
    void nodeDestroyed(const Ogre::Node*) override { ++hancur; }
  } hitung;
  DuniaFisika d;
  Ogre::SceneNode* node = _sm->getRootSceneNode()->createChildSceneNode();
  node->setListener(&hitung);
  const IdBadan a = d.tambah_kotak({1, 1, 1});
  ASSERT_TRUE(d.ikuti_node(a, node, false));
  EXPECT_TRUE(d.hapus(a));
  EXPECT_EQ(node->getListener(), &hitung);  // given back once the node has no bodies
  const IdBadan b = d.tambah_kotak({1, 1, 1});
  ASSERT_TRUE(d.ikuti_node(b, node, true));
  _sm->destroySceneNode(node);
  EXPECT_EQ(hitung.hancur, 1);
  EXPECT_FALSE(d.ada(b));
}

TEST_F(AdeganOgre, DuniaHilangSebelumNodeDanKarakter) {
  Ogre::SceneNode* node = _sm->getRootSceneNode()->createChildSceneNode();
  auto d = std::make_unique<DuniaFisika>();
  ASSERT_TRUE(d->ikuti_node(d->tambah_kotak({1, 1, 1}), node, true));
  auto badan = std::make_unique<BadanKarakter>(*d, Ogre::Vector3(0, 5, 0));
  d.reset();
  EXPECT_EQ(node->getListener(), nullptr);
  badan->kecepatan = {1, 0, 0};
  badan->gerak_dan_geser(1.0f);
  EXPECT_EQ(badan->posisi(), Ogre::Vector3(1, 5, 0));
  _sm->destroySceneNode(node);
}

// ---------------------------------------------------------------------------------------------
// Rays against boxes of the sizes the city builds (a shop kiosk of 2.5 × 3.6 × 6.8), from every
// height and side, after the boxes are moved, turned or scaled, and when boxes share a shape.

struct BarisSinar {
  const char* nama;
  Ogre::Vector3 dari, ke;
  bool kena;
  Ogre::Vector3 titik{0, 0, 0};   // expected first solid point
  Ogre::Vector3 normal{0, 0, 0};  // expected surface normal there
};

void periksa_sinar(const DuniaFisika& d, const std::vector<BarisSinar>& baris) {
  for (const BarisSinar& b : baris) {
    SCOPED_TRACE(::testing::Message() << b.nama << " " << b.dari << " -> " << b.ke);
    const auto kena = d.sinar(b.dari, b.ke);
    ASSERT_EQ(kena.has_value(), b.kena);
    if (!kena) continue;
    EXPECT_NEAR(kena->titik.distance(b.titik), 0.0f, 0.015f) << kena->titik;
    EXPECT_NEAR(kena->normal.dotProduct(b.normal), 1.0f, 1e-3f) << kena->normal;
    EXPECT_NEAR(kena->jarak, b.dari.distance(b.titik), 0.015f);
  }
}

const Ogre::Vector3 KIOS(2.5f, 3.6f, 6.8f);

// Straight down onto a box top at height `atas`, `tinggi` above it, at (x, z).
BarisSinar dari_atas(const char* nama, float x, float z, float atas, float tinggi, bool kena = true) {
  return {nama, {x, atas + tinggi, z}, {x, atas - 30, z}, kena, {x, atas, z}, {0, 1, 0}};
}

TEST(Dunia, SinarMengenaiKotakDariSegalaTinggiDanSisi) {
  DuniaFisika d;
  tanah(d);
  const Ogre::Vector3 c(30, 1.8f, 0);  // stands on the ground, top at 3.6
  d.tambah_kotak(KIOS, {c});
  std::vector<BarisSinar> baris;
  static constexpr float TINGGI[] = {0.5f, 2, 5, 10, 15, 20, 50, 200};
  struct Geser {
    float x, z;
  };
  static constexpr Geser GESER[] = {{0, 0}, {1.0f, 2.5f}, {-1.2f, -3.3f}, {0.6f, -1.7f}, {-0.3f, 3.35f}};
  for (float h : TINGGI)
    for (Geser g : GESER) baris.push_back(dari_atas("dari atas", c.x + g.x, c.z + g.z, 3.6f, h));
  // Just outside the top's edges the ray falls on to the ground.
  for (float h : {5.0f, 10.0f, 20.0f}) {
    baris.push_back(dari_atas("di luar sisi x", c.x + 1.3f, c.z, 0, h + 3.6f));
    baris.push_back(dari_atas("di luar sisi z", c.x, c.z - 3.45f, 0, h + 3.6f));
  }
  // Sideways through the box, from both ends of each axis and slanted.
  baris.push_back({"samping +x", {c.x + 20, 1, 2}, {c.x - 20, 1, 2}, true, {c.x + 1.25f, 1, 2}, {1, 0, 0}});
  baris.push_back({"samping -x", {c.x - 10, 3, -3}, {c.x + 10, 3, -3}, true, {c.x - 1.25f, 3, -3}, {-1, 0, 0}});
  baris.push_back({"samping -z", {c.x + 0.8f, 3, -15}, {c.x + 0.8f, 3, 15}, true, {c.x + 0.8f, 3, -3.4f}, {0, 0, -1}});
  baris.push_back({"samping +z", {c.x - 1, 0.5f, 40}, {c.x - 1, 0.5f, 0}, true, {c.x - 1, 0.5f, 3.4f}, {0, 0, 1}});
  baris.push_back(
      {"miring", {c.x + 11.25f, 11.6f, 1}, {c.x + 0.25f, 0.6f, 1}, true, {c.x + 1.25f, 1.6f, 1}, {1, 0, 0}});
  baris.push_back({"lewat di atas", {c.x + 20, 3.7f, 0}, {c.x - 20, 3.7f, 0}, false});
  periksa_sinar(d, baris);
}

TEST(Dunia, SinarMengenaiKotakYangDipindahDanDiputar) {
  DuniaFisika d;
  const IdBadan a = d.tambah_kotak(KIOS);
  const IdBadan b = d.tambah_kotak(KIOS, {{0, 0, 40}});  // shares the shape with a
  ASSERT_EQ(d.jumlah_bentuk(), 1u);
  // a: moved far and turned a quarter, so its long side now runs along X (half 3.4 × 1.25).
  const Ogre::Vector3 pa(-30, 1.8f, 20);
  ASSERT_TRUE(d.atur_letak(a, {pa, putar_y(Ogre::Math::HALF_PI)}));
  // b: moved up and turned 30° about Y.
  const Ogre::Vector3 pb(15, 11.8f, -25);
  ASSERT_TRUE(d.atur_letak(b, {pb, putar_y(Ogre::Math::PI / 6)}));
  const Ogre::Vector3 lokal_b = putar_y(Ogre::Math::PI / 6) * Ogre::Vector3(1.0f, 0, 3.0f);
  std::vector<BarisSinar> baris;
  for (float h : {1.0f, 5.0f, 10.0f, 20.0f, 60.0f}) {
    baris.push_back(dari_atas("a, pusat", pa.x, pa.z, 3.6f, h));
    baris.push_back(dari_atas("a, ujung panjang", pa.x + 3.0f, pa.z + 1.0f, 3.6f, h));
    baris.push_back(dari_atas("b, sudut terputar", pb.x + lokal_b.x, pb.z + lokal_b.z, 13.6f, h));
    baris.push_back({"a, tempat lama", {0, h, 0}, {0, -30, 0}, false});
    baris.push_back({"b, tempat lama", {0, h, 40}, {0, -30, 40}, false});
  }
  baris.push_back(
      {"a, samping panjang", {pa.x + 20, 1, pa.z}, {pa.x - 20, 1, pa.z}, true, {pa.x + 3.4f, 1, pa.z}, {1, 0, 0}});
  baris.push_back({"a, samping pendek",
                   {pa.x + 2, 2, pa.z - 10},
                   {pa.x + 2, 2, pa.z + 10},
                   true,
                   {pa.x + 2, 2, pa.z - 1.25f},
                   {0, 0, -1}});
  periksa_sinar(d, baris);
}

TEST_F(AdeganOgre, SinarMengenaiKotakBerbagiBentukDenganSkalaBerbeda) {
  DuniaFisika d;
  // Unit boxes sized by their nodes' scales, as the world builds its kiosks and crates.
  Ogre::SceneNode* besar = _sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1.8f, 0));
  besar->setScale(KIOS);
  Ogre::SceneNode* kecil = _sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(20, 0.5f, 0));
  Ogre::SceneNode* tumbuh = _sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(40, 0.5f, 0));
  const IdBadan b1 = d.tambah_kotak({1, 1, 1});
  const IdBadan b2 = d.tambah_kotak({1, 1, 1});
  const IdBadan b3 = d.tambah_kotak({1, 1, 1});
  ASSERT_TRUE(d.ikuti_node(b1, besar, false));
  ASSERT_TRUE(d.ikuti_node(b2, kecil, false));
  ASSERT_TRUE(d.ikuti_node(b3, tumbuh, true));
  // A box made at the kiosk's size outright shares the scaled box's shape.
  const IdBadan b4 = d.tambah_kotak(KIOS, {{0, 1.8f, 20}});
  ASSERT_TRUE(b4);
  EXPECT_EQ(d.jumlah_bentuk(), 2u);

  std::vector<BarisSinar> baris;
  for (float h : {1.0f, 10.0f, 20.0f}) {
    baris.push_back(dari_atas("besar", 1.0f, 3.0f, 3.6f, h));
    baris.push_back(dari_atas("kecil", 20.4f, 0.4f, 1.0f, h));
    baris.push_back({"kecil, di luar", {20.6f, h, 0}, {20.6f, -30, 0}, false});
    baris.push_back(dari_atas("sama ukuran", -1.0f, 23.0f, 3.6f, h));
    baris.push_back(dari_atas("tumbuh, belum", 40.4f, 0.4f, 1.0f, h));
  }
  periksa_sinar(d, baris);

  // Growing one node to the kiosk's size and moving it leaves the boxes that shared its old shape.
  tumbuh->setScale(KIOS);
  tumbuh->setPosition(40, 1.8f, 10);
  tumbuh->yaw(Ogre::Degree(90));
  d.langkah(DT);
  baris.clear();
  for (float h : {1.0f, 10.0f, 20.0f}) {
    baris.push_back(dari_atas("tumbuh, ujung", 43.0f, 10.5f, 3.6f, h));
    baris.push_back({"tumbuh, tempat lama", {40, h, 0}, {40, -30, 0}, false});
    baris.push_back(dari_atas("kecil tetap", 20.4f, 0.4f, 1.0f, h));
    baris.push_back({"kecil tetap, di luar", {20.6f, h, 0}, {20.6f, -30, 0}, false});
    baris.push_back(dari_atas("besar tetap", 1.0f, 3.0f, 3.6f, h));
  }
  baris.push_back({"tumbuh, samping", {60, 1, 10}, {40, 1, 10}, true, {43.4f, 1, 10}, {1, 0, 0}});
  periksa_sinar(d, baris);
  EXPECT_EQ(d.jumlah_bentuk(), 2u);
}

TEST(Dunia, LenganKameraMemendekDiKotakDariSegalaArah) {
  DuniaFisika d;
  d.tambah_kotak(KIOS, {{0, 1.8f, 0}});
  struct Baris {
    Ogre::Vector3 poros, arah;
    float bebas;  // distance to the box
  };
  static const Baris BARIS[] = {
      {{0.5f, 13.6f, 1}, {0, -1, 0}, 10},  // looking straight down from 10 m
      {{-1, 23.6f, -3}, {0, -1, 0}, 20},           {{6.25f, 2, 2}, {-1, 0, 0}, 5}, {{0.5f, 1, -8.4f}, {0, 0, 1}, 5},
      {{1.1f, 8.6f, 3.2f}, {0, -1, 0}, 5},  // near a corner of the top
      {{-0.9f, 3.6f + 15, -2.7f}, {0, -1, 0}, 15},
  };
  for (const Baris& b : BARIS) {
    EXPECT_NEAR(d.panjang_lengan(b.poros, b.arah, 30, 0.2f), b.bebas - 0.2f, 0.015f);
    EXPECT_NEAR(d.panjang_lengan(b.poros, b.arah, 30, 0.2f, 0.1f), b.bebas - 0.3f, 0.02f);
    EXPECT_NEAR(d.panjang_lengan(b.poros, b.arah, b.bebas - 1, 0.2f), b.bebas - 1, 1e-5f);
  }
}

TEST(Dunia, SinarMengenaiSilinderDanTidakDariDalam) {
  DuniaFisika d;
  // A pillar of 0.6 m radius and 4 m, turned on its side along X as a fallen trunk.
  d.tambah_silinder(0.6f, 4, {{0, 2, 0}});
  d.tambah_silinder(0.6f, 4, {{0, 0.6f, 10}, {Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_Z}});
  const float s = 0.6f / std::sqrt(2.0f);
  std::vector<BarisSinar> baris;
  for (float h : {1.0f, 10.0f, 20.0f}) {
    baris.push_back(dari_atas("tiang, atas", 0.3f, -0.4f, 4, h));
    baris.push_back({"tiang, di luar", {0.45f, 4 + h, 0.45f}, {0.45f, -10, 0.45f}, false});
    baris.push_back(dari_atas("batang, puncak", 1.5f, 10, 1.2f, h));
  }
  baris.push_back({"tiang, samping", {10, 1, 0}, {-10, 1, 0}, true, {0.6f, 1, 0}, {1, 0, 0}});
  baris.push_back(
      {"tiang, serong", {10, 3, 10}, {-10, 3, -10}, true, {s, 3, s}, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}});
  baris.push_back({"batang, ujung", {10, 0.6f, 10}, {-10, 0.6f, 10}, true, {2, 0.6f, 10}, {1, 0, 0}});
  // Starting inside a solid: the ray leaves it and finds the next thing only.
  baris.push_back({"dari dalam tiang", {0, 0.6f, 0}, {0, 0.6f, 20}, true, {0, 0.6f, 9.4f}, {0, 0, -1}});
  periksa_sinar(d, baris);
}

}  // namespace
