// The About screen: the licence text's assembly as one table of cases, the real texts of the
// packaged tree, the dimming that keeps input from the screens beneath, and closing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "mesin/aset/jalur_aset.hpp"
#include "skrip/hud.hpp"
#include "skrip/tentang.hpp"
#include "uji/antarmuka/bantu_ui.hpp"

namespace {

using skrip::Tentang;

Tentang::Sumber contoh(bool backend, bool aset) {
  Tentang::Sumber s;
  s.platform = "Mesin";
  s.teks_platform = "platform licence";
  s.komponen = {
      {"Mesin", {{{"Us"}, "MIT"}}},
      {"Gamma", {{{"G1", "G2"}, "Zlib"}, {{"G3"}, "MIT"}}},
      {"Alfa", {{{"A1"}, "MIT"}}},
      {"Beta", {{{"B1"}, "Unknown-1.0"}}},
  };
  s.teks_lisensi = {{"MIT", "mit text"}, {"Zlib", "zlib text"}, {"BSD-3-Clause", "never used"}};
  if (backend) s.klien_backend = "backend text";
  if (aset) s.aset_3d = "asset text";
  return s;
}

const std::string SEP = "\n\n────────\n\n";
const std::string KOMPONEN =
    "Components inside Mesin\nGamma: G1, G2 (Zlib)\nGamma: G3 (MIT)\nAlfa: A1 (MIT)\nBeta: B1 (Unknown-1.0)";

TEST(TeksLisensi, KasusTepi) {
  struct Kasus {
    const char* nama;
    bool backend, aset;
    std::string harap;
  };
  const std::string backend =
      "Telvira game-backend client (mesin/jaringan, on Boost.Beast) for OGRE, by Telvira Digital Labs\nbackend text";
  const Kasus kasus[] = {
      // Without either file: platform, components, licences; MIT once although three parts use
      // it; ascending identifiers; an identifier the table lacks and the platform's own row left out.
      {"no files", false, false,
       "Mesin\nplatform licence" + SEP + KOMPONEN + SEP + "License MIT\nmit text" + SEP + "License Zlib\nzlib text"},
      {"backend file only", true, false,
       "Mesin\nplatform licence" + SEP + backend + SEP + KOMPONEN + SEP + "License MIT\nmit text" + SEP +
           "License Zlib\nzlib text"},
      {"both files", true, true,
       "Mesin\nplatform licence" + SEP + backend + SEP + "3D assets and textures\nasset text" + SEP + KOMPONEN + SEP +
           "License MIT\nmit text" + SEP + "License Zlib\nzlib text"},
      {"asset file only", false, true,
       "Mesin\nplatform licence" + SEP + "3D assets and textures\nasset text" + SEP + KOMPONEN + SEP +
           "License MIT\nmit text" + SEP + "License Zlib\nzlib text"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    EXPECT_EQ(Tentang::rakit(contoh(k.backend, k.aset)), k.harap);
  }
}

TEST(TeksLisensi, TeksAsliDariPaket) {
  const auto s = Tentang::sumber();
  // Every licence a linked component names has its text in the packaged tree.
  for (const auto& k : s.komponen)
    for (const auto& b : k.bagian) EXPECT_TRUE(s.teks_lisensi.count(b.lisensi)) << k.nama << " " << b.lisensi;
  EXPECT_NE(s.teks_platform.find("Permission is hereby granted"), std::string::npos);
  ASSERT_TRUE(s.klien_backend.has_value());
  EXPECT_NE(s.klien_backend->find("Boost Software License"), std::string::npos);
  ASSERT_TRUE(s.aset_3d.has_value());
  const std::string t = Tentang::teks_lisensi();
  for (const char* perlu : {"Apache License", "Boost Software License", "FreeType Project LICENSE", "Bitstream",
                            "Components inside OGRE\nSDL2: Sam Lantinga (Zlib)", "License Zlib\n"})
    EXPECT_NE(t.find(perlu), std::string::npos) << perlu;
  EXPECT_EQ(t.find("\nOGRE: "), std::string::npos);
}

struct PemainUji : skrip::KendaliPemain {
  int putar = 0;
  void putar_kamera(mesin::ui::Vek2) override { ++putar; }
};

TEST(LayarTentang, MeredupkanDanMenangkapMasukanLaluMenutup) {
  uji::bingkai();
  PemainUji pemain;
  skrip::Hud hud;
  hud.pemain = &pemain;
  int avatar = 0;
  mesin::Lingkup l;
  hud.ubah_avatar.sambung(l, [&] { ++avatar; });
  auto tentang = std::make_unique<Tentang>();
  int ditutup = 0;
  tentang->ditutup.sambung(l, [&] {
    ++ditutup;
    tentang.reset();
  });
  uji::bingkai(2);
  // Beneath the dimming: the HUD's joystick area, its camera side, its Edit Avatar button.
  const auto c = uji::tengah(*hud.kontrol().avatar);
  for (auto p : {mesin::ui::Vek2{300, 500}, mesin::ui::Vek2{900, 300}, c}) {
    uji::turun(1, p.x, p.y);
    uji::geser(1, p.x + 30, p.y, 30, 0);
    uji::angkat(1, p.x + 30, p.y);
  }
  EXPECT_EQ(hud.jari_joystick(), -1);
  EXPECT_EQ(pemain.putar, 0);
  EXPECT_EQ(avatar, 0);
  EXPECT_EQ(pemain.arah_joystick.x, 0);
  // Scrolling by dragging the text.
  ASSERT_GT(tentang->gulir().posisi_maks(), 1000);
  const auto g = uji::tengah(tentang->gulir());
  uji::turun(1, g.x, g.y);
  uji::geser(1, g.x, g.y - 100, 0, -100);
  uji::geser(1, g.x, g.y - 300, 0, -200);
  uji::angkat(1, g.x, g.y - 300);
  EXPECT_NEAR(tentang->gulir().posisi(), 300, 1);
  // The picture shows the text scrolled (TELVIRA_UJI_GULIR picks another place).
  const char* gulir = std::getenv("TELVIRA_UJI_GULIR");
  tentang->gulir().gulir_ke(gulir ? std::strtof(gulir, nullptr) : 2600);
  uji::bingkai(2);
  if (const char* dir = std::getenv("TELVIRA_UJI_SIMPAN")) {
    std::filesystem::create_directories(dir);
    const auto jalur = std::filesystem::path(dir) / ("tentang_" + std::to_string(uji::jendela().lebar()) + "x" +
                                                     std::to_string(uji::jendela().tinggi()) + ".png");
    uji::jendela().tangkap_png(jalur.string());
    std::cout << "picture: " << jalur.string() << "\n";
  }
  // "Close" removes the screen at the end of the frame; then the HUD takes touches again.
  const auto t = uji::tengah(tentang->tombol_tutup());
  uji::ketuk(1, t.x, t.y);
  uji::bingkai();
  EXPECT_EQ(ditutup, 1);
  EXPECT_EQ(tentang, nullptr);
  uji::ketuk(1, c.x, c.y);
  EXPECT_EQ(avatar, 1);
}

}  // namespace

namespace {

// Every shared library the client links directly is a component of the About screen's table
// (the C and C++ runtimes are the operating system's).
TEST(TeksLisensi, KomponenSesuaiBarisTautan) {
  struct Pustaka {
    const char* awalan;
    const char* komponen;
  };
  constexpr Pustaka PETA[] = {
      {"libOgre", "OGRE"},
      {"libSDL2", "SDL2"},
      {"libBullet", "Bullet Physics"},
      {"libLinearMath", "Bullet Physics"},
      {"libstb", "stb"},
      {"libssl", "OpenSSL"},
      {"libcrypto", "OpenSSL"},
      {"libfreetype", "FreeType"},
      {"libz.", "zlib"},
      {"libpng", "libpng"},
      {"libzzip", "ZZIPlib"},
      {"libimgui", "Dear ImGui"},
      {"libboost", "Boost (Asio, Beast, System)"},
  };
  constexpr const char* SISTEM[] = {"libstdc++", "libm.", "libgcc_s", "libc.", "ld-linux", "libpthread", "libdl."};
  const std::string perintah = std::string("readelf -d '") + TELVIRA_KLIEN + "' 2>/dev/null";
  FILE* p = popen(perintah.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string keluaran;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) keluaran += buf;
  pclose(p);
  int jumlah = 0;
  for (std::size_t i = keluaran.find("Shared library: ["); i != std::string::npos;
       i = keluaran.find("Shared library: [", i + 1)) {
    const std::size_t a = i + 17, b = keluaran.find(']', a);
    const std::string so = keluaran.substr(a, b - a);
    ++jumlah;
    bool sistem = false;
    for (const char* s : SISTEM) sistem = sistem || so.rfind(s, 0) == 0;
    if (sistem) continue;
    const char* nama = nullptr;
    for (const auto& m : PETA)
      if (so.rfind(m.awalan, 0) == 0) nama = m.komponen;
    ASSERT_NE(nama, nullptr) << so << " is linked but has no row in the component table";
    bool ada = false;
    for (const auto& k : Tentang::komponen()) ada = ada || k.nama == nama;
    EXPECT_TRUE(ada) << nama;
  }
  EXPECT_GT(jumlah, 5);
}

}  // namespace
