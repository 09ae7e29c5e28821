// What the HUD looks like: one reference picture at 1280x720 (joystick held, six buttons, a log
// with chat lines, the counters, a choice panel), compared up to rasteriser rounding.
// TELVIRA_UJI_TULIS_ACUAN=1 writes the reference; TELVIRA_UJI_SIMPAN=DIR saves every state's
// picture at the window's size into DIR for looking at.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "mesin/antarmuka/wadah.hpp"
#include "skrip/hud.hpp"
#include "uji/antarmuka/bantu_ui.hpp"

namespace {

using mesin::ui::Vek2;

struct PemainUji : skrip::KendaliPemain {
  void putar_kamera(Vek2) override {}
};

// Stands in for the world behind the interface: a sky and a floor.
struct Dunia : mesin::ui::Lapisan {
  Dunia() : Lapisan(0) {
    auto& langit = akar().tambah<mesin::ui::Latar>(mesin::ui::Warna::hex(0x6f9fd0));
    langit.jangkar(mesin::ui::Preset::PENUH, 0, 0, 0, 0);
    langit.jangkar_tepi[3] = 0.55f;
    auto& tanah = akar().tambah<mesin::ui::Latar>(mesin::ui::Warna::hex(0x5d7d4a));
    tanah.jangkar(mesin::ui::Preset::PENUH, 0, 0, 0, 0);
    tanah.jangkar_tepi[1] = 0.55f;
    langit.saring = tanah.saring = mesin::ui::Saring::TEMBUS;
  }
};

void isi_hud(skrip::Hud& hud) {
  hud.set_koin(128);
  hud.set_jumlah(7);
  for (const char* b : {"Rani joined the city", "Rani: hi everyone!", "Bima: meet at the event hall?",
                        "Mission done: Visit the Event Hall (+20 ZEMA)", "You: on my way",
                        "Dewi: the rooftop garden is open now, come and see the view from L8"})
    hud.tambah_log(b);
}

void simpan(const std::string& nama) {
  if (const char* dir = std::getenv("TELVIRA_UJI_SIMPAN")) {
    std::filesystem::create_directories(dir);
    const auto jalur = std::filesystem::path(dir) / (nama + "_" + std::to_string(uji::jendela().lebar()) + "x" +
                                                     std::to_string(uji::jendela().tinggi()) + ".png");
    uji::jendela().tangkap_png(jalur.string());
    std::cout << "picture: " << jalur.string() << "\n";
  }
}

TEST(HudGambar, SesuaiAcuan) {
  Dunia dunia;
  PemainUji pemain;
  skrip::Hud hud;
  hud.pemain = &pemain;
  isi_hud(hud);
  hud.tampilkan_pilihan("lift", "Lift: choose a floor",
                        {"GF", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "Take me to Event Hall"}, 2);
  const float w = static_cast<float>(uji::jendela().lebar()), h = static_cast<float>(uji::jendela().tinggi());
  uji::turun(1, 200, h - 220);
  uji::geser(1, 260, h - 290, 60, -70);
  const auto lari = hud.tombol_sentuh()[1].pusat;
  uji::ketuk(2, lari.x, lari.y);  // run mode: lit
  uji::bingkai(2);
  (void)w;
  simpan("hud_pilihan");

  const bool acuan_ukuran = uji::jendela().lebar() == 1280 && uji::jendela().tinggi() == 720;
  if (acuan_ukuran) {
    const std::string acuan = std::string(TELVIRA_DATA_UJI) + "/acuan_hud.png";
    if (std::getenv("TELVIRA_UJI_TULIS_ACUAN")) ASSERT_TRUE(uji::jendela().tangkap_png(acuan));
    std::vector<std::uint8_t> px;
    int pw = 0, ph = 0;
    ASSERT_TRUE(uji::jendela().tangkap_rgb(px, pw, ph));
    int aw = 0, ah = 0, an = 0;
    unsigned char* ref = stbi_load(acuan.c_str(), &aw, &ah, &an, 3);
    ASSERT_NE(ref, nullptr) << "reference picture missing: " << acuan;
    ASSERT_EQ(aw, pw);
    ASSERT_EQ(ah, ph);
    double beda = 0;
    for (std::size_t i = 0; i < px.size(); ++i) beda += std::abs(static_cast<int>(px[i]) - static_cast<int>(ref[i]));
    stbi_image_free(ref);
    EXPECT_LT(beda / px.size(), 3.0);
  }

  // The info panel and the open chat row.
  hud.tampilkan_info(
      "Desk 7-04 is yours for today. Sit down and press Work to start typing; your colleagues on L7 "
      "will see you at work.");
  const auto chat = uji::tengah(*hud.kontrol().chat);
  uji::ketuk(3, chat.x, chat.y);
  uji::ketik("See you at the hall");
  uji::angkat(1, 260, h - 290);
  uji::bingkai(2);
  simpan("hud_info");
}

}  // namespace
