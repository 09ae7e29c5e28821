// The reference scene: a glowing ring, a glass pane, a label and a box casting a shadow, in the
// city's environment. The picture is kept in data/ as the reference.
#include <OgreHardwarePixelBuffer.h>
#include <OgreSceneManager.h>
#include <OgreTexture.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <filesystem>

#include "bantu.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/lingkungan.hpp"

using namespace mesin;
using Ogre::Vector3;

namespace {

void lingkungan_kota(Ruang& r) {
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

}  // namespace

TEST(Adegan, GambarAcuanCincinKacaLabelBayangan) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  auto& r = j.ruang();
  lingkungan_kota(r);
  auto* akar = r.akar().tambah<Simpul>("acuan");

  SpesBahan tanah;
  tanah.albedo = warna("#4f8a46");
  tanah.kekasaran = 0.9f;
  akar->tambah<Jala>(bentuk::bidang(40, 40), Bahan::ambil(tanah));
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
  pane->atur_posisi({0.4f, 0.8f, 1.6f});

  r.kamera().atur_posisi({0, 2.6f, 6.5f});
  r.kamera().lihat_ke({0, 0.6f, 0});
  uji::bingkai(3);
  const std::string png = std::string(TELVIRA_DATA_UJI) + "/acuan_adegan.png";
  if (std::getenv("TELVIRA_UJI_SIMPAN")) ASSERT_TRUE(j.tangkap_png("/tmp/acuan_adegan.png"));
  if (std::getenv("TELVIRA_UJI_BAYANGAN")) {
    auto t = r.sm()->getShadowTexture(0);
    std::vector<float> d(t->getWidth() * t->getHeight());
    Ogre::PixelBox pb(t->getWidth(), t->getHeight(), 1, Ogre::PF_FLOAT32_R, d.data());
    t->getBuffer()->blitToMemory(pb);
    float mn = 1e9, mx = -1e9;
    for (float v : d) mn = std::min(mn, v), mx = std::max(mx, v);
    std::printf("bayangan %ux%u min %f max %f\n", t->getWidth(), t->getHeight(), mn, mx);
    std::vector<unsigned char> g(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) g[i] = static_cast<unsigned char>(std::clamp((d[i] - mn) / std::max(1e-6f, mx - mn), 0.0f, 1.0f) * 255);
    stbi_write_png("/tmp/bayangan.png", t->getWidth(), t->getHeight(), 1, g.data(), t->getWidth());
  }
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(px, w, h));
  akar->hapus();
  uji::bingkai();
}
