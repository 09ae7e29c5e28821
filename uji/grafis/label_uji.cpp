#include <OgreCamera.h>
#include <OgreManualObject.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bantu.hpp"
#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/jala.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/label_gabungan.hpp"
#include "mesin/grafis/lingkungan.hpp"

using namespace mesin;
using Ogre::Vector3;

TEST(Label, LebarSebandingTeksDanUkuranPiksel) {
  auto& r = uji::jendela().ruang();
  SpesLabel s;
  s.teks = "MMMM";
  s.ukuran_font = 100;
  auto* a = r.akar().tambah<Label>(s);
  s.teks = "MMMMMMMM";
  auto* b = r.akar().tambah<Label>(s);
  s.ukuran_piksel = 0.02f;
  auto* c = r.akar().tambah<Label>(s);
  // Measured at once, before any frame.
  EXPECT_GT(a->ukuran().x, 0.5f);
  EXPECT_NEAR(b->ukuran().x / a->ukuran().x, 2.0f, 0.05f);
  EXPECT_NEAR(c->ukuran().x / b->ukuran().x, 2.0f, 1e-4f);
  // Size 100 at 0.01 m per pixel is about 1 m tall (one line of the font's line height).
  EXPECT_NEAR(a->ukuran().y, 1.0f, 0.2f);
  // Texts change at run time and are measured again.
  a->atur_teks("MM");
  EXPECT_NEAR(b->ukuran().x / a->ukuran().x, 4.0f, 0.2f);
  for (auto* l : {a, b, c}) l->hapus();
  uji::bingkai();
}

TEST(Label, BungkusDiBatasKataDanBarisBaru) {
  struct K {
    const char* teks;
    int bungkus;
    int baris;
  };
  const K kasus[] = {
      {"satu dua tiga empat lima enam", 0, 1},
      {"satu\ndua\ntiga", 0, 3},
      {"satu dua tiga empat lima enam", 400, 3},
      {"Telvira · Hub — • ─", 0, 1},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.teks);
    auto t = tata_letak(k.teks, 64, k.bungkus);
    EXPECT_EQ(static_cast<int>(t.baris.size()), k.baris);
    if (k.bungkus > 0) {
      EXPECT_LE(t.lebar, k.bungkus + 1.0f);
      for (auto& b : t.baris)
        EXPECT_EQ(b.find(' '), b.rfind(' ') == std::string::npos ? std::string::npos : b.find(' '));
    }
  }
  // Words are kept whole when they fit...
  auto t = tata_letak("satu dua tiga empat lima enam", 64, 400);
  for (auto& b : t.baris) EXPECT_NE(b.front(), ' ');
  EXPECT_EQ(t.baris[0].substr(0, 4), "satu");
  // ...and broken only when a word alone is wider than the line.
  auto panjang = tata_letak("Superkalifragilistik", 64, 200);
  EXPECT_GT(panjang.baris.size(), 1u);
  EXPECT_LE(panjang.lebar, 201.0f);
  // UTF-8 punctuation keeps its characters.
  auto u = tata_letak("a·b—c•d─e", 64, 0);
  EXPECT_EQ(u.baris[0], "a·b—c•d─e");
}

TEST(Label, HadapDanGarisTepi) {
  auto& r = uji::jendela().ruang();
  SpesLabel s;
  s.teks = "Need\nhelp?";
  s.ukuran_font = 9;
  s.warna = Ogre::ColourValue(0x8f / 255.f, 0xef / 255.f, 1);
  auto* l = r.akar().tambah<Label>(s);
  EXPECT_EQ(l->jumlah_baris(), 2);
  const float tanpa = l->ukuran_px().x;
  l->atur_garis(12, Ogre::ColourValue(0.06f, 0.09f, 0.16f));
  EXPECT_NEAR(l->ukuran_px().x - tanpa, 24.0f, 1.0f);  // the outline adds to both sides
  for (Hadap h : {Hadap::kamera, Hadap::sumbu_y, Hadap::tetap}) l->atur_hadap(h);
  uji::bingkai(2);
  l->hapus();
  uji::bingkai();
}

