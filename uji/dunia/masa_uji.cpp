// The future city's motion and the scatter of trees, skyline and parked cars.
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "dunia_uji.hpp"
#include "skrip/udara.hpp"

using Ogre::Vector3;
using skrip::Dunia;
using skrip::Udara;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
float rad(float d) { return d * PI / 180; }

// atan2 gives angles from -PI to PI; adding a full turn to the negative ones puts all on one 0 to
// 2 PI scale, so a sector can be tested with two plain comparisons. A point on the -Z axis gives
// -90 degrees and comes back as 270.
float sudut_positif(const Vector3& p) {
  const float a = std::atan2(p.z, p.x);
  return a < 0 ? a + 2 * PI : a;
}

// ---- Trees -----------------------------------------------------------------------------------

TEST(Pohon, SeratusTigaPuluhPohonSemuaDiTanahBebas) {
  ASSERT_EQ(uji::muat_isi(), 0);
  const Dunia& d = *uji::kota().dunia;
  ASSERT_EQ(d._letak_pohon.size(), 130u);
  EXPECT_LE(d._coba_pohon, 8000);
  for (const Vector3& p : d._letak_pohon) {
    SCOPED_TRACE(testing::Message() << "pohon di " << p);
    const float r = p.length();
    // Two bands are open to trees, 50 to 79 m and from 97.5 m outward. The length equals the plan
    // distance only for points at y = 0.
    EXPECT_TRUE((r >= 50 && r <= 79) || r >= 97.5f);
    for (const auto& l : Dunia::LAPANGAN) EXPECT_GE(p.distance(Dunia::_titik_lapangan(l.sudut_derajat)), 16.0f);
    for (const auto& dis : Dunia::DISTRIK) {
      const std::string_view k = dis.kunci;
      EXPECT_GE(p.distance(dis.pusat), (k == "hall" || k == "kantor") ? 26.0f : 18.0f) << k;
      const Vector3 u = dis.pusat.normalisedCopy();
      // t is how far the tree lies along the line from the world's centre to the district, and p -
      // u * t is its sideways offset from that line. With a district at (100, 0, 0), a tree at
      // (60, 0, 5) has t = 60 and an offset of 5 m, too close to the avenue. Trees nearer than 30
      // m along it, behind the centre or beyond the district are not held to this rule.
      const float t = p.dotProduct(u);
      if (t > 30 && t < dis.pusat.length()) EXPECT_GE((p - u * t).length(), 7.0f) << "avenue " << k;
    }
    const float a = sudut_positif(p);
    // The wedge is closed only beyond 56 m, so trees may stand in its inner part, between 50 and
    // 56 m.
    EXPECT_FALSE(a > rad(48) && a < rad(132) && r > 56) << "housing sector";
    EXPECT_FALSE(Dunia::_di_setapak(a, r, Dunia::SETAPAK, 3.5f)) << "footpath";
    // The housing blocks' footprints (stadium 11.8 x 6.8) lie in the sector; checked on their own too.
    for (const auto& h : Dunia::HUNIAN) EXPECT_GE(p.distance(Dunia::_di_cincin(rad(h.sudut_derajat), h.r, 0)), 6.0f);
  }
}

TEST(Pohon, CincinPalemMenyisakanDuaPuluhLimaTempat) {
  ASSERT_EQ(uji::muat_isi(), 0);
  const Dunia& d = *uji::kota().dunia;
  // Places on a ring divided into 9 degree steps, 40 in a full turn: 1 stands at 9 degrees and 39
  // at 351. The palms are compared one by one, so their order counts as well as their places.
  const int J[] = {1, 2, 4, 6, 8, 9, 11, 12, 13, 14, 16, 17, 19, 21, 22, 24, 26, 28, 29, 31, 32, 34, 36, 37, 39};
  ASSERT_EQ(d._letak_palem.size(), std::size(J));
  for (std::size_t i = 0; i < std::size(J); ++i) {
    const Vector3 harap = Dunia::_di_cincin(rad(9.0f * J[i]), 50.5f, 0);
    EXPECT_LT(d._letak_palem[i].distance(harap), 1e-3f) << "j = " << J[i];
  }
}

TEST(KotaLatar, EmpatBelasSlotBerselangSeling) {
  ASSERT_EQ(uji::muat_isi(), 0);
  const Dunia& d = *uji::kota().dunia;
  // Slots are 0.15 rad apart. The housing wedge of 48 to 132 degrees is 0.84 to 2.30 rad, which
  // covers slots 6 to 15, and none of those appear here.
  const int SLOT[] = {2, 3, 19, 23, 24, 28, 29, 30, 33, 34, 35, 38, 39, 40};
  ASSERT_EQ(d._letak_latar.size(), std::size(SLOT));
  for (std::size_t i = 0; i < std::size(SLOT); ++i) {
    const auto& [p, nomor] = d._letak_latar[i];
    // The stored number counts the buildings kept, not the slots: slot 19 is the third entry and
    // carries number 2.
    EXPECT_EQ(nomor, static_cast<int>(i));
    // atan2 reports the far half of the circle as negative, so the expected angle is folded the
    // same way: slot 40 is 6.0 rad and becomes about -0.283.
    EXPECT_NEAR(std::atan2(p.z, p.x), std::remainder(0.15f * SLOT[i], 2 * PI), 1e-4f);
    EXPECT_NEAR(p.length(), 84.0f, 1.5f + 1e-3f);
    const float a = sudut_positif(p);
    EXPECT_FALSE(a > rad(48) && a < rad(132));
  }
  ASSERT_EQ(d._letak_mobil.size(), 16u);
  for (const Vector3& p : d._letak_mobil) EXPECT_NEAR(p.length(), 32.5f, 1e-3f);
}

