// Shape builders and the plaza, on fresh worlds with their own physics.
#include <algorithm>
#include <cmath>

#include "dunia_uji.hpp"

using Ogre::Vector3;
using skrip::Dunia;

namespace {

struct Dunia1 {
  mesin::DuniaFisika fisika;
  Dunia& d = uji::dunia_baru(fisika);
  ~Dunia1() { uji::buang(d); }
  // Whether a vertical ray from 20 m down to just above the ground at (x, z) hits something, and where.
  std::optional<float> tembak(float x, float z) const {
    auto k = fisika.sinar({x, 20, z}, {x, 0.1f, z});
    return k ? std::optional<float>(k->titik.y) : std::nullopt;
  }
};

TEST(Bentuk, KotakPadatSilinderTidak) {
  Dunia1 w;
  auto* kotak = w.d._kotak({2, 1, 4}, {10, 0.5f, 0}, "#ff0000");
  w.d._silinder(1, 1, 2, {-10, 1, 0}, "#00ff00");
  auto* silinder_padat = w.d._silinder(1, 0.5f, 2, {0, 1, -10}, "#00ff00", true);
  uji::bingkai();
  EXPECT_EQ(w.fisika.jumlah_badan_statis(), 2u);
  auto hit = w.tembak(10.9f, 1.9f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(*hit, 1.0f, 1e-3f);
  EXPECT_FALSE(w.tembak(11.1f, 0));
  EXPECT_FALSE(w.tembak(-10, 0));    // the default cylinder is decoration
  EXPECT_TRUE(w.tembak(0, -10.9f));  // solid cylinders take the larger radius
  const auto b = uji::batas(*kotak);
  EXPECT_TRUE(b.getMinimum().positionEquals({9, 0, -2}, 1e-4f));
  EXPECT_TRUE(b.getMaximum().positionEquals({11, 1, 2}, 1e-4f));
  EXPECT_NE(silinder_padat, nullptr);
}

TEST(Bentuk, BadanIkutPutaranSetelahBangun) {
  Dunia1 w;
  // Between the tower and the ring road, where the built city leaves the ground clear.
  const float z = -30;
  w.d._kotak({4, 1, 0.5f}, {0, 0.5f, z}, "#ff0000")->atur_yaw(3.14159265f / 2);
  w.d.bangun();  // bodies take the placement their nodes ended with
  EXPECT_TRUE(w.tembak(0, z + 1.9f));
  EXPECT_FALSE(w.tembak(1.9f, z));
}

struct KasusBusur {
  float derajat;
  int kotak;
};

class BusurUji : public ::testing::TestWithParam<KasusBusur> {};

// One closed band drawn for the whole arc, a body per box slice.
TEST_P(BusurUji, JumlahKotak) {
  Dunia1 w;
  const auto sebelum = uji::hitung(w.d).jala;
  const auto badan = w.fisika.jumlah_badan_statis();
  w.d._busur_kotak(10, 0, Ogre::Degree(GetParam().derajat).valueRadians(), 1, 2, 0.2f, "#ffffff", 0, true);
  EXPECT_EQ(uji::hitung(w.d).jala - sebelum, 1);
  auto* pita = dynamic_cast<mesin::Jala*>(w.d.anak().back().get());
  ASSERT_NE(pita, nullptr);
  // Each slice keeps its box's top, bottom, inside and outside; the two ends close the band.
  EXPECT_EQ(pita->bentuk()->segitiga, static_cast<std::size_t>(8 * GetParam().kotak + 4));
  EXPECT_EQ(w.fisika.jumlah_badan_statis() - badan, static_cast<std::size_t>(GetParam().kotak));
}

INSTANTIATE_TEST_SUITE_P(Bentuk, BusurUji,
                         ::testing::Values(KasusBusur{4, 2}, KasusBusur{10, 2}, KasusBusur{36, 7}, KasusBusur{90, 18}));

TEST(Bentuk, PelatCincinPadatDiAntaraJariJari) {
  Dunia1 w;
  w.d._pelat_cincin(9, 17.8f, 4, 0.3f, "#cccccc");
  w.d._pelat_cincin(0, 3, 8, 0.3f, "#cccccc", "", false);
  uji::bingkai();
  auto hit = w.tembak(12, 3);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(*hit, 4, 1e-3f);
  EXPECT_FALSE(w.tembak(5, 0));  // the opening
  EXPECT_FALSE(w.tembak(18.5f, 0));
  EXPECT_FALSE(w.tembak(0, 0));  // the disc that was asked not to be solid
  const auto b = uji::batas(w.d);
  EXPECT_NEAR(b.getMaximum().y, 8, 1e-3f);
  EXPECT_NEAR(b.getMaximum().x, 17.8f, 1e-3f);
}

TEST(Bentuk, PodLimaLantai) {
  Dunia1 w;
  EXPECT_FLOAT_EQ(w.d._pod({30, 0, 0}, 4, 5, "#4ff0ff"), 18.0f);
  uji::bingkai();
  EXPECT_EQ(w.fisika.jumlah_badan_statis(), 1u);  // only the core
  auto hit = w.tembak(30, 0);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(*hit, 18, 1e-3f);
  EXPECT_FALSE(w.tembak(30 + 3.6f, 0));              // floor discs are not solid
  EXPECT_GT(uji::batas(w.d).getMaximum().y, 18.0f);  // the dome stands on top
}

TEST(Bentuk, DuaRobotTerpisah) {
  Dunia1 w;
  auto* a = w.d.robot_pemandu();
  auto* b = w.d.robot_pemandu();
  ASSERT_NE(a, b);
  for (auto* r : {a, b}) {
    int label = 0;
    for (const auto& anak : r->anak())
      if (auto* l = dynamic_cast<mesin::Label*>(anak.get())) {
        ++label;
        EXPECT_EQ(l->teks(), "Need\nhelp?");
      }
    EXPECT_EQ(label, 1);
  }
  a->atur_posisi({5, 0, 0});
  EXPECT_NEAR(b->posisi_dunia().x, 0, 1e-6f);
}

TEST(Bentuk, SemprotNaikSetinggiPermintaan) {
  Dunia1 w;
  auto* j = w.d._semprot({0, 1, 0}, 2.6f, 6, 90);
  EXPECT_EQ(j->jumlah(), 90);
  EXPECT_NEAR(j->umur(), 1.457f, 0.01f);
  EXPECT_NEAR(j->kecepatan() * j->kecepatan() / (2 * 9.8f), 2.6f, 1e-3f);
}

TEST(Bentuk, BatangDariTitikKeTitik) {
  Dunia1 w;
  auto* b = w.d._batang({0, 0, 0}, {0, 3, 4}, 0.1f, "#ffffff");
  uji::bingkai();
  const auto batas = b->batas_dunia();
  EXPECT_NEAR(batas.getMaximum().y, 3, 0.11f);
  EXPECT_NEAR(batas.getMaximum().z, 4, 0.11f);
  EXPECT_NEAR(batas.getMinimum().y, 0, 0.11f);
}

TEST(Plaza, JalanMenujuDistrik) {
  Dunia1 w;
  w.d._plaza();
  uji::bingkai();
  // Road surfaces are the 6 m wide pieces in the road colour.
  std::vector<float> panjang;
  for (const auto& a : w.d.anak())
    if (auto* j = dynamic_cast<mesin::Jala*>(a.get());
        j && j->bahan() == w.d._bahan("#2b3040") && std::abs(j->bentuk()->data.batas.max.x * 2 - 6) < 1e-3f)
      panjang.push_back(j->bentuk()->data.batas.max.z * 2);
  ASSERT_EQ(panjang.size(), 8u);
  const float harap[] = {11.0f, 18.9f, 13.0f, 18.9f, 13.0f, 8.3f, 13.0f, 18.9f};  // DISTRIK order
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(panjang[i], harap[i], 0.05f) << Dunia::DISTRIK[i].kunci;
}

TEST(Plaza, BangkuDanAirMancurPadat) {
  Dunia1 w;
  w.d._plaza();
  uji::bingkai();
  EXPECT_EQ(w.fisika.jumlah_badan_statis(), 12u);  // 4 benches x 2, 2 fountains x (basin, column)
  struct Titik {
    const char* nama;
    float x, z;
    bool padat;
  };
  const Titik titik[] = {
      {"kursi_bangku", -21, 25, true},
      {"sandaran", 6, 27.3f, true},
      {"kolam_air_mancur", -13 + 2.5f, 21.5f, true},
      {"tiang_air_mancur", 13, 21.5f, true},
      {"paving", 0, 10, false},
      {"jalan", 0, -40, false},
  };
  for (const auto& t : titik) {
    EXPECT_EQ(w.tembak(t.x, t.z).has_value(), t.padat) << t.nama;
  }
}

}  // namespace