TEST(Label, TetapHanyaTerbacaDariDepanPlusZ) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  r.lingkungan().atur_latar(Ogre::ColourValue::Black);
  SpesLabel s;
  s.teks = "██";
  s.ukuran_font = 100;
  s.warna = Ogre::ColourValue(1, 1, 0);
  auto* l = r.akar().tambah<Label>(s);
  l->atur_posisi({0, 0, -20});
  auto terang_tengah = [&](Vector3 mata) {
    r.kamera().atur_posisi(mata);
    r.kamera().lihat_ke({0, 0, -20});
    uji::bingkai(2);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!j.tangkap_rgb(px, w, h)) return -1;
    const auto* p = &px[(static_cast<std::size_t>(h / 2) * w + w / 2) * 3];
    return p[0] + p[1] + p[2];
  };
  // Hidden behind other geometry? No sky here, so the centre pixel is the label or black.
  EXPECT_GT(terang_tengah({0, 0, -17}), 300);  // in front: on its +Z side
  EXPECT_LT(terang_tengah({0, 0, -23}), 60);   // from behind: single-sided
  l->atur_hadap(Hadap::kamera);
  EXPECT_GT(terang_tengah({0, 0, -23}), 300);  // camera-facing reads from anywhere
  l->hapus();
  uji::bingkai();
}

// Glyphs are rasterised once per font size and outline, whatever label asks for them again.
TEST(LabelAtlas, GlifDipakaiUlang) {
  auto& r = uji::jendela().ruang();
  struct K {
    const char* teks;
    int ukuran, garis;
    bool glif_baru;
  };
  const K kasus[] = {
      {"ATLAS uji", 37, 5, true},   // new size and outline
      {"ATLAS uji", 37, 5, false},  // the same label again
      {"uji SALTA", 37, 5, false},  // the same letters in another order
      {"ATLAS uji", 37, 0, false},  // the fills are held already; no outline asked
      {"ATLAS uji", 41, 5, true},   // another size
  };
  std::vector<Label*> dibuat;
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.teks);
    const auto sebelum = statistik_atlas();
    SpesLabel s;
    s.teks = k.teks;
    s.ukuran_font = k.ukuran;
    s.garis = k.garis;
    dibuat.push_back(r.akar().tambah<Label>(s));
    const auto sesudah = statistik_atlas();
    EXPECT_EQ(sesudah.raster > sebelum.raster, k.glif_baru);
    EXPECT_EQ(sesudah.glif, sesudah.raster);
    EXPECT_GE(sesudah.halaman, 1);
    // Nine characters, one a space: eight fills, plus eight outlines when outlined.
    EXPECT_EQ(dibuat.back()->quad().size(), k.garis > 0 ? 16u : 8u);
  }
  uji::bingkai();
  for (auto* l : dibuat) l->hapus();
  uji::bingkai();
}

// Characters the font lacks, broken bytes and scripts it does not cover draw the font's missing
// glyph; they never stop a label from being made and measured.
TEST(LabelAtlas, GlifYangTidakAdaDigantiKotak) {
  auto& r = uji::jendela().ruang();
  const char* kasus[] = {"漢字テスト", "\xff\xfe bad", "😀🎉", "مرحبا", "\U0010FFFD"};
  for (const char* t : kasus) {
    SCOPED_TRACE(t);
    SpesLabel s;
    s.teks = t;
    s.ukuran_font = 40;
    s.garis = 4;
    auto* l = r.akar().tambah<Label>(s);
    EXPECT_GT(l->ukuran().x, 0.05f);
    EXPECT_FALSE(l->quad().empty());
    uji::bingkai();
    l->hapus();
  }
  uji::bingkai();
}

// Quads stay within the label's measured size, wrapped or overflowing: nothing is clipped.
TEST(LabelAtlas, QuadDalamUkuranLabel) {
  auto& r = uji::jendela().ruang();
  struct K {
    const char* teks;
    int bungkus;
    int baris;
  };
  const K kasus[] = {
      {"Finish daily missions around the city and collect rewards", 300, 4},
      {"Finish daily missions around the city and collect rewards", 0, 1},
      {"Superkalifragilistikekspialidosis", 200, 3},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.teks);
    SpesLabel s;
    s.teks = k.teks;
    s.ukuran_font = 32;
    s.garis = 6;
    s.lebar_bungkus = k.bungkus;
    auto* l = r.akar().tambah<Label>(s);
    EXPECT_GE(l->jumlah_baris(), k.baris);
    const Ogre::Vector2 u = l->ukuran();
    const float tepi = 2 * s.ukuran_piksel;  // the empty pixel around each glyph and the border
    float kiri = 0, kanan = 0;
    for (const auto& q : l->quad()) {
      EXPECT_GE(q.x0, -u.x / 2 - tepi);
      EXPECT_LE(q.x1, u.x / 2 + tepi);
      EXPECT_GE(q.y0, -u.y / 2 - tepi);
      EXPECT_LE(q.y1, u.y / 2 + tepi);
      kiri = std::min(kiri, q.x0);
      kanan = std::max(kanan, q.x1);
    }
    EXPECT_GT(kanan - kiri, 0.9f * u.x);  // and the glyphs span the width measured
    if (k.bungkus > 0) EXPECT_LE(l->ukuran_px().x, k.bungkus + 1.0f);
    l->hapus();
  }
  uji::bingkai();
}

