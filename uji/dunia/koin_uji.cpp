// Coins and interactive boards: the coin table and its ids, the one spinning mesh for all coins
// with taken coins left out, and boards whose text only their own `tulis_papan` changes.
#include <OgreEntity.h>
#include <OgreSubEntity.h>

#include <cmath>
#include <string>

#include "mesin/grafis/gabungan.hpp"
#include "uji/dunia/dunia_uji.hpp"

namespace {

using Ogre::Vector3;
using skrip::Dunia;

struct BarisKoin {
  const char* id;
  Vector3 titik;  // on the floor, rounded to centimetres
};

// The stored ids and where their coins stand; the order is what the wallet files rely on.
const BarisKoin KOIN[] = {
    {"k0", {29.96f, 0, 7.97f}},     {"k1", {21.96f, 0, 21.88f}},    {"k2", {8.08f, 0, 29.93f}},
    {"k3", {-7.97f, 0, 29.96f}},    {"k4", {-21.88f, 0, 21.96f}},   {"k5", {-29.93f, 0, 8.08f}},
    {"k6", {-29.96f, 0, -7.97f}},   {"k7", {-21.96f, 0, -21.88f}},  {"k8", {-8.08f, 0, -29.93f}},
    {"k9", {7.97f, 0, -29.96f}},    {"k10", {21.88f, 0, -21.96f}},  {"k11", {29.93f, 0, -8.08f}},
    {"k12", {-9.96f, 0, 3.63f}},    {"k13", {9.96f, 0, -3.63f}},    {"k14", {-9.44f, 4, -4.81f}},
    {"k15", {9.44f, 4, 4.81f}},     {"k16", {-2.92f, 8, -10.19f}},  {"k17", {2.92f, 8, 10.19f}},
    {"k18", {5.46f, 12, -9.09f}},   {"k19", {-5.46f, 12, 9.09f}},   {"k20", {10.37f, 16, -2.20f}},
    {"k21", {-10.37f, 16, 2.20f}},  {"k22", {8.68f, 20, 6.08f}},    {"k23", {-8.68f, 20, -6.08f}},
    {"k24", {1.48f, 24, 10.50f}},   {"k25", {-1.48f, 24, -10.50f}}, {"k26", {-6.67f, 28, 8.24f}},
    {"k27", {6.67f, 28, -8.24f}},   {"k28", {-10.57f, 32, 0.74f}},  {"k29", {10.57f, 32, -0.74f}},
    {"k30", {55.62f, 0, 23.04f}},   {"k31", {55.62f, 0, -23.04f}},  {"k32", {-55.62f, 0, 23.04f}},
    {"k33", {-55.62f, 0, -23.04f}}, {"k34", {0, 0, 49.60f}},        {"k35", {-49.60f, 0, 0}},
    {"k36", {-38.40f, 0, -38.40f}}, {"k37", {38.40f, 0, -38.40f}},  {"k38", {38.40f, 0, 38.40f}},
    {"k39", {49.60f, 0, 0}},        {"k40", {-8.00f, 0, -50.50f}},  {"k41", {8.00f, 0, -50.50f}},
    {"k42", {-29.00f, 0, 51.00f}},
};

class Koin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fisika = new mesin::DuniaFisika();
    dunia = &uji::dunia_baru(*fisika);
    dunia->_sebar_koin();
    uji::bingkai(2);
  }
  static void TearDownTestSuite() {
    uji::buang(*dunia);
    delete fisika;
  }
  static inline mesin::DuniaFisika* fisika = nullptr;
  static inline Dunia* dunia = nullptr;
};

TEST_F(Koin, TableOfSpotsAndIds) {
  ASSERT_EQ(dunia->koin.size(), std::size(KOIN));
  for (std::size_t i = 0; i < std::size(KOIN); ++i) {
    SCOPED_TRACE(KOIN[i].id);
    const auto& k = dunia->koin[i];
    EXPECT_EQ(k.id, KOIN[i].id);
    ASSERT_NE(k.figur, nullptr);
    const Vector3 p = k.figur->posisi_dunia() - Vector3(0, 1.0f, 0);
    EXPECT_NEAR(p.x, KOIN[i].titik.x, 0.006f);
    EXPECT_NEAR(p.y, KOIN[i].titik.y, 1e-4f);
    EXPECT_NEAR(p.z, KOIN[i].titik.z, 0.006f);
  }
}

