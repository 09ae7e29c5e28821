// The whole client in one process: the real controller, world, HUD and creator under Xvfb, a real
// server on loopback, and a second player that is a plain network object of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "mesin/antarmuka/kontrol.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/inti/putaran.hpp"
#include "mesin/inti/setelan.hpp"
#include "mesin/inti/sistem.hpp"
#include "skrip/hud.hpp"
#include "skrip/isi.hpp"
#include "skrip/jaringan.hpp"
#include "skrip/konfig.hpp"
#include "skrip/pemain_jauh.hpp"
#include "skrip/pemain_lokal.hpp"
#include "skrip/pembuat_avatar.hpp"
#include "skrip/utama.hpp"
#include "uji/server/alat_uji.hpp"

namespace {

using json = nlohmann::json;
using skrip::Jaringan;
using skrip::Utama;

mesin::Tugas<> simpan_hasil(mesin::Tugas<bool> t, std::optional<bool>* keluar) { *keluar = co_await t; }

class UjiUtama : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data = uji::folder_sementara("telvira-utama-uji");
    setenv("TELVIRA_DATA_DIR", data.c_str(), 1);
    putaran = new mesin::Putaran;
    mesin::SetelanJendela s;
#ifdef TELVIRA_UJI_GAMBAR
    s.lebar = 1280;
    s.tinggi = 720;
#else
    s.lebar = 480;
    s.tinggi = 270;
#endif
    s.judul = "uji utama";
    jendela = new mesin::Jendela(s);
    antarmuka = new mesin::ui::Antarmuka(*jendela);
    server = new uji::ServerUji;
    setenv("TELVIRA_HOST", "127.0.0.1", 1);
    setenv("TELVIRA_PORT", std::to_string(server->port()).c_str(), 1);
    setenv("TELVIRA_SKEMA", "http", 1);
    setenv("TELVIRA_KUNCI_SERVER", uji::KUNCI_UJI, 1);
    skrip::Konfig::muat_ulang();
    Jaringan::utama().id_platform = [] { return std::string("platform-uji-utama-0001"); };
  }
  static void TearDownTestSuite() {
    putaran->atur_pembuat_adegan(nullptr);
    Jaringan::utama().tutup();
    delete server;
    delete antarmuka;
    delete jendela;
    delete putaran;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void TearDown() override {
    putaran->atur_pembuat_adegan(nullptr);
    Jaringan::utama().tutup();
    lain.reset();
    bingkai(2);
  }

  static void bingkai(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Drawing the whole city costs most of a frame and these checks read state, not pixels:
      // only every 15th frame is drawn (the pictures are taken after drawn frames).
      const bool gambar = (++nomor_bingkai % 15) == 0 || gambar_selalu;
      if (gambar) jendela->masukan();
      putaran->bingkai_sekali(1.0 / 60, gambar ? jendela : nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  template <class F>
  static bool sampai(F f, double detik = 60) {
    const auto batas = std::chrono::steady_clock::now() + std::chrono::duration<double>(detik);
    while (!f()) {
      if (std::chrono::steady_clock::now() > batas) return false;
      bingkai();
    }
    return true;
  }

  Utama& mulai_klien() {
    putaran->atur_pembuat_adegan([] { return std::make_unique<Utama>(*jendela); });
    EXPECT_TRUE(sampai([] { return utama() && utama()->tahap() == Utama::Tahap::pembuat; }));
    return *utama();
  }
  static Utama* utama() { return dynamic_cast<Utama*>(putaran->adegan()); }

  // Types a name into the creator and confirms, then waits for the city.
  void masuk(Utama& u, const std::string& nama) {
    u.pembuat->_isian_nama->atur_teks(nama);
    u.pembuat->_tombol_simpan->tekan();
    ASSERT_TRUE(sampai([&] { return u.di_dunia; }, 180)) << u.pembuat->_pesan->teks();
  }

  // The second player: a network object of its own, signed in with another device id.
  // `sebelum` subscribes to its events before the queued messages are handed out.
  Jaringan& pemain_lain(const std::string& nama, const std::function<void(Jaringan&)>& sebelum = {}) {
    lain = std::make_unique<Jaringan>();
    std::optional<bool> ok;
    mesin::Lingkup l;
    l.jalankan(simpan_hasil(lain->mulai(nama, json{{"pakaian", 3}}, "uji-perangkat-lain"), &ok));
    EXPECT_TRUE(sampai([&] { return ok.has_value(); }));
    EXPECT_TRUE(ok.value_or(false));
    if (sebelum) sebelum(*lain);
    lain->mulai_proses();
    return *lain;
  }

  static bool log_berisi(Utama& u, const std::string& teks) {
    for (const auto& b : u.hud->baris_log())
      if (b == teks) return true;
    return false;
  }

  static inline std::filesystem::path data;
  static inline mesin::Putaran* putaran = nullptr;
  static inline int nomor_bingkai = 0;
  static inline bool gambar_selalu = false;
  static inline mesin::Jendela* jendela = nullptr;
  static inline mesin::ui::Antarmuka* antarmuka = nullptr;
  static inline uji::ServerUji* server = nullptr;
  std::unique_ptr<Jaringan> lain;
};

// Start-up fills the creator from the account file; a damaged file gives the defaults and is kept
// aside (not lost) at the first save.
TEST_F(UjiUtama, AkunDibacaDanBerkasRusakTidakHilang) {
  const auto akun = data / "akun.cfg";
  struct Kasus {
    std::string isi;
    std::string nama;
    int pakaian;
  };
  const Kasus kasus[] = {
      {"[profil]\nnama = \"Sari\"\navatar = {\"pakaian\": 5, \"rambut\": 9}\n", "Sari", 5},
      {"[profil]\nnama = \"Sari\"\navatar = {\"pakaian\": 5", "", 0},
      {std::string("\0\x01\xff garbage", 12), "", 0},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.isi);
    std::filesystem::remove(data / "akun.cfg.rusak");
    { std::ofstream(akun, std::ios::binary) << k.isi; }
    Utama& u = mulai_klien();
    EXPECT_EQ(u.pembuat->_isian_nama->teks(), k.nama);
    EXPECT_EQ(u.pembuat->cfg.pakaian, k.pakaian);
    EXPECT_EQ(u.pembuat->cfg.rambut, k.nama.empty() ? 0 : 4);  // clamped
    EXPECT_FALSE(u.pembuat->_tombol_batal->tampil);
    EXPECT_EQ(u.pembuat->_tombol_simpan->teks, "Enter the World");
    putaran->atur_pembuat_adegan(nullptr);
  }
  // The last (damaged) file is kept aside when the creator saves.
  Utama& u = mulai_klien();
  u.pembuat->_isian_nama->atur_teks("  Rina  ");
  u.pembuat->_pilih("pakaian", 4);
  u.pembuat->_tombol_simpan->tekan();
  EXPECT_TRUE(std::filesystem::exists(data / "akun.cfg.rusak"));
  mesin::Setelan s;
  ASSERT_TRUE(s.muat(akun));
  EXPECT_EQ(s.teks("profil", "nama"), "Rina");
  EXPECT_EQ(s.peta("profil", "avatar").at("pakaian"), mesin::Nilai(4));
  ASSERT_TRUE(sampai([&] { return u.di_dunia; }, 180));
}

// Two players see each other, chat (log line and bubble on the right figure), see a wardrobe
// change, and one leaving disappears from the other's roster.
TEST_F(UjiUtama, DuaPemainBertemu) {
  Utama& u = mulai_klien();
  masuk(u, "Ani");
  EXPECT_EQ(u.hud->kontrol().online->teks(), "1 online");
  EXPECT_EQ(u.hud->kontrol().status->teks(), "");

  int b_lihat = 0;
  std::vector<std::string> chat_b;
  mesin::Lingkup l;
  Jaringan& b = pemain_lain("Budi", [&](Jaringan& j) {
    j.masuk.sambung(l, [&](const json& r) { b_lihat += r.value("id", "") == Jaringan::utama().id_saya; });
    j.snapshot.sambung(l, [&](const json& d) {
      for (auto& r : d) b_lihat += r.value("id", "") == Jaringan::utama().id_saya;
    });
    j.chat_masuk.sambung(
        l, [&](const std::string&, const std::string& n, const std::string& t) { chat_b.push_back(n + ": " + t); });
  });

  ASSERT_TRUE(sampai([&] { return u.lain.count(b.id_saya) == 1; }));
  EXPECT_EQ(u.hud->kontrol().online->teks(), "2 online");
  EXPECT_TRUE(log_berisi(u, "Budi joined."));
  b.kirim_gerak({3, 0, 20}, 0.5, "jalan");
  b.kirim_chat("halo Ani");
  ASSERT_TRUE(sampai([&] { return log_berisi(u, "Budi: halo Ani"); }));
  auto* figur = u.lain.at(b.id_saya)->avatar;
  EXPECT_TRUE(figur->gelembung->terlihat());
  EXPECT_EQ(figur->gelembung->teks(), "halo Ani");
  EXPECT_FALSE(u.pemain->avatar->gelembung->terlihat());

  b.kirim_avatar(json{{"pakaian", 7}, {"topi", 2}});
  ASSERT_TRUE(sampai([&] { return figur->cfg.pakaian == 7; }));
  EXPECT_EQ(figur->cfg.topi, 2);

  // Ours reach the other side: presence and chat (shown only when the server sends it back).
  u.hud->kirim_chat.pancar("halo Budi");
  ASSERT_TRUE(sampai([&] { return std::find(chat_b.begin(), chat_b.end(), "Ani: halo Budi") != chat_b.end(); }));
  EXPECT_GT(b_lihat, 0);
  ASSERT_TRUE(sampai([&] { return u.pemain->avatar->gelembung->terlihat(); }));

  b.tutup();
  ASSERT_TRUE(sampai([&] { return u.lain.empty(); }));
  EXPECT_TRUE(log_berisi(u, "Budi left."));
  EXPECT_EQ(u.hud->kontrol().online->teks(), "1 online");
}

// The server goes away: the roster empties, the status line says so, and once the server is back
// the client is in the world again with the roster rebuilt.
TEST_F(UjiUtama, SambungUlangSetelahServerMati) {
  Utama& u = mulai_klien();
  masuk(u, "Ani");
  Jaringan& b = pemain_lain("Budi");
  ASSERT_TRUE(sampai([&] { return u.lain.size() == 1; }));

  server->hentikan();
  ASSERT_TRUE(sampai([&] { return u.hud->kontrol().status->teks() == Utama::TEKS_PUTUS; }));
  EXPECT_TRUE(u.lain.empty());
  EXPECT_EQ(u.hud->kontrol().online->teks(), "1 online");
  bingkai(200);  // attempts fail while the server is down
  EXPECT_EQ(u.hud->kontrol().status->teks(), Utama::TEKS_PUTUS);

  ASSERT_TRUE(server->mulai());
  const auto mulai = std::chrono::steady_clock::now();
  ASSERT_TRUE(sampai([&] { return Jaringan::utama().tersambung() && u.hud->kontrol().status->teks().empty(); }));
  const double detik = std::chrono::duration<double>(std::chrono::steady_clock::now() - mulai).count();
  std::printf("reconnected %.2f s after the server restarted\n", detik);
  EXPECT_EQ(u.tahap(), Utama::Tahap::di_dunia);

  // The other player comes back too (its own attempt), and the roster has it again.
  std::optional<bool> ok;
  mesin::Lingkup l;
  l.jalankan(simpan_hasil(b.mulai("Budi", json::object(), "uji-perangkat-lain"), &ok));
  ASSERT_TRUE(sampai([&] { return ok.has_value(); }));
  ASSERT_TRUE(*ok);
  b.mulai_proses();
  ASSERT_TRUE(sampai([&] { return u.lain.count(b.id_saya) == 1; }));
}

// Logging out reloads the scene: a new controller, the creator in first-entry form with the saved
// account, and the next sign-in is the same account.
TEST_F(UjiUtama, KeluarKembaliKePembuat) {
  Utama& u = mulai_klien();
  masuk(u, "Dewi");
  const std::string id = Jaringan::utama().id_saya;
  u._minta_keluar();
  EXPECT_EQ(u.hud->id_pilih, "keluar");
  u._on_pilih("keluar", 1);  // Cancel
  EXPECT_EQ(u.hud->id_pilih, "");
  EXPECT_EQ(utama(), &u);
  u._minta_keluar();
  u._on_pilih("keluar", 0);
  ASSERT_TRUE(sampai([&] { return utama() && utama() != &u && utama()->tahap() == Utama::Tahap::pembuat; }));
  Utama& baru = *utama();
  EXPECT_FALSE(Jaringan::utama().tersambung());
  EXPECT_EQ(baru.pembuat->_isian_nama->teks(), "Dewi");
  EXPECT_FALSE(baru.di_dunia);
  baru.pembuat->_tombol_simpan->tekan();
  ASSERT_TRUE(sampai([&] { return baru.di_dunia; }, 180));
  EXPECT_EQ(Jaringan::utama().id_saya, id);
}

// Malformed records from the server and odd handler input never crash and never corrupt the
// roster; the account and wallet files stay intact.
TEST_F(UjiUtama, MasukanBurukDilewati) {
  Utama& u = mulai_klien();
  masuk(u, "Eka");
  const json buruk[] = {
      json("teks"),
      json(42),
      json(nullptr),
      json::object(),
      json::array({1, "a", nullptr, json::array()}),
      json::array({json{{"id", ""}, {"nama", "Kosong"}}}),
      json::array({json{{"id", 5}, {"p", "x"}}}),
      json::array({json{{"id", "q"}, {"nama", 3}, {"p", {1, 2}}, {"r", "x"}, {"a", 7}, {"av", "rusak"}}}),
      json::array({json{{"id", Jaringan::utama().id_saya}, {"nama", "Eka"}, {"p", {1e308, "x", 3}}}}),
  };
  for (const auto& b : buruk) {
    u._on_snapshot(b);
    u._on_masuk(b);
  }
  u._on_keluar("tidak-ada");
  u._on_avatar("tidak-ada", json{{"pakaian", 3}});
  u._on_chat("", "", "");
  u._on_chat("tidak-ada", "X", std::string(5000, 'x'));
  EXPECT_EQ(u.lain.size(), 1u);  // only "q": a partial record for an unknown id adds nobody
  EXPECT_TRUE(u.lain.count("q"));
  bingkai(5);
  // A full-sized chat of raw bytes from the server is only logged.
  server->di_server([&] { server->srv().uji_siarkan(Jaringan::OP_CHAT, "{\"id\":1,\"nama\":[1],\"t\":{}}"); });
  server->di_server([&] { server->srv().uji_siarkan(Jaringan::OP_SNAPSHOT, "[{\"id\":"); });
  bingkai(20);
  mesin::Setelan s;
  EXPECT_TRUE(s.muat(data / "akun.cfg"));
  EXPECT_EQ(s.teks("profil", "nama"), "Eka");
}

// A server that closes in the middle of world entry: the creator shows the failure and its button
// works again; confirming once the server is back enters the world.
TEST_F(UjiUtama, ServerMatiSaatMasuk) {
  Utama& u = mulai_klien();
  server->hentikan();
  u.pembuat->_isian_nama->atur_teks("Fajar");
  u.pembuat->_tombol_simpan->tekan();
  EXPECT_TRUE(u.pembuat->_tombol_simpan->nonaktif);
  ASSERT_TRUE(sampai([&] { return u.tahap() == Utama::Tahap::pembuat; }, 30));
  EXPECT_FALSE(u.pembuat->_tombol_simpan->nonaktif);
  const std::string pesan = u.pembuat->_pesan->teks();
  EXPECT_NE(pesan.find(" Check your internet connection and tap the button again."), std::string::npos) << pesan;
  ASSERT_TRUE(server->mulai());
  u.pembuat->_tombol_simpan->tekan();
  ASSERT_TRUE(sampai([&] { return u.di_dunia; }, 180));
}

// The server goes away while the world is being prepared: the loss comes before the world exists,
// so no reconnect loop starts; the world is entered offline, quietly, until the application returns
// from the background. (Needs the catalogue not yet loaded in this process, as in a fresh client.)
TEST_F(UjiUtama, ServerMatiSaatMenyiapkan) {
  if (skrip::Isi::ambil(skrip::Isi::_jalur(skrip::Isi::MODEL[0]))) GTEST_SKIP() << "catalogue already loaded";
  Utama& u = mulai_klien();
  u.pembuat->_isian_nama->atur_teks("Hana");
  u.pembuat->_tombol_simpan->tekan();
  ASSERT_TRUE(sampai([&] { return u.tahap() == Utama::Tahap::menyiapkan; }, 30));
  server->hentikan();
  ASSERT_TRUE(sampai([&] { return u.di_dunia; }, 180));
  bingkai(30);
  EXPECT_FALSE(Jaringan::utama().tersambung());
  EXPECT_EQ(u.hud->kontrol().status->teks(), "");
  EXPECT_EQ(u.tahap(), Utama::Tahap::di_dunia);
  // Returning from the background without a connection starts the loop; it ends once the server is back.
  mesin::Sistem::kembali_aktif().pancar();
  EXPECT_EQ(u.hud->kontrol().status->teks(), Utama::TEKS_PUTUS);
  ASSERT_TRUE(server->mulai());
  ASSERT_TRUE(sampai([&] { return Jaringan::utama().tersambung() && u.hud->kontrol().status->teks().empty(); }, 120));
}

}  // namespace

