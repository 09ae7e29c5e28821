// The avatar creator on the real toolkit, figure and offscreen view: its two forms, the name rules
// on typed and pasted text, picks and the preview's wave, the confirm button's guard, About.
#include <gtest/gtest.h>

#include <cmath>

#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/pandangan.hpp"
#include "skrip/pembuat_avatar.hpp"
#include "skrip/tema.hpp"
#include "skrip/tentang.hpp"
#include "uji/utama/bantu_utama.hpp"

namespace {

using json = nlohmann::json;
using skrip::PembuatAvatar;

// Exercises the avatar creator by filling its fields, pressing its buttons and running frames on
// the shared window. Each test gets a fresh `PembuatAvatar`; its confirm signal appends name and
// wardrobe to `hasil` and its cancel signal raises `batal`, so tests read outcomes there and the
// visible state from the controls. Time is simulated at 1/60 s per frame through `uji::bingkai`,
// which makes the animation checks independent of the machine's speed. The window and the loaded
// avatar files are shared by the tests in the process.
class UjiPembuat : public ::testing::Test {
 protected:
  // The size passed to `klien` counts only on its first call in the process. It has to come before
  // `muat_avatar`, which runs frames and would otherwise create the window at the default 480 by
  // 270.
  void SetUp() override {
    uji::klien(1280, 720);
    ASSERT_EQ(uji::muat_avatar(), 0);
    p = std::make_unique<PembuatAvatar>(*uji::klien().jendela);
    p->selesai.sambung(l, [this](const std::string& n, const skrip::CfgAvatar& av) { hasil.emplace_back(n, av); });
    p->batal.sambung(l, [this] { ++batal; });
    uji::bingkai(2);
  }
  // The creator is destroyed while `hasil` and `batal`, which its handlers write to, still exist.
  // The shared loop then runs one frame without it.
  void TearDown() override {
    p.reset();
    uji::bingkai(1);
  }
  // Whether row `kunci`'s button i is drawn selected.
  bool terpilih(const std::string& kunci, std::size_t i) const {
    // Selection is read from the button's style: a border of 4 marks the chosen one. An unknown
    // row or index makes `at` throw.
    const auto& t = *p->_tombol.at(kunci).at(i);
    return t.gaya_normal && t.gaya_normal->tebal == 4;
  }
  int jumlah_terpilih(const std::string& kunci) const {
    int n = 0;
    for (std::size_t i = 0; i < p->_tombol.at(kunci).size(); ++i) n += terpilih(kunci, i);
    return n;
  }