// The same seeds give the same city: the scatter, skyline and cars rebuilt on a fresh world.
TEST(Pohon, BenihSamaKotaSama) {
  ASSERT_EQ(uji::muat_isi(), 0);
  auto bangun = [] {
    mesin::DuniaFisika fisika;
    Dunia& d = uji::dunia_baru(fisika);
    d._semua_lapangan();
    d._pohon();
    d._kota_latar();
    // The tuple holds copies of the lists, so they outlive the world that is discarded before
    // returning.
    auto hasil = std::make_tuple(d._letak_pohon, d._letak_palem, d._letak_latar, d._letak_mobil, d._coba_pohon,
                                 fisika.jumlah_badan_statis());
    uji::buang(d);
    return hasil;
  };
  const auto a = bangun();
  const auto b = bangun();
  EXPECT_EQ(std::get<0>(a), std::get<0>(b));
  EXPECT_EQ(std::get<1>(a), std::get<1>(b));
  EXPECT_EQ(std::get<2>(a), std::get<2>(b));
  EXPECT_EQ(std::get<3>(a), std::get<3>(b));
  EXPECT_EQ(std::get<4>(a), std::get<4>(b));
  EXPECT_EQ(std::get<5>(a), std::get<5>(b));
  // The shared city goes through its whole build, yet must have the same trees as this partial
  // one: no other building step may disturb the scatter.
  EXPECT_EQ(uji::kota().dunia->_letak_pohon, std::get<0>(a));
}

// ---- The train, drones and robot ---------------------------------------------------------------

struct Kereta {
  Udara* udara;
  std::vector<mesin::Simpul*> gerbong;
  Kereta() {
    udara = uji::jendela().ruang().akar().tambah<Udara>();
    // Stopped, the node is not moved on by drawn frames; the tests step it themselves through
    // perbarui, which still works in this state.
    udara->aktif = false;
    for (int k = 0; k < 5; ++k) gerbong.push_back(udara->tambah<mesin::Simpul>("gerbong"));
    udara->pasang_kereta(gerbong, 58.0f, 15.95f);
  }
  ~Kereta() { uji::jendela().ruang().akar().lepas_anak(udara); }
};

struct KasusFase {
  float derajat;
};
class FaseKereta : public testing::TestWithParam<KasusFase> {};

TEST_P(FaseKereta, GerbongDiSudutnyaDenganHidungKeDepan) {
  Kereta k;
  const float s = rad(GetParam().derajat);
  k.udara->_pod_s = s;
  k.udara->perbarui(0);
  EXPECT_FLOAT_EQ(k.udara->_pod_s, s);
  for (int i = 0; i < 5; ++i) {
    // Each car trails the one ahead by 7 m of arc, 7 / 58 = 0.121 rad or about 6.9 degrees. With
    // the head at 0 degrees the last car is at -0.483 rad, so the cars must follow correctly
    // across the zero angle.
    const float si = s - 7.0f * i / 58.0f;
    const Vector3 p = k.gerbong[i]->posisi();
    EXPECT_NEAR(p.x, 58 * std::cos(si), 1e-3f);
    EXPECT_NEAR(p.y, 15.95f, 1e-5f);
    EXPECT_NEAR(p.z, 58 * std::sin(si), 1e-3f);
    // Local +Z (the nose) points along the direction of increasing ring angle.
    const Vector3 depan = k.gerbong[i]->orientasi() * Vector3::UNIT_Z;
    EXPECT_NEAR(depan.x, -std::sin(si), 1e-4f);
    EXPECT_NEAR(depan.z, std::cos(si), 1e-4f);
  }
}
INSTANTIATE_TEST_SUITE_P(Sudut, FaseKereta,
                         testing::Values(KasusFase{0}, KasusFase{80}, KasusFase{200}, KasusFase{359}));

TEST(Kereta, SatuPutaranKembaliKeAwal) {
  Kereta k;
  k.udara->_pod_s = rad(80);
  // The comma runs the zero step first, which places the cars for the new angle, and only then
  // reads the head's position.
  const Vector3 awal = (k.udara->perbarui(0), k.gerbong[0]->posisi());
  const double lap = 2 * 3.14159265358979 * 58.0 / 22.0;  // 16.56 s
  for (int i = 0; i < 600; ++i) k.udara->perbarui(lap / 600);
  // The remainder compares angles modulo a full turn, so a small error either side of the start
  // counts as small even across the wrap. The range checks below separately require the stored
  // angle to be wrapped into 0 to 2 PI.
  EXPECT_NEAR(std::remainder(k.udara->_pod_s - rad(80), 2 * PI), 0.0f, 1e-3f);
  EXPECT_LT(k.gerbong[0]->posisi().distance(awal), 0.05f);
  EXPECT_GE(k.udara->_pod_s, 0.0f);
  EXPECT_LT(k.udara->_pod_s, 2 * PI);
}

