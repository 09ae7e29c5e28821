// The generated shaders take no more lights than OGRE's pass limit: with more lamps in reach a
// surface is lit by the sun and the nearest lamps, exactly as the generator's own count (one slot
// per light in view) lights it with only those lamps there.
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bantu.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/jumlah_lampu.hpp"
#include "mesin/grafis/lingkungan.hpp"

using namespace mesin;

namespace {

struct BarisLampu {
  const char* nama;
  int lampu;            // point lamps over the ground, all in view
  bool matahari;        // with a sun
  bool bayangan;        // the sun casts shadows (the shadowed scheme)
  Ogre::Vector3i shader;  // lights per type the shaders take
  int terdekat;           // the lamps that light the ground: the nearest
};

constexpr int MAKS = OGRE_MAX_SIMULTANEOUS_LIGHTS;

const BarisLampu BARIS[] = {
    {"few_lamps_and_sun", 3, true, false, {3, 1, 0}, 3},
    {"many_lamps_and_sun", 12, true, false, {MAKS - 1, 1, 0}, MAKS - 1},
    {"many_lamps_and_shadowing_sun", 12, true, true, {MAKS - 1, 1, 0}, MAKS - 1},
    {"many_lamps_no_sun", 12, false, false, {MAKS, 0, 0}, MAKS},
};

class JumlahLampu : public ::testing::TestWithParam<BarisLampu> {};

const Ogre::String& skema(bool bayangan) {
  static const Ogre::String tanpa = SKEMA_TANPA_BAYANGAN;
  return bayangan ? Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME : tanpa;
}

std::vector<std::uint8_t> baca(Ogre::TexturePtr& t, int n) {
  std::vector<std::uint8_t> px(n * n * 4);
  Ogre::PixelBox pb(n, n, 1, Ogre::PF_BYTE_RGBA, px.data());
  t->getBuffer()->blitToMemory(pb);
  return px;
}

TEST_P(JumlahLampu, DiterangiLampuTerdekat) {
  const BarisLampu& b = GetParam();
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  constexpr int N = 96;
  auto t = Ogre::TextureManager::getSingleton().createManual(std::string("uji/jumlah_lampu/") + b.nama,
                                                             Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, N, N, 0,
                                                             Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
  auto& sg = Ogre::RTShader::ShaderGenerator::getSingleton();
  Ogre::RTShader::RenderState* rs = sg.getRenderState(skema(b.bayangan));
  std::vector<std::uint8_t> terbatas, semua;  // every lamp in a capped count; the nearest only
  {
    Ruang r(j, std::string("uji_jumlah_lampu_") + b.nama);
    r.lingkungan().atur_latar(Ogre::ColourValue::Black);
    r.lingkungan().atur_ambien(Ogre::ColourValue::Black, 0);
    if (b.matahari) {
      Matahari m;
      m.pitch = Ogre::Degree(-60).valueRadians();
      m.energi = 0.3f;
      m.bayangan = b.bayangan;
      r.lingkungan().atur_matahari(m);
    }
    SpesBahan s;
    s.albedo = warna("#ffffff");
    s.kekasaran = 0.5f;  // a highlight too: the lamps' specular terms count as well
    r.akar().tambah<Jala>(bentuk::bidang(40, 40), Bahan::ambil(s));
    // Lamps in a ring, each farther from the ground's centre than the one before (lights are
    // handed to a pass nearest first), all of them reaching the whole ground.
    std::vector<Lampu*> lampu;
    for (int i = 0; i < b.lampu; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(b.lampu);
      const float rj = 2.0f + 0.15f * static_cast<float>(i);
      auto* l = r.akar().tambah<Lampu>(Ogre::ColourValue(0.3f + 0.05f * (i % 5), 0.5f, 0.9f - 0.05f * (i % 4)),
                                       0.6f, 14.0f);
      l->atur_posisi({rj * std::cos(a), 1.2f, rj * std::sin(a)});
      lampu.push_back(l);
    }
    r.kamera().atur_posisi({0, 11, 0.01f});
    r.kamera().lihat_ke({0, 0, 0});
    r.pasang_ke(t->getBuffer()->getRenderTarget());
    // The window's own world draws with the same schemes: the texture is drawn last, on its own.
    auto* sasaran = t->getBuffer()->getRenderTarget();
    uji::bingkai(3);
    sasaran->update();
    terbatas = baca(t, N);
    EXPECT_EQ(rs->getLightCount(), b.shader);
    // The generator's own count, one slot per light in view, with only the nearest lamps left.
    for (std::size_t i = b.terdekat; i < lampu.size(); ++i) lampu[i]->hapus();
    rs->setLightCountAutoUpdate(true);
    uji::bingkai(3);
    sasaran->update();
    semua = baca(t, N);
    EXPECT_EQ(rs->getLightCount(), Ogre::Vector3i(b.terdekat, b.matahari ? 1 : 0, 0));
    rs->setLightCountAutoUpdate(false);
  }
  Ogre::TextureManager::getSingleton().remove(t);
  ASSERT_EQ(terbatas.size(), semua.size());
  int beda = 0, terang = 0;
  for (std::size_t i = 0; i < terbatas.size(); i += 4) {
    for (int k = 0; k < 3; ++k) beda += std::abs(terbatas[i + k] - semua[i + k]) > 1;
    terang += terbatas[i] + terbatas[i + 1] + terbatas[i + 2] > 60;
  }
  EXPECT_EQ(beda, 0) << b.nama;
  EXPECT_GT(terang, N * N / 4) << b.nama << ": the lamps light the ground";
  uji::bingkai();
}

INSTANTIATE_TEST_SUITE_P(Baris, JumlahLampu, ::testing::ValuesIn(BARIS),
                         [](const auto& i) { return std::string(i.param.nama); });

TEST(JumlahLampuShader, BatasPerJenis) {
  struct Kasus {
    Ogre::Vector3i dalam_pandangan, shader;
  };
  const Kasus KASUS[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{17, 1, 0}, {MAKS - 1, 1, 0}},
      {{3, 1, 2}, {3, 1, 2}},
      {{20, 0, 20}, {MAKS, 0, MAKS}},
      {{5, MAKS + 2, 5}, {0, MAKS, 0}},
  };
  for (const auto& k : KASUS) EXPECT_EQ(jumlah_lampu_shader(k.dalam_pandangan), k.shader);
}

// A lamp whose reach meets the sphere round a piece's node but not the piece's box is left out of
// the lights the piece is handed (it lights none of its pixels); a lamp that reaches the box stays.
struct BarisKotak {
  const char* nama;
  Ogre::Vector3 letak;  // the lamp, over a 40 m x 40 m ground at the origin
  float jangkau;
  bool diserahkan;      // among the ground's lights
};

const BarisKotak BARIS_KOTAK[] = {
    {"over_the_middle_within_reach", {0, 5, 0}, 14, true},
    {"high_above_out_of_reach", {0, 20, 0}, 14, false},
    {"beside_the_edge_within_reach", {26, 3, 0}, 14, true},
    {"below_the_ground_out_of_reach", {0, -16, 0}, 14, false},
};

class SaringKotak : public ::testing::TestWithParam<BarisKotak> {};

TEST_P(SaringKotak, HanyaLampuYangMencapaiKotak) {
  const BarisKotak& b = GetParam();
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  auto t = Ogre::TextureManager::getSingleton().createManual(std::string("uji/saring_kotak/") + b.nama,
                                                             Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 32, 32, 0,
                                                             Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
  {
    Ruang r(j, std::string("uji_saring_kotak_") + b.nama);
    SpesBahan s;
    s.albedo = warna("#ffffff");
    auto* tanah = r.akar().tambah<Jala>(bentuk::bidang(40, 40), Bahan::ambil(s));
    auto* l = r.akar().tambah<Lampu>(Ogre::ColourValue::White, 1.0f, b.jangkau);
    l->atur_posisi(b.letak);
    r.kamera().atur_posisi({0, 30, 0.01f});
    r.kamera().lihat_ke({0, 0, 0});
    r.pasang_ke(t->getBuffer()->getRenderTarget());
    uji::bingkai(2);
    t->getBuffer()->getRenderTarget()->update();
    // OGRE's own test (the sphere round the node) hands every one of these lamps.
    Ogre::LightList bola;
    tanah->entitas()->getParentSceneNode()->findLights(bola, tanah->entitas()->getBoundingRadiusScaled());
    EXPECT_EQ(bola.size(), 1u) << b.nama;
    const auto& diserahkan = tanah->entitas()->queryLights();
    const bool ada = std::find(diserahkan.begin(), diserahkan.end(), l->cahaya()) != diserahkan.end();
    EXPECT_EQ(ada, b.diserahkan) << b.nama;
  }
  Ogre::TextureManager::getSingleton().remove(t);
  uji::bingkai();
}

INSTANTIATE_TEST_SUITE_P(Baris, SaringKotak, ::testing::ValuesIn(BARIS_KOTAK),
                         [](const auto& i) { return std::string(i.param.nama); });

}  // namespace
