// Cost of one physics tick in a city-sized world: 1,500 static boxes, 50 triangle meshes (storey
// slabs and lift walls), the escalator ramps and the door sensors, with the player's body walking
// among them. Also the single queries the frame uses (ray cast, camera boom) and building the world.
#include <benchmark/benchmark.h>

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstdio>
#include <random>

#include "../../uji/fisika/adegan.hpp"

using namespace uji_fisika;
using mesin::BadanKarakter;
using mesin::DuniaFisika;

namespace {

constexpr int JUMLAH_KOTAK = 1500;
constexpr int JUMLAH_MESH = 50;
constexpr int JUMLAH_PEMICU = 10;

void bangun_kota(DuniaFisika& d) {
  std::mt19937 acak(7);
  std::uniform_real_distribution<float> posisi(-95, 95), ukuran(0.3f, 4.0f), sudut(0, 6.2832f);
  tanah(d);
  for (int i = 0; i < JUMLAH_KOTAK; ++i) {
    const Ogre::Vector3 u(ukuran(acak), ukuran(acak), ukuran(acak));
    Ogre::Vector3 p(posisi(acak), u.y / 2, posisi(acak));
    d.tambah_kotak(u, {p, putar_y(sudut(acak))});
  }
  // Eight storey slabs of the tower and a lift capsule wall on each of the storeys, the rest as
  // curved walls around the city.
  int mesh = 0;
  for (int n = 1; n <= 8 && mesh < JUMLAH_MESH; ++n, ++mesh) {
    const Segitiga m = pelat_cincin(9.0f, 17.8f, 4.0f * n, 0.3f);
    d.tambah_mesh(m.titik, m.indeks);
  }
  const Segitiga lift = busur(1.62f, 0.75f, 6.2832f - 0.75f, 0.1f, 3.0f, 0.14f);
  for (; mesh < JUMLAH_MESH; ++mesh) {
    const Ogre::Vector3 p =
        mesh < 17 ? Ogre::Vector3(8.58f, 4.0f * (mesh - 8), -11.81f) : Ogre::Vector3(posisi(acak), 0, posisi(acak));
    d.tambah_mesh(lift.titik, lift.indeks, {p, putar_y(-0.628f)});
  }
  for (int k = 0; k < 7; ++k) eskalator(d, k);
  for (int i = 0; i < JUMLAH_PEMICU; ++i)
    d.tambah_pemicu({3, 2, 5.4f}, {{8.58f, 4.0f * i + 1, -10.4f}}, [](mesin::IdBadan, bool) {});
}

// The body walks round a circle of radius 40 through the boxes; every 6 s it is put back on the
// circle so that it does not stay pinned in one corner for the whole run.
void BM_TikFisika(benchmark::State& state) {
  DuniaFisika d;
  bangun_kota(d);
  BadanKarakter badan(d, {40, 0.5f, 0});
  Pejalan jalan{badan};
  float sudut = 0, jarak = 0;
  for (auto _ : state) {
    sudut += LAJU_JALAN * DT / 40;
    const Ogre::Vector3 tadi = badan.posisi();
    jalan.langkah(d, {-std::sin(sudut), 0, std::cos(sudut)});
    jarak += Ogre::Vector2(badan.posisi().x - tadi.x, badan.posisi().z - tadi.z).length();
    if (jalan.tik % 360 == 0) badan.pindah_ke({40 * std::cos(sudut), 0.5f, 40 * std::sin(sudut)});
  }
  state.counters["badan"] = static_cast<double>(d.jumlah_badan_statis());
  state.counters["bentuk"] = static_cast<double>(d.jumlah_bentuk());
  // Mean walking speed reached, m/s: shows the body really walked among the boxes.
  state.counters["laju"] = jarak / (jalan.tik * DT);
}
BENCHMARK(BM_TikFisika)->Unit(benchmark::kMicrosecond);

// Up escalator 0 and down again, the slope and slab seams being the costly part of the walk.
void BM_TikEskalator(benchmark::State& state) {
  DuniaFisika d;
  bangun_kota(d);
  BadanKarakter badan(d, {-5.9f, 0.3f, 8.5f});
  Pejalan jalan{badan};
  float arah = -1;
  for (auto _ : state) {
    jalan.langkah(d, {0, 0, arah});
    if (badan.posisi().z < -9.5f) arah = 1;
    if (badan.posisi().z > 9.5f) arah = -1;
  }
}
BENCHMARK(BM_TikEskalator)->Unit(benchmark::kMicrosecond);

// Bodies that follow moving scene nodes: the per-tick sync of 20 of them.
void BM_TikNodeBergerak(benchmark::State& state) {
  Ogre::LogManager log;
  log.createLog("", true, false, true);
  Ogre::Root root("", "", "");
  Ogre::SceneManager* sm = root.createSceneManager();
  DuniaFisika d;
  bangun_kota(d);
  std::vector<Ogre::SceneNode*> node;
  for (int i = 0; i < 20; ++i) {
    node.push_back(sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(i * 3.0f, 1, 50)));
    d.ikuti_node(d.tambah_kotak({2, 2, 2}), node.back(), true);
  }
  float t = 0;
  for (auto _ : state) {
    t += DT;
    for (auto* n : node) n->setPosition(n->getPosition().x, 1, 50 + std::sin(t));
    d.langkah(DT);
  }
  sm->clearScene();
}
BENCHMARK(BM_TikNodeBergerak)->Unit(benchmark::kMicrosecond);

void BM_Sinar(benchmark::State& state) {
  DuniaFisika d;
  bangun_kota(d);
  std::mt19937 acak(3);
  std::uniform_real_distribution<float> p(-90, 90);
  for (auto _ : state) {
    const Ogre::Vector3 dari(p(acak), 1.5f, p(acak));
    benchmark::DoNotOptimize(d.sinar(dari, dari + Ogre::Vector3(p(acak), 0, p(acak)) * 0.05f));
  }
}
BENCHMARK(BM_Sinar)->Unit(benchmark::kMicrosecond);

void BM_LenganKamera(benchmark::State& state) {
  DuniaFisika d;
  bangun_kota(d);
  std::mt19937 acak(5);
  std::uniform_real_distribution<float> p(-90, 90), a(0, 6.2832f);
  for (auto _ : state) {
    const float yaw = a(acak);
    const Ogre::Vector3 poros(p(acak), 1.5f, p(acak));
    benchmark::DoNotOptimize(
        d.panjang_lengan(poros, {std::cos(0.35f) * std::sin(yaw), 0.34f, std::cos(0.35f) * std::cos(yaw)}, 5.0f));
  }
}
BENCHMARK(BM_LenganKamera)->Unit(benchmark::kMicrosecond);

void BM_BangunKota(benchmark::State& state) {
  for (auto _ : state) {
    DuniaFisika d;
    bangun_kota(d);
    benchmark::DoNotOptimize(d.jumlah_badan_statis());
  }
}
BENCHMARK(BM_BangunKota)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
