// Prints the interface's CPU time per frame: the toolkit's layout and draw-list filling, timed
// around its one stage, and ImGui's render step with the overlay's upload, taken as the frame's
// difference with and without the layers. Median of 300 frames, 1280x720.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "mesin/antarmuka/kontrol.hpp"
#include "mesin/grafis/jendela.hpp"
#include "skrip/hud.hpp"
#include "skrip/tentang.hpp"

namespace {

using Jam = std::chrono::steady_clock;

// Stands in for the player the HUD needs; camera turns are dropped, so nothing but the interface
// reacts during the measurement.
struct PemainDiam : skrip::KendaliPemain {
  void putar_kamera(mesin::ui::Vek2) override {}
};

// Takes the samples by value, so sorting leaves the caller's order alone. With an even count it
// returns the upper middle value: 300 samples give index 150, the 151st smallest. No samples give
// 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Ukur {
  double ui_ms, bingkai_ms;
  std::size_t draw, perintah;
};

// The handlers connected in main write ui_ms while j.bingkai runs, so it must be the same variable
// they capture. The times are medians, but the draw and command counts are those of the last frame
// alone.
Ukur ukur(mesin::Jendela& j, mesin::ui::Antarmuka& ui, Jam::time_point& mulai, double& ui_ms) {
  std::vector<double> ui_t, bingkai_t;
  for (int i = 0; i < 330; ++i) {
    const auto a = Jam::now();
    j.bingkai(1.0 / 60);
    const double b = std::chrono::duration<double, std::milli>(Jam::now() - a).count();
    // Leaves out the first 30 of 330 frames as warm-up, which keeps 300 samples.
    if (i >= 30) {
      ui_t.push_back(ui_ms);
      bingkai_t.push_back(b);
    }
  }
  (void)mulai;
  return {median(ui_t), median(bingkai_t), j.jumlah_draw(), ui.jumlah_perintah()};
}

}  // namespace

int main() {
  mesin::SetelanJendela s;
  s.judul = "bench antarmuka";
  mesin::Jendela j(s);
  if (!j.siap()) return 1;
  // The toolkit's stage, timed by handlers on either side of it.
  Jam::time_point mulai;
  double ui_ms = 0;
  mesin::Lingkup l;
  // This connection, the Antarmuka's construction and the next connection must stay in this order,
  // or the toolkit's stage no longer falls between the two clock readings.
  j.sebelum_gambar.sambung(l, [&] { mulai = Jam::now(); });
  mesin::ui::Antarmuka ui(j);
  j.sebelum_gambar.sambung(l, [&] { ui_ms = std::chrono::duration<double, std::milli>(Jam::now() - mulai).count(); });

  const Ukur kosong = ukur(j, ui, mulai, ui_ms);

  PemainDiam pemain;
  skrip::Hud hud;
  // The HUD keeps this address, so pemain is declared first and outlives it.
  hud.pemain = &pemain;
  hud.set_koin(1280);
  hud.set_jumlah(24);
  for (int i = 0; i < 6; ++i)
    hud.tambah_log("Player " + std::to_string(i) + ": a chat line long enough to wrap over the width of the log panel");
  hud.tampilkan_pilihan("lift", "Lift: choose a floor",
                        {"GF", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "Take me to Event Hall"}, 3);
  const Ukur penuh = ukur(j, ui, mulai, ui_ms);

  auto tentang = std::make_unique<skrip::Tentang>();
  tentang->gulir().gulir_ke(3000);
  // The HUD is still up, so this measures both layers together.
  const Ukur dengan_tentang = ukur(j, ui, mulai, ui_ms);

  std::printf("interface CPU per frame (median of 300 frames, 1280x720, render %s):\n", j.render().c_str());
  std::printf("  empty:                        toolkit %.3f ms, frame %.2f ms, draw calls %zu\n", kosong.ui_ms,
              kosong.bingkai_ms, kosong.draw);
  std::printf(
      "  HUD, full log, choice panel:  toolkit %.3f ms, frame %.2f ms (+%.2f ms), draw calls %zu (+%zu), "
      "ImGui commands %zu\n",
      penuh.ui_ms, penuh.bingkai_ms, penuh.bingkai_ms - kosong.bingkai_ms, penuh.draw, penuh.draw - kosong.draw,
      penuh.perintah);
  // The differences are against the empty run: frames of 2, 3 and 5 ms would print +3.00 here, not
  // +2.00.
  std::printf(
      "  plus the About screen:        toolkit %.3f ms, frame %.2f ms (+%.2f ms), draw calls %zu (+%zu), "
      "ImGui commands %zu\n",
      dengan_tentang.ui_ms, dengan_tentang.bingkai_ms, dengan_tentang.bingkai_ms - kosong.bingkai_ms,
      dengan_tentang.draw, dengan_tentang.draw - kosong.draw, dengan_tentang.perintah);
  return 0;
}
