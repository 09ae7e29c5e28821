// The reference scene: a glowing ring, a glass pane, a label and a box casting a shadow, in the
// city's environment. The picture is kept in data/ as the reference.
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <array>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "bantu.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/lingkungan.hpp"

using namespace mesin;
using Ogre::Vector3;

namespace {

void lingkungan_kota(Ruang& r, bool bayangan = true) {
  auto& l = r.lingkungan();
  l.atur_langit({warna("#1b2b5e"), warna("#e99a63"), warna("#c98a6a"), warna("#1a1f2e")});
  l.atur_ambien(warna("#c3cbe6"), 0.75f);
  l.atur_tonemap(true);
  l.atur_glow(true);
  Matahari m;
  m.pitch = Ogre::Degree(-38).valueRadians();
  m.yaw = Ogre::Degree(-55).valueRadians();
  m.warna = warna("#ffd9b3");
  m.energi = 1.25f;
  m.jarak_bayangan = 45;
  m.bayangan = bayangan;
  l.atur_matahari(m);
}

Jala* kotak(Simpul& induk, Vector3 ukuran, Vector3 pos, const char* hex, float nyala = 0) {
  SpesBahan s;
  s.albedo = warna(hex);
  s.kekasaran = 0.9f;
  s.nyala = nyala;
  auto* j = induk.tambah<Jala>(bentuk::kotak(ukuran), Bahan::ambil(s));
  j->atur_posisi(pos);
  return j;
}

// The reference scene under `akar`, seen from its camera. The ground is the city's 240 m, so the
// shadow map is fitted over the same span as in the city.
void bangun_acuan(Ruang& r, Simpul& akar_ruang) {
  auto* akar = &akar_ruang;
  SpesBahan tanah;
  tanah.albedo = warna("#4f8a46");
  tanah.kekasaran = 0.9f;
  akar->tambah<Jala>(bentuk::bidang(240, 240), Bahan::ambil(tanah));
  kotak(*akar, {1.2f, 1.2f, 1.2f}, {-1.2f, 0.6f, 0}, "#d82429");
  // Glowing flat ring: a torus squashed vertically.
  SpesBahan cincin;
  cincin.albedo = warna("#4aa8ff");
  cincin.kekasaran = 0.9f;
  cincin.nyala = 2.0f;
  auto* ring = akar->tambah<Jala>(bentuk::torus(1.35f, 0.15f, 64, 6), Bahan::ambil(cincin));
  ring->atur_posisi({1.2f, 0.1f, 0.5f});
  ring->atur_skala({1, 0.15f, 1});
  // Glass pane.
  SpesBahan kaca;
  kaca.albedo = warna("#bfe6ff");
  kaca.albedo.a = 0.25f;
  kaca.transparan = true;
  kaca.cull = Cull::tidak;
  kaca.nyala = 0.2f;
  auto* pane = akar->tambah<Jala>(bentuk::kotak({2.0f, 1.6f, 0.05f}), Bahan::buat(kaca, "uji/kaca"));
  pane->atur_posisi({-2.4f, 0.8f, 1.4f});
  pane->atur_yaw(0.5f);

  SpesLabel sl;
  sl.teks = "Telvira · Hub — L8 •";
  sl.ukuran_font = 40;
  sl.garis = 6;
  sl.warna_garis = warna("#10162a");
  sl.hadap = Hadap::kamera;
  auto* label = akar->tambah<Label>(sl);
  label->atur_posisi({-1.2f, 1.7f, 0});
  r.kamera().atur_posisi({-1.5f, 3.6f, 6.0f});
  r.kamera().lihat_ke({0.3f, 0.3f, -0.6f});
}

}  // namespace

TEST(Adegan, GambarAcuanCincinKacaLabelBayangan) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  auto& r = j.ruang();
  lingkungan_kota(r);
  auto* akar = r.akar().tambah<Simpul>("acuan");
  bangun_acuan(r, *akar);
  uji::bingkai(3);
  const std::string acuan = std::string(TELVIRA_DATA_UJI) + "/acuan_adegan.png";
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(px, w, h));
  if (std::getenv("TELVIRA_UJI_TULIS_ACUAN")) {
    ASSERT_TRUE(j.tangkap_png(acuan));
  }
  int aw = 0, ah = 0, an = 0;
  unsigned char* ref = stbi_load(acuan.c_str(), &aw, &ah, &an, 3);
  ASSERT_NE(ref, nullptr) << "reference picture missing: " << acuan;
  ASSERT_EQ(aw, w);
  ASSERT_EQ(ah, h);
  // Same scene, same picture, up to rasteriser rounding.
  double beda = 0;
  for (std::size_t i = 0; i < px.size(); ++i) beda += std::abs(static_cast<int>(px[i]) - static_cast<int>(ref[i]));
  stbi_image_free(ref);
  EXPECT_LT(beda / px.size(), 4.0);
  // A differing picture is kept for looking at.
  if (beda / px.size() >= 4.0 || std::getenv("TELVIRA_UJI_SIMPAN")) {
    const auto jalur = std::filesystem::temp_directory_path() / ("telvira_adegan_" + j.render() + ".png");
    j.tangkap_png(jalur.string());
    std::cout << "picture: " << jalur.string() << "\n";
  }
  // The glowing ring keeps its blue in the sun (not clipped to white) and is brighter than open
  // ground; its glow tints the ground inside it; the box's shadow is darker than open ground.
  auto piksel = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 3]; };
  auto terang = [&](int x, int y) { return piksel(x, y)[0] + piksel(x, y)[1] + piksel(x, y)[2]; };
  const auto* biru = piksel(238, 145);
  const int tanah_terbuka = terang(300, 110);
  EXPECT_GT(biru[2], 230);
  EXPECT_GT(biru[2], biru[0] + 120);
  EXPECT_LT(biru[0], 160);
  EXPECT_GT(terang(238, 145), tanah_terbuka + 60);
  EXPECT_GT(piksel(250, 120)[2], piksel(300, 110)[2] + 12);
  EXPECT_LT(terang(150, 125), tanah_terbuka - 120);  // in the box's shadow
  akar->hapus();
  uji::bingkai();
}

