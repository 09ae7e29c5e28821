// The toolkit and the theme: anchors, style boxes, layer order and capture, text fields and the
// keyboard's direction actions, through injected SDL events.
#include <gtest/gtest.h>
#include <imgui.h>

#include "mesin/antarmuka/kendali.hpp"
#include "mesin/aset/jalur_aset.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/pandangan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/antarmuka/wadah.hpp"
#include "mesin/inti/sistem.hpp"
#include "mesin/inti/utf8.hpp"
#include "skrip/merek.hpp"
#include "skrip/tema.hpp"
#include "uji/antarmuka/bantu_ui.hpp"

namespace {

using mesin::ui::Preset;
using mesin::ui::Vek2;
using skrip::Tema;

// A border colour counts only with a width: the first row passes opaque red at width 0 and must
// come back with alpha 0. The inner margin is 10 in every row, whatever the corner radius.
TEST(Tema, KotakTanpaTebalTidakBergaris) {
  struct Kasus {
    float sudut;
    mesin::ui::Warna garis;
    float tebal;
    float tebal_jadi;
  };
  const Kasus kasus[] = {
      {8, {1, 0, 0, 1}, 0, 0},  // a colour but no width: no border
      {0, {0, 0, 0, 0}, 0, 0},  // square corners
      {14, {1, 1, 1, 0.22f}, 1, 1},
  };
  for (const auto& k : kasus) {
    const auto b = Tema::kotak({0.1f, 0.2f, 0.3f, 1}, k.sudut, k.garis, k.tebal);
    EXPECT_EQ(b.sudut, k.sudut);
    EXPECT_EQ(b.tebal, k.tebal_jadi);
    EXPECT_EQ(b.tepi, 10);
    if (k.tebal_jadi == 0) EXPECT_EQ(b.garis.a, 0);
  }
  const auto g = Tema::buat();
  EXPECT_EQ(g->ukuran_font, 22);
  EXPECT_TRUE(g->tombol_fokus.kosong);
  EXPECT_EQ(g->isian_fokus.tebal, 2);
  // The focus border's red byte 0xd8 is 216, so about 0.847 as a float; the tolerance absorbs the
  // rounding of the conversion.
  EXPECT_NEAR(g->isian_fokus.garis.r, 0xd8 / 255.f, 0.01f);
  EXPECT_EQ(g->tombol_jarak_ikon, 8);
}

TEST(Jangkar, PresetDanOffsetMengikutiUkuranLayar) {
  struct Kasus {
    Preset preset;
    float o[4];
    float harap[4];  // x, y, w, h at 1280x720
  };
  // Offsets are left, top, right, bottom, each measured from the preset's anchor point. For
  // TENGAH_ATAS the anchor is x = 640, so -220 and 220 give x = 420 and w = 440. For KANAN_ATAS
  // both horizontal offsets count from 1280: 1280 - 760 = 520 and 1280 - 16 = 1264, so w = 744.
  const Kasus kasus[] = {
      {Preset::PENUH, {60, 40, -60, -40}, {60, 40, 1160, 640}},
      {Preset::TENGAH_ATAS, {-220, 16, 220, 56}, {420, 16, 440, 40}},
      {Preset::KANAN_ATAS, {-760, 16, -16, 72}, {520, 16, 744, 56}},
      {Preset::TENGAH_BAWAH, {-330, -250, 330, -60}, {310, 470, 660, 190}},
  };
  struct Layar : mesin::ui::Lapisan {
    Layar() : Lapisan(5) {}
  };
  uji::bingkai();
  for (const auto& k : kasus) {
    Layar l;
    auto& c = l.akar().tambah<mesin::ui::Kontrol>();
    Tema::jangkar(c, k.preset, k.o[0], k.o[1], k.o[2], k.o[3]);
    // Rectangles are read only after a layout pass, since anchoring just sets the offsets they are
    // computed from.
    uji::antarmuka().tata();
    EXPECT_EQ(c.persegi().x, k.harap[0]);
    EXPECT_EQ(c.persegi().y, k.harap[1]);
    EXPECT_EQ(c.persegi().w, k.harap[2]);
    EXPECT_EQ(c.persegi().h, k.harap[3]);
  }
  // The full rectangle keeps its margins at a phone's size too.
  uji::jendela().atur_ukuran(2400, 1080);
  {
    Layar l;
    auto& c = l.akar().tambah<mesin::ui::Kontrol>();
    Tema::jangkar(c, Preset::PENUH, 60, 40, -60, -40);
    uji::antarmuka().tata();
    EXPECT_EQ(c.persegi().x, 60);
    EXPECT_EQ(c.persegi().w, 2400 - 120);
    EXPECT_EQ(c.persegi().h, 1080 - 80);
  }
  // Puts back the size that the table's numbers assume, then runs a frame at it.
  uji::jendela().atur_ukuran(1280, 720);
  uji::bingkai();
}

// A layer with one button over x 100..300, y 100..200 and two counters that tell which way a touch
// went: `tekan` rises when the button fires, `mentah` when the press reaches the layer itself.
struct LayarTombol : mesin::ui::Lapisan {
  LayarTombol(int urutan, bool tangkap) : Lapisan(urutan) {
    tangkap_semua = tangkap;
    tombol = &akar().tambah<mesin::ui::Tombol>("OK");
    tombol->jangkar(Preset::KIRI_ATAS, 100, 100, 300, 200);
    // The handler captures `this`, so its scope `l` is declared last and therefore destroyed
    // first, before the counters.
    tombol->ditekan.sambung(l, [this] { ++tekan; });
  }
  void _sentuh_tekan(const mesin::ui::Jari&) override { ++mentah; }
  mesin::ui::Tombol* tombol;
  int tekan = 0, mentah = 0;
  mesin::Lingkup l;
};

TEST(Lapisan, YangTeratasMendapatPenunjukDulu) {
  struct Kasus {
    bool atas_tangkap;
    Vek2 p;
    int tekan_bawah, tekan_atas, mentah_bawah;
  };
  const Kasus kasus[] = {
      {false, {150, 150}, 0, 1, 0},  // both hold the point: the top one takes it
      {false, {600, 600}, 0, 0, 1},  // neither: it passes down to the lower layer's raw touches
      {true, {600, 600}, 0, 0, 0},   // a catching layer keeps it from every layer below
  };
  // Fresh layers for each row start the counters at zero and leave nothing of the previous row on
  // the stack. Order 20 lies above order 1.
  for (const auto& k : kasus) {
    LayarTombol bawah(1, false);
    LayarTombol atas(20, k.atas_tangkap);
    uji::ketuk(1, k.p.x, k.p.y);
    EXPECT_EQ(bawah.tekan, k.tekan_bawah);
    EXPECT_EQ(atas.tekan, k.tekan_atas);
    EXPECT_EQ(bawah.mentah, k.mentah_bawah);
  }
}

// A press counts only if the release also lands on the button: the finger goes down at x = 150,
// slides 350 to x = 500, past the right edge at 300, and lifts there.
TEST(Tombol, LepasDiLuarTidakMenekan) {
  LayarTombol l(3, false);
  uji::turun(1, 150, 150);
  EXPECT_TRUE(l.tombol->sedang_ditekan());
  uji::geser(1, 500, 150, 350, 0);
  uji::angkat(1, 500, 150);
  EXPECT_EQ(l.tekan, 0);
  // The cancelled touch must not leave the button stuck: a mouse click that moves 10 pixels but
  // stays inside still fires it once.
  uji::mouse(true, 150, 150);
  uji::mouse(false, 160, 150);
  EXPECT_EQ(l.tekan, 1);
}

// A layer with one text field over x 100..500, y 100..150, limited to five characters, which
// records each submitted text in `kirim`.
struct LayarIsian : mesin::ui::Lapisan {
  LayarIsian() : Lapisan(4) {
    akar().atur_gaya(Tema::buat());
    isian = &akar().tambah<mesin::ui::Isian>();
    isian->jangkar(Preset::KIRI_ATAS, 100, 100, 500, 150);
    isian->batas = 5;
    isian->dikirim.sambung(l, [this](std::string t) { kirim.push_back(t); });
  }
  mesin::ui::Isian* isian;
  std::vector<std::string> kirim;
  mesin::Lingkup l;
};

// The limit counts code points, not bytes: five "é" take 10 bytes and five emoji take 20, yet both
// fit. In pasted text each bad byte becomes its own U+FFFD, so the cut sequence E2 82 yields two
// of them.
TEST(Isian, BatasUtf8TempelDanKursor) {
  struct Kasus {
    const char* nama;
    std::string masuk;
    bool tempel;
    std::string harap;
  };
  // Some literals are split because a hex escape takes every hex digit after it: written in one
  // piece, "\xfe" followed by "b" would be read as a single escape.
  const Kasus kasus[] = {
      {"ascii over the limit", "abcdefgh", false, "abcde"},
      {"two-byte characters count once", "ééééééé", false, "ééééé"},
      {"four-byte characters", "😀😀😀😀😀😀", false, "😀😀😀😀😀"},
      {"invalid bytes pasted are replaced",
       std::string("a\xff\xfe"
                   "b"),
       true,
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},
      {"a cut sequence pasted", std::string("ab\xE2\x82"), true, "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"line breaks dropped", "a\nb\tc", true, "abc"},
      {"overlong form",
       std::string("\xC0\xAF"
                   "z"),
       true, "\xEF\xBF\xBD\xEF\xBF\xBDz"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    LayarIsian l;
    uji::ketuk(1, 200, 120);
    // Typed text goes to the focused field, so without focus the checks below would say nothing
    // about the field.
    ASSERT_EQ(uji::antarmuka().fokus(), l.isian);
    if (k.tempel) {
      mesin::Sistem::salin(k.masuk);
      uji::tekan_tombol(SDLK_v, KMOD_LCTRL);
      // The clipboard may already have cleaned it; either way the field holds valid text.
      EXPECT_TRUE(mesin::utf8::sah(l.isian->teks()) == l.isian->teks());
      // The second paste hands the raw bytes straight to the field, past the clipboard. The field
      // is emptied first because the limit covers old text too: four characters left from the
      // first paste would leave room for only one.
      l.isian->atur_teks("");
      l.isian->tempel(k.masuk);
    } else {
      uji::ketik(k.masuk);
    }
    EXPECT_EQ(l.isian->teks(), k.harap);
    uji::bingkai();  // drawing it never fails
  }
}

TEST(Isian, TombolKursorSusunanDanEnter) {
  LayarIsian l;
  // Zero does not mean an empty field: all five characters typed below are accepted.
  l.isian->batas = 0;
  uji::ketuk(1, 200, 120);
  uji::ketik("héllo");
  uji::tekan_tombol(SDLK_LEFT);
  uji::tekan_tombol(SDLK_LEFT);
  uji::tekan_tombol(SDLK_BACKSPACE);  // removes the second "l"? no: the "l" before the cursor
  EXPECT_EQ(l.isian->teks(), "hélo");
  uji::tekan_tombol(SDLK_HOME);
  uji::tekan_tombol(SDLK_DELETE);
  EXPECT_EQ(l.isian->teks(), "élo");
  uji::tekan_tombol(SDLK_RIGHT);  // over a two-byte character
  // The cursor is a byte offset, so one step over "é" moves it from 0 to 2.
  EXPECT_EQ(l.isian->kursor(), 2u);
  // Text being composed is kept apart from the field's own text. The committed "か" then clears it
  // and goes in at the cursor, between "é" and "l".
  uji::susun("ka");
  EXPECT_EQ(l.isian->susunan(), "ka");
  EXPECT_EQ(l.isian->teks(), "élo");
  uji::ketik("か");
  EXPECT_EQ(l.isian->susunan(), "");
  EXPECT_EQ(l.isian->teks(), "éかlo");
  uji::tekan_tombol(SDLK_END);
  uji::tekan_tombol(SDLK_RETURN);
  ASSERT_EQ(l.kirim.size(), 1u);
  EXPECT_EQ(l.kirim[0], "éかlo");
  uji::tekan_tombol(SDLK_ESCAPE);
  EXPECT_EQ(uji::antarmuka().fokus(), nullptr);
  // Read-only: typing changes nothing and the field takes no focus.
  l.isian->dapat_diubah = false;
  uji::ketuk(1, 200, 120);
  EXPECT_EQ(uji::antarmuka().fokus(), nullptr);
}

// The y axis points down, so up is -1. Held keys combine into a vector of length 1 or 0: left with
// down gives about (-0.707, 0.707), and A with the right arrow cancels out.
TEST(Keyboard, ArahDariPanahDanWasd) {
  struct Kasus {
    std::vector<SDL_Keycode> tahan;
    Vek2 arah;
  };
  const float d = 1 / std::sqrt(2.f);
  const Kasus kasus[] = {
      {{SDLK_UP}, {0, -1}},           {{SDLK_w}, {0, -1}}, {{SDLK_LEFT, SDLK_DOWN}, {-d, d}},
      {{SDLK_d, SDLK_RIGHT}, {1, 0}},  // both sets of one direction: still length 1
      {{SDLK_a, SDLK_RIGHT}, {0, 0}},
  };
  std::vector<mesin::ui::Aksi> aksi;
  // Declared after `aksi`, so it is destroyed before the vector that the handler writes to.
  mesin::Lingkup l;
  uji::antarmuka().aksi.sambung(l, [&](mesin::ui::Aksi a) { aksi.push_back(a); });
  for (const auto& k : kasus) {
    for (auto t : k.tahan) uji::tombol(t, true);
    EXPECT_NEAR(uji::antarmuka().arah_tombol().x, k.arah.x, 1e-4f);
    EXPECT_NEAR(uji::antarmuka().arah_tombol().y, k.arah.y, 1e-4f);
    // Every key is let go before the next row, or it would add to that row's direction.
    for (auto t : k.tahan) uji::tombol(t, false);
    EXPECT_EQ(uji::antarmuka().arah_tombol().x, 0);
  }
  // Drops anything the direction keys sent, so that only Enter and Escape are counted.
  aksi.clear();
  uji::tekan_tombol(SDLK_RETURN);
  uji::tekan_tombol(SDLK_ESCAPE);
  ASSERT_EQ(aksi.size(), 2u);
  EXPECT_EQ(aksi[0], mesin::ui::Aksi::ENTER);
  EXPECT_EQ(aksi[1], mesin::ui::Aksi::ESCAPE);
}

// Free width is shared by ratio: of 900, the left gets 900 * 0.8 / 1.8 = 400 and the right 900 /
// 1.8 = 500.
TEST(Wadah, BarisMembagiRuangMenurutRasioDanMinimum) {
  struct Layar : mesin::ui::Lapisan {
    Layar() : Lapisan(6) {}
  } l;
  auto& b = l.akar().tambah<mesin::ui::Baris>(0);
  b.jangkar(Preset::KIRI_ATAS, 0, 0, 900, 100);
  auto& kiri = b.tambah<mesin::ui::Kontrol>();
  kiri.melebar = true;
  kiri.rasio = 0.8f;
  auto& kanan = b.tambah<mesin::ui::Kontrol>();
  kanan.melebar = true;
  kanan.rasio = 1;
  uji::antarmuka().tata();
  EXPECT_NEAR(kiri.persegi().w, 400, 0.5f);
  EXPECT_NEAR(kanan.persegi().w, 500, 0.5f);
  // The right side's share of 500 is below 700, so it takes 700 and the left gets the remaining
  // 200.
  kanan.ukuran_min_kustom = {700, 0};  // the right side's minimum wins
  uji::antarmuka().tata();
  EXPECT_NEAR(kanan.persegi().w, 700, 0.5f);
  EXPECT_NEAR(kiri.persegi().w, 200, 0.5f);
}

}  // namespace

namespace {

struct LayarGambar : mesin::ui::Lapisan {
  LayarGambar() : Lapisan(7) {
    gambar = &akar().tambah<mesin::ui::Gambar>();
    gambar->jangkar(Preset::KIRI_ATAS, 100, 100, 500, 300);
  }
  mesin::ui::Gambar* gambar;
};

// Pixels are rows of `w` RGB triples without padding. The cast makes the index arithmetic run in
// size_t. There is no bounds check, and the pointer holds only until `px` is resized.
const std::uint8_t* piksel(std::vector<std::uint8_t>& px, int w, int x, int y) {
  return &px[(static_cast<std::size_t>(y) * w + x) * 3];
}

// Both halves read back the drawn window. The black background means that a red value above 30 can
// only come from the picture.
TEST(Gambar, LogoDenganRasioTetapDanTeksturPandangan) {
  uji::bingkai();
  uji::jendela().ruang().lingkungan().atur_latar(Ogre::ColourValue::Black);
  {
    // The logo, square, fitted into 400x200 and centred: it spans x 200..400 only.
    LayarGambar l;
    const auto f = mesin::JalurAset::berkas(skrip::Merek::LOGO);
    ASSERT_TRUE(f.has_value());
    ASSERT_TRUE(l.gambar->muat(f->string()));
    // The expected span rests on a square source: height 200 limits it to 200x200, and centring
    // puts its left edge at 100 + (400 - 200) / 2 = 200.
    EXPECT_EQ(l.gambar->ukuran_asli().x, l.gambar->ukuran_asli().y);
    uji::bingkai(2);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(uji::jendela().tangkap_rgb(px, w, h));
    int terisi_luar = 0, terisi_dalam = 0;
    for (int y = 100; y < 300; y += 4) {
      // The samples stop short of x = 200 and resume at 204, so blending at the logo's edge cannot
      // upset either count.
      for (int x = 100; x < 196; x += 4) terisi_luar += piksel(px, w, x, y)[0] > 30;
      for (int x = 204; x < 396; x += 4) terisi_dalam += piksel(px, w, x, y)[0] > 30;
    }
    EXPECT_EQ(terisi_luar, 0);
    // The inner grid has 48 x 50 = 2400 samples; just over a fifth must be lit, since a logo need
    // not fill its square.
    EXPECT_GT(terisi_dalam, 500);
    EXPECT_FALSE(l.gambar->muat("/tidak/ada.png"));
  }
  {
    // An offscreen view's texture drawn in a layer's rectangle, stretched.
    mesin::Pandangan p(uji::jendela(), 64, 64, 2);
    p.ruang().lingkungan().atur_latar(Ogre::ColourValue(0.1f, 0.8f, 0.2f));
    // Created after the view, so the layer showing the texture is destroyed before the texture's
    // owner.
    LayarGambar l;
    // With the ratio kept, the square texture would end at x = 400 and the sample at x = 480 would
    // miss it.
    l.gambar->pas = false;
    ASSERT_TRUE(l.gambar->pakai_tekstur(p.tekstur()));
    uji::bingkai(2);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(uji::jendela().tangkap_rgb(px, w, h));
    const auto* c = piksel(px, w, 480, 280);
    // Green 0.8 is about 204 and red 0.1 about 26, so both limits leave a wide margin.
    EXPECT_GT(c[1], 150);
    EXPECT_LT(c[0], 80);
  }
  uji::bingkai();
}

}  // namespace

namespace {

// Every size the screens set has a font rasterised at that size, never a neighbour scaled.
TEST(Font, TiapUkuranDirasterSendiri) {
  uji::bingkai();
  for (float u : {15.f, 18.f, 20.f, 22.f, 28.f, 30.f}) {
    ImFont* f = uji::antarmuka().font(u);
    ASSERT_NE(f, nullptr);
    // An exact match is required: a font of a neighbouring size, such as 20 for 22, would fail
    // here.
    EXPECT_EQ(f->FontSize, u);
  }
}

}  // namespace
