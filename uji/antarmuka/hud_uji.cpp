// The HUD driven by injected SDL touch, mouse and key events, against a stand-in player that
// records what it receives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesin/inti/utf8.hpp"
#include "skrip/hud.hpp"
#include "skrip/kanvas.hpp"
#include "uji/antarmuka/bantu_ui.hpp"

namespace {

using mesin::ui::Vek2;

// Keeps every camera turn in order of arrival. The other state the tests read, such as
// arah_joystick, lari and emote, is inherited from KendaliPemain.
struct PemainUji : skrip::KendaliPemain {
  std::vector<Vek2> putaran;
  void putar_kamera(Vek2 g) override { putaran.push_back(g); }
};

// Gives each test a fresh HUD on the shared window and interface. What the HUD emits lands in
// vectors and counters here, so a test compares plain values after injecting input.
class HudUji : public ::testing::Test {
 protected:
  void SetUp() override {
    // This frame also creates the interface, so it is there before the HUD is constructed.
    uji::bingkai();
    hud = std::make_unique<skrip::Hud>();
    hud->pemain = &pemain;
    hud->pilih.sambung(lingkup, [this](std::string id, int i) { pilihan.emplace_back(id, i); });
    hud->kirim_chat.sambung(lingkup, [this](std::string t) { chat.push_back(t); });
    hud->minta_kerja.sambung(lingkup, [this] { ++kerja; });
    hud->minta_misi.sambung(lingkup, [this] { ++misi; });
    hud->minta_keluar.sambung(lingkup, [this] { ++keluar; });
    hud->ubah_avatar.sambung(lingkup, [this] { ++avatar; });
    // Gives the new HUD a frame before any test reads button centres or control rectangles.
    uji::bingkai();
  }
  void TearDown() override {
    // The HUD goes while the player and the recording members are still alive, then a frame runs
    // without it.
    hud.reset();
    uji::bingkai();
  }
  // Looks the centre up at call time, because it depends on the window size. An unknown id yields
  // a default Vek2 instead of failing the test, so a misspelt id shows up as a touch in the wrong
  // place.
  Vek2 pusat_tombol(const char* id) const {
    for (const auto& t : hud->tombol_sentuh())
      if (std::string(t.id) == id) return t.pusat;
    return {};
  }

