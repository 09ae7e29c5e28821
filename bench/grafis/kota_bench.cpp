// A synthetic city: 3,000 static pieces (half boxes, a third cylinders, some spheres and flat rings)
// in 40 materials, some
// emissive, some glass, on a 240 m ground, sun with shadows over 45 m, filmic tone mapping and
// glow, at 1280x720. Reports the build time (pieces made and batched), the median frame time of
// 100 frames and the draw calls per frame.
//   xvfb-run -s "-screen 0 1280x720x24" ./bench_grafis
//   LP_NUM_THREADS=2 xvfb-run -s "-screen 0 1280x720x24" ./bench_grafis
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mesin/grafis/bahan.hpp"
#include "mesin/grafis/gabungan.hpp"
#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "bench/grafis/kota_sintetis.hpp"
#include "uji/bersama/jendela_tunggal.hpp"

using namespace mesin;
using Ogre::Vector3;

namespace {

Jendela& jendela() { return uji::jendela_tunggal(1280, 720, "bench kota"); }

void lingkungan(Ruang& r, bool bayangan = true, bool pasca = true) {
  auto& l = r.lingkungan();
  l.atur_langit({warna("#1b2b5e"), warna("#e99a63"), warna("#c98a6a"), warna("#1a1f2e")});
  l.atur_ambien(warna("#c3cbe6"), 0.75f);
  l.atur_tonemap(pasca);
  l.atur_glow(pasca);
  Matahari m;
  m.bayangan = bayangan;
  m.pitch = Ogre::Degree(-38).valueRadians();
  m.yaw = Ogre::Degree(-55).valueRadians();
  m.warna = warna("#ffd9b3");
  m.energi = 1.25f;
  l.atur_matahari(m);
}

using bench::bahan_kota;
Simpul* bangun_kota(Ruang& r, const std::vector<Ogre::MaterialPtr>& bahan) {
  return bench::bangun_kota(r.akar(), bahan);
}

void kamera_kota(Ruang& r) {
  r.kamera().atur_posisi({0, 1.7f + 4, 30});
  r.kamera().lihat_ke({0, 2, 0});
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_BangunKota(benchmark::State& state) {
  auto& j = jendela();
  if (!j.siap()) {
    state.SkipWithError("no window");
    return;
  }
  lingkungan(j.ruang());
  const auto bahan = bahan_kota();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto* kota = bangun_kota(j.ruang(), bahan);
    const auto h = Gabungan::gabung(*kota);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    state.counters["kelompok"] = static_cast<double>(h.kelompok);
    kota->hapus();
    j.bingkai(1.0 / 60);
  }
}
BENCHMARK(BM_BangunKota)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Frame time and draws: batched in cells of the given size in metres (30: the city's cells; 0: one
// cell, every batch spanning the city, so nothing is culled), or with every piece drawn alone (-1).
// draw_bayangan and segitiga_bayangan are the shadow pass's share of the draws and triangles.
void BM_BingkaiKota(benchmark::State& state) {
  auto& j = jendela();
  if (!j.siap()) {
    state.SkipWithError("no window");
    return;
  }
  auto& r = j.ruang();
  // Second argument: 1 leaves shadows out, 2 leaves post-processing out (to see what costs what;
  // the totals of a variant without shadows still count the last shadow map drawn).
  lingkungan(r, !(state.range(1) & 1), !(state.range(1) & 2));
  auto* kota = bangun_kota(r, bahan_kota());
  if (state.range(0) >= 0) Gabungan::gabung(*kota, static_cast<float>(state.range(0)));
  kamera_kota(r);
  for (int i = 0; i < 5; ++i) j.bingkai(1.0 / 60);  // shaders compiled, caches warm
  std::vector<double> waktu;
  std::size_t draw = 0, segitiga = 0, draw_bayangan = 0, segitiga_bayangan = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // The camera turns slowly so the shadow camera and culling work every frame.
      bench::kamera_kota(r.kamera(), i);
      const auto t0 = std::chrono::steady_clock::now();
      j.bingkai(1.0 / 60);
      const auto t1 = std::chrono::steady_clock::now();
      waktu.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      draw = j.jumlah_draw();
      segitiga = j.jumlah_segitiga();
      // The shadow pass's share.
      if (r.sm()->getShadowTechnique() != Ogre::SHADOWTYPE_NONE && r.sm()->getShadowTexture(0)) {
        const auto& st = r.sm()->getShadowTexture(0)->getBuffer()->getRenderTarget()->getStatistics();
        draw_bayangan = st.batchCount;
        segitiga_bayangan = st.triangleCount;
      }
    }
    state.SetIterationTime(median(waktu) / 1000.0);
  }
  state.counters["median_ms"] = median(waktu);
  state.counters["draw"] = static_cast<double>(draw);
  state.counters["segitiga"] = static_cast<double>(segitiga);
  state.counters["draw_bayangan"] = static_cast<double>(draw_bayangan);
  state.counters["segitiga_bayangan"] = static_cast<double>(segitiga_bayangan);
  const char* lp = std::getenv("LP_NUM_THREADS");
  state.SetLabel(lp ? std::string("LP_NUM_THREADS=") + lp : "default rasteriser threads");
  // TELVIRA_BENCH_GAMBAR=folder keeps a picture of each variant, to look at what was measured.
  if (const char* dir = std::getenv("TELVIRA_BENCH_GAMBAR"))
    j.tangkap_png(std::string(dir) + "/kota_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)) +
                  ".png");
  kota->hapus();
  j.bingkai(1.0 / 60);
}
BENCHMARK(BM_BingkaiKota)
    ->Args({0, 0})
    ->Args({30, 0})
    ->Args({40, 0})
    ->Args({-1, 0})
    ->Args({30, 1})
    ->Args({30, 2})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
