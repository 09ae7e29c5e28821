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
  EXPECT_FALSE(jarak_ke_bawah(d, {-10, 5, 0}));                  // through its hole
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
  d.tambah_pemicu(ukuran, letak, [&](IdBadan b, bool m) { pintu.push_back({b, m}); }, pemain.id());
  d.tambah_pemicu(ukuran, letak, [&](IdBadan b, bool m) { semua.push_back({b, m}); });
  d.tambah_pemicu(ukuran, letak, [&](IdBadan b, bool m) { untuk_lain.push_back({b, m}); }, 99999);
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
  d.tambah_pemicu({3, 2, 3}, {{0, 1, 0}, putar_y(Ogre::Math::PI / 4)},
                  [&](IdBadan, bool m) { masuk += m ? 1 : -1; });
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
  BadanKarakter pemain(d, {0, 0, 0});                // the pivot is inside the player's own body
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

}  // namespace
