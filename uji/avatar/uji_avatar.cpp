// The avatar figure on the factory's real model, clips, skins and accessories: wardrobe clamping,
// animation switching and cross-fades, the key-pose clips, props on their bones, the chat bubble
// and re-dressing.
#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>

#include <cmath>

#include "bantu_avatar.hpp"
#include "mesin/aset/ikut_tulang.hpp"
#include "mesin/aset/klip.hpp"
#include "mesin/grafis/label.hpp"
#include "skrip/animasi.hpp"

using namespace skrip;
using nlohmann::json;
using Ogre::Vector3;

namespace {

// ---- rapikan ---------------------------------------------------------------------------------

struct KasusRapikan {
  const char* nama;
  json masuk;
  CfgAvatar keluar;
};

CfgAvatar cfg(int p, int r, int k, int t, int s, int j) { return {p, r, k, t, s, j}; }

class Rapikan : public ::testing::TestWithParam<KasusRapikan> {};

TEST_P(Rapikan, MembuatLemariAman) {
  const auto& k = GetParam();
  const CfgAvatar h = Avatar::rapikan(k.masuk);
  EXPECT_EQ(h, k.keluar) << k.masuk.dump() << " -> " << h.json().dump();
  const json j = h.json();
  EXPECT_EQ(j.size(), 6u);
  for (const auto& b : Avatar::BATAS) EXPECT_TRUE(j.contains(b.kunci)) << b.kunci;
}

INSTANTIATE_TEST_SUITE_P(
    Tabel, Rapikan,
    ::testing::Values(
        KasusRapikan{"campuran", json{{"rambut", 1}, {"topi", 9}, {"pakaian", 99.0}}, cfg(17, 1, 0, 4, 0, 0)},
        KasusRapikan{"teks", json("pakaian"), cfg(0, 0, 0, 0, 0, 0)},
        KasusRapikan{"daftar", json::array({1, 2, 3}), cfg(0, 0, 0, 0, 0, 0)},
        KasusRapikan{"kosong", json(), cfg(0, 0, 0, 0, 0, 0)},
        KasusRapikan{"negatif", json{{"pakaian", -3}}, cfg(0, 0, 0, 0, 0, 0)},
        KasusRapikan{"pecahan", json{{"pakaian", 2.7}, {"rambut", -0.9}}, cfg(2, 0, 0, 0, 0, 0)},
        KasusRapikan{"teks_angka", json{{"pakaian", "5"}, {"topi", " 3.9"}}, cfg(5, 0, 0, 3, 0, 0)},
        KasusRapikan{"jenis_salah",
                     json{{"pakaian", true},
                          {"rambut", json::array({1})},
                          {"topi", "cap"},
                          {"tas", json::object()},
                          {"jenggot", nullptr}},
                     cfg(0, 0, 0, 0, 0, 0)},
        KasusRapikan{"slot_tunggal", json{{"kacamata", 3}, {"tas", -1}, {"jenggot", 1e9}}, cfg(0, 0, 0, 0, 0, 0)},
        KasusRapikan{"sangat_besar", json{{"pakaian", 1e300}, {"rambut", 18446744073709551615ull}},
                     cfg(17, 4, 0, 0, 0, 0)},
        KasusRapikan{"kunci_asing", json{{"warna", 4}, {"topi", 2}}, cfg(0, 0, 0, 2, 0, 0)},
        KasusRapikan{"kunci_hilang", json::object(), cfg(0, 0, 0, 0, 0, 0)}),
    [](const auto& i) { return std::string(i.param.nama); });

TEST(Lemari, BerkasDanTabel) {
  const auto b = Avatar::berkas();
  ASSERT_EQ(b.size(), 33u);
  EXPECT_EQ(b.front(), Avatar::MODEL);
  EXPECT_EQ(b[1], "aset/karakter/Animations/idle.glb");
  EXPECT_EQ(b[5], "aset/karakter/Animations/interactStanding.glb");
  EXPECT_EQ(b[6], "aset/karakter/Skins/businessMaleA.png");
  EXPECT_EQ(b[23], "aset/karakter/Skins/robot.png");
  EXPECT_EQ(b[24], "aset/karakter/Accessories/hairBobcut.glb");
  EXPECT_EQ(b[28], "aset/karakter/Accessories/cap.glb");
  EXPECT_EQ(b[31], "aset/karakter/Accessories/militaryBeret.glb");
  EXPECT_EQ(b.back(), "aset/furnitur/cardboardBoxClosed.glb");
  EXPECT_EQ(Avatar::bawaan(), CfgAvatar{});
  EXPECT_STREQ(PAKAIAN[17].nama, "Robot");
  EXPECT_STREQ(TOPI[4].stem, "militaryBeret");
}

// ---- the figure ------------------------------------------------------------------------------

class Figur : public uji::DenganAvatar {
 protected:
  Avatar* baru() { return uji::jendela().ruang().akar().tambah<Avatar>(); }
  void TearDown() override {
    for (auto& a : uji::jendela().ruang().akar().anak())
      if (dynamic_cast<Avatar*>(a.get())) a->hapus();
    uji::bingkai();
  }
};

TEST_F(Figur, DibangunLengkapDenganPustakaBersama) {
  Avatar* a = baru();
  ASSERT_TRUE(a->siap());
  EXPECT_EQ(a->anim_kini(), "diam");
  EXPECT_FLOAT_EQ(a->bobot("diam"), 1.0f);
  EXPECT_TRUE(a->kepala()->sah() && a->dada()->sah() && a->tangan()->sah());
  EXPECT_FALSE(a->label_nama->terlihat() && !a->label_nama->teks().empty());
  EXPECT_FALSE(a->gelembung->terlihat());
  const Pustaka* lib = Avatar::pustaka();
  ASSERT_TRUE(lib);
  EXPECT_EQ(lib->size(), ANIMASI.size());
  for (const char* id : ANIMASI) EXPECT_TRUE(lib->count(id)) << id;
  // A second figure reuses the library: the same clip objects, the same skin material.
  Avatar* b = baru();
  EXPECT_EQ(Avatar::pustaka(), lib);
  EXPECT_EQ(lib->at("joget").animasi, b->entitas()->getSkeleton()->getAnimation("joget"));
  EXPECT_EQ(a->entitas()->getSubEntity(0)->getMaterial(), b->entitas()->getSubEntity(0)->getMaterial());
  // Only "lompat" plays once.
  for (const auto& [id, k] : *lib) EXPECT_EQ(k.ulang, id != "lompat") << id;
}

TEST_F(Figur, IdTakDikenalMemutarDiam) {
  Avatar* a = baru();
  a->anim = "telepon";
  uji::bingkai();
  EXPECT_EQ(a->anim_kini(), "telepon");
  EXPECT_TRUE(a->hp()->terlihat());
  for (const char* id : {"terbang", "", "DIAM"}) {
    a->anim = id;
    uji::bingkai();
    EXPECT_EQ(a->anim_kini(), "diam") << id;
    EXPECT_FALSE(a->hp()->terlihat());
    EXPECT_FALSE(a->kardus()->terlihat());
    EXPECT_FLOAT_EQ(a->model()->posisi().y, 0.0f);
  }
}

// What each id shows besides its clip: the box, the phone, the seated lowering.
TEST_F(Figur, PropDanDudukMengikutiId) {
  struct Baris {
    const char* id;
    bool kardus, hp;
    float tinggi;
  };
  const Baris tabel[] = {{"bawa", true, false, 0},        {"telepon", false, true, 0}, {"duduk", false, false, -0.42f},
                         {"ketik", false, false, -0.42f}, {"jalan", false, false, 0},  {"diam", false, false, 0}};
  Avatar* a = baru();
  for (const auto& b : tabel) {
    a->anim = b.id;
    uji::bingkai();
    EXPECT_EQ(a->kardus()->terlihat(), b.kardus) << b.id;
    EXPECT_EQ(a->hp()->terlihat(), b.hp) << b.id;
    EXPECT_NEAR(a->model()->posisi().y, b.tinggi, 1e-6) << b.id;
  }
}

TEST_F(Figur, IdSamaTidakMengulangKlip) {
  Avatar* a = baru();
  a->anim = "jalan";
  float sebelum = 0;
  for (int i = 0; i < 30; ++i) {
    uji::bingkai(1, 0.02);
    const float t = a->waktu_klip("jalan");
    if (i > 0 && t > 0.05f) EXPECT_TRUE(t > sebelum || t < 0.05f) << i;  // only the loop wraps it
    sebelum = t;
  }
  EXPECT_GT(sebelum, 0.0f);
  // "lompat" stops at its end and stays there.
  a->anim = "lompat";
  const float panjang = Avatar::pustaka()->at("lompat").animasi->getLength();
  uji::bingkai(static_cast<int>(panjang / 0.05f) + 20, 0.05);
  EXPECT_FLOAT_EQ(a->waktu_klip("lompat"), panjang);
}

// Weights over a cross-fade at 0.05 s frames: the new clip rises linearly over 0.2 s, the old one
// falls, their sum stays 1, and the old one is dropped at the end.
TEST_F(Figur, SilangBobotMenurutWaktu) {
  Avatar* a = baru();
  uji::bingkai(3, 0.05);
  a->anim = "jalan";
  const float naik[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  for (float b : naik) {
    uji::bingkai(1, 0.05);
    EXPECT_NEAR(a->bobot("jalan"), b, 1e-4);
    EXPECT_NEAR(a->bobot("diam"), 1 - b, 1e-4);
  }
  EXPECT_FALSE(a->entitas()->getAnimationState("diam")->getEnabled());
  // A switch in the middle of a fade: three clips at once, still summing to 1.
  a->anim = "lari";
  uji::bingkai(1, 0.1);
  a->anim = "lambai";
  uji::bingkai(1, 0.05);
  const float jumlah = a->bobot("jalan") + a->bobot("lari") + a->bobot("lambai");
  EXPECT_NEAR(jumlah, 1.0f, 1e-4);
  EXPECT_NEAR(a->bobot("lambai"), 0.25f, 1e-4);
  EXPECT_NEAR(a->bobot("lari"), 0.5f * 0.75f, 1e-4);
  uji::bingkai(4, 0.05);
  EXPECT_FLOAT_EQ(a->bobot("lambai"), 1.0f);
  EXPECT_FLOAT_EQ(a->bobot("jalan") + a->bobot("lari"), 0.0f);
}

// ---- the key-pose clips ----------------------------------------------------------------------

// A bone's direction (from its joint to its child's) in the model's frame, with only `id` applied
// at time t.
Vector3 arah_tulang(Avatar& a, const char* id, float t, const char* dari, const char* ke) {
  auto* sk = a.entitas()->getSkeleton();
  auto* semua = a.entitas()->getAllAnimationStates();
  for (auto& [n, st] : semua->getAnimationStates()) {
    st->setEnabled(n == id);
    st->setWeight(1);
  }
  auto* st = a.entitas()->getAnimationState(id);
  st->setTimePosition(t);
  sk->setAnimationState(*semua);
  const Vector3 p = sk->getBone(dari)->_getDerivedPosition(), q = sk->getBone(ke)->_getDerivedPosition();
  return (q - p).normalisedCopy();  // skeleton space: the model's frame (the factory's "Root" is unturned)
}

struct KasusPose {
  const char* id;
  float t;
  const char *dari, *ke;
  Vector3 arah;  // expected, model frame: +Z forward, +X the figure's left, +Y up
};

TEST_F(Figur, KlipPoseMenggerakkanTulangYangDisebut) {
  const float c2 = std::cos(Ogre::Degree(2).valueRadians()), s2 = std::sin(Ogre::Degree(2).valueRadians());
  const KasusPose tabel[] = {
      // Seated: thighs forward 2° below level, shins straight down, as at rest.
      {"duduk", 0.5f, "LeftUpLeg", "LeftLeg", {0, -s2, c2}},
      {"duduk", 0.5f, "RightLeg", "RightFoot", {0, -1, 0}},
      {"ketik", 0.0f, "RightUpLeg", "RightLeg", {0, -s2, c2}},
      // Arms lowered 70° and swung 35° forward.
      {"ketik", 0.0f, "LeftArm", "LeftForeArm", {0.342f, -0.770f, 0.539f}},
      {"bawa", 0.3f, "LeftArm", "LeftForeArm", {0.342f, -0.665f, 0.665f}},
      // The phone arm: upper arm lowered and forward, forearm folded up to the ear.
      {"telepon", 0.5f, "RightArm", "RightForeArm", {-0.342f, -0.883f, 0.321f}},
      {"telepon", 0.5f, "RightForeArm", "RightHand", {-0.342f, 0.925f, 0.163f}},
      // Waving: the right arm raised 60° above the horizontal, the left one lowered.
      {"lambai", 0.0f, "RightArm", "RightForeArm", {-0.5f, 0.866f, 0}},
      {"lambai", 0.0f, "LeftArm", "LeftForeArm", {0.342f, -0.940f, 0}},
      {"diskusi", 0.0f, "LeftForeArm", "LeftHand", {0.342f, -0.163f, 0.926f}},
      // Dancing: arms 20° and 60° below the horizontal, swapping on odd poses.
      {"joget", 0.0f, "LeftArm", "LeftForeArm", {0.940f, -0.342f, 0}},
      {"joget", 0.25f, "LeftArm", "LeftForeArm", {0.5f, -0.866f, 0}},
      {"joget", 1.0f, "LeftArm", "LeftForeArm", {0.940f, -0.342f, 0}},
  };
  Avatar* a = baru();
  for (const auto& k : tabel) {
    SCOPED_TRACE(std::string(k.id) + " " + k.dari);
    // The spine sways in "joget": measure arms against the spine's own turn there.
    Vector3 d = arah_tulang(*a, k.id, k.t, k.dari, k.ke);
    if (std::string(k.id) == "joget") {
      const auto* sk = a->entitas()->getSkeleton();
      d = sk->getBone("Spine")->_getDerivedOrientation().Inverse() * d;
    }
    EXPECT_NEAR(d.x, k.arah.x, 0.04);
    EXPECT_NEAR(d.y, k.arah.y, 0.04);
    EXPECT_NEAR(d.z, k.arah.z, 0.04);
  }
}

TEST_F(Figur, KunciKlipPose) {
  Avatar* fig = baru();
  const Pustaka& lib = *Avatar::pustaka();
  const Ogre::SkeletonInstance* sk = fig->entitas()->getSkeleton();
  const Ogre::Animation* ketik = lib.at("ketik").animasi;
  EXPECT_FLOAT_EQ(ketik->getLength(), 0.6f);
  const auto* t = ketik->getNodeTrack(sk->getBone("LeftForeArm")->getHandle());
  ASSERT_EQ(t->getNumKeyFrames(), 5);
  const float waktu[] = {0, 0.15f, 0.3f, 0.45f, 0.6f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(t->getKeyFrame(i)->getTime(), waktu[i], 1e-5);
  const auto* k0 = static_cast<const Ogre::TransformKeyFrame*>(t->getKeyFrame(0));
  const auto* k4 = static_cast<const Ogre::TransformKeyFrame*>(t->getKeyFrame(4));
  const auto* k1 = static_cast<const Ogre::TransformKeyFrame*>(t->getKeyFrame(1));
  EXPECT_TRUE(k0->getRotation().equals(k4->getRotation(), Ogre::Radian(0.01f)));
  EXPECT_FALSE(k0->getRotation().equals(k1->getRotation(), Ogre::Radian(0.05f)));
  // One-pose clips hold still: two equal keys at 0 and the length.
  for (const char* id : {"duduk", "telepon", "bawa"}) {
    const auto* a = lib.at(id).animasi;
    const auto* tr = a->getNodeTrack(sk->getBone("RightArm")->getHandle());
    ASSERT_EQ(tr->getNumKeyFrames(), 2) << id;
    EXPECT_FLOAT_EQ(tr->getKeyFrame(1)->getTime(), 1.0f) << id;
    EXPECT_TRUE(static_cast<const Ogre::TransformKeyFrame*>(tr->getKeyFrame(0))
                    ->getRotation()
                    .equals(static_cast<const Ogre::TransformKeyFrame*>(tr->getKeyFrame(1))->getRotation(),
                            Ogre::Radian(0.01f)))
        << id;
  }
  // Bones no pose names keep the idle clip's tracks, keys and all.
  const Ogre::Animation* diam = lib.at("diam").animasi;
  for (const char* tulang : {"Hips", "Neck", "UpperChest"}) {
    const auto h = sk->getBone(tulang)->getHandle();
    if (!diam->hasNodeTrack(h)) continue;
    ASSERT_TRUE(lib.at("duduk").animasi->hasNodeTrack(h)) << tulang;
    EXPECT_EQ(lib.at("duduk").animasi->getNodeTrack(h)->getNumKeyFrames(), diam->getNodeTrack(h)->getNumKeyFrames());
  }
}

// ---- props and accessories on their bones ----------------------------------------------------

Vector3 dunia_tulang(Avatar& a, const char* tulang) {
  const auto* b = a.entitas()->getSkeleton()->getBone(tulang);
  return a.entitas()->getParentNode()->_getFullTransform() * b->_getDerivedPosition();
}

TEST_F(Figur, PropMengikutiTulangTangan) {
  Avatar* a = baru();
  a->atur_posisi({2, 0, -1});
  a->anim = "lambai";
  uji::bingkai(20, 0.05);
  std::vector<Vector3> titik;
  for (int i = 0; i < 4; ++i) {
    uji::bingkai(1, 0.11);
    const Vector3 tangan = dunia_tulang(*a, "RightHand");
    EXPECT_LT(a->hp()->posisi_dunia().distance(tangan), 1e-3) << i;
    EXPECT_LT(a->tangan()->posisi_dunia().distance(tangan), 1e-3) << i;
    titik.push_back(tangan);
  }
  // The waving hand really moved between the samples.
  float jauh = 0;
  for (const auto& p : titik) jauh = std::max(jauh, p.distance(titik[0]));
  EXPECT_GT(jauh, 0.05f);
  // The hat rides on the head, GESER above the head bone in the figure's turn.
  a->terapkan(json{{"topi", 1}});
  uji::bingkai(1, 0.05);
  ASSERT_EQ(a->hiasan().size(), 1u);
  const Vector3 kepala = dunia_tulang(*a, "Head");
  const Vector3 topi = a->hiasan()[0]->posisi_dunia();
  EXPECT_NEAR(topi.distance(kepala), 0.55f * Avatar::SKALA, 0.02f);
  EXPECT_GT(topi.y, kepala.y + 0.2f);
}

TEST_F(Figur, BerpakaianUlangHanyaMengubahYangBerubah) {
  Avatar* a = baru();
  EXPECT_TRUE(a->hiasan().empty());
  a->terapkan(json{{"rambut", 1}, {"topi", 1}});
  ASSERT_EQ(a->hiasan().size(), 2u);
  EXPECT_EQ(a->hiasan()[0]->induk(), a->kepala());
  EXPECT_EQ(a->hiasan()[1]->induk(), a->kepala());
  mesin::Simpul* rambut = a->hiasan()[0];
  mesin::Simpul* topi = a->hiasan()[1];
  const std::size_t anak_kepala = a->kepala()->anak().size();
  // The same wardrobe again: nothing rebuilt, exactly one of each.
  a->terapkan(json{{"rambut", 1}, {"topi", 1}});
  ASSERT_EQ(a->hiasan().size(), 2u);
  EXPECT_EQ(a->hiasan()[0], rambut);
  EXPECT_EQ(a->hiasan()[1], topi);
  EXPECT_EQ(a->kepala()->anak().size(), anak_kepala);
  // Another hat: the hair stays, the hat is a new instance, the old one is gone at once.
  a->terapkan(json{{"rambut", 1}, {"topi", 3}});
  ASSERT_EQ(a->hiasan().size(), 2u);
  EXPECT_EQ(a->hiasan()[0], rambut);
  EXPECT_EQ(a->kepala()->anak().size(), anak_kepala);
  EXPECT_EQ(a->cfg, (CfgAvatar{0, 1, 0, 3, 0, 0}));
  // Outfit 17 swaps the skin, never the mesh.
  Ogre::Entity* e = a->entitas();
  a->terapkan(json{{"pakaian", 17}, {"rambut", 1}, {"topi", 3}});
  EXPECT_EQ(a->entitas(), e);
  EXPECT_EQ(e->getSubEntity(0)->getMaterialName(), "avatar/kulit/robot");
  EXPECT_EQ(a->hiasan()[0], rambut);
  // Out of range clamps; removing everything leaves no accessory.
  a->terapkan(json{{"pakaian", 40}});
  EXPECT_EQ(e->getSubEntity(0)->getMaterialName(), "avatar/kulit/robot");
  EXPECT_TRUE(a->hiasan().empty());
  EXPECT_LE(Avatar::jumlah_bahan_kulit(), PAKAIAN.size());
  uji::bingkai();
}

// ---- the chat bubble -------------------------------------------------------------------------

TEST_F(Figur, UmurGelembungChat) {
  Avatar* a = baru();
  a->tampilkan_chat("Halo semua");
  EXPECT_TRUE(a->gelembung->terlihat());
  EXPECT_EQ(a->gelembung->teks(), "Halo semua");
  uji::bingkai(40, 0.1);  // 4 s
  EXPECT_TRUE(a->gelembung->terlihat());
  a->tampilkan_chat("Pesan kedua");
  struct Saat {
    int bingkai;  // 0.1 s each, after the second message
    bool terlihat;
  };
  const Saat tabel[] = {{25, true}, {34, true}, {2, false}, {10, false}};
  for (const auto& s : tabel) {
    uji::bingkai(s.bingkai, 0.1);
    EXPECT_EQ(a->gelembung->terlihat(), s.terlihat) << a->sisa_gelembung();
  }
  EXPECT_EQ(a->gelembung->teks(), "Pesan kedua");
  // A long message wraps inside 2.8 m.
  a->tampilkan_chat("Siapa yang mau ikut ke lantai delapan untuk melihat pameran robot sore ini bersama kami?");
  EXPECT_GT(a->gelembung->jumlah_baris(), 1);
  EXPECT_LE(a->gelembung->ukuran().x, 2.8f + 0.1f);
}

}  // namespace