// Merged labels: one draw for many, each still hidden beyond its range and, when single-sided,
// from behind; a merged label whose text changes draws itself again.
TEST(LabelAtlas, GabunganDisaringJarakDanSisi) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  r.lingkungan().atur_latar(Ogre::ColourValue::Black);
  auto* akar = r.akar().tambah<Simpul>("akar_label");
  SpesLabel s;
  s.teks = "██";
  s.ukuran_font = 100;
  s.warna = Ogre::ColourValue(1, 1, 0);
  auto* satu_sisi = akar->tambah<Label>(s);
  satu_sisi->atur_posisi({0, 0, -20});
  satu_sisi->atur_jarak(12);
  s.hadap = Hadap::kamera;
  auto* hadap_kamera = akar->tambah<Label>(s);
  hadap_kamera->atur_posisi({0, 0, 20});
  hadap_kamera->atur_jarak(12);
  const HasilGabungLabel h = gabung_label(*akar);
  EXPECT_EQ(h.label, 2u);
  EXPECT_EQ(h.kelompok, 1u);  // 40 m apart, near-ranged: one cell all the same
  EXPECT_EQ(h.draw, 1u);
  EXPECT_TRUE(satu_sisi->digabung());
  EXPECT_TRUE(satu_sisi->objek().empty());
  auto terang_tengah = [&](Vector3 mata, Vector3 sasaran) {
    r.kamera().atur_posisi(mata);
    r.kamera().lihat_ke(sasaran);
    uji::bingkai(2);
    std::vector<std::uint8_t> px;
    int w = 0, hh = 0;
    if (!j.tangkap_rgb(px, w, hh)) return -1;
    const auto* p = &px[(static_cast<std::size_t>(hh / 2) * w + w / 2) * 3];
    return p[0] + p[1] + p[2];
  };
  KelompokLabel* kelompok = nullptr;
  for (const auto& a : akar->anak())
    if (auto* k = dynamic_cast<KelompokLabel*>(a.get())) kelompok = k;
  ASSERT_NE(kelompok, nullptr);
  const std::size_t per_label = satu_sisi->quad().size() * 2;
  ASSERT_EQ(hadap_kamera->quad().size() * 2, per_label);
  // `dikirim`: labels handed to the draw, those the vertex program could show from a few metres
  // around the eye (the rest never reach it).
  struct K {
    const char* nama;
    Vector3 mata, sasaran;
    bool tampak;
    std::size_t dikirim;
  };
  const K kasus[] = {
      {"depan, dekat", {0, 0, -17}, {0, 0, -20}, true, 1},
      {"belakang", {0, 0, -23}, {0, 0, -20}, false, 1},
      {"depan, jauh", {0, 0, -4}, {0, 0, -20}, false, 1},
      {"hadap kamera, dari samping", {3, 0, 20}, {0, 0, 20}, true, 1},
      {"hadap kamera, jauh", {0, 0, 36}, {0, 0, 20}, false, 1},
      {"di tengah keduanya", {0, 0, 0}, {0, 0, 20}, false, 0},
      {"dalam jangkau, di belakang mata", {0, 0, -10}, {0, 0, 0}, false, 0},
      {"kembali dekat", {0, 0, -17}, {0, 0, -20}, true, 1},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    const int t = terang_tengah(k.mata, k.sasaran);
    if (k.tampak) EXPECT_GT(t, 300);
    else EXPECT_LT(t, 60);
    EXPECT_EQ(kelompok->segitiga_terpilih(), k.dikirim * per_label);
  }
  satu_sisi->atur_teks("███");
  EXPECT_FALSE(satu_sisi->digabung());
  EXPECT_TRUE(hadap_kamera->digabung());
  EXPECT_GT(terang_tengah({0, 0, -17}, {0, 0, -20}), 300);  // drawn by itself now
  EXPECT_FALSE(satu_sisi->objek().empty());
  EXPECT_GT(terang_tengah({0, 0, 17}, {0, 0, 20}), 300);  // the batch keeps the other
  akar->hapus();
  uji::bingkai();
}