// Patches of the reference picture (320x240) in full sun, and one in the box's shadow.
struct Petak {
  const char* nama;
  int x, y;
};
constexpr Petak PETAK_TERANG[] = {
    {"tanah terbuka", 290, 100}, {"tanah depan", 240, 215},       {"tanah kiri", 30, 80},
    {"atas kotak", 118, 104},    {"sisi terang kotak", 130, 130},
};
constexpr Petak PETAK_BAYANGAN{"bayangan kotak", 150, 125};

// Mean colour of the 5x5 pixels around a point.
std::array<double, 3> rata_petak(const std::vector<std::uint8_t>& px, int w, const Petak& p) {
  std::array<double, 3> c{};
  for (int y = p.y - 2; y <= p.y + 2; ++y)
    for (int x = p.x - 2; x <= p.x + 2; ++x)
      for (int k = 0; k < 3; ++k) c[k] += px[(static_cast<std::size_t>(y) * w + x) * 3 + k] / 25.0;
  return c;
}

// Sunlit means lit: a surface no shadow falls on has the same colour with shadows on and off
// (no surface shadows itself), while the box's shadow stays dark.
TEST(Adegan, PermukaanTerangSamaDenganDanTanpaBayangan) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  auto& r = j.ruang();
  auto* akar = r.akar().tambah<Simpul>("acuan");
  bangun_acuan(r, *akar);
  std::vector<std::uint8_t> dengan, tanpa;
  int w = 0, h = 0;
  lingkungan_kota(r, true);
  uji::bingkai(3);
  ASSERT_TRUE(j.tangkap_rgb(dengan, w, h));
  lingkungan_kota(r, false);
  uji::bingkai(3);
  ASSERT_TRUE(j.tangkap_rgb(tanpa, w, h));
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 240);
  if (std::getenv("TELVIRA_UJI_SIMPAN")) {
    const auto dir = std::filesystem::temp_directory_path();
    for (auto [nama, px] : {std::pair{"dengan", &dengan}, {"tanpa", &tanpa}}) {
      const auto jalur = dir / ("telvira_bayangan_" + std::string(nama) + "_" + j.render() + ".png");
      stbi_write_png(jalur.string().c_str(), w, h, 3, px->data(), w * 3);
      std::cout << "picture: " << jalur.string() << "\n";
    }
  }
  for (const Petak& p : PETAK_TERANG) {
    const auto a = rata_petak(dengan, w, p), b = rata_petak(tanpa, w, p);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 3.0) << p.nama << ", channel " << k;
  }
  const auto gelap = rata_petak(dengan, w, PETAK_BAYANGAN), terang = rata_petak(tanpa, w, PETAK_BAYANGAN);
  EXPECT_LT(gelap[0] + gelap[1] + gelap[2], terang[0] + terang[1] + terang[2] - 120) << PETAK_BAYANGAN.nama;
  lingkungan_kota(r, true);
  akar->hapus();
  uji::bingkai();
}

TEST(Adegan, LampuTitikDenganJangkauan) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  auto t = Ogre::TextureManager::getSingleton().createManual("uji/lampu", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 128,
                                                             128, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
  {
    Ruang r(j, "uji_lampu");  // a world of its own: no sun, no ambient
    r.lingkungan().atur_latar(Ogre::ColourValue::Black);
    r.lingkungan().atur_ambien(Ogre::ColourValue::Black, 0);
    SpesBahan s;
    s.albedo = warna("#ffffff");
    r.akar().tambah<Jala>(bentuk::bidang(40, 40), Bahan::ambil(s));
    auto* lampu = r.akar().tambah<Lampu>(warna("#ffcc88"), 2.0f, 6.0f);
    lampu->atur_posisi({0, 1.5f, 0});
    r.kamera().atur_posisi({0, 12, 0.01f});
    r.kamera().lihat_ke({0, 0, 0});
    // Drawn into its own texture: the window keeps its world.
    r.pasang_ke(t->getBuffer()->getRenderTarget());
    uji::bingkai(2);
    std::vector<std::uint8_t> px(128 * 128 * 4);
    Ogre::PixelBox pb(128, 128, 1, Ogre::PF_BYTE_RGBA, px.data());
    t->getBuffer()->blitToMemory(pb);
    auto terang = [&](int x, int y) {
      return px[(y * 128 + x) * 4] + px[(y * 128 + x) * 4 + 1] + px[(y * 128 + x) * 4 + 2];
    };
    EXPECT_GT(terang(64, 64), 120);                                   // under the light
    EXPECT_LT(terang(2, 2), terang(64, 64) / 8);                      // beyond its range
    EXPECT_GT(px[(64 * 128 + 64) * 4], px[(64 * 128 + 64) * 4 + 2]);  // warm colour
  }
  Ogre::TextureManager::getSingleton().remove(t);
}
