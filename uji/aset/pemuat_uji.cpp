// The glTF importer and the background loader, on files written by the test.
#include <OgreAnimation.h>
#include <OgreSceneManager.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgrePass.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <cmath>

#include "bantu_aset.hpp"
#include "mesin/aset/data_model.hpp"
#include "mesin/aset/ikut_tulang.hpp"
#include "mesin/aset/klip.hpp"
#include "mesin/aset/pemuat.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/simpul.hpp"

using namespace mesin;
using Ogre::Quaternion;
using Ogre::Vector3;

namespace {

// Runs the tests on a small asset tree written to a folder of its own. The asset root is shared
// state and is redirected there for the whole suite, so the relative paths in the tests resolve
// inside that folder.
class Pemuat_ : public ::testing::Test {
 protected:
  // The root is switched only after the tree has been written; a failed assertion before that
  // returns early and leaves the root as it was.
  static void SetUpTestSuite() {
    ASSERT_TRUE(uji::jendela().siap()) << "no window";
    akar = uji::folder_uji("telvira-uji-aset");
    ASSERT_TRUE(uji::tulis_pohon_uji(akar));
    JalurAset::ganti_akar(akar);
  }
  void SetUp() override { ASSERT_TRUE(uji::jendela().siap()); }
  static void TearDownTestSuite() {
    // The root is changed before the folder is deleted, so it is not left pointing at removed
    // files.
    JalurAset::ganti_akar({});
    std::filesystem::remove_all(akar);
  }
  // Loads through the background path, polling once per frame as the asset cache does.
  static std::shared_ptr<Aset> muat(const std::string& jalur, Pemuat::Status* akhir = nullptr, int* bingkai = nullptr,
                                    std::string* galat = nullptr) {
    // A refused request returns before any out-parameter is written, so the caller's starting
    // values show that nothing was tried.
    if (!Pemuat::minta(jalur)) return nullptr;
    // Polled once per frame from the next one on, as the asset cache does: a worker that is
    // already done by the time of the request's return must not change the count.
    int n = 0;
    Pemuat::Status s;
    // At least one frame runs before the first status check. After 600 frames the loop gives up
    // with the status still SEDANG, so a stuck worker fails the test instead of hanging it.
    do {
      uji::bingkai();
      ++n;
    } while ((s = Pemuat::status(jalur)) == Pemuat::Status::SEDANG && n < 600);
    // The status is the one seen before ambil collects the result.
    if (akhir) *akhir = s;
    if (bingkai) *bingkai = n;
    return Pemuat::ambil(jalur, galat);
  }
  static inline std::filesystem::path akar;
};

bool dekat(const Vector3& a, const Vector3& b, float t = 1e-4f) { return a.positionEquals(b, t); }
// q and -q are the same rotation, hence the absolute value. For unit quaternions the dot product
// is the cosine of half the angle between them, so the default tolerance admits about 1.6 degrees.
bool dekat(const Quaternion& a, const Quaternion& b, float t = 1e-4f) { return std::abs(a.Dot(b)) > 1 - t; }

TEST_F(Pemuat_, DataSkinnedDibawaKeRuangKerangka) {
  std::string galat;
  // Calls the importer directly, without the background loader, so the plain data can be checked
  // before any Ogre object is made from it.
  auto d = baca_gltf("aset/uji/tokoh.glb", galat);
  ASSERT_TRUE(d) << galat;
  ASSERT_EQ(d->kulit.size(), 1u);
  EXPECT_EQ(d->simpul[d->kulit[0].ruang].nama, "Root");
  for (int j : d->kulit[0].sendi) EXPECT_TRUE(d->simpul[j].sendi);
  // Stored in the model's frame; the skeleton lives in Root's frame, 0.5 m over on X.
  const auto& p = d->mesh[0].bagian[0].posisi;
  // Positions are flat x, y, z triples, so a step of 3 visits the x values only.
  float min_x = 1e9f;
  for (std::size_t i = 0; i < p.size(); i += 3) min_x = std::min(min_x, p[i]);
  // The box starts at x = 0.3 in the model, and 0.3 - 0.5 = -0.2 in Root's frame. The model's
  // bounds, checked in the next test, keep the 0.3.
  EXPECT_NEAR(min_x, -0.2f, 1e-5f);
  ASSERT_EQ(d->gambar.size(), 1u);
  EXPECT_EQ(d->gambar[0].lebar, 2);
  EXPECT_EQ(d->gambar[0].rgba[0], 220);
}

TEST_F(Pemuat_, KerangkaNamaIndukDanPoseIstirahat) {
  Pemuat::Status s;
  int n = 0;
  auto a = muat("aset/uji/tokoh.glb", &s, &n);
  ASSERT_EQ(s, Pemuat::Status::SELESAI);
  ASSERT_TRUE(a && a->model);
  EXPECT_LT(n, 600) << "finished within the frames allowed";
  auto sk = a->model->kerangka();
  ASSERT_TRUE(sk);
  ASSERT_EQ(sk->getNumBones(), 3u);
  struct Baris {
    const char* nama;
    const char* induk;
    Vector3 lokal, global;
  };
  // With no rotation at rest, each global position is the sum of the local ones up the chain: 1, 1
  // + 0.5 = 1.5, 1.5 + 0.5 = 2. X stays 0 because these are positions in Root's frame, without its
  // 0.5 m shift.
  const Baris tabel[] = {{"Hips", nullptr, {0, 1, 0}, {0, 1, 0}},
                         {"Spine", "Hips", {0, 0.5f, 0}, {0, 1.5f, 0}},
                         {"Head", "Spine", {0, 0.5f, 0}, {0, 2, 0}}};
  for (const auto& b : tabel) {
    SCOPED_TRACE(b.nama);
    ASSERT_TRUE(sk->hasBone(b.nama));
    auto* tulang = sk->getBone(b.nama);
    if (b.induk) EXPECT_EQ(tulang->getParent()->getName(), b.induk);
    else EXPECT_EQ(tulang->getParent(), nullptr);
    EXPECT_TRUE(dekat(tulang->getInitialPosition(), b.lokal));
    EXPECT_TRUE(dekat(rest_global(*tulang).getTrans(), b.global));
  }
  EXPECT_EQ(a->model->simpul()[a->model->ruang_kerangka()].nama, "Root");
  // Bounds in the model's frame, where the box was modelled.
  EXPECT_TRUE(dekat(a->model->batas().getMinimum(), Vector3(0.3f, 0.8f, -0.2f)));
  EXPECT_TRUE(dekat(a->model->batas().getMaximum(), Vector3(0.7f, 1.8f, 0.2f)));
}

TEST_F(Pemuat_, KlipBerkasJadiAnimasiKerangka) {
  auto a = muat("aset/uji/tokoh.glb");
  ASSERT_TRUE(a && a->model);
  auto sk = a->model->kerangka();
  ASSERT_TRUE(sk->hasAnimation("idle"));
  Ogre::Animation* anim = sk->getAnimation("idle");
  EXPECT_FLOAT_EQ(anim->getLength(), 1.0f);
  EXPECT_EQ(anim->getNumNodeTracks(), 2u);
  EXPECT_TRUE(anim->hasNodeTrack(sk->getBone("Spine")->getHandle()));
  EXPECT_TRUE(anim->hasNodeTrack(sk->getBone("Hips")->getHandle()));
  // Played halfway, the bones reach the file's poses.
  sk->reset();
  // Ogre applies a track on top of the bone's current transform, so the reset before this line is
  // needed to get the clip's pose alone. Half of the 90° turn is 45°, and half of the 0.2 m rise
  // takes the hips from 1 to 1.1.
  anim->apply(sk.get(), 0.5f);
  EXPECT_TRUE(dekat(sk->getBone("Spine")->getOrientation(), Quaternion(Ogre::Degree(45), Vector3::UNIT_Z)));
  EXPECT_TRUE(dekat(sk->getBone("Hips")->getPosition(), Vector3(0, 1.1f, 0)));
  // The skeleton is the model's own, so it is put back to rest after use.
  sk->reset();
}

TEST_F(Pemuat_, KlipDariBerkasTanpaKulitDipasangMenurutNamaTulang) {
  auto tokoh = muat("aset/uji/tokoh.glb");
  auto jalan = muat("aset/uji/jalan.glb");
  ASSERT_TRUE(tokoh && jalan);
  // This file has no skin, so its clips have no skeleton to go to on load; pasang_klip then
  // matches its nodes to the target's bones by name.
  EXPECT_EQ(jalan->model->jumlah_kerangka(), 0u);
  EXPECT_EQ(jalan->model->nama_klip(), (std::vector<std::string>{"walk", "TargetingPose"}));
  auto sk = tokoh->model->kerangka();
  Ogre::Animation* a = jalan->model->pasang_klip("walk", *sk, "jalan");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->getNumNodeTracks(), 1u);
  EXPECT_EQ(jalan->model->pasang_klip("walk", *sk, "jalan"), nullptr);  // the name is taken
  // A copy is deep: editing it leaves the original alone.
  Ogre::Animation* salinan = salin_klip(*sk, *a, *sk, "jalan_ubah");
  ASSERT_TRUE(salinan);
  auto* trek = salinan->getNodeTrack(sk->getBone("Head")->getHandle());
  const Quaternion miring(Ogre::Degree(30), Vector3::UNIT_X);
  auto* kf = kunci_rotasi(*trek, 0.5f, miring);
  EXPECT_EQ(trek->getNumKeyFrames(), 3u);
  EXPECT_TRUE(dekat(rotasi_kunci(*trek, *kf), miring));
  sk->reset();
  a->apply(sk.get(), 0.5f);
  EXPECT_TRUE(dekat(sk->getBone("Head")->getOrientation(), Quaternion(Ogre::Degree(90), Vector3::UNIT_Y)));
  sk->reset();
  // The reset before this matters: without it the copy's 30° would be added to the 90° the
  // original has just applied. The original still giving 90° shows that the edited key did not
  // reach it.
  salinan->apply(sk.get(), 0.5f);
  EXPECT_TRUE(dekat(sk->getBone("Head")->getOrientation(), miring));
  sk->reset();
}