TEST_F(Koin, CourtCoinsAtTheirShareOfEachCourtCentre) {
  for (std::size_t i = 0; i < Dunia::LAPANGAN.size(); ++i) {
    SCOPED_TRACE(Dunia::LAPANGAN[i].jenis);
    const Vector3 c = Dunia::_titik_lapangan(Dunia::LAPANGAN[i].sudut_derajat);
    const Vector3 p = dunia->koin[30 + i].figur->posisi_dunia();
    EXPECT_NEAR(p.x, c.x * 0.86f, 1e-3f);
    EXPECT_NEAR(p.z, c.z * 0.86f, 1e-3f);
    EXPECT_NEAR(Vector3(p.x, 0, p.z).length(), 60.2f, 1e-3f);
  }
}

TEST_F(Koin, AllCoinsAreOneMeshOfOnePart) {
  // Two disc materials from the world's cache and the letter's, differing only in colour and
  // glow: one palette part, one draw for every coin.
  auto* g = dunia->koin_simpul();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(uji::hitung(*g).jala, 0);
  ASSERT_EQ(g->objek().size(), 1u);
  auto* e = dynamic_cast<Ogre::Entity*>(g->objek()[0]);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->getNumSubEntities(), 1u);
  std::vector<Ogre::Vector2> uv;
  EXPECT_EQ(e->getSubEntity(0)->getMaterial(),
            mesin::bahan_palet({dunia->_bahan("#ffc83d", 0.9f), dunia->_bahan("#f0a800", 0.6f), dunia->_bahan("#7a4a00")},
                               uv));
  ASSERT_EQ(uv.size(), 3u);
  EXPECT_FLOAT_EQ(uv[0].y, 0.9f);  // the glow rides on the vertices
  EXPECT_FLOAT_EQ(uv[1].y, 0.6f);
  // A second call builds nothing more.
  dunia->_sebar_koin();
  EXPECT_EQ(dunia->koin.size(), std::size(KOIN));
}

TEST_F(Koin, FiguresSpinOnceIn2_4Seconds) {
  const float a = dunia->koin[0].figur->yaw();
  uji::bingkai(1, 0.3);  // an eighth of a turn
  const float b = dunia->koin[0].figur->yaw();
  float beda = std::remainder(b - a, 2 * Ogre::Math::PI);
  EXPECT_NEAR(std::abs(beda), Ogre::Math::PI / 4, 1e-3f);
  EXPECT_FLOAT_EQ(dunia->koin[7].figur->yaw(), b);  // all in step
}

TEST_F(Koin, HiddenFigureLeavesItsCoinOut) {
  const int awal = dunia->koin_tampil();
  EXPECT_EQ(awal, static_cast<int>(std::size(KOIN)));
  dunia->koin[5].figur->atur_terlihat(false);
  dunia->koin[42].figur->atur_terlihat(false);
  uji::bingkai();
  EXPECT_EQ(dunia->koin_tampil(), awal - 2);
  EXPECT_FALSE(dunia->koin[5].figur->terlihat());
  EXPECT_TRUE(dunia->koin[6].figur->terlihat());
}

// ---- Boards ------------------------------------------------------------------------------------

struct BarisPapan {
  const char* id;
  Vector3 pos;
  float rot;
  float lebar;
  Vector3 zona;  // 1.6 m in front of the board
  int bungkus;   // wrap width in label pixels: 0.3 m narrower than the board
};

const BarisPapan PAPAN[] = {
    {"mall-ai", {3, 4, -12}, 0, 3.0f, {3, 4, -10.4f}, 270},
    {"kantor", {-5, 28, 2}, Ogre::Math::HALF_PI, 3.6f, {-3.4f, 28, 2}, 330},
    {"lebar", {0, 0, 40}, Ogre::Math::PI, 4.0f, {0, 0, 38.4f}, 370},
};

