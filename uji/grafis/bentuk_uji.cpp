// Meshes made from the primitive generators: bounds, normals and where the shapes lie.
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "bantu.hpp"
#include "mesin/geometri/sederhana.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/lingkungan.hpp"

using namespace mesin;
using Ogre::Vector3;

namespace {

struct KasusBentuk {
  std::string nama;
  std::function<BentukPtr()> buat;
  Vector3 min, max;
};

}  // namespace

TEST(Bentuk, BatasDanNormalTiapBentuk) {
  ASSERT_TRUE(uji::jendela().siap());
  const float pi = Ogre::Math::PI;
  const KasusBentuk kasus[] = {
      {"kotak",
       [] {
         return bentuk::kotak({2, 1, 4});
       },
       {-1, -0.5f, -2},
       {1, 0.5f, 2}},
      {"silinder", [] { return bentuk::silinder(0.5f, 0.5f, 3, 24); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
      {"kerucut terpancung",
       [] { return bentuk::silinder(0.3f, 0.45f, 1.5f, 24); },
       {-0.45f, -0.75f, -0.45f},
       {0.45f, 0.75f, 0.45f}},
      {"bola", [] { return bentuk::bola(1.5f, 16, 8); }, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
      {"setengah bola", [] { return bentuk::setengah_bola(2, 48, 16); }, {-2, 0, -2}, {2, 2, 2}},
      {"torus", [] { return bentuk::torus(1.0f, 0.25f, 64, 6); }, {-1.25f, -0.25f, -1.25f}, {1.25f, 0.25f, 1.25f}},
      {"kapsul", [] { return bentuk::kapsul(0.3f, 1.8f, 16, 8); }, {-0.3f, -0.9f, -0.3f}, {0.3f, 0.9f, 0.3f}},
      {"bidang", [] { return bentuk::bidang(240, 240); }, {-120, 0, -120}, {120, 0, 120}},
      {"quad", [] { return bentuk::quad(1, 1); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  (void)pi;
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    BentukPtr b = k.buat();
    ASSERT_TRUE(b && b->mesh);
    const auto& bb = b->mesh->getBounds();
    // Polygonal shapes touch their round extent at the vertices only: a few per cent of slack.
    const float tol = 0.03f * std::max(1.0f, (k.max - k.min).length());
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(bb.getMinimum()[a], k.min[a], tol) << "min axis " << a;
      EXPECT_NEAR(bb.getMaximum()[a], k.max[a], tol) << "max axis " << a;
    }
    ASSERT_EQ(b->data.normal.size(), b->data.posisi.size());
    ASSERT_EQ(b->data.uv.size(), b->data.posisi.size());
    for (auto& n : b->data.normal) ASSERT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-3f);
    // Normals point away from the centre of a convex solid (the plane and quad face +Y / +Z).
    if (k.nama != "torus")
      for (std::size_t i = 0; i < b->data.posisi.size(); ++i) {
        const auto& p = b->data.posisi[i];
        const auto& n = b->data.normal[i];
        const Vector3 c = k.nama == "setengah bola" ? Vector3(0, 0.5f, 0) : Vector3::ZERO;
        if (k.nama == "bidang") ASSERT_GT(n.y, 0.99f);
        else if (k.nama == "quad") ASSERT_GT(n.z, 0.99f);
        else ASSERT_GE((Vector3(p.x, p.y, p.z) - c).dotProduct(Vector3(n.x, n.y, n.z)), -1e-3f) << i;
      }
    EXPECT_EQ(b->mesh->getSubMesh(0)->indexData->indexCount, b->data.indeks.size());
  }
  // Equal parameters share one mesh.
  EXPECT_EQ(bentuk::kotak({2, 1, 4}).get(), bentuk::kotak({2, 1, 4}).get());
  EXPECT_NE(bentuk::kotak({2, 1, 4}).get(), bentuk::kotak({2, 1, 5}).get());
}

TEST(Bentuk, KapsulPanjangnyaSepanjangYDanSkalaSebelumPutar) {
  auto& r = uji::jendela().ruang();
  SpesBahan s;
  auto* k = r.akar().tambah<Jala>(bentuk::kapsul(0.3f, 1.8f), Bahan::ambil(s));
  // Lying along X with scale (1, 0.6, 1.9): its length, its own Y, becomes 0.6 x 1.8.
  k->atur_rotasi({0, 0, Ogre::Math::HALF_PI});
  k->atur_skala({1, 0.6f, 1.9f});
  const auto bb = k->batas_dunia();
  EXPECT_NEAR(bb.getSize().x, 1.8f * 0.6f, 1e-3f);
  EXPECT_NEAR(bb.getSize().y, 0.6f, 1e-3f);
  EXPECT_NEAR(bb.getSize().z, 0.6f * 1.9f, 1e-3f);
  k->hapus();
  uji::bingkai();
}

TEST(Bentuk, DariSegitigaDenganNormalDatar) {
  ASSERT_TRUE(uji::jendela().siap());
  // A flat annulus sector made of triangles, facing up.
  std::vector<geometri::Vek3> t;
  const int N = 8;
  for (int i = 0; i < N; ++i) {
    const float a0 = 2 * Ogre::Math::PI * i / N, a1 = 2 * Ogre::Math::PI * (i + 1) / N;
    const geometri::Vek3 p0{std::cos(a0), 0, std::sin(a0)}, p1{std::cos(a1), 0, std::sin(a1)};
    const geometri::Vek3 q0 = p0 * 2, q1 = p1 * 2;
    // Counter-clockwise from above.
    t.insert(t.end(), {p0, p1, q1, p0, q1, q0});
  }
  for (auto& p : t) p = {p.x, p.y, p.z};
  auto b = bentuk::dari(geometri::dari_segitiga(t));
  ASSERT_TRUE(b->mesh);
  int ke_atas = 0;
  for (auto& n : b->data.normal) ke_atas += std::abs(n.y) > 0.99f;
  EXPECT_EQ(ke_atas, static_cast<int>(b->data.normal.size()));
  EXPECT_NEAR(b->mesh->getBounds().getMaximum().x, 2.0f, 1e-4f);
}

// Far levels as index lists into a batch's own vertices: past each level's distance from the
// bounds the entity draws the level's triangles, and from there they look as the full mesh would.
namespace {

struct JenjangIndeks {
  const char* nama;
  float jarak;  // of the camera from the middle of the row
  int level;
};
const JenjangIndeks KASUS_JENJANG_INDEKS[] = {
    {"dekat_sekali", 1.0f, 0},
    {"dekat", 8, 0},
    {"jauh", 30, 1},
    {"sangat_jauh", 60, 2},
};

// About a pixel of a 1280x720 view with a 60 degree field, per metre of distance.
constexpr float PIKSEL_PER_METER = 0.0016f;

}  // namespace

TEST(Bentuk, JenjangIndeksDariJauhSepertiMeshPenuh) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  r.lingkungan().atur_latar(warna("#203050"));
  // A row of fine balls in one mesh, painted from one swatch as the colour-map models are.
  geometri::Mesh data;
  for (int i = 0; i < 5; ++i) {
    geometri::Mesh b = geometri::bola(0.5f, 48, 24);
    for (auto& p : b.posisi) p.x += 1.2f * static_cast<float>(i - 2);
    geometri::tambahkan(data, std::move(b));
  }
  data.uv.assign(data.posisi.size(), {0.5f, 0.5f});
  geometri::hitung_batas(data);
  std::vector<std::pair<float, std::vector<std::uint32_t>>> jenjang;
  for (float d : {20.0f, 40.0f}) jenjang.emplace_back(d, geometri::sederhanakan(data, PIKSEL_PER_METER * d));
  const std::size_t penuh = data.jumlah_segitiga();
  ASSERT_LT(jenjang[0].second.size() / 3, penuh);
  ASSERT_LT(jenjang[1].second.size(), jenjang[0].second.size());
  auto b = bentuk::dari(std::move(data));
  bentuk::pasang_jenjang_indeks(b, std::move(jenjang));
  SpesBahan s;
  s.albedo = warna("#c08040");
  auto* jala = r.akar().tambah<Jala>(b, Bahan::ambil(s));
  Ogre::Entity* e = jala->entitas();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(b->mesh->getNumLodLevels(), 3u);
  for (const JenjangIndeks& k : KASUS_JENJANG_INDEKS) {
    // Narrow enough that the row fills much of the picture from afar as well.
    r.kamera().atur_fov(std::max(0.05f, 2 * std::atan(4.0f / std::max(k.jarak, 1.0f))));
    r.kamera().atur_posisi({0, 0.2f, k.jarak});
    r.kamera().lihat_ke({0, 0, 0});
    uji::bingkai();
    EXPECT_EQ(e->getCurrentLodIndex(), k.level) << k.nama;
    std::vector<std::uint8_t> kasar, halus;
    int w = 0, h = 0;
    ASSERT_TRUE(j.tangkap_rgb(kasar, w, h));
    const std::size_t segitiga = j.jumlah_segitiga();
    e->setMeshLodBias(1, 0, 0);
    uji::bingkai();
    ASSERT_TRUE(j.tangkap_rgb(halus, w, h));
    if (k.level > 0) EXPECT_LT(segitiga, j.jumlah_segitiga()) << k.nama;
    e->setMeshLodBias(1);
    double beda = 0;
    for (std::size_t i = 0; i < kasar.size(); ++i)
      beda += std::abs(static_cast<int>(kasar[i]) - static_cast<int>(halus[i]));
    EXPECT_LT(beda / static_cast<double>(kasar.size()), 0.5) << k.nama;
  }
  r.kamera().atur_fov(60 * Ogre::Math::PI / 180);
  jala->hapus();
  uji::bingkai();
}