namespace {

// Pictures to look at (kept in the build folder) at 1280 × 720: the creator, world entry's
// progress, and two players chatting in the plaza. Only in the binary with the large window.
#ifdef TELVIRA_UJI_GAMBAR
TEST_F(UjiUtama, Gambar) {
  gambar_selalu = true;
  Utama& u = mulai_klien();
  bingkai(10);
  EXPECT_TRUE(jendela->tangkap_png(TELVIRA_UJI_KELUAR "/utama-pembuat.png"));
  u.pembuat->_isian_nama->atur_teks("Ani");
  u.pembuat->_pilih("pakaian", 6);
  u.pembuat->_tombol_simpan->tekan();
  bool kemajuan = false;
  ASSERT_TRUE(sampai(
      [&] {
        if (!kemajuan && skrip::Isi::sedang_memuat() && skrip::Isi::kemajuan() > 0.3f) {
          kemajuan = true;
          jendela->tangkap_png(TELVIRA_UJI_KELUAR "/utama-kemajuan.png");
        }
        return u.di_dunia;
      },
      180));
  Jaringan& b = pemain_lain("Budi");
  ASSERT_TRUE(sampai([&] { return u.lain.size() == 1; }));
  // Budi stands in front of Ani, on the forecourt, and both say something.
  b.kirim_gerak({-1.2, 0.01, 22.5}, 0.6, "lambai");
  b.kirim_chat("Welcome to Telvira!");
  u.hud->kirim_chat.pancar("Hi Budi, nice city");
  ASSERT_TRUE(
      sampai([&] { return u.pemain->avatar->gelembung->terlihat() && log_berisi(u, "Budi: Welcome to Telvira!"); }));
  bingkai(30);
  EXPECT_TRUE(jendela->tangkap_png(TELVIRA_UJI_KELUAR "/utama-plaza-chat.png"));
}
#endif

}  // namespace