class Papan : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fisika = new mesin::DuniaFisika();
    dunia = &uji::dunia_baru(*fisika);
    for (const auto& b : PAPAN) dunia->_papan_interaktif(b.id, b.pos, b.rot, b.lebar);
    uji::bingkai();
  }
  static void TearDownTestSuite() {
    uji::buang(*dunia);
    delete fisika;
  }
  static inline mesin::DuniaFisika* fisika = nullptr;
  static inline Dunia* dunia = nullptr;
};

TEST_F(Papan, ZoneInFrontAndLabelWithinTheBoard) {
  ASSERT_EQ(dunia->zona.size(), std::size(PAPAN));
  for (std::size_t i = 0; i < std::size(PAPAN); ++i) {
    const auto& b = PAPAN[i];
    SCOPED_TRACE(b.id);
    const auto& z = dunia->zona[i];
    EXPECT_EQ(z.jenis, "papan");
    EXPECT_EQ(z.id, b.id);
    EXPECT_FLOAT_EQ(z.r, 2.2f);
    EXPECT_LT(z.pos.distance(b.zona), 1e-4f);
    ASSERT_TRUE(dunia->_papan_teks.count(b.id));
    const mesin::Label* l = dunia->_papan_teks.at(b.id);
    EXPECT_EQ(l->teks(), "INTERACTIVE BOARD\nStand in front of the board to choose a view.");
    EXPECT_EQ(l->spes().lebar_bungkus, b.bungkus);
    EXPECT_EQ(l->spes().garis, 0);
    EXPECT_LE(l->ukuran().x, b.lebar - 0.3f + 1e-3f);
    // The label faces the same way as the board and stands on its screen.
    const Vector3 depan = l->orientasi_dunia() * Vector3::UNIT_Z;
    EXPECT_LT(depan.distance((b.zona - b.pos) / 1.6f), 1e-4f);
    EXPECT_NEAR(l->posisi_dunia().y, b.pos.y + 1.95f, 1e-4f);
  }
}

TEST_F(Papan, WritingChangesOnlyThatBoard) {
  const std::string awal = dunia->_papan_teks.at("mall-ai")->teks();
  const std::string panjang = "THIS WEEK'S SPRINT\n• Metaverse demo for clients\n• Virtual job fair, Oct 28";
  dunia->tulis_papan("kantor", panjang);
  EXPECT_EQ(dunia->_papan_teks.at("kantor")->teks(), panjang);
  EXPECT_EQ(dunia->_papan_teks.at("mall-ai")->teks(), awal);
  EXPECT_EQ(dunia->_papan_teks.at("lebar")->teks(), awal);
  EXPECT_EQ(dunia->_papan_teks.at("kantor")->spes().lebar_bungkus, 330);  // still wraps within the board
  EXPECT_LE(dunia->_papan_teks.at("kantor")->ukuran().x, 3.3f + 1e-3f);

  const std::size_t zona = dunia->zona.size();
  dunia->tulis_papan("tidak-ada", "x");  // no board: nothing changes, nothing is made
  EXPECT_EQ(dunia->_papan_teks.size(), std::size(PAPAN));
  EXPECT_EQ(dunia->zona.size(), zona);
  for (const auto& [id, l] : dunia->_papan_teks) EXPECT_NE(l->teks(), "x") << id;
}

// Boards stand still, so their labels merge with the world's; writing one takes it out of its
// batch to draw by itself, and leaves the others merged.
TEST_F(Papan, WritingAMergedBoardDrawsItByItself) {
  dunia->_gabung_label();
  for (const auto& [id, l] : dunia->_papan_teks) EXPECT_TRUE(l->digabung()) << id;
  const mesin::Label* l = dunia->_papan_teks.at("lebar");
  dunia->tulis_papan("lebar", "MERGED NO MORE");
  uji::bingkai();
  EXPECT_FALSE(l->digabung());
  EXPECT_FALSE(l->objek().empty());
  EXPECT_EQ(l->teks(), "MERGED NO MORE");
  EXPECT_TRUE(dunia->_papan_teks.at("mall-ai")->digabung());
}

}  // namespace
