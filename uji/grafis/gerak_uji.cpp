// Particles, tweens, repeating rotations and visibility ranges: the per-frame machinery.
#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <cmath>

#include "bantu.hpp"
#include "mesin/grafis/semprot.hpp"

using namespace mesin;
using Ogre::Vector3;

TEST(Semprot, UmurDanTinggiNaik) {
  auto& r = uji::jendela().ruang();
  SpesSemprot s;
  s.tinggi = 2.6f;
  s.sebaran = 6;
  s.jumlah = 90;
  auto* j = r.akar().tambah<Semprot>(s);
  const float v = std::sqrt(2 * 9.8f * 2.6f);
  EXPECT_NEAR(j->kecepatan(), v, 1e-4f);
  EXPECT_NEAR(j->umur(), 2 * v / 9.8f, 1e-4f);
  EXPECT_NEAR(j->umur(), 1.46f, 0.01f);
  // Over two lifetimes: nobody rises above h and the fastest come close to it.
  // The slowest, most tilted particle ends its life lowest: below the source, where a basin is.
  const float L = j->umur();
  const float terendah = 0.85f * v * std::cos(Ogre::Degree(6).valueRadians()) * L - 0.5f * 9.8f * L * L;
  float puncak = 0;
  float skala_min = 9, skala_maks = 0;
  for (int langkah = 0; langkah < 180; ++langkah) {
    j->maju(1.0 / 60);
    for (int i = 0; i < j->jumlah(); ++i) {
      puncak = std::max(puncak, j->posisi_partikel(i).y);
      EXPECT_GE(j->posisi_partikel(i).y, terendah - 1e-3f);
      skala_min = std::min(skala_min, j->skala_partikel(i));
      skala_maks = std::max(skala_maks, j->skala_partikel(i));
    }
  }
  EXPECT_LE(puncak, 2.6f + 1e-3f);
  EXPECT_GT(puncak, 2.6f * 0.85f * 0.85f);
  EXPECT_GE(skala_min, 0.6f);
  EXPECT_LE(skala_maks, 1.0f);
  j->hapus();
  uji::bingkai();
}

TEST(Semprot, DiLuarPandanganTidakBekerja) {
  auto& r = uji::jendela().ruang();
  r.kamera().atur_posisi({0, 0, 0});
  r.kamera().atur_rotasi({0, 0, 0});
  SpesSemprot s;
  auto* j = r.akar().tambah<Semprot>(s);
  j->atur_posisi({0, 0, 300});  // behind the camera
  EXPECT_FALSE(j->terlihat_kamera());
  j->atur_posisi({0, 0, -10});
  EXPECT_TRUE(j->terlihat_kamera());
  j->hapus();
  uji::bingkai();
}

// A fountain's jets in one draw: each keeps its own particles and height at its own place, and
// the fountain works while any of its jets is in view.
TEST(Semprot, JetTambahanSatuGambar) {
  auto& r = uji::jendela().ruang();
  r.kamera().atur_posisi({0, 0, 0});
  r.kamera().atur_rotasi({0, 0, 0});
  SpesSemprot s;
  s.tinggi = 2.6f;
  s.jumlah = 90;
  auto* j = r.akar().tambah<Semprot>(s);
  j->atur_posisi({0, 0, 300});  // behind the camera
  SpesSemprot kecil = s;
  kecil.tinggi = 1.3f;
  kecil.jumlah = 24;
  kecil.benih = 7;
  EXPECT_EQ(j->tambah_jet({0, 0, -305}, kecil), 1);  // in front of the camera
  EXPECT_EQ(j->jumlah_jet(), 2);
  ASSERT_EQ(j->objek().size(), 1u);
  auto* papan = dynamic_cast<Ogre::BillboardSet*>(j->objek()[0]);
  ASSERT_NE(papan, nullptr);
  EXPECT_EQ(papan->getNumBillboards(), 90 + 24);
  EXPECT_EQ(j->jumlah(), 90);  // jet 0's
  EXPECT_TRUE(j->terlihat_kamera());
  for (int langkah = 0; langkah < 120; ++langkah) j->maju(1.0 / 60);
  // The small jet's particles stay round its source and below its own height.
  for (int i = 90; i < 90 + 24; ++i) {
    const Vector3 p = papan->getBillboard(i)->getPosition();
    EXPECT_LE(p.y, 1.3f + 1e-3f);
    EXPECT_LT(Vector3(p.x, 0, p.z + 305).length(), 1.0f);
  }
  j->hapus();
  uji::bingkai();
}

