// The generated asset tree through the real loader: every catalogue model and avatar file loads,
// the avatar's skeleton and clips import with the bones they need, and a contact sheet of all
// models and of the avatar in every outfit is rendered (kept beside the test binary; reference
// copies live in data/). Skipped when the tree has not been generated.
#include <gtest/gtest.h>
#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSkeletonInstance.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "lembar.hpp"
#include "mesin/aset/jalur_aset.hpp"
#include "mesin/aset/klip.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/isi.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

using namespace mesin;
using Ogre::Vector3;
using skrip::Isi;

namespace {

// The window is 160 × 160, the same as the image cells of the sheets below, so a capture at window
// size fills its cell without cropping. Being square, it also gives the camera the same opening
// across as up and down, which the framing in potret relies on.
Jendela& jendela() { return uji::jendela_tunggal(160, 160, "uji paket"); }

void bingkai(int n = 1) { uji::bingkai_putaran(jendela(), n); }

// The task is taken by value, so it lives in the coroutine's frame across suspensions. The result
// leaves through the pointer, so the int behind it must still exist when the task ends.
Tugas<> jalankan(Tugas<int> t, int* hasil) { *hasil = co_await std::move(t); }

// Blocks on an asynchronous load by running frames until a result arrives. A negative value means
// "not finished yet", so this suits tasks whose results are zero or more, such as counts of failed
// files. After 5000 frames it gives up and returns -1, which no expected count below can equal.
int tunggu(Tugas<int> t) {
  Lingkup l;
  int hasil = -1;
  l.jalankan(jalankan(std::move(t), &hasil));
  for (int i = 0; i < 5000 && hasil < 0; ++i) bingkai();
  return hasil;
}

// The order matters: it sets the cells of the avatar sheet, and the tests below also pick outfits
// by index. The size 18 is repeated in the index arithmetic of the clip row.
const char* const PAKAIAN[18] = {
    "businessMaleA",   "businessMaleB",    "casualMaleA",      "casualMaleB",         "casualFemaleA", "casualFemaleB",
    "athleteMaleBlue", "athleteFemaleRed", "athleteMaleGreen", "athleteFemaleYellow", "farmerA",       "farmerB",
    "survivorMaleA",   "survivorFemaleA",  "racerBlueMale",    "racerOrangeFemale",   "astroMaleA",    "robot"};
const char* const AKSESORI[8] = {"hairBobcut", "hairPonytail", "hairPigtail", "hairTail",
                                 "cap",        "farmerCap",    "strawhat",    "militaryBeret"};
const char* const KLIP[5] = {"idle", "walk", "run", "jump", "interactStanding"};
const std::string DIR = "aset/karakter/";
// Built from DIR during static initialisation, so it has to stay below DIR: within one source
// file, globals are initialised from top to bottom.
const std::string MODEL_TOKOH = DIR + "Models/characterMedium.glb";

// The avatar's 33 files, in the order the avatar lists them.
std::vector<std::string> berkas_avatar() {
  // 1 character + 5 clips + 18 skins + 8 accessories + 1 box = 33 paths.
  std::vector<std::string> b{MODEL_TOKOH};
  for (auto* k : KLIP) b.push_back(DIR + "Animations/" + k + ".glb");
  for (auto* p : PAKAIAN) b.push_back(DIR + "Skins/" + p + ".png");
  for (auto* a : AKSESORI) b.push_back(DIR + "Accessories/" + a + ".glb");
  b.push_back("aset/furnitur/cardboardBoxClosed.glb");
  return b;
}

class Paket : public ::testing::Test {
 protected:
  // Loads everything once for the whole suite. Without a tree it returns before a window is
  // opened, and the tests are then skipped one by one in SetUp. If the window fails, both counters
  // keep their -1.
  static void SetUpTestSuite() {
    ada = std::filesystem::exists(JalurAset::akar() / MODEL_TOKOH);
    if (!ada) return;
    ASSERT_TRUE(jendela().siap()) << "no window";
    gagal_avatar = tunggu(Isi::muat_jalur(berkas_avatar()));
    gagal_katalog = tunggu(Isi::muat_semua());
  }
  void SetUp() override {
    if (!ada) GTEST_SKIP() << "no generated tree in " << JalurAset::akar();
    ASSERT_TRUE(jendela().siap());
  }
  static inline bool ada = false;
  // Numbers of files that failed to load; -1 stands for a load that never ran or ran out of
  // frames, so it cannot pass for "no failures".
  static inline int gagal_avatar = -1, gagal_katalog = -1;
};

TEST_F(Paket, SemuaBerkasAvatarDanKatalogDimuat) {
  EXPECT_EQ(gagal_avatar, 0);
  for (const auto& b : berkas_avatar()) EXPECT_TRUE(Isi::ambil(b)) << b;
  int ada_model = 0;
  // A catalogue model may be absent from the tree, but what the loader holds must agree with the
  // disk: a present file that fails to load is an error, and so is an asset for an absent one.
  for (auto* m : Isi::MODEL) {
    const bool berkas_ada = JalurAset::ada(Isi::_jalur(m));
    ada_model += berkas_ada;
    EXPECT_EQ(Isi::ambil(Isi::_jalur(m)) != nullptr, berkas_ada) << m;
  }
  // Only absent models may account for failures. With 100 models listed and 97 present the count
  // must be 3; a texture or logo that failed would push it higher.
  EXPECT_EQ(gagal_katalog, static_cast<int>(Isi::MODEL.size()) - ada_model);
  for (auto* t : Isi::TEKSTUR) EXPECT_TRUE(Isi::ambil(std::string("aset/tekstur/") + t + ".jpg")) << t;
  EXPECT_TRUE(Isi::ambil(Isi::LOGO));
  std::printf("catalogue models in the tree: %d of %zu\n", ada_model, Isi::MODEL.size());
}

TEST_F(Paket, KerangkaAvatarDanKlipnya) {
  auto tokoh = Isi::ambil(MODEL_TOKOH);
  ASSERT_TRUE(tokoh && tokoh->model);
  auto sk = tokoh->model->kerangka();
  ASSERT_TRUE(sk);
  const auto& m = *tokoh->model;
  // A negative index would mean there is no such node, so this has to stop the test before the
  // index is used on simpul().
  ASSERT_GE(m.ruang_kerangka(), 0);
  EXPECT_EQ(m.simpul()[m.ruang_kerangka()].nama, "Root");
  EXPECT_LT(m.simpul()[m.ruang_kerangka()].induk, 0);  // directly under the model's root
  struct Tulang {
    const char* nama;
    const char* induk;
  };
  // A null parent means the parent is not checked, which is the case for Hips alone.
  const Tulang tabel[] = {{"Hips", nullptr},
                          {"Spine", "Hips"},
                          {"UpperChest", "Spine"},
                          {"Neck", "UpperChest"},
                          {"Head", "Neck"},
                          {"LeftShoulder", "UpperChest"},
                          {"LeftArm", "LeftShoulder"},
                          {"LeftForeArm", "LeftArm"},
                          {"LeftHand", "LeftForeArm"},
                          {"RightShoulder", "UpperChest"},
                          {"RightArm", "RightShoulder"},
                          {"RightForeArm", "RightArm"},
                          {"RightHand", "RightForeArm"},
                          {"LeftUpLeg", "Hips"},
                          {"LeftLeg", "LeftUpLeg"},
                          {"LeftFoot", "LeftLeg"},
                          {"RightUpLeg", "Hips"},
                          {"RightLeg", "RightUpLeg"},
                          {"RightFoot", "RightLeg"}};
  for (const auto& t : tabel) {
    SCOPED_TRACE(t.nama);
    // Ogre's getBone throws on an unknown name; asking first turns that into a failure that names
    // the bone.
    ASSERT_TRUE(sk->hasBone(t.nama));
    auto* p = sk->getBone(t.nama)->getParent();
    if (t.induk) {
      ASSERT_TRUE(p);
      EXPECT_EQ(p->getName(), t.induk);
    }
  }
  // The body mesh is found by name in an instance and is skinned.
  auto* inst = m.buat_instansi(jendela().ruang().akar());
  auto* badan = inst->cari("characterMedium");
  ASSERT_TRUE(badan);
  ASSERT_TRUE(entitas(*badan) && entitas(*badan)->hasSkeleton());
  inst->hapus();
  // Every clip file gives its clip to the character's skeleton, with a track for each bone it moves.
  for (auto* k : KLIP) {
    SCOPED_TRACE(k);
    auto klip = Isi::ambil(DIR + "Animations/" + k + ".glb");
    ASSERT_TRUE(klip && klip->model);
    const auto nama = klip->model->nama_klip();
    std::string dipakai;
    // Takes the last clip whose name lacks "Targeting". From "walk" and "TargetingPose" it picks
    // "walk"; a file with nothing else leaves the string empty and fails below.
    for (const auto& n : nama)
      if (n.find("Targeting") == std::string::npos) dipakai = n;
    ASSERT_FALSE(dipakai.empty());
    const DataKlip* data = nullptr;
    for (const auto& d : klip->model->klip())
      if (d.nama == dipakai) data = &d;
    // A set, because one node may be moved by several tracks while Ogre keeps a single node track
    // per bone. If Hips had both a rotation and a translation track, it would still count once.
    std::set<std::string> bergerak;
    for (const auto& t : data->trek) bergerak.insert(klip->model->simpul()[t.simpul].nama);
    // The skeleton belongs to the cached asset and outlives this test, and pasang_klip gives null
    // for a name already taken. A repeated run in the same process therefore reuses the animation.
    // The "uji_" prefix keeps it apart from the "sheet_" clips of the avatar sheet.
    Ogre::Animation* a = sk->hasAnimation(std::string("uji_") + k)
                             ? sk->getAnimation(std::string("uji_") + k)
                             : klip->model->pasang_klip(dipakai, *sk, std::string("uji_") + k);
    ASSERT_TRUE(a);
    EXPECT_GT(a->getLength(), 0.1f);
    EXPECT_EQ(a->getNumNodeTracks(), bergerak.size());
    // The && keeps getBone from being called, and throwing, for a bone that does not exist.
    for (const auto& b : bergerak) EXPECT_TRUE(sk->hasBone(b) && a->hasNodeTrack(sk->getBone(b)->getHandle())) << b;
  }
  bingkai();
}

// Sets the light, background and lens of the shared window's scene. Each sheet test calls it
// first, because potret takes its camera distance from the field of view set here.
void siapkan_ruang() {
  auto& l = jendela().ruang().lingkungan();
  l.atur_latar(Ogre::ColourValue(0.80f, 0.84f, 0.90f));
  l.atur_ambien(Ogre::ColourValue(0.75f, 0.78f, 0.85f), 0.7f);
  Matahari m;
  m.pitch = Ogre::Degree(-45).valueRadians();
  m.yaw = Ogre::Degree(-35).valueRadians();
  m.energi = 1.0f;
  m.bayangan = false;
  l.atur_matahari(m);
  // Must stay equal to the 35 degrees in potret, or models would be cut off or come out too small.
  jendela().ruang().kamera().atur_fov(Ogre::Degree(35).valueRadians());
}

// Frames the bounds from the front-right, above; gives the captured image and how many of its
// pixels differ from the background.
int potret(const Ogre::AxisAlignedBox& b, const Vector3& arah, std::vector<std::uint8_t>& px, int& w, int& h) {
  auto& kam = jendela().ruang().kamera();
  const Vector3 pusat = b.getCenter();
  // Half the box's diagonal is the radius of the sphere around it. The floor of 0.05 keeps the
  // distance above zero for a box with no extent.
  const float jari = std::max(b.getHalfSize().length(), 0.05f);
  // The distance at which that sphere just touches the view cone, plus 2 %. For a radius of 1: 1 /
  // sin(17.5°) = 3.33, times 1.02 gives about 3.39. The clip planes then lie near 0.017 and 13.6,
  // well around the sphere's span of 2.39 to 4.39.
  const float jarak = jari / std::sin(Ogre::Degree(35).valueRadians() / 2) * 1.02f;
  kam.atur_klip(jarak / 200, jarak * 4);
  kam.atur_posisi(pusat + arah.normalisedCopy() * jarak);
  kam.lihat_ke(pusat);
  bingkai(2);
  // A failed capture counts as nothing drawn, so callers that compare the count with a minimum
  // fail.
  if (!jendela().tangkap_rgb(px, w, h)) return 0;
  int beda = 0;
  const std::uint8_t l0 = px[0], l1 = px[1], l2 = px[2];  // a corner shows the background
  // Adds one for each pixel whose three channel differences sum to more than 30: 10 + 10 + 10
  // still counts as background, 11 + 10 + 10 does not. The count means something only while the
  // model leaves the first pixel free, and the callers that frame just part of the avatar ignore
  // it.
  for (std::size_t i = 0; i + 2 < px.size(); i += 3)
    beda += std::abs(px[i] - l0) + std::abs(px[i + 1] - l1) + std::abs(px[i + 2] - l2) > 30;
  return beda;
}

std::string keluar(const char* nama) { return std::string(TELVIRA_UJI_KELUAR) + "/" + nama; }

TEST_F(Paket, LembarKontakKatalog) {
  siapkan_ruang();
  const int kolom = 12;
  // Rows are rounded up: 25 models in 12 columns give (25 + 11) / 12 = 3.
  uji::Lembar lembar(kolom, (static_cast<int>(Isi::MODEL.size()) + kolom - 1) / kolom, 160, 160);
  auto& akar = jendela().ruang().akar();
  for (std::size_t i = 0; i < Isi::MODEL.size(); ++i) {
    const std::string nama = Isi::MODEL[i];
    // Drops the part up to the first slash. For a name without one, find gives npos, and npos + 1
    // wraps to 0, so the whole name is kept.
    const std::string pendek = nama.substr(nama.find('/') + 1);
    if (!Isi::ambil(Isi::_jalur(nama))) {
      // A missing model gets a grey cell at its own index, so the others keep their places from
      // run to run. It is not a failure here, since the loading test already accounts for it.
      std::vector<std::uint8_t> abu(160 * 160 * 3, 200);
      lembar.tempel(static_cast<int>(i), abu, 160, 160, pendek, "(missing)");
      continue;
    }
    Simpul* p = Isi::taruh(akar, nama, Vector3::ZERO, 0, Isi::SKALA_PERABOT, false, 0);
    ASSERT_TRUE(p) << nama;
    const auto b = Isi::ukuran(*p);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    const int beda = potret(b, Vector3(0.6f, 0.45f, 1.0f), px, w, h);
    EXPECT_GT(beda, 300) << nama << " is not drawn";
    char ukuran[64];
    std::snprintf(ukuran, sizeof ukuran, "%.2f x %.2f x %.2f m", b.getSize().x, b.getSize().y, b.getSize().z);
    lembar.tempel(static_cast<int>(i), px, w, h, pendek, ukuran);
    // Models are all placed at the origin, so each must be gone before the next is captured.
    p->hapus();
  }
  bingkai();
  EXPECT_TRUE(lembar.simpan_png(keluar("lembar_katalog.png")));
}

TEST_F(Paket, LembarKontakAvatar) {
  siapkan_ruang();
  auto tokoh = Isi::ambil(MODEL_TOKOH);
  ASSERT_TRUE(tokoh && tokoh->model);
  auto sk = tokoh->model->kerangka();
  // The clips at their middles, on the character's own skeleton.
  for (auto* k : KLIP) {
    auto klip = Isi::ambil(DIR + "Animations/" + k + ".glb");
    ASSERT_TRUE(klip && klip->model);
    std::string dipakai;
    for (const auto& n : klip->model->nama_klip())
      if (n.find("Targeting") == std::string::npos) dipakai = n;
    if (!sk->hasAnimation(std::string("sheet_") + k)) {
      ASSERT_TRUE(klip->model->pasang_klip(dipakai, *sk, std::string("sheet_") + k));
    }
  }
  const int kolom = 8;
  // 18 outfits, 5 clips and 8 accessories take 31 of the 32 cells; the last stays white.
  uji::Lembar lembar(kolom, 4, 160, 160);
  auto& akar = jendela().ruang().akar();
  // t is a fraction of the clip, not seconds: 0.3 of a 2 s clip is 0.6 s. The refresh lets the
  // entity see clips that were added to the shared skeleton, without which getAnimationState could
  // throw.
  auto pose = [&](Simpul* inst, const char* klip, float t) {
    auto* e = entitas(*inst->cari("characterMedium"));
    e->refreshAvailableAnimationState();
    auto* st = e->getAnimationState(std::string("sheet_") + klip);
    st->setEnabled(true);
    st->setTimePosition(t * st->getLength());
  };
  // An assertion in a lambda leaves only the lambda, so after a missing skin the calling loop goes
  // on with the body's previous material.
  auto kulit = [&](Simpul* inst, const std::string& stem) {
    SpesBahan s;
    s.tekstur = DIR + "Skins/" + stem + ".png";
    s.kekasaran = 0.9f;
    ASSERT_TRUE(Isi::ambil(s.tekstur)) << stem;
    entitas(*inst->cari("characterMedium"))->setMaterial(Bahan::ambil(s));
  };
  // Runs on through all three loops: outfits take cells 0–17, clips 18–22, accessories 23–30.
  int sel = 0;
  const Vector3 depan(0.25f, 0.15f, 1.0f);
  for (auto* p : PAKAIAN) {
    Simpul* inst = tokoh->model->buat_instansi(akar);
    kulit(inst, p);
    pose(inst, "idle", 0.3f);
    bingkai();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_GT(potret(tokoh->model->batas(), depan, px, w, h), 500) << p;
    lembar.tempel(sel++, px, w, h, p, "idle");
    inst->hapus();
  }
  // The five clips at a telling moment, seen from the side.
  const float saat[5] = {0.3f, 0.25f, 0.3f, 0.45f, 0.5f};
  for (int k = 0; k < 5; ++k) {
    Simpul* inst = tokoh->model->buat_instansi(akar);
    // Steps through every third outfit: k = 0 to 4 gives 0, 3, 6, 9 and 12, so neighbouring cells
    // differ in skin as well as in pose.
    kulit(inst, PAKAIAN[k % 18 * 3 % 18]);
    pose(inst, KLIP[k], saat[k]);
    bingkai();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    potret(tokoh->model->batas(), Vector3(1.0f, 0.2f, 0.6f), px, w, h);
    char t[32];
    std::snprintf(t, sizeof t, "t = %.0f%%", saat[k] * 100);
    lembar.tempel(sel++, px, w, h, KLIP[k], t);
    inst->hapus();
  }
  // Hair and hats where the avatar puts them: above the head bone's rest position (rest pose).
  const auto& m = *tokoh->model;
  // R carries the skeleton's frame into the model's, and H is the head bone at rest within the
  // skeleton. The instance stands at the origin, so R * H.getTrans() serves both as the place for
  // the accessory and as the point to frame.
  const Ogre::Affine3 R = m.global(m.ruang_kerangka());
  const Ogre::Affine3 H = rest_global(*sk->getBone("Head"));
  const Vector3 atas_kepala = R * H.getTrans() + Vector3(0, 0.55f, 0);
  for (auto* a : AKSESORI) {
    Simpul* inst = tokoh->model->buat_instansi(akar);
    kulit(inst, PAKAIAN[2]);
    auto aks = Isi::ambil(DIR + "Accessories/" + a + ".glb");
    ASSERT_TRUE(aks && aks->model) << a;
    // The accessory hangs on the instance, not on the bone, so it would not follow a clip. That is
    // why no pose is set in this loop.
    Simpul* hias = aks->model->buat_instansi(*inst);
    hias->atur_posisi(atas_kepala);
    bingkai();
    Ogre::AxisAlignedBox kepala(R * H.getTrans() - Vector3(0.45f, 0.5f, 0.45f),
                                R * H.getTrans() + Vector3(0.45f, 1.0f, 0.45f));
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    potret(kepala, Vector3(0.7f, 0.35f, 1.0f), px, w, h);
    lembar.tempel(sel++, px, w, h, a, "rest pose");
    inst->hapus();
  }
  bingkai();
  EXPECT_TRUE(lembar.simpan_png(keluar("lembar_avatar.png")));
}

}  // namespace