  PemainUji pemain;
  std::unique_ptr<skrip::Hud> hud;
  std::vector<std::pair<std::string, int>> pilihan;
  std::vector<std::string> chat;
  int kerja = 0, misi = 0, keluar = 0, avatar = 0;
  // Declared last and therefore destroyed first, before the vectors and counters that the
  // connected lambdas write to.
  mesin::Lingkup lingkup;
};

struct Seret {
  const char* nama;
  Vek2 gerak;  // from where the finger came down
  Vek2 arah;   // expected joystick direction
  Vek2 kenop;  // expected knob offset
};

TEST_F(HudUji, JoystikMengikutiSeretanDanBerhentiSaatDiangkat) {
  // The knob travels at most 110 px and the direction is its offset divided by 110. So 55 px gives
  // 0.5, 200 px is held at 110 and gives 1, and (-33, 44) gives (-0.3, 0.4) with the knob left
  // under the finger.
  const Seret kasus[] = {
      {"inside", {55, 0}, {0.5f, 0}, {55, 0}},
      {"beyond to the right", {200, 0}, {1, 0}, {110, 0}},
      {"forward beyond", {0, -300}, {0, -1}, {0, -110}},
      {"diagonal inside", {-33, 44}, {-0.3f, 0.4f}, {-33, 44}},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    const Vek2 awal{300, 500};
    uji::turun(1, awal.x, awal.y);
    ASSERT_GE(hud->jari_joystick(), 0);
    // The joystick's centre jumps to where the finger lands, so the drags below are measured from
    // there and not from its resting place.
    EXPECT_NEAR(hud->pusat_joystick().x, awal.x, 1);
    uji::geser(1, awal.x + k.gerak.x, awal.y + k.gerak.y, k.gerak.x, k.gerak.y);
    EXPECT_NEAR(pemain.arah_joystick.x, k.arah.x, 0.01f);
    EXPECT_NEAR(pemain.arah_joystick.y, k.arah.y, 0.01f);
    EXPECT_NEAR(hud->kenop().x, k.kenop.x, 1);
    EXPECT_NEAR(hud->kenop().y, k.kenop.y, 1);
    uji::angkat(1, awal.x + k.gerak.x, awal.y + k.gerak.y);
    // Lifting must give an exact zero, since any remainder would keep the player walking.
    EXPECT_EQ(pemain.arah_joystick.x, 0);
    EXPECT_EQ(pemain.arah_joystick.y, 0);
    EXPECT_EQ(hud->jari_joystick(), -1);
  }
  // None of the joystick drags may leak into the camera.
  EXPECT_TRUE(pemain.putaran.empty());
}

TEST_F(HudUji, JariKeduaMemutarKameraJariKetigaDiabaikanTiapJariMelepasPerannya) {
  // Roles go by order of arrival as well as by place. Finger 2 lands in the joystick area but
  // finds the joystick taken, so it gets the camera, and finger 3 then finds the camera taken too.
  uji::turun(1, 300, 500);  // joystick
  uji::turun(2, 200, 450);  // also in the joystick area: camera
  uji::turun(3, 700, 400);  // neither GUI nor button: nothing
  EXPECT_EQ(hud->jari_joystick(), 1);
  EXPECT_EQ(hud->jari_kamera(), 2);
  uji::geser(2, 230, 440, 30, -10);
  uji::geser(3, 760, 400, 60, 0);  // ignored
  uji::geser(1, 350, 500, 50, 0);
  // Three fingers moved but only finger 2's drag became a turn, passed on in pixels as (30, -10).
  ASSERT_EQ(pemain.putaran.size(), 1u);
  EXPECT_NEAR(pemain.putaran[0].x, 30, 1);
  EXPECT_NEAR(pemain.putaran[0].y, -10, 1);
  EXPECT_NEAR(pemain.arah_joystick.x, 50.f / 110, 0.01f);
  // Lifting the camera finger leaves the joystick held, and the other way round.
  uji::angkat(2, 230, 440);
  EXPECT_EQ(hud->jari_kamera(), -1);
  EXPECT_EQ(hud->jari_joystick(), 1);
  EXPECT_NEAR(pemain.arah_joystick.x, 50.f / 110, 0.01f);
  // The camera role is free again, so the same finger id can claim it with a new touch while
  // finger 1 still holds the joystick.
  uji::turun(2, 900, 300);
  EXPECT_EQ(hud->jari_kamera(), 2);
  uji::angkat(1, 350, 500);
  EXPECT_EQ(hud->jari_joystick(), -1);
  EXPECT_EQ(hud->jari_kamera(), 2);
  uji::angkat(2, 900, 300);
  uji::angkat(3, 760, 400);
}

TEST_F(HudUji, SentuhanDiAtasKiriMemutarKamera) {
  // In a 1280x720 window the top 30 % ends at y = 216, so y = 100 lies above the joystick area
  // even though x is well to the left.
  uji::turun(1, 200, 100);  // left 45 %, top 30 %
  EXPECT_EQ(hud->jari_joystick(), -1);
  EXPECT_EQ(hud->jari_kamera(), 1);
  uji::angkat(1, 200, 100);
}

TEST_F(HudUji, TombolSentuhMenjalankanAksinya) {
  struct Kasus {
    const char* id;
    Vek2 geser;  // from the centre
    bool lompat, lari;
    const char* emote;
    int kerja;
  };
  // The rows form one sequence on the same player: lari and emote carry over from row to row and
  // kerja is a running total, so reordering or removing a row changes what later rows must expect.
  const Kasus kasus[] = {
      {"lompat", {0, 0}, true, false, "diam", 0},
      {"lompat", {-73, 0}, true, false, "diam", 0},  // within 64 + 10, outside the drawn circle
      {"lari", {0, 0}, false, true, "diam", 0},
      {"lari", {0, 0}, false, false, "diam", 0},  // toggled back
      {"lambai", {0, 0}, false, false, "lambai", 0},
      {"lambai", {0, 0}, false, false, "diam", 0},  // twice: back to idle
      {"lambai", {0, 0}, false, false, "lambai", 0},
      {"duduk", {0, 0}, false, false, "duduk", 0},  // sitting while waving switches
      {"joget", {0, 0}, false, false, "joget", 0},
      {"kerja", {0, 0}, false, false, "joget", 1},  // asks the controller, leaves the player
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.id);
    // The jump request is cleared by hand each round, otherwise the first row's true would still
    // be seen by the rows that expect false.
    pemain.minta_lompat = false;
    const Vek2 p = pusat_tombol(k.id) + k.geser;
    uji::turun(1, p.x, p.y);
    EXPECT_EQ(hud->ditekan(), k.id);
    uji::angkat(1, p.x, p.y);
    EXPECT_EQ(hud->ditekan(), "");
    EXPECT_EQ(pemain.minta_lompat, k.lompat);
    EXPECT_EQ(pemain.lari, k.lari);
    EXPECT_EQ(pemain.emote, k.emote);
    EXPECT_EQ(kerja, k.kerja);
    // A finger that pressed a button has taken neither the joystick nor the camera.
    EXPECT_EQ(hud->jari_joystick(), -1);
    EXPECT_EQ(hud->jari_kamera(), -1);
  }
}

