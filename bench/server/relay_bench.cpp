// The relay's period for N members walking circles 5-45 m around the centre, as telvira-bot's
// players do, every member moving every period, without sockets: each member's socket only
// counts what it is handed. Rows: everyone sees everyone, and interest management (10 m, far
// every 5th period, far records capped per period, the full rate in a crowd for the nearest 50
// or for the whole neighbourhood); with no member lagging, and with one in ten lagging (they get
// full states in place of lists). Prints medians over the periods:
//   lock ms     the period built with the world's lock held (the sockets' threads wait)
//   after ms    compressing its lists and handing them over, after the lock
//   cpu ms      the thread's CPU time for the whole period (steadier than the wall clock on a
//               busy machine)
//   KB/s/cl     what a member is handed a second (compressed where the relay compressed)
//   ./bench_relay [PERIODS] [ROWS]   (default 30, 100 ms apart as the relay runs them; ROWS: only
//                                     the rows whose "N name" holds this text)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/catatan.hpp"
#include "server/dunia.hpp"

namespace {

using Jam = std::chrono::steady_clock;
namespace jar = mesin::jaringan;

class SoketHitung : public server::Penyalur {
 public:
  explicit SoketHitung(bool lambat) : _lambat(lambat) {}
  void kirim(server::Keluaran k) override { byte += k.padat && !k.padat->empty() ? k.padat->size() : k.ukuran(); }
  void kirim_semua(std::vector<server::Keluaran> semua) override {
    for (auto& k : semua) kirim(std::move(k));
  }
  void putuskan() override {}
  bool tertinggal() const override { return _lambat; }
  bool terima_padat() const override { return true; }
  std::size_t byte = 0;

 private:
  bool _lambat;
};

struct Baris {
  const char* nama;
  std::size_t n;
  double radius_minat;
  int lambat_tiap;  // every this many members lags (0: none)
  std::size_t dekat_maks = 50;  // crowds: the full rate for the nearest (0: the whole neighbourhood)
};

constexpr Baris BARIS[] = {
    {"everyone, none lagging", 1000, 0, 0},       {"everyone, 1 in 10 lagging", 1000, 0, 10},
    {"interest, none lagging", 1000, 10, 0},      {"interest, 1 in 10 lagging", 1000, 10, 10},
    {"interest, none lagging", 3000, 10, 0},      {"interest, 1 in 10 lagging", 3000, 10, 10},
    {"interest, no crowd cap", 3000, 10, 0, 0},   {"interest, no cap, 1/10 lag", 3000, 10, 10, 0},
};

// The relay's thread's own CPU time: what a period costs however busy the machine is.
double cpu_benang_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void jalankan(const Baris& b, int periode) {
  boost::asio::io_context io;
  std::mutex kunci;
  server::PengaturanDunia p;
  p.radius_minat = b.radius_minat;
  p.dekat_maks = b.dekat_maks;
  server::Dunia dunia(io, kunci, p);
  std::vector<std::shared_ptr<SoketHitung>> soket;
  std::vector<std::string> id;
  for (std::size_t i = 0; i < b.n; ++i) {
    soket.push_back(std::make_shared<SoketHitung>(b.lambat_tiap > 0 && i % b.lambat_tiap == 1));
    id.push_back("b" + std::to_string(100000 + i));
    dunia.gabung(soket.back(), id.back(), "Bot " + std::to_string(i));
  }
  auto gerak = [&](int langkah) {
    char buf[160];
    for (std::size_t i = 0; i < b.n; ++i) {
      const double sudut = langkah * 0.05 + i, r = 5 + i % 40;
      std::snprintf(buf, sizeof buf, R"({"p":[%.2f,%.2f,%.2f],"r":%.2f,"a":"jalan"})", r * std::cos(sudut),
                    (langkah % 100) / 100.0, r * std::sin(sudut), sudut);
      dunia.terima(soket[i].get(), id[i], jar::Op::gerak, buf);
    }
  };
  for (int i = 0; i < 3; ++i) gerak(i), dunia.detak();  // the joins go out
  for (auto& s : soket) s->byte = 0;
  std::vector<double> kunci_ms, sesudah_ms, cpu_ms;
  for (int i = 0; i < periode; ++i) {
    gerak(i + 3);
    const double c0 = cpu_benang_ms();
    const auto t0 = Jam::now();
#ifdef RELAY_SATU_LANGKAH  // a build of the relay without the two steps: all of it under the lock
    dunia.detak();
    const auto t1 = Jam::now();
#else
    auto s = dunia.detak_bangun();
    const auto t1 = Jam::now();
    server::Dunia::serahkan(std::move(s));
#endif
    const auto t2 = Jam::now();
    cpu_ms.push_back(cpu_benang_ms() - c0);
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(100));  // movement stays within its rate
    kunci_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    sesudah_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::size_t total = 0, lambat = 0, n_lambat = 0;
  for (auto& s : soket) {
    total += s->byte;
    if (s->tertinggal()) lambat += s->byte, ++n_lambat;
  }
  const double detik = periode * 0.1;
  std::printf("%5zu  %-27s %8.2f %8.2f %8.2f %10.1f %12.1f\n", b.n, b.nama, median(kunci_ms), median(sesudah_ms),
              median(cpu_ms),
              (total - lambat) / double(b.n - n_lambat) / detik / 1024,
              n_lambat ? lambat / double(n_lambat) / detik / 1024 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int periode = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const std::string saring = argc > 2 ? argv[2] : "";
  server::catat_senyap(true);
  std::printf("%5s  %-27s %8s %8s %8s %10s %12s\n", "N", "relay", "lock ms", "after ms", "cpu ms", "KB/s/cl",
              "lagging KB/s");
  for (const auto& b : BARIS)
    if ((std::to_string(b.n) + " " + b.nama).find(saring) != std::string::npos) jalankan(b, periode);
}
