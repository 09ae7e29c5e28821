#pragma once
// Parts that recur across the catalogue: legs, cushions, book rows, windows, wheels, leafy clumps.
#include <cstdint>

#include "alat/pabrik/model.hpp"

namespace pabrik {

// Deterministic pseudo-random numbers for variation (book colours, lit windows): the same on every run.
class Acak {
 public:
  explicit Acak(std::uint32_t benih) : _s(benih * 2654435761u + 1) {}
  std::uint32_t berikut();
  float antara(float a, float b);  // uniform in [a, b)
  int pilih(int n);                // 0 .. n-1

 private:
  std::uint32_t _s;
};

enum class Kaki { kotak, bulat };

// Four legs of height `tinggi` standing under the corners of a `lebar` x `dalam` top, set in by `masuk`.
void kaki_empat(Model& m, float lebar, float dalam, float tinggi, float tebal, float masuk, Warna w,
                Kaki jenis = Kaki::kotak, float y0 = 0);

// A soft cushion: a slab with a rounded top, standing on `dasar`.
void bantal(Model& m, Vek3 dasar, Vek3 ukuran, Warna w, float yaw = 0);

// A row of standing books filling `lebar` along X from `kiri`, on a shelf at `kiri`.y, spine toward +Z.
void deret_buku(Model& m, Vek3 kiri, float lebar, float tinggi_maks, float dalam, Acak& acak);

// A wheel turning about X: tyre of radius r and width `lebar`, with a hub.
void roda(Model& m, Vek3 pusat, float r, float lebar, Warna ban = Warna::ARANG, Warna velg = Warna::KROM);

// Windows on one façade: a grid of panes on the plane through `pusat` facing yaw `hadap` (0: +Z).
// Cells are `jarak_x` by `jarak_y` apart; some panes glow, chosen by `acak`.
struct Jendela {
  float lebar, tinggi;     // façade extent
  float kaca_x, kaca_y;    // pane size
  float jarak_x, jarak_y;  // grid pitch
  float y0 = 0;            // height of the first row's centre above the façade's bottom
  Warna kaca = Warna::KACA_GEDUNG;
  float nyala = 0.25f;  // share of lit panes
};
void jendela(Model& m, Vek3 pusat_bawah, float hadap, const Jendela& j, Acak& acak);

// A flat slat from `dari` to `ke`, `lebar` wide across (kept level) and `tebal` thick: fronds, blades.
void bilah(Model& m, Vek3 dari, Vek3 ke, float lebar, float tebal, Warna w, Bahan b = Bahan::cat);

// A clump of leaves: overlapping low-poly balls around `pusat`.
void rimbun(Model& m, Vek3 pusat, float r, int jumlah, Warna w, Acak& acak, float pipih = 0.8f);

}  // namespace pabrik