TEST_F(HudUji, LariTetapMenyalaSelamaLariAktif) {
  const Vek2 p = pusat_tombol("lari");
  uji::ketuk(1, p.x, p.y);
  ASSERT_TRUE(pemain.lari);
  const auto& perintah = hud->kanvas().pelukis().perintah();
  // The second touch button (index 1) fills after the joystick's three shapes and the first button's three.
  const auto& isi = perintah[3 + 3];
  // The finger is already up, so this highlight (red 0xd8, alpha 0.85) comes from run mode itself
  // and not from a press.
  EXPECT_NEAR(isi.w.r, 0xd8 / 255.f, 0.01f);
  EXPECT_NEAR(isi.w.a, 0.85f, 0.01f);
}

TEST_F(HudUji, SentuhanDekatTombolGuiDiserahkanKeGui) {
  const auto& r = hud->kontrol().chat->persegi();
  // 6 px below the Chat button: left to the button, so nothing moves or turns.
  uji::turun(1, r.x + r.w / 2, r.y + r.h + 6);
  EXPECT_EQ(hud->jari_kamera(), -1);
  EXPECT_EQ(hud->jari_joystick(), -1);
  // The role is settled when the finger comes down: dragging it 40 px further does not turn it
  // into a camera finger.
  uji::geser(1, r.x + r.w / 2 + 40, r.y + r.h + 6, 40, 0);
  EXPECT_TRUE(pemain.putaran.empty());
  uji::angkat(1, r.x + r.w / 2 + 40, r.y + r.h + 6);
}

TEST_F(HudUji, TombolGuiMemancarkanPeristiwanya) {
  const auto& k = hud->kontrol();
  // The coin counter is a button as well, and tapping it asks for the missions, which is why misi
  // is expected to be 1 below.
  for (auto* t : {k.avatar, k.keluar, k.koin}) {
    const Vek2 c = uji::tengah(*t);
    uji::ketuk(1, c.x, c.y);
  }
  // The mouse is finger 0 and presses the same buttons.
  const Vek2 c = uji::tengah(*k.avatar);
  uji::mouse(true, static_cast<int>(c.x), static_cast<int>(c.y));
  uji::mouse(false, static_cast<int>(c.x), static_cast<int>(c.y));
  // One finger tap plus one mouse click on the same button.
  EXPECT_EQ(avatar, 2);
  EXPECT_EQ(keluar, 1);
  EXPECT_EQ(misi, 1);
  EXPECT_EQ(hud->jari_kamera(), -1);
}