struct KasusDrone {
  float w;
};
class ArahDrone : public testing::TestWithParam<KasusDrone> {};

TEST_P(ArahDrone, MengitariPusatDenganDepanMendahului) {
  Kereta k;
  auto* n = k.udara->tambah<mesin::Simpul>("drone");
  auto* r = n->tambah<mesin::Simpul>("rotor");
  const Vector3 c(48, 0, -48);
  k.udara->tambah_drone(n, {r}, c, 10, 18, GetParam().w, 0.7f);
  k.udara->perbarui(0);
  const Vector3 p0 = n->posisi();
  // The start angle 0.7 sets both the place on the circle and the bob, which runs at twice the
  // angle: 18 + 0.8 * sin(1.4) is about 18.79 m.
  EXPECT_NEAR(p0.distance(c + Vector3(10 * std::cos(0.7f), 18 + 0.8f * std::sin(1.4f), 10 * std::sin(0.7f))), 0, 1e-4f);
  k.udara->perbarui(0);
  EXPECT_EQ(n->posisi(), p0);  // a zero step places without moving on
  k.udara->perbarui(0.05);
  const Vector3 gerak = n->posisi() - p0;
  const Vector3 depan = n->orientasi() * Vector3::UNIT_Z;
  // Only the horizontal motion is compared, so the bob does not count. The limit of 0.99 allows
  // about 8 degrees between the short chord travelled and the nose, while a nose pointing
  // backwards for a negative w would give about -1.
  EXPECT_GT(Vector3(gerak.x, 0, gerak.z).normalisedCopy().dotProduct(depan), 0.99f);
}
INSTANTIATE_TEST_SUITE_P(W, ArahDrone, testing::Values(KasusDrone{0.7f}, KasusDrone{-0.8f}, KasusDrone{-0.35f}));

TEST(Udara, KotaPunyaSebelasDroneRobotDanLimaGerbong) {
  ASSERT_EQ(uji::muat_isi(), 0);
  Dunia& d = *uji::kota().dunia;
  ASSERT_NE(d._udara, nullptr);
  Udara& u = *d._udara;
  ASSERT_EQ(u._drone.size(), 12u);
  ASSERT_EQ(u._kereta.size(), 5u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(u._drone[i].rotor.size(), 4u);
  // The robot shares the drones' list as its last entry. It has no rotors and no bob, so its
  // height must stay at 0.12 m both stopped and moving.
  const auto& robot = u._drone[11];
  EXPECT_TRUE(robot.rotor.empty());
  EXPECT_EQ(robot.ayun, 0.0f);

  // Photo mode: stopped, posed at 80 degrees with a zero step; nothing else moves on.
  u.aktif = false;
  u._pod_s = rad(80);
  u.perbarui(0);
  const Vector3 kepala = u._kereta[0]->posisi();
  EXPECT_NEAR(kepala.x, 58 * std::cos(rad(80)), 1e-3f);
  EXPECT_NEAR(kepala.y, 15.95f, 1e-4f);
  EXPECT_NEAR(kepala.z, 58 * std::sin(rad(80)), 1e-3f);
  // Positions are taken after the zero step, so the exact comparisons below show whether the drawn
  // frames alone moved anything.
  std::vector<Vector3> drone;
  for (const auto& r : u._drone) drone.push_back(r.node->posisi());
  uji::bingkai(3);
  for (std::size_t i = 0; i < drone.size(); ++i) EXPECT_EQ(u._drone[i].node->posisi(), drone[i]);
  EXPECT_EQ(u._kereta[0]->posisi(), kepala);
  EXPECT_NEAR(u._drone[11].node->posisi().y, 0.12f, 1e-5f);
  u.aktif = true;
  uji::bingkai(3);
  EXPECT_NE(u._kereta[0]->posisi(), kepala);
  EXPECT_NEAR(u._drone[11].node->posisi().y, 0.12f, 1e-5f);
}

}  // namespace

namespace {

// The track stands on exactly four pylons; the two station platforms are two solid boxes each.
TEST(Hyperloop, EmpatTiangDanDuaPeron) {
  mesin::DuniaFisika fisika;
  Dunia& d = uji::dunia_baru(fisika);
  // Counting from this baseline leaves out any bodies the fresh world already has, so the
  // difference is what _hyperloop adds: 4 + 2 * 2 = 8.
  const auto awal = fisika.jumlah_badan_statis();
  d._hyperloop();
  EXPECT_EQ(fisika.jumlah_badan_statis() - awal, 4u + 2u * 2u);
  uji::buang(d);
}

}  // namespace