namespace {

// Editing the avatar in the world: the HUD stops, the creator opens in its editing form; Save
// dresses and sends the new wardrobe and keeps the name; Cancel keeps the old one and sends nothing.
TEST_F(UjiUtama, UbahAvatar) {
  Utama& u = mulai_klien();
  masuk(u, "Gita");
  Jaringan& b = pemain_lain("Budi");
  std::vector<json> dilihat;
  mesin::Lingkup l;
  b.avatar_berubah.sambung(l, [&](const std::string&, const json& av) { dilihat.push_back(av); });
  ASSERT_TRUE(sampai([&] { return u.lain.size() == 1; }));

  const int awal = u.cfg_avatar.pakaian;
  u.hud->ubah_avatar.pancar();
  EXPECT_FALSE(u.hud->aktif);
  EXPECT_TRUE(u.pembuat->tampil);
  EXPECT_FALSE(u.pembuat->_isian_nama->dapat_diubah);
  EXPECT_EQ(u.pembuat->_tombol_simpan->teks, "Save");
  u.pembuat->_pilih("pakaian", 9);
  u.pembuat->_tombol_batal->tekan();
  EXPECT_FALSE(u.pembuat->tampil);
  EXPECT_TRUE(u.hud->aktif);
  EXPECT_EQ(u.cfg_avatar.pakaian, awal);
  bingkai(30);
  EXPECT_TRUE(dilihat.empty());

  u.hud->ubah_avatar.pancar();
  EXPECT_EQ(u.pembuat->cfg.pakaian, awal) << "the next edit starts from the current wardrobe";
  u.pembuat->_pilih("pakaian", 11);
  u.pembuat->_isian_nama->atur_teks("Lain");  // read-only in the form; the name is not taken
  u.pembuat->_tombol_simpan->tekan();
  EXPECT_FALSE(u.pembuat->tampil);
  EXPECT_TRUE(u.hud->aktif);
  EXPECT_EQ(u.nama, "Gita");
  EXPECT_EQ(u.pemain->avatar->cfg.pakaian, 11);
  ASSERT_TRUE(sampai([&] { return !dilihat.empty(); }));
  EXPECT_EQ(dilihat.back().value("pakaian", -1), 11);
  mesin::Setelan s;
  ASSERT_TRUE(s.muat(data / "akun.cfg"));
  EXPECT_EQ(s.teks("profil", "nama"), "Gita");
  EXPECT_EQ(s.peta("profil", "avatar").at("pakaian"), mesin::Nilai(11));
}

}  // namespace