TEST_F(HudUji, PanelPilihanMemberiIdDanIndeks) {
  // The labels mix short and long texts to cover both button widths: "GF" and "L1" get 64 px,
  // "Take me to Event Hall" gets 200. The final argument, 1, marks "L1" as the highlighted entry.
  const std::vector<std::string> daftar = {"GF", "L1", "Take me to Event Hall", "L2", "Rooftop garden", "L8"};
  hud->tampilkan_pilihan("lift", "Choose a floor", daftar, 1);
  uji::bingkai();
  EXPECT_EQ(hud->id_pilih, "lift");
  const auto& tombol = hud->kontrol().alir_pilih->anak();
  ASSERT_EQ(tombol.size(), daftar.size());
  EXPECT_EQ(tombol[0]->persegi().w, 64);
  EXPECT_EQ(tombol[1]->persegi().w, 64);
  EXPECT_EQ(tombol[2]->persegi().w, 200);
  EXPECT_EQ(tombol[0]->persegi().h, 56);
  // The children are held as plain controls, so the cast is needed to reach the button's style. It
  // relies on the choice panel adding nothing but buttons here.
  auto* kedua = static_cast<mesin::ui::Tombol*>(tombol[1].get());
  EXPECT_NEAR(kedua->gaya_normal->isi.r, 0xd8 / 255.f, 0.01f);
  EXPECT_NEAR(kedua->gaya_normal->isi.a, 0.7f, 0.01f);
  for (std::size_t i = 0; i < tombol.size(); ++i) {
    const Vek2 c = uji::tengah(*tombol[i]);
    uji::ketuk(1, c.x, c.y);
    // Exactly one event per tap, carrying the position in the list. The loop can go on tapping
    // because the panel stays open after a choice.
    ASSERT_EQ(pilihan.size(), i + 1);
    EXPECT_EQ(pilihan[i].first, "lift");
    EXPECT_EQ(pilihan[i].second, static_cast<int>(i));
  }
  // The HUD leaves the panel open; the listener closes it.
  EXPECT_TRUE(hud->kontrol().panel_pilih->tampil);
  EXPECT_EQ(pemain.emote, "diam");
  EXPECT_EQ(hud->jari_kamera(), -1);
  // Only one panel shows at a time: opening the info panel hides the choices and clears id_pilih,
  // so no stale id is left behind. An empty text closes the info panel.
  hud->tampilkan_info("Desk booked");
  EXPECT_FALSE(hud->kontrol().panel_pilih->tampil);
  EXPECT_TRUE(hud->kontrol().panel_info->tampil);
  EXPECT_EQ(hud->id_pilih, "");
  hud->tampilkan_info("");
  EXPECT_FALSE(hud->kontrol().panel_info->tampil);
  hud->tampilkan_pilihan("x", "t", {"a"});
  hud->tutup_panel();
  EXPECT_FALSE(hud->kontrol().panel_pilih->tampil);
  EXPECT_EQ(hud->id_pilih, "");
}

TEST_F(HudUji, LogMenyimpanEnamBarisTerakhir) {
  for (int i = 1; i <= 7; ++i) hud->tambah_log("line " + std::to_string(i));
  ASSERT_EQ(hud->baris_log().size(), 6u);
  EXPECT_EQ(hud->baris_log().front(), "line 2");
  EXPECT_EQ(hud->kontrol().log->teks(), "line 2\nline 3\nline 4\nline 5\nline 6\nline 7");
  hud->set_koin(42);
  hud->set_jumlah(3);
  EXPECT_EQ(hud->kontrol().koin->teks, "42 ZEMA");
  EXPECT_EQ(hud->kontrol().online->teks(), "3 online");
}

TEST_F(HudUji, ChatMengirimTeksYangDirapikan) {
  struct Kasus {
    const char* ketik;
    bool pakai_enter;
    std::vector<std::string> terkirim;
  };
  // Trimming removes the outer spaces and keeps inner ones. The rows also alternate between Enter
  // and the send button, which must behave alike.
  const Kasus kasus[] = {
      {"   hello there  ", true, {"hello there"}},
      {"  ", false, {}},  // blank: not sent, the row still closes
      {"hai", false, {"hai"}},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.ketik);
    // Emptied each round so that the comparison below sees only what this row sent.
    chat.clear();
    const Vek2 c = uji::tengah(*hud->kontrol().chat);
    uji::ketuk(1, c.x, c.y);
    ASSERT_TRUE(hud->kontrol().baris_chat->tampil);
    ASSERT_EQ(uji::antarmuka().fokus(), hud->kontrol().isian_chat);
    // Typing keys are text, not walking.
    uji::tombol(SDLK_w);
    EXPECT_EQ(uji::antarmuka().arah_tombol().y, 0);
    uji::tombol(SDLK_w, false);
    uji::ketik(k.ketik);
    if (k.pakai_enter) {
      uji::tekan_tombol(SDLK_RETURN);
    } else {
      const Vek2 s = uji::tengah(*hud->kontrol().kirim);
      uji::ketuk(1, s.x, s.y);
    }
    EXPECT_EQ(chat, k.terkirim);
    // Sending hides the row, empties the field and drops the focus, and this holds for the blank
    // text too. The next round relies on it when it opens the row again.
    EXPECT_FALSE(hud->kontrol().baris_chat->tampil);
    EXPECT_EQ(hud->kontrol().isian_chat->teks(), "");
    EXPECT_EQ(uji::antarmuka().fokus(), nullptr);
  }
  // "Close" only hides the row.
  const Vek2 c = uji::tengah(*hud->kontrol().chat);
  uji::ketuk(1, c.x, c.y);
  uji::ketik("draft");
  const Vek2 t = uji::tengah(*hud->kontrol().tutup_chat);
  uji::ketuk(1, t.x, t.y);
  EXPECT_FALSE(hud->kontrol().baris_chat->tampil);
  // chat still holds "hai" from the last row above, so the check is that the draft was not added,
  // not that the list is empty.
  EXPECT_TRUE(chat.empty() || chat.back() != "draft");
  // The hidden field gives the keyboard back: the keys walk again.
  uji::tombol(SDLK_UP);
  EXPECT_EQ(uji::antarmuka().arah_tombol().y, -1);
  uji::tombol(SDLK_UP, false);
}

