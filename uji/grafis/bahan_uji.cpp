/*
 * Checks how colour text becomes colour values and how a material spec ends up in an OGRE
 * material. The colour test works on plain values and asks for no window. The two material tests
 * first require the shared window to be ready, since OGRE must be running before materials and
 * textures can be made. They then fill a spec, turn it into a material and read the result back
 * from pass 0 of technique 0.
 */
#include <OgreMaterial.h>
#include <OgreTechnique.h>

#include "bantu.hpp"
#include "mesin/grafis/bahan.hpp"

using namespace mesin;

TEST(Warna, HexDanPecahan) {
  struct K {
    const char* teks;
    bool sah;
    float r, g, b, a;
  };
  // Each byte pair is divided by 255, so d8 gives 216/255 and a fourth pair, 80, gives alpha
  // 128/255. Without that pair alpha is 1.
  const K kasus[] = {
      {"#d82429", true, 216 / 255.f, 36 / 255.f, 41 / 255.f, 1},
      {"#D82429", true, 216 / 255.f, 36 / 255.f, 41 / 255.f, 1},
      {"d82429", true, 216 / 255.f, 36 / 255.f, 41 / 255.f, 1},
      {"#ffffff80", true, 1, 1, 1, 128 / 255.f},
      {"#fff", true, 1, 1, 1, 1},
      {"#12345", false, 0, 0, 0, 0},
      {"#gg0000", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.teks);
    auto w = warna_hex(k.teks);
    ASSERT_EQ(w.has_value(), k.sah);
    // A rejected text leaves the optional empty, so its channels must not be read.
    if (!k.sah) continue;
    EXPECT_NEAR(w->r, k.r, 1e-6f);
    EXPECT_NEAR(w->g, k.g, 1e-6f);
    EXPECT_NEAR(w->b, k.b, 1e-6f);
    EXPECT_NEAR(w->a, k.a, 1e-6f);
  }
  EXPECT_EQ(warna(0.15f, 0.2f, 0.32f), Ogre::ColourValue(0.15f, 0.2f, 0.32f, 1));
}

TEST(Bahan, CacheIdentitasLawanVarian) {
  ASSERT_TRUE(uji::jendela().siap());
  auto bahan = [](const char* hex, float nyala) {
    SpesBahan s;
    s.albedo = warna(hex);
    s.kekasaran = 0.9f;
    s.nyala = nyala;
    return Bahan::ambil(s);
  };
  auto a = bahan("#d82429", 0);
  EXPECT_EQ(a.get(), bahan("#D82429", 0).get());     // one material per colour and emission
  EXPECT_NE(a.get(), bahan("#d82429", 0.5f).get());  // emission makes another
  EXPECT_NE(a.get(), bahan("#2f6fde", 0).get());
  // A variant is a copy: changing it leaves the shared one alone.
  auto v = Bahan::salin(a);
  ASSERT_TRUE(v);
  EXPECT_NE(v->getName(), a->getName());
  v->getTechnique(0)->getPass(0)->setCullingMode(Ogre::CULL_NONE);
  EXPECT_NE(a->getTechnique(0)->getPass(0)->getCullingMode(), Ogre::CULL_NONE);
  ASSERT_NE(Bahan::spes(v), nullptr);
  // Emission in the albedo colour at the given energy.
  auto e = bahan("#4aa8ff", 2.0f);
  // Blue is ff, so it carries the full energy 2.0; red is 4a, 74/255 of it, about 0.58. Values
  // above 1 must survive unclamped.
  const auto si = e->getTechnique(0)->getPass(0)->getSelfIllumination();
  EXPECT_NEAR(si.b, 2.0f, 1e-5f);
  EXPECT_NEAR(si.r, 2.0f * 0x4a / 255.f, 1e-5f);
}

TEST(Bahan, PilihanTerpasangPadaPass) {
  ASSERT_TRUE(uji::jendela().siap());
  SpesBahan kaca;
  kaca.albedo = warna("#bfe6ff");
  kaca.albedo.a = 0.25f;
  kaca.transparan = true;
  kaca.cull = Cull::tidak;
  auto k = Bahan::buat(kaca, "uji/bahan/kaca");
  auto* p = k->getTechnique(0)->getPass(0);
  EXPECT_TRUE(p->isTransparent());
  EXPECT_FALSE(p->getDepthWriteEnabled());
  EXPECT_EQ(p->getCullingMode(), Ogre::CULL_NONE);
  EXPECT_NEAR(p->getDiffuse().a, 0.25f, 1e-6f);

  SpesBahan gunting;
  gunting.gunting = true;
  gunting.ambang_gunting = 0.3f;
  auto g = Bahan::buat(gunting, "uji/bahan/gunting");
  EXPECT_EQ(g->getTechnique(0)->getPass(0)->getAlphaRejectFunction(), Ogre::CMPF_GREATER_EQUAL);
  // The cast truncates: 0.3 * 255 is 76.5, stored as 76.
  EXPECT_EQ(g->getTechnique(0)->getPass(0)->getAlphaRejectValue(), static_cast<unsigned char>(0.3f * 255));

  // A texture generated in memory, mipmapped, taken by a material.
  std::vector<std::uint8_t> px(64 * 64 * 4, 255);
  auto t = Tekstur::dari_rgba("uji/tekstur", 64, 64, px, true);
  ASSERT_TRUE(t);
  EXPECT_GT(t->getNumMipmaps(), 0u);
  SpesBahan bertekstur;
  // The spec refers to the texture by name, so it is created first.
  bertekstur.tekstur = "uji/tekstur";
  bertekstur.skala_uv = {22, 6, 1};
  auto m = Bahan::ambil(bertekstur);
  EXPECT_EQ(m->getTechnique(0)->getPass(0)->getNumTextureUnitStates(), 1u);
}
