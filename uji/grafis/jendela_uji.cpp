/*
 * Drives one shared window and its world through real frames: resizing, render-system choice,
 * image capture, then the node tree's transforms, visibility, per-frame work, removal and
 * re-parenting. Tests add nodes under the world's root, check them, remove them and run a frame so
 * that the removal completes. Window and world outlive each test, so a setting that later tests
 * depend on, such as the window size, has to be put back.
 */
#include <OgreSceneNode.h>
#include <imgui.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>

#include "bantu.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/shader.hpp"
#include "mesin/grafis/simpul.hpp"

using mesin::Simpul;
using Ogre::Vector3;

namespace {

// Compares axis by axis, so a failure names the component that is off, and the test carries on
// afterwards.
void dekat(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Jendela, SiapDanUkuranTerbacaSetiapBingkai) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  EXPECT_EQ(j.lebar(), 320);
  EXPECT_EQ(j.tinggi(), 240);
  int w = 0, h = 0;
  // Declared after w and h, so it is destroyed before them; the handler below holds references to
  // both.
  mesin::Lingkup l;
  j.ukuran_berubah.sambung(l, [&](int a, int b) { w = a, h = b; });
  j.atur_ukuran(400, 300);
  uji::bingkai(2);
  EXPECT_EQ(j.lebar(), 400);
  EXPECT_EQ(j.tinggi(), 300);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  // The capture tests use this same window and count on 320 by 240.
  j.atur_ukuran(320, 240);
  uji::bingkai();
  EXPECT_EQ(j.lebar(), 320);
}

// TELVIRA_RENDER picks the render system (CTest runs every test on both).
TEST(Jendela, RenderSesuaiPilihan) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  const char* pilihan = std::getenv("TELVIRA_RENDER");
  // The null check comes first because building a std::string from a null pointer is undefined; an
  // unset variable therefore means gl3.
  const bool es = pilihan && std::string(pilihan) == "gles2";
  EXPECT_EQ(j.render(), es ? "gles2" : "gl3");
  EXPECT_EQ(j.gles(), es);
  EXPECT_EQ(mesin::shader::gles(), es);
}

TEST(Jendela, TangkapanJpegTidakKosongDanTidakSatuWarna) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  auto& r = j.ruang();
  r.lingkungan().atur_latar(Ogre::ColourValue(0.1f, 0.2f, 0.4f));
  r.lingkungan().atur_ambien(Ogre::ColourValue::White, 0.5f);
  // A sky makes a gradient: the image cannot be one colour.
  r.lingkungan().atur_langit({Ogre::ColourValue(0.1f, 0.2f, 0.5f), Ogre::ColourValue(0.9f, 0.6f, 0.4f),
                              Ogre::ColourValue(0.8f, 0.5f, 0.4f), Ogre::ColourValue(0.1f, 0.1f, 0.2f)});
  r.kamera().atur_posisi({0, 0, 0});
  r.kamera().atur_rotasi({0, 0, 0});
  uji::bingkai(3);
  const auto jalur = std::filesystem::temp_directory_path() / "telvira_uji_tangkap.jpg";
  // A file left by an earlier run would satisfy the exists check even if nothing were written now.
  std::filesystem::remove(jalur);
  ASSERT_TRUE(j.tangkap_jpeg(jalur.string()));
  ASSERT_TRUE(std::filesystem::exists(jalur));
  EXPECT_GT(std::filesystem::file_size(jalur), 500u);
  int w = 0, h = 0, n = 0;
  // Asking for 3 channels fixes the buffer at w * h * 3 bytes whatever n reports, which the loop
  // below relies on.
  unsigned char* px = stbi_load(jalur.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  int min = 255, max = 0;
  for (int i = 0; i < w * h * 3; ++i) {
    min = std::min<int>(min, px[i]);
    max = std::max<int>(max, px[i]);
  }
  stbi_image_free(px);
  EXPECT_GT(max - min, 40);
  if (std::getenv("TELVIRA_UJI_SIMPAN")) j.tangkap_png("/tmp/telvira_uji_tangkap.png");
  else std::filesystem::remove(jalur);
}

TEST(Simpul, YawMemutarXKeMinusZDanDepanMinusZ) {
  auto& r = uji::jendela().ruang();
  auto* s = r.akar().tambah<Simpul>("yaw");
  const float th = 0.7f;
  s->atur_yaw(th);
  // The node sits at the origin, so transforming a point gives a pure direction: for 0.7, X goes
  // to about (0.765, 0, -0.644).
  dekat(s->ke_dunia(Vector3::UNIT_X), Vector3(std::cos(th), 0, -std::sin(th)));
  dekat(s->depan_dunia(), Vector3(-std::sin(th), 0, -std::cos(th)));
  EXPECT_NEAR(s->yaw(), th, 1e-5f);
  // Angles read back as given: pitch, yaw, roll.
  s->atur_rotasi({0.3f, -1.1f, 0.2f});
  dekat(s->rotasi(), {0.3f, -1.1f, 0.2f});
  s->hapus();
  uji::bingkai();
}

