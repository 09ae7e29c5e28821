/*
 * Steps a frame loop by hand and checks when waiting coroutines resume, in what order and on which
 * thread. A test makes a Putaran, starts tasks in a Lingkup, and each bingkai_sekali then moves
 * time on and resumes the tasks that are due. The Lingkup owns its tasks, so destroying it ends
 * them wherever they wait; it is declared after the Putaran and so goes first. The last tests
 * check that signal subscriptions follow the same ownership.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesin/inti/putaran.hpp"

using namespace mesin;

namespace {

constexpr double BINGKAI = 1.0 / 60.0;

struct Catatan {
  std::vector<std::string> baris;
  void operator()(std::string s) { baris.push_back(std::move(s)); }
};

// nama is taken by value so that the coroutine keeps its own copy across the wait. c is only a
// reference, so the Catatan must outlive the task.
Tugas<> tunggu_lalu_catat(Catatan& c, std::string nama, int bingkai) {
  co_await tunggu_bingkai(bingkai);
  c(nama);
}

TEST(Tunggu, BingkaiDilanjutkanSesuaiUrutanMenunggu) {
  Putaran p;
  Catatan c;
  Lingkup l;
  l.jalankan(tunggu_lalu_catat(c, "a", 1));
  l.jalankan(tunggu_lalu_catat(c, "b", 2));
  l.jalankan(tunggu_lalu_catat(c, "c", 1));
  EXPECT_TRUE(c.baris.empty()) << "nothing resumes before the next frame";
  p.bingkai_sekali(BINGKAI);
  EXPECT_EQ(c.baris, (std::vector<std::string>{"a", "c"}));
  p.bingkai_sekali(BINGKAI);
  EXPECT_EQ(c.baris, (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(l.jumlah_tugas(), 0u) << "finished tasks free themselves";
}

Tugas<> hitung_tik(std::vector<std::uint64_t>& tik_saat_bangun, int n) {
  co_await tunggu_tik(n);
  // The tick is read at the moment of waking; after the frame the loop may already have run
  // further ticks.
  tik_saat_bangun.push_back(Putaran::utama().nomor_tik());
}

TEST(Tunggu, TikMengikutiWaktuBukanBingkai) {
  Putaran p;
  Lingkup l;
  std::vector<std::uint64_t> bangun;
  l.jalankan(hitung_tik(bangun, 3));
  // A frame of 1/30 s holds two ticks: the third tick falls in the second frame.
  p.bingkai_sekali(2 * BINGKAI);
  EXPECT_TRUE(bangun.empty());
  p.bingkai_sekali(2 * BINGKAI);
  ASSERT_EQ(bangun.size(), 1u);
  EXPECT_EQ(bangun[0], 3u) << "resumed right after its tick, before the fourth";
  EXPECT_EQ(p.nomor_tik(), 4u);
}

TEST(Tunggu, BingkaiLambatTidakMeledakkanTik) {
  Putaran p;
  // At 60 ticks a second, 5 s would owe 300 ticks. The cap on ticks per frame keeps one slow frame
  // from causing a still slower one.
  p.bingkai_sekali(5.0);
  EXPECT_EQ(p.nomor_tik(), static_cast<std::uint64_t>(Putaran::TIK_MAKS_PER_BINGKAI));
}

Tugas<> tunggu_detik_lalu(Catatan& c, std::string nama, double s) {
  co_await tunggu_detik(s);
  // The time is noted in rounded tenths of a second, so small errors from adding 0.1 repeatedly do
  // not change the text: 0.2 s gives 2.
  c(nama + "@" + std::to_string(static_cast<int>(Putaran::utama().waktu() * 10 + 0.5)));
}

TEST(Tunggu, DetikMemakaiWaktuPutaran) {
  Putaran p;
  Catatan c;
  Lingkup l;
  l.jalankan(tunggu_detik_lalu(c, "lama", 0.5));
  l.jalankan(tunggu_detik_lalu(c, "cepat", 0.2));
  for (int i = 0; i < 6; ++i) p.bingkai_sekali(0.1);
  EXPECT_EQ(c.baris, (std::vector<std::string>{"cepat@2", "lama@5"}));
}

Tugas<int> anak(int n) {
  co_await tunggu_bingkai();
  co_return n * 2;
}

Tugas<> induk(Catatan& c) {
  // Each anak waits one frame. The first frame yields 3 * 2 = 6 and starts the second call at
  // once; the next frame yields 6 * 2 = 12.
  int a = co_await anak(3);
  int b = co_await anak(a);
  c("hasil " + std::to_string(b));
}

TEST(Tunggu, TugasBersarangMengembalikanNilai) {
  Putaran p;
  Catatan c;
  Lingkup l;
  l.jalankan(induk(c));
  p.bingkai_sekali(BINGKAI);
  EXPECT_TRUE(c.baris.empty());
  p.bingkai_sekali(BINGKAI);
  EXPECT_EQ(c.baris, (std::vector<std::string>{"hasil 12"}));
}

// An object whose task touches its own members: destroying it must end the task for good.
struct Pemilik {
  int* hitung;
  Lingkup lingkup;  // last member: its tasks end first
  // putar keeps this across its waits, so the object must stay at one address while the task
  // lives. hitung is set before the task starts.
  explicit Pemilik(int* h) : hitung(h) { lingkup.jalankan(putar()); }
  Tugas<> putar() {
    for (;;) {
      co_await tunggu_bingkai();
      ++*hitung;
      co_await anak(1);  // also suspended inside a nested task
    }
  }
};

TEST(Tunggu, PemilikDihancurkanMengakhiriTugasnya) {
  Putaran p;
  int hitung = 0;
  auto pemilik = std::make_unique<Pemilik>(&hitung);
  for (int i = 0; i < 4; ++i) p.bingkai_sekali(BINGKAI);
  // One round takes two frames, one for the loop's own wait and one inside anak, so the count
  // rises in frames 1 and 3.
  EXPECT_EQ(hitung, 2);
  pemilik.reset();
  for (int i = 0; i < 4; ++i) p.bingkai_sekali(BINGKAI);
  EXPECT_EQ(hitung, 2) << "nothing resumed after destruction";
}

TEST(Tunggu, TugasYangMenghancurkanTugasLainDalamBingkaiSama) {
  Putaran p;
  Catatan c;
  auto korban = std::make_unique<Lingkup>();
  Lingkup pelaku;
  // The lambda is a temporary that is gone when the task resumes, so it captures nothing and takes
  // what it needs as a parameter, which the coroutine frame keeps. This task is started first and
  // so resumes before its victim.
  pelaku.jalankan([](std::unique_ptr<Lingkup>& k) -> Tugas<> {
    co_await tunggu_bingkai();
    k.reset();  // the other task is due in this same frame
  }(korban));
  korban->jalankan(tunggu_lalu_catat(c, "korban", 1));
  p.bingkai_sekali(BINGKAI);
  EXPECT_TRUE(c.baris.empty());
}

struct AdeganUji : Adegan {
  static inline int dibuat = 0, dihancurkan = 0, dilanjutkan = 0;
  Lingkup lingkup;
  AdeganUji() {
    ++dibuat;
    lingkup.jalankan([]() -> Tugas<> {
      co_await tunggu_detik(10);
      ++dilanjutkan;
    }());
  }
  ~AdeganUji() override { ++dihancurkan; }
};

TEST(Tunggu, MuatUlangAdeganMengakhiriTungguanLama) {
  Putaran p;
  Lingkup global;  // lives outside the scene, like the network object
  int global_jalan = 0;
  global.jalankan([](int& n) -> Tugas<> {
    for (;;) {
      co_await tunggu_bingkai();
      ++n;
    }
  }(global_jalan));
  p.atur_pembuat_adegan([] { return std::make_unique<AdeganUji>(); });
  p.bingkai_sekali(1.0);
  p.muat_ulang_adegan();
  EXPECT_EQ(AdeganUji::dihancurkan, 0) << "reload waits for the end of the frame";
  p.bingkai_sekali(1.0);
  EXPECT_EQ(AdeganUji::dibuat, 2);
  EXPECT_EQ(AdeganUji::dihancurkan, 1);
  // Twelve more seconds outlast the 10 s wait of both scenes, so a surviving old wait would make
  // the count 2. The global task counts each frame: 1 + 1 + 12 = 14.
  for (int i = 0; i < 12; ++i) p.bingkai_sekali(1.0);
  EXPECT_EQ(AdeganUji::dilanjutkan, 1) << "only the new scene's wait resumed";
  EXPECT_EQ(global_jalan, 14) << "global objects live on across the reload";
}

TEST(Tunggu, AkhirGambarSesudahGambar) {
  struct Layar : Tampilan {
    Catatan* c;
    bool masukan() override { return true; }
    void gambar() override { (*c)("gambar"); }
  } layar;
  Putaran p;
  Catatan c;
  layar.c = &c;
  Lingkup l;
  l.jalankan([](Catatan& c) -> Tugas<> {
    co_await tunggu_akhir_gambar();
    c("selesai");
  }(c));
  p.bingkai_sekali(BINGKAI, &layar);
  EXPECT_EQ(c.baris, (std::vector<std::string>{"gambar", "selesai"}));
}

TEST(Tunggu, OperasiAsioDilanjutkanDiUtasUtama) {
  Putaran p;
  Lingkup l;
  boost::asio::steady_timer timer(p.io());
  timer.expires_after(std::chrono::milliseconds(1));
  bool selesai = false;
  auto utas = std::this_thread::get_id();
  l.jalankan([](boost::asio::steady_timer& t, bool& s, std::thread::id utas) -> Tugas<> {
    auto ec = co_await tunggu_operasi<boost::system::error_code>([&](auto h) { t.async_wait(h); });
    EXPECT_FALSE(ec);
    EXPECT_EQ(std::this_thread::get_id(), utas);
    s = true;
  }(timer, selesai, utas));
  // The timer runs on real time but its handler is only served by the frames run here, so the loop
  // sleeps and steps, giving up after 200 rounds.
  for (int i = 0; i < 200 && !selesai; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    p.bingkai_sekali(BINGKAI);
  }
  EXPECT_TRUE(selesai);
}

TEST(Tunggu, OperasiYangPemiliknyaPergiTidakDilanjutkan) {
  Putaran p;
  auto l = std::make_unique<Lingkup>();
  boost::asio::steady_timer timer(p.io());
  timer.expires_after(std::chrono::milliseconds(1));
  bool dilanjutkan = false;
  l->jalankan([](boost::asio::steady_timer& t, bool& d) -> Tugas<> {
    co_await tunggu_operasi<boost::system::error_code>([&](auto h) { t.async_wait(h); });
    d = true;
  }(timer, dilanjutkan));
  // The timer is still pending and holds the completion handler, which must do nothing when it
  // fires for a task that is gone.
  l.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  for (int i = 0; i < 5; ++i) p.bingkai_sekali(BINGKAI);
  EXPECT_FALSE(dilanjutkan);
}

// A callback API whose object the resumed task destroys: resuming inside the callback would run
// the rest of the task on the stack of a function that is being destroyed.
struct SumberPanggilan {
  std::function<void(std::string)> panggil;
  std::string sisa = "data yang masih dibaca sesudah panggilan";
  void picu() {
    panggil("hasil");
    sisa += ".";  // the object must still be alive here
  }
};

TEST(Tunggu, OperasiDilanjutkanSesudahPenanganSelesai) {
  Putaran p;
  Lingkup l;
  auto sumber = std::make_unique<SumberPanggilan>();
  std::string hasil;
  l.jalankan([](std::unique_ptr<SumberPanggilan>& s, std::string& h) -> Tugas<> {
    h = co_await tunggu_operasi<std::string>([&](auto selesai) { s->panggil = selesai; });
    s.reset();
  }(sumber, hasil));
  // Posting makes picu run inside the frame. The task must then resume in that same frame, but
  // only after picu has returned, because it destroys the object.
  boost::asio::post(p.io(), [&] { sumber->picu(); });
  p.bingkai_sekali(BINGKAI);
  EXPECT_EQ(hasil, "hasil");
  EXPECT_FALSE(sumber);
}

TEST(Tunggu, OperasiYangSelesaiSeketika) {
  Putaran p;
  Lingkup l;
  int hasil = 0;
  // The handler is called before the starting function has returned, and the task must still get
  // its value, here without a single frame.
  l.jalankan([](int& h) -> Tugas<> { h = co_await tunggu_operasi<int>([](auto selesai) { selesai(7); }); }(hasil));
  EXPECT_EQ(hasil, 7);
}

TEST(Tunggu, KerjaLatarKembaliKeUtasUtama) {
  Putaran p;
  Lingkup l;
  auto utas = std::this_thread::get_id();
  std::thread::id utas_kerja;
  int hasil = 0;
  l.jalankan([](int& h, std::thread::id& uk, std::thread::id utas) -> Tugas<> {
    std::string teks(40, 'x');  // a capture that owns memory
    // The work owns a copy of teks, while uk refers to a variable of the test that is written on
    // the worker thread.
    auto kerja = [&uk, teks] {
      uk = std::this_thread::get_id();
      return static_cast<int>(teks.size()) + 2;
    };
    h = co_await tunggu_latar(kerja);
    EXPECT_EQ(std::this_thread::get_id(), utas);
  }(hasil, utas_kerja, utas));
  // A hasil of 0 means not finished yet; the work returns 40 + 2 = 42, so the loop can tell them
  // apart.
  for (int i = 0; i < 500 && hasil == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    p.bingkai_sekali(BINGKAI);
  }
  EXPECT_EQ(hasil, 42);
  EXPECT_NE(utas_kerja, utas);
}

TEST(Sinyal, LanggananBerakhirBersamaPelanggannya) {
  Sinyal<int> s;
  int jumlah = 0;
  auto a = std::make_unique<Lingkup>();
  Lingkup b;
  s.sambung(*a, [&](int n) { jumlah += n; });
  s.sambung(b, [&](int n) { jumlah += 10 * n; });
  s.pancar(1);
  // The weights show who was called: 1 + 10 here, and after a is gone only 10 more, giving 21.
  EXPECT_EQ(jumlah, 11);
  a.reset();
  s.pancar(1);
  EXPECT_EQ(jumlah, 21);
  EXPECT_EQ(s.jumlah(), 1u);
}

TEST(Sinyal, PenanganBolehMenghancurkanPemancar) {
  auto s = std::make_unique<Sinyal<>>();
  Lingkup l;
  int kedua = 0;
  // The first handler destroys the signal while pancar is still going through its subscribers, so
  // pancar must stop there without touching the signal again.
  s->sambung(l, [&] { s.reset(); });
  s->sambung(l, [&] { ++kedua; });
  s->pancar();
  EXPECT_FALSE(s);
  EXPECT_EQ(kedua, 0);
}

}  // namespace
