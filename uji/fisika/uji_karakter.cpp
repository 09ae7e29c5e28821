// The character body walking through real Bullet geometry, driven tick by tick at walking speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "adegan.hpp"

using namespace uji_fisika;
using mesin::BadanKarakter;
using mesin::DuniaFisika;

namespace {

// Where a walk went: the track of every tick plus the longest run of ticks off the floor.
struct Jejak {
  // Entry i of both vectors belongs to the same tick, sampled after the step, so an index found in
  // one can be used in the other.
  std::vector<Ogre::Vector3> posisi;
  std::vector<bool> lantai;

  // Counts airborne ticks in a row, resets to zero on a floor tick and keeps the maximum: floor,
  // air, air, floor, air gives 2. Callers pass dari to leave out the opening fall; a dari at or
  // past the end gives 0.
  int udara_terpanjang(std::size_t dari = 0) const {
    int terpanjang = 0, kini = 0;
    for (std::size_t i = dari; i < lantai.size(); ++i) {
      kini = lantai[i] ? 0 : kini + 1;
      terpanjang = std::max(terpanjang, kini);
    }
    return terpanjang;
  }
};

// One row of the table. The rows are brace-initialised by position, so the field order matters,
// and laju sits last so that a row at walking speed can leave it out.
struct Skenario {
  std::string nama;
  // Runs before the body is created, so the body starts in a finished world.
  std::function<void(DuniaFisika&)> bangun;
  Ogre::Vector3 mulai;
  Ogre::Vector3 arah;
  int tik_maks;
  // An empty function means the walk uses up tik_maks, which the checks that read a fixed tick
  // index rely on.
  std::function<bool(const BadanKarakter&)> berhenti;  // optional early stop
  std::function<void(const Jejak&, const BadanKarakter&)> periksa;
  float laju = LAJU_JALAN;
};

// Steps the body with constant input and records it after each step. The stop test comes after the
// recording, so the last entry of the track matches the state the body is left in, and the checks
// may mix both.
Jejak jalankan(const Skenario& s, DuniaFisika& dunia, BadanKarakter& badan) {
  Pejalan p{badan};
  Jejak j;
  for (int i = 0; i < s.tik_maks; ++i) {
    p.langkah(dunia, s.arah, s.laju);
    j.posisi.push_back(badan.posisi());
    j.lantai.push_back(badan.di_lantai());
    if (s.berhenti && s.berhenti(badan)) break;
  }
  return j;
}

// The slab of L1 for escalator 0's head: a box whose +Z face lies at the head (z = -6.8), or the
// real ring slab from radius 9 to 17.8 as a triangle mesh.
void lantai_satu_kotak(DuniaFisika& d) { d.tambah_kotak({30, 0.3f, 12}, {{0, 3.85f, -12.8f}}); }
// The inner rim is round, but at the escalator's x = -5.9 it lies at z = -sqrt(9² - 5.9²), about
// -6.8, which is where the box variant has its straight edge. Both slabs can therefore share the
// same checks.
void lantai_satu_cincin(DuniaFisika& d) {
  const Segitiga m = pelat_cincin(9.0f, 17.8f, 4.0f, 0.3f);
  d.tambah_mesh(m.titik, m.indeks);
}

// Shared check for the climbs at walking speed, used with both slab shapes.
void naik(const Jejak& j, const BadanKarakter& b) {
  // Time from the foot of the ramp (z = 6.8) to standing on the slab past its edge.
  auto kaki = std::find_if(j.posisi.begin(), j.posisi.end(), [](auto& p) { return p.z < 6.8f; });
  auto atas = std::find_if(j.posisi.begin(), j.posisi.end(), [](auto& p) { return p.z < -7.1f; });
  // ASSERT leaves this function before atas is used. It covers kaki as well, since a track that
  // got below z = -7.1 also got below 6.8.
  ASSERT_NE(atas, j.posisi.end()) << "never reached the slab: " << b.posisi();
  // The iterator difference is a number of ticks. Between the two marks lie 13.9 m, about 4 s at
  // 3.5 m/s on the level, so the 3.8 to 5.0 s window leaves little room for getting stuck on the
  // way.
  const float detik = (atas - kaki) * DT;
  EXPECT_GT(detik, 3.8f);
  EXPECT_LT(detik, 5.0f);
  EXPECT_NEAR(b.posisi().y, 4.0f, 0.1f);
  EXPECT_TRUE(b.di_lantai());
  EXPECT_LT(b.posisi().z, -9.0f);
  // On the ramp the body never leaves the floor and never drops back (no bouncing).
  const std::size_t i0 = kaki - j.posisi.begin();
  // Single airborne ticks are tolerated, two in a row are not.
  EXPECT_LE(j.udara_terpanjang(i0), 1);
  // Starts one past the foot so that i - 1 stays on the ramp and the opening fall is left out. A
  // drop of up to 5 mm per tick passes.
  for (std::size_t i = i0 + 1; i < j.posisi.size(); ++i)
    EXPECT_GE(j.posisi[i].y, j.posisi[i - 1].y - 0.005f) << "tick " << i;
}

// Shared check for the descents at walking speed. The final z only has to pass 7.5, a little short
// of the 8.0 at which those scenarios stop.
void turun(const Jejak& j, const BadanKarakter& b) {
  EXPECT_NEAR(b.posisi().y, 0.0f, 0.05f);
  EXPECT_GT(b.posisi().z, 7.5f);
  EXPECT_TRUE(b.di_lantai());
  // The first ticks fall the 0.3 m of the start; after landing the floor holds all the way down.
  auto mendarat = std::find(j.lantai.begin(), j.lantai.end(), true);
  // If the body never landed, mendarat would be the end and the run would count as 0; the
  // di_lantai check above catches that case, because the final state is also the last entry.
  EXPECT_LE(j.udara_terpanjang(mendarat - j.lantai.begin()), 2);
  for (std::size_t i = 1; i < j.posisi.size(); ++i)
    EXPECT_LE(j.posisi[i].y, j.posisi[i - 1].y + 0.005f) << "tick " << i;
}

// A function-local static is built on the first call, so the table does not depend on the
// initialisation order of other globals. A row added here becomes a test of its own.
const std::vector<Skenario>& skenario() {
  static const std::vector<Skenario> semua = {
      {"diam_di_tanah",
       [](DuniaFisika& d) { tanah(d); },
       {1, 0.3f, 2},
       {0, 0, 0},
       600,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         // The first 30 ticks, half a second, are left for the 0.3 m fall and settling; from then
         // on even one airborne tick fails.
         EXPECT_EQ(j.udara_terpanjang(30), 0);
         const Ogre::Vector3 awal = j.posisi[30];
         EXPECT_LT(awal.distance(b.posisi()), 1e-3f);
         EXPECT_NEAR(b.posisi().y, 0.0f, 0.02f);
         EXPECT_NEAR(b.posisi().x, 1.0f, 1e-4f);
         EXPECT_NEAR(b.posisi().z, 2.0f, 1e-4f);
       }},
      {"eskalator_naik_pelat_kotak",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_kotak(d); },
       {-5.9f, 0.3f, 8.5f},
       {0, 0, -1},
       360,
       [](const BadanKarakter& b) { return b.posisi().z < -9.0f; },
       naik},
      {"eskalator_naik_pelat_cincin",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_cincin(d); },
       {-5.9f, 0.3f, 8.5f},
       {0, 0, -1},
       360,
       [](const BadanKarakter& b) { return b.posisi().z < -9.0f; },
       naik},
      {"eskalator_turun_pelat_cincin",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_cincin(d); },
       {-5.9f, 4.3f, -9.0f},
       {0, 0, 1},
       360,
       [](const BadanKarakter& b) { return b.posisi().z > 8.0f; },
       turun},
      {"eskalator_turun_pelat_kotak",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_kotak(d); },
       {-5.9f, 4.3f, -9.0f},
       {0, 0, 1},
       360,
       [](const BadanKarakter& b) { return b.posisi().z > 8.0f; },
       turun},
      {"eskalator_1_turun_ke_tepi_atrium",
       [](DuniaFisika& d) {
         // This escalator runs between two rings, from y = 8 down to y = 4 while walking toward
         // -Z. At the stop, z = -7.5 and x = 5.9 give a radius of about 9.5, just past the lower
         // ring's inner rim at 9, so the body must already stand on the slab.
         tanah(d), eskalator(d, 1), lantai_satu_cincin(d);
         const Segitiga m = pelat_cincin(9.0f, 17.8f, 8.0f, 0.3f);
         d.tambah_mesh(m.titik, m.indeks);
       },
       {5.9f, 8.3f, 9.0f},
       {0, 0, -1},
       360,
       [](const BadanKarakter& b) { return b.posisi().z < -7.5f; },
       [](const Jejak&, const BadanKarakter& b) {
         EXPECT_NEAR(b.posisi().y, 4.0f, 0.05f);
         EXPECT_TRUE(b.di_lantai());
       }},
      {"dinding_menghentikan",
       [](DuniaFisika& d) {
         tanah(d), d.tambah_kotak({20, 3, 1}, {{0, 1.5f, -3}});
       },
       {0, 0.3f, 0},
       {0, 0, -1},
       120,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         // The wall is 1 m deep around z = -3, so its near face is at -2.5; the body's radius of
         // 0.3 keeps its centre at -2.2.
         EXPECT_NEAR(b.posisi().z, -2.5f + 0.3f, 0.03f);
         EXPECT_NEAR(b.posisi().x, 0.0f, 1e-3f);
         EXPECT_TRUE(b.di_lantai());
         // Floor and wall contact must be reported together; touching the wall may not cost the
         // body its floor.
         EXPECT_TRUE(b.di_dinding());
         EXPECT_NEAR(b.kecepatan.z, 0.0f, 1e-3f);  // the push into the wall is gone
         EXPECT_EQ(j.udara_terpanjang(20), 0);
       }},
      {"dinding_45_derajat_menggeser",
       [](DuniaFisika& d) {
         // The wall is 40 m wide so that the slide of roughly 5 m ends well before its edge.
         tanah(d), d.tambah_kotak({40, 3, 1}, {{0, 1.5f, -3}});
       },
       {0, 0.3f, 0},
       Ogre::Vector3(-1, 0, -1).normalisedCopy(),
       120,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         EXPECT_NEAR(b.posisi().z, -2.5f + 0.3f, 0.03f);
         // 2 s: 0.9 s to the wall at 2.47 m/s along each axis, then along the wall at 2.47 m/s.
         EXPECT_NEAR(b.posisi().x, -2.0f * LAJU_JALAN * std::sqrt(0.5f), 0.15f);
         EXPECT_TRUE(b.di_lantai());
         EXPECT_EQ(j.udara_terpanjang(20), 0);
       }},
      {"diam_di_tengah_eskalator",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_cincin(d); },
       {-5.9f, 2.3f, 0},
       {0, 0, 0},
       300,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         // The start is halfway up the ramp, where the surface is at y = 2. With no input the body
         // has to hold its place on the slope.
         EXPECT_EQ(j.udara_terpanjang(30), 0);
         EXPECT_LT(j.posisi[30].distance(b.posisi()), 1e-3f);  // no creeping down the slope
         EXPECT_NEAR(b.posisi().y, 2.0f, 0.03f);
       }},
      {"dari_tanah_ke_pelat_lantai_dasar",
       [](DuniaFisika& d) {
         tanah(d);
         // The disc's top is level with the ground, so the walk crosses a seam between two
         // surfaces at the same height, at a radius of 17.8. The final z must be below 24 - 13.3 =
         // 10.7, well inside that rim.
         const Segitiga m = pelat_cincin(0, 17.8f, 0, 0.3f, 48);
         d.tambah_mesh(m.titik, m.indeks);
       },
       {0.4f, 0.3f, 24},
       {0, 0, -1},
       240,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         auto kaki = std::find(j.lantai.begin(), j.lantai.end(), true);
         EXPECT_EQ(j.udara_terpanjang(kaki - j.lantai.begin()), 0);
         // Nothing holds it back at the slab's rim: 4 s of walking minus the short first fall.
         EXPECT_LT(b.posisi().z, 24 - 3.8f * LAJU_JALAN);
         EXPECT_NEAR(b.posisi().y, 0.0f, 0.02f);
       }},
      {"sudut_dua_dinding",
       [](DuniaFisika& d) {
         tanah(d), d.tambah_kotak({20, 3, 1}, {{0, 1.5f, -3}});
         d.tambah_kotak({1, 3, 20}, {{-3, 1.5f, 0}});
       },
       {0, 0.3f, 0},
       Ogre::Vector3(-1, 0, -1).normalisedCopy(),
       120,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         // Both walls have their inner face at -2.5, so the centre rests 0.3 m from each, at -2.2
         // on both axes.
         EXPECT_NEAR(b.posisi().z, -2.2f, 0.03f);
         EXPECT_NEAR(b.posisi().x, -2.2f, 0.03f);
         // The corner is reached after about 0.9 s, near tick 53, so tick 100 lies well within the
         // resting phase.
         EXPECT_LT(j.posisi[100].distance(b.posisi()), 1e-3f);  // held in the corner, no jitter
         EXPECT_TRUE(b.di_lantai());
       }},
      {"tiang_silinder_dilewati",
       [](DuniaFisika& d) {
         // The pillar stands 0.2 m off the walking line, which gives the contact a sideways part
         // toward -X. To get past, the centre has to reach about 0.2 - 0.5 - 0.3 = -0.6.
         tanah(d), d.tambah_silinder(0.5f, 3, {{0.2f, 1.5f, -3}});
       },
       {0, 0.3f, 0},
       {0, 0, -1},
       150,
       nullptr,
       [](const Jejak&, const BadanKarakter& b) {
         EXPECT_LT(b.posisi().z, -4.0f);  // slid round the pillar and walked on
         EXPECT_LT(b.posisi().x, -0.5f);
         EXPECT_TRUE(b.di_lantai());
       }},
      {"dinding_lift_melengkung",
       [](DuniaFisika& d) {
         tanah(d);
         // The arc leaves 1.5 rad open around the +Z side, a gap of about 2.2 m at radius 1.62.
         // With a wall 0.14 m thick, the inner face is at 1.55 and the outer at 1.69.
         const Segitiga m = busur(1.62f, 0.75f, Ogre::Math::TWO_PI - 0.75f, 0.1f, 3.0f, 0.14f);
         d.tambah_mesh(m.titik, m.indeks);
       },
       {0, 0.3f, 4},
       {0, 0, -1},
       180,
       nullptr,
       [](const Jejak&, const BadanKarakter& b) {
         EXPECT_NEAR(b.posisi().z, -1.55f + 0.3f, 0.03f);  // in through the door, stopped at the back
         EXPECT_NEAR(b.posisi().x, 0.0f, 0.01f);
         EXPECT_TRUE(b.di_lantai());
       }},
      {"dinding_lift_dari_luar",
       [](DuniaFisika& d) {
         tanah(d);
         const Segitiga m = busur(1.62f, 0.75f, Ogre::Math::TWO_PI - 0.75f, 0.1f, 3.0f, 0.14f);
         d.tambah_mesh(m.titik, m.indeks);
       },
       {0, 0.3f, -4},
       {0, 0, 1},
       180,
       nullptr,
       [](const Jejak&, const BadanKarakter& b) {
         // Here the body meets the closed back from outside, so the outer face counts: -1.69 less
         // the radius of 0.3 gives -1.99.
         EXPECT_NEAR(b.posisi().z, -1.69f - 0.3f, 0.03f);
         EXPECT_TRUE(b.di_lantai());
       }},
      {"eskalator_naik_berlari",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_cincin(d); },
       {-5.9f, 0.3f, 8.5f},
       {0, 0, -1},
       360,
       [](const BadanKarakter& b) { return b.posisi().z < -9.0f; },
       [](const Jejak& j, const BadanKarakter& b) {
         EXPECT_NEAR(b.posisi().y, 4.0f, 0.1f);
         EXPECT_TRUE(b.di_lantai());
         auto kaki = std::find(j.lantai.begin(), j.lantai.end(), true);
         // Stricter than the climb at walking speed: after landing, no airborne tick is allowed,
         // not even where the ramp meets the slab at double speed.
         EXPECT_EQ(j.udara_terpanjang(kaki - j.lantai.begin()), 0);
       },
       2 * LAJU_JALAN},
      {"eskalator_turun_berlari_serong",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_cincin(d); },
       {-6.3f, 4.3f, -9.0f},
       Ogre::Vector3(0.3f, 0, 1).normalisedCopy(),
       360,
       [](const BadanKarakter& b) { return b.posisi().z > 8.0f; },
       [](const Jejak& j, const BadanKarakter& b) {
         EXPECT_NEAR(b.posisi().y, 0.0f, 0.05f);
         // Kept between the balustrades (clear width 1.42 m) while on the ramp.
         auto ramp = std::find_if(j.posisi.begin(), j.posisi.end(), [](auto& p) { return p.z > 6.0f; });
         // Guards the dereference of ramp below when the body never got past z = 6.
         ASSERT_NE(ramp, j.posisi.end());
         // The limits come to -6.33 and -5.47: half the clear width less the body's radius, plus 2
         // cm of slack. Unhindered, the slanted walk would drift 4.5 m toward +X over these 15 m,
         // so only the balustrade can keep it inside.
         EXPECT_GT(ramp->x, -5.9f - 0.71f + 0.3f - 0.02f);
         EXPECT_LT(ramp->x, -5.9f + 0.71f - 0.3f + 0.02f);
         auto kaki = std::find(j.lantai.begin(), j.lantai.end(), true);
         EXPECT_LE(j.udara_terpanjang(kaki - j.lantai.begin()), 2);
       },
       2 * LAJU_JALAN},
      {"lubang_menjatuhkan",
       [](DuniaFisika& d) {
         tanah(d, -4);
         // The platform's top is at y = 0 and its edge at x = 5, 4 m above the ground.
         d.tambah_kotak({10, 0.3f, 10}, {{0, -0.15f, 0}});
       },
       {0, 0.3f, 0},
       {1, 0, 0},
       180,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         // A 4 m drop takes sqrt(2 * 4 / 20), about 0.63 s or 38 ticks, so 20 is a loose lower
         // bound.
         EXPECT_GE(j.udara_terpanjang(30), 20);  // a real fall of about 0.6 s
         EXPECT_NEAR(b.posisi().y, -4.0f, 0.05f);
         EXPECT_TRUE(b.di_lantai());
         EXPECT_GT(b.posisi().x, 8.0f);
       }},
      {"tepi_atrium_di_samping_kepala_eskalator",
       [](DuniaFisika& d) { tanah(d), eskalator(d, 0), lantai_satu_cincin(d); },
       {-4.6f, 4.3f, -9.0f},
       {0, 0, 1},
       240,
       nullptr,
       [](const Jejak& j, const BadanKarakter& b) {
         // Counted from the first tick, yet the opening fall of 0.3 m lasts only about 10 ticks,
         // so 30 can only come from dropping off the rim to the ground.
         EXPECT_GE(j.udara_terpanjang(), 30);
         EXPECT_NEAR(b.posisi().y, 0.0f, 0.05f);
         EXPECT_TRUE(b.di_lantai());
       }},
  };
  return semua;
}

