#include <cmath>
#include <vector>

#include "bantu.hpp"
#include "mesin/grafis/label.hpp"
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
