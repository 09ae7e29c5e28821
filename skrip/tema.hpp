#pragma once
// The shared interface theme: flat style boxes and placing controls by anchors and offsets.
#include <memory>

#include "mesin/antarmuka/kontrol.hpp"
#include "skrip/merek.hpp"

namespace skrip {

class Tema {
 public:
  static constexpr mesin::ui::Warna UTAMA = Merek::WARNA_UTAMA;
  static constexpr mesin::ui::Warna UTAMA_TUA = Merek::WARNA_TUA;
  static constexpr float UKURAN_FONT = 22;
  static constexpr float TEPI_KOTAK = 10;

  // A filled box with one corner radius, a 10 px content margin and a border only when `tebal` > 0.
  static mesin::ui::KotakGaya kotak(mesin::ui::Warna warna, float sudut = 8, mesin::ui::Warna garis = {0, 0, 0, 0},
                                    float tebal = 0);
  // A new theme; each screen makes its own and sets it on its root.
  static std::shared_ptr<mesin::ui::Gaya> buat();
  // Sets the control's four anchors to the preset and its four offsets, in pixels.
  static void jangkar(mesin::ui::Kontrol& c, mesin::ui::Preset preset, float kiri, float atas, float kanan,
                      float bawah);
};

}  // namespace skrip
