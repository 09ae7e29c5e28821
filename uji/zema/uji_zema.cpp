// The wallet and the daily missions, with real files in a data directory of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mesin/inti/setelan.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/zema.hpp"

namespace {

namespace fs = std::filesystem;

// The ids of the 43 city coins, "k0" to "k42".
std::vector<std::string> semua_koin() {
  std::vector<std::string> id;
  // The bound is inclusive, so the loop gives 43 ids, and the total of 133 in the last test
  // depends on that number.
  for (int i = 0; i <= 42; ++i) id.push_back(std::string(1, 'k').append(std::to_string(i)));
  return id;
}
using mesin::Sistem;
using skrip::Zema;

// Gives each test an empty data directory and a fixed date. Both are in place before the test body
// runs, so a wallet built there starts from no file unless the test writes one first.
class UjiZema : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep apart tests that run at the same time in separate
    // processes.
    _folder = fs::temp_directory_path() / ("uji-zema-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run can leave its folder behind, and process ids are reused. An old wallet file
    // here would break the checks on a fresh wallet.
    fs::remove_all(_folder);
    fs::create_directories(_folder);
    ::setenv("TELVIRA_DATA_DIR", _folder.c_str(), 1);
    Sistem::ganti_tanggal("2026-12-29");
  }
  void TearDown() override {
    // The replaced date outlives the fixture object, so it is cleared here rather than left for
    // whatever runs next in the process.
    Sistem::ganti_tanggal(std::nullopt);
    ::unsetenv("TELVIRA_DATA_DIR");
    fs::remove_all(_folder);
  }
  fs::path berkas(const std::string& nama = Zema::BERKAS) const { return _folder / nama; }
  // Binary mode allows a byte-for-byte comparison. A file that cannot be opened reads as an empty
  // string, not as a failure.
  std::string baca(const fs::path& p) const {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void tulis(const fs::path& p, const std::string& isi) const {
    std::ofstream f(p, std::ios::binary);
    f << isi;
  }
  // Reads the saved file through the settings parser instead of a second wallet, so a test sees
  // what is on disk without the wallet's own day check. A failed load marks the test as failed but
  // still returns, and the test goes on.
  mesin::Setelan muat() const {
    mesin::Setelan s;
    EXPECT_TRUE(s.muat(berkas()));
    return s;
  }
  fs::path _folder;
};

TEST_F(UjiZema, KoinDanMisiSekaliSehari) {
  Zema z;
  EXPECT_EQ(z.saldo, 0);
  EXPECT_EQ(z.tanggal, "2026-12-29");
  EXPECT_FALSE(fs::exists(berkas())) << "a fresh wallet is written at its first coin or mission";

  EXPECT_TRUE(z.ambil_koin("k3"));
  EXPECT_FALSE(z.ambil_koin("k3"));
  EXPECT_EQ(z.saldo, Zema::NILAI_KOIN);

  auto m = z.selesai("hall");
  // Must stop the test on failure, since the next lines dereference the result.
  ASSERT_TRUE(m);
  EXPECT_STREQ(m->teks, "Visit the Event Hall");
  EXPECT_EQ(m->hadiah, 20);
  EXPECT_FALSE(z.selesai("hall"));
  // One coin at 1 plus the mission's 20. The refused repeats of both add nothing.
  EXPECT_EQ(z.saldo, 21);

  const std::string sebelum = baca(berkas());
  EXPECT_FALSE(z.selesai("terbang")) << "an unknown mission";
  EXPECT_EQ(z.saldo, 21);
  EXPECT_EQ(baca(berkas()), sebelum) << "an unknown mission saves nothing";

  // What is written is what a new wallet reads back.
  z.toko_dikunjungi.push_back("Fast & Fixed");
  // Appending to the public list touches memory only, so the store needs this explicit save to
  // reach the file.
  z.simpan();
  auto s = muat();
  EXPECT_EQ(s.bulat("zema", "saldo"), 21);
  EXPECT_EQ(s.teks("zema", "tanggal"), "2026-12-29");
  EXPECT_EQ(s.daftar("zema", "koin"), mesin::Daftar{mesin::Nilai("k3")});
  EXPECT_EQ(s.daftar("zema", "misi"), mesin::Daftar{mesin::Nilai("hall")});
  EXPECT_EQ(s.daftar("zema", "toko"), mesin::Daftar{mesin::Nilai("Fast & Fixed")});
  Zema lagi;
  EXPECT_EQ(lagi.saldo, 21);
  EXPECT_EQ(lagi.koin_ambil, std::vector<std::string>{"k3"});
  EXPECT_EQ(lagi.misi_selesai, std::vector<std::string>{"hall"});
  EXPECT_EQ(lagi.toko_dikunjungi, std::vector<std::string>{"Fast & Fixed"});
  // The coin mark survives a reload, so starting the wallet again on the same day does not make
  // the coin collectable twice.
  EXPECT_FALSE(lagi.ambil_koin("k3"));

  // Saves go through a temporary file renamed into place: nothing else is left in the folder.
  std::size_t berkas_ada = 0;
  for (auto& e : fs::directory_iterator(_folder)) berkas_ada += e.is_regular_file();
  EXPECT_EQ(berkas_ada, 1u);
}

TEST_F(UjiZema, BerkasKemarin) {
  tulis(berkas(),
        "[zema]\nsaldo = 50\ntanggal = \"2026-12-28\"\nkoin = [\"k1\", \"k2\"]\nmisi = [\"hall\"]\ntoko = [\"A\"]\n");
  const std::string isi_kemarin = baca(berkas());
  Zema z;
  // The balance carries over to the new day, while the three lists belong to one day and start
  // empty.
  EXPECT_EQ(z.saldo, 50);
  EXPECT_EQ(z.tanggal, "2026-12-29");
  EXPECT_TRUE(z.koin_ambil.empty());
  EXPECT_TRUE(z.misi_selesai.empty());
  EXPECT_TRUE(z.toko_dikunjungi.empty());
  EXPECT_EQ(baca(berkas()), isi_kemarin) << "the day check itself saves nothing";
  // k1 stands in yesterday's list in the file, yet it counts again today: 50 + 1 = 51, saved under
  // the new date.
  EXPECT_TRUE(z.ambil_koin("k1"));
  EXPECT_EQ(muat().teks("zema", "tanggal"), "2026-12-29");
  EXPECT_EQ(muat().bulat("zema", "saldo"), 51);
}

TEST_F(UjiZema, TengahMalamSaatBerjalan) {
  Zema z;
  ASSERT_TRUE(z.ambil_koin("k0"));
  ASSERT_TRUE(z.ambil_koin("k1"));
  ASSERT_TRUE(z.selesai("hall"));
  z.toko_dikunjungi = {"A", "B"};

  // The date changes under a living wallet, so the reset has to come from a later call and not
  // from the constructor.
  Sistem::ganti_tanggal("2026-12-30");
  // The summary runs no day check: yesterday's marks still show.
  const std::string r = z.ringkasan();
  EXPECT_NE(r.find("[v]  Visit the Event Hall  (+20)"), std::string::npos) << r;
  EXPECT_NE(r.find("City coins today: 2"), std::string::npos) << r;

  // The first coin of the new day empties the lists before it counts.
  EXPECT_TRUE(z.ambil_koin("k0"));
  EXPECT_EQ(z.tanggal, "2026-12-30");
  EXPECT_EQ(z.koin_ambil, std::vector<std::string>{"k0"});
  EXPECT_TRUE(z.misi_selesai.empty());
  EXPECT_TRUE(z.toko_dikunjungi.empty());
  // Two coins and the mission made 22 yesterday, and today's first coin makes 23. The mission
  // below then brings it to 43.
  EXPECT_EQ(z.saldo, 23);
  EXPECT_TRUE(z.selesai("hall")) << "missions count again on a new day";
  EXPECT_EQ(z.saldo, 43);
  EXPECT_NE(z.ringkasan().find("City coins today: 1"), std::string::npos);
}

TEST_F(UjiZema, TeksRingkasan) {
  Zema z;
  ASSERT_TRUE(z.selesai("hall"));
  ASSERT_TRUE(z.selesai("concierge"));
  ASSERT_TRUE(z.ambil_koin("k7"));
  // The entries above earned 20 + 5 + 1 = 26. Setting another number shows that the summary prints
  // the field and does not add up the marks.
  z.saldo = 35;
  EXPECT_EQ(z.ringkasan(),
            "TODAY'S MISSIONS  ·  balance 35 ZEMA\n"
            "[v]  Visit the Event Hall  (+20)\n"
            "[  ]  Work at an office desk  (+10)\n"
            "[  ]  Ride the escalator to L1  (+10)\n"
            "[v]  Say hi to the AI Concierge  (+5)\n"
            "[  ]  Visit 3 stores in Telvira Mall  (+10)\n"
            "[  ]  Join a meeting via Telvira Meet  (+15)\n"
            "[  ]  Collect 10 coins in the city  (+20)\n"
            "City coins today: 1");
}

TEST_F(UjiZema, BerkasRusakMemberiDompetBaru) {
  // The text breaks off inside the quoted date. Although the balance line before it is complete,
  // the whole file is rejected and 812 is not taken over.
  const std::string rusak = "[zema]\nsaldo = 812\ntanggal = \"2026-12-2";
  tulis(berkas(), rusak);
  Zema z;
  EXPECT_EQ(z.saldo, 0);
  EXPECT_TRUE(z.koin_ambil.empty());
  z.ringkasan();
  EXPECT_EQ(baca(berkas()), rusak) << "not overwritten before something is recorded";

  // A store visit is recorded: the new wallet is written, the damaged one is kept beside it.
  z.toko_dikunjungi.push_back("A");
  EXPECT_TRUE(z.simpan());
  EXPECT_EQ(muat().daftar("zema", "toko"), mesin::Daftar{mesin::Nilai("A")});
  EXPECT_EQ(baca(berkas(std::string(Zema::BERKAS) + ".rusak")), rusak);
}

TEST_F(UjiZema, NilaiSalahJenisDianggapTidakAda) {
  struct Kasus {
    const char* isi;
    std::int64_t saldo;
    std::vector<std::string> koin, misi, toko;
  };
  // In the first case the text "12" is not converted to a number, a lone string is not taken as a
  // list of one, and the 3 is dropped from the missions while its neighbours stay.
  const Kasus kasus[] = {
      {"[zema]\nsaldo = \"12\"\ntanggal = \"2026-12-29\"\nkoin = \"k1\"\nmisi = [\"hall\", 3, \"meet\"]\n"
       "toko = {\"A\": 1}\n",
       0,
       {},
       {"hall", "meet"},
       {}},
      // A date that is no text is no date: the day check takes today and empties the lists.
      {"[zema]\nsaldo = 7\ntanggal = 20261229\nkoin = [\"k1\"]\nmisi = [\"hall\"]\ntoko = [\"A\"]\n", 7, {}, {}, {}},
      // Keys outside the section are not the wallet's.
      {"[lain]\nsaldo = 9\n[zema]\nkoin = [\"k2\"]\ntanggal = \"2026-12-29\"\n", 0, {"k2"}, {}, {}},
  };
  for (auto& k : kasus) {
    // Prints the file text with a failure, which tells the cases of the loop apart.
    SCOPED_TRACE(k.isi);
    tulis(berkas(), k.isi);
    mesin::Setelan periksa;
    ASSERT_TRUE(periksa.muat(berkas())) << "a well-formed file, not a damaged one";
    Zema z;
    EXPECT_EQ(z.saldo, k.saldo);
    EXPECT_EQ(z.tanggal, "2026-12-29");
    EXPECT_EQ(z.koin_ambil, k.koin);
    EXPECT_EQ(z.misi_selesai, k.misi);
    EXPECT_EQ(z.toko_dikunjungi, k.toko);
    // Only the first case expects missions. A new case with a non-empty list must include "hall"
    // for this check to hold.
    if (!k.misi.empty()) {
      EXPECT_FALSE(z.selesai("hall")) << "already done today";
    }
  }
}

TEST_F(UjiZema, HariSeratusTigaPuluhTigaKoin) {
  Zema z(Zema::BERKAS_UJI);
  int dari_misi = 0;
  // All missions are completed before any coin is taken, even the one for collecting 10 coins:
  // selesai takes the caller's word and does not check the condition itself.
  for (auto& m : Zema::MISI) {
    auto hasil = z.selesai(m.id);
    ASSERT_TRUE(hasil) << m.id;
    dari_misi += hasil->hadiah;
  }
  // 20 + 10 + 10 + 5 + 10 + 15 + 20 = 90. With 43 coins at 1 each, the day ends at 133.
  EXPECT_EQ(dari_misi, 90);
  for (auto& id : semua_koin()) EXPECT_TRUE(z.ambil_koin(id));
  EXPECT_EQ(z.saldo, 133);
  // Nothing more to earn that day.
  for (auto& m : Zema::MISI) EXPECT_FALSE(z.selesai(m.id));
  for (auto& id : semua_koin()) EXPECT_FALSE(z.ambil_koin(id));
  EXPECT_EQ(z.saldo, 133);
  EXPECT_TRUE(fs::exists(berkas(Zema::BERKAS_UJI)));
  // A wallet given another file name leaves the default file alone.
  EXPECT_FALSE(fs::exists(berkas()));
  EXPECT_EQ(Zema(Zema::BERKAS_UJI).saldo, 133);
}

}  // namespace