TEST(Simpul, DiskalaDuluLaluDiputarLaluDigeser) {
  auto& r = uji::jendela().ruang();
  auto* induk = r.akar().tambah<Simpul>("induk");
  induk->atur_posisi({10, 0, 0});
  induk->atur_yaw(Ogre::Math::HALF_PI);
  auto* a = induk->tambah<Simpul>("anak");
  a->atur_posisi({0, 1, -2});
  a->atur_skala({1, 0.6f, 1.9f});
  a->atur_rotasi({0, 0, Ogre::Math::HALF_PI});  // lying along X: its own Y is shortened
  // Local +Y of length 1 becomes 0.6 long and then turns to -X in the parent, then the parent turns.
  const Vector3 ujung = a->ke_dunia(Vector3::UNIT_Y) - a->posisi_dunia();
  // Turning before scaling would lay local Y along X, whose factor is 1, and the length would be 1
  // instead of 0.6.
  EXPECT_NEAR(ujung.length(), 0.6f, 1e-4f);
  // The parent's quarter turn takes the child's -2 on Z to -2 on X, and its own position then adds
  // 10.
  dekat(a->posisi_dunia(), Vector3(10 - 2, 1, 0));
  // Round trip.
  const Vector3 p(3, -4, 5);
  dekat(a->ke_lokal(a->ke_dunia(p)), p, 1e-3f);
  induk->hapus();
  uji::bingkai();
}

TEST(Simpul, TersembunyiMenyembunyikanCabangTanpaMengubahBenderaAnak) {
  auto& r = uji::jendela().ruang();
  auto* induk = r.akar().tambah<Simpul>();
  auto* anak = induk->tambah<Simpul>();
  anak->atur_terlihat(false);
  induk->atur_terlihat(false);
  EXPECT_FALSE(induk->terlihat_di_pohon());
  induk->atur_terlihat(true);
  EXPECT_FALSE(anak->terlihat_di_pohon());
  EXPECT_FALSE(anak->terlihat());
  anak->atur_terlihat(true);
  EXPECT_TRUE(anak->terlihat_di_pohon());
  // Hiding takes the OGRE node out of the scene graph, so a hidden parent cuts off its children's
  // nodes too.
  EXPECT_TRUE(anak->ogre()->isInSceneGraph());
  induk->atur_terlihat(false);
  EXPECT_FALSE(anak->ogre()->isInSceneGraph());
  induk->hapus();
  uji::bingkai();
}

TEST(Simpul, ProsesTiapBingkaiDanHapusDiAkhirBingkai) {
  auto& r = uji::jendela().ruang();
  auto* s = r.akar().tambah<Simpul>("proses");
  int panggil = 0;
  double total = 0;
  s->atur_proses([&](double dt) {
    ++panggil;
    total += dt;
  });
  auto* anak = s->tambah<Simpul>();
  // Taken while the node is alive: after removal the raw pointer must not be touched, but this
  // handle can still be asked whether the node is gone.
  auto nyawa_anak = anak->nyawa();
  uji::bingkai(3);
  EXPECT_EQ(panggil, 3);
  EXPECT_NEAR(total, 3.0 / 60, 1e-9);
  auto nyawa = s->nyawa();
  s->hapus();
  anak->hapus();                  // removed with its parent: must not be freed twice
  EXPECT_FALSE(nyawa.expired());  // still there until the frame ends
  // The frame's two halves are run by hand, to check between them that the callback stays silent
  // before drawing ends the frame and frees both nodes.
  uji::jendela().proses(1.0 / 60);
  EXPECT_EQ(panggil, 3);  // a node being removed does no more work
  uji::jendela().gambar();
  EXPECT_TRUE(nyawa.expired());
  EXPECT_TRUE(nyawa_anak.expired());
}

TEST(Simpul, PindahIndukMenjagaTransformLokal) {
  auto& r = uji::jendela().ruang();
  auto* a = r.akar().tambah<Simpul>();
  auto* b = r.akar().tambah<Simpul>();
  b->atur_posisi({5, 0, 0});
  auto* c = a->tambah<Simpul>();
  c->atur_posisi({0, 1, 0});
  // The local (0, 1, 0) is kept, so the world position moves from (0, 1, 0) to (5, 1, 0).
  ASSERT_TRUE(c->pindah_ke(*b));
  EXPECT_EQ(c->induk(), b);
  dekat(c->posisi_dunia(), {5, 1, 0});
  EXPECT_FALSE(b->pindah_ke(*c));  // no cycles
  a->hapus();
  b->hapus();
  uji::bingkai();
}

TEST(Jendela, TangkapanMemuatAntarmuka) {
  auto& j = uji::jendela();
  ASSERT_TRUE(j.siap());
  j.ruang().lingkungan().atur_latar(Ogre::ColourValue::Black);
  uji::bingkai(2);  // the interface learns the screen size from a drawn frame
  // One frame by hand: the interface draws between input and drawing.
  j.masukan();
  j.proses(1.0 / 60);
  ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(100, 80), ImVec2(220, 160), IM_COL32(255, 0, 0, 255));
  j.gambar();
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(j.tangkap_rgb(px, w, h));
  // Rows are packed without padding, three bytes a pixel: (120 * 320 + 160) * 3 = 115680, the
  // screen's centre, well inside the red rectangle.
  const auto* p = &px[(static_cast<std::size_t>(120) * w + 160) * 3];
  EXPECT_GT(p[0], 200);
  EXPECT_LT(p[1], 40);
  uji::bingkai();
}