namespace {

// A closer look at three outfits in the rest pose, front and back, where the skin layout shows.
TEST_F(Paket, PotretAvatarDekat) {
  siapkan_ruang();
  auto tokoh = Isi::ambil(MODEL_TOKOH);
  ASSERT_TRUE(tokoh && tokoh->model);
  uji::Lembar lembar(6, 1, 160, 160);
  const auto& b = tokoh->model->batas();
  // The box below is centred in X and Z. Its X runs from 0.18 of the width left of centre to 0.5 -
  // 0.32 = 0.18 right of it, its Z covers 0.3 of the depth each way, and its Y goes from 5 % of
  // the height above the middle to the top.
  const Vector3 lebar = b.getSize();
  // The upper body: head, chest and the tops of the arms.
  const Ogre::AxisAlignedBox atas(b.getCenter() - Vector3(lebar.x * 0.18f, -lebar.y * 0.05f, lebar.z * 0.3f),
                                  b.getMaximum() - Vector3(lebar.x * 0.32f, 0, lebar.z * 0.2f));
  auto& akar = jendela().ruang().akar();
  int sel = 0;
  for (const char* p : {"businessMaleA", "athleteMaleBlue", "astroMaleA"}) {
    // Front, then back, by flipping the camera's Z; three outfits with two sides fill the six
    // cells.
    for (int sisi = 0; sisi < 2; ++sisi) {
      Simpul* inst = tokoh->model->buat_instansi(akar);
      SpesBahan s;
      s.tekstur = DIR + "Skins/" + p + ".png";
      s.kekasaran = 0.9f;
      entitas(*inst->cari("characterMedium"))->setMaterial(Bahan::ambil(s));
      bingkai();
      std::vector<std::uint8_t> px;
      int w = 0, h = 0;
      potret(atas, Vector3(0.2f, 0.1f, sisi ? -1.0f : 1.0f), px, w, h);
      lembar.tempel(sel++, px, w, h, p, sisi ? "back" : "front");
      inst->hapus();
    }
  }
  bingkai();
  EXPECT_TRUE(lembar.simpan_png(keluar("potret_avatar.png")));
}

}  // namespace