TEST_F(Pemuat_, InstansiBerbagiMeshDanPunyaKerangkaSendiri) {
  auto a = muat("aset/uji/tokoh.glb");
  ASSERT_TRUE(a && a->model);
  auto& akar = uji::jendela().ruang().akar();
  Simpul* s1 = a->model->buat_instansi(akar);
  Simpul* s2 = a->model->buat_instansi(akar);
  ASSERT_TRUE(s1 && s2);
  EXPECT_EQ(s1->nama(), "tokoh.glb");
  ASSERT_TRUE(s1->cari("Root"));
  EXPECT_EQ(s1->cari("Root")->induk(), s1);
  EXPECT_EQ(s1->cari("Hips"), nullptr);  // bones are not nodes
  Simpul* badan1 = s1->cari("characterMedium");
  Simpul* badan2 = s2->cari("characterMedium");
  ASSERT_TRUE(badan1 && badan2);
  EXPECT_TRUE(dekat(badan1->posisi_dunia(), Vector3(0.5f, 0, 0)));  // in the skeleton's frame
  auto* e1 = entitas(*badan1);
  auto* e2 = entitas(*badan2);
  ASSERT_TRUE(e1 && e2);
  EXPECT_EQ(e1->getMesh(), e2->getMesh());
  ASSERT_TRUE(e1->hasSkeleton());
  // The mesh is shared but each entity has its own skeleton instance, which is what lets two
  // characters hold different poses.
  EXPECT_NE(e1->getSkeleton(), e2->getSkeleton());
  EXPECT_TRUE(e1->hasAnimationState("idle"));
  // Bone attachments follow the bone.
  auto* tp = e1->attachObjectToBone("Head", uji::jendela().ruang().sm()->createEntity(e1->getMesh()));
  EXPECT_TRUE(tp);
  e1->detachAllObjectsFromBone();
  s1->hapus();
  s2->hapus();
  uji::bingkai();
}