TEST_F(HudUji, BatasChatDuaRatusKarakter) {
  const Vek2 c = uji::tengah(*hud->kontrol().chat);
  uji::ketuk(1, c.x, c.y);
  // Each call sends 9 two-byte characters and a space, 19 bytes, which fits in a single SDL text
  // event. The limit counts characters: 200 of them here take 380 bytes.
  for (int i = 0; i < 21; ++i) uji::ketik("ééééééééé ");  // 210 characters, 2-byte ones among them
  EXPECT_EQ(mesin::utf8::panjang(hud->kontrol().isian_chat->teks()), 200u);
  uji::tekan_tombol(SDLK_ESCAPE);
}

TEST_F(HudUji, TidakAktifAtauTanpaPemainMengabaikanSentuhan) {
  uji::turun(1, 300, 500);
  uji::geser(1, 340, 500, 40, 0);
  // Remembered while the HUD is still active, about 40 / 110 = 0.36, to show that the later drag
  // to 100 px has no effect.
  const Vek2 arah = pemain.arah_joystick;
  hud->aktif = false;
  uji::geser(1, 400, 500, 60, 0);
  uji::turun(2, 900, 300);
  const Vek2 j = pusat_tombol("lompat");
  uji::ketuk(3, j.x, j.y);
  // An inactive HUD ignores lifts as well as touches, so finger 1 keeps the joystick role although
  // it has left the screen.
  uji::angkat(1, 400, 500);
  EXPECT_EQ(pemain.arah_joystick.x, arah.x);
  EXPECT_EQ(hud->jari_joystick(), 1);  // roles stay as they were
  EXPECT_EQ(hud->jari_kamera(), -1);
  EXPECT_FALSE(pemain.minta_lompat);
  uji::angkat(2, 900, 300);
  hud->aktif = true;
  // The second guard on its own: the HUD is active again but has no player, and the tap must
  // neither crash nor reach the old one.
  hud->pemain = nullptr;
  uji::ketuk(3, j.x, j.y);
  EXPECT_FALSE(pemain.minta_lompat);
}

TEST_F(HudUji, KanvasDigambarUlangHanyaSaatSentuhanMengubahSesuatu) {
  // Lets any drawing left over from setup finish before the count is taken as the baseline.
  uji::bingkai(3);
  const std::size_t awal = hud->kanvas().jumlah_lukis();
  uji::bingkai(5);
  EXPECT_EQ(hud->kanvas().jumlah_lukis(), awal);
  uji::turun(1, 300, 500);
  // One touch costs exactly one repaint, checked before the finger lifts because lifting changes
  // the joystick again.
  EXPECT_EQ(hud->kanvas().jumlah_lukis(), awal + 1);
  uji::angkat(1, 300, 500);
}

}  // namespace

namespace {

TEST_F(HudUji, TombolSentuhMengikutiUkuranLayar) {
  struct Kasus {
    int w, h;
  };
  // Buttons keep fixed pixel distances from the right and bottom edges: the first sits at (2280,
  // 950) in the large window and (1160, 590) in the small one. Ending on 1280x720 leaves the
  // shared window at its default size for later tests.
  for (const Kasus k : {Kasus{2400, 1080}, Kasus{1280, 720}}) {
    uji::jendela().atur_ukuran(k.w, k.h);
    // The new size has to pass through frames before the positions are read.
    uji::bingkai(2);
    const auto t = hud->tombol_sentuh();
    EXPECT_EQ(std::string(t[0].id), "lompat");
    EXPECT_EQ(t[0].pusat.x, k.w - 120.f);
    EXPECT_EQ(t[0].pusat.y, k.h - 130.f);
    EXPECT_EQ(t[5].pusat.x, k.w - 300.f);
    EXPECT_EQ(t[5].pusat.y, k.h - 305.f);
    EXPECT_EQ(hud->posisi_joy_awal().y, k.h - 180.f);
    // The top-right row stays against the right edge.
    EXPECT_NEAR(hud->kontrol().keluar->persegi().x + hud->kontrol().keluar->persegi().w, k.w - 16.f, 0.5f);
  }
}

}  // namespace
