// Around the tower as a whole: the same city on every build, the arena's opening, the green spaces.
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dunia_uji.hpp"

using Ogre::Vector3;
using skrip::Dunia;

namespace {

constexpr float PI = 3.14159265358979f;

// FNV-1a over every node's local transform (rounded to 0.1 mm) and child count, in tree order.
void campur(std::uint64_t& h, std::int64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xff;
    h *= 1099511628211ull;
  }
}
std::int64_t bulat(float v) { return std::llround(static_cast<double>(v) * 1e4); }
void sidik(const mesin::Simpul& s, std::uint64_t& h) {
  const Ogre::Affine3 m = s.transform_lokal();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) campur(h, bulat(m[r][c]));
  campur(h, static_cast<std::int64_t>(s.anak().size()));
  for (const auto& a : s.anak()) sidik(*a, h);
}

std::uint64_t sidik_kota() {
  mesin::DuniaFisika fisika;
  Dunia& d = uji::dunia_baru(fisika);
  d.bangun();
  // The parts called by the future-city pass, so that they are covered whoever calls them.
  d._trotoar();
  d._ruang_hijau();
  d._hijau();
  std::uint64_t h = 1469598103934665603ull;
  sidik(d, h);
  campur(h, static_cast<std::int64_t>(fisika.jumlah_badan_statis()));
  uji::buang(d);
  return h;
}

TEST(Kota, DuaBangunanSamaPersis) {
  ASSERT_EQ(uji::muat_isi(), 0);
  const auto a = sidik_kota();
  const auto b = sidik_kota();
  EXPECT_EQ(a, b);
}

struct Dunia1 {
  mesin::DuniaFisika fisika;
  Dunia& d = uji::dunia_baru(fisika);
  ~Dunia1() { uji::buang(d); }
};

TEST(Arena, BukaanMenghadapPusat) {
  Dunia1 w;
  const Vector3 c = Dunia::pusat_distrik("arena");
  w.d._arena(c);
  // From the world's side straight to the stage: between the wall's ends and over every step.
  auto hit = w.fisika.sinar({40, 1, 0}, c + Vector3(-3.9f, 1, 0));
  EXPECT_FALSE(hit);
  // Just beside the opening the wall is there.
  const float a = PI + 0.5f;
  EXPECT_TRUE(w.fisika.sinar(c + Vector3(20 * std::cos(a), 4, 20 * std::sin(a)), c + Vector3(0, 4, 0)));
  // The crowd: 340 spectators in one instanced draw.
  int penonton = 0;
  for (const auto& n : w.d.anak())
    if (auto* i = dynamic_cast<mesin::Instans*>(n.get()); i && i->nama() == "penonton") penonton += i->jumlah();
  EXPECT_EQ(penonton, 340);
}

TEST(Arena, AnakTanggaNaik55cm) {
  Dunia1 w;
  const Vector3 c = Dunia::pusat_distrik("arena");
  w.d._arena(c);
  for (int i = 0; i < 6; ++i) {
    const float r = 7.6f + 0.9f * i;  // the middle of step i, at the back (ring angle 0)
    auto hit = w.fisika.sinar(c + Vector3(r, 6, 0), c + Vector3(r, 0.01f, 0));
    ASSERT_TRUE(hit) << i;
    EXPECT_NEAR(hit->titik.y, 0.55f * (i + 1), 1e-3f) << i;
  }
}

struct KasusSetapak {
  float dari, ke;
  int pot;
};

class SetapakUji : public ::testing::TestWithParam<KasusSetapak> {};

TEST_P(SetapakUji, JumlahPot) {
  Dunia1 w;
  const auto sebelum = w.fisika.jumlah_badan_statis();
  w.d._setapak(0.3f, GetParam().dari, GetParam().ke);
  EXPECT_EQ(w.fisika.jumlah_badan_statis() - sebelum, static_cast<std::size_t>(GetParam().pot));  // planters are solid
}

INSTANTIATE_TEST_SUITE_P(Setapak, SetapakUji,
                         ::testing::Values(KasusSetapak{51.6f, 61.4f, 1}, KasusSetapak{78.6f, 91.9f, 1},
                                           KasusSetapak{51.6f, 76.8f, 3}, KasusSetapak{51.6f, 91.9f, 5}));

TEST(Hijau, PagarHidupMenghindariSetapak) {
  Dunia1 w;
  int sisa = 0;
  for (int i = 0; i < 64; ++i) sisa += !w.d._dekat_setapak(2 * PI * i / 64, 91.0f, 2.6f);
  EXPECT_EQ(sisa, 58);
}

