// The event feed against our own game server's feed endpoint, on loopback, on the loop's io_context.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "mesin/inti/putaran.hpp"
#include "server/server.hpp"
#include "skrip/acara.hpp"
#include "skrip/konfig.hpp"

namespace {

namespace fs = std::filesystem;
using skrip::Acara;

// Writes a sibling file first and then renames it, which on POSIX replaces an existing target in
// one step.
void tulis(const fs::path& p, const std::string& isi) {
  // Through a rename, so the server never reads half a file.
  fs::path baru = p;
  baru += ".baru";
  {
    // The block ends the stream's life, so the text is flushed and closed before the rename.
    std::ofstream f(baru, std::ios::binary);
    f << isi;
  }
  fs::rename(baru, p);
}

TEST(AcaraServer, FeedDariServerSendiri) {
  std::random_device rd;
  const fs::path folder = fs::temp_directory_path() / ("uji-acara-server-" + std::to_string(rd()));
  fs::create_directories(folder);
  ::setenv("TELVIRA_DATA_DIR", folder.c_str(), 1);
  const fs::path berkas = folder / "acara.json";
  tulis(berkas, R"([{"id":9,"judul":"Job Fair","booth":[{"nama":"A1","status":"LOCKED"},"x",{}]}])");

  mesin::Putaran putaran;
  server::Pengaturan p;
  p.folder = folder;
  // Port 0 asks the system for a free port, which is why TELVIRA_PORT can only be filled in after
  // mulai().
  p.port = 0;
  p.senyap = true;
  p.berkas_acara = berkas;
  server::Server srv(putaran.io(), p);
  ASSERT_TRUE(srv.mulai());
  ::setenv("TELVIRA_HOST", "127.0.0.1", 1);
  ::setenv("TELVIRA_PORT", std::to_string(srv.port()).c_str(), 1);
  ::setenv("TELVIRA_SKEMA", "http", 1);
  skrip::Konfig::muat_ulang();

  // Steps the loop with zero simulated seconds, so the feed's 300 s timer stands still while real
  // time passes for the network. The limit is in wall-clock seconds.
  auto putar_sampai = [&](const std::function<bool()>& selesai, double batas = 10) {
    auto akhir = std::chrono::steady_clock::now() + std::chrono::duration<double>(batas);
    while (!selesai() && std::chrono::steady_clock::now() < akhir) {
      putaran.bingkai_sekali(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return selesai();
  };

  {
    Acara acara(putaran);
    int siap = 0;
    mesin::Lingkup pelanggan;
    acara.siap.sambung(pelanggan, [&](const std::vector<skrip::DataAcara>&) { ++siap; });
    acara.muat();
    ASSERT_TRUE(putar_sampai([&] { return siap == 1; }));
    ASSERT_EQ(acara.daftar.size(), 1u);
    const auto& e = acara.daftar[0];
    EXPECT_EQ(e.ruang_dasar(), "metaverse-acara-9");
    // Of the three booth entries the string "x" is dropped and {} is kept. Numbering follows the
    // kept entries, so {} becomes booth 2.
    ASSERT_EQ(e.booth.size(), 2u);
    EXPECT_EQ(e.booth[0].teks_papan(), "BOOKED\nA1");
    EXPECT_EQ(e.booth[1].ruang, "metaverse-acara-9-booth-2");

    // The server's file changes; the feed sees it at its next fetch, 300 s after the last one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a distinct modification time
    tulis(berkas, R"([{"judul":"Expo"},{"judul":"Talk"}])");
    // 299 steps of one second stop just short of the interval. The 0.3 s wait that follows would
    // let a premature reply arrive, and the next single step reaches 300.
    for (int i = 0; i < 299; ++i) putaran.bingkai_sekali(1.0);
    putar_sampai([] { return false; }, 0.3);
    EXPECT_EQ(siap, 1);
    putaran.bingkai_sekali(1.0);
    ASSERT_TRUE(putar_sampai([&] { return siap == 2; }));
    ASSERT_EQ(acara.daftar.size(), 2u);
    EXPECT_EQ(acara.daftar[1].judul, "Talk");
  }

  srv.hentikan();
  // The environment outlives this test, so it is cleared and the configuration reloaded for
  // whatever runs next in the process.
  for (const char* v : {"TELVIRA_DATA_DIR", "TELVIRA_HOST", "TELVIRA_PORT", "TELVIRA_SKEMA"}) ::unsetenv(v);
  skrip::Konfig::muat_ulang();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
