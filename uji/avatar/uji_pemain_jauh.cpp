// The remote player on a real figure: set-up from full records, partial records, and the glide
// toward the last report, which never overshoots whatever the frame time.
#include <cmath>

#include "bantu_avatar.hpp"
#include "mesin/grafis/label.hpp"
#include "skrip/pemain_jauh.hpp"

using namespace skrip;
using nlohmann::json;
using Ogre::Vector3;

namespace {

class Jauh : public uji::DenganAvatar {
 protected:
  PemainJauh* baru() { return uji::jendela().ruang().akar().tambah<PemainJauh>(); }
  void TearDown() override {
    for (auto& a : uji::jendela().ruang().akar().anak())
      if (dynamic_cast<PemainJauh*>(a.get())) a->hapus();
    uji::bingkai();
  }
};

TEST_F(Jauh, SiapkanDariRekamanLengkap) {
  PemainJauh* p = baru();
  p->siapkan(json{{"id", "u1"}, {"p", {4, 0, -2}}, {"r", 1.2}, {"a", "lambai"}});
  EXPECT_EQ(p->avatar->label_nama->teks(), "Tamu");
  EXPECT_EQ(p->posisi(), Vector3(4, 0, -2));
  EXPECT_NEAR(p->avatar->yaw(), 1.2f, 1e-5);
  EXPECT_EQ(p->avatar->anim, "lambai");
  EXPECT_EQ(p->avatar->cfg, CfgAvatar{});
  // A later full record: name, clamped wardrobe, and placed at once on the new spot.
  p->siapkan(json{{"nama", "Sari"}, {"av", {{"pakaian", 99}, {"topi", 1}}}, {"p", {1, 4, 1}}, {"r", -0.5}});
  EXPECT_EQ(p->avatar->label_nama->teks(), "Sari");
  EXPECT_EQ(p->avatar->cfg, (CfgAvatar{17, 0, 0, 1, 0, 0}));
  EXPECT_EQ(p->posisi(), Vector3(1, 4, 1));
  EXPECT_NEAR(p->avatar->yaw(), -0.5f, 1e-5);
  // "av" that is not a record keeps the wardrobe.
  p->siapkan(json{{"nama", "Sari"}, {"av", "robot"}});
  EXPECT_EQ(p->avatar->cfg, (CfgAvatar{17, 0, 0, 1, 0, 0}));
  uji::bingkai();
  EXPECT_EQ(p->avatar->anim_kini(), "lambai");
}

TEST_F(Jauh, RekamanSebagian) {
  struct Baris {
    const char* nama;
    json data;
    Vector3 pos;
    float rot;
    const char* anim;
  };
  const Baris tabel[] = {
      {"hanya_a", json{{"a", "joget"}}, {1, 0, 1}, 0.5f, "joget"},
      {"p_dua", json{{"p", {9, 9}}}, {1, 0, 1}, 0.5f, "joget"},
      {"p_empat", json{{"p", {9, 9, 9, 9}}}, {1, 0, 1}, 0.5f, "joget"},
      {"p_teks", json{{"p", {"1", 2, 3}}}, {1, 0, 1}, 0.5f, "joget"},
      {"r_teks", json{{"r", "2"}}, {1, 0, 1}, 0.5f, "joget"},
      {"p_r", json{{"p", {2, 0, 3}}, {"r", -1.0}}, {2, 0, 3}, -1.0f, "joget"},
      {"a_asing", json{{"a", "terbang"}}, {2, 0, 3}, -1.0f, "terbang"},
      {"bukan_rekaman", json::array({1, 2}), {2, 0, 3}, -1.0f, "terbang"},
  };
  PemainJauh* p = baru();
  p->siapkan(json{{"nama", "Budi"}, {"p", {1, 0, 1}}, {"r", 0.5}});
  for (const auto& b : tabel) {
    p->perbarui(b.data);
    EXPECT_EQ(p->tuju_pos(), b.pos) << b.nama;
    EXPECT_FLOAT_EQ(p->tuju_rot(), b.rot) << b.nama;
    EXPECT_EQ(p->avatar->anim, b.anim) << b.nama;
  }
  uji::bingkai();
  EXPECT_EQ(p->avatar->anim_kini(), "diam");  // an unknown id plays "diam"
  EXPECT_EQ(p->avatar->label_nama->teks(), "Budi");
}

// Each frame closes min(10 × dt, 1) of the gap: never past the target, exactly on it at k = 1.
TEST_F(Jauh, MeluncurTanpaMelampaui) {
  const double dt_tabel[] = {1.0 / 60, 0.05, 0.099, 0.1, 0.25, 1.0, 5.0};
  for (double dt : dt_tabel) {
    SCOPED_TRACE(dt);
    PemainJauh* p = baru();
    p->siapkan(json{{"p", {0, 0, 0}}, {"r", 0}});
    p->perbarui(json{{"p", {6, 0, -3}}, {"r", 2.0}});
    const Vector3 tuju(6, 0, -3);
    const float k = std::min(1.0, dt * 10);
    p->_bingkai(dt);
    EXPECT_LT(p->posisi().distance(tuju * k), 1e-4);
    EXPECT_NEAR(p->rot(), 2.0f * k, 1e-5);
    float sisa = p->posisi().distance(tuju);
    for (int i = 0; i < 400; ++i) {
      p->_bingkai(dt);
      const float baru_sisa = p->posisi().distance(tuju);
      ASSERT_LE(baru_sisa, sisa + 1e-6);  // always closer, never beyond
      ASSERT_LE((p->posisi() - Vector3::ZERO).dotProduct(tuju.normalisedCopy()), tuju.length() + 1e-5);
      ASSERT_LE(p->rot(), 2.0f + 1e-6);
      sisa = baru_sisa;
    }
    EXPECT_LT(sisa, 1e-3);
    EXPECT_NEAR(p->rot(), 2.0f, 1e-3);
    if (k >= 1) EXPECT_EQ(p->posisi(), tuju);
    p->hapus();
  }
}

TEST_F(Jauh, LompatJauhDanSudutTerpendek) {
  PemainJauh* p = baru();
  p->siapkan(json{{"p", {0, 0, 0}}, {"r", -3.1}});
  // A report more than 8 m away (a lift, a teleport) is an instant move.
  p->perbarui(json{{"p", {0, 8.5, 0}}});
  p->_bingkai(1.0 / 60);
  EXPECT_EQ(p->posisi(), Vector3(0, 8.5, 0));
  // 7.9 m is still a glide.
  p->perbarui(json{{"p", {7.9, 8.5, 0}}});
  p->_bingkai(0.05);
  EXPECT_NEAR(p->posisi().x, 7.9f * 0.5f, 1e-4);
  // From -3.1 to 3.1 the short way, through ±π: the yaw first grows more negative.
  p->perbarui(json{{"r", 3.1}});
  p->_bingkai(0.05);
  const float gap = 2 * Ogre::Math::PI - 6.2f;
  EXPECT_NEAR(p->rot(), -3.1f - gap * 0.5f, 1e-4);
  for (int i = 0; i < 60; ++i) p->_bingkai(0.05);
  EXPECT_NEAR(std::cos(p->rot()), std::cos(3.1f), 1e-4);
  EXPECT_NEAR(std::sin(p->rot()), std::sin(3.1f), 1e-4);
  EXPECT_NEAR(selisih_sudut(3.1f, -3.1f), gap, 1e-5);
  EXPECT_NEAR(selisih_sudut(0.0f, 7.0f), 7.0f - 2 * Ogre::Math::PI, 1e-5);
}

}  // namespace