TEST(Hijau, HunianMenghadapPusat) {
  Dunia1 w;
  const Vector3 p = w.d._di_cincin(Ogre::Degree(74).valueRadians(), 72, 0);
  w.d._hunian(p, true);
  const mesin::Simpul* g = w.d.anak().back().get();
  // The door and the sign stand on the group's local -Z side: toward the world's centre.
  const Vector3 pintu = g->ke_dunia({0, 1.3f, -3.42f});
  EXPECT_LT(Vector3(pintu.x, 0, pintu.z).length(), Vector3(p.x, 0, p.z).length() - 3.0f);
}

}  // namespace

namespace {

// The trees are drawn in sectors round the tower: a camera culls those out of its view, whichever
// way it looks, and never draws them all from the forecourt.
struct KasusSektor {
  const char* nama;
  Vector3 posisi, sasaran;
};
const KasusSektor KASUS_SEKTOR[] = {
    {"pelataran_ke_menara", {1.5f, 1.6f, 29.5f}, {1.5f, 1.2f, 25.5f}},
    {"pelataran_ke_luar", {1.5f, 1.6f, 29.5f}, {1.5f, 1.2f, 40.0f}},
    {"utara_ke_luar", {0, 2, -60}, {0, 2, -120}},
};

class SektorPohon : public ::testing::TestWithParam<KasusSektor> {};

TEST_P(SektorPohon, DiLuarPandanganTidakDigambar) {
  const KasusSektor& k = GetParam();
  mesin::Simpul* pohon = uji::kota().dunia->cari("pohon");
  ASSERT_NE(pohon, nullptr);
  std::vector<Ogre::Entity*> sektor;
  for (const auto& a : pohon->anak())
    if (auto* j = dynamic_cast<mesin::Jala*>(a.get()); j && !j->punya_jarak() && j->entitas())
      sektor.push_back(j->entitas());
  ASSERT_EQ(sektor.size(), 6u);
  auto& kamera = uji::jendela().ruang().kamera();
  kamera.atur_posisi(k.posisi);
  kamera.lihat_ke(k.sasaran);
  uji::bingkai();
  int terlihat = 0;
  for (Ogre::Entity* e : sektor) terlihat += kamera.ogre_kamera()->isVisible(e->getWorldBoundingBox(true));
  EXPECT_GE(terlihat, 1) << k.nama;
  EXPECT_LE(terlihat, 4) << k.nama;
}

INSTANTIATE_TEST_SUITE_P(Hijau, SektorPohon, ::testing::ValuesIn(KASUS_SEKTOR),
                         [](const auto& info) { return std::string(info.param.nama); });

// The nature kit's copies draw their far form away from the eye and their whole model near it:
// a sector of trees draws a fraction of its triangles from high above, more with the camera by
// one of its trees, and still fewer than all of them.
TEST(Hijau, PohonJauhBentukKasarDekatUtuh) {
  Dunia& dunia = *uji::kota().dunia;
  mesin::Simpul* pohon = dunia.cari("pohon");
  ASSERT_NE(pohon, nullptr);
  ASSERT_FALSE(dunia._letak_pohon.empty());
  const Vector3 tree = dunia._letak_pohon.front();
  mesin::Jala* sektor = nullptr;
  for (const auto& a : pohon->anak())
    if (auto* j = dynamic_cast<mesin::Jala*>(a.get()); j && !j->punya_jarak() && j->entitas() &&
                                                       j->batas_dunia().intersects(tree + Vector3(0, 2, 0)))
      sektor = j;
  ASSERT_NE(sektor, nullptr);
  const std::size_t penuh = sektor->bentuk()->segitiga;
  auto digambar = [&] { return sektor->bentuk()->mesh->getSubMesh(0)->indexData->indexCount / 3; };
  auto& kamera = uji::jendela().ruang().kamera();
  kamera.atur_posisi({0, 400, 1});
  kamera.lihat_ke({0, 0, 0});
  uji::bingkai();
  const std::size_t jauh = digambar();
  kamera.atur_posisi(tree + Vector3(4, 2, 0));
  kamera.lihat_ke(tree + Vector3(0, 2, 0));
  uji::bingkai();
  const std::size_t dekat = digambar();
  // Half way up, the copies below are near and those at the sector's far end are not.
  kamera.atur_posisi(tree + Vector3(0, 70, 1));
  kamera.lihat_ke(tree);
  uji::bingkai();
  const std::size_t tengah = digambar();
  EXPECT_LT(jauh * 4, penuh);
  EXPECT_GT(dekat, jauh);
  EXPECT_GT(tengah, jauh);
  EXPECT_LT(tengah, penuh);
  EXPECT_LE(tengah, dekat);
}

}  // namespace
