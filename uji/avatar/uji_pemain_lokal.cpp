// The local player on the real character body and collision world, with a real figure: the send
// rule, walking, running and jumping, the city's bounds and the fall respawn, teleports, input
// precedence and the camera boom against a wall. Ticks are driven by hand at 1/60 s.
#include <cmath>
#include <functional>

#include "bantu_avatar.hpp"
#include "mesin/fisika/badan_karakter.hpp"
#include "mesin/fisika/dunia_fisika.hpp"
#include "skrip/pemain_lokal.hpp"

using namespace skrip;
using Ogre::Vector2;
using Ogre::Vector3;

namespace {

constexpr float TIK = 1.0f / 60;
const Vector3 MUNCUL(0, 1, 26);

class Lokal : public uji::DenganAvatar {
 protected:
  void SetUp() override {
    uji::DenganAvatar::SetUp();
    fisika = std::make_unique<mesin::DuniaFisika>();
    // A floor 200 m across with its top at y = 0.
    fisika->tambah_kotak({200, 1, 200}, {{0, -0.5f, 0}});
  }
  void TearDown() override {
    for (auto& a : uji::jendela().ruang().akar().anak())
      if (dynamic_cast<PemainLokal*>(a.get())) a->hapus();
    uji::bingkai();
    fisika.reset();
  }
  PemainLokal* baru(const Vector3& di = {0, 0.05f, 0}) {
    auto* p = uji::jendela().ruang().akar().tambah<PemainLokal>(*fisika, MUNCUL);
    p->pindah_ke(di);
    p->gerak_terkirim.sambung(lingkup, [this](const Gerak& g) { terkirim.push_back(g); });
    return p;
  }
  void tik(PemainLokal* p, int n) {
    for (int i = 0; i < n; ++i) p->_tik(TIK);
  }
  std::unique_ptr<mesin::DuniaFisika> fisika;
  std::vector<Gerak> terkirim;
  mesin::Lingkup lingkup;
};

// The send rule: a first message at once, nothing while still, at most ten a second while moving,
// one for a change of animation alone, one after a teleport.
TEST_F(Lokal, AturanKirim) {
  struct Baris {
    const char* nama;
    std::function<void(PemainLokal&)> ubah;
    int tik;
    int min, maks;
  };
  const Baris tabel[] = {
      {"diam", [](PemainLokal&) {}, 120, 0, 0},
      {"jalan",
       [](PemainLokal& p) {
         p.arah_joystick = {0, -1};
       },
       60, 10, 10},
      {"lari",
       [](PemainLokal& p) {
         p.arah_joystick = {0.6f, -0.8f}, p.lari = true;
       },
       120, 20, 20},
      {"emote_saja", [](PemainLokal& p) { p.emote = "lambai"; }, 120, 1, 1},
      {"putar_kamera_saja",
       [](PemainLokal& p) {
         p.putar_kamera({300, 40});
       },
       60, 0, 0},
      {"pindah_ke",
       [](PemainLokal& p) {
         p.pindah_ke({3, 0.05f, 4});
       },
       60, 1, 1},
  };
  for (const auto& b : tabel) {
    SCOPED_TRACE(b.nama);
    PemainLokal* p = baru();
    tik(p, 1);
    ASSERT_EQ(terkirim.size(), 1u);  // the remembered values match nothing at first
    tik(p, 30);                      // settled on the floor, nothing more to send
    terkirim.clear();
    b.ubah(*p);
    tik(p, b.tik);
    EXPECT_GE(static_cast<int>(terkirim.size()), b.min);
    EXPECT_LE(static_cast<int>(terkirim.size()), b.maks);
    if (std::string(b.nama) == "emote_saja") EXPECT_EQ(terkirim.at(0).a, "lambai");
    if (std::string(b.nama) == "pindah_ke")
      EXPECT_TRUE(terkirim.at(0).p.positionEquals({3, 0.03f, 4}, 0.05f)) << terkirim.at(0).p;
    if (std::string(b.nama) == "jalan") EXPECT_EQ(terkirim.back().a, "jalan");
    for (const auto& g : terkirim) {
      EXPECT_GE(g.r, -Ogre::Math::PI);
      EXPECT_LT(g.r, Ogre::Math::PI);
    }
    p->hapus();
    uji::bingkai();
    terkirim.clear();
  }
}

TEST_F(Lokal, BerjalanBerlariDanMelompat) {
  struct Baris {
    bool lari;
    float laju;
    const char* anim;
  };
  for (const Baris& b : {Baris{false, PemainLokal::LAJU_JALAN, "jalan"}, Baris{true, PemainLokal::LAJU_LARI, "lari"}}) {
    SCOPED_TRACE(b.anim);
    PemainLokal* p = baru();
    tik(p, 10);
    ASSERT_TRUE(p->di_lantai());
    const Vector3 awal = p->posisi();
    p->lari = b.lari;
    p->arah_joystick = {0, -1};  // forward: the camera looks along -Z at yaw 0
    tik(p, 60);
    EXPECT_NEAR(awal.z - p->posisi().z, b.laju, 0.1f);
    EXPECT_NEAR(p->posisi().x, awal.x, 1e-3);
    EXPECT_EQ(p->avatar->anim, b.anim);
    // The figure turned to face the way it walks (-Z, yaw 0).
    EXPECT_NEAR(std::cos(p->avatar->yaw()), 1.0f, 1e-3);
    p->hapus();
  }
  // A jump: up at LONCAT, "lompat" in the air, down again after about 2 × 7 / 20 s.
  PemainLokal* p = baru();
  tik(p, 10);
  p->emote = "joget";
  p->minta_lompat = true;
  tik(p, 1);
  EXPECT_FALSE(p->minta_lompat);
  EXPECT_FALSE(p->di_lantai());
  EXPECT_EQ(p->avatar->anim, "lompat");
  EXPECT_EQ(p->emote, "diam");
  float puncak = 0;
  int di_udara = 1;
  // A request in the air is forgotten.
  p->minta_lompat = true;
  for (; di_udara < 120 && !p->di_lantai(); ++di_udara) {
    tik(p, 1);
    EXPECT_FALSE(p->minta_lompat);
    puncak = std::max(puncak, p->posisi().y);
  }
  EXPECT_NEAR(puncak, 7.0f * 7.0f / (2 * 20.0f), 0.15f);
  EXPECT_NEAR(di_udara * TIK, 0.7f, 0.05f);
  tik(p, 1);
  EXPECT_EQ(p->avatar->anim, "diam");
  EXPECT_NEAR(p->kecepatan().y, 0.0f, 1e-4);
}

TEST_F(Lokal, PindahKeMenghentikanBadan) {
  PemainLokal* p = baru();
  p->arah_joystick = {1, 0};
  p->lari = true;
  p->minta_lompat = true;
  tik(p, 12);
  ASSERT_GT(p->kecepatan().length(), 1.0f);
  p->arah_joystick = {0, 0};
  p->pindah_ke({-4, 2, 7});
  EXPECT_EQ(p->kecepatan(), Vector3::ZERO);
  EXPECT_EQ(p->posisi(), Vector3(-4, 2, 7));
  EXPECT_EQ(p->badan().posisi(), Vector3(-4, 2, 7));
}

TEST_F(Lokal, BatasKotaDanJatuh) {
  PemainLokal* p = baru({94.5f, 0.05f, -94.5f});
  p->arah_joystick = {0.70710678f, -0.70710678f};
  p->lari = true;
  tik(p, 60);
  EXPECT_FLOAT_EQ(p->posisi().x, PemainLokal::BATAS);
  EXPECT_FLOAT_EQ(p->posisi().z, -PemainLokal::BATAS);
  // Below the floor there is nothing: falling past -5 puts the body back at the spawn, stopped.
  p->arah_joystick = {0, 0};
  p->pindah_ke({0, -2, 0});
  int n = 0;
  while (n < 120 && p->posisi().y > -4.0f - 0.5f && p->posisi().distance(MUNCUL) > 0.01f) tik(p, 1), ++n;
  tik(p, 30);
  EXPECT_LT(p->posisi().distance(MUNCUL), 1.5f);
  EXPECT_GT(p->posisi().y, 0.0f);
}

TEST_F(Lokal, TombolMengalahkanJoystickHanyaBilaLebihPanjang) {
  struct Baris {
    mesin::ui::Vek2 joystick;
    bool kanan;
    Vector3 arah;  // expected travel
  };
  const Baris tabel[] = {
      {{0, -0.5f}, true, {1, 0, 0}},  // the key (length 1) beats a half-pushed joystick
      {{0, -1}, true, {0, 0, -1}},    // a tie goes to the joystick
      {{0, 0}, false, {0, 0, 0}},
  };
  for (const auto& b : tabel) {
    PemainLokal* p = baru();
    tik(p, 5);
    const Vector3 awal = p->posisi();
    p->arah_joystick = b.joystick;
    p->tombol_arah = {false, b.kanan, false, false};
    tik(p, 30);
    const Vector3 geser = p->posisi() - awal;
    if (b.arah == Vector3::ZERO) {
      EXPECT_LT(geser.length(), 1e-3);
    } else {
      EXPECT_GT(geser.normalisedCopy().dotProduct(b.arah), 0.99f) << geser;
    }
    p->hapus();
    uji::bingkai();
  }
}

TEST_F(Lokal, KameraDanLengan) {
  PemainLokal* p = baru();
  EXPECT_FLOAT_EQ(p->pitch_kamera(), -0.35f);
  EXPECT_FLOAT_EQ(p->panjang_lengan(), PemainLokal::PANJANG_LENGAN);
  // Behind the player (the boom reaches toward +Z at yaw 0, and up) a wall stands 3 m away.
  fisika->tambah_kotak({20, 20, 0.5f}, {{0, 5, 3.25f}});
  p->_pasang_kamera();
  const float jarak = 3.0f / std::cos(0.35f);
  EXPECT_NEAR(p->panjang_lengan(), jarak - PemainLokal::MARGIN_LENGAN, 0.03f);
  uji::bingkai();
  const Vector3 kam = uji::jendela().ruang().kamera().posisi_dunia();
  EXPECT_LT(kam.z, 3.0f);
  EXPECT_TRUE(kam.positionEquals(p->posisi_kamera(), 1e-3f));
  // The camera looks back along the boom at the pivot.
  const Vector3 ke_poros = (p->posisi() + Vector3(0, PemainLokal::TINGGI_POROS, 0) - kam).normalisedCopy();
  EXPECT_GT(uji::jendela().ruang().kamera().depan_dunia().dotProduct(ke_poros), 0.999f);
  // Turned away from the wall, the boom is whole again; pitch stays within its range.
  p->putar_kamera({Ogre::Math::PI / 0.006f, 0});
  EXPECT_NEAR(p->yaw_kamera(), -Ogre::Math::PI, 1e-4);
  EXPECT_FLOAT_EQ(p->panjang_lengan(), PemainLokal::PANJANG_LENGAN);
  p->putar_kamera({0, -1000});
  EXPECT_FLOAT_EQ(p->pitch_kamera(), PemainLokal::PITCH_MAX);
  p->putar_kamera({0, 1000});
  EXPECT_FLOAT_EQ(p->pitch_kamera(), PemainLokal::PITCH_MIN);
  // Walking does not turn the camera; forward follows it (yaw π: forward is +Z).
  p->arah_joystick = {0, -1};
  tik(p, 30);
  EXPECT_NEAR(p->yaw_kamera(), -Ogre::Math::PI, 1e-4);
  EXPECT_GT(p->posisi().z, 1.0f);
}

}  // namespace