class Berjalan : public ::testing::TestWithParam<Skenario> {};

// The world is declared before the body and so is destroyed after it. Each scenario gets a fresh
// world, and nothing carries over between them.
TEST_P(Berjalan, Skenario) {
  const Skenario& s = GetParam();
  DuniaFisika dunia;
  s.bangun(dunia);
  BadanKarakter badan(dunia, s.mulai);
  const Jejak j = jalankan(s, dunia, badan);
  s.periksa(j, badan);
}

// nama becomes part of the test name, so it has to be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fisika, Berjalan, ::testing::ValuesIn(skenario()),
                         [](const auto& info) { return info.param.nama; });

TEST(Karakter, PindahKeMenempatkanDanMenghentikan) {
  DuniaFisika dunia;
  tanah(dunia);
  BadanKarakter badan(dunia, {0, 0.3f, 0});
  Pejalan p{badan};
  // Walking first gives the body both speed and floor contact, so that the checks after pindah_ke
  // can show that they were cleared.
  for (int i = 0; i < 30; ++i) p.langkah(dunia, {1, 0, 0});
  ASSERT_TRUE(badan.di_lantai());
  badan.pindah_ke({5, 2, -3});
  // Compared exactly, since no step runs between the move and the check.
  EXPECT_EQ(badan.posisi(), Ogre::Vector3(5, 2, -3));
  EXPECT_EQ(badan.kecepatan, Ogre::Vector3::ZERO);
  EXPECT_FALSE(badan.di_lantai());
  // Falling 2 m takes about 27 ticks, so 60 leave time to land. Without input x and z must not
  // drift.
  for (int i = 0; i < 60; ++i) p.langkah(dunia, Ogre::Vector3::ZERO);
  EXPECT_NEAR(badan.posisi().x, 5, 1e-4f);
  EXPECT_NEAR(badan.posisi().z, -3, 1e-4f);
  EXPECT_NEAR(badan.posisi().y, 0, 0.02f);
  EXPECT_TRUE(badan.di_lantai());
}

