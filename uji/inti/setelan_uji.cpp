/*
 * Writes settings out as text and reads them back, checking that each value returns with its type
 * and that missing or damaged input reads as absent keys with the caller's default. A Setelan is
 * filled with atur, written with simpan and loaded into a second object with muat, so the values
 * compared come from the file. Each test gets a folder that the fixture makes before it and
 * removes after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "mesin/inti/setelan.hpp"

using namespace mesin;
namespace fs = std::filesystem;

namespace {

class SetelanUji : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name give each test its own folder, so runs side by side do not
    // write over each other.
    dir = fs::temp_directory_path() / ("setelan-uji-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by a killed run that had the same process id would otherwise bring old files
    // into this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Binary mode keeps line ends and control bytes as given. The stream is a temporary, so the file
  // is closed and complete when the statement ends.
  void tulis_mentah(const fs::path& p, const std::string& isi) { std::ofstream(p, std::ios::binary) << isi; }
  fs::path dir;
};

struct Kasus {
  const char* nama;
  Nilai nilai;
};

TEST_F(SetelanUji, NilaiKembaliDenganJenisnya) {
  const std::vector<Kasus> kasus = {
      {"teks", Nilai("Budi")},
      {"teks_kosong", Nilai("")},
      {"kutip_dan_garis_miring", Nilai("a \"b\" \\c\\ = [d] {e}")},
      {"baris_baru", Nilai("baris 1\nbaris 2\r\n\ttab")},
      {"bukan_ascii", Nilai("Toko · Kafé — • ─ 東京 🙂")},
      {"kendali", Nilai(std::string("a\x01z", 3))},
      {"bulat", Nilai(42)},
      {"negatif", Nilai(-7)},
      {"besar", Nilai(std::numeric_limits<std::int64_t>::max())},
      {"terkecil", Nilai(std::numeric_limits<std::int64_t>::min())},
      {"real", Nilai(3.25)},
      {"real_bulat", Nilai(2.0)},
      {"real_kecil", Nilai(-1.5e-12)},
      {"benar", Nilai(true)},
      {"salah", Nilai(false)},
      {"kosong", Nilai()},
      {"daftar_kosong", Nilai(Daftar{})},
      {"daftar", Nilai(Daftar{"k1", "k12", 3, 1.5, false})},
      {"peta_kosong", Nilai(Peta{})},
      {"bersarang",
       Nilai(Peta{{"pakaian", 3}, {"daftar", Daftar{Daftar{}, Peta{{"x", "]}\"="}}}}, {"kunci aneh = [", -1}})},
  };
  Setelan s;
  // The cases share one section and one file, so a value written with bad quoting would also spoil
  // the keys after it.
  for (auto& k : kasus) s.atur("uji", k.nama, k.nilai);
  s.atur("lain", "id", "kx-abc");
  const fs::path p = dir / "a.cfg";
  ASSERT_TRUE(s.simpan(p));

  Setelan baca;
  ASSERT_TRUE(baca.muat(p));
  for (auto& k : kasus) {
    // Presence is checked apart from the value, since the value alone might not tell the stored
    // empty Nilai of "kosong" from a missing key.
    EXPECT_TRUE(baca.ada("uji", k.nama)) << k.nama;
    EXPECT_EQ(baca.ambil("uji", k.nama), k.nilai) << k.nama << " as written: " << tulis_nilai(k.nilai);
  }
  EXPECT_EQ(baca.teks("lain", "id"), "kx-abc");
  EXPECT_EQ(baca.sebagai_teks(), s.sebagai_teks()) << "a second save writes the same file";
}

TEST_F(SetelanUji, BentukBerkasTerbaca) {
  Setelan s;
  s.atur("profil", "nama", "Sari");
  s.atur("profil", "avatar", Peta{{"pakaian", 2}, {"rambut", 1}});
  // nama comes before avatar, so keys keep the order they were set in rather than being sorted.
  EXPECT_EQ(s.sebagai_teks(), "[profil]\n\nnama=\"Sari\"\navatar={\"pakaian\": 2, \"rambut\": 1}\n");
  // Written by hand: spaces around '=', values spread over lines, comments.
  Setelan t;
  ASSERT_TRUE(t.muat_teks("; akun\n[profil]\nnama = \"Sari\"\navatar = {\n\"pakaian\": 2,\n\"rambut\": 1\n}\n"));
  EXPECT_EQ(t.peta("profil", "avatar").at("rambut"), Nilai(1));
}

TEST_F(SetelanUji, KunciAtauBerkasHilangMemberiBawaan) {
  Setelan s;
  EXPECT_FALSE(s.muat(dir / "tidak-ada.cfg"));
  EXPECT_EQ(s.teks("profil", "nama", "bawaan"), "bawaan");
  EXPECT_EQ(s.bulat("zema", "saldo", 5), 5);
  EXPECT_TRUE(s.daftar("zema", "koin").empty());
  s.atur("zema", "saldo", "bukan angka");
  EXPECT_EQ(s.bulat("zema", "saldo", 9), 9) << "a value of another type reads as missing";
}

TEST_F(SetelanUji, BerkasRusakTerbacaSebagaiKunciHilang) {
  const std::vector<std::string> rusak = {
      "[zema]\nsaldo=12\nkoin=[\"k1\", \"k2\"",  // cut mid-list
      "[zema]\nsaldo=12\ntanggal=\"2026-",       // cut mid-string
      "[zema\nsaldo=1\n",                        // broken heading
      "saldo=1\n",                               // key outside any section
      "[zema]\nsaldo=12abc\n",                   // not a value
      "[zema]\nsaldo=\n",                        // empty value
      "[zema]\nkoin={\"a\" 1}\n",                // map without colon
      std::string("\x00\xff\xfe garbage", 12),
      std::string(200, '['),  // deep nesting
  };
  for (auto& isi : rusak) {
    const fs::path p = dir / "rusak.cfg";
    tulis_mentah(p, isi);
    Setelan s;
    EXPECT_FALSE(s.muat(p)) << isi;
    // The first two rows hold a complete saldo=12 before the damage, yet -1 is expected: a failed
    // load keeps nothing from the lines it had already read.
    EXPECT_EQ(s.bulat("zema", "saldo", -1), -1) << isi;
  }
}

TEST_F(SetelanUji, SimpanTerputusSebelumGantiNamaMeninggalkanBerkasLama) {
  const fs::path p = dir / "zema.cfg";
  Setelan lama;
  lama.atur("zema", "saldo", 10);
  ASSERT_TRUE(lama.simpan(p));
  // A save killed before its rename leaves only a temporary file beside the real one.
  tulis_mentah(dir / "zema.cfg.tmp-99999", "[zema]\nsaldo=99\nkoin=[\"k");
  Setelan s;
  ASSERT_TRUE(s.muat(p));
  EXPECT_EQ(s.bulat("zema", "saldo"), 10);
  // The next save replaces the file whole.
  s.atur("zema", "saldo", 11);
  ASSERT_TRUE(s.simpan(p));
  Setelan t;
  ASSERT_TRUE(t.muat(p));
  EXPECT_EQ(t.bulat("zema", "saldo"), 11);
}

TEST_F(SetelanUji, SimpanKeFolderYangTakBisaDitulisGagal) {
  Setelan s;
  s.atur("a", "b", 1);
  // A regular file stands where the path needs a folder, so the save fails even for a user whom
  // file permissions do not stop.
  tulis_mentah(dir / "berkas", "x");
  EXPECT_FALSE(s.simpan(dir / "berkas" / "di-bawah-berkas.cfg"));
}

}  // namespace
