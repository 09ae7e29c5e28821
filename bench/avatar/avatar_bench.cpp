// 50 figures in a crowd, every one switching animation every 0.6 s (so cross-fades are always in
// progress somewhere), in varied outfits with hair, hats and name labels, seen at 1280x720 with the
// sun's shadows. Prints, as medians over 200 frames:
//   - CPU for animation and skinning: the figures' per-frame step (switching, fading, bone
//     attachments) plus each entity's pose and skin update, timed apart from drawing;
//   - draw calls per figure (body and accessories, with and without labels) in the main pass;
//   - the whole frame time.
//   xvfb-run -a -s "-screen 0 1280x720x24" ./bench_avatar
//   TELVIRA_RENDER=gles2 xvfb-run -a -s "-screen 0 1280x720x24" ./bench_avatar
#include <OgreEntity.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "mesin/grafis/jendela.hpp"
#include "mesin/grafis/label.hpp"
#include "mesin/grafis/lingkungan.hpp"
#include "mesin/grafis/ruang.hpp"
#include "mesin/inti/putaran.hpp"
#include "skrip/animasi.hpp"
#include "skrip/avatar.hpp"
#include "skrip/isi.hpp"

using namespace mesin;
using namespace skrip;
using Ogre::Vector3;
using Jam = std::chrono::steady_clock;

namespace {

constexpr int FIGUR = 50;
constexpr int BINGKAI = 200;
constexpr double DT = 1.0 / 60;
constexpr float GANTI = 0.6f;  // seconds between a figure's switches

Tugas<> muat(int* hasil) { *hasil = co_await Isi::muat_jalur(Avatar::berkas()); }

double ms(Jam::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
  SetelanJendela s;
  s.lebar = 1280;
  s.tinggi = 720;
  s.judul = "bench avatar";
  Jendela j(s);
  if (!j.siap()) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  {
    Lingkup l;
    int gagal = -1;
    l.jalankan(muat(&gagal));
    for (int i = 0; i < 5000 && gagal < 0; ++i) {
      j.masukan();
      Putaran::utama().bingkai_sekali(DT, &j);
    }
    if (gagal != 0) {
      std::fprintf(stderr, "avatar files not loaded (%d)\n", gagal);
      return 1;
    }
  }
  auto& r = j.ruang();
  r.lingkungan().atur_latar(Ogre::ColourValue(0.78f, 0.84f, 0.92f));
  r.lingkungan().atur_ambien(Ogre::ColourValue(0.75f, 0.78f, 0.85f), 0.6f);
  Matahari m;
  m.pitch = Ogre::Degree(-50).valueRadians();
  m.yaw = Ogre::Degree(-30).valueRadians();
  r.lingkungan().atur_matahari(m);
  r.kamera().atur_fov(Ogre::Degree(60).valueRadians());
  r.kamera().atur_posisi({0, 7, -16});
  r.kamera().lihat_ke({0, 0.8f, 2});

  auto bingkai = [&](double dt) {
    j.masukan();
    Putaran::utama().bingkai_sekali(dt, &j);
  };
  bingkai(DT);
  bingkai(DT);
  const std::size_t draw_kosong = j.jumlah_draw();

  std::vector<Avatar*> figur;
  std::vector<float> jam(FIGUR);
  for (int i = 0; i < FIGUR; ++i) {
    Avatar* a = r.akar().tambah<Avatar>();
    a->atur_posisi({(i % 10 - 4.5f) * 1.4f, 0, (i / 10) * 1.6f});
    a->terapkan(nlohmann::json{{"pakaian", i % 18}, {"rambut", i % 5}, {"topi", (i / 5) % 5}});
    a->label_nama->atur_teks("Pemain " + std::to_string(i + 1));
    a->anim = ANIMASI[i % ANIMASI.size()];
    jam[i] = GANTI * i / FIGUR;  // staggered switches
    figur.push_back(a);
  }
  for (int i = 0; i < 10; ++i) bingkai(DT);

  // Draw calls of the figures without and with their labels (shadow passes excluded by turning
  // the sun's shadows off for the count).
  Matahari tanpa = m;
  tanpa.bayangan = false;
  r.lingkungan().atur_matahari(tanpa);
  bingkai(DT);
  bingkai(DT);
  const std::size_t draw_label = j.jumlah_draw();
  for (auto* a : figur) a->label_nama->atur_terlihat(false);
  bingkai(DT);
  bingkai(DT);
  const std::size_t draw_badan = j.jumlah_draw();
  for (auto* a : figur) a->label_nama->atur_terlihat(true);
  bingkai(DT);
  std::size_t draw_kosong_tanpa = 0;
  {
    for (auto* a : figur) a->atur_terlihat(false);
    bingkai(DT);
    bingkai(DT);
    draw_kosong_tanpa = j.jumlah_draw();
    for (auto* a : figur) a->atur_terlihat(true);
  }
  r.lingkungan().atur_matahari(m);
  bingkai(DT);

  std::vector<double> t_langkah, t_kulit, t_bingkai;
  std::size_t ganti = 0;
  for (int f = 0; f < BINGKAI; ++f) {
    for (int i = 0; i < FIGUR; ++i) {
      jam[i] += static_cast<float>(DT);
      if (jam[i] >= GANTI) {
        jam[i] -= GANTI;
        figur[i]->anim = ANIMASI[(i + f / 7 + 1) % ANIMASI.size()];
        ++ganti;
      }
    }
    const auto t0 = Jam::now();
    j.masukan();
    // The figures' step alone (the loop's frame stage runs the same work for every world).
    const auto t1 = Jam::now();
    j.proses(DT);
    const auto t2 = Jam::now();
    for (auto* a : figur) a->entitas()->_updateAnimation();
    const auto t3 = Jam::now();
    j.gambar();
    const auto t4 = Jam::now();
    t_langkah.push_back(ms(t2 - t1));
    t_kulit.push_back(ms(t3 - t2));
    t_bingkai.push_back(ms(t4 - t0));
  }
  const bool hw = figur[0]->entitas()->isHardwareAnimationEnabled();
  std::printf("render system: %s, skinning: %s\n", j.render().c_str(), hw ? "hardware (RTShader)" : "software");
  std::printf("figures: %d, clip switches in %d frames: %zu\n", FIGUR, BINGKAI, ganti);
  std::printf("CPU animation step (switch, fade, bone attachments): %.3f ms per frame (median)\n", median(t_langkah));
  std::printf("CPU pose and skinning update: %.3f ms per frame (median)\n", median(t_kulit));
  std::printf("CPU animation + skinning for %d figures: %.3f ms per frame\n", FIGUR,
              median(t_langkah) + median(t_kulit));
  std::printf("draw calls per figure (no shadows): %.2f body and accessories, %.2f with labels\n",
              (draw_badan - draw_kosong_tanpa) / double(FIGUR), (draw_label - draw_kosong_tanpa) / double(FIGUR));
  std::printf("draw calls per frame with shadows: %zu (empty scene %zu)\n", j.jumlah_draw(), draw_kosong);
  std::printf("frame time: %.2f ms (median of %d frames at 1280x720)\n", median(t_bingkai), BINGKAI);
  for (auto* a : figur) a->hapus();
  bingkai(DT);
  return 0;
}