// Glyphs rasterised after the atlas went to the GPU reach it before the frame, in every mipmap
// level: a new label shows near and far.
TEST(LabelAtlas, GlifBaruSampaiKeGpu) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  r.lingkungan().atur_latar(Ogre::ColourValue::Black);
  uji::bingkai();  // the atlas is on the GPU already
  const char* kasus[] = {"▓▓", "▒▒"};
  const float jarak[] = {3.0f, 80.0f};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(jarak[i]);
    const auto sebelum = statistik_atlas();
    SpesLabel s;
    s.teks = kasus[i];
    s.ukuran_font = 173 + i;  // a size no other test uses: new glyphs
    s.ukuran_piksel = 0.01f;  // from 80 m a 64-pixel glyph covers a few pixels: a low mipmap level
    s.warna = Ogre::ColourValue(0, 1, 0);
    s.hadap = Hadap::kamera;
    auto* l = r.akar().tambah<Label>(s);
    EXPECT_GT(statistik_atlas().raster, sebelum.raster);
    l->atur_posisi({0, 0, -jarak[i]});
    r.kamera().atur_posisi({0, 0, 0});
    r.kamera().lihat_ke({0, 0, -jarak[i]});
    uji::bingkai(2);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(j.tangkap_rgb(px, w, h));
    EXPECT_GT(px[(static_cast<std::size_t>(h / 2) * w + w / 2) * 3 + 1], 60);
    l->hapus();
  }
  uji::bingkai();
}

// Labels drawn over everything (figures' names, chat bubbles) move: each frame they are written
// into one draw for the scene, in front of what stands before them, each where it stands now and
// gone while hidden.
TEST(LabelAtlas, DiAtasSatuDrawDanMengikuti) {
  auto& j = uji::jendela();
  auto& r = j.ruang();
  r.lingkungan().atur_latar(Ogre::ColourValue::Black);
  auto* akar = r.akar().tambah<Simpul>("akar_label_atas");
  // A wall between the camera and the labels.
  SpesBahan dinding;
  dinding.albedo = Ogre::ColourValue(0, 0, 0.2f);
  dinding.tanpa_cahaya = true;
  akar->tambah<Jala>(bentuk::kotak({40, 20, 0.2f}), Bahan::ambil(dinding))->atur_posisi({0, 0, -5});
  SpesLabel s;
  s.teks = "██";
  s.ukuran_font = 100;
  s.warna = Ogre::ColourValue(1, 1, 0);
  s.hadap = Hadap::kamera;
  s.di_atas = true;
  auto* a = akar->tambah<Label>(s);
  a->atur_posisi({-2, 0, -10});
  auto* b = akar->tambah<Label>(s);
  b->atur_posisi({2, 0, -10});
  r.kamera().atur_posisi({0, 0, 0});
  r.kamera().lihat_ke({0, 0, -10});
  auto terang = [&](float x_layar) {
    uji::bingkai(2);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!j.tangkap_rgb(px, w, h)) return -1;
    const auto* p = &px[(static_cast<std::size_t>(h / 2) * w + static_cast<std::size_t>(x_layar * w)) * 3];
    return p[0] + p[1] + p[2];
  };
  const float kiri = 0.5f - 2.0f / 10 / (2 * std::tan(r.kamera().ogre_kamera()->getFOVy().valueRadians() / 2)) /
                                j.lebar() * j.tinggi();
  EXPECT_GT(terang(kiri), 300);  // over the wall
  EXPECT_GT(terang(1 - kiri), 300);
  EXPECT_TRUE(a->objek().empty());  // no draw of its own
  Simpul* lapis = r.akar().cari("label_atas");
  ASSERT_NE(lapis, nullptr);
  ASSERT_EQ(lapis->objek().size(), 1u);
  EXPECT_EQ(static_cast<Ogre::ManualObject*>(lapis->objek()[0])->getNumSections(), 1u);
  a->atur_terlihat(false);
  EXPECT_LT(terang(kiri), 60);
  EXPECT_GT(terang(1 - kiri), 300);
  b->atur_posisi({-2, 0, -10});  // moved: drawn where it stands now
  EXPECT_GT(terang(kiri), 300);
  EXPECT_LT(terang(1 - kiri), 60);
  akar->hapus();
  uji::bingkai();
  EXPECT_TRUE(lapis->objek().empty() ||
              static_cast<Ogre::ManualObject*>(lapis->objek()[0])->getNumSections() == 0u);
}
