// One tick of the local player among a city's worth of static bodies: 3,000 boxes of the sizes a
// district holds (kerbs, benches, walls, kiosks) scattered over 190 m, on a floor. The player walks
// and runs in wide circles through them, jumping now and then. Prints the median and the 99th
// percentile of the tick and of the camera boom over 3,000 ticks.
//   xvfb-run -a -s "-screen 0 1280x720x24" ./bench_pemain_lokal
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "mesin/fisika/dunia_fisika.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/avatar.hpp"
#include "skrip/isi.hpp"
#include "skrip/pemain_lokal.hpp"

using namespace mesin;
using namespace skrip;
using Jam = std::chrono::steady_clock;

namespace {

Tugas<> muat(int* hasil) { *hasil = co_await Isi::muat_jalur(Avatar::berkas()); }

double persentil(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()))];
}

}  // namespace

int main() {
  SetelanJendela s;
  s.lebar = 320;
  s.tinggi = 240;
  Jendela j(s);
  if (!j.siap()) return 1;
  {
    Lingkup l;
    int gagal = -1;
    l.jalankan(muat(&gagal));
    for (int i = 0; i < 5000 && gagal < 0; ++i) {
      j.masukan();
      Putaran::utama().bingkai_sekali(1.0 / 60, &j);
    }
    if (gagal != 0) return 1;
  }
  DuniaFisika fisika;
  fisika.tambah_kotak({200, 1, 200}, {{0, -0.5f, 0}});
  std::mt19937 acak(7);
  std::uniform_real_distribution<float> posisi(-95, 95), ukuran(0.3f, 4.0f);
  for (int i = 0; i < 3000; ++i) {
    const Ogre::Vector3 u(ukuran(acak), ukuran(acak) * 0.6f, ukuran(acak));
    Ogre::Vector3 p(posisi(acak), u.y / 2, posisi(acak));
    if (p.length() < 6) p.x += 8;
    fisika.tambah_kotak(u, {p});
  }
  auto* pemain = j.ruang().akar().tambah<PemainLokal>(fisika, Ogre::Vector3(0, 0.05f, 0));
  std::vector<double> tik, lengan;
  std::size_t kirim = 0;
  Lingkup l;
  pemain->gerak_terkirim.sambung(l, [&](const Gerak&) { ++kirim; });
  for (int i = 0; i < 3000; ++i) {
    const float a = i * 0.004f;
    pemain->arah_joystick = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    pemain->lari = (i / 600) % 2 == 1;
    pemain->minta_lompat = i % 200 == 0;
    const auto t0 = Jam::now();
    pemain->_tik(1.0f / 60);
    const auto t1 = Jam::now();
    pemain->_pasang_kamera();
    const auto t2 = Jam::now();
    tik.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    lengan.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::printf("static bodies: %zu, ticks: 3000, messages sent: %zu\n", fisika.jumlah_badan_statis(), kirim);
  std::printf("local player tick: %.4f ms median, %.4f ms p99\n", persentil(tik, 0.5), persentil(tik, 0.99));
  std::printf("camera boom per frame: %.4f ms median, %.4f ms p99\n", persentil(lengan, 0.5), persentil(lengan, 0.99));
  pemain->hapus();
  j.masukan();
  Putaran::utama().bingkai_sekali(1.0 / 60, &j);
  return 0;
}