TEST(Karakter, DitaruhDiDalamBendaTerdorongKeluar) {
  DuniaFisika dunia;
  tanah(dunia);
  dunia.tambah_kotak({1, 3, 1}, {{0.5f, 1.5f, 0}});  // the capsule's right half starts inside
  BadanKarakter badan(dunia, {0.1f, 0.0f, 0});
  Pejalan p{badan};
  for (int i = 0; i < 10; ++i) p.langkah(dunia, Ogre::Vector3::ZERO);
  // The box begins at x = 0 and the body's centre starts at 0.1, so it has to be moved 0.4 m to
  // the left to stand clear. There is no walking input, so the shift comes from resolving the
  // overlap.
  EXPECT_LE(badan.posisi().x, -0.3f + 0.02f);
  EXPECT_NEAR(badan.posisi().y, 0, 0.02f);
}

TEST(Karakter, LompatanMeninggalkanLantaiLaluMendarat) {
  DuniaFisika dunia;
  tanah(dunia);
  BadanKarakter badan(dunia, {0, 0, 0});
  Pejalan p{badan};
  // Lets the body gain floor contact before the jump, which the ASSERT then confirms.
  for (int i = 0; i < 5; ++i) p.langkah(dunia, Ogre::Vector3::ZERO);
  ASSERT_TRUE(badan.di_lantai());
  // The jump is made by writing the velocity directly; the following steps have to carry it upward
  // instead of holding the body to the floor.
  badan.kecepatan.y = 7.0f;
  float tertinggi = 0;
  int udara = 0;
  for (int i = 0; i < 90; ++i) {
    p.langkah(dunia, Ogre::Vector3::ZERO);
    tertinggi = std::max(tertinggi, badan.posisi().y);
    udara += !badan.di_lantai();
  }
  // Height is v² / 2g = 49 / 40. The airborne time is 2v / g = 14 / 20 = 0.7 s, which is 42 ticks;
  // the 3 ticks of slack cover take-off and landing.
  EXPECT_NEAR(tertinggi, 7.0f * 7.0f / (2 * GRAVITASI), 0.1f);  // 1.225 m
  EXPECT_NEAR(udara, 42, 3);                                    // 0.7 s up and down
  EXPECT_TRUE(badan.di_lantai());
  EXPECT_NEAR(badan.posisi().y, 0, 0.02f);
}