TEST_F(Pemuat_, PetaWarnaLuarDipakaiBersama) {
  auto meja = muat("aset/uji/meja.glb");
  ASSERT_TRUE(meja && meja->model);
  auto peta = Pemuat::muat("aset/uji/Textures/colormap.png");
  ASSERT_TRUE(peta && peta->tekstur);
  auto* inst = meja->model->buat_instansi(uji::jendela().ruang().akar());
  auto* e = entitas(*inst->cari("kaki_dalam"));
  ASSERT_TRUE(e);
  auto* tus = e->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0)->getTextureUnitState(0);
  ASSERT_TRUE(tus);
  // Compares the texture pointers: the image the model refers to and the one loaded by its own
  // path must be a single resource, not two copies with the same pixels.
  EXPECT_EQ(tus->_getTexturePtr(), peta->tekstur);
  // Node tree kept with its transforms.
  EXPECT_TRUE(dekat(inst->cari("kaki_dalam")->posisi_dunia(), Vector3(0.4f, 0, 0.15f)));
  inst->hapus();
  uji::bingkai();
}

TEST_F(Pemuat_, BerkasBurukGagal) {
  struct Baris {
    const char* jalur;
    Pemuat::Status status;
  };
  // The last two failing rows point outside the asset root yet have extensions that load elsewhere
  // in these tests, so it is the path that must make them fail. kosong.glb is the one row that has
  // to finish and give an asset.
  const Baris tabel[] = {
      {"aset/uji/tidak-ada.glb", Pemuat::Status::GAGAL}, {"aset/uji/rusak.glb", Pemuat::Status::GAGAL},
      {"aset/uji/model.fbx", Pemuat::Status::GAGAL},     {"../luar.glb", Pemuat::Status::GAGAL},
      {"/etc/passwd.png", Pemuat::Status::GAGAL},        {"aset/uji/kosong.glb", Pemuat::Status::SELESAI}};
  for (const auto& b : tabel) {
    SCOPED_TRACE(b.jalur);
    // Starts as "not requested", so a path that is refused at once also fails the comparison: each
    // row must be accepted and then reach its final status.
    Pemuat::Status s = Pemuat::Status::TIDAK_DIMINTA;
    std::string galat;
    auto a = muat(b.jalur, &s, nullptr, &galat);
    EXPECT_EQ(s, b.status) << galat;
    EXPECT_EQ(a != nullptr, b.status == Pemuat::Status::SELESAI);
  }
  // Failed loads must leave no entry behind once their result has been collected.
  EXPECT_EQ(Pemuat::jumlah(), 0u);
}