  std::unique_ptr<PembuatAvatar> p;
  std::vector<std::pair<std::string, skrip::CfgAvatar>> hasil;
  int batal = 0;
  mesin::Lingkup l;
};

TEST_F(UjiPembuat, BarisBusanaLengkap) {
  EXPECT_EQ(p->_tombol.at("pakaian").size(), 18u);
  EXPECT_EQ(p->_tombol.at("rambut").size(), 5u);
  EXPECT_EQ(p->_tombol.at("topi").size(), 5u);
  EXPECT_EQ(p->_tombol.at("pakaian")[5]->teks, "Casual Women B");
  EXPECT_EQ(p->_tombol.at("rambut")[3]->teks, "Pigtails");
  EXPECT_EQ(p->_tombol.at("topi")[0]->teks, "None");
  EXPECT_EQ(p->_tombol.count("kacamata"), 0u);
}

// One form of the creator: `di_dunia` is the input given to `isi`, the other fields are what the
// controls must then show.
struct KasusBentuk {
  bool di_dunia;
  bool dapat_diubah, batal_tampil;
  const char* teks_simpan;
};

class UjiBentuk : public UjiPembuat, public ::testing::WithParamInterface<KasusBentuk> {};

TEST_P(UjiBentuk, IsiMenyiapkanBentuk) {
  const auto& k = GetParam();
  // A message is put up first, so the later check that it is hidden proves that `isi` clears it.
  p->tampilkan_pesan("lama", false);
  p->isi("Uji", skrip::Avatar::rapikan(json{{"pakaian", 5}, {"rambut", 3}}), k.di_dunia);
  uji::bingkai(1);
  EXPECT_EQ(p->_isian_nama->teks(), "Uji");
  EXPECT_EQ(p->_isian_nama->dapat_diubah, k.dapat_diubah);
  EXPECT_EQ(p->_tombol_batal->tampil, k.batal_tampil);
  EXPECT_EQ(p->_tombol_simpan->teks, k.teks_simpan);
  EXPECT_FALSE(p->_tombol_simpan->nonaktif);
  EXPECT_FALSE(p->_pesan->tampil);
  EXPECT_TRUE(terpilih("pakaian", 5));
  EXPECT_TRUE(terpilih("rambut", 3));
  EXPECT_TRUE(terpilih("topi", 0));
  // Together with the three checks above, a total of 3 means exactly one selected button in each
  // row. `topi` was not given and falls back to 0.
  EXPECT_EQ(jumlah_terpilih("pakaian") + jumlah_terpilih("rambut") + jumlah_terpilih("topi"), 3);
  EXPECT_EQ(p->_pratinjau->cfg.pakaian, 5);
}

INSTANTIATE_TEST_SUITE_P(Tabel, UjiBentuk,
                         ::testing::Values(KasusBentuk{false, true, false, "Enter the World"},
                                           KasusBentuk{true, false, true, "Save"}));

// The name as confirmed: trimmed, at most 20 characters whether typed or pasted; blank refused.
TEST_F(UjiPembuat, AturanNama) {
  // The limit counts characters, not bytes: the accented row has 21 characters of two bytes each
  // in UTF-8 and loses only the last, keeping 40 bytes.
  struct Baris {
    std::string masuk;  // pasted into an empty field
    std::string harap;  // raised by `selesai`; "" for refused
  };
  const Baris baris[] = {
      {"Rina", "Rina"},
      {"   Rina  ", "Rina"},
      {"\tBudi Santoso\t", "Budi Santoso"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
      {"ÄÖÜäöüßéèêëçñåøæœ¡¿½¾", "ÄÖÜäöüßéèêëçñåøæœ¡¿½"},
      {"     ", ""},
      {"", ""},
  };
  for (const auto& b : baris) {
    SCOPED_TRACE(b.masuk);
    hasil.clear();
    // An accepted name leaves the button disabled, and a press would then do nothing. Calling
    // `isi` again enables it and empties the field for the next row.
    p->isi("", skrip::Avatar::bawaan(), false);
    p->_isian_nama->tempel(b.masuk);
    p->_tombol_simpan->tekan();
    if (b.harap.empty()) {
      EXPECT_TRUE(hasil.empty());
      EXPECT_TRUE(p->_pesan->tampil);
      EXPECT_EQ(p->_pesan->teks(), "Please enter a display name first.");
      EXPECT_FALSE(p->_tombol_simpan->nonaktif);
    } else {
      ASSERT_EQ(hasil.size(), 1u);
      EXPECT_EQ(hasil[0].first, b.harap);
      EXPECT_TRUE(p->_tombol_simpan->nonaktif);
    }
  }
}

// A confirm disables the button until the caller enables it again; a second press does nothing.
TEST_F(UjiPembuat, TombolDitahanSelamaMenyambung) {
  p->isi("Ani", skrip::Avatar::bawaan(), false);
  p->_pilih("pakaian", 7);
  p->_pilih("topi", 4);
  p->_tombol_simpan->tekan();
  ASSERT_EQ(hasil.size(), 1u);
  EXPECT_EQ(hasil[0].second.pakaian, 7);
  EXPECT_EQ(hasil[0].second.topi, 4);
  // With `false` the message leaves the button disabled, so the next press adds nothing to
  // `hasil`. The call further down omits the argument, which enables the button again for a retry.
  p->tampilkan_pesan("Connecting to server...", false);
  p->_tombol_simpan->tekan();
  EXPECT_EQ(hasil.size(), 1u);
  EXPECT_TRUE(p->_pesan->tampil);
  p->tampilkan_pesan("Cannot connect to the server. Check your internet connection and tap the button again.");
  EXPECT_FALSE(p->_tombol_simpan->nonaktif);
  p->_tombol_simpan->tekan();
  EXPECT_EQ(hasil.size(), 2u);
}

TEST_F(UjiPembuat, PilihanMelambaiLaluDiam) {
  p->isi("Ani", skrip::Avatar::bawaan(), false);
  p->_pilih("rambut", 2);
  EXPECT_TRUE(terpilih("rambut", 2));
  EXPECT_FALSE(terpilih("rambut", 0));
  uji::bingkai(60);  // 1 s
  EXPECT_EQ(p->_pratinjau->anim, "lambai");
  p->_pilih("rambut", 1);
  // This is 126 frames, or 2.1 s, after the first pick, so a wave still running shows that the
  // second pick restarted it. The 12 frames that follow bring it to 1.3 s, so a wave ends between
  // 1.1 and 1.3 s after the latest pick.
  uji::bingkai(66);  // 1.1 s after the second pick
  EXPECT_EQ(p->_pratinjau->anim, "lambai");
  uji::bingkai(12);  // 1.3 s
  EXPECT_EQ(p->_pratinjau->anim, "diam");
  EXPECT_EQ(p->_pratinjau->cfg.rambut, 1);
}

TEST_F(UjiPembuat, MejaPutarBerputar) {
  const float awal = p->yaw_pratinjau();
  uji::bingkai(60);
  // Sixty frames make one simulated second, so the turntable's rate is 0.5 per second.
  EXPECT_NEAR(p->yaw_pratinjau() - awal, 0.5f, 0.02f);
  EXPECT_EQ(p->pandangan()->msaa(), 2);
}

TEST_F(UjiPembuat, BatalDanTentang) {
  p->isi("Uji", skrip::Avatar::rapikan(json{{"pakaian", 2}}), true);
  p->_tombol_tentang->tekan();
  uji::bingkai(2);
  ASSERT_NE(p->tentang(), nullptr);
  // Closing is checked a few frames later, not straight after the press. The form beneath must
  // keep its name, wardrobe and Cancel button.
  p->tentang()->tombol_tutup().tekan();
  uji::bingkai(3);
  EXPECT_EQ(p->tentang(), nullptr);
  EXPECT_EQ(p->_isian_nama->teks(), "Uji");
  EXPECT_TRUE(terpilih("pakaian", 2));
  EXPECT_TRUE(p->_tombol_batal->tampil);
  p->_tombol_batal->tekan();
  EXPECT_EQ(batal, 1);
  EXPECT_TRUE(hasil.empty());
}

// Pictures to look at (kept in the build folder): both forms, and the progress bar.
TEST_F(UjiPembuat, Gambar) {
  auto& j = *uji::klien().jendela;
  p->isi("Rina", skrip::Avatar::rapikan(json{{"pakaian", 4}, {"rambut", 2}}), false);
  uji::bingkai(20);
  EXPECT_TRUE(j.tangkap_png(TELVIRA_UJI_KELUAR "/pembuat-awal.png"));
  p->isi("Rina", skrip::Avatar::rapikan(json{{"pakaian", 4}, {"rambut", 2}, {"topi", 1}}), true);
  uji::bingkai(20);
  EXPECT_TRUE(j.tangkap_png(TELVIRA_UJI_KELUAR "/pembuat-edit.png"));
  // Goes back to the first-entry form with the wardrobe the creator holds. The message and
  // progress are set after `isi`, since `isi` hides an earlier message.
  p->isi("Rina", p->cfg, false);
  p->tampilkan_pesan("Preparing the world...", false);
  p->atur_kemajuan(0.6f);
  uji::bingkai(4);
  EXPECT_TRUE(j.tangkap_png(TELVIRA_UJI_KELUAR "/pembuat-kemajuan.png"));
}

}  // namespace
