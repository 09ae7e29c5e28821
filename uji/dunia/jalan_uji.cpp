// Ring road traffic, courts and the keep-clear list.
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>

#include <cmath>
#include <functional>

#include "mesin/aset/model.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/bayangan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/lingkungan.hpp"

#include "dunia_uji.hpp"
#include "skrip/lalu_lintas.hpp"

using Ogre::Vector3;
using skrip::Dunia;
using skrip::LaluLintas;

namespace {

constexpr float PI = 3.14159265358979f;

// A traffic node of its own with plain nodes for cars, so that times can be stepped exactly.
struct Lalu {
  LaluLintas* l = uji::jendela().ruang().akar().tambah<LaluLintas>();
  Lalu() { l->aktif = false; }
  ~Lalu() { uji::jendela().ruang().akar().lepas_anak(l); }
  mesin::Simpul* mobil() { return static_cast<mesin::Simpul*>(l)->tambah<mesin::Simpul>("mobil"); }
};

struct KasusMobil {
  float awal_derajat, r, arah, laju;
  double t;
  float s;  // expected angle, radians
};

class MobilUji : public ::testing::TestWithParam<KasusMobil> {};

TEST_P(MobilUji, SudutPosisiDanHadapSetelahWaktu) {
  const auto& k = GetParam();
  Lalu lalu;
  auto* n = lalu.mobil();
  lalu.l->tambah(n, Ogre::Degree(k.awal_derajat).valueRadians(), k.r, k.arah, k.laju);
  const int langkah = 600;
  for (int i = 0; i < langkah; ++i) lalu.l->perbarui(k.t / langkah);
  const auto& m = lalu.l->_mobil.at(0);
  EXPECT_NEAR(Dunia::_beda_sudut(m.s, k.s), 0, 2e-4f);
  EXPECT_GE(m.s, 0.0f);
  EXPECT_LT(m.s, 2 * PI);
  EXPECT_TRUE(n->posisi().positionEquals({k.r * std::cos(k.s), 0, k.r * std::sin(k.s)}, 2e-2f));
  // The model's front (+Z) points along the direction of travel.
  const Vector3 depan = n->orientasi() * Vector3::UNIT_Z;
  const Vector3 maju = Vector3(-std::sin(k.s), 0, std::cos(k.s)) * k.arah;
  EXPECT_GT(depan.dotProduct(maju), 0.999f);
}

// Outer lane 46.2 at 7.0 m/s turns 0.15152 rad/s; inner lane 42.8 cars run backwards.
INSTANTIATE_TEST_SUITE_P(Lajur, MobilUji,
                         ::testing::Values(KasusMobil{0, 46.2f, 1, 7.0f, 10.0, 7.0f * 10 / 46.2f},
                                           KasusMobil{0, 46.2f, 1, 7.0f, 41.469, 0.0f},
                                           KasusMobil{36, 42.8f, -1, 8.5f, 5.0, 0.628319f - 8.5f * 5 / 42.8f},
                                           KasusMobil{0, 42.8f, -1, 10.0f, 1.0, 2 * PI - 10.0f / 42.8f},
                                           KasusMobil{324, 42.8f, -1, 7.0f, 20.0, 5.654867f - 7.0f * 20 / 42.8f}));

TEST(LaluLintas, LetakkanMemakaiSudutYangDitulis) {
  Lalu lalu;
  auto* n = lalu.mobil();
  lalu.l->tambah(n, 0, 46.2f, 1, 7.0f);
  lalu.l->_mobil[0].s = PI / 2;  // as photo mode poses a car
  lalu.l->_letakkan(lalu.l->_mobil[0]);
  EXPECT_TRUE(n->posisi().positionEquals({0, 0, 46.2f}, 1e-3f));
  EXPECT_NEAR(n->yaw(), -PI / 2, 1e-4f);
}

TEST(LaluLintas, MobilTakPernahKeluarCincin) {
  auto& k = uji::kota();
  ASSERT_NE(k.dunia->_lalu, nullptr);
  const auto& mobil = k.dunia->_lalu->_mobil;
  ASSERT_EQ(mobil.size(), 10u);
  for (int f = 0; f < 240; ++f) {
    uji::bingkai(1, 0.05 + 0.2 * (f % 7));  // uneven frames, several laps in all
    for (const auto& m : mobil) {
      ASSERT_GE(m.s, 0.0f);
      ASSERT_LT(m.s, 2 * PI);
      const Vector3 p = m.node->posisi_dunia();
      ASSERT_NEAR(std::hypot(p.x, p.z), m.r, 1e-2f);
      ASSERT_NEAR(p.y, 0, 1e-4f);
      ASSERT_TRUE(std::abs(m.r - 46.2f) < 1e-3f || std::abs(m.r - 42.8f) < 1e-3f);
    }
  }
}

// The fleet is drawn as a few merged meshes (per quarter of the ring and material) that
// follow the cars: every car in range lies inside them; the cars' own entities are not drawn.
TEST(LaluLintas, ArmadaDigambarGabungMengikutiMobil) {
  auto& k = uji::kota();
  auto* l = k.dunia->_lalu;
  ASSERT_NE(l, nullptr);
  for (int f = 0; f < 3; ++f) {
    uji::bingkai(1, 0.7);
    Ogre::AxisAlignedBox gambar;
    int n = 0;
    for (const auto& a : l->anak())
      if (auto* j = dynamic_cast<mesin::Jala*>(a.get()); j && j->nama() == "armada" && j->terlihat()) {
        ++n;
        gambar.merge(j->batas_dunia());
      }
    EXPECT_LE(n, LaluLintas::SEKTOR * 2);
    int dalam_jarak = 0;
    for (const auto& m : l->_mobil) {
      std::function<void(const mesin::Simpul&)> periksa = [&](const mesin::Simpul& s) {
        if (mesin::entitas(s)) {
          EXPECT_TRUE(s.sudah_digabung());
          if (s.terlihat_di_pohon()) {
            ++dalam_jarak;
            EXPECT_TRUE(gambar.contains(m.node->posisi_dunia() + Vector3(0, 0.5f, 0)));
          }
        }
        for (const auto& a : s.anak()) periksa(*a);
      };
      periksa(*m.node);
    }
    EXPECT_EQ(n > 0, dalam_jarak > 0);
  }
}

// The cars' shadow is one shadow-only mesh, a part per car, that follows them (that such a mesh
// casts where its parts are is tested with the render toolkit); a piece marked as casting nothing
// casts nothing. Rows: where the car stands on the ring.
struct KasusBayanganMobil {
  const char* nama;
  float sudut;  // degrees
};
class BayanganMobil : public ::testing::TestWithParam<KasusBayanganMobil> {};
TEST_P(BayanganMobil, MengikutiMobil) {
  const auto& k = GetParam();
  auto& j = uji::jendela();
  auto& r = j.ruang();
  mesin::Matahari m;
  m.pitch = Ogre::Degree(-38).valueRadians();
  m.yaw = Ogre::Degree(-55).valueRadians();
  m.jarak_bayangan = 45;
  r.lingkungan().atur_matahari(m);
  mesin::SpesBahan sb;
  sb.albedo = mesin::warna("#c0c0c0");
  auto* tanah = r.akar().tambah<mesin::Jala>(mesin::bentuk::bidang(200, 200), mesin::Bahan::ambil(sb));
  tanah->atur_bayangan(false);
  Lalu lalu;
  auto* n = lalu.mobil();
  constexpr float R = 46.2f;
  lalu.l->tambah(n, Ogre::Degree(k.sudut).valueRadians(), R, 1, 7.0f);
  sb.albedo = mesin::warna("#d82429");
  auto badan = mesin::geometri::kotak({1.8f, 1.4f, 4});
  for (auto& p : badan.posisi) p.y += 0.7f;
  auto atap = mesin::geometri::kotak({3, 0.1f, 3});  // beside it, a piece marked as casting nothing
  for (auto& p : atap.posisi) p = {p.x + 4, p.y + 2.5f, p.z};
  lalu.l->tambah_bagian({{mesin::Bahan::ambil(sb), badan, n, true}, {mesin::Bahan::ambil(sb), atap, n, false}});
  const Vector3 p = n->posisi();
  r.kamera().atur_posisi(p + Vector3(-6, 8, 10));
  r.kamera().lihat_ke(p);
  uji::bingkai(2);
  auto* wadah = static_cast<mesin::Simpul*>(lalu.l);
  mesin::Kaster* kaster = nullptr;
  for (auto& a : wadah->anak())
    if (auto* c = dynamic_cast<mesin::Kaster*>(a.get())) kaster = c;
  ASSERT_NE(kaster, nullptr);
  EXPECT_EQ(kaster->jumlah_segitiga(), 12u) << k.nama;  // the body's only
  auto* peta = r.sm()->getShadowTexture(0)->getBuffer()->getRenderTarget();
  EXPECT_EQ(peta->getStatistics().batchCount, 1u) << k.nama;  // the armada casts nothing itself
  EXPECT_TRUE(kaster->tergambar()) << k.nama;
  // Moved on by 10 m, the shadow goes along: the mesh's bounds hold the car.
  lalu.l->perbarui(10.0 / 7.0);
  uji::bingkai(1);
  EXPECT_TRUE(kaster->objek()[0]->getWorldBoundingBox(true).contains(n->posisi_dunia() + Vector3(0, 0.7f, 0)))
      << k.nama;
  r.akar().lepas_anak(tanah);
  m.bayangan = false;
  r.lingkungan().atur_matahari(m);
  uji::bingkai();
}
INSTANTIATE_TEST_SUITE_P(LaluLintas, BayanganMobil,
                         ::testing::Values(KasusBayanganMobil{"timur", 0}, KasusBayanganMobil{"utara", 100},
                                           KasusBayanganMobil{"barat_daya", 220}),
                         [](const auto& i) { return std::string(i.param.nama); });

TEST(LaluLintas, TanpaNodeTidakDicatat) {
  Lalu lalu;
  lalu.l->tambah(nullptr, 0, 46.2f, 1, 7.0f);
  EXPECT_TRUE(lalu.l->_mobil.empty());
}

TEST(Lapangan, DaftarBebasMemuatEmpatPusat) {
  auto& k = uji::kota();
  const auto& bebas = k.dunia->_titik_bebas;
  ASSERT_EQ(bebas.size(), 4u);
  const Vector3 harap[] = {{64.67f, 0, 26.79f}, {64.67f, 0, -26.79f}, {-64.67f, 0, 26.79f}, {-64.67f, 0, -26.79f}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(bebas[i].positionEquals(harap[i], 0.01f)) << i;
}

TEST(Lapangan, GerbangMenghadapPusatPagarMenutupSisiLain) {
  mesin::DuniaFisika fisika;
  Dunia& d = uji::dunia_baru(fisika);
  const float a = Ogre::Degree(22.5f).valueRadians();
  const Vector3 c = Dunia::_titik_lapangan(22.5f);
  d._lapangan("futsal", c, a);
  d.bangun();
  const Vector3 ke_pusat = -c.normalisedCopy();
  // Through the gate from the centre's side: nothing solid until the goal nets.
  // (from 11 m: at 12 m, radius 58, stands the pod-train pylon of 22.5 degrees)
  EXPECT_FALSE(fisika.sinar(c + ke_pusat * 11 + Vector3(0, 1, 0), c + Vector3(0, 1, 0)));
  // From the far side the outer fence stops the ray.
  EXPECT_TRUE(fisika.sinar(c - ke_pusat * 12 + Vector3(0, 1, 0), c + Vector3(0, 1, 0)));
  uji::buang(d);
}

TEST(JalanLingkar, TiadaGarisTengahDekatJalanMasuk) {
  int dash = 0;
  for (int i = 0; i < 72; ++i) {
    const float s = 2 * PI * i / 72;
    bool dekat = false;
    for (float a : Dunia::_sudut_jalan()) dekat |= Dunia::_beda_sudut(s, a) < 0.09f;
    dash += !dekat;
  }
  EXPECT_EQ(dash, 49);
  int lampu = 0;
  for (int i = 0; i < 32; ++i) {
    const float s = (i + 0.5f) * 2 * PI / 32;
    bool dekat = false;
    for (float a : Dunia::_sudut_jalan()) dekat |= Dunia::_beda_sudut(s, a) < 0.1f;
    lampu += !dekat;
  }
  EXPECT_EQ(lampu, 17);
}

TEST(Pagar, BatasKotaPadat) {
  auto& k = uji::kota();
  for (const Vector3 arah : {Vector3::UNIT_X, Vector3::NEGATIVE_UNIT_X, Vector3::UNIT_Z, Vector3::NEGATIVE_UNIT_Z}) {
    auto hit = k.fisika.sinar(arah * 96 + Vector3(0, 0.5f, 0), arah * 100 + Vector3(0, 0.5f, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->titik.dotProduct(arah), 97.8f, 0.05f);
  }
}

}  // namespace