TEST(Karakter, LangitLangitMenghentikanLompatan) {
  DuniaFisika dunia;
  tanah(dunia);
  dunia.tambah_kotak({10, 0.2f, 10}, {{0, 2.3f, 0}});  // underside at 2.2: 0.4 m of headroom
  BadanKarakter badan(dunia, {0, 0, 0});
  Pejalan p{badan};
  for (int i = 0; i < 5; ++i) p.langkah(dunia, Ogre::Vector3::ZERO);
  badan.kecepatan.y = 7.0f;
  float tertinggi = 0;
  for (int i = 0; i < 60; ++i) {
    p.langkah(dunia, Ogre::Vector3::ZERO);
    tertinggi = std::max(tertinggi, badan.posisi().y);
  }
  // The same jump rises 1.225 m in the open, so staying below 0.41 shows that the ceiling stopped
  // it and that the body did not pass through.
  EXPECT_LT(tertinggi, 0.41f);
  EXPECT_TRUE(badan.di_lantai());
}

TEST(Karakter, LerengCuramTidakBisaDidaki) {
  DuniaFisika dunia;
  tanah(dunia);
  // A 60° slope facing +Z, rising toward -Z.
  dunia.tambah_kotak({6, 0.3f, 8}, {{0, 1.5f, -3}, putar_x(60 * Ogre::Math::PI / 180)});
  BadanKarakter badan(dunia, {0, 0, 2});
  Pejalan p{badan};
  // Three seconds of pushing would cover 10.5 m on open ground, so the body presses against the
  // slope for most of the run.
  for (int i = 0; i < 180; ++i) p.langkah(dunia, {0, 0, -1});
  // The escalators rise 4 m over 13.6 m, about 16°, and must be climbable; at 60° the body may
  // gain less than 0.3 m and must still count as standing.
  EXPECT_LT(badan.posisi().y, 0.3f);
  EXPECT_TRUE(badan.di_lantai());
}

}  // namespace