TEST(Tween, NilaiAkhirKurvaSinusDanYangTerakhirMenang) {
  auto& r = uji::jendela().ruang();
  auto* s = r.akar().tambah<Simpul>();
  r.tween_posisi(*s, {10, 0, 0}, 1.0f);
  uji::jendela().proses(0.5);
  EXPECT_NEAR(s->posisi().x, 5.0f, 1e-4f);  // sine in and out: half way at half time
  EXPECT_NEAR(Ruang::kurva_sinus(0.25f), 0.5f - 0.5f * std::cos(Ogre::Math::PI * 0.25f), 1e-6f);
  // A later tween of the same property starts from where the value is and wins.
  r.tween_posisi(*s, {-2, 0, 0}, 1.0f);
  uji::jendela().proses(0.0);
  EXPECT_NEAR(s->posisi().x, 5.0f, 1e-4f);
  uji::jendela().proses(1.2);
  EXPECT_NEAR(s->posisi().x, -2.0f, 1e-5f);
  EXPECT_FALSE(r.ada_tween(*s, "posisi"));
  // Generic properties, and another property on the same node does not cancel the first.
  float nilai = 0;
  r.tween(
      *s, "nilai", [&] { return nilai; }, [&](float v) { nilai = v; }, 3.0f, 0.4f);
  r.tween_skala(*s, {2, 2, 2}, 0.2f);
  uji::jendela().proses(0.5);
  EXPECT_FLOAT_EQ(nilai, 3.0f);
  EXPECT_NEAR(s->skala().x, 2.0f, 1e-5f);
  // A tween dies with its node.
  r.tween_posisi(*s, {1, 1, 1}, 5.0f);
  s->hapus();
  uji::bingkai(2);
}

TEST(Tween, PutarTerusSatuPutaranPerPeriode) {
  auto& r = uji::jendela().ruang();
  auto* s = r.akar().tambah<Simpul>();
  r.putar_terus(*s, Vector3::UNIT_Y, 4.0f);
  uji::jendela().proses(1.0);
  EXPECT_NEAR(s->yaw(), Ogre::Math::HALF_PI, 1e-4f);
  uji::jendela().proses(3.0);
  EXPECT_NEAR(std::abs(s->orientasi().w), 1.0f, 1e-4f);  // a whole turn: back to the start
  s->hapus();
  uji::bingkai();
}

TEST(Jarak, HilangLewatAkhirTambahMarginMunculDiDalamAkhirKurangMargin) {
  auto& r = uji::jendela().ruang();
  r.kamera().atur_posisi({0, 0, 0});
  auto* s = r.akar().tambah<Simpul>();
  auto* anak = s->tambah<Simpul>();
  s->atur_jarak(50, 5);
  struct K {
    float jarak;
    bool terlihat;
  };
  // Going out, then coming back: between 45 and 55 the last state holds.
  const K kasus[] = {{10, true}, {54, true}, {56, false}, {50, false}, {46, false}, {44, true}, {52, true}};
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.jarak);
    s->atur_posisi({0, 0, -k.jarak});
    uji::jendela().proses(1.0 / 60);
    EXPECT_EQ(s->dalam_jarak(), k.terlihat);
    EXPECT_EQ(anak->terlihat_di_pohon(), k.terlihat);  // the whole subtree
    EXPECT_TRUE(anak->terlihat());                     // its own flag untouched
  }
  s->hapus();
  uji::bingkai();
}

// A frame drawn through another camera (photo shots are) judges ranges from that camera: what is
// near it shows, however far the world's own camera is.
TEST(Jarak, DariKameraYangDipakaiGambar) {
  auto& r = uji::jendela().ruang();
  r.kamera().atur_posisi({0, 0, 0});
  auto* s = r.akar().tambah<Simpul>();
  s->atur_jarak(20, 2);
  s->atur_posisi({0, 0, -200});
  auto* sm = r.sm();
  Ogre::Camera* lain = sm->createCamera("uji/kamera_jarak");
  auto* simpul = sm->getRootSceneNode()->createChildSceneNode();
  simpul->attachObject(lain);
  struct K {
    bool lain;       // drawn through the other camera
    Vector3 posisi;  // of the other camera
    bool terlihat;
  };
  const K kasus[] = {{false, {0, 0, 0}, false}, {true, {0, 0, -190}, true}, {true, {0, 0, -150}, false},
                     {true, {0, 0, -205}, true}, {false, {0, 0, -205}, false}};
  Ogre::Camera* milik_dunia = r.viewport()->getCamera();
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.posisi.z);
    simpul->setPosition(k.posisi);
    r.viewport()->setCamera(k.lain ? lain : milik_dunia);
    uji::jendela().proses(1.0 / 60);
    EXPECT_EQ(s->dalam_jarak(), k.terlihat);
  }
  r.viewport()->setCamera(milik_dunia);
  sm->getRootSceneNode()->removeAndDestroyChild(simpul);
  sm->destroyCamera(lain);
  s->hapus();
  uji::bingkai();
}
