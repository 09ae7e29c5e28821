// Static batching, instancing and offscreen views, measured in draws on a real frame.
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>

#include "bantu.hpp"
#include "mesin/grafis/bahan.hpp"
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
}  // namespace

TEST(Gabungan, BanyakPotonganMenjadiSatuPerBahan) {
  auto& r = uji::jendela().ruang();
  auto* kota = r.akar().tambah<Simpul>("kota");
  for (int i = 0; i < 200; ++i) {
    auto* j = kota->tambah<Jala>(bentuk::kotak({1, 1.0f + i % 3, 1}), bahan_ke(i % 4));
    j->atur_posisi({static_cast<float>(i % 20) * 2, 0, -static_cast<float>(i / 20) * 2});
    j->atur_yaw(0.1f * i);
  }
  auto* pintu = kota->tambah<Jala>(bentuk::kotak({1, 2, 0.1f}), bahan_ke(0));
  pintu->atur_dinamis(true);  // moves: stays separate
  auto h = Gabungan::gabung(*kota);
  uji::bingkai();
  EXPECT_EQ(h.potongan, 200u);
  EXPECT_EQ(h.kelompok, 4u);  // one per material
  EXPECT_FALSE(pintu->sudah_digabung());
  // Pieces keep their places in the tree.
  EXPECT_TRUE(static_cast<Jala*>(kota->anak()[0].get())->sudah_digabung());
  kota->hapus();
  uji::bingkai();
}

TEST(Instans, SatuGambarDenganWarnaTiapInstans) {
  auto& r = uji::jendela().ruang();
  SpesBahan s;
  auto* m = r.akar().tambah<Instans>(bentuk::kapsul(0.25f, 1.6f), Bahan::ambil(s));
  for (int i = 0; i < 340; ++i)
    m->tambah({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}, Ogre::Quaternion::IDENTITY, Vector3::UNIT_SCALE,
              Ogre::ColourValue(i / 340.0f, 0.5f, 1 - i / 340.0f));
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