TEST_F(Pemuat_, ModelTergambarDenganWarnaTeksturnya) {
  auto tokoh = muat("aset/uji/tokoh.glb");
  auto meja = muat("aset/uji/meja.glb");
  ASSERT_TRUE(tokoh && meja);
  auto& r = uji::jendela().ruang();
  r.lingkungan().atur_latar(Ogre::ColourValue(0, 0, 0.3f));
  r.lingkungan().atur_ambien(Ogre::ColourValue::White, 1.0f);
  r.kamera().atur_posisi(Vector3(0, 1.2f, 3.5f));
  r.kamera().lihat_ke(Vector3(0, 1.0f, 0));
  auto* t = tokoh->model->buat_instansi(r.akar());
  // The body spans x = 0.3 to 0.7 in the model, so here it stands between -0.9 and -0.5, clear of
  // the table on the right.
  t->atur_posisi(Vector3(-1.2f, 0, 0));
  auto* m = meja->model->buat_instansi(r.akar());
  m->atur_posisi(Vector3(0.6f, 0, 0));
  uji::bingkai(3);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(uji::jendela().tangkap_rgb(px, w, h));
  int merah = 0, hijau = 0;
  for (std::size_t i = 0; i + 2 < px.size(); i += 3) {
    // Needs one strong channel and two weak ones. The background has only blue, so it adds to
    // neither count, and a model drawn white for lack of its texture would not either.
    if (px[i] > 120 && px[i + 1] < 80 && px[i + 2] < 80) ++merah;
    if (px[i + 1] > 120 && px[i] < 100 && px[i + 2] < 100) ++hijau;
  }
  EXPECT_GT(merah, 200);
  EXPECT_GT(hijau, 200);
  t->hapus();
  m->hapus();
  uji::bingkai();
}

}  // namespace

namespace {

TEST_F(Pemuat_, SimpulIkutTulangMengikutiPoseBerjalan) {
  auto a = muat("aset/uji/tokoh.glb");
  ASSERT_TRUE(a && a->model);
  auto* inst = a->model->buat_instansi(uji::jendela().ruang().akar());
  auto* badan = inst->cari("characterMedium");
  auto* e = entitas(*badan);
  auto* kepala = badan->tambah<IkutTulang>(e, "Head");
  // A bone name that does not exist still gives a node, but one that reports itself invalid.
  auto* salah = badan->tambah<IkutTulang>(e, "TidakAda");
  EXPECT_TRUE(kepala->sah());
  EXPECT_FALSE(salah->sah());
  // At rest the head bone sits 2 m up, in Root's frame (0.5 m over on X).
  EXPECT_TRUE(dekat(kepala->posisi_dunia(), Vector3(0.5f, 2, 0)));
  // The clip at its end: hips up 0.2 m, spine turned 90° about Z, so the head swings toward -X.
  auto* st = e->getAnimationState("idle");
  st->setEnabled(true);
  // Must come before the time is set: a looping state wraps its time by the clip's length, so 1.0
  // s of a 1 s clip would become 0 and show the first pose.
  st->setLoop(false);
  st->setTimePosition(1.0f);
  uji::bingkai();
  // Hips at 1 + 0.2 = 1.2, plus the spine's 0.5, puts the spine at 1.7. The head's own 0.5 m
  // offset, turned by 90° about Z, points along -X instead of up, so the height stays 1.7 and
  // Root's 0.5 is cancelled to 0. The frame before this is what carries the new pose to the node.
  EXPECT_TRUE(dekat(kepala->posisi_dunia(), Vector3(0.5f - 0.5f, 1.7f, 0), 1e-3f)) << kepala->posisi_dunia();
  inst->hapus();
  uji::bingkai();
}

}  // namespace
