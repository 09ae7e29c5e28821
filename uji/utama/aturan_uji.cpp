// The controller's scene-free rules: modes, the account file, meeting links, texts, the scan.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "mesin/inti/setelan.hpp"
#include "skrip/utama/aturan.hpp"

namespace {

namespace at = skrip::aturan;
using json = nlohmann::json;

// ---- Modes ----

struct KasusMode {
  // Arguments in command-line order, without a program name in front. When two mode arguments are
  // present, their order decides the expected result.
  std::vector<std::string> argumen;
  at::JenisMode jenis;
  std::string nilai;
  // Independent of jenis: the table expects it to be true wherever "--uji-pose" occurs, whether
  // before or after the argument that picks the mode.
  bool pose;
};

class UjiMode : public ::testing::TestWithParam<KasusMode> {};

TEST_P(UjiMode, ArgumenPertamaYangCocokMenentukan) {
  const auto& k = GetParam();
  const at::Mode m = at::baca_mode(k.argumen);
  EXPECT_EQ(m.jenis, k.jenis);
  EXPECT_EQ(m.nilai, k.nilai);
  EXPECT_EQ(m.pose, k.pose);
}

// The first matching argument wins, so "--uji-luring" ahead of "--uji-jaringan=b" gives luring
// with an empty value. Switches match whole: "--uji-luringx" is skipped and the next argument
// decides. A value ends at a second equals sign, so "--foto=x=y" yields "x". An empty value still
// selects its mode, but a bare "--foto" without the equals sign selects none.
INSTANTIATE_TEST_SUITE_P(
    Tabel, UjiMode,
    ::testing::Values(KasusMode{{}, at::JenisMode::biasa, "", false},
                      KasusMode{{"build", "--halo", "x=y"}, at::JenisMode::biasa, "", false},
                      KasusMode{{"--uji-luring"}, at::JenisMode::luring, "", false},
                      KasusMode{{"--uji-jaringan=a"}, at::JenisMode::jaringan, "a", false},
                      KasusMode{{"--uji-jaringan=a=b"}, at::JenisMode::jaringan, "a", false},
                      KasusMode{{"--uji-jaringan="}, at::JenisMode::jaringan, "", false},
                      KasusMode{{"--foto=/tmp/f", "--uji-pose"}, at::JenisMode::foto, "/tmp/f", true},
                      KasusMode{{"--uji-pose", "--foto=x=y"}, at::JenisMode::foto, "x", true},
                      KasusMode{{"--foto=a", "--uji-luring"}, at::JenisMode::foto, "a", false},
                      KasusMode{{"--uji-luring", "--uji-jaringan=b"}, at::JenisMode::luring, "", false},
                      KasusMode{{"--uji-luringx", "--uji-jaringan=b"}, at::JenisMode::jaringan, "b", false},
                      KasusMode{{"-uji-luring", "--foto"}, at::JenisMode::biasa, "", false}));

// ---- Account file ----

class UjiAkun : public ::testing::Test {
 protected:
  // Each test gets its own randomly named folder, so runs side by side do not read each other's
  // account file. The file itself is not created here, which is what the missing-file test relies
  // on.
  void SetUp() override {
    std::random_device rd;
    folder = std::filesystem::temp_directory_path() / ("telvira-akun-uji-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    jalur = folder / at::BERKAS_AKUN;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // baca_akun opens the file. Binary mode stops line ends from being translated, which the byte
  // comparison of damaged files needs.
  void tulis(const std::string& isi) { std::ofstream(jalur, std::ios::binary) << isi; }
  std::filesystem::path folder, jalur;
};

// A missing file is the normal first start, not damage: rusak stays false, so no old file has to
// be set aside. The avatar is an empty object rather than null.
TEST_F(UjiAkun, TanpaBerkasNamaKosongDanPetaKosong) {
  auto a = at::baca_akun(jalur);
  EXPECT_EQ(a.nama, "");
  EXPECT_TRUE(a.avatar.is_object());
  EXPECT_TRUE(a.avatar.empty());
  EXPECT_FALSE(a.rusak);
}

TEST_F(UjiAkun, SimpanLaluBacaKembali) {
  // The name carries double quotes and a non-ASCII character, so it survives only if writing and
  // reading agree on escaping and keep UTF-8 intact.
  ASSERT_TRUE(at::simpan_akun(jalur, "Rina \"R\" ✓", json{{"pakaian", 4}, {"rambut", 2}}, false));
  auto a = at::baca_akun(jalur);
  EXPECT_EQ(a.nama, "Rina \"R\" ✓");
  EXPECT_EQ(a.avatar, (json{{"pakaian", 4}, {"rambut", 2}}));
}

// Damaged files: defaults, and the damaged file is kept aside at the next save, never lost.
TEST_F(UjiAkun, BerkasRusakDisimpanSampingSaatSimpan) {
  // Stray control bytes, an unterminated string, an unclosed section header and an unclosed inline
  // table. The last three look like a save cut off midway.
  const std::vector<std::string> rusak = {"\x01\x02garbage", "[profil]\nnama = \"Rin", "[profil\nnama=1",
                                          "[profil]\navatar = {\"pakaian\": 3"};
  // Every round overwrites the good file saved by the round before. The copy set aside must also
  // be replaced each time, because it is compared with the current text and not the first one.
  for (const auto& isi : rusak) {
    tulis(isi);
    auto a = at::baca_akun(jalur);
    EXPECT_EQ(a.nama, "") << isi;
    EXPECT_TRUE(a.rusak) << isi;
    // The flag from the read is handed on to the save; it is how simpan_akun learns that the
    // existing file must be kept aside. Reading therefore has to come before saving.
    ASSERT_TRUE(at::simpan_akun(jalur, "Baru", json::object(), a.rusak));
    std::ifstream f(folder / "akun.cfg.rusak", std::ios::binary);
    std::string lama((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(lama, isi);
    EXPECT_EQ(at::baca_akun(jalur).nama, "Baru");
  }
}

// The text parses but the values have the wrong types. Each falls back to its default while rusak
// stays false, so damage means unparsable text, not unusable values.
TEST_F(UjiAkun, JenisNilaiSalahMemberiBawaan) {
  tulis("[profil]\nnama = 42\navatar = [1, 2]\n");
  auto a = at::baca_akun(jalur);
  EXPECT_EQ(a.nama, "");
  EXPECT_TRUE(a.avatar.empty());
  EXPECT_FALSE(a.rusak);
}

// ---- Meeting links ----

struct KasusMeet {
  std::string url, ruang;
  bool dengan_nama;
  std::string nama, harap;
};

class UjiMeet : public ::testing::TestWithParam<KasusMeet> {};

constexpr const char* POLA = "https://meet.telvira.id/join?room=";

TEST_P(UjiMeet, Tautan) {
  const auto& k = GetParam();
  EXPECT_EQ(at::url_meet(POLA, k.url, k.ruang, k.dengan_nama, k.nama), k.harap);
}

// A given url is returned untouched, even when a name is wanted. Otherwise the room is appended to
// the pattern, with "metaverse" standing in for an empty room, and the name follows only if it is
// both requested and non-empty. Encoding works on UTF-8 bytes: "ü" becomes %C3%BC and "/" becomes
// %2F, while "_", ".", "~" and "-" stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Tabel, UjiMeet,
    ::testing::Values(KasusMeet{"", "metaverse-kantor-rapat", true, "Uji Meet",
                                "https://meet.telvira.id/join?room=metaverse-kantor-rapat&name=Uji%20Meet"},
                      KasusMeet{"", "metaverse-kantor-rapat", false, "Uji Meet",
                                "https://meet.telvira.id/join?room=metaverse-kantor-rapat"},
                      KasusMeet{"", "metaverse-kantor-rapat", true, "",
                                "https://meet.telvira.id/join?room=metaverse-kantor-rapat"},
                      KasusMeet{"", "", true, "A", "https://meet.telvira.id/join?room=metaverse&name=A"},
                      KasusMeet{"https://x.org/r?a=1", "abc", true, "Uji", "https://x.org/r?a=1"},
                      KasusMeet{"", "ruang & co/1", true, "Sür_e.~-",
                                "https://meet.telvira.id/join?room=ruang%20%26%20co%2F1&name=S%C3%BCr_e.~-"}));

// The scheme and everything from the path on are dropped, a port is kept, and text without a
// scheme comes back whole.
TEST(UjiHost, BagianHost) {
  EXPECT_EQ(at::host_dari("https://meet.telvira.id/join?room="), "meet.telvira.id");
  EXPECT_EQ(at::host_dari("http://127.0.0.1:8080"), "127.0.0.1:8080");
  EXPECT_EQ(at::host_dari("meet.example"), "meet.example");
}

// ---- Texts ----

TEST(UjiTeks, PanelDanPapan) {
  EXPECT_EQ(at::judul_lift("L5", "PROCUREMENT"), "Telvira Building lift. You are on L5: PROCUREMENT. Choose a floor.");
  EXPECT_EQ(at::judul_meet("Meeting Room", "", "metaverse-kantor-rapat", "meet.telvira.id"),
            "Meeting Room is connected to Telvira Meet. In-person attendees join via room metaverse-kantor-rapat on "
            "meet.telvira.id, people here just tap Join.");
  // With a meeting link present, the room and host are left out of the text, since people join
  // through the link instead.
  EXPECT_EQ(at::judul_meet("Stage", "https://x", "r", "h"),
            "Stage is connected to Telvira Meet. In-person attendees join via the meeting link from Telvira Event, "
            "people here just tap Join.");
  EXPECT_EQ(at::info_toko("Gadget Hub", "GF", "SHOP"),
            "Gadget Hub  ·  level GF SHOP\nWelcome! Store display for tenants is coming soon.");
  EXPECT_EQ(at::tanya_keluar("Telvira Metaverse"),
            "Log out of Telvira Metaverse? Your avatar and ZEMA coins stay saved on this phone.");
  EXPECT_EQ(at::judul_asisten("%s Uji"),  // a name is never read as a pattern
            "AI Concierge: Hi %s Uji! I'm here to help with your tech journey today. Today's picks: featured brands "
            "on GF, Fast & Fixed on L1, the rooftop on L8.");

  std::vector<skrip::DataAcara> acara;
  EXPECT_EQ(at::isi_papan(0, acara, 1, "h", "N"), "EVENT AGENDA\nNo active event.");
  acara.push_back(skrip::DataAcara::baca(json{{"judul", "Expo"}, {"mulai", "2024-10-28T09:00"}}));
  // An event without fields still takes a line: the bullet and separators remain around an empty
  // title and date.
  acara.push_back(skrip::DataAcara::baca(json::object()));
  EXPECT_EQ(at::isi_papan(0, acara, 1, "h", "N"), "EVENT AGENDA\n• Expo  2024-10-28\n•   ");
  EXPECT_EQ(at::isi_papan(1, acara, 1, "meet.telvira.id", "N"),
            "TELVIRA MEET  ·  meet.telvira.id\n• metaverse-kantor-rapat\n• metaverse-mall-solusi (L1)\n• Event Hall "
            "stage, interview rooms and booths\nIn-person attendees join with the same room name.");
  EXPECT_EQ(at::isi_papan(2, acara, 3, "h", "Telvira Metaverse"),
            "Telvira Metaverse\n3 people online\nTelvira Building GF-L8 · 7 districts · 4 sports courts");
  EXPECT_EQ(at::isi_papan(3, acara, 3, "h", "N"), "INTERACTIVE BOARD");
}

// ---- Scan ----

struct ZonaUji {
  // zona_penahan accepts this test-local struct, so it works on any zone type with these field
  // names. Renaming them here breaks the build.
  Ogre::Vector3 pos;
  float r;
};

struct KasusScan {
  const char* nama;
  std::vector<ZonaUji> zona;
  Ogre::Vector3 pemain;
  // Index into zona of the expected zone, or -1 when none holds the player.
  int harap;
};

class UjiScan : public ::testing::TestWithParam<KasusScan> {};

TEST_P(UjiScan, ZonaPenahan) {
  const auto& k = GetParam();
  EXPECT_EQ(at::zona_penahan(k.zona, k.pemain), k.harap) << k.nama;
}

// Height is judged apart from the radius: 1.5 above a zone of radius 1.4 still counts, 1.6 does
// not. The edge belongs to the zone, as distance 2.0 with radius 2.0 shows. Among overlapping
// zones the nearest wins: a player at x 0.8 is 0.8 from the first and 0.2 from the second, giving
// index 1. Equal distances go to the lower index.
INSTANTIATE_TEST_SUITE_P(
    Tabel, UjiScan,
    ::testing::Values(KasusScan{"kosong", {}, {0, 0, 0}, -1},
                      KasusScan{"di dalam", {{{0, 0, 0}, 1.4f}}, {1.0f, 0.3f, 0.9f}, 0},
                      KasusScan{"tepat di tepi", {{{0, 0, 0}, 2.0f}}, {2.0f, 0, 0}, 0},
                      KasusScan{"di luar", {{{0, 0, 0}, 1.4f}}, {1.5f, 0, 0}, -1},
                      KasusScan{"1.5 m di atas", {{{0, 4, 0}, 1.4f}}, {0, 5.5f, 0}, 0},
                      KasusScan{"1.6 m di atas", {{{0, 4, 0}, 1.4f}}, {0, 5.6f, 0}, -1},
                      KasusScan{"lantai atas tepat di atas", {{{0, 4, 0}, 3.0f}}, {0, 0.3f, 0}, -1},
                      KasusScan{"yang lebih dekat menang", {{{0, 0, 0}, 3}, {{1, 0, 0}, 3}}, {0.8f, 0, 0}, 1},
                      KasusScan{"seri: yang lebih awal", {{{-1, 0, 0}, 3}, {{1, 0, 0}, 3}}, {0, 0, 0}, 0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "1.5 m di
      // atas" becomes "1_5_m_di_atas". Names must stay distinct after this replacement. The cast
      // is needed because isalnum is undefined for negative char values.
      std::string n = info.param.nama;
      for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(UjiScan, KunciBedaPerJenisDanPosisi) {
  EXPECT_EQ(at::kunci_zona("lift", {1, 2, 3}), at::kunci_zona("lift", {1, 2, 3}));
  // Only the height differs, as with two lifts stacked on different floors; they must not share a
  // key.
  EXPECT_NE(at::kunci_zona("lift", {1, 2, 3}), at::kunci_zona("lift", {1, 6, 3}));
  EXPECT_NE(at::kunci_zona("lift", {1, 2, 3}), at::kunci_zona("toko", {1, 2, 3}));
  // The marker must not occur inside a plain key, or the two could not be told apart.
  EXPECT_EQ(at::kunci_zona("lift", {0, 0, 0}).find(at::DIPILIH), std::string::npos);
}

TEST(UjiScan, GerakMengakhiriTahan) {
  struct Baris {
    Ogre::Vector3 v, p, lalu;
    bool harap;
  };
  // The first vector counts only horizontally: (0, -5, 0) does not end the hold, and (0.2, 0, 0.2)
  // has length 0.28, still too little, while 0.31 is enough. The other two are compared with each
  // other: 1.4 straight up is tolerated, but 1.6 sideways or a 20 rise, as from a floor change,
  // ends it.
  const Baris baris[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false},       {{0.31f, 0, 0}, {0, 0, 0}, {0, 0, 0}, true},
      {{0, -5, 0}, {0, 0, 0}, {0, 0, 0}, false},      {{0.2f, 0, 0.2f}, {0, 0, 0}, {0, 0, 0}, false},
      {{0, 0, 0}, {1.6f, 0, 0}, {0, 0, 0}, true},     {{0, 0, 0}, {0, 1.4f, 0}, {0, 0, 0}, false},
      {{0, 0, 0}, {0, 20.3f, 0}, {0, 0.3f, 0}, true},
  };
  for (const auto& b : baris) EXPECT_EQ(at::bergerak(b.v, b.p, b.lalu), b.harap);
}

// With 4 as the last argument, height 4.3 is accepted while 3.6 and 4.6 are not. The final case
// fails sideways instead, its x of 18 lying past 17.8.
TEST(UjiScan, PitaL1) {
  EXPECT_TRUE(at::di_pita_l1({-3.5f, 4.3f, -9.0f}, 17.8f, 4));
  EXPECT_FALSE(at::di_pita_l1({-3.5f, 3.6f, -9.0f}, 17.8f, 4));
  EXPECT_FALSE(at::di_pita_l1({-3.5f, 4.6f, -9.0f}, 17.8f, 4));
  EXPECT_FALSE(at::di_pita_l1({18, 4.1f, 0}, 17.8f, 4));
}

// ---- Roster ----

TEST(UjiRoster, PosisiDiri) {
  struct Baris {
    json r;
    std::optional<Ogre::Vector3> harap;
  };
  // A record without "p" gets a default position, but one whose "p" is malformed gets none: too
  // short, a non-number inside, a string or null. Valid positions are raised by 0.2, so height 2
  // becomes 2.2.
  const std::vector<Baris> baris = {
      {json{{"id", "a"}}, Ogre::Vector3(0, 0.2f, 6)},
      {json{{"p", {1, 2, 3}}}, Ogre::Vector3(1, 2.2f, 3)},
      {json{{"p", {1, 2}}}, std::nullopt},
      {json{{"p", {1, "2", 3}}}, std::nullopt},
      {json{{"p", "x"}}, std::nullopt},
      {json{{"p", nullptr}}, std::nullopt},
      {json::array(), std::nullopt},
  };
  for (const auto& b : baris) {
    auto p = at::posisi_diri(b.r);
    // ASSERT leaves the test on a mismatch, so the next line never dereferences an empty harap.
    ASSERT_EQ(p.has_value(), b.harap.has_value()) << b.r.dump();
    if (p) EXPECT_TRUE(p->positionEquals(*b.harap, 1e-5f)) << b.r.dump();
  }
  EXPECT_EQ(at::id_rekaman(json{{"id", "x"}}), "x");
  // Numeric ids become text, so callers handle one type; a missing id or a record that is no
  // object gives an empty string.
  EXPECT_EQ(at::id_rekaman(json{{"id", 7}}), "7");
  EXPECT_EQ(at::id_rekaman(json{{"nama", "x"}}), "");
  EXPECT_EQ(at::id_rekaman(json("x")), "");
}

}  // namespace
