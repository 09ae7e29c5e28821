/*
 * Checks the platform helpers and the seeded random generator: which URLs may be opened, which
 * arguments belong to the user, the device id, dates and clocks, and the clipboard. Some of these
 * act on state shared by the whole process, so the tests that fix the date or change the data
 * directory undo that before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "mesin/inti/acak.hpp"
#include "mesin/inti/sistem.hpp"

using namespace mesin;

namespace {

TEST(Sistem, HanyaUrlHttpDanHttpsYangDibuka) {
  struct Kasus {
    const char* url;
    bool boleh;
  };
  const Kasus kasus[] = {
      {"https://meet.example.com/join?room=a%20b&name=Sari", true},
      {"http://127.0.0.1:8080/", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"https://", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
      {"; rm -rf ~", false},
      {"mailto:a@b.c", false},
  };
  // A harmless opener, so accepted URLs open nothing on the test machine.
  setenv("TELVIRA_PEMBUKA_URL", "true", 1);
  for (auto& k : kasus) {
    EXPECT_EQ(Sistem::url_boleh(k.url), k.boleh) << k.url;
    EXPECT_EQ(Sistem::buka_url(k.url), k.boleh) << k.url;
  }
}

TEST(Sistem, ArgumenPenggunaSesudahPemisah) {
  const char* argv[] = {"telvira", "--verbose", "--", "--uji-luring", "--foto=/tmp/x"};
  Sistem::atur_argumen(5, const_cast<char**>(argv));
  // Only what follows "--" counts: the program name, --verbose and the separator itself are left
  // out.
  EXPECT_EQ(Sistem::argumen_pengguna(), (std::vector<std::string>{"--uji-luring", "--foto=/tmp/x"}));
  const char* tanpa[] = {"telvira", "--uji-luring"};
  // Without a separator the list is empty, and the arguments from the first call must not linger.
  Sistem::atur_argumen(2, const_cast<char**>(tanpa));
  EXPECT_TRUE(Sistem::argumen_pengguna().empty());
}

TEST(Sistem, IdPerangkatStabilDanTidakMembukaIdMesin) {
  const std::string a = Sistem::id_perangkat();
  if (a.empty()) GTEST_SKIP() << "this machine has no machine id";
  EXPECT_EQ(a, Sistem::id_perangkat());
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}")));
  // Each data directory is a device of its own, so two local instances never share an account.
  const char* lama = std::getenv("TELVIRA_DATA_DIR");
  // The text is copied because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  std::string simpan = lama ? lama : "";
  setenv("TELVIRA_DATA_DIR", (std::filesystem::temp_directory_path() / "telvira-uji-id-lain").c_str(), 1);
  EXPECT_NE(Sistem::id_perangkat(), a);
  if (lama) setenv("TELVIRA_DATA_DIR", simpan.c_str(), 1);
  else unsetenv("TELVIRA_DATA_DIR");
}

TEST(Sistem, TanggalDanWaktu) {
  EXPECT_TRUE(std::regex_match(Sistem::tanggal_lokal(), std::regex("\\d{4}-\\d{2}-\\d{2}")));
  Sistem::ganti_tanggal("2026-01-02");
  EXPECT_EQ(Sistem::tanggal_lokal(), "2026-01-02");
  Sistem::ganti_tanggal(std::nullopt);
  EXPECT_GT(Sistem::waktu_unix(), 1'700'000'000);
  auto t0 = Sistem::tik_ms();
  // Two readings within one millisecond may be equal, so only going backwards fails.
  EXPECT_GE(Sistem::tik_ms(), t0);
}

TEST(Sistem, PapanKlipTanpaJendela) {
  Sistem::salin("https://meet.example.com/join?room=x");
  EXPECT_EQ(Sistem::papan_klip(), "https://meet.example.com/join?room=x");
}

TEST(Acak, BenihSamaKotaSama) {
  Acak a(7), b(7), c(8);
  for (int i = 0; i < 100; ++i) {
    // Each draw from a is matched by the same draw from b, as one extra call would put the two
    // sequences out of step. The upper bound is excluded for real but allowed for bulat.
    double x = a.real(-2, 3);
    EXPECT_EQ(x, b.real(-2, 3));
    EXPECT_GE(x, -2);
    EXPECT_LT(x, 3);
    auto n = a.bulat(1, 6);
    EXPECT_EQ(n, b.bulat(1, 6));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 6);
  }
  EXPECT_NE(a.acak(), c.acak());
}

}  // namespace
